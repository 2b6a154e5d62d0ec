// Easing curves, the rows of targets by their height, and sizes of enemies against reference ones.

#include "script/scene/motion_helpers.h"

#include <algorithm>
#include <array>
#include <span>

#include <fmt/format.h>

#include "data/battle/game_state.h"
#include "script/scene/command_args.h"

namespace ember {
namespace {

engine::Vec2 SizeOf(const SceneStage& stage, int slot) {
    return {static_cast<float>(stage.GetSlotDimensionAlt(slot, 0)),
            static_cast<float>(stage.GetSlotDimensionAlt(slot, 1))};
}

engine::Vec2 ReferenceSize(int enemy) {
    const engine::Vec2 size = GameState::EnemySpriteSizes[enemy];
    return {static_cast<float>(static_cast<int>(size.x * 2.25F)), static_cast<float>(static_cast<int>(size.y * 1.95F))};
}

/// Effects that stand lower on their unit, or higher, than the others. No effect of the shipped scripts needs either.
constexpr std::array<int, 0> kLowEffects{};
constexpr std::array<int, 0> kHighEffects{};

bool IsIn(std::span<const int> list, int id) {
    return std::ranges::find(list, id) != list.end();
}

}  // namespace

int ClassifyId(int kind, int role, int id) {
    constexpr int kNone = 5;
    const auto place = [&] { return IsIn(kLowEffects, id) ? 0 : IsIn(kHighEffects, id) ? 2 : 1; };
    switch (kind) {
        case 0:
            return role == 0 ? 1 : role == 1 ? place() : kNone;
        case 1:
            return role >= 0 && role <= 2 ? place() : kNone;
        case 2:
            return place();
        default:
            return kNone;
    }
}

bool IsLargerThan(const SceneStage& stage, int slot, int referenceEnemy) {
    const engine::Vec2 size = SizeOf(stage, slot);
    const engine::Vec2 reference = ReferenceSize(referenceEnemy);
    return !(size.x <= reference.x && size.y <= reference.y);
}

bool IsWiderThan(const SceneStage& stage, int slot, int referenceEnemy) {
    return SizeOf(stage, slot).x > ReferenceSize(referenceEnemy).x;
}

float Ease(int frame, int total, int code, float start, float end, float rate) {
    const float t = static_cast<float>(frame) / static_cast<float>(total);
    const float way = end - start;
    switch (code) {
        case 0:
            return 0;
        case 1:
            return frame >= total ? start : start + way * std::exp2((t - 1) * rate);
        case 2:
            return frame >= total ? end : start + way * (1 - std::exp2(-(t * rate)));
        case 3:
            return start + way * (1 - std::sqrt(1 - t * t));
        case 4:
            return start + way * std::sqrt(1 - (t - 1) * (t - 1));
        default:
            throw ScriptError(fmt::format("there is no easing curve {}", code));
    }
}

std::array<int, 3> ArrangeTargetRows(const SceneStage& stage, const std::vector<int>& units) {
    constexpr float kMiddleLine = 270;
    const auto y = [&stage](int unit) {
        return stage._slotPositions[static_cast<std::size_t>(SceneStage::CheckedSlot(unit))].y;
    };
    if (units.empty()) {
        return {-1, -1, -1};
    }
    if (units.size() == 1) {
        return {-1, units[0], -1};
    }
    if (units.size() == 2) {
        const bool firstNearer = std::abs(y(units[0]) - kMiddleLine) < std::abs(y(units[1]) - kMiddleLine);
        const int middle = firstNearer ? units[0] : units[1];
        const int other = firstNearer ? units[1] : units[0];
        return y(other) < y(middle) ? std::array{other, middle, -1} : std::array{-1, middle, other};
    }
    // The larger key, 270 less the truncated height, comes first: the higher unit.
    std::vector<int> sorted = units;
    std::ranges::stable_sort(sorted, std::ranges::greater{},
                             [&](int unit) { return static_cast<int>(kMiddleLine) - static_cast<int>(y(unit)); });
    return {sorted[0], sorted[1], sorted[2]};
}

bool AllEnemyTweensDone(SceneStage& stage) {
    for (Tween& tween : stage._modelTweens) {
        if (tween.IsPlaying()) {
            return false;
        }
    }
    for (const RandomJitter& jitter : stage._modelJitters) {
        if (jitter.IsActive()) {
            return false;
        }
    }
    return !stage._tween.IsPlaying();
}

}  // namespace ember
