#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;
class SceneStage;

/// Brings the figures, the first target or the actor in front of the effects, and puts them back.
class DrawOrderCommands {
public:
    /// The first target goes in front of everything with this word.
    static constexpr const char* kFrontWord = "front";

    explicit DrawOrderCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    /// Every member's figure above the others' band, and back in it. The figures belong to the stage, not to one
    /// action, and a depth-sorted sequence puts the band back with the second.
    static void RaiseAllSprites(SceneStage& stage);
    static void ResetAllSprites(SceneStage& stage);

private:
    void SetTargetOrder(const CommandArgs& args);
    void ResetTargetOrder();
    void RaiseActorOrder();
    void ResetActorOrder();
    void SetOrder(int slot, int spriteQueue, int modelQueue);

    SceneScriptPlayer& _player;
};

}  // namespace ember
