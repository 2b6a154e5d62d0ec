// What the party shows once a fight is won: the cheer, then each notice of what the fight brought, one at a time.

#include <gtest/gtest.h>

#include <string>

#include "data/battle/game_state.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "sound/sound_player.h"
#include "sound/sound_player_pool.h"
#include "stage_test.h"
#include "text/sources/message_table.h"
#include "text/windows/window_pool.h"

namespace ember::test {
namespace {

constexpr int kNoticeWindow = 0;

class StageClosingTest : public StageTest {
protected:
    StageClosingTest() { Enter(); }

    ~StageClosingTest() override {
        GameState::IntPairs.clear();
        GameState::ScenarioIndexA = -1;
        GameState::ScenarioIndexB = 0;
        GameState::BattleOutcome = BattleResult::Undecided;
    }

    /// One frame of the closing; `confirm` gives the confirm key in it. Notes the sounds that start.
    bool ClosingFrame(bool confirm = false) {
        bool done = false;
        const auto step = [&] { done = Player().UpdateBattleResults(); };
        if (confirm) {
            PressKey("Return", step);
        } else {
            Frame([&] {
                _road.Update();
                Player().Update();
                step();
            });
        }
        for (const auto& player : AudioManager::SePool()->Players()) {
            heard += "," + player->Name();
        }
        return done;
    }

    static std::string Sound(int number) { return SoundNames::SeFullName(AudioManager::MakeSoundName(0, number)); }

    std::string heard;
};

TEST_F(StageClosingTest, AfterAVictoryEachNoticeWaitsForItsConfirmAndTheLastOneEndsTheClosing) {
    constexpr int kPurse = 37;
    GameState::BattleOutcome = BattleResult::Victory;
    // The first member grows in Health, the foes left an item, and the purse gains points.
    GameState::IntPairs = {{0, 0}};
    GameState::ScenarioIndexA = 2;
    GameState::ScenarioIndexB = kPurse;
    const std::string item = MessageTable::GetText(MessageCategory::Item, GameState::ScenarioIndexA + 1);

    // The cheer and the jump, then the growth over the member, with its sound.
    int frames = 0;
    while (frames < 400 && WindowPool::GetShownText(kNoticeWindow).empty()) {
        ASSERT_FALSE(ClosingFrame());
        ++frames;
    }
    ASSERT_FALSE(WindowPool::GetShownText(kNoticeWindow).empty()) << "no growth was shown";
    EXPECT_NE(heard.find(Sound(166)), std::string::npos);

    struct Notice {
        const char* what;
        std::string part;
    };
    const std::vector<Notice> notices{{"the item", item}, {"the points", std::to_string(kPurse)}};
    for (const Notice& notice : notices) {
        const std::string before = WindowPool::GetShownText(kNoticeWindow);
        for (int frame = 0; frame < 60; ++frame) {
            ASSERT_FALSE(ClosingFrame());
        }
        EXPECT_EQ(WindowPool::GetShownText(kNoticeWindow), before) << "a notice stays until it is confirmed";
        heard.clear();
        ASSERT_FALSE(ClosingFrame(true));
        for (int frame = 0; frame < 10 && WindowPool::GetShownText(kNoticeWindow).empty(); ++frame) {
            ASSERT_FALSE(ClosingFrame());
        }
        const std::string shown = WindowPool::GetShownText(kNoticeWindow);
        EXPECT_NE(shown.find(notice.part), std::string::npos) << notice.what << ": " << shown;
        EXPECT_NE(heard.find(Sound(5)), std::string::npos) << notice.what;
    }
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_FALSE(ClosingFrame()) << "the last notice waits too";
    }
    bool done = ClosingFrame(true);
    for (int frame = 0; frame < 3 && !done; ++frame) {
        done = ClosingFrame();
    }
    EXPECT_TRUE(done) << "its confirm ends the closing";
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
