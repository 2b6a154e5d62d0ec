// Every order and every pair of orders of the story's army battles, each from twenty seeds, played headless through
// the real rules to their end: every battle ends within its time, won or lost. The table of how each ended and in
// how many frames goes to standard output; EMBERROAD_ARMY_TABLE names a file that takes it as well.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "battle/rules/battle_state.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"
#include "support/game_test.h"

namespace ember {
namespace {

// A table over many battles, measured as released: the sanitizers run the battles whole in the test of every battle.
#ifdef EMBERROAD_SANITIZED
#define SKIP_UNDER_SANITIZERS() GTEST_SKIP() << "a table over many battles, measured as released"
#else
#define SKIP_UNDER_SANITIZERS() (void)0
#endif

constexpr int kRoundPhase = 5;
constexpr int kSeeds = 20;
/// Frames that a battle may take from its request to its fade: its time limit and its last words come before.
constexpr int kLongestBattle = 9000;
/// Round frames between the first order and the second.
constexpr int kSecondOrderAfter = 400;
constexpr int kWonBit = 8;

/// A story battle, and the army that the player leads into it.
struct StoryBattle {
    const char* name;
    int kind;
    int leader;
    std::array<int, 6> orders;  ///< The player's own orders, for the commander's company; else the troop's.
    int formationA;
    int formationB;
};

constexpr int kWardens = 0;
constexpr int kCommandersCompany = 4;

// Gravel Pass leads the road wardens, whose orders are their troop's; the causeway and the cape road lead the
// commander's company with the orders of a new journey and the commander's own, and on the cape road with the thin
// line that the causeway won as its second formation.
constexpr std::array<StoryBattle, 3> kStoryBattles{{
    {"Gravel Pass", 5, kWardens, {}, 0, 2},
    {"Reed causeway", 7, kCommandersCompany, {12, 6, 2, 4, 21, 44}, 0, 6},
    {"Cape road", 21, kCommandersCompany, {12, 6, 2, 4, 21, 44}, 0, 10},
}};

/// Whether the order on that line can still be given: its place holds an order with uses left.
bool Usable(const BattleState& battle, int line) {
    if (line < 0 || line >= kActionPlaces) {
        return false;
    }
    const SideRecord& record = battle.SideOf(RuleSide::A).record;
    const int id = record.actionList[static_cast<std::size_t>(line)];
    return id != kEmptyAction && id != 0 && record.actionUses[static_cast<std::size_t>(line)] > 0;
}

struct Result {
    bool ended = false;
    bool won = false;
    int frames = 0;
};

class ArmyOrdersTable : public test::GameTest, public testing::WithParamInterface<int> {
protected:
    void GiveArmy(const StoryBattle& battle) {
        ProgressRecord& progress = GameMain::Progress();
        progress._commandList.fill(0);
        for (std::size_t i = 0; i < battle.orders.size(); ++i) {
            progress._commandList[i] = battle.orders[i];
            if (battle.orders[i] > 0) {
                progress._flagSet96[static_cast<std::size_t>(battle.orders[i])] = true;
            }
        }
        progress._commandCursor = battle.formationA;
        progress._commandCount = battle.formationB;
        progress._systemValues[0] = battle.leader;
    }

    /// Fights the battle from the seed: confirm answers every message and the formation prompt, and the order list
    /// opens when the next line of `lines` is due: the first at once, the second `kSecondOrderAfter` frames later.
    Result Fight(const StoryBattle& story, std::uint32_t seed, const std::vector<int>& lines) {
        GameMain::Progress()._progressValues[BattleState::kOutcomeValue] = 0;
        GameMain::SetState(MainState::Field);
        GameUtil::Seed(seed);
        GameMain::BeginRulesBattle(0, story.kind, story.leader);
        Result result;
        if (!RunUntil(MainState::RulesBattle, 120)) {
            return result;
        }
        int roundFrame = 0;
        std::size_t next = 0;
        for (int frame = 0; frame < kLongestBattle; ++frame) {
            BattleState* battle = GameMain::RulesBattle();
            bool press = false;
            if (battle != nullptr) {
                const bool idle = battle->phase == kRoundPhase && battle->holdState == 0 &&
                                  battle->messageSequenceActive == 0 && battle->pendingSteps.IsEmpty();
                if (battle->phase == kRoundPhase) {
                    ++roundFrame;
                }
                const bool due = next < lines.size() && roundFrame >= static_cast<int>(next) * kSecondOrderAfter;
                if (battle->holdState == BattleState::kHoldChoice) {
                    const int line = due ? lines[next] : -1;
                    battle->ChooseAction(Usable(*battle, line) ? line : -1);
                    next += due ? 1 : 0;
                } else if (idle) {
                    press = due;
                } else {
                    press = battle->phase != kRoundPhase || battle->messageSequenceActive != 0 ||
                            battle->messageTextActive != 0;
                }
            }
            engine::InjectedInput::SetKey("Return", press && frame % 2 == 0);
            RunFrames(1);
            if (GameMain::State() != MainState::RulesBattle) {
                engine::InjectedInput::SetKey("Return", false);
                result.ended = true;
                result.won = (GameMain::Progress()._progressValues[BattleState::kOutcomeValue] & kWonBit) != 0;
                result.frames = frame;
                RunFrames(2);
                return result;
            }
        }
        engine::InjectedInput::SetKey("Return", false);
        result.frames = kLongestBattle;
        return result;
    }
};

std::string PlanName(const std::vector<int>& lines) {
    std::string name;
    for (const int line : lines) {
        name += fmt::format("{}{}", name.empty() ? "" : "+", line + 1);
    }
    return name.empty() ? "none" : name;
}

TEST_P(ArmyOrdersTable, EveryOrderAndPairOfOrdersEndsWithinItsTime) {
    SKIP_UNDER_SANITIZERS();
    const StoryBattle& story = kStoryBattles[static_cast<std::size_t>(GetParam())];
    BootIdle();
    App().SetSceneDrawing(false);
    GiveArmy(story);
    // The list's length, from a battle set up for it.
    GameMain::SetState(MainState::Field);
    GameMain::BeginRulesBattle(0, story.kind, story.leader);
    int frame = 0;
    ASSERT_TRUE(RunUntil(
        [&frame] {
            engine::InjectedInput::SetKey("Return", ++frame % 2 == 0);
            return GameMain::RulesBattle() != nullptr && GameMain::RulesBattle()->phase >= kRoundPhase;
        },
        3000));
    const SideRecord& record = GameMain::RulesBattle()->SideOf(RuleSide::A).record;
    int lines = 0;
    while (lines < kActionPlaces && record.actionList[static_cast<std::size_t>(lines)] != kEmptyAction &&
           record.actionList[static_cast<std::size_t>(lines)] != 0) {
        ++lines;
    }
    std::vector<int> orderIds(record.actionList.begin(), record.actionList.begin() + lines);
    for (frame = 0; frame < kLongestBattle && GameMain::State() == MainState::RulesBattle; ++frame) {
        engine::InjectedInput::SetKey("Return", frame % 2 == 0);
        RunFrames(1);
    }
    engine::InjectedInput::SetKey("Return", false);
    ASSERT_NE(GameMain::State(), MainState::RulesBattle);
    RunFrames(2);

    std::vector<std::vector<int>> plans{{}};
    for (int first = 0; first < lines; ++first) {
        plans.push_back({first});
        for (int second = 0; second < lines; ++second) {
            plans.push_back({first, second});
        }
    }
    std::string table = fmt::format("\n{} (kind {}), orders", story.name, story.kind);
    for (const int id : orderIds) {
        table += fmt::format(" {}", id);
    }
    table += fmt::format("; {} seeds each\n{:<8}{:>5}{:>6}{:>8}{:>8}{:>8}\n", kSeeds, "lines", "won", "lost", "fewest",
                         "median", "most");
    int longest = 0;
    for (const std::vector<int>& plan : plans) {
        int won = 0;
        int lost = 0;
        std::vector<int> frames;
        for (int seed = 0; seed < kSeeds; ++seed) {
            const Result result = Fight(story, static_cast<std::uint32_t>(1000 + seed * 7919), plan);
            EXPECT_TRUE(result.ended) << story.name << ", lines " << PlanName(plan) << ", seed " << seed;
            won += result.ended && result.won ? 1 : 0;
            lost += result.ended && !result.won ? 1 : 0;
            frames.push_back(result.frames);
        }
        std::ranges::sort(frames);
        longest = std::max(longest, frames.back());
        table += fmt::format("{:<8}{:>5}{:>6}{:>8}{:>8}{:>8}\n", PlanName(plan), won, lost, frames.front(),
                             frames[frames.size() / 2], frames.back());
    }
    table += fmt::format("longest: {} frames\n", longest);
    std::fputs(table.c_str(), stdout);
    if (const char* path = std::getenv("EMBERROAD_ARMY_TABLE"); path != nullptr) {
        std::ofstream(path, std::ios::app) << table;
    }
}

INSTANTIATE_TEST_SUITE_P(ArmyOrdersTable, ArmyOrdersTable, testing::Range(0, static_cast<int>(kStoryBattles.size())));

}  // namespace
}  // namespace ember
