#include "menu/screens/field_menu/field_menu_screen.h"

#include "core/game_main.h"
#include "menu/menu_manager.h"
#include "support/game_test.h"

namespace ember {
namespace {

class FieldMenu : public test::GameTest {
protected:
    void SetUp() override {
        BootIdle();
        GameMain::SetState(MainState::Menu);
        Manager().RequestScreen(ScreenId::FieldMenu, false);
        ASSERT_TRUE(Reach(ScreenId::FieldMenu));
    }

    static MenuManager& Manager() { return MenuManager::GetInstance(); }

    bool Reach(ScreenId id, int frames = 80) {
        return RunUntil([id] { return Manager().GetIdleScreen() && Manager().GetTopScreenId() == id; }, frames);
    }

    static const FieldMenuScreen& Screen() {
        return dynamic_cast<const FieldMenuScreen&>(*Manager().GetCurrentScreen());
    }

    void Press(std::string_view key) {
        engine::InjectedInput::SetKey(key, true);
        RunFrames(1);
        engine::InjectedInput::SetKey(key, false);
        RunFrames(1);
    }
};

TEST_F(FieldMenu, EachEntryOpensItsScreenAndTheMenuComesBackOnTheSameEntry) {
    for (int entry = 0; entry < FieldMenuScreen::kEntryCount; ++entry) {
        SCOPED_TRACE(entry);
        ASSERT_EQ(Screen().GetCursor(), entry);
        Press("Return");
        ASSERT_TRUE(Reach(FieldMenuScreen::Targets[static_cast<std::size_t>(entry)]));
        Manager().RequestReturnTo(ScreenId::FieldMenu);
        ASSERT_TRUE(Reach(ScreenId::FieldMenu));
        Press("Down");
    }
    EXPECT_EQ(Screen().GetCursor(), 0) << "down from the last entry wraps to the first";
    Press("Up");
    EXPECT_EQ(Screen().GetCursor(), FieldMenuScreen::kEntryCount - 1);
}

TEST_F(FieldMenu, TheFormationIsRefusedWhileItsLockIsSet) {
    Press("Down");
    Press("Down");
    Press("Down");
    GameMain::SetProgressValue(FieldMenuScreen::kFormationLockValue, 1);
    Press("Return");
    RunFrames(30);
    EXPECT_EQ(Manager().GetTopScreenId(), ScreenId::FieldMenu);
    EXPECT_FALSE(Manager().IsSwitching());
    GameMain::SetProgressValue(FieldMenuScreen::kFormationLockValue, 0);
    Press("Return");
    EXPECT_TRUE(Reach(FieldMenuScreen::Targets[3], 120)) << "the formation fades in";
}

TEST_F(FieldMenu, TheHelpKeyOpensTheLibraryAndBackClosesTheMenuIntoTheField) {
    Press("V");
    ASSERT_TRUE(Reach(static_cast<ScreenId>(35)));
    Manager().RequestReturnTo(ScreenId::FieldMenu);
    ASSERT_TRUE(Reach(ScreenId::FieldMenu));
    Press("Escape");
    EXPECT_TRUE(Manager().IsClosing());
    EXPECT_TRUE(RunUntil(MainState::Field, 60));
}

}  // namespace
}  // namespace ember
