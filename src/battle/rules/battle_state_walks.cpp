#include <cstdlib>

#include "battle/rules/battle_state.h"
#include "battle/rules/rule_walks.h"

// The small operations that the walk over a side by group, formation entry and combatant applies, the whole-side
// refill, and the removal of a combatant. Every walk also stops at the ends of its tables, whatever the counts say.

namespace ember {
namespace {

constexpr unsigned kWideBits = 0x80008000U;  // an x with bit 15 or bit 31 set counts as 0 in a centre

}  // namespace

void BattleState::WalkGroups(BattleSide& side, int count, int first, int operation) {
    RuleWalks::ForEachActing(side, first, count, [&](int index) {
        CombatantRecord& c = side.combatants[static_cast<std::size_t>(index)];
        switch (operation) {
            case 0:
                c.stance = stanceValue;
                break;
            case 1:
                c.stance &= ~stanceClearMask;
                break;
            case 2:
                ++tally;
                if (c.kind == 15 || c.kind == 0) {
                    ++subTally;
                }
                break;
            case 3:
                c.moveY = SignedDistance{subTally, tally};
                break;
            case 4:
                ++centerCount;
                centerSum += (static_cast<unsigned>(c.x) & kWideBits) != 0 ? 0 : c.x;
                break;
            case 5:
                c.gaugeB = c.gaugeBMax;
                c.gaugeE = std::min(c.gaugeE + tally, c.gaugeEMax);
                break;
            case 6:
                c.gaugeB = std::max(c.gaugeB - tally, 0);
                break;
            default:
                break;
        }
    });
}

int BattleState::GroupCenterX(BattleSide& side, int group) {
    centerCount = 0;
    centerSum = 0;
    WalkGroups(side, 1, group, 4);
    centerSum = std::abs(centerSum / std::max(centerCount, 1));
    return centerSum;
}

void BattleState::RefillGauge(BattleSide& side, int gauge) {
    workValue = side.liveCount;
    for (CombatantRecord& c : side.combatants) {
        if (workValue <= 0) {
            break;
        }
        if (c.IsRemoved()) {
            continue;
        }
        --workValue;
        if (!c.IsActing()) {
            continue;
        }
        switch (gauge) {
            case 0:
                c.hp = c.hpMax;
                break;
            case 1:
                c.gaugeB = c.gaugeBMax;
                break;
            case 2:
                c.gaugeC = c.gaugeCMax;
                break;
            case 3:
                c.gaugeD = c.gaugeDMax;
                break;
            case 4:
                c.gaugeE = c.gaugeEMax;
                break;
            default:
                break;
        }
    }
}

void BattleState::RemoveCombatant(BattleSide& side, int index) {
    CombatantRecord& c = side.combatants.at(static_cast<std::size_t>(index));
    // A second removal would count the combatant out twice, and every walk would then stop short of the living.
    if (c.IsRemoved()) {
        return;
    }
    c.hp = 0;
    c.effectMarks = 0;
    c.state = (c.state & ~combatant_state::kAttacked) | combatant_state::kRemoved;
    if (c.slot >= 0 && c.slot < kSlotCapacity) {
        side.slots[static_cast<std::size_t>(c.slot)].liveCount -= 1;
    }
    side.liveCount -= 1;
    side.tally.removed += 1;
}

int BattleState::FindGroupOfSlot(const BattleSide& side, int slot) {
    const int groups = std::min(side.groupCount, kGroupCapacity);
    for (int g = 0; g < groups; ++g) {
        const CombatantGroup& group = side.groups[static_cast<std::size_t>(g)];
        const int entries = std::min(group.slotCount, kGroupSlotCapacity);
        for (int j = 0; j < entries; ++j) {
            if (group.slotIndices[static_cast<std::size_t>(j)] == slot) {
                return g;
            }
        }
    }
    return side.groupCount;
}

bool BattleState::IsLeaderDown(const BattleSide& side, int code) const {
    if (code != 40 && code != 41 && code != 44) {
        return false;
    }
    return (side.combatants[0].state & 0xE0) != 0;
}

}  // namespace ember
