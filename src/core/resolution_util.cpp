/*
 * Reduces the display modes that the screen reports to those of 16:9 shape, each size once and in
 * the reported order.
 */
#include "core/resolution_util.h"

#include <algorithm>

namespace ember {

std::vector<engine::DisplayMode> ResolutionUtil::BuildResolutionList() {
    return BuildResolutionList(engine::Screen::GetDisplayModes());
}

std::vector<engine::DisplayMode> ResolutionUtil::BuildResolutionList(std::span<const engine::DisplayMode> reported) {
    std::vector<engine::DisplayMode> list;
    for (const engine::DisplayMode& mode : reported) {
        if (IsNewResolution(list, mode) && Is16x9(mode.width, mode.height)) {
            list.push_back(mode);
        }
    }
    return list;
}

bool ResolutionUtil::IsNewResolution(std::span<const engine::DisplayMode> list, const engine::DisplayMode& resolution) {
    // Only width and height count: of two modes at 1920 by 1080, the first reported stays,
    // whatever else differs.
    return std::ranges::none_of(list, [&resolution](const engine::DisplayMode& listed) {
        return listed.width == resolution.width && listed.height == resolution.height;
    });
}

}  // namespace ember
