/*
 * Keeps the bag, the storage and the equipment slots in step for the menus, and turns numbers and
 * names into text for the current language. Nearly all state lives in the progress record and the
 * character records that `GameMain` hands out; the functions here hold none of their own. The bag
 * is two parallel arrays of ids and counts, packed at the front, and a count of 0 marks a free
 * slot. Changes to the bag must therefore close the gaps they make, because the search for a free
 * slot stops at the first zero count. Equipping runs from an id to its band, from the band to an
 * empty slot that accepts it, and then to a write that can trade the piece with the bag.
 */
#include "menu/menu_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/characters/item_ids.h"
#include "data/master/item_rows.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "data/shops/menu_catalog.h"
#include "menu/menu_manager.h"

namespace ember {
namespace {

constexpr int kFirstLeaderCaption = 90;
constexpr int kNoLeaderCaption = 99;
constexpr int kLeadersWithCaptions = 9;
/// The storage keeps fewer of the things that are worn.
constexpr int kWornStorageCap = 9;

/// The highest id of each band; ids 246-249 are worn equipment among the items used from the menu.
constexpr std::array<int, 5> kBandBounds{7, 79, 95, 223, 255};
// Doubles as the index in `kBandBounds` of ids 96-223 and as the upper limit for the bands that go
// into hand slots.
constexpr int kWornBand = 3;
// Slots below this one are hand slots; from here to the end of the member's slots they are worn
// slots.
constexpr int kFirstWornSlot = 4;
/// Shields and other guards; one of them fills the hands of a member who holds one already.
constexpr int kGuardBand = 2;
/// The member whose first hand slot takes only two-handed weapons.
constexpr int kTwoHandedMember = 4;
constexpr int kTwoHandedKind = 2;

/// Japanese counts in units of ten thousand.
constexpr std::array<std::string_view, 3> kUnitWords{"兆", "億", "万"};
// Indexed by language: 0 for Japanese, 1 for English.
constexpr std::array<std::string_view, 2> kOwnerSuffix{"の", "'s"};

// Counts up to the first free slot, so in a packed bag the result is also the index where a new
// item goes. A result of `kBagSize` means that the bag is full.
int ActiveEntries() {
    const ProgressRecord& progress = GameMain::Progress();
    int active = 0;
    while (active < ProgressRecord::kBagSize && progress._bagCounts[active] > 0) {
        ++active;
    }
    return active;
}

int FindEntry(int id) {
    const ProgressRecord& progress = GameMain::Progress();
    for (int slot = 0; slot < ProgressRecord::kBagSize; ++slot) {
        // The count is tested as well as the id, since a slot whose count has dropped to 0 can
        // still carry its old id.
        if (progress._bagCounts[slot] > 0 && progress._bagItems[slot] == id) {
            return slot;
        }
    }
    return -1;
}

/// Closes the gap that an emptied slot leaves.
void RemoveEntry(int slot) {
    ProgressRecord& progress = GameMain::Progress();
    for (int next = slot; next + 1 < ProgressRecord::kBagSize; ++next) {
        progress._bagItems[next] = progress._bagItems[next + 1];
        progress._bagCounts[next] = progress._bagCounts[next + 1];
    }
    // The last slot has no successor to copy from, so it is cleared by hand; otherwise a full bag
    // would end with its last item twice.
    progress._bagItems[ProgressRecord::kBagSize - 1] = 0;
    progress._bagCounts[ProgressRecord::kBagSize - 1] = 0;
}

/// Takes one `putOn` out of the bag and puts `takenOff` (none when negative) into it.
void SwapWithBag(int putOn, int takenOff) {
    ProgressRecord& progress = GameMain::Progress();
    // When the bag does not hold `putOn`, nothing is deducted, but the piece that came off is
    // still put away below.
    const int putOnEntry = FindEntry(putOn);
    if (putOnEntry >= 0) {
        --progress._bagCounts[putOnEntry];
    }
    // The emptied slot stays where it is for now, with a count of 0, so that its index remains
    // valid and the slot can be reused. If the same id goes on and comes off with a count of 1,
    // the search below no longer finds it, and the reused slot ends at 1 again.
    const bool emptied = putOnEntry >= 0 && progress._bagCounts[putOnEntry] == 0;
    if (takenOff < 0) {
        if (emptied) {
            RemoveEntry(putOnEntry);
        }
        return;
    }
    if (const int takenOffEntry = FindEntry(takenOff); takenOffEntry >= 0) {
        progress._bagCounts[takenOffEntry] = std::min(progress._bagCounts[takenOffEntry] + 1, MenuData::kMaxCount);
        // Removal comes after the other count is raised: it shifts the later slots, and
        // `takenOffEntry` could then point at the wrong item.
        if (emptied) {
            RemoveEntry(putOnEntry);
        }
        return;
    }
    if (emptied) {
        // The emptied entry takes the piece that came off, in its place.
        progress._bagItems[putOnEntry] = takenOff;
        progress._bagCounts[putOnEntry] = 1;
        return;
    }
    // Reached only when no slot was emptied and the bag has none of this item, so a new slot is
    // needed; with a full bag nothing is written.
    if (const int next = ActiveEntries(); next < ProgressRecord::kBagSize) {
        progress._bagItems[next] = takenOff;
        progress._bagCounts[next] = 1;
    }
}

// Ids 8-223 cover the bands of weapons, guards and worn pieces, and 246-249 are the worn pieces
// that lie among the menu items. For example, 223 is capped at 9 and 224 at 99.
int StorageCap(int id) {
    return (id >= 8 && id <= 223) || (id >= 246 && id <= 249) ? kWornStorageCap : MenuData::kMaxCount;
}

// The check to make before an id is used as an index into the storage array.
bool IsItem(int id) {
    return id >= 0 && id < kItemIdCount;
}

// An exponent of 0 or less gives 1. The largest power that fits the result is 10 to the 18th.
std::int64_t PowerOfTen(int exponent) {
    std::int64_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

std::string GroupThousands(std::uint64_t magnitude) {
    std::string digits = std::to_string(magnitude);
    // Works from the right so that each insertion leaves the positions still to come unchanged:
    // 1234567 becomes 1234,567 and then 1,234,567. Stopping above 0 keeps 123 from getting a
    // leading comma.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string JapaneseUnits(std::uint64_t magnitude, bool omitLastGroup) {
    constexpr std::uint64_t kTenThousand = 10000;
    // Splits off the trillions, the hundred millions and the ten thousands. 123456789 gives 0, 1
    // and 2345 with a rest of 6789, which reads 1億2345万6789. The first group has no upper limit,
    // so larger numbers lose no digits.
    const std::array<std::uint64_t, 3> groups{magnitude / 1000000000000ULL, magnitude % 1000000000000ULL / 100000000ULL,
                                              magnitude % 100000000ULL / kTenThousand};
    // As Japanese writes sums: a group of nothing is left out with its unit word, and none is filled with zeros, so
    // that 100,000 reads 10万 and not 10万0000.
    std::string text;
    for (std::size_t unit = 0; unit < groups.size(); ++unit) {
        if (groups[unit] > 0) {
            text += fmt::format("{}{}", groups[unit], kUnitWords[unit]);
        }
    }
    if (omitLastGroup) {
        // A total below ten thousand has no group left to show, and a blank would read as no figure at all.
        return text.empty() ? "0" : text;
    }
    const std::uint64_t rest = magnitude % kTenThousand;
    // A rest of 0 is dropped only after a larger group, so that zero itself still reads 0.
    if (rest == 0 && !text.empty()) {
        return text;
    }
    return text + std::to_string(rest);
}

}  // namespace

int MenuData::GetPartyMemberId(int position) {
    return MenuManager::GetPartyMemberId(position);
}

int MenuData::GetLeaderCode() {
    return GetCodeForIndex(GetPartyMemberId(0));
}

// Character 0 gives 90 and character 8 gives 98; from 9 on the result is 99, which also covers the
// large id that stands for no member.
int MenuData::GetCodeForIndex(int n) {
    return n < kLeadersWithCaptions ? kFirstLeaderCaption + n : kNoLeaderCaption;
}

int MenuData::AddOne(int n) {
    return n + 1;
}

bool MenuData::AddItem(int id, int count) {
    ProgressRecord& progress = GameMain::Progress();
    // An item already in the bag needs no free slot, so this succeeds even when the bag is full.
    // What would pass the cap is dropped, and the result is still true.
    if (const int slot = FindEntry(id); slot >= 0) {
        progress._bagCounts[slot] = std::min(progress._bagCounts[slot] + count, kMaxCount);
        return true;
    }
    const int next = ActiveEntries();
    if (next >= ProgressRecord::kBagSize || count <= 0) {
        return false;
    }
    progress._bagItems[next] = id;
    progress._bagCounts[next] = std::min(count, kMaxCount);
    return true;
}

bool MenuData::RemoveItem(int id, int count) {
    ProgressRecord& progress = GameMain::Progress();
    const int slot = FindEntry(id);
    // Tested before anything changes, so a refusal leaves the bag as it was; there is no partial
    // removal.
    if (slot < 0 || progress._bagCounts[slot] < count) {
        return false;
    }
    progress._bagCounts[slot] -= count;
    if (progress._bagCounts[slot] <= 0) {
        RemoveEntry(slot);
    }
    return true;
}

bool MenuData::MoveToStorage(int position, bool keepOverflow, int count) {
    ProgressRecord& progress = GameMain::Progress();
    if (position < 0 || position >= ProgressRecord::kBagSize || progress._bagCounts[position] <= 0) {
        return false;
    }
    const int id = progress._bagItems[position];
    if (!IsItem(id)) {
        return false;
    }
    // Asking for more than the slot holds moves the whole slot.
    count = std::min(count, progress._bagCounts[position]);
    const int cap = StorageCap(id);
    const int stored = progress._storage[id] + count;
    int overflow = 0;
    if (stored > cap) {
        overflow = stored - cap;
        progress._storage[id] = cap;
    } else {
        progress._storage[id] = stored;
    }
    // With 7 stored, a cap of 9 and 5 to move, the overflow is 3. Keeping it takes 2 from the bag;
    // otherwise all 5 leave the bag and 3 are gone.
    const int returned = keepOverflow ? overflow : 0;
    // Everything would go back to the bag, as when the storage is already at its cap, so the move
    // counts as failed.
    if (count == returned) {
        return false;
    }
    progress._bagCounts[position] += returned - count;
    if (progress._bagCounts[position] <= 0) {
        RemoveEntry(position);
    }
    return true;
}

bool MenuData::MoveOneToStorage(int id, bool keepOverflow) {
    const int slot = FindEntry(id);
    return slot >= 0 && MoveToStorage(slot, keepOverflow, 1);
}

bool MenuData::TakeFromStorage(int id) {
    ProgressRecord& progress = GameMain::Progress();
    if (!IsItem(id) || progress._storage[id] == 0) {
        return false;
    }
    if (const int slot = FindEntry(id); slot >= 0) {
        // Both this check and the one for a full bag come before the storage is reduced, so a
        // refused item stays in the storage.
        if (progress._bagCounts[slot] >= kMaxCount) {
            return false;
        }
        --progress._storage[id];
        ++progress._bagCounts[slot];
        return true;
    }
    const int next = ActiveEntries();
    if (next >= ProgressRecord::kBagSize) {
        return false;
    }
    --progress._storage[id];
    progress._bagItems[next] = id;
    progress._bagCounts[next] = 1;
    return true;
}

int MenuData::GetInventoryCount(int id) {
    const int slot = FindEntry(id);
    return slot < 0 ? 0 : GameMain::Progress()._bagCounts[slot];
}

int MenuData::CountActiveEntries() {
    return ActiveEntries();
}

// The slot is used as an index without a check, so the caller must keep it within the bag.
int MenuData::GetInventoryId(int slot) {
    return GameMain::Progress()._bagItems[slot];
}

int MenuData::GetInventoryBand(int slot) {
    const ProgressRecord& progress = GameMain::Progress();
    if (slot < 0 || slot >= ProgressRecord::kBagSize || progress._bagCounts[slot] <= 0) {
        return kNoBand;
    }
    return GetBand(progress._bagItems[slot]);
}

// Drops the whole slot, whatever its count.
void MenuData::RemoveInventorySlot(int slot) {
    if (slot >= 0 && slot < ProgressRecord::kBagSize) {
        RemoveEntry(slot);
    }
}

// Meant for two occupied slots: trading an occupied slot with a free one in front of others would
// leave a gap, at which `ActiveEntries` stops counting.
void MenuData::SwapInventorySlots(int first, int second) {
    if (first < 0 || second < 0 || first >= ProgressRecord::kBagSize || second >= ProgressRecord::kBagSize) {
        return;
    }
    ProgressRecord& progress = GameMain::Progress();
    std::swap(progress._bagItems[first], progress._bagItems[second]);
    std::swap(progress._bagCounts[first], progress._bagCounts[second]);
}

int MenuData::GetBand(int id) {
    // Comes before the bounds, because ids 246-249 would otherwise fall into the last band,
    // 224-255.
    if (IsGroupBItem(id) && !IsOrdinaryGroupBItem(id)) {
        return kWornBand;
    }
    if (id < 0) {
        return kNoBand;
    }
    for (int band = 0; band < static_cast<int>(kBandBounds.size()); ++band) {
        // The bounds ascend, so the first one that is not exceeded decides: 80 passes 7 and 79 and
        // stops at 95, which is band 2.
        if (id <= kBandBounds[static_cast<std::size_t>(band)]) {
            return band;
        }
    }
    return kNoBand;
}

int MenuData::FindWeaponSlot(int member, int id) {
    const int band = GetBand(id);
    if (!IsCharacter(member) || band < 0 || band >= kWornBand) {
        return -1;
    }
    const CharacterRecord& record = GameMain::Character(member);
    for (int slot = 0; slot < CharacterRecord::kSlotsPerGroup; ++slot) {
        if (record.Equip(slot) >= 0) {
            continue;
        }
        // Slot 0 of this member is either taken by a two-handed weapon or passed over, so other
        // pieces go on to the later hand slots.
        if (member == kTwoHandedMember && slot == 0) {
            const WeaponData* weapon = MasterData::FindRow72(id);
            if (band == 1 && weapon != nullptr && weapon->_kind == kTwoHandedKind) {
                return slot;
            }
            continue;
        }
        // Only guards are subject to the one-guard rule; lower bands take the first empty slot.
        if (band < kGuardBand || !record.HasSlotAIn80To95()) {
            return slot;
        }
    }
    return -1;
}

int MenuData::FirstEmptyAccessorySlot(int member) {
    if (!IsCharacter(member)) {
        return -1;
    }
    const CharacterRecord& record = GameMain::Character(member);
    for (int slot = kFirstWornSlot; slot < CharacterRecord::kSlotCount; ++slot) {
        if (record.Equip(slot) < 0) {
            return slot;
        }
    }
    return -1;
}

bool MenuData::CanEquipAccessory(int member, int id) {
    if (!IsCharacter(member) || GetBand(id) != kWornBand || FirstEmptyAccessorySlot(member) < 0) {
        return false;
    }
    const int kind = MasterData::FindRow132(id)._kind;
    // Worn kinds that rule each other out: a kind is refused while one of the listed kinds is worn.
    static constexpr std::array<std::array<int, 8>, 10> kRuledOutBy{{
        {},
        {3, 9, 1, 2},
        {3, 9, 1, 2},
        {3, 9, 1, 2, 5, 6, 7},
        {9, 4},
        {3, 9, 5},
        {3, 9, 6},
        {3, 9, 7},
        {},
        {3, 9, 1, 2, 5, 6, 7, 4},
    }};
    // Kinds outside the table exclude nothing. Kind 8 has an empty row and comes to the same
    // result below.
    if (kind < 1 || kind >= static_cast<int>(kRuledOutBy.size())) {
        return true;
    }
    const CharacterRecord& record = GameMain::Character(member);
    // Short rows are filled up with zeros, which the test for 0 skips. Kind 4, for example, is
    // refused only while a piece of kind 9 or 4 is worn.
    return std::ranges::none_of(kRuledOutBy[static_cast<std::size_t>(kind)],
                                [&record](int worn) { return worn != 0 && record.HasSlotBKind(worn); });
}

bool MenuData::HasEquipped(int member, int id) {
    if (!IsCharacter(member)) {
        return false;
    }
    const CharacterRecord& record = GameMain::Character(member);
    for (int slot = 0; slot < CharacterRecord::kSlotCount; ++slot) {
        if (record.Equip(slot) == id) {
            return true;
        }
    }
    return false;
}

// False can mean a filled slot, a slot outside the hands or no such character, so it does not
// prove that something is held.
bool MenuData::IsSlotEmpty(int member, int slot) {
    return IsCharacter(member) && slot >= 0 && slot < CharacterRecord::kSlotsPerGroup &&
           GameMain::Character(member).Equip(slot) < 0;
}

int MenuData::FirstEmptyWeaponSlot(int member) {
    for (int slot = 0; slot < CharacterRecord::kSlotsPerGroup; ++slot) {
        if (IsSlotEmpty(member, slot)) {
            return slot;
        }
    }
    return -1;
}

// This and the other party forms turn the position into a character id first. A position past the
// party gives an id that is no character, and the query's own check then returns its default.
bool MenuData::HasEquippedAt(int partySlot, int id) {
    return HasEquipped(GetPartyMemberId(partySlot), id);
}

bool MenuData::IsSlotEmptyAt(int partySlot, int slot) {
    return IsSlotEmpty(GetPartyMemberId(partySlot), slot);
}

int MenuData::FirstEmptyWeaponSlotAt(int partySlot) {
    return FirstEmptyWeaponSlot(GetPartyMemberId(partySlot));
}

int MenuData::FirstEmptyAccessorySlotAt(int partySlot) {
    return FirstEmptyAccessorySlot(GetPartyMemberId(partySlot));
}

int MenuData::FindWeaponSlotAt(int partySlot, int id) {
    return FindWeaponSlot(GetPartyMemberId(partySlot), id);
}

bool MenuData::CanEquipAccessoryAt(int partySlot, int id) {
    return CanEquipAccessory(GetPartyMemberId(partySlot), id);
}

// Hand pieces and worn pieces follow separate rules. For a worn piece the exclusions are checked
// before a slot is looked up; other bands have no slot and give -1.
int MenuData::FindEquipSlot(int member, int id) {
    const int band = GetBand(id);
    if (band >= 0 && band < kWornBand) {
        return FindWeaponSlot(member, id);
    }
    if (band == kWornBand && CanEquipAccessory(member, id)) {
        return FirstEmptyAccessorySlot(member);
    }
    return -1;
}

int MenuData::SetValueByType(int member, int type, int value, bool useInventory) {
    const bool isSlot = type >= 0 && type < CharacterRecord::kSlotCount;
    if (!isSlot && !useInventory) {
        return kNoValue;
    }
    int old = kNoItem;
    if (isSlot) {
        // The slot is held by reference, so its old value must be read before the new one is
        // written. Neither the member nor the fit of the piece is checked here; the caller settles
        // both beforehand.
        int& slot = GameMain::Character(member).Equip(type);
        old = slot;
        slot = value;
    }
    if (useInventory) {
        SwapWithBag(value, old);
    }
    return old;
}

void MenuData::AddPoints(int amount) {
    GameMain::Progress().AddPoints(amount);
}

void MenuData::SpendPoints(int amount) {
    ProgressRecord& progress = GameMain::Progress();
    // The subtraction runs in 64 bits so that it cannot overflow before the clamp: 50 points less
    // 80 gives -30, which becomes 0.
    progress._points = static_cast<int>(std::max<std::int64_t>(std::int64_t{progress._points} - amount, 0));
}

int MenuData::FindEffectIndex(int item) {
    const std::vector<CatalogNamed>& entries = MenuCatalog::GetNamedRecords();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        // The table's keys count from one and item ids from zero, so item 0 is found under key 1.
        if (entries[index].key == item + 1) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

std::string MenuData::GetOwnerNameWithSuffix() {
    return GameMain::Progress()._heroName +
           std::string(kOwnerSuffix[GameMain::Language() == LanguageSetting::kEnglish ? 1 : 0]);
}

std::string MenuData::FormatOrdinal(int n) {
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        return fmt::format("No. {}", n + 1);
    }
    // The first reads as every other level does, so that the levels read as one count.
    return fmt::format("{}番目", n + 1);
}

std::string MenuData::FormatNumber(std::int64_t value, bool omitLastGroup) {
    // The sign is written once, before the magnitude, so that no group of a negative total goes missing.
    const bool negative = value < 0;
    // Adding 1 before the negation keeps the lowest 64-bit value from overflowing, and the 1 is
    // restored in the unsigned type: -5 gives 4 and then 5.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    // `omitLastGroup` affects only the Japanese form; English shows all digits.
    std::string text = GameMain::Language() == LanguageSetting::kEnglish ? GroupThousands(magnitude)
                                                                         : JapaneseUnits(magnitude, omitLastGroup);
    // A small loss shown in the short form reads 0, as a small gain does.
    return negative && text != "0" ? "-" + text : text;
}

std::string MenuData::FormatNumberForLanguage(std::int64_t value, bool omitLastGroup) {
    return FormatNumber(value, omitLastGroup);
}

// Rounds half up to a multiple of 10 to the power `digit`, which must be at least 1. With 3, 12345
// gives 12000 and 12600 gives 13000. Values below 100, negative ones included, come back
// unchanged, while 100 to 499 become 0.
std::int64_t MenuData::RoundAtDigit(std::int64_t value, int digit) {
    const std::int64_t lower = PowerOfTen(digit - 1);
    const std::int64_t unit = PowerOfTen(digit);
    if (value < lower) {
        return value;
    }
    const std::int64_t rounded = value / unit * unit;
    return value / lower % 10 >= 5 ? rounded + unit : rounded;
}

// `digit` counts from zero here, one lower than in `RoundAtDigit`: 2 cuts to whole thousands, so
// 12999 gives 12000. Values below 100 come back unchanged, and 100 to 999 become 0.
std::int64_t MenuData::TruncateAtDigit(std::int64_t value, int digit) {
    const std::int64_t lower = PowerOfTen(digit);
    const std::int64_t unit = PowerOfTen(digit + 1);
    return value < lower ? value : value / unit * unit;
}

std::string MenuData::TruncateAtDigitText(std::int64_t value, int digit) {
    return std::to_string(TruncateAtDigit(value, digit));
}

}  // namespace ember
