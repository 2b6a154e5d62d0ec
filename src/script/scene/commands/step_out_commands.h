#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// The actor's step out of the line before it acts, a large effect chosen by the side of the first target, and the
/// plain sound of an action.
class StepOutCommands {
public:
    /// What the step-out queues: a short hop forward, and the poses of its frames.
    static constexpr const char* kStepOutMoveText = "self_6_-40_0_12";
    static constexpr const char* kStepOutPoseText1 = "6";
    static constexpr const char* kStepOutPoseText2 = "12";
    static constexpr const char* kStepOutPoseText3 = "13";

    explicit StepOutCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartStepOutSequence();
    bool StepStepOutSequence();
    void RouteLargeEffectBySide(const CommandArgs& args);
    void PlayActionSe(const CommandArgs& args);

    SceneScriptPlayer& _player;
    int _stepOutFrame = 0;
};

}  // namespace ember
