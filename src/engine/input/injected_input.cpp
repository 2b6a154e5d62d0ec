/*
 * Fills in SDL events by hand and queues them, so that they reach the game by the same path as a
 * real device's. Each public call makes one event and hands it to Push; no state is kept here.
 * Nothing changes until the queue is read, and InputDevices then sorts the key, pad, mouse and
 * finger events by the fields set here. Fields left out are zero, which matters for the key's
 * symbol and the mouse's device number.
 */
#include "engine/input/injected_input.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/app/window.h"

namespace engine {
namespace {

// No real device has these numbers.
constexpr SDL_JoystickID kInjectedController = -2;
constexpr SDL_TouchID kInjectedTouchScreen = -2;

void Push(SDL_Event event) {
    // SDL returns 0 when an event filter drops the event; only a negative result is a failure.
    if (SDL_PushEvent(&event) < 0) {
        throw std::runtime_error(fmt::format("cannot queue an input event: {}", SDL_GetError()));
    }
}

[[noreturn]] void ThrowUnknown(std::string_view kind, std::string_view name) {
    throw std::invalid_argument(fmt::format("there is no {} named \"{}\"", kind, name));
}

Uint8 StateOf(bool down) {
    return down ? SDL_PRESSED : SDL_RELEASED;
}

void PushFinger(Uint32 type, int x, int y, int finger) {
    // SDL gives a finger's place as a share of the window, so x = 200 in a window 800 wide goes
    // out as 0.25; HandleFinger multiplies it back and rounds.
    const Vec2 share = Vec2(x, y) / Window::GetSize();
    Push({.tfinger = {.type = type, .touchId = kInjectedTouchScreen, .fingerId = finger, .x = share.x, .y = share.y}});
}

void PushWindowEvent(Uint8 kind, int width = 0, int height = 0) {
    Push({.window = {.type = SDL_WINDOWEVENT, .event = kind, .data1 = width, .data2 = height}});
}

}  // namespace

void InjectedInput::SetKey(std::string_view name, bool down) {
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
    if (code == SDL_SCANCODE_UNKNOWN) {
        ThrowUnknown("key", name);
    }
    // Without a symbol KeyOf goes by the scancode, so an injected letter does not depend on the
    // player's layout.
    Push({.key = {.type = down ? SDL_KEYDOWN : SDL_KEYUP, .state = StateOf(down), .keysym = {.scancode = code}}});
}

void InjectedInput::SetPadButton(std::string_view name, bool down) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(std::string(name).c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) {
        ThrowUnknown("controller button", name);
    }
    // The first such event adds a controller without a device to InputDevices, and
    // GetControllerCount then counts it.
    Push({.cbutton = {.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP,
                      .which = kInjectedController,
                      .button = static_cast<Uint8>(button),
                      .state = StateOf(down)}});
}

void InjectedInput::SetPadAxis(std::string_view name, float value) {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(std::string(name).c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID) {
        ThrowUnknown("controller axis", name);
    }
    // 0.5 becomes 16384; the clamp keeps the result within 32767 either way, which fits in Sint16.
    const long position = std::lround(std::clamp(value, -1.0f, 1.0f) * SDL_JOYSTICK_AXIS_MAX);
    Push({.caxis = {.type = SDL_CONTROLLERAXISMOTION,
                    .which = kInjectedController,
                    .axis = static_cast<Uint8>(axis),
                    .value = static_cast<Sint16>(position)}});
}

void InjectedInput::MoveMouse(int x, int y) {
    Push({.motion = {.type = SDL_MOUSEMOTION, .x = x, .y = y}});
}

void InjectedInput::SetMouseButton(int x, int y, bool down, MouseButton button) {
    constexpr std::array<Uint8, 3> kButtons = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    // The position counts too: the pointer jumps there without a MoveMouse. A button outside the
    // enum makes at() throw.
    Push({.button = {.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
                     .button = kButtons.at(static_cast<std::size_t>(button)),
                     .state = StateOf(down),
                     .x = x,
                     .y = y}});
}

void InjectedInput::BeginTouch(int x, int y, int finger) {
    PushFinger(SDL_FINGERDOWN, x, y, finger);
}

// Has an effect only between BeginTouch and EndTouch with the same number, as HandleFinger ignores
// the motion of an unknown finger.
void InjectedInput::MoveTouch(int x, int y, int finger) {
    PushFinger(SDL_FINGERMOTION, x, y, finger);
}

void InjectedInput::EndTouch(int x, int y, int finger) {
    PushFinger(SDL_FINGERUP, x, y, finger);
}

void InjectedInput::SetMinimized(bool minimized) {
    PushWindowEvent(minimized ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED);
}

// Only tells of a new size; this call does not resize the SDL window itself.
void InjectedInput::ResizeWindow(int width, int height) {
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, width, height);
}

void InjectedInput::CloseWindow() {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
}

}  // namespace engine
