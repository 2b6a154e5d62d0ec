#pragma once

#include <string_view>

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;
struct SceneRequest;
enum class SceneCommand : short;

/// Commands that run another only for some outcomes of the action, and jumps to another column of the script. The
/// name of a guarded command carries the command it queues; its number selects the test.
class GuardedCommands {
public:
    explicit GuardedCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    /// Whether the test of a guarded command holds for the action.
    static bool GuardHolds(SceneCommand command, const SceneRequest& scene, const CommandArgs& args);

private:
    void RunGuarded(SceneCommand command, const CommandArgs& args);
    void LabelJump(const CommandArgs& args);
    void JumpToScriptLine(const CommandArgs& args);

    SceneScriptPlayer& _player;
};

}  // namespace ember
