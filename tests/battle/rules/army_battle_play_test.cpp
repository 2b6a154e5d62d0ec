// The authored battle played whole through the main loop, headless: with scripted orders (a held confirm takes the
// first line of every choice) and at random, to its end in bounded frames, with nothing reported and nothing left.

#include <gtest/gtest.h>

#include "battle/rules/battle_state.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"
#include "engine/platform/random.h"
#include "support/game_test.h"
#include "support/live_counts.h"

namespace ember {
namespace {

class ArmyBattlePlay : public test::GameTest {
protected:
    /// Plays battle kind 5 with the road wardens, choosing the keys of each frame; the frames it took, or -1.
    int Play(const std::function<void(int frame)>& keys, int maxFrames) {
        GameMain::SetState(MainState::Field);
        GameMain::BeginRulesBattle(0, kBattleKind, 0);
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

TEST_F(ArmyBattlePlay, TheFirstBattleEndsInBoundedFramesWithScriptedAndRandomOrders) {
    BootIdle();
    engine::Random random(7);
    const std::function<void(int)> scripted = [](int frame) {
        engine::InjectedInput::SetKey("Return", frame % 2 == 0);
    };
    const std::function<void(int)> atRandom = [&](int) {
        engine::InjectedInput::SetKey("Return", random.Range(0, 3) == 0);
        engine::InjectedInput::SetKey("Down", random.Range(0, 8) == 0);
    };
    engine::LiveCounts before;
    for (const auto* keys : {&scripted, &atRandom, &scripted, &atRandom}) {
        GameMain::Progress()._progressValues[BattleState::kOutcomeValue] = 0;
        const int frames = Play(*keys, kMaxFrames);
        ASSERT_GE(frames, 0) << "the battle ends";
        EXPECT_NE(GameMain::Progress()._progressValues[BattleState::kOutcomeValue], 0) << "won or lost";
        EXPECT_EQ(GameMain::RulesBattle(), nullptr);
        RunFrames(30);
        if (keys == &scripted && before == engine::LiveCounts{}) {
            before = test::LiveCountsBeyondCaches();
        }
    }
    EXPECT_EQ(test::LiveCountsBeyondCaches(), before) << "nothing stays behind battle after battle";
}

}  // namespace
}  // namespace ember
