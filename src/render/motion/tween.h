#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace ember {

/// How a step's progress follows its frames. With any other value a step never ends.
enum class TweenEase { Linear = 0, In = 1, Out = 2, Smooth = 3 };

/// One timed piece of a tween: a wait, a straight move or a move along a Hermite curve.
///
/// A step of n frames shows its start on the first update and lands on its end on update n + 1. Where (1 / n) * n falls
/// short of 1 in single precision (41, 47, 55, ...) it takes one update more; scripts are timed to that.
class TweenStep {
public:
    TweenStep(float x, float y) : _value(x, y) {}

    /// Stops the step. Its value and its frame events stay.
    void Reset();

    /// Each of these starts the step. With fewer than one frame it ends on its first update.
    void SetWait(int frames);
    void SetMoveStraight(int frames, TweenEase ease, glm::vec2 from, glm::vec2 to);
    void SetMove(int frames, TweenEase ease, glm::vec2 from, glm::vec2 to, glm::vec2 startTangent,
                 glm::vec2 endTangent);

    /// Runs `action` in the step's update number `frame`, counted from 1.
    void AddFrameEvent(int frame, std::function<void()> action);

    void Update();

    void SetFrame(int frame) { _frame = frame; }
    void AdvanceFrame() { ++_frame; }
    void AddFrames(int frames) { _frame += frames; }
    void SetProgress(float progress);
    void AddProgress(float amount) { SetProgress(_progress + amount); }

    void Pause() { _active = false; }
    void Resume() { _active = true; }
    bool IsRunning() const { return _running; }

    glm::vec2 GetValue() const { return _value; }
    float GetX() const { return _value.x; }
    float GetY() const { return _value.y; }
    void SetX(float x) { _value.x = x; }
    void SetY(float y) { _value.y = y; }
    /// Where the step lands when it ends, in place of where it was to.
    void SetEnd(glm::vec2 end) { _end = end; }

private:
    enum class Motion { Idle, Wait, Straight, Curve };

    struct FrameEvent {
        int frame = 0;
        std::function<void()> action;
    };

    void Begin(Motion motion, int frames, TweenEase ease);
    float Ease() const;
    void Move();
    void RunFrameEvents();

    glm::vec2 _value;
    glm::vec2 _start{};
    glm::vec2 _end{};
    glm::vec2 _startTangent{};
    glm::vec2 _endTangent{};
    std::vector<FrameEvent> _frameEvents;
    Motion _motion = Motion::Idle;
    TweenEase _ease = TweenEase::Linear;
    bool _running = false;
    bool _active = false;
    bool _instant = false;  ///< It was given no frames at all.
    float _progress = 0;
    float _frameStep = 1;
    int _frame = 0;
};

/// Moves a pair of numbers, usually a position, through a queue of steps, one frame a call.
///
/// A frame event may clear, refill, replace or destroy the tween that runs it.
class Tween {
public:
    Tween() : Tween(0, 0) {}
    Tween(float x, float y);

    /// Drops the steps and stops playing. The value stays.
    void Reset();
    /// Drops the steps and nothing else.
    void Clear() { _state->steps.clear(); }

    /// Queues a step and starts playing. The result is the queued step, for adding frame events.
    TweenStep& AddStep(TweenStep step);
    /// The same, but ahead of the steps that are queued already.
    TweenStep& SetSteps(TweenStep step);

    void Step();

    /// Whether steps are left. Finding none stops the tween.
    bool IsPlaying();
    /// Set by adding a step, until `IsPlaying` finds none left.
    bool IsBusy() const { return _state->busy; }
    void Pause() { _state->playing = false; }
    void Resume() { _state->playing = true; }

    glm::vec2 GetValue() const { return _state->value; }
    float GetX() const { return _state->value.x; }
    float GetY() const { return _state->value.y; }
    void SetX(float x) { _state->value.x = x; }
    void SetY(float y) { _state->value.y = y; }

    Tween(Tween&&) = default;
    Tween& operator=(Tween&&) = default;

private:
    /// Shared with a running `Step`, so that it outlives a frame event that does away with the tween.
    struct State {
        glm::vec2 value{};
        std::deque<std::shared_ptr<TweenStep>> steps;
        bool busy = false;
        bool playing = false;
    };

    std::shared_ptr<State> _state;
};

}  // namespace ember
