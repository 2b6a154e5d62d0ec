#pragma once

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

    SceneScriptPlayer& _player;
};

}  // namespace ember
