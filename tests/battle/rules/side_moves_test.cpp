#include "battle/rules/combat_fixture.h"

namespace ember::test {

class SideMovesTest : public CombatTest {
protected:
    SideMovesTest() {
        for (RuleSide side : {RuleSide::A, RuleSide::B}) {
            BattleSide& s = state->SideOf(side);
            s.record.moveFactorBase = 100;  // a move is gauge D, exactly
        }
    }

    /// One battle step of the side's move for the action.
    void Move(RuleSide side, int action) {
        state->SideOf(side).action = action;
        switch (action) {
            case 4:
                state->AdvanceSide(side);
                return;
            case 5:
                state->RetreatSide(side);
                return;
            case 6:
                state->FallBackInOrder(side);
                return;
            case 46:
                state->MixedMove(side);
                return;
            default:
                state->AdvanceInOrder(side);
                return;
        }
    }
};

TEST_F(SideMovesTest, TheAdvanceCostsOnePercentOfStrengthAndMovesTowardTheExit) {
    AddGroup(RuleSide::A, {{150, 100}, {150, 110}, {150, 120}});
    A(0).hp = 150;
    A(1).hp = 99;
    A(2).hp = 1;
    A(0).gaugeD = 50;
    A(1).gaugeD = 50;
    A(2).gaugeD = 50;
    A(2).state = combatant_state::kAttacked;  // loses strength, but neither pays nor moves
    Move(RuleSide::A, 4);
    EXPECT_EQ(A(0).hp, 149);
    EXPECT_EQ(A(1).hp, 99);
    EXPECT_EQ(A(2).hp, 1);
    EXPECT_EQ(A(0).x, 100);
    EXPECT_EQ(A(0).gaugeE, 96);
    EXPECT_EQ(A(2).x, 150);
    EXPECT_EQ(A(2).gaugeE, 100);
    // The side advances until another order is prepared.
    EXPECT_EQ(SideA().actionFlags & 1, 0);
}

TEST_F(SideMovesTest, TheRetreatFinishesWhenEveryRolledCombatantHasPassedTheFront) {
    AddGroup(RuleSide::B, {{60, 100}, {20, 100}});
    B(0).gaugeD = 50;
    B(1).gaugeD = 50;
    Move(RuleSide::B, 5);
    EXPECT_EQ(B(0).x, 10);
    EXPECT_EQ(B(1).x, -30);
    EXPECT_EQ(B(1).state, combatant_state::kPassedFront);
    EXPECT_EQ(SideB().actionFlags & 1, 0);  // B(0) is still short of its front
    Move(RuleSide::B, 5);
    EXPECT_EQ(B(0).state, combatant_state::kPassedFront);
    EXPECT_EQ(SideB().actionFlags & 1, 1);
}

TEST_F(SideMovesTest, FallingBackStopsOnTheResetLineAndTheRearFollowsTheAverage) {
    AddGroup(RuleSide::A, {{130, 100}, {100, 100}});
    AddGroup(RuleSide::A, {{160, 100}});
    A(0).gaugeD = 50;
    A(1).gaugeD = 50;
    A(2).gaugeD = 50;
    Move(RuleSide::A, 6);
    // Group 0 rolls 50 each: 180, and 150. The rear shifts by (0 + 100) / 2 = 50 and is stopped at 192.
    EXPECT_EQ(A(0).x, 180);
    EXPECT_EQ(A(1).x, 150);
    EXPECT_EQ(A(2).x, 192);
    EXPECT_EQ(A(2).facing, 1);
    EXPECT_EQ(SideA().actionFlags & 1, 0);
    // Exactly on the reset line counts as stopped on side A...
    A(0).x = 142;
    A(1).x = 142;
    A(2).x = 142;
    Move(RuleSide::A, 6);
    EXPECT_EQ(A(0).x, 192);
    EXPECT_EQ(SideA().actionFlags & 1, 1);
}

TEST_F(SideMovesTest, OnSideBOnlyPassingTheResetLineStopsAFallBack) {
    AddGroup(RuleSide::B, {{62, 100}});
    B(0).gaugeD = 50;
    Move(RuleSide::B, 6);
    EXPECT_EQ(B(0).x, 12);  // exactly on the line: neither stopped nor counted
    EXPECT_EQ(SideB().actionFlags & 1, 0);
    B(0).facing = 1;
    Move(RuleSide::B, 6);
    EXPECT_EQ(B(0).x, 12);
    EXPECT_EQ(B(0).facing, 0);
    EXPECT_EQ(SideB().actionFlags & 1, 1);
}

TEST_F(SideMovesTest, ThePlainAdvanceLetsTheRearGiveWayAndTheOthersDoNot) {
    for (const int action : {12, 20}) {
        SCOPED_TRACE(action);
        state = std::make_unique<BattleState>();
        SideA().record.moveFactorBase = 100;
        SideA().frontLimit = 250;
        SideA().frontReset = 242;
        AddGroup(RuleSide::A, {{150, 100}});
        AddGroup(RuleSide::A, {{170, 100}});
        A(0).gaugeD = 50;
        A(1).gaugeD = 50;
        // Group 0 was pushed back by 70 in one push while it rolls 50 forward.
        SideA().pushTotal = 70;
        SideA().pushedCount = 1;
        Move(RuleSide::A, action);
        EXPECT_EQ(A(0).x, 100);
        // 70 - 50 = 20 over 2: the rear gives way by 10 only for the plain advance.
        EXPECT_EQ(A(1).x, action == 12 ? 180 : 170);
    }
}

TEST_F(SideMovesTest, TheExcludedLeaderPaysButIsNeverMoved) {
    GiveLeader(RuleSide::A);
    AddGroup(RuleSide::A, {{150, 100}, {150, 110}});
    A(0).gaugeD = 50;
    A(1).gaugeD = 50;
    state->excludedIndex = 0;
    for (const int action : {4, 5, 6, 12, 46}) {
        tables.actionGauge[static_cast<std::size_t>(action)] = ActionGaugeRow{2, 0};
    }
    Install();
    for (const int action : {4, 5, 6, 12, 46}) {
        SCOPED_TRACE(action);
        A(0).x = 150;
        A(0).gaugeE = 50;
        A(0).state = 0;
        A(1).state = 0;
        A(1).x = 150;
        Move(RuleSide::A, action);
        EXPECT_EQ(A(0).x, 150);
        EXPECT_EQ(A(0).gaugeE, 48);
    }
}

TEST_F(SideMovesTest, TheMixedMoveRetreatsTheCalledAndAdvancesTheRest) {
    AddGroup(RuleSide::B, {{100, 100}, {100, 110}});
    B(0).gaugeD = 25;
    B(1).gaugeD = 25;
    B(1).stance = 4;
    Move(RuleSide::B, 46);
    EXPECT_EQ(B(0).x, 125);
    EXPECT_EQ(B(1).x, 75);
    EXPECT_EQ(SideB().actionFlags & 1, 0);
}

}  // namespace ember::test
