/*
 * Applies whole actions to small formations and checks where the combatants end up, what they pay
 * and which stage the side has reached. Most tests go through Apply, one call for each step of an
 * action, and actionStage carries the progress from call to call. The regroup tests call
 * PrepareAction first, since it sets the places that the later ApplyAction calls walk toward. Side
 * A advances toward lower x and side B toward higher x.
 */
#include "battle/rules/combat_fixture.h"

namespace ember::test {

class ApplicationTest : public CombatTest {
protected:
    // At a base of 100 a move keeps its full length: 25 x 256 / 100 = 64, and 64 x 100 >> 8 = 25.
    // The expected positions below rely on this.
    ApplicationTest() {
        for (RuleSide side : {RuleSide::A, RuleSide::B}) {
            state->SideOf(side).record.moveFactorBase = 100;
        }
    }

    // The action is stored on the side as well as passed on. Side A is number 0 and side B number
    // 1.
    void Apply(RuleSide side, int action) {
        state->SideOf(side).action = action;
        state->ApplyAction(action, side == RuleSide::A ? 0 : 1);
    }
};

TEST_F(ApplicationTest, TheRearGroupOvertakesOnceItDrawsLevel) {
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::A, {{140, 100}});
    A(0).gaugeD = 25;
    A(1).gaugeD = 25;
    Apply(RuleSide::A, 13);
    EXPECT_EQ(A(1).x, 115);  // the last group moves
    EXPECT_EQ(A(0).x, 100);
    EXPECT_EQ(SideA().actionStage, 0);
    Apply(RuleSide::A, 13);
    EXPECT_EQ(A(1).x, 90);
    // Level, at 90 against 100: the groups change places and the new group 0 moves.
    Apply(RuleSide::A, 13);
    // Rotation reorders the group list, not the combatants: record 1 keeps its index and is now
    // reached through groups[0].
    EXPECT_EQ(SideA().actionStage, 1);
    EXPECT_EQ(SideA().groups[0].slotIndices[0], 1);
    EXPECT_EQ(A(1).x, 65);
    EXPECT_EQ(A(0).x, 100);
    // Once rotated, group 0 moves without measuring.
    Apply(RuleSide::A, 13);
    EXPECT_EQ(A(1).x, 40);
}

TEST_F(ApplicationTest, SideBsRearGroupComparesTheSameWayRound) {
    AddGroup(RuleSide::B, {{100, 100}});
    AddGroup(RuleSide::B, {{60, 100}});
    B(1).gaugeD = 25;
    // A single call both rotates and moves, taking the new front from 60 to 85.
    Apply(RuleSide::B, 13);
    // Group 0's centre 100 is not below the last group's 60: side B rotates at once.
    EXPECT_EQ(SideB().actionStage, 1);
    EXPECT_EQ(B(1).x, 85);
}

TEST_F(ApplicationTest, TheFrontGroupsMoversGoAndTheHoldersPay) {
    AddGroup(RuleSide::A, {{100, 100}, {110, 100}});
    AddGroup(RuleSide::A, {{150, 100}});
    for (int i = 0; i < 3; ++i) {
        A(i).gaugeD = 25;
        A(i).gaugeE = 50;
    }
    // Bit 0 of the stance marks a holder: this one keeps its place at 110 and its gaugeE goes from
    // 50 to 51.
    A(1).stance = 1;
    Apply(RuleSide::A, 15);
    EXPECT_EQ(A(0).x, 75);
    EXPECT_EQ(A(1).x, 110);
    EXPECT_EQ(A(1).gaugeE, 51);
    EXPECT_EQ(A(2).x, 150);
    EXPECT_EQ(A(2).gaugeE, 50);
}

// A cost of 5 against 3 hp stops at 0 instead of going below. Reaching 0 this way neither cancels
// the step from 100 to 75 nor removes the combatant.
TEST_F(ApplicationTest, TheAdvanceAtCostLeavesTheSpentAtZeroAndStillMoves) {
    AddGroup(RuleSide::A, {{100, 100}});
    A(0).gaugeD = 25;
    A(0).hp = 3;
    tables.actionParams[19].param1 = 5;
    Install();
    Apply(RuleSide::A, 19);
    EXPECT_EQ(A(0).hp, 0);
    EXPECT_EQ(A(0).x, 75);
    EXPECT_FALSE(A(0).IsRemoved());
}

TEST_F(ApplicationTest, TheStrainedFrontLosesStrengthAndTheRearIsHeldInside) {
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::A, {{150, 100}, {230, 100}});
    Apply(RuleSide::A, 29);  // parameter 1 is 1
    EXPECT_EQ(A(0).hp, 99);
    EXPECT_EQ(A(0).x, 100);
    EXPECT_EQ(A(1).x, 150);
    EXPECT_EQ(A(1).hp, 100);
    // The rear is held at 192: the one at 230 is drawn in to it, while the one at 150 is already
    // inside and stays.
    EXPECT_EQ(A(2).x, 192);
}

TEST_F(ApplicationTest, TheLeaderWalksAloneAndOnLeavingHandsOverToTheFirstOrder) {
    GiveLeader(RuleSide::A);
    AddGroup(RuleSide::A, {{40, 100}, {100, 100}, {120, 100}});
    SideA().record.actionList = {12, 6, 255, 255, 255, 255, 255, 255};
    A(0).gaugeD = 25;
    A(1).gaugeE = 50;
    A(2).gaugeE = 50;
    // Record 0, the leader, is held out at the start; the first call walks him from 40 to 15 and
    // releases him. The second call's step of 25 would take him past 0, and that is where he
    // leaves.
    state->excludedIndex = 0;
    Apply(RuleSide::A, 44);
    EXPECT_EQ(A(0).x, 15);
    EXPECT_EQ(A(1).gaugeE, 60);
    EXPECT_EQ(state->excludedIndex, BattleState::kNoExcluded);
    Apply(RuleSide::A, 44);
    // Through the exit line: the message, and the side's first order; the scan stops at the leader.
    EXPECT_EQ(A(0).state & combatant_state::kExiting, combatant_state::kExiting);
    EXPECT_EQ(state->messageId, 106);
    EXPECT_EQ(SideA().action, 12);
    EXPECT_EQ(A(1).gaugeE, 60);
}

TEST_F(ApplicationTest, ADisabledLeaderLetsEveryonePayAndNobodyMove) {
    GiveLeader(RuleSide::B);
    AddGroup(RuleSide::B, {{40, 100}, {60, 100}});
    // With the leader in this state, he is charged like the others, from 50 to 60, and his walk
    // does not happen.
    B(0).state = combatant_state::kPassedFront;
    B(0).gaugeE = 50;
    Apply(RuleSide::B, 44);
    EXPECT_EQ(B(0).gaugeE, 60);
    EXPECT_EQ(B(0).x, 40);
    EXPECT_EQ(state->excludedIndex, BattleState::kNoExcluded);
}

TEST_F(ApplicationTest, TheShiftHoldsTheRearInsideTheFrontLimitWhileTheLeaderActs) {
    AddGroup(RuleSide::A, {{230, 100}});
    AddGroup(RuleSide::A, {{150, 100}, {230, 100}});
    // Pushed back with nothing rolled, the forward-only average is 0: the rear only meets the bound.
    SideA().pushTotal = 12;
    SideA().pushedCount = 1;
    state->excludedIndex = 0;  // the leader (record 0) is held out: nobody shifts
    Apply(RuleSide::A, 2);
    EXPECT_EQ(A(2).x, 230);
    state->excludedIndex = BattleState::kNoExcluded;
    Apply(RuleSide::A, 2);
    EXPECT_EQ(SideA().shiftDelta, 0);
    EXPECT_EQ(A(0).x, 230);  // group 0 is never shifted
    EXPECT_EQ(A(1).x, 150);
    EXPECT_EQ(A(2).x, 192);
}

// Four calls make up the regroup: group 1 walks to 100, the list rotates and the stance bit is
// cleared, group 0 walks to 150, and the last call takes up order 12.
TEST_F(ApplicationTest, ARegroupWalksTheRearFirstThenRotatesAndFinishes) {
    GiveLeader(RuleSide::A);
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::A, {{150, 100}});
    SideA().record.actionList = {12, 255, 255, 255, 255, 255, 255, 255};
    A(0).gaugeD = 25;
    A(1).gaugeD = 25;
    FillRandom(100);  // steps of 50
    state->requestedAction = 11;
    state->PrepareAction(11, 0);  // group 0 toward 150, group 1 toward 100
    state->actionFlags = 0x80;
    state->ApplyAction(11, 0);
    // Stage 0: group 0 waits, group 1 walks and holds ground on arrival.
    EXPECT_EQ(A(0).x, 100);
    EXPECT_EQ(A(1).x, 100);
    EXPECT_EQ(A(1).stance & 1, 1);
    state->ApplyAction(11, 0);
    EXPECT_EQ(SideA().actionStage, 1);
    EXPECT_EQ(SideA().groups[0].slotIndices[0], 1);
    EXPECT_EQ(A(1).stance & 1, 0);
    state->ApplyAction(11, 0);
    EXPECT_EQ(A(0).x, 150);
    // Group 0 arrived during this very call, so the finished bit is still clear; only the next
    // call finds everyone in place.
    EXPECT_EQ(SideA().actionFlags & 1, 0);
    // Finished: the side's first order is prepared, which begins afresh.
    state->ApplyAction(11, 0);
    EXPECT_EQ(SideA().action, 12);
    EXPECT_EQ(SideA().actionStage, 0);
}

TEST_F(ApplicationTest, ALoneGroupRegroupsAtOnceWithoutTurningTheListRound) {
    AddGroup(RuleSide::A, {{100, 100}, {110, 100}});
    state->requestedAction = 3;
    state->PrepareAction(3, 0);  // the only group heads for its own centre
    state->battleFlags |= 0x04;  // turned back: no next order is taken up
    state->actionFlags = 0x80;
    state->excludedIndex = BattleState::kNoExcluded;
    state->ApplyAction(3, 0);
    // Stage 1 is reached in the first call, yet groups[0] still holds record 0.
    EXPECT_EQ(SideA().actionStage, 1);
    EXPECT_EQ(SideA().actionFlags & 1, 1) << "everyone had already arrived";
    EXPECT_EQ(SideA().groups[0].slotIndices[0], 0);
    EXPECT_EQ(A(0).x, 100);
    EXPECT_EQ(A(1).x, 110);
}

TEST_F(ApplicationTest, ALeaderHeldOutOfTheFirstGroupKeepsTheRegroupInItsFirstStage) {
    GiveLeader(RuleSide::A);
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::A, {{150, 100}});
    A(1).gaugeD = 25;
    FillRandom(100);
    state->requestedAction = 11;
    state->PrepareAction(11, 0);
    state->actionFlags = 0x80;
    for (int step = 0; step < 4; ++step) {
        // Held out afresh before each call, because an action may release the leader, as action 44
        // does.
        state->excludedIndex = 0;
        state->ApplyAction(11, 0);
    }
    EXPECT_EQ(A(1).x, 100) << "group 1 has arrived";
    EXPECT_EQ(A(0).x, 100) << "the leader does not walk";
    EXPECT_EQ(SideA().actionStage, 0) << "the leader counts without arriving";
    EXPECT_EQ(SideA().groups[0].slotIndices[0], 0);

    // Side B's follow-up after a turn back only names the order it would have taken up.
    SideB().record.actionList = {19, 255, 255, 255, 255, 255, 255, 255};
    SideB().action = 7;
    // Bit 0x08 marks side B as turned back, as 0x04 does for side A.
    state->battleFlags |= 0x08;
    state->PrepareLeaderActionB();
    EXPECT_EQ(state->requestedAction, 19);
    EXPECT_EQ(state->requestedActionIndex, 0);
    EXPECT_EQ(SideB().action, 7);
}

// Runs each action that has an entry twice from the same start, once through ApplyAction and once
// through RunActionEntry, and expects equal side tables.
TEST_F(ApplicationTest, EveryEntryRoutineDoesWhatTheDispatchDoes) {
    for (const RuleSide side : {RuleSide::A, RuleSide::B}) {
        for (int id = 0; id < 50; ++id) {
            if (!BattleState::HasActionEntry(id, side)) {
                continue;
            }
            SCOPED_TRACE(::testing::Message() << "action " << id << " side " << SideIndex(side));
            const auto setUp = [&](BattleState& battle) {
                BattleSide& s = battle.SideOf(side);
                s.action = id;
                // Set again here because each run replaces the state that the fixture's
                // constructor prepared.
                s.record.moveFactorBase = 100;
                s.combatants[0].gaugeD = 25;
                s.combatants[0].moveX = SignedDistance{1, 40};
                s.combatants[0].gaugeE = 50;
            };
            state = std::make_unique<BattleState>();
            AddGroup(side, {{100, 100}});
            AddGroup(side, {{140, 100}});
            setUp(*state);
            // The random index is static and survives a new BattleState, so both runs must start
            // it at 0 to draw the same numbers.
            BattleTables::randomIndex = 0;
            state->ApplyAction(id, SideIndex(side));
            // This has to be a copy: the state it comes from is destroyed on the next line.
            const BattleSide expected = state->SideOf(side);

            state = std::make_unique<BattleState>();
            AddGroup(side, {{100, 100}});
            AddGroup(side, {{140, 100}});
            setUp(*state);
            BattleTables::randomIndex = 0;
            EXPECT_TRUE(state->RunActionEntry(id, side));
            EXPECT_EQ(state->SideOf(side).Tables(), expected.Tables());
        }
    }
    // Entries differ by side, and an id without one makes RunActionEntry return false.
    EXPECT_FALSE(BattleState::HasActionEntry(39, RuleSide::B));
    EXPECT_FALSE(BattleState::HasActionEntry(12, RuleSide::A));
    EXPECT_FALSE(state->RunActionEntry(45, RuleSide::B));
}

}  // namespace ember::test
