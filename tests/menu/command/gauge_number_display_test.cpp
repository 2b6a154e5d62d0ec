/*
 * Checks how gauge numbers are split into digits, coloured and shifted, and how the sprites that
 * show them come and go. The plain tests call static functions and need no engine fixture. The
 * sprite tests share a fixture that owns one display, and read its digits back by matching
 * textures, so resources must be loaded before any number is set.
 */
#include <gtest/gtest.h>

#include "core/game_main.h"
#include "data/master/master_data.h"
#include "engine/object/live_count.h"
#include "menu/command/battle_status_display.h"
#include "menu/command/gauge_number_display.h"
#include "support/engine_test.h"

namespace ember::test {
namespace {

TEST(GaugeNumberDisplay, DigitsComeLeastSignificantFirst) {
    // Zero still gives one digit, not an empty list, so an empty gauge has a number to show.
    EXPECT_EQ(GaugeNumberDisplay::ToDigits(0), std::vector<int>{0});
    EXPECT_EQ(GaugeNumberDisplay::ToDigits(305), (std::vector<int>{5, 0, 3}));
    EXPECT_EQ(GaugeNumberDisplay::ToDigits(1000), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(GaugeNumberDisplay::ToDigits(999), (std::vector<int>{9, 9, 9}));
}

TEST(GaugeNumberDisplay, AValueRunsOrangeBelowHalfAndRedAtNothing) {
    struct Case {
        int value, maximum;
        engine::Color expected;
    };
    const engine::Color white{1, 1, 1, 1};
    const engine::Color orange{1, 0.5F, 0, 1};
    const engine::Color red{1, 0, 0, 1};
    // Zero is decided before the half: 0 of 0 is red although it is not below half of its maximum.
    // The half rounds down, so 50 of 101 is white, and 1 of 1 is compared with 0.
    for (const Case& test : {Case{0, 0, red}, Case{10, 100, orange}, Case{50, 100, white}, Case{50, 101, white},
                             Case{49, 101, orange}, Case{1, 1, white}}) {
        EXPECT_EQ(GaugeNumberDisplay::GetValueColor(test.value, test.maximum), test.expected)
            << test.value << " of " << test.maximum;
    }
}

TEST(GaugeNumberDisplay, TheFormationShiftsSomePlaces) {
    // Formation 12 moves places 1 and 2 sideways by the same 134, and place 1 also by 20 in
    // height, while places 0 and 5 stay put.
    const auto twelve = GaugeNumberDisplay::GetSlotOffsets(12);
    EXPECT_EQ(twelve[0], engine::Vec2(0, 0));
    EXPECT_EQ(twelve[1], engine::Vec2(134, -20));
    EXPECT_EQ(twelve[2], engine::Vec2(134, 0));
    EXPECT_EQ(twelve[5], engine::Vec2(0, 0));
    for (const engine::Vec2& offset : GaugeNumberDisplay::GetSlotOffsets(3)) {
        EXPECT_EQ(offset, engine::Vec2(0, 0));
    }
    EXPECT_EQ(GaugeNumberDisplay::GetSlotOffsets(0)[5], engine::Vec2(12, 0)) << "the reserve stands a little aside";
}

TEST(GaugeNumberDisplay, OnlyTheFirstTwoKindsOfNumberStandAside) {
    EXPECT_EQ(GaugeNumberDisplay::GetKindOffset(1), 32);
    EXPECT_EQ(GaugeNumberDisplay::GetKindOffset(2), 16);
    // Kinds outside the two that shift, a negative one included, give no offset instead of
    // failing.
    for (const int kind : {-1, 0, 3, 4}) {
        EXPECT_EQ(GaugeNumberDisplay::GetKindOffset(kind), 0) << kind;
    }
    // An id without a kind is passed over: 4 is skipped, then 282 gives kind 2 before 256 is
    // looked at. The neighbouring ids 257 and 281 have no kind, so the match is exact.
    EXPECT_EQ(GaugeNumberDisplay::GetSpecialIdKind(std::vector<int>{4, 282, 256}), 2) << "the first decides";
    EXPECT_EQ(GaugeNumberDisplay::GetSpecialIdKind(std::vector<int>{256, 282}), 1);
    EXPECT_EQ(GaugeNumberDisplay::GetSpecialIdKind(std::vector<int>{0, 257, 281}), 0);
}

TEST(GaugeNumberDisplay, AmongGuardsTheSecondNameStandsHigherOnlyInTheJapaneseLayout) {
    // The language is global and no fixture restores it here, so it is saved now and set back at
    // the end for the tests that follow.
    const int language = GameMain::Language();
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    EXPECT_EQ(BattleStatusDisplay::GuardedNameRise(1), 20);
    for (const int slot : {0, 2, 4}) {
        EXPECT_EQ(BattleStatusDisplay::GuardedNameRise(slot), 0) << slot;
    }
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    EXPECT_EQ(BattleStatusDisplay::GuardedNameRise(1), 0);
    GameMain::SetLanguage(language);
}

class GaugeNumberSprites : public EngineTest {
protected:
    // Runs even when an ASSERT leaves a test early, and before the base fixture is torn down.
    // Sprites go before the textures they show. The hiding test has already released both, so
    // these calls must also bear repeating.
    ~GaugeNumberSprites() override {
        display.Release();
        display.ReleaseTextures();
    }

    /// The digit that each sprite of a number shows, least significant first.
    std::vector<int> ShownDigits(const GaugeNumberDisplay::DigitSprites& sprites) const {
        std::vector<int> digits;
        for (const Sprite2D& sprite : sprites) {
            for (int digit = 0; digit < 10; ++digit) {
                if (sprite.GetTexture() == display.GetDigitTexture(digit)) {
                    digits.push_back(digit);
                }
            }
        }
        return digits;
    }

    GaugeNumberDisplay display;
};

TEST_F(GaugeNumberSprites, ANumberIsMadeAgainInItsPlaceAndANewPlaceIsAppended) {
    display.LoadResources();
    display.SetHpDigits(0, 120, true);
    display.SetHpDigits(0, 7, false);
    // The flag selects one of two separate lists, so place 0 holds 120 in one and 7 in the other.
    // The size is asserted because the next lines index into the list.
    ASSERT_EQ(display.GetHpDigits(true).size(), 1U);
    EXPECT_EQ(ShownDigits(display.GetHpDigits(true)[0]), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(ShownDigits(display.GetHpDigits(false)[0]), std::vector<int>{7});
    EXPECT_EQ(display.GetHpDigits(true)[0][0].GetScale(), engine::Vec2(0.5F, 0.5F));

    const engine::LiveCounts before = engine::GetLiveCounts();
    display.SetHpDigits(0, 45, true);
    // Each digit sprite has one material: the three of 120 go and the two of 45 come, a net loss
    // of one.
    EXPECT_EQ(engine::GetLiveCounts().materials, before.materials - 1) << "the old digits are let go";
    EXPECT_EQ(ShownDigits(display.GetHpDigits(true)[0]), (std::vector<int>{5, 4}));

    display.SetLifeDigits(0, 9, true);
    display.SetLifeDigits(1, 3, true);
    // Place 0 is set again after place 1 exists: it must be replaced where it stands, leaving two
    // entries and the 3 of place 1 untouched.
    display.SetLifeDigits(0, 10, true);
    ASSERT_EQ(display.GetLifeDigits(true).size(), 2U);
    EXPECT_EQ(ShownDigits(display.GetLifeDigits(true)[0]), (std::vector<int>{0, 1}));
    EXPECT_EQ(ShownDigits(display.GetLifeDigits(true)[1]), std::vector<int>{3});

    display.SetSeparator(0, true);
    display.SetSeparator(0, true);
    ASSERT_EQ(display.GetSeparators(true).size(), 1U);
    EXPECT_EQ(display.GetSeparators(true)[0].GetScale(), engine::Vec2(0.7F, 0.7F));
    EXPECT_TRUE(display.GetSeparators(false).empty());
}

TEST_F(GaugeNumberSprites, HidingLetsEverySpriteGoAndLoadingAgainKeepsTheDigits) {
    // The library of materials is made with the first sprite.
    Sprite2D().Release();
    const engine::LiveCounts start = engine::GetLiveCounts();
    display.Release();
    EXPECT_EQ(engine::GetLiveCounts(), start) << "nothing to release before loading";

    display.LoadResources();
    const engine::TextureHandle four = display.GetDigitTexture(4);
    display.LoadResources();
    // An unchanged handle shows that the second load kept the digit textures instead of making new
    // ones.
    EXPECT_EQ(display.GetDigitTexture(4), four);
    const engine::LiveCounts loaded = engine::GetLiveCounts();
    EXPECT_EQ(loaded.textures, start.textures + 13)
        << "ten digits, one slash and the two lines' captions, the first slash let go";

    // This switch belongs to the class, not to one display, so its state is shared and outlives
    // this object.
    GaugeNumberDisplay::SetEnabled(1);
    display.SetHpDigits(0, 305, false);
    display.SetSeparator(0, false);
    display.Hide();
    EXPECT_FALSE(GaugeNumberDisplay::IsVisible());
    EXPECT_TRUE(display.GetHpDigits(false).empty());
    // Hiding frees the three digits and the separator but keeps the textures, so the counts return
    // to those after loading. Only ReleaseTextures brings them back to the start.
    EXPECT_EQ(engine::GetLiveCounts(), loaded);

    display.ReleaseTextures();
    EXPECT_EQ(engine::GetLiveCounts(), start);
}

}  // namespace
}  // namespace ember::test
