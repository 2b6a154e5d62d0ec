#pragma once

#include <set>
#include <string>
#include <vector>

#include "input/input_manager.h"
#include "input/key_code_source.h"
#include "input/pad_state.h"
#include "input/touch_swipe_reader.h"

namespace ember {

/// What InputManager's source files share. Nothing outside this folder includes it.
struct InputState {
    static InputState& Get();

    /// Whether the left mouse button, not the right, stands in for a finger.
    static bool MouseTouchesWithLeft();
    /// Whether the mouse still has a place as finger 0: its button is held, or goes up in this frame.
    static bool IsMouseTouching();

    /// Unbinds the fingers that left their buttons, and binds those that came down on one.
    void UpdateButtons();
    /// The first finger of the run brings the on-screen buttons back where the options hide them: the menu that
    /// would show them is reached by them alone on a screen without keys.
    void FollowTouch();

    std::vector<TouchButton> buttons;
    int activeGroup = 0;
    KeyCodeSource keyCodes;
    PadState pad;
    TouchSwipeReader swipes;
    bool fingerSeen = false;
};

}  // namespace ember
