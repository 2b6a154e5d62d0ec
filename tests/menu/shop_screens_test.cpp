/*
 * Drives the shop's item lists and quantity screens by key presses and checks what they do to the
 * purse, the money and the bag, together with their captions, colours and positions. The fixture
 * starts with an empty bag, 100 in the purse and shop 1 selected; a test then changes that state,
 * opens a list by its id and goes on from there to the quantity. Purse, bag and catalogue are
 * reached through static calls, so a test sets them before the screen that reads them opens. Tests
 * that loop over cases close their screens and let frames run before the next case.
 */
#include "menu/screens/shop/shop_screens.h"

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "data/shops/menu_catalog.h"
#include "engine/graphics/texture.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "support/menu_screen_test.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

using test::EmptyBag;

// ShopItemListScreen serves both the buying and the selling list, so the id alone tells which of
// the two is opened or expected on top.
constexpr auto kBuyList = static_cast<ScreenId>(54);
constexpr auto kSellList = static_cast<ScreenId>(55);
constexpr auto kBuyQuantity = static_cast<ScreenId>(56);
// Item numbers count from 0 here, but the catalogue tables hold them plus one: the salve is 0 in
// the bag and is written as 1 in a table.
constexpr int kSalve = 0;        // 30 in the village's shop, its first entry.
constexpr int kStrongSalve = 1;  // 200.
constexpr int kLampOil = 240;    // 20.
constexpr int kTinderbox = 241;
constexpr int kHatchet = 30;       // Power 9, weight 3.
constexpr int kLeatherVest = 144;  // Defence 10, warding 5, weight 2.

class Shop : public test::MenuScreenTest {
protected:
    // Gives each test the same start. 100 in the purse pays for three salves at 30 but not for one
    // strong salve at 200, and the tests count on both. The money starts at 0 so that whatever a
    // sale puts there can be checked as a plain figure.
    void SetUp() override {
        BootWithAnEmptyBag();
        ProgressRecord& progress = GameMain::Progress();
        progress._points = 100;
        progress._money = 0;
        MenuCatalog::SetSelected(1);
    }

    // The catalogue is static, so the selection and the tables that a test gives it would outlive
    // the fixture. They are given up here for the sake of the next test.
    void TearDown() override { MenuCatalog::Forget(); }

    /// Opens the buying list with the cursor on its entry at `index` and that entry's quantity screen over it.
    ShopQuantityScreen* OpenQuantity(int index) {
        // Null means that the list or the quantity screen did not come up, so callers assert on
        // the result before they use it.
        if (Open<ShopItemListScreen>(kBuyList) == nullptr) {
            return nullptr;
        }
        // The cursor starts on the first entry, so `index` presses of Down reach the wanted one:
        // none for index 0, one for index 1. The list must hold more than `index` entries.
        for (int step = 0; step < index; ++step) {
            PressKey("Down");
        }
        PressKey("Return");
        return Top<ShopQuantityScreen>(kBuyQuantity);
    }
};

TEST_F(Shop, ThreeSalvesCostNinetyAndTheThanksStaySixteenFramesBeforeTheList) {
    ShopQuantityScreen* quantity = OpenQuantity(0);
    ASSERT_NE(quantity, nullptr);
    // 100 / 30 leaves three whole salves; the remaining 10 buys nothing.
    EXPECT_EQ(quantity->GetMaxQuantity(), 3);
    // The salve's name is written just after its icon.
    const auto icon = quantity->FindChild<UiRectWidget>("pic_none_ItemIcon");
    const auto name = quantity->FindChild<UiRectWidget>("msg_system_none_ItemName");
    ASSERT_TRUE(icon && name);
    // A local position is the middle of the widget, so half the width is taken off for the left
    // edge and added for the right one.
    const float nameLeft = name->GetLocalPosition().x - name->GetWidth() / 2;
    const float iconRight = icon->GetLocalPosition().x + icon->GetWidth() / 2;
    // The two checks together allow a gap of 0 to 10 between icon and name: no overlap, but no
    // loose space either.
    EXPECT_GE(nameLeft, iconRight);
    EXPECT_LE(nameLeft, iconRight + 10.0f);
    // The count starts at 1 and goes 2, 3 and then back to 1 with the third press.
    PressKey("E");
    PressKey("E");
    PressKey("E");  // Past the largest it wraps to one.
    EXPECT_EQ(quantity->GetQuantity(), 1);
    PressKey("Q");  // And below one to the largest.
    EXPECT_EQ(quantity->GetQuantity(), 3);
    PressKey("Left");  // The arrows only move between the two answers: reaching one never changes the count.
    EXPECT_EQ(quantity->GetQuantity(), 3);
    PressKey("Right");
    EXPECT_EQ(quantity->GetQuantity(), 3);
    PressKey("Up");  // Up goes to the first answer, as left does.
    // The key is set and released by hand around exactly one frame, so that the frames counted
    // below start from a known point.
    engine::InjectedInput::SetKey("Return", true);
    RunFrames(1);
    engine::InjectedInput::SetKey("Return", false);
    // The purchase is complete in the very frame of the answer: 3 x 30 = 90 is paid, 10 stays in
    // the purse and the salves are in the bag. Only the screen lingers.
    EXPECT_EQ(quantity->GetState(), ShopQuantityScreen::State::Done);
    EXPECT_EQ(GameMain::Progress()._points, 10);
    EXPECT_EQ(MenuData::GetInventoryCount(kSalve), 3);
    // With the frame of the answer this makes 1 + 15 = 16 frames, and the quantity screen must
    // still be on top after the last of them.
    RunFrames(15);
    EXPECT_EQ(Manager().GetTopScreenId(), kBuyQuantity);
    // Top has to let more frames pass before it looks for the list, since the check just above
    // still found the quantity screen.
    EXPECT_NE(Top<ShopItemListScreen>(kBuyList), nullptr);
}

TEST_F(Shop, WhatThePurseCannotPayIsRefusedAndNoChangesNothing) {
    ShopQuantityScreen* quantity = OpenQuantity(1);
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(quantity->GetItem(), kStrongSalve);
    // The largest quantity never drops to 0. With 200 asked and 100 in the purse it stays 1, and
    // CanConfirm is what says that the purchase is impossible.
    EXPECT_EQ(quantity->GetMaxQuantity(), 1);
    EXPECT_FALSE(quantity->CanConfirm());
    // With 1 as both the smallest and the largest count, stepping up wraps onto the same 1.
    PressKey("E");
    PressKey("Return");
    EXPECT_EQ(quantity->GetQuantity(), 1);
    // The refused Return leaves the screen in Choosing instead of closing it, so Escape is needed
    // to get back to the list.
    EXPECT_EQ(quantity->GetState(), ShopQuantityScreen::State::Choosing);
    PressKey("Escape");
    ASSERT_NE(Top<ShopItemListScreen>(kBuyList), nullptr);
    PressKey("Up");  // The cursor is on the strong salve; back to the salve, and no.
    PressKey("Return");
    ASSERT_NE(Top<ShopQuantityScreen>(kBuyQuantity), nullptr);
    // The pointer is not moved first: the question opens on no, so a bare Return declines. The
    // purse and the bag below prove it, although this salve could have been paid for.
    PressKey("Return");
    EXPECT_NE(Top<ShopItemListScreen>(kBuyList), nullptr);
    EXPECT_EQ(GameMain::Progress()._points, 100);
    EXPECT_EQ(MenuData::CountActiveEntries(), 0);
}

TEST_F(Shop, TheLargestQuantityHeedsThePurseTheBagAndTheTradeGoods) {
    // The lamp oil costs 20; a tinderbox must go with each.
    MenuCatalog::Tables tables;
    // List 1 is the one that SetUp selected. The salve stands first and the lamp oil second, which
    // is what the index passed to OpenQuantity below relies on.
    tables.lists = {{1, {kSalve + 1, kLampOil + 1}}};
    tables.named = {{1, kLampOil + 1, "met_elder", kTinderbox + 1}};
    MenuCatalog::SetTables(tables);
    struct Case {
        int item;
        int purse;
        int held;
        int goods;
        int expected;
    };
    // The expected figure is the smallest of three limits, but at least 1. Case one: 300 / 30 =
    // 10, but 99 - 95 leaves room for 4. Case three: 9999 / 30 = 333, cut to 99. Case four: 200 /
    // 20 = 10, but two tinderboxes allow 2. Cases two and five come to 0 and are raised to 1.
    const std::vector<Case> cases{
        {kSalve, 300, 95, 0, 4},   // Ten would pass 99.
        {kSalve, 29, 0, 0, 1},     // Not even one.
        {kSalve, 9999, 0, 0, 99},  // At most 99 at once.
        {kLampOil, 200, 0, 2, 2},  // Two tinderboxes for ten in the purse.
        {kLampOil, 200, 0, 0, 1},  // None.
    };
    for (const Case& c : cases) {
        // Without this the 95 salves of the first case would still be held in the third, which
        // would then give 4 instead of 99.
        EmptyBag();
        ProgressRecord& progress = GameMain::Progress();
        progress._points = c.purse;
        if (c.held > 0) {
            MenuData::AddItem(c.item, c.held);
        }
        if (c.goods > 0) {
            MenuData::AddItem(kTinderbox, c.goods);
        }
        ShopQuantityScreen* quantity = OpenQuantity(c.item == kSalve ? 0 : 1);
        ASSERT_NE(quantity, nullptr);
        EXPECT_EQ(quantity->GetMaxQuantity(), c.expected) << c.item << " " << c.purse;
        if (c.item == kLampOil) {
            EXPECT_EQ(quantity->GetTradeItem(), kTinderbox);
            // No tinderbox still shows a quantity of 1, so the refusal can only be seen in
            // CanConfirm.
            EXPECT_EQ(quantity->CanConfirm(), c.goods > 0);
        }
        EXPECT_EQ(quantity->FindChildWidget("pic_none_TradeIcon")->IsVisible(), c.item == kLampOil);
        // Leaving takes a varying number of frames, so the loop waits for a sign that the menu is
        // gone, with some frames to spare, and puts the main state back by hand before the next
        // case opens the list again.
        Manager().Call5(true);
        ASSERT_TRUE(
            RunUntil([] { return Manager().GetTopScreenId() == ScreenId::None || !Manager().GetIdleScreen(); }));
        RunFrames(30);
        GameMain::SetState(MainState::Menu);
    }
}

TEST_F(Shop, ASaleOverTheLimitOfThePurseGoesToTheMoneyAndTheLastUnitLeavesTheList) {
    // Set so close to the limit that the sale of one strong salve goes past it.
    GameMain::Progress()._points = 9990;
    MenuData::AddItem(kStrongSalve, 1);
    ASSERT_NE(Open<ShopItemListScreen>(kSellList), nullptr);
    PressKey("Return");
    // No call to Top waits for the quantity screen here, so a few frames are run before the next
    // keys are meant for it.
    RunFrames(5);
    // The question opens on no; Left moves to yes.
    PressKey("Left");
    PressKey("Return");
    auto* list = Top<ShopItemListScreen>(kSellList);
    ASSERT_NE(list, nullptr);
    // The purse is filled exactly to its limit, and the 90 that no longer fit are added to the
    // money instead of being lost.
    EXPECT_EQ(GameMain::Progress()._points, ProgressRecord::kPurseLimit);
    EXPECT_EQ(GameMain::Progress()._money, 90);
    // The sold unit was the only entry, so the list has to drop it on return and the index has to
    // be 0, not a place past the end.
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetIndex(), 0);
    // Deciding on the empty list does nothing.
    PressKey("Return");
    EXPECT_EQ(Manager().GetTopScreenId(), kSellList);
}

TEST_F(Shop, AFullBagTakesMoreOfWhatItHoldsButNothingNew) {
    // Makes one entry fewer than the bag can hold, each for a different item; the strong salve
    // added next takes the last place. The numbers start at 100 to stay clear of the two salves,
    // so the salve itself is not held.
    for (int item = 100; item < 100 + ProgressRecord::kBagSize - 1; ++item) {
        MenuData::AddItem(item, 1);
    }
    MenuData::AddItem(kStrongSalve, 1);
    ASSERT_NE(Open<ShopItemListScreen>(kBuyList), nullptr);
    // The purse still holds 100 and a salve costs 30, so only the full bag can be the reason for
    // the refusal.
    PressKey("Return");  // The salve: not held, and no room.
    EXPECT_EQ(Manager().GetTopScreenId(), kBuyList);
    // Raised above the strong salve's price of 200, so that the purse cannot be what decides this
    // half of the test.
    GameMain::Progress()._points = 1000;
    PressKey("Down");  // The strong salve is held once.
    PressKey("Return");
    EXPECT_NE(Top<ShopQuantityScreen>(kBuyQuantity), nullptr);
}

TEST_F(Shop, TheCountsShareOneRowAfterTheCoinHeadedPurseAndEnglishSaysGrandTotal) {
    struct Case {
        int language;
        std::string totalCaption;
    };
    for (const Case& c : {Case{LanguageSetting::kEnglish, "Grand Total"}, Case{LanguageSetting::kJapanese, "合計"}}) {
        SCOPED_TRACE(c.language);
        // Set before the list is opened, so that both screens are built with their texts in this
        // language.
        GameMain::SetLanguage(c.language);
        ShopQuantityScreen* quantity = OpenQuantity(0);
        ASSERT_NE(quantity, nullptr);
        const auto x = [quantity](std::string_view name) {
            return quantity->FindChildWidget(name)->GetLocalPosition().x;
        };
        // The prefab's held caption stands 130 left of the worn count; each caption is drawn in from there.
        EXPECT_FLOAT_EQ(x("msg_system_none_WornCount_right"), 229.93f);
        EXPECT_FLOAT_EQ(x("msg_system_none_HeldCount_right"), -39.93f);
        // Worked out: -39.93 - 130 - 5 = -174.93 for the held caption and 229.93 - 130 - 30 =
        // 69.93 for the worn one. The tolerance takes up the rounding of these float sums.
        EXPECT_NEAR(x("msg_system_818_Held"), -39.93f - 130.0f - 5.0f, 0.01f);
        EXPECT_NEAR(x("msg_system_817_Worn"), 229.93f - 130.0f - 30.0f, 0.01f);
        const auto coin = quantity->FindChild<UiRectWidget>("pic_coin");
        const auto purse = quantity->FindChild<UiLabel>("msg_system_814_Purse");
        ASSERT_TRUE(coin && purse);
        // The coin takes the caption's old left edge (100 - 75) and the caption follows it.
        EXPECT_FLOAT_EQ(coin->GetLocalPosition().x - coin->GetWidth() / 2, 25.0f);
        const float captionLeft = purse->GetLocalPosition().x - purse->GetWidth() / 2;
        // The caption has to begin beyond the coin's right edge, which is 25 plus the coin's
        // width.
        EXPECT_GT(captionLeft, 25.0f + coin->GetWidth());
        EXPECT_EQ(quantity->FindChild<UiLabel>("msg_system_813_Total")->GetText(), c.totalCaption);
        // One Escape returns to the list and the next leaves it. The frames after that let the
        // menu finish closing before the other language opens it again.
        PressKey("Escape");
        ASSERT_NE(Top<ShopItemListScreen>(kBuyList), nullptr);
        PressKey("Escape");
        RunFrames(30);
    }
}

TEST_F(Shop, TheMembersCountOfASalveIsWhatTheyHoldInHandAndOfAVestWhatTheyWear) {
    // The vest in the bag matters to the two selling cases only; the buying list takes its entries
    // from the catalogue.
    MenuData::AddItem(kLeatherVest, 1);
    struct Case {
        int language;
        ScreenId list;
        ScreenId screen;
        std::string caption;
    };
    constexpr auto kSellQuantity = static_cast<ScreenId>(57);
    for (const Case& c : {Case{LanguageSetting::kEnglish, kBuyList, kBuyQuantity, "In hand"},
                          Case{LanguageSetting::kJapanese, kBuyList, kBuyQuantity, "手に持った数"},
                          Case{LanguageSetting::kEnglish, kSellList, kSellQuantity, "Worn"},
                          Case{LanguageSetting::kJapanese, kSellList, kSellQuantity, "身につけた数"}}) {
        SCOPED_TRACE(c.caption);
        GameMain::SetLanguage(c.language);
        // The buying list starts with the salve; the bag to sell from holds the vest alone.
        ASSERT_NE(Open<ShopItemListScreen>(c.list), nullptr);
        PressKey("Return");
        auto* quantity = Top<ShopQuantityScreen>(c.screen);
        ASSERT_NE(quantity, nullptr);
        // The label keeps its name for either kind of item, only its text changes: the salve gives
        // the caption for what is held in hand, the vest the one for what is worn.
        EXPECT_EQ(quantity->FindChild<UiLabel>("msg_system_817_Worn")->GetText(), c.caption);
        PressKey("Escape");
        PressKey("Escape");
        RunFrames(30);
    }
}

TEST_F(Shop, UnderTheNameOfAnItemWrittenInBlueTheListSaysThatTheMenuCanUseIt) {
    constexpr int kOatCake = 224;  // Restores skill points from the menu.
    MenuData::AddItem(kSalve, 1);
    MenuData::AddItem(kOatCake, 1);
    auto* list = Open<ShopItemListScreen>(kSellList);
    ASSERT_NE(list, nullptr);
    // The label is looked up once and read again after the cursor moves: the same widget is shown
    // or hidden for each entry.
    const auto note = list->FindChild<UiLabel>("msg_system_1542_UsableNote");
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->IsVisible()) << "a salve serves in battle only, and its name is black";
    PressKey("Down");
    EXPECT_TRUE(note->IsVisible());
    EXPECT_EQ(note->GetText(), "Blue: can be used from the menu.");
    // A label made only to turn the colour's index into a colour that can be compared with those
    // on the screen.
    UiLabel blue("", "");
    blue.SetColorByIndex(LabelColor::Blue);
    EXPECT_EQ(note->GetColor(), blue.GetColor());
    // The oat cake is the second entry, so its name stands in the second row and must have the
    // same blue as the note.
    EXPECT_EQ(list->FindChild<UiLabel>("msg_system_none_Name2")->GetColor(), blue.GetColor());
}

TEST_F(Shop, TheListsDetailsGiveAWeaponsPowerAnArmoursDefenceAndThePagesInTwoLabels) {
    MenuData::AddItem(kHatchet, 1);
    MenuData::AddItem(kLeatherVest, 1);
    // Four more entries make six. Five fill the first page and the sixth stands alone on the
    // second, hence the page count of 2.
    for (int item = 100; item < 104; ++item) {
        MenuData::AddItem(item, 1);
    }
    auto* list = Open<ShopItemListScreen>(kSellList);
    ASSERT_NE(list, nullptr);
    // A hidden or absent label gives "(hidden)", so the checks can tell it from a label that is
    // shown with an empty text.
    const auto text = [list](std::string_view name) {
        const auto label = list->FindChild<UiLabel>(name);
        return label && label->IsVisible() ? label->GetText() : std::string("(hidden)");
    };
    EXPECT_EQ(text("msg_system_none_Page_center"), "1");
    EXPECT_EQ(text("msg_system_none_PageCount_center"), "2");
    UiLabel lightBlue("", "");
    lightBlue.SetColorByIndex(LabelColor::LightBlue);
    EXPECT_EQ(list->FindChild<UiLabel>("msg_system_none_PageCount_center")->GetColor(), lightBlue.GetColor());
    EXPECT_EQ(text("msg_system_none_DetailCaption"), "Power");
    EXPECT_EQ(text("msg_system_none_DetailValue_right"), "9");
    EXPECT_EQ(text("msg_system_none_DetailValue3_right"), "3");
    // A weapon has only two figures, its power in the first pair and its weight in the third. The
    // second pair must be hidden, not left with an old text.
    EXPECT_EQ(text("msg_system_none_DetailCaption2"), "(hidden)");
    const auto captionX = [list](std::string_view name) {
        return list->FindChild<UiLabel>(name)->GetLocalPosition().x;
    };
    EXPECT_FLOAT_EQ(captionX("msg_system_none_DetailCaption"), -192.88f);
    PressKey("Down");
    EXPECT_EQ(text("msg_system_none_DetailCaption"), "Defence");
    // A worn piece's three pairs start further left, each figure at the same distance from its caption.
    EXPECT_FLOAT_EQ(captionX("msg_system_none_DetailCaption"), -222.46f);
    // The gap between caption and figure is -112 + 192.88 = 80.88 for a weapon, so the vest's
    // figure belongs at -222.46 + 80.88 = -141.58.
    EXPECT_FLOAT_EQ(captionX("msg_system_none_DetailValue_right"), -222.46f + (-112.0f + 192.88f));
    EXPECT_EQ(text("msg_system_none_DetailValue_right"), "10");
    EXPECT_EQ(text("msg_system_none_DetailValue2_right"), "5");
    EXPECT_EQ(text("msg_system_none_DetailValue3_right"), "2");
    PressKey("Up");
    // The positions have to be set anew for each entry. If the move of -29.58 were merely added
    // each time, the labels would drift as the cursor goes up and down.
    EXPECT_FLOAT_EQ(captionX("msg_system_none_DetailCaption"), -192.88f) << "and a weapon's back where they were";
    PressKey("Up");  // Round to the last entry, alone on the second page.
    EXPECT_EQ(text("msg_system_none_Page_center"), "2");
    EXPECT_EQ(text("msg_system_none_PageCount_center"), "2");
}

/// A shop is left by the close button, whose picture says so; on the quantity the answers decide, with no confirm.
TEST_F(Shop, TheCloseButtonLeavesTheShopAndTheQuantityHasNoConfirmButton) {
    // Checks the three command buttons for either screen: 0 and 2 are visible on both, and only
    // button 1 differs. The lambda returns nothing, as the fatal assertion inside it requires.
    const auto expectButtons = [this](std::string_view where, bool confirm) {
        SCOPED_TRACE(where);
        const MenuCommandPanel& panel = Manager().GetCommandPanel();
        const auto& close = panel.GetButton(0);
        ASSERT_TRUE(close && close->GetTexture());
        EXPECT_TRUE(close->IsVisible());
        EXPECT_NE(close->GetTexture()->GetName().find("cmd_leave"), std::string::npos)
            << close->GetTexture()->GetName();
        EXPECT_EQ(panel.GetButton(1)->IsVisible(), confirm);
        EXPECT_TRUE(panel.GetButton(2)->IsVisible());
    };
    ASSERT_NE(Open<ShopItemListScreen>(kBuyList), nullptr);
    expectButtons("buying list", true);
    PressKey("Return");
    ASSERT_NE(Top<ShopQuantityScreen>(kBuyQuantity), nullptr);
    expectButtons("quantity", false);
}

/// The quantity gives the figures that the list gave, on the last line of its frame, a worn piece's from further left.
TEST_F(Shop, TheQuantityGivesTheItemsFiguresToo) {
    MenuData::AddItem(kHatchet, 1);
    MenuData::AddItem(kLeatherVest, 1);
    struct Case {
        int downs;
        std::string_view caption;
        std::string_view value;
        float x;
    };
    // The vest's caption stands 29.58 further left than the hatchet's (-189.1541 - 29.58 =
    // -218.7341), the same step as in the list.
    for (const Case c : {Case{0, "Power", "9", -189.1541f}, Case{1, "Defence", "10", -218.7341f}}) {
        ASSERT_NE(Open<ShopItemListScreen>(kSellList), nullptr);
        for (int step = 0; step < c.downs; ++step) {
            PressKey("Down");
        }
        PressKey("Return");
        // 57 is the quantity screen that follows the selling list; the buying list leads to 56.
        auto* quantity = Top<ShopQuantityScreen>(static_cast<ScreenId>(57));
        ASSERT_NE(quantity, nullptr);
        const auto caption = quantity->FindChild<UiLabel>("msg_system_none_DetailCaption");
        const auto value = quantity->FindChild<UiLabel>("msg_system_none_DetailValue_right");
        ASSERT_TRUE(caption && value);
        EXPECT_TRUE(caption->IsVisible() && value->IsVisible());
        EXPECT_EQ(caption->GetText(), c.caption);
        EXPECT_EQ(value->GetText(), c.value);
        EXPECT_FLOAT_EQ(caption->GetLocalPosition().x, c.x);
        PressKey("Escape");
        PressKey("Escape");
        RunFrames(30);
    }
}

}  // namespace
}  // namespace ember
