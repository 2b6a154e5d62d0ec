#include "battle/rules/battle_state.h"
#include "battle/rules/rule_walks.h"

// The walk of the move vectors that the formation move set: every call, each combatant steps a rolled length along
// y and then along x, until a call finds nobody moving.

namespace ember {

using RuleWalks::Visit;

void BattleState::WalkMoveVectors(RuleSide side) {
    BattleSide& s = SideOf(side);
    unmovedCount = 0;
    groupCursor = 0;
    // The walk may visit fewer combatants than the side's live count (a dropped group's members, members of entries
    // that no group lists), so it ends when none of those that it visited moved, not when the live count is reached.
    int visited = 0;
    RuleWalks::WalkFormation(
        s, 0, s.groupCount,
        [&](int, int index) {
            CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
            ++visited;
            ++unmovedCount;
            if ((c.state & 0x71) != 0) {
                return Visit::Next;
            }
            ApplyActionGauge(side, index);
            if (index == excludedIndex) {
                return Visit::Next;
            }
            --unmovedCount;
            subTally = 1;
            int step = s.actionStage + RollWalkStep(side, index);
            if (side == RuleSide::A && fixedWalkStep != 0) {
                step = 10;
            }
            workMagnitude = step;
            StepMoveY(side, index);
            StepMoveX(side, index);
            if (subTally > 1) {
                ++unmovedCount;
                c.facing = side == RuleSide::A ? 1 : 0;
            }
            CheckExitLine(side, index);
            return Visit::Next;
        },
        [&](int) { ++groupCursor; });
    if (unmovedCount < visited) {
        return;
    }
    if ((actionFlags & 0x80) != 0) {
        s.actionFlags |= 1;
        return;
    }
    if (side == RuleSide::A) {
        actionFlags &= ~1;
    } else {
        actionFlags |= 1;
    }
    PlayEffectAndWait(34);
    if (side == RuleSide::A) {
        pendingSteps.PushBack(&BattleState::RefillAfterWalkA);
        pendingSteps.PushBack(&BattleState::WalkDoneMessageA);
    } else {
        pendingSteps.PushBack(&BattleState::RefillAfterWalkB);
        pendingSteps.PushBack(&BattleState::WalkDoneMessageB);
    }
}

void BattleState::StepMoveY(RuleSide side, int index) {
    CombatantRecord& c = SideOf(side).combatants.at(static_cast<std::size_t>(index));
    if (c.moveY.distance == 0) {
        return;
    }
    --subTally;
    int rest = c.moveY.distance - workMagnitude;
    if (rest < 1) {
        workMagnitude = c.moveY.distance;
        rest = 0;
    }
    c.moveY.distance = rest;
    // Side B's vertical step runs the other way round.
    const bool down = side == RuleSide::A ? c.moveY.direction == 0 : c.moveY.direction != 0;
    c.y += down ? workMagnitude : -workMagnitude;
}

void BattleState::StepMoveX(RuleSide side, int index) {
    CombatantRecord& c = SideOf(side).combatants.at(static_cast<std::size_t>(index));
    ++subTally;
    if (c.moveX.distance == 0) {
        return;
    }
    --subTally;
    int rest = c.moveX.distance - workMagnitude;
    if (rest < 1) {
        workMagnitude = c.moveX.distance;
        rest = 0;
    }
    c.moveX.distance = rest;
    // Only a move toward the side's front limit is capped there.
    const bool towardLarger = c.moveX.direction == 0;
    const int moved = towardLarger ? c.x + workMagnitude : c.x - workMagnitude;
    const bool capped = side == RuleSide::A ? towardLarger : !towardLarger;
    if (!capped) {
        c.x = moved;
        return;
    }
    const int limit = FrontLimitOvershoot(side, moved);
    c.x = limit != 0 ? limit : moved;
}

bool BattleState::RefillAfterWalk(RuleSide side) {
    BattleSide& s = SideOf(side);
    s.levelBase = 0;
    RefillGauge(SideOf(side), 4);
    s.actionFlags |= 1;
    return true;
}

bool BattleState::WalkDoneMessage(RuleSide side) {
    windowLineCount = 3;
    if (side == RuleSide::A) {
        battleFlags &= ~1;
    } else {
        battleFlags |= 1;
    }
    messageId = 25;
    messageWindows[0].frameStyle = side == RuleSide::A ? 0 : 1;
    StartMessageSequence(BattleTables::Data().bank0Sequence);
    stopDraining = 1;
    return true;
}

}  // namespace ember
