#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Sets the poses of the party's figures: the actor's, the struck targets', and two short timed sequences.
class PoseCommands {
public:
    /// The shake that the pose sequence starts on its target: amplitudes x and y.
    static constexpr const char* kHitShakeText = "12_0";

    explicit PoseCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartPoseSequence();
    bool StepPoseSequence();
    void SetActorPose(const CommandArgs& args, bool bySide);
    void SetNearTargetsPose(const CommandArgs& args);
    void StartAlternatePose();
    bool StepAlternatePose();
    void SetStandingTargetsPose(const CommandArgs& args);

    SceneScriptPlayer& _player;
};

}  // namespace ember
