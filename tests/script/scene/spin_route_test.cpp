/*
 * Checks the scripted shake, route and spin movements of battle units pass by pass, and whole
 * plans from start to end. Most tests fill in the current scene, run one command with RunAlone and
 * compare slot positions, often sampled by a callback on each pass, with computed points. The
 * three-actor spin is only set up by its command, in a single pass, and is then carried out by
 * Stage().StepMotion. Tests of valid input close by expecting an error count of zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "data/battle/game_state.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class SpinRouteTest : public CurrentActionTest {
protected:
    // GameState's flags are static and outlive a test. The destructor clears them even when an
    // ASSERT leaves the test early, so they cannot reach the next one.
    ~SpinRouteTest() override {
        GameState::EventCode21 = false;
        GameState::EventCode28 = false;
        GameState::EventCode9Or10 = false;
    }

    // Returns a reference into the live slot table, so each call sees the moves made meanwhile,
    // while a copy such as home or start keeps the old place. The index is not checked.
    engine::Vec2& At(int unit) { return Stage()._slotPositions[static_cast<std::size_t>(unit)]; }
};

TEST_F(SpinRouteTest, TheLoneEnemyShakesWithADyingSwingOnlyInTheBattlesThatStandItAlone) {
    _scene->_targetSlots = {18};
    _scene->_targetMarkA = {false};
    EXPECT_EQ(RunAlone("ShakeAndRouteA", ""), 1);
    GameState::EventCode28 = true;
    GameState::EventCode9Or10 = true;
    const float home = At(18).x;
    std::vector<float> swings;
    EXPECT_EQ(RunAlone("ShakeAndRouteA", "", [&](int) { swings.push_back(At(18).x - home); }), 9);
    ASSERT_EQ(swings.size(), 9U);
    // The first pass puts the enemy 20 to the left, the second back on its point and the third 10
    // to the left, so the swing has halved after two passes.
    EXPECT_FLOAT_EQ(swings[0], -20);
    EXPECT_FLOAT_EQ(swings[1], 0);
    EXPECT_FLOAT_EQ(swings[2], -10);
    EXPECT_NEAR(swings[7], 0, 1e-4F) << "back on its point after the eighth pass";
    // The mark changes the movement but not the length: both runs take nine passes.
    _scene->_targetMarkA = {true};
    std::vector<float> still;
    EXPECT_EQ(RunAlone("ShakeAndRouteA", "", [&](int) { still.push_back(At(18).x); }), 9);
    for (const float x : still) {
        EXPECT_NEAR(x, home, 1e-4F) << "a missed enemy waits without moving";
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SpinRouteTest, AMembersRouteRunsSixteenPassesAndStandsOnItsLastPointOnTheSeventeenth) {
    const engine::Vec2 start = At(1);
    const float actorX = At(0).x;
    std::vector<engine::Vec2> path;
    EXPECT_EQ(RunAlone("ShakeAndRouteBStep", "1", [&](int) { path.push_back(At(1)); }), 17);
    // The end takes its x from unit 0, 50 to its left, and its y from the moving member.
    const engine::Vec2 last(actorX - 50, start.y);
    ASSERT_EQ(path.size(), 17U);
    EXPECT_NEAR(path[15].x, last.x, 1e-3F) << "t = 1 is the curve's end";
    EXPECT_NEAR(path[15].y, last.y, 1e-3F);
    EXPECT_EQ(path[16], last);
    EXPECT_NE(path[7], start);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SpinRouteTest, ThreeActorsSpinOnceAboutTheTargetAndEndAtTheirOwnPointsLeavingOthersWhereTheyStood) {
    _scene->_actorSlots = {2, 1, 4};
    const engine::Vec2 bystander = At(0);
    EXPECT_EQ(RunAlone("ShakeAndRouteB", ""), 1);
    SceneValue middle;
    middle.slot = 10;
    middle.kind = 1;
    const engine::Vec2 target = Stage().GetPosition(middle, true, false);
    // More steps than the 17 each counter must show, so a finished move also has to stop counting.
    for (int frame = 0; frame < 24; ++frame) {
        Stage().StepMotion();
    }
    for (int l = 1; l <= 3; ++l) {
        const int actor = _scene->_actorSlots[static_cast<std::size_t>(l - 1)];
        // The ends lie 120 degrees apart on a circle of radius 60: l = 1 gives about target +
        // (-30, -52), l = 2 target + (-30, 52) and l = 3 target + (60, 0).
        const float angle = -120.0F * static_cast<float>(l) * 0.017453292F;
        const engine::Vec2 end = target + 60.0F * engine::Vec2(std::cos(angle), std::sin(angle));
        EXPECT_NEAR(At(actor).x, end.x, 1e-2F) << actor;
        EXPECT_NEAR(At(actor).y, end.y, 1e-2F) << actor;
        // Counters go by place in _actorSlots, positions by unit: l = 1 means counter 0 but unit
        // 2.
        EXPECT_EQ(Player().Motion()._memberMoveFrame[static_cast<std::size_t>(l - 1)], 17);
    }
    EXPECT_EQ(At(0), bystander) << "the spin moves its actors, not the units in the first places";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SpinRouteTest, ABadArgumentIsReportedOnceAndMovesNothing) {
    const auto before = Stage()._slotPositions;
    for (const std::string argument : {"3", "-1", "x"}) {
        RunAlone("ShakeAndRouteBStep", argument);
        // Taking the count also starts it over, so one report is expected for each argument.
        EXPECT_EQ(TakeErrorCount(), 1) << argument;
    }
    RunAlone("ShakeAndRouteB", "");
    EXPECT_EQ(TakeErrorCount(), 1) << "a spin of one actor";
    _scene->_actorSlots = {0, 1, 12};
    RunAlone("ShakeAndRouteB", "");
    EXPECT_EQ(TakeErrorCount(), 1) << "an enemy among the spinners";
    EXPECT_EQ(Stage()._slotPositions, before);
    EXPECT_TRUE(Player().Queue().Empty());
}

TEST_F(StageTest, TheTurnstilePlanPlaysToItsEndAndItsMembersComeHome) {
    Enter();
    auto plan = Action(SceneKind::Plan, 0, 10, 38, 5);
    plan->_targetSlots = {10, 11};
    plan->_targetMarkA = {false, false};
    plan->_actorSlots = {0, 1, 2};
    plan->_code = 38;
    EXPECT_TRUE(PlayShowing(plan, {{10, "plan_turnstile_routes"}, {30, "plan_turnstile_spin"}}));
    for (const int member : {0, 1, 2}) {
        const auto at = static_cast<std::size_t>(member);
        EXPECT_EQ(Stage()._slotPositions[at], engine::Vec2(Stage()._slotBasePositions[at])) << member;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test

namespace ember::test {
namespace {

TEST_F(CurrentActionTest, TheKindsScriptSwitchGoesOnWithTheWeaponStrokeOfTheFirstEffectKindAndPutsItsPairAside) {
    // Each tuple holds a kind, the script number it leads to and the two halves of its sound pair;
    // 23 and 9 share one result.
    for (const auto& [kind, script, first, second] : {std::tuple{1, 61, 66, 63}, std::tuple{4, 65, 71, 60},
                                                      std::tuple{23, 60, 65, 64}, std::tuple{9, 60, 65, 64}}) {
        // The checks below read entry 0, so the pair of the previous kind has to go first.
        Player().ResetSoundPairs();
        _scene->_kind = SceneKind::Plan;
        _scene->_targetExtras = {kind};
        // A start value other than -1 makes the reset visible.
        Stage()._line = 7;
        RunAlone("KindMarkerE", "");
        EXPECT_EQ(_scene->_kind, SceneKind::AllySkill) << kind;
        EXPECT_EQ(_scene->_scriptNumber, script) << kind;
        EXPECT_EQ(Stage()._line, -1) << "the next fetch reads its first line";
        EXPECT_EQ(Player()._soundPairFirst[0], first) << kind;
        EXPECT_EQ(Player()._soundPairSecond[0], second) << kind;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StageTest, TheAnsweringBlowGoesOnWithTheLeadersSwordStroke) {
    Enter();
    auto plan = Action(SceneKind::Plan, 0, 10, 18, 5);
    plan->_actorSlots = {0, 1, 2};
    plan->_code = 18;
    plan->_targetExtras = {1};
    EXPECT_TRUE(PlayShowing(plan, {{12, "plan_answering_blow"}}));
    // Extra kind 1 leads to script 61, as in the first tuple of the test above.
    EXPECT_EQ(plan->_scriptNumber, 61);
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
