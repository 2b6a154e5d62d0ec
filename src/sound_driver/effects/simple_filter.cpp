/*
 * Smooths each channel with a recursive filter of one pole, whose coefficients are worked out away
 * from the sample loop. Setters and fades change the kind or the cutoff, UpdateParameters turns
 * these into a feedback and an input gain, and the two are published together so that Process gets
 * a matching pair. Process takes the newest pair once a block and keeps the last output of each
 * channel, which joins one block to the next.
 */
#include "sound_driver/effects/simple_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QARN::Sd::Driver {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
/// The highest cutoff over the lowest.
constexpr float kCutoffRange = 2400.0f;
/// Keeps a kind that is given as a float within an int.
constexpr float kLargestKind = 1e6f;

}  // namespace

SimpleFilter::SimpleFilter(int sampleRate)
    : _secondsPerSample(1.0f / static_cast<float>(sampleRate)), _maxFrequency(static_cast<float>(sampleRate) * 0.5f) {}

float SimpleFilter::ZeroOneToFreq(float value) const {
    // Counts decades down from the top: at 48000 Hz, 1 gives 24000 Hz, 0.5 gives about 490 Hz and
    // 0 gives 10 Hz.
    return _maxFrequency * std::pow(10.0f, (1.0f - value) * -std::log10(kCutoffRange));
}

void SimpleFilter::SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) {
    // std::clamp lets a NaN through, and it would then reach the coefficients.
    if (std::isnan(value)) {
        return;
    }
    if (parameter == EFFECT_PARAMETER_TYPES::SimpleFilterKind) {
        _kind = static_cast<Kind>(static_cast<std::int32_t>(std::clamp(value, -kLargestKind, kLargestKind)));
        UpdateParameters();
    } else if (parameter == EFFECT_PARAMETER_TYPES::SimpleFilterCutoff) {
        _cutoff.SetTarget(std::clamp(value, _maxFrequency / kCutoffRange, _maxFrequency), seconds);
        // A timed fade needs no work here, as Update recomputes the pair while the cutoff moves.
        if (seconds == 0.0f) {
            UpdateParameters();
        }
    }
}

ZohtStatus SimpleFilter::GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const {
    if (parameter == EFFECT_PARAMETER_TYPES::SimpleFilterCutoff) {
        value = _cutoff.GetValue();
    } else if (parameter == EFFECT_PARAMETER_TYPES::SimpleFilterKind) {
        value = static_cast<float>(_kind);
    } else {
        return ZOHT_REFUSED;
    }
    return ZOHT_OK;
}

void SimpleFilter::Update(float seconds) {
    if (_cutoff.Advance(seconds)) {
        UpdateParameters();
    }
}

ZohtStatus SimpleFilter::SetPresetCore(FileView preset, std::uint8_t /*format*/, float seconds) {
    if (!preset) {
        return ZOHT_REFUSED;
    }
    const auto record = preset.Read<Preset>();
    SetParameter(EFFECT_PARAMETER_TYPES::SimpleFilterKind, static_cast<float>(record.kind), seconds);
    SetParameter(EFFECT_PARAMETER_TYPES::SimpleFilterCutoff, record.cutoff, seconds);
    return ZOHT_OK;
}

void SimpleFilter::Process(const PROCESSPARAM& block) {
    const PROCESS_PARAMS params = _params.Latest();
    for (int channel = 0; channel < std::min<int>(block.numChannels, ZOHT_CHANNELS); ++channel) {
        float output = _previousOutput[channel];
        for (int frame = 0; frame < block.numFrames; ++frame) {
            float& sample = block.buffer[frame * block.numChannels + channel];
            output = params.feedback * output + params.input * sample;
            sample = output;
        }
        // One bad sample must not spoil all that follow, and a tail of denormals is slow.
        _previousOutput[channel] = std::isnormal(output) ? output : 0.0f;
    }
}

void SimpleFilter::UpdateParameters() {
    const float angle = 2.0f * kPi * _cutoff.GetValue() * _secondsPerSample;
    // The two gains add up to 1, so a steady signal keeps its level. At 48000 Hz with a cutoff of
    // 2000 Hz the angle is 0.262: LowPass gets a feedback of 0.77, MirroredLowPass one of 0.056.
    const auto publish = [this](float feedback) { _params.Publish({feedback, 1.0f - feedback}); };
    switch (_kind) {
        case Kind::PassThrough:
            publish(0.0f);
            break;
        case Kind::LowPass:
            publish(std::exp(-angle));
            break;
        case Kind::MirroredLowPass:
            publish(std::exp(angle - kPi));
            break;
    }
}

}  // namespace QARN::Sd::Driver
