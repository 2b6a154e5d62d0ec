#pragma once

#include "engine/math/color.h"

namespace ember {

struct HsvColor {
    static HsvColor FromRgb(float red, float green, float blue);

    /// A hue outside its range gives white.
    engine::Color ToColor(float alpha) const;

    float hue = 0;  ///< Degrees, from 0 to under 360.
    float saturation = 0;
    float value = 0;
};

}  // namespace ember
