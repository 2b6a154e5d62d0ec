// The end of a battle: the messages that the script queued, the treasure rewards, the outcome and the survivors.

#include <algorithm>

#include "battle/rules/battle_sound.h"
#include "battle/rules/battle_state.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

// Marks a win in the outcome value, and also a waiting request in pendingReward, where the other
// bits are a list index.
constexpr int kWonBit = 0x80;
constexpr int kOutcomeBits = 0x07;
constexpr int kWonFoldedBit = 0x08;
// Treasure ids below 96 index the first flag set directly. Ids from 96 on index the second one
// after subtracting 96, so id 100 is its entry 4.
constexpr int kFirstFormationTreasure = 96;
constexpr int kRewardMessageStyle = 4;
constexpr int kRewardSound = 6;
constexpr int kRequestedRewardMessage = 48;
constexpr int kLowBonusMessage = 44;
constexpr int kMidBonusMessage = 46;
constexpr int kRankCount = 3;
constexpr int kRewardLowPercent = 7;  ///< Battle record byte: side B's share for the low rank's bonus.
constexpr int kRewardMidPercent = 8;  ///< Battle record byte: side A's share for the middle rank's bonus.
constexpr int kCountedEntries = 5;    ///< Survivors are carried for battle-record entries 0 to 4.
constexpr int kStatisticsLimit = 255;
constexpr int kWinsUnscathed = 1;  ///< Statistics entry of battles won with nearly everyone standing.

/// The first message of each rank's first draw.
constexpr std::array<int, kRankCount> kRankMessages{43, 45, 47};

bool IsOwnArmy(const BattleState& battle) {
    return BattleTables::IsKind4Or5(battle.SideOf(RuleSide::A).record.kind);
}

void Raise(CheckedArray<int, 8>& counters, int index) {
    counters[index] = std::min(counters[index] + 1, kStatisticsLimit);
}

}  // namespace

// Starts at most one queued message a call, slot 1 before 2 before 3. Taking the message empties
// its slot, so it is shown once; Update does not come back here while a message sequence is
// active, which keeps the slots from overrunning each other.
void BattleState::UpdateEndingMessages() {
    const std::span<const std::uint8_t> defaultSequence(BattleTables::Data().defaultSequence);
    if (queuedMessage1 != kNoMessage) {
        messageId = std::exchange(queuedMessage1, kNoMessage);
        StartMessageSequence(defaultSequence);
    } else if (queuedMessage2 != kNoMessage) {
        messageId = std::exchange(queuedMessage2, kNoMessage);
        StartMessageSequence(defaultSequence);
    } else if (queuedMessage3 != kNoMessage) {
        effectNoWait = false;
        messageId = std::exchange(queuedMessage3, kNoMessage);
        StartMessageSequence(BattleTables::Data().bank1Sequence);
    }
}

void BattleState::RollEndingRewards() {
    // The win bit must still be in place here: FinishEnding folds it away, so the rewards have to
    // be rolled first.
    const int outcome = GameMain::Progress()._progressValues[kOutcomeValue];
    if ((outcome & kWonBit) == 0 || !IsOwnArmy(*this)) {
        shownMessageId = messageId;
        return;
    }
    // One bubble pass: the rank is the index of the highest count, the higher index among equals.
    std::array<int, kRankCount> order{0, 1, 2};
    tally = 2;
    // Counts {9, 4, 7} become {4, 9, 7} and then {4, 7, 9}, with order {1, 2, 0}, so the rank is
    // 0. The counts are swapped in place and no longer line up with the ranks afterwards.
    for (std::size_t i = 0; i + 1 < kRankCount; ++i) {
        if (categoryCounts[i + 1] < categoryCounts[i]) {
            std::swap(categoryCounts[i], categoryCounts[i + 1]);
            std::swap(order[i], order[i + 1]);
        }
    }
    const int rank = order[kRankCount - 1];
    tally = rank;
    workAmount = rank;
    const BattleTableData& tables = BattleTables::Data();
    const std::array<std::span<const std::uint8_t>, kRankCount> lists{tables.rewardListLow, tables.rewardListMid,
                                                                      tables.rewardListHigh};
    const std::span<const std::uint8_t> list = lists[static_cast<std::size_t>(rank)];
    messageId = kRankMessages[static_cast<std::size_t>(rank)];
    rewardSplit = tables.rewardSplits[static_cast<std::size_t>(rank)];
    // The split cuts the list in two. The part before it is drawn first; only when nothing there
    // is left to obtain does the draw move to the rest, with the next message number, such as 44
    // instead of 43. A split of 0 skips both draws.
    if (rewardSplit != 0) {
        DrawTreasure(list, 0, rewardSplit);
        if (workMagnitude == 0) {
            ++messageId;
            DrawTreasure(list, rewardSplit, kRewardListLength);
        }
    }
    // This call resets workMagnitude, so the bonus tests below ask whether the requested reward
    // was given, not whether the rank's own draw found something.
    AwardRequestedReward();
    if (rank == 1 && workMagnitude <= 0) {
        RollMidRankBonus();
    } else if (rank == 0 && workMagnitude <= 0) {
        RollLowRankBonus();
    }
    shownMessageId = messageId;
}

// Awards one random treasure not yet obtained from entries from up to, but not including, to. The
// result is left in workMagnitude: the number of candidates, or 0 when nothing was awarded. The
// caller sets messageId first, because it is queued together with the treasure.
void BattleState::DrawTreasure(std::span<const std::uint8_t> list, int from, int to) {
    workMagnitude = 0;
    rewardCandidates.Clear();
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(list.size()));
    if (from >= to) {
        return;
    }
    for (int p = from; p < to; ++p) {
        workFlags = list[static_cast<std::size_t>(p)];
        // A candidate that no longer fits is not counted either, so workMagnitude stays equal to
        // the number stored and is a valid bound for the index below.
        if (IsTreasureObtained(list[static_cast<std::size_t>(p)]) == 0 && !rewardCandidates.IsFull()) {
            rewardCandidates.PushBack(list[static_cast<std::size_t>(p)]);
            ++workMagnitude;
        }
    }
    if (workMagnitude == 0) {
        return;
    }
    RollScaled(workMagnitude - 1);
    nameId = rewardCandidates[std::clamp(rollResult, 0, workMagnitude - 1)];
    // Marked at once, so a later draw in the same ending cannot pick this treasure again.
    MarkTreasureObtained(nameId);
    QueueRewardMessage();
}

// Serves a reward asked for through pendingReward: 0x85 requests entry 5 of the high list. The
// request bit is cleared even if that treasure is already owned, so a request is handled once.
// workMagnitude becomes 1 only when the treasure is awarded.
void BattleState::AwardRequestedReward() {
    workMagnitude = 0;
    if ((pendingReward & kWonBit) == 0) {
        return;
    }
    pendingReward &= ~kWonBit;
    nameId = At(BattleTables::Data().rewardListHigh, pendingReward);
    if (IsTreasureObtained(nameId) != 0) {
        return;
    }
    MarkTreasureObtained(nameId);
    messageId = kRequestedRewardMessage;
    QueueRewardMessage();
    workMagnitude = 1;
}

// With 40 recorded combatants on side B and a share of 25, the limit is 10: the bonus is drawn
// when 10 or fewer still live. The draw uses only the part of the low list after its split.
void BattleState::RollLowRankBonus() {
    const BattleSide& b = SideOf(RuleSide::B);
    rollResult = b.recordCount * At(BattleTables::Data().battleRecords, battleRecordOffset + kRewardLowPercent) / 100;
    workMagnitude = 0;
    if (rollResult < b.liveCount) {
        return;
    }
    messageId = kLowBonusMessage;
    DrawTreasure(BattleTables::Data().rewardListLow, BattleTables::Data().rewardSplits[0], kRewardListLength);
}

// The reverse test on side A: of 60 recorded at a share of 80, at least 48 must still live.
void BattleState::RollMidRankBonus() {
    const BattleSide& a = SideOf(RuleSide::A);
    rollResult = a.recordCount * At(BattleTables::Data().battleRecords, battleRecordOffset + kRewardMidPercent) / 100;
    workMagnitude = 0;
    if (a.liveCount < rollResult) {
        return;
    }
    messageId = kMidBonusMessage;
    DrawTreasure(BattleTables::Data().rewardListMid, BattleTables::Data().rewardSplits[1], kRewardListLength);
}

// When the queue is full only the message is dropped; both callers have already marked the
// treasure.
void BattleState::QueueRewardMessage() {
    if (!pendingRewards.IsFull()) {
        pendingRewards.PushBack({messageId, nameId});
    }
}

// Shows the oldest queued reward and returns 1, or returns 0 when none is left.
int BattleState::ShowEndingRewards() {
    if (pendingRewards.IsEmpty()) {
        return 0;
    }
    messageId = pendingRewards.Front().first;
    nameId = pendingRewards.Front().second;
    ShowRewardMessage();
    pendingRewards.RemoveAt(0);
    return 1;
}

void BattleState::ShowRewardMessage() {
    SetWindowStyle(kRewardMessageStyle);
    windowLineCount = 3;
    battleFlags &= ~1;
    BattleSound::Play(kRewardSound);
    StartMessageSequence(BattleTables::Data().bank0Sequence);
    shownMessageId = messageId;
}

// Moves the win bit from bit 7 to bit 3 and keeps the low three bits: 0x82 becomes 0x0A. A second
// call would turn that into 0x02 and lose the win, so it must run once a battle.
void BattleState::FinishEnding() {
    int& outcome = GameMain::Progress()._progressValues[kOutcomeValue];
    outcome = (outcome & kOutcomeBits) | ((outcome & kWonBit) != 0 ? kWonFoldedBit : 0);
}

void BattleState::CountSurvivors() {
    for (BattleSide& side : sides) {
        std::array<int, kCarryEntries>& counts =
            side.id == RuleSide::A ? BattleTables::carryCountsA : BattleTables::carryCountsB;
        counts.fill(0);
        // Walks the recorded count, not the live count, and skips removed combatants one by one.
        for (int i = 0; i < std::min(side.recordCount, kCombatantCapacity); ++i) {
            const CombatantRecord& combatant = side.combatants[static_cast<std::size_t>(i)];
            // Only entries 0 to 4 carry their survivors; a side may have more.
            if (!combatant.IsRemoved() && combatant.entryNumber >= 0 && combatant.entryNumber < kCountedEntries) {
                ++counts[static_cast<std::size_t>(combatant.entryNumber)];
            }
        }
        // Entry 0 carries at least one survivor, even for a side that was wiped out.
        if (counts[0] == 0) {
            counts[0] = 1;
        }
    }
}

void BattleState::RecordBattleStats() {
    if (!IsOwnArmy(*this)) {
        return;
    }
    CheckedArray<int, 8>& counters = GameMain::Progress()._battleValues8;
    const BattleSide& a = SideOf(RuleSide::A);
    const BattleSide& b = SideOf(RuleSide::B);
    // Integer division drops the fraction: 60 recorded on side B allow 3 left alive, and fewer
    // than 20 allow none. For side A, 60 recorded need 59 that live and have not passed the front.
    rollResult = b.recordCount * 5 / 100;
    if (b.liveCount <= rollResult) {
        rollResult = a.recordCount * 99 / 100;
        if (a.liveCount - a.tally.passedFront >= rollResult) {
            Raise(counters, kWinsUnscathed);
        }
    }
    walkCount = 6;
    int best = 0;
    for (int i = 1; i < kRankCounterCount; ++i) {
        // The strict comparison keeps the lowest index among equals, so index 0 wins when all
        // counters are zero.
        if (rankCounters[static_cast<std::size_t>(i)] > rankCounters[static_cast<std::size_t>(best)]) {
            best = i;
        }
    }
    Raise(counters, best + 1);
}

int BattleState::IsTreasureObtained(int id) {
    const ProgressRecord& progress = GameMain::Progress();
    if (id < kFirstFormationTreasure) {
        return progress._flagSet96[id] ? 1 : 0;
    }
    return progress._flagSet32[id - kFirstFormationTreasure] ? 1 : 0;
}

void BattleState::MarkTreasureObtained(int id) {
    ProgressRecord& progress = GameMain::Progress();
    if (id < kFirstFormationTreasure) {
        progress._flagSet96[id] = true;
    } else {
        progress._flagSet32[id - kFirstFormationTreasure] = true;
    }
}

}  // namespace ember
