// The authored battle played whole through the main loop, headless: with scripted orders (a held confirm takes the
// first line of every choice) and at random, to its end in bounded frames, with nothing reported and nothing left.

#include <gtest/gtest.h>

#include "battle/rules/battle_state.h"
#include "battle/rules/effects/battle_effect.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"
#include "engine/platform/random.h"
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

/// The authored battles, by the kind that the story asks for each with.
class EveryArmyBattle : public ArmyBattlePlay, public testing::WithParamInterface<int> {};

TEST_P(EveryArmyBattle, EndsInBoundedFramesWithScriptedAndRandomOrders) {
    // Each run is a whole battle of some thousand frames, drawn: a few of each here, and fewer under the sanitizers.
#ifdef EMBERROAD_SANITIZED
    constexpr int kRunsOfEach = 1;
#else
    constexpr int kRunsOfEach = 3;
#endif
    BootIdle();
    engine::Random random(7 + static_cast<std::uint32_t>(GetParam()));
    const std::function<void(int)> scripted = [](int frame) {
        engine::InjectedInput::SetKey("Return", frame % 2 == 0);
    };
    const std::function<void(int)> atRandom = [&](int) {
        engine::InjectedInput::SetKey("Return", random.Range(0, 3) == 0);
        engine::InjectedInput::SetKey("Down", random.Range(0, 8) == 0);
    };
    engine::LiveCounts before;
    for (int run = 0; run < kRunsOfEach; ++run) {
        for (const auto* keys : {&scripted, &atRandom}) {
            GameMain::Progress()._progressValues[BattleState::kOutcomeValue] = 0;
            const int frames = Play(*keys, kMaxFrames, GetParam());
            ASSERT_GE(frames, 0) << "the battle ends";
            EXPECT_NE(GameMain::Progress()._progressValues[BattleState::kOutcomeValue], 0) << "won or lost";
            EXPECT_EQ(GameMain::RulesBattle(), nullptr);
            EXPECT_EQ(TakeErrorCount(), 0);
            RunFrames(30);
            if (run == 0 && keys == &scripted) {
                before = test::LiveCountsBeyondCaches();
            }
        }
    }
    EXPECT_EQ(test::LiveCountsBeyondCaches(), before) << "nothing stays behind battle after battle";
}

// Gravel Pass, the reed causeway and the beacon road: the battles that a journey meets first.
INSTANTIATE_TEST_SUITE_P(ArmyBattlePlay, EveryArmyBattle, testing::Values(5, 7, 21));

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
    // the effects step and the screen draws; in the others the round alone runs.
    BattleTables::soundMuteFlags = kMutedBit;
    int allocations = 0;
    int measured = 0;
    for (int frame = 0; frame < 600 && GameMain::RulesBattle() != nullptr; ++frame) {
        BattleState& battle = *GameMain::RulesBattle();
        if (frame % 2 == 1 && battle.phase == kRoundPhase && battle.messageSequenceActive == 0 &&
            battle.messageTextActive == 0 && battle.pendingSteps.IsEmpty()) {
            const int tasks = battle.effectManager->Count();
            const int before = test::AllocationCount();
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
