/*
 * Checks a fixed pool of digit sprites: which digits a value draws, where, in what colour, and
 * what happens once the pool is used up. The fixture loads the set and begins a frame, so each
 * drawing test starts with no sprites used. The last test handles loading itself, because it
 * compares live object counts around it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/object/live_count.h"
#include "menu/command/digit_sprite_set.h"
#include "render/sprite_2d.h"
#include "support/engine_test.h"

namespace ember::test {
namespace {

class DigitSpriteSetTest : public EngineTest {
protected:
    DigitSpriteSetTest() {
        DigitSpriteSet::Load();
        DigitSpriteSet::BeginFrame();
    }
    ~DigitSpriteSetTest() override { DigitSpriteSet::Unload(); }

    /// The digits that the sprites drawn in this frame show, in the order drawn.
    static std::vector<int> Drawn() {
        std::vector<int> digits;
        for (int index = 0; index < DigitSpriteSet::GetSpritesUsed(); ++index) {
            for (int digit = 0; digit < 10; ++digit) {
                if (DigitSpriteSet::GetSprite(index)->GetTexture() == DigitSpriteSet::GetTexture(digit)) {
                    digits.push_back(digit);
                }
            }
        }
        return digits;
    }
};

TEST_F(DigitSpriteSetTest, AValueStandsRightAlignedInItsFieldColouredByItsMaximum) {
    DigitSpriteSet::DrawValue(0, 100, 3, 10, 20);
    EXPECT_EQ(Drawn(), std::vector<int>{0});
    EXPECT_EQ(DigitSpriteSet::GetColor(), engine::Color(1, 0, 0, 1));
    // The third place of the field, x + 16, scaled by 540 / 240 and moved to the screen's middle.
    EXPECT_EQ(DigitSpriteSet::GetSprite(0)->GetPosition(), engine::Vec2(26 * 540 / 240 + 210, 20 * 540 / 240));

    struct Case {
        int value, max;
        engine::Color color;
    };
    const engine::Color white{1, 1, 1, 1};
    const engine::Color orange{1, 0.5F, 0, 1};
    // Half of an odd maximum rounds down: half of 101 counts as 50, so 50 is still white and 49 is
    // orange.
    for (const Case& test :
         {Case{49, 100, orange}, Case{50, 100, white}, Case{50, 101, white}, Case{49, 101, orange}}) {
        DigitSpriteSet::DrawValue(test.value, test.max, 3, 0, 0);
        EXPECT_EQ(DigitSpriteSet::GetColor(), test.color) << test.value << " of " << test.max;
    }
}

TEST_F(DigitSpriteSetTest, ALongValueShowsItsLowestDigitsANegativeOneNothingAndThePoolRunsOut) {
    DigitSpriteSet::DrawDigits(12345, 3, 0, 0);
    EXPECT_EQ(Drawn(), (std::vector<int>{3, 4, 5}));
    // A negative value takes no sprite, so the count stays at the three used by the call before.
    DigitSpriteSet::DrawDigits(-7, 3, 0, 0);
    EXPECT_EQ(DigitSpriteSet::GetSpritesUsed(), 3);

    DigitSpriteSet::BeginFrame();
    // One draw more than the pool holds. The last is dropped, not written over sprite 39, which
    // keeps x = 87 + 210.
    for (int digit = 0; digit < 41; ++digit) {
        DigitSpriteSet::DrawDigit(digit % 10, digit, 0);
    }
    EXPECT_EQ(DigitSpriteSet::GetSpritesUsed(), 40);
    EXPECT_EQ(DigitSpriteSet::GetSprite(39)->GetPosition().x, static_cast<float>(39 * 540 / 240 + 210));

    // Places count from one at the units, and place 0 gives the units too. A negative value yields
    // a negative digit.
    EXPECT_EQ(DigitSpriteSet::GetDigit(1234, 2), 3);
    EXPECT_EQ(DigitSpriteSet::GetDigit(1234, 0), 4);
    EXPECT_EQ(DigitSpriteSet::GetDigit(-1234, 1), -4);
    EXPECT_EQ(DigitSpriteSet::CountDigits(1000), 4);
    EXPECT_EQ(DigitSpriteSet::CountDigits(999), 3);
    EXPECT_EQ(DigitSpriteSet::CountDigits(0), 1);
    EXPECT_EQ(DigitSpriteSet::CountDigits(-5), 0);
    EXPECT_EQ(DigitSpriteSet::CountDigits(999999999), 9);
}

class DigitSpriteSetLife : public EngineTest {};

TEST_F(DigitSpriteSetLife, UnloadingLetsGoOfWhatLoadingMade) {
    // The library of materials is made with the first sprite.
    Sprite2D().Release();
    const engine::LiveCounts before = engine::GetLiveCounts();
    DigitSpriteSet::Load();
    EXPECT_EQ(engine::GetLiveCounts().textures, before.textures + 10);
    // One material for each of the pool's forty sprites, made on loading, not on drawing.
    EXPECT_EQ(engine::GetLiveCounts().materials, before.materials + 40);
    DigitSpriteSet::Unload();
    EXPECT_EQ(engine::GetLiveCounts(), before);
}

}  // namespace
}  // namespace ember::test
