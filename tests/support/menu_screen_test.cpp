#include "support/menu_screen_test.h"

namespace ember::test {

bool MenuScreenTest::Reach(ScreenId id, int frames) {
    return RunUntil([id] { return Manager().GetIdleScreen() && Manager().GetTopScreenId() == id; }, frames);
}

bool MenuScreenTest::Open(ScreenId id, int frames) {
    Manager().RequestScreen(id, false);
    return Reach(id, frames);
}

}  // namespace ember::test
