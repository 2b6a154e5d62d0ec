// The effects chosen by the side that is struck.

#include "script/scene/commands/side_effect_commands.h"

#include <string>
#include <vector>

#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The parts of the text between every two dividers, empty ones kept.
std::vector<std::string> SplitAt(const std::string& text, std::string_view divider) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t found = text.find(divider); found != std::string::npos; found = text.find(divider, start)) {
        parts.push_back(text.substr(start, found - start));
        start = found + divider.size();
    }
    // The rest after the last divider is added even when it is empty, so a text without a divider
    // gives one part and a text that ends with one gives an empty last part.
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

void SideEffectCommands::Register(CommandTable& table) {
    table.AddOnce(SideEffect, [this](const CommandArgs& args) { QueueSideEffect(args, true); });
    table.AddOnce(SideEffectMirrored, [this](const CommandArgs& args) { QueueSideEffect(args, false); });
}

// Exactly two parts are needed; with any other number, or with no target, nothing is queued.
void SideEffectCommands::QueueSideEffect(const CommandArgs& args, bool flip) {
    const std::vector<std::string> parts = SplitAt(args.Text(), scene_keywords::kAlternative);
    if (parts.size() != 2) {
        return;
    }
    const int target = _player.Stage().FirstTarget();
    if (target < 0) {
        return;
    }
    // Flip decides which side counts as the scene side. With flip true a member gives true !=
    // false, so the first part goes to SetupScene, and an enemy gives true != true, so the second
    // goes to EffectShow. With flip false both results swap.
    const bool scene = flip != (target >= SceneStage::kSideSlots);
    if (scene) {
        _player.QueueCommand(std::string(SceneCommandText(SetupScene)), parts[0]);
    } else {
        _player.QueueCommand(std::string(SceneCommandText(EffectShow)), parts[1]);
    }
}

}  // namespace ember
