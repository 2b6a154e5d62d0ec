#pragma once

#include "engine/math/vector.h"

namespace engine {

/// A rectangle by its corner of least x and y. Which way y runs is up to its user.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float MaxX() const { return x + width; }
    constexpr float MaxY() const { return y + height; }
    Vec2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }

    /// The near edges belong to the rectangle and the far ones do not.
    bool Contains(Vec2 point) const { return point.x >= x && point.x < MaxX() && point.y >= y && point.y < MaxY(); }

    bool operator==(const Rect&) const = default;
};

/// A box along the axes.
struct Bounds {
    Vec3 center{};
    Vec3 size{};

    Vec3 Min() const { return center - size * 0.5f; }
    Vec3 Max() const { return center + size * 0.5f; }
};

}  // namespace engine
