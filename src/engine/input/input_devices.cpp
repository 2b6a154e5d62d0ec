/*
 * Gathers SDL events as they come and turns them into a steady picture for each frame. HandleEvent
 * may run many times and notes the newest state of keys, buttons, fingers and wheel; Latch then
 * runs once and fixes what the getters show. The pointer, the axes and the list of controllers
 * skip that step and change at once. Actions come last, since they are worked out from keys and
 * pad buttons already latched. Each key or button remembers a press until a frame has shown it.
 */
#include "engine/input/input_devices.h"

#include <algorithm>
#include <cmath>

#include "engine/app/window.h"

namespace engine {
namespace {

constexpr ButtonState kNeverHeld;

/// In the order of kPadActionNames.
constexpr std::array<SDL_GameControllerButton, kActionCount> kPadButtons = {
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_BACK,
};

// Also by action number: Return feeds action 4, Confirm. The six entries left out are Key::None,
// which never feeds anything.
constexpr KeyboardMap kFixedKeys = {Key::Up, Key::Down, Key::Left, Key::Right, Key::Return, Key::Escape};

Key KeyOf(const SDL_Keysym& symbol) {
    // The symbol follows the layout: 'c' gives 4 + 99 - 97 = 6, Key::C. Where a layout types no
    // Latin letter, the place of the key decides.
    if (symbol.sym >= SDLK_a && symbol.sym <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + symbol.sym - SDLK_a);
    }
    return symbol.scancode < kKeyCount ? static_cast<Key>(symbol.scancode) : Key::None;
}

/// A laptop's track pad reports fingers too, and moves the mouse with them.
bool IsTouchScreen(SDL_TouchID device) {
    // SDL cannot be asked about a device that it does not know, such as that of an injected touch.
    for (int index = 0; index < SDL_GetNumTouchDevices(); ++index) {
        if (SDL_GetTouchDevice(index) == device && SDL_GetTouchDeviceType(device) != SDL_TOUCH_DEVICE_DIRECT) {
            return false;
        }
    }
    // An unlisted device counts as a screen, except the one that SDL uses for touches made from
    // mouse events.
    return device != SDL_MOUSE_TOUCHID;
}

}  // namespace

void ButtonState::Set(bool down) {
    // Must come before _down changes, since it looks for the step from up to down. A release does
    // not clear it, so a tap between two frames still shows.
    _pressWaiting = _pressWaiting || (down && !_down);
    _down = down;
}

void ButtonState::Latch() {
    // Released and pressed again since the last frame: show the release first.
    if (_held && _pressWaiting) {
        // _pressWaiting stays set, so the next Latch shows the new press even if the button is up
        // again by then.
        LatchAs(false);
        return;
    }
    LatchAs(_down || _pressWaiting);
    _pressWaiting = false;
}

void ButtonState::LatchAs(bool held) {
    _wasHeld = std::exchange(_held, held);
}

InputDevices& InputDevices::Get() {
    static InputDevices devices;
    return devices;
}

void InputDevices::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            break;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches; dropping them keeps a finger from moving
            // the pointer.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                _mousePosition = Window::ToScreenPosition({event.motion.x, event.motion.y});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            _pendingWheel += static_cast<float>(event.wheel.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here the number is a device index, but on removal it is the instance number, the key
            // of _controllers.
            OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            _controllers.erase(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (event.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
                // An event from a controller that is not yet in the map, such as an injected one,
                // adds it.
                _controllers[event.cbutton.which].buttons[event.cbutton.button].Set(event.cbutton.state == SDL_PRESSED);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
                const float value = static_cast<float>(event.caxis.value) / SDL_JOYSTICK_AXIS_MAX;
                // SDL's range is lopsided: -32768 / 32767 falls just below -1.
                _controllers[event.caxis.which].axes[event.caxis.axis] = std::max(value, -1.0f);
            }
            break;
        default:
            break;
    }
}

void InputDevices::Latch() {
    std::ranges::for_each(_keys, &ButtonState::Latch);
    std::ranges::for_each(_mouseButtons, &ButtonState::Latch);
    for (auto& [id, controller] : _controllers) {
        std::ranges::for_each(controller.buttons, &ButtonState::Latch);
    }
    _wheel = std::exchange(_pendingWheel, 0.0f);
    LatchTouches();
    LatchActions();
}

void InputDevices::Reset() {
    *this = InputDevices();
    // The map lives in ActionPlayer, so replacing this object does not restore it.
    ActionPlayer::Get().keyboardMap = kDefaultKeyboardMap;
}

const ButtonState& InputDevices::GetKey(Key key) const {
    const auto index = static_cast<std::size_t>(key);
    // Keys that KeyOf does not know all land in slot 0, which must never read as held.
    return key != Key::None && index < _keys.size() ? _keys[index] : kNeverHeld;
}

const ButtonState& InputDevices::GetMouseButton(MouseButton button) const {
    const auto index = static_cast<std::size_t>(button);
    return index < _mouseButtons.size() ? _mouseButtons[index] : kNeverHeld;
}

const ButtonState& InputDevices::GetAction(std::string_view name) const {
    for (int action = 0; action < kActionCount; ++action) {
        if (name == kPadActionNames[action]) {
            return _padActions[action];
        }
        if (name == kKeyboardActionNames[action]) {
            return _keyboardActions[action];
        }
    }
    return kNeverHeld;
}

float InputDevices::GetAxis(SDL_GameControllerAxis axis) const {
    float furthest = 0.0f;
    for (const auto& [id, controller] : _controllers) {
        // The sign is kept: -0.8 on one pad beats 0.5 on another.
        if (std::abs(controller.axes[axis]) > std::abs(furthest)) {
            furthest = controller.axes[axis];
        }
    }
    return furthest;
}

void InputDevices::HandleKey(const SDL_KeyboardEvent& event) {
    // After a Reset, a repeat would look like a new press of a key that is still down.
    if (event.repeat == 0) {
        _keys[static_cast<std::size_t>(KeyOf(event.keysym))].Set(event.state == SDL_PRESSED);
    }
}

void InputDevices::HandleMouseButton(const SDL_MouseButtonEvent& event) {
    constexpr std::array kButtons = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};  // By MouseButton.
    const auto button = std::ranges::find(kButtons, event.button);
    if (event.which != SDL_TOUCH_MOUSEID && button != kButtons.end()) {
        _mousePosition = Window::ToScreenPosition({event.x, event.y});
        _mouseButtons[button - kButtons.begin()].Set(event.state == SDL_PRESSED);
    }
}

bool InputDevices::HasTouchScreen() const {
    if (_touchScreenSeen) {
        return true;
    }
    for (int index = 0; index < SDL_GetNumTouchDevices(); ++index) {
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(index)) == SDL_TOUCH_DEVICE_DIRECT) {
            return true;
        }
    }
    return false;
}

void InputDevices::HandleFinger(const SDL_TouchFingerEvent& event) {
    if (!IsTouchScreen(event.touchId)) {
        return;
    }
    _touchScreenSeen = true;
    const Vec2 size = Window::GetSize();
    const Vec2 position = Window::ToScreenPosition({std::round(event.x * size.x), std::round(event.y * size.y)});
    const auto finger = std::ranges::find_if(_fingers, [&](const Finger& known) {
        // SDL may use an id again while the lifted finger still waits for its last report; the new
        // touch then needs its own entry.
        return known.device == event.touchId && known.id == event.fingerId && !known.lifted;
    });
    if (finger != _fingers.end()) {
        finger->position = position;
        finger->lifted = event.type == SDL_FINGERUP;
    } else if (event.type == SDL_FINGERDOWN) {
        _fingers.push_back({event.touchId, event.fingerId, FreeFingerNumber(), position, position});
    }
}

void InputDevices::OpenController(int deviceIndex) {
    if (SDL_GameController* device = SDL_GameControllerOpen(deviceIndex)) {
        _controllers[SDL_JoystickGetDeviceInstanceID(deviceIndex)].device.reset(device, SDL_GameControllerClose);
    }
}

// With 0 and 2 taken it gives 1. A lifted finger keeps its number until its end has been reported.
int InputDevices::FreeFingerNumber() const {
    int number = 0;
    while (std::ranges::find(_fingers, number, &Finger::number) != _fingers.end()) {
        ++number;
    }
    return number;
}

void InputDevices::LatchTouches() {
    _touches.clear();
    std::vector<Finger> remaining;
    for (Finger finger : _fingers) {
        TouchPhase phase = TouchPhase::Began;
        // A finger's first report is always Began, at the place where it came down. If it has been
        // lifted by then, it stays in the list and ends in the next frame.
        if (std::exchange(finger.reported, true)) {
            const bool moved = std::exchange(finger.reportedPosition, finger.position) != finger.position;
            phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
            phase = finger.lifted ? TouchPhase::Ended : phase;
        }
        _touches.push_back({finger.number, finger.reportedPosition, phase});
        if (phase != TouchPhase::Ended) {
            remaining.push_back(finger);
        }
    }
    _fingers = std::move(remaining);
}

void InputDevices::LatchActions() {
    const KeyboardMap& map = ActionPlayer::Get().keyboardMap;
    for (int action = 0; action < kActionCount; ++action) {
        const auto holdsIt = [action](const auto& entry) { return entry.second.buttons[kPadButtons[action]].IsHeld(); };
        _padActions[action].LatchAs(std::ranges::any_of(_controllers, holdsIt));

        // A key that is already down when it is assigned must not begin its new action.
        const auto feeds = [this, action](Key key) {
            // The action still has its value from the last frame here, as LatchAs runs after both
            // tests. A held key can thus carry an action on, but only a press can start it.
            return GetKey(key).IsPressed() || (GetKey(key).IsHeld() && _keyboardActions[action].IsHeld());
        };
        const Key fixed = kFixedKeys[action];
        // Once the map assigns the Up arrow to Confirm, say, that key no longer gives the
        // direction.
        const bool fixedKeyFeeds = feeds(fixed) && std::ranges::find(map, fixed) == map.end();
        _keyboardActions[action].LatchAs(feeds(map[action]) || fixedKeyFeeds);
    }
}

}  // namespace engine
