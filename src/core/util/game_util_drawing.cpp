/*
 * Passes the colour on to the fade queue, and makes no call when alpha is 0.
 */
#include "core/util/game_util.h"
#include "render/screen_manager.h"

namespace ember {

void GameUtil::FillScreen(int red, int green, int blue, int alpha) {
    if (alpha != 0) {
        ScreenManager::FillScreenColor(RenderQueue::kFade, {red, green, blue, alpha});
    }
}

}  // namespace ember
