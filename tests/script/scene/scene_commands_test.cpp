#include <gtest/gtest.h>

#include "script/scene/built_scene_commands.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "storage/text_resource.h"

namespace ember {
namespace {

TEST(SceneCommands, ThePlayerRunsExactlyTheCommandsThatTheContentBuilderAccepts) {
    const SceneScriptPlayer player;
    for (int number = 0; number < kSceneCommandCount; ++number) {
        const auto command = static_cast<SceneCommand>(number);
        EXPECT_EQ(player.Commands().Has(command), IsSceneCommandBuilt(command)) << SceneCommandText(command);
    }
}

}  // namespace
}  // namespace ember
