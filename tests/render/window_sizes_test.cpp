/*
 * Renders a grid of tiles and a window frame over a plain backdrop at several window sizes, then
 * counts the pixels where the backdrop shows through. The fixture opens the window at the size
 * given by the test parameter, and the counting helper maps a rectangle of the 960 by 540 virtual
 * screen to pixels of the captured image. The drawing has to come before the count, which reads
 * that image.
 */
#include <fmt/format.h>

#include "engine/graphics/texture.h"
#include "render/screen_manager.h"
#include "support/render_test.h"
#include "text/windows/window_frame.h"

namespace ember {
namespace {

using engine::Color32;

constexpr Color32 kBackdrop{56, 110, 76};
constexpr engine::Rect kTiled{100, 100, 18 * 20, 18 * 10};
constexpr engine::Rect kFramed{520, 100, 300, 180};

/// Windows whose size is no whole multiple of the virtual screen's, where seams would show first.
class WindowSizes : public test::RenderTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    // GetParam can be used in the initialiser list because GoogleTest sets the parameter before it
    // constructs the fixture.
    WindowSizes() : RenderTest(engine::AppOptions{.windowWidth = GetParam().x, .windowHeight = GetParam().y}) {
        ScreenManager::Initialize();
    }

    /// Window pixels of the backdrop colour inside a rectangle of the virtual screen, away from its rounded corners.
    int CountBackdropWithin(engine::Rect area) {
        constexpr float kInset = 6;
        const engine::Image& image = ScreenImage();
        // Height alone sets the scale and the width is centred: 1366 by 768 gives 768 / 540 =
        // 1.422, a picture 1365.3 wide and a left margin of 0.33.
        const float scale = static_cast<float>(image.height) / 540.0f;
        const float left = (static_cast<float>(image.width) - 960.0f * scale) / 2;
        int count = 0;
        for (auto y = static_cast<int>((area.y + kInset) * scale); y < (area.y + area.height - kInset) * scale; ++y) {
            for (auto x = static_cast<int>(left + (area.x + kInset) * scale);
                 x < left + (area.x + area.width - kInset) * scale; ++x) {
                count += test::ColorNear(image.At(x, y), kBackdrop, 6) ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_P(WindowSizes, TilesAndWindowFramesMeetWithoutSeams) {
    const engine::TextureHandle tile = ScreenManager::GetSolidTexture("tile", 18, 18, {0.8f, 0.6f, 0.2f, 1});
    tile->filterMode = engine::FilterMode::Point;
    WindowFrame frame;
    frame.SetStyle(FrameStyle::Dusk);
    frame.SetRect({520, 100, 300, 180});
    Draw([&] {
        ScreenManager::FillScreenColor(0, kBackdrop);
        for (int row = 0; row < 10; ++row) {
            for (int column = 0; column < 20; ++column) {
                ScreenManager::DrawTexture(100 + 18 * column, 100 + 18 * row, tile, 3000, DrawFlags::kNone);
            }
        }
        frame.Draw(true);
        ScreenManager::DrawText("Lamplight 灯火", 540, 120, {255, 255, 255, 255}, TextFlags::kMasked);
    });
    Screenshot(fmt::format("window_{}x{}", GetParam().x, GetParam().y));
    EXPECT_EQ(CountBackdropWithin(kTiled), 0);
    EXPECT_EQ(CountBackdropWithin(kFramed), 0);
    frame.Destroy();
    ScreenManager::UnloadTexture("tile");
}

// GoogleTest needs a distinct name for each parameter, made of letters, digits and underscores, so
// the size is written as in 1366x768.
INSTANTIATE_TEST_SUITE_P(OddSizes, WindowSizes,
                         ::testing::Values(glm::ivec2(1366, 768), glm::ivec2(1000, 600), glm::ivec2(1920, 1080),
                                           glm::ivec2(800, 700)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

}  // namespace
}  // namespace ember
