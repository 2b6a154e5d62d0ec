/*
 * Runs queued steps one after another, with the front one advancing once per Tween::Step. A step
 * works out its progress from its frame number, moves its value, runs the events of that frame and
 * then checks whether it is done. The tween copies the value out and removes the finished step.
 */
#include "render/motion/tween.h"

#include <algorithm>

#include "core/util/ease_util.h"
#include "core/util/math_util.h"

namespace ember {

void TweenStep::Reset() {
    // Begin clears the counters but also marks the step as started, so both flags are taken back
    // afterwards.
    Begin(Motion::Idle, 1, TweenEase::Linear);
    _active = false;
    _running = false;
}

void TweenStep::SetWait(int frames) {
    // The final update copies `_end` into the value, so without this a wait could jump to the end
    // of an earlier move.
    _end = _value;
    Begin(Motion::Wait, frames, TweenEase::Linear);
}

void TweenStep::SetMoveStraight(int frames, TweenEase ease, glm::vec2 from, glm::vec2 to) {
    _value = from;
    _start = from;
    _end = to;
    Begin(Motion::Straight, frames, ease);
}

void TweenStep::SetMove(int frames, TweenEase ease, glm::vec2 from, glm::vec2 to, glm::vec2 startTangent,
                        glm::vec2 endTangent) {
    SetMoveStraight(frames, ease, from, to);
    _startTangent = startTangent;
    _endTangent = endTangent;
    // Set last, because SetMoveStraight has just made the motion a straight one.
    _motion = Motion::Curve;
}

void TweenStep::Begin(Motion motion, int frames, TweenEase ease) {
    _motion = motion;
    _ease = ease;
    _instant = frames < 1;
    _frameStep = 1.0F / static_cast<float>(std::max(frames, 1));
    _progress = 0;
    _frame = 0;
    _active = true;
    _running = true;
}

void TweenStep::AddFrameEvent(int frame, std::function<void()> action) {
    _frameEvents.push_back({frame, std::move(action)});
}

void TweenStep::SetProgress(float progress) {
    _progress = progress;
    // The next update works out progress from the frame, so the frame has to be set too. It is
    // rounded down: in a step of 4 frames, 0.6 gives frame 2, and the next update continues from
    // 0.5.
    _frame = static_cast<int>(progress / _frameStep);
}

void TweenStep::Update() {
    if (!_active) {
        return;
    }
    Move();
    // Counted after the move and before the events, so the first update moves with frame 0 and
    // runs the events of frame 1.
    ++_frame;
    RunFrameEvents();
    // Tested after the events, so an action that starts this step anew resets its progress and
    // keeps it running.
    if (_progress >= 1) {
        _active = false;
        _running = false;
        _value = _end;
        _motion = Motion::Idle;
    }
}

float TweenStep::Ease() const {
    if (_instant) {
        return 1;
    }
    const float time = _frameStep * static_cast<float>(_frame);
    float progress = 0;
    switch (_ease) {
        case TweenEase::Linear:
            return time;
        case TweenEase::In:
            return EaseUtil::EaseIn(0, 1, time);
        case TweenEase::Out:
            progress = EaseUtil::EaseOut(0, 1, time);
            break;
        case TweenEase::Smooth:
            progress = EaseUtil::SmoothStep(0, 1, time);
            break;
        default:
            return 0;
    }
    // These two curves turn back past their end, so a step that missed 1 by a rounding error would never finish.
    return time > 1 ? 1 : progress;
}

void TweenStep::Move() {
    if (_motion == Motion::Idle) {
        return;
    }
    // A wait needs this too: its value stays put, but its progress must reach 1 to end it.
    _progress = Ease();
    if (_motion == Motion::Straight) {
        // Added frames can carry progress past 1: frame 6 of a 4-frame linear step gives 1.5,
        // which must not overshoot the end.
        _value = _start + (_end - _start) * std::clamp(_progress, 0.0F, 1.0F);
    } else if (_motion == Motion::Curve) {
        _value = MathUtil::HermiteVector2(_start, _end, _startTangent, _endTangent, _progress);
    }
}

void TweenStep::RunFrameEvents() {
    // By index and on a copy, because an action may add further events.
    // A step of no frames ends on its first update, which also runs what was meant for frame 0.
    const bool instantStart = _instant && _frame == 1;
    for (std::size_t i = 0; i < _frameEvents.size(); ++i) {
        if (_frameEvents[i].frame == _frame || (instantStart && _frameEvents[i].frame == 0)) {
            const std::function<void()> action = _frameEvents[i].action;
            action();
        }
    }
}

Tween::Tween(float x, float y) : _state(std::make_shared<State>()) {
    _state->value = {x, y};
}

void Tween::Reset() {
    _state->steps.clear();
    _state->busy = false;
    _state->playing = false;
}

TweenStep& Tween::AddStep(TweenStep step) {
    _state->busy = true;
    _state->playing = true;
    return *_state->steps.emplace_back(std::make_shared<TweenStep>(std::move(step)));
}

TweenStep& Tween::SetSteps(TweenStep step) {
    _state->busy = true;
    _state->playing = true;
    // The step that was in front keeps its frame and carries on once this one has finished.
    return *_state->steps.emplace_front(std::make_shared<TweenStep>(std::move(step)));
}

void Tween::Step() {
    if (!_state->playing || _state->steps.empty()) {
        return;
    }
    // Both copies keep their objects alive if an event clears the queue or destroys the tween
    // during Update.
    const std::shared_ptr<State> state = _state;
    const std::shared_ptr<TweenStep> step = state->steps.front();
    step->Update();
    state->value = step->GetValue();
    if (!step->IsRunning()) {
        // Found by identity, not taken from the front, because an event may have queued another
        // step ahead of it or removed it already.
        std::erase(state->steps, step);
    }
}

bool Tween::IsPlaying() {
    if (_state->steps.empty()) {
        // Step leaves the flags set after the last step, so `IsBusy` stays true until this call.
        Reset();
        return false;
    }
    return true;
}

}  // namespace ember
