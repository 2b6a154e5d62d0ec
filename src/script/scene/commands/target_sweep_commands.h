#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// A flare that runs over the targets, one a frame, each struck target flinching as it is reached; the sweep ends once
/// every target has been reached and no flare still plays. Missed targets get none.
class TargetSweepCommands {
public:
    static constexpr const char* kFlareModel = "models/effects/sweep_flare.mdl";

    explicit TargetSweepCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartTargetEffectSweep(const CommandArgs& args);
    bool StepTargetEffectSweep();

    SceneScriptPlayer& _player;
    int _targetEffectStep = 0;
};

}  // namespace ember
