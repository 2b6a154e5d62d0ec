#pragma once

#include <vector>

namespace engine {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;

    bool operator==(const DisplayMode&) const = default;
};

/// The part of the window that is drawn to: all of it, but for bars above and below when it is narrower than
/// 16:9. Without an application it is 960 x 540.
class Screen {
public:
    static int GetWidth();
    static int GetHeight();

    static bool IsFullscreen();
    static void SetFullscreen(bool fullscreen);
    static void SetWindowSize(int width, int height);

    /// What the display can show, smallest first.
    static std::vector<DisplayMode> GetDisplayModes();
};

}  // namespace engine
