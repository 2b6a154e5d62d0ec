#include "menu/screens/storage/storage_screens.h"

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "support/menu_screen_test.h"

namespace ember {
namespace {

constexpr auto kDepositList = static_cast<ScreenId>(73);
constexpr auto kCategories = static_cast<ScreenId>(74);
constexpr auto kWithdrawList = static_cast<ScreenId>(75);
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
    for (const int item : {kSalve, 1, 2, 3}) {
        MenuData::AddItem(item, 1);
    }
    MenuData::AddItem(kShortSword, 2);
    GameMain::Progress()._storage[kShortSword] = 8;  // Room for one more sword.
    auto* list = Open<StorageListScreen>(kDepositList);
    ASSERT_NE(list, nullptr);
    PressKey("Up");  // Round to the swords, alone on the second page.
    ASSERT_EQ(list->GetPage(), 1);
    PressKey("Return");
    EXPECT_EQ(GameMain::Progress()._storage[kShortSword], 9);
    EXPECT_EQ(MenuData::GetInventoryCount(kShortSword), 1);
    PressKey("Return");  // The storage holds nine swords at most.
    EXPECT_EQ(GameMain::Progress()._storage[kShortSword], 9);
    EXPECT_EQ(MenuData::GetInventoryCount(kShortSword), 1);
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
    EXPECT_FALSE(StorageListScreen::InCategory(-1, Kind::Held));
    ASSERT_NE(Open<StorageCategoryScreen>(kCategories), nullptr);
    PressKey("Down");
    PressKey("Return");
    auto* list = Top<StorageListScreen>(kWithdrawList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 2);  // The mail and the ring.
    PressKey("Return");
    EXPECT_EQ(progress._storage[kChainMail], 0);
    EXPECT_EQ(MenuData::GetInventoryCount(kChainMail), 1);
    EXPECT_EQ(list->GetCount(), 1);
    PressKey("Escape");
    auto* categories = Top<StorageCategoryScreen>(kCategories);
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->GetCursor(), 1);
}

TEST_F(Storage, AFullBagOrAFullCountTakesNothingBack) {
    ProgressRecord& progress = GameMain::Progress();
    progress._storage[kSalve] = 3;
    MenuData::AddItem(kSalve, MenuData::kMaxCount);
    ASSERT_NE(Open<StorageCategoryScreen>(kCategories), nullptr);
    PressKey("Return");
    auto* list = Top<StorageListScreen>(kWithdrawList);
    ASSERT_NE(list, nullptr);
    PressKey("Return");
    EXPECT_EQ(progress._storage[kSalve], 3);
    EXPECT_EQ(MenuData::GetInventoryCount(kSalve), MenuData::kMaxCount);
}

}  // namespace
}  // namespace ember
