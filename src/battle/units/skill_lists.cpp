/*
 * Stores the techniques and spells of a unit in two lists of eight places, and picks an action
 * from them at random. Both choosers take the same path: collect what the unit can pay for, drop
 * what is no plain attack, sort by cost, and let `BattleHelpers::FlipForIndex` pick a position.
 * Techniques are paid with `_costA` and sorted dearest first, spells with `_costB` and sorted
 * cheapest first. When nothing is left, a basic action takes the place of the choice.
 */
#include "battle/units/skill_lists.h"

#include <algorithm>

#include "battle/units/battle_unit.h"
#include "data/battle/battle_helpers.h"
#include "data/master/master_data.h"

namespace ember {
namespace {

/// The equip type of a technique that goes with any weapon.
constexpr int kAnyWeapon = 8;
/// A shield that is used as a weapon, and its one action.
constexpr int kSpikedShield = 83;
constexpr int kShieldBash = 167;

// The id has to name a row, so a free place must be ruled out before calling this.
const AllySkillRow& Row(int actionId) {
    return MasterData::AllySkills[actionId];
}

bool IsHeld(int actionId) {
    return Row(actionId)._optionFlags[AllySkillRow::kHeld];
}

/// Whether a unit may choose the action by itself.
bool IsPlainAttack(int actionId) {
    return !IsHeld(actionId) && Row(actionId).AllowsAddedEffect();
}

/// The entries that are set and pass the test.
template <typename Test>
std::vector<int> Known(std::span<const int> entries, Test test) {
    std::vector<int> known;
    for (int actionId : entries) {
        // The free place is tested first because the tests passed in look up the row of the
        // action.
        if (actionId != action_ids::kNone && test(actionId)) {
            known.push_back(actionId);
        }
    }
    return known;
}

// Takes off every cost, then the highest one twice more. With 20 points and costs of 3 and 5, 20 -
// 8 leaves 12, and 12 - 10 gives 2. The result can be negative.
int PointsLeft(int points, std::span<const int> entries, int AllySkillRow::*cost) {
    int dearest = -1;
    for (int actionId : entries) {
        if (actionId != action_ids::kNone) {
            points -= Row(actionId).*cost;
            dearest = std::max(dearest, Row(actionId).*cost);
        }
    }
    return points - 2 * dearest;
}

}  // namespace

void SkillList::CopyFrom(std::span<const int, kSkillListLength> actionIds) {
    // The span has exactly eight entries, so the whole list is replaced, free places included.
    std::ranges::copy(actionIds, Entries.begin());
}

bool SkillList::IsEmpty() const {
    return std::ranges::count(Entries, action_ids::kNone) == kSkillListLength;
}

bool SkillList::Contains(int actionId) const {
    return std::ranges::count(Entries, actionId) > 0;
}

bool SkillList::HasFreeSlot() const {
    return Contains(action_ids::kNone);
}

void SkillList::Add(int actionId) {
    // Takes the first free place and does not look for a duplicate.
    if (const auto place = std::ranges::find(Entries, action_ids::kNone); place != Entries.end()) {
        *place = actionId;
    }
}

int SkillList::GetRemainingCapacity(int points) const {
    return PointsLeft(points, Entries, &AllySkillRow::_costA);
}

std::vector<int> SkillList::GetUsableOfEquipType(int equipType, const BattleUnit& unit) const {
    return Known(Entries, [&](int actionId) {
        const int type = Row(actionId)._levelValueKind;
        return (type == equipType || type == kAnyWeapon) && !IsHeld(actionId) && unit.CanPayCostA(actionId);
    });
}

int SkillList::ChooseForWeapon(int weaponId, const BattleUnit& unit) const {
    // This shield has one action only, so the unit's own techniques are not considered.
    if (weaponId == kSpikedShield) {
        return unit.CanPayCostA(kShieldBash) ? kShieldBash : action_ids::kBareHands;
    }
    // Kind 0 stands for no weapon. A kind other than 0 therefore implies that `weapon` is not
    // null, which the loop below relies on.
    const WeaponData* weapon = UnitSlotTable::IsWeapon(weaponId) ? MasterData::FindRow72(weaponId) : nullptr;
    const int kind = weapon != nullptr ? weapon->_kind : 0;

    std::vector<int> candidates = Known(Entries, [&](int actionId) {
        return Row(actionId).SuitsWeaponKind(kind) && unit.CanPayCostA(actionId) && IsPlainAttack(actionId);
    });
    if (kind != 0) {
        // Actions that the weapon itself offers join the choice without being in the unit's list,
        // and are tested with `CanUseAction` instead of the cost alone.
        for (int actionId : weapon->GetLearnableIds().value_or(std::vector<int>{})) {
            if (unit.CanUseAction(actionId) && IsPlainAttack(actionId)) {
                candidates.push_back(actionId);
            }
        }
    }
    // Innate actions are added as they come, without the test for a plain attack.
    if (unit._diesAtZeroHp) {
        std::ranges::copy(unit.GetAffordableInnateActions(), std::back_inserter(candidates));
    }
    if (candidates.empty()) {
        return BattleHelpers::GetKindGroup(weaponId);
    }
    // The sort is stable, so on equal costs the unit's own techniques stay ahead of the weapon's,
    // and those ahead of the innate ones.
    std::ranges::stable_sort(candidates, [](int x, int y) { return CompareByCostDescending(x, y) < 0; });
    return candidates[BattleHelpers::FlipForIndex(static_cast<int>(candidates.size()))];
}

int SkillList::CompareByCostDescending(int x, int y) {
    const int costX = Row(x)._costA;
    const int costY = Row(y)._costA;
    return costY < costX ? -1 : (costY > costX ? 1 : 0);
}

int SecondSkillList::CompareCostB(int x, int y) {
    const int costX = Row(x)._costB;
    const int costY = Row(y)._costB;
    return costX < costY ? -1 : (costX > costY ? 1 : 0);
}

void SecondSkillList::CopyFrom(std::span<const int, kSkillListLength> actionIds) {
    std::ranges::copy(actionIds, _actionIds.begin());
}

bool SecondSkillList::IsSet(int actionId) {
    return actionId != action_ids::kNone;
}

bool SecondSkillList::HasAny() const {
    return std::ranges::any_of(_actionIds, IsSet);
}

std::vector<int> SecondSkillList::GetUsableActions(const BattleUnit& unit) const {
    return Known(_actionIds, [&](int actionId) { return unit.CanPayCostB(actionId); });
}

int SecondSkillList::ChooseForKind(int school, const BattleUnit& unit) const {
    const int firstSpell = BattleHelpers::GetSchoolAction(school);
    // A kind that is no school has level 0 and so ends in guarding too.
    if (unit._skillLevelsB.OfSchool(school) < 1 || !unit.CanPayCostB(firstSpell)) {
        return action_ids::kGuard;
    }
    // The school decides only whether the unit casts at all and what it falls back on; the spell
    // picked from the list may belong to another school.
    return ChooseAttack(firstSpell, unit);
}

int SecondSkillList::ChooseDefault(const BattleUnit& unit) const {
    const int firstSpell = unit.ChooseBestSchoolAction();
    // Guarding means that no school offered a spell, so the list is not searched.
    return firstSpell == action_ids::kGuard ? action_ids::kGuard : ChooseAttack(firstSpell, unit);
}

int SecondSkillList::ChooseAttack(int fallback, const BattleUnit& unit) const {
    std::vector<int> candidates = GetUsableActions(unit);
    // Spells that are no attack are dropped here, as `GetUsableActions` looks only at the cost.
    std::erase_if(candidates, [](int actionId) { return !Row(actionId).AllowsAddedEffect(); });
    if (candidates.empty()) {
        return fallback;
    }
    std::ranges::stable_sort(candidates, [](int x, int y) { return CompareCostB(x, y) < 0; });
    return candidates[BattleHelpers::FlipForIndex(static_cast<int>(candidates.size()))];
}

int SecondSkillList::GetFirstValueType() const {
    const auto first = std::ranges::find_if(_actionIds, IsSet);
    return first == _actionIds.end() ? 0 : Row(*first)._levelValueKind;
}

bool SecondSkillList::HasValueType(int valueType) const {
    const auto hasType = [&](int actionId) { return IsSet(actionId) && Row(actionId)._levelValueKind == valueType; };
    // Type 0 is refused because `GetFirstValueType` uses it for an empty list; otherwise its
    // result could match here by accident.
    return valueType != 0 && std::ranges::any_of(_actionIds, hasType);
}

int SecondSkillList::FirstElementOfSchools(int firstSchool, int lastSchool) const {
    for (int actionId : _actionIds) {
        // A free place reads as 0 and is never looked up in the table.
        const int school = IsSet(actionId) ? Row(actionId)._skillType : 0;
        if (school >= firstSchool && school <= lastSchool) {
            return BattleHelpers::GetElementOfSchool(school);
        }
    }
    return kNoElement;
}

int SecondSkillList::GetFirstClassIndex() const {
    // The two groups are told apart by range, so the schools of each have to stay numbered in one
    // run, the first group directly before the second.
    return FirstElementOfSchools(schools::kFirst, schools::kFirstOfSecondGroup - 1);
}

int SecondSkillList::GetFirstClassCode() const {
    return FirstElementOfSchools(schools::kFirstOfSecondGroup, schools::kLast);
}

int SecondSkillList::GetCostBudget(int points) const {
    // Counts like `GetRemainingCapacity`, but with the cost of spells.
    return PointsLeft(points, _actionIds, &AllySkillRow::_costB);
}

}  // namespace ember
