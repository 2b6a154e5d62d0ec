#include "battle/rules/combat_fixture.h"

namespace ember::test {

namespace {

struct BoxCase {
    int ax, ay, aSize, bx, by, bSize;
    bool overlap;
};

}  // namespace

TEST(ContactBoxes, OverlapIsStrictAndTheWideSideBBoxStartsSixteenFurtherRight) {
    // A box is 16 wide and 17 high from its top-left corner.
    const BoxCase cases[] = {
        {100, 100, 0, 100, 100, 0, true},                                     // the same place
        {100, 100, 0, 84, 100, 0, false},                                     // b's right edge on a's left edge
        {100, 100, 0, 85, 100, 0, true},                                      // one pixel of overlap
        {100, 100, 0, 116, 100, 0, false},                                    // a's right edge on b's left edge
        {100, 100, 0, 100, 117, 0, false},                                    // stacked, touching only
        {100, 100, 0, 100, 116, 0, true},  {116, 100, 0, 100, 100, 2, true},  // the wide box reaches 100 + 16 .. 132
        {132, 100, 0, 100, 100, 2, false}, {100, 100, 2, 84, 100, 0, false},  // side A's size does not widen its box
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ax << "," << c.ay << " against " << c.bx << "," << c.by);
        EXPECT_EQ(BattleState::BoxesOverlap(c.ax, c.ay, c.aSize, c.bx, c.by, c.bSize, 1), c.overlap ? 1 : -1);
        // With the flag 0 the side-B values come first, and the wide box is still side B's.
        EXPECT_EQ(BattleState::BoxesOverlap(c.bx, c.by, c.bSize, c.ax, c.ay, c.aSize, 0), c.overlap ? 1 : -1);
    }
}

TEST_F(CombatTest, TheLastOverlappingEnemyInScanOrderIsAttacked) {
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::B, {{90, 100}, {95, 100}, {40, 100}});
    state->FindContactA(0);
    EXPECT_EQ(state->contactTarget, 1);
    B(1).state |= combatant_state::kExiting;  // disabled: not a target
    state->FindContactA(0);
    EXPECT_EQ(state->contactTarget, 0);
    B(0).x = 60;
    state->FindContactA(0);
    EXPECT_EQ(state->contactTarget, -1);
}

TEST_F(CombatTest, TheDefenceIsRolledBeforeTheAttack) {
    SideA().record.attackRollLimit = 10;
    SideA().record.attackFactorLimit = 20;
    SideA().record.attackFactorBase = 90;
    SideB().record.defenseFactorLimit = 20;
    SideB().record.defenseFactorBase = 90;
    tables.randomTable[0] = 0;
    tables.randomTable[1] = 100;
    tables.randomTable[2] = 50;
    Install();
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::B, {{90, 100}});
    state->ContactPassA();
    // Defence: gauge C 30 -> 76 in 256ths, times a factor of 0 + 90 -> 26. Attack: gauge E 100 less the attack cost
    // of 5 is band 2; a roll of 10: (10 x 2 + gauge B 50) -> 179, times 10 + 90 -> 69. The damage is 43.
    EXPECT_EQ(A(0).damageDealt, 43);
    EXPECT_EQ(B(0).damageTaken, 43);
    EXPECT_EQ(B(0).pushTaken, 43);
    EXPECT_EQ(A(0).gaugeE, 95);
    EXPECT_EQ(A(0).state & combatant_state::kAttacked, combatant_state::kAttacked);
    EXPECT_EQ(BattleTables::randomIndex, 3);
    EXPECT_EQ(state->roundFlags & 0x5, 0x1);
}

TEST_F(CombatTest, TwoAttackersAddUpOnOneTargetAndTheIdlePayTheStepCost) {
    SideA().record.attackRollLimit = 10;
    SideA().record.attackFactorLimit = 20;
    SideA().record.attackFactorBase = 90;
    SideB().record.defenseFactorLimit = 20;
    SideB().record.defenseFactorBase = 90;
    AddGroup(RuleSide::A, {{100, 100}, {102, 100}, {160, 100}});
    AddGroup(RuleSide::B, {{90, 100}});
    SideA().action = 4;  // costs (7, 2, 0, 0)
    state->ContactPassA();
    // Each: defence 76 x 100 >> 8 = 29; attack band(93) = 2, (5 x 2 + 50) -> 153 x 100 >> 8 = 59. 30 each.
    EXPECT_EQ(B(0).damageTaken, 60);
    EXPECT_EQ(B(0).pushTaken, 60);
    EXPECT_EQ(A(2).gaugeE, 100);  // no contact: cost column 3 is 0
    EXPECT_EQ(A(2).damageDealt, 0);
    EXPECT_EQ(A(2).state & combatant_state::kAttacked, 0);
}

TEST_F(CombatTest, HoldingGroundPaysTheHoldCostAndDealsNothing) {
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::B, {{90, 100}});
    A(0).stance = 1;
    state->ContactPassA();
    EXPECT_EQ(A(0).gaugeE, 98);
    EXPECT_EQ(A(0).damageDealt, 0);
    EXPECT_EQ(A(0).pushTaken, 0);
    EXPECT_EQ(B(0).damageTaken, 0);
    EXPECT_EQ(BattleTables::randomIndex, 0);
}

TEST_F(CombatTest, AWeakAttackRecoilsUnlessTheTargetHoldsAndTheLimitIsNear) {
    SideB().record.defenseFactorLimit = 20;
    SideB().record.defenseFactorBase = 200;
    AddGroup(RuleSide::A, {{100, 100}, {189, 100}, {190, 100}});
    AddGroup(RuleSide::B, {{90, 100}, {180, 100}});
    B(1).stance = 1;
    state->ContactPassA();
    // Attack factor 0 against a strong defence: nothing gets through.
    EXPECT_EQ(A(0).damageDealt, 0);
    EXPECT_EQ(A(0).pushTaken, 3);
    // Against a target that holds ground, recoil stops 3 short of side A's reset line (192).
    EXPECT_EQ(A(1).pushTaken, 3);
    EXPECT_EQ(A(2).pushTaken, 0);
}

TEST_F(CombatTest, SideBsPassEndsTheRoundsContactPasses) {
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::B, {{92, 100}});
    B(0).stance = 2;  // stands aside: deals nothing and takes the recoil
    state->roundFlags = 0x1 | 0x4;
    state->ContactPassB();
    EXPECT_EQ(state->roundFlags, 0x8);
    EXPECT_EQ(B(0).gaugeE, 100);  // the aside cost is 0
    EXPECT_EQ(B(0).pushTaken, 3);
    EXPECT_EQ(A(0).damageTaken, 0);
}

TEST_F(CombatTest, AnActionWithoutRowsChargesNothingInTheContactPass) {
    AddGroup(RuleSide::A, {{100, 100}, {160, 100}});
    AddGroup(RuleSide::B, {{90, 100}});
    SideA().action = 255;
    A(0).stance = 1;
    state->ContactPassA();
    EXPECT_EQ(A(0).gaugeE, 100);
    EXPECT_EQ(A(1).gaugeE, 100);
    EXPECT_EQ(BattleState::ActionCost(0, 50), 0);
    EXPECT_EQ(BattleState::ActionCost(0, 49), 5);
    EXPECT_EQ(BattleState::ActionCost(4, 4), 0);
}

TEST_F(CombatTest, InTheOverlayBattleNobodyFightsWhileTheOverlayIsClosed) {
    BattleTables::battleKind = 16;
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::B, {{90, 100}});
    state->ContactPassA();
    EXPECT_EQ(state->contactTarget, -1);
    EXPECT_EQ(B(0).damageTaken, 0);
    EXPECT_EQ(A(0).state & combatant_state::kAttacked, 0);
}

}  // namespace ember::test
