/*
 * Puts small battles through ApplyFieldEffect and checks the gauges, marks, registers and counters
 * it leaves behind. The effect's parameters go into a presentation row, Install puts the tables
 * into use, and actionRow selects the row. Bit 0 of actionFlags says that side B acts, so it
 * decides who gains, who is hurt or whether a type does nothing. Mark 8 singles out targets and
 * mark 4 strikers; some tests run the mark passes directly. BattleTables::randomIndex is static
 * and moves on with the draws, so counting draws needs a known start.
 */
#include "battle/rules/combat_fixture.h"

namespace ember::test {

namespace {

/// A presentation row whose start part carries the field effect's three parameters.
PresentationRow RowWith(std::array<std::uint16_t, 3> start, std::array<std::uint16_t, 3> end = {0, 0, 0}) {
    PresentationRow row;
    row.leadMessage = BattleState::kNoMessage;
    row.followMessage = BattleState::kNoMessage;
    row.startParams = start;
    row.endParams = end;
    return row;
}

}  // namespace

// The three values of a part land in walkCount, workValue and workAmount, in that order. Bit 1 of
// actionFlags picks the end part instead of the start part. Bit 0 of roundFlags flips on both
// calls, 0 to 1 to 0.
TEST_F(CombatTest, EveryTypeLoadsItsPartsParametersAndHandsTheHalfRoundOn) {
    tables.presentationRows[5] = RowWith({1, 2, 3}, {7, 8, 9});
    Install();
    state->actionRow = 5;
    state->actionFlags = 0;
    state->roundFlags = 0;
    state->ApplyFieldEffect(0);
    EXPECT_EQ(state->walkCount, 1);
    EXPECT_EQ(state->workValue, 2);
    EXPECT_EQ(state->workAmount, 3);
    EXPECT_EQ(state->roundFlags, 1);
    // The delayed end part, side B acting, and a type that does nothing for side B.
    state->actionFlags = 2 | 1;
    state->ApplyFieldEffect(7);
    EXPECT_EQ(state->walkCount, 7);
    EXPECT_EQ(state->workAmount, 9);
    EXPECT_EQ(state->roundFlags, 0);
    EXPECT_EQ(state->battleRegisters[21], 0);
}

// The row's 20 is the rise of the acting side and its 30 the fall of the other; gaugeE is held
// between 0 and its maximum.
TEST_F(CombatTest, TheGaugeSwingRaisesTheActorsAndLowersTheOthers) {
    tables.presentationRows[1] = RowWith({20, 30, 0});
    Install();
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::A, {{120, 100}});
    AddGroup(RuleSide::B, {{40, 100}, {50, 100}});
    A(0).gaugeE = 90;
    A(1).gaugeE = 50;
    B(1).gaugeE = 10;
    state->actionRow = 1;
    state->actionFlags = 0;
    // A(1) goes from 50 to 70 while A(0) keeps 90. Both members of side B fall by 30: 100 to 70,
    // and 10 to 0 rather than -20.
    state->ApplyFieldEffect(10);  // the last group of side A only
    EXPECT_EQ(A(0).gaugeE, 90);
    EXPECT_EQ(A(1).gaugeE, 70);
    EXPECT_EQ(B(0).gaugeE, 70);
    EXPECT_EQ(B(1).gaugeE, 0);
    state->ApplyFieldEffect(1);
    EXPECT_EQ(A(0).gaugeE, 100);  // held at its maximum
    EXPECT_EQ(A(1).gaugeE, 90);
}

// The loss is 5 plus a roll of limit 1, taken from both sides whoever acts. Side A draws first,
// then side B, so the table's 2, 3 and 4 give losses of 6, 5 and 6.
TEST_F(CombatTest, ARolledDrainOfLimitOneIsACoinForEveryCombatant) {
    tables.presentationRows[2] = RowWith({5, 1, 0});
    tables.randomTable[0] = 2;  // even: 1
    tables.randomTable[1] = 3;  // odd: 0
    tables.randomTable[2] = 4;
    Install();
    AddGroup(RuleSide::A, {{100, 100}, {110, 100}});
    AddGroup(RuleSide::B, {{40, 100}});
    state->actionRow = 2;
    state->actionFlags = 1;
    state->ApplyFieldEffect(14);
    EXPECT_EQ(A(0).gaugeE, 94);
    EXPECT_EQ(A(1).gaugeE, 95);
    EXPECT_EQ(B(0).gaugeE, 94);
    EXPECT_EQ(BattleTables::randomIndex, 3);
}

// The pass must reach all three records although each retirement lowers the live count. After A(0)
// leaves, the count is 2, and a loop bounded by it would end before index 2 and miss A(2).
TEST_F(CombatTest, MarkedCombatantsRetireWithTheirBitsAlthoughTheLiveCountDrops) {
    AddGroup(RuleSide::A, {{100, 100}, {110, 100}, {120, 100}});
    A(0).effectMarks = 8;
    A(0).state = combatant_state::kTerrainMarked | combatant_state::kAttacked;
    A(2).effectMarks = 8 | 4;
    A(1).effectMarks = 8;
    A(1).state = combatant_state::kPassedFront;  // disabled: keeps its mark
    state->effectMode = 0;
    state->ProcessTargetMarksA();
    EXPECT_EQ(A(0).state, combatant_state::kTerrainMarked | combatant_state::kRemoved);
    EXPECT_TRUE(A(2).IsRemoved());
    EXPECT_EQ(A(2).effectMarks, 0);
    EXPECT_EQ(A(1).effectMarks, 8);
    EXPECT_EQ(SideA().liveCount, 1);
    EXPECT_EQ(SideA().slots[0].liveCount, 1);
}

// Bit 8 is dropped and bit 4 stays, so 12 becomes 4. Record 39 belongs to no group added here: the
// pass has to walk the records, not the formation.
TEST_F(CombatTest, ClearingTheTargetMarksKeepsTheStrikersOfEveryRecord) {
    AddGroup(RuleSide::B, {{40, 100}});
    B(0).effectMarks = 12;
    B(39).effectMarks = 8;
    state->ClearTargetMarksB();
    EXPECT_EQ(B(0).effectMarks, 4);
    EXPECT_EQ(B(39).effectMarks, 0);
}

TEST_F(CombatTest, TheFrontGroupSwingAndTheMarkedPassOnSideBLeaveTheRestAlone) {
    tables.presentationRows[3] = RowWith({20, 30, 0});
    Install();
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::B, {{40, 100}});
    AddGroup(RuleSide::B, {{30, 100}});
    for (int i = 0; i < 2; ++i) {
        B(i).gaugeE = 60;
    }
    state->actionRow = 3;
    state->actionFlags = 1;
    state->ApplyFieldEffect(9);  // side B's first group only rises, all of side A falls
    EXPECT_EQ(B(0).gaugeE, 80);
    EXPECT_EQ(B(1).gaugeE, 60);
    EXPECT_EQ(A(0).gaugeE, 70);

    // Type 6: the marked member of side B passes its front limit; side B's mode 2 would only clear the mark.
    B(1).effectMarks = 8;
    state->ApplyFieldEffect(6);
    EXPECT_EQ(B(1).state & combatant_state::kPassedFront, combatant_state::kPassedFront);
    EXPECT_EQ(B(1).effectMarks, 0);
    EXPECT_EQ(SideB().tally.passedFront, 1);
    EXPECT_EQ(SideB().groups[1].passedCount, 1);
    EXPECT_EQ(B(0).state, 0);
    B(0).effectMarks = 8;
    // Both start at 0 so that a sum over the marked member would show.
    state->workMagnitude = 0;
    state->workFlags = 0;
    state->effectMode = 2;
    state->ProcessTargetMarksB();
    EXPECT_EQ(B(0).effectMarks, 0);
    EXPECT_EQ(state->workMagnitude, 0) << "only side A sums the marked positions";
    EXPECT_EQ(state->workFlags, 0);
}

// The second parameter is a ceiling on hp, not a loss: 100 comes down to 60, while 40 stays 40.
// The same call retires the marked B(2).
TEST_F(CombatTest, TheStrengthCapHoldsSideBDownAndRetiresItsMarked) {
    tables.presentationRows[8] = RowWith({0, 60, 0});
    Install();
    AddGroup(RuleSide::A, {{150, 100}});
    AddGroup(RuleSide::B, {{40, 100}, {50, 100}, {60, 100}});
    B(1).hp = 40;
    B(2).effectMarks = 8;
    state->actionRow = 8;
    state->actionFlags = 1;
    state->ApplyFieldEffect(2);
    EXPECT_EQ(B(0).hp, 100) << "nothing while side B acts";
    state->actionFlags = 0;
    state->ApplyFieldEffect(2);
    EXPECT_EQ(B(0).hp, 60);
    EXPECT_EQ(B(1).hp, 40);
    EXPECT_EQ(B(2).state, combatant_state::kRemoved);
    EXPECT_EQ(SideB().liveCount, 2);
    EXPECT_EQ(A(0).hp, 100);
}

TEST_F(CombatTest, TheBoxHitMarksAndHurtsSideAInsideItsBoxWithReliefForTheMask) {
    // Mask 2, a roll of limit 40 (20 here), relief 15 for the masked.
    tables.presentationRows[9] = RowWith({2, 40, 15});
    Install();
    // The box runs from x 96 to 144 and y 72 to 120, edges included. The third stands one pixel
    // past it in x, the fourth one short of it in y.
    AddGroup(RuleSide::A, {{96, 72}, {144, 120}, {145, 100}, {120, 71}});
    A(1).attributes = 0x01;
    AddGroup(RuleSide::B, {{40, 100}});
    state->actionRow = 9;
    state->actionFlags = 1;
    state->ApplyFieldEffect(11);
    EXPECT_EQ(A(0).effectMarks, 0) << "nothing while side B acts";
    state->actionFlags = 0;
    BattleTables::randomIndex = 0;
    state->ApplyFieldEffect(11);
    // A roll of 20 less the relief of 15 costs 5. A(1) has attribute 1, which shares no bit with
    // mask 2, and loses the full 20.
    EXPECT_EQ(A(0).hp, 95) << "on the box's corner, its attributes share the mask";
    EXPECT_EQ(A(0).effectMarks, 8);
    EXPECT_EQ(A(1).hp, 80) << "on the far corner, no relief";
    EXPECT_EQ(A(1).effectMarks, 8);
    EXPECT_EQ(A(2).hp, 100);
    EXPECT_EQ(A(2).effectMarks, 0);
    EXPECT_EQ(A(3).hp, 100);
    EXPECT_EQ(BattleTables::randomIndex, 2) << "one draw for each combatant hit";
    EXPECT_EQ(B(0).hp, 100);
}

// One roll of limit 30 comes off hp and one of limit 10 off gaugeE. The rolls here are 15 and 5,
// so 100 becomes 85 and 95.
TEST_F(CombatTest, RolledLossesTakeStrengthThenTheFifthGaugeFromEveryActingMemberOfSideB) {
    tables.presentationRows[10] = RowWith({30, 10, 0});
    Install();
    AddGroup(RuleSide::A, {{150, 100}});
    AddGroup(RuleSide::B, {{40, 100}, {50, 100}});
    AddGroup(RuleSide::B, {{30, 100}});
    B(1).state = combatant_state::kExiting;
    state->actionRow = 10;
    state->actionFlags = 0;
    BattleTables::randomIndex = 0;
    state->ApplyFieldEffect(12);
    EXPECT_EQ(B(0).hp, 85);
    EXPECT_EQ(B(0).gaugeE, 95);
    EXPECT_EQ(B(2).hp, 85);
    EXPECT_EQ(B(2).gaugeE, 95);
    EXPECT_EQ(B(1).hp, 100) << "a member leaving the field is not acting";
    EXPECT_EQ(BattleTables::randomIndex, 4) << "two draws for each";
    EXPECT_EQ(A(0).hp, 100);
    state->actionFlags = 1;
    state->ApplyFieldEffect(12);
    EXPECT_EQ(B(0).hp, 85) << "nothing while side B acts";
}

// A combatant with mark 4 hurts the other side within its reach and is then removed; the unmarked
// A(1) stays. A hit costs 25, the row's third value.
TEST_F(CombatTest, StrikersHitAroundThemAndRetire) {
    tables.presentationRows[4] = RowWith({30, 0xFF, 25});
    Install();
    AddGroup(RuleSide::A, {{10, 100}, {100, 100}});
    AddGroup(RuleSide::B, {{40, 130}, {41, 100}, {0, 70}});
    A(0).effectMarks = 4;
    state->actionRow = 4;
    state->actionFlags = 0;
    state->ApplyFieldEffect(3);
    // Around x 10 with a reach of 30: x 0 to 40 and y 70 to 130, the edges included.
    EXPECT_EQ(B(0).hp, 75);
    EXPECT_EQ(B(1).hp, 100);
    EXPECT_EQ(B(2).hp, 75);
    EXPECT_TRUE(A(0).IsRemoved());
    EXPECT_FALSE(A(1).IsRemoved());
}

// Registers 25 and 24 form one 16-bit gate strength, high byte first. While it stands, strikers
// spare even B(0), which shares A(0)'s position.
TEST_F(CombatTest, WhileTheGateStandsSideAsStrikersHitItInstead) {
    tables.presentationRows[4] = RowWith({30, 0xFF, 25});
    Install();
    AddGroup(RuleSide::A, {{40, 100}, {100, 100}});
    AddGroup(RuleSide::B, {{40, 100}});
    A(0).effectMarks = 4;
    A(1).effectMarks = 4;
    state->battleRegisters[24] = 0x01;
    state->battleRegisters[25] = 0x10;  // a gate of 0x1001
    state->actionRow = 4;
    state->actionFlags = 0;
    state->ApplyFieldEffect(3);
    // One striker stands in the gate box: 0x1001 - 0x0F00 = 0x0101. The other hits nothing. Both retire.
    EXPECT_EQ(state->battleRegisters[24], 1);
    EXPECT_EQ(state->battleRegisters[25], 1);
    EXPECT_EQ(state->battleRegisters[23], 1);
    EXPECT_EQ(B(0).hp, 100);
    EXPECT_TRUE(A(0).IsRemoved());
    EXPECT_TRUE(A(1).IsRemoved());

    // With register 24 at 0 the gate counts as down, whatever register 25 holds: strikers strike again.
    state->battleRegisters[24] = 0;
    AddGroup(RuleSide::A, {{45, 100}});
    A(2).effectMarks = 4;
    state->ApplyFieldEffect(3);
    EXPECT_EQ(B(0).hp, 75);
}

// Side B acts and is hit all the same. Height does not save anyone here either: y 72 and y 184 are
// both struck, while x 141 is one past the column.
TEST_F(CombatTest, TheColumnStrikeHitsBothSidesAndHoldingGroundSoftensIt) {
    tables.presentationRows[6] = RowWith({1, 0xFF, 100});
    Install();
    AddGroup(RuleSide::A, {{100, 100}, {141, 100}});
    AddGroup(RuleSide::B, {{140, 72}, {120, 184}});
    B(1).stance = 1;
    state->actionRow = 6;
    state->actionFlags = 1;
    state->ApplyFieldEffect(4);
    // Pair 1 is x 100 to 140; a roll of 100 / 2 = 50, less 20 for one who holds ground.
    EXPECT_EQ(A(0).hp, 50);
    EXPECT_EQ(A(1).hp, 100);
    EXPECT_EQ(B(0).hp, 50);
    EXPECT_EQ(B(1).hp, 70);
}

// Type 7 leaves its result in registers 21 and 22, a count and a multiplier, and clears the marks.
// They must be set again before a call that is to have attackers.
TEST_F(CombatTest, TheGateAssaultTakesWhatIsLeftOfTheGate) {
    tables.presentationRows[5] = RowWith({0, 0, 0});
    Install();
    AddGroup(RuleSide::A, {{150, 100}, {170, 100}, {190, 100}});
    for (int i = 0; i < 3; ++i) {
        A(i).effectMarks = 8;
    }
    state->actionRow = 5;
    state->actionFlags = 0;
    state->battleRegisters[20] = 200;
    state->ApplyFieldEffect(7);
    // Mean x 170 falls in the third bracket (255, 30): (3 + a draw of 1) / 30 = 0 assaults of 10.
    EXPECT_EQ(state->battleRegisters[21], 0);
    EXPECT_EQ(state->battleRegisters[22], 10);
    EXPECT_EQ(A(0).effectMarks, 0);

    // No marked combatant: mean 0, the first bracket, multiplier 1, a draw of limit 0.
    state->ApplyFieldEffect(7);
    EXPECT_EQ(state->battleRegisters[21], 0);
    EXPECT_EQ(state->battleRegisters[22], 1);

    // More assaults than the gate has left: exactly what is left, once.
    tables.gateBrackets = {64, 10, 128, 20, 255, 1};
    Install();
    // The third bracket now divides by 1, so at least 3 assaults of 10 make 30, more than the 5
    // left. The result is cut to 5 times 1, which type 8 then takes off register 20.
    state->battleRegisters[20] = 5;
    for (int i = 0; i < 3; ++i) {
        A(i).effectMarks = 8;
    }
    state->ApplyFieldEffect(7);
    EXPECT_EQ(state->battleRegisters[21], 5);
    EXPECT_EQ(state->battleRegisters[22], 1);
    state->ApplyFieldEffect(8);
    EXPECT_EQ(state->battleRegisters[20], 0);
}

// Side A crosses toward lower x and side B toward higher x. With the line at 100, B(0) on it loses
// 15 and B(1) at 101 is marked, while B(2) at 99 keeps its 100.
TEST_F(CombatTest, TheFrontLineHitMarksThoseAcrossTheLineOnTheEdgeToo) {
    tables.presentationRows[7] = RowWith({15, 0, 0});
    Install();
    AddGroup(RuleSide::A, {{100, 100}, {99, 100}});
    AddGroup(RuleSide::B, {{100, 100}, {101, 100}, {99, 100}});
    state->frontLineX = 100;
    state->actionRow = 7;
    state->actionFlags = 0;
    state->ApplyFieldEffect(13);
    EXPECT_EQ(B(0).gaugeE, 85);
    EXPECT_EQ(B(1).effectMarks, 8);
    EXPECT_EQ(B(2).gaugeE, 100);
    state->actionFlags = 1;
    state->ApplyFieldEffect(13);
    EXPECT_EQ(A(0).gaugeE, 85);
    EXPECT_EQ(A(1).gaugeE, 85);
}

}  // namespace ember::test
