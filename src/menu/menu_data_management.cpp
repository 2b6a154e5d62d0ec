// The management mini-game's entries, rivals and groups as its screens list, name and total them.

#include <algorithm>

#include "core/game_main.h"
#include "core/util/ranges.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "minigame/management_game.h"
#include "minigame/management_rows.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

// Turns the ownership, rival and group flags of the progress record, together with the management
// tables, into lists, names and sums for the mini-game's screens. GetEntryState decides which code
// an entry stands under, and GetEntriesOfCategory runs it over the table, so the counts, prices
// and kind totals of a category follow from that one decision. Entries and rival slots are
// numbered from 0 here, while the tables' links, members and guarded entries are stored one
// higher, which is why 1 is added or taken away at each crossing. The two saved id lists are read
// whole, changed as a vector and written back through WriteIdList.
constexpr int kRivalSlots = 20;
constexpr int kFixedCodeEnd = 31;
/// A rival link that names no rival.
constexpr int kNoLink = 31;
/// An alternative code that the lookup passes over.
constexpr int kSkippedAlternative = 17;
// Must match the size of the arrays that IdList returns, since MergeIdLists stops adding at this
// length.
constexpr int kListLength = 64;
constexpr int kFlagCount = 48;
constexpr int kMoveCount = 24;
// Marks an unused place in the saved id lists, so 255 cannot be stored there as an id.
constexpr std::uint8_t kEmpty = 255;
constexpr int kKindCount = 27;
constexpr int kTabCount = 26;
constexpr int kFreeKind = 11;
// SumValueOfKind holds its result within this figure on both the positive and the negative side.
constexpr std::int64_t kKindTotalLimit = 9'999'999'999;
constexpr std::int64_t kRoundFrom = 1'000'000;
constexpr std::int64_t kRoundUnit = 10'000'000;
/// The free match's name.
constexpr int kFreeEntryName = 42;

// Returned by reference, so WriteIdList and ClearIdList change the running game's record directly.
ProgressRecord& Progress() {
    return GameMain::Progress();
}

// The range is checked before the flag is read, so callers may pass -1, as IsSlotOpen does for a
// rival whose guardedEntry is 0; the answer is then false.
bool IsOwned(int entry) {
    return entry >= 0 && entry < ManagementGame::kEntrySlots && Progress()._ownedEntries[entry];
}

/// Whether a rival slot still guards: its rival is unbeaten and the entry it goes by is not owned.
bool IsSlotOpen(int slot) {
    // The slot must lie within both the saved flags and the rival table, because the table's
    // length is only known at run time.
    if (slot < 0 || slot >= kRivalSlots || slot >= std::ssize(ManagementGameTables::GetRivals())) {
        return false;
    }
    // guardedEntry counts from 1 and the ownership flags from 0: a guarded entry of 8 is looked up
    // as entry 7.
    return !Progress()._rivalFlags[slot] && !IsOwned(ManagementRows::Rival(slot).guardedEntry - 1);
}

CheckedArray<std::uint8_t, 64>& IdList(bool offered) {
    return offered ? Progress()._offeredEntries : Progress()._listedEntries;
}

// Takes its own copy of the ids, so sorting does not disturb the caller. The saved list ends up
// ascending with its unused places at the end.
void WriteIdList(std::vector<int> ids, bool offered) {
    std::ranges::sort(ids);
    CheckedArray<std::uint8_t, 64>& list = IdList(offered);
    // Clearing first matters when the new list is shorter than the old one; otherwise old ids
    // would remain behind the new ones.
    list.fill(kEmpty);
    // Ids beyond the length of the list are dropped, and after the sort those are the highest
    // ones.
    for (std::size_t n = 0; n < ids.size() && n < list.size(); ++n) {
        list[static_cast<int>(n)] = static_cast<std::uint8_t>(ids[n]);
    }
}

}  // namespace

MenuData::EntryList MenuData::GetOwnedIndices() {
    EntryList owned;
    for (int entry = 0; entry < ManagementGame::kEntrySlots; ++entry) {
        if (Progress()._ownedEntries[entry]) {
            owned.push_back(entry);
        }
    }
    return owned;
}

MenuData::EntryList MenuData::GetOwnedIndicesOfKind(int kind) {
    EntryList owned;
    for (const int entry : GetOwnedIndices()) {
        if (ManagementRows::Entry(entry).kind == kind) {
            owned.push_back(entry);
        }
    }
    return owned;
}

// Finds the code an entry stands under: the free entry's own number, the owned code, a link less
// 1, or -1 when nothing applies. The main link is tried first, then the flagged alternatives in
// table order, and the first usable one wins. With a rivalLink of 5 whose slot 4 is no longer
// open, and flagged alternatives 17 and 25, the 17 is passed over and the result is 24.
int MenuData::GetEntryState(int entry, bool includeOwned) {
    if (entry == ManagementGame::kFreeEntry) {
        return ManagementGame::kFreeEntry;
    }
    // With includeOwned set, an owned entry is not cut short here and goes through its links like
    // the others.
    if (!includeOwned && IsOwned(entry)) {
        return kOwnedCode;
    }
    const EntryRecord& row = ManagementRows::Entry(entry);
    const int link = row.rivalLink;
    // Links 1 to 20 name rival slots and count only while the slot is open. A closed slot does not
    // end the search but leads on to the alternatives.
    if (link >= 1 && link <= kRivalSlots) {
        if (IsSlotOpen(link - 1)) {
            return link - 1;
        }
    } else if (link != 0 && link != kNoLink) {
        // A link outside the rival slots has no open or closed state to check, so it is returned
        // at once and the alternatives are never read.
        return link - 1;
    }
    for (std::size_t n = 0; n < row.linkCodes.size(); ++n) {
        const int code = row.linkCodes[n];
        if (row.linkFlags[n] == 0) {
            continue;
        }
        // The same split as for the main link: codes above 20 are taken without a check, except
        // the one that names no rival.
        if (code > kRivalSlots) {
            if (code != kNoLink) {
                return code - 1;
            }
            continue;
        }
        if (code == kSkippedAlternative || code == 0 || !IsSlotOpen(code - 1)) {
            continue;
        }
        return code - 1;
    }
    return -1;
}

// Lists the entries under the owned code or under a rival slot from 0 to 19. Other codes give an
// empty list, including the -1 that GetEntryState returns for an entry without a code.
MenuData::EntryList MenuData::GetEntriesOfCategory(int code) {
    if (code < 0) {
        return {};
    }
    if (code == kOwnedCode) {
        return GetOwnedIndices();
    }
    if (code >= kRivalSlots) {
        return {};
    }
    EntryList entries;
    for (int entry = 0; entry < ManagementRows::CountEntries(); ++entry) {
        // Rows of kind 0 are left out. The cheap tests come first, so the links are walked only
        // for entries that can still qualify.
        if (!IsOwned(entry) && ManagementRows::Entry(entry).kind != 0 && GetEntryState(entry, false) == code) {
            entries.push_back(entry);
        }
    }
    return entries;
}

int MenuData::CountEntriesOfCategory(int code) {
    // Codes from 20 up, other than the owned code, count as one entry although
    // GetEntriesOfCategory returns an empty list for them.
    if (code >= kRivalSlots && code != kOwnedCode) {
        return 1;
    }
    return static_cast<int>(GetEntriesOfCategory(code).size());
}

int MenuData::FindFreeSlotFor(int entry) {
    const int slots = std::min<int>(kRivalSlots, static_cast<int>(ManagementGameTables::GetRivals().size()));
    for (int slot = 0; slot < slots; ++slot) {
        // Only the beaten flag is tested here, not ownership as in IsSlotOpen, so a slot can be
        // found even when its entry is already owned.
        if (!Progress()._rivalFlags[slot] && ManagementRows::Rival(slot).guardedEntry == entry + 1) {
            return slot;
        }
    }
    return -1;
}

std::string MenuData::GetEntryName(int slot) {
    if (slot == ManagementGame::kNoRival) {
        return MessageTable::GetText(MessageCategory::TradeMove, kFreeEntryName);
    }
    if (slot < 0 || slot >= kRivalSlots || slot >= std::ssize(ManagementGameTables::GetRivals())) {
        return {};
    }
    // guardedEntry already counts from 1 like the text ids, so it is used unchanged, whereas
    // GetCategory16Text has to add 1 to its entry.
    return MessageTable::GetText(MessageCategory::TradeEntry, ManagementRows::Rival(slot).guardedEntry);
}

std::string MenuData::GetCategory16Text(int entry) {
    if (entry == ManagementGame::kFreeEntry) {
        return MessageTable::GetText(MessageCategory::TradeMove, kFreeEntryName);
    }
    return MessageTable::GetText(MessageCategory::TradeEntry, entry + 1);
}

std::string MenuData::GetKindName(int kind) {
    if (kind < 0 || kind >= kKindCount) {
        return {};
    }
    // The kinds' names follow the places of the maps in their category.
    constexpr int kFirstKindName = 101;
    // Kind 0 reads text 101 and the last kind, 26, reads text 127.
    return MessageTable::GetText(MessageCategory::Place, kFirstKindName + kind);
}

std::string MenuData::GetEntryKindName(int entry) {
    return GetKindName(ManagementRows::Entry(entry).kind);
}

MenuData::EntryList MenuData::GetAvailableEntriesOfKind(int kind) {
    EntryList entries;
    for (int entry = 0; entry < ManagementRows::CountEntries(); ++entry) {
        if (ManagementRows::Entry(entry).kind == kind && !IsOwned(entry) &&
            ManagementGame::CheckEntryCondition(entry)) {
            entries.push_back(entry);
        }
    }
    // The free match is no row of this kind's loop, so it is added by hand, after the entries
    // found, and without a condition check.
    if (kind == kFreeKind) {
        entries.push_back(ManagementGame::kFreeEntry);
    }
    return entries;
}

MenuData::EntryList MenuData::GetEntriesForTab(int tab) {
    if (tab < 0 || tab >= kTabCount) {
        return {};
    }
    EntryList kinds;
    // Tab 20 gathers two kinds. Other tabs show the kind one above their number, so tab 10 shows
    // kind 11 and with it the free match. Tabs 4, 7, 15 and 21 to 25 have no kind and stay empty.
    if (tab == 20) {
        kinds = {21, 22};
    } else if (tab != 4 && tab != 7 && tab != 15 && tab < 21) {
        kinds = {tab + 1};
    }
    EntryList entries;
    for (const int kind : kinds) {
        const EntryList ofKind = GetAvailableEntriesOfKind(kind);
        entries.insert(entries.end(), ofKind.begin(), ofKind.end());
    }
    return entries;
}

MenuData::EntryList MenuData::GetOwnedKinds() {
    // The free kind is put in first, so it is listed even when the player owns nothing.
    EntryList kinds{kFreeKind};
    for (const int entry : GetOwnedIndices()) {
        const int kind = ManagementRows::Entry(entry).kind;
        if (!Contains(kinds, kind)) {
            kinds.push_back(kind);
        }
    }
    // The totals are worked out once before sorting, because each call of SumValueOfKind walks all
    // owned entries again.
    std::vector<std::pair<std::int64_t, int>> totals;
    for (const int kind : kinds) {
        totals.emplace_back(SumValueOfKind(kind), kind);
    }
    // Largest total first. The stable sort keeps kinds with equal totals in the order they were
    // found, with the free kind ahead of the others.
    std::ranges::stable_sort(totals, [](const auto& x, const auto& y) { return x.first > y.first; });
    for (std::size_t n = 0; n < kinds.size(); ++n) {
        kinds[n] = totals[n].second;
    }
    return kinds;
}

int MenuData::CompareKindTotals(int x, int y) {
    // Positive when y has the larger total, which puts larger totals first. The difference can
    // exceed an int, so only its sign is returned.
    const std::int64_t difference = SumValueOfKind(y) - SumValueOfKind(x);
    return difference > 0 ? 1 : (difference < 0 ? -1 : 0);
}

std::int64_t MenuData::SumValueOfKind(int kind) {
    std::int64_t sum = 0;
    for (const int entry : GetOwnedIndicesOfKind(kind)) {
        sum += ManagementGame::GetScaledValue(entry);
    }
    // The limit applies to the finished sum, not to each addition. SumOwnedValues has no such
    // limit, so the kinds' totals need not add up to it.
    return std::clamp(sum, -kKindTotalLimit, kKindTotalLimit);
}

std::int64_t MenuData::SumOwnedValues() {
    std::int64_t sum = 0;
    for (const int entry : GetOwnedIndices()) {
        sum += ManagementGame::GetScaledValue(entry);
    }
    return sum;
}

std::int64_t MenuData::SumValuesForCategory(int code) {
    // The owned code returns the total assets rather than the sum of the members' prices, which is
    // what a rival's code gives.
    if (code == kOwnedCode) {
        return ManagementGame::GetTotalAssets();
    }
    if (code > kRivalSlots - 1) {
        return 0;
    }
    std::int64_t sum = 0;
    for (const int entry : GetEntriesOfCategory(code)) {
        sum += ManagementGame::GetMemberPrice(entry);
    }
    return sum;
}

bool MenuData::ListContainsValue(const EntryList& entries, int value) {
    return EntriesListAnyOf(entries, {value});
}

bool MenuData::EntryListsValue(int entry, int value) {
    return EntriesListAnyOf({entry}, {value});
}

bool MenuData::EntryListsAnyOf(int entry, const EntryList& values) {
    return EntriesListAnyOf({entry}, values);
}

// True as soon as one entry lists one of the values; entries without a row are passed over. The
// table's codes are compared as stored, so a kind taken from BuildCategoryTotals, which is one
// lower, needs 1 added before it is asked for here.
bool MenuData::EntriesListAnyOf(const EntryList& entries, const EntryList& values) {
    for (const int entry : entries) {
        if (!ManagementRows::HasEntry(entry)) {
            continue;
        }
        for (const std::uint8_t kind : ManagementRows::Entry(entry).kindList) {
            if (Contains(values, int{kind})) {
                return true;
            }
        }
    }
    return false;
}

bool MenuData::SharesTagWithOwned(int entry) {
    for (const std::uint8_t tag : ManagementRows::Entry(entry).displayList) {
        // A 0 is an empty place; without this test two entries would match merely by both having
        // room left. An owned entry with any tag matches itself.
        if (tag == 0) {
            continue;
        }
        for (const int owned : GetOwnedIndices()) {
            if (Contains(ManagementRows::Entry(owned).displayList, tag)) {
                return true;
            }
        }
    }
    return false;
}

MenuData::EntryList MenuData::GetGroupsContaining(int entry) {
    EntryList groups;
    // The group table and the saved flags may differ in length, so the loop stops at the shorter
    // of them.
    const int count = std::min(ManagementRows::CountGroups(), kFlagCount);
    for (int group = 0; group < count; ++group) {
        if (Progress()._itemFlags[group] && Contains(ManagementRows::Group(group).members, entry + 1)) {
            groups.push_back(group);
        }
    }
    return groups;
}

MenuData::EntryList MenuData::GetFlaggedGroups() {
    EntryList groups;
    for (int group = 0; group < kFlagCount; ++group) {
        if (Progress()._itemFlags[group]) {
            groups.push_back(group);
        }
    }
    return groups;
}

MenuData::EntryList MenuData::GetFlaggedEntriesC() {
    EntryList moves;
    for (int move = 0; move < kMoveCount; ++move) {
        if (Progress()._moveFlags[move]) {
            moves.push_back(move);
        }
    }
    return moves;
}

MenuData::EntryList MenuData::GetTableCEntries(int row) {
    const std::vector<KindRecord>& kinds = ManagementGameTables::GetKinds();
    // Rows count from 1: row 1 reads the first record, and row 0 gives an empty list.
    if (row < 1 || row > std::ssize(kinds)) {
        return {};
    }
    EntryList icons;
    for (const std::uint8_t icon : kinds[static_cast<std::size_t>(row - 1)].kindCodes) {
        if (icon != 0) {
            icons.push_back(icon);
        }
    }
    return icons;
}

bool MenuData::EntryLinksValue(int codeList, int action) {
    if (!ManagementRows::HasCodeList(codeList)) {
        return false;
    }
    // Actions 18 to 34 fold onto 0 to 16, so both ranges share the same codes. Action 20 becomes 2
    // and is looked up as code 3, just as action 2 is.
    const int base = action >= 18 && action <= 34 ? action - 18 : action;
    return Contains(ManagementRows::CodeList(codeList).codesA, base + 1);
}

int MenuData::IndexInGroupList(int value) {
    const int place = IndexOf(ManagementGame::GetRankingList(), value);
    // Positions count from 1, so the front of the ranking is 1 and not 0.
    return place + 1;
}

int MenuData::IndexOf255() {
    return IndexInGroupList(ManagementGame::kPlayerMarker);
}

int MenuData::GetGroupPositionOfSlot(int slot) {
    if (slot < 0 || slot >= std::ssize(ManagementGameTables::GetRivals())) {
        // 0 lies below the first position, so a slot outside the rival table cannot be mistaken
        // for a ranked one.
        return 0;
    }
    return IndexInGroupList(ManagementRows::Rival(slot).guardedEntry - 1);
}

// Adds up the weights and the number of listings of each kind over a category. The three result
// lists run in parallel, in the order in which the kinds first appear. If two entries list code 3
// with weights 10 and 5, kind 2 gets the sum 15 and the count 2.
MenuData::CategoryTotals MenuData::BuildCategoryTotals(int code, bool exclude) {
    std::array<int, 256> sums{};
    std::array<int, 256> counts{};
    CategoryTotals totals;
    // GetEntriesOfCategory knows the player's holdings by the owned code, so the player's
    // competitor number is translated first.
    const int category = code == ManagementGame::kPlayerCompetitor ? kOwnedCode : code;
    for (const int entry : GetEntriesOfCategory(category)) {
        if (!ManagementRows::HasEntry(entry)) {
            continue;
        }
        const EntryRecord& row = ManagementRows::Entry(entry);
        for (std::size_t n = 0; n < row.kindList.size(); ++n) {
            if (row.kindList[n] == 0) {
                continue;
            }
            // Codes are bytes from 1 to 255 at this point, so the kind runs from 0 to 254 and fits
            // the 256 places of both arrays. The excluded kinds are compared in this lower
            // numbering.
            const int kind = row.kindList[n] - 1;
            if (exclude && Contains(kExcludedKinds, kind)) {
                continue;
            }
            if (!Contains(totals.kinds, kind)) {
                totals.kinds.push_back(kind);
            }
            sums[static_cast<std::size_t>(kind)] += row.kindWeights[n];
            counts[static_cast<std::size_t>(kind)] += 1;
        }
    }
    for (const int kind : totals.kinds) {
        totals.sums.push_back(sums[static_cast<std::size_t>(kind)]);
        totals.counts.push_back(counts[static_cast<std::size_t>(kind)]);
    }
    return totals;
}

MenuData::CategoryTotals MenuData::GetTotalsFor19(bool exclude) {
    return BuildCategoryTotals(ManagementGame::kPlayerCompetitor, exclude);
}

MenuData::EntryList MenuData::GetListFor19(bool exclude) {
    return GetTotalsFor19(exclude).kinds;
}

MenuData::EntryList MenuData::GetIdsFromByteList(bool offered) {
    EntryList ids;
    for (const std::uint8_t id : IdList(offered)) {
        if (id != kEmpty) {
            ids.push_back(id);
        }
    }
    return ids;
}

bool MenuData::ByteListContains(int value, bool offered) {
    return Contains(IdList(offered), value);
}

std::int64_t MenuData::SumIdsRounded(bool offered) {
    std::int64_t sum = 0;
    for (const int id : GetIdsFromByteList(offered)) {
        sum += ManagementGame::GetValueOrTotal(id);
    }
    if (sum < kRoundFrom) {
        return sum;
    }
    // The digit of the millions decides the rounding to tens of millions: 27,500,000 has a 7 and
    // becomes 30,000,000, while 24,999,999 has a 4 and becomes 20,000,000.
    const std::int64_t millions = sum / kRoundFrom % 10;
    return (sum / kRoundUnit + (millions >= 5 ? 1 : 0)) * kRoundUnit;
}

void MenuData::MergeIdLists(const EntryList& entries, bool offered) {
    EntryList ids = GetIdsFromByteList(offered);
    for (const int entry : entries) {
        // Ids already saved keep their places, and new ones are added in the order given until the
        // list is full; the rest are left out. Duplicates are not filtered, so an id given twice
        // is stored twice.
        if (std::ssize(ids) >= kListLength) {
            break;
        }
        ids.push_back(entry);
    }
    WriteIdList(std::move(ids), offered);
}

void MenuData::AddIdsToList(int entry, bool offered) {
    MergeIdLists({entry}, offered);
}

void MenuData::RemoveIdsFromList(const EntryList& entries, bool offered) {
    EntryList ids = GetIdsFromByteList(offered);
    for (const int entry : entries) {
        const auto found = std::ranges::find(ids, entry);
        if (found != ids.end()) {
            // Removes one occurrence for each id given, so an id stored twice needs to be named
            // twice. Ids that are not in the list are ignored.
            ids.erase(found);
        }
    }
    WriteIdList(std::move(ids), offered);
}

void MenuData::RemoveIdFromList(int entry, bool offered) {
    RemoveIdsFromList({entry}, offered);
}

void MenuData::ClearIdList(bool offered) {
    IdList(offered).fill(kEmpty);
}

}  // namespace ember
