#include "battle/rules/battle_state.h"

// The two lines of each side: the exit line through which its combatants leave the field, and the front limit that
// they pass only by a move of their own.

namespace ember {

namespace {

/// Counts a member that left the field on its group. A formation entry that no group lists has no group to count
/// on: the lookup then gives the group count, which is past the last group record when all of them are in use.
int* GroupCounter(BattleSide& side, int group, int CombatantGroup::*counter) {
    if (group < 0 || group >= kGroupCapacity) {
        return nullptr;
    }
    return &(side.groups[static_cast<std::size_t>(group)].*counter);
}

}  // namespace

void BattleState::CheckExitLine(RuleSide side, int index) {
    BattleSide& s = SideOf(side);
    CombatantRecord& c = s.combatants.at(static_cast<std::size_t>(index));
    if (side == RuleSide::A) {
        if (c.x > s.exitLine) {
            return;
        }
        // Register 27 keeps side A on the field; side B has no such rule.
        if (battleRegisters[27] != 0) {
            c.x = s.exitLine + 16;
            return;
        }
    } else if (c.x < s.exitLine) {
        return;
    }
    c.x = s.exitLine;
    c.pushTaken = 0;
    c.damageTaken = 0;
    c.state |= 0x40;
    s.levelBias += s.record.levelWeight;
    SideOf(OtherSide(side)).levelBase += s.record.levelWeight;
    StartExitMotion(side, index);
    if (int* exited = GroupCounter(s, FindGroupOfSlot(SideOf(side), c.slot), &CombatantGroup::exitedCount)) {
        ++*exited;
    }
    ++s.tally.exited;
}

void BattleState::PassFrontLimit(RuleSide side, int index) {
    BattleSide& s = SideOf(side);
    CombatantRecord& c = s.combatants.at(static_cast<std::size_t>(index));
    c.pushTaken = 0;
    c.damageTaken = 0;
    c.state |= 0x20;
    if (int* passed = GroupCounter(s, FindGroupOfSlot(SideOf(side), c.slot), &CombatantGroup::passedCount)) {
        ++*passed;
    }
    ++s.tally.passedFront;
}

int BattleState::FrontLimitOvershoot(RuleSide side, int value) const {
    const int limit = SideOf(side).frontLimit;
    if (side == RuleSide::A) {
        return limit < value ? limit : 0;
    }
    return value < limit ? limit : 0;
}

}  // namespace ember
