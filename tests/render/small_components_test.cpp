/*
 * Drives small rendering components, and a set of typed values, one step at a time and compares
 * their state or the rendered pixels with figures worked out by hand. The jitter and the
 * backgrounds are advanced by direct Step or Update calls, so a frame count stands for an exact
 * state. Sprites and image effects are drawn through a test frame and judged by the pixels read
 * back. Tests that touch the engine take their fixture from RenderTest; the jitter and the value
 * set do without one.
 */
#include "content/render/bmp_writer.h"
#include "data/battle/typed_value_set.h"
#include "engine/app/screen.h"
#include "engine/math/matrix.h"
#include "engine/platform/errors.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_object.h"
#include "render/components/background_layers.h"
#include "render/components/mirrored_camera.h"
#include "render/components/resource_sprite.h"
#include "render/components/touch_stick.h"
#include "render/images/palette_image_source.h"
#include "render/materials/material_image_effect.h"
#include "render/motion/random_jitter.h"
#include "render/screen_manager.h"
#include "storage/file_util.h"
#include "support/render_test.h"

namespace ember {
namespace {

TEST(RandomJitter, ShakesToAndFroForItsLengthAndThenRests) {
    RandomJitter jitter;
    // Start takes a length in steps and then the smallest and largest size across and down. The
    // sizes 2, 2, 0, 0 pin the shake to 2 across and none down, which leaves only its sign open.
    jitter.Start(3, 2, 2, 0, 0);
    std::vector<float> offsets;
    while (jitter.IsActive() && offsets.size() < 10) {
        jitter.Step();
        offsets.push_back(jitter.GetOffset().x);
        EXPECT_EQ(jitter.GetOffset().y, 0);
    }
    // The step that reaches the length already rests.
    ASSERT_EQ(offsets.size(), 3U);
    EXPECT_EQ(std::abs(offsets[0]), 2);
    EXPECT_EQ(offsets[1], -offsets[0]);
    EXPECT_EQ(offsets[2], 0);

    jitter.Start(RandomJitter::kEndless, 1, 3, 1, 3);
    for (int step = 0; step < 500; ++step) {
        jitter.Step();
        const glm::vec2 size = glm::abs(jitter.GetOffset());
        // The lower bound matters as much as the upper: an endless jitter with a smallest size of
        // 1 never passes through rest.
        ASSERT_TRUE(size.x >= 1 && size.x <= 3 && size.y >= 1 && size.y <= 3) << size.x << ", " << size.y;
    }
    EXPECT_TRUE(jitter.IsActive());
}

class TouchSticks : public test::RenderTest {
protected:
    TouchStick& Stick() { return *_stick; }

    /// A touch in window pixels from the top-left corner, as the stick is read.
    void Touch(float x, float y, engine::TouchPhase phase) {
        // Touch positions count up from the bottom, so y is taken from the height: 200 from the
        // top of a screen 540 high is passed on as 340.
        Stick().Follow({.position = {x, static_cast<float>(engine::Screen::GetHeight()) - y}, .phase = phase});
    }

private:
    engine::Handle<TouchStick> _stick = engine::SceneObject::Create("stick")->AddComponent<TouchStick>();
};

TEST_F(TouchSticks, TheOriginTrailsTheFingerAndTheDirectionHasThreeLengths) {
    struct Case {
        float distance;
        engine::Vec2 direction;
    };
    // A pull of 20 gives full length, 5 gives half and 2 gives none. Each row ends its touch, so
    // the next one sets a fresh origin.
    for (const Case& row : {Case{20, {1, 0}}, Case{5, {0.5f, 0}}, Case{2, {0, 0}}}) {
        Touch(300, 200, engine::TouchPhase::Began);
        EXPECT_TRUE(Stick().IsActive());
        Touch(300 + row.distance, 200, engine::TouchPhase::Moved);
        EXPECT_EQ(Stick().GetDirection(), row.direction) << row.distance;
        Touch(300 + row.distance, 200, engine::TouchPhase::Ended);
        EXPECT_FALSE(Stick().IsActive());
    }
    // Dragged 20 to the right the origin follows to 10 behind the finger, so 20 down from there points mostly down.
    Touch(300, 200, engine::TouchPhase::Began);
    Touch(320, 200, engine::TouchPhase::Moved);
    Touch(320, 220, engine::TouchPhase::Moved);
    // The pull is (10, 20) with length sqrt(500), about 22.4, which normalises to roughly (0.45,
    // 0.89). Downward is positive here, although the touch position itself counts upward.
    EXPECT_NEAR(Stick().GetDirection().x, 10 / std::sqrt(500.0f), 1e-5);
    EXPECT_NEAR(Stick().GetDirection().y, 20 / std::sqrt(500.0f), 1e-5);
}

class BackgroundLayers : public test::RenderTest {};

TEST_F(BackgroundLayers, AReelSlowsToAStopOrRollsItsEndInAndStandsStillWhileHeld) {
    ReelBackground slowing;
    slowing.Load();
    ASSERT_EQ(slowing.GetSpeed(), 64);
    slowing.SlowDown();
    // Each update takes 1 from the speed, so 63 of them bring 64 down to 1 and the next one stops
    // the reel.
    for (int frame = 0; frame < 63; ++frame) {
        slowing.Update();
    }
    EXPECT_EQ(slowing.GetSpeed(), 1);
    slowing.Update();
    EXPECT_EQ(slowing.GetSpeed(), 0);

    // At 64 a frame the strip stands at 64 after one frame, under the 516 at which its end starts to roll in, and the
    // end has rolled in once the strip stands 1032 - 64 past that, at 1536, in the 24th frame.
    ReelBackground stopping;
    stopping.Load();
    stopping.RequestStop();
    // After 23 frames the strip stands at 23 * 64 = 1472, one frame short of 1536.
    for (int frame = 0; frame < 23; ++frame) {
        stopping.Update();
    }
    EXPECT_FALSE(stopping.IsStopped());
    stopping.Update();
    EXPECT_TRUE(stopping.IsStopped());
    EXPECT_EQ(stopping.GetSpeed(), 0);

    ReelBackground held;
    held.Load();
    held.value = 1;
    held.SlowDown();
    held.Update();
    EXPECT_EQ(held.GetSpeed(), 64) << "a held reel neither moves nor slows";
}

TEST_F(BackgroundLayers, TheMistDriftsLeftOrUpByTenWithinItsTileAndWandersWithinItToo) {
    WanderingBackground left;
    left.Load();
    left.SetMode(WanderingBackground::Mode::DriftLeft);
    // The drift starts at 0 and wraps within a tile of 4096: 0 - 10 becomes 4086, and two steps
    // upward give 4076.
    left.Update();
    EXPECT_EQ(left.GetPosition(), engine::Vec2(4086, 0));
    WanderingBackground up;
    up.Load();
    up.SetMode(WanderingBackground::Mode::DriftUp);
    up.Update();
    up.Update();
    EXPECT_EQ(up.GetPosition(), engine::Vec2(0, 4076));

    WanderingBackground wandering;
    wandering.Load();
    engine::Vec2 last = wandering.GetPosition();
    int moves = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        wandering.Update();
        const engine::Vec2 now = wandering.GetPosition();
        ASSERT_TRUE(now.x >= 0 && now.x < 4096 && now.y >= 0 && now.y < 4096) << frame;
        // Counting changed positions shows that the mist moves in each frame and does not stick at
        // an edge of the tile.
        moves += now != last ? 1 : 0;
        last = now;
    }
    EXPECT_EQ(moves, 2000);

    BackgroundLayerSlot slot;
    slot.Start(BackgroundLayerSlot::Kind::Wandering);
    // With the wandering kind in the slot the cast to a reel fails and throws, so a caller has to
    // know what it started.
    EXPECT_THROW(slot.RequestStop(), std::bad_cast) << "a reel's order to the mist";
    slot.Release();
}

TEST(TypedValueSet, TellsWhichTypesItHolds) {
    struct Case {
        std::vector<std::pair<int, int>> values;
        bool onlyRequired, onlyOptional, both;
    };
    // Type 1 counts as required and type 2 as optional. A value of type 9 is still stored but sets
    // none of the three flags.
    const Case cases[] = {
        {{{3, 1}, {4, 1}}, true, false, false},
        {{{3, 2}}, false, true, false},
        {{{3, 1}, {4, 2}}, false, false, true},
        {{{3, 9}}, false, false, false},
    };
    for (const Case& row : cases) {
        TypedValueSet set;
        for (const auto& [value, type] : row.values) {
            set.Add(value, type);
        }
        // The flags are read only after Evaluate, which runs once the values are in; its argument
        // turns up in _extraFlag.
        set.Evaluate(true);
        EXPECT_EQ(std::tie(set._onlyRequired, set._onlyOptional, set._bothTypes),
                  std::tie(row.onlyRequired, row.onlyOptional, row.both))
            << row.values.size() << " " << row.values[0].second;
        EXPECT_EQ(set._all.size(), row.values.size());
        EXPECT_TRUE(set._extraFlag);
        set.Clear();
        EXPECT_TRUE(set._all.empty() && !set._extraFlag);
    }
}

class ResourceSprites : public test::RenderTest {};

TEST_F(ResourceSprites, ShowItsPicture128PixelsSquareAroundThePointAndNothingWithoutIt) {
    constexpr engine::Color32 kRed{220, 30, 30, 255};
    // The bytes are registered with the .png ending, while Load is given the name without it.
    FileUtil::ProvideBytes("pictures/lamp_card.png",
                           engine::EncodePng({64, 64, std::vector<engine::Color32>(64 * 64, kRed)}));
    ResourceSprite sprite;
    sprite.Load("pictures/lamp_card");
    ResourceSprite missing;
    missing.Load("pictures/nothing_of_that_name");
    Draw([&] {
        sprite.Draw(300, 200);
        missing.Draw(700, 200);
    });
    // 128 square around (299, 199): from 235 to 363 across and 135 to 263 down.
    EXPECT_EQ(VirtualPixel(299, 199), kRed);
    // The probes sit 5 pixels inside and 5 outside the edges, such as 240 and 230 around 235, so a
    // larger shift or size error shows.
    EXPECT_EQ(VirtualPixel(240, 140), kRed);
    EXPECT_EQ(VirtualPixel(358, 258), kRed);
    EXPECT_NE(VirtualPixel(230, 199), kRed);
    EXPECT_NE(VirtualPixel(368, 199), kRed);
    EXPECT_NE(VirtualPixel(299, 268), kRed);
    EXPECT_NE(VirtualPixel(699, 199), kRed);
    sprite.Release();
}

class PaletteImageSources : public test::RenderTest {};

TEST_F(PaletteImageSources, MakeTheirImageOnceAndNameEveryImageAlike) {
    const engine::Bytes pixels{0, 1, 1, 0};
    const std::vector<content::Pixel> colours{{0, 0, 0, 0}, {200, 120, 40, 255}};
    FileUtil::ProvideBytes("pictures/lamp.bmp", content::WriteIndexedBmp(2, 2, pixels, colours));
    const auto fromFile = PaletteImageSource::FromFile("pictures/lamp.bmp");
    const auto fromBytes = PaletteImageSource::FromBytes(content::WriteIndexedBmp(2, 2, pixels, colours));
    PaletteImage& first = fromFile->GetImage();
    // Comparing addresses shows that a source keeps one image. The name is the same for both
    // sources, so it cannot tell their images apart.
    EXPECT_EQ(&fromFile->GetImage(), &first);
    EXPECT_EQ(first.GetName(), PaletteImageSource::kImageName);
    EXPECT_EQ(fromBytes->GetImage().GetName(), first.GetName());
    EXPECT_NE(&fromBytes->GetImage(), &first);
    EXPECT_THROW(PaletteImageSource::FromFile("pictures/missing.bmp")->GetImage(), engine::DataError);
    first.Release();
    fromBytes->GetImage().Release();
}

class MirroredCameras : public test::RenderTest {};

TEST_F(MirroredCameras, TurnItsViewUpsideDownOnceHoweverOftenItIsCulled) {
    const engine::SceneObjectHandle object = engine::SceneObject::Create("mirrored");
    const engine::CameraHandle camera = object->AddComponent<engine::Camera>();
    // Taken before the mirror is added, as the reference. Flipping the current matrix again on
    // each cull would cancel out in the second frame, so repeated culls expose it.
    const engine::Mat4 plain = camera->GetProjectionMatrix();
    const auto mirror = object->AddComponent<MirroredCamera>();
    for (int frame = 0; frame < 3; ++frame) {
        mirror->OnPreCull();
        EXPECT_EQ(camera->GetProjectionMatrix(), plain * engine::ScaleMatrix({1, -1, 1})) << frame;
    }
    engine::DestroyNow(object);
}

class MaterialImageEffects : public test::RenderTest {};

TEST_F(MaterialImageEffects, PassTheCamerasPictureThroughTheirMaterialUntilTheyGo) {
    const auto fillWhite = [] { ScreenManager::FillScreenColor(3000, {255, 255, 255}); };
    const auto effect = engine::Camera::Main()->GetSceneObject()->AddComponent<MaterialImageEffect>();
    ASSERT_TRUE(effect->material);
    Draw(fillWhite);
    EXPECT_TRUE(test::ColorNear(VirtualPixel(480, 270), {255, 255, 255})) << "a plain copy to begin with";

    // Red times the white picture leaves red, so (1, 0, 0) must read back as (255, 0, 0).
    effect->material->color = {1, 0, 0, 1};
    Draw(fillWhite);
    EXPECT_TRUE(test::ColorNear(VirtualPixel(480, 270), {255, 0, 0}));

    engine::DestroyNow(effect);
    Draw(fillWhite);
    EXPECT_TRUE(test::ColorNear(VirtualPixel(480, 270), {255, 255, 255}));
}

}  // namespace
}  // namespace ember
