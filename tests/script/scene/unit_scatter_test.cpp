/*
 * Checks the commands that run a scene's targets to the edges, hop a unit to a landing point,
 * place it beside the target or set its pose. The tests reshape the current scene through _scene,
 * whose kind, code and lists of actors and targets decide whom a command moves. RunAlone gives the
 * number of passes and calls back on each one, and the recorded points show how the way is
 * divided. Home is the unit's base point and At its present one, which the tests also write to.
 * The last fixture plays whole plans to their end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/sprites/character_sprite.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class UnitScatterTest : public CurrentActionTest {
protected:
    engine::Vec2 Home(int unit) { return engine::Vec2(Stage()._slotBasePositions[static_cast<std::size_t>(unit)]); }
    engine::Vec2& At(int unit) { return Stage()._slotPositions[static_cast<std::size_t>(unit)]; }

    // Asks the stage for the point beside unit 10 for one kind of place, so the expected points
    // follow the stage's own layout instead of fixed numbers.
    engine::Vec2 TargetPoint(int kind) {
        SceneValue place;
        place.slot = 10;
        place.kind = kind;
        return Stage().GetPosition(place, false, false);
    }

    // One coordinate on a border of the 960 by 540 area is enough; the other is not checked. The
    // tolerance of 0.05 takes up float rounding along a leg.
    static bool OnAnEdge(engine::Vec2 point) {
        const auto near = [](float a, float b) { return std::abs(a - b) < 0.05F; };
        return near(point.x, 0) || near(point.x, 960) || near(point.y, 0) || near(point.y, 540);
    }
};

TEST_F(UnitScatterTest, WithoutLegsTheTargetsRunAtAnEdgeForFivePassesAndStandAtHomeOnTheSixth) {
    const engine::Vec2 start = At(10);
    std::vector<engine::Vec2> path;
    EXPECT_EQ(RunAlone("UnitScatterA", "0", [&](int) { path.push_back(At(10)); }), 6);
    ASSERT_EQ(path.size(), 6U);
    // The sixth pass sets the unit home, so this leg never reaches its edge and the end has to be
    // worked out. If five passes covered 500 pixels, the whole leg is 500 * 6 / 5 = 600.
    const engine::Vec2 edge = start + (path[4] - start) * 6.0F / 5.0F;
    EXPECT_TRUE(OnAnEdge(edge)) << edge.x << " " << edge.y << ": a leg covers a sixth of its way a pass";
    EXPECT_NE(path[4], start);
    EXPECT_EQ(At(10), Home(10));
    EXPECT_EQ(At(11), Home(11));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitScatterTest, EachLegEndsOnAnEdgeTheLastRunsHomeAndAMissedTargetOnlyComesHome) {
    _scene->_targetMarkA = {false, true};
    // Moved 30 off its base point, as otherwise coming home could not be told from standing still.
    At(11) = Home(11) + engine::Vec2(30, 0);
    std::vector<engine::Vec2> first;
    std::vector<engine::Vec2> missed;
    EXPECT_EQ(RunAlone("UnitScatterA", "2",
                       [&](int) {
                           first.push_back(At(10));
                           missed.push_back(At(11));
                       }),
              18);
    // Argument 2 gives (2 + 1) * 6 = 18 passes. The first leg has passes 1 to 5, the second 6 to
    // 11, the one home 12 to 17, and pass 18 sets everyone home. Index n is pass n + 1, so
    // first[10] is pass 11.
    ASSERT_EQ(first.size(), 18U);
    EXPECT_TRUE(OnAnEdge(first[10])) << "the leg begun on pass 6 ends on pass 11";
    EXPECT_EQ(first[16], Home(10)) << "the leg begun on pass 12 runs home";
    // Leaves out the last pass, on which the missed target is set home. Writing pass + 1 on the
    // left also avoids the wrap of size() - 1 for an empty list.
    for (std::size_t pass = 0; pass + 1 < missed.size(); ++pass) {
        EXPECT_EQ(missed[pass], Home(11) + engine::Vec2(30, 0)) << pass;
    }
    EXPECT_EQ(At(11), Home(11)) << "set home with the others on the last pass";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitScatterTest, AThrownMemberFallsOrBracesWhenItShieldedAnotherAndAnEnemysPoseStays) {
    _scene->_kind = SceneKind::EnemySkill;
    _scene->_actorSlots = {10};
    _scene->_targetSlots = {1, 2, 11};
    _scene->_targetMarkA = {false, false, false};
    // Lists unit numbers, not positions in _targetSlots: unit 2 is in it and gets pose 8, while
    // unit 1 gets 27.
    _scene->_flaggedTargetsD = {2};
    Stage()._unitStates[11] = 3;
    RunAlone("UnitScatterA", "0");
    EXPECT_EQ(Stage()._unitStates[1], 27);
    EXPECT_EQ(Stage()._unitStates[2], 8);
    EXPECT_EQ(Stage()._unitStates[11], 3);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitScatterTest, AHopHomeRisesByItsHeightMidwayAndLandsOnItsPointPlusTheOffset) {
    At(1) = Home(1) + engine::Vec2(-200, 0);
    const engine::Vec2 from = At(1);
    std::vector<engine::Vec2> path;
    EXPECT_EQ(RunAlone("UnitScatterCStep", "self_10_4_-2_30_1", [&](int) { path.push_back(At(1)); }), 11);
    const engine::Vec2 end = Home(1) + engine::Vec2(4, -2);
    ASSERT_EQ(path.size(), 11U);
    // Index 4 is pass 5 of 10 frames. If the unit's base y is 300, the hop runs from 300 to 298,
    // so midway it is at 299 - 30 = 269.
    EXPECT_NEAR(path[4].y, (from.y + end.y) / 2 - 30, 1e-3F);
    EXPECT_EQ(At(1), end);
    // The height of 30 has no effect without frames: the unit stands on the end point itself after
    // one pass.
    EXPECT_EQ(RunAlone("UnitScatterCStep", "target_0_0_0_30_1"), 1) << "no frames: at its end at once";
    EXPECT_EQ(At(1), Home(10));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitScatterTest, APairPlansLandingHopRunsFromTheActorThatItsMoveReads) {
    _scene->_kind = SceneKind::Plan;
    _scene->_code = 57;
    _scene->_actorSlots = {2, 1};
    At(1) = Home(1);
    At(4) = Home(4);
    std::vector<engine::Vec2> path;
    EXPECT_EQ(RunAlone("UnitScatterC", "near_10_0_0_0_4", [&](int) { path.push_back(At(1)); }), 11);
    // With 10 frames the first pass covers about a tenth of the way. Staying under a fifth shows
    // that the hop began at unit 1's own point and not at that of another unit.
    ASSERT_FALSE(path.empty());
    EXPECT_LT(std::abs(path.front().x - Home(1).x), std::abs(TargetPoint(1).x - Home(1).x) / 5)
        << "member number 4 is the second actor, unit 1, whose hop starts where it stands";
    EXPECT_EQ(At(1), TargetPoint(1));
    EXPECT_EQ(At(4), Home(4));
    // An unknown landing word keeps the landing point that the unit had.
    At(1) = Home(1);
    // The unit was put back home first, so it can arrive at the target only if the landing point
    // outlived the previous command.
    RunAlone("UnitScatterC", "nowhere_4_0_0_0_4");
    EXPECT_EQ(At(1), TargetPoint(1));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitScatterTest, APlacementBesideTheTargetTakesTheSpotsOffsetAndAnUnknownSpotNone) {
    RunAlone("UnitScatterEStep", "nowhere_1");
    EXPECT_EQ(At(1), TargetPoint(1));
    // The offset counts from the target's point, not from where the unit stands, so repeated
    // placements do not add up.
    RunAlone("UnitScatterEStep", "farhigh_1");
    EXPECT_EQ(At(1), TargetPoint(1) + engine::Vec2(-70, -30));
    const engine::Vec2 before = At(2);
    RunAlone("UnitScatterDStep", "self_5_0_2");
    EXPECT_EQ(At(2), before + engine::Vec2(5, 0)) << "beside its own point";
    // Places the unit at kind 2 of the target's places, where UnitScatterEStep uses kind 1, and
    // changes the sprite's render queue as well.
    RunAlone("UnitScatterE", "target_0_0_0");
    EXPECT_EQ(Stage().Sprite(0)->GetRenderQueue(), 2662);
    EXPECT_EQ(At(0), TargetPoint(2));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitScatterTest, APoseByNumberNamesAnActorOfAPairPlan) {
    // The pose comes first and the unit second: 19_2 puts pose 19 on unit 2.
    RunAlone("UnitScatterF", "19_2");
    EXPECT_EQ(Stage()._unitStates[2], 19);
    _scene->_kind = SceneKind::Plan;
    _scene->_code = 60;
    _scene->_actorSlots = {3, 1};
    RunAlone("UnitScatterF", "22_3");
    EXPECT_EQ(Stage()._unitStates[3], 22);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitScatterTest, ABadArgumentIsReportedOnceAndMovesNothing) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"UnitScatterA", "x"},
        {"UnitScatterC", "near_10_0_0_0"},
        {"UnitScatterC", "near_10_0_0_0_7"},
        {"UnitScatterC", "near_ten_0_0_0_1"},
        {"UnitScatterCStep", "self_10_0_0_30_20"},
        {"UnitScatterCStep", "target_a_0_0_30_1"},
        {"UnitScatterDStep", "target_0_0_25"},
        {"UnitScatterDStep", "target_0_y_1"},
        {"UnitScatterEStep", "plain_x"},
        {"UnitScatterF", "19_20"},
        {"UnitScatterF", "19"},
    };
    // A copy of all positions, so a move of a unit other than the one named in the argument would
    // show too.
    const auto before = Stage()._slotPositions;
    for (const auto& [name, argument] : cases) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        // A step left in the queue after a reported error could still move a unit on a later pass.
        EXPECT_TRUE(Player().Queue().Empty()) << name << ":" << argument;
        EXPECT_EQ(Stage()._slotPositions, before) << name << ":" << argument;
    }
    // A pair plan's number that names no actor, and the commands that read a target without one.
    _scene->_kind = SceneKind::Plan;
    _scene->_code = 55;
    _scene->_actorSlots = {1, 2};
    // In the pair plan tested above number 4 reached the second of two actors; 5 goes past them
    // and is reported.
    RunAlone("UnitScatterC", "near_10_0_0_0_5");
    EXPECT_EQ(TakeErrorCount(), 1);
    _scene->_targetSlots.clear();
    for (const std::string name : {"UnitScatterCStep", "UnitScatterDStep", "UnitScatterE"}) {
        // The arguments are well formed, six fields for UnitScatterCStep and four for the others,
        // so the one error has to come from the empty target list.
        RunAlone(name, name == "UnitScatterCStep" ? "target_10_0_0_30_1" : "target_0_0_1");
        EXPECT_EQ(TakeErrorCount(), 1) << name;
    }
    EXPECT_EQ(Stage()._slotPositions, before);
}

class ShippedScatterTest : public StageTest {
protected:
    ShippedScatterTest() { Enter(); }

    static std::shared_ptr<SceneRequest> Plan(int script, std::vector<int> members) {
        // The first member is read here, before the list is moved into the plan below; after the
        // move it could no longer be relied on.
        auto plan = Action(SceneKind::Plan, members.front(), 10, script, 5);
        plan->_targetSlots = {10, 11};
        plan->_targetMarkA = {false, false};
        plan->_actorSlots = std::move(members);
        plan->_code = script;
        return plan;
    }
};

TEST_F(ShippedScatterTest, ThePlansThatHopAndHurlPlayToTheirEndAndLeaveEveryoneHome) {
    EXPECT_TRUE(PlayShowing(Plan(37, {0, 1, 2}), {{16, "plan_lantern_ring"}}));
    EXPECT_TRUE(PlayShowing(Plan(57, {2, 1}), {{16, "plan_dust_devil_close"}, {26, "plan_dust_devil_whirl"}}));
    for (const int unit : {0, 1, 2, 10, 11}) {
        const auto at = static_cast<std::size_t>(unit);
        // The comparison is exact, so a plan has to set its units on their base points at the end
        // and not merely bring them close.
        EXPECT_EQ(Stage()._slotPositions[at], engine::Vec2(Stage()._slotBasePositions[at])) << unit;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
