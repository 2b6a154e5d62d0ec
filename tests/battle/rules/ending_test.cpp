// The end of an army battle: the queued messages, the rank and draws of the treasure rewards, the folded outcome, the
// carried survivors and the battle statistics.

#include <gtest/gtest.h>

#include "battle/rules/army_battle_fixture.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

// Side A's record must carry this kind for the battle to count; the statistics test changes it to
// 0 and the counters stand still.
constexpr int kOwnArmyKind = 4;
// The won bit of the outcome value. The same bit in pendingReward marks a requested treasure,
// whose low bits are then a position in the high list.
constexpr int kWon = 0x80;

// Sets up a won battle of the player's own army with no treasure taken, so that each test changes
// just the condition it is about. The outcome and the treasure flags live in the global progress
// record and the reward lists in the global battle tables, not in the battle itself.
class BattleEnding : public test::ArmyBattleTest {
protected:
    void SetUp() override {
        test::ArmyBattleTest::SetUp();
        Populate(RuleSide::A, 1, 3);
        Populate(RuleSide::B, 1, 3);
        Battle().SideOf(RuleSide::A).record.kind = kOwnArmyKind;
        Outcome() = kWon;
        // No treasure is taken yet, whatever the game's start has.
        GameMain::Progress()._flagSet96 = {};
        GameMain::Progress()._flagSet32 = {};
    }

    // Returns a reference into the progress record, so a test can set the outcome before a call
    // and read the folded value after it.
    static int& Outcome() { return GameMain::Progress()._progressValues[BattleState::kOutcomeValue]; }

    /// Installs the reward tables: the three lists, their splits and the battle record's two percentages.
    void UseRewards(std::array<std::uint8_t, 3> splits, std::array<std::uint8_t, kRewardListLength> low,
                    std::array<std::uint8_t, kRewardListLength> mid, std::array<std::uint8_t, kRewardListLength> high,
                    int lowPercent = 0, int midPercent = 0) {
        // Works on a copy of the installed tables, so everything but the reward fields stays as it
        // was.
        BattleTableData data = BattleTables::Data();
        data.rewardSplits = splits;
        data.rewardListLow = low;
        data.rewardListMid = mid;
        data.rewardListHigh = high;
        data.battleRecords[7] = static_cast<std::uint8_t>(lowPercent);
        data.battleRecords[8] = static_cast<std::uint8_t>(midPercent);
        BattleTables::Install(data);
        // With the offset at 0, bytes 7 and 8 written above are the percentages of the current
        // battle's record.
        Battle().battleRecordOffset = 0;
    }

    // A list with the same treasure in every position, or with one position that differs. Draws
    // are made certain this way: once the common treasure is flagged as taken, the odd one is all
    // that is left to draw. A negative position leaves the list uniform.
    static std::array<std::uint8_t, kRewardListLength> Filled(std::uint8_t id, int position = -1,
                                                              std::uint8_t other = 0) {
        std::array<std::uint8_t, kRewardListLength> list{};
        list.fill(id);
        if (position >= 0) {
            list[static_cast<std::size_t>(position)] = other;
        }
        return list;
    }

    // Copies the queue in order, without emptying it, as pairs of message id and treasure id.
    std::vector<std::pair<int, int>> Queued() {
        std::vector<std::pair<int, int>> queued;
        for (int i = 0; i < Battle().pendingRewards.Size(); ++i) {
            queued.push_back(Battle().pendingRewards[i]);
        }
        return queued;
    }
};

TEST_F(BattleEnding, TheRankIsTheHighestCountTheLaterAmongEquals) {
    struct Case {
        std::array<int, 3> counts;
        int rank;
    };
    // The counts are compared so that a later equal one wins: {5, 5, 3} gives 1, and three zeros
    // give 2.
    for (const Case& c : std::vector<Case>{{{5, 5, 3}, 1}, {{5, 3, 5}, 2}, {{0, 0, 0}, 2}, {{9, 1, 2}, 0}}) {
        Battle().categoryCounts = c.counts;
        Battle().RollEndingRewards();
        EXPECT_EQ(Battle().tally, c.rank) << c.counts[0] << c.counts[1] << c.counts[2];
        EXPECT_EQ(Battle().workAmount, c.rank);
    }

    // Without the won bit, or for another army, there is no reward at all.
    Battle().categoryCounts = {0, 0, 0};
    Battle().tally = 9;
    Battle().messageId = 12;
    Outcome() = 0x01;
    Battle().RollEndingRewards();
    EXPECT_EQ(Battle().tally, 9);
    // With no reward, the message already set is the one that stays on show.
    EXPECT_EQ(Battle().shownMessageId, 12);
}

TEST_F(BattleEnding, AnEmptiedFirstRangeDrawsTheSecondWithTheNextMessage) {
    // Rank 2; treasures 10 and 11 of the first range are taken, 12 is the one left in the second.
    UseRewards({0, 0, 2}, Filled(0), Filled(0), Filled(10, 2, 12));
    GameMain::Progress()._flagSet96[10] = true;
    GameMain::Progress()._flagSet96[11] = true;
    Battle().pendingReward = kWon | 0;  // Requests treasure 10, which is taken already.
    Battle().categoryCounts = {0, 0, 9};
    Battle().RollEndingRewards();
    EXPECT_EQ(Queued(), (std::vector<std::pair<int, int>>{{48, 12}}));
    EXPECT_TRUE(GameMain::Progress()._flagSet96[12]);
    EXPECT_EQ(Battle().shownMessageId, 48);
    EXPECT_EQ(Battle().pendingReward, 0) << "the request is spent";
}

TEST_F(BattleEnding, TheLowRanksBonusComesWhenTheRequestGaveNothingAndEnoughFoesFell) {
    // Rank 0 with no split: only the requested reward, and then the bonus draw from the whole low list.
    const auto low = Filled(20, 0, 99);  // Treasure 99 is a formation's: its flag lies in the second set.
    UseRewards({0, 0, 0}, low, Filled(0), Filled(30), 50);
    GameMain::Progress()._flagSet96[20] = true;
    BattleSide& b = Battle().SideOf(RuleSide::B);
    b.recordCount = 10;
    b.liveCount = 6;  // 10 x 50 / 100 = 5 is below 6: too many foes stand.
    Battle().categoryCounts = {9, 0, 0};
    Battle().RollEndingRewards();
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(Battle().shownMessageId, 43);

    b.liveCount = 5;
    Battle().categoryCounts = {9, 0, 0};
    Battle().RollEndingRewards();
    EXPECT_EQ(Queued(), (std::vector<std::pair<int, int>>{{44, 99}}));
    // Treasures from 96 on have their flags in the second set, counted from its start: 99 - 96 =
    // 3.
    EXPECT_TRUE(GameMain::Progress()._flagSet32[3]);

    // A request that gives a treasure holds the bonus back.
    Battle().pendingRewards.Clear();
    // Treasure 99 is free again and the foes are still few enough, so the request alone can be
    // what holds the bonus back.
    GameMain::Progress()._flagSet32[3] = false;
    Battle().pendingReward = kWon | 0;
    Battle().categoryCounts = {9, 0, 0};
    Battle().RollEndingRewards();
    // Position 0 of the high list is 30, although the rank is 0: a request reads the high list
    // whatever the rank.
    EXPECT_EQ(Queued(), (std::vector<std::pair<int, int>>{{48, 30}}));
}

// The test runs the other way from the low rank's: side A must have at least the percentage alive,
// so 5 of 10 passes and 4 does not. The messages are 45 without the bonus and 46 with it.
TEST_F(BattleEnding, TheMiddleRanksBonusNeedsEnoughOfTheArmyStanding) {
    UseRewards({0, 0, 0}, Filled(0), Filled(40), Filled(0), 0, 50);
    BattleSide& a = Battle().SideOf(RuleSide::A);
    a.recordCount = 10;
    a.liveCount = 4;  // Below 10 x 50 / 100.
    Battle().categoryCounts = {0, 9, 0};
    Battle().RollEndingRewards();
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(Battle().shownMessageId, 45);

    a.liveCount = 5;
    Battle().categoryCounts = {0, 9, 0};
    Battle().RollEndingRewards();
    EXPECT_EQ(Queued(), (std::vector<std::pair<int, int>>{{46, 40}}));
}

TEST_F(BattleEnding, QueuedMessagesAndRewardsAreShownOneACall) {
    Battle().queuedMessage1 = 60;
    Battle().queuedMessage2 = 61;
    Battle().queuedMessage3 = 62;
    Battle().effectNoWait = true;
    Battle().shownMessageId = 5;
    for (const int expected : {60, 61, 62}) {
        Battle().UpdateEndingMessages();
        EXPECT_EQ(Battle().messageId, expected);
    }
    EXPECT_FALSE(Battle().effectNoWait) << "the last message waits for the effects";
    EXPECT_EQ(Battle().shownMessageId, 5);
    // A value that no queued message has, so that a fourth call which wrote anything would show.
    Battle().messageId = 1;
    Battle().UpdateEndingMessages();
    EXPECT_EQ(Battle().messageId, 1) << "nothing left to show";

    Battle().pendingRewards.PushBack({47, 3});
    Battle().pendingRewards.PushBack({48, 7});
    // The result is 1 while a reward was taken from the front of the queue and shown, and 0 once
    // the queue is empty.
    EXPECT_EQ(Battle().ShowEndingRewards(), 1);
    EXPECT_EQ(Battle().messageId, 47);
    EXPECT_EQ(Battle().nameId, 3);
    EXPECT_EQ(Battle().shownMessageId, 47);
    EXPECT_EQ(Battle().windowLineCount, 3);
    EXPECT_EQ(Battle().ShowEndingRewards(), 1);
    EXPECT_EQ(Battle().nameId, 7);
    EXPECT_EQ(Battle().ShowEndingRewards(), 0);
}

TEST_F(BattleEnding, TheOutcomeKeepsItsLowBitsAndFoldsTheWin) {
    // Bits 0 to 2 are kept, 0x80 moves down to 0x08 and the bits between are dropped: 0x85 becomes
    // 5 + 8 = 0x0D, and 0x7F, which has no won bit, becomes 7.
    for (const auto& [before, after] : std::vector<std::pair<int, int>>{{0x85, 0x0D}, {0x7F, 0x07}, {0x80, 0x08}}) {
        Outcome() = before;
        BattleState::FinishEnding();
        EXPECT_EQ(Outcome(), after) << before;
    }
}

TEST_F(BattleEnding, SurvivorsAreCountedByEntryAndAnEmptySideKeepsOne) {
    BattleSide& a = Battle().SideOf(RuleSide::A);
    for (int i = 0; i < 3; ++i) {
        a.combatants[static_cast<std::size_t>(i)].state = combatant_state::kRemoved;
    }
    BattleSide& b = Battle().SideOf(RuleSide::B);
    b.combatants[0].entryNumber = 2;
    b.combatants[1].entryNumber = 2;
    b.combatants[1].state = 0x20;  // Disabled, still a survivor.
    b.combatants[2].entryNumber = 4;
    Battle().CountSurvivors();
    EXPECT_EQ(BattleTables::carryCountsA, (std::array<int, kCarryEntries>{1, 0, 0, 0, 0}));
    // Entry 2 has its two, the disabled one included, and entry 4 its one. Entry 0 reads 1 here
    // too, though none of the three set above belongs to it.
    EXPECT_EQ(BattleTables::carryCountsB, (std::array<int, kCarryEntries>{1, 0, 2, 0, 1}));
}

TEST_F(BattleEnding, TheStatisticsCountAWinWithTheArmyStandingAndTheFirstHighestRank) {
    CheckedArray<int, 8>& counters = GameMain::Progress()._battleValues8;
    BattleSide& a = Battle().SideOf(RuleSide::A);
    BattleSide& b = Battle().SideOf(RuleSide::B);
    a.recordCount = 100;
    a.liveCount = 100;
    a.tally.passedFront = 1;  // 99 still fighting: 100 x 99 / 100.
    b.recordCount = 40;
    b.liveCount = 2;  // At most 40 x 5 / 100.
    // The highest count, 7, stands at positions 1 and 2; the first of them is counted in
    // counters[2].
    Battle().rankCounters = {3, 7, 7, 2, 0, 0, 1};
    counters[1] = 254;
    Battle().RecordBattleStats();
    EXPECT_EQ(counters[1], 255);
    EXPECT_EQ(counters[2], 1) << "the first of the two highest";
    Battle().RecordBattleStats();
    EXPECT_EQ(counters[1], 255) << "kept at 255";

    a.tally.passedFront = 2;
    Battle().RecordBattleStats();
    // The rank is counted whether or not the win is: 98 still fighting are too few for a win, yet
    // this third call raises the counter to 3.
    EXPECT_EQ(counters[2], 3);
    b.liveCount = 3;
    counters[1] = 0;
    Battle().RecordBattleStats();
    EXPECT_EQ(counters[1], 0) << "too many foes stand";

    a.record.kind = 0;
    Battle().RecordBattleStats();
    // The call before this one made it 4, and the one for the other army adds nothing.
    EXPECT_EQ(counters[2], 4) << "another army counts nothing";
}

}  // namespace
}  // namespace ember
