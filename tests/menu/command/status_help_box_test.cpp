/*
 * Checks that the help box composes its pending text in the language set when a setter runs, and
 * that drawing carries this text over to the shown text only while the box is visible. The setters
 * are therefore checked through PendingText alone, and the drawing through Text.
 */
#include <gtest/gtest.h>

#include "core/game_main.h"
#include "menu/command/status_help_box.h"
#include "storage/named_tables.h"
#include "support/game_test.h"
#include "text/sources/message_table.h"

namespace ember::test {
namespace {

class StatusHelpBoxTest : public GameTest {
protected:
    StatusHelpBoxTest() {
        BootIdle();
        ListRegistry::ReloadIfEnabled();
        box.Create();
    }
    ~StatusHelpBoxTest() override {
        box.Release();
        // The language is set through a static call and outlives the fixture, so a test that ends
        // in English must not leave it so.
        GameMain::SetLanguage(LanguageSetting::kJapanese);
    }

    StatusHelpBox box;
};

TEST_F(StatusHelpBoxTest, TitlesAndRowNamesAreInThePlayersLanguage) {
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    box.SetTitleKind(TitleKind::ItemPage);
    EXPECT_EQ(box.PendingText(), MessageTable::GetText(MessageCategory::System, 1608, LanguageSetting::kEnglish));
    // Shows that the two languages differ here, without which the check above would prove little.
    EXPECT_NE(box.PendingText(), MessageTable::GetText(MessageCategory::System, 1608, LanguageSetting::kJapanese));

    const CatalogRow& fixedRow = ListRegistry::Lists().categories.at(257);
    box.SetTextFromTable(257);
    EXPECT_EQ(box.PendingText(), fixedRow.name1);
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    box.SetTextFromTable(257);
    EXPECT_EQ(box.PendingText(), fixedRow.name0);

    const auto& plans = ListRegistry::Lists().plans;
    ASSERT_GE(plans.size(), 2U);
    // The row goes in before the kind, whose call builds the title: row 1 gives plans[0].title0
    // followed by plans[1].col1.
    box.SetTitleRow(1);
    box.SetTitleKind(TitleKind::Plan);
    EXPECT_EQ(box.PendingText(), plans[0].title0 + plans[1].col1);
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    box.SetTitleKind(TitleKind::Plan);
    EXPECT_EQ(box.PendingText(), "Order: " + plans[1].col2) << "no Japanese in an English game";
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    box.SetTitleKind(static_cast<TitleKind>(4));
    EXPECT_TRUE(box.PendingText().empty());
    box.SetTextFromTable(-1);
    EXPECT_TRUE(box.PendingText().empty());
}

TEST_F(StatusHelpBoxTest, AHiddenBoxKeepsShowingItsOldTextUntilItIsDrawnAgain) {
    box.SetTextFromTable(257);
    box.Draw();
    // A copy, so that later draws cannot change the text compared against.
    const std::string shown = box.Text();
    EXPECT_FALSE(shown.empty());
    box.SetVisible(false);
    box.SetTextFromTable(258);
    box.Draw();
    EXPECT_EQ(box.Text(), shown);
    box.SetVisible(true);
    box.Draw();
    EXPECT_EQ(box.Text(), box.PendingText());
    EXPECT_NE(box.Text(), shown);
}

}  // namespace
}  // namespace ember::test
