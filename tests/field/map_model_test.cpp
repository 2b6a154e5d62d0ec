#include "field/models/map_model.h"

#include <gtest/gtest.h>

#include "engine/object/live_count.h"
#include "support/render_test.h"

namespace ember {
namespace {

TEST(MapModelNumbers, SomeNumbersShareTheFileOfAnother) {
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
        EXPECT_EQ(model.GetTilePixel(), glm::ivec2(24, 32));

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
    Draw();
    EXPECT_EQ(engine::GetLiveCounts().materials, before.materials) << "its materials go with it";
}

TEST_F(MapModelTest, TheSlowFadeRunsAtTwoThirdsOfTheFrameRateAndThenHidesTheModel) {
    MapModel model;
    ASSERT_TRUE(model.Load(1));
    model.PlayMotion(9);
    int frames = 0;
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

}  // namespace
}  // namespace ember
