/*
 * Runs a stereo reverb in place: a high shelf feeds a tapped early-reflection line, both are mixed
 * into a pre-delay, and that drives eight feedback loops of all-pass, Hadamard mix, damping and
 * long delay. SetParameter, ResetParameters and Update set targets and room values under the
 * mutex. Process moves the faders on the render thread, with the block's length as time, and has
 * Recompute turn the moved ones into coefficients before RenderFrames reads them. The constructor
 * sizes the lines, so rendering allocates nothing.
 */
#include "sound_driver/effects/orrin_reverb.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound_driver/control/environment.h"
#include "sound_driver/effects/delay_line.h"

namespace QARN::Sd::Driver {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kShelfQ = 0.70710677f;
// Room for the longest delay of the pattern, pre-delay and long lines: 126.19 ms, 200 ms and
// 256.891 - 27.333 = 229.558 ms stay under 300 ms.
constexpr float kLineSeconds = 0.3f;
constexpr float kAllPassSeconds = 0.035f;
constexpr std::array<float, 4> kAllPassCoefficients{0.6f, -0.6f, 0.6f, -0.6f};
// One over the square root of 8, which makes the mix of eight lines keep the total energy, so that
// the decay is left to the loop gain and damping.
constexpr float kHadamardScale = 0.35355338f;

// The values index _faders and kRanges and equal a parameter's offset from OrrinBalance, so the
// three orders have to change together.
enum Fader : int {
    Balance = 0,
    EarlyLevel = 1,
    FeedGain = 2,
    ShelfFrequency = 3,
    ShelfGain = 4,
    Spare = 5,
    PreDelayMix = 6,
    PreDelay = 7,
    ReverbTime = 8,
    Damping = 9,
};

using DelayLine::Behind;
using DelayLine::Flush;
using DelayLine::Next;

// Lowest, highest and initial value, in Fader order. The lowest reverb time of 10 ms also keeps
// Recompute from dividing by 0.
constexpr std::array<DelayLine::ParameterRange, OrrinReverb::kParameters> kRanges{{
    {0.0f, 1.0f, 0.5f},
    {0.0f, 1.0f, 0.3f},
    {0.0f, 1.0f, 0.3f},
    {10.0f, 16000.0f, 2000.0f},
    {-48.0f, 24.0f, -12.0f},
    {0.0f, 5.0f, 1.0f},
    {0.0f, 1.0f, 0.8f},
    {1.0f, 200.0f, 7.4f},
    {10.0f, 5000.0f, 1000.0f},
    {-1.0f, 0.0f, -0.3f},
}};

// The first count entries are used and the rest are zero. One gain serves a tap on both sides,
// while its two delays may differ.
struct PatternTaps {
    int count;
    std::array<float, OrrinReverb::kTaps> left;
    std::array<float, OrrinReverb::kTaps> right;
    std::array<float, OrrinReverb::kTaps> gains;
};

/// Milliseconds and gains.
constexpr std::array<PatternTaps, OrrinReverb::kPatterns> kPatternTaps{{
    {13,
     {7.26f, 8.94f, 18.38f, 21.13f, 21.45f, 22.08f, 23.71f, 24.08f, 27.30f, 29.11f, 31.14f, 41.02f, 52.63f},
     {7.26f, 8.94f, 18.38f, 21.13f, 21.45f, 22.08f, 23.71f, 24.08f, 27.30f, 29.11f, 31.14f, 41.02f, 52.63f},
     {0.238f, 0.4442f, 0.1683f, 0.2763f, 0.071f, 0.1144f, 0.1936f, 0.155f, 0.1684f, 0.1304f, 0.114f, 0.0956f, 0.0797f}},
    {19,
     {1.73f, 25.38f, 27.64f, 29.68f, 30.65f, 33.49f, 35.66f, 37.28f, 37.94f, 39.16f, 42.13f, 45.88f, 46.75f, 47.51f,
      48.75f, 49.15f, 49.53f, 55.23f, 55.75f},
     {1.73f, 25.08f, 26.89f, 30.05f, 31.01f, 32.75f, 36.02f, 38.04f, 37.77f, 39.89f, 42.85f, 46.12f, 47.51f, 47.28f,
      49.03f, 48.84f, 49.81f, 54.65f, 56.03f},
     {0.628f, 0.8142f, 0.5163f, 0.661f, 0.3544f, 0.3236f, 0.5083f, 0.575f, 0.3384f, 0.3004f, 0.294f, 0.2656f, 0.2997f,
      0.1244f, 0.1696f, 0.1044f, 0.219f, 0.572f, 0.4182f}},
    {5,
     {32.56f, 54.60f, 77.07f, 94.68f, 105.56f},
     {32.60f, 55.67f, 67.49f, 102.18f, 126.19f},
     {0.661f, 0.3544f, 0.3236f, 0.5083f, 0.575f}},
}};

/// In milliseconds: each line's all-pass delay, and the whole of its loop.
constexpr std::array<float, OrrinReverb::kLines> kAllPassMs{20.346f, 24.421f, 31.604f, 27.333f,
                                                            22.904f, 29.291f, 13.458f, 19.123f};
constexpr std::array<float, OrrinReverb::kLines> kLoopMs{153.129f, 210.389f, 127.837f, 256.891f,
                                                         174.713f, 192.303f, 125.0f,   219.991f};

int Frames(float milliseconds, float sampleRate) {
    return static_cast<int>(milliseconds * 0.001f * sampleRate);
}

/// What a fader's move makes the reverb work out again.
constexpr unsigned kShelfChanged = 1;
constexpr unsigned kPreDelayChanged = 2;
constexpr unsigned kLoopChanged = 4;
constexpr unsigned kFeedChanged = 8;
constexpr unsigned kBalanceChanged = 16;
constexpr unsigned kMixChanged = 32;

// Faders that enter the same calculation share a bit. EarlyLevel gives 0 because Recompute copies
// it on each call, and Spare because Recompute does not read it.
unsigned ChangeOf(int fader) {
    switch (fader) {
        case ShelfFrequency:
        case ShelfGain:
            return kShelfChanged;
        case PreDelay:
            return kPreDelayChanged;
        case ReverbTime:
        case Damping:
            return kLoopChanged;
        case FeedGain:
            return kFeedChanged;
        case Balance:
            return kBalanceChanged;
        case PreDelayMix:
            return kMixChanged;
        default:
            return 0;
    }
}

int FaderOf(EFFECT_PARAMETER_TYPES parameter) {
    const int index = static_cast<int>(parameter) - static_cast<int>(EFFECT_PARAMETER_TYPES::OrrinBalance);
    return index >= 0 && index < OrrinReverb::kParameters ? index : -1;
}

}  // namespace

// Members are initialised in the order of their declaration, so _sampleRate has to be declared
// before the frame counts and _earlyFrames before _longFrames.
OrrinReverb::OrrinReverb(int sampleRate)
    : _sampleRate(static_cast<float>(sampleRate)),
      _earlyFrames(std::max(1, static_cast<int>(kLineSeconds * _sampleRate))),
      _allPassFrames(std::max(1, static_cast<int>(kAllPassSeconds * _sampleRate))),
      _longFrames(_earlyFrames) {
    for (int index = 0; index < kParameters; ++index) {
        _faders[index] = DynamicValue(kRanges[index].initial);
    }
    for (int index = 0; index < kPatterns; ++index) {
        const PatternTaps& taps = kPatternTaps[index];
        Pattern& pattern = _patterns[index];
        pattern.line.assign(static_cast<std::size_t>(_earlyFrames) * 2, 0.0f);
        pattern.taps = taps.count;
        for (int tap = 0; tap < taps.count; ++tap) {
            pattern.gains[tap] = taps.gains[tap];
            pattern.left[tap] = std::min(Frames(taps.left[tap], _sampleRate), _earlyFrames - 1);
            pattern.right[tap] = std::min(Frames(taps.right[tap], _sampleRate), _earlyFrames - 1);
        }
    }
    _preDelayLine.assign(static_cast<std::size_t>(_earlyFrames) * 2, 0.0f);
    for (Group& group : _groups) {
        group.allPass.assign(static_cast<std::size_t>(_allPassFrames) * 4, 0.0f);
        group.long_.assign(static_cast<std::size_t>(_longFrames) * 4, 0.0f);
    }
    for (int line = 0; line < kLines; ++line) {
        _allPassDelay[line] = std::min(Frames(kAllPassMs[line], _sampleRate), _allPassFrames - 1);
        _longDelay[line] = std::min(Frames(kLoopMs[line] - kAllPassMs[line], _sampleRate), _longFrames - 1);
    }
    ResetParameters(0.0f);
    // Process recomputes only what moved, so the coefficients have to exist before the first
    // block; this needs the faders already at their initial values.
    Recompute(~0u);
}

void OrrinReverb::SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) {
    const int index = FaderOf(parameter);
    if (index < 0 || !std::isfinite(value)) {
        return;
    }
    const std::scoped_lock lock(_mutex);
    // While a room is present, ApplyRoom takes Balance, ReverbTime, ShelfFrequency and PreDelay
    // back to its own values at the next block that gets the lock.
    _faders[index].SetTarget(std::clamp(value, kRanges[index].lowest, kRanges[index].highest), seconds);
}

ZohtStatus OrrinReverb::GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const {
    const int index = FaderOf(parameter);
    if (index < 0) {
        return ZOHT_REFUSED;
    }
    // The render thread moves the faders, so even a read takes the lock.
    const std::scoped_lock lock(_mutex);
    value = _faders[index].GetValue();
    return ZOHT_OK;
}

void OrrinReverb::ResetParameters(float seconds) {
    const std::scoped_lock lock(_mutex);
    for (int index = 0; index < kParameters; ++index) {
        _faders[index].SetTarget(kRanges[index].initial, seconds);
    }
}

void OrrinReverb::Update(float /*seconds*/) {
    const std::optional<float> open = Environment::GetExternalParameter("rvb_open");
    const std::optional<float> reflection = Environment::GetExternalParameter("rvb_reflection");
    const std::optional<float> wide = Environment::GetExternalParameter("rvb_wide");
    // The lookups come before the lock, since Process puts off its fades while the lock is held
    // here.
    const std::scoped_lock lock(_mutex);
    // A room needs all three values; when one is missing, ApplyRoom leaves the faders and the
    // chosen pattern as they are.
    _room.present = open && reflection && wide;
    if (_room.present) {
        _room = {true, *open, *reflection, *wide};
    }
}

ZohtStatus OrrinReverb::SetPresetCore(FileView /*preset*/, std::uint8_t /*format*/, float /*seconds*/) {
    return ZOHT_OK;
}

void OrrinReverb::ApplyRoom() {
    if (!_room.present) {
        return;
    }
    // Compares after clamping, because a value outside the range would never match the stored
    // target and would be set again on each block. A fade under way is replaced even if it aims at
    // the same value.
    const auto set = [this](int index, float value) {
        value = std::clamp(value, kRanges[index].lowest, kRanges[index].highest);
        if (_faders[index].IsActive() || _faders[index].Target() != value) {
            _faders[index].SetTarget(value, 0.0f);
        }
    };
    // With open 0.5, reflection 0.8 and wide 0.5, balance becomes 0.725, reverb time 10 + 1990 *
    // 0.5 * 0.8 = 806 ms, shelf frequency 1604 Hz and pre-delay 55 ms, and pattern 0 is chosen.
    const Room& room = _room;
    set(Balance, 0.5f + 0.45f * room.open);
    set(ReverbTime, 10.0f + 1990.0f * (1.0f - room.open) * room.reflection);
    set(ShelfFrequency, 20.0f + 1980.0f * room.reflection);
    set(PreDelay, 10.0f + 90.0f * room.wide);
    if (room.open > 0.7f) {
        _chosenPattern = 2;
    } else if (room.open < 0.2f && room.reflection >= 0.7f && room.wide >= 0.5f) {
        _chosenPattern = 1;
    } else {
        _chosenPattern = 0;
    }
}

// Uses the well-known audio EQ cookbook form, divided through by a0. The filter's past inputs and
// outputs are left alone, so the signal runs on across a change of coefficients.
void OrrinReverb::SetBiquadFiltereHighShelf(BiquadFilterParam& filter, float frequency, float q, float gain,
                                            float sampleRate) {
    const float w0 = 2.0f * kPi * frequency / sampleRate;
    // The square root of the shelf's linear gain: -12 dB gives about 0.501, and its square, about
    // 0.251, is the gain far above the corner.
    const float a = std::pow(10.0f, gain / 40.0f);
    const float cosine = std::cos(w0);
    const float alpha = std::sin(w0) / (2.0f * q);
    const float r = 2.0f * std::sqrt(a) * alpha;
    const float a0 = (a + 1.0f) - (a - 1.0f) * cosine + r;
    const float b0 = a * ((a + 1.0f) + (a - 1.0f) * cosine + r) / a0;
    const float b1 = -2.0f * a * ((a - 1.0f) + (a + 1.0f) * cosine) / a0;
    const float b2 = a * ((a + 1.0f) + (a - 1.0f) * cosine - r) / a0;
    const float a1 = 2.0f * ((a - 1.0f) - (a + 1.0f) * cosine) / a0;
    const float a2 = ((a + 1.0f) - (a - 1.0f) * cosine - r) / a0;
    filter.b0.fill(b0);
    filter.b1.fill(b1);
    filter.b2.fill(b2);
    filter.a1.fill(a1);
    filter.a2.fill(a2);
}

// Process calls it with _mutex held, since the faders are shared with the update thread; the
// results are then read on the render thread without the lock.
void OrrinReverb::Recompute(unsigned changed) {
    const auto value = [this](int index) { return _faders[index].GetValue(); };
    if ((changed & kShelfChanged) != 0) {
        SetBiquadFiltereHighShelf(_shelf, value(ShelfFrequency), kShelfQ, value(ShelfGain), _sampleRate);
    }
    if ((changed & kPreDelayChanged) != 0) {
        // Within a frame the pre-delay line is read before it is written, so one frame is the
        // shortest delay it can give.
        _derived.preDelay = std::clamp(Frames(value(PreDelay), _sampleRate), 1, _earlyFrames - 1);
    }
    if ((changed & kLoopChanged) != 0) {
        const float damping = value(Damping);
        const float reverbTime = value(ReverbTime);
        for (int line = 0; line < kLines; ++line) {
            // A loop loses 60 dB in the reverb time and each pass takes its share: 125 ms out of
            // 1000 ms gives 10^-0.375, about 0.422.
            const float gain = std::pow(10.0f, -3.0f * kLoopMs[line] * 0.001f / (reverbTime * 0.001f));
            // The factor offsets what the damping filter adds at the lowest frequencies. With
            // damping -0.3 a pass keeps 0.7 / 0.7 = 1 times the gain there, but 0.7 / 1.3, about
            // 0.54 times, at half the sample rate, so highs die sooner.
            _derived.loopGain[line] = gain * (1.0f + damping);
        }
        _derived.damping = damping;
    }
    if ((changed & kFeedChanged) != 0) {
        _derived.feed = value(FeedGain);
    }
    if ((changed & kBalanceChanged) != 0) {
        // Sine and cosine keep the squares of dry and wet adding up to 1: balance 0.5 gives 0.707
        // each, 1 the dry signal alone and 0 the reverb alone.
        _derived.dry = std::sin(value(Balance) * kPi / 2.0f);
        _derived.wet = std::cos(value(Balance) * kPi / 2.0f);
    }
    if ((changed & kMixChanged) != 0) {
        _derived.reflectionMix = std::sin(value(PreDelayMix) * kPi / 2.0f);
        _derived.inputMix = std::cos(value(PreDelayMix) * kPi / 2.0f);
    }
    _derived.earlyLevel = value(EarlyLevel);
}

void OrrinReverb::Process(const PROCESSPARAM& block) {
    const float seconds = static_cast<float>(block.numFrames) / _sampleRate;
    {
        // The render thread never waits: when the update thread holds the lock, the fades catch up next block.
        const std::unique_lock lock(_mutex, std::try_to_lock);
        if (lock.owns_lock()) {
            ApplyRoom();
            // At 10 ms a block, two blocks without the lock make the next one advance 30 ms, so a
            // fade still ends on time.
            const float elapsed = seconds + _owedSeconds;
            _owedSeconds = 0.0f;
            unsigned changed = 0;
            for (int index = 0; index < kParameters; ++index) {
                if (_faders[index].Advance(elapsed)) {
                    changed |= ChangeOf(index);
                }
            }
            _activePattern = _chosenPattern;
            Recompute(changed);
        } else {
            _owedSeconds += seconds;
        }
    }
    if (block.numChannels >= 2) {
        RenderFrames(block.buffer, block.numFrames, block.numChannels);
    }
}

void OrrinReverb::RenderFrames(float* buffer, int frames, int stride) {
    const Derived& derived = _derived;
    // Only the active pattern's line is fed; the others keep their contents and write position
    // until they are chosen again.
    Pattern& pattern = _patterns[_activePattern];
    const int lineFrames = _earlyFrames;
    for (int frame = 0; frame < frames; ++frame) {
        float* samples = buffer + static_cast<std::ptrdiff_t>(frame) * stride;
        const std::array<float, 2> input{samples[0], samples[1]};
        std::array<float, 2> filtered{};
        for (int channel = 0; channel < 2; ++channel) {
            BiquadFilterParam& f = _shelf;
            const float x = input[channel];
            float y = f.b0[channel] * x + f.b1[channel] * f.x1[channel] + f.b2[channel] * f.x2[channel] -
                      (f.a1[channel] * f.y1[channel] + f.a2[channel] * f.y2[channel]);
            y = Flush(y);
            f.x2[channel] = f.x1[channel];
            f.x1[channel] = x;
            f.y2[channel] = f.y1[channel];
            f.y1[channel] = y;
            filtered[channel] = y;
        }

        std::array<float, 2> early{};
        for (int tap = 0; tap < pattern.taps; ++tap) {
            const int left = Behind(pattern.write, pattern.left[tap], lineFrames);
            const int right = Behind(pattern.write, pattern.right[tap], lineFrames);
            early[0] += pattern.gains[tap] * pattern.line[2 * left];
            early[1] += pattern.gains[tap] * pattern.line[2 * right + 1];
        }
        pattern.line[2 * pattern.write] = filtered[0];
        pattern.line[2 * pattern.write + 1] = filtered[1];
        pattern.write = Next(pattern.write, lineFrames);

        const int preDelayRead = Behind(_preDelayWrite, derived.preDelay, lineFrames);
        const std::array<float, 2> delayed{_preDelayLine[2 * preDelayRead], _preDelayLine[2 * preDelayRead + 1]};
        for (int channel = 0; channel < 2; ++channel) {
            _preDelayLine[2 * _preDelayWrite + channel] =
                filtered[channel] * derived.inputMix + early[channel] * derived.reflectionMix;
        }
        _preDelayWrite = Next(_preDelayWrite, lineFrames);

        const std::array<float, 4> feed{derived.feed * delayed[0], derived.feed * delayed[1],
                                        -derived.feed * delayed[0], -derived.feed * delayed[1]};
        std::array<float, kLines> diffused{};
        for (int group = 0; group < 2; ++group) {
            Group& lines = _groups[group];
            for (int element = 0; element < 4; ++element) {
                const int line = group * 4 + element;
                const float coefficient = kAllPassCoefficients[element];
                const float in = lines.feedback[element] + feed[element];
                const int read = Behind(_allPassWrite, _allPassDelay[line], _allPassFrames);
                const float v = Flush(lines.allPass[4 * read + element]);
                // A Schroeder all-pass: with coefficient 0.6 an impulse of 1 gives 0.6 at once and
                // 1 - 0.36 = 0.64 when it comes back, which smears the sound in time but leaves
                // the level of a steady tone alone.
                const float s = in - coefficient * v;
                diffused[line] = v + coefficient * s;
                lines.allPass[4 * _allPassWrite + element] = s;
            }
        }
        _allPassWrite = Next(_allPassWrite, _allPassFrames);

        // The Hadamard matrix of eight in Sylvester's order, as three rounds of butterflies.
        std::array<float, kLines> mixed = diffused;
        for (int half = 1; half < kLines; half *= 2) {
            for (int start = 0; start < kLines; start += 2 * half) {
                for (int index = start; index < start + half; ++index) {
                    const float a = mixed[index];
                    const float b = mixed[index + half];
                    mixed[index] = a + b;
                    mixed[index + half] = a - b;
                }
            }
        }
        // An input of 1 on one line leaves 1 or -1 on all eight; once scaled, their squares add up
        // to 8 * 0.125 = 1.
        for (float& value : mixed) {
            value *= kHadamardScale;
        }

        for (int line = 0; line < kLines; ++line) {
            // _damped is both the output and the filter's memory. Damping is 0 or below, so the
            // subtraction adds a share of the last output.
            _damped[line] = derived.loopGain[line] * mixed[line] - derived.damping * _damped[line];
        }
        for (int group = 0; group < 2; ++group) {
            Group& lines = _groups[group];
            for (int element = 0; element < 4; ++element) {
                const int line = group * 4 + element;
                const int read = Behind(_longWrite, _longDelay[line], _longFrames);
                // The old sample is kept for the next frame's all-pass before the new one goes in,
                // which closes the loop.
                lines.feedback[element] = lines.long_[4 * read + element];
                lines.long_[4 * _longWrite + element] = _damped[line];
            }
        }
        _longWrite = Next(_longWrite, _longFrames);

        samples[0] = input[0] * derived.dry + derived.wet * (derived.earlyLevel * early[0] + mixed[1] + mixed[2]);
        samples[1] = input[1] * derived.dry + derived.wet * (derived.earlyLevel * early[1] + mixed[1] - mixed[2]);
    }
}

}  // namespace QARN::Sd::Driver
