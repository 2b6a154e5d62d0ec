#pragma once

#include <cstdint>
#include <glm/fwd.hpp>

namespace ember {

/// Range tests and curve interpolation.
struct MathUtil {
    /// low <= value <= high, both ends included. Always false when high < low.
    static constexpr bool InRange(int value, int low, int high) {
        const auto distance = static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(low);
        const auto span = static_cast<std::int32_t>(static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low));
        return static_cast<std::int64_t>(distance) <= span;
    }

    static constexpr bool OutOfRange(int value, int low, int high) { return !InRange(value, low, high); }

    /// The cubic Hermite curve from p0 to p1 with the tangents m0 and m1, at t from 0 to 1.
    static glm::vec2 HermiteVector2(const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& m0, const glm::vec2& m1,
                                    float t);
};

}  // namespace ember
