/*
 * Moves a value from a start to a target along a chosen curve. SetTarget fixes both ends and the
 * duration, Advance lets time pass, and GetValue computes the value on demand from the elapsed
 * share.
 */
#include "sound_driver/foundation/dynamic_value.h"

#include <cmath>

namespace QARN::Sd {

float ShapeCurve(ENVELOPE_CURVE_TYPES curve, float t) {
    switch (curve) {
        case ENVELOPE_CURVE_TYPES::Linear:
            return t;
        case ENVELOPE_CURVE_TYPES::Smooth: {
            // At t = 0.5, rest is 0.75 and the result 1 - 0.421875 = 0.578125.
            const float rest = 1.0f - t * t;
            return 1.0f - rest * rest * rest;
        }
        case ENVELOPE_CURVE_TYPES::FastStart:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case ENVELOPE_CURVE_TYPES::SlowStart:
            return t * t;
        case ENVELOPE_CURVE_TYPES::Exponential:
            return std::exp2(t) - 1.0f;
        case ENVELOPE_CURVE_TYPES::InverseExponential:
            return 2.0f - std::exp2(1.0f - t);
    }
    return 0.0f;
}

void DynamicValue::SetTarget(float target, float seconds, ENVELOPE_CURVE_TYPES curve, Start start) {
    // Must come before _target changes, since GetValue still computes from the old move.
    _start = start == Start::FromOldTarget ? _target : GetValue();
    _target = target;
    _elapsed = 0.0f;
    _duration = seconds > 0.0f ? seconds : 0.0f;
    _curve = curve;
    _active = true;
    if (_rateLimited) {
        const float rate = _target > _start ? _risingRate : _fallingRate;
        // From 0 to 10 at a rising rate of 5 takes at least 2 seconds.
        _duration = std::fmax(_duration, std::abs(_target - _start) / std::abs(rate));
    }
}

float DynamicValue::GetValue() const {
    return HasDuration() ? _start + (_target - _start) * ShapeCurve(_curve, Progress()) : _target;
}

bool DynamicValue::Advance(float seconds) {
    if (!_active) {
        return false;
    }
    _elapsed += seconds;
    if (_elapsed >= _duration) {
        // Clamped so that Progress ends at exactly 1 and RemainingSeconds at 0.
        _elapsed = _duration;
        _active = false;
    }
    return true;
}

void DynamicValue::LimitRate(float rising, float falling) {
    _rateLimited = true;
    _risingRate = rising;
    _fallingRate = falling;
}

}  // namespace QARN::Sd
