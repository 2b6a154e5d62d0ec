#pragma once

#include <array>
#include <string>

#include "battle/rules/battle_message_window.h"
#include "engine/math/color.h"

namespace ember {

/// The windows of an army battle and the input they take: the message and choice window with the help bar, the
/// chosen line and its highlight, the cursor and the wait arrow, this frame's key or touched button, and the panels.
struct BattleWindowState {
    static constexpr int kLineButtonCount = 8;
    static constexpr int kWindowShownMode = 4;
    static constexpr engine::Color kTextColor{1, 1, 1, 1};
    static constexpr engine::Color kDisabledTextColor{0.5f, 0.5f, 0.5f, 1};

    std::array<BattleMessageWindow, 2> messageWindows;  ///< 0 the message and choice window, 1 the help bar.
    int windowMode = 0;                                 ///< 4 while a message window is shown.
    bool windowShown = false;
    bool lineButtonsDirty = false;
    int selectedLine = 0;
    int windowLineCount = 0;
    int menuOffsetX = 0;
    int menuOffsetY = 40;
    int scrollOffset = 0;
    engine::Color highlightColor{1, 1, 1, 1};  ///< Of the chosen line; green and blue blink.
    bool cursorVisible = false;
    int highlightFadingIn = 0;
    int cursorX = 0;
    int cursorY = 0;
    bool waitArrowShown = false;
    int waitArrowX = 0;
    int waitArrowY = 0;
    int inputCode = 0;          ///< This frame's key or command code.
    std::string touchedButton;  ///< Released this frame, or empty.
    std::array<std::string, kLineButtonCount> lineButtonNames;
    bool panelActive = false;
    bool savedPanel0 = false;
    bool savedPanel2 = false;
};

}  // namespace ember
