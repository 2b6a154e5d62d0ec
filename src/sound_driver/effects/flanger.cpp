/*
 * Adds to the input a copy of itself read from a circular line, at a distance that a sine moves
 * back and forth. The setters and Update work on faders, and UpdateParameters bounds their values
 * and publishes them as one set. Process relies on those bounds, since it corrects the read
 * position and the phase by at most one turn. The line, write position and phase are touched by
 * the render thread alone.
 */
#include "sound_driver/effects/flanger.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QARN::Sd::Driver {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

Flanger::Flanger(int sampleRate) : _sampleRate(static_cast<float>(sampleRate)) {
    UpdateParameters();
}

// Maps a parameter to its fader, or to null for one of another effect, which is how the setter and
// getter recognise what is not theirs.
DynamicValue* Flanger::Fader(EFFECT_PARAMETER_TYPES parameter) {
    switch (parameter) {
        case EFFECT_PARAMETER_TYPES::FlangerDelay:
            return &_delay;
        case EFFECT_PARAMETER_TYPES::FlangerDepth:
            return &_depth;
        case EFFECT_PARAMETER_TYPES::FlangerRate:
            return &_rate;
        case EFFECT_PARAMETER_TYPES::FlangerDryGain:
            return &_dryGain;
        case EFFECT_PARAMETER_TYPES::FlangerWetGain:
            return &_wetGain;
        default:
            return nullptr;
    }
}

void Flanger::SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) {
    DynamicValue* fader = Fader(parameter);
    if (fader == nullptr || !std::isfinite(value)) {
        return;
    }
    if (parameter == EFFECT_PARAMETER_TYPES::FlangerDelay) {
        // Milliseconds become frames.
        value *= _sampleRate * 0.001f;
    }
    fader->SetTarget(value, seconds);
    if (seconds == 0.0f) {
        UpdateParameters();
    }
}

ZohtStatus Flanger::GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const {
    DynamicValue* fader = const_cast<Flanger*>(this)->Fader(parameter);
    if (fader == nullptr) {
        return ZOHT_REFUSED;
    }
    value = fader->GetValue();
    return ZOHT_OK;
}

void Flanger::Update(float seconds) {
    bool moved = false;
    for (DynamicValue* fader : {&_delay, &_depth, &_rate, &_dryGain, &_wetGain}) {
        // Advance stands left of the || so that it runs for every fader, even after one has moved.
        moved = fader->Advance(seconds) || moved;
    }
    if (moved) {
        UpdateParameters();
    }
}

ZohtStatus Flanger::SetPresetCore(FileView preset, std::uint8_t /*format*/, float /*seconds*/) {
    if (!preset) {
        return ZOHT_REFUSED;
    }
    UpdateParameters();
    return ZOHT_OK;
}

void Flanger::UpdateParameters() {
    PROCESS_PARAMS params;
    const float delay = _delay.GetValue();
    // Anything outside 0 to 1023 frames, NaN included, becomes the longest delay; a fraction is
    // cut off.
    params.delay =
        delay >= 0.0f && delay < static_cast<float>(kLongestDelay + 1) ? static_cast<int>(delay) : kLongestDelay;
    const float frames = static_cast<float>(params.delay);
    // A depth beyond 1 would carry the read position out of the line.
    params.sweep = std::fmax(-frames, std::fmin(_depth.GetValue() * frames, frames));
    params.dryGain = _dryGain.GetValue();
    params.wetGain = _wetGain.GetValue();
    const float increment = 2.0f * kPi * _rate.GetValue() / _sampleRate;
    // The remainder keeps a step below one full turn, so that the single correction in Process
    // brings the phase back between -pi and pi.
    params.phaseIncrement = std::isfinite(increment) ? std::fmod(increment, 2.0f * kPi) : 0.0f;
    _params.Publish(params);
}

void Flanger::Process(const PROCESSPARAM& block) {
    const PROCESS_PARAMS& params = _params.Latest();
    const int channels = std::min(block.numChannels, 2);
    for (int frame = 0; frame < block.numFrames; ++frame) {
        // A delay of 100 with a sweep of 50 reads 50 to 150 frames back. The result lies between
        // -2046 and 2047, so one added turn is enough: -90 becomes 1958.
        int read =
            static_cast<int>(static_cast<float>(_writePosition - params.delay) + params.sweep * std::sin(_phase));
        if (read < 0) {
            read += kLineFrames;
        } else if (read >= kLineFrames) {
            read -= kLineFrames;
        }
        float* samples = block.buffer + frame * block.numChannels;
        for (int channel = 0; channel < channels; ++channel) {
            const float input = samples[channel];
            // Stored before the read below, so that a distance of 0 finds the present input and
            // not a sample one whole turn old.
            _line[_writePosition][channel] = input;
            samples[channel] = params.dryGain * input + params.wetGain * _line[read][channel];
        }
        _phase += params.phaseIncrement;
        if (_phase > kPi) {
            _phase -= 2.0f * kPi;
        } else if (_phase < -kPi) {
            _phase += 2.0f * kPi;
        }
        _writePosition = (_writePosition + 1) % kLineFrames;
    }
}

}  // namespace QARN::Sd::Driver
