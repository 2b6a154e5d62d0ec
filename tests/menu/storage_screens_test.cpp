#include "menu/screens/storage/storage_screens.h"

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "support/game_test.h"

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

class Storage : public test::GameTest {
protected:
    void SetUp() override {
        BootIdle();
        ProgressRecord& progress = GameMain::Progress();
        progress._bagItems.fill(0);
        progress._bagCounts.fill(0);
        progress._storage.fill(0);
        GameMain::SetState(MainState::Menu);
    }

    static MenuManager& Menus() { return MenuManager::GetInstance(); }

    template <typename Screen>
    Screen* Open(ScreenId id) {
        Menus().RequestScreen(id, false);
        return Top<Screen>(id);
    }

    template <typename Screen>
    Screen* Top(ScreenId id) {
        if (!RunUntil([id] { return Menus().GetIdleScreen() && Menus().GetTopScreenId() == id; }, 60)) {
            return nullptr;
        }
        return dynamic_cast<Screen*>(Menus().GetCurrentScreen());
    }

    void Press(std::string_view key) {
        engine::InjectedInput::SetKey(key, true);
        RunFrames(1);
        engine::InjectedInput::SetKey(key, false);
        RunFrames(1);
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
    Press("Up");  // Round to the swords, alone on the second page.
    ASSERT_EQ(list->GetPage(), 1);
    Press("Return");
    EXPECT_EQ(GameMain::Progress()._storage[kShortSword], 9);
    EXPECT_EQ(MenuData::GetInventoryCount(kShortSword), 1);
    Press("Return");  // The storage holds nine swords at most.
    EXPECT_EQ(GameMain::Progress()._storage[kShortSword], 9);
    EXPECT_EQ(MenuData::GetInventoryCount(kShortSword), 1);
    GameMain::Progress()._storage[kShortSword] = 0;
    Press("Return");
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
    Press("Down");
    Press("Return");
    auto* list = Top<StorageListScreen>(kWithdrawList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 2);  // The mail and the ring.
    Press("Return");
    EXPECT_EQ(progress._storage[kChainMail], 0);
    EXPECT_EQ(MenuData::GetInventoryCount(kChainMail), 1);
    EXPECT_EQ(list->GetCount(), 1);
    Press("Escape");
    auto* categories = Top<StorageCategoryScreen>(kCategories);
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->GetCursor(), 1);
}

TEST_F(Storage, AFullBagOrAFullCountTakesNothingBack) {
    ProgressRecord& progress = GameMain::Progress();
    progress._storage[kSalve] = 3;
    MenuData::AddItem(kSalve, MenuData::kMaxCount);
    ASSERT_NE(Open<StorageCategoryScreen>(kCategories), nullptr);
    Press("Return");
    auto* list = Top<StorageListScreen>(kWithdrawList);
    ASSERT_NE(list, nullptr);
    Press("Return");
    EXPECT_EQ(progress._storage[kSalve], 3);
    EXPECT_EQ(MenuData::GetInventoryCount(kSalve), MenuData::kMaxCount);
}

}  // namespace
}  // namespace ember
