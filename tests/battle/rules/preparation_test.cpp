/*
 * Checks how `PrepareAction` turns an action id and a side index into stances, facings, modifiers
 * and flags. An ordinary order first runs a begin step that clears stances and modifiers and faces
 * the ranks forward, and then applies what is special to that action. Some ids depart from this:
 * an announcement or a refill leaves the side's current action in place. Most tests set
 * `requestedAction` to the same id before the call, because the preparation also reads its
 * parameters through that field.
 */
#include "battle/rules/combat_fixture.h"

namespace ember::test {

namespace {

struct MarkCase {
    int action;
    int groups;
    std::vector<int> stances;  ///< Of one combatant per group, in group order.
};

}  // namespace

TEST_F(CombatTest, EachActionMarksItsGroupsStances) {
    const MarkCase cases[] = {
        {1, 1, {1}},     {1, 3, {1, 2, 2}}, {2, 2, {1, 1}},     {12, 1, {0}},   {12, 3, {0, 2, 2}},
        {13, 2, {1, 0}}, {14, 2, {0, 1}},   {19, 2, {2, 2}},    {20, 1, {0}},   {29, 1, {1}},
        {29, 2, {1, 2}}, {45, 2, {1, 1}},   {46, 3, {2, 2, 0}}, {0, 2, {0, 0}},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "action " << c.action << " with " << c.groups << " groups");
        state = std::make_unique<BattleState>();
        for (int g = 0; g < c.groups; ++g) {
            AddGroup(RuleSide::A, {{100 + 20 * g, 100}});
            // 7 is not among the expected stances, so a group the action never wrote to would show
            // up, and an expected 0 proves that the stance was cleared.
            A(g).stance = 7;
        }
        state->requestedAction = c.action;
        state->PrepareAction(c.action, 0);
        for (int g = 0; g < c.groups; ++g) {
            EXPECT_EQ(A(g).stance, c.stances[static_cast<std::size_t>(g)]) << "group " << g;
        }
        EXPECT_EQ(SideA().action, c.action);
        EXPECT_EQ(SideA().actionStage, 0);
    }
}

TEST_F(CombatTest, TheBeginStepFacesTheRanksForwardButLeavesAHeldOutLeader) {
    GiveLeader(RuleSide::B);
    AddGroup(RuleSide::B, {{50, 100}, {60, 100}});
    SideB().exitLine = 210;
    SideB().actionFlags = 0x01;
    SideB().record.modifierB = 5;
    // Forward is facing 0 on side B and 1 on side A, so both combatants start turned back.
    B(0).facing = 1;
    B(1).facing = 1;
    state->requestedAction = 0;
    state->PrepareAction(10, 1);  // the leader turns and is held out from now on
    EXPECT_EQ(B(0).facing, 1);
    // Bit 0x80 records that the leader is held out. It is added beside the 0x01 already set, and
    // the next begin step clears 0x01 but keeps 0x80.
    EXPECT_EQ(SideB().actionFlags, 0x81);
    state->requestedAction = 18;
    state->PrepareAction(18, 1);
    EXPECT_EQ(state->excludedIndex, 0);
    EXPECT_EQ(B(0).facing, 1);
    // The begin step gives each combatant it handles the side's exit line as its anchor. The
    // excluded leader keeps 0, which shows that it was skipped altogether and not just left
    // unturned.
    EXPECT_EQ(B(0).anchorX, 0);
    EXPECT_EQ(B(1).facing, 0);
    EXPECT_EQ(B(1).anchorX, 210);
    EXPECT_EQ(SideB().actionFlags, 0x80);
    // Action 18 loads its parameters after the begin step cleared the modifiers.
    EXPECT_EQ(SideB().record.modifierB, 10);
    EXPECT_EQ(SideB().record.modifierC, 0);
    EXPECT_EQ(SideB().record.modifierD, 136);
}

TEST_F(CombatTest, ADisabledLeaderDoesNotTurn) {
    GiveLeader(RuleSide::A);
    AddGroup(RuleSide::A, {{100, 100}});
    // A leader that has passed the front limit is disabled, so it keeps facing forward and the
    // held-out bit 0x80 stays clear.
    A(0).state = combatant_state::kPassedFront;
    state->PrepareAction(10, 0);
    EXPECT_EQ(A(0).facing, 1);
    EXPECT_EQ(SideA().actionFlags, 0);
}

TEST_F(CombatTest, TheHalfSplitHoldsPartOfTheFrontGroup) {
    // Group 0 of three entries, one combatant each; entry 1 has two.
    for (const int action : {15, 16}) {
        SCOPED_TRACE(action);
        state = std::make_unique<BattleState>();
        AddGroup(RuleSide::A, {{100, 100}});
        AddGroup(RuleSide::A, {{110, 100}, {112, 100}});
        AddGroup(RuleSide::A, {{120, 100}});
        AddGroup(RuleSide::A, {{150, 100}});
        CombatantGroup& front = SideA().groups[0];
        // `AddGroup` makes one formation entry per group. Listing entries 0 to 2 in group 0 and
        // moving the fourth group's record to index 1 gives a front group of three entries and a
        // rear group of one.
        front.slotCount = 3;
        front.slotIndices = {0, 1, 2};
        SideA().groups[1] = SideA().groups[3];
        SideA().groupCount = 2;
        state->requestedAction = action;
        state->PrepareAction(action, 0);
        // This is the stance expected of the last front entry. The split goes by entries, not
        // combatants, and rounds the leading half up: of three entries, two lead and one follows.
        // Action 15 gives stance 1 to the follower and action 16 to the two leading entries.
        const int held = action == 15 ? 1 : 0;
        EXPECT_EQ(A(0).stance, 1 - held);
        EXPECT_EQ(A(1).stance, 1 - held);
        EXPECT_EQ(A(2).stance, 1 - held);
        EXPECT_EQ(A(3).stance, held);
        EXPECT_EQ(A(4).stance, 1);  // the rear group
    }
    // With a single entry, 15 holds nobody and 16 holds it.
    state = std::make_unique<BattleState>();
    AddGroup(RuleSide::A, {{100, 100}});
    state->requestedAction = 15;
    state->PrepareAction(15, 0);
    // Half of one entry, rounded up, is that entry itself, so 15 has no following part left to
    // mark.
    EXPECT_EQ(A(0).stance, 0);
    state->requestedAction = 16;
    state->PrepareAction(16, 0);
    EXPECT_EQ(A(0).stance, 1);
}

TEST_F(CombatTest, AnAnnouncementShowsTheActionButKeepsTheCurrentOne) {
    tables.actionRowMap[23] = 7;
    // With both messages disabled, only the row number is left to show that the announcement was
    // played.
    tables.presentationRows[7].leadMessage = BattleState::kNoMessage;
    tables.presentationRows[7].followMessage = BattleState::kNoMessage;
    Install();
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::B, {{40, 100}});
    SideA().action = 12;
    SideA().mirror = true;
    A(0).stance = 2;
    state->requestedAction = 23;
    state->PrepareAction(23, 0);
    EXPECT_EQ(SideA().action, 12);
    EXPECT_FALSE(SideA().mirror);
    // Keeping stance 2 shows that no begin step ran, although the mirror flag was cleared.
    EXPECT_EQ(A(0).stance, 2);
    EXPECT_EQ(state->actionRow, 7);
    // On side B, 23 is a plain order.
    SideB().action = 12;
    state->requestedAction = 23;
    state->PrepareAction(23, 1);
    EXPECT_EQ(SideB().action, 23);
    EXPECT_EQ(state->actionFlags & 1, 1);
}

TEST_F(CombatTest, WithoutALeaderTheStandIsOnlyABeginStep) {
    tables.actionRowMap[44] = 7;
    Install();
    AddGroup(RuleSide::A, {{100, 100}});
    A(0).stance = 3;
    state->actionRow = 0;
    state->requestedAction = 44;
    state->PrepareAction(44, 0);
    EXPECT_EQ(A(0).stance, 0);
    // The map would give row 7 for this action, so a row of 0 means that the presentation was
    // never reached.
    EXPECT_EQ(state->actionRow, 0);
    EXPECT_EQ(SideA().record.modifierB, 0);
}

TEST_F(CombatTest, PreparingWithoutPresentationPlaysNoRow) {
    tables.actionRowMap[12] = 7;
    Install();
    AddGroup(RuleSide::A, {{100, 100}});
    // Bit 0x80 of the state's `actionFlags` turns presentation off. It is a different field from
    // the side's own `actionFlags`, where the same bit marks a held-out leader.
    state->actionFlags = 0x81;
    state->actionRow = 0;
    state->requestedAction = 12;
    state->PrepareAction(12, 0);
    EXPECT_EQ(state->actionFlags, 0x81);
    EXPECT_EQ(state->actionRow, 0);
    EXPECT_TRUE(state->pendingSteps.IsEmpty());
    EXPECT_EQ(SideA().action, 12);
}

TEST_F(CombatTest, AnIdWithoutRowsIsAPlainBeginAndEnd) {
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::A, {{120, 100}});
    A(0).stance = 1;
    A(1).facing = 0;
    state->actionRow = 0;
    for (const int id : {49, 50, 200, 255}) {
        state->requestedAction = id;
        state->PrepareAction(id, 0);
        EXPECT_EQ(SideA().action, id);
        EXPECT_EQ(A(0).stance, 0);
        EXPECT_EQ(A(1).facing, 1);
        EXPECT_EQ(state->actionRow, 0);
        EXPECT_EQ(SideA().record.modifierD, 0);
        // Applying it charges nothing either.
        A(0).gaugeE = 50;
        state->ApplyAction(id, 0);
        EXPECT_EQ(A(0).gaugeE, 50);
    }
}

TEST_F(CombatTest, TheRefillTopsUpWithTheRequestedActionsAmount) {
    AddGroup(RuleSide::A, {{100, 100}, {110, 100}});
    SideA().action = 12;
    A(0).gaugeB = 3;
    A(0).gaugeE = 10;
    A(1).gaugeE = 90;
    state->requestedAction = 28;  // parameter 1 is 60
    state->PrepareAction(28, 0);
    EXPECT_EQ(A(0).gaugeB, 50);
    // The amount comes from the requested action 28, not from the side's current 12: 10 + 60 = 70,
    // while 90 + 60 = 150 stops at 100.
    EXPECT_EQ(A(0).gaugeE, 70);
    EXPECT_EQ(A(1).gaugeE, 100);
    EXPECT_EQ(SideA().action, 12);
}

TEST_F(CombatTest, TheAttributeCallPicksWholeAttributeValues) {
    AddGroup(RuleSide::B, {{40, 100}, {50, 100}});
    AddGroup(RuleSide::B, {{60, 100}});
    B(0).attributes = 7;
    // 0x0F contains all the bits of 7 but is not equal to it, so a test by bit mask would wrongly
    // pick this combatant.
    B(1).attributes = 0x0F;
    B(2).attributes = 7;
    state->requestedAction = 46;  // parameter 1 is 7
    state->PrepareAction(46, 1);
    // Two independent marks are combined: 2 for belonging to any group but the last, and 4 for the
    // matching attribute value. Only the match also turns the combatant round.
    EXPECT_EQ(B(0).stance, 2 | 4);
    EXPECT_EQ(B(0).facing, 1);
    EXPECT_EQ(B(1).stance, 2);
    EXPECT_EQ(B(1).facing, 0);
    EXPECT_EQ(B(2).stance, 4);  // the last group is not marked
}

TEST_F(CombatTest, TurningBackMarksAndTurnsTheWholeSide) {
    GiveLeader(RuleSide::A);
    AddGroup(RuleSide::A, {{100, 100}, {110, 100}});
    // The leader counts as held out from the start. The begin step would pass over it, but this
    // action must turn it as well.
    SideA().actionFlags = 0x80;
    state->requestedAction = 5;
    state->PrepareAction(5, 0);
    EXPECT_EQ(state->battleFlags & 0x04, 0x04);
    EXPECT_EQ(A(0).facing, 0);  // the held-out leader too
    EXPECT_EQ(A(1).facing, 0);
    EXPECT_EQ(A(1).stance, 2);
}

TEST_F(CombatTest, SideAsOrder21SetsRegister28) {
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::B, {{40, 100}});
    state->requestedAction = 21;
    state->PrepareAction(21, 1);
    EXPECT_EQ(state->battleRegisters[28], 0);
    EXPECT_EQ(B(0).stance, 1);
    // The same order given by side B marked stances but left the register at 0; only side A's
    // order sets it.
    state->PrepareAction(21, 0);
    EXPECT_EQ(state->battleRegisters[28], 1);
}

}  // namespace ember::test
