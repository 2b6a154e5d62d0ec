/*
 * Builds the matrix for a mirror mode by testing its bits in order of precedence.
 */
#include "render/mirror_mode.h"

namespace ember {

std::optional<engine::Mat4> MirrorMode::Matrix(int mode, engine::Vec2 span) {
    if ((mode & kVertical) != 0) {
        // Scaling comes before the shift: with `span.y` 100, y = 30 becomes -30, then 70.
        return engine::TrsMatrix({0, span.y, 0}, engine::kNoRotation, {1, -1, 1});
    }
    if ((mode & kHorizontal) != 0) {
        return engine::TrsMatrix({span.x, 0, 0}, engine::kNoRotation, {-1, 1, 1});
    }
    if ((mode & kBoth) != 0) {
        return engine::TrsMatrix({span.x, span.y, 0}, engine::kNoRotation, {-1, -1, 1});
    }
    return std::nullopt;
}

}  // namespace ember
