/*
 * Keeps what a unit holds in its four slots and answers which of it suits a plan. SetEntry looks
 * up a weapon's row once and stores the pointer beside the id, and later questions about kind,
 * value and binding read that pointer. An id of 0 or more means that the slot is taken, while a
 * row means that it holds a weapon, so an item fills a slot without having a kind. Questions about
 * plans meet in Admits, those about the strongest thing in FindBestSlot.
 */
#include "battle/units/unit_slot_table.h"

#include <algorithm>

#include "battle/units/battle_skill.h"
#include "data/battle/action_ids.h"
#include "data/battle/battle_helpers.h"
#include "data/master/master_data.h"

namespace ember {
namespace {

constexpr int kBowKind = 22;
/// Has a basic attack of its own in the command menu, but strikes as a sword for a unit that chooses by itself.
constexpr int kTwinBladeKind = 23;
constexpr int kSwordGroup = 2;
/// The plan that is performed bare-handed.
constexpr int kUnarmedPlan = 13;

// Sets one bit per kind: KindMask(6, 7) is 64 + 128 = 192. The fold needs at least one kind to
// compile.
template <typename... Kinds>
constexpr int KindMask(Kinds... kinds) {
    return ((1 << kinds) | ...);
}

// Indexed by category, in the order of a plan's needs. A kind may stand in several groups: 4 is in
// the first and the fifth, 18 in the first and the second.
constexpr std::array<int, UnitSlotTable::kCategoryCount> kKindsByCategory = {
    KindMask(1, 4, 8, 18), KindMask(16, 17, 18, 23), KindMask(5),  KindMask(6, 7),
    KindMask(3, 4),        KindMask(19, 20, 21),     KindMask(22), KindMask(2),
};
constexpr int kLenientKinds = KindMask(17);

int ClampSlot(int slot) {
    return slot >= 0 && slot < UnitSlotTable::kSlotCount ? slot : 0;
}

}  // namespace

bool UnitSlotTable::Admits(const std::array<int, kCategoryCount>& needs, int kind, bool lenient) {
    int admitted = lenient && needs.back() > 0 ? kLenientKinds : 0;
    for (int category = 0; category < kCategoryCount; ++category) {
        if (needs[category] > 0) {
            admitted |= kKindsByCategory[category];
        }
    }
    // The range is tested first, because an item or an empty slot gives kind -1, and a shift by -1
    // is undefined.
    return HasIndex(SlotKindSet{}, kind) && (admitted & KindMask(kind)) != 0;
}

void UnitSlotTable::SetEntry(int slot, int id) {
    _entries[slot] = {._id = std::max(id, -1), ._row = IsWeapon(id) ? MasterData::FindRow72(id) : nullptr};
}

void UnitSlotTable::SetEntryWithFlag(int slot, int id, bool flag) {
    SetEntry(slot, id);
    // Slots 2 and 3 take the entry but drop the flag.
    if (HasIndex(_slotFlags, slot)) {
        _slotFlags[slot] = flag;
    }
}

void UnitSlotTable::ClearEntry(int slot) {
    if (HasIndex(_entries, slot)) {
        _entries[slot] = {};
    }
}

void UnitSlotTable::ClearEntryAndFlag(int slot) {
    SetEntryWithFlag(ClampSlot(slot), -1, false);
}

bool UnitSlotTable::GetSlotFlag(int slot) const {
    slot = ClampSlot(slot);
    // SetEntry and ClearEntry leave the flag as it was, so one that is left on an emptied slot
    // must not count.
    return IsOccupied(slot) && HasIndex(_slotFlags, slot) && _slotFlags[slot];
}

int UnitSlotTable::GetEntryValue(int slot) const {
    const WeaponData* weapon = _entries[ClampSlot(slot)]._row;
    return weapon != nullptr ? weapon->_power : 0;
}

int UnitSlotTable::GetEntryKindGroup(int slot) const {
    const int kind = GetEntryKind(ClampSlot(slot));
    return kind == kTwinBladeKind ? kSwordGroup : BattleHelpers::GetGroupOfKind(kind);
}

int UnitSlotTable::GetEntryId(int slot) const {
    return _entries[slot]._id;
}

int UnitSlotTable::GetEntryKind(int slot) const {
    const WeaponData* weapon = _entries[slot]._row;
    return weapon != nullptr ? weapon->_kind : -1;
}

int UnitSlotTable::GetEntrySecondValue(int slot) const {
    const WeaponData* weapon = HasIndex(_entries, slot) ? _entries[slot]._row : nullptr;
    return weapon != nullptr ? weapon->_secondValue : 0;
}

std::vector<int> UnitSlotTable::GetEntryActions(int slot) const {
    const WeaponData* weapon = _entries[slot]._row;
    if (weapon == nullptr) {
        return {};
    }
    return weapon->GetLearnableIds().value_or(std::vector<int>{});
}

int UnitSlotTable::GetEntryGroup(int slot) const {
    // -1 is tested before the array is read, so that the result of FindBestSlot can be passed
    // straight in.
    if (slot == -1 || _entries[slot]._row == nullptr) {
        return action_ids::kBareHands;
    }
    return BattleHelpers::GetKindGroup(_entries[slot]._id);
}

int UnitSlotTable::FindFreeSlot() const {
    int slot = 0;
    // The bound is tested before the slot is read. With all four taken the result is 4, which is
    // no valid slot for SetEntry, so a caller has to compare first.
    while (slot < kSlotCount && IsOccupied(slot)) {
        ++slot;
    }
    return slot;
}

bool UnitSlotTable::IsEntryDisabled(int slot) const {
    const WeaponData* weapon = _entries[slot]._row;
    return weapon != nullptr && weapon->_fixed;
}

int UnitSlotTable::FindOtherUsableEntry(int excluded) const {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (slot != excluded && IsWeapon(GetEntryId(slot)) && !IsEntryDisabled(slot)) {
            return slot;
        }
    }
    return -1;
}

int UnitSlotTable::FindReplacementSlot(int excluded) const {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const WeaponData* weapon = _entries[slot]._row;
        if (slot != excluded && weapon != nullptr && !weapon->_fixed) {
            return slot;
        }
    }
    return -1;
}

int UnitSlotTable::FindBestSlot(const std::array<int, kCategoryCount>* needs) const {
    int best = -1;
    int bestValue = -1;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const bool suits = IsOccupied(slot) && (needs == nullptr || Admits(*needs, GetEntryKind(slot), false));
        // Strictly greater, so a tie goes to the lower slot: values 0, 12, 12 and 5 give slot 1.
        // Starting from -1 lets an item, whose value is 0, win when `needs` is null and nothing
        // stronger is held.
        if (suits && GetEntryValue(slot) > bestValue) {
            best = slot;
            bestValue = GetEntryValue(slot);
        }
    }
    return best;
}

int UnitSlotTable::GetBestSlot() const {
    return FindBestSlot(nullptr);
}

int UnitSlotTable::GetBestValue() const {
    const int slot = GetBestSlot();
    return slot < 0 ? 0 : GetEntryValue(slot);
}

int UnitSlotTable::GetBestKind() const {
    const int slot = GetBestSlot();
    return slot < 0 ? -1 : GetEntryKind(slot);
}

bool UnitSlotTable::IsEntryUsable(const BattleSkill& skill, int slot) const {
    return Admits(skill._planValues._weaponGroupNeeds, GetEntryKind(slot), false);
}

bool UnitSlotTable::IsEntryUsableForRow(int row, int slot) const {
    // An empty slot is settled without reading the row. An item goes on to Admits and suits no
    // plan, as its kind is -1.
    if (!IsOccupied(slot)) {
        return row == kUnarmedPlan;
    }
    return Admits(MasterData::PartyActions[row]._weaponGroupNeeds, GetEntryKind(slot), true);
}

// Strict, unlike IsEntryUsableForRow: kind 17 is not taken on the strength of the last group
// alone.
int UnitSlotTable::GetBestKindForRow(int row) const {
    const int slot = FindBestSlot(&MasterData::PartyActions[row]._weaponGroupNeeds);
    return slot < 0 ? -1 : GetEntryKind(slot);
}

int UnitSlotTable::GetBestGroupForRow(int row) const {
    return GetEntryGroup(FindBestSlot(&MasterData::PartyActions[row]._weaponGroupNeeds));
}

int UnitSlotTable::GetFirstKindExcept22() const {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // An item ends the search too: with an item in slot 0 and a weapon of kind 5 in slot 1,
        // the result is -1.
        if (IsOccupied(slot) && GetEntryKind(slot) != kBowKind) {
            return GetEntryKind(slot);
        }
    }
    return -1;
}

SlotKindSet UnitSlotTable::GetKindSet() const {
    SlotKindSet kinds{};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (const int kind = GetEntryKind(slot); HasIndex(kinds, kind)) {
            kinds[kind] = true;
        }
    }
    return kinds;
}

}  // namespace ember
