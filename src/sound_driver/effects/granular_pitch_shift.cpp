/*
 * Turns control values into a phase step and plays the bus through a two-tap delay line in place.
 * SetParameter, Update and SetPresetCore change the two dynamic values, and UpdateParameters
 * publishes them as one pair through the triple buffer. Process takes the latest pair once, so it
 * is constant within a block; phase, taps, write position and line carry over from block to block.
 */
#include "sound_driver/effects/granular_pitch_shift.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QARN::Sd::Driver {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
/// The longest delay that keeps both samples that a tap blends inside the line.
constexpr float kLongestDelay = static_cast<float>(GranularPitchShift::kLineFrames - 2);

// fmin and fmax return the other operand when one is not a number, so such a delay comes out as
// the longest one and can still be turned into an index.
float ClampDelay(float delay) {
    return std::fmax(0.0f, std::fmin(delay, kLongestDelay));
}

}  // namespace

GranularPitchShift::GranularPitchShift(int sampleRate) : _sampleRate(static_cast<float>(sampleRate)) {
    UpdateParameters();
}

void GranularPitchShift::SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) {
    if (!std::isfinite(value)) {
        return;
    }
    if (parameter == EFFECT_PARAMETER_TYPES::GranularPitchRatio) {
        _pitchRatio.SetTarget(value, seconds);
    } else if (parameter == EFFECT_PARAMETER_TYPES::GranularGrainRate) {
        _grainRate.SetTarget(value, seconds);
    } else {
        return;
    }
    // A fade is published step by step from Update; a change without one is published here.
    if (seconds == 0.0f) {
        UpdateParameters();
    }
}

ZohtStatus GranularPitchShift::GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const {
    if (parameter == EFFECT_PARAMETER_TYPES::GranularPitchRatio) {
        value = _pitchRatio.GetValue();
    } else if (parameter == EFFECT_PARAMETER_TYPES::GranularGrainRate) {
        value = _grainRate.GetValue();
    } else {
        return ZOHT_REFUSED;
    }
    return ZOHT_OK;
}

void GranularPitchShift::Update(float seconds) {
    // Advanced on its own line because || would skip the second call once the first reported a
    // move.
    const bool ratioMoved = _pitchRatio.Advance(seconds);
    if (_grainRate.Advance(seconds) || ratioMoved) {
        UpdateParameters();
    }
}

ZohtStatus GranularPitchShift::SetPresetCore(FileView preset, std::uint8_t /*format*/, float seconds) {
    if (!preset) {
        return ZOHT_REFUSED;
    }
    const auto record = preset.Read<Preset>();
    SetParameter(EFFECT_PARAMETER_TYPES::GranularPitchRatio, record.pitchRatio, seconds);
    SetParameter(EFFECT_PARAMETER_TYPES::GranularGrainRate, record.grainRate, seconds);
    UpdateParameters();
    return ZOHT_OK;
}

void GranularPitchShift::UpdateParameters() {
    // A phase that moves a whole grain or more a frame would restart the taps on every frame.
    const float increment = std::fmin(std::fmax(_grainRate.GetValue() / _sampleRate, 0.0f), 1.0f);
    _params.Publish({_pitchRatio.GetValue(), increment});
}

void GranularPitchShift::Process(const PROCESSPARAM& block) {
    const PROCESS_PARAMS& params = _params.Latest();
    const float ratio = params.pitchRatio;
    const float increment = params.phaseIncrement;
    // The delay with which a tap starts so as to reach none at the end of its grain.
    const float start = ratio > 1.0f && increment > 0.0f ? (ratio - 1.0f) / increment : 0.0f;
    const int channels = std::min(block.numChannels, 2);
    for (int frame = 0; frame < block.numFrames; ++frame) {
        _phase += increment;
        if (_phase > 1.0f) {
            _phase -= 1.0f;
            _tapA.restarted = _tapB.restarted = false;
        }
        // At phase 0.25 the window is 1 and tap A is silent, at 0.75 it is 0 and tap B is silent,
        // which hides the jump in delay. At 48000 Hz, 10 grains a second and ratio 1.5, a tap
        // starts near 2400 frames and loses 0.5 a frame over 4800 frames.
        for (auto [tap, threshold] : {std::pair{&_tapA, 0.25f}, {&_tapB, 0.75f}}) {
            if (_phase > threshold && !tap->restarted) {
                // The drift is held until the next restart, so a new ratio reaches each tap at its
                // own silent point.
                tap->drift = 1.0f - ratio;
                tap->delay = start + (1.0f - ratio);
                tap->restarted = true;
            } else {
                tap->delay += tap->drift;
            }
            // Long grains at low ratios, or a grain rate of 0, would carry the tap out of the line.
            tap->delay = ClampDelay(tap->delay);
        }
        const float window = (std::sin(kTwoPi * _phase) + 1.0f) / 2.0f;
        float* samples = block.buffer + frame * block.numChannels;
        for (int channel = 0; channel < channels; ++channel) {
            // Written before the read, so that a delay of 0 gives the current sample.
            _line[_writePosition][channel] = samples[channel];
            const auto read = [&](const Tap& tap) {
                const int whole = static_cast<int>(tap.delay);
                const float fraction = tap.delay - static_cast<float>(whole);
                int i = _writePosition - whole;
                if (i < 0) {
                    i += kLineFrames;
                }
                // With write position 3 and delay 5.25, i wraps to 14398 and j is 14397, weighted
                // 0.75 and 0.25.
                const int j = i == 0 ? kLineFrames - 1 : i - 1;
                return (1.0f - fraction) * _line[i][channel] + fraction * _line[j][channel];
            };
            samples[channel] = (1.0f - window) * read(_tapA) + window * read(_tapB);
        }
        _writePosition = (_writePosition + 1) % kLineFrames;
    }
}

}  // namespace QARN::Sd::Driver
