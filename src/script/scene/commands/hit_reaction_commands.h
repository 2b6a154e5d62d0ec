#pragma once

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// How struck targets react: each start walks the action's targets once, sets their poses and queues their
/// follow-ups, then queues one poll that shakes, sways or knocks them back and brings them home.
class HitReactionCommands {
public:
    /// Which side moves, and how. The values are the handlers' selectors, so they are fixed.
    enum class HitStyle {
        Near = 0,
        Sway = 1,
        NearAlt = 3,
        Far = 4,
        All = 5,
        HandOver = 6,
        AllForced = 7,
        PerTarget = 8
    };

    explicit HitReactionCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartHitReaction(const CommandArgs& args, HitStyle style);
    void SetupHitCounter(const CommandArgs& args);
    void QueueDirectionalHit(const CommandArgs& args);
    bool PollHitReaction(const CommandArgs& args, HitStyle style);
    /// The near targets' follow-ups: the singled-out ones step aside, the others shake with the marks' exclusions.
    void StartNearHitMarks(const CommandArgs& args);
    /// A halving shake of the struck targets; with targets on both sides, of the near side only.
    bool PollBasicShake(const CommandArgs& args);
    bool PollNearMarkShake(const CommandArgs& args);
    /// The singled-out targets run 80 pixels aside, turn on the spot and run back.
    bool PollSideStep();
    /// One frame (1 to 8) of the halving shake of a slot.
    void ShakeStep(int slot, int frame, engine::Vec2 amplitude);

    SceneScriptPlayer& _player;
};

}  // namespace ember
