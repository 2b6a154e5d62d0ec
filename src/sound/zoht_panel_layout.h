#pragma once

namespace ember {

/// In pixels. The developers' sound panels share it.
struct ZohtPanelLayout {
    static constexpr float margin = 8.0f;
    static constexpr float buttonWidth = 96.0f;
    static constexpr float rowHeight = 32.0f;
    /// The width of a panel's slider.
    static constexpr float sliderWidth = 120.0f;
    static constexpr float labelWidth = 400.0f;
};

}  // namespace ember
