#pragma once

#include <algorithm>
#include <utility>

#include "battle/rules/battle_records.h"

/// The two ways in which the action and combat rules visit a side's combatants, written once for every rule that
/// walks. Both stop at the ends of their tables whatever the counts say, so that a count that disagrees with the
/// records can never take a walk outside them.
namespace ember::RuleWalks {

/// What a visitor of the formation walk wants next.
enum class Visit {
    Next,      ///< The next member.
    NextSlot,  ///< Leave the rest of this formation entry's run.
    Stop,      ///< End the walk.
};

/// The formation walk over groups `first` .. `first + count - 1`: group by group, entry by entry, each entry's run
/// until `liveCount` present members were seen. `visit(group, index)` is called for every present member, acting or
/// not, and returns a `Visit`; `afterGroup(group)` follows each group.
template <typename VisitFn, typename AfterGroupFn>
void WalkFormation(BattleSide& side, int first, int count, VisitFn&& visit, AfterGroupFn&& afterGroup) {
    for (int g = first; g < first + count; ++g) {
        if (g < 0 || g >= kGroupCapacity) {
            return;
        }
        const CombatantGroup& group = side.groups[static_cast<std::size_t>(g)];
        const int entries = std::min(group.slotCount, kGroupSlotCapacity);
        for (int j = 0; j < entries; ++j) {
            const int s = group.slotIndices[static_cast<std::size_t>(j)];
            if (s < 0 || s >= kSlotCapacity) {
                continue;
            }
            const FormationEntry& entry = side.slots[static_cast<std::size_t>(s)];
            int left = entry.liveCount;
            for (int k = entry.first; left > 0 && k >= 0 && k < kMemberIndexCapacity; ++k) {
                const int index = side.memberIndex[static_cast<std::size_t>(k)];
                if (index < 0 || index >= kCombatantCapacity) {
                    break;
                }
                if (side.combatants[static_cast<std::size_t>(index)].IsRemoved()) {
                    continue;
                }
                --left;
                const Visit next = visit(g, index);
                if (next == Visit::Stop) {
                    return;
                }
                if (next == Visit::NextSlot) {
                    break;
                }
            }
        }
        afterGroup(g);
    }
}

template <typename VisitFn>
void WalkFormation(BattleSide& side, int first, int count, VisitFn&& visit) {
    WalkFormation(side, first, count, std::forward<VisitFn>(visit), [](int) {});
}

/// Calls `act(index)` for every acting member of groups `first` .. `first + count - 1`.
template <typename ActFn>
void ForEachActing(BattleSide& side, int first, int count, ActFn&& act) {
    WalkFormation(side, first, count, [&](int, int index) {
        if (side.combatants[static_cast<std::size_t>(index)].IsActing()) {
            act(index);
        }
        return Visit::Next;
    });
}

/// The present-count scan: records from 0 until `count` present ones were seen. `visit(index)` is called for every
/// present record and returns false to end the scan.
template <typename VisitFn>
void ScanPresent(BattleSide& side, int count, VisitFn&& visit) {
    for (int i = 0; i < kCombatantCapacity && count > 0; ++i) {
        if (side.combatants[static_cast<std::size_t>(i)].IsRemoved()) {
            continue;
        }
        --count;
        if (!visit(i)) {
            return;
        }
    }
}

/// The present-count scan over the acting records only.
template <typename ActFn>
void ScanActing(BattleSide& side, int count, ActFn&& act) {
    ScanPresent(side, count, [&](int index) {
        if (side.combatants[static_cast<std::size_t>(index)].IsActing()) {
            act(index);
        }
        return true;
    });
}

}  // namespace ember::RuleWalks
