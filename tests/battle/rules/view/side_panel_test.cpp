#include "effects/panels/battle_side_panel.h"

#include <algorithm>
#include <optional>

#include "battle/rules/view/battle_field_map.h"
#include "render/screen_manager.h"
#include "support/render_test.h"
#include "text/widgets/menu_resource_cache.h"

namespace ember {
namespace {

class SidePanel : public test::RenderTest {
protected:
    SidePanel() { ScreenManager::Initialize(); }

    /// The lit pixels inside a bar's trough, which spans 330 pixels from `left`: the fill is warm, the trough dark.
    int LitPixels(int left) {
        int lit = 0;
        for (int x = left + 4; x < left + 326; x += 2) {
            const engine::Color32 pixel = VirtualPixel(x, 24);
            lit += pixel.r > 150 ? 1 : 0;
        }
        return lit;
    }
};

TEST(SidePanelGauge, AFractionHoldsToItsRangeAndAnEmptyMaximumIsAnEmptyBar) {
    struct Case {
        int value;
        int maximum;
        float fraction;
    };
    for (const Case& row : {Case{30, 60, 0.5f}, Case{60, 60, 1}, Case{0, 0, 0}, Case{5, 0, 0}, Case{5, -3, 0},
                            Case{90, 60, 1}, Case{-4, 60, 0}}) {
        EXPECT_EQ(BattleSidePanel::Fraction(row.value, row.maximum), row.fraction) << row.value << "/" << row.maximum;
    }
}

TEST_F(SidePanel, TheBarsShrinkWithTheirRatingsAndStayInTheirFrames) {
    BattleSidePanel panel;
    panel.Setup();
    ASSERT_TRUE(panel.IsSetUp());
    Draw([&] { panel.Draw(); });
    const int fullLeft = LitPixels(100);
    const int fullRight = LitPixels(530);
    EXPECT_GT(fullLeft, 150);
    EXPECT_GT(fullRight, 150);
    Screenshot("army_side_panel_full");

    panel.SetLeftGauge(30, 60);
    panel.SetRightGauge(0, 0);
    Draw([&] { panel.Draw(); });
    EXPECT_NEAR(LitPixels(100), fullLeft / 2, 6);
    EXPECT_EQ(LitPixels(530), 0);
    // The left bar keeps its outer edge: its left half is lit, its right half dark.
    EXPECT_GT(VirtualPixel(120, 24).r, 150);
    EXPECT_LT(VirtualPixel(400, 24).r, 100);

    panel.SetRightGauge(500, 60);
    Draw([&] { panel.Draw(); });
    EXPECT_EQ(LitPixels(530), fullRight);
    Screenshot("army_side_panel");
}

/// The box of the pixels in the band under the bars that pass a test; empty when none does.
struct Box {
    int left = 960;
    int right = -1;
    bool Overlaps(const Box& other, int gap) const {
        return right >= 0 && other.right >= 0 && left - gap <= other.right && other.left - gap <= right;
    }
};

TEST_F(SidePanel, TheLongestSideNamesInEitherLanguageLeaveTheMoonClear) {
    // Below the bars, between the two side pictures, where the names stand against the sky.
    const auto find = [this](const auto& test, int from = 80, int to = 880) {
        Box box;
        for (int y = 48; y < 80; ++y) {
            for (int x = from; x < to; ++x) {
                if (test(VirtualPixel(x, y))) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                }
            }
        }
        return box;
    };
    BattleFieldMap field;
    field.Setup(0, false);
    Draw([&] { field.Draw(false); });
    // The moon is warm; the stars are white.
    const Box moon = find([](engine::Color32 pixel) { return pixel.r > 200 && pixel.r - pixel.b > 30; });
    ASSERT_GE(moon.right, 0) << "the sky has its moon";
    field.Release();

    BattleSidePanel panel;
    panel.Setup();
    for (const auto& [left, right] : {std::pair{"Red Banner Sellswords", "Brightwater's Company"},
                                      std::pair{"Drowned Lamp's Host", "Brightwater's Company"},
                                      std::pair{"溺れた灯の軍勢", "ブライトウォーターの隊"}}) {
        panel.SetSideNames(left, right);
        Draw([&] { panel.Draw(); });
        // Each name stands on its own half of the screen.
        const Box leftName = find([](engine::Color32 pixel) { return pixel.r > 200; }, 80, 480);
        const Box rightName = find([](engine::Color32 pixel) { return pixel.r > 200; }, 480, 880);
        ASSERT_GE(leftName.right, 0);
        ASSERT_GE(rightName.right, 0);
        EXPECT_FALSE(leftName.Overlaps(moon, 8)) << left << " reaches " << leftName.right;
        EXPECT_FALSE(rightName.Overlaps(moon, 8)) << right << " starts at " << rightName.left;
    }
    panel.Release();
}

TEST_F(SidePanel, ACountdownShowsItsNumberAndZeroTheSidesOwnPicture) {
    BattleSidePanel panel;
    panel.Setup();
    const engine::TextureHandle own = panel.GetSideTexture(0);
    panel.SetSidePicture(0, 2, true);
    EXPECT_NE(panel.GetSideTexture(0), own);
    const engine::TextureHandle second = panel.GetSideTexture(0);
    panel.SetSidePicture(0, 2, false);
    EXPECT_NE(panel.GetSideTexture(0), second);
    panel.SetSidePicture(0, 0, true);
    EXPECT_EQ(panel.GetSideTexture(0), own);
    panel.SetSidePicture(0, -1, false);
    EXPECT_EQ(panel.GetSideTexture(0), own);
    panel.Release();
    EXPECT_FALSE(panel.IsSetUp());
}

TEST_F(SidePanel, ItsReleaseLetsGoOfThePicturesThatTheBattlesButtonBarTookFromTheMenusCache) {
    BattleSidePanel panel;
    panel.Setup();
    // As the battle's button bar takes them at its start; no menu opens or closes during an army battle.
    const engine::TextureHandle orders = MenuResourceCache::LoadLocalized("cmd_orders");
    const engine::TextureHandle pressed = MenuResourceCache::LoadLocalized("cmd_orders_pressed");
    ASSERT_TRUE(orders);
    ASSERT_TRUE(pressed);
    ASSERT_EQ(MenuResourceCache::LoadLocalized("cmd_orders"), orders);

    panel.Release();
    EXPECT_FALSE(orders);
    EXPECT_FALSE(pressed);
    // The next battle loads its own.
    const engine::TextureHandle again = MenuResourceCache::LoadLocalized("cmd_orders");
    EXPECT_TRUE(again);
    EXPECT_NE(again, orders);
    MenuResourceCache::UnloadAll();
}

}  // namespace
}  // namespace ember
