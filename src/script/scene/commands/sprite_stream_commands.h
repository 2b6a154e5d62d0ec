#pragma once

#include <array>

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Lines of sprites between the actor and a target: three streams laid from the actor through the last target to the
/// edge of the screen, side by side or closing on their end, shown a sprite a stream every second pass; or up to ten
/// sprites let go one every third pass, each running from one unit to the other in sixteen steps.
class SpriteStreamCommands {
public:
    /// The sprites of the wide streams, which close on their end, and of the narrow ones; and the runners.
    static constexpr const char* kWideStreamModel = "models/effects/stream_flame.mdl";
    static constexpr const char* kNarrowStreamModel = "models/effects/stream_spark.mdl";
    static constexpr const char* kRunnerModel = "models/effects/stream_orb.mdl";
    /// The streams take the sprite slots from this one on.
    static constexpr int kFirstStreamSlot = 20;
    static constexpr int kStreams = 3;
    static constexpr int kRunners = 10;

    explicit SpriteStreamCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartStreams(const CommandArgs& args);
    bool StepStreams(const CommandArgs& args);
    void StartRunners(const CommandArgs& args);
    bool StepRunners();

    SceneScriptPlayer& _player;
    int _streamsShown = 0;
    /// Each runner's step, how many passes the runners have had, the next to let go and the animation it plays.
    std::array<int, kRunners> _runnerSteps{};
    int _runnerPass = 0;
    int _nextRunner = 0;
    int _runnerAnimation = 0;
};

}  // namespace ember
