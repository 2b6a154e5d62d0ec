#pragma once

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class DisplayObject;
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
    /// The nudge that an effect on the actor takes from the action; an effect may also turn.
    engine::Vec2 PlaceOnActor(DisplayObject& object, int effect, engine::Vec2 point) const;
    /// The nudge of an effect on the first target, and the size it is drawn at.
    struct TargetPlacement {
        engine::Vec2 offset;
        float scale = 1;
    };
    TargetPlacement PlaceOnTarget(int effect, int target) const;
    /// The nudge that the effect itself asks for on a target.
    engine::Vec2 EffectOffset(int effect, int target) const;
    static void HideEffect(const CommandArgs& args);

    SceneScriptPlayer& _player;
};

}  // namespace ember
