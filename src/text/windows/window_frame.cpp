/*
 * Draws a resizable frame from nine sprites: corners of fixed size, edges stretched along one axis
 * and a centre stretched along both. SetStyle loads the pieces and has to come before the placing
 * calls, since it resets the rectangle. Draw cuts the rectangle into three rows and three columns
 * and walks the pieces in the same order.
 */
#include "text/windows/window_frame.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "render/sprite_2d.h"
#include "storage/file_util.h"

namespace ember {
namespace {

// Draw pairs these with its rows and columns by order alone, so they must stay row by row from the
// top left.
constexpr std::array kPieceNames{"top_left", "top",         "top_right", "left",        "centre",
                                 "right",    "bottom_left", "bottom",    "bottom_right"};
constexpr int kPiecesInARow = 3;

/// Pieces of 96 texels cover 24 pixels.
constexpr float kPieceScale = 0.25f;
constexpr int kCorner = WindowFrame::kMinimumSize / 2;
constexpr int kFillMargin = 8;
constexpr WindowRect kDefaultRect{155, 106, 449, 262};

const char* StyleName(FrameStyle style) {
    switch (style) {
        case FrameStyle::Ember:
            return "ember";
        case FrameStyle::Moss:
            return "moss";
        // Covers Dusk and any value outside the enumeration.
        default:
            return "dusk";
    }
}

/// Where a row or column of pieces starts, and how much it is scaled.
struct Band {
    float start;
    float scale;
};

std::array<Band, kPiecesInARow> CutIntoBands(int start, int length) {
    // For a length of 144 the middle is 96 pixels, four corners long, so the scale is 4 times
    // 0.25, or 1. At the minimum of 48 it is 0.
    const float stretch = static_cast<float>(length - 2 * kCorner) / kCorner * kPieceScale;
    return {{{static_cast<float>(start), kPieceScale},
             {static_cast<float>(start + kCorner), stretch},
             {static_cast<float>(start + length - kCorner), kPieceScale}}};
}

std::string PieceFile(FrameStyle style, std::string_view piece) {
    return fmt::format("window/{}_{}", StyleName(style), piece);
}

}  // namespace

// These are defined here, where Sprite2D is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete a piece.
WindowFrame::WindowFrame() = default;
WindowFrame::WindowFrame(WindowFrame&&) noexcept = default;
WindowFrame& WindowFrame::operator=(WindowFrame&&) noexcept = default;
WindowFrame::~WindowFrame() = default;

void WindowFrame::SetStyle(FrameStyle style) {
    // Without this the new pieces would be added behind the old ones, and Draw would go on using
    // the first nine.
    Destroy();
    for (const char* piece : kPieceNames) {
        _pieces.push_back(MakeFrameSprite(LoadWindowTexture(PieceFile(style, piece)), kPieceScale));
    }
    _rect = kDefaultRect;
    _visible = true;
}

void WindowFrame::DecodeSoon(FrameStyle style) {
    for (const char* piece : kPieceNames) {
        // The name must match the one that LoadWindowTexture builds, which adds the same
        // extension.
        FileUtil::DecodeSoon(PieceFile(style, piece) + ".png", {.uploadAhead = true});
    }
}

// Takes negative coordinates literally; centring is done beforehand by WindowRect::MoveTo.
void WindowFrame::SetPosition(int x, int y) {
    _rect.x = x;
    _rect.y = y;
}

void WindowFrame::SetSize(int width, int height) {
    // The two corners would overlap below this size and the stretch would turn negative. GetRect
    // returns the raised size.
    _rect.width = std::max(width, kMinimumSize);
    _rect.height = std::max(height, kMinimumSize);
}

void WindowFrame::SetRect(const WindowRect& rect) {
    SetPosition(rect.x, rect.y);
    SetSize(rect.width, rect.height);
}

// Affects only the pieces loaded now; a later SetStyle makes new ones without this queue.
void WindowFrame::SetRenderQueue(int queue) {
    for (const std::unique_ptr<Sprite2D>& piece : _pieces) {
        piece->SetRenderQueue(queue);
    }
}

void WindowFrame::Draw(bool fill) {
    if (!_visible || _pieces.empty()) {
        return;
    }
    auto piece = _pieces.begin();
    for (const Band& row : CutIntoBands(_rect.y, _rect.height)) {
        for (const Band& column : CutIntoBands(_rect.x, _rect.width)) {
            (*piece)->SetScaleXY(column.scale, row.scale);
            (*piece)->Draw(column.start, row.start);
            ++piece;
        }
    }
    if (fill) {
        // The default rectangle of 449 by 262 at 155, 106 gives a fill of 433 by 246 at 163, 114.
        DrawWindowFill({_rect.x + kFillMargin, _rect.y + kFillMargin, _rect.width - 2 * kFillMargin,
                        _rect.height - 2 * kFillMargin});
    }
}

// The rectangle and the visible flag stay, so IsVisible may still be true although Draw does
// nothing.
void WindowFrame::Destroy() {
    _pieces.clear();
}

}  // namespace ember
