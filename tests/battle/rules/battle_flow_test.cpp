// A battle's frame: the phases, the round's steps and where a frame ends, the pending steps, the presentation rows'
// timing, the side turns and the player's pause, information page and order choice.

#include <gtest/gtest.h>

#include "battle/rules/army_battle_fixture.h"
#include "battle/rules/battle_panel_names.h"
#include "core/game_main.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

// Puts a battle into a chosen state by hand, runs single steps or whole frames of it, and reads
// its fields back, so the numbers expected are exact counts of frames, ticks and steps. Every test
// but the first starts from UseBattleScript, which skips the opening and leaves the battle in its
// rounds with a tiny script. That script reports through the battle's registers, which show
// whether it ran and how often. Queued pending steps hold up the round, so several tests clear or
// drain the queue before they measure what comes next.
class BattleFlow : public test::ArmyBattleTest {
protected:
    /// A battle in its rounds whose own script is this source from the label `battle`.
    void UseBattleScript(std::string_view source, int groupsA = 1, int groupsB = 1) {
        // The script goes in first because the label lookups below resolve against it. Every
        // source therefore needs both a `troop` and a `battle` label, even where one of them is
        // only an `end`.
        InstallScript(source);
        Populate(RuleSide::A, groupsA, 3);
        Populate(RuleSide::B, groupsB, 3);
        BattleTableData data = BattleTables::Data();
        // The record keeps the script's address as two bytes, low byte first: an address of 0x1234
        // would be stored as 0x34 in byte 17 and 0x12 in byte 18. The change is made on a copy of
        // the tables, which takes effect only with the Install below.
        data.battleRecords[17] = static_cast<std::uint8_t>(Address("battle") & 255);
        data.battleRecords[18] = static_cast<std::uint8_t>(Address("battle") >> 8);
        BattleTables::Install(data);
        Battle().SideOf(RuleSide::B).record.scriptAddress = Address("troop");
        Battle().phase = 5;
        Battle().roundFlags = BattleState::kSpecialBattle;  // No input from the player.
    }

    // The outcome is kept in the progress record and not in the battle.
    int& Outcome() { return GameMain::Progress()._progressValues[BattleState::kOutcomeValue]; }
    int Register(int index) { return Battle().battleRegisters[static_cast<std::size_t>(index)]; }
};

TEST_F(BattleFlow, TheFirstTwoFramesOnlyMoveThePhaseOn) {
    Battle().Update();
    EXPECT_EQ(Battle().phase, 1);
    Battle().Update();
    EXPECT_EQ(Battle().phase, 2);
}

// The register would count each run of the battle script, so a zero after three frames proves that
// the queued wait stopped the round before the script. The wait leaves the queue in the first
// frame that finds the hold counter at 0.
TEST_F(BattleFlow, APendingStepThatWaitsHoldsEverythingButTheDrawing) {
    UseBattleScript("troop: end\nbattle: register_add_one 3\n end\n");
    Battle().holdCounter = 1;
    Battle().pendingSteps.PushBack(&BattleState::StepWaitHoldCounter);
    for (int frame = 0; frame < 3; ++frame) {
        Battle().Update();
    }
    EXPECT_EQ(Register(3), 0);
    EXPECT_EQ(Battle().roundStep, 0);
    Battle().holdCounter = 0;
    Battle().Update();
    EXPECT_TRUE(Battle().pendingSteps.IsEmpty());
}

TEST_F(BattleFlow, WithoutGroupsTheRoundRunsTheBattleScriptOnceAFrameUntilItEndsTheBattle) {
    // With no groups on either side there are no turns to take, so each frame comes round to the
    // battle script. Register 3 reads 1, 2 and 3 in the first three frames; the fourth makes it 4,
    // which takes the jump to `over` and sets the outcome.
    UseBattleScript(
        "troop: end\nbattle: register_add_one 3\n if_register_is 3 4 over\n end\nover: set_outcome 0x81\n "
        "end\n",
        0, 0);
    for (int frame = 1; frame <= 3; ++frame) {
        Battle().Update();
        EXPECT_EQ(Register(3), frame) << "a frame ends before step 0 would run again";
        EXPECT_EQ(Battle().roundStep, 0);
    }
    Battle().Update();
    EXPECT_EQ(Outcome(), 0x81);
    EXPECT_EQ(Battle().roundStep, 28);
    int endingFrames = 0;
    while (Battle().phase == 5 && endingFrames < 100) {
        Battle().Update();
        ++endingFrames;
    }
    EXPECT_EQ(endingFrames, 61) << "the first of the ending's 61 frames comes with the script's, then its close";
    EXPECT_EQ(Battle().phase, 6);
    // 0x81 is bit 7 and bit 0. Bit 7 is cleared and bit 3 set in its place, while bit 0 stays,
    // which gives 0x08 + 0x01 = 0x09.
    EXPECT_EQ(Outcome(), 0x09) << "bit 7 folds to bit 3";
}

TEST_F(BattleFlow, TheClosingWaitOfABattleStepHoldsOneFrame) {
    UseBattleScript("troop: end\nbattle: register_add_one 3\n end\n");
    // Step 25 is entered directly, so the first frame can only move on to step 26. The untouched
    // register shows that the frame ended there.
    Battle().roundStep = 25;
    Battle().Update();
    EXPECT_EQ(Battle().roundStep, 26);
    EXPECT_EQ(Register(3), 0);
    Battle().Update();
    EXPECT_EQ(Register(3), 1) << "the second frame goes on to the battle script";
}

TEST_F(BattleFlow, AScriptRegisterCanEndTheBattleWithoutItsEnding) {
    UseBattleScript("troop: end\nbattle: end\n");
    // A nonzero register 26 becomes the outcome as it stands, and phase 6 follows in the same
    // frame instead of after the 61 frames of the ending.
    Battle().battleRegisters[26] = 3;
    Battle().roundStep = 27;
    Battle().Update();
    EXPECT_EQ(Battle().phase, 6);
    EXPECT_EQ(Outcome(), 3);
}

TEST_F(BattleFlow, ADelayedRowCountsDownAndFiresWhenItsTickComes) {
    UseBattleScript("troop: end\nbattle: end\n");
    BattleTableData data = BattleTables::Data();
    PresentationRow& row = data.presentationRows[6];
    row.duration = 100;
    // Without a lead or follow message the row queues no message steps, which keeps the count of
    // three at the end of this test to the row's own.
    row.leadMessage = BattleState::kNoMessage;
    row.followMessage = BattleState::kNoMessage;
    BattleTables::Install(data);
    Battle().tick = 1000;
    Battle().PlayActionRow(6);
    BattleSide& a = Battle().SideOf(RuleSide::A);
    EXPECT_EQ(a.delayedDeadline, 1100);
    // Playing the row has already queued steps of its own. They are dropped here so that whatever
    // appears in the queue later comes from the delayed part.
    Battle().pendingSteps.Clear();
    int countdownAt1010 = 0;
    // The deadline is 1000 + 100 = 1100. At tick 1010 there are 90 ticks left and the countdown
    // shows 4; one tick later 89 are left and it shows 3, so the change falls exactly between the
    // two.
    while (Battle().tick < 1011) {
        Battle().TickTimers();
        if (Battle().tick == 1010) {
            countdownAt1010 = a.delayedCountdown;
        }
    }
    EXPECT_EQ(countdownAt1010, 4);
    EXPECT_EQ(a.delayedCountdown, 3) << "89 battle steps remain";
    Battle().holdState = BattleState::kHoldChoice;
    Battle().TickTimers();
    EXPECT_EQ(Battle().tick, 1011) << "a held battle does not count";
    Battle().holdState = 0;
    while (Battle().tick < 1100) {
        Battle().TickTimers();
        // Firing is tried after every tick, and the queue must stay empty through tick 1099. The
        // deadline returns to 0 once the row has fired, which marks that none is waiting.
        Battle().FireDelayedRows();
        EXPECT_TRUE(Battle().pendingSteps.IsEmpty() || Battle().tick == 1100);
    }
    EXPECT_EQ(a.delayedDeadline, 0);
    EXPECT_EQ(Battle().pendingSteps.Size(), 3) << "wait, result, end of the delayed part";
}

TEST_F(BattleFlow, AnEndPartWaitsForTheNextBattleStepSideAFirst) {
    UseBattleScript("troop: end\nbattle: end\n");
    BattleTableData data = BattleTables::Data();
    data.presentationRows[3].duration = 1;
    data.presentationRows[3].leadMessage = BattleState::kNoMessage;
    data.presentationRows[3].followMessage = BattleState::kNoMessage;
    BattleTables::Install(data);
    // Bit 0 of the action flags picks the acting side, set for side B and clear for side A. Side
    // B's row is played first on purpose: the end parts must still fire in the order of the sides,
    // not in the order of play.
    Battle().actionFlags |= 1;
    Battle().PlayActionRow(3);
    Battle().actionFlags &= ~1;
    Battle().PlayActionRow(3);
    Battle().pendingSteps.Clear();
    Battle().roundStep = 0;
    Battle().Update();
    ASSERT_EQ(Battle().pendingSteps.Size(), 1);
    Battle().Update();
    EXPECT_EQ(Battle().SideOf(RuleSide::A).nextStepPending, 0);
    EXPECT_EQ(Battle().SideOf(RuleSide::B).nextStepPending, 0);
    EXPECT_TRUE(Battle().pendingSteps.IsEmpty());
    // Each end part leaves its own side in bit 0, so a set bit means that side B's ran last.
    EXPECT_EQ(Battle().actionFlags & 1, 1) << "side A's end part fires first, side B's after it";
}

TEST_F(BattleFlow, WhenSideALosesItsLeaderItSaysSoAndTakesTheFirstOrder) {
    UseBattleScript("troop: end\nbattle: end\n");
    BattleSide& a = Battle().SideOf(RuleSide::A);
    a.record.leaderId = 0;
    a.record.leaderIndex = 0;
    a.record.fallMessage = 220;
    a.record.actionList = {12, 6, 2, 4, 13, 14, 1, 37};
    a.combatants[0].state = combatant_state::kRemoved;
    // A turn is taken in stages, and the return value tells which one was reached. Clearing
    // messageSequenceActive between the calls stands for the message having closed, as no frames
    // run here to close it.
    EXPECT_EQ(Battle().SideTurnA(), 22);
    EXPECT_EQ(Battle().messageId, 220);
    Battle().messageSequenceActive = 0;
    EXPECT_EQ(Battle().SideTurnA(), 32);
    EXPECT_EQ(Battle().messageId, 0);
    Battle().messageSequenceActive = 0;
    EXPECT_EQ(Battle().SideTurnA(), 110);
    EXPECT_EQ(a.record.leaderId, kNoLeader);
    EXPECT_EQ(Battle().requestedAction, a.record.actionList[0]) << "the leaderless side's first order";
    EXPECT_EQ(Battle().requestedActionIndex, 0);
    EXPECT_EQ(Battle().SideTurnA(), 0);

    // With nothing lost and a healthy leader the turn is over at once.
    a.record.leaderId = 0;
    a.combatants[0].state = 0;
    Battle().workFlags = 0;
    EXPECT_EQ(Battle().SideTurnA(), 0);
}

TEST_F(BattleFlow, TheVeteranStrengthensThePlayersOwnArmyWhenAMemberCarriesHisStaff) {
    constexpr int kStaff = 44;
    struct Case {
        int kind;
        bool carried;
        bool strengthened;
    };
    // Both conditions are needed: the side must be of kind 4 or 5, and a member must carry the
    // staff. The last two cases each fail one of them.
    for (const Case c : {Case{4, true, true}, Case{5, true, true}, Case{4, false, false}, Case{0, true, false}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.carried ? ", carried" : ""));
        UseBattleScript("troop: end\nbattle: end\n", 2, 3);
        ProgressRecord& progress = GameMain::Progress();
        progress._members.fill(kNoCharacter);
        progress._formationSlots.fill(kNoCharacter);
        progress._memberCount = 0;
        progress.AddMember(0);
        CharacterRecord& hero = GameMain::Character(0);
        // The hero's equipment outlives a pass of this loop, so the staff from the case before has
        // to come off first.
        hero.UnequipById(kStaff);
        if (c.carried) {
            ASSERT_TRUE(hero.EquipById(kStaff, 1));
        }
        BattleSide& a = Battle().SideOf(RuleSide::A);
        a.record.kind = c.kind;
        a.record.attackRollLimit = 3;
        a.record.holdBonus = 255;
        for (CombatantRecord& combatant : a.combatants) {
            combatant.hp = 40;
            combatant.hpMax = 50;
        }
        Battle().PrepareOpening();
        // Six live combatants: the ones from 1 up to the walk count less one, 1 to 4, take the veteran's strength.
        for (int i = 0; i < 6; ++i) {
            const bool raised = c.strengthened && i >= 1 && i <= 4;
            EXPECT_EQ(a.combatants[static_cast<std::size_t>(i)].hp, raised ? 196 : 40) << "combatant " << i;
            EXPECT_EQ(a.combatants[static_cast<std::size_t>(i)].hpMax, raised ? 196 : 50) << "combatant " << i;
        }
        EXPECT_EQ(a.record.attackRollLimit, c.strengthened ? 4 : 3);
        // 255 is the value in every case, because the bonus starts at its ceiling and must not
        // wrap round to a small number when it is raised.
        EXPECT_EQ(a.record.holdBonus, 255) << "the bonus stops at 255";
    }
}

TEST_F(BattleFlow, ThePauseKeyHoldsTheBattleAndGivesThePanelsBack) {
    UseBattleScript("troop: end\nbattle: register_add_one 3\n end\n");
    Battle().SetPanels(true, true, false, false);
    Battle().inputCode = 1024;
    Battle().UpdatePause();
    EXPECT_TRUE(Battle().paused);
    EXPECT_NE(Battle().roundFlags & BattleState::kBattleHeld, 0);
    Battle().inputCode = 1024;
    Battle().UpdatePause();
    EXPECT_FALSE(Battle().paused);
    EXPECT_TRUE(Battle().savedPanel0);
    EXPECT_FALSE(Battle().savedPanel2);
}

TEST_F(BattleFlow, TheOrderChoiceSpendsAUseAndRefusesWhatIsSpent) {
    UseBattleScript("troop: end\nbattle: end\n");
    SideRecord& record = Battle().SideOf(RuleSide::A).record;
    record.actionList = {12, 4, kEmptyAction, kEmptyAction, kEmptyAction, kEmptyAction, kEmptyAction, kEmptyAction};
    record.actionUses = {255, 1, 0, 0, 0, 0, 0, 0};
    // The lambda must return nothing, since a failed ASSERT_EQ returns from the function around
    // it. It leaves only the lambda then, and the test itself goes on.
    const auto choose = [&](int line) {
        Battle().OpenActionChoice();
        ASSERT_EQ(Battle().holdState, BattleState::kHoldChoice);
        // Only the two real orders get a line; the six empty entries are left out.
        EXPECT_EQ(Battle().windowLineCount, 2);
        Battle().selectedLine = line;
        Battle().inputCode = 16;
        Battle().DrainPendingSteps();
    };
    choose(1);
    EXPECT_EQ(Battle().holdState, 0);
    EXPECT_EQ(record.actionUses[1], 0);
    EXPECT_EQ(Battle().requestedAction, 4);
    EXPECT_EQ(Battle().countdownTurns, 1);
    EXPECT_TRUE(Battle().pendingSteps.IndexOf(&BattleState::ActionChoiceStep) < 0);

    // Back to 0, so that the check after the cancel can tell that no order was taken.
    Battle().countdownTurns = 0;
    choose(1);
    EXPECT_EQ(Battle().holdState, BattleState::kHoldChoice) << "a spent order keeps the choice open";
    Battle().inputCode = 32;
    Battle().DrainPendingSteps();
    EXPECT_EQ(Battle().holdState, 0);
    EXPECT_EQ(Battle().countdownTurns, 0) << "cancelling changes no order";

    // A list without a first order opens nothing.
    record.actionList[0] = kEmptyAction;
    Battle().OpenActionChoice();
    EXPECT_EQ(Battle().holdState, 0);
    EXPECT_TRUE(Battle().pendingSteps.IsEmpty());
}

TEST_F(BattleFlow, TheInformationPageHoldsOffThePauseKeyForFourFrames) {
    UseBattleScript("troop: end\nbattle: end\n");
    Battle().OpenInfoMessage();
    ASSERT_EQ(Battle().holdState, BattleState::kHoldInfoPage);
    EXPECT_EQ(Battle().pauseTimer, 4);
    // The key is pressed in every frame. The timer of 4 swallows the first four presses, and the
    // fifth one pauses.
    for (int frame = 0; frame < 4; ++frame) {
        Battle().inputCode = 1024;
        Battle().UpdatePause();
        EXPECT_FALSE(Battle().paused) << frame;
    }
    Battle().inputCode = 1024;
    Battle().UpdatePause();
    EXPECT_TRUE(Battle().paused);

    // The round input only counts the timer down.
    Battle().pauseTimer = 3;
    Battle().holdState = 0;
    Battle().HandleRoundInput();
    EXPECT_EQ(Battle().pauseTimer, 2);
}

TEST_F(BattleFlow, AnUnlimitedOrderIsChosenAgainAndAChoiceWithoutGroupsOnlyCloses) {
    UseBattleScript("troop: end\nbattle: end\n");
    SideRecord& record = Battle().SideOf(RuleSide::A).record;
    record.actionList = {12, 4, kEmptyAction, kEmptyAction, kEmptyAction, kEmptyAction, kEmptyAction, kEmptyAction};
    record.actionUses = {255, 1, 0, 0, 0, 0, 0, 0};
    for (int time = 0; time < 3; ++time) {
        Battle().countdownTurns = 0;
        Battle().OpenActionChoice();
        Battle().ChooseAction(0);
        // 255 uses mean no limit, so the count does not go down however often the order is given.
        EXPECT_EQ(record.actionUses[0], 255) << time;
        EXPECT_EQ(Battle().requestedAction, 12) << time;
    }

    BattleSide& a = Battle().SideOf(RuleSide::A);
    for (int i = 0; i < 3; ++i) {
        a.combatants[static_cast<std::size_t>(i)].state = combatant_state::kRemoved;
    }
    // The slot's live count is set along with the three combatants, so that both agree that the
    // side's only group is gone.
    a.slots[0].liveCount = 0;
    Battle().countdownTurns = 0;
    // Cleared beforehand, so that the 12 found below must have been put there by opening the
    // choice.
    Battle().requestedAction = 0;
    Battle().OpenActionChoice();
    Battle().ChooseAction(1);
    EXPECT_EQ(Battle().holdState, 0);
    EXPECT_EQ(a.groupCount, 0);
    EXPECT_EQ(Battle().requestedAction, 12) << "the choice opens on side A's order and prepares nothing";
    EXPECT_EQ(Battle().countdownTurns, 0);
    EXPECT_EQ(record.actionUses[1], 0) << "the use is spent all the same";
}

TEST_F(BattleFlow, OneWindowOpensInAFrameAtMost) {
    UseBattleScript("troop: end\nbattle: end\n");
    // A first order is needed here, because an empty list would keep the choice shut by itself and
    // the test would prove nothing about the page that is already open.
    Battle().SideOf(RuleSide::A).record.actionList[0] = 12;
    Battle().touchedButton = std::string(battle_panel::kInformationButton);
    Battle().HandleRoundInput();
    EXPECT_EQ(Battle().holdState, BattleState::kHoldInfoPage);
    Battle().OpenActionChoice();
    EXPECT_EQ(Battle().holdState, BattleState::kHoldInfoPage);
    EXPECT_TRUE(Battle().pendingSteps.IsEmpty());
}

}  // namespace
}  // namespace ember
