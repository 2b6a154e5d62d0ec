/*
 * Keeps a fixed array of lines and passes the revealed part of them to a text layer. Writing fills
 * the line at lineIndex, and lastLine marks how far Draw goes. Draw rebuilds the layer's texts
 * from the lines each time, so a change to a line shows at the next Draw. When lineIndex reaches
 * lineLimit, the lines shift up, and the indices that point into them have to be adjusted.
 */
#include "text/windows/message_window.h"

#include <algorithm>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/utf8.h"
#include "render/screen_manager.h"
#include "text/panels/text_overlay.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

constexpr int kJapaneseSpeed = 2;
constexpr int kEnglishSpeed = 1;
constexpr int kHoldsText = 1;

bool IsRevealed(const MessageWindow::Line& line) {
    return line.revealed >= Utf8::Length(line.text);
}

}  // namespace

// All the lines exist from the start, and writing fills them in place. The speed set here replaces
// the member's default.
MessageWindow::MessageWindow(int capacity) : lineLimit(capacity), lines(capacity) {
    ApplyLanguageSpeed();
}

void MessageWindow::ApplyLanguageSpeed() {
    revealSpeed = IsEnglish() ? kEnglishSpeed : kJapaneseSpeed;
}

void MessageWindow::ApplyLayout(bool framed) {
    TextOverlay& overlay = Overlay();
    overlay.SetOrigin(windowX, windowY);
    overlay.SetSize(windowWidth, windowHeight);
    overlay.SetStyle(framed ? PanelStyle::Framed : PanelStyle::Plain);
}

// Unlike WriteLine, this leaves the line's reveal count and busyCode as they are.
void MessageWindow::AddLine(std::string_view text, TextColor kind) {
    Line& line = At(lines, lineIndex);
    line.text = text;
    ScreenManager::PrepareGlyphs(text);
    line.kind = kind;
    line.indent = lineIndent;
    lastLine = lineIndex;
    SkipLine();
    if (windowHeight < lastLine * linePitch) {
        Scroll(1);
    }
}

void MessageWindow::WriteLine(std::string_view text, TextColor kind, bool replace) {
    Line& line = At(lines, lineIndex);
    if (IsIdle()) {
        busyCode = kHoldsText;
    }
    // The reveal count is kept either way: appended text goes on from the characters already
    // shown, and a replacement shows that many at once.
    line.text = replace ? std::string(text) : line.text + std::string(text);
    ScreenManager::PrepareGlyphs(text);
    if (revealSpeed == kInstant) {
        line.revealed = kInstant;
    }
    line.kind = kind;
    line.indent = lineIndent;
    lastLine = lineIndex;
    Refresh();
}

void MessageWindow::SkipLine() {
    ++lineIndex;
    ScrollIfFull();
}

void MessageWindow::ScrollIfFull() {
    if (lineIndex < lineLimit) {
        return;
    }
    Line& bottom = At(lines, lineLimit - 1);
    // This must come before the shift, while selected still points at the highlighted line.
    ClearChoice();
    std::copy(lines.begin() + 1, lines.begin() + lineLimit, lines.begin());
    bottom.text.clear();
    bottom.revealed = 0;
    lastLine = lineIndex - 1;
    lineIndex = lineLimit - 1;
    // The range of choices follows its lines up.
    --choiceFirst;
    --choiceLast;
    Overlay().ScrollTexts(linePitch);
}

void MessageWindow::SelectChoice(int index) {
    if (index < 0 || index > lastLine) {
        return;
    }
    ClearChoice();
    selected = index;
    At(lines, index).kind = TextColor::Chosen;
}

void MessageWindow::SelectLastLine() {
    SelectChoice(lastLine);
    Scroll(1);
}

void MessageWindow::ClearChoice() {
    if (selected != kNoLine) {
        // The line returns to Normal, whatever colour it had before it was chosen.
        At(lines, selected).kind = TextColor::Normal;
    }
    selected = kNoLine;
    Refresh();
}

void MessageWindow::Draw() {
    Refresh();
    for (int index = 0; index <= lastLine; ++index) {
        Line& line = At(lines, index);
        if (!IsRevealed(line)) {
            // At speed 2 a line of five characters goes 2, 4, 6. On the third frame it counts as
            // revealed, and the next line starts in that same frame.
            line.revealed += revealSpeed;
        }
        Overlay().AddText(std::string(Utf8::Prefix(line.text, line.revealed)), leftMargin + line.indent,
                          topMargin + index * linePitch, line.kind);
        if (!IsRevealed(line)) {
            // Later lines wait until this one is complete.
            break;
        }
    }
}

void MessageWindow::RevealAll() {
    for (int index = 0; index <= lastLine; ++index) {
        Line& line = At(lines, index);
        // Only the present text is covered; characters appended later are revealed at the usual
        // speed again.
        line.revealed = Utf8::Length(line.text);
    }
}

void MessageWindow::Refresh() {
    Overlay().ClearTexts();
}

void MessageWindow::Clear() {
    // Lines beyond the limit go too, or they would come back when a later window raises it.
    std::ranges::fill(lines, Line());
    scrollTotal = 0;
    lineIndex = 0;
    lastLine = kNoLine;
    selected = kNoLine;
    choiceFirst = 0;
    choiceLast = 0;
    lineIndent = 0;
    Refresh();
}

// Goes by busyCode alone, which WriteLine raises from 0. Clear leaves it as it is, so it is reset
// here.
void MessageWindow::ResetIfPending() {
    if (IsIdle()) {
        return;
    }
    Clear();
    Overlay().Clear();
    busyCode = 0;
}

void MessageWindow::ClearDisplayText() {
    Overlay().ClearMarkers();
}

TextOverlay& MessageWindow::Overlay() const {
    return GameMain::TextLayer(overlayIndex);
}

}  // namespace ember
