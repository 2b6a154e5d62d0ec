/*
 * Runs a two-pole filter over interleaved audio and turns faded settings into its coefficients.
 * SetParameter and SetPresetCore only move the targets of the faders; Update advances them, and
 * UpdateParameters computes a whole coefficient set and publishes it through the triple buffer,
 * from which Process picks the latest on the render thread. A timed change of type takes two
 * stages: SetFilterType fades the old type towards having no effect, and Update switches once
 * those fades rest. The filter's memory belongs to the render thread, so the other side asks for a
 * reset by a counter inside the set.
 */
#include "sound_driver/effects/filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QARN::Sd::Driver {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
/// Keeps every pole a little inside the unit circle.
constexpr float kHeadroom = 0.9999f;
// The inverse of a Q of about 0.707, at which a low or high pass has no resonant peak, so an
// opened filter adds no bump.
constexpr float kOpenInverseQ = 1.414f;
constexpr float kLowestFrequency = 1.0f;
/// Keeps a type that is given as a float within an int.
constexpr float kLargestType = 1e6f;

struct Angle {
    float sine;
    float cosine;
    float alpha;
};

// For example, 2000 Hz at a rate of 48000 gives w0 = 0.262, a sine of 0.259 and, with an inverse Q
// of 1.414, alpha = 0.183. At w0 = pi alpha falls to 0, and kHeadroom alone then holds a2 below 1.
Angle AngleOf(float w0, float inverseQ) {
    const float sine = std::sin(w0);
    return {sine, std::cos(w0), sine / 2.0f * inverseQ};
}

// The types whose coefficients depend on the gain. For the others a moving gain needs no new set
// and does not hold up a change of type.
bool FadesGain(Filter::FilterType type) {
    return type == Filter::FilterType::LowShelf || type == Filter::FilterType::HighShelf ||
           type == Filter::FilterType::Peaking;
}

}  // namespace

Filter::Filter(int sampleRate) : _halfSampleRate(static_cast<float>(sampleRate) * 0.5f) {}

// With w0 = pi / 2 and an inverse Q of 1.414, alpha is 0.707 and c 0.586, which gives a1 = 0, a2 =
// 0.172, b1 = 0.586 and b0 = b2 = 0.293. At w0 = pi the b set becomes c times 1, 2, 1 and nearly
// cancels against the a set, so the input passes almost unchanged.
void Filter::CalculateLowPassParameter(PROCESS_PARAMS& params, float w0, float inverseQ) {
    const auto [sine, cosine, alpha] = AngleOf(w0, inverseQ);
    const float c = kHeadroom / (1.0f + alpha);
    params.a1 = -2.0f * cosine * c;
    params.a2 = (1.0f - alpha) * c;
    params.b1 = (1.0f - cosine) * c;
    params.b0 = params.b2 = params.b1 / 2.0f;
}

void Filter::CalculateHighPassParameter(PROCESS_PARAMS& params, float w0, float inverseQ) {
    const auto [sine, cosine, alpha] = AngleOf(w0, inverseQ);
    const float c = kHeadroom / (1.0f + alpha);
    params.a1 = -2.0f * cosine * c;
    params.a2 = (1.0f - alpha) * c;
    params.b1 = -(1.0f + cosine) * c;
    params.b0 = params.b2 = (1.0f + cosine) / 2.0f * c;
}

// The gain is the square root of the linear gain that the shelf reaches: 2 raises the lows by a
// factor of 4, about 12 dB. At 1 the b and a sets match but for the headroom, so the shelf does
// nothing, which is what the fades between types rely on.
void Filter::CalculateLowShelfParameter(PROCESS_PARAMS& params, float w0, float inverseQ, float gain) {
    const auto [sine, k, alpha] = AngleOf(w0, inverseQ);
    const float a = gain;
    const float r = 2.0f * std::sqrt(a) * alpha;
    const float c = kHeadroom / ((a + 1.0f) + (a - 1.0f) * k + r);
    params.b0 = a * ((a + 1.0f) - (a - 1.0f) * k + r) * c;
    params.b1 = 2.0f * a * ((a - 1.0f) - (a + 1.0f) * k) * c;
    params.b2 = a * ((a + 1.0f) - (a - 1.0f) * k - r) * c;
    params.a1 = -2.0f * ((a - 1.0f) + (a + 1.0f) * k) * c;
    params.a2 = ((a + 1.0f) + (a - 1.0f) * k - r) * c;
}

// Mirrors the low shelf by turning the sign of the cosine terms, so that the same gain acts above
// the frequency instead of below it.
void Filter::CalculateHighShelfParameter(PROCESS_PARAMS& params, float w0, float inverseQ, float gain) {
    const auto [sine, k, alpha] = AngleOf(w0, inverseQ);
    const float a = gain;
    const float r = 2.0f * std::sqrt(a) * alpha;
    const float c = kHeadroom / ((a + 1.0f) - (a - 1.0f) * k + r);
    params.b0 = a * ((a + 1.0f) + (a - 1.0f) * k + r) * c;
    params.b1 = -2.0f * a * ((a - 1.0f) + (a + 1.0f) * k) * c;
    params.b2 = a * ((a + 1.0f) + (a - 1.0f) * k - r) * c;
    params.a1 = 2.0f * ((a - 1.0f) - (a + 1.0f) * k) * c;
    params.a2 = ((a + 1.0f) - (a - 1.0f) * k - r) * c;
}

// Alpha is multiplied by the gain in the numerator and divided by it in the denominator, so the
// peak reaches the gain squared, as with the shelves, and a gain of 1 makes both sides equal.
void Filter::CalculatePeakingParameter(PROCESS_PARAMS& params, float w0, float inverseQ, float gain) {
    const auto [sine, k, alpha] = AngleOf(w0, inverseQ);
    const float c = kHeadroom / (1.0f + alpha / gain);
    params.b0 = (1.0f + alpha * gain) * c;
    params.b1 = params.a1 = -2.0f * k * c;
    params.b2 = (1.0f - alpha * gain) * c;
    params.a2 = (1.0f - alpha / gain) * c;
}

// The state holds two channels, hence the limit. It is loaded into locals and stored back after
// the last frame, so successive blocks join without a click; each input is copied before its place
// in the buffer is overwritten.
void Filter::ProcessCore(const PROCESS_PARAMS& params, PROCESS_STATE& state, float* buffer, int numFrames,
                         int numChannels) {
    for (int channel = 0; channel < std::min(numChannels, 2); ++channel) {
        float x1 = state.x1[channel], x2 = state.x2[channel], y1 = state.y1[channel], y2 = state.y2[channel];
        for (int frame = 0; frame < numFrames; ++frame) {
            float& sample = buffer[frame * numChannels + channel];
            const float x = sample;
            const float y = params.b0 * x + params.b1 * x1 + params.b2 * x2 - params.a1 * y1 - params.a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            sample = y;
        }
        // One bad sample must not spoil all that follow, and a tail of denormals is slow.
        const auto keep = [](float value) { return std::isnormal(value) ? value : 0.0f; };
        state.x1[channel] = keep(x1);
        state.x2[channel] = keep(x2);
        state.y1[channel] = keep(y1);
        state.y2[channel] = keep(y2);
    }
}

// Picks the curve by direction, in the same pairing that the type changes use: Exponential
// upwards, InverseExponential downwards.
void Filter::FadeFrequency(float target, float seconds) {
    const auto curve =
        target >= _frequency.GetValue() ? ENVELOPE_CURVE_TYPES::Exponential : ENVELOPE_CURVE_TYPES::InverseExponential;
    _frequency.SetTarget(target, seconds, curve);
}

void Filter::SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) {
    if (!std::isfinite(value)) {
        return;
    }
    switch (parameter) {
        case EFFECT_PARAMETER_TYPES::FilterFrequency:
            // While the old type fades out, the faders are busy with that fade. A new value
            // therefore waits in its saved field, from which Update takes the target when it fades
            // in a low pass, high pass, shelf or peak.
            if (_transitionPending) {
                _savedFrequency = value;
            } else {
                FadeFrequency(value, seconds);
            }
            break;
        case EFFECT_PARAMETER_TYPES::FilterQ: {
            // The fader holds 1 / Q, the form in which alpha needs it: a Q of 0.5 is stored as 2.
            // A Q of 0 counts as 1 to avoid the division by zero.
            const float inverseQ = 1.0f / (value == 0.0f ? 1.0f : value);
            if (_transitionPending) {
                _savedInverseQ = inverseQ;
            } else {
                _inverseQ.SetTarget(inverseQ, seconds);
            }
            break;
        }
        case EFFECT_PARAMETER_TYPES::FilterGain:
            if (_transitionPending) {
                _savedGain = value;
            } else {
                _gain.SetTarget(value, seconds);
            }
            break;
        case EFFECT_PARAMETER_TYPES::FilterType:
            // Clamped first because converting a float beyond the range of an int is undefined;
            // the fraction is then cut off.
            SetFilterType(
                static_cast<FilterType>(static_cast<std::int32_t>(std::clamp(value, -kLargestType, kLargestType))),
                seconds);
            break;
        default:
            return;
    }
    // An immediate change is published here; a timed one reaches the render thread through the
    // following calls of Update.
    if (seconds == 0.0f) {
        UpdateParameters();
    }
}

// Reports the values of the moment, not the targets. During a change of type these are those of
// the fade, and the type is still the old one.
ZohtStatus Filter::GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const {
    switch (parameter) {
        case EFFECT_PARAMETER_TYPES::FilterFrequency:
            value = _frequency.GetValue();
            return ZOHT_OK;
        case EFFECT_PARAMETER_TYPES::FilterQ:
            value = 1.0f / _inverseQ.GetValue();
            return ZOHT_OK;
        case EFFECT_PARAMETER_TYPES::FilterGain:
            value = _gain.GetValue();
            return ZOHT_OK;
        case EFFECT_PARAMETER_TYPES::FilterType:
            value = static_cast<float>(_filterType);
            return ZOHT_OK;
        default:
            return ZOHT_REFUSED;
    }
}

void Filter::SetFilterType(FilterType filterType, float seconds) {
    if (filterType == _filterType) {
        return;
    }
    // Written as a negation so that a NaN also takes the immediate path. The counter must rise
    // before UpdateParameters, which publishes it along with the new coefficients.
    if (!(seconds > 0.0f)) {
        _filterType = filterType;
        _transitionPending = false;
        ClearState();
        UpdateParameters();
        return;
    }
    _pendingFilterType = filterType;
    // Half the time goes to each stage: a change from low pass to high pass in 2 seconds takes 1
    // to fade out and 1 to fade in. PassThrough has nothing to fade in, so the fade-out gets it
    // all.
    _transitionSeconds = filterType == FilterType::PassThrough ? seconds : seconds / 2.0f;
    // Targets are saved, not current values, so a fade that was under way still ends where it was
    // meant to. A second change during the fade-out must not save again, since the targets are now
    // those of the fade-out.
    if (!_transitionPending) {
        _savedFrequency = _frequency.Target();
        _savedInverseQ = _inverseQ.Target();
        _savedGain = _gain.Target();
    }
    _transitionPending = true;
    // The old type fades out first.
    switch (_filterType) {
        case FilterType::LowPass:
            // Half the sample rate is w0 = pi, where a low pass lets everything through; the high
            // pass opens at the other end of the range.
            _frequency.SetTarget(_halfSampleRate, _transitionSeconds, ENVELOPE_CURVE_TYPES::Exponential);
            _inverseQ.SetTarget(kOpenInverseQ, _transitionSeconds);
            break;
        case FilterType::HighPass:
            _frequency.SetTarget(kLowestFrequency, _transitionSeconds, ENVELOPE_CURVE_TYPES::InverseExponential);
            _inverseQ.SetTarget(kOpenInverseQ, _transitionSeconds);
            break;
        case FilterType::LowShelf:
        case FilterType::HighShelf:
        case FilterType::Peaking:
            _gain.SetTarget(1.0f, _transitionSeconds);
            break;
        default:
            // These types have no fade-out, so the new one gets the whole time for its fade-in.
            _transitionSeconds = seconds;
            break;
    }
}

void Filter::Update(float seconds) {
    // Advanced ahead of the test, with the inverse Q on the left of the ||, so that neither fader
    // is skipped when the other moves.
    const bool frequencyMoved = _frequency.Advance(seconds);
    if (_inverseQ.Advance(seconds) || frequencyMoved) {
        UpdateParameters();
        return;
    }
    if (_gain.Advance(seconds) && FadesGain(_filterType)) {
        UpdateParameters();
        return;
    }
    if (!_transitionPending) {
        return;
    }
    // Reached only when no fader that matters to the old type moved in this call, which means that
    // its fade-out is complete.
    _transitionPending = false;
    _filterType = _pendingFilterType;
    switch (_filterType) {
        case FilterType::LowShelf:
        case FilterType::HighShelf:
        case FilterType::Peaking:
            _frequency.SetTarget(_savedFrequency, 0.0f);
            _inverseQ.SetTarget(_savedInverseQ, 0.0f);
            // Starts from the neutral gain and then fades to the saved one. Frequency and Q can
            // jump in the lines above, because at a gain of 1 they are inaudible.
            _gain.SetTarget(1.0f, 0.0f);
            _gain.SetTarget(_savedGain, _transitionSeconds);
            break;
        case FilterType::HighPass:
            _frequency.SetTarget(kLowestFrequency, 0.0f);
            _inverseQ.SetTarget(kOpenInverseQ, 0.0f);
            _frequency.SetTarget(_savedFrequency, _transitionSeconds, ENVELOPE_CURVE_TYPES::Exponential);
            _inverseQ.SetTarget(_savedInverseQ, _transitionSeconds);
            break;
        case FilterType::LowPass:
            _frequency.SetTarget(_halfSampleRate, 0.0f);
            _inverseQ.SetTarget(kOpenInverseQ, 0.0f);
            _frequency.SetTarget(_savedFrequency, _transitionSeconds, ENVELOPE_CURVE_TYPES::InverseExponential);
            _inverseQ.SetTarget(_savedInverseQ, _transitionSeconds);
            break;
        default:
            break;
    }
    ClearState();
    UpdateParameters();
}

ZohtStatus Filter::SetPresetCore(FileView preset, std::uint8_t /*format*/, float seconds) {
    if (!preset) {
        return ZOHT_REFUSED;
    }
    const auto record = preset.Read<Preset>();
    // The type goes first: if it starts a timed change, the three values after it are saved for
    // the fade-in instead of disturbing the fade-out.
    SetParameter(EFFECT_PARAMETER_TYPES::FilterType, static_cast<float>(record.filterType), seconds);
    SetParameter(EFFECT_PARAMETER_TYPES::FilterFrequency, record.frequency, seconds);
    SetParameter(EFFECT_PARAMETER_TYPES::FilterQ, record.q, seconds);
    SetParameter(EFFECT_PARAMETER_TYPES::FilterGain, record.gain, seconds);
    UpdateParameters();
    Update(0.0f);
    return ZOHT_OK;
}

void Filter::Process(const PROCESSPARAM& block) {
    const PROCESS_PARAMS& params = _params.Latest();
    // A count, not a flag: the triple buffer may skip sets, and a reset carried by a skipped one
    // still shows as a difference in the next. Several missed resets become one.
    if (params.resets != _appliedResets) {
        _appliedResets = params.resets;
        _state = {};
    }
    ProcessCore(params, _state, block.buffer, block.numFrames, block.numChannels);
}

void Filter::UpdateParameters() {
    const float w0 = 2.0f * kPi * _frequency.GetValue() / (2.0f * _halfSampleRate);
    const float inverseQ = _inverseQ.GetValue();
    const float gain = _gain.GetValue();
    // The set is kept between calls because it carries the reset count.
    PROCESS_PARAMS& p = _coefficients;
    switch (_filterType) {
        case FilterType::PassThrough:
            p.a1 = p.a2 = 0.0f;
            p.b0 = 1.0f;
            p.b1 = p.b2 = 0.0f;
            break;
        case FilterType::LowPass:
            CalculateLowPassParameter(p, w0, inverseQ);
            break;
        case FilterType::HighPass:
            CalculateHighPassParameter(p, w0, inverseQ);
            break;
        case FilterType::BandPass:
        case FilterType::Notch: {
            const auto [sine, cosine, alpha] = AngleOf(w0, inverseQ);
            const float c = kHeadroom / (1.0f + alpha);
            p.a1 = -2.0f * cosine * c;
            p.a2 = (1.0f - alpha) * c;
            if (_filterType == FilterType::BandPass) {
                p.b0 = alpha * c;
                p.b1 = 0.0f;
                p.b2 = -alpha * c;
            } else {
                // Puts the zeros on the unit circle at w0, so that exactly this frequency is
                // removed.
                p.b0 = p.b2 = c;
                p.b1 = -2.0f * cosine * c;
            }
            break;
        }
        case FilterType::LowShelf:
            CalculateLowShelfParameter(p, w0, inverseQ, gain);
            break;
        case FilterType::HighShelf:
            CalculateHighShelfParameter(p, w0, inverseQ, gain);
            break;
        case FilterType::Peaking:
            CalculatePeakingParameter(p, w0, inverseQ, gain);
            break;
        case FilterType::AllPass: {
            // The b set is the a set in reverse order, which gives every frequency a gain of 1 and
            // changes only its phase.
            const auto [sine, cosine, alpha] = AngleOf(w0, inverseQ);
            const float d = 1.0f / (1.0f + alpha);
            p.b0 = p.a2 = (1.0f - alpha) * d;
            p.b1 = p.a1 = -2.0f * cosine * d;
            p.b2 = 1.0f;
            break;
        }
        default:
            // Another number keeps the coefficients it had.
            break;
    }
    _params.Publish(p);
}

}  // namespace QARN::Sd::Driver
