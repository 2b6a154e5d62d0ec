#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "battle/control/game_preset.h"
#include "field/models/map_model.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class VanishTest : public StageTest {
protected:
    /// The highest alpha among the visible colours of member `slot`.
    int Alpha(int slot) {
        const Palette colours = Stage().BuildPaletteIndexTable(slot);
        return std::ranges::max(colours, {}, &engine::Color32::a).a;
    }
};

TEST(PaletteBlend, BlendsEachChannelTowardTheOtherTableAndCutsToWholeBytes) {
    Palette from{};
    Palette to{};
    for (std::size_t i = 0; i < from.size(); ++i) {
        from[i] = {255, 10, 100, 255};
        to[i] = {0, 20, 100, 0};
    }
    struct Case {
        float t;
        engine::Color32 expected;
    };
    for (const Case& test :
         {Case{0, {255, 10, 100, 255}}, Case{0.5F, {127, 15, 100, 127}}, Case{0.25F, {191, 12, 100, 191}},
          Case{1, {0, 20, 100, 0}}, Case{7, {0, 20, 100, 0}}, Case{-3, {255, 10, 100, 255}}}) {
        const Palette blended = SceneStage::BlendPaletteTables(from, to, test.t);
        EXPECT_EQ(blended[0], engine::Color32(0, 0, 0, 0)) << test.t << ": the clear colour stays clear";
        EXPECT_EQ(blended[1], test.expected) << test.t;
        EXPECT_EQ(blended[15], test.expected) << test.t;
    }
}

TEST_F(VanishTest, AFadeStepLeavesTheColoursAtZeroClearsThemAtTwentyNineAndTakesTheTintAlong) {
    Enter();
    const int shown = Alpha(0);
    ASSERT_GT(shown, 0);
    Stage()._slotTints[0] = {1, 1, 1, 1};
    Stage().ApplyPalette(0, 0);
    EXPECT_EQ(Alpha(0), shown);
    EXPECT_EQ(Stage()._slotTints[0].a, 1) << "a figure without a held tint keeps it";
    Stage()._paletteBlendActive[1] = true;
    Stage()._slotTints[1] = {1, 0, 0, 1};
    Stage().ApplyPalette(1, 29);
    EXPECT_EQ(Alpha(1), 0);
    EXPECT_EQ(Stage()._slotTints[1].a, 0);
    Stage().ApplyPalette(9, 29);
    Stage().ApplyPalette(-1, 29);
    EXPECT_EQ(Alpha(2), shown) << "a slot without a figure is left alone";
}

TEST_F(VanishTest, EachOfTheThirtyStepsBlendsFromTheColoursTheFadeBeganWith) {
    Enter();
    ASSERT_EQ(Alpha(0), 255);
    const Palette before = Stage().BuildPaletteIndexTable(0);
    // Alpha 255 scaled by 1 - step / 29 and cut to a whole byte; a fade that compounded would be near 0 by step 10.
    const std::map<int, int> expected{{0, 255}, {1, 246}, {10, 167}, {15, 123}, {28, 8}, {29, 0}};
    for (int step = 0; step < 30; ++step) {
        Stage().ApplyPalette(0, step);
        if (const auto found = expected.find(step); found != expected.end()) {
            EXPECT_EQ(Alpha(0), found->second) << "step " << step;
        }
    }
    const Palette after = Stage().BuildPaletteIndexTable(0);
    for (std::size_t i = 1; i < after.size(); ++i) {
        EXPECT_EQ(after[i].r, before[i].r) << i << ": only the alpha fades";
    }
    // A second fade begins from what the first one left.
    Stage().ApplyPalette(0, 0);
    Stage().ApplyPalette(0, 15);
    EXPECT_EQ(Alpha(0), 0);
}

TEST_F(VanishTest, ThePartyVanishesMemberByMemberUnderARisingLightAfterTheFirstEnemyStandsStill) {
    Enter();
    const int shown = Alpha(0);
    const MapModel& first = *Stage()._slotModels[0];
    const int firstWait = first.GetEndFrame() - first.GetFrame() + 1;
    const engine::Vec2 home = Stage()._slotPositions[10];
    Stage()._frameCounter = 77;
    Player().PlayVanishSequence(0);
    EXPECT_EQ(Stage()._frameCounter, 0) << "the frame count starts with the sequence";
    // The wait for the enemy's animation, the light, the still enemy and a pause: each step one update longer.
    const int before = firstWait + 1 + 181 + 181 + 41;
    bool lightRose = false;
    for (int frame = 0; frame < before; ++frame) {
        StageFrame();
        lightRose = lightRose || Player().OneShotModels().Count() == 1;
        if (frame == firstWait + 40) {
            Screenshot("stage_vanish_light");
        }
    }
    EXPECT_TRUE(lightRose);
    EXPECT_EQ(Alpha(0), shown) << "nobody has faded yet";
    // The pause opened the half-clear light at its first frame and the whole one at its 37th.
    const TwoSlotState& light = Player().SpecialEffect();
    EXPECT_TRUE(light.IsRunning(0));
    EXPECT_FLOAT_EQ(light.GetRatio(0), 1.0F);
    EXPECT_TRUE(light.IsRunning(1));
    EXPECT_FLOAT_EQ(light.GetRatio(1), 10.0F / 36.0F) << "frames 37 to 41 of the pause";
    for (int frame = 0; frame < 15; ++frame) {
        StageFrame();
    }
    EXPECT_LT(Alpha(0), shown) << "the first member fades first";
    EXPECT_GT(Alpha(0), 0);
    EXPECT_EQ(Alpha(1), shown) << "while the second waits for its turn";
    Screenshot("stage_vanish_fade");
    for (int frame = 0; frame < 15 + 60; ++frame) {
        StageFrame();
    }
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(Alpha(slot), 0) << slot;
    }
    EXPECT_EQ(Stage()._slotPositions[10], home) << "the enemy stands where it stood";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(VanishTest, TheBattleMapIsLoadedAgainAndDarkensAsTheLightRisesOrAlreadyUnderTheWhiteFlash) {
    struct Case {
        bool flash;
        /// Frames counted from the call; the first enemy's wait is added where it comes first.
        int refreshFrame;
        bool afterEnemyWait;
        int darkFrames;
    };
    // Plainly: loaded on the light's first frame and darkened from its second over 30 counts, 2 a frame, so that the
    // 15th frame of the darkening completes it. After the flash: loaded on its 16th frame, darkened from its 17th over
    // 10, and not again when the light rises.
    for (const Case& test : {Case{false, 1, true, 14}, Case{true, 15, false, 4}}) {
        Enter();
        const MapModel& first = *Stage()._slotModels[0];
        const int firstWait = first.GetEndFrame() - first.GetFrame() + 1;
        const int refresh = test.refreshFrame + (test.afterEnemyWait ? firstWait : 0);
        GamePreset::WavePhaseB = 3.0F;
        if (test.flash) {
            Player().PlayVanishSequenceWithFlash(0);
        } else {
            Player().PlayVanishSequence(0);
        }
        int firstDark = -1;
        int darkFrames = 0;
        for (int frame = 0; frame < 91 + firstWait + 200; ++frame) {
            StageFrame();
            if (frame == refresh - 1) {
                EXPECT_FLOAT_EQ(GamePreset::WavePhaseB, 3.0F) << test.flash;
            }
            if (frame == refresh) {
                EXPECT_FLOAT_EQ(GamePreset::WavePhaseB, 0.0F) << test.flash << ": the road's map again, still";
                GamePreset::WavePhaseB = 3.0F;
            }
            if (Player().MapTint().IsActive()) {
                firstDark = firstDark < 0 ? frame : firstDark;
                ++darkFrames;
            }
        }
        EXPECT_EQ(firstDark, refresh + 1) << test.flash;
        EXPECT_EQ(darkFrames, test.darkFrames) << test.flash;
        EXPECT_TRUE(Player().MapTint().IsDone()) << test.flash << ": the map stays dark";
        Player().Release();
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
