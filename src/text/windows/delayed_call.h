#pragma once

#include <functional>
#include <utility>

namespace ember {

/// An action that runs on its `delay`-th tick, and on every tick after that until it is reset.
class DelayedCall {
public:
    DelayedCall(int delay, std::function<void()> action) : _delay(delay), _action(std::move(action)) {}

    /// Tells whether the action ran. A negative delay is as good as never.
    bool Tick() {
        if (++_count < static_cast<unsigned>(_delay)) {
            return false;
        }
        // The action may destroy this call.
        const std::function<void()> action = _action;
        action();
        return true;
    }

    void Reset() { _count = 0; }

private:
    unsigned _count = 0;
    int _delay;
    std::function<void()> _action;
};

/// Runs an action on every `delay`-th call of `Run`.
class DelayedCallRunner {
public:
    DelayedCallRunner(int delay, std::function<void()> action) : _call(delay, std::move(action)) {}

    void Run() {
        if (_call.Tick()) {
            _call.Reset();
        }
    }

private:
    DelayedCall _call;
};

}  // namespace ember
