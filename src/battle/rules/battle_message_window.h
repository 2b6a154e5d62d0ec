#pragma once

#include <array>
#include <string>

#include "engine/math/color.h"

namespace ember {

/// One of the army battle's two text windows: where it stands, which frame it shows and its lines. The messages
/// write it; the screen draws it.
struct BattleMessageWindow {
    static constexpr int kLineCount = 16;
    /// The size that a window opens at unless a message asks for another: its width in units of 40 pixels, and lines.
    static constexpr int kDefaultWidthClass = 8;
    static constexpr int kDefaultLines = 3;

    int style = 0;       ///< The style number that a message chose last.
    int frameStyle = 0;  ///< Which of the three frames shows: 0 plain, 1 and 2 the other two styles.
    bool frameShown = false;
    int x = 0;  ///< Of the text area, in virtual pixels; the frame lies 16 pixels around it.
    int y = 0;
    int width = 0;
    int height = 0;
    std::array<std::string, kLineCount> lines;
    std::array<engine::Color, kLineCount> lineColors = [] {
        std::array<engine::Color, kLineCount> white;
        white.fill(engine::Color{1, 1, 1, 1});
        return white;
    }();
};

}  // namespace ember
