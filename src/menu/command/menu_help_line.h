#pragma once

#include <string>
#include <utility>

#include "text/windows/window_frame.h"

namespace ember {

/// The framed strip at the foot of the battle's command pages that describes the entry under the cursor. A text
/// wider than the strip waits half a second and then slides left, coming back in from the right once it has left.
class MenuHelpLine {
public:
    /// What a description belongs to: a party action, a party item, a formation, an order, or the special command.
    enum class Kind { PartyAction = 0, PartyItem = 1, Formation = 2, Order = 3, Special = 4 };
    static constexpr int kX = 155;
    static constexpr int kY = 460;
    static constexpr int kWidth = 650;
    static constexpr int kHeight = 64;
    /// Texts up to this width stand still.
    static constexpr int kStillWidth = 670;
    /// The frames that a new text stands still before it slides.
    static constexpr int kPauseFrames = 30;
    /// Where a text that has slid out comes back from.
    static constexpr int kReturnScroll = -640;

    /// Where the strip and its text stand: the party's pages and the members' pages each place them a little
    /// differently.
    struct Layout {
        int fillX;
        int fillY;
        int textX;
        int textFlags;
    };

    MenuHelpLine();

    void Create();
    void Release();
    /// Only while visible: the text, then the frame.
    void Draw();

    void SetVisible(bool visible);
    bool IsVisible() const { return _visible; }
    void SetText(std::string text) { _text = std::move(text); }
    void SetTextOf(Kind kind, int index) { _text = GetHelpText(kind, index); }
    /// The description of that row of the action table.
    void SetActionText(int action);
    /// The description of an action in the current language; empty for a row that does not exist.
    static std::string GetActionDescription(int action);
    /// The description in the current language; empty for a row that does not exist.
    static std::string GetHelpText(Kind kind, int index);

    const std::string& Text() const { return _text; }
    int Scroll() const { return _scroll; }

protected:
    explicit MenuHelpLine(const Layout& layout) : _layout(layout) {}

private:
    void DrawLine();

    Layout _layout;
    WindowFrame _frame;
    int _scroll = 0;
    int _framesShown = 0;
    bool _visible = false;
    std::string _currentText;
    std::string _lastText;
    std::string _text;
};

/// The help line of the members' command pages: it describes the action under the cursor, its strip and text a few
/// pixels further right than the party's.
class StatusHelpLine : public MenuHelpLine {
public:
    StatusHelpLine();
};

}  // namespace ember
