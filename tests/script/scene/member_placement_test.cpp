/*
 * Checks where the placement commands of a plan put its members, mostly in relation to the target.
 * Each test runs commands to their end and compares the stage's slot positions with points worked
 * out from the stage's own target point, sizes and base positions, so the expectations follow the
 * stage's data. The plan's code and its list of actors change how a member number and an offset
 * are read, which is why tests rewrite them between commands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "stage_test.h"

namespace ember::test {
namespace {

/// A plan of the first three members against the first enemy.
class MemberPlacementTest : public CurrentActionTest {
protected:
    MemberPlacementTest() {
        _scene->_kind = SceneKind::Plan;
        _scene->_code = 0;
        _scene->_actorSlots = {0, 1, 2};
        _scene->_targetSlots = {10};
        _scene->_targetMarkA = {false};
    }

    // Asks the stage for the point anew on each call, with no offset added, so that a test adds
    // just the offset it expects.
    engine::Vec2 TargetPoint() const {
        SceneValue place;
        place.slot = 10;
        place.kind = 2;
        return _player->Stage().GetPosition(place, false, false);
    }
};

TEST_F(MemberPlacementTest, AMemberArcsToItsPlaceAndOffsetsAreTakenInWholePixels) {
    const engine::Vec2 start = Stage()._slotPositions[1];
    std::vector<engine::Vec2> path;
    // The fields are anchor, frames, x and y offset, arc height and member. Offsets lose their
    // fraction toward zero, so 2.9 and -2.9 become 2 and -2; rounding down would give -3. Eight
    // frames take nine passes.
    EXPECT_EQ(
        RunAlone("PlaceMember", "target_8_2.9_-2.9_20_1", [&](int) { path.push_back(Stage()._slotPositions[1]); }), 9);
    const engine::Vec2 end = TargetPoint() + engine::Vec2(2, -2);
    EXPECT_EQ(Stage()._slotPositions[1], end);
    ASSERT_GE(path.size(), 4U);
    // Index 3 is the fourth of eight frames, half of the way, where the arc is at its full 20
    // pixels. Up is negative y.
    EXPECT_NEAR(path[3].y, (start.y + end.y) / 2 - 20, 1e-3F) << "20 above the middle of its way on frame 4";
    EXPECT_EQ(RunAlone("ReturnMemberHome", "self_6_0_0_0_1"), 7);
    EXPECT_EQ(Stage()._slotPositions[1], engine::Vec2(Stage()._slotBasePositions[1]));
    EXPECT_EQ(RunAlone("RaiseMemberOffScreen", "self_4_0_0_0_2"), 5);
    EXPECT_EQ(Stage()._slotPositions[2].y, static_cast<float>(Stage()._slotBasePositions[2].y) - 540);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MemberPlacementTest, BesideLineUpAndColumnMovesTakeTheTargetsSizeAndTheMembersColumn) {
    const auto halfWidth = static_cast<float>(Stage().GetSlotDimension(10, 2, false));
    const auto height = static_cast<float>(Stage().GetSlotDimension(10, 1, false));
    ASSERT_GT(halfWidth, 0.0F);
    RunAlone("PlaceMemberBesideTarget", "target_1_3_4_0_1");
    EXPECT_EQ(Stage()._slotPositions[1], TargetPoint() + engine::Vec2(3 + halfWidth, 4));
    // With five members the group (5 x 32 + 12) stands taller than the target: it lines up 100 pixels before
    // the target's point, the first member 70 below it and the last 70 above.
    _scene->_actorSlots = {0, 1, 2, 3, 4};
    // Guards the premise of this half: 5 x 32 + 12 = 172 must exceed the target's height divided
    // by 1.95, or the other line-up rule would apply.
    ASSERT_LT(height / 1.95F, 172.0F);
    for (const auto& [member, rise] : {std::pair{3, 0.0F}, std::pair{0, -70.0F}, std::pair{4, 70.0F}}) {
        RunAlone("LineUpMemberAtTarget", "target_1_0_0_0_" + std::to_string(member));
        // The rise is subtracted because y grows downward: member 0 has -70 and stands 70 lower on
        // the screen.
        EXPECT_EQ(Stage()._slotPositions[static_cast<std::size_t>(member)], TargetPoint() + engine::Vec2(-100, -rise))
            << member;
    }
    // Against a taller target the members stand 1.1 half widths before its middle; the last at its feet, the
    // first as far below the middle as the feet are.
    _scene->_actorSlots = {};
    // With no actors the group's height shrinks to 0 x 32 + 12 = 12, which makes the same target
    // count as the taller one.
    ASSERT_GE(height / 1.95F, 12.0F);
    SceneValue point;
    point.slot = 10;
    point.kind = 1;
    const engine::Vec2 middle = Stage().GetPosition(point, false, false);
    point.kind = 0;
    const float feet = Stage().GetPosition(point, false, false).y;
    for (const auto& [member, y] :
         {std::pair{3, middle.y}, std::pair{4, feet}, std::pair{0, middle.y + std::abs(middle.y - feet)}}) {
        RunAlone("LineUpMemberAtTarget", "target_1_0_0_0_" + std::to_string(member));
        EXPECT_NEAR(Stage()._slotPositions[static_cast<std::size_t>(member)].x, middle.x - 1.1F * halfWidth, 1e-3F)
            << member;
        EXPECT_NEAR(Stage()._slotPositions[static_cast<std::size_t>(member)].y, y, 1e-3F) << member;
    }
    // The odd height of 123 shows that the command restores the column alone and leaves y as it
    // was.
    Stage()._slotPositions[2] = engine::Vec2(700, 123);
    RunAlone("ReturnMemberColumn", "target_1_0_0_0_2");
    EXPECT_EQ(Stage()._slotPositions[2], engine::Vec2(static_cast<float>(Stage()._slotBasePositions[2].x), 123));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MemberPlacementTest, TheRingPlanStandsItsMembersAboutAPointBeforeTheTarget) {
    _scene->_code = 6;
    for (int member = 0; member < 3; ++member) {
        RunAlone("PlaceMember", "target_1_50_50_0_" + std::to_string(member));
        // The members stand 120 degrees apart on a circle of radius 60 whose centre lies 384 to
        // the right of the target point. Member 0 is at -120 degrees, about (354, -52) from the
        // target, and member 2 at -360, which is (444, 0). The offsets of 50 in the argument do
        // not enter the result.
        const float angle = (-120.0F * static_cast<float>(member) - 120) * std::numbers::pi_v<float> / 180;
        const engine::Vec2 expected = TargetPoint() + engine::Vec2(60 * std::cos(angle) + 384, 60 * std::sin(angle));
        EXPECT_NEAR(Stage()._slotPositions[static_cast<std::size_t>(member)].x, expected.x, 1e-3F) << member;
        EXPECT_NEAR(Stage()._slotPositions[static_cast<std::size_t>(member)].y, expected.y, 1e-3F) << member;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MemberPlacementTest, APairPlanNamesItsMembersFromTheFourthActorAndABadMemberIsReported) {
    _scene->_code = 57;
    _scene->_actorSlots = {2, 4};
    RunAlone("PlaceMember", "target_1_0_0_0_4");
    EXPECT_EQ(Stage()._slotPositions[4], TargetPoint()) << "member number 4 is the second actor";
    // Under this plan the numbers start at 3, so 3 and 4 pick the first and second actor. Number 2
    // is refused although slot 2 is among the actors, and 5 lies past the end of the list.
    for (const std::string argument : {"target_1_0_0_0_2", "target_1_0_0_0_5", "target_x_0_0_0_3"}) {
        RunAlone("PlaceMember", argument);
        EXPECT_EQ(TakeErrorCount(), 1) << argument;
    }
    _scene->_code = 0;
    RunAlone("PlaceMember", "target_1_0_0_0_5");
    EXPECT_EQ(TakeErrorCount(), 1) << "only five members";
}

}  // namespace
}  // namespace ember::test
