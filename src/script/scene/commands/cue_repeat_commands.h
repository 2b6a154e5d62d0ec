#pragma once

#include <array>

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Commands that queue another command on a rhythm and count their own frames: the actor's small jitter, a sound
/// repeated five times on one of two channels, five flinches, a guard mark for each target in turn; and the actor's
/// model motion with the delayed stop that ends it.
class CueRepeatCommands {
public:
    explicit CueRepeatCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    // The texts that the cues are made of: each becomes an argument of the command it goes to.
    static constexpr const char* kHome = "self_1_0_0_0";
    static constexpr const char* kMoveLead = "self_1_";
    static constexpr const char* kMoveEnd = "_0_0";
    static constexpr const char* kSeparator = "_";
    static constexpr const char* kCueEnd = "";

private:
    void StartJitter(const CommandArgs& args);
    bool StepJitter(const CommandArgs& args);
    void StartRepeatCue(const CommandArgs& args);
    bool StepRepeatCue(const CommandArgs& args);
    void StartFiveCues(const CommandArgs& args);
    bool StepFiveCues(const CommandArgs& args);
    void StartTargetCues(const CommandArgs& args);
    bool StepTargetCues(const CommandArgs& args);
    void StartActorMotion(const CommandArgs& args);
    void StopActorMotion();
    bool StepDelayedCue(const CommandArgs& args);
    void QueueMove(const char* lead, const std::string& middle);

    SceneScriptPlayer& _player;
    int _jitterFrame = 0;
    int _jitterHold = 0;
    std::array<int, 2> _repeatCueFrames{};
    std::array<int, 2> _repeatCueCounts{};
    int _fiveCuesFrame = 0;
    int _targetCuesFrame = 0;
    int _delayFrame = 0;
};

/// A struck target's recoil along a fixed path, and a shake with a dying swing for one target by its place.
class TargetRecoilCommands {
public:
    explicit TargetRecoilCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartRecoil();
    bool StepRecoil();
    void StartTargetShake(const CommandArgs& args);
    bool StepTargetShake(const CommandArgs& args);

    SceneScriptPlayer& _player;
    int _recoilFrame = 0;
    std::array<int, 10> _targetShakeFrames{};
};

}  // namespace ember
