// The authored battles played whole through the main loop, headless, a hundred times each: with scripted orders (a
// plan names the line of every order choice and the wait before the next) and with keys pressed at random, each to its
// end in bounded frames, with nothing reported and nothing left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

#include "battle/rules/battle_state.h"
#include "battle/rules/effects/battle_effect.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "effects/panels/battle_side_panel.h"
#include "engine/input/injected_input.h"
#include "engine/platform/random.h"
#include "storage/file_util.h"
#include "support/allocation_counter.h"
#include "support/game_test.h"
#include "support/live_counts.h"

namespace ember {
namespace {

class ArmyBattlePlay : public test::GameTest {
protected:
    /// Plays the battle of that kind with its own side A, choosing the keys of each frame; the frames it took, or -1.
    int Play(const std::function<void(int frame)>& keys, int maxFrames, int kind = kBattleKind) {
        constexpr int kLeaderOfTheKind = -1;
        GameMain::SetState(MainState::Field);
        GameMain::BeginRulesBattle(0, kind, kLeaderOfTheKind);
        if (!RunUntil(MainState::RulesBattle, 120)) {
            return -1;
        }
        for (int frame = 0; frame < maxFrames; ++frame) {
            keys(frame);
            RunFrames(1);
            if (GameMain::State() != MainState::RulesBattle) {
                engine::InjectedInput::SetKey("Return", false);
                engine::InjectedInput::SetKey("Down", false);
                return frame;
            }
        }
        return -1;
    }

    static constexpr int kBattleKind = 5;
    static constexpr int kMaxFrames = 40000;
};

/// How the player's orders are given: by a plan that names the line of every order choice and how long to wait
/// before the next one, or by keys pressed at random.
enum class Orders { Scripted, AtRandom };

/// The authored battles, by the kind that the story asks for each with, how the orders are given, and which quarter
/// of the hundred battles of each runs: the quarters run side by side.
class EveryArmyBattle : public ArmyBattlePlay, public testing::WithParamInterface<std::tuple<int, Orders, int>> {};

TEST_P(EveryArmyBattle, EndsInBoundedFramesAHundredTimesOver) {
    constexpr int kBattles = 25;
    constexpr int kLongestPause = 400;
    const auto [kind, orders, quarter] = GetParam();
    BootIdle();
    // Whole battles: every rule, script and effect runs, and no camera draws what none of them looks at.
    App().SetSceneDrawing(false);
    engine::Random random(static_cast<std::uint32_t>(kind * 8 + (orders == Orders::AtRandom ? 4 : 0) + quarter));
    int pause = 0;
    int plannedLine = -1;
    bool confirmed = false;
    const std::function<void(int)> scripted = [&](int frame) {
        const BattleState& battle = *GameMain::RulesBattle();
        const bool choosing = battle.holdState == BattleState::kHoldChoice;
        const bool press = frame % 2 == 0;
        // A line whose order is spent is refused, and the plan takes another.
        if (!choosing || (press && confirmed)) {
            plannedLine = -1;
            confirmed = false;
        }
        if (choosing && plannedLine < 0) {
            plannedLine = random.Range(0, std::max(battle.windowLineCount, 1) - 1);
        }
        if (choosing) {
            const bool onTheLine = battle.selectedLine == plannedLine;
            engine::InjectedInput::SetKey("Down", press && !onTheLine);
            engine::InjectedInput::SetKey("Return", press && onTheLine);
            if (press && onTheLine) {
                confirmed = true;
                pause = random.Range(0, kLongestPause);
            }
            return;
        }
        engine::InjectedInput::SetKey("Down", false);
        engine::InjectedInput::SetKey("Return", press && pause-- <= 0);
    };
    const std::function<void(int)> atRandom = [&](int) {
        engine::InjectedInput::SetKey("Return", random.Range(0, 3) == 0);
        engine::InjectedInput::SetKey("Down", random.Range(0, 8) == 0);
        engine::InjectedInput::SetKey("Escape", random.Range(0, 40) == 0);
    };
    engine::LiveCounts before;
    for (int battle = 0; battle < kBattles; ++battle) {
        GameMain::Progress()._progressValues[BattleState::kOutcomeValue] = 0;
        pause = 0;
        const int frames = Play(orders == Orders::Scripted ? scripted : atRandom, kMaxFrames, kind);
        engine::InjectedInput::SetKey("Escape", false);
        ASSERT_GE(frames, 0) << "battle " << battle << " ends";
        const int outcome = GameMain::Progress()._progressValues[BattleState::kOutcomeValue];
        ASSERT_NE(outcome, 0) << "battle " << battle << " is won or lost";
        ASSERT_EQ(GameMain::RulesBattle(), nullptr);
        ASSERT_EQ(TakeErrorCount(), 0) << "battle " << battle;
        RunFrames(30);
        if (battle == 0) {
            before = test::LiveCountsBeyondCaches();
        }
    }
    EXPECT_EQ(test::LiveCountsBeyondCaches(), before) << "nothing stays behind battle after battle";
}

// Gravel Pass, the old mill, the reed causeway and the beacon road.
INSTANTIATE_TEST_SUITE_P(ArmyBattlePlay, EveryArmyBattle,
                         testing::Combine(testing::Values(5, 6, 7, 21),
                                          testing::Values(Orders::Scripted, Orders::AtRandom),
                                          testing::Values(0, 1, 2, 3)));

TEST_F(ArmyBattlePlay, InEveryBattleOfTheStoryTheFoeWearsNoneOfOurColoursAndWeWearTheSameInEach) {
    // The palettes that each side's figures are drawn in, once both armies stand on the field.
    struct Colours {
        std::set<int> ours;
        std::set<int> theirs;
    };
    const auto coloursOf = [this](int kind) {
        constexpr int kFinalRegister = 26;
        GameMain::SetState(MainState::Field);
        GameMain::BeginRulesBattle(0, kind, -1);
        Colours colours;
        EXPECT_TRUE(RunUntil(
            [] {
                const BattleState* battle = GameMain::RulesBattle();
                return battle != nullptr && battle->SideOf(RuleSide::A).recordCount > 0 &&
                       battle->SideOf(RuleSide::B).recordCount > 0;
            },
            600))
            << kind;
        BattleState* battle = GameMain::RulesBattle();
        if (battle == nullptr) {
            return colours;
        }
        for (const RuleSide id : {RuleSide::A, RuleSide::B}) {
            const BattleSide& side = battle->SideOf(id);
            for (int index = 0; index < side.recordCount; ++index) {
                const int palette = battle->GetPaletteSlot(side.combatants[static_cast<std::size_t>(index)].graphic);
                (id == RuleSide::A ? colours.ours : colours.theirs).insert(palette);
            }
        }
        // Ended as a script may end it, without the ending's words, once the opening's words are answered.
        for (int frame = 0; frame < 3000 && GameMain::RulesBattle() != nullptr; ++frame) {
            GameMain::RulesBattle()->battleRegisters[kFinalRegister] = 1;
            engine::InjectedInput::SetKey("Return", frame % 2 == 0);
            RunFrames(1);
        }
        engine::InjectedInput::SetKey("Return", false);
        EXPECT_TRUE(RunUntil(MainState::Field, 600)) << kind;
        return colours;
    };
    BootIdle();
    App().SetSceneDrawing(false);
    // Gravel Pass, the reed causeway and the beacon road by night.
    const Colours first = coloursOf(5);
    for (const int kind : {5, 7, 21}) {
        const Colours colours = kind == 5 ? first : coloursOf(kind);
        std::vector<int> shared;
        std::ranges::set_intersection(colours.ours, colours.theirs, std::back_inserter(shared));
        EXPECT_EQ(shared, std::vector<int>{}) << "battle kind " << kind << ": the palettes that both armies wear";
        EXPECT_EQ(colours.ours, first.ours) << "battle kind " << kind;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ArmyBattlePlay, TheArmyStandsInTheHighlightedFormationWhileTheFormationIsChosen) {
    BootIdle();
    App().SetSceneDrawing(false);
    GameMain::SetState(MainState::Field);
    // The reed causeway, led by the party's own commander.
    GameMain::BeginRulesBattle(0, 7, -1);
    ASSERT_TRUE(RunUntil(MainState::RulesBattle, 120));
    const auto battle = [] { return GameMain::RulesBattle(); };
    // Until the prompt waits for the player, with nothing before it in the steps; the words before it are answered.
    const auto untilThePromptWaits = [&] {
        for (int frame = 0; frame < 3000 && battle() != nullptr; ++frame) {
            const auto& steps = battle()->pendingSteps;
            if (!steps.IsEmpty() && steps.Front() == &BattleState::StepPollFormationPrompt) {
                return true;
            }
            engine::InjectedInput::SetKey("Return",
                                          !steps.Contains(&BattleState::StepPollFormationPrompt) && frame % 2 == 0);
            RunFrames(1);
        }
        return false;
    };
    const auto press = [&](const char* key) {
        engine::InjectedInput::SetKey("Return", false);
        engine::InjectedInput::SetKey(key, true);
        RunFrames(1);
        engine::InjectedInput::SetKey(key, false);
        RunFrames(1);
    };
    // Where side A's combatants stand: on the field, or in one of its formations.
    const auto placesIn = [&](const FormationSnapshot& tables) {
        std::vector<std::pair<int, int>> at;
        for (int index = 0; index < battle()->SideOf(RuleSide::A).liveCount; ++index) {
            const CombatantRecord& combatant = tables.combatants[static_cast<std::size_t>(index)];
            at.emplace_back(combatant.x, combatant.y);
        }
        return at;
    };
    const auto places = [&] { return placesIn(battle()->SideOf(RuleSide::A).Tables()); };
    ASSERT_TRUE(untilThePromptWaits());
    ASSERT_EQ(battle()->windowLineCount, 2) << "the commander has two formations to choose from";
    const auto first = placesIn(battle()->formationSnapshot0);
    const auto second = placesIn(battle()->formationSnapshot1);
    ASSERT_NE(first, second);
    EXPECT_EQ(places(), first);

    press("Down");
    ASSERT_TRUE(untilThePromptWaits());
    EXPECT_EQ(battle()->selectedLine, 1);
    EXPECT_EQ(places(), second) << "the second formation stands while it is highlighted";

    press("Up");
    ASSERT_TRUE(untilThePromptWaits());
    EXPECT_EQ(places(), first) << "and walks back";

    // Chosen, the highlighted formation stays where it stands: no further walk, no jump.
    press("Down");
    ASSERT_TRUE(untilThePromptWaits());
    press("Return");
    ASSERT_TRUE(RunUntil([&] { return !battle()->pendingSteps.Contains(&BattleState::StepPollFormationPrompt); }, 60));
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_EQ(places(), second) << "frame " << frame << " after the choice";
        RunFrames(1);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ArmyBattlePlay, TheGroundsPicturesDecodeWhileTheMosaicClosesAndTheBattlesSetUpTakesThemAll) {
    BootIdle();
    GameMain::SetState(MainState::Field);
    const std::size_t pending = FileUtil::PendingDecodeCount();
    GameMain::BeginRulesBattle(0, kBattleKind, 0);
    // The sky, the cursor, the ground's pages and the side panel's frame, bar, badge, sides and countdowns.
    EXPECT_GE(FileUtil::PendingDecodeCount(), pending + 3 + 5 + 2 * BattleSidePanel::kPictures);
    // The battle sets up its screen a few frames in; that frame only takes what decoded meanwhile.
    ASSERT_TRUE(RunUntil([] { return GameMain::RulesBattle() != nullptr && GameMain::RulesBattle()->screen; }, 200));
    EXPECT_EQ(FileUtil::PendingDecodeCount(), pending);
}

TEST_F(ArmyBattlePlay, TheRulesOfAFrameAllocateNothingOnceTheArmiesFight) {
    constexpr int kRoundPhase = 5;
    constexpr int kMutedBit = 0x80;
    BootIdle();
    GameMain::SetState(MainState::Field);
    GameMain::BeginRulesBattle(0, kBattleKind, 0);
    ASSERT_TRUE(RunUntil(MainState::RulesBattle, 120));
    // Confirm answers the words and the prompt until the armies stand and fight.
    for (int frame = 0; frame < 3000; ++frame) {
        const BattleState* battle = GameMain::RulesBattle();
        ASSERT_NE(battle, nullptr);
        if (battle->phase == kRoundPhase && battle->messageSequenceActive == 0 && battle->holdState == 0 &&
            battle->pendingSteps.IsEmpty()) {
            break;
        }
        engine::InjectedInput::SetKey("Return", frame % 2 == 0);
        RunFrames(1);
    }
    engine::InjectedInput::SetKey("Return", false);
    // The sound requests make their players as they go, and an effect that starts is a task of its own: the rules
    // are measured without sounds, over the frames that start no effect. Every other frame is a whole one, in which
    // the effects step and the screen draws; in the others the battle reads its input and steps its panels, whose
    // labels draw their text, and the round runs.
    BattleTables::soundMuteFlags = kMutedBit;
    int allocations = 0;
    int measured = 0;
    for (int frame = 0; frame < 600 && GameMain::RulesBattle() != nullptr; ++frame) {
        BattleState& battle = *GameMain::RulesBattle();
        if (frame % 2 == 1 && battle.phase == kRoundPhase && battle.messageSequenceActive == 0 &&
            battle.messageTextActive == 0 && battle.pendingSteps.IsEmpty()) {
            const int tasks = battle.effectManager->Count();
            const int before = test::AllocationCount();
            battle.PreUpdate();
            battle.UpdateRound();
            if (battle.effectManager->Count() <= tasks) {
                allocations += test::AllocationCount() - before;
                ++measured;
            }
        } else {
            RunFrames(1);
        }
    }
    BattleTables::soundMuteFlags = 0;
    EXPECT_GT(measured, 40);
    EXPECT_EQ(allocations, 0) << "over " << measured << " frames";
}

}  // namespace
}  // namespace ember
