/*
 * Checks the commands that put models on the stage, lead figures round a target, strike targets
 * together or in turn and let members act one after another. Most tests dispatch a start command,
 * clear what it queued and drive the step command themselves, so that passes can be counted and
 * the stage looked at in between. Objects live in numbered slots or in overlay places; a finished
 * wait may leave a slot null or leave an object without a model in it. The commands read the
 * current request, so the tests change its targets, misses, actors and action number between
 * dispatches. The last fixture plays shipped scripts and checks that they clear up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/battle/game_state.h"
#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/action_type_helper.h"
#include "script/scene/commands/overlay_model_commands.h"
#include "script/scene/commands/trail_image_commands.h"
#include "script/scene/scene_command_names.h"
#include "stage_test.h"
#include "text/styles/text_style_tables.h"

namespace ember::test {
namespace {

/// A member's action on the first two enemies, with the stage drawn after every pass so that the models play on.
class SlotModelsTest : public CurrentActionTest {
protected:
    // Gives back the number of passes the command took to its end.
    int RunDrawn(const std::string& name, const std::string& argument) {
        return RunAlone(name, argument, [&](int) { Frame([&] { Stage().Draw(); }); });
    }

    /// Dispatches a command alone, pass after pass, collecting what it queued by name with the pass of each queuing.
    int Step(const std::string& name, const std::string& argument, std::map<std::string, std::vector<int>>& queued,
             std::vector<std::string>* arguments = nullptr) {
        // Stops after 399 passes and gives -1, so a command that does not end fails its test and
        // does not hang it.
        for (int pass = 1; pass < 400; ++pass) {
            const bool done = Player().Dispatch(name, argument);
            // Read after the dispatch and before the clear, so a queued command is noted with one
            // pass and is not run. Whatever the start command queued would be noted under pass 1,
            // so callers that read these lists clear the queue first.
            for (const PendingCommand& command : Player().Queue().Pending()) {
                queued[command.name].push_back(pass);
                if (arguments != nullptr) {
                    // Kept in the order of queuing, as name:argument and without the pass.
                    arguments->push_back(command.name + ":" + command.argument);
                }
            }
            Player().Queue().Clear();
            Frame([&] { Stage().Draw(); });
            if (done) {
                return pass;
            }
        }
        return -1;
    }

    // The object must still hold its model; one that a finished wait has emptied has no render
    // queue to ask for.
    static int QueueOf(const DisplayObject* object) { return object->Model().GetRenderQueue(); }
};

TEST_F(SlotModelsTest, RaysStandMidScreenOrOnTheActorEachSlotDrawnAboveTheOneBefore) {
    Player().Dispatch("SlotAnimA", "3");
    const DisplayObject* rays = Stage().Slot(3);
    EXPECT_EQ(rays->GetScreenPosition(), engine::Vec2(480, 270));
    // Slot 3 is drawn at 2949 and slot 1 below at 2749; the higher number lies on top.
    EXPECT_EQ(QueueOf(rays), 2949);
    // The index is held at the last animation when the slot number is beyond it, so a high slot
    // does not ask for one the model lacks.
    EXPECT_EQ(rays->GetAnimationIndex(), rays->GetAnimationCount() - 1) << "past the last animation plays the last";
    Player().Dispatch("SlotAnimA", "1");
    EXPECT_EQ(Stage().Slot(1)->GetScreenPosition(), Stage()._slotPositions[0]);
    EXPECT_EQ(QueueOf(Stage().Slot(1)), 2749);
    Player().Dispatch("SlotAnimB", "0");
    // The actor's own queue is 2651 or 2660 in the orbit tests, so 2621 lies under the figure in
    // both cases.
    EXPECT_EQ(QueueOf(Stage().Slot(0)), 2621) << "the veil of slot 0 lies behind the figures";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, AStandardWaitEndsOnceItsModelHasPlayedAndLeavesAnEmptiedObjectInItsSlot) {
    std::map<std::string, std::vector<int>> queued;
    Player().Dispatch("SlotAnimB", "1");
    const DisplayObject* veil = Stage().Slot(1);
    // Read before the wait, which takes the model out of the object.
    const int frames = veil->GetEndFrame();
    const int passes = Step("SlotAnimBStep", "1", queued);
    // The window allows for passes lost or added at either end: a model of 30 frames may take 28
    // to 31.
    EXPECT_GE(passes, frames - 2);
    EXPECT_LE(passes, frames + 1);
    // The slot stays occupied after this kind of wait. Code that looks for a free slot by null
    // would not find it free; HasModel tells the difference.
    ASSERT_NE(Stage().Slot(1), nullptr);
    EXPECT_FALSE(Stage().Slot(1)->HasModel());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, AGlowFollowsItsUnitAndABusyPlacePlaysAgainOnTheSameObject) {
    Player().Dispatch("SlotAnimC", "3_self_facing");
    // The first part of the argument is the overlay place. The pointer is kept to compare it with
    // the object found there after the second start.
    const DisplayObject* glow = Stage()._overlays[3].get();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->GetScale().x, 2.25F);
    Player().Queue().Clear();
    Player().Dispatch("SlotAnimC", "3_self_mirrored");
    EXPECT_EQ(Stage()._overlays[3].get(), glow) << "the object that stands there is used again";
    // Facing is the sign of the horizontal scale, so the restart has only turned the glow round at
    // the same size.
    EXPECT_EQ(glow->GetScale().x, -2.25F);
    // Moves the actor away from under the glow, to show that a step reads the position anew.
    Stage()._slotPositions[0] += engine::Vec2(-40, 10);
    EXPECT_FALSE(Player().Dispatch("SlotAnimCStep", "3_self_mirrored"));
    EXPECT_EQ(glow->GetScreenPosition(), Stage()._slotPositions[0] - engine::Vec2(0, 22));
    // The anchor comes from the step's own argument, so the same glow goes over to the target
    // without a new start.
    Player().Dispatch("SlotAnimCStep", "3_target_mirrored");
    EXPECT_EQ(glow->GetScreenPosition(), Stage()._slotPositions[10] + engine::Vec2(5, -50)) << "an enemy's chest";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, ASparkStandsAtItsHitPlaceAndEachRunToItsEndMakesAFreshObject) {
    EXPECT_GT(RunDrawn("SlotAnimD", "2_facing"), 1);
    // Place 2 of a spark is overlay 12, ten above the overlay that a glow with the same number
    // uses.
    EXPECT_EQ(Stage()._overlays[12], nullptr) << "the place is empty again";
    Player().Dispatch("SlotAnimD", "2_any");
    const DisplayObject* spark = Stage()._overlays[12].get();
    ASSERT_NE(spark, nullptr);
    SceneValue middle;
    middle.slot = 10;
    middle.kind = 1;
    EXPECT_EQ(spark->GetScreenPosition(), Stage().GetPosition(middle, false, false) + engine::Vec2(-66, -31));
    EXPECT_EQ(spark->GetScale().x, -1.0F);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, ALoopRunsUntilItsSlotIsPutAway) {
    std::map<std::string, std::vector<int>> queued;
    Player().Dispatch("SlotAnimE", "40_self");
    Player().Queue().Clear();
    for (int pass = 0; pass < 120; ++pass) {
        ASSERT_FALSE(Player().Dispatch("SlotAnimEStep", "40_self")) << "a loop does not end by itself";
        Frame([&] { Stage().Draw(); });
    }
    EXPECT_EQ(Stage().Slot(40)->GetScreenPosition(), Stage()._slotPositions[0] + engine::Vec2(15, -22));
    // Emptying the slot is what lets the step finish: it polls the slot and ends when nothing
    // stands there.
    Player().Dispatch("SlotAnimEnd", "40");
    EXPECT_EQ(Stage().Slot(40), nullptr);
    EXPECT_TRUE(Player().Dispatch("SlotAnimEStep", "40_self"));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, PulsesLeaveMissedTargetsOutAndWithEveryTargetMissedTheWaitEndsAtOnce) {
    _scene->_targetMarkA = {true, false};
    // The second foe is hit, so there is a pulse to wait for and the run takes more than one pass.
    EXPECT_GT(RunDrawn("SlotAnimG", ""), 1);
    EXPECT_EQ(Stage()._overlays[0], nullptr);
    Player().Dispatch("SlotAnimG", "");
    EXPECT_EQ(Stage()._overlays[0], nullptr) << "the missed target";
    // The overlay follows the target's place in the list, so the second target keeps overlay 1
    // although the first shows nothing.
    EXPECT_NE(Stage()._overlays[1], nullptr);
    Player().Queue().Clear();
    _scene->_targetMarkA = {true, true};
    // Put away by hand, because the pulse started above still stands there and the next run has to
    // begin with nothing to wait for.
    Stage()._overlays[1].reset();
    EXPECT_EQ(RunAlone("SlotAnimG", ""), 1);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, AnOrbitOfOneFrameEndsInFrontOfTheTargetWithTheActorsOwnColours) {
    // Taken before the orbit starts, since the actor is recoloured while it circles.
    const Palette own = Stage().BuildPaletteIndexTable(0);
    SceneValue centre;
    centre.slot = 10;
    centre.kind = 1;
    centre.useBase = true;
    const engine::Vec2 middle = Stage().GetPosition(centre, false, false);
    EXPECT_EQ(RunAlone("OrbitLoopA", "1_10_0"), 1);
    const engine::Vec2 radius = Player().Motion()._orbitRadius;
    // After its single frame the actor is level with the centre and one vertical radius below it.
    // Screen y grows downwards, so that is in front of the target.
    EXPECT_NEAR(Stage()._slotPositions[0].x, middle.x, 0.01);
    EXPECT_NEAR(Stage()._slotPositions[0].y, middle.y + radius.y, 0.01);
    EXPECT_GE(radius.x, 120.0F);
    EXPECT_GE(radius.y, 30.0F);
    EXPECT_EQ(Stage()._unitStates[0], 12);
    EXPECT_EQ(Stage().BuildPaletteIndexTable(0), own);
    // Above the centre the actor turns away and is drawn behind the target.
    Player().Dispatch("OrbitLoopA", "5_0_270");
    Player().Queue().Clear();
    // Angle 270 lies above the centre. The actor takes pose 15 there in place of 12, and queue
    // 2651, below the 2660 it has after a finished loop.
    EXPECT_FALSE(Player().Dispatch("OrbitLoopAStep", "5_0_270"));
    EXPECT_EQ(Stage()._unitStates[0], 15);
    EXPECT_EQ(Stage().Sprite(0)->GetRenderQueue(), 2651);
    EXPECT_NE(Stage().BuildPaletteIndexTable(0), own) << "pale while it circles";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, LoopsRunTheirFramesOneLongerWhateverTheirLead) {
    for (const auto& [argument, passes] :
         {std::tuple{"target_40_0_0_90_40_middle_quick", 41}, std::tuple{"target_40_0_0_90_40_middle_plain", 41},
          std::tuple{"self_20_5_5_60_30_middle_ActorSpriteOnUnit", 21}}) {
        // 40 frames take 41 passes and 20 frames take 21; the last word of the argument does not
        // change the count.
        EXPECT_EQ(RunAlone("OrbitLoopC", argument), passes) << argument;
        // The actor has to be back in its usual layer, or it would stay behind other figures after
        // the loop.
        EXPECT_EQ(Stage().Sprite(0)->GetRenderQueue(), 2660) << argument;
    }
    // The first number picks the copy that circles, here copy 0.
    EXPECT_EQ(RunAlone("OrbitLoopD", "0_40_0_0_80_40_middle_quick"), 41);
    EXPECT_TRUE(Player().TrailImages().FigureAt(0).placed);
    // Here the 10 takes 10 passes, without the extra one of the loops above.
    EXPECT_EQ(RunAlone("OrbitLoopB", "1_10_15_0"), 10);
    EXPECT_TRUE(Player().TrailImages().FigureAt(1).placed);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, TheCopiesStandOverTheTargetsAndTakeTheActorsPoseOnEveryOtherPass) {
    // Without a glow in slot 0 the rider's copy is put away at once.
    EXPECT_TRUE(Player().Dispatch("OrbitLoopEStep", ""));
    EXPECT_EQ(Player().TrailImages().FigureAt(0).sprite, nullptr);
    Player().Dispatch("OrbitLoopF", "0");
    Player().Queue().Clear();
    ASSERT_TRUE(Player().TrailImages().FigureAt(1).placed);
    // Written straight to the actor, to see on which pass the copy takes the pose over.
    Stage()._unitStates[0] = 24;
    EXPECT_FALSE(Player().Dispatch("OrbitLoopFStep", "0"));
    // The copy takes the pose on even countdowns: 13 leaves it alone, and 12, one pass later,
    // copies it.
    EXPECT_NE(Player().TrailImages().FigureAt(1).pose, 24) << "countdown 13";
    EXPECT_FALSE(Player().Dispatch("OrbitLoopFStep", "0"));
    EXPECT_EQ(Player().TrailImages().FigureAt(1).pose, 24) << "countdown 12";
    std::map<std::string, std::vector<int>> queued;
    // Two passes were made above, so twelve more give the fourteen.
    EXPECT_GE(Step("OrbitLoopFStep", "0", queued), 12) << "at least fourteen passes in all";
    EXPECT_EQ(Stage().Slot(0), nullptr);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, NumberedHitsAllAtOnceEndWithTheFirstAndInTurnStartOnePassApart) {
    Player().Dispatch("NumberedHitA", "185");
    // The first target's hit stands in slot 50 and the second's in slot 51.
    const engine::Vec2 first = Stage().Slot(50)->GetScreenPosition();
    Player().Queue().Clear();
    Player().Dispatch("NumberedHitAAlt", "185");
    EXPECT_EQ(Stage().Slot(50)->GetScreenPosition(), first) << "both starts are one";
    std::map<std::string, std::vector<int>> queued;
    Player().Queue().Clear();
    EXPECT_GT(Step("NumberedHitAStep", "", queued), 1);
    EXPECT_EQ(Stage().Slot(50), nullptr);
    // The wait ends with the first model and takes the second away with it, finished or not.
    EXPECT_EQ(Stage().Slot(51), nullptr) << "the other goes with the first";

    _scene->_targetSlots = {10, 11, 1};
    _scene->_targetMarkA = {false, false, false};
    Player().Dispatch("NumberedHitB", "4");
    Player().Queue().Clear();
    // Hits in turn fill slots from 5, one target a pass: slot 5 on the first pass, slot 6 on the
    // second, and slot 7 still empty after both.
    EXPECT_FALSE(Player().Dispatch("NumberedHitBStep", "4"));
    EXPECT_NE(Stage().Slot(5), nullptr);
    EXPECT_EQ(Stage().Slot(6), nullptr);
    EXPECT_FALSE(Player().Dispatch("NumberedHitBStep", "4"));
    EXPECT_NE(Stage().Slot(6), nullptr);
    EXPECT_EQ(Stage().Slot(7), nullptr);
    // The targets are taken away in the middle of the run, and the step has to finish without a
    // third hit.
    _scene->_targetSlots.clear();
    EXPECT_TRUE(Player().Dispatch("NumberedHitBStep", "4")) << "no targets: done on its pass";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, AnEffectInTurnHidesOnAMissUnlessItsActionStrikesTheWholeLineAndOneActionStandsHigher) {
    _scene->_targetSlots = {10, 11};
    _scene->_targetMarkA = {true, false};
    // A plain action, one that strikes the whole line, and the one whose effects stand higher.
    for (const auto& [action, shownOnMiss, queue] :
         {std::tuple{4, false, 3000}, std::tuple{75, true, 3000}, std::tuple{243, false, 3001}}) {
        _scene->_code = action;
        Player().Dispatch("NumberedHitB", "4_all");
        Player().Queue().Clear();
        // With _all one pass serves both targets, where the plain argument in the test before
        // needed a pass for each.
        EXPECT_FALSE(Player().Dispatch("NumberedHitBStep", "4_all")) << action;
        ASSERT_NE(Stage().Slot(5), nullptr) << action;
        // On a miss the effect is still made, only hidden, so the slot is filled and has its
        // render queue.
        EXPECT_EQ(Stage().Slot(5)->IsVisible(), shownOnMiss) << action;
        EXPECT_TRUE(Stage().Slot(6)->IsVisible()) << action;
        EXPECT_EQ(Stage().Slot(5)->Model().GetRenderQueue(), queue) << action;
        EXPECT_EQ(Stage().Slot(6)->Model().GetRenderQueue(), queue) << action;
        // The steps are not run to their end, so the slots are emptied here for the next action.
        Stage().ReleaseSlot(5);
        Stage().ReleaseSlot(6);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, AMembersEffectInTurnStandsOverItsHomeWhereverItStandsAndAFoesOnItsModel) {
    // A foe's action on two members, the second stepped off its home, and on a foe; action 25 lowers its effects.
    _scene->_kind = SceneKind::EnemySkill;
    _scene->_actorSlots = {10};
    _scene->_targetSlots = {0, 1, 11};
    _scene->_targetMarkA = {false, false, false};
    // Moves member 1 off its base position. The effect is expected at the base, so these 14 and 6
    // pixels must not turn up in its place.
    Stage()._slotPositions[1] += engine::Vec2(14, 6);
    SceneValue foe;
    foe.slot = 11;
    foe.kind = 1;
    const engine::Vec2 foeAnchor = Stage().GetPosition(foe, false, false);
    for (const auto& [action, lowered] : {std::pair{4, 0.0F}, std::pair{25, 22.0F}}) {
        _scene->_code = action;
        Player().Dispatch("NumberedHitB", "11_all");
        Player().Queue().Clear();
        EXPECT_FALSE(Player().Dispatch("NumberedHitBStep", "11_all")) << action;
        for (int place = 0; place < 2; ++place) {
            const engine::Vec2 home(Stage()._slotBasePositions[static_cast<std::size_t>(place)]);
            ASSERT_NE(Stage().Slot(5 + place), nullptr) << action;
            // Action 4 puts the effect 22 above the home. Action 25 lowers it by 22, and -22 + 22
            // leaves it level with the home.
            EXPECT_EQ(Stage().Slot(5 + place)->GetScreenPosition(), home + engine::Vec2(9, -22 + lowered))
                << action << " member " << place;
        }
        EXPECT_EQ(Stage().Slot(7)->GetScreenPosition(), foeAnchor + engine::Vec2(0, lowered)) << action;
        // Three targets fill slots 5 to 7; they are emptied before the second action is tried.
        for (int slot = 5; slot < 8; ++slot) {
            Stage().ReleaseSlot(slot);
        }
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, TheSwordsWideSweepMirrorsEffect55OnMembersOnly) {
    // The mirroring needs action 24 and effect 55 together. Further down the same effect under
    // action 25 leaves the member unmirrored.
    _scene->_code = 24;
    _scene->_targetSlots = {1, 10};
    _scene->_targetMarkA = {false, false};
    Player().Dispatch("NumberedHitA", "55");
    // Slots 50 and 51 follow the order of the targets: member 1 first, then foe 10.
    EXPECT_EQ(Stage().Slot(50)->GetScale().x, -1.0F);
    EXPECT_EQ(Stage().Slot(51)->GetScale().x, 1.0F);
    _scene->_code = 25;
    Player().Dispatch("NumberedHitA", "55");
    EXPECT_EQ(Stage().Slot(50)->GetScale().x, 1.0F);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, AReactionFlareTurnsItsMemberInTheOrderOfItsForm) {
    // Form 4 begins with pose 46 and has 45 on the third pass; form 1 shows the same pair the
    // other way round.
    for (const auto& [form, first, third] : {std::tuple{"4", 46, 45}, std::tuple{"1", 45, 46}}) {
        Player().Dispatch("EffectAnimC", "any_1");
        Player().Queue().Clear();
        // The form is given to the step only; the start takes the first two parts.
        const std::string argument = std::string("any_1_") + form;
        Player().Dispatch("EffectAnimCStep", argument);
        EXPECT_EQ(Stage()._unitStates[1], first) << form;
        Player().Dispatch("EffectAnimCStep", argument);
        Player().Dispatch("EffectAnimCStep", argument);
        EXPECT_EQ(Stage()._unitStates[1], third) << form;
    }
    Player().Dispatch("EffectAnimC", "self_2");
    Player().Queue().Clear();
    Player().Dispatch("EffectAnimCStep", "self_2_0");
    EXPECT_EQ(Stage()._unitStates[2], 23) << "the striker's pair";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, AKindBurstIsDrawnByItsActionsFlagsAndThePlansLayers) {
    _scene->_kind = SceneKind::Plan;
    _scene->_actorSlots = {0, 3};
    _scene->_targetExtras = {4, 5};
    _scene->_code = 49;
    Player().Dispatch("EffectAnimD", "3");
    EXPECT_EQ(QueueOf(Stage().Slot(3)), 5002) << "each member a step further back";
    // Member 3 is the second actor, so it plays the second kind in the list, 5, as its animation.
    // The place among the actors picks the kind, not the slot number.
    EXPECT_EQ(Stage().Slot(3)->GetAnimationIndex(), 5);
    // The layers depend on the action number: with the same actors, action 22 puts member 0 at
    // 5003.
    _scene->_code = 22;
    Player().Dispatch("EffectAnimD", "0");
    EXPECT_EQ(QueueOf(Stage().Slot(0)), 5003) << "frost first";
    _scene->_code = 57;
    _scene->_actorSlots = {1, 2};
    // 4 is not a slot here. In this plan of two it stands for the second member, whose burst goes
    // to slot 2.
    Player().Dispatch("EffectAnimD", "4");
    EXPECT_EQ(QueueOf(Stage().Slot(2)), 5000) << "a pair plan's second";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, TheScreenLayersAndColumnsPutAwayWhatTheirPartSays) {
    EXPECT_GT(RunDrawn("EffectAnimF", "1"), 1);
    EXPECT_EQ(Stage().Slot(1), nullptr) << "the layer's slot is emptied";
    EXPECT_GT(RunDrawn("EffectAnimE", "2"), 1);
    ASSERT_NE(Stage().Slot(2), nullptr);
    EXPECT_FALSE(Stage().Slot(2)->HasModel()) << "the sigil leaves its released object";
    Player().Dispatch("EffectAnimB", "9");
    for (int slot = 0; slot < 3; ++slot) {
        // Three columns, at heights 100, 250 and 400, always in slots 0 to 2; the 9 in the
        // argument does not name a slot.
        EXPECT_EQ(Stage().Slot(slot)->GetScreenPosition(), engine::Vec2(480, 100 + 150 * slot));
    }
    EXPECT_EQ(Stage().Slot(9), nullptr);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, ThePlansLeapTakes154PassesAndItsRiseTopsAtTheHome) {
    std::map<std::string, std::vector<int>> queued;
    std::vector<std::string> arguments;
    Player().Dispatch("CueTimelineA", "");
    Player().Queue().Clear();
    // EndScript is queued on pass 154 as well, the same pass on which the step reports that it is
    // done.
    EXPECT_EQ(Step("CueTimelineAStep", "", queued, &arguments), 154);
    EXPECT_EQ(queued["EndScript"], std::vector<int>{154});
    EXPECT_EQ(queued["SlotAnimF"], std::vector<int>{64});
    // Seventeen in all: eight for the rise and one for each of the nine hops.
    EXPECT_EQ(queued["UnitScatterCStep"].size(), 8U + 9U) << "the rise and nine hops";
    // The list holds no passes, so these searches prove that a movement was queued, not when.
    EXPECT_NE(std::ranges::find(arguments, "UnitScatterCStep:self_2_20_0_0_1"), arguments.end()) << "frame 27";
    EXPECT_NE(std::ranges::find(arguments, "UnitScatterCStep:self_2_5_7.5_0_1"), arguments.end());
    EXPECT_NE(std::ranges::find(arguments, "UnitScatterCStep:self_2_40_-160_0_1"), arguments.end());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, MembersActInTurnAndTheGroupEndsWithTheLast) {
    // An empty group and one of six both end on their first pass, and neither is reported as an
    // error.
    _scene->_actorSlots = {};
    EXPECT_EQ(RunAlone("MemberSequence", ""), 1) << "nobody to act";
    _scene->_actorSlots = {0, 1, 2, 3, 4, 5};
    EXPECT_EQ(RunAlone("MemberSequence", ""), 1) << "more than five";
    std::map<std::string, std::vector<int>> queued;
    std::vector<std::string> arguments;
    Player().Dispatch("MemberAction", "1");
    Player().Queue().Clear();
    const int passes = Step("MemberActionStep", "1", queued, &arguments);
    // The action has two forms of different length, and the first command it queues tells which
    // one is running. The test accepts both and fits its numbers to the one it finds.
    const bool flourish = arguments.front().starts_with("PlaceMember:target_9_");
    EXPECT_EQ(passes, flourish ? 48 : 50) << arguments.front();
    // Pass 17 in either form: 9 + 8 or 14 + 3.
    EXPECT_EQ(queued["OverlayModelShow"], std::vector<int>{flourish ? 9 + 8 : 14 + 3});
    _scene->_actorSlots = {0, 1};
    queued.clear();
    Player().Dispatch("MemberSequence", "");
    Player().Queue().Clear();
    EXPECT_FALSE(Player().Dispatch("MemberSequenceStep", ""));
    EXPECT_EQ(Player().Queue().Pending().back().name, "MemberAction") << "member 0 on the first frame";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, AModelByWordTakesTheFirstFreePlaceAndAnUnknownWordShowsNothing) {
    EXPECT_EQ(RunAlone("KeywordModelShow", "smoke_middle"), 1);
    EXPECT_TRUE(std::ranges::all_of(Stage()._overlays, [](const auto& overlay) { return overlay == nullptr; }));
    // An object without a model is enough to take the place, so the next model has to go to
    // overlay 1.
    Stage()._overlays[0] = std::make_unique<DisplayObject>();
    Player().Dispatch("KeywordModelShow", "lantern_middle");
    ASSERT_NE(Stage()._overlays[1], nullptr);
    EXPECT_TRUE(Stage()._overlays[1]->HasModel());
    // Fills the places that are still free, so that the next command finds none.
    for (auto& overlay : Stage()._overlays) {
        if (!overlay) {
            overlay = std::make_unique<DisplayObject>();
        }
    }
    Player().Dispatch("KeywordModelShow", "ember_middle");
    EXPECT_TRUE(Stage()._overlays[0]->HasModel()) << "every place taken: the first";
    EXPECT_EQ(Stage()._overlays[0]->GetAnimationIndex(), 0) << "the action names no band";

    // An action whose placement puts the foe in the second band plays that band's animation, on every model that has
    // one.
    const std::vector<EnemyEntry> kept = GameState::EnemyEntries;
    // The entries are static and outlast the test, so the copy in kept is put back at the end.
    GameState::EnemyEntries = {{0}, {3}, {92}, {16}};
    _scene->_code = 44;
    _scene->_targetSlots = {11};
    // Asserted because the loop below relies on it: outside the second band no model would be
    // expected to play animation 1.
    ASSERT_EQ(EffectPlacementHelper::BuildResult(Stage(), *_scene, "")._bandA, 1);
    int banded = 0;
    for (const std::string_view word : OverlayModelCommands::kModelKeywords) {
        for (auto& overlay : Stage()._overlays) {
            // Emptied for each word, so that its model lands in overlay 0, where the checks look.
            overlay.reset();
        }
        Player().Dispatch("KeywordModelShow", std::string(word) + "_middle");
        ASSERT_NE(Stage()._overlays[0], nullptr) << word;
        // A model with a single animation has none for the second band and is passed over. The
        // count of the others makes sure that the loop has checked something.
        if (Stage()._overlays[0]->GetAnimationCount() > 1) {
            EXPECT_EQ(Stage()._overlays[0]->GetAnimationIndex(), 1) << word;
            ++banded;
        }
    }
    EXPECT_GT(banded, 0) << "no model of the words has a second animation";
    GameState::EnemyEntries = kept;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SlotModelsTest, ABadArgumentIsReportedOnceAndShowsNothing) {
    // Beside values that are no numbers, the list has numbers just past a range: slot 100, member
    // 5 and overlay 20. Place 10 of SlotAnimD meets the same edge as the last, since 10 + 10 is
    // 20.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"SlotAnimA", "x"},         {"SlotAnimA", "100"},       {"SlotAnimB", "-1"},
        {"SlotAnimC", "20_self_x"}, {"SlotAnimC", "3_self"},    {"SlotAnimD", "10_x"},
        {"SlotAnimE", "100_self"},  {"SlotAnimEnd", "a"},       {"SlotAnimEnd", "100"},
        {"OrbitLoopA", "x_1_0"},    {"OrbitLoopB", "10_1_0_0"}, {"OrbitLoopD", "0_1_x_0_0_0_0_0"},
        {"OrbitLoopDStep", "21_1"}, {"NumberedHitA", "222"},    {"NumberedHitB", "x"},
        {"NumberedHitB", "130"},    {"EffectAnimC", "self_5"},  {"EffectAnimD", "7"},
        {"EffectAnimE", "x"},       {"EffectAnimF", "100"},     {"MemberAction", "5"},
        {"MemberActionStep", "-1"},
    };
    for (const auto& [name, argument] : cases) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        // A refused command must not leave a wait behind, which would go on polling for something
        // that was not made.
        EXPECT_TRUE(Player().Queue().Empty()) << name << ":" << argument;
    }
    _scene->_targetSlots.clear();
    _scene->_targetMarkA.clear();
    for (const std::string name :
         {"SlotAnimD", "SlotAnimF", "OrbitLoopA", "OrbitLoopB", "EffectAnimA", "EffectAnimF"}) {
        // The same argument serves the six commands; what is missing for them is the target, and
        // each has to report that once.
        RunAlone(name, "0_0_0");
        EXPECT_EQ(TakeErrorCount(), 1) << name << " without a target";
    }
    EXPECT_EQ(Stage().Slot(0), nullptr);
    // Where place 0 of SlotAnimD would have put its spark.
    EXPECT_EQ(Stage()._overlays[10], nullptr);
}

class ShippedSlotModelsTest : public StageTest {
protected:
    ShippedSlotModelsTest() { Enter(); }
};

TEST_F(ShippedSlotModelsTest, TheArtsSpellsPlansAndFoesAttacksPlayToTheirEndAndLeaveNothingBehind) {
    for (const auto& [script, frame, picture] :
         {std::tuple{76, 22, "slots_twin_spark"}, std::tuple{95, 40, "slots_falling_gate"},
          std::tuple{112, 30, "slots_timber"}, std::tuple{135, 30, "slots_bell_ringer"},
          std::tuple{152, 34, "slots_pin"}, std::tuple{171, 30, "slots_double_thrust"},
          std::tuple{239, 26, "slots_lark_song"}, std::tuple{193, 26, "slots_counter"},
          std::tuple{13, 30, "slots_tailwind"}, std::tuple{26, 34, "slots_rekindle"},
          std::tuple{32, 30, "slots_bedrock"}, std::tuple{84, 24, "slots_vigils_end"},
          std::tuple{44, 30, "slots_banish"}, std::tuple{100, 30, "slots_full_moon"}}) {
        auto scene = Action(SceneKind::AllySkill, 1, 10, script, 5);
        scene->_targetSlots = {10, 11};
        scene->_targetMarkA = {false, false};
        scene->_targetExtras = {4};
        EXPECT_TRUE(PlayShowing(scene, {{frame, picture}})) << picture;
        EXPECT_EQ(TakeErrorCount(), 0) << picture;
        // A loop does not end by itself, so one still standing in slot 40 would mean that its
        // script did not put it away.
        EXPECT_EQ(Stage().Slot(40), nullptr) << picture;
        // A copy still placed would stay on the stage while the next script plays.
        for (int figure = 0; figure < TrailImageCommands::kFigureCount; ++figure) {
            EXPECT_FALSE(Player().TrailImages().FigureAt(figure).placed) << picture << " " << figure;
        }
    }
    for (const auto& [script, frame, picture] : {std::tuple{79, 20, "slots_jab"}, std::tuple{33, 20, "slots_tendril"},
                                                 std::tuple{81, 16, "slots_venom_blade"}}) {
        auto scene = Action(SceneKind::EnemySkill, 10, 0, script, 5);
        scene->_targetSlots = {0, 1, 2};
        // The third member is missed, so one scene has both hits and a miss to show.
        scene->_targetMarkA = {false, false, true};
        EXPECT_TRUE(PlayShowing(scene, {{frame, picture}})) << picture;
        EXPECT_EQ(TakeErrorCount(), 0) << picture;
    }
    for (const auto& [plan, frame, picture] :
         {std::tuple{24, 44, "slots_leapfrog"}, std::tuple{14, 40, "slots_single_file"},
          std::tuple{22, 14, "slots_hunters_ring"}, std::tuple{48, 24, "slots_spell_chorus"},
          std::tuple{36, 26, "slots_mill_wheel"}, std::tuple{45, 30, "slots_side_by_side"}}) {
        auto scene = Action(SceneKind::Plan, 0, 10, plan, 5);
        scene->_actorSlots = {0, 1, 2};
        // The number is both script and action. The request needs it as its action too, because
        // effects choose their layers by the action number.
        scene->_code = plan;
        // One effect kind for each of the three members, in the order of the actors.
        scene->_targetExtras = {4, 5, 0};
        EXPECT_TRUE(PlayShowing(scene, {{frame, picture}})) << picture;
        EXPECT_EQ(TakeErrorCount(), 0) << picture;
        EXPECT_TRUE(std::ranges::all_of(Stage()._overlays, [](const auto& overlay) { return overlay == nullptr; }))
            << picture;
    }
}

}  // namespace
}  // namespace ember::test
