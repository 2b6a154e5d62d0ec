#include "battle/rules/combat_fixture.h"

namespace ember::test {

class MoveWalkTest : public CombatTest {
protected:
    MoveWalkTest() {
        for (RuleSide side : {RuleSide::A, RuleSide::B}) {
            state->SideOf(side).record.moveFactorBase = 100;
            state->SideOf(side).action = 9;
        }
        // Without presentation the walk's end only sets the finished bit.
        state->actionFlags = 0x80;
    }

    /// Every draw at the byte 100 gives its limit, so a gauge D of 25 steps 25 + 25 at 100 %: 50 a call.
    void StepsOfFifty(CombatantRecord& c) {
        c.gaugeD = 25;
        FillRandom(100);
    }
};

TEST_F(MoveWalkTest, TheVerticalStepShortensTheHorizontalOneInTheSameCall) {
    AddGroup(RuleSide::A, {{300, 100}});
    StepsOfFifty(A(0));
    A(0).moveY = SignedDistance{0, 3};
    A(0).moveX = SignedDistance{1, 120};
    state->WalkMoveVectorsA();
    EXPECT_EQ(A(0).y, 103);
    EXPECT_EQ(A(0).x, 297);
    EXPECT_EQ(A(0).moveX, (SignedDistance{1, 117}));
    state->WalkMoveVectorsA();
    state->WalkMoveVectorsA();
    EXPECT_EQ(A(0).x, 197);
    EXPECT_EQ(A(0).moveX, (SignedDistance{1, 17}));
    state->WalkMoveVectorsA();
    EXPECT_EQ(A(0).x, 180);  // the rest exactly
    EXPECT_EQ(SideA().actionFlags & 1, 0);
    // Only a call in which both vectors were spent on entry counts it as arrived.
    state->WalkMoveVectorsA();
    EXPECT_EQ(SideA().actionFlags & 1, 1);
}

TEST_F(MoveWalkTest, SideBsVerticalStepRunsTheOtherWay) {
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::B, {{40, 100}});
    StepsOfFifty(A(0));
    B(0).gaugeD = 25;
    A(0).moveY = SignedDistance{1, 4};
    B(0).moveY = SignedDistance{1, 4};
    state->WalkMoveVectorsA();
    state->WalkMoveVectorsB();
    EXPECT_EQ(A(0).y, 96);
    EXPECT_EQ(B(0).y, 104);
}

TEST_F(MoveWalkTest, AMoveTowardTheFrontLimitStopsThereAndCountsAsMovingUntilSpent) {
    AddGroup(RuleSide::A, {{190, 100}});
    StepsOfFifty(A(0));
    A(0).moveX = SignedDistance{0, 125};
    state->WalkMoveVectorsA();
    EXPECT_EQ(A(0).x, 200);
    state->WalkMoveVectorsA();
    state->WalkMoveVectorsA();
    EXPECT_EQ(A(0).x, 200);
    EXPECT_EQ(A(0).moveX.distance, 0);
    EXPECT_EQ(SideA().actionFlags & 1, 0);
    state->WalkMoveVectorsA();
    EXPECT_EQ(SideA().actionFlags & 1, 1);
}

TEST_F(MoveWalkTest, TheFixedStepStillDrawsItsRolls) {
    AddGroup(RuleSide::A, {{100, 100}});
    StepsOfFifty(A(0));
    state->fixedWalkStep = true;
    A(0).moveX = SignedDistance{1, 30};
    state->WalkMoveVectorsA();
    EXPECT_EQ(A(0).x, 90);
    EXPECT_EQ(BattleTables::randomIndex, 3);
}

TEST_F(MoveWalkTest, CombatantsThatCannotMoveEndTheWalkInItsFirstCall) {
    AddGroup(RuleSide::A, {{100, 100}, {110, 100}});
    A(0).state = combatant_state::kAttacked;
    A(1).state = combatant_state::kAttacked;
    A(0).moveX = SignedDistance{1, 30};
    A(0).gaugeE = 50;
    state->WalkMoveVectorsA();
    EXPECT_EQ(A(0).x, 100);
    EXPECT_EQ(A(0).gaugeE, 50);
    EXPECT_EQ(SideA().actionFlags & 1, 1);
}

TEST_F(MoveWalkTest, TheWalkEndsThoughItVisitsFewerThanTheLiveCount) {
    // Group 1 has all crossed the exit line and was compacted out, but its members still count as live; an entry
    // that no group lists counts too. Neither is visited by the walk.
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::A, {{9, 100}, {9, 110}});
    AddGroup(RuleSide::A, {{150, 100}});
    A(1).state = combatant_state::kExiting;
    A(2).state = combatant_state::kExiting;
    SideA().groupCount = 1;
    ASSERT_EQ(SideA().liveCount, 4);
    StepsOfFifty(A(0));
    A(0).moveX = SignedDistance{1, 10};
    state->WalkMoveVectorsA();
    state->WalkMoveVectorsA();
    EXPECT_EQ(SideA().actionFlags & 1, 1);
    EXPECT_EQ(A(0).x, 90);

    // And with nobody to visit at all it ends at once.
    SideA().actionFlags = 0;
    SideA().groupCount = 0;
    state->WalkMoveVectorsA();
    EXPECT_EQ(SideA().actionFlags & 1, 1);
}

TEST_F(MoveWalkTest, WithPresentationTheEndQueuesTheRefillAndTheMessage) {
    AddGroup(RuleSide::B, {{40, 100}});
    state->actionFlags = 0;
    B(0).gaugeE = 20;
    SideB().levelBase = 9;
    state->WalkMoveVectorsB();
    EXPECT_EQ(SideB().actionFlags & 1, 0);
    EXPECT_EQ(state->actionFlags & 1, 1);
    ASSERT_GE(state->pendingSteps.Size(), 2);
    const int count = state->pendingSteps.Size();
    EXPECT_EQ(state->pendingSteps[count - 2], &BattleState::RefillAfterWalkB);
    EXPECT_EQ(state->pendingSteps[count - 1], &BattleState::WalkDoneMessageB);
    EXPECT_TRUE(state->RefillAfterWalkB());
    EXPECT_EQ(B(0).gaugeE, 100);
    EXPECT_EQ(SideB().levelBase, 0);
    EXPECT_EQ(SideB().actionFlags & 1, 1);
    EXPECT_TRUE(state->WalkDoneMessageB());
    EXPECT_EQ(state->messageId, 25);
    EXPECT_EQ(state->battleFlags & 1, 1);
    EXPECT_EQ(state->stopDraining, 1);
}

}  // namespace ember::test
