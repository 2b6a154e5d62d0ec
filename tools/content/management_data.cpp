// The management mini-game's data file: its rivals, kinds, entries, actions, kind pairs, code lists and groups, from
// one CSV a table. Rows refer to one another by index + 1, 0 for none, as the game stores them; lists are numbers
// apart by spaces. The checks hold what the game's rules take for granted.

#include <fmt/format.h>

#include <limits>
#include <sstream>

#include "content/builder.h"
#include "content/formats.h"
#include "content/texts.h"
#include "minigame/management_data.h"
#include "text/sources/message_category.h"

namespace content {
namespace {

constexpr const char* kRivalsFile = "minigame/rivals.csv";
constexpr const char* kKindsFile = "minigame/kinds.csv";
constexpr const char* kEntriesFile = "minigame/entries.csv";
constexpr const char* kActionsFile = "minigame/actions.csv";
constexpr const char* kKindPairsFile = "minigame/kind_pairs.csv";
constexpr const char* kCodeListsFile = "minigame/code_lists.csv";
constexpr const char* kGroupsFile = "minigame/groups.csv";

constexpr int kLargestByte = 255;
/// The free match goes by this entry number, which must have no row of its own.
constexpr int kFreeEntry = 106;
/// The progress record keeps this many places for each list of entries.
constexpr int kEntrySlots = 256;
// An entry's kind stays below this, so 0 to 26, even when the kind table holds more rows.
constexpr int kKindIds = 27;
// A minimum, so more rival rows are accepted; the action and group counts below are exact.
constexpr int kRivalRows = 30;
constexpr int kActionRows = 41;
constexpr int kGroupRows = 48;
// Counted from 0, so this is the 43rd row of the groups file and its name is message 43.
constexpr int kStartItemGroup = 42;
/// The counts of a match have room for 64 actions.
constexpr int kCountedActions = 63;
// In both rivalLink and linkCodes this counts as no link, just as 0 does.
constexpr int kNoLink = 31;
// Counts as no code in linkCodes alone; a rivalLink of 17 is an ordinary reference to a rival.
constexpr int kSkippedLink = 17;
constexpr std::uint64_t kLowestPrice = 100;
/// A stored price or value is a 32-bit number of hundreds.
constexpr std::uint64_t kHighestPrice = std::uint64_t{std::numeric_limits<std::int32_t>::max()} * 100;

// The range is checked before the cast, which would otherwise wrap: 256 would turn into 0, which
// means none in a reference.
std::uint8_t ReadByte(const CsvRow& row, std::string_view column) {
    const int value = row.Int(column);
    if (value < 0 || value > kLargestByte) {
        throw ContentError(row.where, std::string(column) + " must be 0 to 255");
    }
    return static_cast<std::uint8_t>(value);
}

// The signed counterpart of ReadByte: 200 is refused instead of turning into -56.
std::int8_t ReadSignedByte(const CsvRow& row, std::string_view column) {
    const int value = row.Int(column);
    if (value < -128 || value > 127) {
        throw ContentError(row.where, std::string(column) + " must be -128 to 127");
    }
    return static_cast<std::int8_t>(value);
}

float ReadFloat(const CsvRow& row, std::string_view column) {
    return static_cast<float>(row.Number(column));
}

/// A list of up to `Length` numbers; the rest are 0.
template <typename T, std::size_t Length>
std::array<T, Length> ReadList(const CsvRow& row, std::string_view column, int lowest = 0, int highest = kLargestByte) {
    // Filled with zeros first, so "3 7" read into four places gives 3, 7, 0, 0 and an empty cell
    // gives zeros throughout.
    std::array<T, Length> list{};
    std::istringstream words(row.Text(column));
    std::string word;
    std::size_t count = 0;
    while (words >> word) {
        int value = 0;
        try {
            std::size_t used = 0;
            // stoi stops at the first character it can't use, so "12x" would pass as 12. Comparing
            // the length used with the word's length catches that, and the throw lands in the same
            // handler as stoi's own errors for words that are no number or don't fit an int.
            value = std::stoi(word, &used);
            if (used != word.size()) {
                throw std::invalid_argument(word);
            }
        } catch (const std::exception&) {
            throw ContentError(row.where, fmt::format("{} holds '{}', which is no number", column, word));
        }
        // Comes before the store, so a word too many is reported instead of being written past the
        // end of the array.
        if (count == Length) {
            throw ContentError(row.where, fmt::format("{} holds more than {} numbers", column, Length));
        }
        // Tested on the int, while the value is still whole; after the cast to T an outlier would
        // look like a valid number.
        if (value < lowest || value > highest) {
            throw ContentError(row.where, fmt::format("{} holds {}, outside {} to {}", column, value, lowest, highest));
        }
        list[count++] = static_cast<T>(value);
    }
    return list;
}

// Relies on ReadList's default range of 0 to 255, which is what lets each number fit its byte.
template <std::size_t Length>
ember::ByteList<Length> ReadBytes(const CsvRow& row, std::string_view column) {
    return ReadList<std::uint8_t, Length>(row, column);
}

/// Rows are found by their place, so their numbers must count up from `first` without a gap or a repeat.
void CheckIds(const CsvTable& table, const char* file, std::string_view column = "id", int first = 0) {
    // For the kinds, which count from 1, the numbers must read 1, 2, 3 and so on. The first row
    // that breaks the count is the one reported.
    for (std::size_t n = 0; n < table.rows.size(); ++n) {
        if (table.rows[n].Int(column) != first + static_cast<int>(n)) {
            throw ContentError(table.rows[n].where,
                               fmt::format("the {}s of {} must count from {} in order", column, file, first));
        }
    }
}

/// Entries are found by their place, and their numbers may leave places out: each place left out holds an empty row,
/// which nothing lists, offers or holds, so the entries after it keep their numbers. The free match's number is always
/// left out. Returns the row of each place, or null for an empty one.
std::vector<const CsvRow*> PlaceEntries(const CsvTable& table) {
    std::vector<const CsvRow*> places;
    for (const CsvRow& row : table.rows) {
        const int id = row.Int("id");
        // The size of the list is one past the last id placed, so an id below it is a repeat or
        // out of order. As the size starts at 0, negative ids fail here too, and the cast further
        // down gets no negative number.
        if (id < std::ssize(places) || id >= kEntrySlots) {
            throw ContentError(row.where,
                               fmt::format("the ids of {} must rise from 0, below {}", kEntriesFile, kEntrySlots));
        }
        // Refused as a row, yet its place still exists once the table goes further: the next
        // higher id fills index 106 with null.
        if (id == kFreeEntry) {
            throw ContentError(row.where, fmt::format("entry {} is the free match, which has no row", kFreeEntry));
        }
        // Ids 0, 1, 4 show the steps: before 4 the list has two places, resizing to 4 adds nulls
        // at 2 and 3, and the row then lands at index 4. Where no id is left out, the resize
        // changes nothing.
        places.resize(static_cast<std::size_t>(id), nullptr);
        // The pointer leads into the table's own rows, so the table must outlive the returned list
        // and keep its rows where they are.
        places.push_back(&row);
    }
    return places;
}

/// A reference stored as index + 1 must be 0 or name a row.
void CheckReference(const CsvRow& row, std::string_view what, int value, std::size_t rows) {
    // The value is one above the index, so it may equal the number of rows. With 30 rows, 30 names
    // the last one, index 29, while 31 is refused and reported as 30.
    if (value != 0 && static_cast<std::size_t>(value) > rows) {
        throw ContentError(row.where, fmt::format("{} {} names no row (there are {})", what, value - 1, rows));
    }
}

/// A reference to an entry, stored as index + 1, must be 0 or name an entry that the table holds.
void CheckEntryReference(const CsvRow& row, std::string_view what, int value,
                         const std::vector<const CsvRow*>& entries) {
    // The range check has to come first, because the next step uses value - 1 as an index into the
    // list.
    CheckReference(row, what, value, entries.size());
    if (value != 0 && entries[static_cast<std::size_t>(value - 1)] == nullptr) {
        throw ContentError(row.where, fmt::format("{} {} names an entry that the table leaves out", what, value - 1));
    }
}

// Looks at one row by itself, so it can check ranges but not what the references name. CheckTables
// does that once the other tables are loaded.
ember::RivalRecord ReadRival(const CsvRow& row) {
    ember::RivalRecord rival;
    rival.code = ReadByte(row, "code");
    // Stored in 16 bits because a byte is too small for the highest entry: id 255 is stored as
    // 256.
    const int guarded = row.Int("guardedEntry");
    if (guarded < 0 || guarded > std::numeric_limits<std::uint16_t>::max()) {
        throw ContentError(row.where, "guardedEntry must be 0 to 65535");
    }
    rival.guardedEntry = static_cast<std::uint16_t>(guarded);
    rival.param1 = ReadByte(row, "param1");
    rival.groupList = ReadBytes<8>(row, "groupList");
    rival.targetBase = ReadByte(row, "targetBase");
    rival.targetRate = ReadByte(row, "targetRate");
    rival.matchCode = ReadByte(row, "matchCode");
    rival.actionList = ReadBytes<4>(row, "actionList");
    rival.behindLine = ReadByte(row, "behindLine");
    rival.aheadLine = ReadByte(row, "aheadLine");
    rival.bandActionChance = ReadBytes<3>(row, "bandActionChance");
    rival.bandAction = ReadBytes<3>(row, "bandAction");
    rival.rollChance = ReadBytes<3>(row, "rollChance");
    rival.rollLowAction = ReadBytes<3>(row, "rollLowAction");
    rival.pledgeChance = ReadBytes<3>(row, "pledgeChance");
    rival.groupChance = ReadBytes<3>(row, "groupChance");
    return rival;
}

ember::KindRecord ReadKind(const CsvRow& row) {
    ember::KindRecord kind;
    kind.minLevel = ReadByte(row, "minLevel");
    kind.maxLevel = ReadByte(row, "maxLevel");
    kind.startShare = ReadByte(row, "startShare");
    kind.shareSpread = ReadByte(row, "shareSpread");
    // The row's own id doubles as the icon number; CheckIds has already made these count up from
    // 1.
    kind.iconNumber = ReadByte(row, "kind");
    // The codes are optional; without them the record keeps the ones it was created with.
    if (row.Has("kindCodes")) {
        kind.kindCodes = ReadBytes<15>(row, "kindCodes");
    }
    // Both share minus spread and share plus spread must fit a byte. A share of 100 with a spread
    // of 100 gives 0 to 200 and passes; 200 with 60 reaches 260 and is refused. The sum is an int,
    // so it can't wrap before it is compared.
    if (kind.shareSpread > kind.startShare || kind.startShare + kind.shareSpread > kLargestByte) {
        throw ContentError(row.where, "the spread takes the share outside 0 to 255");
    }
    if (kind.minLevel > kind.maxLevel) {
        throw ContentError(row.where, "minLevel lies above maxLevel");
    }
    return kind;
}

ember::EntryRecord ReadEntry(const CsvRow& row) {
    ember::EntryRecord entry;
    // Price and value are read as doubles because the highest price, 214,748,364,700, is far
    // beyond a 32-bit int.
    const double price = row.Number("price");
    const double value = row.Number("value");
    // The bounds must hold before the casts below, since converting a double that lies outside the
    // target type's range is undefined in C++.
    if (price < static_cast<double>(kLowestPrice) || price > static_cast<double>(kHighestPrice)) {
        throw ContentError(row.where, fmt::format("price must be {} to {}", kLowestPrice, kHighestPrice));
    }
    if (value < 0 || value > static_cast<double>(kHighestPrice)) {
        throw ContentError(row.where, fmt::format("value must be 0 to {}", kHighestPrice));
    }
    entry.basePrice = static_cast<std::uint64_t>(price);
    // The range check lets a value go as high as the highest price, but this field has 32 bits.
    // Larger values are held at the field's maximum rather than refused: 5,000,000,000 is stored
    // as 4,294,967,295.
    entry.baseValue = static_cast<std::uint32_t>(std::min<double>(value, std::numeric_limits<std::uint32_t>::max()));
    entry.valueRate = ReadFloat(row, "valueRate");
    entry.valueSpread = ReadFloat(row, "valueSpread");
    entry.incomeRate = ReadByte(row, "incomeRate");
    entry.incomeSpread = ReadFloat(row, "incomeSpread");
    entry.startStatus = ReadByte(row, "startStatus");
    if (entry.startStatus > 127) {
        throw ContentError(row.where, "startStatus must be 0 to 127");
    }
    entry.statusStep = ReadByte(row, "statusStep");
    entry.unlockRule = ReadByte(row, "unlockRule");
    entry.unlockGroup = ReadByte(row, "unlockGroup");
    entry.rivalLink = ReadByte(row, "rivalLink");
    entry.stageFlags = ReadBytes<4>(row, "stageFlags");
    entry.scoreWeight = ReadFloat(row, "scoreWeight");
    entry.shareGain = ReadSignedByte(row, "shareGain");
    entry.conditionType = ReadByte(row, "conditionType");
    entry.conditionValue = ReadByte(row, "conditionValue");
    entry.growthIdle = ReadFloat(row, "growthIdle");
    entry.growthOwned = ReadFloat(row, "growthOwned");
    entry.groupBonus = ReadByte(row, "groupBonus");
    entry.groupWeight = ReadFloat(row, "groupWeight");
    entry.displayList = ReadBytes<3>(row, "displayList");
    entry.effectCode = ReadByte(row, "effectCode");
    entry.iconNumber = ReadByte(row, "iconNumber");
    entry.kind = ReadByte(row, "kind");
    entry.kindList = ReadBytes<4>(row, "kindList");
    // These weights are signed, so the range is given explicitly; the default one would refuse
    // negatives and let 200 through to become -56.
    entry.kindWeights = ReadList<std::int8_t, 4>(row, "kindWeights", -128, 127);
    entry.linkFlags = ReadBytes<8>(row, "linkFlags");
    entry.linkCodes = ReadBytes<8>(row, "linkCodes");
    return entry;
}

ember::ActionRecord ReadAction(const CsvRow& row) {
    ember::ActionRecord action;
    // An unsigned 32-bit cost reaches 4,294,967,295, about twice what an int can hold, so it is
    // read as a double.
    const double cost = row.Number("cost");
    if (cost < 0 || cost > std::numeric_limits<std::uint32_t>::max()) {
        throw ContentError(row.where, "cost must fit 32 bits");
    }
    action.cost = static_cast<std::uint32_t>(cost);
    action.useCondition = ReadByte(row, "useCondition");
    action.lastingKind = ReadByte(row, "lastingKind");
    // Any number but 0 counts as yes.
    action.oncePerMatch = row.Int("oncePerMatch") != 0;
    action.messageValue = ReadByte(row, "messageValue");
    return action;
}

/// Whether the entry has an availability code: a rival it names, a fixed code, or an enabled alternative.
bool HasAvailabilityCode(const ember::EntryRecord& entry) {
    // A named rival is enough by itself; the fixed codes are looked at when rivalLink is 0 or 31.
    if (entry.rivalLink != 0 && entry.rivalLink != kNoLink) {
        return true;
    }
    for (std::size_t n = 0; n < entry.linkCodes.size(); ++n) {
        const int code = entry.linkCodes[n];
        // The two lists go by place: linkFlags[n] switches linkCodes[n] on. Flags 0 1 with codes 5
        // 17 find nothing, as 5 is switched off and 17 is skipped; flags 1 1 with the same codes
        // succeed on the 5.
        if (entry.linkFlags[n] != 0 && code != 0 && code != kNoLink && code != kSkippedLink) {
            return true;
        }
    }
    return false;
}

// The value is index + 1 and must lie inside both the action table and the 63 indexes that a match
// counts. With 41 actions, 41 names row 40 and passes, while 42 is refused.
void CheckRivalAction(const CsvRow& row, std::string_view column, int value, std::size_t actions) {
    // 0 names no action, which the rival never uses.
    if (value != 0 && (static_cast<std::size_t>(value) > actions || value - 1 >= kCountedActions)) {
        throw ContentError(row.where, fmt::format("{} names action {}, which has no row below 63", column, value - 1));
    }
}

// Makes the checks that need more than one table. The row lists must be the ones that data was
// filled from, in the same order, because record n is reported at the place of row n. The counts
// come first, since the start group is later found by a fixed index.
void CheckTables(Job& job, const ember::ManagementData& data, const CsvTable& rivals,
                 const std::vector<const CsvRow*>& entries, const CsvTable& groups, const CsvTable& codeLists) {
    if (std::ssize(data.kinds) < ember::ManagementData::kMinimumKinds) {
        throw ContentError({kKindsFile}, "a new game needs 32 kinds");
    }
    if (std::ssize(data.rivals) < kRivalRows) {
        throw ContentError({kRivalsFile}, fmt::format("a match needs rival rows 0 to {}", kRivalRows - 1));
    }
    if (std::ssize(data.actions) != kActionRows) {
        throw ContentError({kActionsFile}, fmt::format("the actions are rows 0 to {}", kActionRows - 1));
    }
    if (std::ssize(data.groups) != kGroupRows) {
        throw ContentError({kGroupsFile}, fmt::format("the groups are rows 0 to {}", kGroupRows - 1));
    }
    for (std::size_t n = 0; n < data.rivals.size(); ++n) {
        const ember::RivalRecord& rival = data.rivals[n];
        const CsvRow& row = rivals.rows[n];
        CheckEntryReference(row, "guardedEntry", rival.guardedEntry, entries);
        for (const std::uint8_t group : rival.groupList) {
            CheckReference(row, "groupList", group, data.groups.size());
        }
        for (const std::uint8_t action : rival.actionList) {
            CheckRivalAction(row, "actionList", action, data.actions.size());
        }
        for (std::size_t band = 0; band < 3; ++band) {
            CheckRivalAction(row, "bandAction", rival.bandAction[band], data.actions.size());
            CheckRivalAction(row, "rollLowAction", rival.rollLowAction[band], data.actions.size());
        }
    }
    for (std::size_t n = 0; n < data.entries.size(); ++n) {
        // An empty place has no row to point an error at. Skipping it also keeps it from referring
        // to a message.
        if (entries[n] == nullptr) {
            continue;
        }
        const ember::EntryRecord& entry = data.entries[n];
        const CsvRow& row = *entries[n];
        // A kind counts from 1, so it may equal the number of kinds. 0 passes here, and such an
        // entry needs no availability code below.
        if (entry.kind >= kKindIds || entry.kind > data.kinds.size()) {
            throw ContentError(row.where, fmt::format("kind {} is none of the {} kinds", entry.kind, kKindIds));
        }
        // The trades a holding counts in are rows of the kind table, each shown by its own name.
        for (const std::uint8_t kind : entry.kindList) {
            CheckReference(row, "kindList", kind, data.kinds.size());
            if (kind != 0) {
                ReferToMessage(job, ember::MessageCategory::TradeKind, kind, row.where);
            }
        }
        CheckReference(row, "effectCode", entry.effectCode, data.codeLists.size());
        // Numbers 1 to 20 are looked up as rival rows. Others, such as 31 for no link, pass
        // without a lookup.
        if (entry.rivalLink >= 1 && entry.rivalLink <= 20) {
            CheckReference(row, "rivalLink", entry.rivalLink, data.rivals.size());
        }
        if (entry.kind != 0 && !HasAvailabilityCode(entry)) {
            throw ContentError(row.where, "an entry that the market lists needs a rival or a fixed code");
        }
        // The message follows the entry's id, not its position in the file: id 5 uses message 6,
        // even if ids before it are left out.
        ReferToMessage(job, ember::MessageCategory::TradeEntry, static_cast<int>(n) + 1, row.where);
    }
    for (std::size_t n = 0; n < data.groups.size(); ++n) {
        for (const std::uint8_t member : data.groups[n].members) {
            CheckEntryReference(groups.rows[n], "members", member, entries);
        }
        ReferToMessage(job, ember::MessageCategory::TradeGroup, static_cast<int>(n) + 1, groups.rows[n].where);
    }
    // The index exists because the count of 48 groups was enforced above.
    if (std::ranges::all_of(data.groups[kStartItemGroup].members, [](std::uint8_t member) { return member == 0; })) {
        throw ContentError(groups.rows[kStartItemGroup].where, "the group of a new game has no members");
    }
    for (std::size_t n = 0; n < data.codeLists.size(); ++n) {
        for (const std::uint8_t action : data.codeLists[n].codesA) {
            CheckReference(codeLists.rows[n], "codesA", action, data.actions.size());
        }
    }
}

}  // namespace

// Adds one job, keyed by the kinds file, that turns the seven tables into a single packed file. A
// broken rule throws out of the job before its write, so the file is written from data that passed
// the checks.
void PlanManagementData(Builder& builder) {
    builder.Add(kKindsFile, [](Job& job) {
        ember::ManagementData data;
        // The tables have to live until the checks are done: entryRows points into entries, and
        // errors take their place from the rows.
        const CsvTable rivals = job.ReadCsv(kRivalsFile);
        const CsvTable kinds = job.ReadCsv(kKindsFile);
        const CsvTable entries = job.ReadCsv(kEntriesFile);
        const CsvTable actions = job.ReadCsv(kActionsFile);
        const CsvTable kindPairs = job.ReadCsv(kKindPairsFile);
        const CsvTable codeLists = job.ReadCsv(kCodeListsFile);
        const CsvTable groups = job.ReadCsv(kGroupsFile);
        // The ids are settled before a record is read, because from here on a row's position
        // stands for its number: rival n is at index n, kind n at index n - 1.
        CheckIds(rivals, kRivalsFile);
        CheckIds(kinds, kKindsFile, "kind", 1);
        CheckIds(kindPairs, kKindPairsFile);
        CheckIds(codeLists, kCodeListsFile);
        const std::vector<const CsvRow*> entryRows = PlaceEntries(entries);
        CheckIds(actions, kActionsFile);
        CheckIds(groups, kGroupsFile);
        for (const CsvRow& row : rivals.rows) {
            data.rivals.push_back(ReadRival(row));
        }
        for (const CsvRow& row : kinds.rows) {
            data.kinds.push_back(ReadKind(row));
        }
        for (const CsvRow* row : entryRows) {
            // An empty place still gets a record, which keeps data.entries in step with entryRows
            // and leaves later entries at the index of their own id.
            data.entries.push_back(row != nullptr ? ReadEntry(*row) : ember::EntryRecord{});
        }
        for (const CsvRow& row : actions.rows) {
            data.actions.push_back(ReadAction(row));
        }
        for (const CsvRow& row : kindPairs.rows) {
            data.kindPairs.push_back({ReadByte(row, "first"), ReadByte(row, "second")});
        }
        for (const CsvRow& row : codeLists.rows) {
            ember::CodeListRecord codes;
            codes.codesA = ReadBytes<15>(row, "codesA");
            data.codeLists.push_back(codes);
        }
        for (const CsvRow& row : groups.rows) {
            ember::GroupRecord group;
            // Members are bytes holding index + 1, so a group can reach entries up to id 254.
            group.members = ReadBytes<9>(row, "members");
            data.groups.push_back(group);
        }
        // Must wait until the lists are filled, as rivals name entries, groups and actions, and
        // entries name kinds and code lists.
        CheckTables(job, data, rivals, entryRows, groups, codeLists);
        job.WritePacked(ember::kManagementDataFile, data.Encode());
    });
}

}  // namespace content
