/*
 * Frames a developer page around one shared list. BeginPage hands out the emptied list, the page
 * fills in its lines, and DrawListAndClose draws it with its Close button.
 */
#include "core/debug/debug_page_frame.h"

#include <fmt/format.h>

#include <memory>

namespace ember::debug_pages {
namespace {

constexpr int kCloseWidth = 110;
constexpr int kCloseRise = 42;

int ListX(const DebugLineList& list) {
    return static_cast<int>(list.rect.x);
}

int ListY(const DebugLineList& list) {
    return static_cast<int>(list.rect.y);
}

}  // namespace

DebugLineList& BeginPage(int width) {
    // Width counts only when the list is made. Later calls keep the list, and with it the
    // selection and the scroll position.
    if (!DebugOverlay::PageList) {
        DebugOverlay::PageList = std::make_unique<DebugLineList>();
        DebugOverlay::PageList->width = width;
    }
    DebugOverlay::PageList->lines.clear();
    return *DebugOverlay::PageList;
}

bool DrawListAndClose(DebugLineList& list) {
    list.Draw();
    if (DebugOverlay::Button(ListX(list), ListY(list) - kCloseRise, kCloseWidth, kEditHeight, "Close")) {
        // Destroys the list that BeginPage handed out, so after a true result the caller must not
        // touch its reference again.
        DebugOverlay::PageList.reset();
        return true;
    }
    return false;
}

bool EditButton(const DebugLineList& list, int dx, int dy, std::string_view label) {
    return DebugOverlay::Button(ListX(list) + dx, ListY(list) + dy, kEditWidth, kEditHeight, label);
}

int StepButtons(const DebugLineList& list, std::span<const StepButton> buttons) {
    int step = 0;
    // Goes through all buttons even after a press, since DebugNavigator tells them apart by their
    // count.
    for (const StepButton& button : buttons) {
        if (EditButton(list, button.dx, button.dy, StepLabel(button.step))) {
            step = button.step;
        }
    }
    return step;
}

std::string StepLabel(int step) {
    return fmt::format("{:+}", step);
}

void FollowLine(DebugLineList& list, int line) {
    list.selectedIndex = line;
    DebugNavigator::State& focus = DebugNavigator::GetState();
    focus.focusedEntry = line;
    // Setting the shown entry as well keeps DrawList from scrolling to the line.
    focus.shownEntry = line;
}

}  // namespace ember::debug_pages
