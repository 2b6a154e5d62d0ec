/*
 * Plays the fades, flashes, transitions, wipes and capture effects of ScreenManager and reads
 * pixels at chosen moments. Show draws a flat picture for a number of frames, and the effect
 * started before it lies over that picture. Fades, flashes, irises, diamonds, sparks and the wipe
 * advance their counters by two per frame, so a duration of 20 lasts ten frames. Some effects end
 * themselves and others hold their last state until another call ends them, and the tests check
 * which. Capture effects instead redraw a kept frame through camera 1 and report their progress in
 * CaptureFlags.
 */
#include "engine/scene/camera.h"
#include "render/screen_manager.h"
#include "support/render_test.h"

namespace ember {
namespace {

using engine::Color32;
using test::ColorNear;

constexpr Color32 kPicture{40, 160, 220};
constexpr Color32 kBlack{0, 0, 0};
constexpr Color32 kWhite{255, 255, 255};
constexpr int kPictureQueue = 2000;

/// The picture that the effects lie over, drawn again in every frame as the game does.
class ScreenEffects : public test::RenderTest {
protected:
    ScreenEffects() { ScreenManager::Initialize(); }

    void Show(int frames = 1) {
        DrawFrames(frames, [] { ScreenManager::FillScreenColor(kPictureQueue, kPicture); });
    }

    /// The picture darkened, or lightened towards white, by a fade colour of that alpha.
    static Color32 Under(Color32 cover, int alpha) {
        // Alpha 0 gives the picture and 255 the cover, rounded down. Black at alpha 127 turns the
        // red of 40 into 40 * 128 / 255 = 20. The alpha stored in the cover colour plays no part.
        const auto mix = [alpha](int below, int above) { return (below * (255 - alpha) + above * alpha) / 255; };
        return {static_cast<std::uint8_t>(mix(kPicture.r, cover.r)),
                static_cast<std::uint8_t>(mix(kPicture.g, cover.g)),
                static_cast<std::uint8_t>(mix(kPicture.b, cover.b))};
    }

    /// Whether the picture shows at a point of the virtual screen and the cover lies at another.
    ::testing::AssertionResult ShowsAndCovers(engine::Vec2 open, engine::Vec2 covered) {
        const Color32 inside = VirtualPixel(static_cast<int>(open.x), static_cast<int>(open.y));
        const Color32 outside = VirtualPixel(static_cast<int>(covered.x), static_cast<int>(covered.y));
        // The cover is taken to be black, so a transition in another colour has to compare its
        // pixels directly.
        if (!ColorNear(inside, kPicture) || !ColorNear(outside, kBlack)) {
            return ::testing::AssertionFailure() << "the open point shows " << testing::PrintToString(inside)
                                                 << " and the covered one " << testing::PrintToString(outside);
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ScreenEffects, ADelayedFadeInHoldsBlackThenClearsAndSwitchesItselfOff) {
    // The delay is set before the fade starts. The first five frames use it up under full black
    // while the counter stays at 0.
    ScreenManager::FadeDelay = 5;
    ScreenManager::FadeInFromBlack(20);
    Show(5);
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kBlack));
    EXPECT_EQ(ScreenManager::FadeCounter, 0);
    // Five more frames bring the counter to 10 of 20, and 255 * 10 / 20 rounds down to an alpha of
    // 127.
    Show(5);
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), Under(kBlack, 127)));
    // At counter 18 a tenth of the fade is left, which is an alpha of 25. The next frame reaches
    // 20 and ends it.
    Show(4);
    EXPECT_FALSE(ScreenManager::IsFadeDone());
    EXPECT_TRUE(ColorNear(VirtualPixel(10, 10), Under(kBlack, 25)));
    Show();
    EXPECT_TRUE(ScreenManager::IsFadeDone());
    EXPECT_EQ(ScreenManager::FadeMode, Fade::None);
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kPicture)) << "the transparent end is never drawn";
}

TEST_F(ScreenEffects, AFadeOutHoldsItsColourAndIsNotRestartedWhileItRuns) {
    ScreenManager::FadeOutToBlack(0);
    EXPECT_TRUE(ScreenManager::IsFadeDone());
    EXPECT_TRUE(ScreenManager::IsFadedOut());
    Show();
    EXPECT_TRUE(ColorNear(VirtualPixel(0, 0), kBlack));
    EXPECT_TRUE(ColorNear(VirtualPixel(959, 539), kBlack));

    // The black fade before this has finished and merely holds, so a new fade out may take its
    // place. The colour's alpha of 128 is the strength that it ends at.
    ScreenManager::FadeOutToColor({16, 32, 64, 128}, 20);
    Show(5);
    ScreenManager::FadeOutToBlack(20);
    EXPECT_EQ(ScreenManager::FadeCounter, 10) << "a running fade out is not restarted";
    // The counter reaches 20 with the cover still at alpha 128, which turns the picture's red into
    // (40 * 127 + 16 * 128) / 255 = 27.
    Show(5);
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), Under({16, 32, 64}, 128)));
    Show(30);
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), Under({16, 32, 64}, 128))) << "a fade out holds";
    // A duration of 4 is over after two frames.
    ScreenManager::FadeOutToWhite(4);
    Show(2);
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kWhite));
    ScreenManager::ClearFade();
    Show();
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kPicture));
}

TEST_F(ScreenEffects, TheFlashRisesByAFifthEachFrameBehindTheWindows) {
    ScreenManager::FlashToWhite(10);
    // Two steps of 10 add a fifth of 255, which is 51, in each frame. The fifth frame completes
    // the flash, and the two frames after it show that it holds.
    for (const int alpha : {51, 102, 153, 204}) {
        Show();
        EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), Under(kWhite, alpha))) << alpha;
        EXPECT_FALSE(ScreenManager::IsFlashDone());
    }
    Show(3);
    EXPECT_TRUE(ScreenManager::IsFlashDone());
    EXPECT_EQ(ScreenManager::FlashMode, Flash::ToWhite);
    // The picture is not drawn here, so the white at the centre comes from the held flash alone.
    Draw([] { ScreenManager::FillRectColor(RenderQueue::kWindowFill, kPicture, 100, 100, 50, 50); });
    EXPECT_TRUE(ColorNear(VirtualPixel(120, 120), kPicture)) << "a window lies over the flash";
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kWhite));

    ScreenManager::FlashFromWhite(4);
    Show(2);
    EXPECT_EQ(ScreenManager::FlashMode, Flash::None);
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kPicture));
}

TEST_F(ScreenEffects, AClosingIrisLeavesThePictureInsideAndHoldsShut) {
    // The radii of 270 shrink to nothing over a count of 40. After ten frames they are at 135, and
    // the checks bracket that edge with points 120 and 150 from the centre.
    ScreenManager::StartTransition(480, 270, 270, 270, 40, ScreenEffect::IrisClose);
    Show(10);
    Screenshot("iris_closing");
    EXPECT_TRUE(ShowsAndCovers({480, 270 + 120}, {480 + 150, 270}));
    EXPECT_TRUE(ShowsAndCovers({480 - 120, 270}, {480, 270 - 150}));
    EXPECT_TRUE(ColorNear(VirtualPixel(0, 0), kBlack));
    Show(10);
    EXPECT_TRUE(ScreenManager::IsTransitionDone());
    // Ten frames past the end the screen is still black, since a closing transition does not clear
    // itself.
    Show(10);
    EXPECT_EQ(ScreenManager::EffectKind, ScreenEffect::IrisClose);
    EXPECT_EQ(CountPixelsOtherThan({0, 0, 0, 255}, {0, 0, 960, 540}), 0);

    ScreenManager::FadeInFromBlack(0);
    Show();
    EXPECT_EQ(ScreenManager::EffectKind, ScreenEffect::None) << "a fade in ends a holding transition";
    EXPECT_TRUE(ColorNear(VirtualPixel(0, 0), kPicture));
}

TEST_F(ScreenEffects, AnOpeningIrisGrowsAroundItsCentreInTheCoverColourAndEndsItself) {
    ScreenManager::SetTransitionColor({1, 0, 0, 1});
    // Half way the radii have grown to 100 and 50. The points at 90 and 45 are open, while those
    // at 110 and 55 are still covered.
    ScreenManager::StartTransition(300, 200, 200, 100, 40, ScreenEffect::IrisOpen);
    Show(10);
    Screenshot("iris_opening");
    EXPECT_TRUE(ColorNear(VirtualPixel(300 + 90, 200), kPicture));
    EXPECT_TRUE(ColorNear(VirtualPixel(300, 200 + 45), kPicture));
    EXPECT_TRUE(ColorNear(VirtualPixel(300 + 110, 200), {255, 0, 0}));
    EXPECT_TRUE(ColorNear(VirtualPixel(300, 200 + 55), {255, 0, 0})) << "the iris is an ellipse of its two radii";
    Show(10);
    EXPECT_EQ(ScreenManager::EffectKind, ScreenEffect::None);
    Show();
    EXPECT_TRUE(ColorNear(VirtualPixel(900, 500), kPicture));
    // The cover colour is set apart from the transition and has its own call to put it back.
    ScreenManager::ResetTransitionColor();
}

TEST_F(ScreenEffects, TheDiamondTurnsAndShrinksToNothing) {
    ScreenManager::StartSpinTransition(60, ScreenEffect::DiamondClose);
    Show(15);
    Screenshot("diamond");
    // Half way the diamond has turned by half a turn, so its corners lie on the axes, 480 from the centre.
    EXPECT_TRUE(ShowsAndCovers({480 + 400, 270}, {480 + 300, 270 + 230}));
    EXPECT_TRUE(ShowsAndCovers({480 + 150, 270 + 150}, {480 - 300, 270 - 230}));
    Show(15);
    EXPECT_TRUE(ScreenManager::IsTransitionDone());
    EXPECT_EQ(ScreenManager::EffectKind, ScreenEffect::DiamondClose);
    EXPECT_EQ(CountPixelsOtherThan({0, 0, 0, 255}, {0, 0, 960, 540}), 0);

    ScreenManager::StartSpinTransition(60, ScreenEffect::DiamondOpen);
    // Thirty frames count to 60, where the opening diamond switches itself off, unlike the closing
    // one.
    Show(30);
    EXPECT_EQ(ScreenManager::EffectKind, ScreenEffect::None);
}

TEST_F(ScreenEffects, TwoSparksMeetPartAndOpenLikeEyes) {
    // The centre and radii are given as 0, yet the eyes open at 260 and 700, so this effect does
    // not take its places from them.
    ScreenManager::StartTransition(0, 0, 0, 0, 130, ScreenEffect::EllipsePair);
    // Counter 14. No picture may show in the upper 200 rows yet.
    Show(7);
    EXPECT_EQ(CountPixelsOtherThan({0, 0, 0, 255}, {0, 0, 960, 200}), 0) << "only the sparks on the middle line show";
    Show(23);
    Screenshot("sparks");
    // Counter 60: the eyes stand at 260 and 700, a little over 113 wide and twice as tall, still glowing.
    const Color32 eye = VirtualPixel(260, 270);
    EXPECT_GT(eye.r, kPicture.r + 100);
    // The point 200 below the centre lies inside the height of about 226, and the one at 240 below
    // lies outside. The middle of the screen is 220 from either eye and still covered.
    EXPECT_GT(VirtualPixel(700, 270 + 200).r, kPicture.r + 100);
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kBlack));
    EXPECT_TRUE(ColorNear(VirtualPixel(260, 270 + 240), kBlack));
    // 65 frames in all bring the counter to 130 and end the effect.
    Show(35);
    EXPECT_EQ(ScreenManager::EffectKind, ScreenEffect::None);
    Show();
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kPicture));
}

TEST_F(ScreenEffects, TheSparksMeetAtTheMiddlePartTo260And700AndStopGlowingAtCounter90) {
    // Glowing means red above 140, since the picture's own red is 40.
    const auto glows = [this](int x, int y) { return VirtualPixel(x, y).r > kPicture.r + 100; };
    ScreenManager::StartTransition(0, 0, 0, 0, 130, ScreenEffect::EllipsePair);
    // Counter 30. The pixel ten to the left of the meeting point is still black.
    Show(15);
    EXPECT_TRUE(glows(480, 270)) << "met at the middle, 2 wide";
    EXPECT_TRUE(ColorNear(VirtualPixel(470, 270), kBlack));
    Show(5);
    // Counter 40: parted, 41 wide and 82 high.
    for (const int centre : {260, 700}) {
        EXPECT_TRUE(glows(centre + 30, 270)) << centre;
        EXPECT_TRUE(glows(centre, 270 + 70)) << centre;
        EXPECT_TRUE(ColorNear(VirtualPixel(centre + 50, 270), kBlack)) << centre;
        EXPECT_TRUE(ColorNear(VirtualPixel(centre, 270 + 90), kBlack)) << centre;
    }
    Show(25);
    // Counter 90: 213 wide and without glow.
    EXPECT_TRUE(ColorNear(VirtualPixel(260, 270), kPicture));
    EXPECT_TRUE(ColorNear(VirtualPixel(700 - 150, 270), kPicture));
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kBlack));
}

TEST_F(ScreenEffects, TheWaveCoversThePictureAndOpensAHoleThatStays) {
    ScreenManager::CreateCamera(0);
    ScreenManager::StartWaveTransition(40, ScreenEffect::Wave);
    Show();
    EXPECT_TRUE(ColorNear(VirtualPixel(480 + 100, 270), kBlack, 8)) << "the hole starts 30 wide";
    EXPECT_TRUE(ColorNear(VirtualPixel(40, 40), kBlack, 8));
    // The hole has by now grown past (900, 500), but the wave stays in place as an effect until
    // StopTransition.
    Show(29);
    Screenshot("wave");
    EXPECT_EQ(ScreenManager::EffectKind, ScreenEffect::Wave) << "the wave holds";
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kPicture, 8));
    EXPECT_TRUE(ColorNear(VirtualPixel(900, 500), kPicture, 8));
    ScreenManager::StopTransition();
    Show();
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kPicture));
}

/// Left half red and right half blue. A capture shows the frame through camera 1, one frame late.
void DrawHalves() {
    ScreenManager::FillScreenColor(kPictureQueue, {255, 0, 0}, 0, 0, 480, 540);
    ScreenManager::FillScreenColor(kPictureQueue, {0, 0, 255}, 480, 0, 480, 540);
}

TEST_F(ScreenEffects, ASplitCapturePartsTheKeptFrameAndDarkensIt) {
    ScreenManager::CreateCamera(1);
    ScreenManager::StartCaptureEffect(60, ScreenEffect::SplitOpen);
    // The capture begins later than the call, so the loop waits for the counter instead of a fixed
    // number of frames. The limit of 100 turns an effect that does not advance into a failed check
    // and not an endless test.
    for (int frame = 0; frame < 100 && ScreenManager::EffectCounter < 30; ++frame) {
        Draw(DrawHalves);
    }
    ASSERT_EQ(ScreenManager::EffectCounter, 30);
    Screenshot("split");
    // Each half has moved 240 outward and shows at half its brightness, and nothing lies between them.
    EXPECT_TRUE(ColorNear(VirtualPixel(100, 270), {127, 0, 0}, 4));
    EXPECT_TRUE(ColorNear(VirtualPixel(800, 270), {0, 0, 127}, 4));
    EXPECT_EQ(CountPixelsOtherThan({0, 0, 0, 255}, {250, 0, 460, 540}), 0);

    // The closing split does end itself, and it has to release the capture as well, or later draws
    // would still go to the camera.
    ScreenManager::StartCaptureEffect(60, ScreenEffect::SplitClose);
    for (int frame = 0; frame < 100 && ScreenManager::EffectKind != ScreenEffect::None; ++frame) {
        Show();
    }
    EXPECT_EQ(ScreenManager::CaptureFlags, 0);
    Show();
    EXPECT_TRUE(ColorNear(VirtualPixel(100, 270), kPicture)) << "the live screen is back";
}

TEST_F(ScreenEffects, ACaptureAskedForAgainWhileOneRunsStartsOverAtTheNextFrameEnd) {
    ScreenManager::CreateCamera(1);
    ScreenManager::StartCaptureEffect(60, ScreenEffect::SplitOpen);
    Draw(DrawHalves);
    Draw(DrawHalves);
    EXPECT_NE(ScreenManager::CaptureFlags & 0x8000, 0) << "running";
    // The new request replaces the flags and so drops 0x8000, the bit that tells that a capture
    // runs. The end of the next frame sets it again.
    ScreenManager::RequestCapture(1);
    EXPECT_EQ(ScreenManager::CaptureFlags, 1 | 0x80);
    Draw(DrawHalves);
    EXPECT_NE(ScreenManager::CaptureFlags & 0x8000, 0) << "running again";
    // Clears the flags at once, without waiting for a frame to end. The split itself is a separate
    // state and is stopped by its own call.
    ScreenManager::RequestCapture(ScreenManager::kNoCapture);
    EXPECT_EQ(ScreenManager::CaptureFlags, 0);
    ScreenManager::StopTransition();
    Show();
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kPicture)) << "the draws reach the screen again";
}

TEST_F(ScreenEffects, APlainCaptureShowsTheCapturedFrameOnceAndEnds) {
    ScreenManager::CreateCamera(1);
    ScreenManager::RequestCapture(1);
    // The frame after the request is still drawn straight to the screen, and its end turns the
    // capture on.
    Show();
    EXPECT_EQ(ScreenManager::CaptureFlags, 1 | 0x80 | 0x8000) << "the next frame goes to the camera";
    // A different colour proves that the screen shows this frame and not the one before it.
    // Afterwards both the flags and the current camera are cleared.
    Draw([] { ScreenManager::FillScreenColor(kPictureQueue, {255, 0, 0}); });
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), {255, 0, 0})) << "through the camera";
    EXPECT_EQ(ScreenManager::CaptureFlags, 0);
    EXPECT_FALSE(ScreenManager::CurrentCamera);
    Show();
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kPicture));
}

TEST_F(ScreenEffects, AScissorRectIsCutToTheCamerasTarget) {
    ScreenManager::BeginCamera(0);
    // The reference is taken between the two calls, while CurrentCamera is set.
    engine::Camera& camera = *ScreenManager::CurrentCamera;
    ScreenManager::EndCamera();
    // The left edge is cut from -0.25 to 0 and the right edge stays at 0.25, so the width shrinks
    // to 0.25 instead of the rectangle moving.
    ScreenManager::SetScissorRect(camera, {-0.25f, 0, 0.5f, 1});
    EXPECT_EQ(camera.rect.x, 0);
    EXPECT_EQ(camera.rect.width, 0.25f);
    // Here the right edge is cut from 1.25 to 1 and y from -0.5 to 0, which leaves a width of 0.25
    // and a height of 0.5.
    ScreenManager::SetScissorRect(camera, {0.75f, -0.5f, 0.5f, 1});
    EXPECT_EQ(camera.rect.x, 0.75f);
    EXPECT_EQ(camera.rect.width, 0.25f);
    EXPECT_EQ(camera.rect.y, 0);
    EXPECT_EQ(camera.rect.height, 0.5f);
}

/// Stripes two pixels wide, red on blue.
void DrawStripes() {
    // A height of 541 keeps this from being the exact screen fill, which is drawn wider than the
    // screen.
    ScreenManager::FillScreenColor(kPictureQueue, {0, 0, 255}, 0, 0, 960, 541);
    for (int x = 0; x < 960; x += 4) {
        ScreenManager::FillRectColor(kPictureQueue, {255, 0, 0}, static_cast<float>(x), 0, 2, 540);
    }
}

class MosaicCapture : public ScreenEffects {
protected:
    MosaicCapture() { ScreenManager::CreateCamera(1); }

    /// How often the colour changes along the first 128 pixels of the middle row.
    int CountColourChanges() {
        int changes = 0;
        for (int x = 1; x < 128; ++x) {
            // Neighbours within 8 of each other count as equal, so slight differences from scaling
            // are not taken for edges. The stripes change at x = 2, 4 and so on up to 126, which
            // makes 63 changes.
            changes += ColorNear(VirtualPixel(x, 270), VirtualPixel(x - 1, 270), 8) ? 0 : 1;
        }
        return changes;
    }

    void RunUntil(const std::function<bool()>& done) {
        // The condition is tested before each draw, so nothing is drawn when it already holds, and
        // 100 frames are the most that it waits.
        for (int frame = 0; frame < 100 && !done(); ++frame) {
            Draw(DrawStripes);
        }
    }
};

TEST_F(MosaicCapture, CoarsensAndDarkensTheFrameThenGivesTheScreenBack) {
    Draw(DrawStripes);
    EXPECT_GT(CountColourChanges(), 60);
    ScreenManager::StartCaptureEffect(20, ScreenEffect::MosaicOut);
    RunUntil([] { return ScreenManager::EffectCounter >= 10; });
    Screenshot("mosaic");
    // Half way the blocks are 16 texels wide and the picture is at half its brightness.
    EXPECT_LT(CountColourChanges(), 12);
    const Color32 block = VirtualPixel(8, 270);
    // Red and blue add up to 255 in either stripe and in a mixture of the two. The sum thus
    // measures the brightness alone, about 128 at half.
    EXPECT_NEAR(block.r + block.b, 128, 8);
    RunUntil([] { return ScreenManager::EffectKind == ScreenEffect::None; });
    EXPECT_EQ(ScreenManager::CaptureFlags, 0);
    Draw(DrawStripes);
    EXPECT_GT(CountColourChanges(), 60);
}

TEST_F(MosaicCapture, TheHeldOneEndsBlack) {
    ScreenManager::StartCaptureEffect(20, ScreenEffect::MosaicOutHeld);
    RunUntil([] { return ScreenManager::IsTransitionDone(); });
    // Three more frames after the end show that the black stays and that the effect is still set.
    DrawFrames(3, DrawStripes);
    EXPECT_EQ(ScreenManager::EffectKind, ScreenEffect::MosaicOutHeld);
    EXPECT_EQ(CountPixelsOtherThan({0, 0, 0, 255}, {0, 0, 960, 540}), 0);
}

TEST_F(ScreenEffects, TheWipeWidensFromTheMiddleAndStays) {
    ScreenManager::StartWipe(150, Wipe::White);
    // Counter 2 of 150 gives a band of 960 * 2 / 150 = 12.8 pixels, so it ends about 6 from the
    // middle.
    Show();
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kWhite));
    EXPECT_TRUE(ColorNear(VirtualPixel(480 + 10, 270), kPicture)) << "a band about 13 wide";
    // Counter 76 makes the band about 486 wide, or 243 to each side. The point at 200 is white and
    // the one at 260 is not.
    Show(37);
    Screenshot("wipe");
    EXPECT_TRUE(ColorNear(VirtualPixel(480 + 200, 100), kWhite));
    EXPECT_TRUE(ColorNear(VirtualPixel(480 - 260, 100), kPicture));
    Show(37);
    EXPECT_TRUE(ScreenManager::IsWipeDone());
    EXPECT_EQ(CountPixelsOtherThan({255, 255, 255, 255}, {0, 0, 960, 540}), 0);
    Show(10);
    EXPECT_TRUE(ColorNear(VirtualPixel(0, 0), kWhite));
    // The finished wipe covers the screen until its mode is reset by hand.
    ScreenManager::WipeMode = Wipe::None;
    Show();
    EXPECT_TRUE(ColorNear(VirtualPixel(0, 0), kPicture));
}

}  // namespace
}  // namespace ember
