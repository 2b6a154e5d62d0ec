#pragma once

#include <span>

#include "engine/input/key.h"
#include "engine/math/vector.h"

namespace engine {

/// Options store these by number.
enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;  ///< The lowest number that was free when the finger came down.
    Vec2 position{};
    TouchPhase phase = TouchPhase::Began;
};

/// Keyboard, mouse and touch screen as they stand for this frame.
///
/// Positions are screen pixels from the bottom-left corner. "Pressed" and "released" hold for one frame, and even
/// the shortest press is held for one. A touch is never a mouse event, nor the reverse.
class Input {
public:
    static bool IsKeyHeld(Key key);
    static bool IsKeyPressed(Key key);

    static bool IsMouseHeld(MouseButton button);
    static bool IsMousePressed(MouseButton button);
    static bool IsMouseReleased(MouseButton button);
    static Vec2 GetMousePosition();

    /// Notches turned in this frame; away from the player is positive.
    static float GetMouseWheel();

    /// A finger is listed from the frame in which it begins to the one in which it ends.
    static std::span<const Touch> GetTouches();

    static int GetControllerCount();
    /// Whether the machine has a screen that fingers touch: one that the system lists, or one that has been touched.
    static bool HasTouchScreen();
};

}  // namespace engine
