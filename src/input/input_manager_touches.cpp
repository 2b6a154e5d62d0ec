// InputManager: fingers, and the mouse that stands in for one.

#include <algorithm>
#include <cmath>

#include "core/game_main.h"
#include "core/option_data.h"
#include "core/util/debug_overlay.h"
#include "engine/app/screen.h"
#include "engine/input/input.h"
#include "input/input_state.h"

namespace ember {
namespace {

using engine::Input;
using engine::MouseButton;
using engine::Touch;
using engine::TouchPhase;

// Code that follows finger 0, such as the swipe reader, thereby works with a mouse too.
constexpr int kMouseFinger = 0;

MouseButton MouseSide(bool left) {
    return left ? MouseButton::Left : MouseButton::Right;
}

MouseButton TouchMouseButton() {
    return MouseSide(InputState::MouseTouchesWithLeft());
}

bool HasBegun(const Touch& touch) {
    return touch.phase == TouchPhase::Began;
}

bool HasEnded(const Touch& touch) {
    return touch.phase == TouchPhase::Ended;
}

// A cancelled touch is neither active nor ended, so it does not pass for a release.
bool IsActive(const Touch& touch) {
    return !HasEnded(touch) && touch.phase != TouchPhase::Canceled;
}

// Keeps the order of the engine's touches. The mouse is added just when no finger passed the test,
// so finger 0 is not listed twice on its account.
std::vector<int> CollectFingers(bool (*test)(const Touch&), bool mouseStandsIn) {
    std::vector<int> fingers;
    for (const Touch& touch : Input::GetTouches()) {
        if (test(touch)) {
            fingers.push_back(touch.fingerId);
        }
    }
    if (fingers.empty() && mouseStandsIn) {
        fingers.push_back(kMouseFinger);
    }
    return fingers;
}

}  // namespace

bool InputState::MouseTouchesWithLeft() {
    return GameMain::Options().keysC[0] == 0;
}

void InputState::FollowTouch() {
    // The flag holds until Shutdown replaces the state, so a player who hides the buttons after
    // the first touch keeps that choice.
    if (fingerSeen || Input::GetTouches().empty()) {
        return;
    }
    fingerSeen = true;
    OptionData& options = GameMain::Options();
    if (options.GetFlag() != OptionData::kOnScreenButtons) {
        options.SetFlag(OptionData::kOnScreenButtons);
        OptionData::Save();
    }
}

bool InputState::IsMouseTouching() {
    return Input::IsMouseHeld(TouchMouseButton()) || Input::IsMouseReleased(TouchMouseButton());
}

// The pointer leads into the engine's own list, so use it at once and do not store it. Null means
// that no such finger is listed, and the callers then turn to the mouse.
const Touch* InputManager::GetTouchByFingerId(int finger) {
    const std::span<const Touch> touches = Input::GetTouches();
    const auto found = std::ranges::find(touches, finger, &Touch::fingerId);
    return found == touches.end() ? nullptr : &*found;
}

std::vector<int> InputManager::GetBeganTouchIds(bool useLeftButton) {
    return CollectFingers(HasBegun, Input::IsMousePressed(MouseSide(useLeftButton)));
}

std::vector<int> InputManager::GetActiveTouchIds() {
    return CollectFingers(IsActive, Input::IsMouseHeld(TouchMouseButton()));
}

// Tests the left button whatever the options say, unlike IsTouching and IsAnyTouchReleased, which
// follow the option.
bool InputManager::IsAnyTouchBegan() {
    return std::ranges::any_of(Input::GetTouches(), HasBegun) || Input::IsMousePressed(MouseButton::Left);
}

bool InputManager::IsTouching() {
    return std::ranges::any_of(Input::GetTouches(), IsActive) || Input::IsMouseHeld(TouchMouseButton());
}

bool InputManager::IsAnyTouchReleased() {
    return std::ranges::any_of(Input::GetTouches(), HasEnded) || Input::IsMouseReleased(TouchMouseButton());
}

bool InputManager::IsFingerReleased(int finger) {
    if (DebugOverlay::IsInputBlocked()) {
        return false;
    }
    if (const Touch* touch = GetTouchByFingerId(finger)) {
        return HasEnded(*touch);
    }
    // A finger that has dropped out of the list counts as released unless the mouse button is
    // held, so a tracked touch still ends if its Ended phase was missed.
    return Input::IsMouseReleased(TouchMouseButton()) || !Input::IsMouseHeld(TouchMouseButton());
}

// A cancelled touch still counts as down while it is listed; after that the mouse button decides.
bool InputManager::IsFingerDown(int finger, bool useLeftButton) {
    if (const Touch* touch = GetTouchByFingerId(finger)) {
        return !HasEnded(*touch);
    }
    return Input::IsMouseHeld(MouseSide(useLeftButton));
}

bool InputManager::IsFingerInButton(std::string_view name, int finger) {
    if (const Touch* touch = GetTouchByFingerId(finger)) {
        return IsActive(*touch) && IsFingerOverButton(name, finger);
    }
    // Without a listed touch the question is put for finger 0, whatever id was asked for.
    return Input::IsMouseHeld(TouchMouseButton()) && IsFingerOverButton(name, kMouseFinger);
}

engine::Vec2 InputManager::GetFingerPosition(int finger) {
    if (finger < 0) {
        return {};
    }
    const Touch* touch = GetTouchByFingerId(finger);
    const engine::Vec2 fromBottom = touch != nullptr ? touch->position : Input::GetMousePosition();
    // Turns the engine's upward y into one that grows downwards. At a height of 720, a y of 700
    // becomes 20, near the top. KeyCodeSource and TouchSwipeReader rely on this when they read a
    // positive y as down.
    return {fromBottom.x, static_cast<float>(engine::Screen::GetHeight()) - fromBottom.y};
}

float InputManager::Distance(float x1, float y1, float x2, float y2) {
    return std::sqrt(DistancePow2(x1, y1, x2, y2));
}

// Saves the square root where a caller can compare with a squared limit: (0, 0) to (3, 4) gives
// 25, and Distance gives 5.
float InputManager::DistancePow2(float x1, float y1, float x2, float y2) {
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

// In radians, from -pi to pi. With positions from GetFingerPosition a positive angle points down
// the screen, and two equal points give 0.
float InputManager::Angle(float x1, float y1, float x2, float y2) {
    return std::atan2(y2 - y1, x2 - x1);
}

}  // namespace ember
