/*
 * Follows finger 0, or the mouse in its place, from its landing off the buttons to its release,
 * then judges by the frames and the distance whether it was a tap, a swipe or neither.
 */
#include "input/touch_swipe_reader.h"

#include <algorithm>
#include <cmath>

#include "core/util/debug_overlay.h"
#include "input/input_manager.h"

namespace ember {
namespace {

constexpr int kFinger = 0;
// Counts polls with the finger still down after the one that saw it land: five still pass, six
// give kNone.
constexpr int kMaxFrames = 5;
constexpr float kSwipeDistance = 5.0f;

}  // namespace

int TouchSwipeReader::Poll() {
    if (DebugOverlay::IsInputBlocked()) {
        return CommandCode::kNone;
    }
    if (!_tracking) {
        BeginTracking();
        return CommandCode::kNone;
    }
    if (!InputManager::IsFingerReleased(kFinger)) {
        ++_frames;
        return CommandCode::kNone;
    }
    const int code = _frames > kMaxFrames ? CommandCode::kNone : Classify();
    _frames = 0;
    _tracking = false;
    return code;
}

void TouchSwipeReader::BeginTracking() {
    const std::vector<int> fingers = InputManager::GetBeganTouchIds(true);
    if (std::ranges::find(fingers, kFinger) == fingers.end()) {
        return;
    }
    _start = InputManager::GetFingerPosition(kFinger);
    _tracking = InputManager::FindButtonAt(_start) < 0;
}

int TouchSwipeReader::Classify() const {
    const engine::Vec2 end = InputManager::GetFingerPosition(kFinger);
    if (InputManager::Distance(_start.x, _start.y, end.x, end.y) < kSwipeDistance) {
        return CommandCode::kConfirm;
    }
    const engine::Vec2 way = end - _start;
    // A tie counts as horizontal. A way of (-6, 4) is left, and (3, -8) is up.
    if (std::abs(way.x) >= std::abs(way.y)) {
        return way.x > 0.0f ? CommandCode::kRight : CommandCode::kLeft;
    }
    return way.y > 0.0f ? CommandCode::kDown : CommandCode::kUp;
}

}  // namespace ember
