#pragma once

#include <array>

#include "input/controller_mapping.h"
#include "input/input_manager.h"
#include "input/key_repeat.h"

namespace ember {

/// Collects the commands of the pad and the keyboard into masks.
class PadState {
public:
    struct Masks {
        int held = 0;
        int repeated = 0;  ///< The held mask, in the frames in which key repeat lets it through.
        int fresh = 0;     ///< Held now, but not a frame ago.
    };

    void Update();

    /// All empty for a slot that was disabled at the last update.
    const Masks& GetMasks(int slot) const;

    /// Slots other than 0 and 1 are ignored.
    void SetSlotDisabled(int slot, bool disabled);
    /// The stick is still read meanwhile.
    void SetSuspended(bool suspended) { _suspended = suspended; }
    /// Empties the masks of this frame and disarms every button and key; the stick is not armed and still counts.
    void ReleaseHeldButtons();

private:
    /// An action counts only if it was seen going down while reading was active. That keeps the press which assigns a
    /// key from also acting as a command.
    using Armed = std::array<bool, ControllerMapping::kActionCount>;

    /// When the player takes up the other of the pad and the keyboard, the key guide's pictures follow it; a choice of
    /// pictures made in the settings stands until then.
    void FollowDevice(int stick);
    int ReadButtons();
    bool ReadAction(std::string_view action, bool& armed) const;

    std::array<Masks, InputManager::kSlotCount> _masks{};
    std::array<bool, InputManager::kSlotCount> _slotDisabled{};
    KeyRepeat _repeat;
    int _previousMask = 0;
    bool _suspended = false;
    enum class Device { None, Pad, Keyboard } _device = Device::None;  ///< The one used last.
    Armed _armedButtons{};
    Armed _armedKeys{};
};

}  // namespace ember
