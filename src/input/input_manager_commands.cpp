// InputManager: the frame's update, and command codes.

#include <bit>

#include "core/util/debug_overlay.h"
#include "engine/input/action_player.h"
#include "input/input_state.h"

namespace ember {
namespace {

using namespace CommandCode;

/// Every command that screens act on.
constexpr int kAllCommands = kSelect - 1;
constexpr int kCursorCommands = kDirections | kNextPage | kPreviousPage;

/// The commands that fire once for each press. The others repeat while they are held.
int SingleShotCommands(int tableType) {
    // Under kRepeatStartToo, kStart leaves this set and repeats like the cursor commands. Under
    // kRepeatConfirmToo, just kThird and kFourth stay in it.
    switch (tableType) {
        case InputManager::kRepeatStartToo:
            return kAllCommands & ~(kCursorCommands | kStart);
        case InputManager::kRepeatConfirmToo:
            return kThird | kFourth;
        default:
            return kAllCommands & ~kCursorCommands;
    }
}

// In the two other modes this is the exact rest of the single-shot set. With kRepeatConfirmToo the
// sets overlap, so kThird and kFourth fire on the press and repeat as well.
int RepeatingCommands(int tableType) {
    return tableType == InputManager::kRepeatConfirmToo ? kAllCommands : kAllCommands & ~SingleShotCommands(tableType);
}

/// The command of the lowest bit.
int FirstCommand(int mask) {
    // A zero mask has 32 trailing zeros, and a shift by that many is undefined, hence the test. A
    // mask of 12 (binary 1100) has two and gives 4.
    return mask == 0 ? kNone : 1 << std::countr_zero(static_cast<unsigned>(mask));
}

/// "No command" stays negative.
int WithoutTap(int code, bool clearTap) {
    // A lone tap becomes 0, not a negative code. The callers take 0 as an answer, so they do not
    // go on to ask the pad for that reading.
    return clearTap ? code & ~kConfirm : code;
}

}  // namespace

InputState& InputState::Get() {
    static InputState state;
    return state;
}

void InputManager::Update() {
    InputState& state = InputState::Get();
    if (!DebugOverlay::IsInputBlocked()) {
        state.FollowTouch();
        state.UpdateButtons();
        state.pad.Update();
    }
    // Stays outside the test because KeyCodeSource checks the overlay itself and then writes
    // kNone. Skipped here, it would go on reporting the last drag.
    state.keyCodes.Update();
}

void InputManager::Shutdown() {
    // Assigns over the one instance, so references from Get stay valid. Disabled slots, suspension
    // and fingerSeen go back to their defaults too.
    InputState::Get() = InputState();
}

// Touch comes before the pad and the keyboard. Reading the key code advances its repeat, so two
// calls in a frame shorten the delay of a held drag.
int InputManager::GetInputCode(bool clearTap, int slot, int tableType) {
    const int code = WithoutTap(GetKeyCodeAt(slot), clearTap);
    return code >= 0 ? code : BuildFallbackCodes(slot, tableType);
}

int InputManager::GetRawInputCode(bool clearTap, int slot) {
    const int code = WithoutTap(GetRawKeyCodeAt(slot), clearTap);
    return code >= 0 ? code : GetHeldFallbackCode(slot);
}

int InputManager::GetKeyCodeAt(int slot) {
    return InputState::Get().keyCodes.GetCode(slot);
}

int InputManager::GetRawKeyCodeAt(int slot) {
    return InputState::Get().keyCodes.GetRawCode(slot);
}

// A fresh single-shot press beats a repeating command: confirm pressed while a direction is held
// gives confirm in the default mode.
int InputManager::BuildFallbackCodes(int slot, int tableType) {
    const int pressed = GetNewlyPressedButtons(slot) & SingleShotCommands(tableType);
    return FirstCommand(pressed != 0 ? pressed : GetRepeatedButtons(slot) & RepeatingCommands(tableType));
}

int InputManager::GetHeldFallbackCode(int slot) {
    return FirstCommand(GetPressedButtons(slot) & kAllCommands);
}

int InputManager::GetPressedButtons(int slot) {
    return InputState::Get().pad.GetMasks(slot).held;
}

int InputManager::GetRepeatedButtons(int slot) {
    return InputState::Get().pad.GetMasks(slot).repeated;
}

int InputManager::GetNewlyPressedButtons(int slot) {
    return InputState::Get().pad.GetMasks(slot).fresh;
}

bool InputManager::IsButtonPressed(int mask, int slot) {
    return (mask & GetPressedButtons(slot)) > 0;
}

bool InputManager::IsButtonRepeated(int mask) {
    return (mask & GetRepeatedButtons()) > 0;
}

bool InputManager::GetActionDown(std::string_view action) {
    return engine::ActionPlayer::Get().IsPressed(action);
}

bool InputManager::IsButtonNewlyPressed(int mask) {
    return (mask & GetNewlyPressedButtons()) > 0;
}

// The key codes obey at once, as they test the flag on reading; the pad's masks follow at its next
// Update.
void InputManager::SetSlotDisabled(int slot, bool disabled) {
    InputState::Get().keyCodes.SetPositionOff(slot, disabled);
    InputState::Get().pad.SetSlotDisabled(slot, disabled);
}

void InputManager::SetPadSuspended(bool suspended) {
    InputState::Get().pad.SetSuspended(suspended);
}

void InputManager::ReleaseHeldButtons() {
    InputState::Get().pad.ReleaseHeldButtons();
}

void InputManager::EnableGestures() {
    InputState::Get().keyCodes.SetTouchSteering(true);
}

int InputManager::ReadFlick() {
    return InputState::Get().swipes.Poll();
}

}  // namespace ember
