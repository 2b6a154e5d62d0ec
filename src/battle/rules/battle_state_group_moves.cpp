#include "battle/rules/battle_state.h"
#include "battle/rules/rule_walks.h"

// Moves of whole groups along x: a combatant's move vector toward its group's place, and the move of a group to the
// centre of another. Preparation only sets the move vectors; the action walks them.

namespace ember {

void BattleState::SetMoveVector(RuleSide side, int index, bool relative) {
    BattleSide& s = SideOf(side);
    CombatantRecord& c = s.combatants.at(static_cast<std::size_t>(index));
    if (!relative) {
        tally = 0;
        workMagnitude = centerSum;
        if (centerSum < 0) {
            tally = 1;
            workMagnitude = -centerSum;
        }
        c.moveX = SignedDistance{tally, workMagnitude};
    } else {
        // Where the combatant stands relative to the reference.
        tally = 0;
        workMagnitude = c.x - centerSum;
        if (workMagnitude < 0) {
            tally = 1;
            workMagnitude = centerSum - c.x;
        }
        // The group's place minus that position; a result of 0 keeps the place's direction.
        const SignedDistance place = s.formation.at(static_cast<std::size_t>(groupCursor));
        if (place.direction == tally) {
            const int rest = place.distance - workMagnitude;
            c.moveX = rest < 0 ? SignedDistance{1 - tally, workMagnitude - place.distance}
                               : SignedDistance{place.direction, rest};
        } else {
            c.moveX = SignedDistance{place.direction, workMagnitude + place.distance};
        }
        // Plus the combatant's own offset inside the group; a result of 0 keeps the direction.
        const SignedDistance own = c.formationOffset;
        if (c.moveX.direction == own.direction) {
            c.moveX.distance += own.distance;
        } else if (c.moveX.distance < own.distance) {
            c.moveX = SignedDistance{own.direction, own.distance - c.moveX.distance};
        } else {
            c.moveX.distance -= own.distance;
        }
    }
    // As the set-up leaves every combatant at its home y, this is (1, 0) in practice.
    c.moveY.direction = 0;
    c.moveY.distance = c.homeY - c.y;
    if (c.moveY.distance < 0) {
        c.moveY.distance = c.y - c.homeY;
    } else {
        c.moveY.direction = 1;
    }
}

void BattleState::MoveGroupToGroup(RuleSide side, int group, int target) {
    BattleSide& s = SideOf(side);
    workFlags = GroupCenterX(SideOf(side), target);
    GroupCenterX(SideOf(side), groupCursor);
    tally = 0;
    workMagnitude = workFlags - centerSum;
    if (workMagnitude < 0) {
        tally = 1;
        workMagnitude = centerSum - workFlags;
    }
    // The callers set `workValue` to the group's entry count, so the whole group moves.
    RuleWalks::WalkFormation(s, group, 1, [&](int, int index) {
        CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
        if (c.IsActing()) {
            c.moveX = SignedDistance{tally, workMagnitude};
        }
        return RuleWalks::Visit::Next;
    });
    ++groupCursor;
}

}  // namespace ember
