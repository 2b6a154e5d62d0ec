#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "engine/math/vector.h"
#include "script/scene/scene_stage.h"

namespace ember {

// The patterns that many commands share.

/// Seven half turns, in radians: how far a path round a centre turns over all its passes.
inline constexpr float kSevenHalfTurns = 21.99115F;

/// To the nearest whole pixel, halves to even, as the stage places every figure.
inline int ToPixel(float value) {
    return static_cast<int>(std::nearbyint(value));
}

/// Point k (1 to n) of a straight move from `from` to `to` with a sine arc of `height` added; a positive height lifts.
inline engine::Vec2 SineArcPoint(engine::Vec2 from, engine::Vec2 to, int frames, int k, float height) {
    const auto n = static_cast<float>(frames);
    const auto step = static_cast<float>(k);
    return {from.x + (to.x - from.x) / n * step,
            from.y + (to.y - from.y) / n * step + height * std::sin(-std::numbers::pi_v<float> / n * step)};
}

/// Point k (1 to n) of a straight move that starts fast and ends slow (ease out), or the other way round.
inline engine::Vec2 EasedPoint(engine::Vec2 from, engine::Vec2 to, int frames, int k, bool easeOut) {
    const engine::Vec2 way = to - from;
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    if (length == 0) {
        return from;
    }
    const engine::Vec2 unit = way / length;
    const auto n = static_cast<float>(frames);
    const auto step = static_cast<float>(k);
    const float along =
        easeOut ? 2 * length / n * step - length / (n * n) * step * step : length / (n * n) * step * step;
    return from + unit * along;
}

/// A unit's size as an offset: 0 a width right, 1 half right, 2 a height down, 3 half down, 4 to 7 the same the other
/// way.
inline engine::Vec2 SideOffset(const SceneStage& stage, int slot, int direction) {
    const float width = static_cast<float>(stage.GetSlotDimension(slot, 0, false));
    const float halfWidth = static_cast<float>(stage.GetSlotDimension(slot, 2, false));
    const float height = static_cast<float>(stage.GetSlotDimension(slot, 1, false));
    const float halfHeight = static_cast<float>(stage.GetSlotDimension(slot, 3, false));
    const float sign = direction < 4 ? 1.0F : -1.0F;
    switch (direction % 4) {
        case 0:
            return {sign * width, 0};
        case 1:
            return {sign * halfWidth, 0};
        case 2:
            return {0, sign * height};
        default:
            return {0, sign * halfHeight};
    }
}

/// The frames of a two-part swirl's count in which one of its parts passes behind the figures: the second part's
/// (`side` true) 28 to 42 and 58 to 71, the first part's 12 to 26 and 43 to 57.
constexpr bool IsInSideRange(bool side, int x) {
    return side ? (x >= 28 && x <= 42) || (x >= 58 && x <= 71) : (x >= 12 && x <= 26) || (x >= 43 && x <= 57);
}

/// The fixed tests that guards pass to the id lists: the number 2, the number 1, an enemy's slot.
constexpr bool IsTwo(int x) {
    return x == 2;
}
constexpr bool IsOne(int x) {
    return x == 1;
}
constexpr bool IsEnemyId(int x) {
    return x > 9;
}

/// The first empty entry of a list of effect slots, or 0 when every entry is taken.
template <typename Slots>
int FirstFreeIndex(const Slots& slots) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

/// The anchor kind at which an effect of the action stands on a unit, by the script table, the unit's role in the
/// action (0 actor, 1 target, 2 effect) and the effect's number; 5 for none.
int ClassifyId(int kind, int role, int id);
/// The group (1 to 3, else 0) of the action that follows action `subject` by the three group lists.
int ClassifyGroup(int subject);
/// The animation variant (1 to 3, else 0) that an effect kind gives an action of group one, two or three.
int VariantForGroupOne(int kind);
int VariantForGroupTwo(int kind);
int VariantForGroupThree(int kind);

/// The value at `frame` of `total` between `start` and `end` by curve `code`: 0 none, 1 a rise along 2^(t - 1)k that
/// falls back to `start` on the last frame, 2 its mirror that reaches `end` there, 3 and 4 quarter circles in and out.
/// Throws ScriptError for another code.
float Ease(int frame, int total, int code, float start, float end, float rate);

/// The top, middle and bottom of up to three units by their height on the screen; -1 for a free row.
std::array<int, 3> ArrangeTargetRows(const SceneStage& stage, const std::vector<int>& units);

/// No enemy moves or shakes any more, and the stage's timer has run out.
bool AllEnemyTweensDone(SceneStage& stage);

/// Whether the picture of a far-side slot's enemy record exceeds that of a reference enemy in width or height, or
/// in width, measured unscaled.
bool IsLargerThan(int slot, int referenceEnemy);
bool IsWiderThan(int slot, int referenceEnemy);

}  // namespace ember
