/*
 * Runs the hop and circling commands to their end and follows a trail figure after every pass.
 * RunAlone returns the number of passes and calls the test's callback after each, the last
 * included, so sample i belongs to call i + 1. The figures live in the player's TrailImages, and
 * the expected points are worked out from the stage's own slot positions and sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "render/sprites/character_sprite.h"
#include "script/scene/commands/trail_image_commands.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class FigureHopTest : public CurrentActionTest {
protected:
    // Returns the live figure and not a copy, so a test can place it before a hop and read it
    // while one runs.
    TrailImageCommands::Figure& Figure(int index) { return Player().TrailImages().FigureAt(index); }
};

TEST_F(FigureHopTest, AHopRisesOverTheMidpointOfItsWayAndLandsOnTheBasePointPlusTheOffset) {
    Figure(2).position = {100, 300};
    std::vector<engine::Vec2> path;
    // Figure 2 hops in 8 passes to the actor's base point plus (10, -20), rising 20 pixels; a
    // ninth pass sets it down. Sample 3 is pass 4 of 8, half way, where the lift is the full 20.
    EXPECT_EQ(RunAlone("FigureHopA", "2_8_10_-20_20_self", [&](int) { path.push_back(Figure(2).position); }), 9);
    const engine::Vec2 to = engine::Vec2(Stage()._slotBasePositions[0]) + engine::Vec2(10, -20);
    const engine::Vec2 middle = (engine::Vec2(100, 300) + to) * 0.5F;
    ASSERT_EQ(path.size(), 9U);
    EXPECT_NEAR(path[3].x, middle.x, 1e-3F);
    EXPECT_NEAR(path[3].y, middle.y - 20, 1e-3F) << "twenty pixels above the middle of its straight way on pass 4";
    EXPECT_EQ(path[8], to) << "exactly on the point on pass 9";
    EXPECT_EQ(Figure(2).shown, glm::ivec2(static_cast<int>(to.x), static_cast<int>(to.y)));
    EXPECT_EQ(Figure(2).pose, Stage()._unitStates[0]) << "in the actor's pose";
    ASSERT_NE(Figure(2).sprite, nullptr);
    EXPECT_EQ(Figure(2).sprite->_graphic, Stage().Sprite(0)->_graphic);
    EXPECT_EQ(Figure(2).sprite->GetRenderQueue(), 2659);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(FigureHopTest, TheHopsKeyChoosesItsBasePointAndAnUnknownKeyKeepsThePreviousOne) {
    // The order matters: elsewhere is no known key and must come straight after floor, whose base
    // it is expected to keep.
    for (const auto& [key, base] :
         {std::tuple{"target", engine::Vec2(Stage()._slotBasePositions[10])},
          std::tuple{"floor", engine::Vec2(static_cast<float>(Stage()._slotBasePositions[0].x), 270)},
          std::tuple{"elsewhere", engine::Vec2(static_cast<float>(Stage()._slotBasePositions[0].x), 270)}}) {
        RunAlone("FigureHopA", std::string("1_4_0_0_0_") + key);
        EXPECT_EQ(Figure(1).base, base) << key;
        EXPECT_EQ(Figure(1).position, base) << key;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(FigureHopTest, ARunBySizesStartsAtFullCircleEndsOnPassEighteenAndGoesBehindOnItsFrames) {
    _scene->_targetSlots = {1};
    std::vector<int> queues;
    std::vector<engine::Vec2> path;
    // The step is run without its start. Its first call counts as pass 4, so sample i is pass i +
    // 4, and 14 moving passes plus the closing one make 15.
    EXPECT_EQ(RunAlone("FigureHopBStep", "3_14_4_-2_0_0",
                       [&](int) {
                           queues.push_back(Figure(3).sprite->GetRenderQueue());
                           path.push_back(Figure(3).position);
                       }),
              15)
        << "passes 4 to 17 move it, 18 ends";
    const float wT = static_cast<float>(Stage().GetSlotDimension(1, 0, false));
    const float wA = static_cast<float>(Stage().GetSlotDimension(0, 0, false));
    const engine::Vec2 base = Stage().GetPosition(SceneValue{1, 2, 0, 0, false}, false, false) + engine::Vec2(4, -2);
    // At a full circle the cosine is 1 and the sine 0, so the figure stands its whole x radius to
    // the right, level with the base. Widths of 45 each would put it 135 / 2.25 - 15 = 45 pixels
    // away.
    EXPECT_NEAR(path[0].x, base.x + (wT + 2 * wA) / 2.25F - 15, 1e-3F) << "at angle 2 pi on its first pass";
    EXPECT_NEAR(path[0].y, base.y, 1e-3F);
    EXPECT_EQ(queues[0], 2659) << "pass 4 is neither a front nor a back frame";
    EXPECT_EQ(queues[1], 2660) << "pass 5 comes in front";
    EXPECT_EQ(queues[3], 2651) << "pass 7 goes behind";
    EXPECT_EQ(queues.back(), 2660) << "it ends in front";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(FigureHopTest, ARunRoundAnEnemyTakesItsRadiiFromTheEnemyNotTheArgument) {
    std::vector<engine::Vec2> path;
    EXPECT_EQ(RunAlone("FigureHopB", "0_12_0_0_5_5", [&](int) { path.push_back(Figure(0).position); }), 13)
        << "passes -2 to 9 of 12, and the end";
    // The 5_5 in the argument plays no part for the enemy in slot 10; the radius comes from its
    // own size. Samples start at pass -2, so index 2 is pass 0, and angle 0 lies to the left here.
    const float ax = static_cast<float>(Stage().GetSlotDimensionAlt(10, 0)) / 2.25F;
    const engine::Vec2 base = Stage().GetPosition(SceneValue{10, 2, 0, 0, false}, false, false);
    // The third pass is angle 0.
    EXPECT_NEAR(path[2].x, base.x - ax, 1e-3F);
    EXPECT_NEAR(path[2].y, base.y, 1e-3F);
    EXPECT_EQ(Figure(0).sprite->GetRenderQueue(), 2660);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(FigureHopTest, ABadArgumentIsReportedOnceAndDressesNoFigure) {
    for (const auto& [name, argument] :
         {std::tuple{"FigureHopA", "7_8_0_0_0_self"}, std::tuple{"FigureHopA", "1_8_0_0_0"},
          std::tuple{"FigureHopAStep", "1_x_0_0_0_self"}, std::tuple{"FigureHopB", "10_8_0_0_0_0"},
          std::tuple{"FigureHopB", "1_8_0_0_0"}, std::tuple{"FigureHopBStep", "-1_8_0_0_0_0"},
          std::tuple{"FigureHopCStep", "1_8_0_0_0"}}) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << " " << argument;
    }
    // From here the arguments are well formed and the scene is what cannot be used: first no
    // targets, then an enemy as the actor.
    _scene->_targetSlots.clear();
    RunAlone("FigureHopB", "1_8_0_0_0_0");
    RunAlone("FigureHopA", "1_8_0_0_0_target");
    EXPECT_EQ(TakeErrorCount(), 2) << "a run or a hop to the first target without one";
    _scene->_actorSlots = {10};
    _scene->_targetSlots = {1};
    RunAlone("FigureHopA", "1_8_0_0_0_self");
    EXPECT_EQ(TakeErrorCount(), 1) << "an enemy actor has no figure to lend";
    for (int i = 0; i < TrailImageCommands::kFigureCount; ++i) {
        EXPECT_EQ(Figure(i).sprite, nullptr) << i;
    }
    EXPECT_TRUE(Player().Queue().Empty());
}

}  // namespace
}  // namespace ember::test
