/*
 * Steps through the settings screens by injected key presses and checks the three things a choice
 * can change: flags in the progress record, the flag in the options, and the screen that comes
 * next. The fixture lays the settings over the field's menu, and the tests rely on that order when
 * they go back. Where the cursor stands is read from the name of the slot panel's first target,
 * compared with the name that Choice builds. The last test opens the display settings on top and
 * compares label positions instead.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "core/game_main.h"
#include "core/option_data.h"
#include "data/progress/progress_record.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/settings/settings_screens.h"
#include "support/menu_screen_test.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

/// The screen as the field's menu opens it: the menu lies below it, to which back returns.
class GameSettings : public test::MenuScreenTest {
protected:
    // A fatal failure here makes the framework skip the test body, so no test presses keys on a
    // wrong screen.
    void SetUp() override {
        BootIdle();
        GameMain::SetState(MainState::Menu);
        ASSERT_TRUE(Open(ScreenId::FieldMenu));
        ASSERT_TRUE(Open(ScreenId::GameSettings));
    }

    /// The choice label under the cursor: row r's choices are items 3r + 2 and 3r + 3.
    static std::string Marked() { return Manager().GetSlotPanel().GetTarget(0)->GetName(); }
    // For example Choice(1, 1) is 3 + 2 + 1, so it ends in Item6, and Choice(4, 0) ends in Item14.
    static std::string Choice(int row, int choice) {
        return "msg_system_none_Item" + std::to_string(3 * row + 2 + choice);
    }
};

TEST_F(GameSettings, ThePadRowsSwitchTheFieldsPadAndTheKeyGuideRowTheOptions) {
    ProgressRecord& progress = GameMain::Progress();
    // The flag must start unset, or the check after Left would pass without the key having done
    // anything.
    ASSERT_FALSE(progress._optionFlag2);
    EXPECT_EQ(Marked(), Choice(0, 1)) << "a new journey hides the pad, its second choice";
    PressKey("Left");
    EXPECT_TRUE(progress._optionFlag2) << "the first choice shows the pad";
    EXPECT_EQ(Marked(), Choice(0, 0));
    PressKey("Down");
    EXPECT_EQ(Marked(), Choice(1, 1));
    EXPECT_FALSE(progress._optionFlag3) << "moving onto a row writes its value again, unchanged";
    // The second choice is marked here, so Right goes round to the first; with two choices either
    // key simply switches.
    PressKey("Right");
    EXPECT_TRUE(progress._optionFlag3) << "the first choice puts the pad on the right";
    PressKey("Right");
    EXPECT_FALSE(progress._optionFlag3);
    EXPECT_TRUE(progress._optionFlag2) << "the other rows keep what was chosen";
    PressKey("Down");
    ASSERT_EQ(GameMain::Options().GetFlag(), OptionData::kOnScreenButtons);
    PressKey("Right");
    EXPECT_EQ(GameMain::Options().GetFlag(), OptionData::kKeyGuide) << "the key guide replaces the on-screen buttons";
    PressKey("Left");
    EXPECT_EQ(GameMain::Options().GetFlag(), OptionData::kOnScreenButtons);
}

TEST_F(GameSettings, TheLastRowStartsOnCarryingOnAndItsFirstChoiceAsksBeforeTheTitle) {
    // Up from the first row wraps to the last, row 4, which saves four presses of Down.
    PressKey("Up");
    EXPECT_EQ(Marked(), Choice(4, 1));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::FieldMenu)) << "carrying on goes back to the menu below";
    ASSERT_TRUE(Open(ScreenId::GameSettings));
    PressKey("Up");
    PressKey("Left");
    PressKey("Return");
    EXPECT_TRUE(Reach(ScreenId::Restart));
}

TEST_F(GameSettings, TheSettingsRowLeadsToTheKeysOrTheSound) {
    // Two steps up from row 0 go to row 4 and then to row 3, the settings row.
    PressKey("Up");
    PressKey("Up");
    // Back from either, the screen comes again on the same row and choice; left and right switch the choice.
    for (const auto& [switchFirst, target] :
         {std::pair{false, ScreenId::KeyConfig}, std::pair{true, ScreenId::SoundSettings}}) {
        // The first pass takes the choice marked at the start and reaches the keys. The second
        // needs a single Left, because the screen came back on the same row and choice.
        if (switchFirst) {
            PressKey("Left");
        }
        PressKey("Return");
        ASSERT_TRUE(Reach(target)) << static_cast<int>(target);
        PressKey("Escape");
        ASSERT_TRUE(Reach(ScreenId::GameSettings)) << static_cast<int>(target);
    }
}

TEST_F(GameSettings, AnsweringTheQuitQuestionOverTheStartOverQuestionDoesNotStartOver) {
    PressKey("Up");
    PressKey("Left");
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::Restart));
    // The window is closed while the start-over question is on top, so two questions now wait for
    // the same Return key.
    engine::InjectedInput::CloseWindow();
    RunFrames(2);
    ASSERT_TRUE(GameMain::IsQuitDialogOpen());
    PressKey("Return");
    ASSERT_TRUE(RunUntil([] { return !GameMain::IsQuitDialogOpen(); }, 30)) << "no is chosen at first";
    // Thirty more frames give a start-over set off by that same key time to show. Without them the
    // two checks below could pass too early.
    RunFrames(30);
    EXPECT_EQ(GameMain::State(), MainState::Menu);
    EXPECT_EQ(Manager().GetTopScreenId(), ScreenId::Restart) << "the answer was not also taken as a yes";
    PressKey("Return");
    EXPECT_TRUE(RunUntil([] { return GameMain::State() != MainState::Menu; }, 120)) << "a yes of its own starts over";
}

/// The help line belongs to the row, whichever of its choices is marked, so it names both and never speaks for the
/// other one alone.
TEST_F(GameSettings, TheHelpOfThePadAndTheControlsRowsNamesBothChoices) {
    // A row and the numbers of the system messages that name its two choices.
    struct Case {
        int row;
        int first;
        int second;
    };
    for (const int language : {LanguageSetting::kJapanese, LanguageSetting::kEnglish}) {
        GameMain::SetLanguage(language);
        // On the second pass the Escape at the loop's end already leads back to the menu;
        // otherwise the menu is opened outright. The settings are then opened with the new
        // language set.
        ASSERT_TRUE(Reach(ScreenId::FieldMenu) || Open(ScreenId::FieldMenu));
        ASSERT_TRUE(Open(ScreenId::GameSettings));
        for (const Case& c : {Case{0, 744, 745}, Case{2, 1255, 1256}}) {
            SCOPED_TRACE(testing::Message() << "language " << language << ", row " << c.row);
            // Either choice of the row will do, since the help belongs to the row. Five presses
            // pass all five rows once, so a row that can't be reached ends the search instead of
            // hanging it.
            for (int step = 0; step < 5 && Marked() != Choice(c.row, 0) && Marked() != Choice(c.row, 1); ++step) {
                PressKey("Down");
            }
            const auto help = Manager().GetCurrentScreen()->FindChild<UiLabel>("msg_system_none_Help_center");
            ASSERT_NE(help, nullptr);
            std::string text = help->GetText();
            // Both texts are lowered, so a choice written with a capital on its label is still
            // found in the middle of a sentence. The unsigned char parameter matters because
            // std::tolower has no defined result for the negative values that bytes of Japanese
            // text can have as plain char.
            std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
            for (const int choice : {c.first, c.second}) {
                std::string name = MessageTable::GetText(MessageCategory::System, choice);
                std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
                EXPECT_NE(text.find(name), std::string::npos) << text << " leaves out " << name;
            }
        }
        PressKey("Escape");
    }
}

/// The display mode's caption, which the screen sets low on the page, stands on the row of its two choices.
TEST_F(GameSettings, TheDisplayModesCaptionStandsOnTheRowOfItsTwoChoices) {
    ASSERT_TRUE(Open(ScreenId::DisplaySettings));
    RunFrames(2);
    const auto caption = Manager().GetCurrentScreen()->FindChild<UiLabel>("DisplayCaption");
    ASSERT_NE(caption, nullptr);
    const engine::Rect& label = caption->GetRect();
    for (const std::string_view name : {"msg_system_116_Item", "msg_system_117_Item"}) {
        const auto choice = Manager().GetCurrentScreen()->FindChild<UiLabel>(name);
        ASSERT_NE(choice, nullptr);
        // Up to 4 units of difference in height still count as the same row: with the caption at
        // 100, a choice may stand from 96 to 104.
        EXPECT_NEAR(choice->GetRect().y, label.y, 4.0f) << name;
        // The measured text counts here, not the label's box: a caption at 100 whose text is 80
        // wide needs its choices beyond 180.
        EXPECT_GT(choice->GetRect().x, label.x + caption->MeasureWidth()) << name;
    }
}

}  // namespace
}  // namespace ember
