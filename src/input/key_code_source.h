#pragma once

#include <array>

#include "input/input_manager.h"
#include "input/key_repeat.h"

namespace ember {

/// Turns a drag into a direction and a short tap into confirm. A touch that begins on a button is left to the button.
class KeyCodeSource {
public:
    void Update();

    /// With key repeat, which both slots share and every call advances.
    int GetCode(int slot);
    int GetRawCode(int slot) const;

    /// Slots other than 0 and 1 are ignored.
    void SetPositionOff(int slot, bool off);
    void SetTouchSteering(bool on) { _touchSteering = on; }

private:
    void BeginTracking();
    int FollowDrag();
    int EndTracking();
    void SetAll(int code);

    bool _tracking = false;
    engine::Vec2 _start{};  ///< The drag's reference point, which trails the finger.
    int _trackedFinger = 0;
    int _heldFrames = 0;
    KeyRepeat _repeat;
    std::array<int, InputManager::kSlotCount> _codes{CommandCode::kNone, CommandCode::kNone};
    std::array<bool, InputManager::kSlotCount> _positionOff{};
    bool _touchSteering = true;
};

}  // namespace ember
