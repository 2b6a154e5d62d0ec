/*
 * Answers questions about input by passing them to the one InputDevices, which holds the state.
 * Buttons, actions, touches and the wheel stay the same from one Latch to the next, while the
 * mouse position, the axes and the controller count follow each event as it is handled. GetAxis
 * also turns names into SDL axes and flips the vertical ones.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/input/action_player.h"
#include "engine/input/input_devices.h"

namespace engine {

bool Input::IsKeyHeld(Key key) {
    return InputDevices::Get().GetKey(key).IsHeld();
}

bool Input::IsKeyPressed(Key key) {
    return InputDevices::Get().GetKey(key).IsPressed();
}

bool Input::IsMouseHeld(MouseButton button) {
    return InputDevices::Get().GetMouseButton(button).IsHeld();
}

bool Input::IsMousePressed(MouseButton button) {
    return InputDevices::Get().GetMouseButton(button).IsPressed();
}

bool Input::IsMouseReleased(MouseButton button) {
    return InputDevices::Get().GetMouseButton(button).IsReleased();
}

Vec2 Input::GetMousePosition() {
    return InputDevices::Get().GetMousePosition();
}

float Input::GetMouseWheel() {
    return InputDevices::Get().GetMouseWheel();
}

// The span looks into a vector that the next Latch refills, so copy what must outlive the frame.
std::span<const Touch> Input::GetTouches() {
    return InputDevices::Get().GetTouches();
}

int Input::GetControllerCount() {
    return InputDevices::Get().GetControllerCount();
}

bool Input::HasTouchScreen() {
    return InputDevices::Get().HasTouchScreen();
}

// One object for the whole program: InputDevices reads its keyboardMap at each Latch.
ActionPlayer& ActionPlayer::Get() {
    static ActionPlayer player;
    return player;
}

bool ActionPlayer::IsHeld(std::string_view action) const {
    return InputDevices::Get().GetAction(action).IsHeld();
}

bool ActionPlayer::IsPressed(std::string_view action) const {
    return InputDevices::Get().GetAction(action).IsPressed();
}

bool ActionPlayer::IsReleased(std::string_view action) const {
    return InputDevices::Get().GetAction(action).IsReleased();
}

float ActionPlayer::GetAxis(std::string_view axis) const {
    struct Row {
        std::string_view name;
        SDL_GameControllerAxis axis;
        float sign;
    };
    // SDL counts down as positive, so the vertical axes change sign: a stick pushed fully up reads
    // -1 there and 1 here.
    constexpr std::array<Row, 4> kAxes = {{
        {kMoveHorizontalAxis, SDL_CONTROLLER_AXIS_LEFTX, 1.0f},
        {kMoveVerticalAxis, SDL_CONTROLLER_AXIS_LEFTY, -1.0f},
        {kLookHorizontalAxis, SDL_CONTROLLER_AXIS_RIGHTX, 1.0f},
        {kLookVerticalAxis, SDL_CONTROLLER_AXIS_RIGHTY, -1.0f},
    }};
    const auto row = std::ranges::find(kAxes, axis, &Row::name);
    return row != kAxes.end() ? row->sign * InputDevices::Get().GetAxis(row->axis) : 0.0f;
}

}  // namespace engine
