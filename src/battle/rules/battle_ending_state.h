#pragma once

#include <array>
#include <utility>

#include "battle/rules/battle_tables.h"
#include "battle/rules/bounded_list.h"

namespace ember {

/// What an army battle counts for its ending: the orders taken by category, the rank counters, and the rewards that
/// are rolled and wait to be told.
struct BattleEndingState {
    /// A reward message waiting for the ending: the message number and the treasure id.
    using RewardMessage = std::pair<int, int>;

    static constexpr int kOutcomeValue = 114;  ///< Progress value of the battle's outcome bits.

    int pendingReward = 0;                ///< Bit 7: the reward row of the low bits is due at the ending.
    std::array<int, 3> categoryCounts{};  ///< Orders taken by use category; the highest picks the reward rank.
    std::array<int, kRankCounterCount> rankCounters{};
    int rewardSplit = 0;
    BoundedList<int, 128> rewardCandidates;
    BoundedList<RewardMessage, 32> pendingRewards;
};

}  // namespace ember
