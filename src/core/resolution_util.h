#pragma once

#include <span>
#include <vector>

#include "engine/app/screen.h"

namespace ember {

/// The window sizes that the display settings offer.
struct ResolutionUtil {
    static constexpr bool Is16x9(int width, int height) { return height == width / 16 * 9; }

    /// Each 16:9 size of the display once, with the refresh rate of its first report.
    static std::vector<engine::DisplayMode> BuildResolutionList();
    static std::vector<engine::DisplayMode> BuildResolutionList(std::span<const engine::DisplayMode> reported);
    /// False when the list holds a resolution of the same width and height already.
    static bool IsNewResolution(std::span<const engine::DisplayMode> list, const engine::DisplayMode& resolution);

    static void SetResolution(int width, int height) { engine::Screen::SetWindowSize(width, height); }
    static void SetFullScreen(bool fullScreen) { engine::Screen::SetFullscreen(fullScreen); }
};

}  // namespace ember
