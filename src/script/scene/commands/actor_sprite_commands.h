#pragma once

#include <array>
#include <string_view>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class DisplayObject;
class SceneScriptPlayer;
class TrailImageCommands;
struct SceneRequest;

/// Sprites that stand on the acting units themselves: one on the actor or on a figure that turns to face the first
/// target, a pair or a trio on the joint actors, one on the second actor, one on every actor that follows its place or
/// its move, one on an actor picked by its place in the list, and a reach from the actor to the first target. Each
/// follows its unit while it plays, sinks behind the figures or rises over them on fixed passes for the animations
/// that do, and goes once the animation of the first sprite has run out. Most play the animation of their actor's
/// effect kind and put that kind's pair of sounds aside.
class ActorSpriteCommands {
public:
    /// Animations of the sprite picked by place that sink behind the figures (the third actor's rises first); the
    /// pair, the second actor's sprite and the trio sink for those of the kind markers.
    static constexpr std::array<int, 3> kQueueDropAnimationsB{5, 15, 18};
    /// The sprites of a joint action stand this far over their unit's point.
    static constexpr float kLift = 22;
    /// A reach is this long at scale 1, from its origin to the right.
    static constexpr float kReachLength = 322;

    ActorSpriteCommands(SceneScriptPlayer& player, TrailImageCommands& trails) : _player(player), _trails(trails) {}
    void Register(CommandTable& table);

    /// The animation that an actor's effect kind chooses for the sprite on the actor and the following sprites: 2 for
    /// kind 19, 1 for kind 21, else 0.
    static int VariantAnimation(int kind);

private:
    void StartOnUnit(const CommandArgs& args);
    bool StepOnUnit(const CommandArgs& args);
    void StartPair(const CommandArgs& args);
    bool StepPair(const CommandArgs& args);
    void StartSecond();
    bool StepSecond();
    /// Needs three actors at least, and stands over the first three.
    void StartTrio(bool high);
    bool StepTrio();
    void StartFollowing(const CommandArgs& args);
    bool StepFollowing(const CommandArgs& args);
    void StartIndexed(const CommandArgs& args);
    bool StepIndexed(const CommandArgs& args);
    void StartReach(const CommandArgs& args);
    bool StepReach();

    /// The unit's point on the stage, the sprite lifted over it.
    engine::Vec2 OverUnit(int unit, float lift = kLift) const;
    /// A fresh sprite in the slot with the model, shown at the figures' scale and the queue, not looping; null when
    /// the model cannot be shown.
    DisplayObject* NewSprite(int slot, std::string_view model, int queue) const;

    SceneScriptPlayer& _player;
    TrailImageCommands& _trails;
    /// Passes of the pair's two sprites, of the second actor's sprite, of the trio's and of the sprites picked by
    /// place.
    std::array<int, 2> _pairCounters{};
    int _singleEffectCounter = 0;
    std::array<int, 3> _trioCounters{};
    std::array<int, 3> _actorEffectCounters{};
};

}  // namespace ember
