/*
 * Turns parameter changes and presets into faded values and renders a stereo reverb from them, one
 * block at a time. SetParameter, ResetParameters and SetPresetCore set fader targets, Update moves
 * the faders, and Publish copies their values into a triple buffer, from which Process takes the
 * latest set once per block. The delay lines are sized in the constructor from the sample rate,
 * and afterwards only Process writes to them. In each frame the sound passes from the tapped line
 * through the combs and all-passes into the late line, which is read back some frames later.
 */
#include "sound_driver/effects/build_reverb.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "sound_driver/effects/delay_line.h"

namespace QARN::Sd::Driver {
namespace {

// The order is shared by kRanges, the faders, the published values and the floats of a preset.
// FaderOf expects the parameter types from BuildSize on to follow it too, so an entry cannot be
// moved in one place alone.
enum Fader : int {
    Size = 0,
    DryGain = 1,
    WetGain = 2,
    EarlyLevel = 3,
    LateLevel = 4,
    LateDelay = 5,
    ReverbTime = 6,
    DampingFrequency = 7,
};

using DelayLine::Next;

// Lowest, highest and initial value for each fader, in Fader order. Process relies on two of these
// limits: the late delay stays below kLateSeconds, and the damping frequency stays above the
// largest entry of kCombOffsets.
constexpr std::array<DelayLine::ParameterRange, BuildReverb::kParameters> kRanges{{
    {0.0f, 1.0f, 0.0f},
    {0.0f, 1.0f, 1.0f},
    {0.0f, 1.0f, 1.0f},
    {0.0f, 1.0f, 1.0f},
    {0.0f, 1.0f, 0.2f},
    {0.0f, 0.1f, 0.08f},
    {0.0f, std::numeric_limits<float>::max(), 2.0f},
    {2000.0f, 20000.0f, 2000.0f},
}};

/// The damping frequency that a preset of format 1 gives.
constexpr float kFormat1Damping = 2000.0f;

/// Seconds and gains.
constexpr std::array<float, BuildReverb::kTaps> kTapSeconds{0.0043f, 0.0215f, 0.0225f, 0.027f,  0.0298f, 0.0458f,
                                                            0.0485f, 0.0572f, 0.0587f, 0.0595f, 0.0612f, 0.0707f,
                                                            0.0726f, 0.0747f, 0.0753f, 0.0797f};
constexpr std::array<float, BuildReverb::kTaps> kTapGains{0.841f, 0.504f, 0.491f, 0.379f, 0.346f, 0.289f,
                                                          0.272f, 0.192f, 0.193f, 0.217f, 0.181f, 0.181f,
                                                          0.176f, 0.142f, 0.167f, 0.134f};
constexpr std::array<float, BuildReverb::kCombs> kCombSeconds{0.05f, 0.056f, 0.061f, 0.068f, 0.072f, 0.078f};
/// How far below the damping frequency each comb's own corner lies, in hertz.
constexpr std::array<float, BuildReverb::kCombs> kCombOffsets{58.0f, 637.0f, 688.0f, 426.0f, 1019.0f, 964.0f};
constexpr std::array<float, 2> kAllPassSeconds{0.005f, 0.0017f};
constexpr float kAllPassCoefficient = 0.7f;
constexpr float kEarlySeconds = 0.1f;
constexpr float kLateSeconds = 0.11f;

int FaderOf(EFFECT_PARAMETER_TYPES parameter) {
    const int index = static_cast<int>(parameter) - static_cast<int>(EFFECT_PARAMETER_TYPES::BuildSize);
    return index >= 0 && index < BuildReverb::kParameters ? index : -1;
}

// Samples are interleaved stereo, hence two floats a frame: 0.0017 seconds at 48000 Hz makes 81
// frames and 162 floats. At least one frame is kept, so that a line has a slot to read at its
// position.
void Allocate(auto& line, float seconds, float sampleRate) {
    line.frames = std::max(1, static_cast<int>(sampleRate * seconds));
    line.samples.assign(static_cast<std::size_t>(line.frames) * 2, 0.0f);
}

}  // namespace

BuildReverb::BuildReverb(int sampleRate) : _sampleRate(static_cast<float>(sampleRate)) {
    for (int index = 0; index < kParameters; ++index) {
        _faders[index] = DynamicValue(kRanges[index].initial);
    }
    Allocate(_early, kEarlySeconds, _sampleRate);
    for (int tap = 0; tap < kTaps; ++tap) {
        // With the delay below the line's length, a read position below zero needs that length
        // added only once in Process.
        _tapDelays[tap] = std::min(static_cast<int>(kTapSeconds[tap] * _sampleRate), _early.frames - 1);
    }
    for (int comb = 0; comb < kCombs; ++comb) {
        Allocate(_combs[comb].line, kCombSeconds[comb], _sampleRate);
    }
    for (int stage = 0; stage < 2; ++stage) {
        Allocate(_allPasses[stage], kAllPassSeconds[stage], _sampleRate);
    }
    Allocate(_late, kLateSeconds, _sampleRate);
    Publish();
}

void BuildReverb::SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) {
    const int index = FaderOf(parameter);
    // A NaN would pass through std::clamp unchanged, so values that are not finite are dropped and
    // the fader keeps its course.
    if (index < 0 || !std::isfinite(value)) {
        return;
    }
    _faders[index].SetTarget(std::clamp(value, kRanges[index].lowest, kRanges[index].highest), seconds);
    Publish();
}

ZohtStatus BuildReverb::GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const {
    const int index = FaderOf(parameter);
    if (index < 0) {
        return ZOHT_REFUSED;
    }
    value = _faders[index].GetValue();
    return ZOHT_OK;
}

void BuildReverb::ResetParameters(float seconds) {
    for (int index = 0; index < kParameters; ++index) {
        _faders[index].SetTarget(kRanges[index].initial, seconds);
    }
    Publish();
}

void BuildReverb::Update(float seconds) {
    bool moved = false;
    for (DynamicValue& fader : _faders) {
        // Advance stands first so that it runs for every fader; with moved on the left, the faders
        // after the first moving one would stand still.
        moved = fader.Advance(seconds) || moved;
    }
    if (moved) {
        Publish();
    }
}

ZohtStatus BuildReverb::SetPresetCore(FileView preset, std::uint8_t format, float seconds) {
    if (!preset) {
        return ZOHT_REFUSED;
    }
    // Faders past this count get a default instead, so loading a short preset also replaces what
    // an earlier, longer one had set.
    const int stored = format == 0 ? 1 : format == 1 ? kParameters - 1 : kParameters;
    for (int index = 0; index < kParameters; ++index) {
        float value = kRanges[index].initial;
        if (index < stored) {
            value = preset.Read<float>(static_cast<std::size_t>(index) * sizeof(float));
        } else if (format == 1 && index == DampingFrequency) {
            // Equals the present initial value, but a new default in kRanges would not change how
            // format 1 presets load.
            value = kFormat1Damping;
        }
        SetParameter(static_cast<EFFECT_PARAMETER_TYPES>(static_cast<int>(EFFECT_PARAMETER_TYPES::BuildSize) + index),
                     value, seconds);
    }
    return ZOHT_OK;
}

void BuildReverb::Publish() {
    Values values{};
    for (int index = 0; index < kParameters; ++index) {
        values[index] = _faders[index].GetValue();
    }
    _values.Publish(values);
}

void BuildReverb::Process(const PROCESSPARAM& block) {
    // With more than two channels, just the first two are processed.
    if (block.numChannels < 2) {
        return;
    }
    const Values& values = _values.Latest();
    const float size = values[Size];
    const float scaledTime = size * values[ReverbTime];
    std::array<float, kCombs> feedback{};
    std::array<float, kCombs> damping{};
    for (int comb = 0; comb < kCombs; ++comb) {
        // Low-pass coefficient: the nearer to 1, the duller the comb. With size 1, 2000 Hz and a
        // 48000 Hz rate, the first comb has its corner at 1942 Hz and gets about 0.78.
        damping[comb] = std::exp(-2.0f * std::numbers::pi_v<float> * size *
                                 (values[DampingFrequency] - kCombOffsets[comb]) / _sampleRate);
        // Each trip round a comb takes its share of a 60 dB fall over scaledTime: 0.05 seconds
        // against 2 gives 10^-0.075, about 0.84. A time of zero gets no feedback, which avoids the
        // division.
        feedback[comb] = scaledTime > 0.0f ? std::pow(10.0f, -3.0f * kCombSeconds[comb] / scaledTime) : 0.0f;
    }
    const int lateDelay = static_cast<int>(_sampleRate * size * values[LateDelay]);
    // The remainder keeps the dividend's sign, so a negative one is lifted by one length. At 48000
    // Hz with size 1 and a delay of 0.08 seconds, position 100 gives 100 - 3840 = -3740, and
    // adding 5280 reads at 1540.
    int lateRead = (_late.position - lateDelay) % _late.frames;
    if (lateRead < 0) {
        lateRead += _late.frames;
    }
    // The slot is read before it is written, so a delay of zero would return the oldest sample, a
    // whole line late. Stepping back one frame makes the delay one frame instead.
    if (lateRead == _late.position) {
        lateRead = lateRead == 0 ? _late.frames - 1 : lateRead - 1;
    }
    const float dry = values[DryGain];
    const float wet = size * values[WetGain];
    const float earlyLevel = values[EarlyLevel];
    const float lateLevel = values[LateLevel];

    for (int frame = 0; frame < block.numFrames; ++frame) {
        float* samples = block.buffer + static_cast<std::ptrdiff_t>(frame) * block.numChannels;
        for (int channel = 0; channel < 2; ++channel) {
            const float input = samples[channel];
            float early = 0.0f;
            for (int tap = 0; tap < kTaps; ++tap) {
                int read = _early.position - _tapDelays[tap];
                read = read < 0 ? read + _early.frames : read;
                early += kTapGains[tap] * _early.samples[2 * read + channel];
            }
            _early.samples[2 * _early.position + channel] = input;

            const float combInput = input + early;
            float sum = 0.0f;
            for (int index = 0; index < kCombs; ++index) {
                Comb& comb = _combs[index];
                float& stored = comb.line.samples[2 * comb.line.position + channel];
                // The line's length is the comb's delay, so this slot holds the output of one trip
                // ago and must be filtered before y replaces it. The (1 - damping) factor gives
                // the low-pass unit gain at zero frequency, leaving the decay of the lows to
                // feedback alone.
                comb.state[channel] =
                    feedback[index] * (1.0f - damping[index]) * stored + damping[index] * comb.state[channel];
                const float y = combInput + comb.state[channel];
                stored = y;
                sum += y;
            }

            float diffused = sum;
            for (Line& stage : _allPasses) {
                float& stored = stage.samples[2 * stage.position + channel];
                const float b = stored;
                // A single 1 comes out as -0.7 at once and is stored as 1; one line length later
                // it gives t = 0.7 and an output of 1 - 0.49 = 0.51.
                const float t = diffused + kAllPassCoefficient * b;
                diffused = b - kAllPassCoefficient * t;
                stored = t;
            }

            const float late = _late.samples[2 * lateRead + channel];
            _late.samples[2 * _late.position + channel] = diffused;
            samples[channel] = dry * input + wet * (earlyLevel * early + lateLevel * late);
        }
        // Both channels share one position per line, so the lines move on only after the second
        // channel is done.
        _early.position = Next(_early.position, _early.frames);
        for (Comb& comb : _combs) {
            comb.line.position = Next(comb.line.position, comb.line.frames);
        }
        for (Line& stage : _allPasses) {
            stage.position = Next(stage.position, stage.frames);
        }
        _late.position = Next(_late.position, _late.frames);
        // Moving in step with the write position keeps the delay constant for the whole block.
        lateRead = Next(lateRead, _late.frames);
    }
}

}  // namespace QARN::Sd::Driver
