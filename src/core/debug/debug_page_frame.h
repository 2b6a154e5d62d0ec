#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/util/debug_overlay.h"

// What the developer pages share: the list that they fill anew in every pass, its close button, and the edit
// buttons placed beside it.
namespace ember::debug_pages {

constexpr int kListWidth = 200;
constexpr int kItemListWidth = 250;
constexpr int kEditWidth = 60;
constexpr int kEditHeight = 40;

/// An edit button at (list x + dx, list y + dy) that adds `step` to the selected value.
struct StepButton {
    int dx = 0;
    int dy = 0;
    int step = 0;
};

/// The shared list, made with that width when there is none, and emptied.
DebugLineList& BeginPage(int width = kListWidth);
/// Draws the list and the close button over it. True when the page closed; the list is then gone.
bool DrawListAndClose(DebugLineList& list);
bool EditButton(const DebugLineList& list, int dx, int dy, std::string_view label);
/// Draws the buttons in order and returns the step of the last one pressed; 0 when none was.
int StepButtons(const DebugLineList& list, std::span<const StepButton> buttons);
/// "+10", "-1".
std::string StepLabel(int step);
/// The list and the navigator both move to another line, as when the line's slot moved.
void FollowLine(DebugLineList& list, int line);

}  // namespace ember::debug_pages
