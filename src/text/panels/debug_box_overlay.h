#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"

namespace ember {

struct DebugBox {
    engine::Rect rect;  ///< Window pixels from the top-left corner.
    std::string text;
};

/// Labelled boxes that a developer lays over the screen to mark points, bars and rectangles.
class DebugBoxOverlay {
public:
    static void AddBox(int x, int y, int width, int height, std::string text);
    static void AddRect(std::string text, const engine::Rect& rect);
    static void AddPoint(int x, int y);
    /// From the point downwards, and to the right.
    static void AddVerticalBar(int x, int y, int length);
    static void AddHorizontalBar(int x, int y, int length);

    /// Removes every box with that text.
    static void Remove(std::string_view text);
    static void Clear();
    static const std::vector<DebugBox>& GetBoxes();

    /// Call it from a behaviour's `OnGui`.
    static void Draw();
};

}  // namespace ember
