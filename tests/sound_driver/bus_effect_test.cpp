/*
 * Checks the bus effects against numbers worked out by hand. The tests on single effects build one
 * alone, set its parameters, push interleaved stereo through it and measure what comes out: a
 * settled level, a lag read off a ramp, the amplitude of one frequency or a spectrum. The last
 * tests start the driver and reach the effects through bus slots or through a sound's own flanger
 * records. Effects differ in when a value acts: a filter's first values act at once, the
 * compressor's at its next Update, and a filter's change of type can fade over several updates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "sound_driver/driver_fixture.h"
#include "sound_driver/effects/compressor.h"
#include "sound_driver/effects/filter.h"
#include "sound_driver/effects/flanger.h"
#include "sound_driver/effects/fourier_analysis.h"
#include "sound_driver/effects/granular_pitch_shift.h"
#include "sound_driver/effects/hilbert_filter.h"
#include "sound_driver/files/bank_writer.h"
#include "sound_driver/mixer/audio.h"

namespace QARN::Sd::test {
namespace {

using Driver::EFFECT_PARAMETER_TYPES;
using Driver::Filter;
using Driver::Flanger;

// The rate for effects run on their own, 48 frames to a millisecond. The tests that play sounds
// through the driver use ZOHT_SAMPLE_RATE instead, so their frame counts differ.
constexpr int kRate = 48000;
constexpr double kPi = std::numbers::pi;

/// The level at which a sine of this frequency leaves the effect, once it has settled.
double Response(Driver::Effect& effect, double frequency) {
    // Half a second goes through, and just the second half is searched for the peak, so the
    // ringing of the start is not measured. The effect is not reset: a second call carries on from
    // the state the first one left.
    constexpr int kFrames = kRate / 2;
    std::vector<float> stereo(kFrames * 2);
    for (int frame = 0; frame < kFrames; ++frame) {
        stereo[frame * 2] = stereo[frame * 2 + 1] = static_cast<float>(std::sin(2.0 * kPi * frequency * frame / kRate));
    }
    ProcessAll(effect, stereo);
    double peak = 0.0;
    for (int frame = kFrames / 2; frame < kFrames; ++frame) {
        peak = std::max(peak, static_cast<double>(std::abs(stereo[frame * 2])));
        EXPECT_NEAR(stereo[frame * 2], stereo[frame * 2 + 1], 1e-6);
    }
    return peak;
}

// With the default of 0 seconds a value is set without a fade. That does not mean it is in use
// already: the compressor, for one, still waits for its next Update.
void Set(Driver::Effect& effect, EFFECT_PARAMETER_TYPES parameter, float value, float seconds = 0.0f) {
    effect.SetParameter(parameter, value, seconds);
}

float Get(const Driver::Effect& effect, EFFECT_PARAMETER_TYPES parameter) {
    // Not a number equals nothing, itself included, so a getter that answers ZOHT_OK without
    // writing the value fails the comparison that follows.
    float value = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(effect.GetParameter(value, parameter), ZOHT_OK);
    return value;
}

TEST(FilterEffect, EachTypeHasTheTextbookResponseAtItsCornerAndFarFromIt) {
    // Q 2 and gain 2: the shelves and the peak reach the square of the gain, and the shelves pass the gain itself at
    // their corner.
    struct Case {
        Filter::FilterType type;
        double low;     // at 20 Hz
        double corner;  // at 1 kHz
        double high;    // at 20 kHz
    };
    // At the corner the low-pass and the high-pass give Q itself, here 2, and the notch gives
    // nothing. The shelves reach 2 * 2 = 4 on their own side, and the peak reaches 4 in the
    // middle.
    const Case cases[] = {
        {Filter::FilterType::PassThrough, 1.0, 1.0, 1.0}, {Filter::FilterType::LowPass, 1.0, 2.0, 0.0},
        {Filter::FilterType::HighPass, 0.0, 2.0, 1.0},    {Filter::FilterType::BandPass, 0.0, 1.0, 0.0},
        {Filter::FilterType::Notch, 1.0, 0.0, 1.0},       {Filter::FilterType::LowShelf, 4.0, 2.0, 1.0},
        {Filter::FilterType::HighShelf, 1.0, 2.0, 4.0},   {Filter::FilterType::Peaking, 1.0, 4.0, 1.0},
        {Filter::FilterType::AllPass, 1.0, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const auto response = [&](double frequency) {
            Filter filter(kRate);
            Set(filter, EFFECT_PARAMETER_TYPES::FilterType, static_cast<float>(c.type));
            Set(filter, EFFECT_PARAMETER_TYPES::FilterFrequency, 1000.0f);
            Set(filter, EFFECT_PARAMETER_TYPES::FilterQ, 2.0f);
            Set(filter, EFFECT_PARAMETER_TYPES::FilterGain, 2.0f);
            return Response(filter, frequency);
        };
        // The poles sit a little inside the circle, which costs a few per cent at the very bottom.
        EXPECT_NEAR(response(20.0), c.low, 0.05 * std::max(1.0, c.low) + 0.01);
        // The tolerance grows with the expected level but does not shrink below that for 1: an
        // expected 4 allows 0.03 * 4 + 0.01 = 0.13, and an expected 0 still allows 0.04.
        EXPECT_NEAR(response(1000.0), c.corner, 0.03 * std::max(1.0, c.corner) + 0.01);
        EXPECT_NEAR(response(20000.0), c.high, 0.03 * std::max(1.0, c.high) + 0.01);
    }
}

TEST(FilterEffect, PassesEverythingUntilItsFirstCoefficientsAndReadsBackItsValues) {
    Filter filter(kRate);
    // The getters below report type 1 at 2000 Hz, yet 20 kHz passes at full level: the defaults
    // can be read before there are coefficients that apply them.
    EXPECT_NEAR(Response(filter, 20000.0), 1.0, 1e-6);
    EXPECT_EQ(Get(filter, EFFECT_PARAMETER_TYPES::FilterType), 1.0f);
    EXPECT_EQ(Get(filter, EFFECT_PARAMETER_TYPES::FilterFrequency), 2000.0f);
    EXPECT_NEAR(Get(filter, EFFECT_PARAMETER_TYPES::FilterQ), 0.7072f, 1e-4f);

    Set(filter, EFFECT_PARAMETER_TYPES::FilterQ, 2.0f);
    EXPECT_FLOAT_EQ(Get(filter, EFFECT_PARAMETER_TYPES::FilterQ), 2.0f);
    // A Q of 0 is stored as 1 and does not keep the 2 set before; the usual filter formulas divide
    // by Q.
    Set(filter, EFFECT_PARAMETER_TYPES::FilterQ, 0.0f);
    EXPECT_FLOAT_EQ(Get(filter, EFFECT_PARAMETER_TYPES::FilterQ), 1.0f);
    // Not a number leaves the value as it was.
    Set(filter, EFFECT_PARAMETER_TYPES::FilterFrequency, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Get(filter, EFFECT_PARAMETER_TYPES::FilterFrequency), 2000.0f);

    float untouched = 5.0f;
    EXPECT_LT(filter.GetParameter(untouched, EFFECT_PARAMETER_TYPES::FlangerDelay), 0);
    EXPECT_EQ(untouched, 5.0f);
    EXPECT_LT(filter.SetPresetCore({}, 0, 0.0f), 0);
}

TEST(FilterEffect, ATypeChangeOpensTheOldFilterAndThenClosesTheNewOne) {
    Filter filter(kRate);
    Set(filter, EFFECT_PARAMETER_TYPES::FilterFrequency, 1000.0f);
    // The two seconds are split in halves: one second to open the old type up to half the sample
    // rate, 24000 Hz, and one to bring the new type from 1 Hz to its target.
    Set(filter, EFFECT_PARAMETER_TYPES::FilterType, 2.0f, 2.0f);
    EXPECT_EQ(Get(filter, EFFECT_PARAMETER_TYPES::FilterType), 1.0f);

    // A value set while the change is under way is where the new type goes.
    filter.Update(0.5f);
    // The 0.5 seconds given here do not shorten the change: 3000 Hz is reached a full second after
    // the switch, not half a second.
    Set(filter, EFFECT_PARAMETER_TYPES::FilterFrequency, 3000.0f, 0.5f);
    filter.Update(0.5f);
    EXPECT_FLOAT_EQ(Get(filter, EFFECT_PARAMETER_TYPES::FilterFrequency), kRate / 2.0f);
    EXPECT_EQ(Get(filter, EFFECT_PARAMETER_TYPES::FilterType), 1.0f);

    // The switch is made by the update after the opening has ended, so one of zero length is
    // enough to see the new type at its starting point.
    filter.Update(0.0f);
    EXPECT_EQ(Get(filter, EFFECT_PARAMETER_TYPES::FilterType), 2.0f);
    EXPECT_FLOAT_EQ(Get(filter, EFFECT_PARAMETER_TYPES::FilterFrequency), 1.0f);
    filter.Update(0.5f);
    const float halfway = Get(filter, EFFECT_PARAMETER_TYPES::FilterFrequency);
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, 3000.0f);
    filter.Update(0.5f);
    EXPECT_FLOAT_EQ(Get(filter, EFFECT_PARAMETER_TYPES::FilterFrequency), 3000.0f);
    // A high-pass at 3 kHz with Q 0.7072 halves the power at its corner and stops 100 Hz.
    EXPECT_NEAR(Response(filter, 3000.0), std::sqrt(0.5), 0.02);
    // 100 Hz is a thirtieth of the corner, and a second-order high-pass falls with the square of
    // that: about 0.0011.
    EXPECT_LT(Response(filter, 100.0), 0.01);
}

TEST(FilterEffect, ATypeChangeWithNothingToFadeSwitchesAtTheNextUpdate) {
    Filter filter(kRate);
    Set(filter, EFFECT_PARAMETER_TYPES::FilterFrequency, 1000.0f);
    Set(filter, EFFECT_PARAMETER_TYPES::FilterType, 3.0f);
    filter.Update(0.01f);
    Set(filter, EFFECT_PARAMETER_TYPES::FilterType, 4.0f, 1.0f);
    EXPECT_EQ(Get(filter, EFFECT_PARAMETER_TYPES::FilterType), 3.0f);
    // The fade of one second is not used: a single update of 0.01 seconds is enough to put type 4,
    // a notch, in place.
    filter.Update(0.01f);
    EXPECT_EQ(Get(filter, EFFECT_PARAMETER_TYPES::FilterType), 4.0f);
    EXPECT_LT(Response(filter, 1000.0), 0.02);
}

TEST(FilterEffect, APresetSetsTypeFrequencyQAndGain) {
    const Filter::Preset preset{.filterType = 7, .frequency = 500.0f, .q = 4.0f, .gain = 0.5f};
    Filter::Preset copy = preset;
    Filter filter(kRate);
    ASSERT_EQ(filter.SetPresetCore(FileView(&copy, sizeof copy), 0, 0.0f), ZOHT_OK);
    EXPECT_EQ(Get(filter, EFFECT_PARAMETER_TYPES::FilterType), 7.0f);
    EXPECT_FLOAT_EQ(Get(filter, EFFECT_PARAMETER_TYPES::FilterQ), 4.0f);
    // A peak reaches the square of its gain, 0.5 * 0.5 = 0.25, and at ten times its centre
    // frequency it is back at 1.
    EXPECT_NEAR(Response(filter, 500.0), 0.25, 0.01);
    EXPECT_NEAR(Response(filter, 5000.0), 1.0, 0.02);
}

/// A ramp through a fully wet flanger gives back, at every frame, how far behind it reads.
std::vector<int> Lags(Flanger& flanger, int frames) {
    // Each frame carries its own number, so a value tells where it was read: 4520 coming out at
    // frame 5000 is a lag of 480. More frames than kLineFrames must be asked for, or the result is
    // empty and the callers' min_element has nothing to point at.
    std::vector<float> stereo(frames * 2);
    for (int frame = 0; frame < frames; ++frame) {
        stereo[frame * 2] = stereo[frame * 2 + 1] = static_cast<float>(frame);
    }
    ProcessAll(flanger, stereo);
    std::vector<int> lags;
    for (int frame = Flanger::kLineFrames; frame < frames; ++frame) {
        EXPECT_EQ(stereo[frame * 2], stereo[frame * 2 + 1]);
        lags.push_back(frame - static_cast<int>(stereo[frame * 2]));
    }
    return lags;
}

// Lags needs this: with some dry signal mixed in, the output would no longer be the number of one
// frame.
void MakeWet(Flanger& flanger) {
    Set(flanger, EFFECT_PARAMETER_TYPES::FlangerDryGain, 0.0f);
    Set(flanger, EFFECT_PARAMETER_TYPES::FlangerWetGain, 1.0f);
}

TEST(FlangerEffect, ByDefaultItPassesTheInputUnchanged) {
    Flanger flanger(kRate);
    EXPECT_NEAR(Response(flanger, 440.0), 1.0, 1e-6);
    EXPECT_EQ(Get(flanger, EFFECT_PARAMETER_TYPES::FlangerDryGain), 1.0f);
    EXPECT_EQ(Get(flanger, EFFECT_PARAMETER_TYPES::FlangerWetGain), 0.0f);
}

TEST(FlangerEffect, TheDelayIsInFramesAndAtMost1023) {
    // 30 ms would be 1440 frames, so the read stays at 1023; a negative delay is read at 1023 too.
    for (const auto& [milliseconds, frames] : {std::pair{10.0f, 480}, {30.0f, 1023}, {-5.0f, 1023}, {0.0f, 0}}) {
        SCOPED_TRACE(milliseconds);
        Flanger flanger(kRate);
        MakeWet(flanger);
        Set(flanger, EFFECT_PARAMETER_TYPES::FlangerDelay, milliseconds);
        // The getter answers in frames, not in the milliseconds that were set, and without the
        // limit: 30 ms reads back as 1440 and -5 ms as -240.
        EXPECT_FLOAT_EQ(Get(flanger, EFFECT_PARAMETER_TYPES::FlangerDelay), milliseconds * 48.0f);
        const std::vector<int> lags = Lags(flanger, 6000);
        EXPECT_EQ(*std::min_element(lags.begin(), lags.end()), frames);
        EXPECT_EQ(*std::max_element(lags.begin(), lags.end()), frames);
    }
}

TEST(FlangerEffect, TheSweepSwingsTheReadPositionByTheDepthAtTheRate) {
    Flanger flanger(kRate);
    MakeWet(flanger);
    Set(flanger, EFFECT_PARAMETER_TYPES::FlangerDelay, 10.0f);
    Set(flanger, EFFECT_PARAMETER_TYPES::FlangerDepth, 0.5f);
    Set(flanger, EFFECT_PARAMETER_TYPES::FlangerRate, 10.0f);
    const std::vector<int> lags = Lags(flanger, Flanger::kLineFrames + 4800);
    // 10 ms are 480 frames, and a depth of 0.5 swings half of that to either side: 480 - 240 = 240
    // and 480 + 240 = 720. The 4800 lags cover one whole turn, so both ends are met.
    EXPECT_NEAR(*std::min_element(lags.begin(), lags.end()), 240, 1);
    EXPECT_NEAR(*std::max_element(lags.begin(), lags.end()), 720, 1);
    // One turn of the oscillator at 10 Hz is 4800 frames: the lag a turn later is the same.
    Flanger again(kRate);
    MakeWet(again);
    Set(again, EFFECT_PARAMETER_TYPES::FlangerDelay, 10.0f);
    Set(again, EFFECT_PARAMETER_TYPES::FlangerDepth, 0.5f);
    Set(again, EFFECT_PARAMETER_TYPES::FlangerRate, 10.0f);
    const std::vector<int> longer = Lags(again, Flanger::kLineFrames + 9600);
    EXPECT_NEAR(longer[4800 + 100], longer[100], 2);
}

TEST(FlangerEffect, ParametersOutOfRangeNeverReadOutsideTheLine) {
    const float huge = std::numeric_limits<float>::max();
    for (const auto& [depth, rate] : {std::pair{100.0f, 3.0f}, {-100.0f, 1e9f}, {huge, -huge}, {1.0f, -7.0f}}) {
        SCOPED_TRACE(depth);
        Flanger flanger(kRate);
        MakeWet(flanger);
        Set(flanger, EFFECT_PARAMETER_TYPES::FlangerDelay, 20.0f);
        Set(flanger, EFFECT_PARAMETER_TYPES::FlangerDepth, depth);
        Set(flanger, EFFECT_PARAMETER_TYPES::FlangerRate, rate);
        Set(flanger, EFFECT_PARAMETER_TYPES::FlangerDepth, std::numeric_limits<float>::infinity());
        // The ramp does not repeat a value, so a frame older than the line holds would show as a
        // lag of kLineFrames or more, and one still to come as a negative lag.
        for (const int lag : Lags(flanger, 20000)) {
            ASSERT_GE(lag, 0);
            ASSERT_LT(lag, Flanger::kLineFrames);
        }
    }
}

/// The amplitude of one whole-hertz frequency in a second of one channel.
double AmplitudeAt(const std::vector<float>& stereo, int frequency) {
    // Correlates with a cosine and a sine, so the phase does not matter. Over exactly one second a
    // whole-hertz tone makes whole turns and other whole-hertz tones cancel out; a sine of
    // amplitude 1 sums to 24000, and 2 * 24000 / 48000 gives the 1 back. The left channel is read,
    // and the array must hold a full second.
    double re = 0.0;
    double im = 0.0;
    const int frames = kRate;
    for (int frame = 0; frame < frames; ++frame) {
        const double angle = 2.0 * kPi * frequency * frame / kRate;
        re += stereo[frame * 2] * std::cos(angle);
        im += stereo[frame * 2] * std::sin(angle);
    }
    return 2.0 * std::hypot(re, im) / frames;
}

TEST(FrequencyShifterEffect, WithNoShiftItDelaysByFourFrames) {
    Driver::HilbertFilter shifter(kRate);
    EXPECT_EQ(Get(shifter, EFFECT_PARAMETER_TYPES::HilbertFrequency), 1.0f);
    Set(shifter, EFFECT_PARAMETER_TYPES::HilbertFrequency, 0.0f);
    std::vector<float> stereo(64 * 2);
    for (int frame = 0; frame < 64; ++frame) {
        stereo[frame * 2] = static_cast<float>(frame + 1);
        stereo[frame * 2 + 1] = -static_cast<float>(frame + 1);
    }
    ProcessAll(shifter, stereo);
    for (int frame = 0; frame < 64; ++frame) {
        // Frame 4 gives the first input, 4 - 3 = 1; the four frames before it come out as silence.
        const float expected = frame < 4 ? 0.0f : static_cast<float>(frame - 3);
        EXPECT_EQ(stereo[frame * 2], expected) << frame;
        EXPECT_EQ(stereo[frame * 2 + 1], -expected) << frame;
    }
    EXPECT_TRUE(shifter.HasTail());
    EXPECT_EQ(shifter.SetPresetCore(FileView(stereo.data(), 4), 0, 0.0f), ZOHT_OK);
    EXPECT_EQ(Get(shifter, EFFECT_PARAMETER_TYPES::HilbertFrequency), 0.0f);
    EXPECT_LT(shifter.SetPresetCore({}, 0, 0.0f), 0);
}

TEST(FrequencyShifterEffect, ATonesShiftAndItsMirrorHaveTheLevelsOfTheShortTransformer) {
    struct Case {
        int tone;
        int shift;
    };
    for (const Case& c : {Case{12000, 1000}, Case{3000, 500}, Case{12000, -1000}}) {
        SCOPED_TRACE(c.tone);
        SCOPED_TRACE(c.shift);
        Driver::HilbertFilter shifter(kRate);
        Set(shifter, EFFECT_PARAMETER_TYPES::HilbertFrequency, static_cast<float>(c.shift));
        std::vector<float> stereo(kRate * 2);
        for (int frame = 0; frame < kRate; ++frame) {
            stereo[frame * 2] = stereo[frame * 2 + 1] =
                static_cast<float>(std::sin(2.0 * kPi * c.tone * frame / kRate));
        }
        ProcessAll(shifter, stereo);
        const double omega = 2.0 * kPi * c.tone / kRate;
        // g is the gain of a transformer with taps one and three frames from its centre; an ideal
        // one has 1 and leaves no mirror. At 12000 Hz omega is a quarter turn, so g = 4 / pi * (1
        // - 1/3) = 0.849, which puts 0.924 on the wanted side and 0.076 on the other.
        const double g = 4.0 / kPi * (std::sin(omega) + std::sin(3.0 * omega) / 3.0);
        EXPECT_NEAR(AmplitudeAt(stereo, c.tone + c.shift), (1.0 + g) / 2.0, 0.01);
        EXPECT_NEAR(AmplitudeAt(stereo, c.tone - c.shift), (1.0 - g) / 2.0, 0.01);
        EXPECT_LT(AmplitudeAt(stereo, c.tone), 0.01);
    }
}

TEST(FrequencyShifterEffect, ABadSampleOrAHugeShiftLeavesTheOutputFinite) {
    Driver::HilbertFilter shifter(kRate);
    Set(shifter, EFFECT_PARAMETER_TYPES::HilbertFrequency, std::numeric_limits<float>::max());
    std::vector<float> stereo(4096 * 2, 0.5f);
    stereo[10] = std::numeric_limits<float>::quiet_NaN();
    ProcessAll(shifter, stereo);
    // The bad sample is on the left in frame 5. By frame 32, which is index 64, it must have left
    // the effect's memory without sticking in its state.
    for (std::size_t index = 64; index < stereo.size(); ++index) {
        ASSERT_TRUE(std::isfinite(stereo[index])) << index;
    }
}

TEST(SpectrumEffect, ASineOnTheLeftShowsInItsBinOnTheLeftOnly) {
    Driver::FourierAnalysis analyser;
    std::vector<float> stereo(256 * 2);
    for (int frame = 0; frame < 256; ++frame) {
        // Five whole turns in 256 frames put the sine exactly in bin 5. Its power there is (256 /
        // 2) squared = 16384; the right channel stays at the zeros of the vector.
        stereo[frame * 2] = static_cast<float>(std::sin(2.0 * kPi * 5 * frame / 256));
    }
    const std::vector<float> input = stereo;
    analyser.Process({stereo.data(), 256, 2});
    EXPECT_EQ(stereo, input);
    std::vector<float> left(128, -1.0f);
    std::vector<float> right(128, -1.0f);
    ASSERT_EQ(analyser.GetAnalysisResult(left.data(), right.data()), ZOHT_OK);
    for (int bin = 0; bin < 128; ++bin) {
        EXPECT_NEAR(left[bin], bin == 5 ? 16384.0f : 0.0f, 0.5f) << bin;
        EXPECT_EQ(right[bin], 0.0f) << bin;
    }
}

TEST(SpectrumEffect, OnlyEveryMthBlockIsTransformedAndSizesArePowersOfTwo) {
    Driver::FourierAnalysis analyser;
    Set(analyser, EFFECT_PARAMETER_TYPES::FourierSize, 4096.0f);
    EXPECT_EQ(Get(analyser, EFFECT_PARAMETER_TYPES::FourierSize), 2048.0f);
    Set(analyser, EFFECT_PARAMETER_TYPES::FourierSize, 100.0f);
    Set(analyser, EFFECT_PARAMETER_TYPES::FourierSize, 1.0f);
    // 4096 was cut to 2048, while 100, no power of two, and 1, too small, are not taken: the last
    // good size stays.
    EXPECT_EQ(Get(analyser, EFFECT_PARAMETER_TYPES::FourierSize), 2048.0f);
    Set(analyser, EFFECT_PARAMETER_TYPES::FourierSize, 64.0f);
    Set(analyser, EFFECT_PARAMETER_TYPES::FourierInterval, 4.0f);

    std::vector<float> left(32);
    std::vector<float> right(32);
    for (int block = 1; block <= 8; ++block) {
        // Each block is constant at its own number, and a constant c shows as (64 c) squared in bin 0.
        std::vector<float> stereo(64 * 2, static_cast<float>(block));
        analyser.Process({stereo.data(), 64, 2});
        ASSERT_EQ(analyser.GetAnalysisResult(left.data(), right.data()), ZOHT_OK);
        // With an interval of 4 the spectrum stays at zero through block 3, then holds that of
        // block 4, (64 * 4) squared = 65536, until block 8 replaces it.
        const float shown = block < 4 ? 0.0f : block < 8 ? 4.0f : 8.0f;
        EXPECT_FLOAT_EQ(left[0], (64 * shown) * (64 * shown)) << block;
        EXPECT_FLOAT_EQ(right[0], left[0]) << block;
        EXPECT_EQ(left[1], 0.0f);
    }

    // A block begun at one size is dropped when the size changes: the first spectrum at the new size holds its own
    // frames only.
    Set(analyser, EFFECT_PARAMETER_TYPES::FourierInterval, 1.0f);
    std::vector<float> half(32 * 2, 1.0f);
    // This fills half of a 64-frame block, so 32 frames of ones are waiting when the size changes.
    analyser.Process({half.data(), 32, 2});
    Set(analyser, EFFECT_PARAMETER_TYPES::FourierSize, 32.0f);
    std::vector<float> whole(32 * 2, 3.0f);
    analyser.Process({whole.data(), 32, 2});
    ASSERT_EQ(analyser.GetAnalysisResult(left.data(), right.data()), ZOHT_OK);
    EXPECT_FLOAT_EQ(left[0], (32 * 3.0f) * (32 * 3.0f));
}

/// A second of a 1 kHz tone through a pitch shifter.
std::vector<float> Shifted(float ratio, float grainRate) {
    Driver::GranularPitchShift shifter(kRate);
    Set(shifter, EFFECT_PARAMETER_TYPES::GranularPitchRatio, ratio);
    Set(shifter, EFFECT_PARAMETER_TYPES::GranularGrainRate, grainRate);
    std::vector<float> stereo(kRate * 2);
    for (int frame = 0; frame < kRate; ++frame) {
        stereo[frame * 2] = stereo[frame * 2 + 1] = static_cast<float>(std::sin(2.0 * kPi * 1000.0 * frame / kRate));
    }
    ProcessAll(shifter, stereo);
    return stereo;
}

TEST(PitchShiftEffect, ARatioMovesTheToneByItAndARatioOf1ChangesNothing) {
    for (const float rate : {10.0f, 37.0f}) {
        const std::vector<float> same = Shifted(1.0f, rate);
        // 97 is one more than two periods of 48 frames, so successive checks move through each
        // phase of the tone. Comparing with the same frame of the input also shows that a ratio of
        // 1 adds no delay.
        for (int frame = 0; frame < kRate; frame += 97) {
            ASSERT_NEAR(same[frame * 2], std::sin(2.0 * kPi * 1000.0 * frame / kRate), 1e-4) << frame;
        }
    }
    const std::vector<float> down = Shifted(0.5f, 10.0f);
    EXPECT_GT(AmplitudeAt(down, 500), 0.6);
    EXPECT_LT(AmplitudeAt(down, 1000), 0.1);
    const std::vector<float> up = Shifted(2.0f, 10.0f);
    EXPECT_GT(AmplitudeAt(up, 2000), 0.6);
    EXPECT_LT(AmplitudeAt(up, 1000), 0.1);
}

TEST(PitchShiftEffect, LongGrainsAndARateOf0StayInsideTheLine) {
    for (const auto& [ratio, rate] : {std::pair{0.5f, 1.0f}, {8.0f, 10.0f}, {2.0f, 0.0f}, {0.1f, -5.0f}}) {
        SCOPED_TRACE(ratio);
        for (const float sample : Shifted(ratio, rate)) {
            ASSERT_TRUE(std::isfinite(sample));
            ASSERT_LE(std::abs(sample), 1.0f);
        }
    }
    Driver::GranularPitchShift shifter(kRate);
    EXPECT_TRUE(shifter.HasTail());
    const Driver::GranularPitchShift::Preset preset{.pitchRatio = 0.75f, .grainRate = 20.0f};
    Driver::GranularPitchShift::Preset copy = preset;
    ASSERT_EQ(shifter.SetPresetCore(FileView(&copy, sizeof copy), 0, 0.0f), ZOHT_OK);
    EXPECT_EQ(Get(shifter, EFFECT_PARAMETER_TYPES::GranularPitchRatio), 0.75f);
    EXPECT_EQ(Get(shifter, EFFECT_PARAMETER_TYPES::GranularGrainRate), 20.0f);
}

/// The last sample of the left channel after a second of a constant level, or of a full-scale sine.
float Compressed(Driver::Compressor& compressor, float level, bool sine = false) {
    std::vector<float> stereo(kRate * 2);
    for (int frame = 0; frame < kRate; ++frame) {
        const float value = sine ? static_cast<float>(std::sin(2.0 * kPi * 1000.0 * frame / kRate)) : level;
        stereo[frame * 2] = stereo[frame * 2 + 1] = value;
    }
    ProcessAll(compressor, stereo);
    // After a second a constant has settled, so its last left sample, at size() - 2, is the
    // answer. A sine's last sample could lie anywhere on the wave, so the peak over the second
    // half is taken instead; the level argument plays no part then.
    if (!sine) {
        return stereo[stereo.size() - 2];
    }
    float peak = 0.0f;
    for (std::size_t index = stereo.size() / 2; index < stereo.size(); ++index) {
        peak = std::max(peak, std::abs(stereo[index]));
    }
    return peak;
}

TEST(CompressorEffect, AboveTheThresholdTheLevelFollowsTheSlope) {
    struct Case {
        float thresholdDecibels;
        float slope;
        float level;
        bool sine;
        float expected;
    };
    // -6.0206 dB is 0.5, and above it the level becomes 0.5 + slope * (level - 0.5), so 1 becomes
    // 0.5 + 0.5 * 0.5 = 0.75. At 0.4 a slope of 0.5 would give 0.45, a boost, and the level is
    // left alone; a slope of 2 gives 0.3, and that is applied. -6 dB is 0.501.
    const Case cases[] = {
        {-6.0f, 1.0f, 0.9f, false, 0.9f},                     // a slope of 1 changes nothing
        {-6.0f, 0.0f, 1.0f, true, 0.501f},                    // a slope of 0 limits
        {-6.0206f, 0.5f, 1.0f, false, 0.75f},                 // halfway between the threshold and the level
        {-6.0206f, 0.5f, 0.4f, false, 0.4f},                  // below the threshold nothing happens
        {-6.0206f, 2.0f, 0.4f, false, 0.4f * (0.3f / 0.4f)},  // unless the slope is steeper than 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slope);
        Driver::Compressor compressor(kRate);
        Set(compressor, EFFECT_PARAMETER_TYPES::CompressorThreshold, c.thresholdDecibels);
        Set(compressor, EFFECT_PARAMETER_TYPES::CompressorSlope, c.slope);
        // The compressor takes new values over in Update; without it the run would still use the
        // default threshold and slope.
        compressor.Update(0.0f);
        EXPECT_NEAR(Compressed(compressor, c.level, c.sine), c.expected, 0.002f);
    }
}

TEST(CompressorEffect, ValuesTakeEffectAtTheNextUpdateAndReadBackInTheirUnits) {
    Driver::Compressor compressor(kRate);
    EXPECT_NEAR(Compressed(compressor, 1.0f), 0.501f, 0.001f);
    EXPECT_NEAR(Get(compressor, EFFECT_PARAMETER_TYPES::CompressorThreshold), -6.0f, 1e-4f);
    Set(compressor, EFFECT_PARAMETER_TYPES::CompressorAttack, 10.0f);
    Set(compressor, EFFECT_PARAMETER_TYPES::CompressorRelease, 10.0f);
    Set(compressor, EFFECT_PARAMETER_TYPES::CompressorOutputGain, 6.0f);
    EXPECT_EQ(compressor.AttackCoefficient(), 0.0f);
    compressor.Update(0.0f);
    // 10 ms are 480 frames. The attack coefficient is exp(-2 / 480) = 0.99584 and the release
    // coefficient exp(-1 / 480) = 0.99792, so for the same time the attack moves twice as fast.
    EXPECT_NEAR(compressor.AttackCoefficient(), 0.99584f, 1e-5f);
    EXPECT_NEAR(compressor.ReleaseCoefficient(), 0.99792f, 1e-5f);
    EXPECT_NEAR(Get(compressor, EFFECT_PARAMETER_TYPES::CompressorAttack), 10.0f, 1e-4f);
    EXPECT_NEAR(Get(compressor, EFFECT_PARAMETER_TYPES::CompressorOutputGain), 6.0f, 1e-4f);
    EXPECT_EQ(Get(compressor, EFFECT_PARAMETER_TYPES::CompressorSideChainBus), -1.0f);
    float untouched = 3.0f;
    EXPECT_LT(compressor.GetParameter(untouched, EFFECT_PARAMETER_TYPES::FilterQ), 0);
    EXPECT_EQ(untouched, 3.0f);
    EXPECT_LT(compressor.SetPresetCore({}, 0, 0.0f), 0);
}

using BusEffectTest = SteppedDriver;

TEST_F(BusEffectTest, ACompressorsDetectorCanListenToASideChainInput) {
    ConfigContents config = MinimalConfig();
    config.buses[0].effects = {EFFECT_TYPES::SideChainInput, EFFECT_TYPES::Compressor, EFFECT_TYPES::Filter};
    Start(config);
    auto* side = static_cast<Driver::SideChainInput*>(Driver::Audio::GetBusEffect(0, 0));
    auto* compressor = static_cast<Driver::Compressor*>(Driver::Audio::GetBusEffect(0, 1));
    ASSERT_EQ(side->GetEffectType(), EFFECT_TYPES::SideChainInput);
    ASSERT_EQ(compressor->GetEffectType(), EFFECT_TYPES::Compressor);
    side->SetParameter(EFFECT_PARAMETER_TYPES::SideChainGain, 2.0f, 0.0f);
    side->Update(0.0f);
    float offset = 0.0f;
    EXPECT_LT(side->GetParameter(offset, EFFECT_PARAMETER_TYPES::SideChainOffset), 0);

    // Works the two effects by hand in slot order: the side chain input has to take in the block
    // first, since the compressor then listens to what it kept.
    const auto pass = [&] {
        std::vector<float> block(ZOHT_BLOCK_FRAMES * 2, 0.4f);
        side->Process({block.data(), ZOHT_BLOCK_FRAMES, 2});
        EXPECT_EQ(block[0], 0.4f);
        compressor->Process({block.data(), ZOHT_BLOCK_FRAMES, 2});
        return block.back();
    };
    // On its own input the compressor leaves a level below its threshold alone.
    EXPECT_FLOAT_EQ(pass(), 0.4f);
    // A slot that holds another kind of effect is no side chain.
    compressor->SetParameter(EFFECT_PARAMETER_TYPES::CompressorSideChainBus, 0.0f, 0.0f);
    compressor->SetParameter(EFFECT_PARAMETER_TYPES::CompressorSideChainSlot, 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(pass(), 0.4f);
    // Through a side chain twice as loud it hears 0.8, and brings that down to the threshold.
    compressor->SetParameter(EFFECT_PARAMETER_TYPES::CompressorSideChainSlot, 0.0f, 0.0f);
    // 0.8 has to come down to 0.501, a gain of 0.626, and that gain is applied to the compressor's
    // own 0.4, giving about 0.25. The side chain's bus and slot act without an Update.
    EXPECT_NEAR(pass(), 0.4f * 0.501f / 0.8f, 0.001f);
    EXPECT_EQ(Get(*compressor, EFFECT_PARAMETER_TYPES::CompressorSideChainBus), 0.0f);
}

TEST_F(BusEffectTest, ABusSlotRunsTheFilterAndTheFlangerItsConfigurationNames) {
    ConfigContents config = MinimalConfig();
    config.buses[0].effects = {EFFECT_TYPES::Filter, EFFECT_TYPES::Flanger};
    Start(config);
    ZohtHandle filter = 0;
    ZohtHandle flanger = 0;
    ASSERT_EQ(zohtGetBusEffectHandle(0, &filter, 0), ZOHT_OK);
    ASSERT_EQ(zohtGetBusEffectHandle(0, &flanger, 1), ZOHT_OK);
    float value = 0.0f;
    ASSERT_EQ(zohtEffectGetParameter(flanger, &value, 0x503), ZOHT_OK);
    EXPECT_EQ(value, 1.0f);

    const MaterialLoop loop{.start = 0, .end = 3199};
    const ZohtHandle sound = Play(CreateBank(MaterialBank(PackPcm(Tone(1000.0, 3200), 1, ZOHT_SAMPLE_RATE, loop))));
    ASSERT_NE(sound, 0u);
    zohtSoundSetPanning(sound, -0.5f, 0.0f);
    const auto peak = [](const std::vector<std::int16_t>& mix) {
        int loudest = 0;
        // Starts halfway through the mix to skip the settling, at an even index, so that steps of
        // ZOHT_CHANNELS stay on the left.
        for (std::size_t index = mix.size() / 2; index < mix.size(); index += ZOHT_CHANNELS) {
            loudest = std::max(loudest, std::abs(static_cast<int>(mix[index])));
        }
        return loudest;
    };
    const int open = peak(Run(8));
    EXPECT_GT(open, 16000);

    // A notch on the tone silences it, once the slot is no longer bypassed.
    zohtEffectSetParameter(filter, 0x203, 4.0f, 0.0f);
    zohtEffectSetParameter(filter, 0x200, 1000.0f, 0.0f);
    zohtEffectSetParameter(filter, 0x201, 4.0f, 0.0f);
    // The notch is already set, but the slot starts bypassed, so the level must not have moved.
    EXPECT_NEAR(peak(Run(8)), open, 2);
    zohtEffectSetBypass(filter, false);
    EXPECT_LT(peak(Run(16)), 200);
    // The notch goes out again, or the silence below could not be credited to the flanger.
    zohtEffectSetBypass(filter, true);

    // A flanger as wet as it is dry, delayed by half a period of the tone, cancels it too.
    zohtEffectSetParameter(flanger, 0x500, 0.5f, 0.0f);
    zohtEffectSetParameter(flanger, 0x504, 1.0f, 0.0f);
    zohtEffectSetBypass(flanger, false);
    EXPECT_LT(peak(Run(8)), 200);
}

TEST_F(BusEffectTest, ASoundsFlangersGoOnEachOfItsVoices) {
    const MaterialLoop loop{.start = 0, .end = 3199};
    const auto bank = [&](std::vector<std::array<float, 5>> flangers) {
        BankContents contents =
            SimpleBank("test", 1, kEffects, 64, PackPcm(Tone(1000.0, 3200), 1, ZOHT_SAMPLE_RATE, loop));
        // Five floats make a flanger: delay in milliseconds, depth, rate, dry gain and wet gain.
        contents.sounds[0].flangers = std::move(flangers);
        return WriteBank(contents);
    };
    const auto level = [](const std::vector<std::int16_t>& mix) {
        int loudest = 0;
        for (std::size_t index = mix.size() / 2; index < mix.size(); ++index) {
            loudest = std::max(loudest, std::abs(static_cast<int>(mix[index])));
        }
        return loudest;
    };
    // A centred sound reaches each side at the square root of one half: 16384 * 0.7071 = 11585.
    const int plain = static_cast<int>(16384 * std::sqrt(0.5));
    const ZohtHandle dry = Play(CreateBank(bank({})));
    EXPECT_NEAR(level(Run(8)), plain, 0.02 * plain);
    // The stopped sound needs passes to leave the mix, or its rest would be measured together with
    // the next one.
    zohtSoundStop(dry, 0.0f);
    Run(2);

    // Half a period of the tone is 16 frames, or half a millisecond: as much wet as dry cancels it.
    const ZohtHandle cancelled = Play(CreateBank(bank({{0.5f, 0.0f, 0.0f, 1.0f, 1.0f}})));
    EXPECT_LT(level(Run(8)), 200);
    zohtSoundStop(cancelled, 0.0f);
    Run(2);

    // A whole period later the copy doubles it, and a record with two flangers runs both.
    Play(CreateBank(bank({{1.0f, 0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.25f, 0.0f}})));
    // In step, dry and wet add up to 2; the second flanger passes a quarter of that and adds no
    // wet signal, so 2 * 0.25 = 0.5 of the plain level remains. Either flanger alone would give 2
    // or 0.25.
    EXPECT_NEAR(level(Run(8)), plain / 2, 0.02 * plain);
}

}  // namespace
}  // namespace QARN::Sd::test
