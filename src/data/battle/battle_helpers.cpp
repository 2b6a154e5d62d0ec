/*
 * Answers small lookups from fixed tables and master data, and makes the random picks. Weapon
 * lookups run from item to kind to basic attack, and spell lookups from element to school to first
 * spell. A kind, school or element outside its table yields a fallback value, not an error.
 */
#include "data/battle/battle_helpers.h"

#include <algorithm>

#include "core/util/game_util.h"
#include "data/battle/action_ids.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"

namespace ember {
namespace {

constexpr std::array kGroupByKind = {0, 1, 1, 5, 5, 3, 4, 4, 1, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 6, 6, 6, 7, 9};
constexpr std::array kSchoolByElement = {11, 12, 10, 9, 13, 14};

constexpr int kCellPixels = 18;
/// In these battles an enemy's place is its cell, whatever its size.
constexpr std::array kBattlesPlacedByCell = {9, 10, 28};

/// Battles whose first enemy stands off its place.
struct LeaderShift {
    int battle;
    int x;
    int y;
};
constexpr std::array kLeaderShifts = {LeaderShift{25, 0, 32}, LeaderShift{120, -16, -32}};

}  // namespace

int BattleHelpers::GetKindGroup(int itemId) {
    const WeaponData* weapon = MasterData::FindRow72(itemId);
    return weapon != nullptr ? GetGroupOfKind(weapon->_kind) : action_ids::kBareHands;
}

int BattleHelpers::GetGroupOfKind(int kind) {
    return HasIndex(kGroupByKind, kind) ? At(kGroupByKind, kind) : action_ids::kBareHands;
}

int BattleHelpers::GetSchoolAction(int school) {
    if (!schools::IsSchool(school)) {
        return action_ids::kNone;
    }
    // Each school owns seven ids in a row, so school 10 starts at 170 + 7 * 1 = 177.
    return action_ids::kFirstSpell + action_ids::kSpellsPerSchool * (school - schools::kFirst);
}

int BattleHelpers::GetSchoolActionByIndex(int element) {
    return HasIndex(kSchoolByElement, element) ? GetSchoolAction(At(kSchoolByElement, element)) : action_ids::kNone;
}

int BattleHelpers::GetElementOfSchool(int school) {
    // Searches the table that GetSchoolActionByIndex reads forwards, so both directions agree:
    // school 9 is found at index 3.
    const auto entry = std::ranges::find(kSchoolByElement, school);
    return entry == kSchoolByElement.end() ? kNoElement : static_cast<int>(entry - kSchoolByElement.begin());
}

engine::Vec2 BattleHelpers::GetPositionForMember(int position) {
    const EnemyEntry& entry = At(GameState::EnemyEntries, position);
    const EnemySize& size = MasterData::EnemySizes[entry.KindId];
    int x = entry.Column * kCellPixels;
    int y = entry.Row * kCellPixels;
    if (std::ranges::count(kBattlesPlacedByCell, GameState::EventBattleCode) == 0) {
        // The division comes before the scaling, so the offset is whole cells: width 4 gives 8 / 3
        // = 2 cells, or 36 pixels. A height below 5 adds nothing.
        x += 2 * size.Width / 3 * kCellPixels;
        y += size.Height / 5 * kCellPixels;
    }
    for (const LeaderShift& shift : kLeaderShifts) {
        if (position == 0 && GameState::EventBattleCode == shift.battle) {
            x += shift.x;
            y += shift.y;
        }
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Binds to the shared assignments without copying them, so Collect reads them as they stand at the
// time of each call.
SlotValueCollector::SlotValueCollector() : _state(GameState::EffectTargets) {}

void SlotValueCollector::Collect(int slotId) {
    const auto found = _state._assigned.find(slotId);
    _values.push_back(found == _state._assigned.end() ? 0 : found->second);
}

int BattleHelpers::FlipForIndex(int count) {
    int index = 0;
    while (index < count && GameUtil::RandomRange(0, 2) != 0) {
        ++index;
    }
    // If no flip stops the loop, index equals count and is folded onto the last place. A count of
    // 3 thus gives chances of 1/2, 1/4 and 1/4, and a count of 0 gives -1.
    return std::min(index, count - 1);
}

int BattleHelpers::PickAtRandom(std::span<const int> values) {
    return values.empty() ? -1 : values[GameUtil::RandomRange(0, static_cast<int>(values.size()))];
}

}  // namespace ember
