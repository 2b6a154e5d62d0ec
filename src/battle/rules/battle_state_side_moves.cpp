/*
 * Walks a side's formation and gives its combatants a rolled distance toward or away from the
 * exit. AdvanceSide and RetreatSide use each one's own roll. In the ordered moves group 0 gathers
 * its rolls in shiftDelta, the callback after that group turns the sum into an average, and later
 * groups are shifted by it. groupCursor tells the per-combatant code whether group 0 is still
 * being walked, and tally supplies the number of movers for the average.
 */
#include "battle/rules/battle_state.h"
#include "battle/rules/rule_walks.h"

// Whole-side moves: the advance that costs strength, the retreat past the front limit, and the two ordered moves in
// which group 0 rolls its own distances and the groups behind it follow by the averaged shift.

namespace ember {

using RuleWalks::Visit;

namespace {

/// Side A moves toward its exit line by decreasing x; side B by increasing x.
int TowardExit(RuleSide side, int distance) {
    return side == RuleSide::A ? -distance : distance;
}

}  // namespace

void BattleState::AdvanceSide(RuleSide side) {
    BattleSide& s = SideOf(side);
    groupCursor = 0;
    RuleWalks::WalkFormation(s, 0, s.groupCount, [&](int, int index) {
        CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
        if ((c.state & 0x60) != 0) {
            return Visit::Next;
        }
        // Integer division: 250 hp loses 2, and anything below 100 loses nothing. The floor of 1
        // therefore only matters for hp that was already 1 or less.
        rollResult = c.hp / 100;
        c.hp -= rollResult;
        if (c.hp <= 1) {
            c.hp = 1;
        }
        // Tested after the loss, so a combatant with bit 0 set pays strength but stays where it
        // is.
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
    });
}

int BattleState::RetreatCombatant(RuleSide side, int seen, int index) {
    BattleSide& s = SideOf(side);
    CombatantRecord& c = s.combatants.at(static_cast<std::size_t>(index));
    if (c.IsRemoved()) {
        return seen;
    }
    if ((c.state & 0x70) != 0) {
        return seen + 1;
    }
    ApplyActionGauge(side, index);
    if (index == excludedIndex) {
        return seen + 1;
    }
    ++tally;
    workMagnitude = RollMove(side, index);
    // Subtracting the exit direction reverses it: with a roll of 12, side A goes from x 100 to 112
    // and side B from 100 to 88.
    c.x -= TowardExit(side, workMagnitude);
    const bool passed = side == RuleSide::A ? c.x >= s.frontLimit : c.x <= s.frontLimit;
    if (passed) {
        ++subTally;
        PassFrontLimit(side, index);
    }
    return seen + 1;
}

void BattleState::RetreatSide(RuleSide side) {
    BattleSide& s = SideOf(side);
    groupCursor = 0;
    tally = 0;
    subTally = 0;
    int seen = 0;
    RuleWalks::WalkFormation(s, 0, s.groupCount, [&](int, int index) {
        seen = RetreatCombatant(side, seen, index);
        return Visit::Next;
    });
    // Set when everyone who moved passed the limit. It also holds when nobody moved, since both
    // counts are then 0.
    if (subTally >= tally) {
        s.actionFlags |= 1;
    }
}

void BattleState::FallBackInOrder(RuleSide side) {
    BattleSide& s = SideOf(side);
    s.shiftDelta = 0;
    groupCursor = 0;
    tally = 0;
    subTally = 0;
    RuleWalks::WalkFormation(
        s, 0, s.groupCount,
        [&](int, int index) {
            CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
            if ((c.state & 0x60) != 0) {
                return Visit::Next;
            }
            ApplyActionGauge(side, index);
            if (index == excludedIndex) {
                return Visit::Next;
            }
            const int move = RollMove(side, index);
            workMagnitude = move;
            ++tally;
            int target = 0;
            if (groupCursor == 0) {
                // The sum is kept negative for a retreat, so that AverageShift yields a shift away
                // from the exit for either side.
                s.shiftDelta -= move;
                target = c.x - TowardExit(side, move);
            } else {
                target = c.x + s.shiftDelta;
            }
            // Side A stops on its reset line; side B only once it is past it.
            const bool stopped = side == RuleSide::A ? target >= s.frontReset : target < s.frontReset;
            if (stopped) {
                ++subTally;
                c.facing = side == RuleSide::A ? 1 : 0;
                target = s.frontReset;
            }
            c.x = target;
            return Visit::Next;
        },
        [&](int group) {
            // Must happen before group 1 reads shiftDelta. Side A with rolls 6 and 9 and no
            // push-back has -15 here; the difference 15 over 2 movers gives 7, as a remainder of
            // exactly half is not rounded up.
            if (group == 0) {
                AverageShift(side);
            }
            ++groupCursor;
        });
    if (subTally >= tally) {
        s.actionFlags |= 1;
    }
}

int BattleState::AdvanceCombatantInOrder(RuleSide side, int seen, int index) {
    BattleSide& s = SideOf(side);
    CombatantRecord& c = s.combatants.at(static_cast<std::size_t>(index));
    if (c.IsRemoved()) {
        return seen;
    }
    // Wider than the retreat's mask: bit 0 also bars a combatant from advancing.
    if ((c.state & 0x71) != 0) {
        return seen + 1;
    }
    ApplyActionGauge(side, index);
    if (index == excludedIndex) {
        return seen + 1;
    }
    // Drawn in every group, also where the distance is not used.
    const int move = RollMove(side, index);
    workMagnitude = move;
    if (groupCursor == 0) {
        ++tally;
        s.shiftDelta += move;
        c.x += TowardExit(side, move);
    } else {
        c.x += s.shiftDelta;
        // The averaged shift can point backward when the push-back outweighs group 0's moves, so a
        // rear combatant may land behind the front limit and is then put on the reset line.
        const bool beyond = side == RuleSide::A ? c.x >= s.frontLimit : c.x < s.frontLimit;
        if (beyond) {
            c.x = s.frontReset;
        }
    }
    CheckExitLine(side, index);
    return seen + 1;
}

void BattleState::AdvanceInOrder(RuleSide side) {
    BattleSide& s = SideOf(side);
    s.shiftDelta = 0;
    groupCursor = 0;
    tally = 0;
    int seen = 0;
    RuleWalks::WalkFormation(
        s, 0, s.groupCount,
        [&](int, int index) {
            seen = AdvanceCombatantInOrder(side, seen, index);
            return Visit::Next;
        },
        [&](int group) {
            if (group == 0) {
                // Only the plain advance lets the rear groups give way; the others follow toward the exit only.
                if (s.action == 12) {
                    // Take side A with pushTotal 20, moves of 8 and a divisor of 2: this branch
                    // shifts the rear groups by +6, away from the exit, while the other branch
                    // gives 0.
                    AverageShift(side);
                } else {
                    AverageShiftForward(side);
                }
            }
            ++groupCursor;
        });
}

void BattleState::MixedMove(RuleSide side) {
    BattleSide& s = SideOf(side);
    s.shiftDelta = 0;
    groupCursor = 0;
    tally = 0;
    int seen = 0;
    RuleWalks::WalkFormation(
        s, 0, s.groupCount,
        [&](int, int index) {
            if ((s.combatants[static_cast<std::size_t>(index)].stance & 0x04) == 0) {
                seen = AdvanceCombatantInOrder(side, seen, index);
            } else {
                // A retreating member of group 0 raises tally but adds nothing to shiftDelta,
                // which thins the average. For side A without push-back, one advance of 10 beside
                // one retreat gives -10 over 2, a shift of -5. Retreating members of later groups
                // still use their own roll.
                seen = RetreatCombatant(side, seen, index);
            }
            return Visit::Next;
        },
        [&](int group) {
            if (group == 0) {
                AverageShift(side);
            }
            ++groupCursor;
        });
}

}  // namespace ember
