#pragma once

// The measures and the drawing steps that all windows share.

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/object/handle.h"
#include "render/virtual_screen.h"

namespace ember {

class Sprite2D;

/// The pictures of menus and buttons are made at twice their size on the screen.
inline constexpr float kHalfSize = 0.5f;

inline constexpr engine::Color32 kWindowTextColor{255, 255, 255};

/// A position that puts a window in the middle of the screen, and a size that is measured from its text.
inline constexpr int kCentred = -1;
inline constexpr int kAutomaticSize = -1;

/// Screen pixels, by the top-left corner.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    /// A negative coordinate centres the rectangle on that axis.
    void MoveTo(int left, int top) {
        x = left < 0 ? (kScreenWidth - width) / 2 : left;
        y = top < 0 ? (kScreenHeight - height) / 2 : top;
    }

    bool operator==(const WindowRect&) const = default;
};

/// The width of one full-width character, which serves as line height, margin and cell size.
int TextUnit();

// Of a text whose lines end at line feeds.
int CountLines(std::string_view text);
int LongestLineLength(std::string_view text);
int WidestLineWidth(std::string_view text);

/// Marks a rectangle as the place where masked text shows. In the default queue it also darkens it by half.
void DrawWindowFill(const WindowRect& area, int queue = RenderQueue::kWindowFill);

/// The fill of a text box, which spares the top and bottom of the frame's rim.
void DrawBoxFill(const WindowRect& box);

/// The first `shown` characters of a text, in white, half a text unit inside a box that `DrawBoxFill` has filled.
void DrawBoxText(const WindowRect& box, std::string_view text, int shown);

/// A shadowed line that shows only over a fill. Returns the x at which it ends.
int DrawWindowLine(std::string_view text, int x, int y, engine::Color32 color = kWindowTextColor);

/// A picture of the pack, by its name without the extension, clamped at its edges.
engine::TextureHandle LoadWindowTexture(std::string_view name);
/// Starts decoding such a picture on a pool thread, for LoadWindowTexture of the same name to take.
void DecodeWindowTextureSoon(std::string_view name);

/// A sprite that shows a picture file upright.
std::unique_ptr<Sprite2D> MakePictureSprite(const engine::TextureHandle& texture, float scale);

/// The same for a picture with a crisp outline: unfiltered, and with three texels trimmed off every side.
std::unique_ptr<Sprite2D> MakeFrameSprite(const engine::TextureHandle& texture, float scale);

}  // namespace ember
