#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "engine/platform/random.h"
#include "management_fixture.h"
#include "menu/menu_data.h"
#include "minigame/management_rows.h"

namespace ember {
namespace {

using Turns = test::ManagementTest;
using M = ManagementGame;

TEST_F(Turns, TheOpeningTurnsRunThroughAFixedMarket) {
    std::vector<int> phases;
    for (int turn = 0; turn < 5; ++turn) {
        M::AdvanceTurn();
        phases.push_back(M::GetMarketPhase());
    }
    EXPECT_EQ(phases, (std::vector<int>{3, 4, 4, 4, 5}));
    EXPECT_EQ(Progress()._turnCount, 6);
    // Four owned entries, each earning half of its value of 20,000.
    EXPECT_GT(Progress()._funds, 100'000);
}

TEST_F(Turns, ATurnWithoutHoldingsStillRepricesAndCounts) {
    Progress()._ownedEntries = {};
    M::AdvanceTurn();
    EXPECT_EQ(M::GetLastIncome(), 0);
    EXPECT_EQ(Progress()._funds, 100'000);
    EXPECT_EQ(Progress()._turnCount, 2);
}

TEST_F(Turns, ARepricingRoundsUpToTheNextThousand) {
    // A stored price of 1 that grows by half: 150, then 1,150, then 1,000, which is 10 stored.
    EditEntry(2, [](EntryRecord& row) {
        row.basePrice = 100;
        row.growthIdle = 1.5f;
        row.valueRate = 0;
    });
    Progress()._entryPrices[2] = 1;
    Progress()._marketPhase = 3;
    M::AdvanceTurn();
    EXPECT_EQ(Progress()._entryPrices[2], 10);
    // A price never falls below its table's floor.
    EditEntry(6, [](EntryRecord& row) { row.growthIdle = 0.1f; });
    M::AdvanceTurn();
    EXPECT_EQ(Progress()._entryPrices[6], 100);
}

TEST_F(Turns, TheAdjustmentFollowsTheMarketPhase) {
    // A stored price of 100 growing by half; the adjustment and the phase's rate decide the rest.
    struct Case {
        int phase;
        float rate;
        int price;
    };
    const Case cases[] = {
        {3, -10.0f, 135},  // 15,000 less an exact 1,500, at a rate of 0
        {1, -10.0f, 97},   // a weak market drops a falling entry's growth: 10,000 at -3 %
        {1, 10.0f, 145},   // and any adjustment, keeping the growth: 15,000 at -3 %
        {4, 10.0f, 173},   // 1,500 rounded up to 2,000, then 17,000 at +2 %
    };
    for (const Case& c : cases) {
        EditEntry(2, [&c](EntryRecord& row) {
            row.basePrice = 100;
            row.growthIdle = 1.5f;
            row.growthOwned = 1.5f;
            row.valueRate = c.rate;
        });
        Progress()._entryPrices[2] = 100;
        Progress()._marketPhase = static_cast<std::uint8_t>(c.phase);
        M::AdvanceTurn();
        EXPECT_EQ(Progress()._entryPrices[2], c.price) << "phase " << c.phase << ", rate " << c.rate;
    }
}

TEST_F(Turns, AFloorBeyondThePricesStoreIsRefusedRatherThanWrapped) {
    EditEntry(2, [](EntryRecord& row) { row.basePrice = 300'000'000'000; });
    EXPECT_THROW(M::AdvanceTurn(), engine::DataError);
}

TEST_F(Turns, TheFundsStopAtTheirLimit) {
    Progress()._funds = 999'999'999'999'990;
    M::AdvanceTurn();
    EXPECT_EQ(Progress()._funds, M::kMoneyLimit);
}

TEST_F(Turns, ABoomAtItsTopFallsBackAndALongBoomCrashes) {
    Progress()._turnCount = 20;
    M::SetMarketPhase(6);
    M::UpdateMarketPhase();
    EXPECT_EQ(M::GetMarketPhase(), 4);
    M::SetMarketPhase(4);
    M::SetPhaseTurns(8);
    const int crashes = M::Switches().crashCount;
    M::UpdateMarketPhase();
    EXPECT_EQ(M::GetMarketPhase(), 1);
    EXPECT_EQ(M::GetPhaseTurns(), 0);
    EXPECT_EQ(M::Switches().crashCount, crashes + 1);
    EXPECT_EQ(Progress()._slumpRun, 1);
    // From 0 the market always recovers.
    M::SetMarketPhase(0);
    M::UpdateMarketPhase();
    EXPECT_EQ(M::GetMarketPhase(), 3);
}

TEST_F(Turns, TheMarketTraceFollowsThePhaseChangesOnlyWhileItIsOpen) {
    // A phase change writes the trace again while it is open, and never opens it.
    M::SetMarketPhase(4);
    EXPECT_FALSE(M::Switches().traceAfterPhase);
    M::OpenMarketTrace();
    for (int turn = 0; turn < 3; ++turn) {
        M::AdvanceTurn();
        EXPECT_TRUE(M::Switches().traceAfterPhase) << "turn " << turn;
    }
    M::SetPhaseTurns(5);
    EXPECT_TRUE(M::Switches().traceAfterPhase);
    EXPECT_EQ(M::GetPhaseTurns(), 5);
    M::CloseMarketTrace();
    M::AdvanceTurn();
    M::SetPhaseTurns(2);
    EXPECT_FALSE(M::Switches().traceAfterPhase);
    EXPECT_EQ(M::GetPhaseTurns(), 2);
}

TEST_F(Turns, WithOneCandidateKindAStrongMarketDrawsOneEvent) {
    // The owned entries name kinds 5 and 6: both candidates. Leave one.
    for (const int entry : {0, 1, 3, 4}) {
        EditEntry(entry, [](EntryRecord& row) { row.kindList = {9, 0, 0, 0}; });
    }
    M::SetMarketPhase(5);
    bool sawOne = false;
    for (int n = 0; n < 200; ++n) {
        M::DrawMarketEvents();
        EXPECT_EQ(Progress()._marketEventB, 255);
        sawOne = sawOne || Progress()._marketEventA == 8;
    }
    EXPECT_TRUE(sawOne);
}

TEST_F(Turns, ABoomRunRaisesTheOwnedKindsOnceWithinTheirBounds) {
    Progress()._boomRun = 3;
    Progress()._kindLevels[0] = 5;
    Progress()._kindLevels[1] = 2;
    M::UpdateKindStandings();
    EXPECT_EQ(Progress()._boomRun, 0);
    EXPECT_EQ(Progress()._kindLevels[0], 5);  // at its highest
    EXPECT_EQ(Progress()._kindLevels[1], 3);
    EXPECT_EQ(Progress()._kindLevels[10], 2);  // kind 11 is always listed
}

TEST_F(Turns, WithoutARivalHoldingAnOwnedEntryNobodyChallenges) {
    // The owned entries answer fixed codes above the rivals, and one of them no code at all.
    EditEntry(3, [](EntryRecord& row) { row.rivalLink = 0; });
    ASSERT_EQ(MenuData::GetEntryState(3, true), -1);
    ASSERT_TRUE(Progress()._ownedEntries[3]);
    M::DrawChallenge();
    EXPECT_EQ(M::GetChallengerRival(), -1);
    EXPECT_EQ(M::GetChallengedEntry(), -1);
    EXPECT_EQ(M::GetRivalPlan(), M::List(20, 224));
}

TEST_F(Turns, ARivalChallengesForAnEntryThatItHoldsByTheTable) {
    Progress()._ownedEntries[6] = true;
    engine::Random::Shared().Seed(5);
    int challenges = 0;
    for (int n = 0; n < 30; ++n) {
        M::DrawChallenge();
        if (M::GetChallengerRival() == 0) {
            EXPECT_EQ(M::GetChallengedEntry(), 6);
            EXPECT_EQ(M::GetRivalPlan()[0], 0);
            ++challenges;
        }
    }
    EXPECT_GT(challenges, 0);
}

TEST_F(Turns, AnEntryIsOfferedOnceInAPlayThrough) {
    EditEntry(2, [](EntryRecord& row) { row.unlockRule = 1; });
    Progress()._careerStats[0] = 3;
    EXPECT_EQ(M::GetNewOffers(), (M::List{2}));
    EXPECT_TRUE(M::GetNewOffers().empty());
    MenuData::ClearIdList(true);
    EXPECT_TRUE(M::GetNewOffers().empty());
}

TEST_F(Turns, TheListingTakesItsFirstEntriesAndCountsItsTurns) {
    for (const int entry : {2, 5, 6}) {
        EditEntry(entry, [](EntryRecord& row) { row.unlockGroup = 1; });
    }
    const M::List taken = M::GetListingCandidates(0);
    ASSERT_GE(taken.size(), 2U);
    EXPECT_EQ(taken[0], 2);
    EXPECT_EQ(taken[1], 5);
    EXPECT_EQ(Progress()._listingTurns, 1);
    M::MergeOffersAndListings();
    EXPECT_TRUE(MenuData::ByteListContains(2, false));
    EXPECT_EQ(Progress()._listingTurns, 1);
}

TEST_F(Turns, TheScoreSumsTheOwnedWeightsAndAHundredthOfTheReputation) {
    Progress()._ownedEntries = {};
    Progress()._careerStats[1] = 250;
    EXPECT_EQ(M::GetScore(), 2);
    Progress()._careerStats[1] = -150;
    EXPECT_EQ(M::GetScore(), -1);
    Progress()._ownedEntries[0] = true;
    Progress()._ownedEntries[1] = true;
    Progress()._careerStats[1] = 0;
    EXPECT_EQ(M::GetScore(), 5);
}

TEST_F(Turns, AScoreMarkStaysOnceSet) {
    Progress()._careerStats[0] = 3;
    Progress()._careerStats[1] = 6'900 - 1'000;  // four owned entries weigh 10
    EXPECT_FALSE(M::TestEntryCondition(3, 0));
    Progress()._careerStats[1] = 6'000;
    EXPECT_TRUE(M::TestEntryCondition(3, 0));
    Progress()._careerStats[1] = 0;
    EXPECT_TRUE(M::TestEntryCondition(3, 0));
}

using ShippedConditions = test::ShippedManagementTest;

TEST_F(ShippedConditions, TheLastTwoTypesHoldOnHoldingsOfTheShippedTable) {
    Progress()._careerStats[0] = 3;
    // Type 11: any one of its nine entries, at a score of 50 or more.
    for (const int listed : {80, 84, 88}) {
        SCOPED_TRACE(listed);
        ASSERT_TRUE(ManagementRows::HasEntry(listed));
        Progress()._ownedEntries = {};
        Progress()._ownedEntries[listed] = true;
        const int weight = static_cast<int>(ManagementRows::Entry(listed).scoreWeight);
        Progress()._careerStats[1] = (50 - weight) * 100;
        EXPECT_EQ(M::GetScore(), 50);
        EXPECT_TRUE(M::TestEntryCondition(11, 0));
        Progress()._careerStats[1] -= 100;
        EXPECT_FALSE(M::TestEntryCondition(11, 0));
    }
    // Type 10: all three of its entries, whatever the score; or a score of 30 with one of the set's entries.
    Progress()._ownedEntries = {};
    Progress()._careerStats[1] = 0;
    for (const int listed : {70, 71}) {
        Progress()._ownedEntries[listed] = true;
        EXPECT_FALSE(M::TestEntryCondition(10, 0)) << listed;
    }
    Progress()._ownedEntries[72] = true;
    EXPECT_TRUE(M::TestEntryCondition(10, 0));
    Progress()._ownedEntries[72] = false;
    Progress()._ownedEntries[160] = true;
    Progress()._careerStats[1] = 3'000;
    EXPECT_TRUE(M::TestEntryCondition(10, 0));
}

TEST_F(Turns, TurnConditionsReadTheSecondBit) {
    for (const int turn : {2, 3, 6, 7, 10, 11}) {
        Progress()._turnCount = turn;
        EXPECT_TRUE(M::TestCondition(13, 0)) << turn;
        EXPECT_FALSE(M::TestCondition(14, 0)) << turn;
    }
    for (const int turn : {0, 1, 4, 5}) {
        Progress()._turnCount = turn;
        EXPECT_FALSE(M::TestCondition(13, 0)) << turn;
    }
    EXPECT_TRUE(M::TestCondition(-3, 0));
    EXPECT_FALSE(M::TestCondition(172, 0));
    EXPECT_TRUE(M::TestCondition(180, 0));
}

TEST_F(Turns, TheKindRankingKeepsTheLowerCompetitorFirstOnATie) {
    M::BuildKindRanking();
    const std::vector<M::List>& ranking = M::GetKindRanking();
    ASSERT_EQ(ranking.size(), 6U);
    // Kind 5 (4 from 0): rival 0's entry 6 weighs 7, the player's entries 0 and 4 weigh 1 and 5; the rest tie at 0.
    EXPECT_EQ(ranking[4][0], 0);
    EXPECT_EQ(ranking[4][1], M::kPlayerCompetitor);
    EXPECT_EQ(ranking[4][2], 1);
    EXPECT_EQ(ranking[4][19], 18);
    EXPECT_EQ(ranking[0][0], 0);
    EXPECT_EQ(ranking[0][19], M::kPlayerCompetitor);
}

TEST_F(Turns, TheMarketRankingPutsTheLargerValueFirst) {
    M::UpdateTotalAssets();
    M::BuildRankingList();
    // Rival 0 stands for entries 5 to 7 by the entry it goes by, at 30,000; entry 2 at its price; the player at
    // 180,000. Entries 6 and 7 are not ranked on their own.
    EXPECT_EQ(M::GetRankingList(), (M::List{M::kPlayerMarker, 5, 2}));
    EXPECT_EQ(MenuData::IndexOf255(), 1);
    EXPECT_EQ(M::StoreRank(), 1);
}

}  // namespace
}  // namespace ember
