#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Effects on one unit of the action: a mark beside the first target, the first target enemy swelling and fading
/// through the effect camera, an actor's pose, and a pale double of the acting member beside it for a while.
class SingleUnitEffectCommands {
public:
    /// The mark beside the target is the rapier's ring of glints.
    static constexpr int kTargetMark = 1;
    /// The double is one of the trail's copies, so at most this many.
    static constexpr int kDoubles = 10;
    /// The double stands this far left of the actor's home.
    static constexpr float kDoubleOffset = 50;

    explicit SingleUnitEffectCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    /// The swell's phase: idle, swelling, holding and fading.
    enum class SwellPhase { Idle = 0, Swelling = 1, Holding = 2, Fading = 3 };
    SwellPhase Phase() const { return _swellPhase; }

private:
    void StartTargetMark(const CommandArgs& args);
    bool StepTargetMark(const CommandArgs& args);
    void StartSwell();
    bool StepSwell();
    void SetActorPose(const CommandArgs& args);
    void StartDouble(const CommandArgs& args);
    bool StepDouble(const CommandArgs& args);

    SceneScriptPlayer& _player;
    SwellPhase _swellPhase = SwellPhase::Idle;
    int _swellCounter = 0;
    /// The passes of each double.
    int _doubleCounters[kDoubles]{};
};

}  // namespace ember
