#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Short moves of the actor to its first target or to the middle line: beside the target by the action's effect
/// placement or by the target's size, below the target's point, to x = 480; a ten-frame walk up to the target or
/// home, a six-frame dash through it, a sixteen-frame leap onto its head, and a placement in one frame. They share
/// the actor's move with the other actor moves.
class ActorApproachCommands {
public:
    static constexpr float kCentreLine = 480;
    static constexpr int kWalkFrames = 10;
    static constexpr int kDashFrames = 6;
    static constexpr int kLeapFrames = 16;
    static constexpr float kLeapHeight = 150;
    /// The least lift below the target for the one action that always stands clear of it.
    static constexpr float kMinLiftOffset = 30;

    explicit ActorApproachCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartApproachByAction(const CommandArgs& args);
    void StartCentreLineMove(const CommandArgs& args);
    bool StepCentreLineMove(const CommandArgs& args);
    void StartApproachTargetSide(const CommandArgs& args);
    void StartApproachTargetVertical(const CommandArgs& args);
    void StartWalk(const CommandArgs& args);
    bool StepWalk();
    void StartDash();
    bool StepDash();
    void StartLeap();
    bool StepLeap();
    void PlaceActor(const CommandArgs& args, bool skippable);
    /// Not in the one scene whose companion stands in the line and must keep its place.
    bool IsCentreMoveAllowed() const;
    /// The height of the picture of the enemy whose record the actor's unit names; 0 without a record.
    float ActorRecordHeight(int actor) const;

    SceneScriptPlayer& _player;
    int _walkFrame = 0;
    bool _walkFacesRight = false;
    int _actorDashFrame = 0;
};

}  // namespace ember
