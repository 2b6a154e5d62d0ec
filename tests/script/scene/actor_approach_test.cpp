#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/battle/game_state.h"
#include "script/scene/unit_sizes.h"
#include "stage_test.h"

namespace ember::test {
namespace {

/// The first member acts on the two enemies, or the first enemy on the first member.
class ActorApproachTest : public CurrentActionTest {
protected:
    engine::Vec2& At(int slot) { return Stage()._slotPositions[static_cast<std::size_t>(slot)]; }
    engine::Vec2 Home(int slot) { return engine::Vec2(Stage()._slotBasePositions[static_cast<std::size_t>(slot)]); }
    void EnemyActs() {
        _scene = Action(SceneKind::EnemySkill, 10, 0, 0, 5);
        Stage().SetCurrent(_scene.get());
    }
};

TEST_F(ActorApproachTest, AWalkStepsThroughItsPosesForTenFramesAndEndsOnTheEleventh) {
    std::vector<int> poses;
    const int passes = RunAlone("WalkActor", "approach", [&](int) { poses.push_back(Stage()._unitStates[0]); });
    EXPECT_EQ(passes, 11);
    poses.pop_back();
    EXPECT_EQ(poses, (std::vector<int>{14, 12, 13, 12, 14, 12, 13, 12, 14, 12})) << "to the left";
    // Beside the foe's own side, level with its middle: the request for that point stays in the foe's placement.
    SceneValue middle;
    middle.slot = 10;
    middle.kind = 1;
    middle.useBase = true;
    const float half = static_cast<float>(Stage().GetSlotDimensionAlt(10, 2));
    EXPECT_EQ(At(0), engine::Vec2(Home(10).x + half + 10, Stage().GetPosition(middle, false, false).y));
    EXPECT_EQ(Stage()._overlayPlacements[10].slot, 10);
    EXPECT_EQ(Stage()._overlayPlacements[10].kind, 1);
    EXPECT_TRUE(Stage()._overlayPlacements[10].useBase);

    poses.clear();
    RunAlone("WalkActor", "home", [&](int) { poses.push_back(Stage()._unitStates[0]); });
    EXPECT_EQ(poses, (std::vector<int>{17, 15, 16, 15, 17, 15, 16, 15, 17, 15, 15})) << "home is to the right";
    EXPECT_EQ(At(0), Home(0));
    // A walk that goes nowhere counts as one to the left.
    poses.clear();
    RunAlone("WalkActor", "home", [&](int) { poses.push_back(Stage()._unitStates[0]); });
    EXPECT_EQ(poses.front(), 14);
    EXPECT_EQ(At(0), Home(0));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ActorApproachTest, TheDashAndTheLeapReachTheirPointsOnTheirLastFrameAndEndOnTheNext) {
    std::vector<engine::Vec2> path;
    EXPECT_EQ(RunAlone("DashToTarget", "", [&](int) { path.push_back(At(0)); }), 7);
    EXPECT_EQ(path[5], path[6]);
    EXPECT_LT(At(0).x, Home(10).x) << "through the foe and on past its point";
    path.clear();
    EXPECT_EQ(RunAlone("LeapOntoTarget", "", [&](int) { path.push_back(At(0)); }), 17);
    EXPECT_NEAR(path[15].x, path[16].x, 1e-3);
    EXPECT_NEAR(path[15].y, path[16].y, 1e-3);
    EXPECT_LT(path[7].y, path[16].y - 100) << "high over the foe at mid-leap";

    // A foe dashes at a member: it stops short of the member's point, above its feet.
    EnemyActs();
    RunAlone("DashToTarget", "");
    EXPECT_EQ(At(10), At(0) + engine::Vec2(-32, 48));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ActorApproachTest, APlacementNeedsAKnownWordAndTheSkippableOneDropsItsXInTheBattlesThatSkip) {
    const engine::Vec2 before = At(0);
    RunAlone("PlaceActor", "nowhere_10_10");
    EXPECT_EQ(At(0), before);
    RunAlone("PlaceActor", "centre_10_-20");
    EXPECT_EQ(At(0), engine::Vec2(490, 250));
    RunAlone("PlaceActor", "self_-10_0");
    EXPECT_EQ(At(0), Home(0) + engine::Vec2(-10, 0));
    GameState::EventCode21 = true;
    RunAlone("PlaceActorSkippable", "centre_40_-20");
    GameState::EventCode21 = false;
    EXPECT_EQ(At(0), engine::Vec2(480, 250)) << "x left out, y kept";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ActorApproachTest, TheApproachesStandBesideBelowOrOnTheMiddleLine) {
    SceneValue middle;
    middle.slot = 10;
    middle.kind = 1;
    middle.useBase = true;
    const engine::Vec2 point = Stage().GetPosition(middle, false, false);
    RunAlone("ApproachTargetSide", "side_4_0_0_0");
    EXPECT_EQ(At(0).y, point.y + 6 + 16) << "the side approach's step adds its own 6";

    // Straight below a member's point: 30 pixels for the action that stands clear of it, none for another.
    EnemyActs();
    _scene->_code = 27;
    RunAlone("ApproachTargetVertical", "target_4_0_0_0");
    EXPECT_EQ(At(10), Home(0) + engine::Vec2(0, 30));
    _scene->_code = 5;
    RunAlone("ApproachTargetVertical", "target_4_0_0_0");
    EXPECT_EQ(At(10), Home(0));

    // The middle line: no frames put the actor there on the first poll.
    EXPECT_EQ(RunAlone("MoveActorToCentreLine", "self_0_0_0_10"), 1);
    EXPECT_EQ(At(10), engine::Vec2(480, Home(10).y));
    EXPECT_EQ(RunAlone("MoveActorToCentreLine", "nowhere_4_0_0_10"), 5);
    EXPECT_EQ(At(10), Home(10));
    // Below the target's point, or the middle of the screen, by half the height of the foe's own picture.
    const float half = GetUnitRecordSize(Stage().Unit(10)).y * 0.5F;
    ASSERT_GT(half, 0);
    RunAlone("MoveActorToCentreLine", "target_0_0_0_0");
    EXPECT_EQ(At(10), engine::Vec2(480, Home(0).y + half));
    RunAlone("MoveActorToCentreLine", "centre_0_0_0_0");
    EXPECT_EQ(At(10), engine::Vec2(480, 270 + half));

    // Without targets the approach by the action queues nothing.
    _scene->_targetSlots.clear();
    EXPECT_EQ(RunAlone("ApproachTargetByAction", "near_8_0_0_20"), 1);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ActorApproachTest, ABadApproachIsReportedOnceAndMovesNothing) {
    const engine::Vec2 before = At(0);
    for (const auto& [name, argument] : std::vector<std::pair<std::string, std::string>>{
             {"ApproachTargetByAction", "near_8"},
             {"ApproachTargetSide", "side_x_0_0_0"},
             {"ApproachTargetVertical", "target_8_0_0"},
             {"MoveActorToCentreLine", "self_8_0_0"},
             {"MoveActorToCentreLineStep", "self_8_0_0_x"},
             {"PlaceActor", "self_1"},
         }) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        EXPECT_EQ(At(0), before) << name << ":" << argument;
        EXPECT_TRUE(Player().Queue().Empty()) << name << ":" << argument;
    }
    _scene->_targetSlots.clear();
    for (const std::string name : {"WalkActor", "DashToTarget", "LeapOntoTarget", "ApproachTargetSide"}) {
        RunAlone(name, "approach_8_0_0_0");
        EXPECT_EQ(TakeErrorCount(), 1) << name << " needs a target";
        EXPECT_EQ(At(0), before) << name;
    }
}

}  // namespace
}  // namespace ember::test
