/*
 * Blends both end points and both tangents with the cubic Hermite weights. At t = 0 only h00 is 1
 * and the others are 0, which gives p0; at t = 1 only h01 is 1, which gives p1.
 */
#include "core/util/math_util.h"

#include <glm/vec2.hpp>

namespace ember {

glm::vec2 MathUtil::HermiteVector2(const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& m0, const glm::vec2& m1,
                                   float t) {
    const float h00 = 2.0f * t * t * t - 3.0f * t * t + 1.0f;
    const float h10 = t * t * t - 2.0f * t * t + t;
    const float h01 = 3.0f * t * t - 2.0f * t * t * t;
    const float h11 = t * t * t - t * t;
    return ((h00 * p0 + h10 * m0) + h01 * p1) + h11 * m1;
}

}  // namespace ember
