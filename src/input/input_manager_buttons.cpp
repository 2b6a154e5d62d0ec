// InputManager: the registry of touch buttons, and the binding of fingers to them.

#include <algorithm>
#include <utility>

#include "core/util/checked.h"
#include "engine/app/screen.h"
#include "engine/input/input.h"
#include "input/input_state.h"
#include "render/virtual_screen.h"

namespace ember {
namespace {

/// The most frames between two presses, plus one, that make a double tap.
constexpr float kDoubleTapFramesByName = 8.0f;
// The comparison is strict, so presses 3 frames apart count by id and presses 4 apart do not.
constexpr float kDoubleTapFramesById = 4.0f;

/// Callers often hold a name while they remove its button, so names are kept for good. A game has a few hundred.
std::string_view Intern(std::string_view name) {
    // A set never moves its elements, so views handed out earlier stay good as it grows; a vector
    // of strings would not promise that. The transparent comparison looks a view up without
    // building a string.
    static std::set<std::string, std::less<>> names;
    const auto found = names.find(name);
    return found != names.end() ? *found : *names.emplace(name).first;
}

// Only the height sets the scale, so buttons keep their proportions in a window of any shape. A
// window 1080 pixels high gives 2.
float ScreenScale() {
    return static_cast<float>(engine::Screen::GetHeight()) / kScreenHeight;
}

float ScreenCentreX() {
    return static_cast<float>(engine::Screen::GetWidth()) * 0.5f;
}

std::vector<TouchButton>& AllButtons() {
    return InputState::Get().buttons;
}

// Gives the oldest match, or null. The pointer goes into the vector, so it must not be kept across
// adding or removing a button.
template <typename Test>
TouchButton* FindFirst(Test test) {
    const auto found = std::ranges::find_if(AllButtons(), test);
    return found == AllButtons().end() ? nullptr : &*found;
}

/// Adding replaces, so no two buttons share a name.
TouchButton* FindByName(std::string_view name) {
    return FindFirst([name](const TouchButton& button) { return button.Name == name; });
}

// The exact float comparison holds because UpdateButtons stores a plain 0 on a press and otherwise
// adds whole ones.
const TouchButton* FindJustPressed() {
    return FindFirst([](const TouchButton& button) { return button.FramesSincePress == 0.0f; });
}

const TouchButton* FindDoubleTapped(float interval) {
    return FindFirst([interval](const TouchButton& button) {
        return button.FramesSincePress == 0.0f && button.PreviousPressInterval < interval;
    });
}

std::string_view NameOf(const TouchButton* button) {
    return button != nullptr ? button->Name : std::string_view();
}

// Without a button this gives -1. AddButton leaves Id at 0, so a result of 0 says that some button
// matched, not which one.
int IdOf(const TouchButton* button) {
    return button != nullptr ? button->Id : -1;
}

// Works in window pixels, with the rectangle computed afresh so that a resized window is followed
// at once. Edges are inclusive, so a point on a shared edge lies in both buttons.
bool Contains(const TouchButton& button, engine::Vec2 point) {
    const engine::Rect rect = button.ScreenRect();
    return point.x >= rect.x && point.x <= rect.MaxX() && point.y >= rect.y && point.y <= rect.MaxY();
}

// Asked only when a press begins or a point is looked up. A button disabled or put out of the
// active group while held keeps its finger.
bool CanBePressed(const TouchButton& button) {
    return button.IsEnabled && button.Group == InputState::Get().activeGroup;
}

/// A finger that slides off a button loses it, and does not get it back by returning.
bool KeepsFinger(const TouchButton& button) {
    const bool present = InputManager::GetTouchByFingerId(button.FingerId) != nullptr || InputState::IsMouseTouching();
    return present && Contains(button, InputManager::GetFingerPosition(button.FingerId));
}

}  // namespace

engine::Rect TouchButton::ScreenRect() const {
    // X is measured from the middle, so a wider window adds equal margins at both sides. At 2400 x
    // 1080 the scale is 2 and the centre 1200, so X = 0 lands at (0 - 480) * 2 + 1200 = 240.
    const float scale = ScreenScale();
    return {(static_cast<float>(X) - kScreenCentreX) * scale + ScreenCentreX(), static_cast<float>(Y) * scale,
            static_cast<float>(Width) * scale, static_cast<float>(Height) * scale};
}

// The inverse of the mapping in ScreenRect: in that same window, 240 goes back to (240 - 1200) / 2
// + 480 = 0.
engine::Vec2 InputManager::ToVirtual(engine::Vec2 point) {
    return {(point.x - ScreenCentreX()) / ScreenScale() + kScreenCentreX, point.y / ScreenScale()};
}

void InputState::UpdateButtons() {
    const std::vector<int> newFingers = InputManager::GetBeganTouchIds(MouseTouchesWithLeft());
    for (TouchButton& button : buttons) {
        // Counting comes before the press test, so the 0 set below lasts until the next update and
        // queries in between can see it.
        button.FramesSincePress += 1.0f;
        if (button.FingerId >= 0 && !KeepsFinger(button)) {
            button.FingerId = TouchButton::kNoFinger;
        }
        for (const int finger : newFingers) {
            // There is no early exit: overlapping buttons are all pressed by one finger, and if
            // several fingers land on one button the last in the list holds it.
            if (CanBePressed(button) && Contains(button, InputManager::GetFingerPosition(finger))) {
                // Must be saved before the counter is cleared. A press 5 frames after the last
                // stores 5, which is a double tap by name (below 8) but not by id (below 4).
                button.PreviousPressInterval = button.FramesSincePress;
                button.FramesSincePress = 0.0f;
                button.FingerId = finger;
            }
        }
    }
}

void InputManager::Reset() {
    AllButtons().clear();
}

void InputManager::AddButton(int x, int y, int width, int height, std::string_view name, bool isTemporary,
                             bool isEnabled, int group) {
    // A replaced button moves to the end of the order and loses its finger and press timing. The
    // caller may pass the old button's own Name, as its characters live in Intern's set and
    // outlast the button.
    RemoveButton(name);
    AllButtons().push_back({.Group = group,
                            .IsTemporary = isTemporary,
                            .IsEnabled = isEnabled,
                            .X = x,
                            .Y = y,
                            .Width = width,
                            .Height = height,
                            .Name = Intern(name)});
}

// An existing button is left wholly as it is, even if its rectangle, flags or group differ from
// the arguments.
void InputManager::AddButtonIfAbsent(int x, int y, int width, int height, std::string_view name, bool isTemporary,
                                     bool isEnabled, int group) {
    if (FindByName(name) == nullptr) {
        AddButton(x, y, width, height, name, isTemporary, isEnabled, group);
    }
}

// Fractions are cut off towards zero, so 10.9 becomes 10. The rectangle is in virtual screen
// units, and the button joins group 0.
void InputManager::AddButtonRect(std::string_view name, bool isTemporary, bool isEnabled, const engine::Rect& rect) {
    AddButton(static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
              static_cast<int>(rect.height), name, isTemporary, isEnabled, 0);
}

// Unlike adding again, this keeps the finger, the press timing and the place in the order. A
// finger left outside the new rectangle is dropped at the next update.
void InputManager::MoveButton(int x, int y, int width, int height, std::string_view name) {
    if (TouchButton* button = FindByName(name)) {
        button->X = x;
        button->Y = y;
        button->Width = width;
        button->Height = height;
    }
}

void InputManager::RelayoutButtons() {
    // The list is moved out first because AddButton erases from and appends to the live one, which
    // would upset a loop over it.
    const std::vector<TouchButton> buttons = std::exchange(AllButtons(), {});
    for (const TouchButton& button : buttons) {
        AddButton(button.X, button.Y, button.Width, button.Height, button.Name, button.IsTemporary, button.IsEnabled,
                  button.Group);
    }
}

void InputManager::RemoveButton(std::string_view name) {
    std::erase_if(AllButtons(), [name](const TouchButton& button) { return button.Name == name; });
}

void InputManager::RemoveFlaggedButtons() {
    std::erase_if(AllButtons(), [](const TouchButton& button) { return button.IsTemporary; });
}

// Disabling does not take the finger away: GetButtonNameByFinger still reports the button, while
// GetTouchedButtonName passes over it.
void InputManager::SetButtonEnabled(std::string_view name, bool enabled) {
    if (TouchButton* button = FindByName(name)) {
        button->IsEnabled = enabled;
    }
}

// Touches every button with that id, not just the first.
void InputManager::SetButtonEnabledById(int id, bool enabled) {
    for (TouchButton& button : AllButtons()) {
        if (button.Id == id) {
            button.IsEnabled = enabled;
        }
    }
}

void InputManager::SetButtonGroup(std::string_view name, int group) {
    if (TouchButton* button = FindByName(name)) {
        button->Group = group;
    }
}

void InputManager::SetGroupOfButtons(std::span<const std::string> names, int group) {
    for (const std::string& name : names) {
        SetButtonGroup(name, group);
    }
}

void InputManager::SetGroupOfButtons(std::initializer_list<std::string_view> names, int group) {
    for (const std::string_view name : names) {
        SetButtonGroup(name, group);
    }
}

// Buttons of the old group stay registered and keep held fingers; they only stop taking new
// presses.
void InputManager::SetActiveGroup(int group) {
    InputState::Get().activeGroup = group;
}

int InputManager::GetActiveGroup() {
    return InputState::Get().activeGroup;
}

engine::Rect InputManager::GetButtonRect(std::string_view name) {
    const TouchButton* button = FindByName(name);
    return button != nullptr ? button->ScreenRect() : engine::Rect{};
}

// A view of the live list, good only until a button is added or removed.
std::span<const TouchButton> InputManager::Buttons() {
    return AllButtons();
}

std::string_view InputManager::GetTouchedButtonName(int finger) {
    if (!IsFingerReleased(finger)) {
        return {};
    }
    return NameOf(
        FindFirst([finger](const TouchButton& button) { return button.IsEnabled && button.FingerId == finger; }));
}

// Expects a finger of 0 or more: -1 equals kNoFinger and would match the first button that nobody
// holds.
std::string_view InputManager::GetButtonNameByFinger(int finger) {
    return NameOf(FindFirst([finger](const TouchButton& button) { return button.FingerId == finger; }));
}

std::string_view InputManager::GetJustPressedButtonName() {
    return NameOf(FindJustPressed());
}

// Compares with the oldest button pressed in this frame, so when overlapping buttons go down
// together just that one answers true.
bool InputManager::IsJustPressedButton(std::string_view name) {
    const TouchButton* button = FindJustPressed();
    return button != nullptr && button->Name == name;
}

std::string_view InputManager::GetDoubleTappedButtonName() {
    return NameOf(FindDoubleTapped(kDoubleTapFramesByName));
}

int InputManager::GetJustPressedButtonId() {
    return IdOf(FindJustPressed());
}

int InputManager::GetDoubleTappedButtonId() {
    return IdOf(FindDoubleTapped(kDoubleTapFramesById));
}

int InputManager::FindButtonAt(engine::Vec2 point) {
    return IdOf(
        FindFirst([point](const TouchButton& button) { return CanBePressed(button) && Contains(button, point); }));
}

// Neither the enabled flag nor the group matters here. A negative finger is turned away before its
// position is asked for.
bool InputManager::IsFingerOverButton(std::string_view name, int finger) {
    const TouchButton* button = FindByName(name);
    return finger >= 0 && button != nullptr && Contains(*button, GetFingerPosition(finger));
}

// The index is a place in Buttons(), not an Id, and it shifts when an earlier button is removed.
bool InputManager::HitTest(int buttonIndex, engine::Vec2 point) {
    return Contains(At(AllButtons(), buttonIndex), point);
}

}  // namespace ember
