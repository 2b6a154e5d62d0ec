#include <gtest/gtest.h>

#include "sound_driver/driver_fixture.h"

namespace QARN::Sd::test {
namespace {

constexpr int kCutoff = 0x400;
constexpr int kFilterKind = 0x401;
constexpr float kNyquist = static_cast<int>(ZOHT_SAMPLE_RATE) / 2.0f;

using FilterTest = SteppedDriver;

/// The loudest sample of the left channel after the first few blocks.
int SettledPeak(const std::vector<std::int16_t>& mix) {
    int peak = 0;
    for (std::size_t index = mix.size() / 2; index < mix.size(); index += ZOHT_CHANNELS) {
        peak = std::max(peak, std::abs(static_cast<int>(mix[index])));
    }
    return peak;
}

TEST_F(FilterTest, TheVoiceLowPassFollowsItsValue) {
    const MaterialLoop loop{.start = 0, .end = 3199};
    const ZohtHandle bank = CreateBank(MaterialBank(PackPcm(Tone(4000.0, 3200), 1, ZOHT_SAMPLE_RATE, loop)));
    const ZohtHandle sound = Play(bank);
    zohtSoundSetPanning(sound, -0.5f, 0.0f);
    const int open = SettledPeak(Run(8));
    EXPECT_NEAR(open, 16384, 2);

    zohtSoundSetEnableLowpass(sound, true);
    zohtSoundSetLowpassValue(sound, 0.0f, 0.0f);
    EXPECT_LT(SettledPeak(Run(8)), 100);
    zohtSoundSetLowpassValue(sound, 1.0f, 0.0f);
    EXPECT_GT(SettledPeak(Run(8)), 12000);
    zohtSoundSetEnableLowpass(sound, false);
    EXPECT_NEAR(SettledPeak(Run(8)), open, 2);
}

TEST_F(FilterTest, ABusFilterClampsItsCutoffAndPassesEverythingUntilItHasAKind) {
    ConfigContents config = MinimalConfig();
    config.buses[0].effects = {EFFECT_TYPES::SimpleFilter};
    Start(config);
    // The handle of an effect is its bus and its slot, so the first of the master bus is 0.
    ZohtHandle effect = 7;
    ASSERT_EQ(zohtGetBusEffectHandle(0, &effect, 0), ZOHT_OK);
    float value = 0.0f;
    EXPECT_EQ(zohtEffectGetParameter(effect, &value, kFilterKind), ZOHT_OK);
    for (const int slot : {-1, 1, 4}) {
        ZohtHandle missing = 0;
        zohtGetBusEffectHandle(0, &missing, slot);
        EXPECT_LT(zohtEffectGetParameter(missing, &value, kFilterKind), 0) << slot;
    }

    const MaterialLoop loop{.start = 0, .end = 3199};
    const ZohtHandle sound = Play(CreateBank(MaterialBank(PackPcm(Tone(4000.0, 3200), 1, ZOHT_SAMPLE_RATE, loop))));
    zohtSoundSetPanning(sound, -0.5f, 0.0f);
    zohtEffectSetParameter(effect, kCutoff, 10.0f, 0.0f);
    zohtEffectSetBypass(effect, false);
    EXPECT_NEAR(SettledPeak(Run(8)), 16384, 2);

    // A one-pole filter at 10 Hz lets through about 1/400 of a tone of 4 kHz, once what it held has died away.
    zohtEffectSetParameter(effect, kFilterKind, 1.0f, 0.0f);
    EXPECT_LT(SettledPeak(Run(16)), 100);

    zohtEffectSetParameter(effect, kCutoff, 1.0e6f, 0.0f);
    Update();
    float cutoff = 0.0f;
    ASSERT_EQ(zohtEffectGetParameter(effect, &cutoff, kCutoff), ZOHT_OK);
    EXPECT_EQ(cutoff, kNyquist);
    float unknown = 0.0f;
    EXPECT_LT(zohtEffectGetParameter(effect, &unknown, 0x402), 0);
}

}  // namespace
}  // namespace QARN::Sd::test
