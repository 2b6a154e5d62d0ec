#include "menu/screens/field_menu/field_menu_screen.h"

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "menu/menu_manager.h"
#include "support/menu_screen_test.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

class FieldMenu : public test::MenuScreenTest {
protected:
    void SetUp() override {
        BootIdle();
        GameMain::SetState(MainState::Menu);
        ASSERT_TRUE(Open(ScreenId::FieldMenu));
    }

    static const FieldMenuScreen& Screen() {
        return dynamic_cast<const FieldMenuScreen&>(*Manager().GetCurrentScreen());
    }
};

TEST_F(FieldMenu, EachEntryOpensItsScreenAndTheMenuComesBackOnTheSameEntry) {
    for (int entry = 0; entry < FieldMenuScreen::kEntryCount; ++entry) {
        SCOPED_TRACE(entry);
        ASSERT_EQ(Screen().GetCursor(), entry);
        PressKey("Return");
        ASSERT_TRUE(Reach(FieldMenuScreen::Targets[static_cast<std::size_t>(entry)]));
        Manager().RequestReturnTo(ScreenId::FieldMenu);
        ASSERT_TRUE(Reach(ScreenId::FieldMenu));
        PressKey("Down");
    }
    EXPECT_EQ(Screen().GetCursor(), 0) << "down from the last entry wraps to the first";
    PressKey("Up");
    EXPECT_EQ(Screen().GetCursor(), FieldMenuScreen::kEntryCount - 1);
}

/// The screen sets the lead's name just after the figure's box, so the box must be as wide as the figure is drawn: a
/// drawing 24 pixels wide at 2.25 screen pixels a pixel.
TEST_F(FieldMenu, TheLeadsNameStandsClearOfHisFigure) {
    constexpr float kDrawnFigureWidth = 54;
    constexpr float kLeastGap = 4;
    const auto icon = Manager().GetCurrentScreen()->FindChild<UiIconWidget>("icon_1");
    const auto name = Manager().GetCurrentScreen()->FindChild<UiLabel>("msg_character_0_Lead");
    ASSERT_TRUE(icon && name);
    const float figureRight = icon->GetLocalPosition().x + kDrawnFigureWidth / 2;
    const float nameLeft = name->GetLocalPosition().x - name->GetWidth() / 2;
    EXPECT_GE(nameLeft, figureRight + kLeastGap);
}

/// The lead's figure is drawn from 12 pixels above its box's middle down to its feet, 36 below it; the captions of
/// the formation, the place and the purse start under the feet, so that the first no longer runs into them.
TEST_F(FieldMenu, TheLeadsFeetStandClearOfTheCaptionsBelow) {
    constexpr float kFeetBelowMiddle = 36;
    const auto icon = Manager().GetCurrentScreen()->FindChild<UiIconWidget>("icon_1");
    ASSERT_NE(icon, nullptr);
    const float feet = icon->GetLocalPosition().y - kFeetBelowMiddle;
    for (const std::string_view name : {"msg_system_68_Caption", "msg_formation_none_Formation"}) {
        const auto caption = Manager().GetCurrentScreen()->FindChild<UiLabel>(name);
        ASSERT_NE(caption, nullptr) << name;
        EXPECT_GE(feet, caption->GetLocalPosition().y + caption->GetHeight() / 2) << name;
    }
}

TEST_F(FieldMenu, TheFormationIsRefusedWhileItsLockIsSet) {
    PressKey("Down");
    PressKey("Down");
    PressKey("Down");
    GameMain::SetProgressValue(FieldMenuScreen::kFormationLockValue, 1);
    PressKey("Return");
    RunFrames(30);
    EXPECT_EQ(Manager().GetTopScreenId(), ScreenId::FieldMenu);
    EXPECT_FALSE(Manager().IsSwitching());
    GameMain::SetProgressValue(FieldMenuScreen::kFormationLockValue, 0);
    PressKey("Return");
    EXPECT_TRUE(Reach(FieldMenuScreen::Targets[3], 120)) << "the formation fades in";
}

TEST_F(FieldMenu, TheHelpKeyOpensTheLibraryAndBackClosesTheMenuIntoTheField) {
    PressKey("V");
    ASSERT_TRUE(Reach(static_cast<ScreenId>(35)));
    Manager().RequestReturnTo(ScreenId::FieldMenu);
    ASSERT_TRUE(Reach(ScreenId::FieldMenu));
    PressKey("Escape");
    EXPECT_TRUE(Manager().IsClosing());
    EXPECT_TRUE(RunUntil(MainState::Field, 60));
}

TEST_F(FieldMenu, TheCloseKeyClosesTheMenuIntoTheField) {
    PressKey("C");
    EXPECT_TRUE(Manager().IsClosing());
    EXPECT_TRUE(RunUntil(MainState::Field, 60));
}

/// The purse, which the shops and the teachers take from, shows under the place.
class FieldMenuPurse : public test::MenuScreenTest {
protected:
    void SetUp() override {
        BootIdle();
        GameMain::SetState(MainState::Menu);
        GameMain::Progress()._points = 4321;
        ASSERT_TRUE(Open(ScreenId::FieldMenu));
    }
};

TEST_F(FieldMenuPurse, ThePurseShowsWhatItHolds) {
    const auto& screen = dynamic_cast<const FieldMenuScreen&>(*Manager().GetCurrentScreen());
    const auto caption = screen.FindChild<UiLabel>("msg_system_814_Caption");
    const auto purse = screen.FindChild<UiLabel>("val_points_0_left");
    ASSERT_TRUE(caption && purse);
    EXPECT_EQ(caption->GetText(), MessageTable::GetText(MessageCategory::System, 814));
    EXPECT_EQ(purse->GetText(), "4321");
}

}  // namespace
}  // namespace ember
