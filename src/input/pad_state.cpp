/*
 * Merges the stick, the pad's buttons and the keyboard's keys into one mask of command bits, once
 * a frame. Update derives the repeated and fresh masks from it and stores the three for both
 * slots, empty for a disabled one. A button or key counts as held after ReadAction has armed it on
 * a press. Beside this, FollowDevice tells the options when the player changes between pad and
 * keyboard.
 */
#include "input/pad_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/game_main.h"
#include "core/option_data.h"
#include "core/util/checked.h"
#include "engine/input/action_player.h"

namespace ember {
namespace {

constexpr float kStickThreshold = 0.7f;

int AxisCommand(float value, int positive, int negative) {
    if (value >= kStickThreshold) {
        return positive;
    }
    return value <= -kStickThreshold ? negative : 0;
}

/// Only the stronger axis counts; the vertical one wins a tie.
int ReadStick() {
    const engine::ActionPlayer& player = engine::ActionPlayer::Get();
    const float horizontal = player.GetAxis(engine::kMoveHorizontalAxis);
    const float vertical = player.GetAxis(engine::kMoveVerticalAxis);
    // A stick at 0.8 across and -0.9 along the vertical gives kDown alone, so the stick does not
    // report a diagonal.
    if (std::abs(horizontal) > std::abs(vertical)) {
        return AxisCommand(horizontal, CommandCode::kRight, CommandCode::kLeft);
    }
    return AxisCommand(vertical, CommandCode::kUp, CommandCode::kDown);
}

}  // namespace

void PadState::FollowDevice(int stick) {
    const engine::ActionPlayer& player = engine::ActionPlayer::Get();
    const auto pressed = [&](const auto& names) {
        return std::ranges::any_of(names, [&](std::string_view name) { return player.IsPressed(name); });
    };
    Device used = Device::None;
    if (stick != 0 || pressed(engine::kPadActionNames)) {
        used = Device::Pad;
    } else if (pressed(engine::kKeyboardActionNames)) {
        used = Device::Keyboard;
    }
    // A frame without input leaves _device as it is. The exchange stores the new device and
    // compares the old one in a single step; the first use differs from None and so counts as a
    // change.
    if (used != Device::None && used != std::exchange(_device, used)) {
        GameMain::Options().FollowDevice(used == Device::Pad);
    }
}

void PadState::Update() {
    const int stick = ReadStick();
    FollowDevice(stick);
    const int held = ReadButtons() | stick;
    // The repeat sees the whole mask, so adding a button to a held one passes at once and restarts
    // the delay. With 0101 before and 0110 now, fresh is 0010.
    const Masks masks{held, _repeat.Accept(held) ? held : 0, held & ~_previousMask};
    _previousMask = held;
    for (std::size_t slot = 0; slot < _masks.size(); ++slot) {
        _masks[slot] = _slotDisabled[slot] ? Masks{} : masks;
    }
}

int PadState::ReadButtons() {
    const auto& padCommands = GameMain::Options().keysA;
    int bits = 0;
    for (std::size_t action = 0; action < padCommands.size(); ++action) {
        if (ReadAction(engine::kPadActionNames[action], _armedButtons[action])) {
            // A pad button goes through the player's mapping, where a value of 4 sets bit 16; a
            // key's own index is its bit.
            bits |= 1 << padCommands[action];
        }
        if (ReadAction(engine::kKeyboardActionNames[action], _armedKeys[action])) {
            bits |= 1 << action;
        }
    }
    return bits;
}

bool PadState::ReadAction(std::string_view action, bool& armed) const {
    const engine::ActionPlayer& player = engine::ActionPlayer::Get();
    if (!_suspended && player.IsPressed(action)) {
        armed = true;
    }
    const bool held = !_suspended && armed && player.IsHeld(action);
    // Runs during suspension too, so a key let go meanwhile needs a new press. One that was armed
    // before and is held throughout counts again afterwards.
    if (player.IsReleased(action)) {
        armed = false;
    }
    return held;
}

// _previousMask is kept, so a stick direction that was already held does not turn fresh in the
// next Update.
void PadState::ReleaseHeldButtons() {
    _masks.fill(Masks{});
    _armedButtons.fill(false);
    _armedKeys.fill(false);
}

const PadState::Masks& PadState::GetMasks(int slot) const {
    return At(_masks, slot);
}

void PadState::SetSlotDisabled(int slot, bool disabled) {
    if (HasIndex(_slotDisabled, slot)) {
        At(_slotDisabled, slot) = disabled;
    }
}

}  // namespace ember
