#pragma once

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class DisplayObject;
class SceneScriptPlayer;
struct SceneRequest;

/// One effect animation of the second set of scene models, set up for the action being shown: drawn behind or in
/// front, faced towards the side it strikes, and placed on the actor, on the first target, about the middle of the
/// screen or beside the struck side, with the nudges that single effects and actions need. The animation follow-up
/// watches it until it has played.
class EffectAnimationCommands {
public:
    /// What the alternative presentation shows as the stage is set up.
    static constexpr const char* kOpeningEffect = "68_0_centre";

    explicit EffectAnimationCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    /// The argument: effect, animation, place word, then optionally a frame to start from (or the no-frame word),
    /// the front or size word, and a factor on the default scale.
    void ShowEffectAnimation(const CommandArgs& args);

private:
    /// Values of the action being shown; all 0 without one.
    struct Event {
        const SceneRequest* scene = nullptr;
        int skill = 0;
        int actor = 0;
        int target = 0;
        int kind = 0;
        bool IsPartyTarget() const;
    };

    Event CurrentEvent() const;
    /// Whether the effect faces the other way from how it is drawn.
    bool IsMirrored(const Event& event, int id, bool onTarget) const;
    engine::Vec2 PlaceOnActor(DisplayObject& effect, const Event& event, int id, bool sized, engine::Vec2 scale) const;
    engine::Vec2 PlaceOnTarget(DisplayObject& effect, const Event& event, int id, bool sized) const;
    static void PlaceOnScreen(DisplayObject& effect, const Event& event, int id);

    SceneScriptPlayer& _player;
};

}  // namespace ember
