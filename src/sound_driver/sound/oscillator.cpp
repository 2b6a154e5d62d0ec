/*
 * Turns a phase, counted in cycles from 0 up to 1, into a wave scaled by a depth; Update moves the
 * phase and GetValue reads it.
 */
#include "sound_driver/sound/oscillator.h"

#include <cmath>
#include <numbers>

#include "sound_driver/foundation/platform.h"

namespace QARN::Sd::Driver {
namespace {

// Starts at 0, peaks at 1 for phase 0.25, crosses 0 at 0.5 and reaches -1 at 0.75.
float Triangle(float phase) {
    if (phase < 0.25f) {
        return 4.0f * phase;
    }
    return phase < 0.75f ? 1.0f - 4.0f * (phase - 0.25f) : 4.0f * (phase - 0.75f) - 1.0f;
}

float Wave(OscillatorShape shape, float phase) {
    switch (shape) {
        case OscillatorShape::Sine:
            return std::sin(2.0f * std::numbers::pi_v<float> * phase);
        case OscillatorShape::Pulse:
            return phase < 0.5f ? 1.0f : -1.0f;
        case OscillatorShape::Triangle:
            return Triangle(phase);
        case OscillatorShape::Saw:
            // Climbs from 0 towards 1, jumps to -1 at half the cycle and climbs back to 0.
            return phase < 0.5f ? 2.0f * phase : 2.0f * phase - 2.0f;
        case OscillatorShape::Random:
            // Ignores the phase and draws anew at each call.
            return Random::Fraction();
        case OscillatorShape::InvertedSine:
            return -Wave(OscillatorShape::Sine, phase);
        case OscillatorShape::InvertedPulse:
            return -Wave(OscillatorShape::Pulse, phase);
        case OscillatorShape::InvertedTriangle:
            return -Wave(OscillatorShape::Triangle, phase);
        case OscillatorShape::InvertedSaw:
            return -Wave(OscillatorShape::Saw, phase);
        default:
            return 0.0f;
    }
}

}  // namespace

void Oscillator::Set(OscillatorShape shape, float periodSeconds, float depth) {
    _shape = shape;
    _period = periodSeconds;
    _depth = depth;
}

bool Oscillator::Update(float seconds) {
    if (_shape == OscillatorShape::Off) {
        return false;
    }
    // Keeps the fraction only: 0.9 plus 0.2 of a cycle gives 0.1. A period of 0 yields no finite
    // phase, and the old one stays.
    if (const float phase = _phase + seconds / _period; std::isfinite(phase)) {
        _phase = phase - std::floor(phase);
    }
    return true;
}

float Oscillator::GetValue() const {
    return Wave(_shape, _phase) * _depth;
}

}  // namespace QARN::Sd::Driver
