/*
 * Checks the small objects through which controls reach the driver: bus effects, a spectrum
 * analyser, categories, lists and a slider. SetUp starts a driver with an analyser on the master
 * bus and a looping tone; a fixture test then acts through one of the objects and compares the
 * outcome with the driver's own answer or with the sound that Run returns. After a parameter is
 * set, the driver is stepped before the value is read back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/zoht_controls.h"
#include "sound_driver/driver_fixture.h"
#include "sound_driver/files/bank_writer.h"

namespace ember {
namespace {

using QARN::Sd::EFFECT_TYPES;
using QARN::Sd::MaterialLoop;

// The number that names the transform size parameter, not a size itself, though 0x800 is also
// 2048, the size the first test sets.
constexpr std::int32_t kFourierSize = 0x800;

/// A driver whose master bus holds a spectrum analyser in slot 0, with a looping tone playing on the left.
class ZohtControlsTest : public QARN::Sd::test::SteppedDriver {
protected:
    void SetUp() override {
        QARN::Sd::ConfigContents config = QARN::Sd::MinimalConfig();
        config.buses[0].effects = {EFFECT_TYPES::FourierAnalysis};
        Start(config);
        // 3200 frames hold 100 whole periods of the 1 kHz tone, so the loop joins without a click;
        // the end, 3199, is the last sample.
        const MaterialLoop loop{.start = 0, .end = 3199};
        const std::vector<std::uint8_t> bank = QARN::Sd::test::MaterialBank(
            QARN::Sd::PackPcm(QARN::Sd::test::Tone(1000.0, 3200), 1, ZOHT_SAMPLE_RATE, loop));
        sound = Play(CreateBank(bank));
        ASSERT_NE(sound, 0u);
        zohtSoundSetPanning(sound, -1.0f, 0.0f);
    }

    ZohtHandle sound = 0;
};

TEST_F(ZohtControlsTest, ASmallAnalyserReadsTheFirstBinsOfTheWholeSpectrumSafely) {
    ZohtBusEffect effect(0, 0);
    effect.SetParameter(kFourierSize, 2048.0f, 0.0f);
    effect.SetBypass(false);
    // Sixteen blocks of 512 frames are 8192, enough to fill the 2048-frame transform four times.
    Run(16);

    // The driver writes every bin of its transform, far more than the sixteen asked for here.
    ZohtSpectrumAnalyzer analyser(16, 0, 0);
    // Powers are never negative, so a -1 that is left marks a bin nobody wrote. The right array is
    // shorter than the analyser's sixteen and must take just its 8.
    std::vector<float> left(16, -1.0f);
    std::vector<float> right(8, -1.0f);
    analyser.Read(left, right);

    std::vector<float> wholeLeft(ZohtSpectrumAnalyzer::kLeastBufferFloats);
    std::vector<float> wholeRight(ZohtSpectrumAnalyzer::kLeastBufferFloats);
    ASSERT_EQ(zohtEffectGetAnalysisResult(effect.Handle(), wholeLeft.data(), wholeRight.data()), ZOHT_OK);
    EXPECT_TRUE(std::equal(left.begin(), left.end(), wholeLeft.begin()));
    EXPECT_TRUE(std::equal(right.begin(), right.end(), wholeRight.begin()));
    // Two silent spectra would match too. The tone's bin is 1000 * 2048 / 32000 = 64, beyond the
    // first sixteen, so the whole array is searched.
    EXPECT_GT(*std::max_element(wholeLeft.begin(), wholeLeft.end()), 0.0f);

    // A longer array than the analyser's size gets only that many bins; after release nothing is copied.
    std::vector<float> longer(40, -1.0f);
    analyser.Read(longer, right);
    EXPECT_EQ(longer[16], -1.0f);
    analyser.Release();
    std::vector<float> untouched(16, -1.0f);
    analyser.Read(untouched, untouched);
    EXPECT_EQ(untouched, std::vector<float>(16, -1.0f));
}

TEST_F(ZohtControlsTest, ABusEffectReadsBackWhatWasSetAndAMissingSlotAnswers0) {
    ZohtBusEffect effect(0, 0);
    float size = 0.0f;
    ASSERT_EQ(zohtEffectGetParameter(effect.Handle(), &size, kFourierSize), ZOHT_OK);
    EXPECT_EQ(effect.GetParameter(kFourierSize), size);
    effect.SetParameter(kFourierSize, 1024.0f, 0.0f);
    Update();
    EXPECT_EQ(effect.GetParameter(kFourierSize), 1024.0f);

    // The bus has one effect, so slot 5 is empty; its 0 cannot be told from a parameter that is
    // really 0.
    const ZohtBusEffect missing(0, 5);
    EXPECT_EQ(missing.GetParameter(kFourierSize), 0.0f);
}

TEST_F(ZohtControlsTest, ACategoryStopsWhatPlaysInIt) {
    ZohtCategory effects({QARN::Sd::test::kEffects, "effects"});
    EXPECT_EQ(effects.Volume(), 1.0f);
    const std::vector<std::int16_t> before = Run(4);
    ASSERT_GT(*std::max_element(before.begin(), before.end()), 1000);
    effects.Stop(0.0f);
    // The stop needs a pass to reach the mix, so these blocks are thrown away before silence is
    // demanded.
    Run(4);
    const std::vector<std::int16_t> after = Run(4);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](std::int16_t sample) { return sample == 0; }));
}

TEST_F(ZohtControlsTest, OutOfRangePresetsAreNull) {
    ZohtEffectPresetList presets;
    presets.Start();
    EXPECT_EQ(presets.Item(-1), nullptr);
    EXPECT_EQ(presets.Item(presets.Count()), nullptr);
}

TEST_F(ZohtControlsTest, TheCategoryListHoldsTheDriversCategoriesAndFindsThemByName) {
    ZohtCategoryList list;
    list.Start();
    ASSERT_GT(list.Count(), 1);
    EXPECT_EQ(list.Item(-1), nullptr);
    EXPECT_EQ(list.Item(list.Count()), nullptr);
    const ZohtCategory* second = list.Item(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(list.Find(second->Name()), second);
    EXPECT_EQ(list.Find("no such category"), nullptr);
    EXPECT_EQ(second->Volume(), 1.0f);
}

TEST_F(ZohtControlsTest, AnEffectSliderStartsFromTheDriversValueAndFollowsChangesMadeElsewhere) {
    ZohtBusEffectSlider slider(0, 0, kFourierSize, 0.0f, 4096.0f);
    slider.Start();
    float size = 0.0f;
    zohtEffectGetParameter(slider.effect->Handle(), &size, kFourierSize);
    EXPECT_EQ(slider.value, size);
    ZohtBusEffect(0, 0).SetParameter(kFourierSize, 512.0f, 0.0f);
    Update();
    // The fixture's Update steps the driver; the slider's own then reads the value back.
    slider.Update();
    EXPECT_EQ(slider.value, 512.0f);
}

// Names come from the number alone, so no driver is started; a number without a name falls back to
// its hexadecimal form.
TEST(ZohtBusEffectSliderLabel, NamesTheParameterAndShowsAnUnknownNumberAsItIs) {
    EXPECT_EQ(ZohtBusEffectSlider::ParameterName(kFourierSize), "Fourier size");
    EXPECT_EQ(ZohtBusEffectSlider::ParameterName(0x100), "Compressor threshold");
    EXPECT_EQ(ZohtBusEffectSlider::ParameterName(0), "Surround input gain");
    EXPECT_EQ(ZohtBusEffectSlider::ParameterName(0x201), "Filter Q");
    EXPECT_EQ(ZohtBusEffectSlider::ParameterName(0x9999), "Parameter 0x9999");
}

TEST_F(ZohtControlsTest, APresetNameThatNoPresetHasChangesNothing) {
    ZohtEffectPresetList presets;
    presets.Start();
    EXPECT_EQ(presets.selected, -1);
    ZohtBusEffect effect(0, 0);
    const float before = effect.GetParameter(kFourierSize);
    presets.SetPresetByName("no such preset", 0.0f);
    // Without this pass a preset applied by mistake might not show yet.
    Update();
    EXPECT_EQ(effect.GetParameter(kFourierSize), before);
}

}  // namespace
}  // namespace ember
