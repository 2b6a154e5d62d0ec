/*
 * Gives developer pages queued texts, a short log, buttons and editing of progress values. Texts
 * are collected in `TextItems` until DrawTexts paints them, while buttons go straight to
 * DebugNavigator and so share its focus.
 */
#include "core/util/debug_overlay.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/game_main.h"
#include "core/util/utf8.h"
#include "engine/gui/gui.h"

namespace ember {
namespace {

constexpr std::string_view kPadFiller = " ";
constexpr float kTextWidth = 256.0f;
constexpr float kTextHeight = 40.0f;
constexpr int kNibble = 15;
constexpr int kByteMost = 255;

}  // namespace

void DebugOverlay::AddText(int x, int y, std::string text) {
    TextItems.push_back({x, y, std::move(text), engine::kWhite});
}

void DebugOverlay::AddColoredText(int x, int y, std::string text, engine::Color color) {
    TextItems.push_back({x, y, std::move(text), color});
}

void DebugOverlay::AddPairText(int x, int y, std::string_view value, int a, int b) {
    AddText(x, y, fmt::format("{} ({}, {})", value, a, b));
}

// Leaves the queue as it is, so a text is drawn again by the next call unless something else
// removes it.
void DebugOverlay::DrawTexts() {
    for (const DebugTextItem& item : TextItems) {
        engine::Gui::SetColor(item.color);
        engine::Gui::Label({static_cast<float>(item.x), static_cast<float>(item.y), kTextWidth, kTextHeight},
                           item.text);
    }
    // The colour outlasts the loop and would tint whatever is drawn next.
    engine::Gui::SetColor(engine::kWhite);
}

void DebugOverlay::AddLog(std::string text) {
    LogLines.push_back(std::move(text));
    if (std::ssize(LogLines) > kMostLogLines) {
        LogLines.erase(LogLines.begin());
    }
}

bool DebugOverlay::Button(int x, int y, int w, int h, std::string_view label) {
    return DebugNavigator::Button(x, y, w, h, label);
}

// Counts characters, not bytes, so accented text lines up too. Text longer than `n` is not cut.
std::string DebugOverlay::PadRight(std::string_view text, int n) {
    std::string padded(text);
    for (int length = Utf8::Length(text); length < n; ++length) {
        padded += kPadFiller;
    }
    return padded;
}

void DebugOverlay::StepVariable(int index, int amount) {
    // The mask wraps within 0 to 15: 15 + 1 gives 0, and 0 - 1 gives 15.
    GameMain::SetProgressValue(index, (GameMain::GetProgressValue(index) + amount) & kNibble);
}

int DebugOverlay::GetVariableByte(int index) {
    // The high half comes first: values 3 and 10 make 58.
    return 16 * GameMain::GetProgressValue(index) + GameMain::GetProgressValue(index + 1);
}

void DebugOverlay::AddVariableByte(int index, int amount) {
    // Stops at the ends instead of wrapping, and carries between the halves: 58 + 16 = 74 is
    // stored as 4 and 10.
    const int byte = std::clamp(GetVariableByte(index) + amount, 0, kByteMost);
    GameMain::SetProgressValue(index, byte >> 4 & kNibble);
    GameMain::SetProgressValue(index + 1, byte & kNibble);
}

}  // namespace ember
