// EventScriptEngine: message windows, their balloons and the breaking of their text into lines.

#include <algorithm>
#include <cctype>
#include <string>

#include <fmt/format.h>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/utf8.h"
#include "engine/platform/files.h"
#include "engine/platform/folders.h"
#include "input/input_manager.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"
#include "text/panels/text_overlay.h"
#include "text/windows/message_window.h"

namespace ember {
namespace {

// The middle of the band that windows may cover: (125 + 835) / 2 = 480. The three values have to
// change together.
constexpr int kCentreX = 480;
constexpr int kCentreY = 270;
constexpr int kBandLeft = 125;
constexpr int kBandRight = 835;
constexpr int kBandBottom = 536;
// The highest top edge of a window that hangs below its speaker and has its tail on that edge.
constexpr int kTopBelowSpeaker = 20;
constexpr int kVirtualHeight = 540;
// Also the step from one choice button to the next; with a button height of 30 it leaves 5 free
// between them.
constexpr int kRowPitch = 35;
constexpr int kGapAboveSpeaker = 60;
constexpr int kTailMargin = 95;
constexpr int kBalloonGap = 50;
constexpr int kHighSpeakerY = 250;
constexpr int kSoftMargin = 30;
constexpr int kChoiceRowHeight = 30;
constexpr int kCountNoticeWidth = 600;
constexpr int kNameNoticePadding = 32;
constexpr int kNoticeInputDelay = 6;
constexpr std::string_view kNoticePrefix = "Received ";

// The first placement value holds one of these modes. Layout treats a value other than 0, 1 and 2
// as automatic and replaces it with the side it chose.
constexpr int kTailNone = 0;
constexpr int kTailAbove = 1;
constexpr int kTailBelow = 2;
constexpr int kTailAutomatic = 5;

/// Japanese lines may end on these rather than begin with them.
constexpr std::array<std::string_view, 4> kNoLineStart{"、", "。", "」", "！"};

// While `valid` is false the other fields mean nothing, and the layout uses a point of the screen
// or of the window instead.
struct Speaker {
    bool valid = false;
    int x = 0;
    int y = 0;
    int direction = 0;
};

// A negative index stands for no speaker and is not looked up; notices pass -1 for this.
Speaker FindSpeaker(int index) {
    const CharacterSprite* sprite = index >= 0 ? GameMain::GetFieldObject(index) : nullptr;
    if (sprite == nullptr) {
        return {};
    }
    return {true, GameMain::GetSpriteScreenX(*sprite), GameMain::GetSpriteScreenY(*sprite), sprite->_facing};
}

// Wrapping has to measure with the same function throughout, since the two measures can differ for
// the same text.
int TextWidth(std::string_view text) {
    return GameMain::Language() == 1 ? static_cast<int>(ScreenManager::MeasureTextFitted(text))
                                     : ScreenManager::MeasureText(text);
}

/// The shortest prefix of `text` that is wider than `limit`, in characters; the whole length when none is.
int FirstPrefixWiderThan(std::string_view text, int limit) {
    // Counts characters, not bytes. With characters 10 wide and a limit of 25, the prefixes
    // measure 10, 20 and 30, so the answer is 3: the character that overflows is included.
    const int length = Utf8::Length(text);
    for (int count = 1; count < length; ++count) {
        if (TextWidth(Utf8::Prefix(text, count)) > limit) {
            return count;
        }
    }
    return length;
}

}  // namespace

// Asking for the state can also change it: a revealing window turns complete here once each of its
// lines is fully shown. Code that reads `busyCode` directly may still see the older state.
EventScriptEngine::WindowState EventScriptEngine::GetWindowState(int index) {
    MessageWindow& window = Window(index);
    if (window.busyCode == static_cast<int>(WindowState::Revealing)) {
        const bool complete = std::ranges::all_of(
            window.lines, [](const MessageWindow::Line& line) { return line.revealed >= Utf8::Length(line.text); });
        if (complete) {
            window.busyCode = static_cast<int>(WindowState::Complete);
        }
    }
    return static_cast<WindowState>(window.busyCode);
}

void EventScriptEngine::SetWindowState(int index, WindowState state) {
    Window(index).busyCode = static_cast<int>(state);
}

// Called again with the same text until it returns true. The first call places the text and starts
// the typing, later calls wait for the reveal to finish. With messages switched off it returns
// true at once, so scripts do not hang.
bool EventScriptEngine::ShowMessageText(int window, int speaker, std::string_view text) {
    if (_messagesEnabled == 0) {
        _inputState = InputState::None;
        return true;
    }
    const WindowState state = GetWindowState(window);
    // The typing state records that the text has already been handed over; without this test each
    // further call would append it again.
    if (_inputState != InputState::Typing) {
        // A window that already holds a finished message is laid out anew only when the layout is
        // marked dirty. Otherwise the new text continues the old one in the same place.
        if (state == WindowState::Idle || (state == WindowState::Complete && _layoutDirty != 0)) {
            LayoutMessageWindow(window, speaker, _textWidth, _textRows);
            _layoutDirty = 0;
        }
        AppendWrappedText(window, text);
        _inputState = InputState::Typing;
        return false;
    }
    if (state == WindowState::Complete) {
        _inputState = InputState::None;
        return true;
    }
    return false;
}

namespace {

// The height has room for one row more than asked for: 3 rows take 4 * 35 = 140 plus the top and
// bottom margins.
void SizeMessageWindow(MessageWindow& window, int textWidth, int rows) {
    window.wrapWidth = textWidth;
    window.lineLimit = std::clamp(rows, 1, EventScriptEngine::kWindowLines);
    window.windowWidth = window.leftMargin + window.rightMargin + textWidth;
    window.windowHeight = window.topMargin + rows * kRowPitch + window.bottomMargin + kRowPitch;
}

}  // namespace

// Column 5 and row 3 give x = 192 + 5 * 18 = 282 and y = 3 * 18 = 54, before the window is pushed
// back onto the screen.
void EventScriptEngine::PlaceMessageWindowOnGrid(int index, int column, int row, int textWidth, int rows) {
    constexpr int kGridLeft = 192;
    constexpr int kGridPitch = 18;
    MessageWindow& window = Window(index);
    window.windowX = kGridLeft + kGridPitch * column;
    window.windowY = kGridPitch * row;
    SizeMessageWindow(window, textWidth, rows);
    // The complete state keeps this position: `ShowMessageText` then appends without a new layout,
    // unless the layout is marked dirty.
    SetWindowState(index, WindowState::Complete);
    window.ClearDisplayText();
    ClampMessageWindow(index);
    window.ApplyLayout(_windowLayoutFlag != 0);
}

// Sizes the window, places it by the requested modes, moves it to one side of the speaker if it
// has a tail, and keeps it on screen. The tail comes last because it depends on the final side and
// position.
void EventScriptEngine::LayoutMessageWindow(int index, int speakerIndex, int textWidth, int rows) {
    MessageWindow& window = Window(index);
    SizeMessageWindow(window, textWidth, rows);
    const int width = window.windowWidth;
    const int height = window.windowHeight;
    const Speaker speaker = FindSpeaker(speakerIndex);

    // The reference point is where the tail aims. It is the speaker when there is one, even if the
    // window itself is placed elsewhere.
    int referenceX = 0;
    // Values 0 to 3 are modes: around the speaker, centred, left and right. Other values are taken
    // as the x coordinate itself, so a window cannot be asked for at x = 2.
    switch (_windowX) {
        case 0:
            referenceX = speaker.valid ? speaker.x : kCentreX;
            window.windowX = referenceX - width / 2;
            break;
        case 1:
            window.windowX = kCentreX - width / 2;
            referenceX = speaker.valid ? speaker.x : kCentreX;
            break;
        case 2:
            window.windowX = kBandLeft;
            referenceX = speaker.valid ? speaker.x : kBandLeft + width / 2;
            break;
        case 3:
            // Halving drops the remainder of an odd width: 301 gives x = 535 and a right edge of
            // 836, which the clamp then moves back to 835.
            window.windowX = (kBandRight - width / 2) - width / 2;
            referenceX = speaker.valid ? speaker.x : kBandRight - width / 2;
            break;
        default:
            window.windowX = _windowX;
            referenceX = speaker.valid ? speaker.x : _windowX + width / 2;
            break;
    }
    int referenceY = 0;
    // The same scheme for the height, with 2 for the top and 3 for the bottom. A bottom window 200
    // high starts at 340 and is clamped to 336, because the band ends at 536.
    switch (_windowY) {
        case 0:
            referenceY = speaker.valid ? speaker.y : kCentreY;
            window.windowY = referenceY - height / 2;
            break;
        case 1:
            window.windowY = kCentreY - height / 2;
            referenceY = speaker.valid ? speaker.y : kCentreY;
            break;
        case 2:
            window.windowY = 0;
            referenceY = speaker.valid ? speaker.y : 0;
            break;
        case 3:
            window.windowY = kVirtualHeight - height;
            referenceY = speaker.valid ? speaker.y : kVirtualHeight - height;
            break;
        default:
            window.windowY = _windowY;
            referenceY = speaker.valid ? speaker.y : _windowY + height / 2;
            break;
    }

    // A reference, because the chosen side has to reach the clamp, the settling and the tail,
    // which read the same field. The choice also stays there for the next layout.
    int& tailMode = _windowPlacement[0];
    // With a tail the vertical position follows from the reference point and replaces the one
    // chosen above; only a window without a tail keeps that one.
    if (tailMode == kTailBelow) {
        window.windowY = referenceY;
        ClampMessageWindow(index);
    } else if (tailMode == kTailAbove) {
        window.windowY = referenceY - height - kGapAboveSpeaker;
        ClampMessageWindow(index);
    } else if (tailMode == kTailNone) {
        ClampMessageWindow(index);
    } else {
        // Without a speaker the direction counts as 0, which puts the window below the reference
        // point. Direction 1 puts it above at whatever height the speaker stands.
        const int direction = speaker.valid ? speaker.direction : 0;
        const bool above = direction == 1 || (direction != 0 && referenceY <= kHighSpeakerY);
        if (above) {
            window.windowY = referenceY - height - kGapAboveSpeaker;
            // Set before the clamp, whose upper limit depends on the mode.
            tailMode = kTailAbove;
            ClampMessageWindow(index);
            SettleAboveSpeaker(index, referenceY);
        } else {
            window.windowY = referenceY;
            tailMode = kTailBelow;
            ClampMessageWindow(index);
            SettleBelowSpeaker(index, referenceY);
        }
    }
    window.ApplyLayout(_windowLayoutFlag != 0);
    SetBalloonTail(index, ClampTailX(index, referenceX));
    // A requested position holds for one layout only; the next one centres on the speaker again
    // unless a new position is set.
    _windowX = 0;
    _windowY = 0;
}

// Lays the window out again with its present size, so that it can follow a speaker who has moved.
// An idle window is left alone.
void EventScriptEngine::RefreshActiveWindow(int index, int speaker) {
    MessageWindow& window = Window(index);
    if (window.IsIdle()) {
        return;
    }
    window.ClearDisplayText();
    LayoutMessageWindow(index, speaker, window.wrapWidth, window.lineLimit);
}

// A window below the speaker gets the tail on its top edge, one above on its bottom edge. Without
// one of these two modes no tail is added.
void EventScriptEngine::SetBalloonTail(int index, int tailX) {
    const int mode = _windowPlacement[0];
    const int side = _windowPlacement[1];
    if (mode != kTailAbove && mode != kTailBelow) {
        return;
    }
    bool leftForm = side == 1;
    // Side 0 lets field object 0 decide: a tail to the left of it takes the left form. If that
    // object is missing, the other form is used.
    if (side == 0) {
        const CharacterSprite* leader = GameMain::GetFieldObject(0);
        leftForm = leader != nullptr && tailX < GameMain::GetSpriteScreenX(*leader);
    }
    const TailKind kind = mode == kTailBelow
                              ? (leftForm ? TailKind::TopPointingRight : TailKind::TopPointingLeft)
                              : (leftForm ? TailKind::BottomPointingRight : TailKind::BottomPointingLeft);
    Window(index).Overlay().AddMarker(kind, tailX);
}

// Keeps the tail 95 away from both ends. A window at x = 200 with width 400 allows 295 to 505, so
// 250 becomes 295 and 600 becomes 505.
int EventScriptEngine::ClampTailX(int index, int x) {
    const MessageWindow& window = Window(index);
    int result = x;
    if (x < window.windowX + kTailMargin) {
        result = window.windowX + kTailMargin;
    }
    if (window.windowX + window.windowWidth - kTailMargin < x) {
        result = window.windowX + window.windowWidth - kTailMargin;
    }
    return result;
}

// Moves the window into the band without resizing it, and tells whether it moved. The right and
// bottom edges are handled last and win: a window 800 wide ends at 835 and starts at 35, left of
// the band.
bool EventScriptEngine::ClampMessageWindow(int index) {
    MessageWindow& window = Window(index);
    const int startX = window.windowX;
    const int startY = window.windowY;
    window.windowX = std::max(window.windowX, kBandLeft);
    if (window.windowX + window.windowWidth > kBandRight) {
        window.windowX -= window.windowX + window.windowWidth - kBandRight;
    }
    const int top = _windowPlacement[0] == kTailBelow ? kTopBelowSpeaker : 0;
    window.windowY = std::max(window.windowY, top);
    if (window.windowY + window.windowHeight > kBandBottom) {
        window.windowY -= window.windowY + window.windowHeight - kBandBottom;
    }
    return window.windowX != startX || window.windowY != startY;
}

// Moves a window that was put below its speaker to the other side when it does not fit there. With
// the speaker at 450 and a height of 180, the clamp lifts the window to 356, over the speaker, so
// it goes above to 450 - 180 - 60 = 210.
void EventScriptEngine::SettleBelowSpeaker(int index, int speakerY) {
    // Only windows 0 and 1 form a pair; for a higher index `1 - index` would be negative.
    if (index > 1) {
        return;
    }
    MessageWindow& window = Window(index);
    auto putAbove = [&] {
        window.windowY = speakerY - window.windowHeight - kGapAboveSpeaker;
        _windowPlacement[0] = kTailAbove;
        ClampMessageWindow(index);
    };
    if (OverlapsOtherWindow(index)) {
        putAbove();
        // Neither side is free, so the other window gives way to the newer one.
        if (OverlapsOtherWindow(index)) {
            Window(1 - index).ResetIfPending();
        }
    } else if (window.windowY < speakerY) {
        // The bottom of the screen pushed it up over the speaker: it goes above instead.
        putAbove();
    }
}

// The mirror image for a window above its speaker. With the speaker at 100 and a height of 180,
// the wanted top of -140 is clamped to 0, the bottom edge at 180 covers the speaker, and the
// window goes below.
void EventScriptEngine::SettleAboveSpeaker(int index, int speakerY) {
    if (index > 1) {
        return;
    }
    MessageWindow& window = Window(index);
    auto putBelow = [&] {
        window.windowY = speakerY;
        _windowPlacement[0] = kTailBelow;
        ClampMessageWindow(index);
    };
    if (OverlapsOtherWindow(index)) {
        putBelow();
        if (OverlapsOtherWindow(index)) {
            Window(1 - index).ResetIfPending();
        }
    } else if (speakerY < window.windowY + window.windowHeight) {
        // The top of the screen pushed it down over the speaker: it goes below instead.
        putBelow();
    }
}

// Tests the two rectangles with 50 of free space demanded between them vertically. A window from
// 100 to 200 collides with one that starts at 230, since that one counts from 180. A window whose
// busy code is 0 takes no room.
bool EventScriptEngine::OverlapsOtherWindow(int index) {
    if (index > 1) {
        return false;
    }
    const MessageWindow& a = Window(index);
    const MessageWindow& b = Window(1 - index);
    if (b.busyCode == 0) {
        return false;
    }
    // Copies, so that the added gap does not change the other window.
    int by = b.windowY;
    int bh = b.windowHeight;
    if (a.windowY <= by) {
        by -= kBalloonGap;
    } else {
        bh += kBalloonGap;
    }
    return a.windowX < b.windowX + b.windowWidth && b.windowX < a.windowX + a.windowWidth && a.windowY < by + bh &&
           by < a.windowY + a.windowHeight;
}

// Adds text to the current line and breaks it into further lines as needed. Each round joins what
// the line already holds with the rest and measures both together, so text handed over in several
// pieces wraps as one. Language 1 breaks at spaces, the others between characters.
void EventScriptEngine::AppendWrappedText(int index, std::string_view text) {
    MessageWindow& window = Window(index);
    window.busyCode = static_cast<int>(WindowState::Revealing);
    // A window that has not been sized yet has no wrap width and borrows the general text width.
    const int width = (window.wrapWidth > 0 ? window.wrapWidth : _textWidth) - window.lineIndent;
    std::string rest(text);
    const bool wordBreaking = GameMain::Language() == 1;
    while (true) {
        MessageWindow& current = window;
        // A copy, because the calls below change the line while its old text is still needed.
        const std::string line = At(current.lines, current.lineIndex).text;
        const std::string whole = line + rest;
        if (TextWidth(whole) <= width) {
            current.AppendText(rest);
            return;
        }
        if (wordBreaking) {
            const int k = FirstPrefixWiderThan(whole, width);
            const std::string_view head = Utf8::Prefix(whole, k);
            // The character that overflows is looked at too: a space there ends the line after the word before it.
            const std::size_t space = head.rfind(' ');
            // A space at position 0 is no use: breaking there would leave an empty line. If no
            // space serves and the line already holds text, nothing is placed in this round and
            // the word is tried again on a fresh line.
            const bool usable = space != std::string::npos && space > 0;
            if (usable) {
                // The break may fall inside text that was already on the line, so the line is
                // replaced rather than extended. If "the cold" just fits, "the cold night" leaves
                // "the cold" here and carries "night" over.
                current.ReplaceText(whole.substr(0, space));
                rest = whole.substr(space + 1);
            } else if (line.empty()) {
                // A word wider than the window: break inside it, or the line would never fit.
                const int count = std::max(1, k - 1);
                // At least one character is taken in each round, which makes the loop end even in
                // a very narrow window.
                current.ReplaceText(Utf8::Prefix(whole, count));
                rest = Utf8::Substring(whole, count);
            }
            current.SkipLine();
            continue;
        }
        // Breaking between characters starts 30 before the real width: with a width of 400, the
        // first prefix wider than 370 is looked for.
        int n = FirstPrefixWiderThan(whole, width - kSoftMargin);
        const int wholeLength = Utf8::Length(whole);
        const std::string next = n < wholeLength ? Utf8::Substring(whole, n, 1) : std::string();
        // From here on the number counts characters of the rest alone: 12 in the joined text with
        // 8 already on the line leaves 4.
        n -= Utf8::Length(line);
        // What the line already holds reaches the soft limit, so the rest begins on the next line.
        if (n < 1 && !line.empty()) {
            current.SkipLine();
            continue;
        }
        if (std::ranges::find(kNoLineStart, next) == kNoLineStart.end()) {
            --n;
        }
        if (n < 1 && !line.empty()) {
            // The line ends where it is, before the character that passes the soft limit.
            current.SkipLine();
            continue;
        }
        // On an empty line at least one character goes, or a very wide one would never find a place.
        n = std::max(n, 1);
        const int restLength = Utf8::Length(rest);
        current.AppendText(Utf8::Prefix(rest, std::min(n, restLength)));
        if (n >= restLength) {
            return;
        }
        rest = Utf8::Substring(rest, n);
        current.SkipLine();
    }
}

// Writes one row for each character, with its fitted width after a tab. The characters are taken
// as single bytes, so the list can hold ASCII only.
bool EventScriptEngine::DumpGlyphWidths() const {
    constexpr std::string_view kSample = "The nights are cold up here.";
    constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,!?'-";
    std::string text = "glyph widths of the message font\n";
    text += fmt::format("sample\t{}\n", ScreenManager::MeasureText(kSample));
    for (const char c : kCharacters) {
        const std::string_view glyph(&c, 1);
        text += fmt::format("{}\t{}\n", glyph, ScreenManager::MeasureTextFitted(glyph));
    }
    return engine::ReplaceFile(engine::folders::Persistent() / kGlyphWidthFile, engine::AsBytes(text));
}

// Replaces the previous system text and starts its timer afresh, so a new text gets the full 300
// even if an older one was still showing. The layer covers the same band as the windows, 125 to
// 835.
void EventScriptEngine::ShowSystemText(std::string_view text) {
    constexpr int kSystemLayer = 2;
    constexpr int kSystemLineFrames = 300;
    TextOverlay& layer = GameMain::TextLayer(kSystemLayer);
    layer.Clear();
    layer.SetOrigin(125, 0);
    layer.SetSize(710, 80);
    layer.SetStyle(PanelStyle::Plain);
    layer.AddText(std::string(text), 5, 5, TextColor::Cyan);
    _captionTimer = kSystemLineFrames;
}

void EventScriptEngine::ToggleCurrentWindow() {
    _activeWindow = _activeWindow == 0 ? 1 : 0;
}

void EventScriptEngine::NewLineInCurrentWindow() {
    Window(_activeWindow).SkipLine();
}

void EventScriptEngine::ShowConfirmMarker(int index) {
    SetWindowState(index, WindowState::Confirming);
    Window(index).Overlay().SetIndicator(true);
}

// One gives "Received 1 item."; other counts, zero included, take the plural. Language 0 has the
// number and its counter word only.
void EventScriptEngine::ShowCountNotice(int count) {
    const std::string number = std::to_string(count);
    const std::string text = GameMain::Language() != 0
                                 ? std::string(kNoticePrefix) + number + std::string(count == 1 ? " item." : " items.")
                                 : number + "個";
    ShowNotice(text, kCountNoticeWidth);
}

void EventScriptEngine::ShowNameNotice(int row) {
    if (row < 0 || row >= TextLineTables::kPairCount) {
        return;
    }
    const TextLineTables::NamePair& names = Tables().ItemNames()[static_cast<std::size_t>(row)];
    std::string text;
    if (GameMain::Language() != 0) {
        // No space is put between the article and the name, so the article has to bring its own.
        text = std::string(kNoticePrefix) + std::string(GetArticle(row)) + names[1] + ".";
    } else {
        text = names[0] + "を手に入れた。";
    }
    ShowNotice(text, ScreenManager::MeasureText(text) + kNameNoticePadding);
}

// Shows one line in the centre of the screen, without speaker or tail, in window 0. The position
// and placement have to be set before the layout, which reads them.
void EventScriptEngine::ShowNotice(std::string_view text, int textWidth) {
    _activeWindow = 0;
    Window(0).ResetIfPending();
    _windowX = 1;
    _windowY = 1;
    _windowPlacement = {kTailNone, 0};
    LayoutMessageWindow(0, -1, textWidth, 1);
    AppendWrappedText(0, text);
    // Comes after the text, because appending sets the window to revealing and would overwrite the
    // confirming state.
    ShowConfirmMarker(0);
    _inputState = InputState::FieldMessage;
    _inputDelay = kNoticeInputDelay;
}

void EventScriptEngine::RevealAllWindowText() {
    for (const auto& window : _messageWindows) {
        if (window) {
            window->RevealAll();
        }
    }
}

void EventScriptEngine::ResetMessageWindows() {
    _windowLayoutFlag = 1;
    for (const auto& window : _messageWindows) {
        if (window) {
            window->ResetIfPending();
        }
    }
    GameMain::ClearTextOverlays();
}

// A missing speaker counts as idle; otherwise the message would wait for a figure that cannot come
// to rest.
bool EventScriptEngine::IsFollowedSpeakerIdle() const {
    if (_windowRefresh == 0) {
        return true;
    }
    const CharacterSprite* speaker = GameMain::GetFieldObject(_messageObject);
    return speaker == nullptr || speaker->IsIdle();
}

// Runs again until it marks the line done. Once the text is complete and the speaker rests, it
// shows the marker and waits. When the window has left the confirming state, the input state is
// still set, and that tells the next pass that the message was confirmed.
void EventScriptEngine::WaitForMessageConfirm() {
    bool done = false;
    if (_messagesEnabled == 0) {
        done = true;
    } else {
        const WindowState state = GetWindowState(_activeWindow);
        if (state == WindowState::Revealing || state == WindowState::Confirming) {
            done = false;
        } else if (_inputState != InputState::None) {
            // Following the speaker was only suspended for the wait and starts again here.
            if (_windowRefreshSaved != 0) {
                _windowRefresh = 1;
                _windowRefreshSaved = 0;
            }
            _inputState = InputState::None;
            done = true;
        } else if (!IsFollowedSpeakerIdle()) {
            done = false;
        } else {
            if (_windowRefresh != 0) {
                // The window stops following a speaker who has come to rest, until the text is confirmed.
                _windowRefresh = 0;
                _windowRefreshSaved = 1;
            }
            ShowConfirmMarker(_activeWindow);
            _inputState = InputState::Confirming;
        }
    }
    _lineDone = done ? 1 : 0;
}

// Turns the lines written so far into choices: the range ends at the last line, and the first
// choice is selected. The text and `choiceFirst` must therefore be in place before the call.
void EventScriptEngine::EnterChoice(int index) {
    MessageWindow& window = Window(index);
    window.ApplyLanguageSpeed();
    window.lineIndent = 0;
    window.choiceLast = window.lastLine;
    window.busyCode = static_cast<int>(WindowState::Choosing);
    window.ownerState = 0;
    window.SelectChoice(window.choiceFirst);
}

// The buttons go down in steps of 35: from y = 100 they stand at 100, 135 and 170. Each rectangle
// is stored in the same order, so that a row number finds its button; old ones have to be removed
// first, or the rows would refer to them.
void EventScriptEngine::AddChoiceButtons(int count, int x, int y, int width) {
    for (int k = 0; k < std::min(count, kChoiceButtonCount); ++k) {
        InputManager::AddButton(x, y, width, kChoiceRowHeight, _choiceButtonNames[static_cast<std::size_t>(k)], true,
                                true, 0);
        _touchRects.push_back({x, y, width, kChoiceRowHeight});
        y += kRowPitch;
    }
}

void EventScriptEngine::AddChoiceTouchRows(int count, int x, int y, int style) {
    constexpr int kWideStyle = 3;
    constexpr int kWideRow = 200;
    AddChoiceButtons(count, x, y, style < kWideStyle ? 0 : kWideRow);
}

// A row without a button gives the origin instead of reading past the list.
std::pair<float, float> EventScriptEngine::GetChoiceButtonPosition(int row) const {
    if (row < 0 || row >= std::ssize(_touchRects)) {
        return {0.0f, 0.0f};
    }
    const std::array<int, 4>& rect = _touchRects[static_cast<std::size_t>(row)];
    return {static_cast<float>(rect[0]), static_cast<float>(rect[1])};
}

// Goes through the whole list of names, however many buttons the last choice used, and empties the
// rectangles so that the next choice starts at row 0.
void EventScriptEngine::RemoveChoiceButtons() {
    for (const std::string& name : _choiceButtonNames) {
        InputManager::RemoveButton(name);
    }
    _touchRects.clear();
}

}  // namespace ember
