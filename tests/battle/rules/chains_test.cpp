/*
 * Exercises BattleState::KindShareB and the way PrepareAction handles the chain actions 34, 36, 37
 * and 40, the flank 39 and the drain 41. The PrepareAction tests add groups, set requestedAction,
 * pass the action with the acting side (0 for A, 1 for B) and then read back stances, flags and
 * the announcement. Delays, share limits and drain amounts come from the fixture's parameter rows,
 * so changing a row there shifts the numbers expected here.
 */
#include "battle/rules/combat_fixture.h"

namespace ember::test {

TEST_F(CombatTest, TheKindShareIsAPercentageInIntegerSteps) {
    AddGroup(RuleSide::B, {{40, 100}, {50, 100}, {60, 100}});
    // With a first argument of 1, kinds 15 and 0 count but the fixture's default kind 1 does not,
    // so one of three members matches at first.
    B(0).kind = 15;
    EXPECT_EQ(state->KindShareB(1, 0), 36);  // 1 x 256 / (3 x 256 / 100 = 7)
    EXPECT_EQ(state->KindShareB(0, 0), 0);
    B(1).kind = 0;
    B(2).state = combatant_state::kExiting;   // not counted
    // Both counted members match now. The divisor is truncated, 512 / 100 = 5, which is why a full
    // share comes out above 100.
    EXPECT_EQ(state->KindShareB(1, 0), 102);  // 2 x 256 / 5
}

TEST_F(CombatTest, AChainThatPassesArmsItsAnnouncementAndPreparesTheChainedAction) {
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::B, {{40, 100}, {50, 100}, {60, 100}});
    B(0).kind = 15;
    // Action 34: delay 8 x 30 ticks, one group concerned, a share of at most 200 %.
    state->tick = 1000;
    state->requestedAction = 34;
    state->PrepareAction(34, 0);
    EXPECT_EQ(A(0).stance, 1);
    EXPECT_EQ(state->messageId, 22);
    EXPECT_EQ(state->battleFlags & 0x21, 0x20);
    EXPECT_EQ(SideA().announceDeadline, 1240);
    EXPECT_EQ(SideA().announceSequence, 234);
    EXPECT_EQ(SideB().action, 12);
    // The requested action is given back after the chained preparation.
    EXPECT_EQ(state->requestedAction, 34);
}

TEST_F(CombatTest, AFailedChainStillShowsItsMessageButLeavesTheOtherSideAlone) {
    // The share is 36, so this limit fails by one; the limit is inclusive, as the second half
    // shows.
    tables.actionParams[34].param3 = 35;
    Install();
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::B, {{40, 100}, {50, 100}, {60, 100}});
    B(0).kind = 15;
    // Differs from both the fixture's 0 and the chained 12, so an overwrite would show.
    SideB().action = 6;
    state->requestedAction = 34;
    state->PrepareAction(34, 0);
    EXPECT_EQ(state->messageId, 22);
    EXPECT_EQ(state->battleFlags & 0x20, 0);
    EXPECT_EQ(SideA().announceDeadline, 0);
    EXPECT_EQ(SideB().action, 6);
    // At 36 it passes.
    tables.actionParams[34].param3 = 36;
    Install();
    state->PrepareAction(34, 0);
    EXPECT_EQ(SideB().action, 12);
}

TEST_F(CombatTest, WithoutPresentationAChainOnlyMarksItsOwnRanks) {
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::B, {{40, 100}});
    for (const int action : {34, 36, 37, 40}) {
        SCOPED_TRACE(action);
        // The loop shares one state, so the message has to be cleared before each action.
        state->messageId = BattleState::kNoMessage;
        // Bit 0x80 turns the presentation off: no message, no deadline and no effect on side B's
        // stance.
        state->actionFlags = 0x80;
        state->requestedAction = action;
        state->PrepareAction(action, 0);
        EXPECT_EQ(A(0).stance, 1);
        EXPECT_EQ(state->messageId, BattleState::kNoMessage);
        EXPECT_EQ(SideA().announceDeadline, 0);
        EXPECT_EQ(B(0).stance, 0);
    }
}

TEST_F(CombatTest, TheChainMarkSetsTheOtherSidesFirstGroupsAside) {
    AddGroup(RuleSide::B, {{40, 100}});
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::A, {{130, 100}});
    state->requestedAction = 36;  // param 2 is 255: every group of the other side
    state->PrepareAction(36, 1);
    EXPECT_EQ(B(0).stance, 1);
    EXPECT_EQ(A(0).stance, 2);
    EXPECT_EQ(A(1).stance, 2);
    EXPECT_EQ(state->battleFlags & 0x11, 0x11);
    // The tick is still 0, so the deadline is param 1 of row 36 times 30.
    EXPECT_EQ(SideB().announceDeadline, 4 * 30);
}

TEST_F(CombatTest, TheDrainTakesFromTheOtherSideEvenWithoutPresentation) {
    GiveLeader(RuleSide::A);
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::B, {{40, 100}, {50, 100}});
    // Less than the drain of 16, so the gauge has to stop at 0 instead of going negative.
    B(1).gaugeB = 10;
    state->actionFlags = 0x80;
    state->requestedAction = 41;  // drains 16
    state->PrepareAction(41, 0);
    EXPECT_EQ(A(0).stance, 2);
    EXPECT_EQ(B(0).gaugeB, 34);
    EXPECT_EQ(B(1).gaugeB, 0);
    EXPECT_EQ(SideA().announceDeadline, 0);
    // Without a leader the drain is only a begin step.
    state = std::make_unique<BattleState>();
    // The new state holds no groups and none of the constructor's line settings, so both sides are
    // filled again.
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::B, {{40, 100}});
    state->requestedAction = 41;
    state->PrepareAction(41, 0);
    EXPECT_EQ(A(0).stance, 0);
    EXPECT_EQ(B(0).gaugeB, 50);
}

TEST_F(CombatTest, TheFlankTimesItsAnnouncementByTheEnemyLeadersSpeed) {
    GiveLeader(RuleSide::B);
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::A, {{130, 100}});
    AddGroup(RuleSide::B, {{40, 100}});
    AddGroup(RuleSide::B, {{100, 100}});
    // Record 0 is the leader, and its gauge D is the divisor in the deadline below.
    B(0).gaugeD = 3;
    state->tick = 10;
    state->requestedAction = 39;
    state->PrepareAction(39, 0);
    EXPECT_EQ(A(1).stance, 2);
    EXPECT_EQ(SideB().action, 25);
    // The centre of side B's last group is 100: (100 / 2) / 3 x 8.
    EXPECT_EQ(SideA().announceDeadline, 10 + 16 * 8);
    // Modifiers C and D are params 2 and 3 of row 39.
    EXPECT_EQ(SideB().record.modifierC, 148);
    EXPECT_EQ(SideB().record.modifierD, 130);
    EXPECT_EQ(SideA().announceSequence, 239);
    B(0).gaugeD = 0;
    // A gauge D of 0 divides as if it were 1: 50 x 8 = 400 on top of tick 10.
    state->PrepareAction(39, 0);
    EXPECT_EQ(SideA().announceDeadline, 10 + 50 * 8);
}

TEST_F(CombatTest, TheChainEffectSendsTheOtherSidesMarkedPastTheirFront) {
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::B, {{40, 100}, {50, 100}});
    // Only the marked member is sent past the front, and its mark is used up by that.
    B(1).effectMarks = 8;
    state->requestedAction = 37;
    state->PrepareAction(37, 0);
    EXPECT_EQ(B(1).state & combatant_state::kPassedFront, combatant_state::kPassedFront);
    EXPECT_EQ(B(1).effectMarks, 0);
    EXPECT_EQ(B(0).state, 0);
    EXPECT_EQ(SideB().tally.passedFront, 1);
    EXPECT_EQ(state->actionFlags & 1, 1);
    EXPECT_EQ(SideA().announceDeadline, 30);
}

}  // namespace ember::test
