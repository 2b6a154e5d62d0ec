/*
 * Types a text into a framed box and holds it at queued pauses. The text, its pauses and its size
 * are set first; after Start, each Update moves between Typing and Pausing until the whole text
 * shows and no input is awaited, which gives Done. Positions count UTF-8 characters, not bytes.
 * The frame keeps its own copy of the rectangle, so whatever changes _rect must pass it on.
 */
#include "text/windows/message_box_window.h"

#include "battle/control/game_preset.h"
#include "core/util/utf8.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

constexpr int kClosingPause = 24;
constexpr int kEnglishPadding = 20;

}  // namespace

void MessageBoxWindow::Create() {
    Init({});
    _active = false;
}

void MessageBoxWindow::Init(std::string text) {
    *this = {};
    _text = std::move(text);
    _frame.SetStyle(FrameStyle::Dusk);
    AutoSize(kAutomaticSize, kAutomaticSize, false);
    // Centring uses the width and height, so the size must be known first. A later AutoSize keeps
    // the top-left corner and does not centre again.
    SetPosition(kCentred, kCentred);
    _active = true;
}

void MessageBoxWindow::SetText(std::string text) {
    _text = std::move(text);
    _shown = 0;
    _countdown = 0;
}

void MessageBoxWindow::QueueStep(int frames) {
    _pauses.push_back({Utf8::Length(_text), frames});
}

void MessageBoxWindow::Restart(bool padded) {
    _shown = 0;
    _countdown = 0;
    AutoSize(kAutomaticSize, kAutomaticSize, padded);
    _charInterval = 1;
    QueueStep(kClosingPause);
}

void MessageBoxWindow::SetPosition(int x, int y) {
    _rect.MoveTo(x, y);
    _frame.SetRect(_rect);
}

void MessageBoxWindow::AutoSize(int width, int height, bool padded) {
    if (IsEnglish()) {
        // English is drawn smaller than it is measured, which leaves the margin.
        _rect.width = GetTextWidth() + (padded ? kEnglishPadding : 0);
    } else {
        _rect.width = width > 0 ? width : GetTextWidth() + TextUnit();
    }
    _rect.height = height > 0 ? height : GetTextHeight() + TextUnit();
    _frame.SetRect(_rect);
}

void MessageBoxWindow::Start() {
    _state = State::Typing;
    _active = true;
}

void MessageBoxWindow::Update() {
    if (_active && _state == State::Typing) {
        StepTyping();
        Draw();
    } else if (_active && _state == State::Pausing) {
        // Drawing comes before the step, so the last frame of a pause is still shown.
        Draw();
        StepPausing();
    }
    // A pause that ended just above is back in Typing, so a closing pause leads to Done in the
    // same call.
    if (_state == State::Typing && _shown >= Utf8::Length(_text) && TakeAwaitedInput()) {
        _state = State::Done;
        _active = false;
    }
}

void MessageBoxWindow::ShowAll() {
    _shown = Utf8::Length(_text);
}

void MessageBoxWindow::StepTyping() {
    // An interval of 3 counts 3 to 2 to 1 to 0 and shows a character every third frame; an
    // interval of 1 shows one every frame.
    if (--_countdown > 0) {
        return;
    }
    if (_shown < Utf8::Length(_text)) {
        ++_shown;
    }
    if (!_pauses.empty() && _pauses.front().position == _shown) {
        _pauseLength = _pauses.front().frames;
        _pauseCounter = 0;
        _pauses.pop_front();
        _state = State::Pausing;
    }
    if (_charInterval == 0) {
        ShowAll();
    }
    _countdown = _charInterval;
}

void MessageBoxWindow::StepPausing() {
    ++_pauseCounter;
    const bool waitsForInput = _keepOpen && _pauseLength == kUntilInput;
    // The least wait is tested first, because TakeAwaitedInput uses up the one wait as soon as it
    // sees input.
    if (waitsForInput ? _pauseCounter > _leastWait && TakeAwaitedInput() : _pauseCounter >= _pauseLength) {
        _pauseCounter = 0;
        _state = State::Typing;
    }
}

bool MessageBoxWindow::TakeAwaitedInput() {
    if (_keepOpen && GamePreset::IsAnyInputDown()) {
        _keepOpen = false;
    }
    return !_keepOpen;
}

void MessageBoxWindow::Draw() {
    _frame.Draw();
    DrawBoxFill(_rect);
    DrawBoxText(_rect, _text, _shown);
}

}  // namespace ember
