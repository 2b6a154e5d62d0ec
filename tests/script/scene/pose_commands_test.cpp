/*
 * Runs the pose commands one at a time on the current action and checks the poses they write into
 * the stage's unit states. A test sets up the shared scene's targets, runs a command pass by pass
 * through RunAlone, and compares the poses seen after the passes or left at the end. Scene and
 * stage live on between the steps of a test, so a later step starts from the poses and target
 * lists that an earlier one left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage_test.h"

namespace ember::test {
namespace {

/// The first member acts on the two enemies, or on members when a test says so.
class PoseCommandsTest : public CurrentActionTest {
protected:
    int Pose(int slot) { return Stage()._unitStates[static_cast<std::size_t>(slot)]; }
    /// The actor's pose after each pass of the command.
    std::vector<int> Poses(const std::string& name, int& passes) {
        std::vector<int> poses;
        // The pose starts at -1, so a pass that sets nothing shows up as -1 and not as a pose left
        // over from an earlier run.
        Stage()._unitStates[0] = -1;
        passes = RunAlone(name, "", [&](int) { poses.push_back(Pose(0)); });
        return poses;
    }
};

TEST_F(PoseCommandsTest, TheSequenceStrikesInThreePosesShakesANearTargetAndEndsOnItsNineteenthPass) {
    int passes = 0;
    // The actor's facing picks the row of poses. With the flag off the strikes are 6, 12 and 25;
    // with it on, the same passes give 9, 15 and 47.
    Player().Motion()._actorWalkRight = false;
    std::vector<int> poses = Poses("PoseSequence", passes);
    EXPECT_EQ(passes, 19);
    EXPECT_EQ((std::vector<int>(poses.begin(), poses.begin() + 8)), (std::vector<int>{6, 6, 6, 12, 12, 12, 25, 25}));
    Player().Motion()._actorWalkRight = true;
    poses = Poses("PoseSequence", passes);
    EXPECT_EQ(poses[0], 9);
    EXPECT_EQ(poses[3], 15);
    EXPECT_EQ(poses[6], 47);

    // On a member the fifth pass hands a shake on, which goes on polling.
    _scene->_targetSlots = {1};
    std::vector<std::string> queued;
    // The queue is read after each pass and a waiting shake is noted as pass and argument, so
    // "5:12_0" is a shake with argument 12_0 seen on pass 5. A shake still waiting on a later pass
    // is noted again, which is why the check looks at the front entry.
    RunAlone("PoseSequence", "", [&](int pass) {
        for (const auto& command : Player().Queue().Pending()) {
            if (command.name.starts_with("HitShake")) {
                queued.push_back(std::to_string(pass) + ":" + command.argument);
            }
        }
    });
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued.front(), "5:12_0");
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(PoseCommandsTest, TheAlternatingPoseSwapsEveryFourPassesAndEndsOnTheThirtieth) {
    int passes = 0;
    const std::vector<int> poses = Poses("AlternatePose", passes);
    // Entry i is the pose after pass i + 1, and i / 4 tells which pose is due: entries 0 to 3 give
    // 54, 4 to 7 give 55, and entry 28 gives 28 / 4 = 7, an odd turn, so 55 again.
    EXPECT_EQ(passes, 30);
    EXPECT_EQ(poses[0], 54) << "against a foe";
    EXPECT_EQ(poses[3], 54);
    EXPECT_EQ(poses[4], 55);
    EXPECT_EQ(poses[8], 54);
    EXPECT_EQ(poses[28], 55);
    _scene->_targetSlots = {1};
    EXPECT_EQ(Poses("AlternatePose", passes)[0], 52) << "against a member";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(PoseCommandsTest, ThePoseBySideTurnsTheStrikesForAFoeAndAnActorPastTheFifthSlotKeepsItsPose) {
    struct Case {
        const char* command;
        int target;
        int pose;
        int shown;
    };
    // The rows vary one thing at a time: 47 and 45 are turned against enemy 10, 44 passes through,
    // member 1 leaves 47 alone, and the plain command leaves it alone even against the enemy.
    for (const Case& c : std::vector<Case>{{"SetActorPoseBySide", 10, 47, 25},
                                           {"SetActorPoseBySide", 10, 45, 23},
                                           {"SetActorPoseBySide", 10, 44, 44},
                                           {"SetActorPoseBySide", 1, 47, 47},
                                           {"SetActorPose", 10, 47, 47}}) {
        _scene->_targetSlots = {c.target};
        RunAlone(c.command, std::to_string(c.pose));
        EXPECT_EQ(Pose(0), c.shown) << c.command << " " << c.pose << " on " << c.target;
    }
    _scene = Action(SceneKind::EnemySkill, 10, 0, 0, 5);
    // The stage is given a plain pointer, so the new scene has to stay in _scene and be made
    // current before the next command runs.
    Stage().SetCurrent(_scene.get());
    const int kept = Pose(10);
    RunAlone("SetActorPose", "30");
    EXPECT_EQ(Pose(10), kept);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(PoseCommandsTest, OnlyTheMembersThatWereStruckStandingTakeTheStandingPose) {
    // Members 0 to 4 at places 0 to 4, each skipped for another reason but the first; the struck member 1 stands
    // again at place 5, its miss mark read from its first place.
    _scene->_targetSlots = {0, 1, 2, 3, 10, 1, 4};
    // The values, marks and reactions run parallel to the target list: entry 2 in each belongs to
    // member 2, whose value -10001 sets it apart.
    _scene->_targetValues = {5, 5, -10001, 5, 5, 5, 5};
    _scene->_targetMarkA = {false, true, false, false, false, false, false};
    _scene->_targetReactions = std::vector<ReactionCode>(7, ReactionCode::None);
    _scene->_targetReactions[3] = ReactionCode::Reaction1;
    // Member 4 stands at place 6 with the same value, mark and reaction as member 0, so its entry
    // in this list is what keeps it from changing.
    _scene->_flaggedTargetsE = {4};
    for (int slot = 0; slot < 5; ++slot) {
        Stage()._unitStates[static_cast<std::size_t>(slot)] = 1;
    }
    Stage()._unitStates[10] = 1;
    RunAlone("SetStandingTargetsPose", "18_0");
    EXPECT_EQ((std::vector<int>{Pose(0), Pose(1), Pose(2), Pose(3), Pose(4), Pose(10)}),
              (std::vector<int>{18, 1, 1, 1, 1, 1}));

    // This command does not sift the members as the one before did: 1 and 4, skipped there, now
    // take the pose, while enemy 10 still keeps 1.
    RunAlone("SetNearTargetsPose", "22");
    EXPECT_EQ((std::vector<int>{Pose(0), Pose(1), Pose(4), Pose(10)}), (std::vector<int>{22, 22, 22, 1}));
    _scene->_targetSlots.clear();
    RunAlone("SetNearTargetsPose", "7");
    RunAlone("SetStandingTargetsPose", "7");
    EXPECT_EQ(Pose(0), 22) << "without targets nobody changes";
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
