/*
 * Checks the money arithmetic of ManagementGame and the upkeep of a match's holdings: rounding,
 * caps, group bonuses and the settlement. The calls work on shared static state and on the record
 * behind Progress(), so a test writes fields there, runs a step and reads the result back.
 * Holdings prepares a match first, because PrepareMatchOnState fills the entry, status and slot
 * lists that its tests use. Settlement then runs SettleMatch over a table of outcomes. Prices and
 * values are stored in hundreds, while the results are full amounts.
 */
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/platform/random.h"
#include "management_fixture.h"

namespace ember {
namespace {

using Values = test::ManagementTest;
using M = ManagementGame;

TEST_F(Values, AScaledValueIsRoundedAtTheThousandsInSinglePrecision) {
    Progress()._entryValues[2] = 1234;
    EXPECT_EQ(M::GetScaledValue(2), 62'000);  // 61,700 rounds up
    EditEntry(2, [](EntryRecord& row) { row.valueRate = 10; });
    EXPECT_EQ(M::GetScaledValue(2), 12'000);  // 0.1 is 0.099999994: 12,339
    // A stored 1 is 100, and 99.5 % of it is cut to 99; rounding to thousands would have turned it
    // into 0.
    Progress()._entryValues[2] = 1;
    EditEntry(2, [](EntryRecord& row) { row.valueRate = 99.5f; });
    EXPECT_EQ(M::GetScaledValue(2), 99);  // below 100 it stays
    EXPECT_EQ(M::GetScaledValue(8), 0);   // past the table
}

TEST_F(Values, PricesFeesAndPledgesFollowTheStoredHundreds) {
    // Stored 30,000,000 means 3,000,000,000, which is more than a signed 32-bit integer holds. The
    // fee is a tenth of it.
    Progress()._entryPrices[1] = 30'000'000;
    EXPECT_EQ(M::GetMemberPrice(1), 3'000'000'000);
    EXPECT_EQ(M::GetEntryFee(1), 300'000'000);

    // Value 20,000 at 10 %; each market event that names one of the entry's kinds adds a hundredth.
    EXPECT_EQ(M::GetPledgeValue(0), 2'000);
    // Both events name the same kind and both count: 2,000 + 20 + 20.
    Progress()._marketEventA = 4;
    Progress()._marketEventB = 4;
    EXPECT_EQ(M::GetPledgeValue(0), 2'040);
    // 20,000,000,000 at 200 % would be far past the cap, so the result stops at nine digits.
    Progress()._entryValues[0] = 200'000'000;
    EditEntry(0, [](EntryRecord& row) { row.incomeRate = 200; });
    EXPECT_EQ(M::GetPledgeValue(0), 999'999'999);
}

TEST_F(Values, TotalAssetsAddTheOwnedValuesToTheFundsUpToTheLimit) {
    M::UpdateTotalAssets();
    EXPECT_EQ(M::GetTotalAssets(), 100'000 + 4 * 20'000);
    Progress()._funds = 999'999'999'999'990;
    M::UpdateTotalAssets();
    EXPECT_EQ(M::GetTotalAssets(), M::kMoneyLimit);
    // The player's value in the ranking is the total as last computed.
    Progress()._funds = 0;
    EXPECT_EQ(M::GetValueOrTotal(M::kPlayerMarker), M::kMoneyLimit);
    // An entry that an unbeaten rival guards is worth all of that rival's prices.
    EXPECT_EQ(M::GetValueOrTotal(5), 3 * 10'000);
    EXPECT_EQ(M::GetValueOrTotal(2), 10'000);
}

// The entry at stake and the rival must be set before PrepareMatchOnState, which builds both
// sides' lists from them. Entry 4 is one of the player's four, so it is missing from the holdings
// below.
class Holdings : public test::ManagementTest {
protected:
    Holdings() {
        M::SetMatchEntry(4);
        M::SetRivalIndex(0);
        M::PrepareMatchOnState();
    }
};

TEST_F(Holdings, TheSetUpListsBothSidesWithoutTheEntryAtStake) {
    EXPECT_EQ(M::GetPlayerEntries(), (M::List{0, 1, 3}));
    EXPECT_EQ(M::GetPlayerStatus(), (M::List{20, 20, 20}));
    // The slot table leads from an entry to its place in the parallel lists: entry 3 stands at
    // place 2, and -1 marks an entry that is not listed.
    EXPECT_EQ(M::GetPlayerSlot()[3], 2);
    EXPECT_EQ(M::GetPlayerSlot()[4], -1);
    // Rival 0 goes by entry 5 and holds the others it guards.
    EXPECT_EQ(M::GetRivalEntries(), (M::List{6, 7}));
    EXPECT_EQ(M::GetRivalGroups(), (M::List{1}));
    EXPECT_EQ(M::GetItemList(), (M::List{42}));
    EXPECT_EQ(M::GetMatchFunds(), 100'000);
    // Price 10,000 and scaled value 10,000 at weight 1, scaled by 1 to 2.
    EXPECT_GE(M::GetRivalFunds(), 20'000);
    EXPECT_LE(M::GetRivalFunds(), 40'000);
    EXPECT_EQ(M::Switches().forcedRivalMove, -1);
}

TEST_F(Holdings, AGrantedItemJoinsTheItemListInItsOrder) {
    M::GrantItem(7);
    EXPECT_EQ(M::GetItemList(), (M::List{7, 42}));
    EXPECT_TRUE(Progress()._itemFlags[7]);
    // The next set-up lists it again, from the record.
    M::GetItemList().clear();
    // The list was emptied first, so the 7 can only come back through the flag that GrantItem set.
    M::PrepareMatchOnState();
    EXPECT_EQ(M::GetItemList(), (M::List{7, 42}));
}

TEST_F(Holdings, AMatchWithoutARivalHasNoRivalFundsOrHoldings) {
    // The constructor has already filled the rival's lists and funds, so this second set-up must
    // also clear them.
    M::SetRivalIndex(M::kNoRival);
    M::PrepareMatchOnState();
    EXPECT_EQ(M::GetRivalFunds(), 0);
    EXPECT_EQ(M::GetMatchCode(), 0);
    EXPECT_TRUE(M::GetRivalEntries().empty());
    EXPECT_TRUE(M::GetRivalGroups().empty());
}

TEST_F(Holdings, StatusesRiseAndHalveOnlyBelowTheTakenMark) {
    M::GetPlayerStatus() = {120, 128, 5};
    M::List entries;
    M::List before;
    M::List after;
    M::RaiseStatuses(MatchSide::Player, 10, entries, before, after);
    // 120 + 10 stops at 127, because 128 would itself mark the holding as taken; the 128 stays
    // untouched.
    EXPECT_EQ(after, (M::List{127, 128, 15}));
    EXPECT_EQ(before, (M::List{120, 128, 5}));
    EXPECT_EQ(entries, (M::List{0, 1, 3}));
    M::RaiseStatuses(MatchSide::Player, -20, entries, before, after);
    // 15 - 20 stops at 0.
    EXPECT_EQ(after, (M::List{107, 128, 0}));
    M::HalveStatuses(MatchSide::Player, entries, before, after);
    EXPECT_EQ(after, (M::List{53, 128, 0}));
}

TEST_F(Holdings, ARollTakesAHoldingWithTheChanceOfItsStatus) {
    M::GetPlayerStatus() = {0, 127, 20};
    // A failed roll raises the status by 10, so it is put back to 0 before the next roll;
    // otherwise later rolls would have a chance.
    for (int n = 0; n < 50; ++n) {
        M::GetPlayerStatus()[0] = 0;
        EXPECT_FALSE(M::RollHolding(MatchSide::Player, 0));
        EXPECT_EQ(M::GetHoldingStatus(MatchSide::Player, 0), 10);  // plus its step
    }
    int taken = 0;
    for (int n = 0; n < 400; ++n) {
        M::GetPlayerStatus()[1] = 127;
        taken += M::RollHolding(MatchSide::Player, 1) ? 1 : 0;
    }
    EXPECT_GT(taken, 380);
    M::GetPlayerStatus()[2] = 140;
    // Asked for by entry number: entry 3 is the holding at place 2.
    EXPECT_TRUE(M::IsHoldingTaken(MatchSide::Player, 3));
}

TEST_F(Holdings, GroupsNeedTwoMembersAndAPairGivesTenthsLess) {
    // Entries 0 and 1 of group 0 are owned (2 is not): bonus 4 + 4 - 10, raised to 0.
    EXPECT_EQ(M::BuildGroupList(MatchSide::Player, 0, false), (M::List{0, 1}));
    EXPECT_EQ(M::GetGroupBonus(MatchSide::Player, 0, false), 0);
    EXPECT_EQ(M::GetGroupPledgeValue(MatchSide::Player, 0), 4'000);
    Progress()._ownedEntries[2] = true;
    EditEntry(0, [](EntryRecord& row) { row.groupBonus = 3; });
    EditEntry(2, [](EntryRecord& row) { row.groupBonus = 5; });
    EXPECT_EQ(M::GetGroupBonus(MatchSide::Player, 0, false), 12);
    // The bonus 3 + 4 + 5 counts in tenths, and the full group is spared the deduction of 10:
    // 6,000 + 7,200 = 13,200.
    EXPECT_EQ(M::GetGroupPledgeValue(MatchSide::Player, 0), 6'000 + 6'000 * 12 / 10);
    EXPECT_EQ(M::GetGroupWeight(0), 4);  // 1.5 three times

    // A holding that changed hands drops out with the flag; one above 128 does not.
    M::GetPlayerStatus()[0] = 128;
    // Places 0 and 1 are entries 0 and 1. Entry 2 became owned after the set-up and has no status
    // here, yet it stays in the group.
    M::GetPlayerStatus()[1] = 140;
    EXPECT_EQ(M::BuildGroupList(MatchSide::Player, 0, true), (M::List{1, 2}));
    EXPECT_EQ(M::GetIntactRivalGroups(), (M::List{1}));
    M::GetRivalStatus()[0] = 128;
    EXPECT_TRUE(M::GetIntactRivalGroups().empty());
    EXPECT_EQ(M::GetHeldRivalEntries(), (M::List{7}));
}

// One outcome and what the record should hold afterwards. The purse starts at 100,000 and the
// reputation at 0.
struct SettlementCase {
    int mode;
    bool won;
    std::int64_t fundsLeft;
    int reputation;
    std::int64_t funds;
};

class Settlement : public Holdings, public testing::WithParamInterface<SettlementCase> {};

TEST_P(Settlement, MovesTheReputationByTheOutcomeAndTheShareLost) {
    const SettlementCase& c = GetParam();
    M::SetMatchMode(c.mode);
    M::SetLastMatchWon(c.won);
    M::SetMatchFunds(c.fundsLeft);
    M::SettleMatch();
    EXPECT_EQ(Progress()._careerStats[1], c.reputation);
    EXPECT_EQ(Progress()._funds, c.funds);
}

// In mode 0 a win gives 95, or 45 when 30 % of the purse is gone; a loss costs 50, 65, 75 or 100
// as the share lost grows from 5 % to 60 %. Mode 1 leaves the reputation alone and takes over the
// match's funds only on a win.
INSTANTIATE_TEST_SUITE_P(
    Cases, Settlement,
    testing::Values(SettlementCase{0, true, 100'000, 95, 100'000}, SettlementCase{0, true, 70'000, 45, 70'000},
                    SettlementCase{0, true, 130'000, 70, 130'000}, SettlementCase{0, false, 40'000, -100, 40'000},
                    SettlementCase{0, false, 70'000, -75, 70'000}, SettlementCase{0, false, 88'000, -65, 88'000},
                    SettlementCase{0, false, 95'000, -50, 95'000}, SettlementCase{1, false, 10'000, 0, 100'000},
                    SettlementCase{1, true, 150'000, 0, 150'000}));

TEST_F(Holdings, TheSettlementGivesUpOnlyHoldingsThatChangedHands) {
    // Only exactly 128 gives a holding up; its neighbours 127 and 129 keep theirs.
    M::GetPlayerStatus() = {128, 129, 127};
    Progress()._kindShares[0] = 5;
    EditEntry(0, [](EntryRecord& row) { row.shareGain = 10; });
    M::SetMatchMode(1);
    M::SettleMatch();
    EXPECT_FALSE(Progress()._ownedEntries[0]);
    EXPECT_TRUE(Progress()._ownedEntries[1]);
    EXPECT_TRUE(Progress()._ownedEntries[3]);
    // 5 less the entry's 10 stops at 0.
    EXPECT_EQ(Progress()._kindShares[0], 0);
}

}  // namespace
}  // namespace ember
