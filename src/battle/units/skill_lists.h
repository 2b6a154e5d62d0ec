#pragma once

#include <span>
#include <vector>

#include "core/util/checked_array.h"

namespace ember {

class BattleUnit;

inline constexpr int kSkillListLength = 8;

/// The weapon techniques that a unit knows.
struct SkillList {
    /// Rows of the ally skill table; -1 is a free place.
    CheckedArray<int, kSkillListLength> Entries{};

    void CopyFrom(std::span<const int, kSkillListLength> actionIds);
    bool IsEmpty() const;
    bool Contains(int actionId) const;
    bool HasFreeSlot() const;
    /// Does nothing when the list is full.
    void Add(int actionId);

    /// What is left of `points` after the costs of all techniques, the dearest counted three times.
    int GetRemainingCapacity(int points) const;

    /// The techniques for that kind of weapon which the unit can pay for, held actions aside.
    std::vector<int> GetUsableOfEquipType(int equipType, const BattleUnit& unit) const;

    /// A random technique for the weapon, the dearer the likelier; its basic attack when there is none.
    int ChooseForWeapon(int weaponId, const BattleUnit& unit) const;

    /// Orders two techniques dearest first: -1 when `x` costs more, 1 when it costs less, 0 on equal costs.
    static int CompareByCostDescending(int x, int y);
};

/// The spells that a unit knows.
struct SecondSkillList {
    /// Rows of the ally skill table; -1 is a free place.
    CheckedArray<int, kSkillListLength> _actionIds{};

    void CopyFrom(std::span<const int, kSkillListLength> actionIds);
    static bool IsSet(int actionId);
    bool HasAny() const;
    bool IsEmpty() const { return !HasAny(); }

    /// The spells that the unit can pay for.
    std::vector<int> GetUsableActions(const BattleUnit& unit) const;

    /// A random attack spell, the cheaper the likelier; the school's first spell when there is none. Gives
    /// `action_ids::kGuard` when the unit cannot cast even that.
    int ChooseForKind(int school, const BattleUnit& unit) const;
    /// The same for one of the unit's strongest schools.
    int ChooseDefault(const BattleUnit& unit) const;

    /// The value type of the first spell, or 0.
    int GetFirstValueType() const;
    bool HasValueType(int valueType) const;
    /// The element of the first spell of the first group of schools (0 to 3), and of the second (4 or 5); else -1.
    int GetFirstClassIndex() const;
    int GetFirstClassCode() const;

    /// What is left of `points` after the costs of all spells, the dearest counted three times.
    int GetCostBudget(int points) const;

    /// Orders two spells cheapest first: -1 when `x` costs less, 1 when it costs more, 0 on equal costs.
    static int CompareCostB(int x, int y);

private:
    int ChooseAttack(int fallback, const BattleUnit& unit) const;
    int FirstElementOfSchools(int firstSchool, int lastSchool) const;
};

}  // namespace ember
