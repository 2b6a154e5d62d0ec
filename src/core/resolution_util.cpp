#include "core/resolution_util.h"

#include <algorithm>

namespace ember {

std::vector<engine::DisplayMode> ResolutionUtil::BuildResolutionList() {
    return BuildResolutionList(engine::Screen::GetDisplayModes());
}

std::vector<engine::DisplayMode> ResolutionUtil::BuildResolutionList(std::span<const engine::DisplayMode> reported) {
    std::vector<engine::DisplayMode> list;
    for (const engine::DisplayMode& mode : reported) {
        const auto hasSameSize = [&mode](const engine::DisplayMode& listed) {
            return listed.width == mode.width && listed.height == mode.height;
        };
        if (Is16x9(mode.width, mode.height) && std::ranges::none_of(list, hasSameSize)) {
            list.push_back(mode);
        }
    }
    return list;
}

}  // namespace ember
