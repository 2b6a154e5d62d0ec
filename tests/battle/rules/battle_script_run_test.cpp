// The battle script's interpreter and opcodes: yields and calls across runs, the tests and registers, and scripts
// that would run outside their tables.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "battle/rules/army_battle_fixture.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

// Fixture for scripts written as source in the test. A test installs a source with
// `UseTroopScript`, may then change the sides or the battle, runs it with `RunTroop` and reads
// back what it left in the battle's registers. Most sources put a different number in a different
// register at each step, so the registers tell how far a run came and which way it went.
class BattleScriptRun : public test::ArmyBattleTest {
protected:
    /// Runs the troop script of a battle whose two sides have a group each, from the label `troop`.
    int RunTroop() { return Battle().RunTroopScript(); }

    // The source goes in first, because `Address("troop")` looks up a label of the installed
    // script. The troop script is found through side B's record, so the address is written after
    // both sides are populated. Each group has three members; two groups on side B are therefore
    // combatants 0 to 2 and 3 to 5. Zero groups leaves a side empty.
    void UseTroopScript(std::string_view source, int groupsA = 1, int groupsB = 1) {
        InstallScript(source);
        Populate(RuleSide::A, groupsA, 3);
        Populate(RuleSide::B, groupsB, 3);
        Battle().SideOf(RuleSide::B).record.scriptAddress = Address("troop");
    }

    int Register(int index) { return Battle().battleRegisters[static_cast<std::size_t>(index)]; }
};

TEST_F(BattleScriptRun, AFreshBattleHasEveryHandlerAndAnEmptyScriptShowsOnlyANewMessage) {
    BattleState fresh;
    // Scripts reach their handlers through this table by opcode number, so it may have no null
    // entry. Opcodes 3 and 95 are then compared by address, which shows that the entries also
    // stand at their own numbers.
    EXPECT_EQ(std::ranges::count(fresh.opcodeHandlers, nullptr), 0);
    EXPECT_EQ(fresh.opcodeHandlers[3], &BattleState::Op03);
    EXPECT_EQ(fresh.opcodeHandlers[95], &BattleState::Op95);
    EXPECT_TRUE(fresh.pendingSteps.IsEmpty());
    EXPECT_EQ(fresh.phase, 0);
    EXPECT_EQ(fresh.troopScriptDepth, 0);
    EXPECT_EQ(fresh.battleScriptDepth, 0);
    for (const BattleMessageWindow& window : fresh.messageWindows) {
        EXPECT_EQ(window.lineColors.back().a, 1.0f) << "every line starts in white";
        EXPECT_EQ(window.lineColors.front().b, 1.0f);
    }

    // The script starts on its end: nothing runs, and only a message still to show counts.
    UseTroopScript("troop: end\n");
    // Setting `pc` by hand and calling `RunScript` goes round `RunTroopScript`, so neither the
    // saved script depth nor the check for groups on both sides plays a part here.
    Battle().pc = Label("troop");
    Battle().messageId = 7;
    Battle().shownMessageId = 7;
    EXPECT_EQ(Battle().RunScript(), 0);
    EXPECT_FALSE(Battle().messageSequenceActive);
    // The message id stays 7. Only the shown id changes, so the two differ and the same empty
    // script now reports 1 and starts a message sequence.
    Battle().shownMessageId = BattleState::kNoMessage;
    EXPECT_EQ(Battle().RunScript(), 1);
    EXPECT_TRUE(Battle().messageSequenceActive) << "the default sequence shows the message";
    EXPECT_EQ(Battle().callDepth, 0);
}

TEST_F(BattleScriptRun, ASideValueAveragesTheActingMembersKindValue) {
    UseTroopScript("troop: end\n", 1, 1);
    BattleSide& a = Battle().SideOf(RuleSide::A);
    a.record.attackRollLimit = 5;  // Weight of the level band in kind 1.
    a.record.holdBonus = 3;        // Weight of the level band in kind 2, for members that hold ground.
    // Three different values make it visible which members were counted: with the disabled third
    // member the average of kind 1 would be 30, without it 25.
    const std::array<int, 3> gaugeB{10, 20, 30};
    for (std::size_t m = 0; m < gaugeB.size(); ++m) {
        a.combatants[m].gaugeB = gaugeB[m];
        a.combatants[m].gaugeC = 40;
        a.combatants[m].gaugeE = 64;  // Level 64: band 2.
    }
    a.combatants[0].stance = 1;
    a.combatants[2].state = 0x20;  // Disabled: neither counted nor summed.
    Battle().workFlags = 1000;     // A value left by an earlier walk adds nothing.
    // The band of level 64 is 2, so member 0 gives 10 + 5 x 2 = 20 and member 1 gives 20 + 5 x 2 =
    // 30. The sum 50 over two acting members is 25.
    EXPECT_EQ(Battle().ComputeSideValue(0), (20 + 30) / 2) << "gaugeB + 5 x band";
    // Only member 0 has stance 1, so it alone gets the weight: 40 + 3 x 2 = 46, against a plain 40
    // for member 1. The average is 43.
    EXPECT_EQ(Battle().ComputeSideValue(1), (46 + 40) / 2) << "gaugeC, + 3 x band when holding ground";
    EXPECT_EQ(Battle().ComputeSideValue(3), 64) << "the level";
    EXPECT_EQ(Battle().ComputeSideValue(4), 2) << "kind 0 counts";
    // The base is taken off the gauge: 64 - 100 = -36, which is held at 0. With band 0 the weight
    // of 5 adds nothing, so the value for descriptor 0 falls from 25 to (10 + 20) / 2 = 15.
    a.levelBase = 100;
    EXPECT_EQ(Battle().ComputeSideValue(3), 0) << "a level below 0 reads 0 and its band is 0";
    EXPECT_EQ(Battle().ComputeSideValue(0), 15);
}

TEST_F(BattleScriptRun, AYieldInASubroutineResumesThereAndThenReturnsToTheCaller) {
    UseTroopScript(R"(
troop:  call sub
        register_set 1 7
        end
sub:    register_set 0 5
        yield
        register_set 2 9
        end
)");
    // The first run enters `sub`, sets register 0 and stops at the yield. Two addresses are then
    // saved: where `troop` goes on after its call, and above it where `sub` goes on after the
    // yield.
    RunTroop();
    EXPECT_EQ(Register(0), 5);
    EXPECT_EQ(Battle().troopScriptDepth, 2) << "the resume address above the return address";

    // While an effect runs, the context waits where it stands.
    int effectStandIn = 0;
    // The aliasing constructor with an empty owner gives a pointer that is not null but owns
    // nothing, so the local int is never deleted through it. It serves only as a mark that an
    // effect is running; no member of `BattleEffect` may be used through it.
    Battle().currentEffect =
        std::shared_ptr<BattleEffect>(std::shared_ptr<void>(), reinterpret_cast<BattleEffect*>(&effectStandIn));
    // Several runs, since a wait that used up a saved address on each call could still look right
    // after one.
    for (int run = 0; run < 3; ++run) {
        RunTroop();
    }
    EXPECT_EQ(Register(2), 0);
    EXPECT_EQ(Battle().troopScriptDepth, 2);
    // Cleared before the next run so that the script may go on, and before `effectStandIn` goes
    // out of scope.
    Battle().currentEffect = nullptr;

    // This run takes the upper address, sets register 2 and stops at the subroutine's `end`. The
    // lower address is left, so it takes one more run to reach `register_set 1 7` and bring the
    // depth to 0.
    RunTroop();
    EXPECT_EQ(Register(2), 9);
    EXPECT_EQ(Register(1), 0) << "the subroutine's end leaves the return address for the next run";
    RunTroop();
    EXPECT_EQ(Register(1), 7);
    EXPECT_EQ(Battle().troopScriptDepth, 0);

    // A subroutine that ends without yielding returns within the same run.
    UseTroopScript("troop: call quick\n register_set 1 3\n end\nquick: register_set 0 4\n end\n");
    RunTroop();
    EXPECT_EQ(Register(0), 4);
    EXPECT_EQ(Register(1), 3);
    EXPECT_EQ(Battle().troopScriptDepth, 0);
}

TEST_F(BattleScriptRun, TheTroopScriptWaitsForBothSidesToHaveGroups) {
    // Side B gets no groups, so the run must return 0 before the first instruction; register 0
    // would otherwise read 1.
    UseTroopScript("troop: register_set 0 1\n end\n", 1, 0);
    EXPECT_EQ(RunTroop(), 0);
    EXPECT_EQ(Register(0), 0);
}

TEST_F(BattleScriptRun, BranchesGoWhereTheirTestsSay) {
    // One branch to try: `test` is put into a small script, `arrange` sets up the state that it
    // reads, and `taken` says whether the run must end up at the label of that name.
    struct Case {
        const char* name;
        const char* test;  // An instruction that branches to `taken`.
        std::function<void(BattleState&)> arrange;
        bool taken;
    };
    ProgressRecord& progress = GameMain::Progress();
    const auto result = [](int bits) { return [bits](BattleState& b) { b.battleScriptResult = bits; }; };
    // Undecided hangs on bit 0x40 alone, whatever else is set: 0x50 branches, 0x30 does not. A
    // mask test needs all its bits: 0x07 holds both bits of 5, 0x04 only one. Flag numbers run on
    // through several arrays: 39 is the last of the unit counters, 40 the first of a set of 96,
    // and 40 + 96 = 136 the first of the next set.
    const std::vector<Case> cases{
        {"undecided 0x40", "if_undecided taken", result(0x40), true},
        {"undecided 0xC0", "if_undecided taken", result(0xC0), true},
        {"undecided 0x50", "if_undecided taken", result(0x50), true},
        {"decided 0x30", "if_undecided taken", result(0x30), false},
        {"every result bit", "if_result_has 5 taken", result(0x07), true},
        {"one result bit short", "if_result_has 5 taken", result(0x04), false},
        {"unit flag 39", "if_progress_flag 39 taken", [&](BattleState&) { progress._battleCounters[39] = 1; }, true},
        {"order flag 0", "if_progress_flag 40 taken", [&](BattleState&) { progress._flagSet96[0] = true; }, true},
        {"formation flag 0", "if_progress_flag 136 taken", [&](BattleState&) { progress._flagSet32[0] = true; }, true},
        {"formation flag 1 unset", "if_progress_flag 137 taken", [](BattleState&) {}, false},
        {"register equals", "if_register_is 4 9 taken", [](BattleState& b) { b.battleRegisters[4] = 9; }, true},
        {"register bits", "if_register_has 4 6 taken", [](BattleState& b) { b.battleRegisters[4] = 7; }, true},
        {"register bits short", "if_register_has 4 6 taken", [](BattleState& b) { b.battleRegisters[4] = 2; }, false},
        {"register below", "if_register_below 4 3 taken", [](BattleState& b) { b.battleRegisters[4] = 2; }, true},
        {"side B group 0 holds ground", "if_group_test_has 16 1 taken",
         [](BattleState& b) { b.SideOf(RuleSide::B).combatants[1].stance = 1; }, true},
        {"side A group past the count", "if_group_test_is 1 0 taken", [](BattleState&) {}, false},
        {"side A's fighters below 4", "if_side_value_below 9 4 taken", [](BattleState&) {}, true},
        {"side B's last group alone", "if_side_value_is 23 0 taken", [](BattleState&) {}, true},
        {"fixed descriptor counts side B's group 1", "if_side_value_is 255 0 taken", [](BattleState&) {}, true},
        {"no leader falls through a two-way branch", "a_leader_by_row other taken", [](BattleState&) {}, false},
        {"a leader high up takes the second target", "a_leader_by_row other taken",
         [](BattleState& b) {
             // The row is read from the leader's own combatant, so the side needs a leader id and
             // an index that points to a member. The branch names `other` first and `taken`
             // second; y = 100 selects the second.
             BattleSide& a = b.SideOf(RuleSide::A);
             a.record.leaderId = 0;
             a.record.leaderIndex = 0;
             a.combatants[0].y = 100;
         },
         true},
        {"group average x below", "if_a_group_x_below 0 111 taken", [](BattleState&) {}, true},
        {"group past the count measures nothing", "if_b_group_x_below 3 250 taken", [](BattleState&) {}, false},
        {"carried survivors", "if_a_carried_at_most 4 0 taken", [](BattleState&) {}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The progress record and the carry counts are not part of the battle and are shared by
        // all the cases, so what one case sets must be taken back before the next.
        progress._battleCounters[39] = 0;
        progress._flagSet96[0] = false;
        progress._flagSet32[0] = false;
        BattleTables::carryCountsA = {};
        // Each way out leaves its own number in register 0: 1 for falling through, 2 for `taken`,
        // 3 for `other`. A two-way branch that picks the wrong target is thus told apart from one
        // that picks none.
        UseTroopScript(
            fmt::format("troop: {}\n register_set 0 1\n end\ntaken: register_set 0 2\n end\n"
                        "other: register_set 0 3\n end\n",
                        test.test));
        // Must follow `UseTroopScript`, which populates the sides whose combatants and records
        // some of the cases change.
        test.arrange(Battle());
        RunTroop();
        EXPECT_EQ(Register(0), test.taken ? 2 : 1);
    }
}

TEST_F(BattleScriptRun, ATimerRunsDownTwoARoundAndFiresOnce) {
    UseTroopScript("troop: start_timer 5 5\n if_timer_expired 5 fired\n end\nfired: register_add_one 6\n end\n");
    RunTroop();
    EXPECT_EQ(Battle().registerTimers[5], 5);
    EXPECT_EQ(Register(5) & 1, 1);
    int rounds = 0;
    // Each run passes `start_timer` again, and the running mark keeps it from putting the count
    // back to 5. The limit of 10 rounds ends the loop should the timer never fire.
    while (Register(6) == 0 && rounds < 10) {
        Battle().DecayRegisterTimers();
        ++rounds;
        RunTroop();
    }
    EXPECT_EQ(rounds, 3) << "5, 3, 1, 0";
    RunTroop();
    EXPECT_EQ(Register(6), 1) << "the mark is cleared when it fires; starting anew needs the count again";
}

TEST_F(BattleScriptRun, ARunningTimerKeepsItsCountUntilSetAndTheFillersOnlyMoveOn) {
    UseTroopScript(R"(
troop:  start_timer 5 9
        start_timer 5 7
        register_set 0 1
        set_timer 5 2
        skip_two 9 9
        pass
        register_set 1 1
        end
)");
    // The count goes 9, stays 9 at the second start and becomes 2 at the set. Register 1 is
    // reached only if `skip_two` steps over both its operands; otherwise a 9 would be taken for an
    // opcode.
    RunTroop();
    EXPECT_EQ(Battle().registerTimers[5], 2) << "a second start leaves the count; a set replaces it";
    EXPECT_EQ(Register(5), 1) << "the running mark stays";
    EXPECT_EQ(Register(0), 1);
    EXPECT_EQ(Register(1), 1) << "two fillers of 3 and 1 bytes land on the next instruction";
}

TEST_F(BattleScriptRun, SideBsSecondGroupLevelIsItsOwnAverage) {
    UseTroopScript("troop: register_battle_value 2 3\n end\n", 1, 1);
    RunTroop();
    EXPECT_EQ(Register(3), 0) << "side B has a single group";

    UseTroopScript("troop: register_battle_value 2 3\n end\n", 1, 2);
    BattleSide& b = Battle().SideOf(RuleSide::B);
    // The values separate the possible mistakes: group 1's acting members give (40 + 60) / 2 = 50,
    // with the disabled one it would be 60, and all acting members of side B together would give
    // 140.
    const std::array<int, 6> levels{200, 200, 200, 40, 60, 80};
    for (std::size_t m = 0; m < levels.size(); ++m) {
        b.combatants[m].gaugeE = levels[m];
    }
    b.combatants[5].state = 0x40;  // Disabled: left out.
    RunTroop();
    EXPECT_EQ(Register(3), 50) << "group 1 alone, its acting members";
}

TEST_F(BattleScriptRun, TheCancelledPlanMessageClearsSideBsDelayedRow) {
    UseTroopScript("troop: message 74\n end\n");
    BattleSide& b = Battle().SideOf(RuleSide::B);
    b.delayedDeadline = 300;
    b.delayedCountdown = 4;
    RunTroop();
    EXPECT_EQ(Battle().messageId, 74);
    EXPECT_EQ(b.delayedDeadline, 0);
    EXPECT_EQ(b.delayedCountdown, 0);

    UseTroopScript("troop: message 73\n end\n");
    Battle().SideOf(RuleSide::B).delayedDeadline = 300;
    RunTroop();
    EXPECT_EQ(Battle().SideOf(RuleSide::B).delayedDeadline, 300) << "any other message leaves it";
}

TEST_F(BattleScriptRun, AddingAnOrderTakesTheFirstFreePlaceAndItsUseLimit) {
    UseTroopScript("troop: add_order 4\n end\n");
    SideRecord& record = Battle().SideOf(RuleSide::A).record;
    // Places 2, 3, 5, 6 and 7 are empty. The order must go to place 2, the first of them, and its
    // uses are written to the same place of `actionUses`.
    record.actionList = {12, 6, kEmptyAction, kEmptyAction, 2, kEmptyAction, kEmptyAction, kEmptyAction};
    RunTroop();
    EXPECT_EQ(record.actionList[2], 4);
    EXPECT_EQ(record.actionUses[2], BattleTables::ActionUseLimit(4));

    // A full list has no place to give: the order is dropped and nothing is overwritten.
    record.actionList.fill(1);
    record.actionUses.fill(3);
    // With no saved address the next run starts from `troop` again.
    Battle().troopScriptDepth = 0;
    RunTroop();
    EXPECT_EQ(record.actionList, (std::array<int, kActionPlaces>{1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(BattleScriptRun, AScriptThatLeavesItsTablesEndsItsRunWithOneReport) {
    // Every source sets register 0 before the instruction that leaves its bounds, which proves
    // that the run began and that what came before the stop is kept. The loop and the endless
    // nesting have no bad operand; they end at the interpreter's own limits.
    const std::vector<std::pair<const char*, const char*>> faults{
        {"a register past the last", "troop: register_set 0 1\n register_set 29 1\n register_set 1 1\n end\n"},
        {"an order place past the list", "troop: register_set 0 1\n if_b_action_at_is 8 1 troop\n end\n"},
        {"a descriptor past the table", "troop: register_set 0 1\n if_side_value_is 24 0 troop\n end\n"},
        {"a reward past its list", "troop: register_set 0 1\n grant_reward 119\n end\n"},
        {"a treasure flag past its array", "troop: register_set 0 1\n if_progress_flag 200 troop\n end\n"},
        {"a terrain map past the last", "troop: register_set 0 1\n load_terrain 15\n end\n"},
        {"a jump loop that never yields", "troop: register_set 0 1\nloop: jump loop\n"},
        {"calls nested too deep", "troop: register_set 0 1\n call troop\n"},
        {"a jump outside the script", "troop: register_set 0 1\n bytes 4 0 0\n"},
    };
    for (const auto& [name, source] : faults) {
        SCOPED_TRACE(name);
        UseTroopScript(source);
        RunTroop();
        EXPECT_EQ(Register(0), 1);
        EXPECT_EQ(Register(1), 0) << "the run ends at the fault";
        EXPECT_EQ(Battle().troopScriptDepth, 0) << "the next run starts afresh";
        // Exactly one: the run stops at the first report and does not go on to produce more from
        // the same script.
        EXPECT_EQ(TakeErrorCount(), 1);
    }
}

TEST_F(BattleScriptRun, TheBattleScriptStartsAfreshWithItsOutcomeCleared) {
    InstallScript("end\nbattle: note_b_out\n set_outcome 0x81\n queue_first_message 60\n end\n");
    Populate(RuleSide::A, 1, 3);
    Populate(RuleSide::B, 1, 0);
    Battle().SideOf(RuleSide::B).liveCount = 0;
    // The battle script's address stands in bytes 17 and 18 of the battle's record, low byte
    // first. The rest of the record can stay zero here.
    std::array<std::uint8_t, kBattleRecordsLength> records{};
    records[17] = static_cast<std::uint8_t>(Address("battle") & 255);
    records[18] = static_cast<std::uint8_t>(Address("battle") >> 8);
    // The installed tables are taken as they are and only the records are replaced, so the run
    // finds everything else that the fixture set up.
    BattleTableData data = BattleTables::Data();
    data.battleRecords = records;
    BattleTables::Install(data);
    // A value left from an earlier battle, which the script's `set_outcome 0x81` has to replace.
    GameMain::Progress()._progressValues[BattleState::kOutcomeValue] = 5;
    Battle().RunBattleScript();
    EXPECT_EQ(Battle().battleScriptResult, 0x01);
    EXPECT_EQ(GameMain::Progress()._progressValues[BattleState::kOutcomeValue], 0x81);
    EXPECT_EQ(Battle().queuedMessage1, 60);
    EXPECT_EQ(Battle().queuedMessage2, BattleState::kNoMessage);
    EXPECT_EQ(Battle().interfaceFlags & BattleState::kBattleScriptRunning, 0);
}

}  // namespace
}  // namespace ember
