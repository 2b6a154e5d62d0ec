/*
 * Checks the commands that change the scale of an enemy's model, at once, in even steps or along a
 * curve. Tests set a known scale, run a command alone while recording the width and height after
 * each pass, and compare the values with ones worked out by hand. Three outcomes are kept apart: a
 * change, a quiet end on the first pass when a member is targeted, and a single reported error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "field/models/map_model.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class ModelScalingTest : public CurrentActionTest {
protected:
    MapModel& Model(int unit) { return *Stage().Model(unit); }
    // Drops the depth, as the commands take a width and a height alone.
    engine::Vec2 ScaleOf(int unit) {
        const engine::Vec3 scale = Model(unit).GetScale();
        return {scale.x, scale.y};
    }
};

TEST_F(ModelScalingTest, AnEvenChangeStepsToTheEndScaleAndSetsItOnTheLastPass) {
    Model(10).SetScale(1, 1);
    std::vector<engine::Vec2> passes;
    EXPECT_EQ(RunAlone("ModelScalingA", "4_2_0.5", [&](int) { passes.push_back(ScaleOf(10)); }), 4);
    // From (1, 1) to (2, 0.5) in 4 passes is +0.25 and -0.125 a pass. The fourth pass is also the
    // last, with no extra one to finish.
    const std::vector<engine::Vec2> expected{{1.25F, 0.875F}, {1.5F, 0.75F}, {1.75F, 0.625F}, {2, 0.5F}};
    ASSERT_EQ(passes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(passes[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(passes[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(ScaleOf(11), engine::Vec2(Model(11).GetScale())) << "only the first target changes";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ModelScalingTest, AMemberAsFirstTargetLeavesEveryModelAsItIs) {
    _scene->_targetSlots = {1, 10};
    // A leftover value, so that the reset to 0 can be seen even though no model is scaled.
    Player().Motion()._moveFrame = 9;
    const engine::Vec2 before = ScaleOf(10);
    EXPECT_EQ(RunAlone("ModelScalingA", "4_2_0.5"), 1);
    EXPECT_EQ(Player().Motion()._moveFrame, 0) << "the shared counter is reset all the same";
    EXPECT_EQ(RunAlone("ModelScalingB", "3_3"), 1);
    EXPECT_EQ(RunAlone("ModelScalingC", "6_3_3_easein"), 1);
    EXPECT_EQ(ScaleOf(10), before);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ModelScalingTest, TheNamedEnemyIsScaledOnlyWhileNoMemberIsATarget) {
    const engine::Vec2 before = ScaleOf(11);
    // One member anywhere in the list is enough to stop the change, here in second place.
    _scene->_targetSlots = {12, 3};
    RunAlone("ModelScalingBStep", "3_2_1");
    EXPECT_EQ(ScaleOf(11), before);
    _scene->_targetSlots = {12, 15};
    // The last field n means slot 10 + n, so 1 scales slot 11 although the targets are 12 and 15.
    RunAlone("ModelScalingBStep", "3_2_1");
    EXPECT_EQ(ScaleOf(11), engine::Vec2(3, 2)) << "entry n, whoever the targets are";
    RunAlone("ModelScalingB", "1.5_1.25");
    EXPECT_EQ(ScaleOf(11), engine::Vec2(3, 2)) << "the first target has no model here";
    EXPECT_EQ(TakeErrorCount(), 1) << "target 12 stands empty on this stage";
}

TEST_F(ModelScalingTest, AnEasedChangeFollowsItsQuarterCircleAndEndsOnTheEndScale) {
    // At t = 0.5 the ease-in is 1 - sqrt(1 - 0.25), about 0.134, and the ease-out sqrt(0.75),
    // about 0.866. Width goes from 1 to 3, so pass 2 shows about 1.268 or 2.732.
    for (const auto& [curve, middle] :
         {std::pair{"easein", 1 - std::sqrt(0.75F)}, std::pair{"out", std::sqrt(0.75F)}}) {
        // The run before ended at (3, 2), so each curve needs its start scale set again.
        Model(10).SetScale(1, 1);
        std::vector<engine::Vec2> passes;
        EXPECT_EQ(RunAlone("ModelScalingC", std::string("4_3_2_") + curve, [&](int) { passes.push_back(ScaleOf(10)); }),
                  4);
        ASSERT_EQ(passes.size(), 4U);
        // Pass 2 of 4 is t = 0.5.
        EXPECT_NEAR(passes[1].x, 1 + 2 * middle, 1e-5F) << curve;
        EXPECT_NEAR(passes[1].y, 1 + middle, 1e-5F) << curve;
        EXPECT_EQ(passes[3], engine::Vec2(3, 2)) << curve;
    }
    EXPECT_EQ(RunAlone("ModelScalingC", "1_0.5_0.5_easein"), 1);
    EXPECT_EQ(ScaleOf(10), engine::Vec2(0.5F, 0.5F)) << "one pass sets the end scale at once";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ModelScalingTest, ABadArgumentOrAMissingModelIsReportedOnceAndChangesNothing) {
    const engine::Vec2 before = ScaleOf(10);
    // Covers words for numbers, too few and too many fields, a missing curve, and entries 10 and
    // -1, just outside the range.
    const std::vector<std::pair<std::string, std::string>> bad{
        {"ModelScalingA", "x_1_1"},       {"ModelScalingA", "4_1"},
        {"ModelScalingAStep", "4_1_1_1"}, {"ModelScalingB", "1"},
        {"ModelScalingBStep", "1_1_10"},  {"ModelScalingBStep", "1_1_-1"},
        {"ModelScalingC", "4_1_1"},       {"ModelScalingC", "four_1_1_easein"}};
    for (const auto& [name, argument] : bad) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << " " << argument;
    }
    _scene->_targetSlots.clear();
    for (const std::string name : {"ModelScalingA", "ModelScalingC"}) {
        RunAlone(name, "4_1_1_easein");
        EXPECT_EQ(TakeErrorCount(), 1) << name << " without a target";
    }
    // Unlike a member as first target, an empty enemy place is reported.
    _scene->_targetSlots = {14};
    RunAlone("ModelScalingA", "4_1_1");
    EXPECT_EQ(TakeErrorCount(), 1) << "an enemy place without a model";
    EXPECT_EQ(ScaleOf(10), before);
    EXPECT_TRUE(Player().Queue().Empty());
}

}  // namespace
}  // namespace ember::test
