/*
 * Moves one part of a side by walking its members in formation order. A member that may act has
 * its action gauge applied, then its rolled distance is added to x and the exit line is checked at
 * the new position. The roll, the strength cost and the current group pass through the shared
 * fields workMagnitude, workFlags and groupCursor, so two of these moves cannot be interleaved.
 */
#include "battle/rules/battle_state.h"
#include "battle/rules/rule_walks.h"

// Moves of part of a side: one group, the rear group that overtakes the front, the front group's movers, the
// advance that costs strength, the strained front, and the leader who goes alone.

namespace ember {

using RuleWalks::Visit;

namespace {

// Side A leaves toward smaller x and side B toward larger x, so a roll of 6 moves them by -6 and
// 6.
int TowardExit(RuleSide side, int distance) {
    return side == RuleSide::A ? -distance : distance;
}

}  // namespace

void BattleState::AdvanceGroup(RuleSide side, int group) {
    BattleSide& s = SideOf(side);
    RuleWalks::WalkFormation(s, group, 1, [&](int, int index) {
        CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
        if ((c.state & 0x71) != 0) {
            return Visit::Next;
        }
        ApplyActionGauge(side, index);
        // The excluded combatant still has its action gauge applied but keeps its position.
        if (index != excludedIndex) {
            workMagnitude = RollMove(side, index);
            c.x += TowardExit(side, workMagnitude);
            CheckExitLine(side, index);
        }
        return Visit::Next;
    });
}

// While actionStage is 0 the last group moves until the centre comparison no longer holds. Then it
// becomes group 0 and the stage goes up, so later calls skip the comparison and keep advancing
// that same group.
void BattleState::AdvanceRearGroup(RuleSide side) {
    BattleSide& s = SideOf(side);
    if (s.actionStage == 0) {
        workFlags = GroupCenterX(SideOf(side), 0);
        if (s.groupCount >= 2) {
            // The result of this second call is read from centerSum, which is why the front
            // group's centre was saved in workFlags first.
            GroupCenterX(SideOf(side), s.groupCount - 1);
            // Both sides compare the same way round, although side B advances toward larger x.
            if (workFlags < centerSum) {
                AdvanceGroup(side, s.groupCount - 1);
                return;
            }
            walkCount = s.groupCount - 1;
            // Turning left groupCount - 1 times brings the last group to the front and keeps the
            // others in order: A B C becomes B C A, then C A B.
            for (int turn = 0; turn < s.groupCount - 1; ++turn) {
                RotateLeft(s.groupCount, std::span<CombatantGroup>(s.groups));
            }
            ++s.actionStage;
        }
    }
    groupCursor = 0;
    AdvanceGroup(side, 0);
}

void BattleState::AdvanceFrontGroup(RuleSide side) {
    BattleSide& s = SideOf(side);
    groupCursor = 0;
    tally = 0;
    RuleWalks::WalkFormation(s, 0, 1, [&](int, int index) {
        CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
        if ((c.state & 0x71) != 0) {
            return Visit::Next;
        }
        ApplyActionGauge(side, index);
        // Members with stance bit 0 set stay in place, though their action gauge has already been
        // applied.
        if ((c.stance & 0x01) == 0 && index != excludedIndex) {
            workMagnitude = RollMove(side, index);
            c.x += TowardExit(side, workMagnitude);
            CheckExitLine(side, index);
        }
        return Visit::Next;
    });
}

void BattleState::AdvanceAtCost(RuleSide side) {
    BattleSide& s = SideOf(side);
    groupCursor = 0;
    // The cost per member stays in workFlags for the whole walk, so nothing called inside it may
    // overwrite that field.
    workFlags = GetActionParam(side, 1);
    RuleWalks::WalkFormation(
        s, 0, s.groupCount,
        [&](int, int index) {
            CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
            if ((c.state & 0x70) != 0) {
                return Visit::Next;
            }
            c.hp -= workFlags;
            // Strength stops at 0: a cost of 5 takes 3 down to 0. The member still moves in this
            // same walk.
            if (c.hp < 1) {
                c.hp = 0;
            }
            // Bit 0 is tested only after the cost is taken, so these members lose strength without
            // moving.
            if ((c.state & 0x01) != 0) {
                return Visit::Next;
            }
            ApplyActionGauge(side, index);
            if (index != excludedIndex) {
                workMagnitude = RollMove(side, index);
                c.x += TowardExit(side, workMagnitude);
                CheckExitLine(side, index);
            }
            return Visit::Next;
        },
        [&](int) { ++groupCursor; });
}

// Group 0 pays the cost and stays put, while the groups behind it shift by shiftDelta. That starts
// at 0 here, so they move only if a call during the walk changes it.
void BattleState::StrainFrontGroup(RuleSide side) {
    BattleSide& s = SideOf(side);
    s.shiftDelta = 0;
    groupCursor = 0;
    workFlags = GetActionParam(side, 1);
    RuleWalks::WalkFormation(
        s, 0, s.groupCount,
        [&](int group, int index) {
            CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
            if ((c.state & 0x70) != 0) {
                return Visit::Next;
            }
            ApplyActionGauge(side, index);
            if (group == 0) {
                c.hp -= workFlags;
                if (c.hp < 1) {
                    c.hp = 0;
                }
                return Visit::Next;
            }
            c.x += s.shiftDelta;
            // A position past the limit is put back to frontReset before the exit check, which
            // then sees the corrected x.
            const bool beyond = side == RuleSide::A ? c.x > s.frontLimit : c.x < s.frontLimit;
            if (beyond) {
                c.x = s.frontReset;
            }
            CheckExitLine(side, index);
            return Visit::Next;
        },
        [&](int) { ++groupCursor; });
}

void BattleState::AdvanceLeader(RuleSide side) {
    BattleSide& s = SideOf(side);
    workAmount = s.liveCount;
    RuleWalks::ScanPresent(s, s.liveCount, [&](int index) {
        ApplyActionGauge(side, index);
        CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
        if (index != 0 || (c.state & 0x71) != 0) {
            return true;
        }
        groupCursor = FindGroupOfSlot(SideOf(side), c.slot);
        workMagnitude = RollMove(side, 0);
        // CheckExitLine is not asked for a result; a change in this count shows that the leader
        // has just left, which starts the message and his action.
        const int exitedBefore = s.tally.exited;
        c.x += TowardExit(side, workMagnitude);
        CheckExitLine(side, 0);
        if (s.tally.exited == exitedBefore) {
            return true;
        }
        ConfigureWindow(0, 0, 8, 3);
        // Bit 0 of battleFlags tells the sides apart, 0 for A and 1 for B, and is set before the
        // message starts.
        if (side == RuleSide::A) {
            battleFlags &= ~1;
        } else {
            battleFlags |= 1;
        }
        messageId = 106;
        StartMessageSequence(BattleTables::Data().bank0Sequence);
        PrepareLeaderAction(side);
        return false;
    });
    excludedIndex = kNoExcluded;
}

}  // namespace ember
