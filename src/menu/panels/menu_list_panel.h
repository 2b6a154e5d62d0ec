#pragma once

#include <array>
#include <memory>
#include <string_view>

namespace ember {

class UiWidget;

/// The captions that stand over the lists of many screens: one picture in each language for each of 21 entries.
class MenuListPanel {
public:
    static constexpr int kEntryCount = 22;
    /// Where a caption goes for value 0 and 1; any other value leaves it where the prefab put it.
    static constexpr float kLeftX = -247.857f;
    static constexpr float kY = 219.903f;
    static constexpr float kZ = -0.762f;

    /// Gives the widget caption `index` of the current language and places it by `value`. No widget, nothing.
    void SetEntry(const std::shared_ptr<UiWidget>& widget, int index, int value);

    static std::string_view GetCaptionName(int index);
};

}  // namespace ember
