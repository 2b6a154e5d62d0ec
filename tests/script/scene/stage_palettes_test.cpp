// The stage's palette arithmetic, the status palettes and marks, and the outline that a shaded figure keeps.

#include <gtest/gtest.h>
#include <set>

#include "render/display/display_object.h"
#include "render/images/palette_image.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/slot_effect_steps.h"
#include "script/scene/sprite_fade_steps.h"
#include "script/scene/status_display_factory.h"
#include "stage_test.h"

namespace ember::test {
namespace {

using engine::Color32;

// Every entry holds the same colour, so a difference between entries of a result can only come
// from the function under test.
Palette Filled(Color32 colour) {
    Palette colours;
    colours.fill(colour);
    return colours;
}

TEST(StagePalettes, ABlendTruncatesEachChannelHoldsTAndClearsEntryZero) {
    const Palette from = Filled({10, 255, 64, 255});
    const Palette to = Filled({255, 10, 0, 192});
    const Palette half = SceneStage::LerpPalette(from, to, 0.5F);
    EXPECT_EQ(half[0], Color32{}) << "entry 0 stays clear whatever the inputs hold";
    // Halfway from 10 to 255 is 132.5 and from 255 to 192 is 223.5; the expected 132 and 223 hold
    // only if the fraction is cut off, not rounded. The extra parentheses keep the macro from
    // splitting the braces at their commas.
    EXPECT_EQ(half[1], (Color32{132, 132, 32, 223}));
    EXPECT_EQ(SceneStage::LerpPalette(from, to, 1.5F)[15], to[15]) << "t is held to 1";
    EXPECT_EQ(SceneStage::LerpPalette(from, to, -1)[7], from[7]);

    // The fades' shadow, silhouette and own colours meet exactly at their last member.
    const Palette shadow = fade_palettes::Shadow();
    const Palette silhouette = fade_palettes::Silhouette();
    // The whole palettes are compared, entry 0 included, so the silhouette's own entry 0 has to be
    // clear as well.
    EXPECT_EQ(SceneStage::LerpPalette(shadow, silhouette, 16 * SpriteFadeInSteps::kStep), silhouette);
    EXPECT_EQ(SceneStage::LerpPalette(silhouette, shadow, 3 * SpriteFadeOutSteps::kLastStep)[2],
              (Color32{32, 32, 32, 223}));
}

TEST(StagePalettes, TheColourBlendKeepsTheFirstPalettesAlpha) {
    const Palette from = Filled({0, 100, 200, 77});
    const Palette to = Filled({255, 255, 255, 200});
    const Palette whitened = SceneStage::LerpPaletteKeepAlpha(from, to, 0.5F);
    EXPECT_EQ(whitened[0], Color32{});
    // The colours go halfway and are cut off, 100 to 255 giving 177, while alpha stays at 77; a
    // blended alpha would have been 138.
    EXPECT_EQ(whitened[4], (Color32{127, 177, 227, 77}));
}

TEST(StagePalettes, AnExpandedTableSetsOneAlphaExceptOnEntriesZeroAndThree) {
    // No variant below expects an alpha of 99, so finding it in entries 0 and 3 proves that they
    // were passed over.
    Palette table = Filled({9, 9, 9, 99});
    // Variants 1 to 4 have an alpha of their own; 0 and 7 lie on either side of them and both come
    // out opaque.
    const std::pair<int, int> variants[] = {{1, 150}, {2, 200}, {3, 127}, {4, 0}, {0, 255}, {7, 255}};
    for (const auto& [variant, alpha] : variants) {
        const Palette expanded = SceneStage::ExpandPalette(table, variant);
        EXPECT_EQ(expanded[0].a, 99) << variant;
        EXPECT_EQ(expanded[3].a, 99) << variant;
        EXPECT_EQ(expanded[1].a, alpha) << variant;
        EXPECT_EQ(expanded[15].a, alpha) << variant;
        EXPECT_EQ(expanded[15].r, 9) << variant;
    }
}

TEST(StatusDisplayFactory, TheTintTakesEntriesSixToEightAndTheOverlayTakesAll) {
    const Palette own = Filled({1, 1, 1, 255});
    const Palette overlay = Filled({200, 100, 50, 255});
    const Palette tinted = StatusDisplayFactory::BuildPalette(own, overlay, StatusDisplayFactory::kTintMode);
    for (std::size_t i = 0; i < tinted.size(); ++i) {
        // Entry 0 also keeps the figure's own colour here; unlike the blends, this palette is not
        // cleared at 0.
        EXPECT_EQ(tinted[i], (i >= 6 && i <= 8 ? overlay[i] : own[i])) << i;
    }
    EXPECT_EQ(StatusDisplayFactory::BuildPalette(own, overlay, StatusDisplayFactory::kOverlayMode), overlay);
}

TEST(StatusDisplayFactory, EveryMarkOutsideTheSixShowsTheDefault) {
    std::set<std::string> names;
    for (int mark = 0; mark < 6; ++mark) {
        names.insert(StatusDisplayFactory::GetMarkModelName(mark));
    }
    // A set drops repeated names, so a size of six means that no two marks share a model.
    EXPECT_EQ(names.size(), 6U);
    const std::string fallback = StatusDisplayFactory::GetMarkModelName(6);
    EXPECT_EQ(names.count(fallback), 0U);
    EXPECT_EQ(StatusDisplayFactory::GetMarkModelName(-1), fallback);
}

class SlotEffectTest : public StageTest {
protected:
    SlotEffectTest() { Enter(); }

    // Returns a copy, so a palette taken before a change can still be compared after it. The slot
    // must have a sprite.
    Palette Shown(int slot) { return Stage().Sprite(slot)->_image->GetFigurePalette(); }
};

TEST_F(SlotEffectTest, AShadedMemberKeepsOnlyItsOutlineUntilItsColoursComeBack) {
    const auto scene = Action(SceneKind::EnemySkill, 10, 1, 0, 5);
    // The stage receives a bare pointer, so the action has to stay alive until the pointer is
    // taken back at the end of the test.
    Stage().SetCurrent(scene.get());
    const Palette own = Shown(1);
    SlotEffectSteps steps(Stage(), 1);
    EXPECT_TRUE(steps.DiffersFromColour3Only());
    steps.SetColour3Only();
    const Palette outline = Shown(1);
    EXPECT_EQ(outline[3], own[3]);
    // Entry 0 is left out of the check; entry 3 is the outline and was compared above.
    for (std::size_t i = 1; i < outline.size(); ++i) {
        if (i != 3) {
            EXPECT_EQ(outline[i].a, 0) << i;
        }
    }
    EXPECT_FALSE(steps.DiffersFromColour3Only()) << "an outline needs no restore";
    steps.RestorePalette();
    EXPECT_EQ(Shown(1), own);

    SlotEffectSteps enemy(Stage(), 10);
    enemy.SetColour3Only();  // the enemies' side has no figures to recolour
    EXPECT_FALSE(enemy.DiffersFromColour3Only());
    Stage().SetCurrent(nullptr);
}

TEST_F(SlotEffectTest, AnEffectOverASlotIsReleasedOnceItHasPlayed) {
    SlotEffectSteps steps(Stage(), 2);
    DisplayObject& effect = steps.StartEffectObject("models/effects/result_shade.mdl");
    ASSERT_TRUE(effect.HasModel());
    // Read before the loop, because the effect is released inside it and the reference must not be
    // used after that.
    const int frames = effect.Model().GetEndFrame();
    int advanced = 0;
    while (Stage()._effectObjects[2] && advanced < 400) {
        steps.AdvanceEffectObject();
        ++advanced;
    }
    // The first pass shows frame 1, so the last frame shows on the pass before the count.
    EXPECT_EQ(advanced, frames - 1) << "released on the pass that showed its last frame";
    // An object that was never given a model has no last frame to wait for, so a single call must
    // empty the slot.
    Stage()._effectObjects[2] = std::make_unique<DisplayObject>();
    steps.AdvanceEffectObject();
    EXPECT_FALSE(Stage()._effectObjects[2]) << "an effect without a model goes at once";
}

}  // namespace
}  // namespace ember::test
