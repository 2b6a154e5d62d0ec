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
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "trade_layout.h"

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

    /// Where a figure's pixels fall within an area, from a frame without it and one with it.
    test::DrawnBox FigureOf(UiIconWidget& icon, const test::DrawnBox& around) {
        return test::ChangedPixels(
            [this, &icon](bool shown) {
                icon.SetVisible(shown);
                RunFrames(1);
                return [this](int x, int y) { return VirtualPixel(x, y); };
            },
            around);
    }
    /// The figure stands inside its panel and keeps clear of the named words.
    void ExpectFigureClear(const MenuScreen& screen, std::string_view iconName, const UiRectWidget& panel,
                           std::initializer_list<std::string_view> words) {
        const auto icon = screen.FindChild<UiIconWidget>(iconName);
        ASSERT_NE(icon, nullptr) << iconName;
        const test::DrawnBox figure = FigureOf(*icon, test::OutlineOf(panel));
        ASSERT_LT(figure.left, figure.right) << iconName << " draws nothing";
        EXPECT_TRUE(test::Within(figure, test::InsideOf(panel))) << iconName << " " << test::Describe(figure);
        for (const std::string_view name : words) {
            const auto label = screen.FindChild<UiLabel>(name);
            ASSERT_NE(label, nullptr) << name;
            const test::DrawnBox box = test::WordsOf(*label);
            EXPECT_FALSE(figure.Overlaps(box, 6))
                << name << " " << test::Describe(box) << " by " << iconName << " " << test::Describe(figure);
        }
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

// The challenge's two panes: the holding at stake and the rival's house. Their words, the house's own among them, stand
// inside their panes and apart, the house's words at the size of the lines above them, and the figures clear of the
// words beside them.
TEST_F(ChallengeScreens, TheChallengesPanesKeepTheirWordsAndFiguresInsideAndApartInBothLanguages) {
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        SCOPED_TRACE(language);
        GameMain::SetLanguage(language);
        ManagementGame::DropState();
        ManagementGame::ResetNewGame(GameMain::Progress());
        ASSERT_GE(DrawAChallenge(), 0);
        auto* screen = Open<ManagementGameScreen98>(TradeScreenId::kChallenge);
        ASSERT_NE(screen, nullptr);
        Shot("challenge_panes");
        const auto stake = screen->FindChild<UiRectWidget>("pic_detail_frame_1");
        const auto house = screen->FindChild<UiRectWidget>("pic_detail_frame_2");
        ASSERT_NE(stake, nullptr);
        ASSERT_NE(house, nullptr);
        test::ExpectWordsInsideAndApart(
            *screen, *stake,
            {"msg_system_none_DetailName", "msg_system_1376_WorthCaption", "msg_system_none_Worth",
             "msg_tradeKind_none_Item1", "msg_system_none_Item1Value_right", "msg_tradeKind_none_Item2",
             "msg_system_none_Item2Value_right"},
            4);
        // The rank's figure and the next caption keep a word's room between them.
        test::ExpectWordsInsideAndApart(
            *screen, *house,
            {"msg_system_none_GroupName", "msg_system_none_Kind", "msg_system_1365_RankCaption",
             "msg_system_none_Rank_right", "msg_system_1373_CountCaption", "msg_system_none_Count_right",
             "msg_system_1371_TotalCaption", "msg_system_none_Total", "msg_tradeStatus_none_Description"},
            12);
        const auto words = screen->FindChild<UiLabel>("msg_tradeStatus_none_Description");
        const auto kind = screen->FindChild<UiLabel>("msg_system_none_Kind");
        ASSERT_NE(words, nullptr);
        ASSERT_NE(kind, nullptr);
        ASSERT_FALSE(words->GetText().empty());
        if (words->MeasureWidth() < words->GetWidth() - 1) {
            EXPECT_GE(words->GetTextScale(), kind->GetTextScale()) << "the house's words are drawn smaller";
        }
        ExpectFigureClear(*screen, "icon_none_Entry", *stake, {"msg_system_none_DetailName"});
        ExpectFigureClear(*screen, "icon_none_Group", *house,
                          {"msg_system_none_GroupName", "msg_system_none_Kind", "msg_system_1365_RankCaption"});
        Manager().CloseCurrentScreen();
        RunFrames(5);
    }
    GameMain::SetLanguage(LanguageSetting::kEnglish);
}

// The holder's figure in the pane of the list of biddings, and the house's in the question before one, keep clear of
// the words beside and below them.
TEST_F(ChallengeScreens, TheBiddingsFiguresKeepClearOfTheirPanesWordsInBothLanguages) {
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        SCOPED_TRACE(language);
        GameMain::SetLanguage(language);
        ManagementGame::DropState();
        ManagementGame::ResetNewGame(GameMain::Progress());
        ASSERT_NE(Open<ManagementGameScreen82>(TradeScreenId::kHubAgain), nullptr);
        PressKey("Down");
        PressKey("Return");
        auto* list = Top<ManagementGameScreen92>(TradeScreenId::kDestinations);
        ASSERT_NE(list, nullptr);
        Shot("bidding_list_figure");
        const auto pane = list->FindChild<UiRectWidget>("pic_detail_frame_1");
        ASSERT_NE(pane, nullptr);
        ExpectFigureClear(*list, "icon_none_Detail", *pane,
                          {"msg_system_none_DetailName", "msg_system_1374_PriceCaption"});
        PressKey("Return");
        auto* question = Top<ManagementGameScreen93>(TradeScreenId::kConfirmMove);
        ASSERT_NE(question, nullptr);
        Shot("bidding_question_figure");
        const auto details = question->FindChild<UiRectWidget>("pic_detail_frame_1");
        ASSERT_NE(details, nullptr);
        ExpectFigureClear(*question, "icon_none_Detail", *details,
                          {"msg_system_none_DetailName", "msg_system_none_Kind", "msg_system_1365_RankCaption"});
        Manager().CloseCurrentScreen();
        RunFrames(5);
    }
    GameMain::SetLanguage(LanguageSetting::kEnglish);
}

}  // namespace
}  // namespace ember
