// The developer pages' keyboard focus. Its declarations stand low in the tree, beside the switches, so that every
// part of the game may build a developer panel on it; the keys come from the input layer.

#include "core/util/debug_navigator.h"

#include <algorithm>

#include "input/command_code.h"
#include "input/input_manager.h"

namespace ember {
namespace {

constexpr float kFontSize = 13.0f;
constexpr engine::Color kFocusGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kHoverGold{1.0f, 0.86f, 0.55f, 1.0f};
/// Room for the list's scroll bar.
constexpr int kScrollBarRoom = 40;

engine::GuiStyle MakeStyle() {
    return engine::GuiStyle{.hoverText = kHoverGold, .fontSize = kFontSize};
}

void MakeStyles(DebugNavigator::State& state) {
    state.normal = MakeStyle();
    state.focused = MakeStyle();
    // Text and hover text are both green, so pointing at the focused control does not hide the
    // focus.
    state.focused.text = kFocusGreen;
    state.focused.hoverText = kFocusGreen;
    state.selectedEntry = MakeStyle();
    state.selectedEntry.text = state.selectedEntry.hoverText;
    state.stylesMade = true;
}

/// Wraps an index that stepped outside 0..count-1.
int Wrap(int index, int count) {
    if (index < 0) {
        return count - 1;
    }
    return index >= count ? 0 : index;
}

}  // namespace

// Belongs between two drawings of a page. Prepare closes the counts of the last drawing and clears
// `confirm`; ReadKeys then moves the focus by those counts and may set `confirm` for the controls
// drawn next.
void DebugNavigator::Update() {
    Prepare();
    ReadKeys();
}

void DebugNavigator::Prepare() {
    State& state = _state;
    if (!state.stylesMade) {
        MakeStyles(state);
    }
    // A different number of buttons is taken as a different page, so the focus goes back to the
    // first. A page that swaps its buttons but keeps their number keeps the focus too.
    if (state.buttonCount != state.previousButtonCount) {
        state.focusedButton = 0;
    }
    if (state.entryCount != state.previousEntryCount) {
        // Leaving list mode here means that list mode implies at least one entry, which the
        // wrapping and paging in ReadKeys rely on.
        state.listMode = false;
        state.focusedEntry = 0;
        state.shownEntry = 0;
    }
    state.previousButtonCount = state.buttonCount;
    state.previousEntryCount = state.entryCount;
    // The counts start again from 0 because Button and ListEntry also use them as the index of the
    // control being drawn.
    state.buttonCount = 0;
    state.entryCount = 0;
    state.confirm = false;
}

int DebugNavigator::TakeButtonsDown() {
    return InputManager::GetNewlyPressedButtons();
}

void DebugNavigator::ReadKeys(int buttonsDown) {
    State& state = _state;
    // Counts down even when no key is read. A delay of 3 would swallow two calls and let the third
    // act.
    if (state.repeatDelay > 0) {
        --state.repeatDelay;
    }
    // With at most one button and one entry there is nowhere to move the focus, so the keys are
    // left alone, confirm included.
    if (state.previousButtonCount <= 1 && state.previousEntryCount < 2) {
        return;
    }
    if (state.repeatDelay > 0) {
        return;
    }
    // One key acts per call, and confirm goes before movement.
    if ((buttonsDown & CommandCode::kConfirm) != 0) {
        state.confirm = true;
    } else if ((buttonsDown & CommandCode::kUp) != 0) {
        Previous();
    } else if ((buttonsDown & CommandCode::kDown) != 0) {
        Next();
    } else if ((buttonsDown & CommandCode::kFourth) != 0 && state.previousEntryCount > 0) {
        state.listMode = !state.listMode;
    } else if (!state.listMode) {
        // Paging is for list mode. A press that does nothing returns without starting the delay.
        return;
    } else if ((buttonsDown & CommandCode::kLeft) != 0) {
        // Paging stops at the ends, where single steps wrap around: a step of 10 from entry 15 of
        // 20 would stop at 19.
        state.focusedEntry = std::max(state.focusedEntry - kPageStep, 0);
    } else if ((buttonsDown & CommandCode::kRight) != 0) {
        state.focusedEntry = std::min(state.focusedEntry + kPageStep, state.previousEntryCount - 1);
    } else {
        return;
    }
    state.repeatDelay = kRepeatDelay;
}

void DebugNavigator::Previous() {
    State& state = _state;
    if (state.listMode) {
        state.focusedEntry = Wrap(state.focusedEntry - 1, state.previousEntryCount);
    } else {
        state.focusedButton = Wrap(state.focusedButton - 1, state.previousButtonCount);
    }
}

void DebugNavigator::Next() {
    State& state = _state;
    if (state.listMode) {
        state.focusedEntry = Wrap(state.focusedEntry + 1, state.previousEntryCount);
    } else {
        state.focusedButton = Wrap(state.focusedButton + 1, state.previousButtonCount);
    }
}

bool DebugNavigator::Button(int x, int y, int w, int h, std::string_view label) {
    State& state = _state;
    if (!state.stylesMade) {
        MakeStyles(state);
    }
    // The count so far is this button's index, so the order of drawing decides which button has
    // the focus. In list mode no button has it, and confirm goes to the list.
    const bool focused = !state.listMode && state.buttonCount == state.focusedButton;
    const engine::Rect rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    const bool clicked = engine::Gui::Button(rect, label, focused ? state.focused : state.normal);
    ++state.buttonCount;
    return clicked || (focused && state.confirm);
}

bool DebugNavigator::ListEntry(int x, int y, int w, int h, std::string_view text) {
    State& state = _state;
    if (!state.stylesMade) {
        MakeStyles(state);
    }
    // The focused entry stays marked outside list mode, in gold instead of green, but confirm
    // reaches it in list mode only.
    const bool focused = state.entryCount == state.focusedEntry;
    const engine::GuiStyle& style = !focused ? state.normal : (state.listMode ? state.focused : state.selectedEntry);
    const engine::Rect rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    const bool clicked = engine::Gui::Button(rect, text, style);
    ++state.entryCount;
    return clicked || (focused && state.listMode && state.confirm);
}

bool DebugNavigator::DrawList(DebugLineList& list) {
    State& state = _state;
    if (state.previousEntryCount == 0) {
        state.focusedEntry = list.selectedIndex;
    }
    // Scrolls only when the focus has moved, so that a list scrolled by hand is not pulled back on
    // each drawing.
    if (state.focusedEntry != state.shownEntry) {
        const auto top = static_cast<float>(state.focusedEntry * list.lineHeight);
        if (list.scroll.y > top) {
            list.scroll.y = top;
        } else if (list.scroll.y + static_cast<float>(list.height) < top + static_cast<float>(list.lineHeight)) {
            // Scrolls just far enough to show the whole entry at the lower edge. With lines of 20
            // in a height of 100, entry 7 has its top at 140 and the scroll becomes 140 + 20 - 100
            // = 60.
            list.scroll.y = top + static_cast<float>(list.lineHeight - list.height);
        }
        state.shownEntry = state.focusedEntry;
        list.selectedIndex = state.focusedEntry;
    }
    const engine::Rect view{list.rect.x, list.rect.y, static_cast<float>(list.width), static_cast<float>(list.height)};
    const engine::Vec2 content(static_cast<float>(list.width - kScrollBarRoom),
                               static_cast<float>(list.lineHeight * std::ssize(list.lines)));
    list.scroll = engine::Gui::BeginScrollView(view, list.scroll, content);
    bool chosen = false;
    // Draws all lines even after one was chosen: a short count would look like a new list to
    // Prepare and reset the focus.
    for (int i = 0; i < std::ssize(list.lines); ++i) {
        if (ListEntry(0, i * list.lineHeight, list.width - kScrollBarRoom, list.lineHeight,
                      list.lines[static_cast<std::size_t>(i)])) {
            state.focusedEntry = i;
            // Marks the entry as already shown, so the next drawing does not scroll to it.
            state.shownEntry = i;
            list.selectedIndex = i;
            chosen = true;
        }
    }
    engine::Gui::EndScrollView();
    return chosen;
}

void DebugNavigator::Reset() {
    // Styles that were made are built again at once; otherwise the first control drawn makes them.
    const bool made = _state.stylesMade;
    const State fresh;
    _state = fresh;
    if (made) {
        MakeStyles(_state);
    }
}

bool DebugLineList::Draw() {
    return DebugNavigator::DrawList(*this);
}

void DebugLineList::SetRect(int x, int y, int w, int h) {
    rect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace ember
