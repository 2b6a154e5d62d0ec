/*
 * Follows a thrown effect from its start over its flight to the hit, once inside a looping script
 * and then with its commands dispatched one by one. The start step puts a model in ModelCacheA and
 * stores the flight's two ends and its side in the shared motion; each later pass moves the model
 * until it lands and queues the hit. Which target is meant depends on the cursor _hitTargetNumber
 * in that same motion, so its value carries over from one throw to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "stage_test.h"
#include "text/styles/text_style_tables.h"

namespace ember::test {
namespace {

class ThrowTest : public CurrentActionTest {};

TEST_F(ThrowTest, ALoopThrowsOnceAtEachOfThreeTargetsAndLeavesTheCursorAtTheStart) {
    const SceneScriptTable table =
        Table("0: ThrownEffectBStep:0_6_0_0_20_8_target\n8: ThrownEffectB:-1\n10: EndScript\n");
    Player().SetScriptTables({table, table, table});
    auto scene = Action(SceneKind::AllySkill, 0, 10, 0, 5);
    scene->_targetSlots = {10, 11, 1};
    scene->_targetMarkA = {false, false, false};
    Start({scene});
    int throws = 0;
    bool shown = false;
    for (int frame = 0; frame < 200 && _lastUpdate != 1; ++frame) {
        StageFrame();
        const bool now = TextStyleTables::ModelCacheA[8] != nullptr;
        // Counts the frames on which the model appears after being absent. This needs at least one
        // frame without a model between two throws, or they would count as one.
        throws += now && !shown ? 1 : 0;
        shown = now;
    }
    EXPECT_EQ(_lastUpdate, 1);
    EXPECT_EQ(throws, 3);
    // A cursor left behind the last target would make the next throw fail, as the last test here
    // shows.
    EXPECT_EQ(Player().Motion()._hitTargetNumber, 0);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ThrowTest, AThrowLandsOnItsLastFrameAndArcsToTheSideThatItsStartDrew) {
    Player().Dispatch("ThrownEffectBStep", "0_10_0_0_30_8_target");
    // What the start has queued is dropped, because the test dispatches the flight's passes by
    // hand to count them.
    Player().Queue().Clear();
    const SharedMotion& motion = Player().Motion();
    // The ends and the sign are copied after the start, which sets them, and before the flight
    // begins.
    const engine::Vec2 from = motion._moveFrom;
    const engine::Vec2 to = motion._moveTo;
    const float sign = static_cast<float>(motion._cameraShakeSign);
    ASSERT_NE(TextStyleTables::ModelCacheA[8], nullptr);
    // The argument asks for 10 frames: nine passes answer false for not finished, and the tenth
    // lands and answers true.
    for (int pass = 1; pass < 10; ++pass) {
        ASSERT_FALSE(Player().Dispatch("ThrownEffectC", "0_10_0_0_30_8_target")) << pass;
        if (pass == 5) {
            const engine::Vec2 middle = TextStyleTables::ModelCacheA[8]->GetScreenPosition();
            // Pass 5 of 10 is half-way, where the arc is at its full height of 30. From y 300 to y
            // 200 that is 250 - 30 = 220 with a sign of 1, and 280 with -1.
            EXPECT_NEAR(middle.y, (from.y + to.y) / 2 - 30 * sign, 1e-3F);
        }
    }
    EXPECT_TRUE(Player().Dispatch("ThrownEffectC", "0_10_0_0_30_8_target"));
    EXPECT_EQ(TextStyleTables::ModelCacheA[8], nullptr) << "put away where it lands";
    std::vector<std::string> queued;
    for (const PendingCommand& command : Player().Queue().Pending()) {
        queued.push_back(command.name + ":" + command.argument);
    }
    // The cursor stands at its start: the last target's guard mark; no fifth target to flinch.
    EXPECT_EQ(queued, (std::vector<std::string>{"SeStop:15", "ThrownEffectCStep:2_0_0", "GuardMarks:1"}));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ThrowTest, AHitOnAMissedTargetShowsNothingAndTheSwitchGoesOnWithAnotherScript) {
    // Outside a loop the hit shows on the last target.
    _scene->_targetMarkA = {false, true};
    // Emptied first, so that the check below speaks of this hit alone.
    Player().Queue().Clear();
    Player().Dispatch("ThrownEffectCStep", "2_0_0");
    EXPECT_TRUE(Player().Queue().Empty()) << "the last target was missed";
    _scene->_targetMarkA = {false, false};
    EXPECT_GT(RunAlone("ThrownEffectCStep", "2_0_0", [&](int) { Frame([&] { Stage().Draw(); }); }), 1);
    EXPECT_EQ(TextStyleTables::ModelCacheB[2], nullptr);

    // Any line other than -1 would do; it shows that the switch to script 61 resets the line and
    // does not carry the old one over.
    Stage()._line = 12;
    Player().Dispatch("ThrownEffectA", "");
    EXPECT_EQ(_scene->_scriptNumber, 61);
    EXPECT_EQ(Stage()._line, -1);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ThrowTest, ABadThrowIsReportedOnceAndThrowsNothing) {
    // In turn: the last field is missing, the model's index is 121 where the good throws have 8,
    // and a number is not one.
    for (const std::string argument : {"0_10_0_0_30_8", "0_10_0_0_30_121_target", "0_x_0_0_30_8_target"}) {
        RunAlone("ThrownEffectBStep", argument);
        EXPECT_EQ(TakeErrorCount(), 1) << argument;
    }
    // The two targets are places 0 and 1, so 2 is the first value out of range. The argument
    // itself is a good one.
    Player().Motion()._hitTargetNumber = 2;
    RunAlone("ThrownEffectBStep", "0_10_0_0_30_8_target");
    EXPECT_EQ(TakeErrorCount(), 1) << "the cursor is past the two targets";
    EXPECT_EQ(TextStyleTables::ModelCacheA[8], nullptr);
    RunAlone("ThrownEffectB", "x");
    EXPECT_EQ(TakeErrorCount(), 1);
}

}  // namespace
}  // namespace ember::test
