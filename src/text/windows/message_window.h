#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/panels/text_color.h"

namespace ember {

class TextOverlay;

/// The lines of an event script's message box. It reveals them one after the other and hands what is visible to one
/// of the game's text layers, which draws it. Wrapping is the script engine's task, and so are the public fields.
class MessageWindow {
public:
    /// The reveal speed at which a line shows as soon as it is written.
    static constexpr int kInstant = 255;
    static constexpr int kNoLine = -1;

    struct Line {
        std::string text;
        TextColor kind = TextColor::Normal;
        int revealed = 0;  ///< Characters; it may run past the end of the text.
        int indent = 0;    ///< Pixels right of the left margin.
    };

    explicit MessageWindow(int capacity);

    /// Two characters a frame in Japanese, one in English.
    void ApplyLanguageSpeed();
    /// Gives the text layer the window's place and size, and either a balloon or a plain dark box.
    void ApplyLayout(bool framed);

    /// Stores a whole line and goes on to the next.
    void AddLine(std::string_view text, TextColor kind = TextColor::Normal);
    /// These write into the current line and stay on it.
    void WriteLine(std::string_view text, TextColor kind, bool replace);
    void AppendText(std::string_view text, TextColor kind = TextColor::Normal) { WriteLine(text, kind, false); }
    void ReplaceText(std::string_view text, TextColor kind = TextColor::Normal) { WriteLine(text, kind, true); }
    void SkipLine();
    /// Moves the lines up by one once the current line has reached the limit.
    void ScrollIfFull();

    void Scroll(int count) { scrollTotal += linePitch * count; }
    void ResetScrollTotal() { scrollTotal = 0; }

    /// Highlights a line. One that has not been written is ignored.
    void SelectChoice(int index);
    void SelectLastLine();
    void ClearChoice();

    /// Once a frame: reveals more, and hands the visible text to the layer.
    void Draw();
    void RevealAll();
    /// Takes the text off the layer until the next `Draw`.
    void Refresh();

    /// Empties the lines.
    void Clear();
    /// Empties and hides a window that is in use.
    void ResetIfPending();
    /// Removes the balloon's tails.
    void ClearDisplayText();

    bool IsIdle() const { return busyCode == 0; }
    int GetLinePitch() const { return linePitch; }
    TextOverlay& Overlay() const;

    int overlayIndex = 0;
    int windowX = 5;
    int windowY = 5;
    int windowWidth = 230;
    int windowHeight = 260;
    int leftMargin = 10;
    int rightMargin = 40;
    int topMargin = 10;
    int bottomMargin = 10;
    int wrapWidth = 0;
    int lineIndent = 0;  ///< The indent of the lines written from now on; the owner wraps them narrower by as much.
    int lineLimit;       ///< Lines shown before the window scrolls; at most the capacity.
    int linePitch = 35;
    std::vector<Line> lines;
    int revealSpeed = 1;  ///< Characters a frame.
    int scrollTotal = 0;  ///< Pixels.
    int lineIndex = 0;    ///< The line being written.
    int lastLine = kNoLine;
    int selected = kNoLine;
    int choiceFirst = 0;
    int choiceLast = 0;
    int ownerState = 0;  ///< The window never touches it.
    int busyCode = 0;    ///< 0 while empty, 1 after the first write; the owner's stages go on from 2.
};

}  // namespace ember
