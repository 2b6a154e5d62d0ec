/*
 * Runs a crowded scene for ten thousand frames and checks that the number of live meshes,
 * materials and textures stays where it was after the first thousand. BusyScreen issues the same
 * mix of fills, text, textures, lines and sprites in each frame, and adds effects on a schedule
 * that repeats every thousand frames. Both counts are therefore taken at the same point of the
 * schedule.
 */
#include <fmt/format.h>

#include "engine/graphics/texture.h"
#include "engine/object/live_count.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "support/render_test.h"

namespace ember {
namespace {

/// A frame of everything that the drawing layer makes afresh in each frame, with effects that start and end.
class BusyScreen {
public:
    static constexpr const char* kPicture = "screen/border_left.png";

    BusyScreen() : _picture(ScreenManager::GetTexture(kPicture)) {
        // Graphics cycle through 0, 1 and 2, and the figures stand at x = 100, 190 and so on up to
        // 550. The index is raised in the last statement that uses it.
        for (int index = 0; CharacterSprite & figure : _figures) {
            figure.SetGraphic(index % 3);
            figure.SetScreenPosition(100 + 90 * index++, 300);
        }
    }

    void Draw(int frame) {
        ScreenManager::FillScreenColor(0, {56, 110, 76});
        ScreenManager::FillRect(40, 40, RenderQueue::kWindowFill, 400, 120, ScreenManager::kTextMaskOpacity);
        ScreenManager::FillShape(24, 3000, 700, 100, 60, 1, 0.5f);
        // The text differs from frame to frame, so one drawn earlier cannot simply serve again.
        ScreenManager::DrawText(fmt::format("Frame {}", frame), 50, 50, {255, 255, 255, 255}, TextFlags::kMasked);
        ScreenManager::DrawText("Lamps on the road", 50, 90, {255, 255, 255, 255}, TextFlags::kShadow);
        if (frame % 100 == 0) {
            // Unloading and loading again shows whether a replaced texture is really let go. The
            // handle has to be fetched anew before DrawTexture uses it below.
            ScreenManager::UnloadTexture(kPicture);
            _picture = ScreenManager::GetTexture(kPicture);
        }
        ScreenManager::DrawTexture(600, 400, _picture, 3000, DrawFlags::kFlipY, 0.25f);
        ScreenManager::DrawLine(0, 500, 960, 520, {255, 200, 80, 255}, 3000);
        for (CharacterSprite& figure : _figures) {
            // A figure turns after every 30 frames, so frame 95 gives 95 / 30 % 4 = 3.
            figure.SetFacing(frame / 30 % 4);
            figure.UpdateMotion();
            figure.Update();
        }
        StartEffects(frame);
    }

private:
    /// Each thousand frames run the same effects.
    static void StartEffects(int frame) {
        const int phase = frame % 1000;
        // The order of the tests matters, since phase 500 is also a multiple of 250, 125 and 100.
        // Captures start at 0 and 500, irises at 250 and 750, diamonds at 125, 375, 625 and 875,
        // and fades take the remaining multiples of 50.
        if (phase % 500 == 0) {
            ScreenManager::StartCaptureEffect(40, phase == 0 ? ScreenEffect::MosaicOut : ScreenEffect::SplitClose);
        } else if (phase % 250 == 0) {
            ScreenManager::StartTransition(480, 270, 500, 500, 60, ScreenEffect::IrisOpen);
        } else if (phase % 125 == 0) {
            ScreenManager::StartSpinTransition(60, ScreenEffect::DiamondOpen);
        } else if (phase % 100 == 0) {
            ScreenManager::FadeOutToBlack(20);
        } else if (phase % 100 == 50) {
            ScreenManager::FadeInFromBlack(20);
            ScreenManager::FlashFromWhite(10);
        }
    }

    engine::TextureHandle _picture;
    std::array<CharacterSprite, 6> _figures;
};

class LiveObjects : public test::RenderTest {
protected:
    LiveObjects() {
        ScreenManager::Initialize();
        ScreenManager::CreateCamera(0);
        ScreenManager::CreateCamera(1);
    }
};

TEST_F(LiveObjects, MeshesMaterialsAndTexturesDoNotGrowOverTenThousandFrames) {
    BusyScreen screen;
    int frame = 0;
    // The frame number goes on across both runs, which end at frames 1000 and 10000, both in phase
    // 0 with a capture just started.
    const auto run = [&](int frames) { DrawFrames(frames, [&] { screen.Draw(++frame); }); };
    run(1000);
    const engine::LiveCounts settled = engine::GetLiveCounts();
    run(9000);
    EXPECT_EQ(engine::GetLiveCounts(), settled);
    // Guards against a count that stays at zero and would make the comparison above meaningless.
    EXPECT_GT(settled.meshes, 0);
    Screenshot("busy_screen");
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember
