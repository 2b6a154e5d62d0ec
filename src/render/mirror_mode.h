#pragma once

#include <optional>

#include "engine/math/matrix.h"

namespace ember {

/// How a figure or a model is mirrored. Where several bits are set, vertical wins, then horizontal.
struct MirrorMode {
    static constexpr int kNone = 0;
    static constexpr int kHorizontal = 1;
    static constexpr int kVertical = 2;
    static constexpr int kBoth = 4;

    /// Takes x to `span.x` - x, y to `span.y` - y, or both. Nothing for a mode without any of the bits.
    static std::optional<engine::Mat4> Matrix(int mode, engine::Vec2 span);
};

}  // namespace ember
