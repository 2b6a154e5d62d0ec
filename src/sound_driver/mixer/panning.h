#pragma once

#include <optional>

#include "sound_driver/mixer/core_voice.h"

namespace QARN::Sd::Driver {

/// Where a sound sits about the listener.
struct Panning {
    /// In half-turns: 0 in front, 0.5 to the right, 1 behind.
    float angle = 0.0f;
    /// 1 is wholly in that direction, 0 on all speakers alike; a negative spread points the other way.
    float spread = 1.0f;
    // These three matter only to speaker layouts beyond stereo.
    float height = 0.0f;
    float centre = 0.0f;
    float lowFrequency = 0.0f;

    /// The constant-power gains of one source channel on the left and on the right. `narrowing`, from 0 to 1, draws
    /// the channels of a stereo or quad source to the front. Nothing when a value is not finite.
    std::optional<Core::StereoPair> ConvertToMultiVolume(int sourceChannels, int channel, float narrowing) const;
};

/// Brings an angle in half-turns into -1..1.
float WrapAngle(float angle);

}  // namespace QARN::Sd::Driver
