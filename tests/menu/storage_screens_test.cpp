/*
 * Drives the storage's deposit list, category choice and withdraw list with key presses and checks
 * what each press moves. The fixture boots with an empty bag and zeroes the stored counts, so each
 * test sets both sides itself. A test then opens a screen, presses keys and compares the record's
 * `_storage` with the bag's counts from `MenuData`. The later tests check how the same screens
 * look: their command buttons and where the detail figures stand in each language.
 */
#include "menu/screens/storage/storage_screens.h"

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "engine/graphics/texture.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "support/menu_screen_test.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr auto kDepositList = static_cast<ScreenId>(73);
constexpr auto kCategories = static_cast<ScreenId>(74);
constexpr auto kWithdrawList = static_cast<ScreenId>(75);
// Item numbers index `_storage` directly. Between them they cover the three kinds: salve and sword
// are held, mail and ring worn, the cake used.
constexpr int kSalve = 0;
constexpr int kShortSword = 8;
constexpr int kChainMail = 96;
constexpr int kOatCake = 224;
constexpr int kRingOfWill = 246;

class Storage : public test::MenuScreenTest {
protected:
    void SetUp() override {
        BootWithAnEmptyBag();
        GameMain::Progress()._storage.fill(0);
    }
};

TEST_F(Storage, DepositingTheLastOfTheLastRowMovesTheCursorUpAndAFullStorageKeepsTheItem) {
    // Four other items fill the first page, so the swords become the fifth row: index 4, page 1.
    for (const int item : {kSalve, 1, 2, 3}) {
        MenuData::AddItem(item, 1);
    }
    // Two swords, so that one can go in and the other meets the full storage.
    MenuData::AddItem(kShortSword, 2);
    GameMain::Progress()._storage[kShortSword] = 8;  // Room for one more sword.
    auto* list = Open<StorageListScreen>(kDepositList);
    ASSERT_NE(list, nullptr);
    PressKey("Up");  // Round to the swords, alone on the second page.
    ASSERT_EQ(list->GetPage(), 1);
    PressKey("Return");
    EXPECT_EQ(GameMain::Progress()._storage[kShortSword], 9);
    EXPECT_EQ(MenuData::GetInventoryCount(kShortSword), 1);
    // A refused deposit must leave both sides alone: the count stays at 9 and the second sword
    // stays in the bag, neither lost nor doubled.
    PressKey("Return");  // The storage holds nine swords at most.
    EXPECT_EQ(GameMain::Progress()._storage[kShortSword], 9);
    EXPECT_EQ(MenuData::GetInventoryCount(kShortSword), 1);
    // With room again, the same press takes the last sword out of the bag. Its row vanishes, five
    // rows become four, and the cursor has to step from index 4 back to 3, which is on page 0.
    GameMain::Progress()._storage[kShortSword] = 0;
    PressKey("Return");
    EXPECT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->GetIndex(), 3);
    EXPECT_EQ(list->GetPage(), 0);
}

TEST_F(Storage, EachKindListsItsOwnAndTakingTheLastRemovesItsRow) {
    ProgressRecord& progress = GameMain::Progress();
    for (const int item : {kSalve, kShortSword, kChainMail, kOatCake, kRingOfWill}) {
        progress._storage[item] = 1;
    }
    using Kind = StorageCategory;
    EXPECT_TRUE(StorageListScreen::InCategory(kSalve, Kind::Held));
    EXPECT_TRUE(StorageListScreen::InCategory(kShortSword, Kind::Held));
    EXPECT_TRUE(StorageListScreen::InCategory(kChainMail, Kind::Worn));
    EXPECT_TRUE(StorageListScreen::InCategory(kRingOfWill, Kind::Worn));
    EXPECT_TRUE(StorageListScreen::InCategory(kOatCake, Kind::Used));
    // A negative number stands for no item and must be turned down, not looked up.
    EXPECT_FALSE(StorageListScreen::InCategory(-1, Kind::Held));
    ASSERT_NE(Open<StorageCategoryScreen>(kCategories), nullptr);
    // One step down from the first kind reaches the worn things, so the list that opens leaves out
    // the salve, the sword and the cake.
    PressKey("Down");
    PressKey("Return");
    auto* list = Top<StorageListScreen>(kWithdrawList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 2);  // The mail and the ring.
    // The mail stands first. Its single piece moves to the bag, which empties its row and leaves
    // the ring alone in the list.
    PressKey("Return");
    EXPECT_EQ(progress._storage[kChainMail], 0);
    EXPECT_EQ(MenuData::GetInventoryCount(kChainMail), 1);
    EXPECT_EQ(list->GetCount(), 1);
    PressKey("Escape");
    auto* categories = Top<StorageCategoryScreen>(kCategories);
    ASSERT_NE(categories, nullptr);
    // The choice of kinds comes back with the cursor on the kind just visited, not on the first.
    EXPECT_EQ(categories->GetCursor(), 1);
}

TEST_F(Storage, AFullBagOrAFullCountTakesNothingBack) {
    ProgressRecord& progress = GameMain::Progress();
    progress._storage[kSalve] = 3;
    // The bag already holds as many salves as it may, so the press must change neither count:
    // three stay stored.
    MenuData::AddItem(kSalve, MenuData::kMaxCount);
    ASSERT_NE(Open<StorageCategoryScreen>(kCategories), nullptr);
    PressKey("Return");
    auto* list = Top<StorageListScreen>(kWithdrawList);
    ASSERT_NE(list, nullptr);
    PressKey("Return");
    EXPECT_EQ(progress._storage[kSalve], 3);
    EXPECT_EQ(MenuData::GetInventoryCount(kSalve), MenuData::kMaxCount);
}

/// The storage is left by the button that leaves the menu, on its lists and on its choice of kinds, and a choice is
/// taken by the usual confirm button.
TEST_F(Storage, EachScreenOfTheStorageIsLeftByTheLeaveButtonAndConfirmsByTheUsualOne) {
    // One salve on each side gives both the deposit list and the withdraw list a row to show.
    MenuData::AddItem(kSalve, 1);
    GameMain::Progress()._storage[kSalve] = 1;
    const auto expectLeave = [this](int screen) {
        SCOPED_TRACE(screen);
        const auto& leave = Manager().GetCommandPanel().GetButton(0);
        // A failed ASSERT returns from the lambda alone, which is why it yields nothing. It still
        // guards the texture read below it.
        ASSERT_TRUE(leave && leave->GetTexture());
        EXPECT_TRUE(leave->IsVisible());
        EXPECT_NE(leave->GetTexture()->GetName().find("cmd_leave"), std::string::npos)
            << leave->GetTexture()->GetName();
        const auto& confirm = Manager().GetCommandPanel().GetButton(1);
        ASSERT_TRUE(confirm && confirm->GetTexture());
        EXPECT_NE(confirm->GetTexture()->GetName().find("cmd_ok"), std::string::npos)
            << confirm->GetTexture()->GetName();
    };
    ASSERT_NE(Open<StorageListScreen>(kDepositList), nullptr);
    expectLeave(73);
    ASSERT_NE(Open<StorageCategoryScreen>(kCategories), nullptr);
    expectLeave(74);
    PressKey("Return");
    ASSERT_NE(Top<StorageListScreen>(kWithdrawList), nullptr);
    expectLeave(75);
}

/// In English the three pairs of figures start further left, a weapon's and a worn piece's furthest, each figure
/// keeping its distance from its caption; Japanese keeps them where the page has them.
TEST_F(Storage, EnglishStartsTheFiguresFurtherLeftAndArmsFurthest) {
    // The rows follow this order, which is also the order of the expected positions in `Case`.
    for (const int item : {kSalve, kShortSword, kChainMail}) {
        MenuData::AddItem(item, 1);
    }
    struct Case {
        int language;
        float salveX;
        float swordX;
        float mailX;
    };
    for (const Case c : {Case{LanguageSetting::kEnglish, -234.8119F, -291.7907F, -291.7907F},
                         Case{LanguageSetting::kJapanese, -192.88F, -192.88F, -192.88F}}) {
        SCOPED_TRACE(c.language);
        // The language is set before the list is opened, so the list is built under it.
        GameMain::SetLanguage(c.language);
        auto* list = Open<StorageListScreen>(kDepositList);
        ASSERT_NE(list, nullptr);
        // Looks the label up at each call, so it reads the place for the row under the cursor at
        // that moment.
        const auto at = [list](std::string_view name) { return list->FindChild<UiLabel>(name)->GetLocalPosition().x; };
        for (const float x : {c.salveX, c.swordX, c.mailX}) {
            EXPECT_FLOAT_EQ(at("msg_system_none_DetailCaption"), x);
            // The gap is 80.88 in both languages. For the salve in English the caption stands at
            // -234.8119, so the value must stand at -153.9319.
            EXPECT_FLOAT_EQ(at("msg_system_none_DetailValue_right") - at("msg_system_none_DetailCaption"),
                            -112.0F + 192.88F);
            PressKey("Down");
        }
        PressKey("Escape");
        // Gives the closing list time to go before the next language opens its own.
        RunFrames(30);
    }
}

}  // namespace
}  // namespace ember
