/*
 * Keeps one list of boxes for the whole program, which Draw paints in the order of adding; points
 * and bars are stored as plain boxes without a label.
 */
#include "text/panels/debug_box_overlay.h"

#include <cmath>

#include "engine/gui/gui.h"

namespace ember {
namespace {

constexpr int kThickness = 12;

// Built on first use, so boxes can be added even while other statics are being set up.
std::vector<DebugBox>& Boxes() {
    static std::vector<DebugBox> boxes;
    return boxes;
}

}  // namespace

void DebugBoxOverlay::AddBox(int x, int y, int width, int height, std::string text) {
    AddRect(std::move(text),
            {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)});
}

void DebugBoxOverlay::AddRect(std::string text, const engine::Rect& rect) {
    Boxes().push_back({rect, std::move(text)});
}

void DebugBoxOverlay::AddPoint(int x, int y) {
    // The bar is as long as it is thick: point (100, 50) becomes a 12 by 12 square from (94, 44).
    AddVerticalBar(x, y - kThickness / 2, kThickness);
}

void DebugBoxOverlay::AddVerticalBar(int x, int y, int length) {
    AddBox(x - kThickness / 2, y, kThickness, length, {});
}

void DebugBoxOverlay::AddHorizontalBar(int x, int y, int length) {
    AddBox(x, y - kThickness / 2, length, kThickness, {});
}

void DebugBoxOverlay::Remove(std::string_view text) {
    std::erase_if(Boxes(), [text](const DebugBox& box) { return box.text == text; });
}

void DebugBoxOverlay::Clear() {
    Boxes().clear();
}

// The live list and not a copy, so adding or removing boxes while iterating over it is not
// allowed.
const std::vector<DebugBox>& DebugBoxOverlay::GetBoxes() {
    return Boxes();
}

void DebugBoxOverlay::Draw() {
    for (const auto& [rect, text] : Boxes()) {
        engine::Gui::Box({std::trunc(rect.x), std::trunc(rect.y), std::trunc(rect.width), std::trunc(rect.height)},
                         text);
    }
}

}  // namespace ember
