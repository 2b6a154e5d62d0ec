#pragma once

#include <array>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Moves one of the first five targets, named by its place in the list: to a named place, over or under the actor, to
/// the left edge, beside the actor or lowered by half its height, along an arc or eased in or out. Each place moves on
/// its own, so several targets can be moved at once.
class TargetMoveCommands {
public:
    /// Where a start puts its target's end point.
    enum class Variant {
        Keyword = 0,
        OverActor = 1,
        UnderActor = 2,
        LeftEdge = 3,
        BesideActor = 4,
        EaseIn = 5,
        EaseOut = 6,
        Lowered = 7,
        Mirrored = 8,
        IfStruck = 9,
    };
    /// How a step moves its target.
    enum class Curve { Arc = 0, EaseIn = 5, EaseOut = 6, MirroredArc = 8 };
    static constexpr int kPlaces = 5;

    explicit TargetMoveCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    /// The target place that the argument names, or -1 when the list has no such place among the first five.
    int Place(const CommandArgs& args) const;
    void StartTargetMove(const CommandArgs& args, Variant variant);
    bool StepTargetMove(const CommandArgs& args, Curve curve);

    SceneScriptPlayer& _player;
    std::array<engine::Vec2, kPlaces> _targetMoveFrom{};
    /// Kept from one move to the next: a place keyword that names nothing leaves it as it was.
    std::array<engine::Vec2, kPlaces> _targetMoveTo{};
    std::array<int, kPlaces> _targetMoveFrame{};
};

}  // namespace ember
