/*
 * Drops groups that have nobody left to fight and rates a side for its bar. NoteGroupStrengths
 * records each group's headcount, and RateSide later uses those numbers as weights for the groups
 * that remain. CompactGroups moves whole group records, so a recorded headcount stays with its
 * group.
 */
#include <algorithm>
#include <cstdint>

#include "battle/rules/battle_state.h"

// Keeping a side's group table up to date as its combatants leave, and the side's bar value.

namespace ember {
namespace {

// Separate bits, because CompactGroups collects the reasons for all groups it removes in
// workFlags.
constexpr int kLostAllMembers = 1;
constexpr int kAllExited = 2;
constexpr int kAllPassedOrExited = 4;
/// A bar value is a level, 0 to 255.
constexpr std::int64_t kMaxLevel = 255;

}  // namespace

void BattleState::CompactGroups(BattleSide& side) {
    const int passes = side.groupCount;
    workFlags = 0;
    int kept = 0;
    int g = 0;
    for (int pass = 0; pass < passes && g < kGroupCapacity; ++pass) {
        CombatantGroup& group = side.groups[static_cast<std::size_t>(g)];
        // Taken before the loop, since slotCount shrinks while empty entries are squeezed out: 2,
        // 5, 7 with entry 5 empty leaves 2, 7 and a count of 2.
        const int entries = std::min(group.slotCount, kGroupSlotCapacity);
        int count = 0;
        int total = 0;
        for (int k = 0; k < entries; ++k) {
            const int s = group.slotIndices[static_cast<std::size_t>(k)];
            const int live = side.slots.at(static_cast<std::size_t>(s)).liveCount;
            if (live == 0) {
                group.slotCount -= 1;
            } else {
                total += live;
                group.slotIndices[static_cast<std::size_t>(count++)] = s;
            }
        }
        int flag = 0;
        // The first reason that fits wins. Six live members with 2 exited and 4 passed fail the
        // earlier tests and give the last flag.
        if (count == 0) {
            flag = kLostAllMembers;
        } else if (total <= group.exitedCount) {
            flag = kAllExited;
        } else if (total <= group.passedCount || total <= group.exitedCount + group.passedCount) {
            flag = kAllPassedOrExited;
        }
        if (flag == 0) {
            ++g;
            ++kept;
            continue;
        }
        workFlags |= flag;
        side.groupCount -= 1;
        // The groups behind the removed one move down. Of four groups, removing number 1 leaves a
        // rest of 2, so 2 and 3 become 1 and 2; g stays, so the group moved in is tested next.
        const int rest = side.groupCount - kept;
        if (rest == 0) {
            return;
        }
        for (int i = g; i < g + rest && i + 1 < kGroupCapacity; ++i) {
            side.groups[static_cast<std::size_t>(i)] = side.groups[static_cast<std::size_t>(i + 1)];
        }
    }
}

int BattleState::RateGroup(RuleSide sideId, int groupIndex) {
    BattleSide& side = SideOf(sideId);
    int count = 0;
    int sum = 0;
    const CombatantGroup& group = side.groups.at(static_cast<std::size_t>(groupIndex));
    for (int j = 0; j < group.slotCount && j < kGroupSlotCapacity; ++j) {
        const FormationEntry& entry =
            side.slots.at(static_cast<std::size_t>(group.slotIndices[static_cast<std::size_t>(j)]));
        int left = entry.liveCount;
        for (int k = entry.first; left > 0 && k < kMemberIndexCapacity; ++k) {
            const CombatantRecord& c =
                side.combatants.at(static_cast<std::size_t>(side.memberIndex[static_cast<std::size_t>(k)]));
            // Removed members keep their place in the list but are not part of liveCount, so they
            // are passed over without being counted down.
            if (c.IsRemoved()) {
                continue;
            }
            --left;
            if (c.IsActing()) {
                ++count;
                sum += ApplyModifier(side, 4, c.gaugeE);
            }
        }
    }
    // The lower bound keeps a group with nobody acting from dividing by zero; it is rated from 0.
    return Level(sideId, sum / std::max(count, 1));
}

// Headcounts 30 and 10 with ratings 100 and 60 give 3600 / 40 = 90. Once the second group is gone
// barWeight stays 40, so the bar drops to 75. Without recorded headcounts group 0 alone decides.
void BattleState::RateSide(RuleSide sideId) {
    BattleSide& side = SideOf(sideId);
    side.barValue = 0;
    if (side.groupCount <= 0) {
        return;
    }
    if (side.barWeight <= 0) {
        side.barValue = RateGroup(sideId, 0);
        return;
    }
    std::int64_t weighted = 0;
    for (int g = 0; g < side.groupCount && g < kGroupCapacity; ++g) {
        weighted +=
            static_cast<std::int64_t>(RateGroup(sideId, g)) * side.groups[static_cast<std::size_t>(g)].membersAtStart;
    }
    side.barValue = static_cast<int>(std::min<std::int64_t>(weighted / side.barWeight, kMaxLevel));
}

// Fixes the baseline for the bar; calling it again after losses would make the reduced side count
// as full.
void BattleState::NoteGroupStrengths(BattleSide& side) {
    side.barWeight = 0;
    for (int g = 0; g < side.groupCount && g < kGroupCapacity; ++g) {
        CombatantGroup& group = side.groups[static_cast<std::size_t>(g)];
        group.membersAtStart = 0;
        for (int j = 0; j < group.slotCount && j < kGroupSlotCapacity; ++j) {
            group.membersAtStart +=
                side.slots.at(static_cast<std::size_t>(group.slotIndices[static_cast<std::size_t>(j)])).liveCount;
        }
        side.barWeight += group.membersAtStart;
    }
}

}  // namespace ember
