#include "battle/rules/battle_state.h"
#include "battle/rules/rule_walks.h"

// The settlement of what the contact passes left on a side: the spent fall, the others are pushed back, and one
// pushed beyond the side's limit falls as well. Then the side's action takes its step.

namespace ember {

void BattleState::SettleDamage(RuleSide side) {
    BattleSide& s = SideOf(side);
    if (s.liveCount < 1) {
        return;
    }
    int left = s.liveCount;
    for (int i = 0; i < kCombatantCapacity && left > 0; ++i) {
        CombatantRecord& c = s.combatants[static_cast<std::size_t>(i)];
        if (!c.IsRemoved()) {
            --left;
            if ((c.state & 0x60) == 0) {
                SettleCombatant(side, i);
            }
        }
        c.pushTaken = 0;
        c.damageTaken = 0;
    }
}

void BattleState::SettleCombatant(RuleSide side, int index) {
    BattleSide& s = SideOf(side);
    CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
    workAmount = c.hp;
    c.hp -= c.damageTaken;
    if (c.hp < 1) {
        DefeatCombatant(side, index);
        return;
    }
    if (c.pushTaken <= 0) {
        return;
    }
    workAmount = std::min(c.pushTaken + 2, 16);
    bool falls = false;
    if (side == RuleSide::A) {
        c.x += workAmount;
        falls = c.x >= s.frontLimit;
    } else {
        c.x -= workAmount;
        // A front limit of 0 disables this fall.
        falls = s.frontLimit != 0 && c.x < s.frontLimit;
    }
    if (falls) {
        DefeatCombatant(side, index);
        return;
    }
    if (FindGroupOfSlot(SideOf(side), c.slot) == 0) {
        ++s.pushedCount;
        s.pushTotal += workAmount;
    }
}

void BattleState::SettleAndApply(RuleSide side) {
    BattleSide& s = SideOf(side);
    SettleDamage(side);
    excludedIndex = kNoExcluded;
    if ((s.actionFlags & 1) != 0) {
        return;
    }
    if (s.record.leaderId <= 254 && (s.action == 44 || (s.actionFlags & 0x80) != 0)) {
        excludedIndex = s.record.leaderIndex;
    }
    ApplyAction(s.action, SideIndex(side));
    if (excludedIndex != kNoExcluded) {
        AdvanceHeldLeader(side, excludedIndex);
    }
}

void BattleState::AdvanceHeldLeader(RuleSide side, int index) {
    BattleSide& s = SideOf(side);
    CombatantRecord& c = s.combatants.at(static_cast<std::size_t>(index));
    if ((c.state & 0xFF) > 15) {
        return;
    }
    const int distance = RollMove(side, index);
    workValue = distance;
    bool passed = false;
    if (side == RuleSide::A) {
        c.x += distance;
        passed = c.x >= s.frontLimit;
    } else {
        // Unlike the settlement, side B's leader withdraws at a front limit of 0 too.
        c.x -= distance;
        passed = c.x <= s.frontLimit;
    }
    if (passed) {
        ++tally;
        PassFrontLimit(side, index);
    }
}

}  // namespace ember
