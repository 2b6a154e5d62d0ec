#pragma once

#include <array>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;
struct SceneRequest;

/// The struck targets tremble where they stand for some frames and are put back: each frame a small offset, random or
/// swinging from side to side, from their rest points. Targets that were missed stand still. Ten jitters can run at
/// once, each on one target of the list.
class TargetJitterCommands {
public:
    static constexpr int kJitterCount = 10;
    /// The random range when the script names none.
    static constexpr int kDefaultRange = 10;

    explicit TargetJitterCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

    /// Whether the action keeps its units at their home points, so that a jitter trembles about those; the actions
    /// that move their targets away from home tremble them about where the start found them.
    static bool SlotsAtHome(const SceneRequest& scene);

private:
    /// The jitter's fields, read and checked before anything moves.
    struct Jitter {
        int frames = 0;
        int amplitudeX = -1;
        int amplitudeY = -1;
        int range = kDefaultRange;
        /// The jitter index, which is also the one target place that trembles; -1 for every target.
        int only = -1;
        int index = 0;
    };
    static Jitter ReadJitter(const CommandArgs& args);
    void StartTargetJitter(const CommandArgs& args);
    bool StepTargetJitter(const CommandArgs& args);
    /// The offset along one axis on frame `frame`.
    static int Offset(int amplitude, int range, int frame);

    SceneScriptPlayer& _player;
    std::array<int, kJitterCount> _jitterFrames{};
    /// Where each slot rests while a jitter trembles it away from home; (0, 0) for none.
    std::array<engine::Vec2, 20> _jitterBases{};
};

}  // namespace ember
