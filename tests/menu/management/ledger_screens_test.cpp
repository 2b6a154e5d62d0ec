/*
 * Opens the ledger's list and detail pages over the small test tables and checks their cursors,
 * texts, pictures and layout. Each test begins on a new game with an empty bag, changes the
 * progress record, the id lists or the scenario index where it needs another case, and then opens
 * the page, which is read through its widgets. Several tests open one page after another, and
 * close each with Escape and some frames before the next. The rules' state outlives a screen, so
 * the fixture drops it on both sides of a test.
 */
#include "menu/screens/management/ledger_screens.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "../../minigame/management_fixture.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/graphics/texture.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/management/management_screens.h"
#include "minigame/management_game.h"
#include "minigame/management_game_tables.h"
#include "render/sprites/character_sprite.h"
#include "support/menu_screen_test.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

class Ledger : public test::MenuScreenTest {
protected:
    // The test tables go in before the state is dropped and the new game is set, so that the new
    // game is built over them and not over whatever tables were in use before.
    void SetUp() override {
        BootWithAnEmptyBag();
        ManagementGameTables::Use(test::MakeManagementTables());
        ManagementGame::DropState();
        ManagementGame::ResetNewGame(GameMain::Progress());
    }
    void TearDown() override { ManagementGame::DropState(); }
};

TEST_F(Ledger, PagingThroughTheHoldingsAndGoingBackLeavesTheListOnTheLastShown) {
    auto* list = Open<ManagementGameScreen84>(TradeScreenId::kOwned);
    ASSERT_NE(list, nullptr);
    // What a new game owns here, as entry numbers counted from 0. Entry 2 is not among them, so a
    // position in the list and an entry number part ways from the third row on: position 2 is
    // entry 3.
    ASSERT_EQ(list->GetItems(), (std::vector<int>{0, 1, 3, 4}));
    PressKey("Return");
    auto* detail = Top<ManagementGameScreen85>(TradeScreenId::kOwnedDetail);
    ASSERT_NE(detail, nullptr);
    PressKey("Left");  // Round from the first to the last.
    EXPECT_EQ(detail->GetPosition(), 3);
    // From position 3 the first press goes round to 0 and the second on to 1.
    PressKey("Right");
    PressKey("Right");
    EXPECT_EQ(detail->GetPosition(), 1);
    // The arrows beside the page number turn the holdings too, at (600, 370) and (360, 370) on the screen.
    Click(600, 370);
    EXPECT_EQ(detail->GetPosition(), 2);
    // Two clicks on the left arrow step from 2 over 1 to 0.
    Click(360, 370);
    Click(360, 370);
    EXPECT_EQ(detail->GetPosition(), 0);
    Click(600, 370);
    EXPECT_EQ(detail->GetPosition(), 1);
    // Going back has to bring up the same list object, not a new one, with its cursor moved from
    // row 0, where the page was opened, to position 1, the holding shown last.
    PressKey("Escape");
    ASSERT_EQ(Top<ManagementGameScreen84>(TradeScreenId::kOwned), list);
    EXPECT_EQ(list->get_SelectedIndex(), 1);
    EXPECT_EQ(list->GetCursor(), 1);
}

/// A holding's yield, the share of its value that it brings in, is one figure on the list of holdings and on the page
/// of one holding, and goes by one word on both: beside a price the list's "worth" read as what the holding was worth.
TEST_F(Ledger, TheListOfHoldingsAndAHoldingsPageNameItsYieldAlike) {
    const std::string yield = MessageTable::GetText(MessageCategory::System, 1376);
    // With an empty text the caption checks below would also pass for labels that show nothing.
    ASSERT_FALSE(yield.empty());
    auto* list = Open<ManagementGameScreen84>(TradeScreenId::kOwned);
    ASSERT_NE(list, nullptr);
    const auto listed = list->FindChild<UiLabel>("msg_system_none_Row1Value_right");
    const auto listCaption = list->FindChild<UiLabel>("msg_system_1376_Caption1");
    ASSERT_NE(listed, nullptr);
    ASSERT_NE(listCaption, nullptr);
    EXPECT_TRUE(listCaption->IsVisible());
    EXPECT_EQ(listCaption->GetText(), yield);
    PressKey("Return");
    auto* detail = Top<ManagementGameScreen85>(TradeScreenId::kOwnedDetail);
    ASSERT_NE(detail, nullptr);
    const auto shown = detail->FindChild<UiLabel>("msg_system_none_Worth");
    const auto detailCaption = detail->FindChild<UiLabel>("msg_system_1376_WorthCaption");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(detailCaption, nullptr);
    // The list's first row is the holding that Return opened, so the two labels have to hold the
    // same string, down to its format.
    EXPECT_EQ(shown->GetText(), listed->GetText()) << "the same figure";
    EXPECT_EQ(detailCaption->GetText(), yield);
}

TEST_F(Ledger, TheCompanionChosenIsTheFigureItsCellShowedAndAnEmptyChoiceChangesNothing) {
    ProgressRecord& progress = GameMain::Progress();
    ManagementGame::ScenarioIndex = 0;  // Its kind row offers the figures 3 and 7, shown as 2 and 6.
    auto* choice = Open<ManagementGameScreen95>(TradeScreenId::kCompanion);
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->GetItems(), (std::vector<int>{3, 7}));
    for (const std::string_view cell : {"icon_none_Cell1", "icon_none_Cell2"}) {
        EXPECT_EQ(choice->FindChild<UiIconWidget>(cell)->GetSprite()->_facing, Facing::kDown) << cell;
    }
    // The cursor starts on the first cell, so one step right chooses the figure 7. What is stored
    // is one less, 6, which is also the number the cell shows.
    PressKey("Right");
    PressKey("Return");
    EXPECT_EQ(progress._careerStats[3], 6);
    ManagementGame::ScenarioIndex = 40;  // No such row: nothing on offer.
    // A value other than the 6 stored above, so that a write by the empty page would be seen.
    progress._careerStats[3] = 5;
    choice = Open<ManagementGameScreen95>(TradeScreenId::kCompanion);
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->GetItems().empty());
    PressKey("Return");
    // Gives a change of screen time to happen, had Return started one.
    RunFrames(5);
    EXPECT_EQ(Manager().GetTopScreenId(), TradeScreenId::kCompanion);
    EXPECT_EQ(progress._careerStats[3], 5);
}

TEST_F(Ledger, APageWithNothingToListShowsNothingAndIgnoresDecide) {
    // Nothing owned, no guild, and a set-up that offers no bidding.
    ProgressRecord& progress = GameMain::Progress();
    progress._ownedEntries = {};
    progress._itemFlags = {};
    ManagementGame::ScenarioIndex = 40;
    // The page of holdings and the page of guilds draw on these two lists; if either still held
    // something, Return would have a choice to act on and the loop would test another case.
    ASSERT_TRUE(MenuData::GetOwnedIndices().empty());
    ASSERT_TRUE(MenuData::GetFlaggedGroups().empty());
    const std::int64_t funds = progress._funds;
    for (const ScreenId page : {TradeScreenId::kOwned, TradeScreenId::kOwnedDetail, TradeScreenId::kGroups,
                                TradeScreenId::kGroupDetail, TradeScreenId::kDestinations}) {
        SCOPED_TRACE(static_cast<int>(page));
        ASSERT_TRUE(Open(page));
        PressKey("Return");
        RunFrames(10);
        EXPECT_EQ(Manager().GetTopScreenId(), page);
        EXPECT_EQ(progress._funds, funds);
        PressKey("Escape");
        // Lets the page finish closing before the next one is opened over the same menu.
        RunFrames(30);
    }
    // Having nothing to show must not be reported as an error by a page either.
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// The holdings, the partners, the lists of offers and the companions wear the ledger's own ornament under their
/// frames; the guilds, the ploys and the trades the lists' usual one.
TEST_F(Ledger, EachListWearsItsOwnOrnamentUnderTheFrame) {
    struct Case {
        ScreenId screen;
        std::string_view footer;
    };
    for (const Case c :
         {Case{TradeScreenId::kOwned, "trade_footer_a"}, Case{TradeScreenId::kPartners, "trade_footer_a"},
          Case{TradeScreenId::kOfferLists, "trade_footer_a"}, Case{TradeScreenId::kCompanion, "trade_footer_a"},
          Case{TradeScreenId::kGroups, "trade_footer_b"}, Case{TradeScreenId::kMoves, "trade_footer_b"},
          Case{TradeScreenId::kKinds, "trade_footer_b"}}) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        ASSERT_TRUE(Open(c.screen));
        const MenuScreen* screen = Manager().GetCurrentScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_NE(screen->FindChildWidget(c.footer), nullptr);
        // The other ornament is looked for as well, so that a screen which wears both fails, not
        // only one which wears the wrong one.
        EXPECT_EQ(screen->FindChildWidget(c.footer == "trade_footer_a" ? "trade_footer_b" : "trade_footer_a"), nullptr);
        PressKey("Escape");
        RunFrames(30);
    }
}

TEST_F(Ledger, TheListsSwitchOnlyWhenBothHoldEntries) {
    // The flag picks one of two id lists: true is the fresh offers, false the listings. Both are
    // emptied so that only the ids merged below count.
    MenuData::ClearIdList(false);
    MenuData::ClearIdList(true);
    MenuData::MergeIdLists({5}, true);
    auto* lists = Open<ManagementGameScreen94>(TradeScreenId::kOfferLists);
    ASSERT_NE(lists, nullptr);
    EXPECT_FALSE(lists->IsShowingListings());  // Only the fresh offers hold any.
    const MenuCommandPanel& panel = Manager().GetCommandPanel();
    EXPECT_FALSE(panel.GetButton(1)->IsVisible()) << "no switch while there is nothing to switch to";
    PressKey("Return");
    EXPECT_FALSE(lists->IsShowingListings());
    PressKey("Escape");
    // Now the listings hold two ids and the fresh offers still hold one. With both filled, the
    // page opens on the listings.
    MenuData::MergeIdLists({2, 6}, false);
    lists = Open<ManagementGameScreen94>(TradeScreenId::kOfferLists);
    ASSERT_NE(lists, nullptr);
    EXPECT_TRUE(lists->IsShowingListings());
    EXPECT_EQ(lists->GetCount(), 2);
    PressKey("Return");
    EXPECT_TRUE(lists->IsShowingListings()) << "the confirm key chooses nothing here";
    // Two switches, to the fresh offers and back, so the page ends where it began. The button is
    // checked before each press, which shows that it stays on either list.
    for (int list = 0; list < 2; ++list) {
        ASSERT_TRUE(panel.GetButton(1)->IsVisible());
        ASSERT_TRUE(panel.GetButton(1)->GetTexture());
        EXPECT_EQ(panel.GetButton(1)->GetTexture()->GetName(), "cmd_switch") << "neither Arrange nor Forget";
        PressKey("V");
    }
    EXPECT_TRUE(lists->IsShowingListings()) << "and back again";
    // Gives an empty name when the sprite or its texture is absent, so the checks fail with a
    // message instead of reading through a null pointer.
    const auto mark = [lists] {
        const auto sprite = lists->FindChild<UiSprite>("pic_trade_mark_new_1");
        return sprite && sprite->GetTexture() ? sprite->GetTexture()->GetName() : std::string();
    };
    EXPECT_NE(mark().find("trade_mark_listed"), std::string::npos) << mark();
    PressKey("V");
    EXPECT_FALSE(lists->IsShowingListings());
    EXPECT_EQ(lists->GetCount(), 1);
    EXPECT_NE(mark().find("trade_mark_new"), std::string::npos) << "each list its own mark: " << mark();
}

TEST_F(Ledger, ASwitchOfTheOfferListsChangesTheListAndLeavesThePageAsItIs) {
    MenuData::ClearIdList(false);
    MenuData::ClearIdList(true);
    std::vector<int> listings;
    // Eleven listings need a second page and the one fresh offer does not, so the next-page button
    // tells the two lists apart.
    for (int entry = 1; entry <= 11; ++entry) {
        listings.push_back(entry);
    }
    MenuData::MergeIdLists(listings, false);
    MenuData::MergeIdLists({5}, true);
    auto* lists = Open<ManagementGameScreen94>(TradeScreenId::kOfferLists);
    ASSERT_NE(lists, nullptr);
    // Counts the root's own children by name: if a switch laid the page out again without taking
    // the old widgets away, a second ornament would turn up here.
    const auto footers = [lists] {
        return std::ranges::count_if(lists->GetRoot()->GetChildren(),
                                     [](const auto& child) { return child->GetName() == "trade_footer_a"; });
    };
    const auto paged = [lists] {
        const auto next = lists->FindChildWidget(MenuScreen::kNextPageButton);
        return next && next->IsVisible();
    };
    ASSERT_EQ(footers(), 1);
    EXPECT_TRUE(paged());
    struct Step {
        bool listings;
        bool paged;
    };
    // The page opens on the listings, so the switches lead to the fresh offers, back to the
    // listings and to the fresh offers again. The third step repeats the first, to show that a
    // return leaves nothing behind.
    for (const Step step : {Step{false, false}, Step{true, true}, Step{false, false}}) {
        PressKey("V");
        ASSERT_EQ(lists->IsShowingListings(), step.listings);
        EXPECT_EQ(footers(), 1) << "one ornament under the frame, however often the lists change";
        EXPECT_EQ(paged(), step.paged);
    }
}

TEST_F(Ledger, TheOfferListsRowsAreNoChoicesAndTheKeysTurnItsPagesRound) {
    MenuData::ClearIdList(false);
    MenuData::ClearIdList(true);
    std::vector<int> offers;
    for (int entry = 1; entry <= 11; ++entry) {
        offers.push_back(entry);
    }
    MenuData::MergeIdLists(offers, false);
    auto* lists = Open<ManagementGameScreen94>(TradeScreenId::kOfferLists);
    ASSERT_NE(lists, nullptr);
    ASSERT_EQ(lists->GetCount(), 11);
    PressKey("Down");
    EXPECT_EQ(lists->GetCursor(), 0) << "no cursor walks the rows";
    EXPECT_EQ(lists->GetPage(), 0);
    struct Step {
        const char* key;
        int page;
    };
    // Eleven offers make two pages, 0 and 1. Right goes from 0 to 1 and then round to 0; left goes
    // from 0 round to 1 and then back to 0.
    for (const Step step : {Step{"Right", 1}, Step{"Right", 0}, Step{"Left", 1}, Step{"Left", 0}}) {
        PressKey(step.key);
        EXPECT_EQ(lists->GetPage(), step.page) << step.key;
    }
    // Nor does a click: the second row stands at (680, 144) on the screen.
    Click(680, 144);
    RunFrames(2);
    EXPECT_FALSE(Manager().GetSlotPanel().IsSlotActive(0)) << "no pointer comes onto a row";
    EXPECT_EQ(lists->GetPage(), 0);
}

/// A figure follows its caption: the caption takes the figure's left edge and the figure, written from its left,
/// starts at the caption's right edge, on every page that shows one.
TEST_F(Ledger, EachFigureStartsWhereItsCaptionEnds) {
    // The first guild and the first ploy are granted, so that the pages of guilds and ploys have
    // an entry whose figures they can show.
    GameMain::Progress()._itemFlags[0] = true;
    GameMain::Progress()._moveFlags[0] = true;
    struct Case {
        ScreenId screen;
        std::string_view caption;
        std::string_view figure;
    };
    for (const Case c : {Case{TradeScreenId::kOwned, "msg_system_1376_Caption1", "msg_system_none_Row1Value_right"},
                         Case{TradeScreenId::kOwned, "msg_system_1383_IncomeCaption", "msg_system_none_Income"},
                         Case{TradeScreenId::kOwnedDetail, "msg_system_1376_WorthCaption", "msg_system_none_Worth"},
                         Case{TradeScreenId::kOwnedDetail, "msg_system_1384_ValueCaption", "msg_system_none_Value"},
                         Case{TradeScreenId::kOwnedDetail, "msg_system_1383_IncomeCaption", "msg_system_none_Income"},
                         Case{TradeScreenId::kGroups, "msg_system_1383_IncomeCaption", "msg_system_none_Income"},
                         Case{TradeScreenId::kGroupDetail, "msg_system_1383_IncomeCaption", "msg_system_none_Income"},
                         Case{TradeScreenId::kMoves, "msg_system_1374_PriceCaption", "msg_system_none_Value"}}) {
        SCOPED_TRACE(c.figure);
        SCOPED_TRACE(static_cast<int>(c.screen));
        ASSERT_TRUE(Open(c.screen));
        const MenuScreen* screen = Manager().GetCurrentScreen();
        ASSERT_NE(screen, nullptr);
        const auto caption = screen->FindChild<UiLabel>(c.caption);
        const auto figure = screen->FindChild<UiLabel>(c.figure);
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(figure, nullptr);
        // A widget's position is its middle, so half its width leads to either edge. A caption at
        // 100 that is 40 wide ends at 120, and a figure 60 wide that follows it has to stand at
        // 150.
        const float captionRight = caption->GetLocalPosition().x + caption->GetWidth() / 2;
        const float figureLeft = figure->GetLocalPosition().x - figure->GetWidth() / 2;
        EXPECT_NEAR(captionRight, figureLeft, 0.01F);
        PressKey("Escape");
        RunFrames(30);
    }
}

/// The guild seals of a holding fill its row from the right; holding 1 is in one guild, holding 4 in none.
TEST_F(Ledger, AHoldingsGuildSealsFillItsRowFromTheRight) {
    GameMain::Progress()._itemFlags[0] = true;
    auto* list = Open<ManagementGameScreen84>(TradeScreenId::kOwned);
    ASSERT_NE(list, nullptr);
    // Holdings count from 0 here: 0 is holding 1 and 3 is holding 4.
    ASSERT_EQ(MenuData::GetGroupsContaining(0).size(), 1U);
    ASSERT_TRUE(MenuData::GetGroupsContaining(3).empty());
    const auto shown = [list](int mark) {
        const auto widget = list->FindChildWidget(fmt::format("pic_trade_mark_guild_{}", mark));
        return widget && widget->IsVisible();
    };
    // Seals are numbered through the list, four to a row, so row 1 has marks 1 to 4. With a single
    // guild only the rightmost, mark 4, is shown.
    EXPECT_EQ((std::vector<bool>{shown(1), shown(2), shown(3), shown(4)}),
              (std::vector<bool>{false, false, false, true}));
    // Holding 4 stands in the third row, as the list is 0, 1, 3, 4. The third row has marks 9 to
    // 12, and none of them may show.
    EXPECT_EQ((std::vector<bool>{shown(9), shown(10), shown(11), shown(12)}),
              (std::vector<bool>{false, false, false, false}));
}

/// With no ploy learned the page shows no cell, and neither what a ploy does nor its price.
TEST_F(Ledger, APloyPageWithNoPloyHidesWhatAPloyDoesAndCosts) {
    GameMain::Progress()._moveFlags = {};
    auto* moves = Open<ManagementGameScreen88>(TradeScreenId::kMoves);
    ASSERT_NE(moves, nullptr);
    for (const std::string_view name :
         {"msg_tradeMove_none_Cell1", "msg_system_none_Description", "msg_system_none_Value"}) {
        const auto widget = moves->FindChildWidget(name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_FALSE(widget->IsVisible()) << name;
    }
    // An empty list still counts as one page, not as none.
    EXPECT_EQ(moves->FindChild<UiLabel>("msg_system_none_PageCount_left")->GetText(), "1");
}

/// In English the trade's name under the list is measured afresh for each trade and squeezed only when too wide.
TEST_F(Ledger, TheTradesNameIsFittedAfreshForEachTrade) {
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    auto* kinds = Open<ManagementGameScreen90>(TradeScreenId::kKinds);
    ASSERT_NE(kinds, nullptr);
    // Down has to reach a different trade for the name to be written again, which takes at least
    // two.
    ASSERT_GE(kinds->GetCount(), 2);
    const auto name = kinds->FindChild<UiLabel>("msg_system_none_DetailName");
    ASSERT_NE(name, nullptr);
    // The height is spoilt by hand. If the move to the next trade kept the old scale instead of
    // setting it anew, 0.5 would still stand below.
    name->SetLocalScale(1, 0.5F, 1);
    PressKey("Down");
    EXPECT_FLOAT_EQ(name->GetLocalScale().y, 1.0F) << "a short name stands at its full height";
}

}  // namespace
}  // namespace ember
