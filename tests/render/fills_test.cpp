/*
 * Draws flat fills through ScreenManager and GameUtil and reads single pixels back, then checks
 * the layout of a generated circle mesh and the conversions of HsvColor. The fixture opens a
 * window 1200 wide around a virtual screen of 960, so pixels at x below 0 or above 959 can be read
 * too. Draw renders one frame from the given calls, and VirtualPixel then reads from what was
 * rendered. The HsvColor test needs no window and so stands outside the fixture.
 */
#include "core/util/game_util.h"
#include "engine/graphics/mesh.h"
#include "render/hsv_color.h"
#include "render/screen_manager.h"
#include "support/render_test.h"

namespace ember {
namespace {

using engine::Color32;

constexpr Color32 kRed{255, 0, 0};
constexpr Color32 kBlack{0, 0, 0};

/// A window wider than the virtual screen, so that what lies just beside it can be seen.
class Fills : public test::RenderTest {
protected:
    Fills() : RenderTest(engine::AppOptions{.windowWidth = 1200, .windowHeight = 540}) { ScreenManager::Initialize(); }
};

TEST_F(Fills, OnlyAFillOfExactlyTheScreenReachesBeyondIt) {
    struct Case {
        const char* what;
        std::function<void()> fill;
        bool widened;
    };
    // The full screen fill covers x = -3 and x = 963 but stops short of x = -5. One extra row, 541
    // instead of 540, is enough to lose that margin, and a plain rectangle of the exact screen
    // size does not get it either.
    for (const Case& row :
         {Case{"the screen", [] { ScreenManager::FillScreenColor(3000, kRed); }, true},
          Case{"a row taller", [] { ScreenManager::FillScreenColor(3000, kRed, 0, 0, 960, 541); }, false},
          Case{"a rectangle", [] { ScreenManager::FillRectColor(3000, kRed, 0, 0, 960, 540); }, false}}) {
        Draw(row.fill);
        EXPECT_EQ(VirtualPixel(-3, 270), row.widened ? kRed : kBlack) << row.what;
        EXPECT_EQ(VirtualPixel(963, 270), row.widened ? kRed : kBlack) << row.what;
        EXPECT_EQ(VirtualPixel(-5, 270), kBlack) << row.what;
        EXPECT_EQ(VirtualPixel(0, 270), kRed) << row.what;
        EXPECT_EQ(VirtualPixel(959, 270), kRed) << row.what;
    }
}

TEST_F(Fills, TheGamesScreenFillTakesTheLowByteOfEachValueAndNothingAtAlphaZero) {
    Draw([] { GameUtil::FillScreen(255, 0, 0, 0); });
    EXPECT_EQ(VirtualPixel(480, 270), kBlack) << "alpha 0 draws nothing, whatever the colour";
    // 256 + 255 keeps 255 in its low byte, while 512 and -256 both keep 0, so with alpha 255 this
    // is opaque red.
    Draw([] { GameUtil::FillScreen(256 + 255, 512, -256, 255); });
    EXPECT_EQ(VirtualPixel(0, 0), kRed);
    EXPECT_EQ(VirtualPixel(959, 539), kRed);
}

TEST_F(Fills, ACircleMeshIsAFanWithOneSpareTriangle) {
    const engine::MeshHandle circle = ScreenManager::BuildCircleMesh(nullptr, 32);
    EXPECT_EQ(circle->vertices.size(), 37U);
    const std::vector<int>& indices = circle->GetSubMesh(0).indices;
    ASSERT_EQ(indices.size(), 96U);
    // 32 triangles take 96 indices, but the last three all name vertex 0. That triangle has no
    // area, which leaves 31 real ones.
    EXPECT_EQ(std::vector<int>(indices.end() - 3, indices.end()), (std::vector<int>{0, 0, 0}));
    int real = 0;
    for (std::size_t at = 0; at < indices.size(); at += 3) {
        real += indices[at] != indices[at + 1] && indices[at + 1] != indices[at + 2] ? 1 : 0;
    }
    EXPECT_EQ(real, 31);
}

TEST(HsvColor, ConvertsBothWays) {
    struct Case {
        engine::Vec3 rgb;
        float hue;
        float saturation;
        float value;
    };
    // In {1, 0, 0.5} red is the largest part and green minus blue is -0.5, so the hue is -30
    // degrees and wraps to 330. Grey has no hue of its own, and 0 is expected for it.
    for (const Case& row : {Case{{1, 0, 0}, 0, 1, 1}, Case{{0, 0, 1}, 240, 1, 1}, Case{{1, 0, 0.5f}, 330, 1, 1},
                            Case{{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f}, Case{{0, 1, 0}, 120, 1, 1}}) {
        const HsvColor hsv = HsvColor::FromRgb(row.rgb.r, row.rgb.g, row.rgb.b);
        EXPECT_NEAR(hsv.hue, row.hue, 1e-3) << row.hue;
        EXPECT_NEAR(hsv.saturation, row.saturation, 1e-5) << row.hue;
        EXPECT_NEAR(hsv.value, row.value, 1e-5) << row.hue;
        const engine::Color back = hsv.ToColor(1);
        EXPECT_NEAR(back.r, row.rgb.r, 1e-5) << row.hue;
        EXPECT_NEAR(back.g, row.rgb.g, 1e-5) << row.hue;
        EXPECT_NEAR(back.b, row.rgb.b, 1e-5) << row.hue;
    }
    // Without saturation the hue has no say, so 200 still gives an even grey of the value.
    const engine::Color grey = HsvColor{.hue = 200, .saturation = 0, .value = 0.3f}.ToColor(1);
    EXPECT_NEAR(grey.r, 0.3f, 1e-6);
    EXPECT_NEAR(grey.b, 0.3f, 1e-6);
}

}  // namespace
}  // namespace ember
