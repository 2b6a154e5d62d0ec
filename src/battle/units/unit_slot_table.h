#pragma once

#include <array>
#include <vector>

#include "core/util/checked_array.h"

namespace ember {

struct BattleSkill;
struct WeaponData;

/// Element k is set when a unit holds a weapon of kind k.
using SlotKindSet = std::array<bool, 26>;

/// What a unit holds: weapons, shields and items, in four slots. A bad slot throws unless said otherwise.
class UnitSlotTable {
public:
    static constexpr int kSlotCount = 4;
    static constexpr int kFirstWeaponId = 8;
    static constexpr int kLastWeaponId = 78;
    /// The weapon groups that a plan can ask for.
    static constexpr int kCategoryCount = 8;

    struct Entry {
        /// Negative when the slot is empty.
        int _id = -1;
        /// Null for anything that is no weapon.
        const WeaponData* _row = nullptr;
    };

    static constexpr bool IsWeapon(int itemId) { return itemId >= kFirstWeaponId && itemId <= kLastWeaponId; }
    /// Whether a weapon kind belongs to one of the groups whose need is above 0. When `lenient`, the last group also
    /// takes kind 17.
    static bool Admits(const std::array<int, kCategoryCount>& needs, int kind, bool lenient);

    void SetEntry(int slot, int id);
    /// The flag says that an enemy's weapon can be taken from it. Only slots 0 and 1 keep one.
    void SetEntryWithFlag(int slot, int id, bool flag);
    /// Ignores a bad slot.
    void ClearEntry(int slot);

    // These read a bad slot as slot 0.
    void ClearEntryAndFlag(int slot);
    bool GetSlotFlag(int slot) const;
    /// The weapon's attack value, or 0.
    int GetEntryValue(int slot) const;
    /// The basic attack that goes with the weapon's kind.
    int GetEntryKindGroup(int slot) const;

    /// -1 for an empty slot.
    int GetEntryId(int slot) const;
    /// -1 for anything but a weapon.
    int GetEntryKind(int slot) const;
    /// 0 for a bad slot as well.
    int GetEntrySecondValue(int slot) const;
    /// The actions that the weapon itself grants.
    std::vector<int> GetEntryActions(int slot) const;
    /// The weapon's basic attack as the command menu offers it; 0 for slot -1 or without a weapon.
    int GetEntryGroup(int slot) const;

    /// `kSlotCount` when all are taken.
    int FindFreeSlot() const;
    /// The first other slot with a weapon that can be put down, or -1.
    int FindReplacementSlot(int excluded) const;
    /// Whether the slot holds a weapon that is bound to its hand: it never strikes a second blow.
    bool IsEntryDisabled(int slot) const;
    /// The lowest other slot with a weapon that is not bound, or -1: the one that strikes the second blow.
    int FindOtherUsableEntry(int excluded) const;

    /// The slot, the value and the kind of the strongest thing held: -1, 0 and -1 when there is none.
    int GetBestSlot() const;
    int GetBestValue() const;
    int GetBestKind() const;

    /// Whether the slot's weapon suits a plan, given as a loaded skill or as its row.
    bool IsEntryUsable(const BattleSkill& skill, int slot) const;
    bool IsEntryUsableForRow(int row, int slot) const;
    /// The kind (or -1) and the basic attack (or 0) of the strongest weapon that suits the plan.
    int GetBestKindForRow(int row) const;
    int GetBestGroupForRow(int row) const;

    /// The kind of the first thing held that is not a bow, or -1.
    int GetFirstKindExcept22() const;
    SlotKindSet GetKindSet() const;

    CheckedArray<Entry, kSlotCount> _entries{};
    std::array<bool, 2> _slotFlags{};

private:
    bool IsOccupied(int slot) const { return _entries[slot]._id >= 0; }
    /// With `needs`, only among the weapons that they admit.
    int FindBestSlot(const std::array<int, kCategoryCount>* needs) const;
};

}  // namespace ember
