#pragma once

#include <cmath>

namespace ember {

/// Easing curves between two values. `t` runs from 0 to 1 and is not clamped.
struct EaseUtil {
    static constexpr float Linear(float from, float to, float t) { return from + (to - from) * t; }
    static constexpr float EaseIn(float from, float to, float t) { return from + (to - from) * (t * t); }
    static constexpr float EaseOut(float from, float to, float t) { return from + (to - from) * ((2.0f - t) * t); }

    static constexpr float SmoothStep(float from, float to, float t) {
        return from + (to - from) * ((t * t) * (3.0f - 2.0f * t));
    }

    /// Swings from `low` to `high` and back in 1 / frequency steps.
    static float SineWave(int step, float low, float high, float frequency) {
        constexpr float kPi = 3.1415927f;
        return (high - low) * std::sin(static_cast<float>(step) * kPi * frequency) + low;
    }
};

}  // namespace ember
