// A whole battle's set-up from its record: both armies, side A in both formations, the lines and the terrain.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/rules/battle_table_checks.h"
#include "battle/rules/setup_fixture.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "menu/screens/army/army_screens.h"
#include "storage/file_util.h"

namespace ember {
namespace {

using test::SetUpTest;
using test::TestLayout;
using test::TestRecord;

// Adds one complete battle to the fixture's tables: record 4, with leader 0 on side A and leader
// 47 on side B. Tests may still change the state before they call SetUpBattle.
class BattleSetUp : public SetUpTest {
protected:
    BattleSetUp() {
        // Leader 0 stands in one line in formation 0 (layout 0) and in a line further back in formation 1 (layout 1).
        TestLayout front;
        front.lines = {{2, 1, 2, 14}};
        PutLayout(0, front);
        TestLayout back;
        back.lines = {{6, 1, 6, 14}};
        PutLayout(1, back);
        TestLayout two;
        // One mask for each group, one bit for each entry: the first group owns entry 0 and the
        // second owns entry 1.
        two.groupMasks = {1, 2};
        two.lines = {{1, 2, 1, 6}, {4, 8, 4, 13}};
        two.weights = {1, 1};
        two.fills = {0, 1};
        PutLayout(2, two);  // leader 47's troop
        // Byte 12 picks the terrain map filled below. Bytes 13 to 16 hold the front limits of side
        // B and side A, then their exit lines in the same order. Byte 25 is the unit type of side
        // A's leader, just before the entry count that PutRecord writes into byte 26.
        record.head[12] = 3;
        record.head[13] = 20;
        record.head[14] = 200;
        record.head[15] = 230;
        record.head[16] = 10;
        record.head[21] = 1;
        record.head[22] = 2;
        record.head[23] = 0x40;
        record.head[25] = 20;
        // The leader is one of the first entry's four, so side A has 4 + 3 = 7 combatants, not 8.
        record.sideA = {{1, 4}, {2, 3}};
        record.leaderB = 47;
        record.leaderTypeB = 21;
        record.sideB = {{3, 6}};
        // A map has 128 cells, so map 3 starts at 3 * 128 = 384. The remainder by 13 gives
        // neighbouring cells different values, which would show a map read from the wrong place.
        for (int i = 0; i < 128; ++i) {
            tables.terrainMaps[static_cast<std::size_t>(3 * 128 + i)] = static_cast<std::uint8_t>(i % 13);
        }
        for (int i = 0; i < 48; ++i) {
            tables.variantRows[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 60);
        }
        offset = PutRecord(4, record);
        // The base constructor installed the tables before the layouts, the record and the terrain
        // above were written, so they are installed once more.
        Install();
        state->battleNumber = 4;
    }

    TestRecord record;
    int offset = 0;
};

TEST_F(BattleSetUp, TheRecordGivesTheFieldTheLinesAndBothArmies) {
    state->SetUpBattle();
    EXPECT_EQ(state->roundFlags & 0x180, 0x180) << "a special battle";
    EXPECT_EQ(B().frontLimit, 20);
    EXPECT_EQ(B().frontReset, 24);
    EXPECT_EQ(A().frontLimit, 200);
    EXPECT_EQ(A().frontReset, 192);
    EXPECT_EQ(B().exitLine, 230);
    EXPECT_EQ(A().exitLine, 10);
    // These are entries 3 to 8 of variantRows, each 60 more than its index.
    EXPECT_EQ(state->paletteSlots, (std::array<int, 6>{63, 64, 65, 66, 67, 68}));
    EXPECT_EQ(state->cellGrid[0], 0);
    EXPECT_EQ(state->cellGrid[127], 127 % 13);
    EXPECT_EQ(state->cellCapacity[50], 255);
    EXPECT_EQ(state->battleRecordOffset, offset) << "back at the record's start";
    // Two entries of two bytes and three more bytes, 7 in all. Side B's leader type, count and
    // first entry, at bytes 32, 33 and 34, are then found at 25, 26 and 27 from this offset, just
    // where side A has its own from the record's start.
    EXPECT_EQ(state->sideBRecordOffset, offset + 2 * 2 + 3);

    EXPECT_EQ(A().liveCount, 7);
    EXPECT_EQ(A().recordCount, 7);
    EXPECT_EQ(A().combatants[0].hp, 255) << "the leader";
    EXPECT_EQ(A().combatants[0].gaugeB, 50) << "of the leader's unit type 20";
    EXPECT_EQ(A().combatants[0].graphic, 30) << "the leader's own graphic, which is wide";
    EXPECT_EQ(A().combatants[0].size, 2);
    EXPECT_EQ(A().combatants[1].hp, 128);
    EXPECT_EQ(A().combatants[6].kind, 2);
    // Seven combatants fill records 0 to 6; the first unused one must be marked removed, so that
    // loops over the records pass it by.
    EXPECT_EQ(A().combatants[7].state, combatant_state::kRemoved);
    EXPECT_EQ(A().record.actionList[0], 12);

    // Side B: leader 47 at byte 31, its unit type at 32, its entry count at 33 and its one entry at 34 and 35.
    EXPECT_EQ(B().record.leaderId, 47);
    EXPECT_EQ(B().combatants[0].leaderId, 47);
    EXPECT_EQ(B().liveCount, 6);
    EXPECT_EQ(B().combatants[0].gaugeB, 51);
    EXPECT_EQ(B().combatants[0].graphic, 32);
    EXPECT_EQ(B().groupCount, 2);
    for (int i = 0; i < 6; ++i) {
        const CombatantRecord& c = B().combatants[static_cast<std::size_t>(i)];
        EXPECT_GE(c.x, 20) << "side B starts at its front limit";
        EXPECT_LT(c.x, 20 + 14);
        // The anchor is the place in the formation and x is where the combatant stands now, so
        // moveX is the stretch still to be walked.
        EXPECT_EQ(c.moveX, SignedDistance::Of(c.anchorX - c.x)) << "and walks to its place";
        EXPECT_LE(c.anchorX, 112);
    }
    // Side B's groups keep their centres as they stood, before the march took them back to the front limit.
    const FormationEntry& entry = B().slots[0];
    int sum = 0;
    for (int k = 0; k < entry.liveCount; ++k) {
        // The members are reached through memberIndex: an entry holds only the start and the
        // length of its run, not combatant indices. The sum uses anchors, because x already lies
        // back at the front limit.
        sum += B().combatants[static_cast<std::size_t>(B().memberIndex[static_cast<std::size_t>(entry.first + k)])]
                   .anchorX;
    }
    // Whole-number division drops the remainder, so the expected centre is rounded the same way.
    EXPECT_EQ(B().groups[0].centerX, sum / entry.liveCount);
    EXPECT_EQ(A().barStart, A().barValue);
    EXPECT_EQ(B().barStart, B().barValue);
}

TEST_F(BattleSetUp, SideAKeepsBothFormationsAndTheWayBetweenThem) {
    state->SetUpBattle();
    EXPECT_EQ(state->formationLayout0, 0);
    EXPECT_EQ(state->formationLayout1, 1);
    EXPECT_EQ(A().Tables(), state->formationSnapshot0) << "the battle starts in formation 0";
    for (int k = 0; k < 7; ++k) {
        const CombatantRecord& first = state->formationSnapshot0.combatants[static_cast<std::size_t>(k)];
        const CombatantRecord& second = state->formationSnapshot1.combatants[static_cast<std::size_t>(k)];
        // The layouts' lines stand at grid x 2 and 6, and a grid step is 8 units: (6 - 2) * 8 =
        // 32.
        EXPECT_EQ(second.x - first.x, 32) << "formation 1 stands four grid steps further back";
        // Each snapshot stores the way to the other one. Direction 0 leads toward larger x, from
        // formation 0 to 1, and direction 1 leads back over the same distance.
        EXPECT_EQ(first.moveX, (SignedDistance{0, 32}));
        EXPECT_EQ(second.moveX, (SignedDistance{1, 32}));
        EXPECT_EQ(first.moveY.distance, std::abs(first.homeY - second.homeY));
    }
    EXPECT_EQ(A().combatants[3].moveX, (SignedDistance{0, 32}));

    // A switch restores the snapshot whole; changing the battle after a save leaves the snapshot alone.
    A().combatants[2].hp = 1;
    // The changed hp must make the two differ, which shows that the comparison looks into the
    // combatants and that the snapshot isn't a view of the live side.
    EXPECT_NE(A().Tables(), state->formationSnapshot0);
    state->RestoreFormationA(state->formationSnapshot1);
    EXPECT_EQ(A().Tables(), state->formationSnapshot1);
    // Restoring brings back strength as well as places: the 1 written above is gone.
    EXPECT_EQ(A().combatants[2].hp, 128);
    FormationSnapshot copy;
    state->SaveFormationA(copy);
    A().groups[0].slotIndices[3] = 9;
    EXPECT_EQ(copy, state->formationSnapshot1);
}

TEST_F(BattleSetUp, AFreshResetNeverStartsTheRandomIndexAt255) {
    for (int run = 0; run < 300; ++run) {
        // Both fields are made nonzero before each reset, so the zeros checked after the loop come
        // from the last reset and not from a new state.
        state->workFlags = 5;
        state->messageId = 3;
        state->ResetSetUpCounters();
        ASSERT_GE(BattleTables::randomIndex, 0);
        ASSERT_LE(BattleTables::randomIndex, 254);
    }
    EXPECT_EQ(state->workFlags, 0);
    EXPECT_EQ(state->messageId, 0);
}

void InstallShippedTables() {
    FileUtil::Initialize();
    // The whole file is read and decoded before FileUtil is shut down. Tests that call this are
    // plain TEST cases without the fixture, so they set the battle inputs they depend on
    // themselves and clear the registry at their end.
    BattleTables::Install(BattleTableData::Decode(FileUtil::OpenStream(kBattleTablesFile)->ReadToEnd()));
    FileUtil::Shutdown();
}

/// Every present combatant of the side stands in exactly one run, and every run lies inside the member list.
void ExpectOneRunEach(const BattleSide& side, const std::string& what) {
    // Counts how often each combatant turns up in a run: 0 means it was left out, 2 that two runs
    // share it. The ASSERT checks come before the index they guard is used. A failing one leaves
    // only this function, and the calling test goes on.
    std::vector<int> seen(kCombatantCapacity, 0);
    ASSERT_LE(side.slotCount, kMaxLayoutEntries) << what;
    for (int s = 0; s < side.slotCount; ++s) {
        const FormationEntry& entry = side.slots[static_cast<std::size_t>(s)];
        ASSERT_LE(entry.first + entry.liveCount, kMemberIndexCapacity) << what;
        for (int k = 0; k < entry.liveCount; ++k) {
            const int index = side.memberIndex[static_cast<std::size_t>(entry.first + k)];
            ASSERT_GE(index, 0) << what;
            ASSERT_LT(index, side.liveCount) << what;
            ++seen[static_cast<std::size_t>(index)];
        }
    }
    for (int i = 0; i < side.liveCount; ++i) {
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], 1) << what << ": combatant " << i;
    }
    for (int s = 0; s < side.slotCount; ++s) {
        if (side.slots[static_cast<std::size_t>(s)].liveCount > 0) {
            // A result below groupCount means that a group owns the entry. Entries without members
            // are passed over and need no group.
            EXPECT_LT(BattleState::FindGroupOfSlot(side, s), side.groupCount) << what << ": entry " << s;
        }
    }
}

TEST(ShippedBattle, EveryLeaderInEveryBattleStandsEachCombatantInOneRun) {
    InstallShippedTables();
    const BattleTableData& data = BattleTables::Data();
    std::vector<int> leaders;
    for (int leader = 0; leader < kLeaderCount; ++leader) {
        // A leader takes part when the table check has no complaint and its record isn't blank.
        if (CheckLeader(data, leader).empty() && data.leaders[static_cast<std::size_t>(leader)] != LeaderRecord{}) {
            leaders.push_back(leader);
        }
    }
    // A short list would let the loops below pass while testing next to nothing.
    ASSERT_GT(leaders.size(), 40u);
    for (int battle = 0; battle < kBattleCount; ++battle) {
        // Battles whose offset equals battle 0's read the same record, so that record is run once,
        // as battle 0.
        if (battle > 0 && data.battleRecordOffsets[static_cast<std::size_t>(battle)] == data.battleRecordOffsets[0]) {
            continue;
        }
        for (const int leader : leaders) {
            for (const int index : {0, 77, 201}) {
                BattleTables::leaderIdA = leader;
                // The index decides where the rolls start, so three values try different set-ups
                // of the same battle. The static inputs are written anew for each run, because
                // they live outside the BattleState.
                BattleTables::randomIndex = index;
                BattleTables::carryCountsA = {5, 4, 3, 2, 1};
                BattleState state;
                state.battleNumber = battle;
                state.SetUpBattle();
                const std::string what = fmt::format("battle {}, leader {}, index {}", battle, leader, index);
                ExpectOneRunEach(state.SideOf(RuleSide::A), what + ", side A");
                ExpectOneRunEach(state.SideOf(RuleSide::B), what + ", side B");
                // Set-up leaves side A in formation 0, so the other formation has to be restored
                // before its runs can be checked.
                state.RestoreFormationA(state.formationSnapshot1);
                ExpectOneRunEach(state.SideOf(RuleSide::A), what + ", formation 1");
            }
        }
    }
    GameMain::ClearRegistry();
}

TEST(ShippedBattle, TheFirstBattleStandsBothArmiesWithTheirAuthoredCounts) {
    InstallShippedTables();
    BattleTables::leaderIdA = 0;
    BattleTables::battleKind = 5;
    BattleTables::randomIndex = 0;
    BattleState state;
    // battleModes holds three bytes for each battle kind, the first being the battle record. Kind
    // 5 therefore reads index 15.
    state.battleNumber = BattleTables::Data().battleModes[3 * 5];
    state.SetUpBattle();
    const BattleSide& a = state.SideOf(RuleSide::A);
    const BattleSide& b = state.SideOf(RuleSide::B);
    EXPECT_EQ(a.liveCount, 24);
    EXPECT_EQ(b.liveCount, 26);
    EXPECT_EQ(a.combatants[0].hp, 255);
    EXPECT_EQ(b.combatants[0].hp, 255);
    for (int i = 1; i < 24; ++i) {
        EXPECT_EQ(a.combatants[static_cast<std::size_t>(i)].hp, 128) << i;
    }
    EXPECT_EQ(a.record.actionList, (std::array<int, 8>{12, 6, 2, 4, 13, 14, 1, 37}));
    EXPECT_EQ(b.record.actionList[0], 12);
    for (int i = 0; i < 26; ++i) {
        const CombatantRecord& c = b.combatants[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.moveX.direction, 0) << "side B marches in from the left";
        // Strictly smaller: every one of side B still has some way to go, with none starting on
        // its place.
        EXPECT_LT(c.x, c.anchorX);
    }
    ExpectOneRunEach(a, "side A");
    ExpectOneRunEach(b, "side B");
    GameMain::ClearRegistry();
}

TEST(ShippedBattle, ASecondBattleStartsWithExactlyTheSurvivorsOfTheFirst) {
    InstallShippedTables();
    BattleTables::leaderIdA = 0;
    BattleTables::randomIndex = 3;
    BattleState first;
    first.battleNumber = BattleTables::Data().battleModes[3 * 5];
    first.SetUpBattle();
    ASSERT_EQ(first.SideOf(RuleSide::A).liveCount, 24);
    // Entry 0 made records 0-9 (the leader is record 0), entry 1 records 10-17 and entry 2 records 18-23.
    for (const int fallen : {3, 4, 5, 10, 11, 18, 19, 20, 21, 22, 23}) {
        // Of the 10, 8 and 6 combatants in the three entries, 3, 2 and 6 are removed, which leaves
        // 7, 6 and 0.
        first.RemoveCombatantA(fallen);
    }
    // The survivors go into the static carryCountsA. That is the link to the next battle, since
    // the second BattleState knows nothing of the first.
    first.CountSurvivors();
    EXPECT_EQ(BattleTables::carryCountsA, (std::array<int, 5>{7, 6, 0, 0, 0}));

    BattleState second;
    second.battleNumber = BattleTables::Data().battleModes[3 * 6];
    // With the same record twice, the test couldn't tell carried troops from the second battle's
    // own entries.
    ASSERT_NE(second.battleNumber, first.battleNumber);
    second.SetUpBattle();
    std::array<int, 5> perEntry{};
    const BattleSide& next = second.SideOf(RuleSide::A);
    for (int i = 0; i < next.liveCount; ++i) {
        // at() throws on an entry number outside 0 to 4 instead of counting into foreign memory.
        ++perEntry.at(static_cast<std::size_t>(next.combatants[static_cast<std::size_t>(i)].entryNumber));
    }
    // Entry 2 was wiped out and stays empty, while entry 3 brings its own four: 7 + 6 + 4 = 17.
    EXPECT_EQ(perEntry, (std::array<int, 5>{7, 6, 0, 4, 0})) << "and the four of its own last entry";
    EXPECT_EQ(next.liveCount, 17);
    GameMain::ClearRegistry();
}

// The first number is a leader id, the other two are battle kinds.
constexpr int kCommandersCompany = 4;
constexpr int kReedCauseway = 7;
constexpr int kBeaconRoad = 21;

/// The battle record that a listed battle of that kind plays.
int BattleOfKind(int kind) {
    return BattleTables::Data().battleModes[static_cast<std::size_t>(3 * kind)];
}

/// Where the commander's company stands at the start of the causeway when it takes that formation first.
std::vector<std::pair<int, int>> PlacesInFormation(int formation) {
    ProgressRecord& progress = GameMain::Progress();
    // The cursor names the formation the battle starts in and the count names the second one.
    // Taking the next formation, with the last wrapping round to 0, keeps the two different. Both
    // must be set before SetUpBattle reads them.
    progress._commandCursor = formation;
    progress._commandCount = (formation + 1) % MenuScreenId47::kFormations;
    BattleTables::leaderIdA = kCommandersCompany;
    BattleTables::battleKind = kReedCauseway;
    // The index is the same for every formation, so a difference between the places comes from the
    // formation and not from the rolls.
    BattleTables::randomIndex = 0;
    BattleState state;
    state.battleNumber = BattleOfKind(kReedCauseway);
    state.SetUpBattle();
    const BattleSide& a = state.SideOf(RuleSide::A);
    std::vector<std::pair<int, int>> places;
    for (int i = 0; i < a.liveCount; ++i) {
        const CombatantRecord& c = a.combatants[static_cast<std::size_t>(i)];
        places.emplace_back(c.x, c.y);
    }
    return places;
}

/// How far, on average, a combatant of one army stands from the nearest of the other, taken the worse way round.
double MeanMismatch(const std::vector<std::pair<int, int>>& one, const std::vector<std::pair<int, int>>& other) {
    // One direction alone can hide a difference. With one = {(0,0)} and other = {(0,0), (20,0)},
    // the way from one to other gives 0, the way back gives (0 + 20) / 2 = 10, and the result is
    // 10.
    const auto oneWay = [](const auto& from, const auto& to) {
        double sum = 0.0;
        for (const auto& [x, y] : from) {
            double nearest = std::numeric_limits<double>::max();
            for (const auto& [u, v] : to) {
                nearest = std::min(nearest, std::hypot(static_cast<double>(x - u), static_cast<double>(y - v)));
            }
            sum += nearest;
        }
        // An empty starting list gives 0 rather than a division by zero. An empty target list
        // leaves the nearest distance at the largest double.
        return sum / static_cast<double>(std::max<std::size_t>(from.size(), 1));
    };
    return std::max(oneWay(one, other), oneWay(other, one));
}

TEST(ShippedBattle, EachFormationOfThePlayersArmyStandsItInAShapeOfItsOwn) {
    InstallShippedTables();
    std::vector<std::vector<std::pair<int, int>>> shapes;
    for (int formation = 0; formation < MenuScreenId47::kFormations; ++formation) {
        shapes.push_back(PlacesInFormation(formation));
        // Full lists are needed before the comparison, because an empty one would yield a huge
        // mismatch and pass.
        ASSERT_EQ(shapes.back().size(), 24u) << "formation " << formation;
    }
    // A step of the grid, a figure's width on the screen: two formations whose combatants stand nearer on average to
    // places of the other look alike to a player.
    constexpr double kPlainlyApart = 8.0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // Starting at i + 1 compares each pair once; MeanMismatch gives the same result either way
        // round.
        for (std::size_t j = i + 1; j < shapes.size(); ++j) {
            EXPECT_GE(MeanMismatch(shapes[i], shapes[j]), kPlainlyApart) << "formations " << i << " and " << j;
        }
    }
    GameMain::ClearRegistry();
}

TEST(ShippedBattle, TheCommandersFoesStandInLayoutsThatNoFormationOfHisTakes) {
    InstallShippedTables();
    for (const int kind : {kReedCauseway, kBeaconRoad}) {
        for (const int index : {0, 77, 201}) {
            BattleTables::leaderIdA = kCommandersCompany;
            BattleTables::battleKind = kind;
            BattleTables::randomIndex = index;
            BattleState state;
            state.battleNumber = BattleOfKind(kind);
            state.SetUpBattle();
            // Layout ids below kFormations count as the player's formations here, so side B's id
            // has to be that number or higher.
            EXPECT_GE(state.SideOf(RuleSide::B).record.layoutId, MenuScreenId47::kFormations)
                << "kind " << kind << ", index " << index << ": reshaping a formation would move the foe";
        }
    }
    GameMain::ClearRegistry();
}

}  // namespace
}  // namespace ember

namespace ember {
namespace {

/// The combatant indices of the members of one group, gathered before any of them is removed.
std::vector<int> MembersOfGroup(const BattleSide& side, int group) {
    std::vector<int> members;
    const CombatantGroup& g = side.groups[static_cast<std::size_t>(group)];
    for (int j = 0; j < g.slotCount; ++j) {
        // A group lists entry numbers, an entry marks a run in memberIndex, and the run yields the
        // combatant indices. Group and entry numbers can't be used as combatant indices directly.
        const FormationEntry& entry = side.slots[static_cast<std::size_t>(g.slotIndices[static_cast<std::size_t>(j)])];
        for (int k = 0; k < entry.liveCount; ++k) {
            members.push_back(side.memberIndex[static_cast<std::size_t>(entry.first + k)]);
        }
    }
    return members;
}

TEST(ShippedBattle, ABeatenGroupsSideNeverSeesItsBarFillAgainWithTheNextGroup) {
    InstallShippedTables();
    BattleTables::leaderIdA = kCommandersCompany;
    BattleTables::battleKind = kReedCauseway;
    BattleTables::randomIndex = 0;
    BattleState state;
    state.battleNumber = BattleOfKind(kReedCauseway);
    state.SetUpBattle();
    BattleSide& host = state.SideOf(RuleSide::B);
    // With a single group the bar would be empty once it fell, and the check for a reading above 0
    // further down couldn't hold.
    ASSERT_GE(host.groupCount, 2) << "the tide-host comes in more than one group";
    ASSERT_GT(host.barStart, 0);

    // The host's first group loses heart, one member after the other, and then every one of them falls; the bar
    // only ever sinks, and once the group is gone it still shows the groups behind it.
    std::vector<int> readings{host.barStart};
    const std::vector<int> front = MembersOfGroup(host, 0);
    for (const int member : front) {
        host.combatants[static_cast<std::size_t>(member)].gaugeE = 0;
        // Rating works out barValue from the present gauges, so it has to run after each change
        // and before the bar is read.
        state.RateSideB();
        readings.push_back(host.barValue);
    }
    const int groupsBefore = host.groupCount;
    for (const int member : front) {
        state.RemoveCombatantB(member);
    }
    // Removing the members leaves the group itself in place until the compacting step, which
    // lowers groupCount. Rating comes last, so that it sees only the groups that remain.
    state.CompactGroupsB();
    ASSERT_EQ(host.groupCount, groupsBefore - 1);
    state.RateSideB();
    readings.push_back(host.barValue);
    for (std::size_t i = 1; i < readings.size(); ++i) {
        // Equal readings are allowed, since one member's loss may be too small to show. The check
        // after the loop demands a real drop over the whole run.
        EXPECT_LE(readings[i], readings[i - 1]) << "reading " << i;
    }
    EXPECT_LT(readings.back(), host.barStart);
    EXPECT_GT(readings.back(), 0) << "the groups behind it still stand";

    // Every group beaten: an empty bar.
    while (host.groupCount > 0) {
        // The list is built once, before the first removal, so the removals can't disturb the
        // loop. Group 0 is right on each pass because compacting moves the next group to the
        // front; the outer loop ends through the same step.
        for (const int member : MembersOfGroup(host, 0)) {
            state.RemoveCombatantB(member);
        }
        state.CompactGroupsB();
        state.RateSideB();
        EXPECT_LE(host.barValue, readings.back());
        readings.push_back(host.barValue);
    }
    EXPECT_EQ(host.barValue, 0);
    GameMain::ClearRegistry();
}

}  // namespace
}  // namespace ember

namespace ember {
namespace {

/// The first pair of combatants, one of each side, whose boxes touch where they stand once side B's march in has
/// ended on its places: armies that start so stand among each other and fight before any order. Empty when none do.
std::string FirstPairInContact(const BattleState& state) {
    const BattleSide& ours = state.SideOf(RuleSide::A);
    const BattleSide& foes = state.SideOf(RuleSide::B);
    for (int i = 0; i < ours.recordCount; ++i) {
        const CombatantRecord& a = ours.combatants[static_cast<std::size_t>(i)];
        for (int j = 0; j < foes.recordCount; ++j) {
            const CombatantRecord& b = foes.combatants[static_cast<std::size_t>(j)];
            // Side A is taken at x, side B at its anchor: right after set-up side B still stands
            // near its front limit, and its x would tell nothing about where it ends up. Removed
            // records are left out, as recordCount may include them.
            if (!a.IsRemoved() && !b.IsRemoved() &&
                BattleState::BoxesOverlap(a.x, a.y, a.size, b.anchorX, b.anchorY, b.size, 1) > 0) {
                return fmt::format("ours {} at ({}, {}) and theirs {} at ({}, {})", i, a.x, a.y, j, b.anchorX,
                                   b.anchorY);
            }
        }
    }
    // An empty string stands for no contact, so the caller compares with "" and a failure prints
    // the pair and both places.
    return {};
}

TEST(ShippedBattle, EveryStoryBattleStandsTheTwoArmiesApart) {
    InstallShippedTables();
    constexpr int kWardens = 0;
    constexpr int kGravelPass = 5;
    // Each battle with the formations that the story brings to it: the wardens' own at Gravel Pass, the commander's
    // first and the causeway's prize on the causeway and on the cape road.
    struct Story {
        int kind;
        int leader;
        int first;
        int second;
    };
    for (const Story& story : {Story{kGravelPass, kWardens, 0, 2}, Story{kReedCauseway, kCommandersCompany, 0, 6},
                               Story{kBeaconRoad, kCommandersCompany, 0, 10}}) {
        // Runs through every index that a fresh set-up can start with, 0 to 254, since a roll may
        // move combatants into contact at just one of them.
        for (int index = 0; index < 255; ++index) {
            ProgressRecord& progress = GameMain::Progress();
            // The story's two formations go in as cursor and count, in the same roles as in
            // PlacesInFormation.
            progress._commandCursor = story.first;
            progress._commandCount = story.second;
            BattleTables::leaderIdA = story.leader;
            BattleTables::battleKind = story.kind;
            BattleTables::randomIndex = index;
            BattleState state;
            state.battleNumber = BattleOfKind(story.kind);
            state.SetUpBattle();
            for (const FormationSnapshot* shape : {&state.formationSnapshot0, &state.formationSnapshot1}) {
                // Only side A changes between the two passes; side B keeps its anchors, so both
                // formations are measured against the same foe.
                state.RestoreFormationA(*shape);
                EXPECT_EQ(FirstPairInContact(state), "") << "kind " << story.kind << ", index " << index;
            }
        }
    }
    GameMain::ClearRegistry();
}

}  // namespace
}  // namespace ember
