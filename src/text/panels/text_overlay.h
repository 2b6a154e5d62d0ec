#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "text/panels/text_color.h"
#include "text/windows/window_layout.h"

namespace ember {

enum class PanelStyle {
    Framed = 0,  ///< A balloon with dark text.
    Plain = 1,   ///< A dark box, in which all text is white.
};

enum class BalloonKind {
    Speech = 0,
    Thought = 1,
    NoTails = 2,  ///< Keeps the pictures of the kind before.
};

/// The edge that a balloon's tail leaves from, and the way it points.
enum class TailKind { BottomPointingRight = 1, TopPointingRight = 2, TopPointingLeft = 3, BottomPointingLeft = 4 };

/// A balloon or a plain box with lines of text in it, and a mark after the last line that says that more follows.
/// It shows only while it has a size.
class TextOverlay {
public:
    static constexpr int kMaxTexts = 180;

    struct Marker {
        TailKind kind{};
        int x = 0;  ///< Of the tail's tip, on the screen.
    };

    struct Text {
        int x = 0;  ///< Within the panel's margins.
        int y = 0;
        std::string text;
        TextColor color = TextColor::Normal;
    };

    TextOverlay();
    TextOverlay(const TextOverlay&) = delete;
    TextOverlay& operator=(const TextOverlay&) = delete;
    ~TextOverlay();

    /// Lets go of the pictures, until the panel is next drawn.
    void Release();
    /// Hides the panel and removes its texts, tails and mark.
    void Clear();
    void Draw();

    void SetOrigin(int x, int y);
    void SetSize(int width, int height);
    void SetStyle(PanelStyle style) { _style = style; }
    PanelStyle GetStyle() const { return _style; }
    /// An unknown kind is `Speech`.
    void SetFrameKind(BalloonKind kind);
    const WindowRect& GetRect() const { return _rect; }

    /// An unknown kind draws nothing.
    void AddMarker(TailKind kind, int x) { _markers.push_back({kind, x}); }
    void ClearMarkers() { _markers.clear(); }

    /// Beyond `kMaxTexts`, the oldest is dropped.
    void AddText(std::string text, int x, int y, TextColor color = TextColor::Normal);
    void ClearTexts();
    /// Moves the texts up, and drops those that have left the panel.
    void ScrollTexts(int pixels);
    const std::deque<Text>& GetTexts() const { return _texts; }

    /// Also restarts the mark's animation, which setting `indicatorOn` does not.
    void SetIndicator(bool on);
    void DrawIndicator(int x, int y, int frame);
    /// The indicator as a cycle of its own, for a counter that runs four times as fast as its frames.
    void DrawCycle(int x, int y, int counter);

    bool indicatorOn = false;
    int textOffsetX = 24;
    int textOffsetY = 18;
    float textAlpha = 1.0f;

private:
    class Pictures;

    Pictures& GetPictures();
    void DrawFrame();
    void DrawTail(const Marker& marker);
    void AdvancePulse();
    void DrawTexts();

    WindowRect _rect;
    PanelStyle _style = PanelStyle::Framed;
    BalloonKind _frameKind = BalloonKind::Speech;
    BalloonKind _pictureKind = BalloonKind::Speech;  ///< Never `NoTails`.
    float _pulsePhase = 0.0f;
    bool _pulseRising = true;
    std::vector<Marker> _markers;
    std::deque<Text> _texts;
    int _indicatorX = 0;
    int _indicatorY = 0;
    int _indicatorFrame = 0;
    std::unique_ptr<Pictures> _pictures;
};

}  // namespace ember
