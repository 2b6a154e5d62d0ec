#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Effects that play the objects of the scene's model sets rather than a slot of the stage: one that flies between
/// the actor and the target, a bolt that leaps from target to target and back, a glow on the actor that flickers in
/// front of and behind the figures, and one on the actor that turns as it plays. Each puts its object away at its end,
/// so that the next use makes it afresh.
class CachedEffectCommands {
public:
    /// The objects that they play: a bolt of the second set, and two glows of the first.
    static constexpr int kChainBolt = 152;
    static constexpr int kFlickerGlow = 85;
    static constexpr int kTurningGlow = 87;
    /// The bolt's crackle, on the fourth frame of each leap.
    static constexpr int kBoltSound = 113;
    static constexpr int kBoltSoundFrame = 4;

    explicit CachedEffectCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartFlight(const CommandArgs& args);
    bool StepFlight(const CommandArgs& args);
    void StartChainBolt();
    bool StepChainBolt();
    void StartFlicker();
    bool StepFlicker();
    void StartTurningGlow();
    bool StepTurningGlow();
    /// The target that leap `hop` of the bolt reaches: out along the list and back to the first; -1 past its end.
    int HopTarget(int hop) const;
    void AimBolt();

    SceneScriptPlayer& _player;
    /// The bolt's leap, counted from 1, and the passes of its closing pause.
    int _chainHop = 0;
    int _chainPause = 0;
};

}  // namespace ember
