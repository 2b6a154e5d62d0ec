/*
 * Runs a family of effect commands alone on a battle stage and checks what they leave in the
 * captures, the unit poses, the figure copies and the numbered slots. RunAlone gives the number of
 * passes a command took and can look at the stage after each one, which is how the swell is
 * measured. Refused input has to be reported once and change nothing. The last test plays a whole
 * script and looks at the captures again after its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "render/display/display_object.h"
#include "script/scene/commands/trail_image_commands.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class SingleUnitEffectTest : public CurrentActionTest {};

TEST_F(SingleUnitEffectTest, TheSwellRisesForSevenPassesHoldsUntilTheTwentiethAndIsGoneOnTheTwentySeventh) {
    std::vector<float> strengths;
    std::vector<bool> captured;
    const int passes = RunAlone("SingleUnitEffectB", "", [&](int) {
        // Called after each pass, so index 0 holds pass 1 and index 26 holds pass 27.
        strengths.push_back(Stage()._captures.hStrength);
        captured.push_back(Stage()._captures.hOn && Stage()._captures.darkenedModels == std::vector<int>{0});
    });
    EXPECT_EQ(passes, 27);
    ASSERT_EQ(strengths.size(), 27U);
    // The strength climbs by 0.01 a pass to 0.07, stays there up to pass 20 and falls by the same
    // step to 0.01 on pass 26. Pass 27 switches the effect off.
    EXPECT_NEAR(strengths[0], 0.01F, 1e-6F);
    EXPECT_NEAR(strengths[6], 0.07F, 1e-6F) << "pass 7";
    EXPECT_NEAR(strengths[7], 0.07F, 1e-6F) << "pass 8 enters the hold";
    EXPECT_NEAR(strengths[19], 0.07F, 1e-6F) << "pass 20 still holds";
    EXPECT_NEAR(strengths[20], 0.06F, 1e-6F) << "pass 21 begins to fall";
    EXPECT_NEAR(strengths[25], 0.01F, 1e-6F) << "pass 26";
    EXPECT_EQ(strengths[26], 0) << "reset when it ends";
    EXPECT_TRUE(captured[25]);
    EXPECT_FALSE(captured[26]);
    EXPECT_TRUE(Stage()._captures.darkenedModels.empty());
    SceneValue middle;
    middle.slot = 10;
    middle.kind = 1;
    // The height is not reset with the strength, so it can still be compared after the end.
    EXPECT_EQ(Stage()._captures.hY, Stage().GetPosition(middle, false, false).y);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SingleUnitEffectTest, AMarkedFoeShowsNoSwellAndAMemberIsShakenInstead) {
    // The second foe is not marked, yet no swell appears: the mark of the first target decides.
    _scene->_targetMarkA = {true, false};
    EXPECT_EQ(RunAlone("SingleUnitEffectB", ""), 1);
    EXPECT_FALSE(Stage()._captures.hOn);
    EXPECT_TRUE(Stage()._captures.darkenedModels.empty());
    _scene->_targetSlots = {1};
    _scene->_targetMarkA = {false};
    Player().Queue().Clear();
    // Dispatched once instead of run to its end, so that the commands it queued can be counted.
    Player().Dispatch("SingleUnitEffectB", "");
    ASSERT_EQ(Player().Queue().Pending().size(), 2U) << "the wait and the members' shake";
    EXPECT_FALSE(Stage()._captures.hOn);
    Player().Queue().Clear();
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SingleUnitEffectTest, APoseReachesOnlyAnActingUnit) {
    const auto before = Stage()._unitStates;
    // The first number is the pose, the second the unit. Only slot 0 acts in this scene, so pose
    // 21 is refused for unit 1 and taken for unit 0.
    Player().Dispatch("SingleUnitEffectC", "21_1");
    EXPECT_EQ(Stage()._unitStates, before) << "unit 1 does not act";
    Player().Dispatch("SingleUnitEffectC", "21_0");
    EXPECT_EQ(Stage()._unitStates[0], 21);
    EXPECT_TRUE(Player().Dispatch("SingleUnitEffectE", ""));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SingleUnitEffectTest, TheDoubleStandsFiftyLeftOfTheActorsHomeForItsPasses) {
    EXPECT_EQ(RunAlone("SingleUnitEffectD", "2_0"), 1) << "no passes: done at once";
    // Four passes of standing and one that ends the command make five.
    EXPECT_EQ(RunAlone("SingleUnitEffectD", "2_4"), 5);
    // The base position, not the place where the actor stands at the moment.
    const glm::ivec2 home = Stage()._slotBasePositions[0];
    EXPECT_EQ(Player().TrailImages().FigurePosition(2),
              engine::Vec2(static_cast<float>(home.x) - 50, static_cast<float>(home.y)));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SingleUnitEffectTest, TheMarkStandsAtTheTargetsMiddleMovedByItsOffset) {
    // The third value is not the slot itself: 2 fills slot 5, three higher.
    Player().Dispatch("SingleUnitEffectA", "4_-8_2");
    SceneValue middle;
    middle.slot = 10;
    middle.kind = 1;
    ASSERT_NE(Stage().Slot(5), nullptr);
    EXPECT_EQ(Stage().Slot(5)->GetScreenPosition(), Stage().GetPosition(middle, false, false) + engine::Vec2(4, -8));
    EXPECT_EQ(RunAlone("SingleUnitEffectAStep", "0_0_3"), 1) << "a poll of an empty slot is done";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SingleUnitEffectTest, ABadArgumentIsReportedOnceAndChangesNothing) {
    // 97 is refused because three higher would be slot 100, one past the last. The copy numbers 10
    // and -1 are out of range as well.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"SingleUnitEffectA", "x_0_0"}, {"SingleUnitEffectA", "0_0_97"}, {"SingleUnitEffectC", "x_0"},
        {"SingleUnitEffectD", "10_5"},  {"SingleUnitEffectD", "-1_5"},   {"SingleUnitEffectDStep", "0_x"}};
    const auto poses = Stage()._unitStates;
    for (const auto& [name, argument] : cases) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
    }
    // Unit 20 is listed as acting, so the rule about idle units cannot be what stops the pose; its
    // slot is.
    _scene->_actorSlots = {20};
    RunAlone("SingleUnitEffectC", "3_20");
    EXPECT_EQ(TakeErrorCount(), 1) << "an acting unit outside the stage";
    _scene->_actorSlots = {10};
    RunAlone("SingleUnitEffectD", "0_5");
    EXPECT_EQ(TakeErrorCount(), 1) << "an enemy has no figure to copy";
    _scene->_targetSlots.clear();
    RunAlone("SingleUnitEffectB", "");
    RunAlone("SingleUnitEffectA", "0_0_0");
    // One report from each of the two commands.
    EXPECT_EQ(TakeErrorCount(), 2) << "no target";
    EXPECT_EQ(Stage()._unitStates, poses);
    EXPECT_FALSE(Stage()._captures.hOn);
    for (int slot = 0; slot < 100; ++slot) {
        EXPECT_EQ(Stage().Slot(slot), nullptr) << slot;
    }
}

TEST_F(StageTest, MireShowsTheDoubleAndTheSwellAndLeavesTheStageAsItWas) {
    // This test uses the base fixture, so it enters the stage itself.
    Enter();
    auto scene = Action(SceneKind::AllySkill, 0, 10, 29, 5);
    EXPECT_TRUE(PlayShowing(scene, {{12, "single_mire_swell"}, {22, "single_mire_double"}}));
    EXPECT_FALSE(Stage()._captures.hOn);
    EXPECT_TRUE(Stage()._captures.darkenedModels.empty());
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
