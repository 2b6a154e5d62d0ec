#include "support/menu_screen_test.h"

#include "core/game_main.h"

namespace ember::test {

namespace {

/// The frames that the title screen takes to settle before another opens over it.
constexpr int kTitleSettling = 5;

}  // namespace

void MenuScreenTest::BootWithAnEmptyBag() {
    BootIdle();
    EmptyBag();
    GameMain::SetState(MainState::Menu);
}

void MenuScreenTest::OpenOverTheTitle(ScreenId id) {
    BootIdle();
    GameMain::SetState(MainState::Title);
    Manager().RequestScreen(ScreenId::Title, false);
    RunFrames(kTitleSettling);
    ASSERT_TRUE(Open(id)) << static_cast<int>(id);
}

bool MenuScreenTest::Reach(ScreenId id, int frames) {
    return RunUntil([id] { return Manager().GetIdleScreen() && Manager().GetTopScreenId() == id; }, frames);
}

bool MenuScreenTest::Open(ScreenId id, int frames) {
    Manager().RequestScreen(id, false);
    return Reach(id, frames);
}

}  // namespace ember::test
