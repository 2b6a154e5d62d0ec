#pragma once

#include <string_view>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class DisplayObject;
class SceneScriptPlayer;
class TrailImageCommands;
struct SceneRequest;

/// Models that play once in a numbered slot while the script waits for them: rays and veils over the screen or the
/// actor, a glow that follows the actor, the target or a figure, a spark at one of the hit places, a loop that lasts
/// until a command hides it, and blooms on the first target or on every target that was not missed. Each start puts
/// a fresh object in its slot and queues its poll, which hides and releases it once its animation has played.
class SlotAnimationCommands {
public:
    /// The glow over a unit, shared with the copies of the actor that stand over the targets, the kind markers' first
    /// marker and the held glow over the actor; the player reads it at its start.
    static constexpr std::string_view kFigureGlowModel = "figure_glow";
    /// The spark at a hit place, shared with the spark on a target that took a plain hit, the kind markers' first mark
    /// at the target and the sweeps' sparkles; the player reads it at its start.
    static constexpr std::string_view kHitSparkModel = "sparkles";
    /// Figures are drawn this much higher than their point where a model stands over them.
    static constexpr float kFigureLift = 22;

    SlotAnimationCommands(SceneScriptPlayer& player, const TrailImageCommands& trails)
        : _player(player), _trails(trails) {}
    void Register(CommandTable& table);

    /// The animation that the actor's first effect kind chooses: 1 for kind 2, 2 for kind 4, 3 for kind 18, else 0.
    static int ActorVariant(const SceneRequest& scene);

private:
    void StartRays(const CommandArgs& args);
    void StartVeil(const CommandArgs& args);
    void StartFollowingGlow(const CommandArgs& args);
    bool PollFollowingGlow(const CommandArgs& args);
    void StartHitSpark(const CommandArgs& args);
    bool PollHitSpark(const CommandArgs& args);
    void StartLoop(const CommandArgs& args);
    bool PollLoop(const CommandArgs& args);
    void StartTargetBloom();
    bool PollTargetBloom();
    void EndLoop(const CommandArgs& args);
    void StartTargetPulses();
    bool PollTargetPulses();
    /// The standard poll: true once the sprite slot's object has played, which is then hidden and released.
    bool PollSlot(const CommandArgs& args);
    /// Where the anchor word puts a model: the actor's or the first target's point, or figure `figure`'s, drawn
    /// higher; nothing for another word.
    bool AnchorPoint(std::string_view word, int figure, engine::Vec2 actorOffset, engine::Vec2 targetOffset,
                     engine::Vec2& point) const;

    SceneScriptPlayer& _player;
    const TrailImageCommands& _trails;
};

}  // namespace ember
