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

    // ---- Members and what they wear. A character index is 0-41, a party slot counts from 0; past either, a query
    // gives `kNoMember` (10000).
    /// The figure that a character is drawn with.
    static int GetMemberValue(int character);
    /// `GetMemberValue` of the member at that party slot.
    static int GetPartyMemberInfo(int slot);
    /// 0 for the hero's slot, else the member's message id (character + 1).
    static int GetPartyMemberNumber(int slot);
    /// The hero by the name the player gave; anyone else by the message table's name in the current language.
    static std::string GetCharacterName(int character);
    /// How much of a stat the member's accessories leave: the last stat is halved by each of a few accessories
    /// (some only on members of certain kinds); the other stats keep all; anything that is no stat gives 0.
    static float GetAccessoryFactor(int character, int valueKind);
    /// Equipment slot 0-7 of a character; `kNoMember` for another slot.
    static int GetEntryValue(int character, int slot);
    static int GetPartyEntryValue(int partySlot, int slot);
    /// The two defence figures that the worn equipment (slots 4-7) adds up to.
    static void GetEquipmentTotals(int character, int& first, int& second);
    /// 0 and 0 past the party.
    static void GetPartyEquipmentTotals(int partySlot, int& first, int& second);
    /// What one piece of worn equipment adds to the two totals; 0 and 0 for an id without a row.
    static void GetRecord132Pair(int id, int& first, int& second);
    /// The power of a weapon; 0 for an id without a row.
    static int GetRecord72Value(int id);
};

}  // namespace ember
