/*
 * Checks the shots that fly in an arc, from the shared StepArc up to the commands built on it. A
 * start command stores the flight's two ends in the player's shared motion and puts an object in a
 * slot, an overlay or one of the static model caches. Its step then moves the object once a pass.
 * Many tests clear the queue after a start and dispatch the step by hand, which gives them control
 * over the number of passes. RunDrawn() is used where the animation must play out, since the steps
 * wait for it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/commands/arc_shot_commands.h"
#include "stage_test.h"
#include "text/styles/text_style_tables.h"

namespace ember::test {
namespace {

class ArcShotTest : public CurrentActionTest {
protected:
    /// Runs a poll alone, a drawn frame after each pass, so that what it waits for plays; its passes, or -1.
    int RunDrawn(const std::string& name, const std::string& argument) {
        return RunAlone(name, argument, [&](int) { Frame([&] { Stage().Draw(); }); });
    }

    /// The names of the commands that the queue holds, with their arguments.
    std::vector<std::string> Pending() {
        std::vector<std::string> names;
        for (const PendingCommand& command : Player().Queue().Pending()) {
            // Name and argument are joined, so one comparison covers both, while a test that cares
            // only for the name can look at the beginning.
            names.push_back(command.name + ":" + command.argument);
        }
        return names;
    }
};

TEST_F(ArcShotTest, AFlightWithoutFramesStandsAtItsEndAndASpentSlotIsDone) {
    auto object = std::make_unique<DisplayObject>();
    ASSERT_TRUE(object->CreateModel("models/effects/burst.mdl"));
    object->SetLoop(false);
    object->PlayAnimation(0);
    object->SetPosition(7, 9);
    // Delay, end frame and height. With the delay equal to the end there are no frames left to fly
    // in.
    const ArcShotCommands::Arc arc{4, 4, 20};
    for (int frame = 1; frame <= 4; ++frame) {
        EXPECT_FALSE(ArcShotCommands::StepArc(object, arc, frame, {100, 100}, {300, 200}));
        EXPECT_EQ(object->GetScreenPosition(), engine::Vec2(7, 9)) << "it waits where it was put";
    }
    // Frame 5 is the first after the delay and already past the end, so the object jumps straight
    // to the goal and stays unfinished until its animation has played.
    EXPECT_FALSE(ArcShotCommands::StepArc(object, arc, 5, {100, 100}, {300, 200}));
    EXPECT_EQ(object->GetScreenPosition(), engine::Vec2(300, 200));
    // Half way through a flight of ten frames the lift is the whole height.
    const ArcShotCommands::Arc flight{0, 10, 20};
    // Frame 5 of 10 is half the way: x is 200, and the line's y of 150 less the lift of 20 gives
    // 130.
    EXPECT_FALSE(ArcShotCommands::StepArc(object, flight, 5, {100, 100}, {300, 200}));
    EXPECT_NEAR(object->GetScreenPosition().x, 200, 1e-3F);
    EXPECT_NEAR(object->GetScreenPosition().y, 130, 1e-3F);
    std::unique_ptr<DisplayObject> none;
    EXPECT_TRUE(ArcShotCommands::StepArc(none, arc, 1, {}, {}));
    auto empty = std::make_unique<DisplayObject>();
    // An object without a model counts as finished, and StepArc, which takes the pointer by
    // reference, also empties the slot.
    EXPECT_TRUE(ArcShotCommands::StepArc(empty, arc, 1, {}, {}));
    EXPECT_EQ(empty, nullptr);
}

TEST_F(ArcShotTest, TheTargetsShotsSetOffOneDelayApartFromTheFirstSlots) {
    _scene->_targetSlots = {10, 11, 12};
    _scene->_targetMarkA = {false, false, false};
    Player().Dispatch("TargetArcShots", "3_8_0_0_10_20_target");
    // One step serves all three shots, so there is a single entry in the queue, not one for each
    // target.
    ASSERT_EQ(Pending().size(), 1U);
    std::vector<engine::Vec2> starts;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Stage()._slots[static_cast<std::size_t>(i)], nullptr) << i;
        starts.push_back(Stage()._slots[static_cast<std::size_t>(i)]->GetScreenPosition());
    }
    // The first leaves on pass 4, the second waits three more passes, the third three more again.
    std::vector<int> leaves(3, 0);
    for (int pass = 1; pass <= 12; ++pass) {
        Player().Dispatch("TargetArcShotsStep", "3_8_0_0_10_20_target");
        for (std::size_t i = 0; i < 3; ++i) {
            // A shot is taken to have left on the first pass that finds it away from its start.
            // The slot is tested first, because a shot that has finished may be gone.
            if (leaves[i] == 0 && Stage()._slots[i] && Stage()._slots[i]->GetScreenPosition() != starts[i]) {
                leaves[i] = pass;
            }
        }
    }
    // The delays are 3, 6 and 9 passes, and each shot moves on the pass after its own: 4, 7 and
    // 10.
    EXPECT_EQ(leaves, (std::vector<int>{4, 7, 10}));
    // RunDrawn gives -1 when the step does not finish, so being above zero is the proof that it
    // ended.
    EXPECT_EQ(RunDrawn("TargetArcShotsStep", "3_8_0_0_10_20_target") > 0, true) << "ends once all have played";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ArcShotTest, ASlotShotToTheCentreAndTheFixedStartOfTheThirdSetsEffect) {
    Player().Dispatch("SlotArcShot", "0_10_40_20_0_20_centre_42");
    // The middle is (480, 270), and the offset (40, 20) brings the goal to (520, 290).
    EXPECT_EQ(Player().Motion()._slotMoveTo[42], engine::Vec2(520, 290));
    // The one action whose centre shot at a member mirrors about the middle.
    _scene->_code = 196;
    _scene->_targetSlots = {1};
    _scene->_targetMarkA = {false};
    Player().Dispatch("SlotArcShot", "0_10_40_20_0_20_centre_42");
    // Only x is mirrored: 480 - 40 is 440, while y stays at 290.
    EXPECT_EQ(Player().Motion()._slotMoveTo[42], engine::Vec2(440, 290));
    EXPECT_EQ(RunDrawn("SlotArcShotStep", "0_10_40_20_0_20_centre_42") > 10, true);
    EXPECT_EQ(Stage()._slots[42], nullptr);

    _scene->_code = 0;
    _scene->_targetSlots = {10};
    _scene->_actorSlots = {0};
    Player().Dispatch("EffectArcShot", "0_10_5_5_0_37_self_20_20");
    EXPECT_EQ(Player().Motion()._moveFrom, engine::Vec2(360, 270)) << "whatever the offsets";
    Player().Queue().Clear();
    // The caches are static, and the step looks its object up there on each pass. With the entry
    // gone it must finish on its first pass.
    TextStyleTables::ModelCacheC[37].reset();
    EXPECT_EQ(RunAlone("EffectArcShotStep", "0_10_5_5_0_37_self"), 1) << "a released effect ends at once";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ArcShotTest, TheTurnWordFacesTheFlightAndKeepsTheTurnWhenThereIsNoWay) {
    Player().Dispatch("EffectArcShot", "0_10_0_0_0_4_target_TargetDisplayMode");
    const SharedMotion& motion = Player().Motion();
    // The turn is measured along the line from start to goal. A way straight right gives 90 - 90,
    // so no turn; one straight down gives 0 - 90, which is -90.
    const engine::Vec2 way = motion._moveTo - motion._moveFrom;
    ASSERT_NE(TextStyleTables::ModelCacheC[4], nullptr);
    EXPECT_NEAR(TextStyleTables::ModelCacheC[4]->Model().GetRotation(), std::atan2(way.x, way.y) * 57.29578F - 90,
                1e-3F);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ArcShotTest, TheCrescentsFlyOnOneLineAndEachHandsOnItsCueOnceOnItsTenthFrame) {
    Player().Dispatch("TwinArc", "2_14_upper");
    Player().Dispatch("TwinArc", "2_14_lower");
    ASSERT_NE(Stage()._slots[0], nullptr);
    ASSERT_NE(Stage()._slots[1], nullptr);
    // The upper crescent takes slot 0 and the lower slot 1, drawn from the same shape turned over
    // by a negative y scale.
    EXPECT_EQ(Stage()._slots[0]->GetScale().y, 1);
    EXPECT_EQ(Stage()._slots[1]->GetScale().y, -1);
    Player().Queue().Clear();
    int cues = 0;
    int passes = 0;
    for (passes = 1; passes < 200; ++passes) {
        // Cleared before each step, so that whatever Pending() shows afterwards was queued by this
        // very pass. A cue left lying there would be counted again.
        Player().Queue().Clear();
        const bool done = Player().Dispatch("TwinArcStep", "2_14_upper");
        // The drawing advances the animation; without it the step would not report its end and the
        // loop would run to its limit.
        Frame([&] { Stage().Draw(); });
        for (const std::string& queued : Pending()) {
            cues += queued == std::string(ArcShotCommands::kTwinArcCue) + ":" + ArcShotCommands::kTwinArcCueArgument;
        }
        if (done) {
            break;
        }
    }
    EXPECT_EQ(cues, 1);
    // Frame 14 ends the flight, but the step goes on until the animation is over.
    EXPECT_GT(passes, 14);
    EXPECT_EQ(Stage()._slots[0], nullptr);
    // With the delay past frame 10 no cue goes out.
    Player().Dispatch("TwinArc", "10_12_upper");
    cues = 0;
    RunAlone("TwinArcStep", "10_12_upper", [&](int) {
        Frame([&] { Stage().Draw(); });
        for (const std::string& queued : Pending()) {
            // The comparison gives a bool, which adds 0 or 1; the argument is left out, so a cue
            // with a different one would count as well.
            cues += queued.starts_with(ArcShotCommands::kTwinArcCue);
        }
    });
    EXPECT_EQ(cues, 0);
    // Step by step: the tenth frame of a delay of ten is still waiting, and no cue goes out then either.
    Player().Dispatch("TwinArc", "10_12_upper");
    cues = 0;
    for (int pass = 1; pass <= 12; ++pass) {
        Player().Queue().Clear();
        // Frame 12 is the end of this flight, yet no frame is drawn here, so the animation is not
        // over and the step must not be done.
        EXPECT_FALSE(Player().Dispatch("TwinArcStep", "10_12_upper")) << pass;
        for (const std::string& queued : Pending()) {
            cues += queued.starts_with(ArcShotCommands::kTwinArcCue);
        }
    }
    EXPECT_EQ(cues, 0) << "frame 10 fell in the delay";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ArcShotTest, AFirstSetShotWithoutFramesStandsAtItsEndInsteadOfDividingByNothing) {
    // A delay that reaches the end frame leaves the shot no flight: it stands at its end, then waits to have played.
    Player().Dispatch("LargeEffectArcShot", "6_6_0_0_30_18_target");
    ASSERT_NE(TextStyleTables::ModelCacheA[18], nullptr);
    // Copied at once, because the shared motion has a single goal and the next start overwrites
    // it.
    const engine::Vec2 end = Player().Motion()._moveTo;
    Player().Queue().Clear();
    // Six passes of delay and one more: the seventh is the first on which the shot is placed.
    for (int pass = 1; pass <= 7; ++pass) {
        Player().Dispatch("LargeEffectArcShotStep", "6_6_0_0_30_18_target");
    }
    const engine::Vec2 at = TextStyleTables::ModelCacheA[18]->GetScreenPosition();
    EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y));
    EXPECT_EQ(at, end);
    // The second set's shot and the slot's shot alike.
    Player().Dispatch("AnimationArcShot", "5_3_0_0_30_20_target");
    // The steps are dispatched by hand below; left in the queue, their entries would only pile up.
    Player().Queue().Clear();
    Player().Dispatch("SlotLargeArcShot", "5_3_0_0_30_18_target_4");
    Player().Queue().Clear();
    // The delay of 5 lies beyond the end frame 3, so the flight's length would be negative, -2.
    // The sixth pass is the first after the delay.
    for (int pass = 1; pass <= 6; ++pass) {
        Player().Dispatch("AnimationArcShotStep", "5_3_0_0_30_20_target");
        Player().Dispatch("SlotLargeArcShotStep", "5_3_0_0_30_18_target_4");
    }
    ASSERT_NE(TextStyleTables::ModelCacheB[20], nullptr);
    EXPECT_EQ(TextStyleTables::ModelCacheB[20]->GetScreenPosition(), Player().Motion()._moveTo);
    ASSERT_NE(Stage()._slots[4], nullptr);
    // A slot's shot keeps its goal under its own slot number, so it can fly beside a shot that
    // uses the single shared goal, as both do in this loop.
    EXPECT_EQ(Stage()._slots[4]->GetScreenPosition(), Player().Motion()._slotMoveTo[4]);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ArcShotTest, AnAxeFliesOnPastADodgeAndAShortSlotShotDoesNothing) {
    // The mark of the first target is set, which makes the shot a miss that flies past.
    _scene->_targetMarkA = {true, false};
    Player().Dispatch("SlotLargeArcShot", "0_10_0_0_0_8_target_3");
    const engine::Vec2 from = Player().Motion()._slotMoveFrom[3];
    const engine::Vec2 to = Player().Motion()._slotMoveTo[3];
    Player().Queue().Clear();
    for (int pass = 1; pass <= 20; ++pass) {
        Player().Dispatch("SlotLargeArcShotStep", "0_10_0_0_0_8_target_3");
    }
    ASSERT_NE(Stage()._slots[3], nullptr);
    // A miss doubles the way, and 20 passes are twice the 10 frames of the flight, so 2 times 2 is
    // 4. From 0 towards a target at 100 the shot is at 400 by then.
    const engine::Vec2 past = from + (to - from) * 4.0F;
    EXPECT_NEAR(Stage()._slots[3]->GetScreenPosition().x, past.x, 1e-2F) << "twice the length, twice over";
    // One pass more, to see that the step does not settle the shot on its goal, as it would for a
    // hit.
    Player().Dispatch("SlotLargeArcShotStep", "0_10_0_0_0_8_target_3");
    EXPECT_NE(Stage()._slots[3]->GetScreenPosition(), to) << "not put back on the target";

    Player().Queue().Clear();
    // The slot number at the end is missing. Such a command queues no step and reports no error,
    // unlike a broken argument in other commands.
    Player().Dispatch("SlotLargeArcShot", "0_10_0_0_0_8_target");
    EXPECT_TRUE(Player().Queue().Empty());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ArcShotTest, AThrowWindsUpFliesInFourStepsAndAMissEndsFarBeyond) {
    Player().Dispatch("ThrowShot", "");
    const engine::Vec2 from = Player().Motion()._moveFrom;
    const engine::Vec2 to = Player().Motion()._moveTo;
    ASSERT_NE(Stage()._overlays[0], nullptr);
    Player().Queue().Clear();
    std::vector<float> shares;
    for (int pass = 1; pass <= 8; ++pass) {
        Player().Dispatch("ThrowShotStep", "");
        // The way covered as a share of x alone; the start and the goal must differ in x for this
        // to mean anything.
        shares.push_back((Stage()._overlays[0]->GetScreenPosition().x - from.x) / (to.x - from.x));
    }
    // The first four passes are the wind-up. Index 4 is pass 5, and each pass from there covers a
    // quarter, until pass 8 stands on the target.
    EXPECT_NEAR(shares[4], 0.25F, 1e-4F);
    EXPECT_NEAR(shares[5], 0.5F, 1e-4F);
    EXPECT_NEAR(shares[6], 0.75F, 1e-4F);
    EXPECT_NEAR(shares[7], 1.0F, 1e-4F);
    EXPECT_GT(RunDrawn("ThrowShotStep", ""), 0);
    EXPECT_EQ(Stage()._overlays[0], nullptr);

    _scene->_targetMarkA = {false, true};
    Player().Dispatch("ThrowShotLow", "");
    const engine::Vec2 lowFrom = Player().Motion()._moveFrom;
    const engine::Vec2 lowTo = Player().Motion()._moveTo;
    Player().Queue().Clear();
    for (int pass = 1; pass <= 17; ++pass) {
        Player().Dispatch("ThrowShotLowStep", "");
    }
    ASSERT_NE(Stage()._overlays[0], nullptr);
    // After 17 passes the missed throw is six lengths out: with 100 between start and target it is
    // at 600.
    const engine::Vec2 far = lowFrom + (lowTo - lowFrom) * 6.0F;
    EXPECT_NEAR(Stage()._overlays[0]->GetScreenPosition().x, far.x, 1e-2F);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ArcShotTest, AChopOrAnEmberTossAimedAtAMemberTurnsToFaceTheParty) {
    // Starts the throw, drops its step and reads the scale it was given. An empty overlay reads as
    // 0, which the check for a positive scale would catch.
    const auto thrownScale = [&] {
        Player().Dispatch("ThrowShot", "");
        Player().Queue().Clear();
        return Stage()._overlays[0] ? Stage()._overlays[0]->GetScale().x : 0.0F;
    };
    const auto tossedScale = [&] {
        Player().Dispatch("CachedEffectA", "0_8_0_0_0_32_target");
        Player().Queue().Clear();
        const auto& ember = TextStyleTables::ModelCacheA[32];
        // The cache entry can exist without a model, so both are tested before the scale is read.
        return ember && ember->HasModel() ? ember->GetScale().x : 0.0F;
    };
    _scene->_code = 59;
    const float axeAtFoe = thrownScale();
    ASSERT_GT(axeAtFoe, 0.0F) << "a member's axe is drawn flying at the foes";
    _scene->_code = 88;
    const float emberAtFoe = tossedScale();
    ASSERT_GT(emberAtFoe, 0.0F);

    // From here on the target is a member. The sign is compared with the value read against the
    // foe, so the size of the scale need not be known.
    _scene->_targetSlots = {1};
    _scene->_targetMarkA = {false};
    _scene->_code = 59;
    EXPECT_EQ(thrownScale(), -axeAtFoe) << "Chop on a friend";
    _scene->_code = 88;
    EXPECT_EQ(tossedScale(), -emberAtFoe) << "Ember Toss on a friend";
    _scene->_code = 0;
    // The target is still a member, so the turn depends on the action's code as well as on whom it
    // is aimed at.
    EXPECT_EQ(thrownScale(), axeAtFoe) << "a skill whose own scene has no such part is not listed";
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
