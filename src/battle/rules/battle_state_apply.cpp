/*
 * Takes a side through one step of its current action. ApplyAction picks the handler by id, while
 * RunActionEntry reaches a smaller set of ids through a table and reports whether it found a row.
 * The handlers defined here walk the formation, skip whoever fails TakesPart, charge the action
 * gauge and, except in the basic action, move the combatant. They exchange values with the methods
 * they call through shared members such as tally, subTally and workMagnitude, so the shift and
 * regroup walks reset their counters first.
 */
#include <algorithm>
#include <array>

#include "battle/rules/battle_state.h"
#include "battle/rules/rule_walks.h"

// Applying a side's current action once a battle step: the dispatch by action id, and the three effect families
// that have no moves of their own: the plain gauge charge, the shift of the rear groups, and the regroup.

namespace ember {

using RuleWalks::Visit;

namespace {

/// Effect participants: present, no contact attack this step, no terrain mark, no disabling condition.
bool TakesPart(const CombatantRecord& c) {
    // The mask covers bits 0x01, 0x10, 0x20 and 0x40. ResolveContact sets 0x01, so whoever
    // attacked this step neither pays nor moves here. Bit 0x08 is not in the mask: such a
    // combatant still takes part, but its walk step is rolled without the first spread.
    return (c.state & 0x71) == 0;
}

}  // namespace

void BattleState::ApplyAction(int actionId, int side) {
    const RuleSide rules = RuleSideOf(side);
    switch (actionId) {
        case 1:
        case 2:
        case 21:
        case 26:
            ApplyShiftAction(rules);
            return;
        case 3:
        case 11:
        case 31:
            ApplyRegroupAction(rules);
            return;
        case 4:
            AdvanceSide(rules);
            return;
        case 5:
            RetreatSide(rules);
            return;
        case 6:
        case 18:
        case 25:
        case 33:
            FallBackInOrder(rules);
            return;
        case 9:
        case 30:
            WalkMoveVectors(rules);
            return;
        case 12:
        case 20:
        case 32:
            AdvanceInOrder(rules);
            return;
        // The one id in this switch whose handler depends on the side.
        case 39:
            if (rules == RuleSide::A) {
                AdvanceInOrderA();
            } else {
                ApplyBasicActionB();
            }
            return;
        case 13:
        case 42:
            AdvanceRearGroup(rules);
            return;
        case 14:
        case 43:
            groupCursor = 0;
            AdvanceGroup(rules, 0);
            return;
        case 15:
        case 16:
            AdvanceFrontGroup(rules);
            return;
        case 19:
            AdvanceAtCost(rules);
            return;
        case 29:
            StrainFrontGroup(rules);
            return;
        case 44:
            AdvanceLeader(rules);
            return;
        case 46:
            MixedMove(rules);
            return;
        // Ids without a case, such as 10 or 45, still pay the gauge charge but move no one.
        default:
            ApplyBasicAction(rules);
            return;
    }
}

void BattleState::ApplyBasicAction(RuleSide side) {
    BattleSide& s = SideOf(side);
    RuleWalks::WalkFormation(s, 0, s.groupCount, [&](int, int index) {
        if (TakesPart(s.combatants[static_cast<std::size_t>(index)])) {
            ApplyActionGauge(side, index);
        }
        return Visit::Next;
    });
}

// Group 0 only pays here; when its part of the walk ends, AverageShiftForward runs, and the rear
// groups then move by the side's shiftDelta. The order matters: a rear combatant handled before
// that call would add the 0 set at the start.
void BattleState::ApplyShiftAction(RuleSide side) {
    BattleSide& s = SideOf(side);
    s.shiftDelta = 0;
    groupCursor = 0;
    tally = 0;
    RuleWalks::WalkFormation(
        s, 0, s.groupCount,
        [&](int group, int index) {
            CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
            if (!TakesPart(c)) {
                return Visit::Next;
            }
            // Charged before the leader test below, so rear combatants pay even in a step in which
            // they stay in place.
            ApplyActionGauge(side, index);
            // The leader is record 0: while it is held out of the action, the rear groups stay where they are.
            if (group == 0 || excludedIndex == 0) {
                return Visit::Next;
            }
            c.x += s.shiftDelta;
            // The limit is mirrored between the sides, and standing exactly on it is not beyond
            // it. Whoever crosses goes to frontReset, not back to the limit.
            const bool beyond = side == RuleSide::A ? c.x > s.frontLimit : c.x < s.frontLimit;
            if (beyond) {
                c.x = s.frontReset;
            }
            CheckExitLine(side, index);
            return Visit::Next;
        },
        [&](int group) {
            if (group == 0) {
                AverageShiftForward(side);
            }
        });
}

// Works in two stages kept in actionStage, which outlasts the call. In stage 0 the rear groups
// walk while group 0 waits; once group 1 has arrived, the groups are reordered and stage 1 begins,
// in which group 0 walks too. tally counts the participants of this step and is compared with
// subTally to tell when they are done.
void BattleState::ApplyRegroupAction(RuleSide side) {
    BattleSide& s = SideOf(side);
    groupCursor = 0;
    tally = 0;
    subTally = 0;
    RuleWalks::WalkFormation(
        s, 0, s.groupCount,
        [&](int group, int index) {
            groupCursor = group;
            CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
            if (!TakesPart(c)) {
                return Visit::Next;
            }
            ApplyActionGauge(side, index);
            ++tally;
            // The excluded combatant pays and is counted but takes no step here; SettleAndApply
            // moves it afterwards through AdvanceHeldLeader.
            if (index == excludedIndex) {
                return Visit::Next;
            }
            if (group == 0) {
                // With a single group there is nobody to wait for, so the first stage is skipped.
                if (s.groupCount < 2) {
                    s.actionStage = 1;
                } else if (s.actionStage == 0) {
                    // Group 0 holds its place until the others have arrived.
                    --tally;
                    return Visit::NextSlot;
                }
            }
            // The rolled distance is left in workMagnitude before the call, because StepMoveX is
            // passed only the side and the index.
            workMagnitude = RollWalkStep(side, index);
            StepMoveX(side, index);
            // A group 1 combatant with no distance left gets stance bit 0x01. In ResolveContact
            // that bit means it pays a cost without striking, and adds the hold bonus to its
            // defence when attacked.
            if (s.actionStage == 0 && group == 1 && c.moveX.distance == 0) {
                c.stance |= 0x01;
            }
            CheckExitLine(side, index);
            return Visit::Next;
        },
        [&](int group) {
            if (group != 1 || s.actionStage != 0 || tally != subTally) {
                return;
            }
            // Puts tally one ahead of subTally, so that the equality which ended stage 0 does not
            // also satisfy the completion test after the walk in the same step.
            ++tally;
            s.actionStage = 1;
            workMagnitude = s.groupCount;
            if (s.groupCount >= 2) {
                workFlags = 1;
                stanceClearMask = 1;
                WalkGroups(s, workFlags, 1, 1);
                // Actions 3 and 31 pass the full group count to RotateLeft, the other regroup
                // actions pass 2: with four groups, action 31 passes 4 and action 11 passes 2.
                if (s.action != 3 && s.action != 31) {
                    workMagnitude = 2;
                }
                RotateLeft(workMagnitude, std::span<CombatantGroup>(s.groups));
            }
        });
    // Bit 1 of the side's actionFlags makes SettleAndApply skip ApplyAction from the next step on,
    // for as long as it stays set.
    if (s.actionStage != 0 && subTally >= tally) {
        s.actionFlags |= 1;
        PrepareLeaderAction(side);
    }
}

// Requests the first entry of the side's action list, overwriting any earlier request. For side B
// the request is recorded even when battleFlags bit 0x08 keeps it from being prepared.
void BattleState::PrepareLeaderAction(RuleSide side) {
    BattleSide& s = SideOf(side);
    requestedAction = s.record.actionList[0];
    requestedActionIndex = 0;
    if (side == RuleSide::A) {
        PrepareSideActionA(requestedAction);
        return;
    }
    if ((battleFlags & 0x08) == 0) {
        PrepareAction(requestedAction, 1);
    }
}

namespace {

/// The shared handler that an action id's entry routine calls.
enum class EntryHandler { Basic, Shift, Regroup, FallBack, InOrder, Walk, FirstGroup, FrontGroup };

struct ActionEntryRow {
    int actionId;
    EntryHandler handler;
    bool sideB;  ///< Side B has an entry routine for it too.
};

// The size must match the number of rows: a row removed without lowering 23 would leave a zeroed
// entry that matches action id 0 for side A.
constexpr std::array<ActionEntryRow, 23> kActionEntries{{
    {10, EntryHandler::Basic, true},      {11, EntryHandler::Regroup, true},  {14, EntryHandler::FirstGroup, true},
    {16, EntryHandler::FrontGroup, true}, {18, EntryHandler::FallBack, true}, {20, EntryHandler::InOrder, true},
    {21, EntryHandler::Shift, true},      {22, EntryHandler::Basic, true},    {25, EntryHandler::FallBack, true},
    {26, EntryHandler::Shift, true},      {30, EntryHandler::Walk, true},     {31, EntryHandler::Regroup, true},
    {32, EntryHandler::InOrder, true},    {33, EntryHandler::FallBack, true}, {34, EntryHandler::Basic, true},
    {35, EntryHandler::Basic, true},      {36, EntryHandler::Basic, true},    {37, EntryHandler::Basic, true},
    {38, EntryHandler::Basic, true},      {39, EntryHandler::InOrder, false}, {40, EntryHandler::Basic, false},
    {41, EntryHandler::Basic, true},      {45, EntryHandler::Basic, false},
}};

// Returns a pointer into the constant table, or null when the id has no row or the row is closed
// to side B. The end test comes first, so a missing row is not dereferenced.
const ActionEntryRow* FindActionEntry(int actionId, RuleSide side) {
    const auto row = std::ranges::find(kActionEntries, actionId, &ActionEntryRow::actionId);
    return row == kActionEntries.end() || (side == RuleSide::B && !row->sideB) ? nullptr : &*row;
}

}  // namespace

bool BattleState::HasActionEntry(int actionId, RuleSide side) {
    return FindActionEntry(actionId, side) != nullptr;
}

// Unlike ApplyAction, has no fallback: an id without a row, such as 1, or 45 for side B, returns
// false and changes nothing.
bool BattleState::RunActionEntry(int actionId, RuleSide side) {
    const ActionEntryRow* row = FindActionEntry(actionId, side);
    if (row == nullptr) {
        return false;
    }
    switch (row->handler) {
        case EntryHandler::Basic:
            ApplyBasicAction(side);
            break;
        case EntryHandler::Shift:
            ApplyShiftAction(side);
            break;
        case EntryHandler::Regroup:
            ApplyRegroupAction(side);
            break;
        case EntryHandler::FallBack:
            FallBackInOrder(side);
            break;
        case EntryHandler::InOrder:
            AdvanceInOrder(side);
            break;
        case EntryHandler::Walk:
            WalkMoveVectors(side);
            break;
        case EntryHandler::FirstGroup:
            groupCursor = 0;
            AdvanceGroup(side, 0);
            break;
        case EntryHandler::FrontGroup:
            AdvanceFrontGroup(side);
            break;
    }
    return true;
}

}  // namespace ember
