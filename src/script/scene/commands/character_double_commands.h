#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;
class TrailImageCommands;

/// Doubles of the actor, figures in its look and its pale second colours: one comes in beside the actor, strikes a
/// few poses and slides most of the way back into it; or one for each target waits beside it and then dashes across
/// it behind a slash.
class CharacterDoubleCommands {
public:
    /// The slash that each dashing double cuts across its target.
    static constexpr const char* kDashSlashModel = "models/effects/slash.mdl";

    CharacterDoubleCommands(SceneScriptPlayer& player, TrailImageCommands& figures)
        : _player(player), _figures(figures) {}
    void Register(CommandTable& table);

private:
    void StartSideDouble(const CommandArgs& args);
    bool StepSideDouble(const CommandArgs& args);
    void StartDashDoubles(const CommandArgs& args);
    bool StepDashDoubles();
    /// Every target's double at its point or its base point, on even passes only.
    void ShowDashDoubles(int pass, bool atBase);

    SceneScriptPlayer& _player;
    TrailImageCommands& _figures;
    /// The pose that the side double strikes.
    int _doubleCell = 0;
    /// The dash has begun after its wait.
    bool _dashStarted = false;
};

}  // namespace ember
