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

/// The system's sign that the game is busy with something that takes a while: on a desktop, the wait cursor over
/// the window. Without a visible window it is kept but shows nothing.
class ActivityIndicator {
public:
    /// 0 keeps the arrow beside the wait sign; any other style shows the wait sign alone.
    static void SetStyle(int style);
    static void Start();
    static void Stop();
    static bool IsShown();
};

}  // namespace engine
