#include "input/key_code_source.h"

#include <algorithm>
#include <cmath>

#include "core/util/checked.h"
#include "core/util/debug_overlay.h"
#include "engine/gui/gui.h"

namespace ember {
namespace {

/// A finger this far from the reference point steers.
constexpr double kDragDistance = 24.991;
/// The reference point trails just beyond that distance, so that a resting finger keeps steering and the least move
/// back stops it.
constexpr float kTrailDistance = 25.15f;
constexpr int kMaxHeldFrames = 120;
constexpr int kMaxTapFrames = 4;

/// A diagonal counts as horizontal, but for down and to the left, which counts as down.
int DirectionOf(engine::Vec2 drag) {
    if (drag.x >= std::abs(drag.y)) {
        return CommandCode::kRight;
    }
    if (drag.y >= std::abs(drag.x)) {
        return CommandCode::kDown;
    }
    return -drag.x >= std::abs(drag.y) ? CommandCode::kLeft : CommandCode::kUp;
}

}  // namespace

void KeyCodeSource::Update() {
    if (!_touchSteering || DebugOverlay::IsInputBlocked()) {
        SetAll(CommandCode::kNone);
    } else if (!_tracking) {
        BeginTracking();
        SetAll(CommandCode::kNone);
    } else {
        SetAll(InputManager::IsFingerDown(_trackedFinger, true) ? FollowDrag() : EndTracking());
    }
}

void KeyCodeSource::BeginTracking() {
    const std::vector<int> fingers = InputManager::GetBeganTouchIds(true);
    if (fingers.empty()) {
        return;
    }
    const engine::Vec2 position = InputManager::GetFingerPosition(fingers.front());
    if (InputManager::FindButtonAt(position) < 0) {
        _start = position;
        _tracking = true;
        _trackedFinger = fingers.front();
    }
}

int KeyCodeSource::FollowDrag() {
    _heldFrames = std::min(_heldFrames + 1, kMaxHeldFrames);
    const engine::Vec2 position = InputManager::GetFingerPosition(_trackedFinger);
    const float distance = InputManager::Distance(_start.x, _start.y, position.x, position.y);
    if (distance < kDragDistance) {
        return CommandCode::kNone;
    }
    _heldFrames = kMaxHeldFrames;  // Its end is no longer a tap.
    const engine::Vec2 drag = position - _start;
    _start = position - drag * (kTrailDistance / distance);
    return DirectionOf(drag);
}

int KeyCodeSource::EndTracking() {
    const bool tapped = _heldFrames <= kMaxTapFrames;
    _tracking = false;
    _heldFrames = 0;
    return tapped ? CommandCode::kConfirm : CommandCode::kNone;
}

void KeyCodeSource::SetAll(int code) {
    for (std::size_t slot = 0; slot < _codes.size(); ++slot) {
        _codes[slot] = _positionOff[slot] ? CommandCode::kNone : code;
    }
}

int KeyCodeSource::GetCode(int slot) {
    if (At(_positionOff, slot)) {
        return CommandCode::kNone;
    }
    const int code = At(_codes, slot);
    const bool accepted = _repeat.Accept(code);
    // A press that worked a control of a panel is the panel's; the code held now counts as new once it lets go.
    if (engine::Gui::HasChanged()) {
        _repeat.Forget();
        return CommandCode::kNone;
    }
    return accepted ? code : CommandCode::kNone;
}

int KeyCodeSource::GetRawCode(int slot) const {
    return At(_positionOff, slot) ? CommandCode::kNone : At(_codes, slot);
}

void KeyCodeSource::SetPositionOff(int slot, bool off) {
    if (HasIndex(_positionOff, slot)) {
        At(_positionOff, slot) = off;
    }
}

}  // namespace ember
