#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ember {

class CharacterRecord;
class UiGroup;
class UiIconWidget;

/// Queries and changes that the menu screens make of the running game: the party, the bag and the storage, and
/// numbers and names as the menus show them in the current language.
class MenuData {
public:
    static constexpr int kMaxCount = 99;

    // ---- The party.
    /// `kNoMember` beyond the party.
    static int GetPartyMemberId(int position);
    /// The caption of the lead on the new game's screens: `GetCodeForIndex` of the lead.
    static int GetLeaderCode();
    /// 90 + n for the first nine characters, else 99.
    static int GetCodeForIndex(int n);
    /// n + 1: the messages and the numbers that the menus show count from one where indexes count from zero.
    static int AddOne(int n);

    // ---- A member's eight skill slots, which the battle menu offers: used slots first, -1 for an empty one. Each
    // query takes a character index, and its `...At` form a party position; past the characters or the party they
    // give their default, and the changes do nothing.
    /// `MenuManager::kNoMember` past the party.
    static int GetMemberListValue(int position, int slot);
    static int CountListA(int character);
    static int CountListAAt(int position);
    static bool ListAContains(int character, int skill);
    static bool ListAContainsAt(int position, int skill);
    /// Into the first empty slot; nothing when all eight are used.
    static void AddToListA(int character, int skill);
    static void AddToListAAt(int position, int skill);
    /// The later slots move up and the last becomes empty.
    static void RemoveFromListA(int character, int slot);
    static void RemoveFromListAAt(int position, int slot);
    static void SwapListA(int position, int first, int second);

    // ---- A member's learned skills, at most eight. Of the schools a member keeps skills of one only, and of the two
    // last types likewise.
    static std::vector<int> GetSkills(int character);
    static std::vector<int> GetSkillsAt(int position);
    /// -1 when the character does not know it.
    static int IndexOfSkill(int character, int skill);
    static int IndexOfSkillAt(int position, int skill);
    static int CountSkills(int character);
    static int CountSkillsAt(int position);
    /// The type that learning the skill would drive out, or 0.
    static int GetConflictingKind(int character, int skill);
    static int GetConflictingKindAt(int position, int skill);
    /// Drives out a conflicting type first. False when the list is full.
    static bool AddSkill(int character, int skill);
    static bool AddSkillAt(int position, int skill);
    static void RemoveSkill(int character, int skill);
    static void RemoveSkillAt(int position, int skill);
    /// Nothing when the places are equal or one lies outside the list.
    static void SwapSkills(int character, int first, int second);
    static void SwapSkillsAt(int position, int first, int second);

    // ---- Skills as the menus show them.
    /// The ally skills from the first that a menu offers whose party flag is set, of the kind, and not bound to a
    /// weapon, in ascending order.
    static std::vector<int> GetFlaggedSkillsOfKind(int kind);
    /// The picture of a skill kind, for `UiSprite::SetTextureFromCache`; empty for a kind without one.
    static std::string GetSkillKindName(int kind);
    /// The picture of the skill's kind.
    static std::string GetAllySkillTypeName(int skill);
    /// The name of a school (types 9 to 14), a system message; 0 for another type.
    static int GetLookupValue(int type);
    /// What a skill of the slots costs; evasions cost nothing.
    static std::string GetAllySkillValueText2(int skill);
    /// What a learned skill costs: a night art in weapon points, the rest in spell points.
    static std::string GetAllySkillValueText(int skill);
    /// False when that cost is more than the character's points of its kind hold even when full, so that the skill
    /// could never be used.
    static bool CanEverPayForSkill(int character, int skill);
    static std::string GetWrappedText(int skill);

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
    /// The first slot that holds the id with a count above 0; -1 for none, and for a negative id.
    static int FindActiveEntry(int id);
    /// The active slots move to the front in their order, and the rest become free.
    static void CompactInventory();
    /// All of a bag slot into the storage; what the storage has no room for is lost.
    static bool MoveSlotToStorage(int slot);

    // ---- Pictures of entries.
    /// What sort of thing an entry is, as the number of its icon: by the kind that its table gives it.
    static int GetItemClassCode(int id);
    /// The icon picture of an entry, for `UiSprite::SetTextureFromCache`.
    static std::string GetIconTextureName(int id);

    // ---- The trading game's pictures: its three footers under a page, and the two figures of its top bar.
    static void AttachMarkerA(UiGroup& parent);
    static void AttachMarkerB(UiGroup& parent);
    static void AttachMarkerC(UiGroup& parent);
    /// The figure of the party's lead and that of the trader's companion, standing still.
    static void SetupCountLabels(UiIconWidget* lead, UiIconWidget* companion);

    // ---- The army's loadout: two formation settings, the orders of its eight slots and the pool they come from.
    /// A setting below 0 is none.
    static int GetSetting(int which);
    static void SetSetting(int which, int value);
    static int GetSlotId(int slot);
    static void SetSlotId(int slot, int id);
    static bool GetPoolFlag(int id);
    static constexpr int kPoolSize = 48;
    static int GetPoolSize() { return kPoolSize; }
    /// The orders of the pool that no slot holds.
    static int CountFreePoolIds();
    /// The order that stays in its slot.
    static bool IsFixedSlotId(int id) { return id == kFixedSlotId; }
    static constexpr int kFixedSlotId = 12;
    /// The message id of the party's formation.
    static int GetVariableTextId();
    /// The picture of a formation setting; values past 10 share the first.
    static std::string GetSettingPictureName(int value);
    /// How often an order may be given in a battle, 0 to 9; 0 also for one without a limit.
    static int GetSlotIdDigit(int id);

    // ---- Entries and members.
    /// Which table describes an id: 0 plain items, 1 weapons, 2 shields, 3 worn equipment, 4 items used from the
    /// menu, `kNoBand` for none.
    static constexpr int kNoBand = 5;
    static int GetBand(int id);
    /// The empty equipment slot that the entry takes on the member; below 0 when none does.
    static int FindEquipSlot(int member, int id);
    /// The first empty hand slot (0-3) that takes a weapon or guard; -1 when none does.
    static int FindWeaponSlot(int member, int id);
    /// The first empty worn slot (4-7), or -1.
    static int FirstEmptyAccessorySlot(int member);
    /// Whether worn equipment fits an empty worn slot beside what the member already wears.
    static bool CanEquipAccessory(int member, int id);
    /// Whether one of the eight slots holds the entry.
    static bool HasEquipped(int member, int id);
    /// Whether hand slot `slot` (0-3) is empty; false for any other slot.
    static bool IsSlotEmpty(int member, int slot);
    /// The first empty hand slot (0-3), or -1.
    static int FirstEmptyWeaponSlot(int member);
    // The same queries for the member at a party slot; past the party they give false or -1.
    static bool HasEquippedAt(int partySlot, int id);
    static bool IsSlotEmptyAt(int partySlot, int slot);
    static int FirstEmptyWeaponSlotAt(int partySlot);
    static int FirstEmptyAccessorySlotAt(int partySlot);
    static int FindWeaponSlotAt(int partySlot, int id);
    static bool CanEquipAccessoryAt(int partySlot, int id);
    /// Writes equipment slot `type` (0-7) of the member and returns what it held; `kNoValue` for another type.
    /// With `useInventory` the piece put on comes out of the bag and the one taken off goes into it (lost when the
    /// bag has no room for it); a type beyond the slots then changes no slot and only takes the piece from the bag.
    static int SetValueByType(int member, int type, int value, bool useInventory = false);
    /// The same two for the member at a party slot.
    static int GetPartyValueFor(int partySlot, int id);
    static int SetPartyValueByType(int partySlot, int type, int value);
    static constexpr int kNoValue = 10000;

    // ---- The shops.
    static void AddPoints(int amount);
    /// Never below 0.
    static void SpendPoints(int amount);
    /// The index of the item's trade entry in the shop tables, or -1.
    static int FindEffectIndex(int item);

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
    /// The id of the character's name and description messages, after its master row: the stock name, also for the
    /// hero (message 0 would give the name the player chose).
    static int GetMasterRowValue(int character);
    /// `GetMasterRowValue` of the member at that party slot.
    static int GetMemberValueAtPosition(int slot);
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
    /// The defence, the magic defence and the weight of a piece of worn equipment.
    static std::array<int, 3> GetItemRecordValues(int id);
    /// Whether a class code is 13, the class of an id that lies in no band.
    static bool IsValue13(int value);
    /// The whole of one record copied onto another; the copy holds lists of its own.
    static void CopyCharacterRecord(CharacterRecord& destination, const CharacterRecord& source);
    /// The same by character index; nothing when either lies outside the 42 characters.
    static void CopyCharacter(int target, int source);

    // ---- The management mini-game: its entries, rivals and groups as its screens list, name and total them. An entry
    // is a row of the mini-game's entry table; a rival slot is a row 0-19 of its rival table. An availability code is
    // a rival slot 0-19 while that rival guards the entry, a fixed code 20-29, `kOwnedCode` (30) for an owned entry, or
    // -1. Lists 0 and 1 are the progress record's listed and offered entries. Out of range, a query gives none, empty,
    // 0, -1 or false.
    using EntryList = std::vector<int>;
    static constexpr int kOwnedCode = 30;
    /// Kinds of the market events that the category totals leave out.
    static constexpr std::array<int, 4> kExcludedKinds{0, 1, 2, 3};

    static EntryList GetOwnedIndices();
    static EntryList GetOwnedIndicesOfKind(int kind);
    /// With `includeOwned`, an owned entry answers as if it were not.
    static int GetEntryState(int entry, bool includeOwned);
    /// The entries that are not owned, have a kind and answer that code; 30 gives the owned ones.
    static EntryList GetEntriesOfCategory(int code);
    /// 1 for a fixed code.
    static int CountEntriesOfCategory(int code);
    /// The unbeaten rival slot that guards the entry, or -1.
    static int FindFreeSlotFor(int entry);
    /// The name of a rival slot: the entry it guards, or the free match's name for slot 25.
    static std::string GetEntryName(int slot);
    /// The name of an entry by its index.
    static std::string GetCategory16Text(int entry);
    /// The name of one of the 27 kinds.
    static std::string GetKindName(int kind);
    static std::string GetEntryKindName(int entry);
    /// The entries of a kind that can be bought; kind 11 also lists the free match.
    static EntryList GetAvailableEntriesOfKind(int kind);
    static EntryList GetEntriesForTab(int tab);
    /// Kind 11 and the kinds of the owned entries, the kind of the larger total first.
    static EntryList GetOwnedKinds();
    static int CompareKindTotals(int x, int y);
    static std::int64_t SumValueOfKind(int kind);
    static std::int64_t SumOwnedValues();
    static std::int64_t SumValuesForCategory(int code);
    /// Whether an entry's kind list holds the value.
    static bool ListContainsValue(const EntryList& entries, int value);
    static bool EntryListsValue(int entry, int value);
    static bool EntryListsAnyOf(int entry, const EntryList& values);
    static bool EntriesListAnyOf(const EntryList& entries, const EntryList& values);
    /// Whether one of the entry's marks is also an owned entry's.
    static bool SharesTagWithOwned(int entry);
    /// The player's groups that hold the entry.
    static EntryList GetGroupsContaining(int entry);
    static EntryList GetFlaggedGroups();
    /// The player's moves.
    static EntryList GetFlaggedEntriesC();
    /// The icons that a set-up offers.
    static EntryList GetTableCEntries(int row);
    /// Whether a code list names the action (a rival's mirror number counts as its base number).
    static bool EntryLinksValue(int codeList, int action);
    /// The 1-based place of a value in the market ranking; 0 when absent.
    static int IndexInGroupList(int value);
    /// The player's rank.
    static int IndexOf255();
    static int GetGroupPositionOfSlot(int slot);
    /// The kinds (from 0) of a competitor's entries (19: the player's) in first-seen order, with each kind's summed
    /// weight and count.
    struct CategoryTotals {
        EntryList kinds;
        EntryList sums;
        EntryList counts;
    };
    static CategoryTotals BuildCategoryTotals(int code, bool exclude);
    static CategoryTotals GetTotalsFor19(bool exclude);
    static EntryList GetListFor19(bool exclude);
    static bool IsNotOne(int value) { return value != 1; }

    // Lists 0 and 1: `offered` picks the offered list.
    static EntryList GetIdsFromByteList(bool offered);
    static bool ByteListContains(int value, bool offered);
    /// Their values summed; from a million on, to the nearest ten million.
    static std::int64_t SumIdsRounded(bool offered);
    /// Sorted, as far as 64 fit.
    static void MergeIdLists(const EntryList& entries, bool offered);
    static void AddIdsToList(int entry, bool offered);
    static void RemoveIdsFromList(const EntryList& entries, bool offered);
    static void RemoveIdFromList(int entry, bool offered);
    static void ClearIdList(bool offered);

    // ---- The detail area that describes one entry: nine labels under a screen's page, found by their names.
    static constexpr int kDetailCount = 9;
    using DetailNames = std::array<std::string, kDetailCount>;
    /// Hides them all, then shows what the entry's table says of it: a weapon's power and weight and the skills it
    /// teaches that the party knows of, a worn piece's two defences and weight, a shield's weight, and for anything
    /// else its description. A name without a label leaves that place empty.
    static void ShowEntryDetails(const std::shared_ptr<UiGroup>& root, int id, const DetailNames& names);
    /// The names that the pages of the menu give those nine labels.
    static const DetailNames& DetailWidgetNames();
    /// Moves the first caption to x on its own line, and its figure with it at the same distance; the pairs after
    /// them are placed from the first when the details are shown.
    static void MoveDetailCaption(const std::shared_ptr<UiGroup>& root, const DetailNames& names, float x);
};

/// The header line of the army's screens: the commander's title, the hero's name and the army's word, in the order
/// that the language puts them.
std::string MenuHeaderText();

}  // namespace ember
