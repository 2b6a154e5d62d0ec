// How an army is made and laid out: combatants from the record's entries, side records from leaders and troops, the
// shares of the formation entries, the fills, the leader's place, the groups' compaction and the side bars.

#include <gtest/gtest.h>

#include "battle/rules/setup_fixture.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

using test::SetUpTest;
using test::TestLayout;
using test::TestRecord;

std::vector<int> LiveCounts(const BattleSide& side) {
    std::vector<int> counts;
    for (int s = 0; s < side.slotCount; ++s) {
        counts.push_back(side.slots[static_cast<std::size_t>(s)].liveCount);
    }
    return counts;
}

// Reads one entry more than LiveCounts, because the entry after the last holds the place where the
// runs end: 10 members shared as 8 and 2 give 0, 8, 10. slots therefore needs room for slotCount +
// 1 entries.
std::vector<int> Firsts(const BattleSide& side) {
    std::vector<int> firsts;
    for (int s = 0; s <= side.slotCount; ++s) {
        firsts.push_back(side.slots[static_cast<std::size_t>(s)].first);
    }
    return firsts;
}

// Gives each weight an entry, all of them in a single group with fill 0, which ranks by attack.
// The leader value is the leader's entry plus 16 times its placement mode.
TestLayout Weighted(std::vector<int> weights, int leader = 0) {
    TestLayout layout;
    layout.leader = leader;
    // Sets one low bit for each entry: three weights give (1 << 3) - 1 = 7, entries 0 to 2.
    layout.groupMasks = {(1 << weights.size()) - 1};
    layout.lines.assign(weights.size(), {1, 1, 1, 14});
    layout.fills.assign(weights.size(), 0);
    // Moved last, because the lines above still need the size of weights.
    layout.weights = std::move(weights);
    return layout;
}

struct ShareCase {
    std::vector<int> weights;
    int combatants;
    std::vector<int> counts;
    std::vector<int> firsts;
};

// An entry gets combatants * weight / sum of weights, rounded down, but at least one while there
// are any left. The rest goes to the heaviest entry, the later one on a tie. Weights 3, 1 with 10
// give 7 and 2, and the spare one makes 8; weights 2, 2 with 7 give 3 and 3, then 4 for the
// second.
TEST_F(SetUpTest, CombatantsAreSharedOutByWeightWithTheRestToTheHeaviestEntry) {
    const std::vector<ShareCase> cases = {
        {{3, 1}, 10, {8, 2}, {0, 8, 10}}, {{1, 1, 2}, 10, {2, 2, 6}, {0, 2, 4, 10}},
        {{0, 0}, 5, {1, 4}, {0, 1, 5}},   {{1, 1, 1, 1}, 3, {1, 1, 1, 0}, {0, 1, 2, 3, 4}},
        {{2, 2}, 7, {3, 4}, {0, 3, 7}},   {{1, 1}, 0, {0, 0}, {0, 1, 2}},
    };
    // Two weights of 0 still get one each, and the spare 3 of 5 go to the later entry. An entry
    // with nobody keeps one place in the member list, so two empty entries start at 0 and 1 and
    // end at 2.
    for (const ShareCase& c : cases) {
        PutLayout(3, Weighted(c.weights));  // the layout of the troop of a side without a leader
        Install();
        Unassigned(A(), c.combatants);
        // 0 asks for the first formation. walkCount is also a work value that other steps
        // overwrite, so it is set before each layout.
        state->walkCount = 0;
        state->LayOutSideA();
        EXPECT_EQ(LiveCounts(A()), c.counts) << c.combatants;
        EXPECT_EQ(Firsts(A()), c.firsts) << c.combatants;
    }
}

// Bit n of a mask names entry n: 0x8001 gives entries 0 and 15, 0x0006 gives 1 and 2. Groups in
// use are reset, which clears the exitedCount seeded below, while group 2 lies past the two masks
// and keeps its 7.
TEST_F(SetUpTest, AGroupsMaskNamesItsEntriesFromBitZeroUpAndGroupsPastTheCountStayAsTheyWere) {
    TestLayout layout = Weighted({1, 1, 1});
    layout.groupMasks = {0x8001, 0x0006};
    PutLayout(3, layout);
    Install();
    Unassigned(A(), 3);
    A().groups[0].exitedCount = 4;
    A().groups[2].slotCount = 7;
    state->walkCount = 0;
    state->LayOutSideA();
    EXPECT_EQ(A().groupCount, 2);
    EXPECT_EQ(A().groups[0].slotCount, 2);
    EXPECT_EQ(A().groups[0].slotIndices[0], 0);
    EXPECT_EQ(A().groups[0].slotIndices[1], 15) << "the mask's high bit";
    EXPECT_EQ(A().groups[0].exitedCount, 0);
    EXPECT_EQ(A().groups[1].slotCount, 2);
    EXPECT_EQ(A().groups[1].slotIndices[0], 1);
    EXPECT_EQ(A().groups[1].slotIndices[1], 2);
    EXPECT_EQ(A().groups[2].slotCount, 7);
}

// Entries fill in order from those still unassigned, fill 1 by gaugeC and fill 0 by gaugeB. Entry
// 0 takes records 2 and 1 at 20 each and leaves record 3, with its gaugeB of 50, to entry 1.
TEST_F(SetUpTest, EachEntryTakesTheStrongestInItsOwnGaugeAndTiesGoToTheLaterRecord) {
    TestLayout layout = Weighted({1, 1});
    layout.fills = {1, 0};
    PutLayout(3, layout);
    Install();
    Unassigned(A(), 4);
    A().combatants[0].gaugeC = 9;
    A().combatants[1].gaugeC = 20;
    A().combatants[2].gaugeC = 20;
    A().combatants[3].gaugeC = 5;
    A().combatants[3].gaugeB = 50;
    state->walkCount = 0;
    state->LayOutSideA();
    EXPECT_EQ(A().memberIndex[0], 2) << "equal defence: the later record first";
    EXPECT_EQ(A().memberIndex[1], 1);
    EXPECT_EQ(A().memberIndex[2], 3) << "entry 1 takes the strongest attack left";
    EXPECT_EQ(A().memberIndex[3], 0);
    EXPECT_EQ(A().combatants[2].slot, 0);
    EXPECT_EQ(A().combatants[0].slot, 1);
}

// The entry wants three places from position 5, but only record 2 qualifies. Its live count has to
// drop from 3 to 1, or positions 6 and 7 would be read as members; 33 shows that they were not
// written.
TEST_F(SetUpTest, AFillThatFindsNobodyHoldsOnlyWhomItPlaced) {
    // Side B takes its gauges unclamped; a unit whose attack is below 0 is never picked for an attack fill.
    Unassigned(B(), 3);
    B().combatants[0].gaugeB = -4;
    B().combatants[1].gaugeB = -1;
    B().combatants[2].gaugeB = 6;
    B().slots[0] = FormationEntry{5, 3};
    B().memberIndex.fill(33);
    state->workAmount = 3;
    state->FillSlotB(0, 0);
    EXPECT_EQ(B().memberIndex[5], 2);
    EXPECT_EQ(B().memberIndex[6], 33) << "the places it could not fill are not part of its run";
    EXPECT_EQ(B().slots[0].liveCount, 1);
    EXPECT_EQ(B().combatants[0].slot, kUnassignedSlot);
}

// Mode 0 is the middle, 1 the front and 2 the end; run is the expected memberIndex from position
// 0.
struct PlacementCase {
    int mode;
    std::vector<int> run;  // the leader is record 0
};

// On equal gauges the later record is picked first, so the others line up as 4, 3, 2, 1 and the
// leader goes in among them: at index 5 / 2 = 2 for mode 0, at 0 for mode 1, at 4 for mode 2.
TEST_F(SetUpTest, TheLeaderStandsInTheMiddleAtTheFrontOrAtTheEndOfItsEntry) {
    // An entry of the leader alone holds it at its first place whatever the mode.
    for (const PlacementCase& c : std::vector<PlacementCase>{
             {0, {4, 3, 0, 2, 1}}, {1, {0, 4, 3, 2, 1}}, {2, {4, 3, 2, 1, 0}}, {0, {0}}, {1, {0}}, {2, {0}}}) {
        PutLayout(3, Weighted({1}, 16 * c.mode));
        Install();
        Unassigned(A(), static_cast<int>(c.run.size()));
        A().memberIndex.fill(33);
        A().record.leaderId = 0;
        A().record.kind = 0;
        A().record.leaderIndex = 0;
        A().record.leaderMember = 0;
        state->walkCount = 0;
        // Leader 0's troop stands in layout 0: give it this one too.
        PutLayout(0, Weighted({1}, 16 * c.mode));
        Install();
        state->LayOutSideA();
        const auto n = static_cast<int>(c.run.size());
        EXPECT_EQ(A().slots[0].liveCount, n);
        EXPECT_EQ(std::vector<int>(A().memberIndex.begin(), A().memberIndex.begin() + n), c.run) << c.mode;
        EXPECT_EQ(A().combatants[0].slot, 0);
    }
}

// Three combatants over four equal weights come to 1, 1, 1, 0, which leaves the leader's entry 3
// empty. Entry 0 gives up its one member for the leader, so the total stays 3.
TEST_F(SetUpTest, ALeaderWhoseEntryGotNobodyTakesAPlaceFromEntryZero) {
    TestLayout layout = Weighted({1, 1, 1, 1}, 3);
    PutLayout(0, layout);
    Install();
    Unassigned(A(), 3);
    A().record.leaderId = 0;
    A().record.kind = 0;
    state->walkCount = 0;
    state->LayOutSideA();
    EXPECT_EQ(LiveCounts(A()), (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(A().memberIndex[3], 0) << "the leader stands alone in entry 3";
    EXPECT_EQ(A().slots[3].first, 3) << "entry 0 still takes a place";
}

// In an entry's count, 0x80 takes the number from carryCountsA instead of the low bits, and 0x40
// makes the type depend on its battle counter. So 0x45 is 5 conditional units, 0x80 the carried 0,
// and 0xC3 the carried 2, not 3. With the two single units that makes 5 + 0 + 2 + 1 + 1 = 9.
TEST_F(SetUpTest, EntriesMakeTheirCombatantsWithCarriedAndConditionalCounts) {
    TestRecord record;
    record.sideA = {{5, 0x45}, {6, 0x80}, {7, 0xC3}, {30, 1}, {29, 1}};
    tables.unitTypes[30].graphic = 30;
    tables.unitTypes[29].graphic = 29;
    state->battleRecordOffset = PutRecord(0, record);
    Install();
    BattleTables::carryCountsA = {9, 0, 2, 0, 0};
    GameMain::Progress()._battleCounters[5] = 1;
    A().combatants.fill(CombatantRecord{});
    // The number of entries to read, not of combatants.
    state->workAmount = 5;
    state->CreateCombatants(0);
    EXPECT_EQ(state->walkCount, 9);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(A().combatants[static_cast<std::size_t>(i)].kind, 5) << "type 5 is available";
    }
    EXPECT_EQ(A().combatants[5].kind, 0) << "a carried count of 0 makes nobody; type 7 is not available";
    EXPECT_EQ(A().combatants[5].entryNumber, 2);
    EXPECT_EQ(A().combatants[6].kind, 0);
    EXPECT_EQ(A().combatants[7].graphic, 30);
    EXPECT_EQ(A().combatants[7].size, 2) << "graphic 30 is wide";
    EXPECT_EQ(A().combatants[8].size, 0) << "graphic 29 is not";
    EXPECT_EQ(A().combatants[0].hp, 128);
    EXPECT_EQ(A().combatants[0].animPeriod, 4);
    EXPECT_EQ(A().combatants[0].frameCount, 4);

    // A conditional type whose counter is 0 still makes its combatants, but as kind 0.
    GameMain::Progress()._battleCounters[5] = 0;
    state->CreateCombatants(0);
    EXPECT_EQ(A().combatants[0].kind, 0);
}

// For side A a base of -7 is raised to 0, and 250 plus the kind's defence is cut at 255. Side B
// gets both as they stand, so code that reads its gauges has to cope with negatives.
TEST_F(SetUpTest, SideAGetsTheBattleKindsDefenceAndClampedGaugesSideBTheTablesValues) {
    tables.unitTypes[9].gaugeBBase = -7;
    tables.unitTypes[9].gaugeCBase = 250;
    TestRecord record;
    record.sideA = {{9, 2}};
    record.sideB = {{9, 2}};
    const int offset = PutRecord(0, record);
    Install();
    BattleTables::battleKind = 19;
    state->battleRecordOffset = offset;
    state->workAmount = 1;
    state->CreateCombatants(0);
    // CreateCombatants reads from battleRecordOffset, so the offset has to move past side A's
    // entry before the call for side B.
    state->battleRecordOffset = offset + 2 + 3;
    state->CreateCombatants(1);
    EXPECT_EQ(A().combatants[1].gaugeB, 0);
    EXPECT_EQ(A().combatants[1].gaugeC, 255);
    EXPECT_EQ(A().combatants[1].gaugeCMax, 255);
    EXPECT_EQ(B().combatants[1].gaugeB, -7);
    EXPECT_EQ(B().combatants[1].gaugeC, 250);

    // The leader's type overwrites strength and gauges of combatant 0 but not its kind.
    state->ApplyLeaderType(20, 0);
    EXPECT_EQ(A().combatants[0].hp, 255);
    EXPECT_EQ(A().combatants[0].gaugeB, 50);
    EXPECT_EQ(A().combatants[0].kind, 9) << "the leader keeps the kind of its entry";
}

// Here _commandCursor holds the layout of formation A and _commandCount that of formation B, with
// -1 for none. walkCount chooses between them, 0 for A and 1 for B.
TEST_F(SetUpTest, ThePlayersArmyTakesItsFormationsAndOrdersFromTheProgressRecord) {
    TestRecord record;
    state->battleRecordOffset = PutRecord(0, record);
    Install();
    ProgressRecord& progress = GameMain::Progress();
    progress._commandCursor = 2;
    progress._commandCount = -1;
    progress._commandList = {};
    progress._commandList[0] = 12;
    progress._commandList[1] = 4;
    A().record.leaderId = 4;
    A().record.kind = 4;
    state->formationPattern1 = 0;
    state->walkCount = 0;
    state->SetUpSideRecordA();
    EXPECT_EQ(A().record.layoutId, 2);
    EXPECT_EQ(A().record.actionList, (std::array<int, 8>{12, 4, 255, 255, 255, 255, 255, 255}))
        << "the record's empty places become the battle's";
    EXPECT_EQ(A().record.actionUses[0], 255);
    EXPECT_EQ(A().record.actionUses[1], 1);
    EXPECT_EQ(A().record.actionUses[2], 0);
    EXPECT_EQ(state->formationPattern1, 255) << "no second formation to offer";
    state->walkCount = 1;
    state->SetUpSideRecordA();
    EXPECT_EQ(A().record.layoutId, 2) << "formation B is none: formation A's layout";

    // Layout 40 cannot be found, so formation A's layout 2 serves again, yet formationPattern1
    // stays 0: the 255 is written for -1, not for an unknown number.
    progress._commandCount = 40;
    state->formationPattern1 = 0;
    state->SetUpSideRecordA();
    EXPECT_EQ(A().record.layoutId, 2);
    EXPECT_EQ(state->formationPattern1, 0) << "an unknown layout is not none";
    progress._commandCount = 7;
    state->SetUpSideRecordA();
    EXPECT_EQ(A().record.layoutId, 7);

    // Battle kind 16 together with progress value 202 adds order 23, with 2 uses.
    BattleTables::battleKind = 16;
    progress._progressValues[202] = 1;
    state->SetUpSideRecordA();
    EXPECT_EQ(A().record.actionList, (std::array<int, 8>{12, 4, 23, 255, 255, 255, 255, 255}))
        << "the first empty place gets order 23, and the list stops there";
    EXPECT_EQ(A().record.actionUses[2], 2);
}

// The 255 in fields[7] says that leader 0 has no second troop. walkCount 1 asks for it all the
// same, and pattern 0 with layout 0 is the answer.
TEST_F(SetUpTest, ATroopWithoutASecondFormationUsesItsFirstForBoth) {
    tables.leaders[0].fields[7] = 255;
    TestRecord record;
    record.head[23] = 0x80;
    record.head[24] = 45;
    state->battleRecordOffset = PutRecord(0, record);
    Install();
    A().record.leaderId = 0;
    state->walkCount = 1;
    state->SetUpSideRecordA();
    EXPECT_EQ(state->formationPattern1, 255);
    EXPECT_EQ(A().record.patternNumber1, 0);
    EXPECT_EQ(A().record.layoutId, 0);
    EXPECT_EQ(A().record.actionList[0], 12);
    EXPECT_EQ(A().record.leaderGraphic, 32) << "an override past the 40 appearances";
    EXPECT_EQ(A().record.fallMessage, 220);
}

// Order 24 is added in kinds 18 to 20 when progress value 203 is set. Kinds 17 and 21 lie just
// outside the range, and kind 19 with value 0 fails the condition inside it. The flags of 48 are 3
// * 16, and 3 is the use count expected.
TEST_F(SetUpTest, InTheLastThreeKindsATroopsFirstEmptyPlaceTakesOrder24OnceTheStoryAllowsIt) {
    tables.actionParams[24].flags = 48;
    TestRecord record;
    state->battleRecordOffset = PutRecord(0, record);
    Install();
    ProgressRecord& progress = GameMain::Progress();
    struct Case {
        int kind;
        int storyValue;
        std::array<int, 8> list;
    };
    const std::array<int, 8> asBuilt = {12, 6, 2, 4, 5, 255, 255, 255};
    for (const Case& c : {Case{18, 1, {12, 6, 2, 4, 5, 24, 255, 255}}, Case{20, 1, {12, 6, 2, 4, 5, 24, 255, 255}},
                          Case{17, 1, asBuilt}, Case{21, 1, asBuilt}, Case{19, 0, asBuilt}}) {
        BattleTables::battleKind = c.kind;
        progress._progressValues[203] = c.storyValue;
        A().record.leaderId = 0;
        state->walkCount = 0;
        state->SetUpSideRecordA();
        EXPECT_EQ(A().record.actionList, c.list) << "kind " << c.kind << ", value " << c.storyValue;
        EXPECT_EQ(A().record.actionUses[5], c.list[5] == 24 ? 3 : 0) << "kind " << c.kind;
    }
}

// The troop's first action is 3, yet side B's list opens with 12. The change has to be made in the
// side's own record, since a write to the shared troopPatterns would reach side A too.
TEST_F(SetUpTest, SideBRollsItsTroopAndOpensWithTheAdvanceWithoutChangingTheSharedTroop) {
    TestRecord record;
    state->battleRecordOffset = PutRecord(0, record);
    tables.randomTable[0] = 60;
    Install();
    B().record.leaderId = 48;
    state->SetUpSideRecordB();
    EXPECT_EQ(B().record.patternNumber1, 3) << "a roll of 60 takes the second troop, which is none: the first";
    EXPECT_EQ(B().record.layoutId, 3);
    EXPECT_EQ(B().record.attackRollLimit, 11);
    EXPECT_EQ(B().record.actionList, (std::array<int, 8>{12, 9, 2, 255, 255, 255, 255, 255}));
    EXPECT_EQ(B().record.actionUses[0], 255);
    EXPECT_EQ(BattleTables::Data().troopPatterns[3].actions[0], 3) << "side A meets the troop as it was built";
}

// CompactGroupsA drops a group that has no live member or whose noted losses cover its members,
// and gives the reason in workFlags: 1 for empty, 2 for all exited, 4 for exited and passed
// together.
TEST_F(SetUpTest, SpentGroupsAreTakenOutAndTheRestCloseUp) {
    BattleSide& a = A();
    const auto groups = [&](std::vector<std::vector<int>> lists) {
        a.groupCount = static_cast<int>(lists.size());
        for (std::size_t g = 0; g < lists.size(); ++g) {
            a.groups[g] = CombatantGroup{};
            a.groups[g].slotCount = static_cast<int>(lists[g].size());
            std::copy(lists[g].begin(), lists[g].end(), a.groups[g].slotIndices.begin());
            // A tag with the group's starting number, which shows later which group moved where.
            a.groups[g].centerX = static_cast<int>(g);
        }
    };
    for (int s = 0; s < 6; ++s) {
        a.slots[static_cast<std::size_t>(s)].liveCount = s == 2 || s == 3 ? 0 : 2;
    }
    groups({{0, 1}, {2, 3}, {4}});
    state->CompactGroupsA();
    EXPECT_EQ(state->workFlags, 1);
    EXPECT_EQ(a.groupCount, 2);
    EXPECT_EQ(a.groups[1].slotIndices[0], 4) << "the third group moved into the second place";
    EXPECT_EQ(a.groups[1].centerX, 2);

    // When group 0 goes, the next slides into place 0 and must be checked there; an index that
    // simply moved on would leave group {3} in. The survivor also sheds its empty entry 2, so {0,
    // 2} becomes {0}.
    groups({{2}, {3}, {0, 2}});
    state->CompactGroupsA();
    EXPECT_EQ(a.groupCount, 1) << "the group moved into place 0 is looked at in the same call";
    EXPECT_EQ(a.groups[0].slotCount, 1);
    EXPECT_EQ(a.groups[0].slotIndices[0], 0);

    struct Loss {
        int exited;
        int passed;
        int total;
        int flags;
    };
    // Exited is tried alone first, so 3 of 3 gives 2 although passed is 3 as well. Otherwise the
    // two are added: 1 + 2 reaches a total of 3 and gives 4, but falls short of a total of 4, and
    // the group stays.
    for (const Loss& c : std::vector<Loss>{{1, 2, 3, 4}, {1, 2, 4, 0}, {3, 3, 3, 2}, {0, 3, 3, 4}, {0, 0, 3, 0}}) {
        groups({{0}, {1}});
        a.slots[0].liveCount = c.total;
        a.groups[0].exitedCount = c.exited;
        a.groups[0].passedCount = c.passed;
        state->CompactGroupsA();
        EXPECT_EQ(state->workFlags, c.flags) << c.exited << " " << c.passed << " " << c.total;
        EXPECT_EQ(a.groupCount, c.flags == 0 ? 2 : 1);
    }
    a.slots[0].liveCount = 2;

    groups({{2}});
    state->CompactGroupsA();
    EXPECT_EQ(a.groupCount, 0);
    EXPECT_EQ(state->workFlags, 1);
    // With no group left the call still resets workFlags, so the 1 from the call before does not
    // linger.
    state->CompactGroupsA();
    EXPECT_EQ(state->workFlags, 0);
}

// Acting members of group 0 count gaugeE plus the modifier of 10: 110 and 60, mean 85. The
// modifier is added once more, then levelBias, and levelBase comes off: 85 + 10 + 5 - 20 = 80.
// Record 2 with its 255 is in group 1 and must not count.
TEST_F(SetUpTest, TheBarRatesTheFirstGroupsLevelsWithTheFourthModifierTwice) {
    BattleSide& a = A();
    state->RateSideA();
    EXPECT_EQ(a.barValue, 0) << "no group";
    a.groupCount = 2;
    a.groups[0] = CombatantGroup{1, 0, 0, {0}, 0};
    a.groups[1] = CombatantGroup{1, 0, 0, {1}, 0};
    a.slots[0] = FormationEntry{0, 2};
    a.slots[1] = FormationEntry{2, 1};
    a.memberIndex[0] = 0;
    a.memberIndex[1] = 1;
    a.memberIndex[2] = 2;
    for (int i = 0; i < 3; ++i) {
        a.combatants[static_cast<std::size_t>(i)] = CombatantRecord{};
    }
    a.combatants[0].gaugeE = 100;
    a.combatants[1].gaugeE = 50;
    a.combatants[2].gaugeE = 255;
    a.record.modifierE = 0x0A;
    a.levelBias = 5;
    a.levelBase = 20;
    state->RateSideA();
    EXPECT_EQ(a.barValue, ((110 + 60) / 2) + 10 + 5 - 20);
    a.combatants[0].state = combatant_state::kExiting;
    a.combatants[1].state = combatant_state::kExiting;
    // Nobody in the first group acts now, so there is no mean to take and the bar falls back on
    // LevelA(0).
    state->RateSideA();
    EXPECT_EQ(a.barValue, state->LevelA(0));
}

TEST_F(SetUpTest, TheBarStartsFullInWhicheverFormationTheArmyWalksInto) {
    // Formation 0 puts two groups of two in the field; formation 1 one group of three and keeps the fourth soldier in
    // an entry that no group lists, so its groups hold fewer members than formation 0's.
    BattleSide& a = A();
    for (int i = 0; i < 4; ++i) {
        a.combatants[static_cast<std::size_t>(i)] = CombatantRecord{};
        a.combatants[static_cast<std::size_t>(i)].gaugeE = 120;
        a.memberIndex[static_cast<std::size_t>(i)] = i;
    }
    a.slotCount = 2;
    a.groupCount = 2;
    a.slots[0] = FormationEntry{0, 2};
    a.slots[1] = FormationEntry{2, 2};
    a.groups[0] = CombatantGroup{1, 0, 0, {0}, 0};
    a.groups[1] = CombatantGroup{1, 0, 0, {1}, 0};
    // Strengths are noted before each save, while the side still holds that formation's groups:
    // four members here, three below. Rating one formation by the other's strengths would make the
    // bar jump at the switch although nobody was lost.
    state->NoteGroupStrengths(a);
    state->SaveFormationA(state->formationSnapshot0);
    a.groupCount = 1;
    a.slots[0] = FormationEntry{0, 3};
    a.slots[1] = FormationEntry{3, 1};
    state->NoteGroupStrengths(a);
    state->SaveFormationA(state->formationSnapshot1);

    state->RestoreFormationA(state->formationSnapshot0);
    state->RateSideA();
    a.barStart = a.barValue;
    ASSERT_GT(a.barStart, 0);

    // The snapshots hold no way between them, so each walk arrives at once; the intro walks without presentation.
    state->actionFlags |= 0x80;
    // The restore left the side in formation 0, so 1, 0, 1 changes formation at each step.
    for (const int line : {1, 0, 1}) {
        state->selectedLine = line;
        ASSERT_TRUE(state->StepWalkAndSwitchFormation());
        ASSERT_EQ(a.Tables(), line != 0 ? state->formationSnapshot1 : state->formationSnapshot0);
        state->RateSideA();
        EXPECT_EQ(a.barValue, a.barStart) << "formation " << line;
    }
}

// An entry's last four values are the two ends of its line, x before y. Side A adds x to 128, side
// B takes it from 112, and both add y to 72. So x 8 gives 136 and 104, and y 8 to 120 gives 80 to
// 192.
TEST_F(SetUpTest, CombatantsStandOnTheirEntrysLineMirroredOnSideB) {
    for (BattleSide* side : {&A(), &B()}) {
        side->slotCount = 2;
        side->slots[0] = FormationEntry{0, 1, 8, 0, 40, 0};   // one member: the first end
        side->slots[1] = FormationEntry{1, 3, 0, 8, 0, 120};  // a long line down the field
        for (int k = 0; k < 4; ++k) {
            side->memberIndex[static_cast<std::size_t>(k)] = k;
            side->combatants[static_cast<std::size_t>(k)] = CombatantRecord{};
        }
        side->record.leaderId = kNoLeader;
    }
    tables.randomTable.fill(100);  // every jitter draw is its limit
    Install();
    state->PlaceCombatantsA();
    state->PlaceCombatantsB();
    // A lone member stands at the first end because there is no spacing to work out: three members
    // divide 112 by 2, one would divide by 0.
    EXPECT_EQ(A().combatants[0].x, 136);
    EXPECT_EQ(A().combatants[0].y, 72);
    EXPECT_EQ(B().combatants[0].x, 104);
    // The long line: from y 80 to 192 in two steps of 56, with a jitter of at most 14 pixels.
    EXPECT_EQ(A().combatants[1].y, 80);
    EXPECT_EQ(A().combatants[2].y, 136);
    EXPECT_EQ(A().combatants[3].y, 192);
    EXPECT_EQ(A().combatants[3].homeY, 192);
    // The jitter runs forward, toward lower x for side A and higher x for side B.
    EXPECT_EQ(A().combatants[1].x, 128 - 14);
    EXPECT_EQ(B().combatants[1].x, 112 + 14);
}

// With slotCount 0 nobody is placed on a line, so what changes on combatant 0 comes from the
// leader step. The size of 2 given below shows that side B's is rewritten even when its picture is
// kept.
TEST_F(SetUpTest, ALeaderTakesItsSidesPictureUnlessSideBFightsABattleOfKind17) {
    for (BattleSide* side : {&A(), &B()}) {
        side->slotCount = 0;
        side->record.leaderId = 3;
        side->record.leaderIndex = 0;
        side->record.leaderGraphic = 33;
        side->combatants[0] = CombatantRecord{};
        side->combatants[0].graphic = 5;
        side->combatants[0].size = 2;
    }
    BattleTables::battleKind = 17;
    state->PlaceCombatantsA();
    state->PlaceCombatantsB();
    EXPECT_EQ(A().combatants[0].graphic, 33);
    EXPECT_EQ(A().combatants[0].size, 2) << "a picture from 30 up is wide";
    EXPECT_EQ(B().combatants[0].graphic, 5) << "side B's leader keeps its look";
    EXPECT_EQ(B().combatants[0].size, 0) << "but is narrow all the same";

    BattleTables::battleKind = 5;
    B().record.leaderGraphic = 29;
    state->PlaceCombatantsB();
    EXPECT_EQ(B().combatants[0].graphic, 29);
    EXPECT_EQ(B().combatants[0].size, 0) << "picture 29 is not wide";
}

// formation[g] is the centre of group g minus that of group 0, as a direction flag and a
// magnitude, with flag 1 toward lower x: 30 - 50 is {1, 20} and 70 - 50 is {0, 20}.
TEST_F(SetUpTest, EachGroupsPlaceIsItsCentreFromTheFirstGroupsWithItsDirection) {
    BattleSide& b = B();
    b.groupCount = 3;
    b.slotCount = 3;
    const std::array<int, 3> xs = {50, 30, 70};
    for (int g = 0; g < 3; ++g) {
        const auto i = static_cast<std::size_t>(g);
        b.groups[i] = CombatantGroup{1, 0, 0, {g}, 0};
        b.slots[i] = FormationEntry{g, 1};
        b.memberIndex[i] = g;
        b.combatants[i] = CombatantRecord{};
        b.combatants[i].x = xs[i];
    }
    b.formation[0] = SignedDistance{1, 9};
    b.formation[3] = SignedDistance{1, 99};
    state->MeasureFormationB();
    EXPECT_EQ(b.formation[0], (SignedDistance{0, 0}));
    EXPECT_EQ(b.formation[1], (SignedDistance{1, 20})) << "a group nearer x 0 than the first";
    EXPECT_EQ(b.formation[2], (SignedDistance{0, 20}));
    EXPECT_EQ(b.formation[3], (SignedDistance{1, 99})) << "places past the group count stay as they were";
}

// The head holds a mask of 4 and percentages for the maxima: 128 * 0 / 100 = 0 for hp, 40 * 150 /
// 100 = 60 for gaugeB. The current value then becomes the new maximum, so 10 falls to 0 and 1
// rises to 60. Attributes 5 contain bit 4, attributes 2 do not.
TEST_F(SetUpTest, ScalingByTheRecordResetsEachScaledGaugeToItsNewMaximum) {
    TestRecord record;
    record.head = {1, 4, 0, 150, 100, 100, 100};
    state->battleRecordOffset = PutRecord(0, record);
    Install();
    A().recordCount = 2;
    A().combatants[0] = CombatantRecord{};
    A().combatants[0].attributes = 5;
    A().combatants[0].hp = 10;
    A().combatants[0].hpMax = 128;
    A().combatants[0].gaugeB = 1;
    A().combatants[0].gaugeBMax = 40;
    A().combatants[1] = A().combatants[0];
    A().combatants[1].attributes = 2;
    state->ScaleGaugesA();
    EXPECT_EQ(A().combatants[0].hpMax, 0);
    EXPECT_EQ(A().combatants[0].hp, 0);
    EXPECT_EQ(A().combatants[0].gaugeB, 60);
    EXPECT_EQ(A().combatants[1].gaugeB, 1) << "its attributes share no bit with the mask";
    state->battleRecordStart = state->battleRecordOffset;
    B().recordCount = 1;
    B().combatants[0] = A().combatants[1];
    // Shares the mask's bit, so that the side alone can explain an unchanged gauge.
    B().combatants[0].attributes = 4;
    state->ScaleGaugesB();
    EXPECT_EQ(B().combatants[0].gaugeB, 1) << "the record scales side A only";
}

// The members at x 40, 50 and 60 have their centre at 50; their offsets use the same flag and
// magnitude as the distances between groups.
TEST_F(SetUpTest, MembersMeasureFromTheirGroupsCentreAndMarksClearOnlyOnTheActing) {
    BattleSide& b = B();
    b.groupCount = 1;
    b.groups[0] = CombatantGroup{1, 0, 0, {0}, 0};
    b.slots[0] = FormationEntry{0, 3};
    for (int k = 0; k < 3; ++k) {
        b.memberIndex[static_cast<std::size_t>(k)] = k;
        b.combatants[static_cast<std::size_t>(k)] = CombatantRecord{};
        b.combatants[static_cast<std::size_t>(k)].x = 40 + 10 * k;
    }
    state->MeasureMembersB();
    EXPECT_EQ(b.groups[0].centerX, 50);
    EXPECT_EQ(b.combatants[0].formationOffset, (SignedDistance{1, 10}));
    EXPECT_EQ(b.combatants[1].formationOffset, (SignedDistance{0, 0}));
    EXPECT_EQ(b.combatants[2].formationOffset, (SignedDistance{0, 10}));
    EXPECT_EQ(state->FindGroupOfSlotB(0), 0);
    EXPECT_EQ(state->FindGroupOfSlotB(5), 1) << "an entry that no group lists gives the group count";

    // ClearStepMarks drops the bits of 0x11 from as many records as its count says: 0x13 keeps
    // 0x02, 0x31 is passed over for its 0x20, and a count of 0 touches nothing.
    b.combatants[0].state = 0x11;
    b.combatants[1].state = 0x31;
    b.combatants[2].state = 0x13;
    BattleState::ClearStepMarks(b.combatants, 0);
    EXPECT_EQ(b.combatants[0].state, 0x11);
    BattleState::ClearStepMarks(b.combatants, 3);
    EXPECT_EQ(b.combatants[0].state, 0);
    EXPECT_EQ(b.combatants[1].state, 0x31) << "a disabled member keeps its marks";
    EXPECT_EQ(b.combatants[2].state, 0x02);
}

}  // namespace
}  // namespace ember
