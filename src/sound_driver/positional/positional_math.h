#pragma once

#include <array>
#include <cmath>

namespace QARN::Sd::Math {

/// Points carry w = 1, directions w = 0.
struct Vector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

/// Four rows of four.
struct Matrix {
    std::array<std::array<float, 4>, 4> rows{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    /// The matrix times (v.x, v.y, v.z, v.w).
    Vector Apply(const Vector& v) const {
        const auto row = [&v](const std::array<float, 4>& r) {
            return r[0] * v.x + r[1] * v.y + r[2] * v.z + r[3] * v.w;
        };
        return {row(rows[0]), row(rows[1]), row(rows[2]), row(rows[3])};
    }
};

inline float Dot3(const Vector& a, const Vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vector Cross3(const Vector& a, const Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

/// A zero vector stays zero.
inline Vector Normalise3(const Vector& v) {
    const float length = std::sqrt(Dot3(v, v));
    if (length == 0.0f) {
        return {0.0f, 0.0f, 0.0f, v.w};
    }
    return {v.x / length, v.y / length, v.z / length, v.w};
}

}  // namespace QARN::Sd::Math
