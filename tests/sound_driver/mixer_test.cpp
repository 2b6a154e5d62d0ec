#include <gtest/gtest.h>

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
    for (const Case& c : {Case{1.0f, 0.0f, 11585, 11585}, Case{0.5f, 0.0f, 5792, 5792}, Case{1.0f, 0.5f, 0, 16384},
                          Case{1.0f, -0.5f, 16384, 0}}) {
        const auto loop = MaterialLoop{.start = 0, .end = 31999};
        const ZohtHandle bank = CreateBank(MaterialBank(PackPcm(Tone(0.0, 32000), 1, ZOHT_SAMPLE_RATE, loop)));
        const ZohtHandle sound = Play(bank, c.volume);
        zohtSoundSetPanning(sound, c.pan, 0.0f);
        const auto [left, right] = SettledFrame(Run(8));
        EXPECT_NEAR(left, c.left, 1) << c.volume << " " << c.pan;
        EXPECT_NEAR(right, c.right, 1) << c.volume << " " << c.pan;
        zohtBankDestroy(bank, false);
    }
}

}  // namespace
}  // namespace QARN::Sd::test
