#include "menu/menu_data.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "support/game_test.h"

namespace ember {
namespace {

class MenuDataTest : public test::GameTest {
protected:
    void SetUp() override { BootIdle(); }

    static ProgressRecord& Progress() { return GameMain::Progress(); }

    static void EmptyBag() {
        for (int slot = 0; slot < ProgressRecord::kBagSize; ++slot) {
            Progress()._bagItems[slot] = 0;
            Progress()._bagCounts[slot] = 0;
        }
    }
};

TEST_F(MenuDataTest, NumbersKeepTheirSignAndEveryGroupInBothLanguages) {
    struct Case {
        int language;
        std::int64_t value;
        bool omitLastGroup;
        std::string expected;
    };
    const std::vector<Case> cases{
        {LanguageSetting::kEnglish, 1234567, false, "1,234,567"},
        {LanguageSetting::kEnglish, 999, false, "999"},
        {LanguageSetting::kEnglish, -12345, false, "-12,345"},
        {LanguageSetting::kJapanese, 12345, false, "1万2345"},
        {LanguageSetting::kJapanese, -12345, false, "-1万2345"},
        {LanguageSetting::kJapanese, 1200000000, false, "12億0000万0000"},
        {LanguageSetting::kJapanese, 9999, true, ""},
        {LanguageSetting::kJapanese, -7, false, "-7"},
    };
    for (const Case& test : cases) {
        GameMain::SetLanguage(test.language);
        EXPECT_EQ(MenuData::FormatNumber(test.value, test.omitLastGroup), test.expected) << test.value;
    }
}

TEST_F(MenuDataTest, RoundingAndCuttingWorkOnOneDigit) {
    EXPECT_EQ(MenuData::RoundAtDigit(999999, 7), 999999);
    EXPECT_EQ(MenuData::RoundAtDigit(2500000, 7), 0);
    EXPECT_EQ(MenuData::RoundAtDigit(15000000, 7), 20000000);
    EXPECT_EQ(MenuData::TruncateAtDigit(999, 3), 999);
    EXPECT_EQ(MenuData::TruncateAtDigit(5000, 3), 0);
    EXPECT_EQ(MenuData::TruncateAtDigitText(12345, 3), "10000");
}

TEST_F(MenuDataTest, TheBagNeverHoldsMoreThanNinetyNineAndStaysPacked) {
    EmptyBag();
    EXPECT_TRUE(MenuData::AddItem(30, 97));
    EXPECT_TRUE(MenuData::AddItem(30, 5));
    EXPECT_EQ(MenuData::GetInventoryCount(30), 99);
    EXPECT_TRUE(MenuData::AddItem(31, 150)) << "a new slot is capped as well";
    EXPECT_EQ(MenuData::GetInventoryCount(31), 99);
    EXPECT_TRUE(MenuData::AddItem(32, 1));

    EXPECT_FALSE(MenuData::RemoveItem(32, 2));
    EXPECT_TRUE(MenuData::RemoveItem(30, 99));
    EXPECT_EQ(Progress()._bagItems[0], 31);
    EXPECT_EQ(Progress()._bagItems[1], 32);
    EXPECT_EQ(Progress()._bagCounts[2], 0);
}

TEST_F(MenuDataTest, StorageTakesWhatFitsAndTheRestStaysOrIsLost) {
    EmptyBag();
    Progress()._storage[10] = 7;
    MenuData::AddItem(10, 5);
    EXPECT_TRUE(MenuData::MoveToStorage(0, true, 5));
    EXPECT_EQ(Progress()._storage[10], 9);
    EXPECT_EQ(MenuData::GetInventoryCount(10), 3) << "the overflow stays in the bag";

    Progress()._storage[10] = 7;
    MenuData::AddItem(10, 2);
    EXPECT_TRUE(MenuData::MoveToStorage(0, false, 5));
    EXPECT_EQ(Progress()._storage[10], 9);
    EXPECT_EQ(MenuData::GetInventoryCount(10), 0) << "without keeping it, the overflow is lost";

    EXPECT_TRUE(MenuData::TakeFromStorage(10));
    EXPECT_EQ(Progress()._storage[10], 8);
    EXPECT_EQ(MenuData::GetInventoryCount(10), 1);
    Progress()._storage[11] = 0;
    EXPECT_FALSE(MenuData::TakeFromStorage(11));
}

}  // namespace
}  // namespace ember
