#pragma once

#include <array>

#include "engine/math/color.h"

namespace ember {

/// The colours of a figure. Entry 0 is clear.
using Palette = std::array<engine::Color32, 16>;

/// All the colours that an indexed picture can have.
using FullPalette = std::array<engine::Color32, 256>;

}  // namespace ember
