// The battle script's opcodes 4 to 95. Each reads its arguments, moves `pc` past its instruction and then tests;
// every index that comes from the script is checked, and a failed check ends the script's run.

#include <fmt/format.h>

#include <algorithm>

#include "battle/rules/battle_sound.h"
#include "battle/rules/battle_state.h"
#include "battle/rules/script_opcodes.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/data_error.h"
#include "data/progress/progress_record.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

// The bit shares the register with the script's own values, so Op16, Op17 and Op27 can start or
// stop a timer's mark as well.
constexpr int kTimerRunning = 0x01;  ///< Bit 0 of a register marks its timer as running.
constexpr int kLeaderOut = 0xE0;     ///< A leader with any of these state bits does not act.
constexpr int kHighRowLimit = 127;   ///< The two-way branches take their second target at or above this row.
constexpr int kTransformSound = 72;
constexpr int kTransformGraphic = 32;
constexpr int kWideSize = 2;
constexpr int kQuakeEffect = 14;
constexpr int kQuakeTerrain = 6;
constexpr int kCancelledPlanMessage = 74;
// Bit 7 of pendingReward marks the request, which leaves the low seven bits for the reward's
// number.
constexpr int kRewardRequested = 0x80;
// Covers the outcome bits 0x01 to 0x20 and leaves out 0x40 and 0x80, which Op49 sets.
constexpr int kLowSixBits = 63;

// Where a progress flag number lies: unit availability, then owned orders, then owned formations.
constexpr int kFirstOrderFlag = 40;
constexpr int kFirstFormationFlag = 136;

ProgressRecord& Progress() {
    return GameMain::Progress();
}

}  // namespace

int& BattleState::Register(int index) {
    // The reference lets callers read and write in place. The check in At also covers Op06 and
    // Op07, which index registerTimers with the same number afterwards.
    return At(battleRegisters, index);
}

const CombatantRecord* BattleState::ActingLeader(const BattleSide& side) const {
    // An id of 255 means that the side has no leader, so leaderIndex is not used then. Null covers
    // both a missing leader and one who is out, and callers must test for it.
    if (side.record.leaderId > 254) {
        return nullptr;
    }
    const CombatantRecord& leader = At(side.combatants, side.record.leaderIndex);
    return (leader.state & kLeaderOut) != 0 ? nullptr : &leader;
}

int BattleState::FightingCount(const BattleSide& side) {
    // Combatants who have passed the front are still in the live count, so they are taken off: 12
    // live with 5 passed leaves 7.
    return side.liveCount - side.tally.passedFront;
}

// ---- Jumps, timers and group measures.

void BattleState::Op04() {
    // Handlers such as Op16 use `operand` without reading it, so it must be filled before they
    // run. Here the argument is a whole word from offset 1 and replaces that value.
    operand = ScriptWord(1);
    JumpTo(operand);
}

void BattleState::Op05() {
    CompareWeightedSides(true);
}

void BattleState::Op06() {
    scriptArg0 = ScriptWord(2);
    int& value = Register(operand);
    pc += 4;
    // A timer that is already running is left alone, so a script may pass this instruction
    // repeatedly without restarting the count.
    if ((value & kTimerRunning) == 0) {
        value |= kTimerRunning;
        registerTimers[static_cast<std::size_t>(operand)] = scriptArg0;
    }
}

void BattleState::Op07() {
    scriptArg0 = ScriptWord(2);
    int& value = Register(operand);
    pc += 4;
    // Both conditions are needed: a timer that was never started also stands at 0. Clearing the
    // bit makes the jump happen once, until Op06 starts the timer again.
    if (registerTimers[static_cast<std::size_t>(operand)] == 0 && (value & kTimerRunning) != 0) {
        value &= ~kTimerRunning;
        JumpTo(scriptArg0);
    }
}

void BattleState::BranchOnGroupAverage(int side, bool below) {
    scriptArg0 = ScriptByte(2);
    scriptArg1 = ScriptWord(3);
    pc += 5;
    // A group that does not exist goes on to the next instruction for both the "below" and the "at
    // least" form, so the two are not exact opposites.
    if (operand >= ScriptSide(side).groupCount) {
        return;
    }
    // GroupAverageX is given only the group; the side goes through stanceValue, which must be set
    // first, and the average is read from workMagnitude. With an average of 100 and a limit of
    // 100, Op09 jumps and Op08 does not.
    stanceValue = side;
    GroupAverageX(operand);
    BranchIf(below ? workMagnitude < scriptArg0 : workMagnitude >= scriptArg0, scriptArg1);
}

void BattleState::Op08() {
    BranchOnGroupAverage(0, true);
}

void BattleState::Op09() {
    BranchOnGroupAverage(0, false);
}

void BattleState::Op10() {
    BranchOnGroupAverage(1, true);
}

void BattleState::Op11() {
    BranchOnGroupAverage(1, false);
}

void BattleState::BranchOnLeaderGroup(int side) {
    scriptArg0 = ScriptWord(2);
    pc += 4;
    const BattleSide& measured = ScriptSide(side);
    const CombatantRecord* leader = ActingLeader(measured);
    // Without an acting leader, or with a group number past the last group, the script simply goes
    // on. The null test must come before the leader's slot is read.
    if (leader != nullptr && operand < measured.groupCount) {
        BranchIf(FindGroupOfSlot(measured, leader->slot) == operand, scriptArg0);
    }
}

void BattleState::Op12() {
    BranchOnLeaderGroup(0);
}

void BattleState::Op13() {
    BranchOnLeaderGroup(1);
}

void BattleState::BranchOnLeaderRow(int side) {
    // The instruction carries two targets and has three ways out: row 127 jumps to the word at
    // offset 3, row 128 to the word at offset 1, and without an acting leader the script goes on
    // after the five bytes.
    operand = ScriptWord(1);
    scriptArg0 = ScriptWord(3);
    pc += 5;
    if (const CombatantRecord* leader = ActingLeader(ScriptSide(side))) {
        JumpTo(leader->y <= kHighRowLimit ? scriptArg0 : operand);
    }
}

void BattleState::Op14() {
    BranchOnLeaderRow(0);
}

void BattleState::Op15() {
    BranchOnLeaderRow(1);
}

// ---- Registers.

void BattleState::Op16() {
    scriptArg0 = ScriptByte(2);
    Register(operand) |= scriptArg0;
    pc += 3;
}

void BattleState::Op17() {
    scriptArg0 = ScriptByte(2);
    // The argument names the bits to remove: a register of 0x07 with 0x05 becomes 0x02.
    Register(operand) &= ~scriptArg0;
    pc += 3;
}

void BattleState::BranchOnRegister(RegisterTest test) {
    scriptArg0 = ScriptByte(2);
    scriptArg1 = ScriptWord(3);
    // The register is read before `pc` moves, so a bad number fails while `pc` is still at this
    // instruction.
    const int value = Register(operand);
    pc += 5;
    bool holds = false;
    switch (test) {
        case RegisterTest::Equal:
            holds = value == scriptArg0;
            break;
        case RegisterTest::AllBits:
            // Every bit of the argument must be set, others may be too: 0x07 passes for 0x05, 0x02
            // fails for 0x06, and an argument of 0 holds for any value.
            holds = (value & scriptArg0) == scriptArg0;
            break;
        case RegisterTest::Below:
            holds = value < scriptArg0;
            break;
    }
    BranchIf(holds, scriptArg1);
}

void BattleState::Op18() {
    BranchOnRegister(RegisterTest::Equal);
}

void BattleState::Op19() {
    BranchOnRegister(RegisterTest::AllBits);
}

void BattleState::Op20() {
    scriptArg0 = ScriptByte(2);
    scriptArg1 = ScriptWord(3);
    // The roll comes back in rollResult, not as a return value. Only a roll strictly below the
    // limit jumps; an equal one goes on.
    rollResult = operand;
    RollScaled(operand);
    pc += 5;
    BranchIf(rollResult < scriptArg0, scriptArg1);
}

// ---- Orders.

void BattleState::BranchOnWord(bool condition) {
    // The condition is worked out by the caller before this line overwrites `operand`, so a caller
    // may still use the old value in it. The instruction is three bytes long, one shorter than
    // with BranchOnOperand, which keeps `operand` as a value of its own.
    operand = ScriptWord(1);
    pc += 3;
    BranchIf(condition, operand);
}

void BattleState::BranchOnOperand(bool condition) {
    scriptArg0 = ScriptWord(2);
    pc += 4;
    BranchIf(condition, scriptArg0);
}

void BattleState::Op21() {
    BranchOnOperand(SideOf(RuleSide::A).action == operand);
}

void BattleState::Op22() {
    BranchOnOperand(SideOf(RuleSide::B).action == operand);
}

void BattleState::Op23() {
    BranchOnWord((SideOf(RuleSide::A).actionFlags & 1) != 0);
}

void BattleState::Op24() {
    BranchOnWord((SideOf(RuleSide::B).actionFlags & 1) != 0);
}

void BattleState::Op25() {
    // Only the presence in the list counts; an order with no uses left is found as well.
    BranchOnOperand(std::ranges::find(SideOf(RuleSide::A).record.actionList, operand) !=
                    SideOf(RuleSide::A).record.actionList.end());
}

void BattleState::Op26() {
    BranchOnOperand(std::ranges::find(SideOf(RuleSide::B).record.actionList, operand) !=
                    SideOf(RuleSide::B).record.actionList.end());
}

void BattleState::Op27() {
    scriptArg0 = ScriptByte(2);
    Register(operand) = scriptArg0;
    pc += 3;
}

void BattleState::Op28() {
    // FindActionSlot leaves the place that it found in workValue, so it must run just before the
    // comparison.
    FindActionSlot(0, SideOf(RuleSide::A).action);
    BranchOnOperand(workValue == operand);
}

void BattleState::Op29() {
    FindActionSlot(1, SideOf(RuleSide::B).action);
    BranchOnOperand(workValue == operand);
}

void BattleState::BranchOnSideValue(int comparison) {
    scriptArg0 = ScriptByte(2);
    scriptArg1 = ScriptWord(3);
    const int value = ComputeSideValue(operand);
    pc += 5;
    // The sign of `comparison` picks the test: negative for below, positive for above and 0 for
    // equal, as Op30, Op31 and Op32 pass it.
    BranchIf(comparison < 0   ? value < scriptArg0
             : comparison > 0 ? value > scriptArg0
                              : value == scriptArg0,
             scriptArg1);
}

void BattleState::Op30() {
    BranchOnSideValue(-1);
}

void BattleState::Op31() {
    BranchOnSideValue(1);
}

void BattleState::Op32() {
    BranchOnSideValue(0);
}

int BattleState::LeaderValue(int selector) const {
    constexpr int kValuesPerSide = 6;
    // Selectors 0 to 5 read side A and 6 to 11 the same values of side B: 8 gives 8 % 6 = 2, side
    // B's moveRollLimit. Any other selector gives 0 rather than an error.
    if (selector < 0 || selector >= 2 * kValuesPerSide) {
        return 0;
    }
    const BattleSide& side = SideOf(selector < kValuesPerSide ? RuleSide::A : RuleSide::B);
    const SideRecord& record = side.record;
    switch (selector % kValuesPerSide) {
        case 0:
            return record.attackRollLimit;
        case 1:
            return record.holdBonus;
        case 2:
            return record.moveRollLimit;
        case 3:
            return record.levelWeight;
        case 4:
            return record.layoutId;
        default:
            return At(side.combatants, record.leaderIndex).hp;
    }
}

void BattleState::Op33() {
    // The operand selects the value and the second argument the register that receives it, the
    // reverse of Op27's order.
    scriptArg0 = ScriptByte(2);
    Register(scriptArg0) = LeaderValue(operand);
    pc += 3;
}

void BattleState::Op34() {
    operand = ScriptWord(1);
    pc += 3;
    const int depthBefore = callDepth;
    // `pc` already stands after the three bytes of the call, which makes it the return address;
    // pushed earlier, it would lead back into the call.
    PushScriptPosition(pc);
    JumpTo(operand);
    // The subroutine runs inside this handler, in a nested run of the interpreter.
    RunScript();
    // From depth 0 the push makes it 1. If it is still 1 afterwards, the call is unwound by hand
    // below; at any other depth `pc` and the stack are left as the subroutine left them.
    if (callDepth == depthBefore + 1) {
        // The subroutine reached its end without yielding: back to the instruction after the call.
        pc = callStack[static_cast<std::size_t>(depthBefore)];
        callStack[static_cast<std::size_t>(depthBefore)] = 0;
        callDepth = depthBefore;
        callDepthAtEntry = depthBefore;
    }
}

int BattleState::BattleValue(int selector) {
    switch (selector) {
        case 0:
            return SideOf(RuleSide::A).groupCount;
        case 1:
            return SideOf(RuleSide::B).groupCount;
        case 2:
            // With fewer than two groups the value is 0, and walkCount and tally keep what they
            // held.
            if (SideOf(RuleSide::B).groupCount < 2) {
                return 0;
            }
            walkCount = 1;
            tally = 4;
            return SumSideValuesB(1, 1, 4);
        case 3:
            return SideOf(RuleSide::A).action;
        case 4:
            return SideOf(RuleSide::B).record.kind;
        default:
            return 0;
    }
}

void BattleState::Op35() {
    scriptArg0 = ScriptByte(2);
    Register(scriptArg0);  // Checked before anything is measured.
    // The right side of an assignment is evaluated first, so without the separate call above, a
    // bad register number would be noticed only after BattleValue had changed walkCount and tally.
    Register(scriptArg0) = BattleValue(operand);
    pc += 3;
}

// ---- Messages.

void BattleState::Op36() {
    operand = ScriptWord(1);
    // This only chooses the text; Op37 starts the sequence that shows it.
    messageId = operand;
    // This one message also drops side B's delayed order, so that Op86 no longer jumps, and
    // silences the sound effects.
    if (operand == kCancelledPlanMessage) {
        SideOf(RuleSide::B).delayedDeadline = 0;
        SideOf(RuleSide::B).delayedCountdown = 0;
        AudioManager::StopAllSe();
    }
    pc += 3;
}

void BattleState::Op37() {
    // `pc` moves before the yield so that the script resumes at the next instruction instead of
    // starting the message again.
    pc += 1;
    StartMessageSequence(BattleTables::Data().defaultSequence);
    shownMessageId = messageId;
    YieldScript();
}

void BattleState::Op38() {
    BranchOnOperand(Register(operand) != SideOf(RuleSide::A).action);
}

void BattleState::BranchOnLeaderX(int side) {
    const CombatantRecord* leader = ActingLeader(ScriptSide(side));
    // The null test comes first, so a missing or disabled leader counts as not having reached the
    // position. A negative x does not count either, even for an operand of 0.
    BranchOnOperand(leader != nullptr && leader->x >= 0 && leader->x >= operand);
}

void BattleState::Op39() {
    BranchOnLeaderX(0);
}

void BattleState::Op40() {
    BranchOnLeaderX(1);
}

void BattleState::Op41() {
    BranchOnWord(SideOf(RuleSide::A).record.leaderId >= 255);
}

void BattleState::Op42() {
    const BattleSide& side = SideOf(RuleSide::B);
    BranchOnWord((At(side.combatants, side.record.leaderIndex).state & combatant_state::kExiting) != 0);
}

// ---- Outcome tests.

void BattleState::NoteOutcome(bool holds, int bit) {
    // Op43 to Op49 gather their results in battleScriptResult one bit at a time. A test that fails
    // does not clear its bit, so an earlier result stays for Op55 and Op57 to read.
    if (holds) {
        battleScriptResult |= bit;
    }
    pc += 1;
}

void BattleState::Op43() {
    NoteOutcome(FightingCount(SideOf(RuleSide::B)) <= 0, 0x01);
}

void BattleState::Op44() {
    NoteOutcome(FightingCount(SideOf(RuleSide::A)) <= 0, 0x02);
}

void BattleState::Op45() {
    NoteOutcome(SideOf(RuleSide::B).groupCount <= 0, 0x04);
}

void BattleState::Op46() {
    NoteOutcome(SideOf(RuleSide::A).groupCount <= 0, 0x08);
}

void BattleState::Op47() {
    NoteOutcome(SideOf(RuleSide::B).action == 5, 0x10);
}

void BattleState::Op48() {
    NoteOutcome(SideOf(RuleSide::A).action == 5, 0x20);
}

void BattleState::Op49() {
    const int fightingA = FightingCount(SideOf(RuleSide::A));
    const int fightingB = FightingCount(SideOf(RuleSide::B));
    // Side A's count is also left in walkCount. With A at 3 and B at 5 bit 0x40 is set, with 5
    // each bit 0x80, and with A ahead neither.
    walkCount = fightingA;
    if (fightingA == fightingB) {
        battleScriptResult |= 0x80;
    }
    NoteOutcome(fightingB > fightingA, 0x40);
}

void BattleState::Op50() {
    BranchOnWord(SideOf(RuleSide::B).record.leaderId > 254);
}

void BattleState::Op51() {
    Register(operand) = SideOf(RuleSide::B).tally.exited;
    pc += 2;
}

void BattleState::Op52() {
    Register(operand) = SideOf(RuleSide::A).tally.exited;
    pc += 2;
}

void BattleState::BranchOnCarried(const std::array<int, kCarryEntries>& counts) {
    scriptArg0 = ScriptByte(2);
    scriptArg1 = ScriptWord(3);
    const int carried = At(counts, operand);
    pc += 5;
    // The jump is taken at or below the limit, so a limit of 0 asks whether none is carried.
    BranchIf(carried <= scriptArg0, scriptArg1);
}

void BattleState::Op53() {
    BranchOnCarried(BattleTables::carryCountsB);
}

void BattleState::Op54() {
    BranchOnCarried(BattleTables::carryCountsA);
}

void BattleState::Op55() {
    operand = ScriptWord(1);
    scriptArg0 = ScriptWord(3);
    pc += 5;
    // All the bits asked for must be set, in contrast to Op70, where one is enough. A mask of 0
    // jumps every time.
    BranchIf((battleScriptResult & operand) == operand, scriptArg0);
}

void BattleState::Op56() {
    Progress()._progressValues[kOutcomeValue] |= operand;
    pc += 2;
}

void BattleState::Op57() {
    // Jumps when none of the six bits is set or when 0x10 or 0x20 stands alone. Both together
    // (0x30), or either with another bit (0x11), do not jump.
    const int low = battleScriptResult & kLowSixBits;
    BranchOnWord(low == 0 || low == 16 || low == 32);
}

void BattleState::Op58() {
    // The entry itself is not used: the call is there for its index check, so that a bad reward
    // number fails here. Operand 5 is then stored as 0x85.
    At(BattleTables::Data().rewardListHigh, operand & ~kRewardRequested);
    pendingReward = operand | kRewardRequested;
    pc += 2;
}

void BattleState::Op59() {
    BranchOnOperand(BattleTables::IsKind4Or5(operand));
}

void BattleState::Op60() {
    BranchOnOperand(BattleTables::IsPartyMember(operand));
}

void BattleState::Op61() {
    SideRecord& record = SideOf(RuleSide::A).record;
    // The order goes into the first empty place, with its uses at the same index so that the two
    // lists stay in step. When the list is full, the order is dropped and the script goes on.
    const auto free = std::ranges::find(record.actionList, kEmptyAction);
    if (free != record.actionList.end()) {
        *free = operand;
        record.actionUses[static_cast<std::size_t>(free - record.actionList.begin())] =
            BattleTables::ActionUseLimit(operand);
    }
    pc += 2;
}

// ---- Presentations; each yields until its steps have played.

void BattleState::Op62() {
    // Bit 0 of actionFlags tells whose presentation it is, clear for side A and set for side B,
    // and it must be right before PlayActionRow is called.
    actionFlags &= ~1;
    pc += 2;
    PlayActionRow(operand);
    YieldScript();
}

void BattleState::Op63() {
    actionFlags |= 1;
    pc += 2;
    PlayActionRow(operand);
    YieldScript();
}

void BattleState::Op64() {
    pc += 1;
    YieldScript();
}

void BattleState::Op65() {
    Register(operand) += 1;
    pc += 2;
}

void BattleState::Op66() {
    BranchOnWord((battleFlags & kSideBOrdersBlocked) != 0);
}

void BattleState::Op67() {
    scriptArg0 = ScriptByte(2);
    // The argument has no effect, but its byte must be stepped over or it would be taken for the
    // next opcode.
    pc += 3;
}

void BattleState::Op68() {
    // IsProgressFlagSet reads the same counters for flags below 40, so Op84 sees what this and
    // Op69 write.
    Progress()._battleCounters[operand] = 0;
    pc += 2;
}

void BattleState::Op69() {
    Progress()._battleCounters[operand] = 1;
    pc += 2;
}

void BattleState::Op70() {
    BranchOnOperand((Progress()._progressValues[kOutcomeValue] & operand) != 0);
}

void BattleState::Op71() {
    if ((battleFlags & kSideAOrdersBlocked) == 0) {
        // Here the operand is a place in side A's list and the order is looked up there; in Op80
        // it is the order itself. While side A's orders are blocked, nothing is looked up and the
        // script goes on.
        requestedActionIndex = operand;
        requestedAction = At(SideOf(RuleSide::A).record.actionList, operand);
        PrepareAction(requestedAction, 0);
    }
    pc += 2;
}

void BattleState::Op72() {
    BranchOnWord(SideOf(RuleSide::A).delayedDeadline >= 1);
}

void BattleState::Op73() {
    // Each of the three queued messages has its own instruction: Op76 fills the first, Op75 the
    // second and this one the third.
    queuedMessage3 = ScriptWord(1);
    pc += 3;
}

void BattleState::Op74() {
    actionFlags &= ~1;
    pc += 2;
    PlayEffectAndWait(operand);
    YieldScript();
}

void BattleState::Op75() {
    queuedMessage2 = ScriptWord(1);
    pc += 3;
}

void BattleState::Op76() {
    queuedMessage1 = ScriptWord(1);
    pc += 3;
}

void BattleState::Op77() {
    BranchOnRegister(RegisterTest::Equal);
}

void BattleState::Op78() {
    BranchOnRegister(RegisterTest::Below);
}

void BattleState::Op79() {
    // Side B has a second condition that Op80 lacks for side A: the order must not be one that its
    // fallen leader rules out.
    if ((battleFlags & kSideBOrdersBlocked) == 0 && !IsLeaderDownB(operand)) {
        requestedAction = operand;
        requestedActionIndex = operand;
        PrepareAction(operand, 1);
    }
    pc += 2;
}

void BattleState::Op80() {
    if ((battleFlags & kSideAOrdersBlocked) == 0) {
        requestedAction = operand;
        requestedActionIndex = operand;
        PrepareAction(operand, 0);
    }
    pc += 2;
}

void BattleState::Op81() {
    // Only the id changes, not leaderIndex. A value of 255 makes ActingLeader treat the side as
    // having no leader.
    SideOf(RuleSide::B).record.leaderId = operand;
    pc += 2;
}

void BattleState::Op82() {
    actionFlags |= 1;
    pc += 1;
}

void BattleState::Op83() {
    roundFlags |= operand;
    pc += 2;
}

bool BattleState::IsProgressFlagSet(int flag) {
    ProgressRecord& progress = Progress();
    // Each range is counted from its own start: flag 39 is a counter, 40 is entry 0 of the set of
    // 96, 135 its entry 95, and 136 entry 0 of the set of 32.
    if (flag < kFirstOrderFlag) {
        return progress._battleCounters[flag] != 0;
    }
    if (flag < kFirstFormationFlag) {
        return progress._flagSet96[flag - kFirstOrderFlag];
    }
    return progress._flagSet32[flag - kFirstFormationFlag];
}

void BattleState::Op84() {
    BranchOnOperand(IsProgressFlagSet(operand));
}

void BattleState::Op85() {
    scriptArg0 = ScriptByte(2);
    scriptArg1 = ScriptWord(3);
    // Looks at one given place of side B's list, where Op26 searches the whole list.
    const int action = At(SideOf(RuleSide::B).record.actionList, operand);
    pc += 5;
    BranchIf(action == scriptArg0, scriptArg1);
}

void BattleState::Op86() {
    BranchOnWord(SideOf(RuleSide::B).delayedDeadline >= 1);
}

void BattleState::Op87() {
    // Any value from 1 up makes Op86 jump, and 0 calls the delayed order off.
    SideOf(RuleSide::B).delayedDeadline = ScriptWord(1);
    pc += 3;
}

void BattleState::Op88() {
    // The number comes from the script, so it is checked before LoadTerrain gets it; the exception
    // leaves `pc` at this instruction.
    if (operand >= kTerrainMapCount) {
        throw DataError(fmt::format("asks for terrain map {} of {}", operand, kTerrainMapCount));
    }
    LoadTerrain(operand);
    pc += 2;
}

void BattleState::Op89() {
    BattleSound::Play(operand);
    pc += 2;
}

void BattleState::Op90() {
    PlaySoundNumber(operand);
    pc += 2;
}

void BattleState::Op91() {
    pc += 1;
}

void BattleState::Op92() {
    CountSurvivors();
    pc += 1;
}

void BattleState::Op93() {
    scriptArg0 = ScriptWord(2);
    // Unlike Op06, this sets the time even while the timer runs and does not touch the running
    // bit; Op07 jumps only if that bit is set.
    At(registerTimers, operand) = scriptArg0;
    pc += 4;
}

void BattleState::Op94() {
    BattleSound::Play(kTransformSound);
    // It is the combatant in place 0 that changes, whatever leaderIndex says.
    CombatantRecord& leader = SideOf(RuleSide::B).combatants[0];
    leader.graphic = kTransformGraphic;
    leader.size = kWideSize;
    pc += 1;
}

void BattleState::Op95() {
    actionFlags &= ~1;
    PlayEffectAndWait(kQuakeEffect);
    // The terrain is loaded in the same run that starts the effect, before the script yields.
    LoadTerrain(kQuakeTerrain);
    pc += 1;
    YieldScript();
}

}  // namespace ember
