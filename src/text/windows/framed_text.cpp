/*
 * Draws text inside a frame in two forms: a box with one text, shown whole or character by
 * character, and a list of lines of which one may be highlighted. Both hold a rectangle and hand
 * each change of it to the frame, so border and contents stay together. Automatic sizes are
 * measured from the text present at that moment.
 */
#include "text/windows/framed_text.h"

#include <algorithm>

#include "core/util/utf8.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

constexpr int kListMargin = 15;
constexpr int kListPadding = 8;
constexpr engine::Color32 kHighlightColor{255, 0, 0};

}  // namespace

void FramedTextBox::Open(std::string text) {
    // Has to come before SetSize, which measures the text for the automatic size.
    SetText(std::move(text));
    _frame.SetStyle(FrameStyle::Dusk);
    SetSize(kAutomaticSize, kAutomaticSize);
    SetPosition(kCentred, kCentred);
    // Zero shows the whole text on the first Draw. An interval set before Open is lost.
    _interval = 0;
    _visible = true;
}

void FramedTextBox::Draw() {
    if (!_visible) {
        return;
    }
    _frame.Draw();
    Reveal();
    DrawBoxFill(_rect);
    DrawBoxText(_rect, _text, _shown);
}

void FramedTextBox::SetSize(int width, int height) {
    // A measured size gets one text unit of room on top; a given size is taken as it is.
    _rect.width = width > 0 ? width : MeasureWidth() + TextUnit();
    _rect.height = height > 0 ? height : MeasureHeight() + TextUnit();
    _frame.SetRect(_rect);
}

void FramedTextBox::SetPosition(int x, int y) {
    _rect.MoveTo(x, y);
    _frame.SetRect(_rect);
}

void FramedTextBox::SetText(std::string text) {
    _text = std::move(text);
    _shown = 0;
    // With the countdown at 0, the next Draw reveals at once instead of waiting an interval.
    _countdown = 0;
}

void FramedTextBox::Reveal() {
    // Counts draws, not time. With an interval of 3, characters appear on draws 1, 4 and 7: the
    // countdown is set to 3, two draws return early, and the third brings it to 0.
    if (--_countdown > 0) {
        return;
    }
    const int length = Utf8::Length(_text);
    _shown = _interval == 0 ? length : std::min(_shown + 1, length);
    _countdown = _interval;
}

void FramedTextList::Open() {
    Clear();
    _frame.SetStyle(FrameStyle::Dusk);
    SetSizeInCells(kAutomaticSize, kAutomaticSize);
    SetPosition(kCentred, kCentred);
    _visible = true;
    _highlight = kNoHighlight;
}

void FramedTextList::Destroy() {
    Clear();
    _frame.Destroy();
}

void FramedTextList::Draw() {
    if (!_visible) {
        return;
    }
    _frame.Draw();
    DrawBoxFill(_rect);
    const int cell = TextUnit();
    for (int line = 0; line < GetLineCount(); ++line) {
        DrawWindowLine(_lines[line], _rect.x + kListMargin, _rect.y + kListMargin + line * cell,
                       line == _highlight ? kHighlightColor : kWindowTextColor);
    }
}

void FramedTextList::SetSizeInCells(int columns, int rows) {
    // One column is added as room: ten characters at a unit of 30 give 330 pixels. With no lines
    // the automatic size is one unit wide and no rows high.
    const int width = ((columns > 0 ? columns : GetMaxLineLength()) + 1) * TextUnit();
    SetWidthAndRows(width, rows > 0 ? rows : GetLineCount());
}

void FramedTextList::SetWidthAndRows(int width, int rows) {
    _rect.width = width;
    _rect.height = rows * TextUnit();
    _frame.SetRect(_rect);
}

void FramedTextList::FitToCells() {
    // The extra row makes room for the margin above the first line.
    SetSizeInCells(kAutomaticSize, GetLineCount() + 1);
}

void FramedTextList::FitToPixels() {
    SetWidthAndRows(MeasureWidestLine() + kListPadding, GetLineCount() + 1);
}

void FramedTextList::SetPosition(int x, int y) {
    _rect.MoveTo(x, y);
    _frame.SetRect(_rect);
}

void FramedTextList::AddLine(std::string text, bool refit) {
    _lines.push_back(std::move(text));
    // Without a refit, several lines can be added and the size worked out once with the last. A
    // refit replaces a size set by hand and leaves the top left corner where it is.
    if (!refit) {
        return;
    }
    // Fitting to cells takes each character as one cell wide; English text is measured in pixels
    // instead.
    if (IsEnglish()) {
        FitToPixels();
    } else {
        FitToCells();
    }
}

int FramedTextList::GetMaxLineLength() const {
    int longest = 0;
    for (const std::string& line : _lines) {
        // Counts characters, not bytes, since the result is used as a number of columns.
        longest = std::max(longest, Utf8::Length(line));
    }
    return longest;
}

int FramedTextList::MeasureWidestLine() const {
    int widest = 0;
    for (const std::string& line : _lines) {
        widest = std::max(widest, WidestLineWidth(line));
    }
    return widest;
}

}  // namespace ember
