#pragma once

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Shows a numbered effect at the actor, on the first target or at the centre, and waits for its animation to end.
class EffectSpriteCommands {
public:
    /// Where the effect is drawn, and whether it then moves to the unit's anchor.
    enum class EffectVariant { Plain = 0, Tagged = 1, Behind = 2, Front = 3 };

    explicit EffectSpriteCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartEffect(const CommandArgs& args, EffectVariant variant, bool anchored);
    bool PollEffect(const CommandArgs& args);
    static void HideEffect(const CommandArgs& args);

    SceneScriptPlayer& _player;
};

}  // namespace ember
