#pragma once

#include "menu/menu_manager.h"
#include "support/game_test.h"

namespace ember::test {

/// Drives the real game's menus by key presses. A screen is asked for by its id, and counts as reached once it stands
/// idle on top.
///
///     ASSERT_TRUE(Open(ScreenId::FieldMenu));
///     PressKey("Return");
///     auto* list = Top<SaveSlotListScreen>(ScreenId::SaveList);
class MenuScreenTest : public GameTest {
protected:
    /// Long enough for any screen's opening, and the closing of the one before it.
    static constexpr int kPatience = 120;

    static MenuManager& Manager() { return MenuManager::GetInstance(); }

    /// Boots, empties the bag, and hands the frame to the menus, with no screen open yet.
    void BootWithAnEmptyBag();
    /// Boots to the title screen, lets it settle, and opens this screen over it.
    void OpenOverTheTitle(ScreenId id);

    /// Runs frames until the screen stands idle on top; false when it still does not after `frames`.
    bool Reach(ScreenId id, int frames = kPatience);
    /// Asks for the screen over the one on top, and reaches it.
    bool Open(ScreenId id, int frames = kPatience);

    /// The screen on top once it is reached, as its own class; null when it never comes or is of another class.
    template <typename Screen>
    Screen* Top(ScreenId id, int frames = kPatience) {
        return Reach(id, frames) ? dynamic_cast<Screen*>(Manager().GetCurrentScreen()) : nullptr;
    }
    template <typename Screen>
    Screen* Open(ScreenId id, int frames = kPatience) {
        Manager().RequestScreen(id, false);
        return Top<Screen>(id, frames);
    }
};

}  // namespace ember::test
