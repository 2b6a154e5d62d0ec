/*
 * Keeps the counts of what the player owns in three places: a bag of slots, and a storage and a
 * list of pending items that are both indexed by item id. The bag is a pair of parallel arrays,
 * ids and counts, in which used slots come before free ones and a count of 0 marks a free slot.
 * CanAddItem decides whether the bag takes an item and prepares its slot, AddItem does the
 * counting, and removals that empty a slot go through CompactBag. FindBagFault checks these rules
 * and returns the first breach as text, or an empty string.
 */
#include <fmt/format.h>

#include <algorithm>
#include <bitset>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/packed_list.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

constexpr int kEquipmentLimit = 9;
constexpr int kStackLimit = 99;

/// The first character of the list who has the item equipped, or -1.
int FindWearer(std::span<const int> party, int item) {
    const auto found = std::ranges::find_if(
        party, [item](int member) { return IsCharacter(member) && GameMain::Character(member).HasEquipped(item); });
    return found == party.end() ? -1 : *found;
}

/// A count that something else has put above the limit is left there.
int AddOne(int& count, int limit) {
    // The result is the count after the attempt, not whether it grew: with a limit of 99, both 98
    // and 99 return 99.
    if (count < limit) {
        ++count;
    }
    return count;
}

}  // namespace

int ProgressRecord::ItemLimit(int item) {
    return IsWeaponItem(item) || IsGuardItem(item) || IsGroupBItem(item) ? kEquipmentLimit : kStackLimit;
}

bool ProgressRecord::IsDetachable(int item) {
    // Only weapons and ordinary group B items are asked whether they are fixed. Any other item
    // counts as detachable, whatever IsFixedItem says of it.
    const bool canBeFixed = IsWeaponItem(item) || IsOrdinaryGroupBItem(item);
    return !canBeFixed || !IsFixedItem(item);
}

bool ProgressRecord::HasFreeBagSlot() const {
    return IndexOf(_bagCounts, 0) >= 0;
}

/// Free slots hold an id too, so the count decides. -1 when the item is not in the bag.
int ProgressRecord::FindBagSlot(int item) const {
    for (int slot = 0; slot < kBagSize; ++slot) {
        if (_bagItems[slot] == item && _bagCounts[slot] > 0) {
            return slot;
        }
    }
    return -1;
}

bool ProgressRecord::HasItem(int item) const {
    return FindBagSlot(item) >= 0;
}

bool ProgressRecord::IsInStorage(int item) const {
    return _storage[item] > 0;
}

AddItemStatus ProgressRecord::CanAddItem(int item) {
    if (item == kNoItem) {
        return AddItemStatus::NoItem;
    }
    if (!HasIndex(_storage, item)) {
        ThrowIndexError(item, kItemIdCount);
    }
    // An item that is already in the bag never takes a second slot. A weapon held 9 times gives
    // AtLimit even while other slots are free.
    if (const int slot = FindBagSlot(item); slot >= 0) {
        return _bagCounts[slot] < ItemLimit(item) ? AddItemStatus::Added : AddItemStatus::AtLimit;
    }
    if (!HasFreeBagSlot()) {
        return AddItemStatus::BagFull;
    }
    // This check writes: the id goes into the first free slot, which stays free while its count is
    // 0. A later check for another item may therefore overwrite it.
    _bagItems[IndexOf(_bagCounts, 0)] = item;
    return AddItemStatus::Added;
}

AddItemStatus ProgressRecord::AddItem(int item) {
    const AddItemStatus status = CanAddItem(item);
    if (status == AddItemStatus::Added) {
        const int slot = FindBagSlot(item);
        // For a new item FindBagSlot still finds nothing, because the count is 0. The first free
        // slot is then the one that CanAddItem has just given the id, and its count goes from 0 to
        // 1.
        ++_bagCounts[slot >= 0 ? slot : IndexOf(_bagCounts, 0)];
    }
    return status;
}

AddItemStatus ProgressRecord::AddItemOrStore(int item) {
    const AddItemStatus status = AddItem(item);
    // The status returned is that of the bag, so BagFull or AtLimit comes back even when the
    // storage took the item. NoItem stores nothing.
    if (status == AddItemStatus::BagFull || status == AddItemStatus::AtLimit) {
        AddToStorage(item);
    }
    return status;
}

int ProgressRecord::AddToStorage(int item) {
    return AddOne(_storage[item], ItemLimit(item));
}

int ProgressRecord::AddToPending(int item) {
    return AddOne(_pendingItems[item], ItemLimit(item));
}

void ProgressRecord::RemoveItem(int item) {
    const int slot = FindBagSlot(item);
    // The slot is tested before the decrement, so an item that is not in the bag changes nothing.
    // A count of 2 becomes 1 and keeps its slot; a count of 1 becomes 0 and the slot is closed.
    if (slot >= 0 && --_bagCounts[slot] == 0) {
        CompactBag(slot);
    }
}

void ProgressRecord::DiscardItem(int item) {
    // Gives up the whole stack, where RemoveItem takes one.
    if (const int slot = FindBagSlot(item); slot >= 0) {
        CompactBag(slot);
    }
}

void ProgressRecord::StoreBagSlot(int item) {
    if (const int slot = FindBagSlot(item); slot >= 0) {
        _storage[item] = std::min(_storage[item] + _bagCounts[slot], kStackLimit);
        CompactBag(slot);
    }
}

void ProgressRecord::CompactBag(int slot) {
    // Both arrays must be closed at the same slot, or ids and counts would no longer belong
    // together.
    CloseGap(_bagItems, slot, 0);
    CloseGap(_bagCounts, slot, 0);
}

bool ProgressRecord::IsEquippedByMember(int item) const {
    return FindWearer(_formationSlots, item) >= 0;
}

int ProgressRecord::FindMemberEquipping(int item) const {
    // Searches _members, while IsEquippedByMember searches _formationSlots. If several wear the
    // item, the one who comes first in _members is returned.
    return FindWearer(_members, item);
}

void ProgressRecord::UnequipFromMembers(int item) {
    for (const int member : _formationSlots) {
        if (!IsCharacter(member)) {
            continue;
        }
        CharacterRecord& record = GameMain::Character(member);
        for (int slot = 0; slot < CharacterRecord::kSlotCount; ++slot) {
            if (record.Equip(slot) == item) {
                // The item is only taken off here; neither the bag nor the storage receives it.
                record.Equip(slot) = kNoItem;
            }
        }
    }
}

void ProgressRecord::StripMember(int character) {
    if (!IsCharacter(character)) {
        return;
    }
    CharacterRecord& record = GameMain::Character(character);
    for (int slot = 0; slot < CharacterRecord::kSlotCount; ++slot) {
        int& item = record.Equip(slot);
        if (IsDetachable(item)) {
            // The item is handed over before the slot is cleared, since `item` refers to the slot
            // itself. An empty slot that gets this far adds nothing, because CanAddItem answers
            // NoItem.
            AddItemOrStore(item);
            item = kNoItem;
        }
    }
}

void ProgressRecord::RestoreAllGauges() {
    for (int character = 0; character < kCharacterCount; ++character) {
        GameMain::Character(character).RestoreGauges();
    }
}

bool ProgressRecord::UseRecoveryItem(int item, int character) {
    const ItemData* data = MasterData::FindRow32(item);
    if (data == nullptr) {
        return false;
    }
    // One amount serves all the gauges that the item restores: an amount of 50 with life and
    // points A set becomes Recover(50, 50, 0). The bag is not touched here.
    const int life = data->_restoresLife ? data->_amount : 0;
    const int pointsA = data->_restoresPointsA ? data->_amount : 0;
    const int pointsB = data->_restoresPointsB ? data->_amount : 0;
    const auto recover = [&](int target) { return GameMain::Character(target).Recover(life, pointsA, pointsB); };
    if (data->_scope != ItemData::kScopeEveryone) {
        return recover(character);
    }
    // This scope ignores `character` and reaches everybody, in the party or not.
    bool changed = false;
    for (int target = 0; target < kCharacterCount; ++target) {
        // The stand-ins share the guest's record, which is recovered once, as every other.
        if (!IsGuest(target)) {
            changed |= recover(target);
        }
    }
    return changed;
}

std::string ProgressRecord::FindBagFault() const {
    std::bitset<kItemIdCount> seen;
    bool freeSeen = false;
    for (int row = 0; row < kBagSize; ++row) {
        const int count = _bagCounts[row];
        // A free slot may keep the id that a check for room wrote there; only its count says that it is free.
        if (count == 0) {
            freeSeen = true;
            continue;
        }
        const int item = _bagItems[row];
        if (freeSeen) {
            return fmt::format("bag row {} holds an item after a free row", row);
        }
        // This has to come before ItemLimit and the bitset, which are given the id next;
        // std::bitset::test throws for a position out of range.
        if (item < 0 || item >= kItemIdCount) {
            return fmt::format("bag row {} holds item {}, which is none", row, item);
        }
        // A count of 0 was handled above, so the least that passes is 1.
        if (count < 0 || count > ItemLimit(item)) {
            return fmt::format("bag row {} holds item {} {} times, not 1 to {}", row, item, count, ItemLimit(item));
        }
        if (seen.test(static_cast<std::size_t>(item))) {
            return fmt::format("item {} fills two bag rows", item);
        }
        seen.set(static_cast<std::size_t>(item));
    }
    for (int item = 0; item < kItemIdCount; ++item) {
        if (_storage[item] < 0 || _storage[item] > ItemLimit(item)) {
            return fmt::format("the storage holds item {} {} times, not 0 to {}", item, _storage[item],
                               ItemLimit(item));
        }
        if (_pendingItems[item] < 0 || _pendingItems[item] > ItemLimit(item)) {
            return fmt::format("item {} waits {} times, not 0 to {}", item, _pendingItems[item], ItemLimit(item));
        }
    }
    return {};
}

}  // namespace ember
