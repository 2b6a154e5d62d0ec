#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The end of a script, the commands that do nothing, the waits, and the switches that the dispatcher itself keeps.
class ScriptFlowCommands {
public:
    explicit ScriptFlowCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartFrameWait(const CommandArgs& args);
    bool PollFrameWait(const CommandArgs& args);

    SceneScriptPlayer& _player;
};

}  // namespace ember
