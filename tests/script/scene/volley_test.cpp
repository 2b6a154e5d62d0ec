/*
 * Drives the volley commands of the scene player one pass at a time and checks where the sprites
 * stand, on which pass each follow-up command is queued and how a volley ends for a member and for
 * an enemy. The first fixture dispatches a start command, empties the queue and then repeats the
 * step command by hand, so that the player's own queue does not advance the volley as well. Scene,
 * stage and player are shared within a test, so a changed scene has to be in place before the next
 * dispatch. The second fixture plays the shipped scripts from beginning to end on an entered stage
 * and expects no reported error and no screen effect left on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "data/master/id_name_table.h"
#include "data/master/master_data.h"
#include "render/display/display_object.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_table.h"
#include "stage_test.h"

namespace ember::test {
namespace {

/// A member's volley at the first two enemies and the third member.
class VolleyTest : public CurrentActionTest {
protected:
    VolleyTest() {
        // The two lists run in parallel, one mark for each target, so a test that changes one has
        // to change the other to the same length.
        _scene->_targetSlots = {10, 11, 1};
        _scene->_targetMarkA = {false, false, false};
    }

    /// The volley's own step, pass after pass with the stage drawn, until it ends; every command that it queued, by
    /// name, with the pass of its first queuing.
    int StepVolley(const std::string& argument, std::map<std::string, std::vector<int>>& queued) {
        // The bound turns a volley that never finishes into a result of -1 instead of a hanging
        // test. Passes count from 1, so the numbers in the map compare directly with the returned
        // pass.
        for (int pass = 1; pass < 300; ++pass) {
            const bool done = Player().Dispatch("VolleyStep", argument);
            for (const PendingCommand& command : Player().Queue().Pending()) {
                queued[command.name].push_back(pass);
            }
            // The queue is emptied before the frame is drawn, so the recorded commands do not run
            // and none is counted again on the next pass.
            Player().Queue().Clear();
            Frame([&] { Stage().Draw(); });
            if (done) {
                return pass;
            }
        }
        return -1;
    }

    // A slot that has never been given a sprite is null, so this may be called only after a start
    // command has filled it.
    engine::Vec2 SpriteAt(int slot) const { return _player->Stage().Slot(slot)->GetScreenPosition(); }
};

TEST_F(VolleyTest, TheSpritesLeaveTheActorSpreadByTheirCountAndTheMirroredStartTurnsTheSpreadAround) {
    Player().Dispatch("VolleySpritesAStep", "0_0");
    // The first sprite stands 72 to the left of the middle, so taking away (-72, 0) gives the
    // middle back. The check against the member's own position below ties that derived point to
    // the stage; without it the three sprites could be displaced together unnoticed.
    const engine::Vec2 middle = SpriteAt(0) - engine::Vec2(-72, 0);
    EXPECT_EQ(SpriteAt(1), middle + engine::Vec2(-32, -54));
    EXPECT_EQ(SpriteAt(2), middle + engine::Vec2(-32, 54));
    EXPECT_EQ(Stage()._slotPositions[0] + engine::Vec2(9, -22), middle) << "from the member's chest";
    // The start command queues the step command itself, which is why the tests that step by hand
    // clear the queue first.
    EXPECT_EQ(Player().Queue().Pending().back().name, "VolleyStep");

    Player().Queue().Clear();
    Player().Dispatch("VolleySpritesA", "0_0");
    // Only the horizontal part of the spread changes its sign: -72 becomes 72 and (-32, 54)
    // becomes (32, 54).
    EXPECT_EQ(SpriteAt(0), middle + engine::Vec2(72, 0));
    EXPECT_EQ(SpriteAt(2), middle + engine::Vec2(32, 54));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(VolleyTest, ASpriteFliesAtMostThirtyPixelsAFrameAndEveryTargetIsStruckOnceWithOneSideReaction) {
    Player().Dispatch("VolleySpritesAStep", "3_0");
    Player().Queue().Clear();
    // The first sprite 59 pixels from its target, the second 60, the third on it.
    SharedMotion& motion = Player().Motion();
    // The flight is set up by hand after the start command, which has filled in the start and end
    // points. 59 and 60 are chosen to lie on either side of two full steps of 30.
    motion._slotMoveTo[0] = motion._slotMoveFrom[0] + engine::Vec2(59, 0);
    motion._slotMoveTo[1] = motion._slotMoveFrom[1] + engine::Vec2(0, 60);
    motion._slotMoveTo[2] = motion._slotMoveFrom[2];
    std::map<std::string, std::vector<int>> queued;
    const int passes = StepVolley("3_0", queued);
    // Three passes are spent waiting, so the first move falls on pass 4, where the sprite already
    // on its target arrives. The 59 pixel flight has 29 left after one step and lands on pass 5.
    // The 60 pixel flight then has exactly 30 left, which does not yet count as arriving, and
    // lands on pass 6.
    EXPECT_EQ(queued["GuardMarks"], (std::vector<int>{4, 5, 6})) << "arrivals after 3 frames' wait: 1, 2 and 3 frames";
    EXPECT_EQ(queued["SideReaction"], std::vector<int>{4}) << "once, at the first arrival";
    // Each hit follows its own guard mark by one pass.
    EXPECT_EQ(queued["HitReaction"], (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(queued["SePlayAtUnit"], std::vector<int>{1});
    EXPECT_EQ(queued["PlayActionSe"], std::vector<int>{4}) << "on the pass after the wait";
    EXPECT_EQ(queued["ActorCue"], std::vector<int>{passes}) << "a member's volley sends it home";
    // The last arrival is on pass 6, and the volley has to stay alive for at least 9 more passes
    // while that hit plays.
    EXPECT_GE(passes, 6 + 9);
    // Looking up a name that was never queued adds an empty list to the map, so empty here means
    // that the command did not occur.
    EXPECT_TRUE(queued["EndScript"].empty());
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_FALSE(Stage().Slot(slot)->HasModel()) << "every hit has played and gone";
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(VolleyTest, AnEnemysVolleyEndsTheScriptItselfAndAScriptedFlightLandsOnItsLastFrame) {
    _scene = Action(SceneKind::EnemySkill, 10, 0, 0, 5);
    _scene->_targetSlots = {0, 1};
    _scene->_targetMarkA = {false, false};
    // The stage is given a plain pointer, so it has to be pointed at the new scene before anything
    // is dispatched, and _scene has to keep that scene alive.
    Stage().SetCurrent(_scene.get());
    Player().Dispatch("VolleySpritesA", "10_20");
    Player().Queue().Clear();
    const engine::Vec2 start = SpriteAt(1);
    const engine::Vec2 end = Player().Motion()._slotMoveTo[1];
    std::vector<engine::Vec2> points;
    const auto flown = [&] {
        for (int pass = 1; pass < 100; ++pass) {
            const bool done = Player().Dispatch("VolleySpritesB", "10_20");
            // Positions are taken only while the sprite still has its model, and before the frame
            // is drawn. Entry n therefore belongs to pass n + 1: points[9] is pass 10 and
            // points[19] is pass 20, the two numbers in the argument 10_20.
            if (Stage().Slot(1)->HasModel()) {
                points.push_back(SpriteAt(1));
            }
            Frame([&] { Stage().Draw(); });
            if (done) {
                return pass;
            }
        }
        return -1;
    };
    EXPECT_GT(flown(), 20);
    // This has to stop the test on failure, since the lines below index up to points[19].
    ASSERT_GE(points.size(), 20U);
    EXPECT_EQ(points[9], start) << "still up to the first frame";
    EXPECT_EQ(points[19], end) << "there on the last";
    EXPECT_FALSE(Stage().Slot(0)->HasModel()) << "all go once the first that has landed has played";

    Player().Dispatch("VolleySpritesA", "0_0");
    Player().Queue().Clear();
    std::map<std::string, std::vector<int>> queued;
    const int passes = StepVolley("0_0", queued);
    // An enemy has no cue to send it home, so the last pass queues the end of the script in the
    // place where a member's volley queues ActorCue.
    EXPECT_EQ(queued["EndScript"], std::vector<int>{passes});
    EXPECT_TRUE(queued["ActorCue"].empty());
    EXPECT_EQ(queued["SideReaction"].size(), 1U);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(VolleyTest, AMemberIsSentHomeByItsCueAndTheScriptEndsOnTheCuesLastFrame) {
    EXPECT_EQ(RunAlone("ActorCue", ""), 10);
    EXPECT_EQ(RunAlone("ActorCue5", ""), 70);
    // The same cue is tried with slot 10 as the actor, so only the kind of scene and its actor
    // differ from the member's run.
    _scene = Action(SceneKind::EnemySkill, 10, 0, 0, 5);
    Stage().SetCurrent(_scene.get());
    EXPECT_EQ(RunAlone("ActorCue", ""), 1) << "an enemy's cue does nothing";
    EXPECT_EQ(RunAlone("ActorCueStep2", ""), 1);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(VolleyTest, ABadVolleyIsReportedOnceAndStartsNothing) {
    // Two arguments lack their second number, one has a letter where a number belongs and one is
    // empty. Slot 0 staying null shows that the argument is checked before any sprite is made.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"VolleySpritesA", "4"}, {"VolleySpritesAStep", "a_0"}, {"VolleyStep", ""}, {"VolleySpritesB", "1"}};
    for (const auto& [name, argument] : cases) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        EXPECT_EQ(Stage().Slot(0), nullptr) << name;
    }
    // Both lists grow to 21 together, so that the number of targets is the only thing wrong. The
    // volley is refused as a whole rather than started with as many sprites as fit.
    _scene->_targetSlots.assign(21, 10);
    _scene->_targetMarkA.assign(21, false);
    RunAlone("VolleySpritesA", "0_0");
    EXPECT_EQ(TakeErrorCount(), 1) << "more targets than sprite places";
    EXPECT_EQ(Stage().Slot(0), nullptr);
}

}  // namespace
}  // namespace ember::test

namespace ember::test {
namespace {

class ShippedVolleyTest : public StageTest {
protected:
    // The test framework builds a new fixture for each test, so the stage is entered once per test
    // and the scripts within a test follow each other on that same stage.
    ShippedVolleyTest() { Enter(); }
};

TEST_F(ShippedVolleyTest, TheShippedVolleysAndScreenEffectsPlayToTheirEndWithoutAReport) {
    // The target list must not be empty, because its first entry is handed to Action before the
    // whole list replaces the scene's own. The marks are sized to match it.
    const auto both = [](SceneKind kind, int actor, std::vector<int> targets, int script) {
        auto scene = Action(kind, actor, targets.front(), script, 5);
        scene->_targetSlots = targets;
        scene->_targetMarkA.assign(targets.size(), false);
        return scene;
    };
    EXPECT_TRUE(PlayShowing(both(SceneKind::AllySkill, 0, {10, 11}, 107), {{40, "volley_frost_pot"}}));
    EXPECT_TRUE(PlayShowing(both(SceneKind::EnemySkill, 10, {0}, 120), {{40, "spotlight_fire_breath"}}));
    EXPECT_TRUE(PlayShowing(both(SceneKind::EnemySkill, 10, {1}, 133), {{12, "camera_sweep_dust"}}));
    EXPECT_TRUE(PlayShowing(both(SceneKind::EnemySkill, 10, {0}, 119), {{14, "screen_slide_spark"}}));
    EXPECT_TRUE(PlayShowing(both(SceneKind::AllySkill, 1, {10, 11}, 109), {{34, "volley_star_shard"}}));
    // The weapon arts that show their struck foes through the effect camera.
    EXPECT_TRUE(PlayShowing(both(SceneKind::AllySkill, 0, {10}, 110), {{26, "capture_log_split"}}));
    EXPECT_TRUE(PlayShowing(both(SceneKind::AllySkill, 0, {10}, 131), {{26, "capture_skull_tap"}}));
    EXPECT_TRUE(PlayShowing(both(SceneKind::AllySkill, 1, {10, 11}, 91), {{30, "capture_sweep"}}));
    EXPECT_TRUE(PlayShowing(both(SceneKind::AllySkill, 1, {10, 11}, 170), {{40, "capture_trip"}}));
    EXPECT_TRUE(PlayShowing(both(SceneKind::AllySkill, 0, {10}, 71), {{40, "capture_feint"}}));
    EXPECT_TRUE(PlayShowing(both(SceneKind::AllySkill, 0, {10}, 151), {{28, "capture_quick_thrust"}}));
    EXPECT_TRUE(PlayShowing(both(SceneKind::AllySkill, 0, {10}, 154), {{28, "capture_eye_feint"}}));
    EXPECT_FALSE(Stage().IsScreenEffectActive()) << "every layer is off once its script has ended";
    // The arts that move about a centre.
    EXPECT_TRUE(PlayShowing(both(SceneKind::AllySkill, 0, {10, 11}, 91), {{20, "orbit_sweep_swing"}}));
    EXPECT_TRUE(PlayShowing(both(SceneKind::AllySkill, 0, {10}, 93), {{22, "orbit_crown_split_circle"}}));
    EXPECT_TRUE(PlayShowing(both(SceneKind::AllySkill, 0, {10}, 94), {{24, "orbit_whirl"}}));
    // The axe thrown at each foe in turn, and the feint that goes on with the sword's stroke.
    EXPECT_TRUE(PlayShowing(both(SceneKind::AllySkill, 0, {10, 11}, 111),
                            {{38, "throw_axe_toss"}, {40, "throw_axe_toss_second"}}));
    EXPECT_TRUE(PlayShowing(both(SceneKind::AllySkill, 0, {10}, 73), {{24, "throw_back_slash"}}));
    // The plans whose members move each on its own.
    for (const auto& [script, members, picture] : {std::tuple{0, std::vector<int>{1, 2}, "plan_pincer"},
                                                   std::tuple{3, std::vector<int>{0, 1, 2}, "plan_arrowhead"},
                                                   std::tuple{6, std::vector<int>{0, 1, 2}, "plan_rolling_wave"}}) {
        auto plan = both(SceneKind::Plan, members.front(), {10, 11}, script);
        // A plan is acted by several members, so the full list replaces the single actor given
        // above; script 0, for one, is played by slots 1 and 2 without slot 0.
        plan->_actorSlots = members;
        plan->_code = script;
        EXPECT_TRUE(PlayShowing(plan, {{16, picture}})) << picture;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ShippedVolleyTest, EveryShippedScriptPlaysToItsEndWithoutAReport) {
    constexpr int kUnmaskedForm = 4;
    // One number of each script of the three tables, by its label; the plans' scripts are played by two members.
    const std::array kinds{SceneKind::AllySkill, SceneKind::EnemySkill, SceneKind::Plan};
    int played = 0;
    for (std::size_t table = 0; table < kSceneScriptTableNames.size(); ++table) {
        const SceneScriptTable scripts = SceneScriptPlayer::LoadScriptTable(kSceneScriptTableNames[table]);
        std::set<std::string> labels;
        for (int row = SceneScriptTable::kHeadingRows; row < scripts.RowCount(); ++row) {
            const std::string label = scripts.GetRowCells(row).front();
            // Several rows can share a label, and only the first of them is played. The set is
            // made anew for each table, so a label that returns in another table is played there
            // too.
            if (!labels.insert(label).second) {
                continue;
            }
            // Script numbers start after the heading rows: with a single heading row, row 5 would
            // be script 4.
            const int number = row - SceneScriptTable::kHeadingRows;
            const bool enemy = kinds[table] == SceneKind::EnemySkill;
            auto scene = Action(kinds[table], enemy ? 10 : 0, enemy ? 0 : 10, number, 5);
            scene->_targetSlots = enemy ? std::vector<int>{0, 1} : std::vector<int>{10, 11};
            // One target is marked and the other is not, so each script meets both values in one
            // run.
            scene->_targetMarkA = {false, true};
            if (kinds[table] == SceneKind::Plan) {
                scene->_actorSlots = {0, 1, 2};
                // A plan carries an effect kind for each member who joins it, as the quick rounds give them.
                scene->_targetExtras = {0, 1, 2};
            }
            // An opening that unmasks its foe is played only where the battle names the form it takes.
            const std::vector<std::string> cells = scripts.GetRowCells(row);
            // The command's name is searched for inside the cell rather than compared with all of
            // it, so a cell that carries more text beside the name is found as well.
            if (std::ranges::any_of(cells, [](const std::string& cell) {
                    return cell.find(SceneCommandText(SceneCommand::ModelSwapC)) != std::string::npos;
                })) {
                scene->_slotValues = {kUnmaskedForm};
            }
            EXPECT_TRUE(PlayShowing(scene, {})) << kSceneScriptTableNames[table] << " " << label;
            // Taking the count also resets it, so an error is charged to the script that caused it
            // and not to those after it.
            EXPECT_EQ(TakeErrorCount(), 0) << kSceneScriptTableNames[table] << " " << label;
            EXPECT_FALSE(Stage().IsScreenEffectActive()) << label;
            ++played;
        }
    }
    // Without a lower bound, tables that loaded empty would let the test pass with nothing played.
    EXPECT_GT(played, 40);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ShippedVolleyTest, AStanceTakenOnTheMemberItselfPlaysWithNoFoeToRunAt) {
    // A stance (a guard, a wall of blades) is taken where the member stands and names no target: its scene must not
    // move the member to one.
    int played = 0;
    for (int skill = 0; skill < kAllySkillCount; ++skill) {
        if (MasterData::AllySkills[skill]._targetScope != TargetScope::Self) {
            continue;
        }
        // A skill can list several scripts, and a negative entry stands for none. The same index
        // is used for the master data and for this table, so their rows have to stay in step.
        for (const int script : IdNameTable::Rows[skill].animations) {
            if (script < 0) {
                continue;
            }
            auto scene = Action(SceneKind::AllySkill, 0, 0, script, 5);
            // Action needs some target, so the member's own slot 0 is passed and both lists are
            // emptied afterwards. The scene then reaches the player with no target at all.
            scene->_targetSlots.clear();
            scene->_targetMarkA.clear();
            EXPECT_TRUE(PlayShowing(scene, {})) << "skill " << skill << ", script " << script;
            EXPECT_EQ(TakeErrorCount(), 0) << "skill " << skill << ", script " << script;
            ++played;
        }
    }
    // This guards against a filter that matches no skill, which would leave the loop without a
    // single check.
    EXPECT_GT(played, 3);
}

}  // namespace
}  // namespace ember::test
