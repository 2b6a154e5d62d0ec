/*
 * Plays a constant mono loop through the stepped driver and checks the level that panning leaves
 * on each side. Both tests set an angle, run a few blocks and read only the last frame. The first
 * makes a new bank for each case, while the second turns one sound through all its cases.
 */
#include <gtest/gtest.h>

#include <limits>

#include "sound_driver/driver_fixture.h"

namespace QARN::Sd::test {
namespace {

using MixerTest = SteppedDriver;

/// The last frame of a mix, once the voice has settled.
std::pair<int, int> SettledFrame(const std::vector<std::int16_t>& mix) {
    return {mix[mix.size() - 2], mix[mix.size() - 1]};
}

TEST_F(MixerTest, AConstantMonoMaterialIsPannedByPower) {
    struct Case {
        float volume;
        float pan;
        int left;
        int right;
    };
    // Equal power keeps left² + right² constant: 16384 in the centre gives 16384 / √2 ≈ 11585 a
    // side, and half the volume 5792.
    for (const Case& c : {Case{1.0f, 0.0f, 11585, 11585}, Case{0.5f, 0.0f, 5792, 5792}, Case{1.0f, 0.5f, 0, 16384},
                          Case{1.0f, -0.5f, 16384, 0}}) {
        const auto loop = MaterialLoop{.start = 0, .end = 31999};
        const ZohtHandle bank = CreateBank(MaterialBank(PackPcm(Tone(0.0, 32000), 1, ZOHT_SAMPLE_RATE, loop)));
        const ZohtHandle sound = Play(bank, c.volume);
        zohtSoundSetPanning(sound, c.pan, 0.0f);
        const auto [left, right] = SettledFrame(Run(8));
        EXPECT_NEAR(left, c.left, 1) << c.volume << " " << c.pan;
        EXPECT_NEAR(right, c.right, 1) << c.volume << " " << c.pan;
        // A loop left sounding would add its level to the next case.
        zohtBankDestroy(bank, false);
    }
}

TEST_F(MixerTest, AnAngleBeyondATurnOrNoNumberChangesNothing) {
    const auto loop = MaterialLoop{.start = 0, .end = 31999};
    const ZohtHandle sound = Play(CreateBank(MaterialBank(PackPcm(Tone(0.0, 32000), 1, ZOHT_SAMPLE_RATE, loop))));
    struct Case {
        float angle;
        int left;
        int right;
    };
    // An angle outside a turn either way, or none at all, is ignored: the sound stays where it was.
    for (const Case& c : {Case{0.5f, 0, 16384}, Case{2.5f, 0, 16384}, Case{-0.5f, 16384, 0}, Case{1.0e30f, 16384, 0},
                          Case{std::numeric_limits<float>::infinity(), 16384, 0},
                          Case{std::numeric_limits<float>::quiet_NaN(), 16384, 0}}) {
        // The sound keeps its angle between cases, so their order matters: 2.5 must leave what 0.5
        // set.
        zohtSoundSetPanning(sound, c.angle, 0.0f);
        const auto [left, right] = SettledFrame(Run(4));
        EXPECT_NEAR(left, c.left, 1) << c.angle;
        EXPECT_NEAR(right, c.right, 1) << c.angle;
    }
}

}  // namespace
}  // namespace QARN::Sd::test
