/*
 * Drives the commands that leap an actor, toss a target, run a timeline of poses or flicker a copy
 * of a member, and checks positions, poses and what gets queued. Act makes a scene current, a
 * start command then queues its step command, and Steps dispatches that step by hand so that its
 * calls can be counted one by one. Other tests let RunAlone or Start do the driving. GameState's
 * flags are static and outlive a test, so a test that sets one puts it back at its end.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/battle/game_state.h"
#include "engine/object/live_count.h"
#include "field/models/map_model.h"
#include "stage_test.h"

namespace ember::test {
namespace {

/// The first member strikes the first enemy, or the enemy strikes the second member.
class UnitLeapTest : public StageTest {
protected:
    UnitLeapTest() { Enter(); }

    void Act(SceneKind kind, int actor, int target) {
        _scene = Action(kind, actor, target, 0, 5);
        Stage().SetCurrent(_scene.get());
    }

    /// Calls the step until it finishes; the number of calls, or -1.
    int Steps(const std::string& name, const std::string& argument, const std::function<void(int)>& each = {}) {
        // At most 199 calls are made, so a step that never finishes gives -1 instead of hanging
        // the test. The callback also runs after the finishing call, so it runs as many times as
        // the number returned.
        for (int call = 1; call < 200; ++call) {
            const bool done = Player().Dispatch(name, argument);
            if (each) {
                each(call);
            }
            if (done) {
                return call;
            }
        }
        return -1;
    }

    // Compares names only, whatever the argument, so the queue has to be cleared beforehand if the
    // answer is to concern one command alone.
    bool Queued(const std::string& name) const {
        for (const PendingCommand& command : _player->Queue().Pending()) {
            if (command.name == name) {
                return true;
            }
        }
        return false;
    }

    // Owns the request, since the stage is handed only a bare pointer to it; it has to live for as
    // long as that scene is current.
    std::shared_ptr<SceneRequest> _scene;
};

TEST_F(UnitLeapTest, ALeapWithoutHeightRunsStraightAndLandsOnTheEleventhPass) {
    Act(SceneKind::AllySkill, 0, 10);
    const engine::Vec2 home = Stage()._slotPositions[0];
    engine::Vec2 middle{};
    EXPECT_EQ(RunAlone("LeapActorToPlace", "self_10_30_-20_0",
                       [&](int pass) {
                           if (pass == 5) {
                               middle = Stage()._slotPositions[0];
                           }
                       }),
              11);
    // Pass 5 of 10 frames is half the way, and half of (30, -20) is (15, -10).
    EXPECT_EQ(middle, home + engine::Vec2(15, -10));
    EXPECT_EQ(Stage()._slotPositions[0], home + engine::Vec2(30, -20));

    // With a height the actor rises by it halfway; a word that names no place keeps the last one.
    float highest = home.y;
    // y grows downward, so the highest point reached is the smallest y.
    RunAlone("LeapActorToPlace", "floor_10_0_0_40",
             [&](int) { highest = std::min(highest, Stage()._slotPositions[0].y); });
    const engine::Vec2 floor = Stage()._slotPositions[0];
    EXPECT_EQ(floor, engine::Vec2(home.x, 270));
    // The rise of 40 counts from the line between the two ends, so halfway the actor is less than
    // 40 above the upper end when their heights differ. Asking for 30 leaves room for that.
    EXPECT_LT(highest, std::min(home.y, 270.0F) - 30);
    // Makes the actor's own point the remembered place. The unknown word of the next leap falls
    // back on it and reports no error; without this leap the remembered place would still be the
    // floor.
    RunAlone("LeapActorToPlace", "self_4_0_0_0");
    RunAlone("LeapActorToPlace", "nowhere_4_0_0_0");
    EXPECT_EQ(Stage()._slotPositions[0], home);
    EXPECT_EQ(TakeErrorCount(), 0);

    RunAlone("LeapActorToPlace", "self_x_0_0_0");
    EXPECT_EQ(TakeErrorCount(), 1) << "a bad frame count is reported before anything moves";
}

TEST_F(UnitLeapTest, ATossedEnemyRisesPausesTurnsOverFallsAndIsPutBack) {
    Act(SceneKind::AllySkill, 0, 10);
    const engine::Vec2 home = Stage()._slotPositions[10];
    // Emptied so that the Queued check below can find only what TossTarget itself put there.
    Player().Queue().Clear();
    Player().Dispatch("TossTarget", "");
    ASSERT_TRUE(Queued("TossTargetStep"));
    std::vector<float> heights;
    // heights[n] is the enemy's y after call n + 1, so heights[2] belongs to the third call.
    EXPECT_EQ(Steps("TossTargetStep", "", [&](int) { heights.push_back(Stage()._slotPositions[10].y); }), 16);
    // Six frames up along the arc, then three passes still.
    EXPECT_LT(heights[2], home.y - 60);
    EXPECT_EQ(heights[6], heights[7]);
    EXPECT_EQ(heights[8], heights[9]);
    ASSERT_NE(Stage().Model(10), nullptr);
    EXPECT_LT(Stage().Model(10)->GetScale().y, 0) << "turned over";
    // Up is negative, so a dimension of 100 gives -100. Below 117 a quarter is taken back, -100 +
    // 25 = -75, and the turned model ends 75 above its base; 117 or more keeps the full height, so
    // 120 gives -120. The integer division cuts towards zero: 102 gives -102 + 25 = -77.
    const float tossHeight = static_cast<float>(-Stage().GetSlotDimensionAlt(10, 1));
    const float expectedTop =
        static_cast<float>(Stage()._slotBasePositions[10].y) +
        (117 > -tossHeight ? tossHeight - static_cast<float>(static_cast<int>(tossHeight) / 4) : tossHeight);
    EXPECT_EQ(Stage()._slotPositions[10].y, expectedTop);

    // The step finishes with the enemy in the air and upside down; this separate command puts back
    // both the point and the scale.
    Player().Dispatch("RestoreTossedTarget", "");
    EXPECT_EQ(Stage()._slotPositions[10], home);
    EXPECT_EQ(Stage().Model(10)->GetScale().y, MapModel::kScaleY);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitLeapTest, AClubTossesTheFoeItHitsOverAndItPicksItselfUpButAMissTossesNothing) {
    constexpr int kClubScript = 64;
    const engine::Vec2 home = Stage()._slotPositions[10];
    for (const bool hit : {true, false}) {
        auto scene = Action(SceneKind::AllySkill, 0, 10, kClubScript, 12, hit);
        scene->_code = 4;
        Start({scene});
        bool turned = false;
        for (int frame = 0; frame < 400 && _lastUpdate != 1; ++frame) {
            StageFrame();
            // Remembered in a flag because the model is upright again by the end of the script,
            // where the scale alone could no longer tell a hit from a miss. The flag also limits
            // the screenshot to the first turned frame.
            if (!turned && Stage().Model(10)->GetScale().y < 0) {
                turned = true;
                if (hit) {
                    Screenshot("club_toss");
                }
            }
        }
        EXPECT_EQ(_lastUpdate, 1);
        EXPECT_EQ(turned, hit);
        EXPECT_EQ(Stage()._slotPositions[10], home);
        EXPECT_GT(Stage().Model(10)->GetScale().y, 0);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitLeapTest, ThePoseTimelinesEndTheScriptAndTheSecondLeavesOutItsPosesWhenSkipping) {
    Act(SceneKind::AllySkill, 0, 10);
    Player().Queue().Clear();
    Player().Dispatch("PoseTimelineA", "");
    // Drops whatever the start command queued, so the checks after the loop see only what the step
    // queued. Steps does not need the queue, as it dispatches the step directly.
    Player().Queue().Clear();
    std::vector<int> poses;
    EXPECT_EQ(Steps("PoseTimelineAStep", "", [&](int) { poses.push_back(Stage()._unitStates[0]); }), 24);
    // poses[n] is the pose after call n + 1: 26 after the first call, 23 after the third and 6
    // after the twenty-second of 24.
    EXPECT_EQ(poses[0], 26);
    EXPECT_EQ(poses[2], 23);
    EXPECT_EQ(poses[21], 6);
    EXPECT_TRUE(Queued("MoveActor"));
    EXPECT_TRUE(Queued("EndScript"));

    for (const bool skipping : {false, true}) {
        GameState::EventCode21 = skipping;
        Player().Queue().Clear();
        Player().Dispatch("PoseTimelineB", "");
        Player().Queue().Clear();
        // Skipping leaves out the pose and the move but not the time: the step takes 28 calls
        // either way and still queues EndScript, without which the script would have no end.
        EXPECT_EQ(Steps("PoseTimelineBStep", ""), 28);
        EXPECT_EQ(Queued("SetActorPose"), !skipping);
        EXPECT_EQ(Queued("MoveActor"), !skipping);
        EXPECT_TRUE(Queued("EndScript"));
    }
    GameState::EventCode21 = false;

    // An enemy has no second timeline.
    Act(SceneKind::EnemySkill, 10, 1);
    Player().Queue().Clear();
    Player().Dispatch("PoseTimelineB", "");
    EXPECT_TRUE(Player().Queue().Empty());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitLeapTest, AMembersCopyFlickersBesideItForFortyNineCounts) {
    Act(SceneKind::EnemySkill, 10, 1);
    Player().Queue().Clear();
    Player().Dispatch("TargetDouble", "copy_0");
    Player().Dispatch("TargetDouble", "copy_0");
    ASSERT_EQ(Player().Queue().Pending().size(), 2U);
    EXPECT_EQ(Player().Queue().Pending()[0].argument, "1");
    // Both TargetDouble calls queued a step for unit 1, yet one run of 49 calls uses up the copy,
    // since the step after it finds none. Two starts for one unit therefore do not give two copies
    // in turn.
    EXPECT_EQ(Steps("TargetDoubleStep", "1", [&](int) { Frame([] {}); }), 49);
    // Without a copy the step waits.
    EXPECT_FALSE(Player().Dispatch("TargetDoubleStep", "1"));
    EXPECT_EQ(TakeErrorCount(), 0);

    Act(SceneKind::AllySkill, 0, 10);
    Player().Dispatch("TargetDouble", "copy_0");
    EXPECT_EQ(TakeErrorCount(), 1) << "an enemy has no figure to copy";
}

TEST_F(UnitLeapTest, AScriptThatEndsBeforeTheCopyIsDonePutsTheCopyAway) {
    Act(SceneKind::EnemySkill, 10, 1);
    Player().Queue().Clear();
    const int textures = engine::GetLiveCounts().textures;
    Player().Dispatch("TargetDouble", "copy_0");
    for (int count = 0; count < 10; ++count) {
        Player().Dispatch("TargetDoubleStep", "1");
    }
    ASSERT_GT(engine::GetLiveCounts().textures, textures);
    Player().Dispatch("EndScript", "");
    // Coming back to the count taken before the copy was made shows that its texture was released,
    // not merely hidden.
    EXPECT_EQ(engine::GetLiveCounts().textures, textures);
    // The copy is gone, so a step left over from it waits instead of counting on to its end.
    EXPECT_EQ(Steps("TargetDoubleStep", "1"), -1);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(UnitLeapTest, InTheBattlesOfNineAndTenTheLastSlotMeasuresTheModelItShows) {
    // Model slot 8 is unit slot 18, as the enemies' slots start at 10. The model is loaded before
    // the flag is set, so the flag alone changes the measurements below.
    Stage().LoadModelSlot(8, 257, 300, 300);
    ASSERT_NE(Stage().Model(18), nullptr);
    ASSERT_EQ(Stage().Model(18)->GetModelNumber(), 257);
    EXPECT_EQ(Stage().GetSlotDimensionAlt(18, 0), 0) << "no enemy stands in slot 18 of an ordinary battle";
    GameState::EventCode9Or10 = true;
    EXPECT_EQ(Stage().GetSlotDimensionAlt(18, 0), 423);  // 188 x 2.25
    // 166 x 1.95 = 323.7 and half of it is 161.85; the result is cut to 161, where rounding would
    // give 162.
    EXPECT_EQ(Stage().GetSlotDimensionAlt(18, 3), 161);  // 166 x 1.95 / 2
    EXPECT_EQ(Stage().SpecialModelDimension(11, 0), 0) << "slot 11 shows another model";
    GameState::EventCode9Or10 = false;
}

}  // namespace
}  // namespace ember::test
