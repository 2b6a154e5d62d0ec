/*
 * Answers what a record holds in its eight equipment slots and changes them by item id. Callers
 * count slots 0 to 3 within a group, while `Equip` and `FindSlot` count 0 to 7 across both, so the
 * methods for group B add `kSlotsPerGroup`. The item's id, not the caller, decides which group it
 * belongs to.
 */
#include "data/characters/character_record.h"

#include <string>

#include "core/util/debug_overlay.h"
#include "data/characters/item_ids.h"
#include "data/master/master_data.h"

namespace ember {
namespace {

bool IsSlotOfGroup(int slot) {
    return slot >= 0 && slot < CharacterRecord::kSlotsPerGroup;
}

/// The first of the eight slots that holds the item, or -1.
int FindSlot(const CharacterRecord& record, int item) {
    for (int slot = 0; slot < CharacterRecord::kSlotCount; ++slot) {
        if (record.Equip(slot) == item) {
            return slot;
        }
    }
    return -1;
}

}  // namespace

// The weapon and guard lookups give null for an id they do not hold, which passes the question on;
// row 132 answers for whatever remains.
bool IsFixedItem(int item) {
    if (const WeaponData* weapon = MasterData::FindRow72(item)) {
        return weapon->_fixed;
    }
    if (const GuardData* guard = MasterData::FindRow16(item)) {
        return guard->_fixed;
    }
    return MasterData::FindRow132(item)._locked;
}

int CharacterRecord::GetSlotA(int slot) const {
    return IsSlotOfGroup(slot) ? Equip(slot) : kNoItem;
}

int CharacterRecord::GetSlotB(int slot) const {
    return IsSlotOfGroup(slot) ? Equip(kSlotsPerGroup + slot) : kNoItem;
}

bool CharacterRecord::CanChangeSlotA(int slot) const {
    const int item = GetSlotA(slot);
    // An empty hand has to be settled first, or `kNoItem` would go on to the group test below and
    // be logged as damage.
    if (item == kNoItem) {
        return true;
    }
    if (!IsGroupAItem(item)) {
        // Only a damaged record puts such an id in a hand; the developer's log says which.
        DebugOverlay::AddLog(Name + "'s hand slot " + std::to_string(slot) + " holds " + std::to_string(item) +
                             ", which no hand holds");
        return false;
    }
    return !IsFixedItem(item);
}

bool CharacterRecord::CanChangeSlotB(int slot) const {
    return !MasterData::FindRow132(GetSlotB(slot))._locked;
}

bool CharacterRecord::HasSlotAIn80To95() const {
    return IsGuardItem(EquipA1) || IsGuardItem(EquipA2) || IsGuardItem(EquipA3) || IsGuardItem(EquipA4);
}

bool CharacterRecord::HasSlotBKind(int kind) const {
    for (int slot = 0; slot < kSlotsPerGroup; ++slot) {
        if (MasterData::FindRow132(GetSlotB(slot))._kind == kind) {
            return true;
        }
    }
    return false;
}

bool CharacterRecord::HasEquipped(int item) const {
    return FindSlot(*this, item) >= 0;
}

bool CharacterRecord::EquipById(int item, int slot) {
    if (!IsGroupAItem(item) && !IsGroupBItem(item)) {
        return false;
    }
    if (IsSlotOfGroup(slot)) {
        // Armour for slot 2 goes to `Equip(6)`, a weapon for slot 2 to `Equip(2)`. The previous
        // item is overwritten, not handed back.
        Equip(IsGroupAItem(item) ? slot : kSlotsPerGroup + slot) = item;
    }
    return true;
}

void CharacterRecord::UnequipById(int item) {
    if (const int slot = FindSlot(*this, item); slot >= 0) {
        Equip(slot) = kNoItem;
    }
}

}  // namespace ember
