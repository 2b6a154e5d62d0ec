#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// One argument carries two effects: the one shown by the effect scene when a member is struck, the other shown on
/// the model when an enemy is. The mirrored command swaps the sides.
class SideEffectCommands {
public:
    explicit SideEffectCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void QueueSideEffect(const CommandArgs& args, bool flip);

    SceneScriptPlayer& _player;
};

}  // namespace ember
