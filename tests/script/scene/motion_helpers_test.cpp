// The easing curves, the rows of targets by height, and the wait for the enemies' moves.

#include <gtest/gtest.h>

#include "script/scene/command_args.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

TEST(MotionHelpers, EachEasingCurveRunsBetweenItsEnds) {
    struct Case {
        int frame;
        int code;
        float value;
    };
    // From 10 to 20 over 10 frames at rate 5; values worked out by hand.
    const Case cases[] = {
        {5, 0, 0},                      // no curve
        {0, 1, 10 + 10 / 32.0F},        // 2^-5 of the way
        {5, 1, 10 + 10 * 0.17677669F},  // 2^-2.5
        {10, 1, 10},                    // the last frame falls back
        {0, 2, 10},                     //
        {10, 2, 20},                    // and this one lands
        {5, 3, 10 + 10 * 0.13397460F},  // 1 - sqrt(0.75)
        {0, 4, 10},                     //
        {5, 4, 10 + 10 * 0.86602540F},  // sqrt(0.75)
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Ease(c.frame, 10, c.code, 10, 20, 5), c.value, 1e-4F) << c.code << " at " << c.frame;
    }
    EXPECT_THROW(Ease(1, 10, 5, 0, 1, 5), ScriptError);
}

TEST(MotionHelpers, TargetsTakeTheRowsByTheirHeight) {
    SceneStage stage;
    stage._slotPositions[10] = {100, 270};
    stage._slotPositions[11] = {100, 300};
    stage._slotPositions[12] = {100, 200};
    stage._slotPositions[13] = {100, 240};
    EXPECT_EQ(ArrangeTargetRows(stage, {11}), (std::array{-1, 11, -1}));
    EXPECT_EQ(ArrangeTargetRows(stage, {10, 11}), (std::array{-1, 10, 11}));
    EXPECT_EQ(ArrangeTargetRows(stage, {11, 13}), (std::array{-1, 13, 11})) << "equally near: the second is the middle";
    EXPECT_EQ(ArrangeTargetRows(stage, {10, 12}), (std::array{12, 10, -1}));
    EXPECT_EQ(ArrangeTargetRows(stage, {11, 10, 13, 12}), (std::array{12, 13, 10})) << "the three highest, top first";
}

TEST(MotionHelpers, TheEnemiesAreDoneOnlyOnceNothingMovesShakesOrWaits) {
    SceneStage stage;
    EXPECT_TRUE(AllEnemyTweensDone(stage));
    stage._modelJitters[3].Start(4, 1, 2, 1, 2);
    EXPECT_FALSE(AllEnemyTweensDone(stage));
    stage._modelJitters[3] = {};
    stage._tween = Tween(0, 0);
    TweenStep wait(0, 0);
    wait.SetWait(3);
    stage._tween.AddStep(std::move(wait));
    EXPECT_FALSE(AllEnemyTweensDone(stage));
}

}  // namespace
}  // namespace ember
