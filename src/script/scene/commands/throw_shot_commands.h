#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// A thrown object from the actor to the first target, in the first of the stage's overlays: four frames of wind-up,
/// four equal steps to the target, and a wait there until its animation has played. Against a dodge it goes twice as
/// fast for twelve frames and ends far beyond the target. The low throw is drawn among the figures and aims at the
/// target's chest.
class ThrowShotCommands {
public:
    /// The thrown model: animation 1 flies true, animation 0 flies past a dodge.
    static constexpr const char* kThrowModel = "thrown_axe";
    static constexpr int kThrowQueue = 5000;
    static constexpr int kLowThrowQueue = 2661;

    explicit ThrowShotCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartThrowShot() { StartThrow(false); }
    void StartThrowShotLow() { StartThrow(true); }
    void StartThrow(bool low);
    bool StepThrowShot();

    SceneScriptPlayer& _player;
};

}  // namespace ember
