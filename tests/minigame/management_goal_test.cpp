#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/platform/random.h"
#include "match_fixture.h"
#include "menu/menu_data.h"
#include "menu/screens/management/match_screens.h"
#include "menu/screens/management/trade_screen.h"
#include "minigame/management_rows.h"

namespace ember {
namespace {

using M = ManagementGame;

/// The ledger that the story opens before the first goal, and what that goal asks.
constexpr int kFirstLedger = 0;
constexpr std::int64_t kFirstGoalAssets = 100'000'000;
constexpr int kMostTurns = 150;
constexpr int kPledgeCommand = 3;
constexpr int kMostFrames = 40'000;

/// How a simple trader plays the ledger: every season it withdraws from the bidding of the smallest fee, or, when it
/// bids, it takes the cheapest holding once the purse holds the fee and the rival's most with room to spare, and
/// pledges only what leaves two seasons' fees in the purse.
struct Strategy {
    const char* name;
    bool bids;
};

/// The ledger played season after season through the real match, its settlement, the season's turn and the rivals'
/// challenges, from the purse and holdings of a new journey.
class FirstGoal : public test::ShippedManagementTest {
protected:
    /// The season in which the house's worth first reaches the goal; 0 when the trader cannot go on (no bidding
    /// listed, or none whose fee the purse holds) or the seasons run out.
    int SeasonsToTheGoal(const Strategy& strategy, int seed) {
        M::DropState();
        M::ResetNewGame(GameMain::Progress());
        engine::Random::Shared().Seed(static_cast<unsigned>(seed));
        ProgressRecord& progress = GameMain::Progress();
        for (int season = 1; season <= kMostTurns; ++season) {
            const std::vector<int> listed = MenuData::GetEntriesForTab(kFirstLedger);
            if (listed.empty()) {
                return 0;
            }
            int cheapest = listed.front();
            for (const int entry : listed) {
                if (M::GetEntryFee(entry) < M::GetEntryFee(cheapest)) {
                    cheapest = entry;
                }
            }
            const std::int64_t keep = 2 * M::GetEntryFee(cheapest);
            const bool bid = strategy.bids && M::GetEntryFee(cheapest) + RivalsMost(cheapest) + keep <= progress._funds;
            if (progress._funds < M::GetEntryFee(cheapest)) {
                return 0;
            }
            // What the bidding list's confirmation does.
            progress._funds -= M::GetEntryFee(cheapest);
            M::SetWonEntries({});
            M::SetMatchMode(0);
            M::SetMatchEntry(cheapest);
            const int rival = MenuData::GetEntryState(cheapest, false);
            M::SetRivalIndex(rival >= 0 ? rival : M::kNoRival);
            Play(!bid, keep);
            M::AdvanceTurn();
            M::UpdateTotalAssets();
            M::DrawChallenge();
            if (M::GetChallengerRival() >= 0) {
                M::SetMatchMode(1);
                M::SetMatchEntry(M::GetChallengedEntry());
                M::SetRivalIndex(M::GetChallengerRival());
                Play(false, keep);
                M::UpdateTotalAssets();
            }
            if (M::GetTotalAssets() >= kFirstGoalAssets) {
                return season;
            }
        }
        return 0;
    }

private:
    /// The most that the rival can bring to the bidding, its purse at its largest and its holdings' worth.
    static std::int64_t RivalsMost(int entry) {
        const std::int64_t price = M::GetMemberPrice(entry);
        std::int64_t most = price * 7 / 10;
        const int rival = MenuData::GetEntryState(entry, false);
        if (rival >= 0 && rival < M::kNoRival) {
            const RivalRecord& row = ManagementRows::Rival(rival);
            most += 2 * (price + M::GetScaledValue(entry) * row.targetBase) * row.targetRate / 128;
        }
        return most * 12 / 10;
    }

    /// The match to its result: withdrawn from at the first choice, or coin pledged while the rival leads and the
    /// purse holds a step beyond what it keeps.
    void Play(bool withdraw, std::int64_t keep) {
        _world = {};
        const std::int64_t step = M::GetMemberPrice(M::GetMatchEntry()) / 10 * 2;
        for (int frame = 0; frame < kMostFrames; ++frame) {
            const MatchState state = _match.GetState();
            if (state == MatchState::ResultScreen) {
                _world.screen.commandChosen = true;
                for (int n = 0; n < 10 && _match.GetState() != MatchState::Start; ++n) {
                    _match.Update();
                }
                return;
            }
            const std::int64_t spare = M::GetMatchFunds() - keep;
            if (state == MatchState::FundsMenu && _world.openChoice == static_cast<int>(TradeScreenId::kPledge) &&
                !_world.choice.decided) {
                const std::vector<std::int64_t> amounts = ManagementGameScreen81::BuildAmounts(step, spare);
                const std::int64_t gap = _match.GetRivalTotal() - _match.GetPlayerTotal();
                std::int64_t amount = amounts.back();
                for (const std::int64_t offered : amounts) {
                    if (offered > gap) {
                        amount = offered;
                        break;
                    }
                }
                amount = amount == 0 ? spare : amount;
                M::SetMatchFunds(M::GetMatchFunds() - amount);
                _world.choice.decided = true;
                _world.choice.amount = amount;
            }
            if (state == MatchState::Play && _world.screen.phase == 1 &&
                _match.GetRivalTotal() >= _match.GetPlayerTotal()) {
                if (withdraw || spare < step) {
                    _world.screen.retreat = true;
                } else {
                    _world.screen.command = kPledgeCommand;
                    _world.screen.commandChosen = true;
                    _match.Update();
                    _world.screen.commandChosen = false;
                    _world.screen.phase = 0;
                    continue;
                }
            }
            _match.Update();
        }
        ADD_FAILURE() << "the match did not end";
    }

    test::FakeSurroundings _world;
    MatchController _match{_world};
};

TEST_F(FirstGoal, ASimpleTraderReachesTheHousesFirstWorthFromTheStartingPurse) {
    const std::array strategies{Strategy{"withdraws every season", false}, Strategy{"bids for the cheapest", true}};
    for (const Strategy& strategy : strategies) {
        for (int seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << "the trader who " << strategy.name << ", seed " << seed);
            const int seasons = SeasonsToTheGoal(strategy, seed);
            EXPECT_GT(seasons, 0) << "no goal by season " << GameMain::Progress()._turnCount
                                  << " seasons, with a purse of " << GameMain::Progress()._funds << " and a worth of "
                                  << M::GetTotalAssets();
        }
    }
}

}  // namespace
}  // namespace ember
