// How an order is shown: presentation rows, their delayed parts and countdowns, and the pending steps that play them.

#include <algorithm>

#include "battle/rules/battle_sound.h"
#include "battle/rules/battle_state.h"
#include "core/util/checked.h"

namespace ember {
namespace {

// These bits live in actionFlags. Bit 0 names the acting side and bit 1 the end part of a row, so
// the mask ~3 used further down clears both before a new part sets them.
constexpr int kActingSideB = 0x01;
constexpr int kDelayedPart = 0x02;
constexpr int kEffectPending = 0x04;
constexpr int kNoPresentation = 0x80;
constexpr int kTicksPerCount = 30;
constexpr int kCountdownWarning = 90;
// The warning holds while 60 to 89 ticks are left: below 90, and 2 after division by
// kTicksPerCount.
constexpr int kCountdownWarningCount = 2;
constexpr int kCountdownSound = 90;
constexpr int kSound99 = 99;
constexpr int kEffect90 = 90;

const PresentationRow& Row(int row) {
    return At(BattleTables::Data().presentationRows, row);
}

}  // namespace

// ---- The pending step list.

void BattleState::DrainPendingSteps() {
    // Steps run from the front. One that returns true is removed; one that returns false stays
    // first and runs again at the next drain. A step may also finish and set stopDraining, which
    // ends this drain but keeps its removal.
    stopDraining = 0;
    while (!pendingSteps.IsEmpty()) {
        // Both fields describe the running step and are reset for each one, because the insert and
        // remove helpers change them while it runs.
        currentStepIndex = 0;
        currentStepRemoved = false;
        const PendingStep step = pendingSteps[0];
        const bool finished = (this->*step)();
        if (!finished) {
            break;
        }
        // A step that took itself out has already left the list, so removing at its index would
        // drop the step that moved into its place.
        if (!currentStepRemoved) {
            pendingSteps.RemoveAt(currentStepIndex);
        }
        if (stopDraining != 0) {
            break;
        }
    }
}

void BattleState::InsertStepAfterCurrent(PendingStep step) {
    // The new step goes directly behind the running one, or into its old place if that one is
    // gone. Several inserts from one step therefore run in reverse order of the calls.
    const int at = pendingSteps.IsEmpty() || currentStepRemoved ? currentStepIndex : currentStepIndex + 1;
    pendingSteps.Insert(std::min(at, pendingSteps.Size()), step);
}

void BattleState::InsertStepAtFront(PendingStep step) {
    pendingSteps.PushFront(step);
    // The running step has moved back by one place, and its index must follow or DrainPendingSteps
    // would remove the wrong entry.
    ++currentStepIndex;
}

void BattleState::RemovePendingStep(PendingStep step) {
    const int index = pendingSteps.IndexOf(step);
    if (index < 0) {
        return;
    }
    if (index == currentStepIndex) {
        // Tells DrainPendingSteps that the running step is already gone; a removal ahead of it
        // only shifts its index.
        currentStepRemoved = true;
    } else if (index < currentStepIndex) {
        --currentStepIndex;
    }
    pendingSteps.RemoveAt(index);
}

// ---- Effects of a row.

void BattleState::StartActionEffect(int kind) {
    actionFlags &= ~kEffectPending;
    // The end part of a row keeps the target marks; only a start part clears them.
    if ((actionFlags & kDelayedPart) == 0) {
        ClearTargetMarksA();
        ClearTargetMarksB();
    }
    RequestSideEffect(kind);
    pendingSoundId = 0;
    // PlayActionRow reads this to learn that ScheduleRow got as far as starting the effect.
    actionEffectStarted = 1;
}

void BattleState::RequestSideEffect(int kind) {
    RequestEffect(kind, (actionFlags & kActingSideB) == 0 ? 1 : 0);
}

void BattleState::PlayEffectAndWait(int kind) {
    StartActionEffect(kind);
    pendingSteps.PushBack(&BattleState::StepWaitEffect);
}

void BattleState::ScheduleRow(int row) {
    const PresentationRow& presentation = Row(row);
    actionRow = row;
    actionEffectStarted = 0;
    // Without presentation nothing is scheduled either: the row gets no end part, and
    // actionEffectStarted stays 0.
    if ((actionFlags & kNoPresentation) != 0) {
        return;
    }
    const int duration = presentation.duration;
    walkCount = duration;
    BattleSide& side = SideOf((actionFlags & kActingSideB) != 0 ? RuleSide::B : RuleSide::A);
    // Duration 0 means no end part, 1 leaves it to StepQueueNextStepRows, and 2 or more sets a
    // deadline on the tick clock. At tick 1000 a duration of 300 gives deadline 1300. Each side
    // has one place of each kind, so a newer row replaces the waiting one.
    if (duration == 1) {
        side.nextStepPending = 1;
        side.nextStepRow = row;
    } else if (duration >= 2) {
        side.delayedDeadline = tick + duration;
        side.delayedRow = row;
    }
    StartActionEffect(presentation.startEffect);
}

void BattleState::PlayActionRow(int row) {
    // Row 0 stands for no row, so even actionRow keeps its old value.
    if (row == 0) {
        return;
    }
    ScheduleRow(row);
    if ((actionFlags & kNoPresentation) != 0 || actionEffectStarted != 1) {
        return;
    }
    // The lead message shows while the effect runs; then the result, its message and the pending sound.
    pendingSteps.PushBack(&BattleState::StepLeadMessage);
    pendingSteps.PushBack(&BattleState::StepWaitHoldCounter);
    pendingSteps.PushBack(&BattleState::StepWaitEffect);
    pendingSteps.PushBack(&BattleState::StepApplyResult);
    pendingSteps.PushBack(&BattleState::StepPlayPendingSound);
}

void BattleState::ResetDelayedRows() {
    for (BattleSide& side : sides) {
        // A deadline of 0 means nothing is waiting, so delayedRow can keep its old value. Parts
        // due at the next step are not touched.
        side.delayedDeadline = 0;
        side.delayedCountdown = 0;
    }
}

// ---- Timers of the delayed parts.

void BattleState::TickTimers() {
    // The clock stands still during a hold or while an effect is awaited, so the countdowns freeze
    // with it.
    if (holdState > 0 || IsWaitingForEffect()) {
        return;
    }
    ++tick;
    for (BattleSide& side : sides) {
        if (side.delayedDeadline <= 0) {
            continue;
        }
        const int left = side.delayedDeadline - tick;
        // Counts run from high to 1: with 60 ticks left the count is 3, with 59 it is 2, with 0 it
        // is 1.
        const int countdown = left / kTicksPerCount + 1;
        if (countdown != side.delayedCountdown) {
            side.delayedCountdown = countdown;
            // Being inside the change test, the sound plays once as the count becomes 3, not on
            // every tick of that range.
            if (left < kCountdownWarning && left / kTicksPerCount == kCountdownWarningCount &&
                (roundFlags & kSpecialBattle) == 0) {
                BattleSound::PlayNumber(kCountdownSound);
            }
        }
    }
}

void BattleState::FireDelayedRows() {
    if (holdState > 0) {
        return;
    }
    FireDelayedRow(RuleSide::A);
    FireDelayedRow(RuleSide::B);
}

void BattleState::FireDelayedRow(RuleSide sideId) {
    BattleSide& side = SideOf(sideId);
    if (side.delayedDeadline <= 0) {
        side.delayedDeadline = 0;
        side.delayedCountdown = 0;
    } else if (side.delayedDeadline - tick <= 0) {
        // The deadline is cleared before the end part is queued, so the same row cannot fire again
        // on the next call.
        side.delayedDeadline = 0;
        side.delayedCountdown = 0;
        // Number 0 stops all sound effects that are playing.
        BattleSound::PlayNumber(0);
        actionFlags = (actionFlags & ~3) | kDelayedPart | (sideId == RuleSide::B ? kActingSideB : 0);
        actionRow = side.delayedRow;
        StartActionEffect(Row(actionRow).endEffect);
        pendingSteps.PushBack(&BattleState::StepWaitEffect);
        pendingSteps.PushBack(&BattleState::StepApplyResult);
        pendingSteps.PushBack(&BattleState::StepEndDelayedRow);
    }
    // DrainPendingSteps clears this flag when it starts, so it only ends a drain that is already
    // running.
    stopDraining = 1;
}

// ---- Steps.

bool BattleState::StepWaitEffect() {
    if ((actionFlags & kNoPresentation) != 0 || !IsWaitingForEffect()) {
        return true;
    }
    stopDraining = 1;
    return false;
}

bool BattleState::IsEffectSettled() {
    return !IsWaitingForEffect();
}

bool BattleState::StepWaitTicks() {
    ++tick;
    --waitTicks;
    // A wait of 3 returns false twice and true on the third run. A wait of 0 still takes one run
    // and moves the clock by one tick.
    if (waitTicks < 1) {
        return true;
    }
    stopDraining = 1;
    return false;
}

bool BattleState::StepWaitHoldCounter() {
    if (holdCounter < 1) {
        return true;
    }
    stopDraining = 1;
    return false;
}

bool BattleState::StepLeadMessage() {
    if ((actionFlags & kNoPresentation) != 0) {
        return true;
    }
    // Only the start part has a lead message.
    if ((actionFlags & kDelayedPart) == 0) {
        messageId = Row(actionRow).leadMessage;
        if (messageId != kNoMessage) {
            InsertStepAfterCurrent(&BattleState::StepShowActionMessage);
        }
    }
    // Inserted last, so it runs first: the hold counter must run out before StepShowActionMessage
    // puts up the new message.
    InsertStepAfterCurrent(&BattleState::StepWaitHoldCounter);
    return true;
}

bool BattleState::StepApplyResult() {
    if ((actionFlags & kNoPresentation) != 0) {
        return true;
    }
    const PresentationRow& row = Row(actionRow);
    if ((actionFlags & kDelayedPart) != 0) {
        ApplyFieldEffect(row.endFieldEffect);
    } else {
        ApplyFieldEffect(row.startFieldEffect);
        // A row with an end part keeps its follow message for that part; with duration 0 the
        // message comes at once.
        if (row.duration != 0) {
            return true;
        }
    }
    messageId = row.followMessage;
    if (messageId != kNoMessage) {
        InsertStepAfterCurrent(&BattleState::StepShowActionMessage);
    }
    return true;
}

bool BattleState::StepShowActionMessage() {
    // Set even without a message, so the steps behind this one wait for the next drain.
    stopDraining = 1;
    // RunScript compares the two ids and starts a message sequence only when they differ.
    shownMessageId = messageId;
    if (messageId == kNoMessage) {
        return true;
    }
    battleFlags = (battleFlags & ~1) | (actionFlags & kActingSideB);
    ConfigureWindow(0, actionFlags & kActingSideB, 8, 3);
    StartMessageSequence(BattleTables::Data().defaultSequence);
    return true;
}

bool BattleState::StepPlayPendingSound() {
    // The test matters because PlayNumber(0) would stop all sounds instead of playing none.
    if (pendingSoundId > 0) {
        BattleSound::PlayNumber(pendingSoundId);
    }
    return true;
}

bool BattleState::StepQueueNextStepRows() {
    // Inserted in reverse, so that side A's end part comes before side B's.
    if (SideOf(RuleSide::B).nextStepPending != 0) {
        InsertStepAfterCurrent(&BattleState::StepFireNextStepB);
    }
    if (SideOf(RuleSide::A).nextStepPending != 0) {
        InsertStepAfterCurrent(&BattleState::StepFireNextStepA);
    }
    return true;
}

bool BattleState::FireNextStep(RuleSide sideId) {
    BattleSide& side = SideOf(sideId);
    side.nextStepPending = 0;
    actionFlags = (actionFlags & ~3) | kDelayedPart | (sideId == RuleSide::B ? kActingSideB : 0);
    actionRow = side.nextStepRow;
    StartActionEffect(Row(actionRow).endEffect);
    // Inserted in reverse, these run as wait, result, end. They go behind the running step and not
    // to the back of the list, so side A's part is over before StepFireNextStepB overwrites
    // actionFlags and actionRow.
    InsertStepAfterCurrent(&BattleState::StepEndDelayedRow);
    InsertStepAfterCurrent(&BattleState::StepApplyResult);
    InsertStepAfterCurrent(&BattleState::StepWaitEffect);
    return true;
}

bool BattleState::StepFireNextStepA() {
    return FireNextStep(RuleSide::A);
}

bool BattleState::StepFireNextStepB() {
    return FireNextStep(RuleSide::B);
}

bool BattleState::StepEndDelayedRow() {
    // Until this bit is cleared, StepLeadMessage and StepApplyResult would treat the next row as
    // an end part.
    actionFlags &= ~kDelayedPart;
    return true;
}

bool BattleState::StepBeginInterrupt() {
    holdState = kHoldStep;
    return true;
}

bool BattleState::StepEndInterrupt() {
    // Rows are shown again from here on, and with holdState at 0 TickTimers and FireDelayedRows
    // can go on.
    actionFlags &= ~kNoPresentation;
    holdState = 0;
    return true;
}

bool BattleState::StepPlaySound99() {
    BattleSound::PlayNumber(kSound99);
    return true;
}

bool BattleState::RequestEffect90() {
    // The second argument is fixed at 1, the value RequestSideEffect passes for side A, whichever
    // side is acting.
    RequestEffect(kEffect90, 1);
    return true;
}

bool BattleState::StepNothing() {
    return true;
}

}  // namespace ember
