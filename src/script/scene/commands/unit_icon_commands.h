#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class DisplayObject;
class SceneScriptPlayer;

/// Icons over a unit of the stage, named by the first or the second table of scene models, which stay pinned to the
/// unit while they play even as it moves. A unit is named by its slot, 0 to 19.
class UnitIconCommands {
public:
    /// Icons that stand over the unit's own point, and the one that stands low beside it and does not follow it.
    static constexpr int kCentredIcon = 7;
    static constexpr int kCentredIconB = 99;
    static constexpr int kLowIcon = 17;

    explicit UnitIconCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartIcon(const CommandArgs& args);
    bool StepIcon(const CommandArgs& args);
    void HideIcon(const CommandArgs& args);
    void StartActorIcon(const CommandArgs& args);
    bool StepActorIcon(const CommandArgs& args);
    void StartSecondIcon(const CommandArgs& args);
    bool StepSecondIcon(const CommandArgs& args);
    /// The unit acts in the action being shown.
    bool IsActor(int unit) const;
    /// Puts the icon of table A over the unit as the first two commands place it.
    void PinIcon(DisplayObject& icon, int unit, int index, bool actorIcon) const;

    SceneScriptPlayer& _player;
};

}  // namespace ember
