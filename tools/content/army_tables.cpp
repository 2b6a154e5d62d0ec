// The army battles' tables file, from the sources in content/army/. Every table must be whole, and the builder
// refuses a value that breaks a limit of the battle rules at the line that gives it.

#include "content/army_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>

#include "battle/rules/battle_records.h"
#include "battle/rules/battle_table_checks.h"
#include "content/battle_script.h"
#include "content/builder.h"
#include "content/formats.h"

namespace content {
namespace {

using ember::BattleTableData;

constexpr const char* kUnitTypesFile = "army/unit_types.csv";
constexpr const char* kActionsFile = "army/actions.csv";
constexpr const char* kPresentationFile = "army/presentation_rows.csv";
constexpr const char* kTerrainKindsFile = "army/terrain_kinds.csv";
constexpr const char* kLeadersFile = "army/leaders.csv";
constexpr const char* kTroopsFile = "army/troop_patterns.csv";
constexpr const char* kAppearancesFile = "army/appearances.csv";
constexpr const char* kSideValuesFile = "army/side_values.csv";
constexpr const char* kBattleModesFile = "army/battle_modes.csv";
constexpr const char* kListsFile = "army/lists.txt";
constexpr const char* kLayoutsFile = "army/layouts.txt";
constexpr const char* kTerrainFile = "army/terrain.txt";
constexpr const char* kBattlesFile = "army/battles.txt";
constexpr const char* kScriptsFolder = "army/scripts";

// Stored for a battle whose header names no intro and for a battle number that the source leaves
// out.
constexpr int kNoIntro = 65535;
// ReadTerrain steps from map to map by ember::kTerrainCells, so rows times columns must come to
// that number; otherwise maps would overlap or leave gaps.
constexpr int kTerrainRows = 8;
constexpr int kTerrainColumns = 16;
// The largest coordinate of a line's end. Encode packs two coordinates into one byte as x * 16 +
// y, which leaves four bits for each.
constexpr int kGridLimit = 15;
/// A side value's first group of 128 or 129 stands for the side's last group.
constexpr int kLastGroup = 128;
/// The count, and the five weighted kinds.
constexpr int kSideValueKinds = 6;
/// What a message number or a leader's message field holds for none.
constexpr int kNoMessage = 65535;

/// A number that must fit the table's element type.
template <typename T>
T Narrow(int value, const Location& where, std::string_view what) {
    // Types narrower than int are promoted, so the comparison is made on plain ints: for a byte,
    // 256 and -1 are both refused instead of wrapping to 0 and 255. T must stay narrower than int,
    // since with an unsigned int a negative value would be converted and pass.
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
        throw ContentError(where, fmt::format("{} {} does not fit {} to {}", what, value,
                                              static_cast<int>(std::numeric_limits<T>::min()),
                                              static_cast<int>(std::numeric_limits<T>::max())));
    }
    return static_cast<T>(value);
}

template <typename T>
T Cell(const CsvRow& row, std::string_view column) {
    // The column's name serves as the label too, so the error tells which cell of the row is out
    // of range.
    return Narrow<T>(row.Int(column), row.where, column);
}

/// A column that the battle rules keep in a byte, whatever the width of the table's element.
std::uint8_t ByteCell(const CsvRow& row, std::string_view column) {
    return Cell<std::uint8_t>(row, column);
}

/// A number that must lie in `least` to `most`, or be one of `also`.
int Ranged(const CsvRow& row, std::string_view column, int least, int most, std::initializer_list<int> also = {}) {
    const int value = row.Int(column);
    // Values in `also` may lie outside the range. With 128 and 129 there, a bad cell's message
    // ends in "or 128 or 129", so the author sees every accepted value.
    if ((value < least || value > most) && std::ranges::find(also, value) == also.end()) {
        std::string others;
        for (const int other : also) {
            others += fmt::format(" or {}", other);
        }
        throw ContentError(row.where, fmt::format("{} {} is not {} to {}{}", column, value, least, most, others));
    }
    return value;
}

/// A message number of the battles' own messages, or none.
std::uint16_t MessageNumber(Job& job, int number, const Location& where) {
    // Narrowing comes before the test for none. A source number of -1 is therefore refused, where
    // a bare cast would turn it into 65535 and pass it off as no message.
    const auto message = Narrow<std::uint16_t>(number, where, "a message");
    if (message != kNoMessage) {
        job.Refer(kinds::kArmyMessage, std::to_string(message), where);
    }
    return message;
}

std::uint16_t MessageCell(Job& job, const CsvRow& row, std::string_view column) {
    return MessageNumber(job, row.Int(column), row.where);
}

/// A leader whose side is named in the battles' side names, or 255 for none.
void ReferToSideName(Job& job, int leader, const Location& where) {
    if (leader != ember::kNoLeader) {
        // Only the reference is noted here, under the leader's number as text and with the place
        // that used it. 255 needs no name and leaves no reference.
        job.Refer(kinds::kArmySideName, std::to_string(leader), where);
    }
}

/// Rows numbered 0 to `count` - 1 in the first column, each once and in order.
template <typename Fill>
void NumberedRows(Job& job, const char* file, std::string_view column, int count, Fill&& fill) {
    const CsvTable table = job.ReadCsv(file);
    int next = 0;
    for (const CsvRow& row : table.rows) {
        // A gap, a repeated row and a row out of order all show up here, because the number must
        // equal the count of rows read so far.
        if (row.Int(column) != next) {
            throw ContentError(row.where, fmt::format("{} {} is due here", column, next));
        }
        // With a count of 3, a fourth row numbered 3 passes the check above. This one stops it
        // before `fill` could write past the end of the table.
        if (next >= count) {
            throw ContentError(row.where, fmt::format("there are only {} rows", count));
        }
        fill(row, static_cast<std::size_t>(next));
        ++next;
    }
    // Missing rows at the end can be noticed only after the last one, so this error names the file
    // without a line.
    if (next != count) {
        throw ContentError({file}, fmt::format("{} rows are needed, not {}", count, next));
    }
}

void ReadUnitTypes(Job& job, BattleTableData& data) {
    NumberedRows(job, kUnitTypesFile, "type", ember::kUnitTypeCount, [&](const CsvRow& row, std::size_t i) {
        // The braces fill the record by position, not by name, so the order of the cells here has
        // to follow the order of the record's fields.
        data.unitTypes[i] = {ByteCell(row, "attributes"), ByteCell(row, "graphic"), ByteCell(row, "gaugeB"),
                             ByteCell(row, "gaugeC"),     ByteCell(row, "gaugeD"),  ByteCell(row, "gaugeE")};
    });
}

void ReadActions(Job& job, BattleTableData& data) {
    // One source row is spread over five tables that share the action's number as their index:
    // gauge, parameters, costs, row map and rank map.
    NumberedRows(job, kActionsFile, "action", ember::kActionCount, [&](const CsvRow& row, std::size_t i) {
        data.actionGauge[i] = {ByteCell(row, "cost"), ByteCell(row, "refund")};
        data.actionParams[i] = {ByteCell(row, "flags"), ByteCell(row, "param1"), ByteCell(row, "param2"),
                                ByteCell(row, "param3")};
        for (std::size_t c = 0; c < 4; ++c) {
            data.actionCosts[i].columns[c] = ByteCell(row, fmt::format("contact{}", c));
        }
        // Checking against the row count is enough although the presentation rows are read later,
        // because ReadPresentationRows accepts its file only when each of those rows is there.
        const int presentation = row.Int("row");
        if (presentation < 0 || presentation >= ember::kPresentationRowCount) {
            throw ContentError(row.where, fmt::format("presentation row {} does not exist", presentation));
        }
        data.actionRowMap[i] = static_cast<std::uint8_t>(presentation);
        const int rank = row.Int("rank");
        // Three conditions hold for a rank other than 0: no bit above the low byte, bit 0x80 set,
        // and a counter within range in the low seven bits. So 0x83 names counter 3, while 0x03
        // and 0x183 are refused.
        if (rank != 0 && ((rank & ~0xFF) != 0 || (rank & 0x80) == 0 || (rank & 0x7F) >= ember::kRankCounterCount)) {
            throw ContentError(row.where, "rank is 0, or 0x80 plus a rank counter 0 to 6");
        }
        data.actionRankMap[i] = static_cast<std::int16_t>(rank);
    });
}

void ReadPresentationRows(Job& job, BattleTableData& data) {
    NumberedRows(job, kPresentationFile, "row", ember::kPresentationRowCount, [&](const CsvRow& row, std::size_t i) {
        ember::PresentationRow& p = data.presentationRows[i];
        p.startEffect = ByteCell(row, "startEffect");
        p.startFieldEffect = ByteCell(row, "startFieldEffect");
        // Both messages go through MessageCell, so each is either 65535 for none or a reference to
        // one of the battles' own messages.
        p.leadMessage = MessageCell(job, row, "leadMessage");
        p.followMessage = MessageCell(job, row, "followMessage");
        p.duration = Cell<std::uint16_t>(row, "duration");
        p.endEffect = ByteCell(row, "endEffect");
        p.endFieldEffect = ByteCell(row, "endFieldEffect");
        for (std::size_t k = 0; k < 3; ++k) {
            // Columns are numbered from 1 and the arrays from 0: "start1" fills startParams[0].
            p.startParams[k] = ByteCell(row, fmt::format("start{}", k + 1));
            p.endParams[k] = ByteCell(row, fmt::format("end{}", k + 1));
        }
    });
}

void ReadTerrainKinds(Job& job, BattleTableData& data) {
    NumberedRows(job, kTerrainKindsFile, "kind", ember::kTerrainKindCount, [&](const CsvRow& row, std::size_t i) {
        ember::TerrainKind& t = data.terrainKinds[i];
        t.flags = ByteCell(row, "flags");
        t.attributeMask = ByteCell(row, "attributeMask");
        // The record's field `kind` comes from the column "effect". The column "kind" is the row's
        // own number, which NumberedRows has already checked.
        t.kind = ByteCell(row, "effect");
        for (std::size_t k = 0; k < t.params.size(); ++k) {
            t.params[k] = ByteCell(row, fmt::format("param{}", k + 1));
        }
    });
}

/// Fields 0 to 7 are bytes of the side record; 8 and 9 name messages.
ember::LeaderRecord ReadLeader(Job& job, const CsvRow& row) {
    constexpr std::size_t kFirstMessageField = 8;
    ember::LeaderRecord leader;
    for (std::size_t f = 0; f < leader.fields.size(); ++f) {
        const std::string column = fmt::format("f{}", f);
        // All ten fields share one array, whose elements must be wide enough for a message number.
        // The first eight are still held to 0 to 255, so a larger value is refused at its row.
        leader.fields[f] = f < kFirstMessageField ? ByteCell(row, column) : MessageCell(job, row, column);
    }
    return leader;
}

/// Ids are single numbers or ranges such as `88-254`; "none" is the side without a leader.
void ReadLeaders(Job& job, BattleTableData& data) {
    // Rows may come in any order and cover several ids, so a flag for each leader finds both an id
    // given twice and one never given.
    std::array<bool, ember::kLeaderCount> given{};
    bool defaultGiven = false;
    for (const CsvRow& row : job.ReadCsv(kLeadersFile).rows) {
        const std::string& id = row.Text("id");
        if (id == "none") {
            if (defaultGiven) {
                throw ContentError(row.where, "the side without a leader is given twice");
            }
            data.defaultLeader = ReadLeader(job, row);
            defaultGiven = true;
            continue;
        }
        // For "88-254" the dash is at 2, which gives first 88 and last 254. Without a dash, find
        // returns npos, substr(0, npos) is the whole text, and last is set to first.
        const std::size_t dash = id.find('-');
        const int first = ParseInt(id.substr(0, dash), row.where);
        const int last = dash == std::string::npos ? first : ParseInt(id.substr(dash + 1), row.where);
        // All three bounds are checked before the loop, because its ids index `given` and the
        // table directly.
        if (first < 0 || last < first || last >= ember::kLeaderCount) {
            throw ContentError(row.where, fmt::format("leader ids are 0 to {}", ember::kLeaderCount - 1));
        }
        for (int leader = first; leader <= last; ++leader) {
            if (given[static_cast<std::size_t>(leader)]) {
                throw ContentError(row.where, fmt::format("leader {} is given twice", leader));
            }
            given[static_cast<std::size_t>(leader)] = true;
            // The row is read again for each id in its range, so every leader gets a full copy of
            // the record, and the row's messages are referred to once for each id.
            data.leaders[static_cast<std::size_t>(leader)] = ReadLeader(job, row);
        }
    }
    if (!defaultGiven) {
        throw ContentError({kLeadersFile}, "the side without a leader needs its row, \"none\"");
    }
    // The distance from the start of the array is the lowest id that no row covers.
    if (const auto missing = std::ranges::find(given, false); missing != given.end()) {
        throw ContentError({kLeadersFile}, fmt::format("leader {} has no row", missing - given.begin()));
    }
}

void ReadTroopPatterns(Job& job, BattleTableData& data) {
    NumberedRows(job, kTroopsFile, "pattern", ember::kTroopPatternCount, [&](const CsvRow& row, std::size_t i) {
        ember::TroopPattern& t = data.troopPatterns[i];
        t.layoutId = Cell<std::uint16_t>(row, "layout");
        t.scriptAddress = Cell<std::uint16_t>(row, "script");
        for (std::size_t k = 0; k < t.actions.size(); ++k) {
            t.actions[k] = Cell<std::uint16_t>(row, fmt::format("order{}", k));
        }
        // The id is unsigned after the cell is read, so only its upper end needs a check here.
        if (t.layoutId >= ember::kLayoutCount) {
            throw ContentError(row.where, fmt::format("layout {} does not exist", t.layoutId));
        }
        // Addresses in the source count from kScriptOrigin, so the position in the script is the
        // difference. It is an int and can be negative for an address below the origin. Whether a
        // script runs from there to an end is left to CheckScriptEntries.
        const int position = t.scriptAddress - ember::kScriptOrigin;
        if (position < 0 || position >= ember::kBattleScriptLength) {
            throw ContentError(row.where,
                               fmt::format("script address {} lies outside the battle script", t.scriptAddress));
        }
    });
}

void ReadAppearances(Job& job, BattleTableData& data) {
    NumberedRows(job, kAppearancesFile, "graphic", ember::kAppearanceCount, [&](const CsvRow& row, std::size_t i) {
        // The two bytes and the base go into separate tables under the same graphic number. The
        // base is signed, so it may be negative.
        data.appearances[i] = {ByteCell(row, "frameMode"), ByteCell(row, "frameBits")};
        data.appearanceBases[i] = Cell<std::int16_t>(row, "base");
    });
}

void ReadSideValues(Job& job, BattleTableData& data) {
    NumberedRows(
        job, kSideValuesFile, "descriptor", ember::kSideValueDescriptorCount, [&](const CsvRow& row, std::size_t i) {
            // The fields are filled by position. A firstGroup of 128 or 129 is accepted beyond the
            // normal groups, and groupCount may reach kMaxLayoutGroups itself, where an ordinary
            // firstGroup has to stay one below it.
            data.sideValueDescriptors[i] = {
                Ranged(row, "side", 0, 1),
                Ranged(row, "firstGroup", 0, ember::kMaxLayoutGroups - 1, {kLastGroup, kLastGroup + 1}),
                Ranged(row, "kind", 0, kSideValueKinds - 1), Ranged(row, "groupCount", 0, ember::kMaxLayoutGroups)};
        });
}

void ReadBattleModes(Job& job, BattleTableData& data) {
    // The table is flat with three bytes for each kind, so a third of its size is the number of
    // rows. Kind 2, for example, fills bytes 6, 7 and 8 with its battle, variant and leader.
    NumberedRows(job, kBattleModesFile, "kind", static_cast<int>(data.battleModes.size()) / 3,
                 [&](const CsvRow& row, std::size_t kind) {
                     const int battle = row.Int("battle");
                     // The battle is checked against the number of battles and not against
                     // battles.txt, since ReadBattles gives each number a record, its own or that
                     // of the first battle.
                     if (battle < 0 || battle >= ember::kBattleCount) {
                         throw ContentError(row.where,
                                            fmt::format("battles are numbered 0 to {}", ember::kBattleCount - 1));
                     }
                     data.battleModes[3 * kind] = static_cast<std::uint8_t>(battle);
                     data.battleModes[3 * kind + 1] = Cell<std::uint8_t>(row, "variant");
                     data.battleModes[3 * kind + 2] = Cell<std::uint8_t>(row, "leader");
                     ReferToSideName(job, data.battleModes[3 * kind + 2], row.where);
                 });
}

/// The words of a line, without what follows a `#`.
std::vector<std::string> WordsOf(const SourceLine& line) {
    // Without a `#`, find returns npos and substr keeps the whole line. A line that is only a
    // remark yields no words, which callers take as a blank line and skip.
    return SourceLine{line.text.substr(0, line.text.find('#')), line.where}.Words();
}

/// `name` then numbers, going on over the next lines until the next name.
void ReadLists(Job& job, BattleTableData& data) {
    // One table that lists.txt has to fill: `store` writes a value into it, and `values` counts
    // how far it has come. The file in `where` stays empty until the list's name is met, which is
    // how a second naming and a missing list are told apart from a first.
    struct List {
        std::function<void(std::size_t, int, const Location&)> store;
        std::size_t length;
        std::vector<int> values;
        Location where;
    };
    const auto bytes = [](auto& table) {
        // The returned function keeps a reference to the table inside `data`, so it may be used
        // only while `data` lives. It limits values to 0 to 255 whatever the width of the table's
        // element.
        return [&table](std::size_t i, int v, const Location& at) { table[i] = Narrow<std::uint8_t>(v, at, "a byte"); };
    };
    const auto words = [](auto& table) {
        using T = std::remove_reference_t<decltype(table[0])>;
        return [&table](std::size_t i, int v, const Location& at) { table[i] = Narrow<T>(v, at, "a value"); };
    };
    std::map<std::string, List, std::less<>> lists;
    const auto add = [&lists](const char* name, auto store, std::size_t length) {
        lists.emplace(name, List{store, length, {}, {}});
    };
    // A table is filled from lists.txt only if it is entered here. The name is the word that the
    // source uses, and the length is the table's full size, so no list can be left partly filled.
    add("randomTable", bytes(data.randomTable), data.randomTable.size());
    add("chainActionNumbers", words(data.chainActionNumbers), data.chainActionNumbers.size());
    add("choiceSequence", bytes(data.choiceSequence), data.choiceSequence.size());
    add("bank0Sequence", bytes(data.bank0Sequence), data.bank0Sequence.size());
    add("defaultSequence", bytes(data.defaultSequence), data.defaultSequence.size());
    add("bank1Sequence", bytes(data.bank1Sequence), data.bank1Sequence.size());
    add("motionScripts", words(data.motionScripts), data.motionScripts.size());
    add("rewardSplits", bytes(data.rewardSplits), data.rewardSplits.size());
    add("rewardListLow", bytes(data.rewardListLow), data.rewardListLow.size());
    add("rewardListMid", bytes(data.rewardListMid), data.rewardListMid.size());
    add("rewardListHigh", bytes(data.rewardListHigh), data.rewardListHigh.size());
    add("rankBonus", words(data.rankBonus), data.rankBonus.size());
    add("strikeColumns", words(data.strikeColumns), data.strikeColumns.size());
    add("variantRows", bytes(data.variantRows), data.variantRows.size());
    add("gateBrackets", words(data.gateBrackets), data.gateBrackets.size());

    List* current = nullptr;
    for (const SourceLine& line : job.ReadLines(kListsFile)) {
        std::vector<std::string> items = WordsOf(line);
        if (items.empty()) {
            continue;
        }
        // The first word alone decides. A line that starts with a number goes on with the current
        // list, and so does one that starts with an unknown name, whose first word then goes to
        // ParseInt as a value. Before the first list, such a line is refused outright.
        if (const auto named = lists.find(items.front()); named != lists.end()) {
            current = &named->second;
            if (!current->where.file.empty()) {
                throw ContentError(line.where, fmt::format("{} is given twice", items.front()));
            }
            // Marks the list as given even when its name stands alone on the line and the values
            // follow below.
            current->where = line.where;
            items.erase(items.begin());
        } else if (current == nullptr) {
            throw ContentError(line.where, fmt::format("{} is not the name of a list", items.front()));
        }
        for (const std::string& item : items) {
            // Checked before the value is added, so `store` never receives an index past the
            // table: in a list of 3, the fourth value finds the size already at 3.
            if (current->values.size() == current->length) {
                throw ContentError(line.where, fmt::format("the list holds {} values", current->length));
            }
            current->values.push_back(ParseInt(item, line.where));
            // Stored at once instead of at the end, so a value that does not fit is reported at
            // the line that holds it.
            current->store(current->values.size() - 1, current->values.back(), line.where);
        }
    }
    for (const auto& [name, list] : lists) {
        // A list that was named but is too short is reported at its name; one that never appeared
        // has no place of its own and is reported for the file.
        if (list.values.size() != list.length) {
            throw ContentError(list.where.file.empty() ? Location{kListsFile} : list.where,
                               fmt::format("{} needs {} values, not {}", name, list.length, list.values.size()));
        }
    }
}

int ParseFill(const std::string& word, const Location& where) {
    static constexpr std::array<std::string_view, 4> kFills{"attack", "defence", "move", "level"};
    const auto found = std::ranges::find(kFills, word);
    if (found == kFills.end()) {
        throw ContentError(where, "a fill is attack, defence, move or level");
    }
    // The position in the array is the code that goes into the layout, attack 0 to level 3, so the
    // order of the names must not change.
    return static_cast<int>(found - kFills.begin());
}

int ParsePlacement(const std::string& word, const Location& where) {
    static constexpr std::array<std::string_view, 4> kPlacements{"middle", "front", "end", "none"};
    const auto found = std::ranges::find(kPlacements, word);
    if (found == kPlacements.end()) {
        throw ContentError(where, "the leader stands in the middle, at the front or the end of its entry, or none");
    }
    // The first three names give 0 to 2, and "none", the last, gives 15, the highest value that
    // the upper four bits of the leader's byte can hold.
    return found == kPlacements.end() - 1 ? 15 : static_cast<int>(found - kPlacements.begin());
}

int GridValue(const std::string& word, const Location& where) {
    const int value = ParseInt(word, where);
    if (value < 0 || value > kGridLimit) {
        throw ContentError(where, "a line's ends lie on the grid 0 to 15");
    }
    return value;
}

/// One layout as it is being read.
struct LayoutSource {
    Location where;
    std::array<int, 6> factors{};
    // The factors have no value that could mean "missing", since zeros are allowed, so a flag
    // records that their line was read. The leader needs none: -1 cannot come from a valid line.
    bool factorsGiven = false;
    int leader = -1;
    // One "entry" line adds to `lines`, `weights` and `fills` together, so the three always have
    // the same length and the same index means the same entry.
    std::vector<std::array<int, 4>> lines;
    std::vector<int> weights;
    std::vector<int> fills;
    std::vector<int> groupMasks;

    // Writes six factors, the leader, the number of groups and their masks, the number of entries,
    // then all lines, all weights and all fills. With G groups and E entries that makes 9 + 2G +
    // 4E bytes: two groups and three entries take 25.
    std::vector<std::uint8_t> Encode() const {
        std::vector<std::uint8_t> bytes(factors.begin(), factors.end());
        bytes.push_back(static_cast<std::uint8_t>(leader));
        bytes.push_back(static_cast<std::uint8_t>(groupMasks.size()));
        for (const int mask : groupMasks) {
            // The low byte comes first. A group of entries 0 and 14 has the mask 0x4001 and is
            // written as 0x01, 0x40.
            bytes.push_back(static_cast<std::uint8_t>(mask & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(mask >> 8));
        }
        bytes.push_back(static_cast<std::uint8_t>(lines.size()));
        for (const auto& line : lines) {
            // Each end of the line takes one byte: x 3 and y 12 give 3 * 16 + 12 = 60. GridValue
            // keeps both within 0 to 15, so neither can spill into the other.
            bytes.push_back(static_cast<std::uint8_t>(line[0] * 16 + line[1]));
            bytes.push_back(static_cast<std::uint8_t>(line[2] * 16 + line[3]));
        }
        bytes.insert(bytes.end(), weights.begin(), weights.end());
        bytes.insert(bytes.end(), fills.begin(), fills.end());
        return bytes;
    }
};

void ReadLayoutLine(LayoutSource& layout, const std::vector<std::string>& words, const Location& where) {
    const std::string& key = words.front();
    // The word count is part of each condition, so a known keyword with too few or too many words
    // falls through to the last branch, whose message lists the valid forms.
    if (key == "factors" && words.size() == 7) {
        for (std::size_t k = 0; k < 6; ++k) {
            layout.factors[k] = Narrow<std::uint8_t>(ParseInt(words[k + 1], where), where, "a factor");
        }
        layout.factorsGiven = true;
    } else if (key == "leader" && words.size() == 3) {
        const int entry = ParseInt(words[1], where);
        if (entry < 0 || entry >= ember::kMaxLayoutEntries) {
            throw ContentError(where, "the leader's entry is 0 to 14");
        }
        // The entry takes the low four bits and the place the high ones: "leader 3 front" gives 3
        // + 16 * 1 = 19. The largest value, entry 14 with no place, is 254 and still fits a byte.
        // The entry is held to the general limit only, since its own line may come later.
        layout.leader = entry + 16 * ParsePlacement(words[2], where);
    } else if (key == "entry" && words.size() == 9 && words[5] == "weight" && words[7] == "fill") {
        // An entry has no number in the source; its place among the entry lines is its number,
        // which the leader and the groups refer to. Moving a line therefore changes what they
        // mean.
        layout.lines.push_back({GridValue(words[1], where), GridValue(words[2], where), GridValue(words[3], where),
                                GridValue(words[4], where)});
        layout.weights.push_back(Narrow<std::uint8_t>(ParseInt(words[6], where), where, "a weight"));
        layout.fills.push_back(ParseFill(words[8], where));
    } else if (key == "group" && words.size() >= 2) {
        int mask = 0;
        for (std::size_t k = 1; k < words.size(); ++k) {
            const int entry = ParseInt(words[k], where);
            if (entry < 0 || entry >= ember::kMaxLayoutEntries) {
                throw ContentError(where, "a group lists entries 0 to 14");
            }
            // Each entry sets its own bit, so "group 0 2 14" gives 1 + 4 + 16384 = 16389, and an
            // entry named twice changes nothing. With 14 as the highest bit, the mask fits the two
            // bytes that Encode gives it.
            mask |= 1 << entry;
        }
        layout.groupMasks.push_back(mask);
    } else {
        throw ContentError(
            where,
            "a layout line is: factors (six values), leader ENTRY PLACE, entry X0 Y0 X1 Y1 weight W fill "
            "KIND, or group ENTRIES");
    }
}

// Appends one finished layout at `used`, notes its offset under its id and moves `used` past it.
// Callers pass the same counter for every layout, which keeps the records packed end to end.
void PlaceLayout(BattleTableData& data, const LayoutSource& layout, int id, int& used) {
    if (!layout.factorsGiven || layout.leader < 0) {
        throw ContentError(layout.where, "a layout needs its factors and its leader's place");
    }
    const std::vector<std::uint8_t> bytes = layout.Encode();
    // This has to come before the copy, which writes straight into a table of fixed length and
    // checks nothing itself.
    if (used + std::ssize(bytes) > ember::kLayoutBytesLength) {
        throw ContentError(layout.where,
                           fmt::format("the layouts pass the {} bytes they have", ember::kLayoutBytesLength));
    }
    std::ranges::copy(bytes, data.layoutBytes.begin() + used);
    // CheckLayout reads the layout from the table at its offset, so the bytes must be copied in
    // first. An error thrown here ends the build, so the bytes already written do no harm to a
    // later layout.
    if (const std::string problem = ember::CheckLayout(data.layoutBytes, used); !problem.empty()) {
        throw ContentError(layout.where, problem);
    }
    data.layoutOffsets[static_cast<std::size_t>(id)] = static_cast<std::int16_t>(used);
    used += static_cast<int>(bytes.size());
}

void ReadLayouts(Job& job, BattleTableData& data) {
    std::array<bool, ember::kLayoutCount> given{};
    std::optional<LayoutSource> layout;
    int id = 0;
    int used = 0;
    for (const SourceLine& line : job.ReadLines(kLayoutsFile)) {
        const std::vector<std::string> words = WordsOf(line);
        if (words.empty()) {
            continue;
        }
        if (words.front() == "layout" && words.size() == 2) {
            // Nothing marks the end of a layout but the header of the next one. The finished
            // layout is placed here while `id` still holds its number, before the new number is
            // read.
            if (layout) {
                PlaceLayout(data, *layout, id, used);
            }
            id = ParseInt(words[1], line.where);
            if (id < 0 || id >= ember::kLayoutCount) {
                throw ContentError(line.where, fmt::format("layouts are numbered 0 to {}", ember::kLayoutCount - 1));
            }
            // Layouts may come in any order. Their bytes then stand in the order of the file, and
            // only the offsets are sorted by id.
            if (given[static_cast<std::size_t>(id)]) {
                throw ContentError(line.where, fmt::format("layout {} is given twice", id));
            }
            given[static_cast<std::size_t>(id)] = true;
            // A fresh source drops the lines, weights and flags of the layout before, and keeps
            // the header's place for errors about the whole layout.
            layout = LayoutSource{line.where};
            continue;
        }
        if (!layout) {
            throw ContentError(line.where, "a layout begins with \"layout N\"");
        }
        ReadLayoutLine(*layout, words, line.where);
    }
    // The last layout has no header after it, so it is placed here.
    if (layout) {
        PlaceLayout(data, *layout, id, used);
    }
    if (const auto missing = std::ranges::find(given, false); missing != given.end()) {
        throw ContentError({kLayoutsFile}, fmt::format("layout {} is missing", missing - given.begin()));
    }
}

using TerrainMapsGiven = std::array<bool, ember::kTerrainMapCount>;

/// `map N`, then eight lines of sixteen terrain kinds, the maps in order from 0.
TerrainMapsGiven ReadTerrain(Job& job, BattleTableData& data) {
    int map = -1;
    // Starts as if a map had just been completed. This lets the first header pass the check for an
    // unfinished map, and a file without maps pass the check at the end.
    int row = kTerrainRows;
    std::array<bool, ember::kTerrainMapCount> given{};
    for (const SourceLine& line : job.ReadLines(kTerrainFile)) {
        const std::vector<std::string> words = WordsOf(line);
        if (words.empty()) {
            continue;
        }
        if (words.front() == "map" && words.size() == 2) {
            if (row != kTerrainRows) {
                throw ContentError(line.where, "the map before has fewer than 8 rows");
            }
            const int next = map + 1;
            map = ParseInt(words[1], line.where);
            // Maps have to follow each other from 0, but the file may stop before the last one.
            // The returned flags tell ReadBattleLine which maps a battle may use.
            if (map != next || map >= ember::kTerrainMapCount) {
                throw ContentError(line.where, fmt::format("map {} is due here: maps are numbered 0 to {} in order",
                                                           next, ember::kTerrainMapCount - 1));
            }
            given[static_cast<std::size_t>(map)] = true;
            row = 0;
            continue;
        }
        // The row is checked along with the word count, so a ninth line is refused before it could
        // write into the cells of the next map.
        if (map < 0 || row >= kTerrainRows || std::ssize(words) != kTerrainColumns) {
            throw ContentError(line.where, "a map is \"map N\" and eight rows of sixteen terrain kinds");
        }
        for (int column = 0; column < kTerrainColumns; ++column) {
            const int kind = ParseInt(words[static_cast<std::size_t>(column)], line.where);
            if (kind < 0 || kind >= ember::kTerrainKindCount) {
                throw ContentError(line.where, fmt::format("terrain kinds are 0 to {}", ember::kTerrainKindCount - 1));
            }
            // Row 3 and column 5 of a map is its cell 3 * 16 + 5 = 53, counted from the map's own
            // start.
            data.terrainMaps[static_cast<std::size_t>(map * ember::kTerrainCells + row * kTerrainColumns + column)] =
                static_cast<std::uint8_t>(kind);
        }
        ++row;
    }
    if (row != kTerrainRows) {
        throw ContentError({kTerrainFile}, "the last map has fewer than 8 rows");
    }
    return given;
}

/// One battle record as it is being read.
struct BattleSource {
    Location where;
    int number = 0;
    int intro = kNoIntro;
    // The record up to side A's units. Bytes 0 to 6 hold the scale, 7 and 8 the rewards, 12 the
    // terrain, 13 to 16 the lines, 17 and 18 the script, 21 and 22 the palettes, 23 the flags, 24
    // the leader's graphic, 25 side A's type and 26 its unit count. The others stay 0.
    std::array<std::uint8_t, 27> head{};
    std::vector<std::uint8_t> entriesA;
    // Side B's leader, its type, and the unit count, which Encode fills in.
    std::array<std::uint8_t, 3> headB{};
    std::vector<std::uint8_t> entriesB;
    int side = -1;  ///< Whose units the next lines give.
    bool scriptGiven = false;

    // Joins the head, side A's units, side B's head and its units. Each unit takes two bytes, so
    // the record has 30 + 2 * (a + b) bytes: three units against two make 40.
    std::vector<std::uint8_t> Encode() const {
        std::vector<std::uint8_t> bytes(head.begin(), head.end());
        bytes[26] = static_cast<std::uint8_t>(entriesA.size() / 2);
        bytes.insert(bytes.end(), entriesA.begin(), entriesA.end());
        bytes.insert(bytes.end(), headB.begin(), headB.end());
        // Side B's head was added just before, so its count is the last byte at this moment. The
        // line must stay ahead of the one that adds side B's units.
        bytes[bytes.size() - 1] = static_cast<std::uint8_t>(entriesB.size() / 2);
        bytes.insert(bytes.end(), entriesB.begin(), entriesB.end());
        return bytes;
    }
};

std::uint8_t ByteWord(const std::string& word, const Location& where) {
    return Narrow<std::uint8_t>(ParseInt(word, where), where, "a byte");
}

/// A script address: a number, or the label of a script line.
int ScriptAddress(const std::string& word, const AssembledBattleScript& script, const Location& where) {
    // A word that does not start with a digit is looked up as a label, and that includes a number
    // with a minus sign. The cast matters because isdigit is undefined for negative char values,
    // which bytes outside ASCII can give.
    if (word.empty() || (std::isdigit(static_cast<unsigned char>(word.front())) == 0)) {
        const auto label = script.labels.find(word);
        if (label == script.labels.end()) {
            throw ContentError(where, fmt::format("the battle script has no label {}", word));
        }
        // Labels count from the start of the script, so the origin is added: a label at 12 becomes
        // kScriptOrigin + 12. A plain number is taken as a full address already.
        return label->second + ember::kScriptOrigin;
    }
    return ParseInt(word, where);
}

/// What the lines of a battle are read against.
struct BattleSources {
    // These are references, not copies, so the job, the script and the map flags must outlive the
    // reading of the battles. ReadArmyTables keeps them all until then.
    Job& job;
    const AssembledBattleScript& script;
    const TerrainMapsGiven& maps;
};

void ReadBattleLine(BattleSource& battle, const std::vector<std::string>& words, const BattleSources& sources,
                    const Location& where) {
    Job& job = sources.job;
    const AssembledBattleScript& script = sources.script;
    const std::string& key = words.front();
    // Puts one word of the line into one byte of the head. Both are counted from 0, and word 0 is
    // the key, so the values start at word 1.
    const auto put = [&](std::size_t at, std::size_t word) { battle.head[at] = ByteWord(words[word], where); };
    if (key == "scale" && words.size() == 8) {
        for (std::size_t k = 0; k < 7; ++k) {
            put(k, k + 1);
        }
    } else if (key == "rewards" && words.size() == 3) {
        put(7, 1);
        put(8, 2);
    } else if (key == "terrain" && words.size() == 2) {
        put(12, 1);
        // A number past the maps is refused with the rest of the record.
        if (battle.head[12] < ember::kTerrainMapCount && !sources.maps[battle.head[12]]) {
            throw ContentError(where, fmt::format("terrain map {} is not given in {}", battle.head[12], kTerrainFile));
        }
    } else if (key == "lines" && words.size() == 5) {
        for (std::size_t k = 0; k < 4; ++k) {
            put(13 + k, k + 1);
        }
    } else if (key == "script" && words.size() == 2) {
        const int address = ScriptAddress(words[1], script, where);
        // The range is checked for labels and plain numbers alike, before the address is split
        // into bytes.
        if (address - ember::kScriptOrigin < 0 || address - ember::kScriptOrigin >= ember::kBattleScriptLength) {
            throw ContentError(where, fmt::format("script address {} lies outside the battle script", address));
        }
        // Low byte first; CheckScriptEntries puts the address together again from these same two
        // bytes.
        battle.head[17] = static_cast<std::uint8_t>(address & 0xFF);
        battle.head[18] = static_cast<std::uint8_t>(address >> 8);
        battle.scriptGiven = true;
    } else if (key == "palettes" && words.size() == 3) {
        put(21, 1);
        put(22, 2);
    } else if (key == "flags" && words.size() == 2) {
        put(23, 1);
    } else if (key == "leaderGraphic" && words.size() == 2) {
        put(24, 1);
    } else if (key == "sideA" && words.size() == 2) {
        put(25, 1);
        // From here on, "unit" lines belong to side A until a "sideB" line comes. A unit before
        // any side finds -1 and is refused.
        battle.side = 0;
    } else if (key == "sideB" && words.size() == 3) {
        battle.headB[0] = ByteWord(words[1], where);
        battle.headB[1] = ByteWord(words[2], where);
        ReferToSideName(job, battle.headB[0], where);
        battle.side = 1;
    } else if (key == "unit" && words.size() >= 3 && battle.side >= 0) {
        // The low six bits hold the count, 0x40 means conditional and 0x80 carried. So "unit 5 12
        // carried" stores 5 and 12 + 128 = 140, and a count above 63 would run into the flags.
        int count = ParseInt(words[2], where);
        if (count < 0 || count > 0x3F) {
            throw ContentError(where, "a unit's count is 0 to 63");
        }
        for (std::size_t k = 3; k < words.size(); ++k) {
            if (words[k] == "carried") {
                count |= 0x80;
            } else if (words[k] == "conditional") {
                count |= 0x40;
            } else {
                throw ContentError(where, "after the count a unit may be carried and conditional");
            }
        }
        std::vector<std::uint8_t>& entries = battle.side == 0 ? battle.entriesA : battle.entriesB;
        entries.push_back(ByteWord(words[1], where));
        entries.push_back(static_cast<std::uint8_t>(count));
    } else {
        throw ContentError(where,
                           "a battle line is: scale, rewards, terrain, lines, script, palettes, flags, leaderGraphic, "
                           "sideA TYPE, sideB LEADER TYPE, or unit TYPE COUNT after a side");
    }
}

void PlaceBattle(BattleTableData& data, const BattleSource& battle, int& used) {
    // `side` must have reached 1, so side B's units are the last ones that a battle may list.
    if (!battle.scriptGiven || battle.side != 1) {
        throw ContentError(battle.where, "a battle needs its script and both sides");
    }
    const std::vector<std::uint8_t> bytes = battle.Encode();
    // As with the layouts, the room is checked before the copy, which would otherwise run past the
    // end of the table.
    if (used + std::ssize(bytes) > ember::kBattleRecordsLength) {
        throw ContentError(battle.where,
                           fmt::format("the battles pass the {} bytes they have", ember::kBattleRecordsLength));
    }
    std::ranges::copy(bytes, data.battleRecords.begin() + used);
    // The check reads the record from the tables at its offset, so it can only follow the copy.
    // The offset is entered once the record has passed.
    if (const std::string problem = ember::CheckBattleRecord(data, used); !problem.empty()) {
        throw ContentError(battle.where, problem);
    }
    data.battleRecordOffsets[static_cast<std::size_t>(battle.number)] = static_cast<std::int16_t>(used);
    data.battleIntroMessages[static_cast<std::size_t>(battle.number)] = static_cast<std::uint16_t>(battle.intro);
    used += static_cast<int>(bytes.size());
}

/// `battle N [intro MESSAGE]` and its lines. A battle number that is not given plays the first battle given.
void ReadBattles(Job& job, BattleTableData& data, const BattleSources& sources) {
    std::array<bool, ember::kBattleCount> given{};
    std::optional<BattleSource> battle;
    int used = 0;
    int first = -1;
    for (const SourceLine& line : job.ReadLines(kBattlesFile)) {
        const std::vector<std::string> words = WordsOf(line);
        if (words.empty()) {
            continue;
        }
        if (words.front() == "battle" && (words.size() == 2 || (words.size() == 4 && words[2] == "intro"))) {
            // The header of the next battle closes the one before. The old battle must be placed
            // before `battle` is overwritten with the new one.
            if (battle) {
                PlaceBattle(data, *battle, used);
            }
            battle = BattleSource{line.where};
            battle->number = ParseInt(words[1], line.where);
            // The range is tested first, and || stops there, so a number outside it never indexes
            // `given`.
            if (battle->number < 0 || battle->number >= ember::kBattleCount ||
                given[static_cast<std::size_t>(battle->number)]) {
                throw ContentError(line.where,
                                   fmt::format("battles are numbered 0 to {}, each once", ember::kBattleCount - 1));
            }
            given[static_cast<std::size_t>(battle->number)] = true;
            if (words.size() == 4) {
                battle->intro = MessageNumber(job, ParseInt(words[3], line.where), line.where);
            }
            // Remembers the first battle in the order of the file, which need not be the one with
            // the lowest number.
            first = first < 0 ? battle->number : first;
            continue;
        }
        if (!battle) {
            throw ContentError(line.where, "a battle begins with \"battle N\"");
        }
        ReadBattleLine(*battle, words, sources, line.where);
    }
    if (!battle) {
        throw ContentError({kBattlesFile}, "the game needs a battle");
    }
    PlaceBattle(data, *battle, used);
    for (int number = 0; number < ember::kBattleCount; ++number) {
        if (!given[static_cast<std::size_t>(number)]) {
            // The record is shared, not copied: both numbers get the same offset. If the file
            // gives battle 4 and then 2, battle 0 plays the record of 4, but without its intro
            // message.
            data.battleRecordOffsets[static_cast<std::size_t>(number)] =
                data.battleRecordOffsets[static_cast<std::size_t>(first)];
            data.battleIntroMessages[static_cast<std::size_t>(number)] = kNoIntro;
        }
    }
}

/// The script sources of army/scripts/, in the order of their names, as one script. Without any, every byte is an end.
AssembledBattleScript ReadBattleScript(Job& job) {
    std::vector<SourceLine> lines;
    for (const std::string& file : job.List(kScriptsFolder, ".script")) {
        std::vector<SourceLine> more = job.ReadLines(file);
        // Each line carries its own file and place into the joined list, so a problem found while
        // assembling can still be traced to its source.
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return AssembleBattleScript(lines);
}

/// Every troop's script and every battle's own must run from its entry to an end.
void CheckScriptEntries(const BattleTableData& data, const AssembledBattleScript& script) {
    std::vector<int> entries;
    for (const ember::TroopPattern& troop : data.troopPatterns) {
        // Turned from an address into a position in the script. ReadTroopPatterns has already made
        // sure that it lies inside.
        entries.push_back(troop.scriptAddress - ember::kScriptOrigin);
    }
    for (const std::int16_t offset : data.battleRecordOffsets) {
        const auto at = static_cast<std::size_t>(offset);
        // Bytes 17 and 18 of the record are the address, low byte first: 0x34 and 0x12 give
        // 0x1234, from which the origin is taken. Battles that share the first battle's record
        // simply add the same entry again.
        entries.push_back(data.battleRecords[at + 17] + 256 * data.battleRecords[at + 18] - ember::kScriptOrigin);
    }
    // std::unique removes only neighbours that are equal, so the entries have to be sorted first.
    // Each entry point is then checked once, however many troops and battles use it.
    std::ranges::sort(entries);
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    CheckBattleScriptFlow(script, entries, {kScriptsFolder});
}

}  // namespace

BattleTableData ReadArmyTables(Job& job) {
    // The tables are built on the heap and copied out at the end. make_unique value-initialises
    // them, so terrain maps that the source does not give hold no leftover memory.
    auto data = std::make_unique<BattleTableData>();
    ReadLists(job, *data);
    ReadBattleModes(job, *data);
    ReadSideValues(job, *data);
    const AssembledBattleScript script = ReadBattleScript(job);
    // The lengths are compared before the copy, which takes its length from the script and not
    // from the table.
    if (script.bytes.size() != data->battleScript.size()) {
        throw ContentError({kScriptsFolder}, "the battle script has the wrong length");
    }
    std::ranges::copy(script.bytes, data->battleScript.begin());
    ReadUnitTypes(job, *data);
    ReadActions(job, *data);
    ReadPresentationRows(job, *data);
    ReadLayouts(job, *data);
    // The flags are needed by ReadBattles, so the terrain has to be read before it, as does the
    // script, whose labels the battles may name.
    const TerrainMapsGiven maps = ReadTerrain(job, *data);
    ReadTerrainKinds(job, *data);
    ReadLeaders(job, *data);
    ReadTroopPatterns(job, *data);
    ReadAppearances(job, *data);
    ReadBattles(job, *data, {job, script, maps});
    // Needs the finished troop patterns, and the battle offsets with their gaps filled, so it
    // stands after both readers.
    CheckScriptEntries(*data, script);
    // The check of the tables as a whole comes last, when every reader has run. Its problem has no
    // single source line, so the error names only the folder.
    if (const std::string problem = ember::FirstTableProblem(*data); !problem.empty()) {
        throw ContentError({"army"}, problem);
    }
    return *data;
}

void PlanArmyTables(Builder& builder) {
    // The tables are read and checked while the argument is being evaluated. If a source is
    // refused, the exception leaves before WritePacked is entered, and nothing is written from
    // faulty sources.
    builder.Add("army", [](Job& job) { job.WritePacked(ember::kBattleTablesFile, ReadArmyTables(job).Encode()); });
}

}  // namespace content
