#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The large flash: one fixed animation played once on the actor or on the first target, and put away when it ends.
class LargeFlashCommands {
public:
    explicit LargeFlashCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartLargeFlash(const CommandArgs& args);
    static bool WaitLargeFlash();

    SceneScriptPlayer& _player;
};

}  // namespace ember
