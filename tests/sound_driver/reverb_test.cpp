/*
 * Feeds impulses, noise and steady tones through three reverbs and compares arrival frames, levels
 * and decay with values worked out from their delays and gains. The first tests run a reverb
 * directly on interleaved stereo buffers; others start the stepped driver to reach a reverb
 * through a bus and its external parameters. The reverbs differ in when a change counts: the
 * surround reverb takes new values at Update, while the Orrin reverb takes them, and runs its
 * fades, while it processes audio. Frame numbers written as constants assume a rate of 32 kHz.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "sound_driver/control/environment.h"
#include "sound_driver/driver_fixture.h"
#include "sound_driver/effects/build_reverb.h"
#include "sound_driver/effects/orrin_reverb.h"
#include "sound_driver/effects/surround_reverb.h"
#include "sound_driver/files/bank_writer.h"
#include "sound_driver/mixer/audio.h"

namespace QARN::Sd::test {
namespace {

using Driver::BuildReverb;
using Driver::EFFECT_PARAMETER_TYPES;
using Driver::OrrinReverb;
using Driver::SurroundReverb;
using P = EFFECT_PARAMETER_TYPES;

constexpr int kRate = ZOHT_SAMPLE_RATE;
constexpr double kPi = std::numbers::pi;

/// A unit impulse on the left channel at frame 0, then silence.
std::vector<float> LeftImpulse(int frames) {
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2, 0.0f);
    stereo[0] = 1.0f;
    return stereo;
}

// The fixed seed makes repeated runs of one build alike. The standard leaves the distribution's
// algorithm open, so the values can differ between standard libraries; compare output with the
// generated input, not with stored samples.
std::vector<float> Noise(int frames, unsigned seed = 7) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    for (float& value : stereo) {
        value = sample(random);
    }
    return stereo;
}

// Looks for an exact non-zero, so even a tiny residue ahead of the reflection counts as sound. A
// silent channel gives -1.
int FirstSound(const std::vector<float>& stereo, int channel) {
    for (std::size_t frame = 0; frame < stereo.size() / 2; ++frame) {
        if (stereo[frame * 2 + channel] != 0.0f) {
            return static_cast<int>(frame);
        }
    }
    return -1;
}

/// The energy of both channels between two times, in decibels.
double LevelDb(const std::vector<float>& stereo, double fromSeconds, double toSeconds) {
    double energy = 0.0;
    // Whole frames are counted before doubling, so the window starts on a left sample. The energy
    // is a sum, not a mean: only windows of equal length compare, and they must end inside the
    // buffer. A silent window gives minus infinity.
    for (auto index = static_cast<std::size_t>(fromSeconds * kRate) * 2;
         index < static_cast<std::size_t>(toSeconds * kRate) * 2; ++index) {
        energy += static_cast<double>(stereo[index]) * stereo[index];
    }
    return 10.0 * std::log10(energy);
}

float Get(const Driver::Effect& effect, EFFECT_PARAMETER_TYPES parameter) {
    // Starting from NaN makes a comparison fail if the call reports success without writing a
    // value.
    float value = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(effect.GetParameter(value, parameter), ZOHT_OK);
    return value;
}

bool AllFinite(const std::vector<float>& stereo) {
    return std::ranges::all_of(stereo, [](float value) { return std::isfinite(value); });
}

// ---- The surround reverb.

/// Only the early reflections, dry signal off.
void EarlyOnly(SurroundReverb& reverb) {
    reverb.SetParameter(P::SurroundDryGain, 0.0f, 0.0f);
    reverb.SetParameter(P::SurroundLateLevel, 0.0f, 0.0f);
    reverb.SetParameter(P::SurroundEarlyLevel, 1.0f, 0.0f);
    reverb.Update(0.0f);
}

// The exact comparison at the end is strict on purpose: the lines still hold the tail of the first
// pass, and with a wet gain of 0 none of it may reach the output.
TEST(SurroundReverbEffect, ChangesWaitForTheNextUpdateAndWithoutWetGainTheInputPasses) {
    SurroundReverb reverb(kRate);
    reverb.SetParameter(P::SurroundWetGain, 0.0f, 0.0f);
    reverb.SetParameter(P::SurroundDryGain, 1.0f, 0.0f);
    const std::vector<float> noise = Noise(kRate / 4);
    std::vector<float> before = noise;
    ProcessAll(reverb, before);
    // Still the defaults: all wet, nothing dry.
    EXPECT_NE(before[2], noise[2]);
    reverb.Update(0.0f);
    std::vector<float> after = noise;
    ProcessAll(reverb, after);
    EXPECT_EQ(after, noise);
}

// Delays are cut to whole frames: 1.73 ms * 32 is 55.36, so 55. Only the left side gets input, so
// what the right side plays at frame 56 is cross-feed alone, with 0.125 * 0.7071 = 0.0884 of the
// left sample.
TEST(SurroundReverbEffect, TheFirstReflectionArrivesAfterItsTapAndCrossesToTheOtherSideAFrameLater) {
    SurroundReverb reverb(kRate);
    EarlyOnly(reverb);
    std::vector<float> response = LeftImpulse(kRate / 10);
    ProcessAll(reverb, response);
    // Pattern 0's first tap lies 1.73 ms back: 55 frames at 32 kHz, gain 0.628.
    const int left = FirstSound(response, 0);
    EXPECT_EQ(left, 55);
    EXPECT_EQ(FirstSound(response, 1), 56);
    // Both sides pass the same equalisers, so their first samples keep the ratio of the cross-feed.
    EXPECT_NEAR(response[56 * 2 + 1] / response[55 * 2], 0.125 * 0.7071, 1e-5);

    // With no diffusion the diffuser is a plain delay of 367 + 512 + 1179 frames, and its output enters at the late
    // level through the same equalisers, an eighth as loud.
    SurroundReverb diffused(kRate);
    // An early level of 0 removes the reflections from the output, but the tap still feeds the
    // diffuser. The late sound therefore starts at the tap's 55 frames plus 2058, which is frame
    // 2113 and inside the 3200 frames rendered.
    diffused.SetParameter(P::SurroundDryGain, 0.0f, 0.0f);
    diffused.SetParameter(P::SurroundEarlyLevel, 0.0f, 0.0f);
    diffused.Update(0.0f);
    std::vector<float> late = LeftImpulse(kRate / 10);
    ProcessAll(diffused, late);
    EXPECT_EQ(FirstSound(late, 0), 55 + 2058);
    EXPECT_NEAR(late[(55 + 2058) * 2] / response[55 * 2], 0.125, 1e-5);
}

// Sixty decibels over the reverb time means 0.8 * 60 = 48 between windows that lie 0.8 reverb
// times apart. At 1000 ms the later window ends at 1.65 s, so the two seconds rendered are enough.
TEST(SurroundReverbEffect, TheTailFallsBySixtyDecibelsOverTheReverbTime) {
    for (const float reverbTime : {500.0f, 1000.0f}) {
        SurroundReverb reverb(kRate);
        reverb.SetParameter(P::SurroundReverbTime, reverbTime, 0.0f);
        reverb.Update(0.0f);
        std::vector<float> response = LeftImpulse(kRate * 2);
        ProcessAll(reverb, response);
        const double seconds = reverbTime * 0.001;
        // Over eight tenths of the reverb time: 48 dB. (With diffusion the last all-pass, 0.78 every 1179 frames,
        // would ring on at about 59 dB a second, whatever the reverb time.)
        const double fall =
            LevelDb(response, 0.8 * seconds, 0.85 * seconds) - LevelDb(response, 1.6 * seconds, 1.65 * seconds);
        EXPECT_NEAR(fall, 48.0, 4.0) << reverbTime;
    }
}

TEST(SurroundReverbEffect, ValuesOutOfRangeAreLimitedAndNeverReadOutsideALine) {
    SurroundReverb reverb(kRate);
    reverb.SetParameter(P::SurroundPreDelay, 1000.0f, 0.0f);
    // The limit is counted in frames: 23999 of them are 749.97 ms at 32 kHz, so the value read
    // back is not a round number.
    EXPECT_NEAR(Get(reverb, P::SurroundPreDelay), 23999.0f * 1000.0f / kRate, 1e-3f);
    reverb.SetParameter(P::SurroundPattern, 99.0f, 0.0f);
    EXPECT_EQ(Get(reverb, P::SurroundPattern), 3.0f);
    reverb.SetParameter(P::SurroundReverbTime, 1.0f, 0.0f);
    EXPECT_EQ(Get(reverb, P::SurroundReverbTime), 10.0f);
    reverb.SetParameter(P::SurroundHighDamping, 5.0f, 0.0f);
    EXPECT_EQ(Get(reverb, P::SurroundHighDamping), 0.99f);
    // The longest line, 217.21 ms at size 30, must fit in 12288 frames.
    reverb.SetParameter(P::SurroundSize, 1e9f, 0.0f);
    // One frame is 0.21721 * 32000 / 30 = 231.7 times smaller than a unit of size, so the size may
    // not go above about 53.
    EXPECT_LE(Get(reverb, P::SurroundSize) / 30.0f * 0.21721f * kRate, 12287.0f);
    reverb.Update(0.0f);
    std::vector<float> noise = Noise(kRate);
    ProcessAll(reverb, noise);
    EXPECT_TRUE(AllFinite(noise));

    reverb.SetParameter(P::SurroundPreDelay, -50.0f, 0.0f);
    reverb.SetParameter(P::SurroundSize, -3.0f, 0.0f);
    reverb.SetParameter(P::SurroundPattern, -2.0f, 0.0f);
    reverb.SetParameter(P::SurroundDryGain, std::numeric_limits<float>::infinity(), 0.0f);
    EXPECT_EQ(Get(reverb, P::SurroundPreDelay), 0.0f);
    EXPECT_EQ(Get(reverb, P::SurroundSize), 1.0f);
    EXPECT_EQ(Get(reverb, P::SurroundPattern), 0.0f);
    EXPECT_EQ(Get(reverb, P::SurroundDryGain), 0.0f);
    reverb.Update(0.0f);
    // The input is now the output of the previous run, and the lines still hold its tail, so the
    // change of size and pre-delay is tried on a reverb that is sounding.
    ProcessAll(reverb, noise);
    EXPECT_TRUE(AllFinite(noise));

    // Reserved numbers read 0; numbers between the bands are not the reverb's.
    float value = 5.0f;
    EXPECT_EQ(reverb.GetParameter(value, static_cast<P>(12)), ZOHT_OK);
    EXPECT_EQ(value, 0.0f);
    // Set again so that the last check shows that a refused number leaves the caller's variable
    // alone.
    value = 5.0f;
    EXPECT_LT(reverb.GetParameter(value, static_cast<P>(33)), 0);
    EXPECT_LT(reverb.GetParameter(value, P::BuildSize), 0);
    EXPECT_EQ(value, 5.0f);
}

TEST(SurroundReverbEffect, APresetRecordSetsEachParameterFromItsOwnOffset) {
    // Each float field holds its offset plus a half, and each integer field its offset divided by 0x40.
    std::vector<std::uint8_t> record(128);
    // Copies as many bytes as the argument's type has, so the float fields need a float and the
    // pattern an explicit 32-bit integer.
    const auto put = [&](int offset, auto value) { std::memcpy(record.data() + offset, &value, sizeof(value)); };
    struct Field {
        int offset;
        int id;
    };
    // The ids do not follow the offsets: 0x04 belongs to id 5 and 0x08 to id 1. Neighbouring
    // fields differ by at least 4, far above the tolerance of 0.05, so a swapped pair shows.
    const Field floats[] = {{0x00, 0},  {0x04, 5},  {0x08, 1},  {0x0C, 2},  {0x10, 8},  {0x14, 9},  {0x18, 10},
                            {0x1C, 4},  {0x20, 7},  {0x24, 6},  {0x2C, 13}, {0x30, 14}, {0x34, 15}, {0x3C, 17},
                            {0x40, 18}, {0x44, 19}, {0x4C, 21}, {0x50, 22}, {0x54, 23}, {0x5C, 25}, {0x60, 26},
                            {0x64, 27}, {0x6C, 29}, {0x70, 30}, {0x74, 31}, {0x7C, 11}};
    for (const Field field : floats) {
        put(field.offset, static_cast<float>(field.offset) + 0.5f);
    }
    put(0x78, std::int32_t{2});
    SurroundReverb reverb(kRate);
    ASSERT_EQ(reverb.SetPresetCore({record.data(), record.size()}, 0, 0.0f), ZOHT_OK);
    for (const Field field : floats) {
        float expected = static_cast<float>(field.offset) + 0.5f;
        // Id 6 is a delay kept in whole frames, so both sides are rounded down before comparing;
        // one frame is 0.03125 ms, which the tolerance covers. Id 9 is given 20.5 and comes back
        // at its limit of 0.99.
        if (field.id == 6) {
            expected = std::floor(expected * 0.001f * kRate) * 1000.0f / kRate;
        } else if (field.id == 9) {
            expected = 0.99f;
        }
        float value = Get(reverb, static_cast<P>(field.id));
        if (field.id == 6) {
            value = std::floor(value * 0.001f * kRate) * 1000.0f / kRate;
        }
        EXPECT_NEAR(value, expected, 0.05f) << "id " << field.id;
    }
    EXPECT_EQ(Get(reverb, P::SurroundPattern), 2.0f);
    // The early equaliser is not part of the record.
    EXPECT_EQ(Get(reverb, P::SurroundEarlyBand), 40.0f);
    EXPECT_LT(reverb.SetPresetCore({}, 0, 0.0f), 0);
}

// The gains are applied to the input array in place, so the caller's values are changed, and the
// transform then reads them. It is not normalised: a single 0.5 gives 0.5 or -0.5 in each row. Row
// 1 shares one bit with column 3 and is negative; row 3 shares two and is positive.
TEST(SurroundReverbEffect, TheHadamardStepScalesByTheLineGainsAndTransforms) {
    std::array<float, 16> values{};
    std::array<float, 16> gains{};
    values[3] = 1.0f;
    gains.fill(0.5f);
    std::array<float, 16> out{};
    SurroundReverb::MultiplyHadamardMatrix(values.data(), out.data(), gains.data());
    EXPECT_EQ(values[3], 0.5f);
    for (int row = 0; row < 16; ++row) {
        // Row r, column 3 of Sylvester's matrix: the sign of the bits that r shares with 3.
        const float sign = (std::popcount(static_cast<unsigned>(row) & 3u) % 2 == 0) ? 1.0f : -1.0f;
        EXPECT_EQ(out[row], 0.5f * sign) << row;
    }
}

// ---- The room reverb of eight lines.

/// Plain input, all wet, reflections at full level.
void OpenRoom(OrrinReverb& reverb) {
    // No Update is needed after these calls, as this reverb picks its values up while processing.
    reverb.SetParameter(P::OrrinShelfGain, 0.0f, 0.0f);
    reverb.SetParameter(P::OrrinBalance, 0.0f, 0.0f);
    reverb.SetParameter(P::OrrinEarlyLevel, 1.0f, 0.0f);
}

// The echo comes to 0.72 * 0.309 / 2.828 = 0.0787, positive on the left and negative on the right.
// The right side stays silent until then, because the first early tap reaches only the left.
TEST(OrrinReverbEffect, TheFirstReflectionAndTheNetworksFirstEchoArriveWhereThePartsPutThem) {
    OrrinReverb reverb(kRate);
    OpenRoom(reverb);
    std::vector<float> response = LeftImpulse(kRate / 10);
    ProcessAll(reverb, response);
    // Pattern 0 starts at 7.26 ms with gain 0.238: frame 232. The pre-delay of 7.4 ms feeds the network at frame
    // 236 with cos(0.4 pi) of the input; its all-passes pass 0.6 of the feed of 0.3 at once, and lines 1 and 2 of
    // the Hadamard mix reach the two sides as their sum and difference.
    EXPECT_EQ(FirstSound(response, 0), 232);
    EXPECT_FLOAT_EQ(response[232 * 2], 0.238f);
    EXPECT_EQ(response[232 * 2 + 1], 0.0f);
    const double echo = 4.0 * 0.6 * 0.3 * std::cos(0.4 * kPi) / std::sqrt(8.0);
    EXPECT_NEAR(response[236 * 2], echo, 1e-6);
    EXPECT_NEAR(response[236 * 2 + 1], -echo, 1e-6);
    EXPECT_EQ(FirstSound(response, 1), 236);
}

TEST(OrrinReverbEffect, ABalanceOf1PassesTheInputAndTheTailFollowsTheReverbTime) {
    OrrinReverb dry(kRate);
    dry.SetParameter(P::OrrinBalance, 1.0f, 0.0f);
    const std::vector<float> noise = Noise(kRate / 4);
    std::vector<float> passed = noise;
    ProcessAll(dry, passed);
    for (std::size_t index = 0; index < noise.size(); ++index) {
        // The wet share follows cos(balance * pi / 2), which need not be exactly 0 in floating
        // point at a balance of 1, hence a small tolerance instead of equality.
        ASSERT_NEAR(passed[index], noise[index], 1e-6f) << index;
    }

    for (const float reverbTime : {1000.0f, 2000.0f}) {
        OrrinReverb reverb(kRate);
        OpenRoom(reverb);
        reverb.SetParameter(P::OrrinReverbTime, reverbTime, 0.0f);
        reverb.SetParameter(P::OrrinDamping, 0.0f, 0.0f);
        std::vector<float> response = LeftImpulse(kRate * 3);
        ProcessAll(reverb, response);
        const double seconds = reverbTime * 0.001;
        // The windows lie 0.4 reverb times apart, so the fall is 0.4 * 60 = 24 dB. Damping is 0
        // above so that high frequencies do not die away faster than the reverb time says.
        const double fall =
            LevelDb(response, 0.3 * seconds, 0.4 * seconds) - LevelDb(response, 0.7 * seconds, 0.8 * seconds);
        EXPECT_NEAR(fall, 24.0, 4.0) << reverbTime;
    }
}

TEST(OrrinReverbEffect, FadesRunInRenderedTimeAndValuesAreLimited) {
    OrrinReverb reverb(kRate);
    // The last argument is the fade time in seconds. Halfway from the default of 0.5 to 1 is 0.75,
    // and only the rendered frames can have moved it there.
    reverb.SetParameter(P::OrrinBalance, 1.0f, 1.0f);
    // Half a second of audio, and no update pass at all.
    std::vector<float> block = Noise(kRate / 2);
    ProcessAll(reverb, block);
    EXPECT_NEAR(Get(reverb, P::OrrinBalance), 0.75f, 0.01f);

    reverb.SetParameter(P::OrrinPreDelay, 500.0f, 0.0f);
    reverb.SetParameter(P::OrrinShelfGain, -60.0f, 0.0f);
    reverb.SetParameter(P::OrrinDamping, 3.0f, 0.0f);
    EXPECT_EQ(Get(reverb, P::OrrinPreDelay), 200.0f);
    EXPECT_EQ(Get(reverb, P::OrrinShelfGain), -48.0f);
    // The upper limit of the damping is 0, so a positive value reads back as 0.
    EXPECT_EQ(Get(reverb, P::OrrinDamping), 0.0f);
    ProcessAll(reverb, block);
    EXPECT_TRUE(AllFinite(block));

    reverb.ResetParameters(0.0f);
    EXPECT_EQ(Get(reverb, P::OrrinPreDelay), 7.4f);
    float value = 2.0f;
    EXPECT_LT(reverb.GetParameter(value, P::SurroundWetGain), 0);
    // An empty preset is accepted here, unlike in the other two reverbs.
    EXPECT_EQ(reverb.SetPresetCore({}, 0, 0.0f), ZOHT_OK);
}

using OrrinRoomTest = SteppedDriver;

// The three values are read by Update and show up in the parameters once a block is processed, so
// the test runs a silent block before reading. It then sets the balance to 0, yet the expected tap
// keeps the factor cos(0.86 * pi / 2) = 0.218: the room's balance wins over the reverb's own.
// Frame 1041 is 32.56 ms * 32, cut down.
TEST_F(OrrinRoomTest, TheGamesRoomParametersSteerTheReverbOnlyWhenAllThreeExist) {
    ConfigContents config = MinimalConfig();
    config.buses[0].effects = {EFFECT_TYPES::OrrinReverb};
    for (const char* name : {"rvb_open", "rvb_reflection", "rvb_wide"}) {
        config.externalParameters.push_back({.name = name});
    }
    Start(config);
    auto* reverb = static_cast<OrrinReverb*>(Driver::Audio::GetBusEffect(0, 0));
    // The cast above is unchecked, so the type has to be confirmed before the pointer is used as
    // an Orrin reverb.
    ASSERT_EQ(reverb->GetEffectType(), EFFECT_TYPES::OrrinReverb);
    Driver::Environment::SetExternalParameter("rvb_open", 0.8f);
    Driver::Environment::SetExternalParameter("rvb_reflection", 0.0f);
    Driver::Environment::SetExternalParameter("rvb_wide", 0.0f);
    reverb->Update(0.01f);
    std::vector<float> block(ZOHT_BLOCK_FRAMES * 2, 0.0f);
    reverb->Process({block.data(), ZOHT_BLOCK_FRAMES, 2});
    EXPECT_NEAR(Get(*reverb, P::OrrinBalance), 0.86f, 1e-6f);
    EXPECT_NEAR(Get(*reverb, P::OrrinReverbTime), 10.0f, 1e-4f);
    EXPECT_NEAR(Get(*reverb, P::OrrinShelfFrequency), 20.0f, 1e-4f);
    EXPECT_NEAR(Get(*reverb, P::OrrinPreDelay), 10.0f, 1e-4f);
    // Pattern 2 has its first tap at 32.56 ms for the left side: frame 1041.
    OpenRoom(*reverb);
    reverb->SetParameter(P::OrrinBalance, 0.0f, 0.0f);
    std::vector<float> response = LeftImpulse(kRate / 10);
    ProcessAll(*reverb, response);
    EXPECT_NEAR(response[1041 * 2], 0.661f * std::cos(0.86f * std::numbers::pi_v<float> / 2.0f), 1e-3f);
}

TEST(OrrinReverbEffect, WithoutTheRoomParametersOnlyItsOwnValuesCount) {
    OrrinReverb reverb(kRate);
    reverb.Update(0.01f);
    std::vector<float> block(ZOHT_BLOCK_FRAMES * 2, 0.0f);
    reverb.Process({block.data(), ZOHT_BLOCK_FRAMES, 2});
    EXPECT_EQ(Get(reverb, P::OrrinBalance), 0.5f);
    EXPECT_EQ(Get(reverb, P::OrrinReverbTime), 1000.0f);
}

// ---- The comb reverb.

TEST(BuildReverbEffect, AtSize0TheInputPassesUnchanged) {
    // No size is set, so this also holds the default size at 0.
    BuildReverb reverb(kRate);
    const std::vector<float> noise = Noise(kRate / 4);
    std::vector<float> passed = noise;
    ProcessAll(reverb, passed);
    EXPECT_EQ(passed, noise);
}

/// The steady level of the late path for a constant and for a tone at half the sample rate, worked out from the
/// comb, all-pass and tap values of the design: the combs' loops have the gain g(1 - d) / (1 - d z^-1) at z = 1 and
/// z = -1, and an all-pass passes both at gain 1.
double SteadyLateLevel(bool alternating, float reverbTime, float dampingFrequency) {
    const double sign = alternating ? -1.0 : 1.0;
    const double tapSeconds[] = {0.0043, 0.0215, 0.0225, 0.027,  0.0298, 0.0458, 0.0485, 0.0572,
                                 0.0587, 0.0595, 0.0612, 0.0707, 0.0726, 0.0747, 0.0753, 0.0797};
    const double tapGains[] = {0.841, 0.504, 0.491, 0.379, 0.346, 0.289, 0.272, 0.192,
                               0.193, 0.217, 0.181, 0.181, 0.176, 0.142, 0.167, 0.134};
    double input = 1.0;
    for (int tap = 0; tap < 16; ++tap) {
        // The float arithmetic matters: 0.0225 s is exactly 720 frames, and a result of 719 would
        // turn the tap's sign for the alternating tone, where the sign depends on whether the
        // delay is odd or even.
        const int delay = static_cast<int>(static_cast<float>(tapSeconds[tap]) * kRate);
        input += tapGains[tap] * std::pow(sign, delay);
    }
    const double combSeconds[] = {0.05, 0.056, 0.061, 0.068, 0.072, 0.078};
    const double offsets[] = {58, 637, 688, 426, 1019, 964};
    double sum = 0.0;
    for (int comb = 0; comb < 6; ++comb) {
        const int length = static_cast<int>(kRate * static_cast<float>(combSeconds[comb]));
        // Each comb damps from a slightly lower frequency than the one set; the largest offset,
        // 1019, stays below the parameter's minimum of 2000, so d remains under 1. For the first
        // comb at 2000 Hz, d is exp(-2 pi * 1942 / 32000) = 0.683.
        const double d = std::exp(-2.0 * kPi * (dampingFrequency - offsets[comb]) / kRate);
        const double g = std::pow(10.0, -3.0 * combSeconds[comb] / reverbTime);
        // For a constant the damping cancels and the loop gain is g, 0.178 for the first comb at
        // 0.2 s. For the alternating tone it drops to 0.178 * 0.317 / 1.683 = 0.033. The repeats
        // form a geometric series, hence 1 / (1 - loop) below.
        const double loop = g * (1.0 - d) / (1.0 - d * sign);
        sum += 1.0 / (1.0 - loop * std::pow(sign, length));
    }
    return std::abs(input * sum);
}

// With a reverb time of 0.2 s the second rendered spans five of them, so the last frame is
// compared as the settled level. A constant cannot show the damping, which is why two damping
// frequencies are tried with the alternating tone. Both channels get the same input and must end
// exactly equal.
TEST(BuildReverbEffect, TheLatePathSettlesAtTheLevelOfItsCombsAtBothEndsOfTheSpectrum) {
    struct Case {
        bool alternating;
        float dampingFrequency;
    };
    for (const Case c : {Case{false, 2000.0f}, Case{true, 2000.0f}, Case{true, 12000.0f}}) {
        BuildReverb reverb(kRate);
        reverb.SetParameter(P::BuildSize, 1.0f, 0.0f);
        reverb.SetParameter(P::BuildDryGain, 0.0f, 0.0f);
        reverb.SetParameter(P::BuildEarlyLevel, 0.0f, 0.0f);
        reverb.SetParameter(P::BuildLateLevel, 1.0f, 0.0f);
        reverb.SetParameter(P::BuildLateDelay, 0.0f, 0.0f);
        reverb.SetParameter(P::BuildReverbTime, 0.2f, 0.0f);
        reverb.SetParameter(P::BuildDampingFrequency, c.dampingFrequency, 0.0f);
        reverb.Update(0.0f);
        std::vector<float> stereo(kRate * 2);
        for (std::size_t frame = 0; frame < stereo.size() / 2; ++frame) {
            const float value = c.alternating && frame % 2 == 1 ? -0.1f : 0.1f;
            stereo[frame * 2] = stereo[frame * 2 + 1] = value;
        }
        ProcessAll(reverb, stereo);
        const double expected = 0.1 * SteadyLateLevel(c.alternating, 0.2f, c.dampingFrequency);
        // The magnitude is compared because the sign of the alternating tone at the last frame
        // depends on the delays.
        EXPECT_NEAR(std::abs(stereo[stereo.size() - 2]), expected, expected * 1e-3)
            << c.alternating << " " << c.dampingFrequency;
        EXPECT_EQ(stereo[stereo.size() - 2], stereo[stereo.size() - 1]);
    }
}

TEST(BuildReverbEffect, ValuesAreLimitedAndAPresetReadsAsManyAsItsFormatHolds) {
    BuildReverb reverb(kRate);
    reverb.SetParameter(P::BuildDampingFrequency, 500.0f, 0.0f);
    reverb.SetParameter(P::BuildLateDelay, 0.5f, 0.0f);
    reverb.SetParameter(P::BuildReverbTime, -1.0f, 0.0f);
    EXPECT_EQ(Get(reverb, P::BuildDampingFrequency), 2000.0f);
    EXPECT_FLOAT_EQ(Get(reverb, P::BuildLateDelay), 0.1f);
    EXPECT_EQ(Get(reverb, P::BuildReverbTime), 0.0f);
    reverb.SetParameter(P::BuildSize, 1.0f, 0.0f);
    std::vector<float> noise = Noise(kRate / 2);
    // Runs with a reverb time of 0, where a feedback gain worked out as in SteadyLateLevel would
    // divide by zero.
    ProcessAll(reverb, noise);
    EXPECT_TRUE(AllFinite(noise));

    const std::array<float, 8> record{0.5f, 0.25f, 0.75f, 0.5f, 0.5f, 0.05f, 1.5f, 9000.0f};
    const FileView view(const_cast<float*>(record.data()), sizeof(record));
    struct Case {
        std::uint8_t format;
        float dryGain;
        float dampingFrequency;
    };
    // Format 0 reads neither the dry gain nor the damping frequency, 1 adds the gain and 2 adds
    // the frequency. A value the format lacks becomes 1 or 2000 and does not keep the 0.5 or 5000
    // set beforehand, so loading a preset leaves no trace of earlier settings in these two.
    for (const Case c : {Case{0, 1.0f, 2000.0f}, Case{1, 0.25f, 2000.0f}, Case{2, 0.25f, 9000.0f}}) {
        BuildReverb preset(kRate);
        preset.SetParameter(P::BuildDampingFrequency, 5000.0f, 0.0f);
        preset.SetParameter(P::BuildDryGain, 0.5f, 0.0f);
        ASSERT_EQ(preset.SetPresetCore(view, c.format, 0.0f), ZOHT_OK);
        EXPECT_EQ(Get(preset, P::BuildSize), 0.5f);
        EXPECT_EQ(Get(preset, P::BuildDryGain), c.dryGain) << int{c.format};
        EXPECT_EQ(Get(preset, P::BuildDampingFrequency), c.dampingFrequency) << int{c.format};
    }
    EXPECT_LT(reverb.SetPresetCore({}, 2, 0.0f), 0);
}

// ---- In the driver.

using ReverbBusTest = SteppedDriver;

TEST_F(ReverbBusTest, EachReverbOnABusKeepsSoundingAfterItsInputEnds) {
    for (const EFFECT_TYPES type :
         {EFFECT_TYPES::SurroundReverb, EFFECT_TYPES::BuildReverb, EFFECT_TYPES::OrrinReverb}) {
        // Each round starts its own driver with another effect on the bus, so the handles are
        // fetched anew after Start.
        zohtRelease();
        ConfigContents config = MinimalConfig();
        config.buses[0].effects = {type};
        Start(config);
        ZohtHandle effect = 0;
        ASSERT_EQ(zohtGetBusEffectHandle(0, &effect, 0), ZOHT_OK);
        // Meant for the comb reverb, which at size 0 would pass the tone through and leave no
        // tail. The call is made for each type and its result is ignored.
        zohtEffectSetParameter(effect, static_cast<int>(P::BuildSize), 1.0f, 0.0f);
        zohtEffectSetBypass(effect, false);
        const ZohtHandle sound = Play(CreateBank(MaterialBank(PackPcm(Tone(500.0, 1600), 1, ZOHT_SAMPLE_RATE))));
        ASSERT_NE(sound, 0u);
        // These steps have to outlast the 1600 frames of the tone, or the tail checked below would
        // still contain the dry sound.
        Run(8);
        // The tone lasted 50 ms and has ended; the reverb still sounds.
        const std::vector<std::int16_t> tail = Run(4);
        EXPECT_TRUE(std::ranges::any_of(tail, [](std::int16_t sample) { return sample != 0; }))
            << static_cast<int>(type);
    }
}

}  // namespace
}  // namespace QARN::Sd::test
