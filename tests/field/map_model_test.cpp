/*
 * Drives map models frame by frame and checks what their setters, motions and loads leave behind.
 * A model gets its own data through Load or RequestLoad, while its motions come from one shared
 * model that the first load brings in and ReleaseShared drops. That shared state can outlive a
 * single model, so tests that depend on it release it themselves. Motions and waiting loads
 * advance in Update, which the tests call inside a Draw callback, once per frame.
 */
#include "field/models/map_model.h"

#include <gtest/gtest.h>

#include "engine/object/live_count.h"
#include "support/render_test.h"

namespace ember {
namespace {

TEST(MapModelNumbers, SomeNumbersShareTheFileOfAnother) {
    // A number without a shared file maps to itself, as 322 and 5 do.
    const std::pair<int, int> cases[] = {{323, 324}, {258, 257}, {272, 267}, {313, 311},
                                         {320, 315}, {322, 322}, {5, 5}};
    for (const auto& [number, file] : cases) {
        EXPECT_EQ(MapModel::RemapNumber(number), file) << number;
    }
}

class MapModelTest : public test::RenderTest {};

TEST_F(MapModelTest, ATintTurnsNormalDrawingIntoTintedAndAMotionClearsIt) {
    const engine::LiveCounts before = engine::GetLiveCounts();
    {
        MapModel model;
        ASSERT_TRUE(model.Load(1));
        EXPECT_EQ(model.GetRenderQueue(), MapModel::kRenderQueue);
        model.SetTilePosition(3, 4);
        // A tile is eight pixels wide and high: 3 * 8 = 24 and 4 * 8 = 32.
        EXPECT_EQ(model.GetTilePixel(), glm::ivec2(24, 32));

        // The bytes are divided by 255, so 51 becomes 0.2, and alpha stays 1.
        model.SetTint255(255, 51, 0);
        EXPECT_EQ(model.GetTint(), (engine::Color{1, 0.2f, 0, 1}));
        model.SetDrawMode(MapModel::DrawMode::Normal, engine::kWhite);
        EXPECT_EQ(model.GetDrawMode(), MapModel::DrawMode::Tinted);
        Draw([&] { model.Draw(); });

        model.PlayMotion(0);
        EXPECT_EQ(model.GetTint(), engine::kWhite);
        model.SetDrawMode(MapModel::DrawMode::Normal, engine::kWhite);
        EXPECT_EQ(model.GetDrawMode(), MapModel::DrawMode::Normal);
    }
    // The shared motions hold materials of their own, so the count returns to its start only after
    // this call, not when the model leaves its block.
    MapModel::ReleaseShared();
    Draw();
    EXPECT_EQ(engine::GetLiveCounts().materials, before.materials) << "its materials go with it, and the motions'";
}

TEST_F(MapModelTest, TheSlowFadeRunsAtTwoThirdsOfTheFrameRateAndThenHidesTheModel) {
    MapModel model;
    ASSERT_TRUE(model.Load(1));
    model.PlayMotion(9);
    int frames = 0;
    // The first update starts the fade and 48 more end it, as 48 * 2 / 3 = 32. The cap turns a
    // fade that never ends into a failed count instead of a hang.
    while (model.IsVisible() && frames < 200) {
        Draw([&] {
            model.Update();
            model.Draw();
        });
        ++frames;
    }
    // It ends once two thirds of the frames counted reach the 32 of the fade; the first update only starts it.
    EXPECT_EQ(frames, 49);
    EXPECT_TRUE(model.IsMotionIdle());
}

TEST_F(MapModelTest, AModelLoadedAtTheEndOfItsAnimationStandsInFrontOfTheOnesLoadedAtOnce) {
    MapModel model;
    ASSERT_TRUE(model.Load(1));
    EXPECT_EQ(model.GetRenderQueue(), MapModel::kRenderQueue);
    model.SetPosition(300, 200);
    model.RequestLoad(2, 0);
    int frames = 0;
    while (model.GetModelNumber() != 2 && frames < 1000) {
        Draw([&] { model.Update(); });
        ++frames;
    }
    ASSERT_EQ(model.GetModelNumber(), 2) << "the load waits for the animation's end, and then takes place";
    EXPECT_EQ(model.GetRenderQueue(), 2652);
    EXPECT_EQ(model.GetPosition(), engine::Vec2(300, 200));
    // A load made at once goes back to the usual queue.
    ASSERT_TRUE(model.Load(1));
    EXPECT_EQ(model.GetRenderQueue(), MapModel::kRenderQueue);
}

TEST_F(MapModelTest, MotionsComeFromTheSharedModelAndTheShadowLiesUnderTheModel) {
    // A shared model left by an earlier test would satisfy the check below without this load
    // having brought it.
    MapModel::ReleaseShared();
    MapModel model;
    ASSERT_TRUE(model.Load(1));
    ASSERT_NE(MapModel::SharedModel(), nullptr) << "the first load brings the shared motions";
    ASSERT_NE(model.GetOverlay(), nullptr) << "an enemy with a shadow point gets the shadow";
    model.SetPosition(300, 200);
    Draw([&] { model.Draw(); });
    EXPECT_EQ(model.GetOverlay()->GetMaterial()->renderQueue, MapModel::kRenderQueue - 1);

    // A looping motion runs for its animation's length in the shared model, and then again.
    model.PlayMotion(2);
    const int length = MapModel::SharedModel()->GetEndFrame();
    EXPECT_GT(length, 1);
    // One update more than the length passes the end, so a motion that did not loop would show
    // here.
    for (int frame = 0; frame < length + 1; ++frame) {
        Draw([&] {
            model.Update();
            model.Draw();
        });
    }
    EXPECT_TRUE(model.IsVisible());
    EXPECT_EQ(model.GetMotion(), 2);

    // The fade away thins the shadow with the model, and hides both at its end.
    model.PlayMotion(8);
    // Half the alpha after 16 updates puts the whole fade near 32, well within the 40 updates
    // allowed below.
    for (int frame = 0; frame < 16; ++frame) {
        Draw([&] {
            model.Update();
            model.Draw();
        });
    }
    EXPECT_NEAR(model.GetOverlay()->GetAlpha(), 0.5F, 0.05F);
    for (int frame = 0; frame < 40 && model.IsVisible(); ++frame) {
        Draw([&] { model.Update(); });
    }
    EXPECT_FALSE(model.IsVisible());
    model.SetPartsValue(0.5F);
    // The model is still alive here, so its destructor has to cope with the shared model being
    // gone already.
    MapModel::ReleaseShared();
    EXPECT_EQ(MapModel::SharedModel(), nullptr);
}

}  // namespace
}  // namespace ember
