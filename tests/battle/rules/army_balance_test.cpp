// The second chapter's army battles over many seeds, headless: a player who gives sensible orders wins nearly every
// time, and one who keeps the first order of his list from start to end often loses.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "battle/rules/army_fight_fixture.h"
#include "battle/rules/battle_state.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "storage/save/save_manager.h"
#include "support/played_game.h"

namespace ember {
namespace {

constexpr int kCommandersCompany = 4;
constexpr int kMaxFrames = 20000;
constexpr int kReedCauseway = 7;
constexpr int kBeaconRoad = 21;

using Orders = std::vector<test::ArmyOrder>;

class ArmyBalance : public test::ArmyFightTest {
protected:
    /// Fights the battle of that kind from that seed as the commander's company.
    test::ArmyFightResult Fight(int kind, std::uint32_t seed, const Orders& orders) {
        return ArmyFightTest::Fight(kind, kCommandersCompany, seed, orders, kMaxFrames);
    }

    /// How many of `count` seeds the orders win; every battle must end.
    int Wins(int kind, int count, const Orders& orders) {
        int wins = 0;
        for (int seed = 0; seed < count; ++seed) {
            const test::ArmyFightResult outcome = Fight(kind, static_cast<std::uint32_t>(1000 + seed * 7919), orders);
            EXPECT_TRUE(outcome.ended) << "seed " << seed;
            wins += outcome.won ? 1 : 0;
        }
        return wins;
    }
};

const Orders kCareless{};

TEST_F(ArmyBalance, TheCausewaysSpoilsAreKeptAcrossASaveAndALoad) {
    constexpr int kSlot = 5;
    constexpr int kThinLine = 10;
    BootIdle();
    GiveArmy({12, 6, 2, 4, 5, 0}, 0, 2);
    ProgressRecord& progress = GameMain::Progress();
    progress._flagSet32.fill(false);
    const auto ownedBefore = progress._flagSet96;
    const test::ArmyFightResult outcome = Fight(kReedCauseway, 1000, {{0, 3}});
    ASSERT_TRUE(outcome.won);
    EXPECT_EQ(progress._progressValues[BattleState::kOutcomeValue], 9);
    ASSERT_TRUE(progress._flagSet32[kThinLine]) << "the battle's own formation";
    const auto ownedAfter = progress._flagSet96;
    EXPECT_NE(ownedAfter, ownedBefore) << "and an order of the ending's draw";

    test::MakePlayed(progress);
    ASSERT_NO_FATAL_FAILURE(SaveInto(kSlot));
    progress._flagSet32.fill(false);
    progress._flagSet96.fill(false);
    SaveManager::RequestLoad(kSlot);
    ASSERT_TRUE(RunUntil([] { return !SaveManager::IsBusy(); }));
    ASSERT_TRUE(SaveManager::StoreSucceeded());
    EXPECT_TRUE(GameMain::Progress()._flagSet32[kThinLine]);
    EXPECT_EQ(GameMain::Progress()._flagSet96, ownedAfter);
    EXPECT_EQ(GameMain::Progress()._progressValues[BattleState::kOutcomeValue], 9);
}

// A content balance, not a memory check: the sanitizers run the battles whole in the test of every battle.
#ifdef EMBERROAD_SANITIZED
#define SKIP_UNDER_SANITIZERS() GTEST_SKIP() << "a balance over many battles, measured as released"
#else
#define SKIP_UNDER_SANITIZERS() (void)0
#endif

constexpr int kSeeds = 12;

TEST_F(ArmyBalance, OnTheReedCausewayASensibleCommanderChargesAtOnceAndWins) {
    SKIP_UNDER_SANITIZERS();
    BootIdle();
    // The army as a new journey has it: charge, hold, advance, the one great charge and the march off the field.
    GiveArmy({12, 6, 2, 4, 5, 0}, 0, 2);
    const Orders chargeAtOnce{{0, 3}};
    EXPECT_GE(Wins(kReedCauseway, kSeeds, chargeAtOnce), kSeeds * 5 / 6);
    EXPECT_LE(Wins(kReedCauseway, kSeeds, kCareless), kSeeds * 2 / 3) << "the first order alone loses a third";
}

TEST_F(ArmyBalance, OnTheBeaconRoadASensibleCommanderAdvancesThenCharges) {
    SKIP_UNDER_SANITIZERS();
    BootIdle();
    // The causeway's spoils spent: its order in the place of the march off the field, its formation as the second.
    GiveArmy({12, 6, 2, 4, 3, 0}, 0, 10);
    const Orders advanceThenCharge{{0, 2}, {300, 3}};
    EXPECT_GE(Wins(kBeaconRoad, kSeeds, advanceThenCharge), kSeeds * 5 / 6);
    EXPECT_LE(Wins(kBeaconRoad, kSeeds, kCareless), kSeeds * 2 / 3) << "the first order alone loses a third";
}

TEST_F(ArmyBalance, TheCausewaysThinLineWinsTheBeaconRoadWithOrdersOfItsOwn) {
    SKIP_UNDER_SANITIZERS();
    BootIdle();
    // The causeway's formation taken at the prompt: a line too thin to hold a rally, wide enough for the whole company
    // to loose its fire arrows (the fourth line of the list) at once, which the three ranks do less well.
    GiveArmy({12, 6, 2, 4, 3, 0}, 10, 0);
    const Orders fireArrowsAtOnce{{0, 3}};
    const Orders chargeThenRally{{0, 2}, {300, 1}};
    EXPECT_GE(Wins(kBeaconRoad, kSeeds, fireArrowsAtOnce), kSeeds * 5 / 6);
    EXPECT_LE(Wins(kBeaconRoad, kSeeds, chargeThenRally), kSeeds / 3) << "the three ranks' orders do not suit it";
}

}  // namespace
}  // namespace ember
