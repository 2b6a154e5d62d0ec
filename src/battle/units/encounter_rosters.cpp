/*
 * Holds the exceptions of numbered battles in tables and applies them in two stages. Before a
 * group is built, the battle's record is copied, emptied if its code lies in a replaced range, and
 * given its roster, places and layout. After the enemies have been placed, the entries of some
 * battles are nudged. A code that no table or special case names keeps its record and its places.
 * The functions hold no state of their own, though one battle takes its enemy from `GameState`.
 */
#include "battle/units/encounter_rosters.h"

#include <algorithm>
#include <vector>

#include "data/battle/game_state.h"

namespace ember {
namespace {

// Has to be negative because 0 is a real layout, used by battle 6603.
constexpr int kOwnLayout = -1;
constexpr int kFourAbreast = 2;

/// Row and column of slot 0, then of slot 1; -1 keeps what the record says.
using Places = std::array<int, 4>;
constexpr Places kOwnPlaces = {-1, -1, -1, -1};
// Slot 0 goes to row 16, column 5, and slot 1 to row 22, column 13.
constexpr Places kPairPlaces = {16, 5, 22, 13};

/// The enemies that take the first places of a battle's record.
struct Roster {
    int code;
    // Written over the front of the record's list, which must be long enough. A shorter roster
    // leaves the later entries as they are, so battle 6576, which lies in no replaced range, keeps
    // what its record lists after the first.
    std::vector<int> enemies;
    int layout = kOwnLayout;
    Places places = kOwnPlaces;
};

// clang-format off
const Roster kRosters[] = {
    {6496, {99, 100, 101}},
    {6497, {103, 102, 104}},
    {6498, {105, 106, 106}},
    {6499, {160, 160, 161, 161}, kFourAbreast},
    {6500, {163, 163, 162, 162}, kFourAbreast},
    {6501, {165, 165, 164, 164}, kFourAbreast},
    {6502, {167, 167, 166, 166}, kFourAbreast},
    {6503, {168, 168}, kOwnLayout, kPairPlaces},
    {6504, {144, 145, 146, 146}, kFourAbreast},
    {6505, {147, 147, 148, 148}, kFourAbreast},
    {6506, {149, 150, 150}},
    {6507, {154, 151, 152, 152}, kFourAbreast},
    {6508, {155, 153}, kOwnLayout, kPairPlaces},
    {6545, {81, 81, 80, 80}, kFourAbreast},
    {6546, {83, 83, 82, 82}, kFourAbreast},
    {6547, {85, 85, 84, 84}, kFourAbreast},
    {6548, {87, 86, 86, 86}, kFourAbreast},
    {6549, {89, 89, 88}},
    {6550, {90, 90, 89, 89}, kFourAbreast},
    {6551, {192, 193, 194, 194}, kFourAbreast},
    {6552, {195, 195, 195, 195}, kFourAbreast},
    {6553, {197, 198, 199, 199}, kFourAbreast},
    {6554, {202, 196, 200}},
    {6555, {112, 112, 114, 114}, kFourAbreast},
    {6556, {116, 116, 113, 113}, kFourAbreast},
    {6557, {120, 115, 118, 118}, kFourAbreast},
    {6558, {121, 119, 117}},
    {6559, {240, 240, 241, 242}, kFourAbreast},
    {6560, {245, 244, 243, 243}, kFourAbreast},
    {6561, {249, 247, 246}},
    {6562, {251, 250, 248}},
    {6563, {32, 32, 33, 33}, kFourAbreast},
    {6564, {34, 34, 35, 35}, kFourAbreast},
    {6565, {36, 38, 37, 37}, kFourAbreast},
    {6566, {40, 41, 41}},
    {6567, {42, 39}, 10, {14, 5, 22, 13}},
    {6568, {65, 66, 64, 64}, kFourAbreast},
    {6569, {69, 68, 70}},
    {6570, {73, 67}, kOwnLayout, kPairPlaces},
    {6571, {75, 72}, kOwnLayout, kPairPlaces},
    {6572, {76, 74, 74, 71}, kFourAbreast},
    {6573, {128, 130, 130, 129}, kFourAbreast},
    {6574, {132, 135, 134}},
    {6575, {138, 136, 133}},
    {6576, {252}},
    {6577, {91}},
    {6578, {43}},
    {6579, {219}},
    {6580, {169}},
    {6581, {12}},
    {6583, {139, 137, 131}},
    {6584, {176, 176, 178, 177}, kFourAbreast},
    {6585, {181, 180, 179, 179}, kFourAbreast},
    {6586, {184, 184, 183, 183}, kFourAbreast},
    {6587, {185, 182, 182}},
    {6588, {0, 1, 2, 2}, kFourAbreast},
    {6589, {3, 5, 4}},
    {6590, {8, 8, 6}},
    {6591, {10, 7}, kOwnLayout, kPairPlaces},
    {6592, {11, 9, 9}},
    {6593, {224, 224, 225, 226}, kFourAbreast},
    {6594, {227, 227, 228, 228}, kFourAbreast},
    {6595, {229, 229, 230, 230}, kFourAbreast},
    {6596, {232, 232, 231, 231}, kFourAbreast},
    {6597, {235, 234, 233}},
    {6598, {208, 209, 210}},
    {6599, {143}},
    {6600, {201}},
    {6601, {43}},
    {6602, {263}},
    {6603, {171, 171, 171, 171, 171}, 0},
    {6604, {11, 11, 11}},
    {6605, {62, 120, 120}},
    {6606, {158}},
    {6607, {255, 253, 254}, 8},
    {6608, {259}},
    {6609, {28}},
    {6610, {196, 202, 200}},
    {6611, {15}},
    {6612, {292}},
    {6613, {251}},
    {6614, {234, 235, 233}, 5},
    {6615, {169}},
    {6620, {211, 212, 213}},
    {6621, {217, 215}, kOwnLayout, kPairPlaces},
    {6622, {218, 214}, kOwnLayout, kPairPlaces},
    {6623, {216, 216}, kOwnLayout, kPairPlaces},
    {6645, {16, 17, 17, 19}, kFourAbreast},
    {6646, {21, 18, 22}},
    {6647, {26, 24, 23}},
    {6648, {27, 25, 20}},
    {6649, {28}},
    {6650, {48, 49, 49, 50}, kFourAbreast},
    {6651, {52, 53, 53, 51}, kFourAbreast},
    {6652, {54, 56, 56}},
    {6653, {60, 59}, kOwnLayout, kPairPlaces},
    {6655, {96, 96, 97, 98}, kFourAbreast},
};
// clang-format on

struct CodeRange {
    int first;
    // Inclusive, so a range with equal ends stands for one battle.
    int last;
};
/// The battles whose roster replaces the whole group of their record.
constexpr CodeRange kReplacedGroups[] = {{6496, 6508}, {6545, 6575}, {6583, 6598},
                                         {6620, 6623}, {6645, 6653}, {6655, 6655}};

/// Draws leaders of area 1, whatever its record says.
constexpr int kLeadersOfAreaOne = 6582;
/// Shows the challenger's last form again.
constexpr int kClosingBattle = 6616;
// Moves slot 0 to row 20, column 10 and leaves slot 1 where the record has it.
constexpr Places kClosingPlaces = {20, 10, -1, -1};
/// Stands as a pair or four abreast, by the count of its record.
constexpr int kFlexibleBattle = 6654;

struct RankBonus {
    // These numbers run from 5 to 183, while roster codes start at 6496, so the two can't be used
    // for each other.
    int number;
    int bonus;
};
constexpr RankBonus kRankBonuses[] = {
    {116, 8},  {47, 16}, {58, 16}, {60, 16}, {117, 16}, {121, 16}, {5, 24},   {118, 24}, {131, 24},
    {135, 24}, {29, 32}, {51, 32}, {52, 32}, {136, 32}, {139, 32}, {140, 32}, {183, 32},
};

/// Moves the enemies from position `first` to `last`.
struct Nudge {
    int code;
    int first;
    // Inclusive as well; 0 to 4 covers the first five entries, and a smaller group is simply moved
    // whole.
    int last;
    // Columns come before rows here, the reverse of the order in `Places`.
    int columns;
    int rows;
};
// A row here has a second effect: `IsShiftedBattle` looks in this table alone, so the battle's
// lone enemy keeps the place of the group's layout. A row in `kCorrections` only moves entries.
constexpr Nudge kShifts[] = {
    {6449, 0, 4, -4, 0}, {6452, 0, 4, -6, 0}, {6454, 0, 4, 4, 0},  {6469, 0, 4, -4, 0},
    {6470, 0, 4, -4, 0}, {6479, 0, 4, -4, 0}, {6485, 0, 4, -4, 0},
};
// A battle may have several rows, and they add up. In 6503 the pair starts at rows 16 and 22,
// columns 5 and 13; the first enemy ends at row 13, column 6, the second at row 22, column 14.
constexpr Nudge kCorrections[] = {
    {6503, 0, 0, 0, -3}, {6503, 0, 4, 1, 0},   {6555, 0, 0, 0, 3},  {6565, 2, 3, -3, 0}, {6566, 0, 0, -3, 0},
    {6575, 0, 4, -2, 0}, {6591, 0, 0, -1, -3}, {6592, 0, 0, -3, 0}, {6647, 0, 4, -2, 0}, {6648, 0, 4, -2, 0},
};

void ClearScriptedRecord(BattleDefinition& record) {
    const auto holdsCode = [&](const CodeRange& range) {
        return record._id >= range.first && record._id <= range.last;
    };
    if (std::ranges::any_of(kReplacedGroups, holdsCode)) {
        // Together these switch off what the builder would add by itself: no followers from a
        // ladder, no area and so no leader from its table, no copies up to a count, and no layout
        // of the record's own.
        record._ladderRow = -1;
        record._encounterGroup = -1;
        record._enemyCount = 0;
        record._formation = -1;
        std::fill_n(record._enemies.begin(), kEncounterSlotCount, -1);
    }
}

void Apply(const Roster& roster, ScriptedGroup& group) {
    std::ranges::copy(roster.enemies, group.record._enemies.begin());
    // A roster's layout is used as it stands, unlike the record's, which is lowered by one.
    if (roster.layout != kOwnLayout) {
        group.layout = roster.layout;
    }
    for (int i = 0; i < std::ssize(roster.places); ++i) {
        if (roster.places[i] >= 0) {
            group.record._slotPositions[i] = roster.places[i];
        }
    }
}

void ApplyNudges(std::span<const Nudge> nudges, int code, std::span<EnemyEntry> entries) {
    for (const Nudge& nudge : nudges) {
        // The bound on the entries matters because a nudge may name positions that the group
        // doesn't fill.
        for (int i = nudge.first; nudge.code == code && i <= nudge.last && i < std::ssize(entries); ++i) {
            entries[i].Column += nudge.columns;
            entries[i].Row += nudge.rows;
        }
    }
}

}  // namespace

ScriptedGroup ApplyScriptedRoster(const BattleDefinition& record) {
    ScriptedGroup group = {.record = record};
    // Clearing comes before the three numbers below are derived and before the roster is written,
    // or it would wipe the roster and leave the old area and layout in force.
    ClearScriptedRecord(group.record);
    // The record counts these from 1 and the builder from 0: group 3 becomes area 2, while 0 and
    // -1 both turn negative and mean none.
    group.area = group.record._encounterGroup - 1;
    group.kind = group.record._ladderRow - 1;
    group.layout = group.record._formation - 1;

    const int code = record._id;
    if (const auto roster = std::ranges::find(kRosters, code, &Roster::code); roster != std::end(kRosters)) {
        Apply(*roster, group);
    } else if (code == kLeadersOfAreaOne) {
        group.area = 1;
        group.kind = BattleDefinition::kDrawFromGroup - 1;
    } else if (code == kClosingBattle) {
        // The enemy is read from `GameState` at the time of the call, so it must be set there
        // before the group is prepared.
        Apply({code, {GameState::SimulationValue}, kOwnLayout, kClosingPlaces}, group);
    } else if (code == kFlexibleBattle && record._enemyCount == 2) {
        // The empty list leaves the record's enemies alone and changes only their places. With a
        // count other than 2 or 4, this battle keeps the record's layout as well.
        Apply({code, {}, kOwnLayout, kPairPlaces}, group);
    } else if (code == kFlexibleBattle && record._enemyCount == 4) {
        group.layout = kFourAbreast;
    }
    return group;
}

int RankBonusOfBattle(int number) {
    // A battle without a row gets 0, so callers can add the result without asking first.
    const auto row = std::ranges::find(kRankBonuses, number, &RankBonus::number);
    return row == std::end(kRankBonuses) ? 0 : row->bonus;
}

bool IsShiftedBattle(int code) {
    return std::ranges::count(kShifts, code, &Nudge::code) > 0;
}

void AdjustEventPlacements(int code, std::span<EnemyEntry> entries) {
    ApplyNudges(kShifts, code, entries);
    ApplyNudges(kCorrections, code, entries);
}

}  // namespace ember
