#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/math/color.h"
#include "menu/menu_screen.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_widget.h"

namespace ember::test {

/// A rectangle of the 960 x 540 screen, y downwards.
struct DrawnBox {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    /// Whether the two come within `gap` of each other, or, with `across` only, lie side by side within it.
    bool Overlaps(const DrawnBox& other, float gap = 0, bool across = false) const {
        const float down = across ? 0 : gap;
        return left < other.right + gap && other.left < right + gap && top < other.bottom + down &&
               other.top < bottom + down;
    }
};

inline std::string Describe(const DrawnBox& box) {
    return fmt::format("({}, {})-({}, {})", box.left, box.top, box.right, box.bottom);
}

/// Where a label's words stand: across as wide as they are drawn from where its alignment starts them, and down the
/// height of its box.
inline DrawnBox WordsOf(const UiLabel& label) {
    const float width = label.MeasureWidth() * label.GetLocalScale().x;
    const float box = label.GetWidth();
    const float middle = label.GetLocalPosition().x;
    const float start = label.GetAlignment() == TextAlign::Left    ? middle - box / 2
                        : label.GetAlignment() == TextAlign::Right ? middle + box / 2 - width
                                                                   : middle - width / 2;
    const float y = label.GetLocalPosition().y;
    return {480 + start, 480 + start + width, 270 - y - label.GetHeight() / 2, 270 - y + label.GetHeight() / 2};
}

/// Within a panel's border, which is drawn a fortieth of its width in from its sides and of its height in from its top
/// and foot.
inline DrawnBox InsideOf(const UiRectWidget& panel) {
    const float across = panel.GetWidth() / 40;
    const float down = panel.GetHeight() / 40;
    const float x = panel.GetLocalPosition().x;
    const float y = panel.GetLocalPosition().y;
    return {480 + x - panel.GetWidth() / 2 + across, 480 + x + panel.GetWidth() / 2 - across,
            270 - y - panel.GetHeight() / 2 + down, 270 - y + panel.GetHeight() / 2 - down};
}

/// The whole of a panel, to its outer edge.
inline DrawnBox OutlineOf(const UiRectWidget& panel) {
    const float x = panel.GetLocalPosition().x;
    const float y = panel.GetLocalPosition().y;
    return {480 + x - panel.GetWidth() / 2, 480 + x + panel.GetWidth() / 2, 270 - y - panel.GetHeight() / 2,
            270 - y + panel.GetHeight() / 2};
}

inline bool Within(const DrawnBox& inner, const DrawnBox& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

/// The screen's named labels that show words stand inside the panel, clear of each other, and those side by side keep
/// at least `gap` pixels apart.
inline void ExpectWordsInsideAndApart(const MenuScreen& screen, const UiRectWidget& panel,
                                      std::initializer_list<std::string_view> names, float gap) {
    std::vector<std::pair<std::string_view, DrawnBox>> shown;
    for (const std::string_view name : names) {
        const auto label = screen.FindChild<UiLabel>(name);
        ASSERT_NE(label, nullptr) << name;
        if (!label->IsVisible() || label->GetText().empty() || label->MeasureWidth() <= 0) {
            continue;
        }
        const DrawnBox box = WordsOf(*label);
        EXPECT_TRUE(Within(box, InsideOf(panel))) << name << " \"" << label->GetText() << "\" at " << Describe(box)
                                                  << " leaves " << Describe(InsideOf(panel));
        for (const auto& [other, otherBox] : shown) {
            EXPECT_FALSE(box.Overlaps(otherBox, gap, true))
                << name << " \"" << label->GetText() << "\" " << Describe(box) << " comes within " << gap << " of "
                << other << " " << Describe(otherBox);
        }
        shown.emplace_back(name, box);
    }
}

/// The pixels that a drawing changes within an area of the screen: `draw(false)` leaves it out, `draw(true)` puts it
/// in, and each hands back a pixel reader of the frame that it drew.
inline DrawnBox ChangedPixels(const std::function<std::function<engine::Color32(int, int)>(bool)>& draw,
                              const DrawnBox& area) {
    std::vector<engine::Color32> without;
    const auto off = draw(false);
    for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y) {
        for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x) {
            without.push_back(off(x, y));
        }
    }
    const auto on = draw(true);
    DrawnBox box{area.right, area.left, area.bottom, area.top};
    std::size_t at = 0;
    for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y) {
        for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x) {
            const engine::Color32 before = without[at++];
            const engine::Color32 after = on(x, y);
            if (before.r != after.r || before.g != after.g || before.b != after.b) {
                box.left = std::min(box.left, static_cast<float>(x));
                box.right = std::max(box.right, static_cast<float>(x + 1));
                box.top = std::min(box.top, static_cast<float>(y));
                box.bottom = std::max(box.bottom, static_cast<float>(y + 1));
            }
        }
    }
    return box;
}

}  // namespace ember::test
