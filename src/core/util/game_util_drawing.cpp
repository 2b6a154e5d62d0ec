#include "core/util/game_util.h"

namespace ember {

void GameUtil::FillScreen([[maybe_unused]] int red, [[maybe_unused]] int green, [[maybe_unused]] int blue, int alpha) {
    if (alpha == 0) {
        return;
    }
    // WIRE(ScreenManager): ScreenManager::FillScreenColor(colour of the low bytes, queue 8000, 0, 0, 960, 540);
}

}  // namespace ember
