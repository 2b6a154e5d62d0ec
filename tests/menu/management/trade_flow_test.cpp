/*
 * Plays the trading game's menus by keys, from the hub through a bidding to the turn after it, and
 * checks what the screens show and what they write to the progress record and the match. TradeFlow
 * runs over small test tables, and its helpers walk to the list of biddings or on to the board.
 * ShippedLedger runs over the shipped tables and carries one journey through many biddings, with a
 * new boot between them. The tables, the rules' state, the switches and the language are shared,
 * so what a step changes there lasts until it is set again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "../../minigame/management_fixture.h"
#include "core/game_main.h"
#include "core/option_data.h"
#include "core/util/ranges.h"
#include "data/progress/progress_record.h"
#include "engine/graphics/texture.h"
#include "engine/platform/random.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/screens/management/management_screens.h"
#include "menu/screens/management/match_screens.h"
#include "minigame/management_game.h"
#include "minigame/management_game_tables.h"
#include "minigame/match/match_board.h"
#include "minigame/match/match_controller.h"
#include "script/event/event_script_engine.h"
#include "storage/file_util.h"
#include "storage/text_line_tables.h"
#include "support/menu_screen_test.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "trade_layout.h"

namespace ember {
namespace {

/// The trading game's menus over the small tables of the rules' tests.
class TradeFlow : public test::MenuScreenTest {
protected:
    // Some tests call TearDown and SetUp themselves, to begin again for another language or
    // another outcome. This therefore has to give a complete fresh start, and anything a test sets
    // by hand, such as the language or a changed table, has to be set after it.
    void SetUp() override {
        BootWithAnEmptyBag();
        ManagementGameTables::Use(test::MakeManagementTables());
        ManagementGame::DropState();
        ManagementGame::ResetNewGame(GameMain::Progress());
        // The set-up whose tab lists entry 2, which no rival holds, and entry 5, which rival 0 guards.
        ManagementGame::ScenarioIndex = 2;
    }
    // The match, the ranking and the like belong to the rules and not to the fixture, so they
    // would otherwise still be there for the next test.
    void TearDown() override { ManagementGame::DropState(); }

    // Goes from the hub to the list of biddings, its second choice, and gives null when either
    // screen fails to come up. The early return keeps the keys from being pressed on whatever else
    // is on top. The list opens with its cursor on entry 2.
    ManagementGameScreen92* OpenDestinations() {
        auto* hub = Open<ManagementGameScreen82>(TradeScreenId::kHubAgain);
        if (!hub) {
            return nullptr;
        }
        PressKey("Down");
        PressKey("Return");
        return Top<ManagementGameScreen92>(TradeScreenId::kDestinations);
    }
    /// Yes to the bidding for the guarded holding, up to the board offering its commands; null when it never does.
    ManagementGameScreen76* ReachTheBoardsCommands() {
        // Runs the whole way in by keys. The list offers 2 and then 5, so one step down picks the
        // guarded entry; the question opens on no, so one step left picks yes.
        if (!OpenDestinations()) {
            return nullptr;
        }
        PressKey("Down");
        PressKey("Return");
        if (!Top<ManagementGameScreen93>(TradeScreenId::kConfirmMove)) {
            return nullptr;
        }
        PressKey("Left");
        PressKey("Return");
        // The board gets 300 frames to come up and 600 more to play its opening. The pointer is
        // tested before the wait, because the lambda reads through it. A caller that gets a board
        // back can press a command key at once.
        auto* match = Top<ManagementGameScreen76>(TradeScreenId::kMatch, 300);
        const auto commands = [match] { return match->GetMode() == ManagementGameScreen76::Mode::Commands; };
        return match && RunUntil(commands, 600) ? match : nullptr;
    }
};

TEST_F(TradeFlow, YesOnAGuardedHoldingPaysATenthOfItsPriceAndHandsTheBiddingToTheMatch) {
    auto* list = OpenDestinations();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetDestinations(), (std::vector<int>{2, 5}));
    PressKey("Down");
    EXPECT_EQ(list->GetSelectedEntry(), 5);
    PressKey("Return");
    auto* question = Top<ManagementGameScreen93>(TradeScreenId::kConfirmMove);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetEntry(), 5);
    const std::int64_t funds = GameMain::Progress()._funds;
    PressKey("Return");  // The cursor starts on no.
    ASSERT_NE(Top<ManagementGameScreen92>(TradeScreenId::kDestinations), nullptr);
    // Saying no leads back to the list and takes no money; the fee falls due on yes alone.
    EXPECT_EQ(GameMain::Progress()._funds, funds);
    PressKey("Return");
    question = Top<ManagementGameScreen93>(TradeScreenId::kConfirmMove);
    ASSERT_NE(question, nullptr);
    PressKey("Left");
    PressKey("Return");
    // A whole-number division, so a fraction of a coin is dropped: a price of 12,345 would give a
    // fee of 1,234.
    const std::int64_t fee = ManagementGame::GetMemberPrice(5) / 10;
    EXPECT_EQ(GameMain::Progress()._funds, funds - fee);
    EXPECT_EQ(ManagementGame::GetMatchEntry(), 5);
    EXPECT_EQ(ManagementGame::GetRivalIndex(), 0);
    EXPECT_EQ(ManagementGame::GetPlayerOpens(), 0);
    // The bidding is handed over by closing the menu, so it must already be on its way out on the
    // press of yes, with the entry and the rival set by then.
    EXPECT_TRUE(Manager().IsClosing());
}

TEST_F(TradeFlow, TheListAndItsQuestionBothShowTheSetUpsPartnerBesideTheLead) {
    ManagementData tables = test::MakeManagementTables();
    constexpr int kPartnerPicture = 7;
    // The table holds the picture's number plus one, so 8 stands for picture 7. The row changed is
    // the one that the fixture's set-up points at, and the changed copy takes effect only through
    // the call of Use below.
    tables.kinds[static_cast<std::size_t>(ManagementGame::ScenarioIndex)].screenByte = kPartnerPicture + 1;
    ManagementGameTables::Use(tables);
    const auto partner = [](const MenuScreen& screen) {
        const auto icon = screen.FindChild<UiIconWidget>(TradeScreen::kCompanionIcon);
        // A missing icon gives -2, which cannot equal the expected 7, so the check fails with a
        // value to read instead of a crash.
        return icon ? icon->GetGraphic() : -2;
    };
    auto* list = OpenDestinations();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(partner(*list), kPartnerPicture);
    PressKey("Return");
    auto* question = Top<ManagementGameScreen93>(TradeScreenId::kConfirmMove);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(partner(*question), kPartnerPicture);
}

TEST_F(TradeFlow, TheQuestionNamesTheHouseThatAnswersForTheHoldingAndEnglishPutsTheRankAfterItsWord) {
    // A label that is not there gives a text of its own, which shows up plainly in a failed
    // comparison.
    const auto text = [](const MenuScreen& screen, std::string_view name) {
        const auto label = screen.FindChild<UiLabel>(name);
        return label ? label->GetText() : std::string("(no label)");
    };
    const int language = GameMain::Language();
    auto* list = OpenDestinations();
    ASSERT_NE(list, nullptr);
    // The question lays itself out as it opens, in the language of that moment.
    for (const int shown : {LanguageSetting::kJapanese, LanguageSetting::kEnglish}) {
        GameMain::SetLanguage(shown);
        for (const int entry : {2, 5}) {
            ASSERT_EQ(Top<ManagementGameScreen92>(TradeScreenId::kDestinations), list);
            // Escape from the question returns to the list with its cursor kept, so a key is
            // pressed only when the wanted entry is not already selected. The first language
            // starts on 2 and moves down to 5; the second starts on 5 and moves up to 2.
            if (list->GetSelectedEntry() != entry) {
                PressKey(entry == 2 ? "Up" : "Down");
            }
            ASSERT_EQ(list->GetSelectedEntry(), entry);
            PressKey("Return");
            auto* question = Top<ManagementGameScreen93>(TradeScreenId::kConfirmMove);
            ASSERT_NE(question, nullptr);
            ASSERT_EQ(question->GetEntry(), entry);
            // Entry 5 is rival 0's; entry 2 is nobody's and names itself.
            EXPECT_EQ(text(*question, "msg_system_none_Holder"),
                      entry == 5 ? MenuData::GetEntryName(0) : MenuData::GetCategory16Text(2));
            const auto holder = question->FindChild<UiLabel>("msg_system_none_Holder");
            ASSERT_NE(holder, nullptr);
            const std::string rankWord = MessageTable::GetText(MessageCategory::System, 951);
            // In English the two labels trade contents: the one that usually holds the number gets
            // the word and the word's own label gets the number. The name also starts further
            // left, at 69.4 instead of 200. The inequality makes sure that the word is not written
            // twice.
            if (shown == LanguageSetting::kEnglish) {
                EXPECT_FLOAT_EQ(holder->GetLocalPosition().x, 69.4F);
                EXPECT_EQ(text(*question, "msg_system_none_Rank_right"), rankWord);
                EXPECT_NE(text(*question, "msg_system_951_RankUnit"), rankWord) << "the number took the word's place";
            } else {
                EXPECT_FLOAT_EQ(holder->GetLocalPosition().x, 200);
                EXPECT_EQ(text(*question, "msg_system_951_RankUnit"), rankWord);
            }
            PressKey("Escape");
        }
    }
    // The language is a setting of the whole game, so the one found at the start is put back.
    GameMain::SetLanguage(language);
}

/// The pane names a rival by the holding it guards; for another holding that the rival holds, the words after the
/// name say that it holds the one under the cursor, so that the pane does not read as another holding's.
TEST_F(TradeFlow, ThePaneSaysThatTheRivalItNamesHoldsTheHoldingUnderTheCursor) {
    ManagementData tables = test::MakeManagementTables();
    // The link counts rivals from 1, so 1 is rival 0, and 0 would mean that no rival holds the
    // entry. The state asserted below is the rival's number counted from 0.
    tables.entries[2].rivalLink = 1;
    ManagementGameTables::Use(std::move(tables));
    ASSERT_EQ(MenuData::GetEntryState(2, false), 0);
    const int language = GameMain::Language();
    for (const auto& [shown, words] : {std::pair{LanguageSetting::kEnglish, std::string(" holds it")},
                                       std::pair{LanguageSetting::kJapanese, std::string("が所有")}}) {
        GameMain::SetLanguage(shown);
        auto* list = OpenDestinations();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetSelectedEntry(), 2);
        const auto name = list->FindChild<UiLabel>("msg_system_none_DetailName");
        ASSERT_NE(name, nullptr);
        // Entry 2 is under the cursor, but the rival goes by another holding's name, so the
        // expected text is the rival's name with the words joined on, which carry their own
        // leading space in English.
        EXPECT_EQ(name->GetText(), MenuData::GetEntryName(0) + words);
        PressKey("Escape");
        // The next round opens the hub again in the other language, so this list is given time to
        // close first.
        RunFrames(30);
    }
    GameMain::SetLanguage(language);
}

/// The holding that a rival guards and goes by is the seat of its house, not a holding that nobody claims.
TEST_F(TradeFlow, ThePaneNamesTheHoldingThatARivalGuardsAsItsHousesSeat) {
    ASSERT_EQ(MenuData::GetEntryState(5, false), 0);
    // Rival 0 goes by the name of entry 5 itself. That makes this the other case from a holding
    // that the rival merely holds: the name under the cursor and the name of the house are one
    // text, and the words after it have to say so.
    ASSERT_EQ(MenuData::GetEntryName(0), MenuData::GetCategory16Text(5));
    const int language = GameMain::Language();
    for (const auto& [shown, words] : {std::pair{LanguageSetting::kEnglish, std::string(" (its seat)")},
                                       std::pair{LanguageSetting::kJapanese, std::string("（本店）")}}) {
        GameMain::SetLanguage(shown);
        auto* list = OpenDestinations();
        ASSERT_NE(list, nullptr);
        // Entry 5 is the second of the two, below entry 2.
        PressKey("Down");
        ASSERT_EQ(list->GetSelectedEntry(), 5);
        const auto name = list->FindChild<UiLabel>("msg_system_none_DetailName");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetText(), MenuData::GetCategory16Text(5) + words);
        PressKey("Escape");
        RunFrames(30);
    }
    GameMain::SetLanguage(language);
}

TEST_F(TradeFlow, AHoldingThatNoHouseAnswersForIsShownAndBidForAsTheFreeBidding) {
    ManagementData tables = test::MakeManagementTables();
    // With a link of 0 the lookup gives -1, no rival. The same entry with a link of 1 gives rival
    // 0, so this one number decides between the free bidding and one against a house.
    tables.entries[2].rivalLink = 0;
    ManagementGameTables::Use(std::move(tables));
    ASSERT_EQ(MenuData::GetEntryState(2, false), -1);
    auto* list = OpenDestinations();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetSelectedEntry(), 2);
    // The frames here and after the question make both screens update and draw while there is no
    // rival to name, and not just open.
    RunFrames(5);
    PressKey("Return");
    ASSERT_NE(Top<ManagementGameScreen93>(TradeScreenId::kConfirmMove), nullptr);
    RunFrames(5);
    PressKey("Left");
    PressKey("Return");
    EXPECT_EQ(ManagementGame::GetMatchEntry(), 2);
    // The match has to be told expressly that there is no rival; a number left from an earlier
    // bidding would bring a house in.
    EXPECT_EQ(ManagementGame::GetRivalIndex(), ManagementGame::kNoRival);
    EXPECT_TRUE(Manager().IsClosing());
    // None of the steps may have reported an error for want of a rival.
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(TradeFlow, TheBoardsPicturesDecodeWhileTheMenuFadesAndTheMatchsStartTakesThemAll) {
    auto* list = OpenDestinations();
    ASSERT_NE(list, nullptr);
    PressKey("Return");
    ASSERT_NE(Top<ManagementGameScreen93>(TradeScreenId::kConfirmMove), nullptr);
    // Counted before yes is given, since decodes that were already waiting have nothing to do with
    // the board.
    const std::size_t pending = FileUtil::PendingDecodeCount();
    PressKey("Left");
    PressKey("Return");
    // Yes has to queue at least one decode for each of the board's textures at once, while the
    // menu is still on the screen. At least, because the same press may queue others too.
    EXPECT_GE(FileUtil::PendingDecodeCount(), pending + MatchBoard::kTextures.size());
    ASSERT_TRUE(RunUntil([] {
        return GameMain::State() == MainState::ManagementGame && GameMain::Match().GetState() != MatchState::Start;
    }));
    // Back at the count from before: the start of the match has taken what was queued for it, so
    // no decoded picture is left waiting that nobody will fetch.
    EXPECT_EQ(FileUtil::PendingDecodeCount(), pending);
}

// The list of biddings and the question before one: each pane's words stand inside the pane and apart, and the
// question's strip stands clear of the pane above it and of the answers below it.
TEST_F(TradeFlow, TheBiddingsPanesKeepTheirWordsAndFiguresInsideAndApartInBothLanguages) {
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        const std::string_view tag = language == LanguageSetting::kEnglish ? "en" : "ja";
        SCOPED_TRACE(tag);
        // A new start for each language. The language is set after it and before the screens open,
        // because a screen lays itself out as it opens.
        TearDown();
        SetUp();
        GameMain::SetLanguage(language);
        auto* list = OpenDestinations();
        ASSERT_NE(list, nullptr);
        // The holding that a rival guards, whose pane names the house that holds it.
        PressKey("Down");
        // Two frames let the pane take up the entry that the cursor has just reached before it is
        // measured.
        RunFrames(2);
        Screenshot(fmt::format("bidding_list_{}", tag));
        const auto pane = list->FindChild<UiRectWidget>("pic_detail_frame_1");
        ASSERT_NE(pane, nullptr);
        // The words are given by widget name. The list has the captions as well as the figures,
        // since a longer caption in one language is what would run into its figure.
        test::ExpectWordsInsideAndApart(
            *list, *pane,
            {"msg_system_none_DetailName", "msg_system_1374_PriceCaption", "msg_system_none_Price",
             "msg_system_1375_FeeCaption", "msg_system_none_Fee", "msg_system_1376_WorthCaption",
             "msg_system_none_Worth", "msg_tradeKind_none_Item1", "msg_system_none_Item1Value_right",
             "msg_tradeKind_none_Item2", "msg_system_none_Item2Value_right"},
            4);
        PressKey("Return");
        auto* question = Top<ManagementGameScreen93>(TradeScreenId::kConfirmMove);
        ASSERT_NE(question, nullptr);
        RunFrames(2);
        Screenshot(fmt::format("bidding_question_{}", tag));
        const auto details = question->FindChild<UiRectWidget>("pic_detail_frame_1");
        const auto strip = question->FindChild<UiRectWidget>("pic_help_frame");
        ASSERT_NE(details, nullptr);
        ASSERT_NE(strip, nullptr);
        test::ExpectWordsInsideAndApart(
            *question, *details,
            {"msg_system_none_DetailName", "msg_system_none_Kind", "msg_system_none_Holder",
             "msg_system_1365_RankCaption", "msg_system_none_Rank_right", "msg_system_1373_CountCaption",
             "msg_system_none_Count_right", "msg_system_1371_TotalCaption", "msg_system_none_Total",
             "msg_system_1376_WorthCaption", "msg_system_none_Worth", "msg_system_1374_PriceCaption",
             "msg_system_none_Price", "msg_system_1375_FeeCaption", "msg_system_none_Fee",
             "msg_tradeStatus_none_Description"},
            4);
        test::ExpectWordsInsideAndApart(*question, *strip, {"msg_system_none_Message"}, 4);
        // These outlines count downwards, so the pane's bottom plus a gap of 4 may not pass the
        // strip's top. A pane that ends at 300 needs a strip that starts at 304 or lower on the
        // screen.
        EXPECT_LE(test::OutlineOf(*details).bottom + 4, test::OutlineOf(*strip).top)
            << "the fee's strip covers the foot of the pane";
        for (const std::string_view answer : {"msg_system_1252_Yes_center", "msg_system_1253_No_center"}) {
            // The answer's drawn words are measured and not its box, which may reach beyond them.
            const test::DrawnBox words = test::WordsOf(*question->FindChild<UiLabel>(answer));
            EXPECT_LE(test::OutlineOf(*strip).bottom + 4, words.top) << answer << " runs into the fee's strip";
        }
    }
    GameMain::SetLanguage(LanguageSetting::kEnglish);
}

// The ledger's standing and the season's accounts: the rows of figures under them start where the figures above them
// start, each row's parts in order and apart, and every word inside its pane.
TEST_F(TradeFlow, TheFiguresUnderTheStandingAndTheAccountsStartInTheirColumnInBothLanguages) {
    // Each inner list of `rows` is one line on the screen with its parts from left to right. The
    // first part has to start in the column, and each later one after the end of the part before.
    struct Case {
        ScreenId screen;
        std::string_view pane;
        std::vector<std::vector<std::string_view>> rows;
        std::vector<std::string_view> beside;  // words on the rows' right, clear of them
    };
    const std::array kCases{
        Case{TradeScreenId::kHubAgain,
             "pic_detail_frame_2",
             {{"msg_system_none_Rank_right", "msg_system_951_RankUnit"},
              {"msg_system_none_OfferCount_right", "msg_system_1367_OfferUnit"},
              {"msg_system_none_OwnedCount_right", "msg_system_1369_OwnedUnit_center", "msg_system_none_Kinds"}},
             {}},
        Case{TradeScreenId::kTurn,
             "pic_detail_frame_1",
             {{"msg_system_none_Rank_right", "msg_system_none_RankNumber_center"},
              {"msg_system_none_OfferCount_right", "msg_system_1367_OfferUnit"},
              {"msg_system_none_OwnedCount_right", "msg_system_none_Kinds"}},
             {"msg_system_1372_PointsCaption", "msg_system_none_Points_right"}},
    };
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        const std::string_view tag = language == LanguageSetting::kEnglish ? "en" : "ja";
        for (const Case& c : kCases) {
            SCOPED_TRACE(fmt::format("{} {}", tag, static_cast<int>(c.screen)));
            TearDown();
            SetUp();
            GameMain::SetLanguage(language);
            // Set after SetUp, which resets the record and with it the purse, and before the
            // screen opens.
            GameMain::Progress()._funds = 1'234'567;
            ASSERT_TRUE(Open(c.screen));
            RunFrames(2);
            const MenuScreen& screen = *Manager().GetCurrentScreen();
            Screenshot(fmt::format("figure_rows_{}_{}", static_cast<int>(c.screen), tag));
            const auto pane = screen.FindChild<UiRectWidget>(c.pane);
            const auto column = screen.FindChild<UiLabel>("msg_system_none_StatusValue1");
            ASSERT_NE(pane, nullptr);
            ASSERT_NE(column, nullptr);
            // The first figure above the rows sets the column. Its drawn words are measured, so an
            // alignment that moves the text inside its box counts as well.
            const float start = test::WordsOf(*column).left;
            std::vector<std::string_view> all;
            for (const auto& row : c.rows) {
                const auto first = screen.FindChild<UiLabel>(row.front());
                ASSERT_NE(first, nullptr) << row.front();
                // One pixel is allowed either way, since glyphs need not begin exactly at the edge
                // of their text.
                EXPECT_NEAR(test::WordsOf(*first).left, start, 1) << row.front() << " \"" << first->GetText() << "\"";
                // Starts at the column and moves on to the end of each part. If the first part
                // ends at 120, the next may start at 119.5 at the earliest.
                float right = start;
                for (const std::string_view name : row) {
                    const auto label = screen.FindChild<UiLabel>(name);
                    ASSERT_NE(label, nullptr) << name;
                    // A part without text draws nothing. It is passed over without moving `right`,
                    // so the part after it is still compared with the last one that shows words.
                    if (label->GetText().empty()) {
                        continue;
                    }
                    const test::DrawnBox box = test::WordsOf(*label);
                    EXPECT_GE(box.left, right - 0.5F)
                        << name << " \"" << label->GetText() << "\" runs into the part before";
                    right = box.right;
                    all.push_back(name);
                }
            }
            // The words beside the rows have to lie inside the pane too, but they belong to no row
            // and so take no part in the check of order.
            all.insert(all.end(), c.beside.begin(), c.beside.end());
            for (const std::string_view name : all) {
                const auto label = screen.FindChild<UiLabel>(name);
                EXPECT_TRUE(test::Within(test::WordsOf(*label), test::InsideOf(*pane)))
                    << name << " \"" << label->GetText() << "\" " << test::Describe(test::WordsOf(*label));
            }
            // Each of these is held against each part of each row, as their height alone does not
            // say which row they could run into.
            for (const std::string_view name : c.beside) {
                const auto label = screen.FindChild<UiLabel>(name);
                for (const auto& row : c.rows) {
                    for (const std::string_view part : row) {
                        EXPECT_FALSE(
                            test::WordsOf(*label).Overlaps(test::WordsOf(*screen.FindChild<UiLabel>(part)), 8, true))
                            << name << " by " << part;
                    }
                }
            }
        }
    }
    GameMain::SetLanguage(LanguageSetting::kEnglish);
}

TEST_F(TradeFlow, FundsShortOfTheFeeAreRefusedAndFundsEqualToItPass) {
    auto* list = OpenDestinations();
    ASSERT_NE(list, nullptr);
    ProgressRecord& progress = GameMain::Progress();
    // One coin short and then exactly the fee are the two sides of the limit. The purse changes
    // while the list stands open, so the list has to read it on the press and not when it opened.
    progress._funds = ManagementGame::GetEntryFee(2) - 1;
    PressKey("Return");
    // Waits long enough for a question to come up, had the press been accepted.
    RunFrames(10);
    EXPECT_EQ(Manager().GetTopScreenId(), TradeScreenId::kDestinations);
    progress._funds += 1;
    PressKey("Return");
    EXPECT_NE(Top<ManagementGameScreen93>(TradeScreenId::kConfirmMove), nullptr);
}

TEST_F(TradeFlow, ATurnWaitsSixtyOneFramesRunsOnTheNextAndLeadsOnThroughItsNotices) {
    auto* turn = Open<ManagementGameTurnScreen>(TradeScreenId::kTurn);
    ASSERT_NE(turn, nullptr);
    // Read after the screen has opened and before the wait is over, so the rise of one below shows
    // that the turn runs at the end of the wait and not as the screen opens.
    const int turns = GameMain::Progress()._turnCount;
    PressKey("Return");  // Ignored while the season turns.
    // The bound of 80 leaves room beyond the wait itself. The result of the call is not looked at,
    // because the turn counter checked next tells whether the turn ran.
    RunUntil([turn] { return turn->GetState() != ManagementGameTurnScreen::TurnScreenState::Waiting; }, 80);
    EXPECT_EQ(GameMain::Progress()._turnCount, turns + 1);
    // A turn may or may not end in a challenge, and either is accepted. A challenge has a screen
    // of its own and no notices to press through, so the test is done there.
    if (turn->GetState() == ManagementGameTurnScreen::TurnScreenState::Challenged) {
        PressKey("Return");
        EXPECT_NE(Top<ManagementGameScreen98>(TradeScreenId::kChallenge), nullptr);
        return;
    }
    // The number is taken once, because each Return removes a notice; a loop that asked for the
    // size each time would stop about halfway.
    const auto notices = turn->GetNotices().size();
    for (std::size_t notice = 0; notice < notices; ++notice) {
        PressKey("Return");
    }
    EXPECT_TRUE(turn->GetNotices().empty());
    PressKey("Return");
    // Places 1 to 20 are shown the roll first, and a trader further down goes straight to the hub.
    // Place 20 leads to the roll, place 21 to the hub.
    const ScreenId next =
        ManagementGame::GetPlayerRank() > 20 ? TradeScreenId::kHubAgain : TradeScreenId::kRankingAfterTurn;
    EXPECT_TRUE(Reach(next));
}

TEST_F(TradeFlow, AfterAMatchTheTurnOnlyCollectsItsNoticesAndTheLastGoalGivesSixButStageFour) {
    ProgressRecord& progress = GameMain::Progress();
    // Stage 5 is the one whose goal is an empty listing, so the listing is emptied before the
    // screen opens.
    progress._careerStats[0] = 5;
    MenuData::ClearIdList(false);
    const int turns = progress._turnCount;
    auto* turn = Open<ManagementGameTurnScreen>(TradeScreenId::kTurnAfterMatch);
    ASSERT_NE(turn, nullptr);
    Frame();
    EXPECT_EQ(turn->GetState(), ManagementGameTurnScreen::TurnScreenState::Collected);
    // Opened in this way the screen collects at once, without the wait, and the counter stays as
    // it was: the match does not bring a second turn.
    EXPECT_EQ(progress._turnCount, turns);
    // Collecting may itself put new ids on the listing, so the test looks at what is there
    // afterwards. With none left the goal is reached and the stage becomes 4; with some left it
    // stays at 5.
    if (MenuData::GetIdsFromByteList(false).empty()) {
        EXPECT_EQ(progress._careerStats[0], 4);
    } else {
        EXPECT_EQ(progress._careerStats[0], 5);
    }
}

TEST_F(TradeFlow, TheRollAfterATurnOpensOnTheTradersPlaceAndBackLeadsToTheHub) {
    // Builds the ranking directly, without a turn, so that the trader has a place for the roll to
    // open on.
    ManagementGame::UpdateTotalAssets();
    ManagementGame::BuildRankingList();
    ManagementGame::StoreRank();
    auto* roll = Open<ManagementGameScreen89>(TradeScreenId::kRankingAfterTurn);
    ASSERT_NE(roll, nullptr);
    const int rank = ManagementGame::GetPlayerRank();
    ASSERT_GE(rank, 1);
    // Places count from 1 and rows from 0, with three rows to a page. Place 7 is row 6, on page 2,
    // the third one.
    EXPECT_EQ(roll->GetSelectedIndex(), rank - 1);
    EXPECT_EQ(roll->GetPage(), (rank - 1) / 3);
    PressKey("Return");  // Decide does nothing here.
    RunFrames(5);
    EXPECT_EQ(Manager().GetTopScreenId(), TradeScreenId::kRankingAfterTurn);
    PressKey("Escape");
    EXPECT_TRUE(Reach(TradeScreenId::kHubAgain));
}

TEST_F(TradeFlow, ABiddingCallsOnAHoldingThenWithdrawsAndTheTurnFollows) {
    auto* match = ReachTheBoardsCommands();
    ASSERT_NE(match, nullptr);
    using Mode = ManagementGameScreen76::Mode;
    EXPECT_GE(match->GetRowCount(), 1);
    // 46 pixels to a row and 28 for the frame around them: one row gives 74 and three give 166.
    // The 128 and the 100 are a bottom edge and the top edge taken off it.
    EXPECT_EQ(match->GetCommandFrame().GetHeight(), match->GetRowCount() * 46 + 128 - 100);
    PressKey("Return");  // The holdings.
    auto* holdings = Top<MatchListScreen>(TradeScreenId::kHoldings);
    ASSERT_NE(holdings, nullptr);
    ASSERT_FALSE(holdings->GetItems().empty());
    PressKey("Return");
    // The call is made on the press, but the list stays up for a while and then gives way to the
    // board by itself, which is why no further key is pressed here.
    EXPECT_TRUE(holdings->IsWaiting());
    ASSERT_TRUE(Reach(TradeScreenId::kMatch, 300));
    // Being on top again is not enough. The board first plays out what the call brought and takes
    // commands only after that.
    ASSERT_TRUE(RunUntil([match] { return match->GetMode() == Mode::Commands; }, 900));
    // The side buttons say what they do: the view of the board and the question of withdrawing, then back from it.
    const auto picture = [this](int button) {
        // A hidden button gives an empty name, so a picture that is still set on it cannot pass
        // for one that is shown.
        const auto& sprite = Manager().GetCommandPanel().GetButton(button);
        return sprite->IsVisible() && sprite->GetTexture() ? sprite->GetTexture()->GetName() : std::string();
    };
    EXPECT_EQ(picture(0), "cmd_view");
    EXPECT_EQ(picture(2), "cmd_withdraw");
    PressKey("c");  // The board turns to withdrawing.
    ASSERT_EQ(match->GetMode(), Mode::Withdraw);
    // The question has a single row, hence the height for one.
    EXPECT_EQ(match->GetCommandFrame().GetHeight(), 74);
    EXPECT_EQ(picture(0), "cmd_view");
    EXPECT_EQ(picture(2), "cmd_back");
    PressKey("Return");
    ASSERT_TRUE(RunUntil([match] { return match->GetMode() == Mode::Results; }, 600));
    RunFrames(5);
    PressKey("Return");  // A press that was on its way as the result came leaves it standing.
    // Reach runs frames while it waits. The first call therefore spends the 60 frames and the
    // second adds just one more look, for the other screen that could follow.
    EXPECT_FALSE(Reach(TradeScreenId::kTurn, 60) || Reach(TradeScreenId::kTurnAfterMatch, 1));
    EXPECT_EQ(match->GetMode(), Mode::Results);
    PressKey("Return");
    // Either of the two turn screens may come after a match, and this test does not choose between
    // them.
    EXPECT_TRUE(Reach(TradeScreenId::kTurn, 600) || Reach(TradeScreenId::kTurnAfterMatch, 10));
}

TEST_F(TradeFlow, AsTheBoardSlidesEachSidesWordsStayOnItsOwnClothClearOfTheSeam) {
    auto* match = ReachTheBoardsCommands();
    ASSERT_NE(match, nullptr);
    // The whole purse pledged: the piles' difference pulls the board well over to one side.
    PressKey("Down");
    PressKey("Down");
    PressKey("Return");
    ASSERT_TRUE(Reach(TradeScreenId::kPledge, 120));
    // The amounts go round, and the last of them stands for the whole purse, so a single step up
    // from the first chooses it however many there are.
    PressKey("Up");
    PressKey("Return");
    // The rival's cloth lies left of the seam, the trader's right; the names, captions and piles ride with them.
    const std::array<std::pair<const char*, bool>, 6> words{{{"msg_system_none_BoardWords_center", true},
                                                             {"msg_system_1378_RivalCaption", true},
                                                             {"msg_system_none_RivalTotal", true},
                                                             {"msg_system_none_Owner", false},
                                                             {"msg_system_1377_PlayerCaption", false},
                                                             {"msg_system_none_PlayerTotal", false}}};
    // Keeps the greatest distance from the middle, because the checks in the loop would also pass
    // for a board that never moved.
    float farthest = 0;
    // Each frame is looked at, since words could cross the seam for a moment in the middle of a
    // slide and be right again at its end. The loop stops when the board is taken down, or after
    // 900 frames.
    for (int frame = 0; frame < 900 && GameMain::Match().GetBoard().IsBuilt(); ++frame) {
        RunFrames(1);
        const float seam = GameMain::Match().GetBoard().GetX();
        farthest = std::max(farthest, std::abs(seam));
        for (const auto& [name, rivals] : words) {
            const auto label = match->FindChild<UiLabel>(name);
            // Near the screen's edge a side's line stops at it as a whole, over the other cloth.
            if (!label || !label->IsVisible() || label->MeasureWidth() <= 0 || std::abs(seam) > 260) {
                continue;
            }
            // Measured widths are unscaled, so the label's own scale is applied. The position is
            // the middle of the box, and the alignment decides where in it the words begin. In a
            // box 200 wide around 0, words 80 wide start at -100 when aligned left, at 20 when
            // aligned right and at -40 when centred.
            const float width = label->MeasureWidth() * label->GetLocalScale().x;
            const float box = label->GetWidth() * label->GetLocalScale().x;
            const float middle = label->GetLocalPosition().x;
            const float start = label->GetAlignment() == TextAlign::Left    ? middle - box / 2
                                : label->GetAlignment() == TextAlign::Right ? middle + box / 2 - width
                                                                            : middle - width / 2;
            if (rivals) {
                // The seam has a width of its own, half of it on either side of the board's
                // position, and the words must keep off that as well. An assertion ends the test
                // at the first bad frame, where an expectation would repeat itself for each frame
                // after it.
                ASSERT_LE(start + width, seam - MatchBoard::kSeamWidth / 2) << name << " at frame " << frame;
            } else {
                ASSERT_GE(start, seam + MatchBoard::kSeamWidth / 2) << name << " at frame " << frame;
            }
        }
    }
    EXPECT_GT(farthest, 100) << "the board slid";
}

TEST_F(TradeFlow, AtTheBiddingsEndEachPilesLineStaysWholeAtTheEdgeAndTheResultStandsInTheMiddle) {
    using Mode = ManagementGameScreen76::Mode;
    // The extent of the words and not of the box, as two boxes may overlap while their words stand
    // well apart.
    const auto extent = [](const UiLabel& label) {
        const float width = label.MeasureWidth() * label.GetLocalScale().x;
        const float box = label.GetWidth() * label.GetLocalScale().x;
        const float middle = label.GetLocalPosition().x;
        const float start = label.GetAlignment() == TextAlign::Left    ? middle - box / 2
                            : label.GetAlignment() == TextAlign::Right ? middle + box / 2 - width
                                                                       : middle - width / 2;
        return std::pair(start, start + width);
    };
    // A win pushes the rival's cloth off to the left, a withdrawal the trader's off to the right.
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "withdrew");
        // Each outcome needs a bidding of its own, so the second one starts from a fresh game.
        TearDown();
        SetUp();
        auto* match = ReachTheBoardsCommands();
        ASSERT_NE(match, nullptr);
        if (win) {
            // The whole purse pledged against a rival who adds nothing.
            ManagementGame::Switches().rivalDecisions = false;
            PressKey("Down");
            PressKey("Down");
            PressKey("Return");
            ASSERT_TRUE(Reach(TradeScreenId::kPledge, 120));
            PressKey("Up");
            PressKey("Return");
        } else {
            PressKey("c");
            ASSERT_EQ(match->GetMode(), Mode::Withdraw);
            PressKey("Return");
        }
        // A win has to be played to its end, with the rival's part left out but the board's
        // movement in full, so the bound is far longer than a withdrawal would need.
        ASSERT_TRUE(RunUntil([match] { return match->GetMode() == Mode::Results; }, 6000));
        // The switch is shared and would otherwise stay off for the biddings that come after this
        // one.
        ManagementGame::Switches().rivalDecisions = true;
        RunFrames(2);
        Screenshot(win ? "bidding_won" : "bidding_withdrawn");
        EXPECT_EQ(ManagementGame::GetLastMatchWon(), win);
        // The two outcomes end on opposite sides, at the same distance from the middle, so the
        // sign is dropped.
        EXPECT_NEAR(std::abs(GameMain::Match().GetBoard().GetX()), 480, 1) << "the board has reached its end";
        // Each line's words follow one another, and none passes the screen's edge.
        for (const auto& line :
             {std::array<const char*, 3>{"msg_system_1378_RivalCaption", "msg_system_none_RivalTotal"},
              std::array<const char*, 3>{"msg_system_none_Owner", "msg_system_1377_PlayerCaption",
                                         "msg_system_none_PlayerTotal"}}) {
            // The lines are held between -450 and 450 although the board itself has gone out to
            // 480. `before` starts at the left limit and moves to the end of each label, so one
            // comparison checks both the edge and the order of the words.
            float before = -450;
            for (const char* name : line) {
                // The first line has two names in an array of three; the place not filled is a
                // null pointer and is passed over.
                if (name == nullptr) {
                    continue;
                }
                const auto label = match->FindChild<UiLabel>(name);
                ASSERT_NE(label, nullptr) << name;
                const auto [start, end] = extent(*label);
                EXPECT_GE(start, before) << name << " \"" << label->GetText() << "\"";
                EXPECT_LE(end, 450) << name;
                before = end;
            }
        }
        const auto result = match->FindChild<UiLabel>("msg_system_none_BoardWords_center");
        ASSERT_NE(result, nullptr);
        const auto [start, end] = extent(*result);
        // The result keeps to the middle of the screen, at 0, even though the words on the cloths
        // have moved with the board.
        EXPECT_NEAR((start + end) / 2, 0, 1) << result->GetText();
    }
}

TEST_F(TradeFlow, TheHoldingsListSealsWhatChangedHandsAndTakesNoCloseKey) {
    auto* match = ReachTheBoardsCommands();
    ASSERT_NE(match, nullptr);
    const auto& entries = ManagementGame::GetPlayerEntries();
    ASSERT_GE(entries.size(), 2U);
    // The second holding has changed hands; the first has not.
    const int place = ManagementGame::GetPlayerSlot().at(static_cast<std::size_t>(entries[1]));
    ManagementGame::GetPlayerStatus().at(static_cast<std::size_t>(place)) = ManagementGame::kTakenStatus;
    // Reads the mark back by entry and side, to make sure that the right place was written before
    // anything is drawn from it.
    ASSERT_EQ(ManagementGame::GetHoldingStatus(MatchSide::Player, entries[1]), ManagementGame::kTakenStatus);
    PressKey("Return");  // The holdings.
    auto* holdings = Top<MatchListScreen>(TradeScreenId::kHoldings);
    ASSERT_NE(holdings, nullptr);
    // The marks are looked at after a frame, when the list has had a chance to set them.
    RunFrames(1);
    // Marks count from 1 like the rows, so mark 2 belongs to `entries[1]`. A mark that does not
    // exist counts as not shown.
    const auto sealed = [holdings](int row) {
        const auto mark = holdings->FindChildWidget(fmt::format("pic_trade_mark_done_{}", row));
        return mark != nullptr && mark->IsVisible();
    };
    EXPECT_FALSE(sealed(1));
    EXPECT_TRUE(sealed(2));
    // The close key means nothing on a choice list; back takes it back to the board.
    PressKey("c");
    RunFrames(2);
    EXPECT_EQ(Manager().GetTopScreenId(), TradeScreenId::kHoldings);
    // Goes from the row after the last holding to row 10. A seal must follow a holding's status,
    // and a row without a holding has none to follow.
    for (int row = static_cast<int>(entries.size()) + 1; row <= 10; ++row) {
        EXPECT_FALSE(sealed(row)) << "row " << row << " is empty";
    }
}

TEST_F(TradeFlow, AGuildsMembersSealTheMemberThatChangedHandsAndWriteThePurseClearOfItsCaption) {
    // Guild 0 gathers four of the trader's holdings, and the trader has it.
    ManagementData tables = test::MakeManagementTables();
    // Members count from 1 and a 0 is an empty place. The four here are the holdings 0, 1, 3 and
    // 4, which is how the list comes back below, with the empty places dropped.
    tables.groups[0].members = {1, 2, 4, 5, 0, 0, 0, 0, 0};
    ManagementGameTables::Use(std::move(tables));
    GameMain::Progress()._itemFlags[0] = true;
    auto* match = ReachTheBoardsCommands();
    ASSERT_NE(match, nullptr);
    const ManagementGame::List members = ManagementGame::BuildGroupList(MatchSide::Player, 0, false);
    ASSERT_EQ(members, (ManagementGame::List{0, 1, 3, 4}));
    // The second member has changed hands; three still stand, so the guild may still be called on.
    const int place = ManagementGame::GetPlayerSlot().at(static_cast<std::size_t>(members[1]));
    // As for a single holding, the status is written by place and not by entry number.
    ManagementGame::GetPlayerStatus().at(static_cast<std::size_t>(place)) = ManagementGame::kTakenStatus;
    PressKey("Down");
    PressKey("Return");  // The guilds.
    auto* guilds = Top<MatchListScreen>(TradeScreenId::kGuilds);
    ASSERT_NE(guilds, nullptr);
    ASSERT_EQ(guilds->GetChosenGroup(), 0);
    // Both screens write the purse after its caption, clear of it.
    const auto purseStandsClear = [](const MenuScreen& shown) {
        const auto caption = shown.FindChild<UiLabel>("msg_system_1362_MoneyCaption");
        const auto money = shown.FindChild<UiLabel>("msg_system_none_Money");
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(money, nullptr);
        const auto extent = [](const UiLabel& label) {
            const float width = label.MeasureWidth() * label.GetLocalScale().x;
            const float box = label.GetWidth();
            const float middle = label.GetLocalPosition().x;
            const float start = label.GetAlignment() == TextAlign::Left    ? middle - box / 2
                                : label.GetAlignment() == TextAlign::Right ? middle + box / 2 - width
                                                                           : middle - width / 2;
            return std::pair(start, start + width);
        };
        EXPECT_LT(extent(*caption).second, extent(*money).first) << money->GetText();
    };
    // The list of guilds and the page of members are separate screens with labels of the same
    // names, so each is checked while it is on top.
    purseStandsClear(*guilds);
    PressKey("Return");
    auto* screen = Top<ManagementGameScreen79>(TradeScreenId::kGuildMembers, 60);
    ASSERT_NE(screen, nullptr);
    RunFrames(1);
    purseStandsClear(*screen);
    const auto sealed = [screen](int row) {
        const auto mark = screen->FindChildWidget(fmt::format("pic_trade_mark_done_{}", row));
        return mark != nullptr && mark->IsVisible();
    };
    for (int row = 1; row <= 10; ++row) {
        // The one comparison covers both directions: row 2 has to be sealed, and the other nine
        // must not be, whether they hold a standing member or nothing.
        EXPECT_EQ(sealed(row), row == 2) << "row " << row;
    }
}

// The guild's page is a question: it asks whether to call on the whole guild, with its keys in the guide, and the
// question stands inside the panel below the guild's yield.
TEST_F(TradeFlow, TheGuildsPageAsksWhetherToCallAndShowsItsKeysInBothLanguages) {
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        SCOPED_TRACE(language == LanguageSetting::kEnglish ? "English" : "Japanese");
        TearDown();
        SetUp();
        GameMain::SetLanguage(language);
        // The key guide is an option, and its cells are read further down, so it is switched on
        // before any screen is opened.
        GameMain::Options().SetFlag(OptionData::kKeyGuide);
        ManagementData tables = test::MakeManagementTables();
        tables.groups[0].members = {1, 2, 4, 5, 0, 0, 0, 0, 0};
        ManagementGameTables::Use(std::move(tables));
        // Without this flag the trader would not have the guild, and there would be nothing to
        // choose on the list of guilds.
        GameMain::Progress()._itemFlags[0] = true;
        auto* match = ReachTheBoardsCommands();
        ASSERT_NE(match, nullptr);
        PressKey("Down");
        PressKey("Return");
        ASSERT_TRUE(Reach(TradeScreenId::kGuilds));
        PressKey("Return");
        auto* screen = Top<ManagementGameScreen79>(TradeScreenId::kGuildMembers, 60);
        ASSERT_NE(screen, nullptr);
        RunFrames(1);
        Screenshot(fmt::format("guild_question_{}", language == LanguageSetting::kEnglish ? "en" : "ja"));
        const auto question = screen->FindChild<UiLabel>("msg_system_none_Message_center");
        const auto detail = screen->FindChild<UiLabel>("msg_system_none_Detail");
        const auto panel = screen->FindChild<UiRectWidget>("pic_detail_frame_1");
        ASSERT_NE(question, nullptr);
        ASSERT_NE(detail, nullptr);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(question->GetText(), MessageTable::GetText(MessageCategory::System, 1092));
        EXPECT_FALSE(question->GetText().empty());
        EXPECT_TRUE(question->IsVisible());
        const float width = question->MeasureWidth() * question->GetLocalScale().x;
        // The border lies a fortieth of the panel's width in from its edge. A panel 400 wide
        // leaves 200 - 10 = 190 on each side of its middle.
        const float border = panel->GetWidth() / 2 - panel->GetWidth() / 40;
        // How far the question stands off the middle, plus half its width, is how far its outer
        // end reaches. A question 300 wide that stands 20 off the middle reaches 170.
        EXPECT_LE(std::abs(question->GetLocalPosition().x - panel->GetLocalPosition().x) + width / 2, border);
        // Local positions count upwards, unlike the outlines used in the layout tests, so the
        // question's upper edge has to lie under the yield's lower edge. The 1 allows the two
        // boxes to touch.
        EXPECT_LT(question->GetLocalPosition().y + question->GetHeight() / 2,
                  detail->GetLocalPosition().y - detail->GetHeight() / 2 + 1)
            << "the question runs into the yield";
        EXPECT_GT(question->GetLocalPosition().y - question->GetHeight() / 2,
                  panel->GetLocalPosition().y - panel->GetHeight() / 2 + panel->GetHeight() / 40)
            << "the question runs into the panel's border";
        const MenuGridPanel& guide = Manager().GetGuidePanel();
        EXPECT_EQ(guide.GetCellIndex(1), 1) << "the confirm key";
        EXPECT_EQ(guide.GetCellIndex(2), 0) << "the back key";
        // Answers the question. Its label is then used for another text and the confirm key leaves
        // the guide, which shows that the page asks just once and goes back to the board by
        // itself.
        PressKey("Return");
        EXPECT_NE(question->GetText(), MessageTable::GetText(MessageCategory::System, 1092)) << "asked once answered";
        EXPECT_EQ(guide.GetCellIndex(1), MenuGridPanel::kEmptyCell);
        ASSERT_TRUE(Reach(TradeScreenId::kMatch, 300));
    }
    GameMain::SetLanguage(LanguageSetting::kEnglish);
}

// A call whose holdings pay in full brings their worth into the purse and nothing onto the pile: the guild's page
// writes the grown purse within its panel's border, and the board says what came in, not that nothing came of it.
TEST_F(TradeFlow, ACallThatPaysIntoThePurseSaysSoOnThePageAndTheBoardInBothLanguages) {
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        SCOPED_TRACE(language == LanguageSetting::kEnglish ? "English" : "Japanese");
        TearDown();
        SetUp();
        GameMain::SetLanguage(language);
        ManagementData tables = test::MakeManagementTables();
        tables.groups[0].members = {1, 2, 4, 5, 0, 0, 0, 0, 0};
        ManagementGameTables::Use(std::move(tables));
        GameMain::Progress()._itemFlags[0] = true;
        auto* match = ReachTheBoardsCommands();
        ASSERT_NE(match, nullptr);
        // Every member is ripe, so each is all but sure to be paid in full, which leaves fewer than two to pile.
        for (const int member : ManagementGame::BuildGroupList(MatchSide::Player, 0, false)) {
            const int place = ManagementGame::GetPlayerSlot().at(static_cast<std::size_t>(member));
            ManagementGame::GetPlayerStatus().at(static_cast<std::size_t>(place)) = 127;
        }
        // Fixes the draws that follow, so that the call ends in the same way on each run. Should
        // the draws ever be used up in another order, the check that the purse grew names the
        // reason for the failure.
        engine::Random::Shared().Seed(3);
        // A purse whose figure grows by a digit group when the guild pays.
        ManagementGame::SetMatchFunds(999'000);
        const std::int64_t before = ManagementGame::GetMatchFunds();
        PressKey("Down");
        PressKey("Return");
        ASSERT_TRUE(Reach(TradeScreenId::kGuilds));
        PressKey("Return");
        auto* page = Top<ManagementGameScreen79>(TradeScreenId::kGuildMembers, 60);
        ASSERT_NE(page, nullptr);
        PressKey("Return");
        // Read straight after the press: the money is in the purse at once, while the page is
        // still up to show it.
        const std::int64_t grown = ManagementGame::GetMatchFunds() - before;
        ASSERT_GT(grown, 0) << "no member was paid in full";
        const auto panel = page->FindChild<UiRectWidget>("pic_detail_frame_1");
        const auto caption = page->FindChild<UiLabel>("msg_system_1362_MoneyCaption");
        const auto money = page->FindChild<UiLabel>("msg_system_none_Money");
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(money, nullptr);
        Screenshot(fmt::format("guild_paid_{}", language == LanguageSetting::kEnglish ? "en" : "ja"));
        // The page has to write the new total, not the purse it opened with or the gain alone.
        EXPECT_EQ(money->GetText(), MenuData::FormatNumber(before + grown, false));
        EXPECT_LE(test::WordsOf(*money).right, test::InsideOf(*panel).right - 4) << money->GetText();
        // Only the right end moves away from the caption as the figure grows if it is written from
        // its left. A figure that grew the other way would run into the caption, and this would
        // catch it.
        EXPECT_LT(test::WordsOf(*caption).right, test::WordsOf(*money).left) << money->GetText();
        ASSERT_TRUE(Reach(TradeScreenId::kMatch, 300));
        const auto words = match->FindChild<UiLabel>("msg_system_none_PlayerWords_center");
        ASSERT_NE(words, nullptr);
        std::vector<std::string> said;
        // Looks at the words on each frame and keeps a text whenever it differs from the last, so
        // a message that stands for a moment between two others is not missed. The board's return
        // to its commands ends the gathering.
        RunUntil(
            [&] {
                if (said.empty() || said.back() != words->GetText()) {
                    said.push_back(words->GetText());
                }
                return match->GetMode() == ManagementGameScreen76::Mode::Commands;
            },
            900);
        // The message has a gap for the number, which is filled when the text is fetched, so the
        // placeholder is set first. It is formatted by the same function as the figure on the
        // page.
        MessageTable::SetPlaceholder("number", MenuData::FormatNumber(grown, false));
        const std::string told = MessageTable::GetText(MessageCategory::System, 1333);
        EXPECT_TRUE(Contains(said, told)) << told << ": " << fmt::format("{}", fmt::join(said, " / "));
        // The message for a call that came to nothing must not turn up at any point, not even
        // before the right one.
        EXPECT_FALSE(Contains(said, MessageTable::GetText(MessageCategory::System, 1336)))
            << fmt::format("{}", fmt::join(said, " / "));
    }
    GameMain::SetLanguage(LanguageSetting::kEnglish);
}

// A holding called on that pays in full shows the purse it grew, while its page tells what came in.
TEST_F(TradeFlow, AHoldingThatPaysInFullShowsTheGrownPurseOnItsPage) {
    auto* match = ReachTheBoardsCommands();
    ASSERT_NE(match, nullptr);
    // Raises every place that has not changed hands to the highest status used in these tests, so
    // it does not matter which holding the cursor stands on. Places at the taken mark or above it
    // are left alone, because overwriting them would bring a lost holding back.
    for (std::size_t place = 0; place < ManagementGame::GetPlayerStatus().size(); ++place) {
        if (ManagementGame::GetPlayerStatus()[place] < ManagementGame::kTakenStatus) {
            ManagementGame::GetPlayerStatus()[place] = 127;
        }
    }
    engine::Random::Shared().Seed(3);
    const std::int64_t before = ManagementGame::GetMatchFunds();
    PressKey("Return");
    auto* holdings = Top<MatchListScreen>(TradeScreenId::kHoldings);
    ASSERT_NE(holdings, nullptr);
    PressKey("Return");
    ASSERT_TRUE(holdings->IsWaiting());
    // The list is still up and waiting, so the purse it shows can be compared with the match's own
    // at this moment.
    const std::int64_t now = ManagementGame::GetMatchFunds();
    ASSERT_GT(now, before) << "the holding was not paid in full";
    const auto money = holdings->FindChild<UiLabel>("msg_system_none_Money");
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->GetText(), MenuData::FormatNumber(now, false));
}

TEST_F(TradeFlow, TheTradePurseStandsWithinTheBorderOfEveryChoosingPanelInBothLanguages) {
    // The drawn extent of a label's words, from its box, alignment and scale.
    const auto extent = [](const UiLabel& label) {
        const float width = label.MeasureWidth() * label.GetLocalScale().x;
        const float box = label.GetWidth();
        const float middle = label.GetLocalPosition().x;
        const float start = label.GetAlignment() == TextAlign::Left    ? middle - box / 2
                            : label.GetAlignment() == TextAlign::Right ? middle + box / 2 - width
                                                                       : middle - width / 2;
        return std::pair(start, start + width);
    };
    // The panel's border is drawn a fortieth of its width in from its edge; the words keep clear of it.
    const auto purseStandsWithin = [&extent](const MenuScreen& shown, std::string_view where) {
        // Takes the screen as an argument because three different ones are checked. Each uses the
        // same names for its panel, its caption and its figure.
        const auto panel = shown.FindChild<UiRectWidget>("pic_detail_frame_1");
        const auto caption = shown.FindChild<UiLabel>("msg_system_1362_MoneyCaption");
        const auto money = shown.FindChild<UiLabel>("msg_system_none_Money");
        ASSERT_NE(panel, nullptr) << where;
        ASSERT_NE(caption, nullptr) << where;
        ASSERT_NE(money, nullptr) << where;
        // The right border as a position: the panel's middle plus half its width, less a fortieth.
        // A panel 400 wide around 100 has it at 100 + 200 - 10 = 290, so with the gap of 4 the
        // figure may end at 286.
        const float border = panel->GetLocalPosition().x + panel->GetWidth() / 2 - panel->GetWidth() / 40;
        EXPECT_LT(extent(*caption).second, extent(*money).first) << where << ": " << money->GetText();
        EXPECT_LE(extent(*money).second, border - 4) << where << ": " << money->GetText();
        // The last three digits of the purse. They are looked for without the rest, so the check
        // does not depend on how the groups are separated, but it fails when the figure is cut off
        // or is not this purse.
        EXPECT_NE(money->GetText().find("567"), std::string::npos) << where << ": " << money->GetText();
    };
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        SCOPED_TRACE(language == LanguageSetting::kEnglish ? "English" : "Japanese");
        TearDown();
        SetUp();
        GameMain::SetLanguage(language);
        auto* match = ReachTheBoardsCommands();
        ASSERT_NE(match, nullptr);
        // The match has a purse of its own, so it is set once the board is up and before the first
        // of the pages is opened.
        ManagementGame::SetMatchFunds(1'234'567);
        // The board's rows here: the holdings, the guilds and the pledge, one under the other.
        struct Case {
            ScreenId screen;
            std::string_view where;
        };
        // The board keeps its cursor while another screen is open, so one step down before each
        // screen but the first walks through rows 0, 1 and 2.
        bool first = true;
        for (const Case c : {Case{TradeScreenId::kHoldings, "holdings"}, Case{TradeScreenId::kGuilds, "guilds"},
                             Case{TradeScreenId::kPledge, "pledge"}}) {
            if (!first) {
                PressKey("Down");
            }
            first = false;
            PressKey("Return");
            ASSERT_TRUE(Reach(c.screen, 120)) << c.where;
            RunFrames(1);
            Screenshot(fmt::format("trade_purse_{}_{}", c.where, language == LanguageSetting::kEnglish ? "en" : "ja"));
            purseStandsWithin(*Manager().GetCurrentScreen(), c.where);
            PressKey("Escape");
            const auto commands = [match] { return match->GetMode() == ManagementGameScreen76::Mode::Commands; };
            // Both parts are needed: the board may be on top for some frames before it takes
            // commands, and a key pressed in that time would not move the cursor.
            ASSERT_TRUE(Reach(TradeScreenId::kMatch, 120) && RunUntil(commands, 600)) << c.where;
        }
    }
    GameMain::SetLanguage(LanguageSetting::kEnglish);
}

TEST_F(TradeFlow, BackFromTheQuestionOfWithdrawingTheBoardsCursorStandsWhereItStood) {
    auto* match = ReachTheBoardsCommands();
    ASSERT_NE(match, nullptr);
    using Mode = ManagementGameScreen76::Mode;
    // With a single row, Down would leave the cursor on it and the test could not tell a kept
    // cursor from one that was set to 0.
    ASSERT_GE(match->GetRowCount(), 2);
    const int rows = match->GetRowCount();
    PressKey("Down");
    const int chosen = match->GetChosenCommand();
    ASSERT_NE(chosen, 0) << "the cursor left the first row";
    // Two keys lead back, the one that opened the question and the usual back key. The second
    // round starts from the state that the first one restored, so it also shows that going there
    // and back twice changes nothing.
    for (const char* back : {"c", "Escape"}) {
        PressKey("c");
        ASSERT_EQ(match->GetMode(), Mode::Withdraw);
        EXPECT_EQ(match->GetChosenCommand(), 5) << "the question's one row";
        PressKey(back);
        ASSERT_EQ(match->GetMode(), Mode::Commands) << back;
        // The question replaces the rows with its own, so the number of rows has to be restored
        // along with the cursor; a cursor alone could point past the end.
        EXPECT_EQ(match->GetRowCount(), rows);
        EXPECT_EQ(match->GetChosenCommand(), chosen) << back;
    }
}

TEST_F(TradeFlow, TheMenuOverTheBoardHoldsTheMatchAndTheGameKnowsWhileItStands) {
    auto* match = ReachTheBoardsCommands();
    ASSERT_NE(match, nullptr);
    using Mode = ManagementGameScreen76::Mode;
    ASSERT_FALSE(GameMain::Flags().overlayMenuOpen);
    // The same key opens the menu and closes it again. While it stands the match is held, and the
    // flag tells the rest of the game so; both are read at once, with no frame run in between by
    // the test.
    PressKey("Tab");
    EXPECT_EQ(match->GetMode(), Mode::Menu);
    EXPECT_TRUE(match->IsHolding());
    EXPECT_TRUE(GameMain::Flags().overlayMenuOpen);
    PressKey("Tab");
    EXPECT_EQ(match->GetMode(), Mode::Commands) << "the mode from before comes back";
    EXPECT_FALSE(GameMain::Flags().overlayMenuOpen);
}

TEST_F(TradeFlow, TheBiddingGrowingHotterStandsLongEnoughToReadBeforeTheNextLevelsNumberTakesItsPlace) {
    auto* match = ReachTheBoardsCommands();
    ASSERT_NE(match, nullptr);
    // A rival who adds nothing leaves the board's words to the level's cycle alone.
    ManagementGame::Switches().rivalDecisions = false;
    const auto words = match->FindChild<UiLabel>("msg_system_none_BoardWords_center");
    ASSERT_NE(words, nullptr);
    const std::string hotter = MessageTable::GetText(MessageCategory::System, 1087);
    // Taken before the wait, so that the rise of one level below belongs to these words and not to
    // an earlier change.
    const int level = ManagementGame::GetMatchLevel();
    ASSERT_TRUE(RunUntil([&] { return words->GetText() == hotter; }, 700)) << words->GetText();
    Screenshot("bidding_grows_hotter");
    int stood = 0;
    // Counts how many frames the words stay. The limit of 600 ends the loop if they never change,
    // and the upper check then fails. At 60 frames a second two seconds are 120, so 110 to 130
    // allows ten either way.
    while (words->GetText() == hotter && stood < 600) {
        RunFrames(1);
        ++stood;
    }
    EXPECT_GE(stood, 110) << "two seconds, not the match's 21 frames";
    EXPECT_LE(stood, 130);
    EXPECT_EQ(ManagementGame::GetMatchLevel(), level + 1);
    // Read on the very frame that ended the count: the words are followed directly by the new
    // level's number and the holding's name, with no other text between.
    EXPECT_EQ(words->GetText(),
              MenuData::FormatOrdinal(level + 1) + "  " + MenuData::GetCategory16Text(ManagementGame::GetMatchEntry()))
        << "the new level follows the words";
    // Put back for the tests that come after, as the switches do not belong to this screen.
    ManagementGame::Switches().rivalDecisions = true;
}

TEST_F(TradeFlow, WithLessThanOneStepThePledgeOffersOnlyAllOfThePurse) {
    // In the list 0 stands for the whole purse. A purse of 1,999 does not cover one step of 2,000,
    // so it is the only choice.
    EXPECT_EQ(ManagementGameScreen81::BuildAmounts(2000, 1999), (std::vector<std::int64_t>{0}));
    // With 4,500 the steps 2,000 and 4,000 fit and 6,000 does not, and the whole purse follows
    // them as the last choice.
    EXPECT_EQ(ManagementGameScreen81::BuildAmounts(2000, 4500), (std::vector<std::int64_t>{2000, 4000, 0}));
    EXPECT_EQ(ManagementGameScreen81::BuildAmounts(10, 1000).size(), 10U);  // Ten steps leave no room for all.
}

/// The trading game's menus over the shipped tables, on the ledgers that the shipped scripts open.
class ShippedLedger : public test::MenuScreenTest {
protected:
    static constexpr int kMostTries = 40;

    void TearDown() override { test::ResetManagementState(); }

    /// A new journey's ledger, with coin enough for any bidding.
    void StartJourney() {
        // There is no SetUp in this fixture. A test calls this once before anything else, and the
        // other helpers work on the journey it leaves.
        BootWithAnEmptyBag();
        test::UseShippedManagementTables();
        ManagementGame::DropState();
        ManagementGame::ResetNewGame(GameMain::Progress());
        GameMain::Progress()._funds = 1'000'000'000;
        _played = false;
    }
    /// The ledger opened afresh over the journey so far: a match left on its result is not played on.
    void Resume() {
        // The flag is read and cleared in one step, so a second call with no match between does
        // nothing, and screens opened after one another share one boot.
        if (!std::exchange(_played, false)) {
            return;
        }
        // A copy and not a reference, because booting starts the record afresh. The copy is
        // written back after the boot, and the match is dropped, since its result belongs to the
        // bidding before.
        const ProgressRecord journey = GameMain::Progress();
        BootWithAnEmptyBag();
        GameMain::Progress() = journey;
        ManagementGame::DropState();
    }

    /// The set-ups that some script opens the ledger on, by its `StartManagement` lines.
    static std::vector<int> ScriptedLedgers() {
        constexpr std::string_view kOpen = "StartManagement";
        std::vector<int> setUps;
        const EventScriptEngine& events = GameMain::Events();
        for (int row = 0; row < events.RowCount(); ++row) {
            const std::string& command = events.Cell(row, 1);
            if (command.starts_with(kOpen)) {
                // The set-up's number is joined to the command's name: `StartManagement12` gives
                // 12. A command without a number after the name would make stoi throw.
                const int setUp = std::stoi(command.substr(kOpen.size()));
                // Several scripts may open the same ledger. It is kept once, at its first place,
                // so the search for a ledger has a fixed order.
                if (!Contains(setUps, setUp)) {
                    setUps.push_back(setUp);
                }
            }
        }
        return setUps;
    }

    /// The first scripted ledger whose bidding list shows the holding as things stand; -1 when none does.
    static int LedgerShowing(int holding) {
        // Asks the present state each time. A bidding can change what a ledger lists, so a result
        // from before a bidding is not to be used after it.
        for (const int setUp : ScriptedLedgers()) {
            if (Contains(MenuData::GetEntriesForTab(setUp), holding)) {
                return setUp;
            }
        }
        return -1;
    }

    /// From the hub of the ledger on that set-up, by keys: the bidding list, the holding, yes, and the match played
    /// to its result, won at once or withdrawn from.
    void Bid(int setUp, int holding, bool win) {
        Resume();
        // Set after Resume, which boots again, and before the hub opens, since the list of
        // biddings depends on it.
        ManagementGame::ScenarioIndex = setUp;
        auto* hub = Open<ManagementGameScreen82>(TradeScreenId::kHubAgain);
        ASSERT_NE(hub, nullptr);
        // The second of the top choices, the biddings.
        for (int n = 0; n < 8 && hub->GetCursor(hub->GetMode()) != 1; ++n) {
            // Moves towards choice 1 from either side, as the hub need not open on its first
            // choice. The eight tries end the loop if the cursor does not follow, and the
            // assertion after it reports that.
            PressKey(hub->GetCursor(hub->GetMode()) < 1 ? "Down" : "Up");
            RunFrames(2);
        }
        ASSERT_EQ(hub->GetCursor(hub->GetMode()), 1);
        PressKey("Return");
        auto* list = Top<ManagementGameScreen92>(TradeScreenId::kDestinations);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(Contains(list->GetDestinations(), holding));
        // Down runs down a page, and right turns to the next.
        for (std::size_t n = 0; n < list->GetDestinations().size() && list->GetSelectedEntry() != holding; ++n) {
            // When Down leaves the selection as it is, the page has come to its end and Right
            // turns to the next. The number of holdings bounds the loop, so one that cannot be
            // reached fails below instead of hanging.
            const int before = list->GetSelectedEntry();
            PressKey("Down");
            if (list->GetSelectedEntry() == before) {
                PressKey("Right");
            }
        }
        ASSERT_EQ(list->GetSelectedEntry(), holding);
        PressKey("Return");
        ASSERT_NE(Top<ManagementGameScreen93>(TradeScreenId::kConfirmMove), nullptr);
        PressKey("Left");
        PressKey("Return");
        ASSERT_EQ(ManagementGame::GetMatchEntry(), holding);
        // Set as soon as yes has handed the bidding over, before the match is played, so the next
        // helper boots again even if one of the waits below fails and returns early.
        _played = true;
        if (win) {
            // The trader outbids the rival at once: the match's set-up puts the developer's switches back.
            const auto over = [] {
                // Set again on each frame for as long as the match runs. Set once before the
                // start, it would be lost.
                ManagementGame::Switches().win = true;
                return GameMain::Match().GetState() == MatchState::ResultScreen;
            };
            ASSERT_TRUE(RunUntil(over, 20'000));
            return;
        }
        auto* match = Top<ManagementGameScreen76>(TradeScreenId::kMatch, 300);
        ASSERT_NE(match, nullptr);
        ASSERT_TRUE(RunUntil([match] { return match->GetMode() == ManagementGameScreen76::Mode::Commands; }, 900));
        // The first key turns the board to the question of withdrawing and the second confirms it,
        // which needs the commands to be up already.
        PressKey("c");
        PressKey("Return");
        ASSERT_TRUE(RunUntil([] { return GameMain::Match().GetState() == MatchState::ResultScreen; }, 900));
    }

    /// The turn's notices after a match, as the player reads them.
    void CollectNotices() {
        // The match still stands on its result, so this boots again before the turn screen opens.
        // Calling it without a match before is allowed and simply opens the screen.
        Resume();
        auto* turn = Open<ManagementGameTurnScreen>(TradeScreenId::kTurnAfterMatch);
        ASSERT_NE(turn, nullptr);
        // One frame is enough, as this screen collects without waiting.
        Frame();
        ASSERT_EQ(turn->GetState(), ManagementGameTurnScreen::TurnScreenState::Collected);
    }

    /// The story's stage, which the hub takes up as the script opens it.
    void EnterStage(int stage) {
        Resume();
        // The stage goes into the event variable, as a script would leave it. Opening the hub in
        // this way copies it into the career figures, which the assertion checks; the turn later
        // judges the goal by the copy.
        GameMain::Progress()._progressValues[Variable(ManagementGameScreen82::kStageVariable)] = stage;
        ASSERT_NE(Open<ManagementGameScreen82>(TradeScreenId::kHub), nullptr);
        ASSERT_EQ(GameMain::Progress()._careerStats[0], stage);
    }

    bool _played = false;  ///< A match stands on its result.

    static int Variable(std::string_view name) { return GameMain::Events().Tables().IndexOf(name); }
    static int Goal() { return GameMain::Progress()._progressValues[Variable(ManagementGameScreen82::kGoalVariable)]; }
};

TEST_F(ShippedLedger, EveryMoveIsWonByBiddingsOnTheLedgersThatTheScriptsOpen) {
    // The holdings that teach a move without chance, by the rules: a bidding for a rival's own house brings all its
    // holdings. The Stillwater Paper Mill counts in accounts; the Pinecross Vineyard's house brings the Ashford
    // Ironworks (bells), the vineyard (taverns), the Stillwater Sawmill (herbs) and the Pinecross holdings; the Thornby
    // Tannery is holding 65 and its house brings the Guildgate Paper Mill (copper), and its weight lifts the score
    // past 15; then the Crownhill Vineyard.
    struct Case {
        // The holding to win and the moves that have to be learned by then. Others may have come
        // by chance as well, so only the listed ones are looked at.
        int holding;
        std::vector<int> moves;
    };
    const std::array kCases{Case{7, {1}}, Case{45, {6}}, Case{65, {3, 11}}, Case{166, {15}}};
    ProgressRecord& progress = GameMain::Progress();
    StartJourney();
    // One seed for the whole journey, so that the moves that depend on chance come at the same
    // biddings on each run.
    engine::Random::Shared().Seed(1);
    for (const Case& c : kCases) {
        SCOPED_TRACE(fmt::format("holding {}", c.holding));
        // Looked up again for each case, because the biddings won before it have changed what the
        // ledgers list.
        const int setUp = LedgerShowing(c.holding);
        ASSERT_GE(setUp, 0) << "no ledger that a script opens lists the holding";
        Bid(setUp, c.holding, true);
        ASSERT_TRUE(progress._ownedEntries[static_cast<std::size_t>(c.holding)]);
        for (const int move : c.moves) {
            EXPECT_TRUE(progress._moveFlags[static_cast<std::size_t>(move)]) << "move " << move;
        }
    }
    // The moves that chance gives come with later biddings, won or withdrawn from. Move 5 only the developer's panel
    // gives.
    const auto missing = [&progress] {
        // Built anew at each call, so it serves as the loop's condition and as the final check,
        // where an empty list means that nothing is lacking and a failure names the moves.
        std::vector<int> moves;
        for (int move = 0; move < 16; ++move) {
            if (move != 5 && !progress._moveFlags[static_cast<std::size_t>(move)]) {
                moves.push_back(move);
            }
        }
        return moves;
    };
    for (int bidding = 0; bidding < 80 && !missing().empty(); ++bidding) {
        // As long as move 0 is lacking, even numbers are won and odd ones withdrawn from: bidding
        // 0 is won, 1 is not, 2 is won. Once move 0 is there, each of the rest is withdrawn from.
        const bool win = !progress._moveFlags[0] && bidding % 2 == 0;
        // Ends up with the last holding on the last ledger that lists one other than the free
        // entry. If none is left it stays at -1, no ledger is found for it, and the assertion
        // stops the test.
        int holding = -1;
        for (const int setUp : ScriptedLedgers()) {
            for (const int shown : MenuData::GetEntriesForTab(setUp)) {
                if (shown != ManagementGame::kFreeEntry) {
                    holding = shown;
                }
            }
        }
        const int setUp = LedgerShowing(holding);
        ASSERT_GE(setUp, 0);
        Bid(setUp, holding, win);
    }
    EXPECT_EQ(missing(), std::vector<int>{});
}

TEST_F(ShippedLedger, EachStagesGoalIsReachedByBiddingsOnTheLedgersThatTheScriptsOpen) {
    ProgressRecord& progress = GameMain::Progress();
    StartJourney();
    // The first goal is the house's worth, which any bidding's turn counts.
    EnterStage(1);
    Bid(LedgerShowing(7), 7, true);
    CollectNotices();
    // Each goal is a number that the script reads from the variable, and collecting the notices is
    // what writes it. The bidding alone does not.
    EXPECT_EQ(Goal(), 2);
    // The second is the Ashford Coal Pit or the Pinecross Sawmill.
    EnterStage(3);
    const int coalPit = LedgerShowing(20);
    const int sawmill = LedgerShowing(21);
    ASSERT_TRUE(coalPit >= 0 || sawmill >= 0) << "no ledger that a script opens lists either";
    // The second of the two is taken when a ledger lists it, and the first otherwise. Either
    // reaches the goal.
    Bid(sawmill >= 0 ? sawmill : coalPit, sawmill >= 0 ? 21 : 20, true);
    CollectNotices();
    EXPECT_EQ(Goal(), 4);
    // Here the stage moves on to 4 by itself, without the hub being opened for it.
    EXPECT_EQ(progress._careerStats[0], 4);
    // The last is an empty listing. A trader long at it has every trade's share at its height and a score past 20,
    // which some holdings on the listing ask for; each turn may list more, and each is won where a ledger shows it.
    EnterStage(5);
    for (std::uint8_t& share : progress._kindShares) {
        share = 100;
    }
    Bid(LedgerShowing(65), 65, true);
    Bid(LedgerShowing(45), 45, true);
    // The two wins before this are meant to lift the score this far. If they fell short, some
    // listed holdings would never show on a ledger, and the loop would fail for a reason that is
    // harder to see.
    ASSERT_GE(ManagementGame::GetScore(), 20);
    // Notices come first in each round, since collecting them both adds to the listing and finds
    // it empty. The last win is therefore seen in the round after it. Thirty rounds bound the loop
    // should the listing keep filling up.
    for (int turn = 0; turn < 30 && Goal() != 6; ++turn) {
        CollectNotices();
        for (const int listed : MenuData::GetIdsFromByteList(false)) {
            // Searched for each listed holding in turn, because a win in the same round may have
            // changed the ledgers already.
            const int setUp = LedgerShowing(listed);
            ASSERT_GE(setUp, 0) << "no ledger that a script opens lists holding " << listed;
            Bid(setUp, listed, true);
        }
    }
    EXPECT_EQ(Goal(), 6);
    EXPECT_TRUE(MenuData::GetIdsFromByteList(false).empty());
}

}  // namespace
}  // namespace ember
