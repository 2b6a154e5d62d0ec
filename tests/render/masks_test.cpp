/*
 * Tests the fills that darken the picture and write depth, the invisible depth marks, and the text
 * and textures that these cut off. Show lays a flat picture in queue 2000 under the calls of a
 * test, so a pixel tells whether it was left alone, darkened or covered. Flat areas are compared
 * by colour, while text is judged by the number of nearly white pixels in a rectangle, since its
 * exact shape does not matter here.
 */
#include "render/screen_manager.h"
#include "support/render_test.h"

namespace ember {
namespace {

using engine::Color32;
using test::ColorNear;

constexpr Color32 kPicture{40, 160, 220};
constexpr Color32 kWhite{255, 255, 255};
constexpr engine::Rect kFill{100, 200, 150, 40};

/// Fills that mark depth, and the text and textures that they let through or hold back.
class Masks : public test::RenderTest {
protected:
    Masks() { ScreenManager::Initialize(); }

    void Show(const std::function<void()>& draw) {
        Draw([&] {
            ScreenManager::FillScreenColor(2000, kPicture);
            draw();
        });
    }

    /// Pixels of a rectangle of the virtual screen that are almost white.
    int CountWhite(engine::Rect area) {
        int count = 0;
        for (int y = area.y; y < area.y + area.height; ++y) {
            for (int x = area.x; x < area.x + area.width; ++x) {
                const Color32 pixel = VirtualPixel(x, y);
                // The picture has a red of 40 and so does not count. Neither do the darker soft
                // edges of letters, so the number is lower than the full area of the text.
                count += pixel.r > 200 && pixel.g > 200 && pixel.b > 200 ? 1 : 0;
            }
        }
        return count;
    }

    static void FillMask() {
        ScreenManager::FillRect(kFill.x, kFill.y, RenderQueue::kWindowFill, kFill.width, kFill.height,
                                ScreenManager::kTextMaskOpacity);
    }
};

TEST_F(Masks, AFillDarkensByItsOpacityInAnyQueueAndADepthMarkShowsNothing) {
    Show([] {
        ScreenManager::FillRect(100, 100, RenderQueue::kWindowFill, 200, 100, 0.5f);
        ScreenManager::FillShape(24, RenderQueue::kWindowFill, 700, 150, 50, 0.75f, 1);
        ScreenManager::FillRect(400, 100, RenderQueue::kCharacter, 200, 100, 1);
        ScreenManager::FillShape(24, 3000, 700, 400, 50, 0.5f, 1);
        ScreenManager::MarkDepthRect(100, 300, RenderQueue::kCharacter, 200, 100, 0.5f);
    });
    // Half opacity halves {40, 160, 220} to {20, 80, 110}, and an opacity of 0.75 leaves a
    // quarter, {10, 40, 55}. The points read are the centres of the fills.
    EXPECT_TRUE(ColorNear(VirtualPixel(200, 150), {20, 80, 110}));
    EXPECT_TRUE(ColorNear(VirtualPixel(700, 150), {10, 40, 55}));
    EXPECT_TRUE(ColorNear(VirtualPixel(500, 150), {0, 0, 0})) << "an opaque fill is black";
    EXPECT_TRUE(ColorNear(VirtualPixel(700, 400), {20, 80, 110}));
    EXPECT_TRUE(ColorNear(VirtualPixel(200, 350), kPicture)) << "a depth mark must not show";
}

TEST_F(Masks, ADepthMarkHidesWhatLiesBehindItAndNothingElse) {
    const engine::TextureHandle white = ScreenManager::GetSolidTexture("white", 8, 8, engine::kWhite);
    Show([&] {
        // The mark lies at depth 0.5 and a smaller depth is nearer, so the square at 0.7 is hidden
        // where they overlap and the one at 0.3 is not.
        ScreenManager::MarkDepthRect(300, 200, RenderQueue::kBackgroundLayer, 100, 100, 0.5f);
        // Squares of 80 over the mark's left edge: one behind it, one in front.
        ScreenManager::DrawTexture(260, 200, white, RenderQueue::kCharacter, DrawFlags::kNone, 10, 0.7f);
        ScreenManager::DrawTexture(260, 320, white, RenderQueue::kCharacter, DrawFlags::kNone, 10, 0.3f);
        ScreenManager::MarkDepthRect(300, 320, RenderQueue::kBackgroundLayer, 100, 100, 0.5f);
    });
    EXPECT_TRUE(ColorNear(VirtualPixel(280, 240), kWhite));
    EXPECT_TRUE(ColorNear(VirtualPixel(320, 240), kPicture)) << "behind the mark";
    EXPECT_TRUE(ColorNear(VirtualPixel(320, 360), kWhite)) << "in front of the mark";
    // The texture was made under a name in ScreenManager, so it is removed by that name and not by
    // dropping the handle.
    ScreenManager::UnloadTexture("white");
}

TEST_F(Masks, MaskedTextIsCutAtTheEdgeOfItsFill) {
    const auto drawText = [](int flags) {
        // The flags are captured by value because the returned function runs after this call has
        // ended, when a reference to the parameter would be dangling.
        return [flags] {
            FillMask();
            ScreenManager::DrawText("Written far beyond the edge", kFill.x + 4, kFill.y + 4, {255, 255, 255, 255},
                                    flags);
        };
    };
    const engine::Rect inside{kFill.x, kFill.y, kFill.width, kFill.height};
    // The strip to the right of the fill, x = 250 to 550, where the long line of text would
    // continue.
    const engine::Rect beyond{kFill.x + kFill.width, kFill.y, 300, kFill.height};
    Show(drawText(TextFlags::kMasked));
    Screenshot("masked_text");
    EXPECT_GT(CountWhite(inside), 100);
    EXPECT_EQ(CountWhite(beyond), 0);
    // The 40 rows above the fill must stay free of text as well.
    EXPECT_EQ(CountWhite({kFill.x, kFill.y - 40, kFill.width, 40}), 0);
    // The fill is drawn again here, so the flag is the sole difference between the two pictures.
    Show(drawText(TextFlags::kNone));
    EXPECT_GT(CountWhite(beyond), 100) << "unmasked text runs on";
}

TEST_F(Masks, OnlyOverlayTextShowsOverAFullFade) {
    // A duration of 0 puts the fade at its full black at once, before a frame is drawn.
    ScreenManager::FadeOutToBlack(0);
    Show([] {
        ScreenManager::DrawText("Under the fade", 100, 100, {255, 255, 255, 255}, TextFlags::kNone);
        ScreenManager::DrawText("Over the fade", 100, 300, {255, 255, 255, 255}, TextFlags::kOverlay);
    });
    EXPECT_EQ(CountWhite({100, 100, 300, 40}), 0);
    EXPECT_GT(CountWhite({100, 300, 300, 40}), 100);
}

}  // namespace
}  // namespace ember
