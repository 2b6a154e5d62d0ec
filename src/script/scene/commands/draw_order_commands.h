#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Brings the figures, the first target or the actor in front of the effects, and puts them back.
class DrawOrderCommands {
public:
    /// The first target goes in front of everything with this word.
    static constexpr const char* kFrontWord = "front";

    explicit DrawOrderCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void SetOrder(int slot, int spriteQueue, int modelQueue);

    SceneScriptPlayer& _player;
};

}  // namespace ember
