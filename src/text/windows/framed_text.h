#pragma once

#include <string>
#include <vector>

#include "text/windows/window_frame.h"

namespace ember {

/// One text in a frame, shown whole or character by character.
class FramedTextBox {
public:
    /// Shows the box in the middle of the screen, sized to the text.
    void Open(std::string text);
    void Destroy() { _frame.Destroy(); }
    void Draw();

    /// A size of 0 or less is measured from the text.
    void SetSize(int width, int height);
    /// A negative coordinate centres the box.
    void SetPosition(int x, int y);
    /// Starts the reveal again, and keeps the size.
    void SetText(std::string text);
    /// Frames for each character; 0 shows all at once.
    void SetRevealInterval(int frames) { _interval = frames; }
    void SetVisible(bool visible) { _visible = visible; }

    const WindowRect& GetRect() const { return _rect; }
    int GetShownCount() const { return _shown; }
    int MeasureWidth() const { return WidestLineWidth(_text); }
    int MeasureHeight() const { return GetLineCount() * TextUnit(); }
    int GetMaxLineLength() const { return LongestLineLength(_text); }
    int GetLineCount() const { return CountLines(_text); }

private:
    void Reveal();

    WindowRect _rect;
    WindowFrame _frame;
    std::string _text;
    int _shown = 0;
    int _interval = 0;
    int _countdown = 0;
    bool _visible = false;
};

/// Lines of text in a frame, one of which may be highlighted in red. A cell is one text unit square.
class FramedTextList {
public:
    static constexpr int kNoHighlight = -1;

    /// Shows an empty list in the middle of the screen.
    void Open();
    void Destroy();
    void Draw();

    /// A count of 0 or less is taken from the lines.
    void SetSizeInCells(int columns, int rows);
    void SetWidthAndRows(int width, int rows);
    /// Both size the list to its lines with a row to spare: by their characters, or by their measured width.
    void FitToCells();
    void FitToPixels();
    /// A negative coordinate centres the list.
    void SetPosition(int x, int y);

    /// With `refit` the list takes the size of its lines, but stays where it is.
    void AddLine(std::string text, bool refit);
    /// Keeps the size and the highlight.
    void Clear() { _lines.clear(); }

    void SetHighlight(int line) { _highlight = line; }
    int GetHighlight() const { return _highlight; }
    void SetVisible(bool visible) { _visible = visible; }

    const WindowRect& GetRect() const { return _rect; }
    int GetLineCount() const { return static_cast<int>(_lines.size()); }
    const std::vector<std::string>& GetLines() const { return _lines; }
    bool IsVisible() const { return _visible; }
    int GetMaxLineLength() const;
    int MeasureWidestLine() const;

private:
    WindowRect _rect;
    WindowFrame _frame;
    std::vector<std::string> _lines;
    bool _visible = false;
    int _highlight = kNoHighlight;
};

}  // namespace ember
