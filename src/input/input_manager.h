#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"
#include "input/command_code.h"

namespace engine {
struct Touch;
}

namespace ember {

/// A named rectangle that fingers and the mouse can press.
struct TouchButton {
    static constexpr int kNoFinger = -1;

    int Group = 0;             ///< Only buttons of the active group can be pressed.
    bool IsTemporary = false;  ///< Goes with InputManager::RemoveFlaggedButtons.
    bool IsEnabled = true;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    int Id = 0;  ///< Always 0: buttons are told apart by name.
    int FingerId = kNoFinger;
    std::string_view Name;          ///< Valid for the whole run.
    float FramesSincePress = 1.0f;  ///< 0 exactly in the frame of a press.
    float PreviousPressInterval = 999.0f;

    /// Where it lies in the window as that is now.
    engine::Rect ScreenRect() const;
};

/// The game's one input state, whatever the device: named touch buttons, fingers and the mouse, and command codes.
///
/// Buttons are placed on the 960 x 540 virtual screen, while finger positions are window pixels; both count from the
/// top-left corner. The mouse stands in for finger 0. Names that queries return stay valid for the whole run, and are
/// empty for "no button".
class InputManager {
public:
    /// Commands are read through a slot, so that a dialog can shut the game's slot and listen on its own.
    static constexpr int kGameSlot = 0;
    static constexpr int kDialogSlot = 1;
    static constexpr int kSlotCount = 2;

    /// Which commands repeat while held. The directions and page keys always do.
    static constexpr int kRepeatCursor = 0;
    static constexpr int kRepeatStartToo = 1;
    static constexpr int kRepeatConfirmToo = 2;  ///< Everything but the third and the fourth button.

    /// Once a frame, before anything reads input.
    static void Update();
    /// Removes all buttons.
    static void Reset();
    /// Returns everything to its first state: the buttons, the active group, the slots and the repeat timers.
    static void Shutdown();

    // ---- Touch buttons.

    /// Replaces a button of the same name.
    static void AddButton(int x, int y, int width, int height, std::string_view name, bool isTemporary, bool isEnabled,
                          int group);
    static void AddButtonIfAbsent(int x, int y, int width, int height, std::string_view name, bool isTemporary,
                                  bool isEnabled, int group);
    static void AddButtonRect(std::string_view name, bool isTemporary, bool isEnabled, const engine::Rect& rect);
    static void MoveButton(int x, int y, int width, int height, std::string_view name);
    static void RemoveButton(std::string_view name);
    /// Adds every button again, in order and with its group: fingers let go of them, as after a change of window.
    static void RelayoutButtons();
    static void RemoveFlaggedButtons();
    static void SetButtonEnabled(std::string_view name, bool enabled);
    static void SetButtonEnabledById(int id, bool enabled);
    static void SetButtonGroup(std::string_view name, int group);
    static void SetGroupOfButtons(std::span<const std::string> names, int group);
    static void SetGroupOfButtons(std::initializer_list<std::string_view> names, int group);
    static void SetActiveGroup(int group);
    static int GetActiveGroup();
    /// In window pixels; all zero when there is no such button.
    static engine::Rect GetButtonRect(std::string_view name);
    /// Oldest first.
    static std::span<const TouchButton> Buttons();

    /// The enabled button that this finger pressed and is letting go of in this frame.
    static std::string_view GetTouchedButtonName(int finger);
    /// The button that this finger holds, enabled or not.
    static std::string_view GetButtonNameByFinger(int finger);
    static std::string_view GetJustPressedButtonName();
    static bool IsJustPressedButton(std::string_view name);
    static std::string_view GetDoubleTappedButtonName();
    static int GetJustPressedButtonId();
    static int GetDoubleTappedButtonId();
    /// Negative when no enabled button of the active group lies at that point of the window.
    static int FindButtonAt(engine::Vec2 point);
    /// Whether the finger is down inside the button.
    static bool IsFingerInButton(std::string_view name, int finger);
    /// Whether the finger's position is inside the button, down or not.
    static bool IsFingerOverButton(std::string_view name, int finger);
    /// All four edges belong to the button.
    static bool HitTest(int buttonIndex, engine::Vec2 point);

    // ---- Fingers and the mouse.

    /// Null when that finger is not on the screen. Valid for this frame.
    static const engine::Touch* GetTouchByFingerId(int finger);
    static std::vector<int> GetBeganTouchIds(bool useLeftButton);
    static std::vector<int> GetActiveTouchIds();
    static bool IsAnyTouchBegan();
    static bool IsTouching();
    static bool IsAnyTouchReleased();
    /// Also true while nothing is down at all.
    static bool IsFingerReleased(int finger);
    static bool IsFingerDown(int finger, bool useLeftButton);
    static engine::Vec2 GetFingerPosition(int finger);
    /// From window pixels to the virtual screen.
    static engine::Vec2 ToVirtual(engine::Vec2 point);

    static float Distance(float x1, float y1, float x2, float y2);
    static float DistancePow2(float x1, float y1, float x2, float y2);
    /// Of the way from the first point to the second, in radians.
    static float Angle(float x1, float y1, float x2, float y2);

    // ---- Commands.

    /// One CommandCode with key repeat: from a drag or a tap, or else from the pad and keyboard. With `clearTap`, a tap
    /// gives 0. Every call advances a drag's repeat.
    static int GetInputCode(bool clearTap = false, int slot = kGameSlot, int tableType = kRepeatCursor);
    /// One CommandCode for as long as it is held.
    static int GetRawInputCode(bool clearTap = false, int slot = kGameSlot);
    /// The same two for drags and taps alone.
    static int GetKeyCodeAt(int slot);
    static int GetRawKeyCodeAt(int slot);
    /// The same two for the pad and keyboard alone.
    static int BuildFallbackCodes(int slot, int tableType);
    static int GetHeldFallbackCode(int slot);

    /// The pad's and keyboard's commands as masks. "Pressed" means held.
    static int GetPressedButtons(int slot = kGameSlot);
    static int GetRepeatedButtons(int slot = kGameSlot);
    static int GetNewlyPressedButtons(int slot = kGameSlot);
    static bool IsButtonPressed(int mask, int slot = kGameSlot);
    static bool IsButtonRepeated(int mask);
    static bool IsButtonNewlyPressed(int mask);
    /// Whether the player's named action was pressed in this frame; an unknown name never is.
    static bool GetActionDown(std::string_view action);

    static void SetSlotDisabled(int slot, bool disabled);
    /// While suspended, buttons and keys give no commands, nor afterwards until they are pressed anew.
    static void SetPadSuspended(bool suspended);
    /// The buttons and keys held now give no commands until they are let go and pressed anew, as after a suspension:
    /// a page that opens under a key held from before it opened does not take that key, nor repeat it.
    static void ReleaseHeldButtons();
    static void EnableGestures();
    /// A quick swipe's direction or a tap's confirm. Whoever uses it calls it once a frame.
    static int ReadFlick();
};

}  // namespace ember
