#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "stage_test.h"

namespace ember::test {
namespace {

/// The first member acts on the two enemies; commands move the targets, the actor, or every actor at once.
class TargetMovesTest : public CurrentActionTest {
protected:
    engine::Vec2 Home(int slot) { return engine::Vec2(Stage()._slotBasePositions[static_cast<std::size_t>(slot)]); }
    engine::Vec2& At(int slot) { return Stage()._slotPositions[static_cast<std::size_t>(slot)]; }
    /// The slot's point after each pass of the command.
    std::vector<engine::Vec2> Path(int slot, const std::string& name, const std::string& argument, int& passes) {
        std::vector<engine::Vec2> points;
        passes = RunAlone(name, argument, [&](int) { points.push_back(At(slot)); });
        return points;
    }
};

TEST_F(TargetMovesTest, ATargetArcsToItsPlaceAndEachPlaceOfTheListMovesOnItsOwn) {
    At(11) = Home(11) + engine::Vec2(40, 0);
    const engine::Vec2 from = At(11);
    int passes = 0;
    // Place 1 goes home and 40 to the left, lifted 10 pixels at mid-way, in four frames.
    const std::vector<engine::Vec2> path = Path(11, "MoveTarget", "target_4_-40_0_10_1", passes);
    EXPECT_EQ(passes, 5) << "the step runs in its start's pass and ends on the pass after its last frame";
    const engine::Vec2 end = Home(11) + engine::Vec2(-40, 0);
    EXPECT_NEAR(path[1].x, (from.x + end.x) / 2, 1e-3);
    EXPECT_NEAR(path[1].y, (from.y + end.y) / 2 - 10, 1e-3);
    EXPECT_EQ(path[3], end);
    EXPECT_EQ(path[4], end);
    EXPECT_EQ(At(10), Home(10)) << "place 0 did not move";

    // A lift over the actor, and with no frames the end point at once.
    EXPECT_EQ(Path(10, "LiftTargetOverActor", "target_0_0_0_0", passes).front().x, At(0).x);
    EXPECT_EQ(passes, 1);
    EXPECT_LT(At(10).y, At(0).y);
    // The mirrored arc turns an enemy's offset round; a member's would stay as written.
    Path(10, "MoveTargetMirrored", "target_3_25_0_0", passes);
    EXPECT_EQ(At(10), Home(10) + engine::Vec2(-25, 0));
    // To the left edge, half the target's height below the middle.
    Path(10, "ThrowTargetLeft", "target_2_0_0_30", passes);
    EXPECT_EQ(At(10).x, 120);
    EXPECT_GT(At(10).y, 270);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(TargetMovesTest, EasedMovesEndOnTheirLastFrameAndSlowAtTheEndTheyEaseInto) {
    int passes = 0;
    At(10) = Home(10) + engine::Vec2(-80, 0);
    const std::vector<engine::Vec2> out = Path(10, "MoveTargetEaseOut", "target_4_0_0_0", passes);
    EXPECT_EQ(passes, 4);
    // Fast then slow: 7/16, 12/16, 15/16 and all of the way.
    EXPECT_NEAR(out[0].x, Home(10).x - 80 + 80 * 7.0F / 16, 1e-3);
    EXPECT_NEAR(out[2].x, Home(10).x - 80 + 80 * 15.0F / 16, 1e-3);
    EXPECT_EQ(out[3], Home(10));
    At(10) = Home(10) + engine::Vec2(-80, 0);
    const std::vector<engine::Vec2> in = Path(10, "MoveTargetEaseIn", "target_4_0_0_0", passes);
    EXPECT_NEAR(in[0].x, Home(10).x - 80 + 80 * 1.0F / 16, 1e-3);
    EXPECT_EQ(in[3], Home(10));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(TargetMovesTest, APlaceOutsideTheListOrAStruckTargetsReactionQueuesNoStep) {
    const engine::Vec2 before = At(10);
    int passes = 0;
    Path(10, "MoveTarget", "target_4_0_0_0_2", passes);
    EXPECT_EQ(passes, 1) << "the list has two places";
    _scene->_targetSlots = {10, 11, 12, 13, 14, 15};
    Path(10, "MoveTarget", "target_4_0_0_0_5", passes);
    EXPECT_EQ(passes, 1) << "only the first five places move";
    EXPECT_EQ(RunAlone("MoveTargetStep", "target_4_0_0_0_5"), 1);
    _scene->_targetSlots = {10, 11};
    _scene->_targetReactions = {ReactionCode::Reaction2, ReactionCode::None};
    At(10) = before + engine::Vec2(30, 0);
    Path(10, "MoveTargetIfStruck", "target_4_0_0_0", passes);
    EXPECT_EQ(passes, 1) << "a target with a reaction of its own is left to it";
    EXPECT_EQ(At(10), before + engine::Vec2(30, 0));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(TargetMovesTest, AWalkStepsThroughItsPosesArrivesOnItsLastFrameAndEndsOnTheNext) {
    const engine::Vec2 from = At(0);
    int passes = 0;
    std::vector<int> poses;
    passes = RunAlone("ActorWalk", "target_8_right", [&](int) { poses.push_back(Stage()._unitStates[0]); });
    EXPECT_EQ(passes, 9);
    // Walking left, the poses of a walk to the right less 3: lead, stride, trail, stride.
    EXPECT_EQ(poses[0], 14);
    EXPECT_EQ(poses[1], 12);
    EXPECT_EQ(poses[2], 13);
    const float destination = At(0).x;
    EXPECT_LT(destination, from.x);
    EXPECT_GT(destination, Home(10).x) << "a width to the right of the foe";

    // Home again at once with no frames; a walk to the right takes the right poses.
    Path(0, "ActorWalk", "self_0", passes);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(At(0), Home(0));
    At(0) = Home(0) - engine::Vec2(100, 0);
    passes = RunAlone("ActorWalk", "self_20", [&](int pass) {
        if (pass == 1) {
            EXPECT_EQ(Stage()._unitStates[0], 17);
        }
    });
    EXPECT_EQ(passes, 21);
    EXPECT_EQ(Stage()._unitStates[0], 15) << "a long walk holds the pose of its sixteenth frame";
    Path(0, "ActorWalkToCentre", "x_3", passes);
    EXPECT_EQ(At(0), engine::Vec2(530, 320));
    // With no target the walk to it ends half the actor's width short of the stage's point for no slot.
    _scene->_targetSlots = {};
    SceneValue nowhere;
    nowhere.slot = -1;
    nowhere.kind = 2;
    const engine::Vec2 point = Stage().GetPosition(nowhere, false, false);
    Path(0, "ActorWalkToTarget", "x_0", passes);
    EXPECT_EQ(At(0).x, point.x - static_cast<float>(Stage().GetSlotDimension(0, 2, false)));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(TargetMovesTest, TheGroupMovesByTheLeadSlotsAmountAndAMemberThatStaysIsLeftWhereItStands) {
    _scene->_kind = SceneKind::Plan;
    _scene->_actorSlots = {0, 1, 2};
    _scene->_actorHpBands = {0, 2, 0};
    const engine::Vec2 second = At(1);
    int passes = 0;
    // Slot 13 has never moved, so every member moves by the offset alone, dipping a pixel at mid-way.
    const std::vector<engine::Vec2> path = Path(0, "MoveGroup", "4_-40_0_home", passes);
    EXPECT_EQ(passes, 5);
    EXPECT_NEAR(path[1].x, Home(0).x - 20, 1e-3);
    EXPECT_NEAR(path[1].y, Home(0).y - 1, 1e-3);
    EXPECT_EQ(At(0), Home(0) + engine::Vec2(-40, 0));
    EXPECT_EQ(At(2), Home(2) + engine::Vec2(-40, 0));
    EXPECT_EQ(At(1), second);
    // No frames: every member on its end point at once.
    Path(0, "MoveGroup", "0_0_0_home", passes);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(At(0), Home(0));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(TargetMovesTest, ABadMoveIsReportedOnceAndMovesNothing) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"MoveTarget", "target_x_0_0_0"},
        {"MoveTarget", "target_4_0_0"},
        {"MoveTargetStep", "target_4_a_0_0"},
        {"LiftTargetOverActor", "target_4_0_0_0_x"},
        {"ActorWalk", "target"},
        {"ActorWalk", "target_8_sideways"},
        {"MoveGroup", "4_0_0"},
        {"MoveGroupStep", "x_0_0"},
        {"ModelScale", "4_1_1_10"},
        {"ModelScale", "4_1_1"},
        {"ModelJump", "self_4_0_0_0"},
        {"ModelJumpStep", "self_4_0_0_0_-1"},
        {"ModelPause", "-1_pause"},
        {"TargetRenderQueue", "x_party"},
        {"PrepareOverlayModel", "20_spark"},
        {"PrepareOverlayModel", "0_nothing"},
        {"OverlayModelShow", "222_0_0_0_0"},
        {"OverlayModelShow", "68_0_0_0_20"},
        {"OverlayModelWait", "68_0_0_0"},
    };
    std::vector<engine::Vec2> before(Stage()._slotPositions.begin(), Stage()._slotPositions.end());
    for (const auto& [name, argument] : cases) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        EXPECT_EQ(std::vector<engine::Vec2>(Stage()._slotPositions.begin(), Stage()._slotPositions.end()), before)
            << name << ":" << argument;
        EXPECT_TRUE(Player().Queue().Empty()) << name << ":" << argument;
        for (const auto& overlay : Stage()._overlays) {
            EXPECT_EQ(overlay, nullptr) << name << ":" << argument;
        }
    }
    _scene->_targetSlots.clear();
    RunAlone("ModelJump", "self_4_0_0_0_0");
    EXPECT_EQ(TakeErrorCount(), 1) << "a jump needs a target";
    RunAlone("MoveGroup", "4_0_0_target");
    EXPECT_EQ(TakeErrorCount(), 1) << "so does a group's move towards it";
}

}  // namespace
}  // namespace ember::test
