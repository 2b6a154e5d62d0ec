#pragma once

#include "sound_driver/files/bank_layout.h"

namespace QARN::Sd::Driver {

/// A slow wave with which a track sways one of its values.
class Oscillator {
public:
    /// Keeps the phase.
    void Set(OscillatorShape shape, float periodSeconds, float depth);
    /// Whether it is on.
    bool Update(float seconds);
    float GetValue() const;

private:
    OscillatorShape _shape = OscillatorShape::Off;
    float _period = 1.0f;
    float _depth = 0.0f;
    float _phase = 0.0f;
};

}  // namespace QARN::Sd::Driver
