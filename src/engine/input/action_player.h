#pragma once

#include <array>
#include <string_view>

#include "engine/input/key.h"

namespace engine {

inline constexpr int kActionCount = 12;

/// The buttons of any connected controller. South is the lower face button (A on many pads).
inline constexpr std::array<std::string_view, kActionCount> kPadActionNames = {
    "PadUp",   "PadDown",  "PadLeft",          "PadRight",        "PadSouth", "PadEast",
    "PadWest", "PadNorth", "PadRightShoulder", "PadLeftShoulder", "PadStart", "PadBack",
};

/// The actions that the keyboard map feeds; entry n of the map feeds action n.
inline constexpr std::array<std::string_view, kActionCount> kKeyboardActionNames = {
    "Up", "Down", "Left", "Right", "Confirm", "Cancel", "Third", "Fourth", "NextPage", "PreviousPage", "Menu", "Spare",
};

// The left stick and the right one. Right and up are positive.
inline constexpr std::string_view kMoveHorizontalAxis = "MoveHorizontal";
inline constexpr std::string_view kMoveVerticalAxis = "MoveVertical";
inline constexpr std::string_view kLookHorizontalAxis = "LookHorizontal";
inline constexpr std::string_view kLookVerticalAxis = "LookVertical";

/// The key of each keyboard action. Besides these, the arrow keys, Return and Escape always give the four
/// directions, Confirm and Cancel, each as long as the map does not assign it.
using KeyboardMap = std::array<Key, kActionCount>;

inline constexpr KeyboardMap kDefaultKeyboardMap = {
    Key::W, Key::S, Key::A, Key::D, Key::X, Key::Z, Key::C, Key::V, Key::E, Key::Q, Key::Tab, Key::None,
};

/// The one player's controllers and keyboard, read by action name. An unknown name is never held.
class ActionPlayer {
public:
    static ActionPlayer& Get();

    bool IsHeld(std::string_view action) const;
    bool IsPressed(std::string_view action) const;
    bool IsReleased(std::string_view action) const;

    /// -1 to 1.
    float GetAxis(std::string_view axis) const;

    /// Changes count from the next frame.
    KeyboardMap keyboardMap = kDefaultKeyboardMap;
};

}  // namespace engine
