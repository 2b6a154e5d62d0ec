/*
 * Checks how the damage and push stored on combatants become falls and moves, first through
 * SettleDamageA and SettleDamageB alone, then through SettleAndApply, which settles a side and
 * then deals with its action and its leader. The tests write the stored values straight into the
 * records, make the call and read back places, state bits and side counters. A push drives side A
 * toward larger x and side B toward smaller x, so their front limits are crossed in opposite
 * directions.
 */
#include "battle/rules/combat_fixture.h"

namespace ember::test {

namespace {

// The first four fields go into one combatant, the last two are what settling must leave. A push
// above zero moves min(push, 14) + 2.
struct SettleCase {
    int hp;
    int damage;
    int push;
    int x;
    bool falls;
    int xAfter;
};

}  // namespace

TEST_F(CombatTest, SettlementFellsTheSpentAndPushesTheOthersBack) {
    // Side A's front limit is 200: pushed to it, a combatant falls.
    const SettleCase cases[] = {
        {5, 5, 0, 100, true, 100},                                   // strength used up
        {5, 4, 4, 100, false, 106},                                  // 1 left, pushed by 4 + 2
        {100, 0, 1, 100, false, 103},                                // a push of 1 moves 3
        {100, 0, 14, 100, false, 116},                               // 14 and more move 16
        {100, 0, 40, 100, false, 116}, {100, 0, 1, 197, true, 200},  // pushed onto the limit
        {100, 0, 1, 196, false, 199},  {5, 9, 9, 190, true, 190},    // the strength rule first: no push
    };
    for (const SettleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hp " << c.hp << " damage " << c.damage << " push " << c.push);
        // Each row gets a new state, so no removed combatant or counter is left from the row
        // before. The front limit must be set after this line, on the new state's side.
        state = std::make_unique<BattleState>();
        SideA().frontLimit = 200;
        AddGroup(RuleSide::A, {{c.x, 100}});
        A(0).hp = c.hp;
        A(0).damageTaken = c.damage;
        A(0).pushTaken = c.push;
        state->SettleDamageA();
        EXPECT_EQ(A(0).IsRemoved(), c.falls);
        EXPECT_EQ(A(0).x, c.xAfter);
        // Both stores are emptied for a fallen combatant too.
        EXPECT_EQ(A(0).pushTaken, 0);
        EXPECT_EQ(A(0).damageTaken, 0);
        EXPECT_EQ(SideA().liveCount, c.falls ? 0 : 1);
    }
}

TEST_F(CombatTest, OnlyTheFirstGroupsPushesCountAndAFallenRecordKeepsItsBits) {
    AddGroup(RuleSide::A, {{100, 100}, {110, 100}});
    AddGroup(RuleSide::A, {{150, 100}});
    A(0).pushTaken = 4;
    A(1).pushTaken = 1;
    A(2).pushTaken = 10;
    A(1).state = combatant_state::kTerrainMarked | combatant_state::kAttacked;
    // This damage fells the combatant before its push counts. With the third one in the second
    // group, pushTotal is left with 4 + 2 = 6.
    A(1).damageTaken = 200;
    state->SettleDamageA();
    EXPECT_EQ(A(0).x, 106);
    EXPECT_EQ(A(2).x, 162);  // moved, not counted
    EXPECT_EQ(SideA().pushedCount, 1);
    EXPECT_EQ(SideA().pushTotal, 6);
    // Settling clears kAttacked, while the terrain mark outlives the fall.
    EXPECT_EQ(A(1).state, combatant_state::kTerrainMarked | combatant_state::kRemoved);
    EXPECT_EQ(SideA().tally.removed, 1);
}

TEST_F(CombatTest, SideBFallsPastItsFrontLimitOnlyWhenThereIsOne) {
    AddGroup(RuleSide::B, {{15, 100}, {30, 100}});
    SideB().frontLimit = 10;
    B(0).pushTaken = 8;  // to 5: past the limit
    B(1).pushTaken = 10;
    state->SettleDamageB();
    EXPECT_TRUE(B(0).IsRemoved());
    EXPECT_EQ(B(1).x, 18);
    // Only the survivor's 10 + 2; the 8 + 2 that took the other past the limit isn't added.
    EXPECT_EQ(SideB().pushTotal, 12);

    state = std::make_unique<BattleState>();
    AddGroup(RuleSide::B, {{15, 100}});
    SideB().frontLimit = 0;
    B(0).pushTaken = 30;
    state->SettleDamageB();
    EXPECT_FALSE(B(0).IsRemoved());
    // 15 - (14 + 2) = -1: without a limit, x may drop below zero.
    EXPECT_EQ(B(0).x, -1);
}

TEST_F(CombatTest, AFinishedActionSettlesButNeitherActsNorAdvancesTheLeader) {
    GiveLeader(RuleSide::A);
    AddGroup(RuleSide::A, {{100, 100}, {120, 100}});
    SideA().action = 4;
    // Bit 0 is set here, unlike the 0x80 of the leader tests below. The push still settles, 120 +
    // 4 = 124.
    SideA().actionFlags = 0x81;
    A(1).pushTaken = 2;
    state->SettleAndApply(RuleSide::A);
    EXPECT_EQ(A(1).x, 124);
    EXPECT_EQ(A(0).x, 100);
    EXPECT_EQ(A(0).gaugeE, 100);
    EXPECT_EQ(state->excludedIndex, BattleState::kNoExcluded);
}

TEST_F(CombatTest, AHeldOutLeaderAdvancesOnItsOwnUnlessMarked) {
    GiveLeader(RuleSide::A);
    AddGroup(RuleSide::A, {{100, 100}, {120, 100}});
    SideA().record.moveFactorBase = 100;
    // Action 0 only charges; the held-out leader then rolls its own move toward the front limit.
    SideA().action = 0;
    SideA().actionFlags = 0x80;
    A(0).gaugeD = 50;
    state->SettleAndApply(RuleSide::A);
    EXPECT_EQ(state->excludedIndex, 0);
    // Gauge D 50 plus nothing (a move roll limit of 0), at 100 %.
    EXPECT_EQ(A(0).x, 150);
    EXPECT_EQ(A(1).x, 120);

    // Unmarked, the leader would move again on this second call.
    A(0).state = combatant_state::kTerrainMarked;
    state->SettleAndApply(RuleSide::A);
    EXPECT_EQ(A(0).x, 150);

    // A leader past its front limit withdraws without falling.
    A(0).state = 0;
    A(0).x = 198;
    state->SettleAndApply(RuleSide::A);
    EXPECT_EQ(A(0).state & combatant_state::kPassedFront, combatant_state::kPassedFront);
    EXPECT_EQ(SideA().tally.passedFront, 1);
}

TEST_F(CombatTest, SideBsLeaderWithdrawsAtAFrontLimitOfZeroToo) {
    GiveLeader(RuleSide::B);
    AddGroup(RuleSide::B, {{3, 100}});
    SideB().frontLimit = 0;
    SideB().record.moveFactorBase = 100;
    SideB().action = 0;
    SideB().actionFlags = 0x80;
    B(0).gaugeD = 50;
    state->SettleAndApply(RuleSide::B);
    // 3 - 50 = -47. A limit of 0 doesn't fell a pushed combatant, but it does count for the
    // leader's own move.
    EXPECT_EQ(B(0).x, -47);
    EXPECT_EQ(B(0).state & combatant_state::kPassedFront, combatant_state::kPassedFront);
}

}  // namespace ember::test
