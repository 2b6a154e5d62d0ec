#pragma once

#include <cstdint>

namespace QARN::Sd {

/// The shapes of a fade, and of a segment of a curve. Files store the number; any other holds the start value.
enum class ENVELOPE_CURVE_TYPES : std::uint8_t {
    Linear = 0,
    Smooth = 1,
    FastStart = 2,
    SlowStart = 3,
    Exponential = 4,
    InverseExponential = 5,
};

/// How much of the way a shape has gone at time `t`, both from 0 to 1.
float ShapeCurve(ENVELOPE_CURVE_TYPES curve, float t);

/// A value that moves to a target over time. Its owner advances it.
class DynamicValue {
public:
    enum class Start { FromCurrentValue, FromOldTarget };

    explicit DynamicValue(float value = 0.0f) : _target(value) {}

    /// With no time the target reads at once, but the value counts as active until the next Advance.
    void SetTarget(float target, float seconds, ENVELOPE_CURVE_TYPES curve = ENVELOPE_CURVE_TYPES::Linear,
                   Start start = Start::FromCurrentValue);
    float GetValue() const;
    /// Whether the value was active, in which case the owner passes it on.
    bool Advance(float seconds);

    /// From now on a move takes at least as long as these rates, in units a second, need.
    void LimitRate(float rising, float falling);
    void UnlimitRate() { _rateLimited = false; }

    bool IsActive() const { return _active; }
    float Target() const { return _target; }
    float RemainingSeconds() const { return _duration - _elapsed; }

protected:
    float StartValue() const { return _start; }
    bool HasDuration() const { return _duration > 0.0f; }
    float Progress() const { return _elapsed / _duration; }

private:
    float _start = 0.0f;
    float _target;
    float _elapsed = 0.0f;
    float _duration = 0.0f;
    ENVELOPE_CURVE_TYPES _curve = ENVELOPE_CURVE_TYPES::Linear;
    bool _active = false;
    bool _rateLimited = false;
    float _risingRate = 0.0f;
    float _fallingRate = 0.0f;
};

}  // namespace QARN::Sd
