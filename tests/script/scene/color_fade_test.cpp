/*
 * Steps the screen fade and the map tint frame by frame and compares chosen colours with values
 * worked out by hand. Both advance by two counts a frame, so a length of 20 takes ten frames, and
 * the expected colours follow from count over length. The screen fade is updated inside a frame
 * and read just after, while the map tint returns its colour from the update itself.
 */
#include <gtest/gtest.h>

#include "render/fades/color_fade.h"
#include "render/fades/map_tint_fade.h"
#include "support/game_test.h"

namespace ember::test {
namespace {

class ColorFadeTest : public GameTest {
protected:
    ColorFadeTest() {
        BootIdle();
        TakeErrorCount();
    }

    /// The colours that the fade shows on each of so many frames; none for a frame that draws nothing.
    std::vector<std::optional<engine::Color32>> Run(ColorFade& fade, int frames) {
        std::vector<std::optional<engine::Color32>> shown;
        for (int frame = 0; frame < frames; ++frame) {
            Frame([&] {
                fade.Update(2620);
                // The colour is read after the update, so entry 0 already holds the first step and
                // not the starting colour.
                shown.push_back(fade.IsShown() ? std::optional(fade.CurrentColor()) : std::nullopt);
            });
        }
        return shown;
    }
};

TEST_F(ColorFadeTest, AHeldFadeKeepsItsColourAndAReleasedOneTurnsOffAtItsEnd) {
    ColorFade held;
    held.Start(200, 100, 0, 250, 20);
    const auto heldColours = Run(held, 12);
    EXPECT_EQ(heldColours[0], engine::Color32(20, 10, 0, 25)) << "a length of 20 advances by two a frame";
    EXPECT_EQ(heldColours[9], engine::Color32(200, 100, 0, 250));
    EXPECT_EQ(heldColours[11], engine::Color32(200, 100, 0, 250));
    EXPECT_TRUE(held.IsDone());

    ColorFade released;
    // After nine frames the count is 18 of 20, which leaves 200 * 2 / 20 = 20 of the alpha.
    released.InitTo(200, 20, false);
    const auto releasedColours = Run(released, 11);
    EXPECT_EQ(releasedColours[8], engine::Color32(0, 0, 0, 20)) << "the ninth frame shows a tenth of the way";
    EXPECT_FALSE(releasedColours[9].has_value()) << "the tenth draws nothing";
    EXPECT_FALSE(released.IsShown());
}

TEST_F(ColorFadeTest, StartsFromTheColourThatItWasAskedForLast) {
    ColorFade fade;
    fade.InitFrom(128, 8, false);
    EXPECT_EQ(Run(fade, 1)[0], engine::Color32(0, 0, 0, 32));
    fade.Start(255, 0, 0, 255, 10);
    Run(fade, 5);
    // Five frames have finished the ten counts, so this starts from full red. Its first step
    // leaves 255 * 13 / 15 = 221; the eighth would reach 16 and has to stop at 15.
    fade.StartFromCurrent(0, 0, 0, 255, 15);
    const auto colours = Run(fade, 8);
    EXPECT_GT(colours[0]->r, 200) << "from red, not from clear";
    EXPECT_EQ(colours[7], engine::Color32(0, 0, 0, 255)) << "an odd length ends on its last count";
    fade.Release(20);
    EXPECT_EQ(Run(fade, 1)[0]->a, 229);
}

}  // namespace
TEST(MapTintFade, ADarkenOfTwentyBlacksOutTheMapInTenFramesAndARestoreOfThirtySixTakesEighteen) {
    MapTintFade tint;
    EXPECT_FALSE(tint.IsActive());
    tint.StartDarken(20);
    std::vector<float> greys;
    // The cap of 40 ends the loop should the tint stay active, and the size check below then stops
    // the test before the indexed reads.
    while (tint.IsActive() && greys.size() < 40) {
        greys.push_back(tint.Update().r);
    }
    ASSERT_EQ(greys.size(), 10U);
    EXPECT_FLOAT_EQ(greys[0], 0.9F);
    EXPECT_FLOAT_EQ(greys[8], 0.1F);
    EXPECT_FLOAT_EQ(greys[9], 0.0F) << "the last frame applies black, which the map keeps";
    EXPECT_TRUE(tint.IsDone());

    tint.StartRestore(36);
    engine::Color last;
    int frames = 0;
    while (tint.IsActive() && frames < 40) {
        last = tint.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 18);
    EXPECT_EQ(last, engine::Color(1, 1, 1, 1)) << "from black back to white, alpha always 1";
}

}  // namespace ember::test
