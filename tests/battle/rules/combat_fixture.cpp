/*
 * Builds the small battles that the rule tests run on. The constructor installs a hand-written
 * table set in the static BattleTables and creates a state without leaders or combatants; a test
 * then adds groups, optionally names a leader and calls the rules. Because BattleTables is shared
 * by all tests, the constructor also rewinds the random index and sets the battle kind, and the
 * destructor resets the tables. A test that edits its own table copy calls Install before it
 * relies on the change.
 */
#include "battle/rules/combat_fixture.h"

namespace ember::test {

namespace {

/// Cost and refund by action id, as the rules are written against.
constexpr std::array<ActionGaugeRow, kActionCount> kActionGauge{{
    ActionGaugeRow{0, 1},  ActionGaugeRow{0, 1},  ActionGaugeRow{0, 1}, ActionGaugeRow{0, 1},  ActionGaugeRow{4, 0},
    ActionGaugeRow{0, 0},  ActionGaugeRow{0, 10}, ActionGaugeRow{0, 0}, ActionGaugeRow{0, 0},  ActionGaugeRow{0, 0},
    ActionGaugeRow{10, 0}, ActionGaugeRow{0, 1},  ActionGaugeRow{0, 1}, ActionGaugeRow{0, 0},  ActionGaugeRow{0, 0},
    ActionGaugeRow{0, 1},  ActionGaugeRow{0, 1},  ActionGaugeRow{0, 1}, ActionGaugeRow{0, 2},  ActionGaugeRow{1, 0},
    ActionGaugeRow{0, 1},  ActionGaugeRow{0, 0},  ActionGaugeRow{0, 0}, ActionGaugeRow{0, 0},  ActionGaugeRow{0, 0},
    ActionGaugeRow{0, 5},  ActionGaugeRow{0, 1},  ActionGaugeRow{0, 0}, ActionGaugeRow{0, 0},  ActionGaugeRow{0, 15},
    ActionGaugeRow{0, 0},  ActionGaugeRow{0, 1},  ActionGaugeRow{0, 1}, ActionGaugeRow{0, 20}, ActionGaugeRow{0, 0},
    ActionGaugeRow{0, 0},  ActionGaugeRow{0, 0},  ActionGaugeRow{0, 0}, ActionGaugeRow{0, 0},  ActionGaugeRow{0, 0},
    ActionGaugeRow{0, 0},  ActionGaugeRow{0, 0},  ActionGaugeRow{0, 0}, ActionGaugeRow{0, 0},  ActionGaugeRow{0, 10},
    ActionGaugeRow{0, 0},  ActionGaugeRow{0, 0},  ActionGaugeRow{0, 0}, ActionGaugeRow{0, 0},  ActionGaugeRow{0, 0},
}};

/// Flags and parameters 1-3 by action id.
constexpr std::array<ActionParamRow, kActionCount> kActionParams{{
    ActionParamRow{240, 0, 0, 0},    ActionParamRow{241, 0, 32, 0},   ActionParamRow{241, 0, 0, 0},
    ActionParamRow{241, 0, 0, 0},    ActionParamRow{16, 0, 0, 0},     ActionParamRow{241, 0, 0, 0},
    ActionParamRow{241, 0, 0, 0},    ActionParamRow{17, 0, 0, 0},     ActionParamRow{17, 0, 0, 0},
    ActionParamRow{49, 148, 138, 0}, ActionParamRow{17, 0, 0, 0},     ActionParamRow{241, 0, 0, 0},
    ActionParamRow{240, 0, 0, 0},    ActionParamRow{16, 0, 0, 0},     ActionParamRow{16, 0, 0, 0},
    ActionParamRow{64, 9, 134, 2},   ActionParamRow{64, 9, 134, 2},   ActionParamRow{240, 0, 0, 0},
    ActionParamRow{64, 10, 0, 136},  ActionParamRow{240, 1, 0, 0},    ActionParamRow{64, 15, 0, 136},
    ActionParamRow{17, 0, 0, 0},     ActionParamRow{16, 0, 0, 0},     ActionParamRow{64, 0, 0, 0},
    ActionParamRow{16, 0, 0, 0},     ActionParamRow{65, 0, 32, 138},  ActionParamRow{17, 0, 32, 0},
    ActionParamRow{17, 196, 0, 0},   ActionParamRow{49, 60, 0, 0},    ActionParamRow{241, 1, 127, 0},
    ActionParamRow{33, 148, 138, 8}, ActionParamRow{65, 136, 136, 8}, ActionParamRow{64, 0, 136, 6},
    ActionParamRow{65, 136, 136, 8}, ActionParamRow{17, 8, 1, 200},   ActionParamRow{17, 8, 1, 200},
    ActionParamRow{17, 4, 255, 200}, ActionParamRow{17, 1, 1, 200},   ActionParamRow{17, 4, 1, 200},
    ActionParamRow{17, 0, 148, 130}, ActionParamRow{17, 8, 1, 200},   ActionParamRow{17, 16, 255, 200},
    ActionParamRow{240, 8, 8, 4},    ActionParamRow{240, 8, 8, 4},    ActionParamRow{16, 20, 12, 10},
    ActionParamRow{16, 0, 0, 0},     ActionParamRow{17, 7, 0, 0},     ActionParamRow{64, 0, 0, 0},
    ActionParamRow{16, 0, 0, 0},     ActionParamRow{0, 0, 0, 0},
}};

}  // namespace

BattleTableData CombatTest::Tables() {
    BattleTableData t;
    // Draws scale as a percentage of their limit: with 50, a limit of 20 gives 10.
    t.randomTable.fill(50);
    // Rows in both arrays belong to an action by position alone, so inserting or removing one
    // shifts the values of every later action.
    t.actionGauge = kActionGauge;
    t.actionParams = kActionParams;
    for (int id = 0; id < kActionCount; ++id) {
        ActionCostRow& row = t.actionCosts[static_cast<std::size_t>(id)];
        // The contact pass charges column 0 for an attack, 1 for holding ground, 2 for standing
        // aside and 3 for a member without contact.
        row.columns = {5, 2, 0, 0};
        if (id == 4 || id == 13 || id == 14 || id == 20) {
            row.columns = {7, 2, 0, 0};
        }
        if (id == 29) {
            row.columns = {0, 0, 0, 0};
        }
    }
    // Chain and announcement messages of actions 34-41: 100 + the action id in column 1, 200 + it in column 2.
    for (int id = 34; id <= 41; ++id) {
        // Three entries per action, starting at action 34: action 39 begins at index 15, so its
        // announcement sequence, 239, is at index 17.
        const auto row = static_cast<std::size_t>(3 * (id - 34));
        t.chainActionNumbers[row] = 0;
        t.chainActionNumbers[row + 1] = static_cast<std::uint16_t>(100 + id);
        t.chainActionNumbers[row + 2] = static_cast<std::uint16_t>(200 + id);
    }
    t.bank0Sequence = {1, 4, 6, 7, 255};
    t.defaultSequence = {1, 6, 7, 255};
    t.strikeColumns = {40, 80, 100, 140, 0, 200};
    t.gateBrackets = {64, 10, 128, 20, 255, 30};
    return t;
}

// The tables go in before the state is created, and tables can be filled first because Tables() is
// static and needs no finished fixture.
CombatTest::CombatTest() : tables(Tables()) {
    BattleTables::Install(tables);
    // Tests count draws from index 0 and may switch the battle kind, so both statics are set anew
    // for each test.
    BattleTables::randomIndex = 0;
    BattleTables::battleKind = 5;
    state = std::make_unique<BattleState>();
    BattleSide& a = state->SideOf(RuleSide::A);
    BattleSide& b = state->SideOf(RuleSide::B);
    a.record.leaderId = kNoLeader;
    b.record.leaderId = kNoLeader;
    // Side A stands right of side B and advances toward smaller x.
    a.exitLine = 8;
    a.frontLimit = 200;
    a.frontReset = 192;
    b.exitLine = 200;
    b.frontLimit = 8;
    b.frontReset = 12;
    a.action = 0;
    b.action = 0;
}

CombatTest::~CombatTest() {
    BattleTables::Reset();
}

void CombatTest::Install() {
    BattleTables::Install(tables);
}

// Refills the whole table but leaves randomIndex where it is, so a count of draws carries on.
void CombatTest::FillRandom(int byte) {
    tables.randomTable.fill(static_cast<std::uint8_t>(byte));
    Install();
}

// Appends one group with one formation entry and returns the record indices of its members. All
// counters are read before they grow, so the new group takes the next free places: after a group
// of three, a group of two gets entry.first 3 and indices 3 and 4.
std::vector<int> CombatTest::AddGroup(RuleSide side, std::initializer_list<std::pair<int, int>> positions) {
    BattleSide& s = state->SideOf(side);
    const int group = s.groupCount;
    const int slot = s.slotCount;
    CombatantGroup& g = s.groups.at(static_cast<std::size_t>(group));
    g.slotCount = 1;
    g.slotIndices[0] = slot;
    FormationEntry& entry = s.slots.at(static_cast<std::size_t>(slot));
    // Members are found as a run of liveCount places from first, which holds because records are
    // only ever appended here.
    entry.first = s.recordCount;
    entry.liveCount = 0;
    std::vector<int> indices;
    for (const auto& [x, y] : positions) {
        const int index = s.recordCount;
        CombatantRecord& c = s.combatants.at(static_cast<std::size_t>(index));
        // Puts every field not set below back to its default, including a leaderId written to this
        // record earlier; the side's own leader fields in s.record are not touched.
        c = CombatantRecord{};
        c.slot = slot;
        c.x = x;
        c.y = y;
        c.homeY = y;
        // Hit points and gauges start at their maximum, so tests can work out expected values from
        // 100, 50, 30, 4 and 100.
        c.hp = c.hpMax = 100;
        c.gaugeB = c.gaugeBMax = 50;
        c.gaugeC = c.gaugeCMax = 30;
        c.gaugeD = c.gaugeDMax = 4;
        c.gaugeE = c.gaugeEMax = 100;
        c.attributes = 0xFF;
        c.kind = 1;
        c.facing = side == RuleSide::A ? 1 : 0;
        // Maps each place in the member list to the record of the same number, so both orders
        // agree.
        s.memberIndex.at(static_cast<std::size_t>(index)) = index;
        ++entry.liveCount;
        ++s.recordCount;
        // The side's live count covers all its groups, while entry.liveCount above covers just
        // this one.
        ++s.liveCount;
        indices.push_back(index);
    }
    ++s.groupCount;
    ++s.slotCount;
    return indices;
}

// Links both ways: the side names record 0 as its leader, and record 0 carries the matching leader
// id.
void CombatTest::GiveLeader(RuleSide side) {
    BattleSide& s = state->SideOf(side);
    s.record.leaderId = 0;
    s.record.leaderIndex = 0;
    s.combatants[0].leaderId = 0;
}

}  // namespace ember::test
