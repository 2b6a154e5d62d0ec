/*
 * Turns numbered parameters into the coefficients that the reverb's sample loop runs on.
 * SetParameter limits a value and hands it to a fader or an integer; Update advances the faders
 * and recomputes just the half that moved, reverb or equalisers. Both halves live in _staging,
 * which keeps the last results of the half that stood still and is published whole. The
 * constructor and a preset load rebuild both halves without waiting for Update.
 */
#include "sound_driver/effects/surround_reverb.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QARN::Sd::Driver {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

enum Id : int {
    InputGain = 0,
    WetGain = 1,
    DryGain = 2,
    Pattern = 3,
    EarlyLevel = 4,
    Size = 5,
    PreDelay = 6,
    LateLevel = 7,
    ReverbTime = 8,
    HighDamping = 9,
    Diffusion = 10,
    Spare = 11,
    OutputBand = 13,
    SpareInteger = 32,
    EarlyBand = 34,
};

enum class Kind { Unhandled, Fader, Integer, Reserved };

// From 12 to 31 and from 33 to 52 the numbers run in groups of four, one without a fader and then
// a band's three. The odd ones out in the first run, 12 to 28, read as 0; those in the second, 33
// to 49, are refused.
Kind KindOf(int id) {
    if (id < 0 || id >= SurroundReverb::kParameterCount) {
        return Kind::Unhandled;
    }
    if (id == Pattern || id == SpareInteger) {
        return Kind::Integer;
    }
    if (id <= Spare) {
        return Kind::Fader;
    }
    if (id < SpareInteger) {
        return (id - 12) % 4 == 0 ? Kind::Reserved : Kind::Fader;
    }
    return (id - 33) % 4 == 0 ? Kind::Unhandled : Kind::Fader;
}

constexpr std::array<float, SurroundReverb::kBands> kBandFrequencies{40.0f, 200.0f, 800.0f, 2000.0f, 8000.0f};
constexpr float kBandInverseQ = 1.414f;
constexpr float kBandGain = 1.0f;

float DefaultOf(int id) {
    switch (id) {
        case InputGain:
        case WetGain:
        case EarlyLevel:
        case LateLevel:
            return 1.0f;
        case Size:
            return 20.0f;
        case ReverbTime:
            return 500.0f;
        case HighDamping:
            return 0.1f;
        default:
            break;
    }
    if (id >= OutputBand && KindOf(id) == Kind::Fader) {
        // The distance from the first band splits into band and field: 22 - 13 = 9 gives band 2
        // and field 1, the inverse Q at 800 Hz.
        const int first = id < SpareInteger ? OutputBand : EarlyBand;
        const int band = (id - first) / 4;
        switch ((id - first) % 4) {
            case 0:
                return kBandFrequencies[band];
            case 1:
                return kBandInverseQ;
            default:
                return kBandGain;
        }
    }
    return 0.0f;
}

struct PatternTaps {
    int count;
    std::array<float, SurroundReverb::kTaps> first;
    std::array<float, SurroundReverb::kTaps> second;
    std::array<float, SurroundReverb::kTaps> gains;
};

/// Milliseconds for each of the two tap sets, and a gain a tap that both share.
constexpr std::array<PatternTaps, SurroundReverb::kPatterns> kPatternTaps{{
    {19,
     {1.73f, 25.38f, 27.64f, 29.68f, 30.65f, 33.49f, 35.66f, 37.28f, 37.94f, 39.16f, 42.13f, 45.88f, 46.75f, 47.51f,
      48.75f, 49.15f, 49.53f, 55.23f, 55.75f},
     {1.73f, 25.08f, 26.89f, 30.05f, 31.01f, 32.75f, 36.02f, 38.04f, 37.77f, 39.89f, 42.85f, 46.12f, 47.51f, 47.28f,
      49.03f, 48.84f, 49.81f, 54.65f, 56.03f},
     {0.628f, 0.8142f, 0.5163f, 0.661f, 0.3544f, 0.3236f, 0.5083f, 0.575f, 0.3384f, 0.3004f, 0.294f, 0.2656f, 0.2997f,
      0.1244f, 0.1696f, 0.1044f, 0.219f, 0.572f, 0.4182f}},
    {19,
     {7.2f, 10.63f, 15.62f, 19.17f, 19.31f, 22.65f, 26.99f, 28.42f, 29.62f, 31.18f, 32.53f, 34.76f, 34.95f, 42.08f,
      43.54f, 48.99f, 51.01f, 56.09f, 53.46f},
     {7.2f, 10.34f, 15.93f, 18.9f, 19.85f, 22.4f, 26.87f, 28.42f, 29.64f, 30.29f, 32.53f, 34.96f, 35.45f, 42.11f,
      43.45f, 48.99f, 51.01f, 53.09f, 55.97f},
     {0.348f, 0.5042f, 0.3263f, 0.381f, 0.3044f, 0.2736f, 0.1983f, 0.255f, 0.2184f, 0.1804f, 0.174f, 0.1456f, 0.1797f,
      0.0844f, 0.0996f, 0.0644f, 0.0744f, 0.0572f, 0.0494f}},
    {13,
     {7.26f, 8.94f, 18.38f, 21.13f, 21.45f, 22.08f, 23.71f, 24.08f, 27.3f, 29.11f, 31.14f, 41.02f, 52.63f},
     {7.26f, 8.94f, 18.38f, 21.13f, 21.45f, 22.08f, 23.71f, 24.08f, 27.3f, 29.11f, 31.14f, 41.02f, 52.63f},
     {0.238f, 0.4442f, 0.1683f, 0.2763f, 0.071f, 0.1144f, 0.1936f, 0.155f, 0.1684f, 0.1304f, 0.114f, 0.0956f, 0.0797f}},
    {5,
     {32.56f, 54.6f, 77.07f, 94.68f, 105.56f},
     {32.6f, 55.67f, 67.49f, 102.18f, 126.19f},
     {0.661f, 0.3544f, 0.3236f, 0.5083f, 0.575f}},
}};

/// Where each parameter of a preset record lies; the record holds the output equaliser and not the early one.
struct PresetField {
    int offset;
    bool integer;
};
// The index is the parameter number. Reserved numbers keep an entry so that later ones stay
// aligned; SetParameter drops what is read for them.
constexpr std::array<PresetField, 32> kPresetFields{{
    {0x00, false}, {0x08, false}, {0x0C, false}, {0x78, true},  {0x1C, false}, {0x04, false}, {0x24, false},
    {0x20, false}, {0x10, false}, {0x14, false}, {0x18, false}, {0x7C, false}, {0x28, true},  {0x2C, false},
    {0x30, false}, {0x34, false}, {0x38, true},  {0x3C, false}, {0x40, false}, {0x44, false}, {0x48, true},
    {0x4C, false}, {0x50, false}, {0x54, false}, {0x58, true},  {0x5C, false}, {0x60, false}, {0x64, false},
    {0x58, true},  {0x6C, false}, {0x70, false}, {0x74, false},
}};

// 2 pi times 400 Hz; divided by the sample rate it is the angle per frame, 0.0524 at 48000 Hz.
constexpr float kReflectionShelfAngle = 2513.2742f;
constexpr float kReflectionShelfInverseQ = 1.414f;
constexpr float kReflectionShelfGain = 0.707f;

}  // namespace

// The last delay time is the longest, so it limits the size: at 48000 Hz it takes 10426 frames at
// size 30, and 30 * 12287 / 10426 allows about 35.4.
SurroundReverb::SurroundReverb(int sampleRate)
    : _sampleRate(static_cast<float>(sampleRate)),
      // The longest line must fit in its buffer.
      _largestSize(30.0f * static_cast<float>(kLineFrames - 1) /
                   (DefaultDelayLineTime[kLines - 1] * 0.001f * static_cast<float>(sampleRate))) {
    for (int id = 0; id < kParameterCount; ++id) {
        _faders[id] = DynamicValue(DefaultOf(id));
    }
    for (Channel& channel : _channels) {
        channel.early.assign(kEarlyFrames, 0.0f);
        for (int stage = 0; stage < 3; ++stage) {
            channel.diffuser[stage].assign(kDiffuserFrames[stage], 0.0f);
        }
        channel.network.assign(static_cast<std::size_t>(kLines) * kLineFrames, 0.0f);
    }
    // This shelf depends on the sample rate alone, so it is computed once and later updates of
    // _staging leave it alone.
    Filter::CalculateHighShelfParameter(_staging.reflectionShelf, kReflectionShelfAngle / _sampleRate,
                                        kReflectionShelfInverseQ, kReflectionShelfGain);
    UpdateParameters();
    UpdateEQParameters();
    _params.Publish(_staging);
}

void SurroundReverb::SetParameter(EFFECT_PARAMETER_TYPES parameter, float value, float seconds) {
    const int id = static_cast<int>(parameter);
    const Kind kind = KindOf(id);
    if (!std::isfinite(value) || kind == Kind::Unhandled || kind == Kind::Reserved) {
        return;
    }
    if (kind == Kind::Integer) {
        const int whole = static_cast<int>(std::clamp(value, -1e6f, 1e6f));
        if (id == Pattern) {
            // Only four patterns exist.
            _pattern = std::clamp(whole, 0, kPatterns - 1);
        } else {
            _spareInteger = whole;
        }
        return;
    }
    switch (id) {
        case Size:
            value = std::clamp(value, 1.0f, _largestSize);
            break;
        case PreDelay:
            // The fader holds frames, not milliseconds: 20 ms at 48000 Hz is stored as 960, and
            // GetParameter converts back. The upper limit keeps the read within the early line.
            value = std::clamp(value * 0.001f * _sampleRate, 0.0f, static_cast<float>(kLongestPreDelay));
            break;
        case ReverbTime:
            // Keeps the divisor in UpdateParameters away from zero.
            value = std::max(value, 10.0f);
            break;
        case HighDamping:
            value = std::min(value, 0.99f);
            break;
        default:
            break;
    }
    _faders[id].SetTarget(value, seconds);
}

ZohtStatus SurroundReverb::GetParameter(float& value, EFFECT_PARAMETER_TYPES parameter) const {
    const int id = static_cast<int>(parameter);
    switch (KindOf(id)) {
        case Kind::Unhandled:
            return ZOHT_REFUSED;
        case Kind::Reserved:
            value = 0.0f;
            return ZOHT_OK;
        case Kind::Integer:
            value = static_cast<float>(id == Pattern ? _pattern : _spareInteger);
            return ZOHT_OK;
        case Kind::Fader:
            break;
    }
    value = id == PreDelay ? Value(id) * 1000.0f / _sampleRate : Value(id);
    return ZOHT_OK;
}

void SurroundReverb::Update(float seconds) {
    // The pattern has no fader to report a change, so it is compared with the one last worked out.
    bool reverbMoved = _pattern != _staging.pattern;
    bool equaliserMoved = false;
    for (int id = 0; id < kParameterCount; ++id) {
        if (id == Spare || KindOf(id) != Kind::Fader) {
            continue;
        }
        if (_faders[id].Advance(seconds)) {
            (id < OutputBand ? reverbMoved : equaliserMoved) = true;
        }
    }
    if (reverbMoved) {
        UpdateParameters();
    }
    if (equaliserMoved) {
        UpdateEQParameters();
    }
    if (reverbMoved || equaliserMoved) {
        _params.Publish(_staging);
    }
}

ZohtStatus SurroundReverb::SetPresetCore(FileView preset, std::uint8_t /*format*/, float seconds) {
    if (!preset) {
        return ZOHT_REFUSED;
    }
    // SetParameter applies the same limits and unit conversion as for a direct call. The early
    // equaliser's numbers lie past the table's end and keep their values.
    for (int id = 0; id < static_cast<int>(kPresetFields.size()); ++id) {
        const PresetField field = kPresetFields[id];
        const float value = field.integer ? static_cast<float>(preset.Read<std::int32_t>(field.offset))
                                          : preset.Read<float>(field.offset);
        SetParameter(static_cast<EFFECT_PARAMETER_TYPES>(id), value, seconds);
    }
    UpdateParameters();
    UpdateEQParameters();
    _params.Publish(_staging);
    return ZOHT_OK;
}

void SurroundReverb::UpdateParameters() {
    PROCESS_PARAMS& p = _staging;
    p.wetGain = Value(WetGain);
    p.dryGain = Value(DryGain);
    p.earlyLevel = Value(EarlyLevel);
    p.lateLevel = Value(LateLevel);
    p.preDelay = std::clamp(static_cast<int>(Value(PreDelay)), 0, kLongestPreDelay);
    p.pattern = _pattern;

    const PatternTaps& taps = kPatternTaps[_pattern];
    // The sample loop runs over all 19 taps whatever the pattern, so unused slots need a zero
    // gain. The last pattern fills 5; without the reset the other 14 would keep the previous
    // pattern's taps.
    p.tapDelays = {};
    p.tapGains = {};
    for (int tap = 0; tap < taps.count; ++tap) {
        p.tapDelays[0][tap] = static_cast<int>(_sampleRate * 0.001f * taps.first[tap]);
        p.tapDelays[1][tap] = static_cast<int>(_sampleRate * 0.001f * taps.second[tap]);
        p.tapGains[tap] = taps.gains[tap];
    }

    const float size = Value(Size) * (1.0f / 30.0f);
    for (int line = 0; line < kLines; ++line) {
        const int delay = static_cast<int>(size * (DefaultDelayLineTime[line] * 0.001f * _sampleRate));
        // At size 20 and 48000 Hz the first line gets 3339 frames. The minimum of 1 matters twice:
        // the loop reads a line before writing the same frame, and the first delay is a divisor
        // below.
        p.lineDelays[line] = std::clamp(delay, 1, kLineFrames - 1);
    }
    const float inputGain = Value(InputGain);
    for (int line = 0; line < kLines; ++line) {
        p.inputGains[line] = std::pow(0.6f, static_cast<float>(p.lineDelays[line] / p.lineDelays[0])) * inputGain;
    }

    const float diffusion = Value(Diffusion);
    p.diffusion = {0.88f * diffusion, 0.85f * diffusion, 0.78f * diffusion};

    const float reverbTime = Value(ReverbTime);
    // The default damping of 0.1 gives an r of 0.94. With no damping r is 1, e and q are 0, and
    // neither the lines nor the tone correction filter anything.
    const float r = (1.0f - Value(HighDamping)) * 0.6f + 0.4f;
    const float e = 0.25f * std::log(10.0f) * (1.0f - 1.0f / (r * r));
    for (int line = 0; line < kLines; ++line) {
        // The power of ten a line loses per pass to fall by 60 dB within the reverb time: at size
        // 20 the first line lasts 69.6 ms, so with 500 ms f is -0.417. The 0.25 cancels the factor
        // of 4 that the unnormalised 16-point transform adds, leaving a loop gain of 0.38.
        const float f = -3.0f * size * DefaultDelayLineTime[line] / reverbTime;
        p.lineGains[line] = 0.25f * std::pow(10.0f, f);
        p.dampingA[line] = e * f;
        p.dampingB[line] = 1.0f - p.dampingA[line];
    }
    const float q = (1.0f - r) / (1.0f + r);
    // These add up to 1 too, but lift the highest frequencies by 1 / r, making up for what damping
    // takes from the late sum. With r at 0.94 they are 1.032 and -0.032.
    p.toneC0 = 1.0f / (1.0f - q);
    p.toneC1 = -q / (1.0f - q);
}

void SurroundReverb::UpdateEQParameters() {
    const auto angle = [this](int id) { return 2.0f * kPi * Value(id) / _sampleRate; };
    for (int band = 0; band < kBands; ++band) {
        // Band 2, for example, uses 21 to 23 for the output and 42 to 44 for the early path. The
        // output's end bands are pass filters, so their gain numbers have no effect.
        const int a = OutputBand + 4 * band;
        const int b = EarlyBand + 4 * band;
        Filter::PROCESS_PARAMS& output = _staging.outputEq[band];
        Filter::PROCESS_PARAMS& early = _staging.earlyEq[band];
        if (band == 0) {
            Filter::CalculateHighPassParameter(output, angle(a), Value(a + 1));
            Filter::CalculateLowShelfParameter(early, angle(b), Value(b + 1), Value(b + 2));
        } else if (band == kBands - 1) {
            Filter::CalculateLowPassParameter(output, angle(a), Value(a + 1));
            Filter::CalculateHighShelfParameter(early, angle(b), Value(b + 1), Value(b + 2));
        } else {
            Filter::CalculatePeakingParameter(output, angle(a), Value(a + 1), Value(a + 2));
            Filter::CalculatePeakingParameter(early, angle(b), Value(b + 1), Value(b + 2));
        }
    }
}

}  // namespace QARN::Sd::Driver
