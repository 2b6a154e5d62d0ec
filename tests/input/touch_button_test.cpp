/*
 * Checks how fingers and mouse presses are bound to named screen areas and when a release is
 * reported as a touched button. A press binds the finger to one button, and the name can be read
 * in the frame in which that finger comes up. Most tests use the "ok" button that the fixture
 * registers, through Click or through separate touch steps. The last tests cover ScreenButton,
 * which puts an entry of its own into InputManager's list.
 */
#include "core/option_data.h"
#include "input/input_test.h"
#include "input/screen_button.h"
#include "text/sources/picture_paths.h"

namespace ember {
namespace {

class TouchButtons : public test::InputTest {
protected:
    explicit TouchButtons(engine::AppOptions options = {}) : InputTest(std::move(options)) {
        // Covers x 100 to 300 and y 100 to 150 in group 0. The first flag is read back as
        // IsTemporary, the second as IsEnabled.
        InputManager::AddButton(100, 100, 200, 50, "ok", true, true, 0);
    }

    /// What a screen would read in the frame in which the button comes up.
    std::string_view Click(int x, int y, engine::MouseButton button = engine::MouseButton::Left) {
        // Press and release get a frame each, so a click takes two frames, and the press alone
        // must not report anything.
        Device::SetMouseButton(x, y, true, button);
        Step();
        EXPECT_EQ(InputManager::GetTouchedButtonName(0), "");
        Device::SetMouseButton(x, y, false, button);
        Step();
        return InputManager::GetTouchedButtonName(0);
    }
};

class WideTouchButtons : public TouchButtons {
protected:
    WideTouchButtons() : TouchButtons(WideWindow()) {}

    // Static because it supplies the argument for the base constructor, which runs before this
    // object's own part exists.
    static engine::AppOptions WideWindow() {
        engine::AppOptions options;
        options.windowWidth = 2400;
        options.windowHeight = 1080;
        return options;
    }
};

TEST_F(WideTouchButtons, LieWhereTheyAreDrawnWithAllTheirEdges) {
    // The 960 by 540 layout is drawn at twice its size, 1920 wide, and centred in 2400, which
    // leaves 240 on each side. So x is 240 + 2 * 100 = 440 and y is 2 * 100 = 200.
    EXPECT_EQ(InputManager::GetButtonRect("ok"), (engine::Rect{440, 200, 400, 100}));
    EXPECT_EQ(InputManager::ToVirtual({440, 200}), engine::Vec2(100, 100));
    // The far edges belong to the button: 440 + 400 = 840 and 200 + 100 = 300 still hit, one pixel
    // further does not.
    EXPECT_TRUE(InputManager::HitTest(0, {840, 300}));
    EXPECT_FALSE(InputManager::HitTest(0, {841, 300}));
    EXPECT_EQ(Click(445, 205), "ok");
    EXPECT_EQ(Click(435, 205), "");
}

TEST_F(TouchButtons, AReleaseIsReportedForOneFrame) {
    EXPECT_EQ(Click(150, 120), "ok");
    Step();
    EXPECT_EQ(InputManager::GetTouchedButtonName(0), "");
}

TEST_F(TouchButtons, AFingerThatSlidesOffDoesNotGetTheButtonBack) {
    Device::BeginTouch(150, 120);
    Step();
    EXPECT_TRUE(InputManager::IsJustPressedButton("ok"));
    Device::MoveTouch(150, 300);
    Step();
    Device::MoveTouch(150, 120);
    Step();
    // This query looks only at where the finger is now. The binding was lost when it slid off, so
    // the release below reports nothing.
    EXPECT_TRUE(InputManager::IsFingerInButton("ok", 0));
    Device::EndTouch(150, 120);
    Step();
    EXPECT_EQ(InputManager::GetTouchedButtonName(0), "");
}

TEST_F(TouchButtons, TheOldestEnabledButtonOfTheActiveGroupWins) {
    InputManager::AddButton(0, 0, 960, 540, "backdrop", false, true, 0);
    InputManager::AddButton(0, 0, 960, 540, "dialog", false, true, 9);
    EXPECT_EQ(Click(150, 120), "ok");
    // Adding a name again replaces the old entry, so the count stays at 3, but "ok" is now the
    // youngest and the backdrop beneath it wins.
    InputManager::AddButton(100, 100, 200, 50, "ok", true, true, 0);
    EXPECT_EQ(InputManager::Buttons().size(), 3U);
    EXPECT_EQ(Click(150, 120), "backdrop");
    InputManager::SetButtonEnabled("backdrop", false);
    EXPECT_EQ(Click(150, 120), "ok");
    InputManager::SetActiveGroup(9);
    EXPECT_EQ(Click(150, 120), "dialog");
}

// The group is decided when the finger goes down, whereas the enabled flag still matters when it
// comes up.
TEST_F(TouchButtons, AHeldButtonStaysBoundWhenDisabledOrOutOfTheActiveGroup) {
    // Disabled while a finger holds it: still held, but its release is not reported.
    Device::BeginTouch(150, 120);
    Step();
    InputManager::SetButtonEnabled("ok", false);
    Step();
    EXPECT_EQ(InputManager::GetButtonNameByFinger(0), "ok");
    Device::EndTouch(150, 120);
    Step();
    EXPECT_EQ(InputManager::GetTouchedButtonName(0), "");
    Step();

    // Another group made active while a finger holds it: the release still counts.
    InputManager::SetButtonEnabled("ok", true);
    Device::BeginTouch(150, 120);
    Step();
    InputManager::SetActiveGroup(9);
    Step();
    Device::EndTouch(150, 120);
    Step();
    EXPECT_EQ(InputManager::GetTouchedButtonName(0), "ok");
}

TEST_F(TouchButtons, ARelayoutKeepsOrderAndGroupsAndLetsGoOfFingers) {
    InputManager::AddButton(0, 0, 960, 540, "dialog", false, false, 9);
    Device::BeginTouch(150, 120);
    Step();
    InputManager::RelayoutButtons();
    // A span owns nothing, so it is taken after the relayout and read before the next frame runs.
    const std::span<const TouchButton> buttons = InputManager::Buttons();
    ASSERT_EQ(buttons.size(), 2U);
    EXPECT_EQ(buttons[0].Name, "ok");
    EXPECT_EQ(buttons[0].FingerId, TouchButton::kNoFinger);
    EXPECT_TRUE(buttons[0].IsTemporary);
    EXPECT_EQ(buttons[1].Group, 9);
    EXPECT_FALSE(buttons[1].IsEnabled);
    Device::EndTouch(150, 120);
    Step();
    EXPECT_EQ(InputManager::GetTouchedButtonName(0), "");
}

TEST_F(TouchButtons, ANameOutlivesItsButton) {
    // The view is compared only after its temporary button has been removed, so its characters
    // must not live in the button.
    const std::string_view name = Click(150, 120);
    InputManager::RemoveFlaggedButtons();
    EXPECT_TRUE(InputManager::Buttons().empty());
    EXPECT_EQ(name, "ok");
}

TEST_F(TouchButtons, TwoPressesAtMostSevenFramesApartAreADoubleTap) {
    for (const auto& [framesApart, expected] : {std::pair{7, "ok"}, std::pair{8, ""}}) {
        // Keeps the presses of the previous round too far away to pair with this one.
        Step(20);
        Click(150, 120);
        // Click spends one frame on the press and one on the release. For 7 apart, 5 idle frames
        // follow and the next press is read in the frame after them, 7 after the first.
        Step(framesApart - 2);
        Device::SetMouseButton(150, 120, true);
        Step();
        EXPECT_EQ(InputManager::GetDoubleTappedButtonName(), expected);
        Device::SetMouseButton(150, 120, false);
    }
}

TEST_F(TouchButtons, TheOptionsCanSwapTheMouseButtons) {
    GameMain::Options().keysC = {1, 0};
    EXPECT_EQ(Click(150, 120), "");
    EXPECT_EQ(Click(150, 120, engine::MouseButton::Right), "ok");
}

TEST_F(TouchButtons, AScreenButtonStaysPressedWhileTheFingerIsOnIt) {
    const ScreenButtonHandle button = ScreenButton::CreateArea("area", 500, 300, 100, 100, true);
    Device::BeginTouch(550, 350);
    Step(3);
    EXPECT_TRUE(button->pressed);
    Device::EndTouch(550, 350);
    Step(2);
    EXPECT_FALSE(button->pressed);

    button->SetEnabled(false);
    Device::BeginTouch(550, 350);
    Step();
    EXPECT_FALSE(button->pressed);
    ScreenButton::Remove(button);
    // The handle must read as empty once this frame has run, and the button's entry has to leave
    // InputManager as well, so that "ok" alone remains.
    Step();
    EXPECT_FALSE(button);
    EXPECT_EQ(InputManager::Buttons().size(), 1U);
}

TEST_F(TouchButtons, APicturedButtonIsTouchedWhereItsPictureIsDrawnAtHalfSizeCountingANegativeXFromTheRight) {
    const ScreenButtonHandle button = ScreenButton::CreateArea("pictured", 0, 0, 1, 1, true);
    const std::string normal = LocalizedPicturePath("cmd_close", 1);
    // The picture replaces the 1 by 1 area given above. An x of -10 puts the right edge 10 from
    // the right side of the 960 wide layout, so the left edge is 960 - 10 - width.
    button->InitImage(normal, LocalizedPicturePath(PressedPictureName("cmd_close"), 1), -10, 20, 0);
    Sprite2D picture;
    picture.LoadImage(normal);
    const int width = static_cast<int>(picture.GetSize().x) / 2;
    const int height = static_cast<int>(picture.GetSize().y) / 2;
    picture.Release();
    // A width of 1 could not be told apart from the area that the button was created with.
    ASSERT_GT(width, 1);
    EXPECT_EQ(button->x, 950 - width);
    EXPECT_EQ(
        InputManager::GetButtonRect("pictured"),
        (engine::Rect{static_cast<float>(950 - width), 20, static_cast<float>(width), static_cast<float>(height)}));
    Device::BeginTouch(950 - width + 1, 21);
    Step(2);
    EXPECT_TRUE(button->pressed);
    ScreenButton::Remove(button);
}

}  // namespace
}  // namespace ember
