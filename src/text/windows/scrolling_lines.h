#pragma once

#include <string>

#include "text/windows/window_frame.h"

namespace ember {

/// The sideways motion of a line that is too wide for its box.
struct LineScroll {
    int offset = 0;   ///< Pixels that the text has moved left.
    int counter = 0;  ///< Frames for which it has been too wide.

    /// Waits half a second, then moves; a text that has run out on the left comes back from `restartOffset`.
    void Advance(int textWidth, int speed, int restartOffset);
};

/// The help line at the bottom of the menu screens.
class HelpLineWindow {
public:
    void Init();
    void Destroy() { _frame.Destroy(); }
    void Draw();

    /// The text goes on scrolling from where the last one was, until `ResetScroll`.
    void SetText(std::string text) { _text = std::move(text); }
    void ResetScroll() { _scroll = {}; }
    void SetVisible(bool visible) { _visible = visible; }

    const std::string& GetText() const { return _text; }
    int GetScrollOffset() const { return _scroll.offset; }

private:
    WindowFrame _frame;
    std::string _text;
    LineScroll _scroll;
    bool _visible = false;
};

enum class TitleKind { ActionPage = 0, ItemPage = 1, SpecialPage = 2, Plan = 3 };

/// The line at the top of the battle command pages, which names what they show.
class ScrollingTextWindow {
public:
    void Create();
    void Destroy() { _frame.Destroy(); }
    /// Without `scroll` the text goes back to its start.
    void Draw(bool scroll);

    void SetVisible(bool visible);
    bool IsVisible() const { return _visible; }
    void SetText(std::string text) { _text = std::move(text); }
    /// The title of a page, which starts unscrolled, or the name of the plan that `SetTitleRow` chose.
    void SetTitleKind(TitleKind kind);
    void SetTitleRow(int row) { _titleRow = row; }
    /// The name of a command category.
    void SetTextFromTable(int index);

    const std::string& GetText() const { return _text; }
    int GetScrollOffset() const { return _scroll.offset; }

private:
    WindowFrame _frame;
    std::string _text;
    LineScroll _scroll;
    bool _visible = false;
    int _titleRow = 0;
};

}  // namespace ember
