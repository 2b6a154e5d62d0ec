/*
 * Checks the arithmetic of gauge charges, move rolls and action parameters on a bare BattleState.
 * Expected values depend on integer truncation and on how many random draws a roll uses, which
 * BattleTables::randomIndex reveals.
 */
#include "battle/rules/combat_fixture.h"

namespace ember::test {

// A gauge of 3 against a cost of 4 stops at 0, and 95 + 10 stops at 100.
TEST_F(CombatTest, TheGaugeChargeTakesTheCostFirstAndNeverPassesTheMaximum) {
    AddGroup(RuleSide::A, {{100, 100}});
    SideA().action = 4;  // cost 4, refund 0
    A(0).gaugeE = 3;
    state->ApplyActionGaugeA(0);
    EXPECT_EQ(A(0).gaugeE, 0);
    SideA().action = 6;  // cost 0, refund 10
    A(0).gaugeE = 95;
    state->ApplyActionGaugeA(0);
    EXPECT_EQ(A(0).gaugeE, 100);
    SideA().action = 60;  // no row: nothing
    A(0).gaugeE = 95;
    state->ApplyActionGaugeA(0);
    EXPECT_EQ(A(0).gaugeE, 95);
}

TEST_F(CombatTest, AMoveRollAddsASpreadUnlessStateBitThreeHoldsIt) {
    AddGroup(RuleSide::A, {{100, 100}});
    SideA().record.moveRollLimit = 20;  // a draw of 10
    SideA().record.moveFactorLimit = 0;
    SideA().record.moveFactorBase = 100;
    A(0).gaugeD = 40;
    // (40 + 10) at 100 %: 50 x 256 / 100 = 128, x 100 >> 8 = 50.
    EXPECT_EQ(state->RollMoveA(0), 50);
    EXPECT_EQ(BattleTables::randomIndex, 2);
    EXPECT_EQ(state->rollResult, 100);
    A(0).state = 0x08;
    // The held roll skips the spread's draw, so the index moves by one instead of two.
    EXPECT_EQ(state->RollMoveA(0), 39);  // 40 -> 102 -> 39
    EXPECT_EQ(BattleTables::randomIndex, 3);
    // A step roll draws once more, between v and 2v before the scaling: 50 + 25.
    A(0).state = 0;
    EXPECT_EQ(state->RollWalkStepA(0), 75);
    EXPECT_EQ(BattleTables::randomIndex, 6);
}

TEST_F(CombatTest, TheMoveModifierHoldsTheBaseBetweenZeroAndTheByte) {
    AddGroup(RuleSide::B, {{100, 100}});
    SideB().record.moveFactorBase = 100;
    B(0).gaugeD = 3;
    SideB().record.modifierD = 0x85;  // -5
    EXPECT_EQ(state->RollMoveB(0), 0);
    B(0).gaugeD = 300;
    // 255 x 256 / 100 truncates to 652, and 652 x 100 >> 8 is 254.
    SideB().record.modifierD = 0;
    EXPECT_EQ(state->RollMoveB(0), 254);  // held at 255, which scales to 254
}

TEST_F(CombatTest, ParametersAreSignedAndLoadOneByOne) {
    tables.actionParams[7] = ActionParamRow{0, -3, 0x7FFF, 9};
    Install();
    SideA().action = 7;
    EXPECT_EQ(state->GetActionParam1A(), -3);
    EXPECT_EQ(state->GetActionParam2A(), 0x7FFF);
    state->LoadActionParamA(2);
    EXPECT_EQ(SideA().record.modifierD, 9);
    // Neither 3 nor -1 names a parameter, so these calls load nothing.
    state->LoadActionParamA(3);
    state->LoadActionParamA(-1);
    EXPECT_EQ(SideA().record.modifierB, 0);
    EXPECT_EQ(SideA().record.modifierC, 0);
    SideA().action = 50;
    EXPECT_EQ(state->GetActionParam3A(), 0);
}

}  // namespace ember::test
