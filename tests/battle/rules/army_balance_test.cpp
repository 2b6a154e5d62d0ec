// The second chapter's army battles over many seeds, headless: a player who gives sensible orders wins nearly every
// time, and one who keeps the first order of his list from start to end often loses.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "battle/rules/battle_state.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"
#include "storage/save/save_manager.h"
#include "support/game_test.h"

namespace ember {
namespace {

constexpr int kCommandersCompany = 4;
constexpr int kMaxFrames = 20000;
constexpr int kRoundPhase = 5;
constexpr int kReedCauseway = 7;
constexpr int kBeaconRoad = 21;

/// When the player gives which order: from that frame of the rounds on, the line of the order list; each once.
struct Command {
    int frame = 0;
    int line = 0;
};
using Orders = std::vector<Command>;

bool Usable(const BattleState& battle, int line) {
    if (line < 0 || line >= kActionPlaces) {
        return false;
    }
    const SideRecord& record = battle.SideOf(RuleSide::A).record;
    const int id = record.actionList[static_cast<std::size_t>(line)];
    return id != kEmptyAction && id != 0 && record.actionUses[static_cast<std::size_t>(line)] > 0;
}

struct Outcome {
    bool ended = false;
    bool won = false;
};

class ArmyBalance : public test::GameTest {
protected:
    /// The player's army as the progress record holds it: six orders and two formations.
    void GiveArmy(std::array<int, 6> orders, int formationA, int formationB) {
        ProgressRecord& progress = GameMain::Progress();
        progress._commandList.fill(0);
        for (std::size_t i = 0; i < orders.size(); ++i) {
            progress._commandList[i] = orders[i];
            if (orders[i] > 0) {
                progress._flagSet96[static_cast<std::size_t>(orders[i])] = true;
            }
        }
        progress._commandCursor = formationA;
        progress._commandCount = formationB;
    }

    /// Fights the battle of that kind from that seed: confirm answers every message and the formation prompt with
    /// its first line, and the order choice opens only when the orders want another line.
    Outcome Fight(int kind, std::uint32_t seed, const Orders& orders) {
        GameMain::Progress()._progressValues[BattleState::kOutcomeValue] = 0;
        GameMain::Progress()._systemValues[0] = kCommandersCompany;
        GameMain::SetState(MainState::Field);
        GameUtil::Seed(seed);
        GameMain::BeginRulesBattle(0, kind, kCommandersCompany);
        Outcome outcome;
        if (!RunUntil(MainState::RulesBattle, 120)) {
            return outcome;
        }
        int roundFrame = 0;
        std::size_t next = 0;
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            BattleState* battle = GameMain::RulesBattle();
            bool press = false;
            if (battle != nullptr) {
                const bool idle = battle->phase == kRoundPhase && battle->holdState == 0 &&
                                  battle->messageSequenceActive == 0 && battle->pendingSteps.IsEmpty();
                if (battle->phase == kRoundPhase) {
                    ++roundFrame;
                }
                const bool due = next < orders.size() && roundFrame >= orders[next].frame;
                if (battle->holdState == BattleState::kHoldChoice) {
                    const int line = due ? orders[next].line : -1;
                    battle->ChooseAction(Usable(*battle, line) ? line : -1);
                    next += due ? 1 : 0;
                } else if (idle) {
                    press = due;
                } else {
                    press = true;
                }
            }
            engine::InjectedInput::SetKey("Return", press && frame % 2 == 0);
            RunFrames(1);
            if (GameMain::State() != MainState::RulesBattle) {
                engine::InjectedInput::SetKey("Return", false);
                const int value = GameMain::Progress()._progressValues[BattleState::kOutcomeValue];
                outcome.ended = true;
                outcome.won = (value & 8) != 0;
                RunFrames(2);
                return outcome;
            }
        }
        engine::InjectedInput::SetKey("Return", false);
        return outcome;
    }

    /// How many of `count` seeds the orders win; every battle must end.
    int Wins(int kind, int count, const Orders& orders) {
        int wins = 0;
        for (int seed = 0; seed < count; ++seed) {
            const Outcome outcome = Fight(kind, static_cast<std::uint32_t>(1000 + seed * 7919), orders);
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
    const Outcome outcome = Fight(kReedCauseway, 1000, {{0, 3}});
    ASSERT_TRUE(outcome.won);
    EXPECT_EQ(progress._progressValues[BattleState::kOutcomeValue], 9);
    ASSERT_TRUE(progress._flagSet32[kThinLine]) << "the battle's own formation";
    const auto ownedAfter = progress._flagSet96;
    EXPECT_NE(ownedAfter, ownedBefore) << "and an order of the ending's draw";

    progress.AddMember(0);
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
