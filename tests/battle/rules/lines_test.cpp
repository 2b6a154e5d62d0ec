/*
 * Checks what is recorded when a combatant reaches one of the two x lines of its side. Side A has
 * its front limit at high x and its exit line at low x; side B is the mirror image. Crossing
 * either line changes the combatant's state and counts on the side's tally, and also on the first
 * group that lists its formation entry, if there is one.
 */
#include "battle/rules/combat_fixture.h"

namespace ember::test {

TEST_F(CombatTest, PassingTheFrontLimitCountsOnTheGroupAndTheSide) {
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::A, {{150, 100}});
    A(1).pushTaken = 5;
    A(1).damageTaken = 5;
    state->PassFrontLimitA(1);
    EXPECT_EQ(A(1).state, combatant_state::kPassedFront);
    EXPECT_EQ(A(1).x, 150);
    // What was still pending against the combatant is dropped, while x stays where it was.
    EXPECT_EQ(A(1).pushTaken, 0);
    EXPECT_EQ(A(1).damageTaken, 0);
    EXPECT_EQ(SideA().groups[1].passedCount, 1);
    EXPECT_EQ(SideA().tally.passedFront, 1);
}

TEST_F(CombatTest, AMemberOfNoGroupCountsOnlyOnItsSideEvenWithAllGroupsInUse) {
    for (int g = 0; g < kSlotCapacity; ++g) {
        AddGroup(RuleSide::B, {{40 + g, 100}});
    }
    // Seventeen groups, and entry 15 listed by none of them: its lookup gives 17, past the group records.
    SideB().groups[15].slotIndices[0] = 14;
    SideB().groups[16].slotCount = 1;
    SideB().groups[16].slotIndices[0] = 14;
    SideB().groupCount = kGroupCapacity;
    state->PassFrontLimitB(15);
    B(14).x = 230;
    state->CheckExitLineB(14);
    B(15).x = 230;
    // This combatant has already passed the front limit and is still counted as exited, so one
    // combatant can appear in both side tallies.
    state->CheckExitLineB(15);
    EXPECT_EQ(SideB().tally.passedFront, 1);
    EXPECT_EQ(SideB().tally.exited, 2);
    EXPECT_EQ(SideB().groups[14].exitedCount, 1);  // entry 14's first group
    for (const CombatantGroup& group : SideB().groups) {
        EXPECT_EQ(group.passedCount, 0);
    }
    EXPECT_EQ(SideB().groups[15].exitedCount + SideB().groups[16].exitedCount, 0);
}

TEST_F(CombatTest, TheFrontLimitCapsOnlyWhatLiesBeyondIt) {
    SideA().frontLimit = 200;
    SideB().frontLimit = 8;
    // The result is the limit itself when x lies beyond it and 0 otherwise; standing exactly on
    // the limit is not beyond it.
    EXPECT_EQ(state->FrontLimitOvershootA(201), 200);
    EXPECT_EQ(state->FrontLimitOvershootA(200), 0);
    EXPECT_EQ(state->FrontLimitOvershootB(7), 8);
    EXPECT_EQ(state->FrontLimitOvershootB(8), 0);
    // A limit of 0 gives the same result as no overshoot, so even x 500 is not capped.
    SideA().frontLimit = 0;
    EXPECT_EQ(state->FrontLimitOvershootA(500), 0);
}

TEST_F(CombatTest, SideALeavesOnItsExitLineUnlessRegister27HoldsIt) {
    AddGroup(RuleSide::A, {{8, 100}, {9, 100}});
    SideA().record.levelWeight = 3;
    A(0).pushTaken = 4;
    state->CheckExitLineA(0);
    state->CheckExitLineA(1);
    EXPECT_EQ(A(0).state, combatant_state::kExiting);
    EXPECT_EQ(A(0).pushTaken, 0);
    EXPECT_EQ(A(1).state, 0);
    EXPECT_EQ(SideA().groups[0].exitedCount, 1);
    EXPECT_EQ(SideA().tally.exited, 1);
    // The leaving side's weight of 3 goes to its own bias and to the opponent's base, which raises
    // its own level and lowers the other side's.
    EXPECT_EQ(SideA().levelBias, 3);
    EXPECT_EQ(SideB().levelBase, 3);

    state->battleRegisters[27] = 1;
    A(1).x = 2;
    state->CheckExitLineA(1);
    // With the register set, the combatant is put back at x 24 instead of exiting at 2.
    EXPECT_EQ(A(1).x, 24);
    EXPECT_EQ(A(1).state, 0);
}

TEST_F(CombatTest, SideBLeavesAtOrPastItsExitLineWhateverTheRegisterSays) {
    AddGroup(RuleSide::B, {{199, 100}, {230, 100}});
    state->battleRegisters[27] = 1;
    state->CheckExitLineB(0);
    state->CheckExitLineB(1);
    EXPECT_EQ(B(0).state, 0);
    EXPECT_EQ(B(1).state, combatant_state::kExiting);
    // An overshoot is pulled back onto the line, from 230 to 200; at 199 the line is not yet
    // reached.
    EXPECT_EQ(B(1).x, 200);
    EXPECT_EQ(SideB().tally.exited, 1);
}

}  // namespace ember::test
