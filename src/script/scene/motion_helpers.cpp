// Sizes of enemies against reference ones.

#include "script/scene/motion_helpers.h"

#include <algorithm>
#include <array>
#include <span>

#include "data/battle/game_state.h"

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

}  // namespace ember
