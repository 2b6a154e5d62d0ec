#include "menu/screens/title/title_screen.h"
#include "core/game_main.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_slot_panel.h"
#include "render/screen_manager.h"
#include "support/game_test.h"

namespace ember {
namespace {

class Title : public test::GameTest {
protected:
    void SetUp() override {
        BootIdle();
        GameMain::SetState(MainState::Title);
        MenuManager::GetInstance().RequestScreen(ScreenId::Title, false);
        // Built in the third frame; its first update comes in the fifth.
        RunFrames(4);
    }

    static TitleScreen& Screen() {
        auto* title = dynamic_cast<TitleScreen*>(MenuManager::GetInstance().GetCurrentScreen());
        EXPECT_NE(title, nullptr);
        return *title;
    }

    static const MenuSlotPanel& Slots() { return MenuManager::GetInstance().GetSlotPanel(); }

    void Press(std::string_view key) {
        engine::InjectedInput::SetKey(key, true);
        RunFrames(1);
        engine::InjectedInput::SetKey(key, false);
        RunFrames(1);
    }
};

TEST_F(Title, WithoutSavesTheCursorStartsOnTheNewGameAndTheHighlightShowsFromTheSecondUpdate) {
    EXPECT_EQ(Screen().GetCursor(), 0);
    EXPECT_FALSE(Slots().GetMarker(0)->IsVisible());
    RunFrames(1);
    EXPECT_FALSE(Slots().GetMarker(0)->IsVisible());
    RunFrames(1);
    EXPECT_TRUE(Slots().GetMarker(0)->IsVisible());
    EXPECT_EQ(Slots().GetTarget(0)->GetName(), TitleScreen::EntryNames[0]);
}

TEST_F(Title, UpAndDownWrapWhileLeftAndRightStay) {
    Press("Up");
    EXPECT_EQ(Screen().GetCursor(), 4);
    Press("Down");
    EXPECT_EQ(Screen().GetCursor(), 0);
    Press("Left");
    Press("Right");
    EXPECT_EQ(Screen().GetCursor(), 0);
    Press("Down");
    EXPECT_EQ(Slots().GetTarget(0)->GetName(), TitleScreen::EntryNames[1]);
}

TEST_F(Title, LeftAloneItFadesWhiteIntoTheOpening) {
    // The first update counted; after 901 more the close begins.
    RunFrames(TitleScreen::kIdleLimit);
    EXPECT_FALSE(MenuManager::GetInstance().IsClosing());
    RunFrames(1);
    EXPECT_TRUE(MenuManager::GetInstance().IsClosing());
    EXPECT_TRUE(RunUntil(MainState::Intro, 30));
}

TEST_F(Title, ATouchOnAnotherEntryMovesTheCursorAndASecondOneDecides) {
    const engine::Rect area = InputManager::GetButtonRect(TitleScreen::EntryNames[3]);
    ASSERT_GT(area.width, 0);
    const int x = static_cast<int>(area.x + area.width / 2);
    const int y = static_cast<int>(area.y + area.height / 2);
    Click(x, y);
    EXPECT_EQ(Screen().GetCursor(), 3);
    Click(x, y);
    EXPECT_TRUE(MenuManager::GetInstance().IsSwitching());
    ASSERT_TRUE(RunUntil([] { return MenuManager::GetInstance().GetIdleScreen() != nullptr; }, 80));
    EXPECT_EQ(MenuManager::GetInstance().GetTopScreenId(), ScreenId::Notice);
}

}  // namespace
}  // namespace ember
