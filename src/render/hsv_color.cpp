/*
 * Converts colours between RGB and hue, saturation and value. Both directions split the hue circle
 * into six sectors of 60 degrees: `FromRgb` finds the position from the strongest channel, and
 * `ToColor` picks the channel order of that sector.
 */
#include "render/hsv_color.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ember {
namespace {

constexpr float kSectorDegrees = 60;
constexpr float kFullCircle = 360;

}  // namespace

HsvColor HsvColor::FromRgb(float red, float green, float blue) {
    const float highest = std::max({red, green, blue});
    const float spread = highest - std::min({red, green, blue});
    // Greys have no hue, and returning here avoids dividing by a spread of 0, or by a highest
    // channel of 0 for black.
    if (spread == 0) {
        return {0, 0, highest};
    }
    // Blue as the highest channel centres on sector 4, red on 0 and green on 2. Red can come out
    // negative and is wrapped: {1, 0, 0.5} gives -0.5, thus -30, thus 330 degrees.
    float sector = (red - green) / spread + 4;
    if (highest == red) {
        sector = (green - blue) / spread;
    } else if (highest == green) {
        sector = (blue - red) / spread + 2;
    }
    const float hue = kSectorDegrees * sector;
    return {hue < 0 ? hue + kFullCircle : hue, spread / highest, highest};
}

engine::Color HsvColor::ToColor(float alpha) const {
    if (saturation == 0) {
        return {value, value, value, alpha};
    }
    // A hue of 330 gives sector 5 and fraction 0.5. At full saturation and value, `falling` is 0.5
    // and the result is {1, 0, 0.5} again.
    const float sector = std::floor(hue / kSectorDegrees);
    const float fraction = hue / kSectorDegrees - sector;
    const float lowest = value * (1 - saturation);
    const float falling = value * (1 - saturation * fraction);
    const float rising = value * (1 - saturation * (1 - fraction));
    const engine::Color sectors[] = {
        {value, rising, lowest, alpha},  {falling, value, lowest, alpha}, {lowest, value, rising, alpha},
        {lowest, falling, value, alpha}, {rising, lowest, value, alpha},  {value, lowest, falling, alpha},
    };
    // A hue of exactly 360 would be sector 6, past the table, and so gives white.
    if (sector >= 0 && sector < static_cast<float>(std::size(sectors))) {
        return sectors[static_cast<int>(sector)];
    }
    return {1, 1, 1, alpha};
}

}  // namespace ember
