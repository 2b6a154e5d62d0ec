#pragma once

#include <SDL.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "engine/input/action_player.h"
#include "engine/input/input.h"

namespace engine {

/// A key or button, sampled once a frame in such a way that no press is lost between two frames.
class ButtonState {
public:
    void Set(bool down);

    /// Takes the state for the frame that begins.
    void Latch();

    /// For a button that only follows others.
    void LatchAs(bool held);

    bool IsHeld() const { return _held; }
    bool IsPressed() const { return _held && !_wasHeld; }
    bool IsReleased() const { return !_held && _wasHeld; }

private:
    bool _down = false;
    bool _pressWaiting = false;
    bool _held = false;
    bool _wasHeld = false;
};

/// Turns SDL's events into the state that Input and ActionPlayer show.
class InputDevices {
public:
    static InputDevices& Get();

    void HandleEvent(const SDL_Event& event);

    /// Makes the events so far the state of the frame that begins.
    void Latch();

    /// Forgets everything and closes the controllers.
    void Reset();

    const ButtonState& GetKey(Key key) const;
    const ButtonState& GetMouseButton(MouseButton button) const;
    const ButtonState& GetAction(std::string_view name) const;

    /// The controller that is pushed furthest counts; down is positive.
    float GetAxis(SDL_GameControllerAxis axis) const;

    Vec2 GetMousePosition() const { return _mousePosition; }
    float GetMouseWheel() const { return _wheel; }
    std::span<const Touch> GetTouches() const { return _touches; }
    int GetControllerCount() const { return static_cast<int>(_controllers.size()); }
    bool HasTouchScreen() const;

private:
    struct Controller {
        std::shared_ptr<SDL_GameController> device;  ///< None for injected events.
        std::array<ButtonState, SDL_CONTROLLER_BUTTON_MAX> buttons;
        std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
    };

    struct Finger {
        SDL_TouchID device = 0;
        SDL_FingerID id = 0;
        int number = 0;
        Vec2 position{};
        Vec2 reportedPosition{};
        bool reported = false;
        bool lifted = false;
    };

    void HandleKey(const SDL_KeyboardEvent& event);
    void HandleMouseButton(const SDL_MouseButtonEvent& event);
    void HandleFinger(const SDL_TouchFingerEvent& event);
    void OpenController(int deviceIndex);
    int FreeFingerNumber() const;
    void LatchTouches();
    void LatchActions();

    std::array<ButtonState, kKeyCount> _keys;
    std::array<ButtonState, 3> _mouseButtons;
    Vec2 _mousePosition{};
    float _wheel = 0.0f;
    float _pendingWheel = 0.0f;
    std::vector<Finger> _fingers;
    bool _touchScreenSeen = false;  ///< A finger came down on a screen, which SDL may not list.
    std::vector<Touch> _touches;
    std::map<SDL_JoystickID, Controller> _controllers;
    std::array<ButtonState, kActionCount> _padActions;
    std::array<ButtonState, kActionCount> _keyboardActions;
};

}  // namespace engine
