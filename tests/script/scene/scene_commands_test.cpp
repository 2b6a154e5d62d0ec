/*
 * Checks that the scene commands and their handlers match, from two sides. One test walks the
 * command numbers and compares the player's handlers with the list that the content builder goes
 * by. The other loads the shipped script tables, gathers the distinct names from their cells and
 * looks each one up, splitting names with alternatives and following conditional commands to the
 * one they queue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "script/scene/built_scene_commands.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_script_table.h"
#include "storage/text_resource.h"
#include "support/game_test.h"

namespace ember {
namespace {

TEST(SceneCommands, ThePlayerRunsExactlyTheCommandsThatTheContentBuilderAccepts) {
    const SceneScriptPlayer player;
    // The numbers from 0 up to the count are cast straight to commands, so the enumeration has to
    // stay without gaps for this walk to reach them all.
    for (int number = 0; number < kSceneCommandCount; ++number) {
        const auto command = static_cast<SceneCommand>(number);
        EXPECT_EQ(player.Commands().Has(command), IsSceneCommandBuilt(command)) << SceneCommandText(command);
        // No script, shipped or handed on by a command at run time, can name one that the stage cannot run.
        EXPECT_TRUE(player.Commands().Has(command)) << SceneCommandText(command) << " has no handler";
    }
}

class ShippedScriptsTest : public test::GameTest {
protected:
    ShippedScriptsTest() { BootIdle(); }
};

TEST_F(ShippedScriptsTest, EveryNameInTheShippedScriptsHasAHandler) {
    const SceneScriptPlayer player;
    std::set<std::string> names;
    for (const std::string_view table : kSceneScriptTableNames) {
        const SceneScriptTable scripts = SceneScriptPlayer::LoadScriptTable(table);
        // A table with nothing but headings would skip the loop below and pass without a single
        // check, so it is refused here.
        ASSERT_GT(scripts.RowCount(), SceneScriptTable::kHeadingRows) << table;
        for (int row = SceneScriptTable::kHeadingRows; row < scripts.RowCount(); ++row) {
            const std::vector<std::string> cells = scripts.GetRowCells(row);
            // The first cell is the script's label.
            for (std::size_t column = 1; column < cells.size(); ++column) {
                for (const SceneCellCommand& command : SplitSceneCell(cells[column])) {
                    names.insert(command.name);
                }
            }
        }
    }
    // Blank cells yield an empty name, which stands for no command and would fail the lookup.
    names.erase("");
    EXPECT_GT(names.size(), 40U) << "the shipped scripts use a good part of the commands";
    for (const std::string& text : names) {
        // A name with alternatives names one command for each side.
        for (std::size_t start = 0; start <= text.size();) {
            // Without a further marker the end is the length of the text, and the start then moves
            // past it and ends the loop. For "A|B" the pieces are 0 to 1 and 2 to 3, then the
            // start is 4.
            const std::size_t end = std::min(text.find('|', start), text.size());
            const std::string_view name = std::string_view(text).substr(start, end - start);
            const std::optional<SceneCommand> command = FindSceneCommand(name);
            ASSERT_TRUE(command.has_value()) << name;
            EXPECT_TRUE(player.Commands().Has(*command)) << name;
            if (IsConditionalCommand(*command)) {
                // A conditional name carries a second command inside it, which is queued when the
                // condition holds. It needs a handler just as much as the outer one.
                const std::optional<SceneCommand> inner = FindSceneCommand(InnerCommandName(*command, name));
                ASSERT_TRUE(inner.has_value()) << name;
                EXPECT_TRUE(player.Commands().Has(*inner)) << name << " queues a command that nothing runs";
            }
            start = end + 1;
        }
    }
}

}  // namespace
}  // namespace ember
