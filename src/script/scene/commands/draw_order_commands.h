#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;
class SceneStage;

/// Brings the figures, the first target or the actor in front of the effects, and puts them back; sends the units
/// that take no part in the action behind the stage and back; sets the order of a scene model; and stands the actors
/// or the targets in a second pose.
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
    /// Every unit that is neither an actor nor a target of the action, at these queues.
    void SetBystandersOrder(int spriteQueue, int modelQueue);
    void PassOnModelOrder(const CommandArgs& args);
    void SetModelOrder(const CommandArgs& args);
    void SetSecondPose(const CommandArgs& args);
    void ClearSecondPose(const CommandArgs& args);

    SceneScriptPlayer& _player;
};

}  // namespace ember
