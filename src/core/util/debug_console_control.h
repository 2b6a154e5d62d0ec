#pragma once

#include <string_view>

namespace ember {

/// The switches of the developers' console: on and shown from start-up, and a click hides or shows it again once
/// anything has been logged. Like every developer log of the game the console keeps and draws nothing, so these
/// switches and the count of logged lines are all that is left of it. Main thread only.
struct DebugConsoleControl {
    static inline bool Enabled = false;
    /// Lines logged since start-up.
    static inline int LineCount = 0;
    static inline bool Visible = false;

    /// Once, with the other small utilities.
    static void Start();
    /// Once a frame, after the game's update: a left click toggles `Visible` while the console is on and has lines.
    static void CheckClick();
    /// Counts a logged line; the console keeps nothing of it.
    static void Log(int value, std::string_view text);
};

}  // namespace ember
