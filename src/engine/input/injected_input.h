#pragma once

#include <string_view>

#include "engine/input/input.h"

namespace engine {

/// Puts events into the window system's queue, as a player's devices would. The next frame reads them.
///
/// Names are SDL's; an unknown one throws std::invalid_argument. Positions are window pixels from the top-left.
class InjectedInput {
public:
    /// "Return", "Left", "Z", "Left Shift"...
    static void SetKey(std::string_view name, bool down);

    /// "a", "b", "x", "y", "start", "back", "dpup", "leftshoulder"...
    static void SetPadButton(std::string_view name, bool down);

    /// "leftx", "lefty", "rightx" or "righty", from -1 to 1. As on the device, down is positive.
    static void SetPadAxis(std::string_view name, float value);

    static void MoveMouse(int x, int y);
    static void SetMouseButton(int x, int y, bool down, MouseButton button = MouseButton::Left);

    static void BeginTouch(int x, int y, int finger = 0);
    static void MoveTouch(int x, int y, int finger = 0);
    static void EndTouch(int x, int y, int finger = 0);

    static void SetMinimized(bool minimized);
    static void ResizeWindow(int width, int height);
    static void CloseWindow();
};

}  // namespace engine
