/*
 * Checks the commands that move a unit or a lent figure around an ellipse. CirclingUnitsA moves
 * the actor itself, CirclingUnitsB a figure in the actor's look, and CirclingUnitsC carries the
 * first target around the actor. Each test samples positions on every pass and compares them with
 * centre minus radius times cosine and sine, where angle 0 lies left of the centre. A run takes
 * one pass more than its argument gives, because the last pass only ends it. Refused starts must
 * leave all slot positions and the queue untouched.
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

class CirclingTest : public CurrentActionTest {
protected:
    // Returns a reference to the live position, so a test that needs the value from before a run
    // has to copy it.
    engine::Vec2& At(int unit) { return Stage()._slotPositions[static_cast<std::size_t>(unit)]; }
    // 21.99115 is 7 pi, three and a half turns shared out over the passes. With 3 passes a step is
    // 7.33 radians, a full turn and 60 degrees more.
    static float Angle(int pass, int passes) {
        return static_cast<float>(pass) * (21.99115F / static_cast<float>(passes));
    }
};

TEST_F(CirclingTest, TheActorCirclesTheFirstMembersHomeOnItsPassesAndStaysWhereTheLastPutIt) {
    _scene->_targetSlots = {1};
    const engine::Vec2 centre(Stage()._slotBasePositions[1]);
    std::vector<engine::Vec2> path;
    std::vector<int> poses;
    // The parts are the centre, 3 passes, the offset 10 and -5, and the radii 40 and 20.
    EXPECT_EQ(RunAlone("CirclingUnitsA", "target_3_10_-5_40_20",
                       [&](int) {
                           path.push_back(At(0));
                           poses.push_back(Stage()._unitStates[0]);
                       }),
              4)
        << "three passes move it, the fourth ends";
    ASSERT_EQ(path.size(), 4U);
    for (int pass = 0; pass < 3; ++pass) {
        // The angle reaches 0 on the third pass, so index 0 uses -2 steps: -14.66 radians, whose
        // cosine is -0.5. That puts the actor at middle.x + 20, right of the middle with pose 12;
        // index 1 comes out at middle.x - 20 with pose 15.
        const float angle = Angle(pass - 2, 3);
        const engine::Vec2 middle = centre + engine::Vec2(10, -5);
        const engine::Vec2 expected(middle.x - 40 * std::cos(angle), middle.y - 20 * std::sin(angle));
        EXPECT_NEAR(path[static_cast<std::size_t>(pass)].x, expected.x, 1e-3F) << pass;
        EXPECT_NEAR(path[static_cast<std::size_t>(pass)].y, expected.y, 1e-3F) << pass;
        EXPECT_EQ(poses[static_cast<std::size_t>(pass)], expected.x >= middle.x ? 12 : 15) << pass;
    }
    // The closing pass does not move the actor or send it home.
    EXPECT_EQ(path[3], path[2]);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CirclingTest, AnEnemyTargetGivesTheRadiiAndAnUnknownWordCirclesWhereTheActorStands) {
    // Copied before the run, because the unknown word makes the actor's own starting point the
    // centre and the run then moves the actor.
    const engine::Vec2 start = At(0);
    std::vector<engine::Vec2> path;
    EXPECT_EQ(RunAlone("CirclingUnitsA", "nowhere_12_0_0_1_1", [&](int) { path.push_back(At(0)); }), 13);
    // Pass 3 of the list is angle 0: the actor stands its x radius left of the centre.
    const float rx = std::max(static_cast<float>(Stage().GetSlotDimensionAlt(10, 0)) / 2.25F, 120.0F);
    EXPECT_NEAR(path[2].x, start.x - rx, 1e-3F) << "an enemy's path is at least 120 across, whatever was given";
    EXPECT_NEAR(path[2].y, start.y, 1e-3F);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CirclingTest, AFigureInTheActorsLookCirclesTheTargetAndIsShownOnWholePixels) {
    _scene->_targetSlots = {1};
    std::vector<glm::ivec2> shown;
    TrailImageCommands::Figure& figure = Player().TrailImages().FigureAt(4);
    // Figure 4 runs 8 passes, offset by 6 and 0 from the target, with radii 30.5 and 10.
    EXPECT_EQ(RunAlone("CirclingUnitsB", "4_8_6_0_30.5_10", [&](int) { shown.push_back(figure.shown); }), 9);
    ASSERT_NE(figure.sprite, nullptr);
    EXPECT_EQ(figure.sprite->_graphic, Stage().Sprite(0)->_graphic) << "it wears the actor's look";
    EXPECT_EQ(figure.sprite->GetRenderQueue(), 2659);
    EXPECT_EQ(figure.base, engine::Vec2(Stage()._slotPositions[1]) + engine::Vec2(6, 0));
    ASSERT_EQ(shown.size(), 9U);
    EXPECT_TRUE(figure.placed);
    // Its third pass is angle 0: left of the base by the x radius, rounded half to even.
    const engine::Vec2 base = figure.base;
    // The half in the radius makes the rounding visible: with a base of 100 the 69.5 becomes 70,
    // and with a base of 101 the 70.5 becomes 70 as well.
    EXPECT_EQ(shown[2],
              glm::ivec2(static_cast<int>(std::nearbyint(base.x - 30.5F)), static_cast<int>(std::nearbyint(base.y))));
    EXPECT_EQ(figure.pose, figure.position.x >= base.x ? 12 : 15);
    EXPECT_EQ(shown[8], shown[7]) << "the last pass ends it where it stood";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CirclingTest, TheCarriedMemberTurnsEightPassesAHalfTurnPairInFrontThenBehindAndEndsBehind) {
    _scene->_targetSlots = {2};
    _scene->_targetMarkA = {false};
    // A copy, since slot 2 is the one being carried and its position changes on every pass.
    const engine::Vec2 own = At(2);
    // The radius is the signed horizontal distance from the member to the actor, so the circle
    // starts at the member's own x whichever side it stands on.
    const float radius = At(0).x - own.x;
    std::vector<engine::Vec2> path;
    std::vector<int> queues;
    std::vector<bool> mirrored;
    EXPECT_EQ(RunAlone("CirclingUnitsC", "2_0_0_0_1.5",
                       [&](int) {
                           path.push_back(At(2));
                           queues.push_back(Stage().Sprite(2)->GetRenderQueue());
                           mirrored.push_back(Stage().Sprite(2)->_renderer->_mirrorMode == 1);
                       }),
              9);
    ASSERT_EQ(path.size(), 9U);
    // At(0).x - radius gives own.x again; the height is the actor's, not the member's.
    EXPECT_NEAR(path[0].x, At(0).x - radius, 1e-3F) << "at the first pass it stands on its own point";
    EXPECT_NEAR(path[0].y, At(0).y, 1e-3F);
    // Four passes in front at 2661, four behind at 2659, and the ending pass keeps the last queue.
    // The mirroring changes on the same pass.
    EXPECT_EQ(queues, (std::vector<int>{2661, 2661, 2661, 2661, 2659, 2659, 2659, 2659, 2659}));
    EXPECT_EQ(mirrored, (std::vector<bool>{true, true, true, true, false, false, false, false, false}));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CirclingTest, AMissedOrMarkedFirstTargetIsNotCarried) {
    // One flag at a time, so each is shown to stop the carry by itself; the run then ends on its
    // first pass without an error.
    for (const auto& [missed, marked] : {std::tuple{true, false}, std::tuple{false, true}}) {
        _scene->_targetMarkA = {missed, false};
        _scene->_targetMarkB = {marked, false};
        const engine::Vec2 before = At(10);
        EXPECT_EQ(RunAlone("CirclingUnitsC", "2_0_0_0_0"), 1);
        EXPECT_EQ(At(10), before);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CirclingTest, ABadArgumentIsReportedOnceAndMovesNothing) {
    // Copies all slot positions, so the comparison at the end covers every unit and not just the
    // actor.
    const auto before = Stage()._slotPositions;
    // The step commands are dispatched directly too, since they read their own arguments and must
    // refuse bad ones without help from the start.
    for (const auto& [name, argument] :
         {std::tuple{"CirclingUnitsA", ""}, std::tuple{"CirclingUnitsAStep", "self_3_0_0_1"},
          std::tuple{"CirclingUnitsAStep", "self_x_0_0_1_1"}, std::tuple{"CirclingUnitsB", "10_0_0_0"},
          std::tuple{"CirclingUnitsB", "1_0_0"}, std::tuple{"CirclingUnitsBStep", "1_8_0_0_1"},
          std::tuple{"CirclingUnitsCStep", "2_0_0_0"}, std::tuple{"CirclingUnitsCStep", "two_0_0_0_1"}}) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << " " << argument;
    }
    // Slots and flags are emptied together so that the two lists stay the same length.
    _scene->_targetSlots.clear();
    _scene->_targetMarkA.clear();
    for (const auto& [name, argument] : {std::tuple{"CirclingUnitsA", "target"},
                                         std::tuple{"CirclingUnitsB", "1_0_0_0"}, std::tuple{"CirclingUnitsC", "2"}}) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << " without a target";
    }
    EXPECT_EQ(Stage()._slotPositions, before);
    EXPECT_TRUE(Player().Queue().Empty());
}

}  // namespace
}  // namespace ember::test
