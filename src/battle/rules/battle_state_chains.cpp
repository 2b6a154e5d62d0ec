/*
 * Prepares the actions by which one side acts on the other. The usual path begins the action,
 * marks the side's own ranks, lets CheckChain compare the opponent's kind share with a limit, and
 * on success arms an announcement and applies the effect. PrepareFlank makes no such check, and
 * PrepareDrain arms no announcement. Results travel through shared members: KindShare leaves its
 * share in workValue, and chainedAction must be set before PrepareChained.
 */
#include "battle/rules/battle_state.h"
#include "battle/rules/rule_walks.h"

// Chain actions 34 to 41: the side marks its own ranks, then tries to impose a stance, an action, a drain or an
// effect on the other side. Each attempt first checks the share of the other side's leading combatants of kinds 0
// and 15, and a success arms an announcement that the battle step shows after a delay.

namespace ember {

namespace {

constexpr int kAnnouncementPendingA = 0x20;
constexpr int kAnnouncementPendingB = 0x10;

}  // namespace

void BattleState::StartChainMessage(RuleSide side) {
    messageWindows[0].frameStyle = side == RuleSide::A ? 0 : 1;
    windowLineCount = 3;
    if (side == RuleSide::A) {
        battleFlags &= ~1;
    } else {
        battleFlags |= 1;
    }
    messageId = 22;
    StartMessageSequence(BattleTables::Data().bank0Sequence);
}

// Returns a rounded percentage that can exceed 100 for small counts: 5 of 20 gives 1280 / 51 = 25,
// but 1 of 1 gives 256 / 2 = 128. With nobody acting, the divisor is raised to 1 and the share is
// 0.
int BattleState::KindShare(RuleSide counted, int groupCount, int firstGroup) {
    BattleSide& s = SideOf(counted);
    tally = 0;
    subTally = 0;
    RuleWalks::ForEachActing(s, firstGroup, groupCount, [&](int index) {
        ++tally;
        const int kind = s.combatants[static_cast<std::size_t>(index)].kind;
        if (kind == 0 || kind == 15) {
            ++subTally;
        }
    });
    workValue = subTally * 256 / std::max(tally * 256 / 100, 1);
    return workValue;
}

// Returns true when the attempt fails, so callers stop on true. The message starts and the side's
// action ends in both cases. A share equal to parameter 3 still succeeds.
bool BattleState::CheckChain(RuleSide side) {
    const RuleSide other = OtherSide(side);
    StartChainMessage(side);
    EndAction(side);
    const int groups = std::min(GetActionParam(side, 2), SideOf(other).groupCount);
    walkCount = groups;
    KindShare(other, groups, 0);
    if (GetActionParam(side, 3) < workValue) {
        return true;
    }
    SideOf(side).announceSequence = BattleTables::GetU16(2, SideOf(side).action);
    return false;
}

void BattleState::ArmAnnouncement(RuleSide side) {
    BattleSide& s = SideOf(side);
    // Parameter 1 counts units of 30 ticks: a value of 4 sets the deadline 120 ticks ahead.
    s.announceDeadline = tick + GetActionParam(side, 1) * 30;
    battleFlags |= side == RuleSide::A ? kAnnouncementPendingA : kAnnouncementPendingB;
}

// Borrows the shared request members for the other side's action and restores them afterwards, so
// the request that led here survives.
void BattleState::PrepareChained(RuleSide target) {
    const int keptIndex = requestedActionIndex;
    const int kept = requestedAction;
    requestedActionIndex = 0;
    requestedAction = chainedAction;
    PrepareAction(chainedAction, SideIndex(target));
    requestedActionIndex = keptIndex;
    requestedAction = kept;
}

bool BattleState::PresentationOn() const {
    // Tests the battle's own actionFlags, not the member of the same name in BattleSide.
    return (actionFlags & 0x80) == 0;
}

void BattleState::PrepareChain(RuleSide side, int chainedId) {
    BattleSide& s = SideOf(side);
    chainedAction = chainedId;
    BeginAction(side);
    MarkStance(side, 0, s.groupCount, 1);
    // With presentation off, CheckChain is not even called: the side has marked its ranks and the
    // other side is left alone.
    if (PresentationOn() && !CheckChain(side)) {
        ArmAnnouncement(side);
        PrepareChained(OtherSide(side));
    }
}

void BattleState::PrepareChain35() {
    BattleSide& s = SideOf(RuleSide::A);
    chainedAction = 1;
    BeginAction(RuleSide::A);
    MarkStance(RuleSide::A, 0, s.groupCount, 1);
    if (!PresentationOn() || CheckChain(RuleSide::A)) {
        return;
    }
    ArmAnnouncement(RuleSide::A);
    const int groups = std::min(GetActionParam(RuleSide::A, 2), SideOf(RuleSide::B).groupCount);
    MarkStance(RuleSide::B, 0, groups, chainedAction);
    PrepareChainedB();
}

// Prepares no action for the other side; it only marks the stance of its leading groups, as many
// as parameter 2 allows.
void BattleState::PrepareChainMark(RuleSide side) {
    BattleSide& s = SideOf(side);
    const RuleSide other = OtherSide(side);
    chainedAction = 2;
    BeginAction(side);
    MarkStance(side, 0, s.groupCount, 1);
    if (!PresentationOn() || CheckChain(side)) {
        return;
    }
    ArmAnnouncement(side);
    MarkStance(other, 0, std::min(GetActionParam(side, 2), SideOf(other).groupCount), 2);
}

void BattleState::PrepareChainEffect(RuleSide side) {
    BattleSide& s = SideOf(side);
    BeginAction(side);
    MarkStance(side, 0, s.groupCount, 1);
    if (!PresentationOn() || CheckChain(side)) {
        return;
    }
    // The other side is presented as acting.
    if (side == RuleSide::A) {
        actionFlags |= 1;
    } else {
        actionFlags &= ~1;
    }
    effectMode = 1;
    ProcessTargetMarks(OtherSide(side));
    PlayEffectAndWait(21);
    // Armed last, so the delay counts from the tick reached after the effect call.
    ArmAnnouncement(side);
}

void BattleState::PrepareFlank() {
    BattleSide& a = SideOf(RuleSide::A);
    BattleSide& b = SideOf(RuleSide::B);
    BeginAction(RuleSide::A);
    if (a.groupCount > 1) {
        MarkStance(RuleSide::A, 1, a.groupCount - 1, 2);
        if (!PresentationOn()) {
            return;
        }
    }
    const int keptIndex = requestedActionIndex;
    const int kept = requestedAction;
    requestedActionIndex = 0;
    requestedAction = 25;
    PrepareAction(25, 1);
    requestedActionIndex = keptIndex;
    requestedAction = kept;
    GroupCenterX(SideOf(RuleSide::B), b.groupCount - 1);
    // The minimum of 1 guards the division below. With centerSum 400 and speed 12, the delay is
    // 200 / 12 = 16, times 8 = 128 ticks.
    const int speed = std::max(b.combatants.at(static_cast<std::size_t>(b.record.leaderIndex)).gaugeD, 1);
    a.announceDeadline = tick + ((centerSum / 2) / speed) * 8;
    battleFlags |= kAnnouncementPendingA;
    // Written after PrepareAction, so nothing that call stores in side B's modifiers can replace
    // these values.
    b.record.modifierC = GetActionParam(RuleSide::A, 2);
    b.record.modifierD = GetActionParam(RuleSide::A, 3);
    a.announceSequence = BattleTables::GetU16(2, a.action);
    EndAction(RuleSide::A);
}

void BattleState::PrepareDrain(RuleSide side) {
    BattleSide& s = SideOf(side);
    BeginAction(side);
    if (s.record.leaderId > 254) {
        return;
    }
    MarkStance(side, 0, s.groupCount, 2);
    // The drain checks and drains whether or not the action is presented.
    if (CheckChain(side)) {
        return;
    }
    // Parameter 1 is the amount here, not a delay. The check looks at the leading groups only, but
    // the drain reaches acting combatants in all groups, and gaugeB stops at 0: 30 less 50 leaves
    // 0.
    const int amount = GetActionParam(side, 1);
    BattleSide& other = SideOf(OtherSide(side));
    RuleWalks::ForEachActing(other, 0, other.groupCount, [&](int index) {
        CombatantRecord& c = other.combatants[static_cast<std::size_t>(index)];
        c.gaugeB = std::max(c.gaugeB - amount, 0);
    });
}

}  // namespace ember
