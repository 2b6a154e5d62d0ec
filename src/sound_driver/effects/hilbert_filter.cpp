#include "sound_driver/effects/hilbert_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QARN::Sd::Driver {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTurn = 2.0f * kPi;
/// The transformer, by how many frames back each weight reaches.
constexpr std::array<float, HilbertFilter::kHistory> kWeights{0.0f, -2.0f / (3.0f * kPi), 0.0f, -2.0f / kPi,
                                                              0.0f, 2.0f / kPi,           0.0f, 2.0f / (3.0f * kPi)};
/// The frame, counted back, on which the transformer is centred.
constexpr int kCentre = 4;

}  // namespace

HilbertFilter::HilbertFilter(int sampleRate) : _sampleRate(static_cast<float>(sampleRate)) {
    UpdateParameters();
}

void HilbertFilter::SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) {
    if (parameter != EFFECT_PARAMETER_TYPES::HilbertFrequency || !std::isfinite(value)) {
        return;
    }
    _frequency.SetTarget(value, seconds);
    if (seconds == 0.0f) {
        UpdateParameters();
    }
}

ZohtStatus HilbertFilter::GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const {
    if (parameter != EFFECT_PARAMETER_TYPES::HilbertFrequency) {
        return ZOHT_REFUSED;
    }
    value = _frequency.GetValue();
    return ZOHT_OK;
}

void HilbertFilter::Update(float seconds) {
    if (_frequency.Advance(seconds)) {
        UpdateParameters();
    }
}

ZohtStatus HilbertFilter::SetPresetCore(FileView preset, std::uint8_t /*format*/, float /*seconds*/) {
    if (!preset) {
        return ZOHT_REFUSED;
    }
    UpdateParameters();
    return ZOHT_OK;
}

void HilbertFilter::UpdateParameters() {
    const float frequency = _frequency.GetValue();
    // Whole turns a frame change nothing, and would only spoil the phase.
    const float increment = std::fmod(kTurn * frequency / _sampleRate, kTurn);
    _params.Publish({frequency, std::isfinite(increment) ? increment : 0.0f});
}

void HilbertFilter::Process(const PROCESSPARAM& block) {
    const PROCESS_PARAMS& params = _params.Latest();
    const int channels = std::min(block.numChannels, 2);
    for (int frame = 0; frame < block.numFrames; ++frame) {
        const float cosine = std::cos(_phase);
        const float sine = std::sin(_phase);
        float* samples = block.buffer + frame * block.numChannels;
        for (int channel = 0; channel < channels; ++channel) {
            auto& history = _history[channel];
            // Not a number in the input must not stay in the history for good.
            const float input = std::isfinite(samples[channel]) ? samples[channel] : 0.0f;
            float quadrature = kWeights[0] * input;
            for (int back = 1; back < kHistory; ++back) {
                quadrature += kWeights[back] * history[back - 1];
            }
            std::copy_backward(history.begin(), history.end() - 1, history.end());
            history[0] = input;
            samples[channel] = history[kCentre] * cosine - quadrature * sine;
        }
        _phase += params.phaseIncrement;
        // A shift downwards turns the phase the other way; it is kept within a turn either way.
        if (_phase > kTurn) {
            _phase -= kTurn;
        } else if (_phase < 0.0f) {
            _phase += kTurn;
        }
    }
}

}  // namespace QARN::Sd::Driver
