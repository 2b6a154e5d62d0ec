#pragma once

#include <cstdint>
#include <string>

namespace ember {

/// Queries and changes that the menu screens make of the running game: the party, the bag and the storage, and
/// numbers and names as the menus show them in the current language.
class MenuData {
public:
    static constexpr int kMaxCount = 99;

    // ---- The party.
    /// `kNoMember` beyond the party.
    static int GetPartyMemberId(int position);
    /// The caption of the lead on the new game's screens: 90 + the lead's id, or 99.
    static int GetLeaderCode();

    // ---- The bag and the storage.
    /// Adds to the item's slot, or takes a new one; a count never passes 99. False when the bag is full.
    static bool AddItem(int id, int count);
    /// False when the bag holds fewer; the later slots move up when one empties.
    static bool RemoveItem(int id, int count);
    /// Moves up to `count` of a bag slot into the storage, which holds at most 9 of an item of equipment and 99 of
    /// anything else. What does not fit stays in the bag with `keepOverflow`, and is lost without.
    static bool MoveToStorage(int position, bool keepOverflow, int count);
    static bool MoveOneToStorage(int id, bool keepOverflow);
    /// One back into the bag.
    static bool TakeFromStorage(int id);
    static int GetInventoryCount(int id);
    /// Slots whose count is above 0; they are packed at the front.
    static int CountActiveEntries();
    static int GetInventoryId(int slot);
    /// `kNoBand` past the bag or for a free slot.
    static int GetInventoryBand(int slot);
    /// The later slots move up; the last becomes free.
    static void RemoveInventorySlot(int slot);
    /// Nothing happens unless both slots lie in the bag.
    static void SwapInventorySlots(int first, int second);

    // ---- Entries and members.
    /// Which table describes an id: 0 plain items, 1 weapons, 2 shields, 3 worn equipment, 4 items used from the
    /// menu, `kNoBand` for none.
    static constexpr int kNoBand = 5;
    static int GetBand(int id);
    /// The equipment slot that the entry takes on the member: an empty slot that accepts it first, then any that
    /// does. Below 0 when the member cannot wear it.
    static int GetMemberValueFor(int member, int id);
    /// Writes equipment slot `type` (0-7) of the member and returns what it held; `kNoValue` for another type.
    static int SetValueByType(int member, int type, int value);
    static constexpr int kNoValue = 10000;

    // ---- Numbers and names.
    static std::string GetOwnerNameWithSuffix();
    static std::string FormatOrdinal(int n);
    /// With digit groups in English, and with the units of ten thousands in Japanese. The sign comes first.
    static std::string FormatNumber(std::int64_t value, bool omitLastGroup);
    static std::string FormatNumberForLanguage(std::int64_t value, bool omitLastGroup);
    static std::int64_t RoundAtDigit(std::int64_t value, int digit);
    static std::int64_t TruncateAtDigit(std::int64_t value, int digit);
    static std::string TruncateAtDigitText(std::int64_t value, int digit);
};

}  // namespace ember
