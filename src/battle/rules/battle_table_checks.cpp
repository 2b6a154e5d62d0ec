/*
 * Checks the battle tables and returns the first broken rule as text, or an empty text.
 * FirstTableProblem goes from the layouts through the default leader, troop patterns, battle kinds
 * and battle records to the smaller tables, and the outer checks put the number or side in front
 * of what the inner ones report. Layouts and battle records vary in length, so counts read from
 * their bytes decide where the next part starts, and each part is range-tested before it is read.
 * No state is kept, and the tables are only read.
 */
#include "battle/rules/battle_table_checks.h"

#include <fmt/format.h>

namespace ember {
namespace {

constexpr int kLayoutHeader = 8;  // six factors, the leader's placement, the group count
constexpr int kFillKinds = 4;
// The count byte of an entry holds two flags above a six-bit count: 0x85 has the carry flag and a
// count of 5, and 0x45 is a count of 5 that depends on the unit type's availability.
constexpr int kCarryBit = 0x80;
constexpr int kConditionalBit = 0x40;
constexpr int kCountBits = 0x3F;
constexpr int kUsableUnitTypes = 48;
constexpr int kMotionEnd = 255;
constexpr int kLastGateThreshold = 255;
constexpr int kPaletteRows = 120;
/// An appearance's frame mode: -1 holds the first frame, 0 counts on, and more is the length of its cycle.
constexpr int kHeldFrame = -1;
constexpr int kColumnStrike = 4;  // the field effect whose first parameter picks a pair of `strikeColumns`

// Does no range check of its own, so the position has to be known to lie inside; a negative one
// would turn into a huge index.
int ByteAt(std::span<const std::uint8_t> bytes, int position) {
    return bytes[static_cast<std::size_t>(position)];
}

bool Inside(std::span<const std::uint8_t> bytes, int position) {
    return position >= 0 && position < std::ssize(bytes);
}

std::string CheckUnitType(const BattleTableData& data, int type, const char* what) {
    if (type < 0 || type >= kUsableUnitTypes) {
        return fmt::format("{} names unit type {}, which is not below {}", what, type, kUsableUnitTypes);
    }
    const int graphic = data.unitTypes[static_cast<std::size_t>(type)].graphic;
    if (graphic < 0 || graphic >= kAppearanceCount) {
        return fmt::format("{}: unit type {} has graphic {}, which is not below {}", what, type, graphic,
                           kAppearanceCount);
    }
    return {};
}

/// The entries of one side, at `offset` (the side's leader id, leader type and entry count sit at 24 to 26).
std::string CheckEntries(const BattleTableData& data, int offset, int side, bool lastEntryMayCarry) {
    const std::span<const std::uint8_t> records = data.battleRecords;
    const char* name = side == 0 ? "side A" : "side B";
    // Entries are pairs of type and count byte from offset + 27 on. With 3 entries they fill 27 to
    // 32, and 26 + 2 * 3 = 32 is the position tested; with none, it is the count byte itself.
    const int count = ByteAt(records, offset + 26);
    if (!Inside(records, offset + 26 + 2 * count)) {
        return fmt::format("{}'s {} entries run past the battle records", name, count);
    }
    int combatants = 0;
    for (int e = 0; e < count; ++e) {
        const int type = ByteAt(records, offset + 27 + 2 * e);
        const int countByte = ByteAt(records, offset + 28 + 2 * e);
        const std::string where = fmt::format("{}'s entry {}", name, e);
        if (std::string problem = CheckUnitType(data, type, where.c_str()); !problem.empty()) {
            return problem;
        }
        if ((countByte & kConditionalBit) != 0 && type >= kAvailabilityFlagCount) {
            return fmt::format("{} depends on unit type {}'s availability, but only types below {} have a flag", where,
                               type, kAvailabilityFlagCount);
        }
        if ((countByte & kCarryBit) != 0) {
            if (e >= kCarryEntries) {
                return fmt::format("{} carries its count, which only entries 0 to {} may", where, kCarryEntries - 1);
            }
            // Side B's part starts 2 * count + 3 bytes after side A's, so the two overlap. With 2
            // entries it starts at 7, and its byte 23 is byte 30 of side A's part, the count byte
            // of the last entry.
            if (e == count - 1 && !lastEntryMayCarry) {
                return fmt::format(
                    "{} is side A's last entry, whose count byte side B reads as its flags: it may not "
                    "carry its count",
                    where);
            }
        } else {
            // Conditional entries are added in full whether or not their unit type is available,
            // so the limit holds for the fullest case. Carried counts are left out of the sum.
            combatants += countByte & kCountBits;
        }
    }
    if (combatants > kMaxCombatantsInRecord) {
        return fmt::format("{} has {} combatants, more than {}", name, combatants, kMaxCombatantsInRecord);
    }
    return {};
}

}  // namespace

// Finds each part of a layout from the counts before it: 8 header bytes, two mask bytes a group,
// the entry count, then two, one and one bytes an entry. With offset 0, 3 groups and 5 entries,
// the entry count is at 14, the lines start at 15, the weights at 25 and the fills at 30, and the
// last byte is 34.
std::string CheckLayout(std::span<const std::uint8_t> bytes, int offset) {
    // Both ends are tested, because a small negative offset would pass the second test alone: -3 +
    // 7 is 4.
    if (!Inside(bytes, offset) || !Inside(bytes, offset + kLayoutHeader - 1)) {
        return fmt::format("the layout at {} starts outside the layout bytes", offset);
    }
    const int groups = ByteAt(bytes, offset + 7);
    if (groups < 1 || groups > kMaxLayoutGroups) {
        return fmt::format("a layout has {} groups; it needs 1 to {}", groups, kMaxLayoutGroups);
    }
    const int entriesAt = offset + kLayoutHeader + 2 * groups;
    if (!Inside(bytes, entriesAt)) {
        return "the layout's groups run past the layout bytes";
    }
    const int entries = ByteAt(bytes, entriesAt);
    if (entries < 1 || entries > kMaxLayoutEntries) {
        return fmt::format("a layout has {} formation entries; it needs 1 to {}", entries, kMaxLayoutEntries);
    }
    const int linesAt = entriesAt + 1;
    const int weightsAt = linesAt + 2 * entries;
    const int fillsAt = weightsAt + entries;
    // The fills come last, so this one test covers the lines and weights too.
    if (!Inside(bytes, fillsAt + entries - 1)) {
        return "the layout's entries run past the layout bytes";
    }
    int listed = 0;
    for (int g = 0; g < groups; ++g) {
        // The mask is stored low byte first, with one bit an entry: bytes 5 and 1 make 261, which
        // names entries 0, 2 and 8. In a layout of 5 entries the shift by 5 leaves 8, so the group
        // is refused.
        const int mask = ByteAt(bytes, offset + kLayoutHeader + 2 * g) + 256 * ByteAt(bytes, offset + 9 + 2 * g);
        if ((mask >> entries) != 0) {
            return fmt::format("group {} names an entry beyond the layout's {}", g, entries);
        }
        listed |= mask;
    }
    for (int e = 0; e < entries; ++e) {
        if ((listed & (1 << e)) == 0) {
            return fmt::format("entry {} belongs to no group, so its combatants would never be walked", e);
        }
        const int fill = ByteAt(bytes, fillsAt + e);
        if (fill >= kFillKinds) {
            return fmt::format("entry {} has fill kind {}; kinds are 0 to 3", e, fill);
        }
    }
    // Only the low four bits name the entry, so 0x23 means entry 3; the upper four are not tested
    // here.
    const int leaderEntry = ByteAt(bytes, offset + 6) & 15;
    if (leaderEntry >= entries) {
        return fmt::format("the leader stands in entry {}, beyond the layout's {}", leaderEntry, entries);
    }
    return {};
}

// Reads without range checks, which is why the layout must have been checked before. 3 groups and
// 5 entries give 8 + 6 + 1 + 20 = 35 bytes.
int LayoutLength(std::span<const std::uint8_t> bytes, int offset) {
    const int groups = ByteAt(bytes, offset + 7);
    const int entries = ByteAt(bytes, offset + kLayoutHeader + 2 * groups);
    return kLayoutHeader + 2 * groups + 1 + 4 * entries;
}

std::string CheckLeader(const BattleTableData& data, int leaderId) {
    if (leaderId != kNoLeader && (leaderId < 0 || leaderId >= kLeaderCount)) {
        return fmt::format("leader {} does not exist", leaderId);
    }
    // A side without a leader takes the default leader's values.
    const LeaderRecord& leader =
        leaderId == kNoLeader ? data.defaultLeader : data.leaders[static_cast<std::size_t>(leaderId)];
    if (leader.fields[5] >= kAppearanceCount) {
        return fmt::format("leader {} has graphic {}, which is not below {}", leaderId, leader.fields[5],
                           kAppearanceCount);
    }
    if (leader.fields[6] >= kTroopPatternCount) {
        return fmt::format("leader {} has no troop pattern", leaderId);
    }
    // The first pattern has to exist, while the second may be kNoLeader for none.
    if (leader.fields[7] >= kTroopPatternCount && leader.fields[7] != kNoLeader) {
        return fmt::format("leader {}'s second troop pattern {} does not exist", leaderId, leader.fields[7]);
    }
    return {};
}

std::string CheckBattleRecord(const BattleTableData& data, int offset) {
    const std::span<const std::uint8_t> records = data.battleRecords;
    if (!Inside(records, offset) || !Inside(records, offset + 26)) {
        return fmt::format("the battle record at {} lies outside the battle records", offset);
    }
    if (const int map = ByteAt(records, offset + 12); map >= kTerrainMapCount) {
        return fmt::format("terrain map {} is not below {}", map, kTerrainMapCount);
    }
    for (const int byte : {21, 22}) {
        if (const int row = ByteAt(records, offset + byte); row >= kVariantRowCount) {
            return fmt::format("variant row {} is not below {}", row, kVariantRowCount);
        }
    }
    // The address is stored low byte first and counts from kScriptOrigin, so the origin is taken
    // off before the test and added back for the message.
    const int script = ByteAt(records, offset + 17) + 256 * ByteAt(records, offset + 18) - kScriptOrigin;
    if (script < 0 || script >= kBattleScriptLength) {
        return fmt::format("the battle's script address {} lies outside the script", script + kScriptOrigin);
    }
    if (std::string problem = CheckUnitType(data, ByteAt(records, offset + 25), "side A's leader"); !problem.empty()) {
        return problem;
    }
    // Side A's entries go first, because their count decides where side B starts.
    if (std::string problem = CheckEntries(data, offset, 0, false); !problem.empty()) {
        return problem;
    }
    const int sideB = offset + 2 * ByteAt(records, offset + 26) + 3;
    if (!Inside(records, sideB + 26)) {
        return "side B's part runs past the battle records";
    }
    const int leaderB = ByteAt(records, sideB + 24);
    if (std::string problem = CheckLeader(data, leaderB); !problem.empty()) {
        return "side B: " + problem;
    }
    // Side B's leader type is tested only when it has a leader; side A's is tested in either case.
    if (leaderB != kNoLeader) {
        if (std::string problem = CheckUnitType(data, ByteAt(records, sideB + 25), "side B's leader");
            !problem.empty()) {
            return problem;
        }
    }
    return CheckEntries(data, sideB, 1, true);
}

std::string FirstTableProblem(const BattleTableData& data) {
    for (int id = 0; id < kLayoutCount; ++id) {
        if (std::string problem = CheckLayout(data.layoutBytes, data.layoutOffsets[static_cast<std::size_t>(id)]);
            !problem.empty()) {
            return fmt::format("layout {}: {}", id, problem);
        }
    }
    // Any side that a battle leaves without a leader takes the default leader's values.
    if (std::string problem = CheckLeader(data, kNoLeader); !problem.empty()) {
        return "the default leader: " + problem;
    }
    for (int p = 0; p < kTroopPatternCount; ++p) {
        const TroopPattern& pattern = data.troopPatterns[static_cast<std::size_t>(p)];
        if (pattern.layoutId >= kLayoutCount) {
            return fmt::format("troop pattern {} names layout {}", p, pattern.layoutId);
        }
        const int script = pattern.scriptAddress - kScriptOrigin;
        if (script < 0 || script >= kBattleScriptLength) {
            return fmt::format("troop pattern {}'s script address {} lies outside the script", p,
                               pattern.scriptAddress);
        }
    }
    // Each kind has three values: the battle, one that is not tested here, and the leader id. Kind
    // 4 thus reads places 12 and 14.
    for (int kind = 0; kind < std::ssize(data.battleModes) / 3; ++kind) {
        const int battle = data.battleModes[static_cast<std::size_t>(3 * kind)];
        if (battle >= kBattleCount) {
            return fmt::format("battle kind {} names battle {}, which is not below {}", kind, battle, kBattleCount);
        }
        if (std::string problem = CheckLeader(data, data.battleModes[static_cast<std::size_t>(3 * kind + 2)]);
            !problem.empty()) {
            return fmt::format("battle kind {}: {}", kind, problem);
        }
    }
    for (int battle = 0; battle < kBattleCount; ++battle) {
        if (std::string problem = CheckBattleRecord(data, data.battleRecordOffsets[static_cast<std::size_t>(battle)]);
            !problem.empty()) {
            return fmt::format("battle {}: {}", battle, problem);
        }
    }
    bool motionEnds = false;
    // Steps are three values long, and only a 255 in the first place ends the motion. Testing k +
    // 2 leaves out a cut-off last step and copes with an empty table.
    for (std::size_t k = 0; k + 2 < data.motionScripts.size(); k += 3) {
        if (data.motionScripts[k] == kMotionEnd) {
            motionEnds = true;
            break;
        }
    }
    if (!motionEnds) {
        return "the exit motion never ends: no step has a dx of 255";
    }
    if (data.gateBrackets[4] < kLastGateThreshold) {
        return "the last gate threshold is below 255";
    }
    // Thresholds stand in even places and divisors in odd ones; a divisor of 0 would mean dividing
    // by zero.
    for (std::size_t k = 1; k < data.gateBrackets.size(); k += 2) {
        if (data.gateBrackets[k] < 1) {
            return "a gate divisor is below 1";
        }
    }
    const int columnPairs = static_cast<int>(data.strikeColumns.size()) / 2;
    for (int row = 0; row < kPresentationRowCount; ++row) {
        const PresentationRow& r = data.presentationRows[static_cast<std::size_t>(row)];
        // Both the start and the end effect are looked at, and the first parameter counts as a
        // column pair only when the effect is 4.
        for (const auto& [effect, pair] :
             {std::pair{r.startFieldEffect, r.startParams[0]}, std::pair{r.endFieldEffect, r.endParams[0]}}) {
            if (effect == kColumnStrike && pair >= columnPairs) {
                return fmt::format("presentation row {} strikes column pair {}, which is not below {}", row, pair,
                                   columnPairs);
            }
        }
    }
    for (int action = 0; action < kActionCount; ++action) {
        if (data.actionRowMap[static_cast<std::size_t>(action)] >= kPresentationRowCount) {
            return fmt::format("action {} plays presentation row {}, which does not exist", action,
                               data.actionRowMap[static_cast<std::size_t>(action)]);
        }
        // The top bit is the bonus flag and no part of the index, so 0x85 is tested as counter 5.
        if ((data.actionRankMap[static_cast<std::size_t>(action)] & 0x7F) >= kRankCounterCount) {
            return fmt::format("action {} raises rank counter {}, which does not exist", action,
                               data.actionRankMap[static_cast<std::size_t>(action)] & 0x7F);
        }
    }
    for (int look = 0; look < kAppearanceCount; ++look) {
        const AppearanceRecord& appearance = data.appearances[static_cast<std::size_t>(look)];
        // The shift binds tighter than the mask, so the slot bits are moved down first and then
        // cut out.
        if (const int slot = appearance.frameBits >> kPaletteSlotShift & kPaletteSlotMask; slot >= kPaletteSlotCount) {
            return fmt::format("appearance {} takes palette slot {}, which is not below {}", look, slot,
                               kPaletteSlotCount);
        }
        if (appearance.frameMode < kHeldFrame) {
            return fmt::format("appearance {} has frame mode {}, below {}", look, appearance.frameMode, kHeldFrame);
        }
    }
    for (const std::uint8_t palette : data.variantRows) {
        if (palette >= kPaletteRows) {
            return fmt::format("a variant row names palette {}, which is not below {}", palette, kPaletteRows);
        }
    }
    return {};
}

}  // namespace ember
