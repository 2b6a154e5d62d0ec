#pragma once

#include <memory>
#include <vector>

#include "text/windows/window_layout.h"

namespace ember {

enum class FrameStyle { Dusk = 0, Ember = 1, Moss = 2 };

/// The nine-piece frame behind every window with white text. It draws nothing until it has a style.
class WindowFrame {
public:
    /// Twice the size of a corner.
    static constexpr int kMinimumSize = 48;

    WindowFrame();
    WindowFrame(WindowFrame&&) noexcept;
    WindowFrame& operator=(WindowFrame&&) noexcept;
    ~WindowFrame();

    /// Loads the pieces, shows the frame and puts it on its default rectangle: place it afterwards.
    /// An unknown style is `Dusk`.
    void SetStyle(FrameStyle style);
    /// Has the style's pieces readied for `SetStyle` and sent to the device in the frames before it.
    static void DecodeSoon(FrameStyle style);
    void SetPosition(int x, int y);
    void SetSize(int width, int height);
    void SetRect(const WindowRect& rect);
    void SetVisible(bool visible) { _visible = visible; }
    void SetRenderQueue(int queue);

    const WindowRect& GetRect() const { return _rect; }
    bool IsVisible() const { return _visible; }

    /// With `fill`, the inside is darkened and shows masked text.
    void Draw(bool fill = false);
    void Destroy();

private:
    std::vector<std::unique_ptr<Sprite2D>> _pieces;  ///< Row by row, from the top left.
    WindowRect _rect;
    bool _visible = false;
};

}  // namespace ember
