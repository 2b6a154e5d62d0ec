// Every order and every pair of orders of the story's army battles, each from twenty seeds, played headless through
// the real rules to their end: every battle ends within its time, won or lost. The table of how each ended and in
// how many frames goes to standard output; EMBERROAD_ARMY_TABLE names a file that takes it as well.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "battle/rules/army_fight_fixture.h"
#include "battle/rules/battle_state.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"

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

/// A story battle, and the first order of the plans that a test plays: -1 plays no order at all. Each test plays
/// one first order with each second one, so that the table's rows run side by side.
class ArmyOrdersTable : public test::ArmyFightTest, public testing::WithParamInterface<std::tuple<int, int>> {};

/// The plan's lines as orders: the first at once, each later one `kSecondOrderAfter` round frames after the last.
std::vector<test::ArmyOrder> OrdersOf(const std::vector<int>& lines) {
    std::vector<test::ArmyOrder> orders;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        orders.push_back({static_cast<int>(i) * kSecondOrderAfter, lines[i]});
    }
    return orders;
}

std::string PlanName(const std::vector<int>& lines) {
    std::string name;
    for (const int line : lines) {
        name += fmt::format("{}{}", name.empty() ? "" : "+", line + 1);
    }
    return name.empty() ? "none" : name;
}

TEST_P(ArmyOrdersTable, EveryOrderAndPairOfOrdersEndsWithinItsTime) {
    SKIP_UNDER_SANITIZERS();
    const auto [battle, first] = GetParam();
    const StoryBattle& story = kStoryBattles[static_cast<std::size_t>(battle)];
    BootIdle();
    App().SetSceneDrawing(false);
    GiveArmy(story.orders, story.formationA, story.formationB);
    GameMain::Progress()._systemValues[0] = story.leader;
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
    if (first >= lines) {
        GTEST_SKIP() << "the army has " << lines << " orders";
    }
    for (frame = 0; frame < kLongestBattle && GameMain::State() == MainState::RulesBattle; ++frame) {
        engine::InjectedInput::SetKey("Return", frame % 2 == 0);
        RunFrames(1);
    }
    engine::InjectedInput::SetKey("Return", false);
    ASSERT_NE(GameMain::State(), MainState::RulesBattle);
    RunFrames(2);

    std::vector<std::vector<int>> plans;
    if (first < 0) {
        plans.push_back({});
    } else {
        plans.push_back({first});
        for (int second = 0; second < lines; ++second) {
            plans.push_back({first, second});
        }
    }
    std::string table;
    if (first < 0) {
        table = fmt::format("\n{} (kind {}), orders", story.name, story.kind);
        for (const int id : orderIds) {
            table += fmt::format(" {}", id);
        }
        table += fmt::format("; {} seeds each\n{:<8}{:>5}{:>6}{:>8}{:>8}{:>8}\n", kSeeds, "lines", "won", "lost",
                             "fewest", "median", "most");
    }
    int longest = 0;
    for (const std::vector<int>& plan : plans) {
        int won = 0;
        int lost = 0;
        std::vector<int> frames;
        for (int seed = 0; seed < kSeeds; ++seed) {
            const test::ArmyFightResult result =
                Fight(story.kind, story.leader, static_cast<std::uint32_t>(1000 + seed * 7919), OrdersOf(plan),
                      kLongestBattle);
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
    table += fmt::format("{:<8}longest {} frames\n", "", longest);
    std::fputs(table.c_str(), stdout);
    if (const char* path = std::getenv("EMBERROAD_ARMY_TABLE"); path != nullptr) {
        std::ofstream(path, std::ios::app) << table;
    }
}

INSTANTIATE_TEST_SUITE_P(ArmyOrdersTable, ArmyOrdersTable,
                         testing::Combine(testing::Range(0, static_cast<int>(kStoryBattles.size())),
                                          testing::Range(-1, kActionPlaces)));

}  // namespace
}  // namespace ember
