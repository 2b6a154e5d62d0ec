// The lookups. The tables themselves are defined in a file that the content builder writes.

#include "data/master/master_data.h"

#include <algorithm>
#include <ranges>

namespace ember {
namespace {

/// The running number of each group's tier 0.
constexpr std::array<int, kEncounterGroupCount> kFirstEncounterNumbers = {0,  12,  25,  37,  50,  62,  74,  84,
                                                                          94, 106, 118, 128, 138, 149, 163, 175};
// Group 13 starts at 149 and group 14 at 163, so without this gap 161 would read tier 12, and 162
// would ask for tier 13, past the last column.
constexpr int kFirstUnusedEncounter = 161;
constexpr int kLastUnusedEncounter = 162;

constexpr float kTilePixels = 8 * 2.25f;
constexpr float kGridLeft = 155;

// The result points into the constant table itself, so the caller does not own it.
// `RecoveryItemRow` has no `_id` and must pass its own key.
template <typename Row, int Length>
const Row* Find(const CheckedArray<Row, Length>& table, int id, int Row::*key = &Row::_id) {
    const auto row = std::ranges::find(table, id, key);
    return row == table.end() ? nullptr : &*row;
}

// Returns a copy; the caller cannot tell a missing id from a row of zeros.
template <typename Row>
Row OrZeros(const Row* row) {
    return row == nullptr ? Row{} : *row;
}

}  // namespace

ValueRow MasterData::FindValueRow(int id) {
    return OrZeros(Find(ValueRows, id));
}

RecoveryItemRow MasterData::FindRecoveryItem(int id) {
    return OrZeros(Find(RecoveryItems, id, &RecoveryItemRow::Id));
}

MasterRow132 MasterData::FindRow132(int id) {
    return OrZeros(Find(EquipmentTable, id));
}

const WeaponData* MasterData::FindRow72(int id) {
    return Find(WeaponTable, id);
}

const GuardData* MasterData::FindRow16(int id) {
    return Find(GuardTable, id);
}

const ItemData* MasterData::FindRow32(int id) {
    return Find(ItemTable, id);
}

const ActionLearningRow* MasterData::FindRow67(int allySkill) {
    return Find(ActionLearningTable, allySkill);
}

const ObservedSkillRow* MasterData::FindRow45(int enemySkill) {
    return Find(ObservedSkillTable, enemySkill);
}

const EnemyComboRow* MasterData::FindRow18(int enemySkill) {
    return Find(EnemyComboTable, enemySkill);
}

EncounterCell MasterData::GetEncounterByNumber(int number) {
    if (number >= kFirstUnusedEncounter && number <= kLastUnusedEncounter) {
        return {};
    }
    // The first start above the number belongs to the next group: 30 stops at 37, which gives
    // group 2 and tier 30 - 25 = 5. A negative number leaves the group at -1, and the lookup
    // throws.
    const auto next = std::ranges::upper_bound(kFirstEncounterNumbers, number);
    const int group = static_cast<int>(next - kFirstEncounterNumbers.begin()) - 1;
    return EncounterTable[group][number - At(kFirstEncounterNumbers, group)];
}

int MasterData::FindLadderEnemy(int group, int roll) {
    // The last group has no ladder of its own, and shares that of the group before it.
    const auto& ladder = EnemyLadders[std::clamp(group, 0, kLadderCount - 1)];
    // Searches from the last step back, so the thresholds must rise along the ladder for this to
    // be the highest step passed. A roll equal to a threshold does not pass it.
    const auto below = std::find_if(ladder.rbegin(), ladder.rend(),
                                    [roll](const EnemyLadderStep& step) { return step.Threshold < roll; });
    return below != ladder.rend() ? below->EnemyNumber : ladder[0].EnemyNumber;
}

engine::Vec2 MasterData::GetGridCell(int formation, int position) {
    if (!HasIndex(FormationGrid, formation) || !HasIndex(FormationGrid[formation], position)) {
        return {0, 0};
    }
    const FormationCell& cell = FormationGrid[formation][position];
    // Tiles count from 1, so tile 1, 1 lands at 155, 0. The 255, 255 of an empty place is
    // converted like any other, to 4727, 4572.
    return {static_cast<float>(cell._tileX - 1) * kTilePixels + kGridLeft,
            static_cast<float>(cell._tileY - 1) * kTilePixels};
}

bool MasterData::CanAffordAllySkill(int skill, int pointsA, int pointsB) {
    // Both pools must exceed their cost, so even a skill that costs nothing needs 1 point in each.
    return AllySkills[skill]._costA < pointsA && AllySkills[skill]._costB < pointsB;
}

bool MasterData::CanAffordEnemySkill(int skill, int pointsA, int pointsB) {
    return EnemySkills[skill]._costA <= pointsA && EnemySkills[skill]._costB <= pointsB;
}

}  // namespace ember
