#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string_view>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/platform/random.h"
#include "menu/menu_data.h"
#include "menu/screens/management/management_screens.h"
#include "minigame/management_game.h"
#include "support/menu_screen_test.h"

namespace ember {
namespace {

/// A rival's challenge and the turn after its bidding, over the shipped tables: the rival that guards the trader's
/// own holding comes for it.
class ChallengeScreens : public test::MenuScreenTest {
protected:
    void SetUp() override {
        BootWithAnEmptyBag();
        ManagementGame::DropState();
        ManagementGame::ResetNewGame(GameMain::Progress());
    }
    void TearDown() override { ManagementGame::DropState(); }

    /// Owns the first holding that a rival row answers for and comes for, and draws until that rival challenges.
    static int DrawAChallenge() {
        engine::Random::Shared().Seed(3);
        ProgressRecord& progress = GameMain::Progress();
        for (int entry = 0; entry < ManagementGame::kEntrySlots; ++entry) {
            const int rival = MenuData::GetEntryState(entry, true);
            if (rival < 0 || rival >= 20 || progress._ownedEntries[entry]) {
                continue;
            }
            progress._ownedEntries[entry] = true;
            for (int n = 0; n < 50; ++n) {
                ManagementGame::DrawChallenge();
                if (ManagementGame::GetChallengedEntry() == entry) {
                    return entry;
                }
            }
            progress._ownedEntries[entry] = false;
        }
        return -1;
    }

    void Shot(std::string_view name) {
        RunFrames(30);
        Screenshot(fmt::format("trade_{}_{}", name, GameMain::Language() == LanguageSetting::kEnglish ? "en" : "ja"));
    }
};

TEST_F(ChallengeScreens, AChallengePutsTheHoldingAtStakeAsItOpensInBothLanguages) {
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        SCOPED_TRACE(language);
        GameMain::SetLanguage(language);
        ManagementGame::DropState();
        ManagementGame::ResetNewGame(GameMain::Progress());
        const int entry = DrawAChallenge();
        ASSERT_GE(entry, 0);
        ASSERT_TRUE(GameMain::Progress()._ownedEntries[entry]);
        ASSERT_NE(Open<ManagementGameScreen98>(TradeScreenId::kChallenge), nullptr);
        // The holding is the stake of the bidding that follows: it is no longer the trader's until it is won back.
        EXPECT_FALSE(GameMain::Progress()._ownedEntries[entry]);
        Shot("challenge");
        Manager().CloseCurrentScreen();
        RunFrames(5);
        auto* turn = Open<ManagementGameTurnScreen>(TradeScreenId::kTurnAfterMatch);
        ASSERT_NE(turn, nullptr);
        Shot("turn_after_match");
        Manager().CloseCurrentScreen();
        RunFrames(5);
    }
}

}  // namespace
}  // namespace ember
