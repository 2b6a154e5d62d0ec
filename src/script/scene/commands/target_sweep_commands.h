#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// A flare that runs over the targets, one a frame, each struck target flinching as it is reached; the sweep ends once
/// every target has been reached and no flare still plays. Missed targets get none. And a volley of shots, one at each
/// of the first five targets six frames apart, while the struck targets reel every other frame; it ends the script
/// on its 49th frame.
class TargetSweepCommands {
public:
    static constexpr const char* kFlareModel = "models/effects/sweep_flare.mdl";

    explicit TargetSweepCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartTargetEffectSweep(const CommandArgs& args);
    bool StepTargetEffectSweep();
    void StartTargetSweep(const CommandArgs& args);
    bool StepTargetSweep();
    void ResetTargetSweep();

    SceneScriptPlayer& _player;
    int _targetEffectStep = 0;
    int _sweepFrame = 0;
    int _sweepIndex = 0;
    /// The first and last places of the targets that were not missed; -1 for none.
    int _sweepFirst = -1;
    int _sweepLast = -1;
};

}  // namespace ember
