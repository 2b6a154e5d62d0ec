#pragma once

#include <chrono>

#include "engine/app/time.h"

namespace engine {

/// Keeps the updates at 60 a second whatever the display's rate: it waits when early, and when late lets a few
/// frames go undrawn.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr Clock::duration kPeriod = Clock::duration(std::chrono::seconds(1)) / Time::kFramesPerSecond;
    static constexpr int kMostUndrawnFrames = 3;

    /// Further behind than this, as after loading, the time is written off instead of being raced through.
    static constexpr Clock::duration kLongestDebt = kPeriod * 8;

    struct Plan {
        Clock::time_point start;
        bool draw;
    };

    /// When the next frame is due, and whether there is time to draw it.
    Plan Next(Clock::time_point now) {
        _due += kPeriod;
        if (now - _due > kLongestDebt) {
            _due = now;
        }
        const bool draw = now - _due < kPeriod || _undrawnFrames >= kMostUndrawnFrames;
        _undrawnFrames = draw ? 0 : _undrawnFrames + 1;
        return {_due, draw};
    }

private:
    Clock::time_point _due;
    int _undrawnFrames = 0;
};

}  // namespace engine
