/*
 * Checks three commands that work through a whole list of targets: a flare for those that were
 * hit, a shake of the screen, and a row of shots. The fixture sets the target slots and their
 * missed marks side by side, and the tests change these lists between runs. The flare test runs
 * its command to the end and watches the overlays. The other two tests drive the queue themselves,
 * carry out the command's own steps and merely write down what else gets queued.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/display/display_object.h"
#include "stage_test.h"

namespace ember::test {
namespace {

/// A member's action on three targets, the first of which it missed.
class TargetSweepTest : public CurrentActionTest {
protected:
    // An entry of _targetMarkA belongs to the slot at the same index, and true means missed. The
    // list mixes two enemies with a member.
    TargetSweepTest() {
        _scene->_targetSlots = {10, 11, 1};
        _scene->_targetMarkA = {true, false, false};
    }
};

TEST_F(TargetSweepTest, AMissedFirstTargetStillLetsTheFlareReachEveryOtherTarget) {
    std::vector<int> reached;
    const int passes = RunAlone("TargetEffects", "", [&](int) {
        for (int place = 0; place < 3; ++place) {
            // Overlays are indexed by the place in the target list, not by slot: slots 11 and 1
            // appear as places 1 and 2. An overlay lasts for several passes, so a place is noted
            // once.
            if (Stage()._overlays[static_cast<std::size_t>(place)] &&
                std::ranges::find(reached, place) == reached.end()) {
                reached.push_back(place);
            }
        }
        Frame([&] { Stage().Draw(); });
    });
    EXPECT_GT(passes, 3) << "it waits for the flares";
    EXPECT_EQ(reached, (std::vector<int>{1, 2}));
    for (const auto& overlay : Stage()._overlays) {
        EXPECT_EQ(overlay, nullptr) << "every flare is put away";
    }
    // The marks run parallel to the slots, so both lists are emptied together.
    _scene->_targetSlots.clear();
    _scene->_targetMarkA.clear();
    EXPECT_EQ(RunAlone("TargetEffects", ""), 1) << "without targets it ends at once";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(TargetSweepTest, AScreenShakeSwingsTheStruckTargetsToAndFroAndAgainstMembersWaitsAndShakesThem) {
    // Returns the commands that a shake queues, in order, without carrying them out. The step that
    // produces them is the exception and is dispatched.
    const auto queued = [&](const std::string& argument) {
        std::vector<std::string> names;
        Player().Queue().Clear();
        Player().Dispatch("ScreenShake", argument);
        for (int pass = 0; pass < 10 && !Player().Queue().Empty(); ++pass) {
            // The pending commands are copied and the queue emptied first, because a dispatched
            // step adds new commands to the same queue while the loop runs.
            const std::vector<PendingCommand> pending = Player().Queue().Pending();
            Player().Queue().Clear();
            for (const PendingCommand& command : pending) {
                if (command.name == "ScreenShakeStep") {
                    // False means that the step is not finished, so it is queued again with its
                    // argument for the next pass.
                    if (!Player().Dispatch(command.name, command.argument)) {
                        Player().QueueCommand(command.name, command.argument);
                    }
                } else {
                    names.push_back(command.name + ":" + command.argument);
                }
            }
        }
        return names;
    };
    // An argument of 3_4 gives three swings of 4 with changing sign and then a 0 that brings the
    // targets to rest. With a count of 0 just that last one remains.
    EXPECT_EQ(queued("3_4"),
              (std::vector<std::string>{"IfCleanHitUntagged_HitShakeAll:-4_0", "IfCleanHitUntagged_HitShakeAll:4_0",
                                        "IfCleanHitUntagged_HitShakeAll:-4_0", "IfCleanHitUntagged_HitShakeAll:0_0"}));
    EXPECT_EQ(queued("0_4"), std::vector<std::string>{"IfCleanHitUntagged_HitShakeAll:0_0"});
    _scene->_targetSlots = {1, 2};
    EXPECT_EQ(queued("3_4"), (std::vector<std::string>{"CaptureLayerD:3", "HitShakeNear:8_0"}));
    RunAlone("ScreenShake", "x_4");
    EXPECT_EQ(TakeErrorCount(), 1);
}

TEST_F(TargetSweepTest, ShotsGoToTheFirstFiveTargetsSixFramesApartAndTheScriptEndsOnFrameFortyNine) {
    // Only commands that begin with TargetSweep are really run. The rest are noted and reported as
    // done, so none of them stays in the queue and lengthens the count of passes.
    const auto cues = [&](std::vector<std::string>& shots, int& reels) {
        shots.clear();
        reels = 0;
        Player().Queue().Clear();
        Player().QueueCommand("TargetSweep", "");
        int passes = 0;
        for (int pass = 1; pass < 100 && !Player().Queue().Empty(); ++pass) {
            Player().Queue().RunPass([&](const std::string& name, const std::string& argument) {
                if (name.starts_with("TargetSweep")) {
                    return Player().Dispatch(name, argument);
                }
                if (name == "ProjectileB") {
                    // The pass goes in front of the argument, so the list compared below fixes
                    // both the time and the target of a shot.
                    shots.push_back(std::to_string(pass) + ":" + argument);
                }
                reels += name == "SideReaction" ? 1 : 0;
                return true;
            });
            passes = pass;
        }
        return passes;
    };
    std::vector<std::string> shots;
    int reels = 0;
    _scene->_targetSlots = {10, 11, 12, 13, 14, 15};
    _scene->_targetMarkA = {true, false, false, false, false, false};
    EXPECT_EQ(cues(shots, reels), 49);
    // The shot at place n falls on pass 1 + 6 * n, so place 4 has its shot on 25. The sixth target
    // gets none.
    EXPECT_EQ(shots, (std::vector<std::string>{"1:10_0_10", "7:11_0_10", "13:12_0_10", "19:13_0_10", "25:14_0_10"}))
        << "the first five, missed or not";
    // The struck targets are places 1 to 5: every other frame from 18 to 52, cut off by the end on 49.
    EXPECT_EQ(reels, 16);
    _scene->_targetMarkA.assign(6, true);
    EXPECT_EQ(cues(shots, reels), 49);
    EXPECT_EQ(reels, 0) << "with every target missed nobody reels";
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
