/*
 * Runs the scene script's cue commands on a staged battle and checks what they leave behind in
 * slot positions, poses, caches, queued follow-ups and the error count. A test arranges the
 * current action's targets and results, then either runs a command alone until the queue is empty
 * or dispatches it once and looks at the effect. Slots 0 to 2 are used for party members and 10
 * and 11 for enemies; by default member 0 acts on those two enemies. Effects advance only when a
 * pass also draws or updates a frame, so the tests that wait for an animation do so in the
 * callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "battle/units/battle_unit.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/sprite_2d.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/commands/after_image_commands.h"
#include "script/scene/commands/slot_display_commands.h"
#include "script/scene/scene_caches.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "sound/sound_player.h"
#include "stage_test.h"
#include "text/styles/text_style_tables.h"

namespace ember::test {
namespace {

using CueCommandsTest = CurrentActionTest;

TEST_F(CueCommandsTest, EveryCueCommandRunsToItsEndWithoutAnError) {
    // The argument "x" covers a field that is not a number, and "3" beside "3_4" covers a field
    // left out.
    const std::vector<std::pair<std::string, std::string>> commands{
        {"Jitter", "2"},       {"RepeatCue", "10_2"},   {"RepeatCue", "10_3_1"}, {"FiveCues", "4_0_2"},
        {"FiveCues", "4_0_0"}, {"TargetCues", "3"},     {"TargetCues", "x"},     {"ActorMotion", "3_4"},
        {"ActorMotion", "3"},  {"ActorMotionStop", ""}, {"Recoil", ""},          {"TargetShake", "1"},
        {"TargetShake", "12"},
    };
    for (const auto& [name, argument] : commands) {
        // RunAlone answers with the number of passes, or -1 for a command that is still waiting,
        // so a result above zero means that it ended.
        EXPECT_GT(RunAlone(name, argument), 0) << name << ":" << argument;
        EXPECT_EQ(TakeErrorCount(), 0) << name << ":" << argument;
    }
}

TEST_F(CueCommandsTest, ARecoilFollowsItsPathAwayFromTheActorsSideAndComesHome) {
    // The path is measured from the slot's base position, so an offset of zero means that the
    // figure is home.
    const engine::Vec2 home(Stage()._slotBasePositions[10]);
    std::vector<engine::Vec2> path;
    const int passes = RunAlone("Recoil", "", [&](int) { path.push_back(Stage()._slotPositions[10] - home); });
    // An enemy recoils to the left: the table's x is negated. The step runs in the pass of its start.
    ASSERT_GE(path.size(), 3U);
    EXPECT_EQ(path[0], engine::Vec2(-18, 16));
    EXPECT_EQ(path[1], engine::Vec2(-49, 30));
    EXPECT_EQ(path[2], engine::Vec2(-29, 26));
    EXPECT_EQ(Stage()._slotPositions[10], home);
    EXPECT_EQ(passes, 10) << "the tenth pass only ends it";
}

TEST_F(CueCommandsTest, AFoeStruckTwiceIsLeftStillByTheResultOfItsFirstPlace) {
    // The lists of the scene run in parallel, one entry for each place among the targets. Slot 10
    // stands at places 0 and 2 with different reactions: place 2 alone would let it shake, but the
    // Reaction2 of place 0 decides for the slot.
    _scene->_targetSlots = {10, 11, 10};
    _scene->_targetMarkA = {false, false, false};
    _scene->_targetReactions = {ReactionCode::Reaction2, ReactionCode::None, ReactionCode::None};
    const engine::Vec2 first = Stage()._slotPositions[10];
    const engine::Vec2 second = Stage()._slotPositions[11];
    float widestFirst = 0;
    float widestSecond = 0;
    // The poll counts its frames from this shared motion state, so the count is set to zero before
    // the run.
    Player().Motion()._commandFrame = 0;
    const int passes = RunAlone("HitShakeFarPoll", "6_0", [&](int) {
        // The distance is taken without its sign, because a swing to either side has to count.
        widestFirst = std::max(widestFirst, std::abs(Stage()._slotPositions[10].x - first.x));
        widestSecond = std::max(widestSecond, std::abs(Stage()._slotPositions[11].x - second.x));
    });
    EXPECT_EQ(passes, 9);
    EXPECT_EQ(widestFirst, 0.0F);
    EXPECT_EQ(widestSecond, 6.0F);
    EXPECT_EQ(Stage()._slotPositions[11], second) << "the swings cancel out";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, TwoTargetsShakeSideBySideAndTheJitterHoldsItsFirstStep) {
    // The shake swings about each target's home.
    const engine::Vec2 first(Stage()._slotBasePositions[10]);
    const engine::Vec2 second(Stage()._slotBasePositions[11]);
    Player().Queue().Clear();
    Player().QueueCommand("TargetShake", "0");
    Player().QueueCommand("TargetShake", "1");
    float widestFirst = 0;
    float widestSecond = 0;
    int passes = 0;
    // Both commands are stepped in the same pass. One after the other, or on a shared counter,
    // they would not both reach 36 and be home again within ten passes. The bound of 20 keeps a
    // command that does not end from hanging the test.
    for (; passes < 20 && !Player().Queue().Empty(); ++passes) {
        Player().Queue().RunPass([&](const std::string& n, const std::string& a) { return Player().Dispatch(n, a); });
        widestFirst = std::max(widestFirst, Stage()._slotPositions[10].x - first.x);
        widestSecond = std::max(widestSecond, Stage()._slotPositions[11].x - second.x);
    }
    EXPECT_EQ(widestFirst, 36.0F);
    EXPECT_EQ(widestSecond, 36.0F);
    EXPECT_LE(passes, 10) << "each has its own counter";
    EXPECT_EQ(Stage()._slotPositions[10], first);
    EXPECT_EQ(Stage()._slotPositions[11], second);

    // One cycle: a step left, two held passes, the pair of steps, a step left and home.
    EXPECT_EQ(RunAlone("Jitter", "1"), 7);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, HandedOverShakesLeaveOutTheFarSideOfMixedTargetsAndTheSingledOutStepAside) {
    // A member and an enemy: only the member shakes, and it ends where it began on the ninth pass.
    _scene->_targetSlots = {0, 10};
    _scene->_targetMarkA = {false, false};
    _scene->_targetHit = {true, true};
    const engine::Vec2 member = Stage()._slotPositions[0];
    const engine::Vec2 enemy = Stage()._slotPositions[10];
    // The flag stays set once the member has left its place, since the end position alone would
    // look the same if nothing had moved.
    bool memberMoved = false;
    Player().Motion()._commandFrame = 0;
    EXPECT_EQ(RunAlone("HitShakeBasicPoll", "8_0",
                       [&](int) { memberMoved = memberMoved || Stage()._slotPositions[0] != member; }),
              9);
    EXPECT_TRUE(memberMoved);
    EXPECT_EQ(Stage()._slotPositions[0], member);
    EXPECT_EQ(Stage()._slotPositions[10], enemy);

    // A singled-out member runs 80 pixels aside, turns with poses 8, 5, 10, 2 and runs back, ending on pass 21.
    _scene->_flaggedTargetsE = {1};
    const engine::Vec2 tagged = Stage()._slotPositions[1];
    std::map<int, int> poses;
    float widest = 0;
    // The step aside counts from the hit phase, so that starts at zero as well.
    Player().Motion()._hitPhase = 0;
    EXPECT_EQ(RunAlone("HitSideStepPoll", "",
                       [&](int pass) {
                           // Passes are counted from 1 and the pose follows the pass modulo 4
                           // through 8, 5, 10, 2. Pass 9 leaves 1 and gives 5; passes 12 and 20
                           // leave 0 and give 8.
                           poses[pass] = Stage()._unitStates[1];
                           widest = std::max(widest, Stage()._slotPositions[1].x - tagged.x);
                       }),
              21);
    EXPECT_EQ(widest, 80.0F);
    EXPECT_EQ(poses[9], 5);
    EXPECT_EQ(poses[12], 8);
    EXPECT_EQ(poses[20], 8);
    EXPECT_EQ(Stage()._slotPositions[1], tagged);

    // The near marks: the singled-out member steps aside, a missed one counts for the end but stands still.
    _scene->_targetSlots = {0, 1};
    _scene->_targetMarkA = {true, false};
    _scene->_targetHit = {true, true};
    _scene->_targetMarkB = {false, false};
    _scene->_targetNoEffect = {false, false};
    _scene->_targetReactions = {ReactionCode::None, ReactionCode::None};
    _scene->_targetHpBands = {0, 0};
    EXPECT_GT(RunAlone("HitMarkNear", "8_0"), 0);
    EXPECT_EQ(Stage()._slotPositions[0], member);
    EXPECT_EQ(Stage()._slotPositions[1], tagged);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, InThePairBattleARunToTheTargetAndTheRunHomeArePassedOverOnlyTogether) {
    // The two halves are kept apart so that the cases can combine them: both together, the
    // approach without the way home, the way home without the approach, and an approach with
    // another command at frame 3.
    const std::string approach = "0: SetActorPose:12 / MoveActor:target_8_80_0_30\n10: SetActorPose:24\n";
    const std::string home = "30: SetActorPose:15 / MoveActor:self_10_0_0_30\n";
    struct Case {
        std::string script;
        std::vector<int> skipped;
    };
    const std::vector<Case> cases{
        {approach + home + "42: EndScript\n", {1, 2, 3, 4, 5, 31, 30}},
        {approach + "42: EndScript\n", {}},
        {"0: SetActorPose:12\n" + home + "42: EndScript\n", {}},
        {"0: SetActorPose:12 / MoveActor:target_8_80_0_30\n3: HitFlash\n" + home + "42: EndScript\n", {}},
    };
    for (const Case& c : cases) {
        // The comparison includes the order of the columns, so 31 has to come before 30 in the
        // answer.
        const SceneScriptTable table = Table(c.script);
        EXPECT_EQ(SceneScriptPlayer::GetSkippedColumns(table, SceneScriptTable::kHeadingRows), c.skipped) << c.script;
    }
}

TEST_F(CueCommandsTest, EachActorEffectPlaysOnceAndIsPutAway) {
    struct Case {
        const char* name;
        int atLeast;
        int atMost;
    };
    // Passes worked out from the models: a 30-frame flare; the last six of 36 frames; a burst; a flare held on its
    // fifth frame for 50 passes.
    const std::vector<Case> cases{
        {"ActorKindEffect", 29, 33},
        {"CentreEffect", 5, 9},
        {"TargetBursts", 10, 60},
        {"ActorHeldEffect", 50 + 24, 50 + 30},
    };
    for (const Case& c : cases) {
        bool twoBursts = false;
        // The stage's drawing plays the effects' animations, a frame a pass.
        const int passes = RunAlone(c.name, "", [&](int) {
            Frame([&] { Stage().Draw(); });
            // Both bursts have to be there in the same pass; two that followed each other would
            // leave the flag unset.
            twoBursts = twoBursts || (Stage()._targetBursts[10] && Stage()._targetBursts[11]);
        });
        EXPECT_GE(passes, c.atLeast) << c.name;
        EXPECT_LE(passes, c.atMost) << c.name;
        // The name is a plain character pointer, so it is wrapped to compare the text and not the
        // address.
        if (std::string_view(c.name) == "TargetBursts") {
            EXPECT_TRUE(twoBursts) << "one burst on each target";
        }
        // The checks after the run cover each place where one of these effects could remain: the
        // overlay, the two target bursts and the slot.
        EXPECT_FALSE(Stage()._overlays[0]) << c.name;
        EXPECT_FALSE(Stage()._targetBursts[10] || Stage()._targetBursts[11]) << c.name;
        EXPECT_EQ(Stage().Slot(0), nullptr) << c.name;
        EXPECT_EQ(TakeErrorCount(), 0) << c.name;
    }
}

TEST_F(CueCommandsTest, ASpriteOfTheSecondSetAndABeamTowardsTheTargetPlayOnceAndArePutAway) {
    // Drawing is what moves the animation on, so without this callback the commands would not see
    // their sprites finish.
    const auto drawn = [&](int) { Frame([&] { Stage().Draw(); }); };
    EXPECT_GT(RunAlone("AnimationShow", "68_0_target", drawn), 1);
    EXPECT_FALSE(TextStyleTables::ModelCacheB[68]);

    float rotation = 0;
    EXPECT_GT(RunAlone("BeamShow", "20_0_x",
                       [&](int pass) {
                           // The rotation is read in the first pass, while the sprite is there; at
                           // the end the cache entry is empty and there would be no model to ask.
                           if (pass == 1 && TextStyleTables::ModelCacheB[20]) {
                               rotation = TextStyleTables::ModelCacheB[20]->Model().GetRotation();
                           }
                           drawn(pass);
                       }),
              1);
    EXPECT_FALSE(TextStyleTables::ModelCacheB[20]);
    // From the member on the right towards the enemy on the left and a little up or down: a small turn.
    const engine::Vec2 line = Stage()._slotPositions[10] - Stage()._slotPositions[0];
    // The enemy lies to the left, so line.x is negative, and turning its sign measures the angle
    // from the leftward direction. A line of (-400, 40) gives about 5.7 degrees, where the
    // unchanged x would give about 174. The factor turns radians into degrees.
    EXPECT_NEAR(rotation, std::atan2(line.y, -line.x) * 180 / 3.1415927F, 8.0F);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, AMemberWhoDodgedLeavesAFlickeringAfterImageForEightFrames) {
    _scene->_targetSlots = {0, 1};
    _scene->_targetMarkA = {false, false};
    // Reaction4 marks the member at place 0 as having dodged, and None at place 1 gives the case
    // that leaves no image.
    _scene->_targetReactions = {ReactionCode::Reaction4, ReactionCode::None};
    const engine::Vec2 place = Stage()._slotPositions[0];
    std::vector<bool> shown;
    // The image is there in eight passes, and the ninth finds it gone and ends the command.
    EXPECT_EQ(RunAlone("AfterImage", "0",
                       [&](int) {
                           const CharacterSprite* image = Player().AfterImages().AfterImage(0);
                           shown.push_back(image != nullptr);
                           if (image != nullptr) {
                               EXPECT_TRUE(image->_poseOverride && image->_pose == 8) << "it holds the dodge's pose";
                           }
                       }),
              9);
    EXPECT_EQ(std::ranges::count(shown, true), 8);
    EXPECT_FALSE(Player().AfterImages().IsRunning());
    EXPECT_EQ(Stage()._slotPositions[0], place) << "only the after-image moves";

    // A member who did not dodge leaves none; every dodging target of the action at once.
    EXPECT_EQ(RunAlone("AfterImage", "1"), 1);
    // This form is given a frame with the player's update in each pass, and takes the same nine
    // passes as the single one.
    EXPECT_EQ(RunAlone("AfterImageAll", "", [&](int) { Frame([&] { Player().Update(); }); }), 9);
    EXPECT_FALSE(Player().AfterImages().IsRunning());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, ATaggedMemberSwaysEightyPixelsAsideAndBackAndAnUntaggedOneOnlyWaits) {
    _scene->_targetSlots = {1, 2};
    _scene->_targetMarkA = {false, false};
    _scene->_flaggedTargetsE = {1};
    const auto base = static_cast<float>(Stage()._slotBasePositions[1].x);
    // The sway is measured from the base position, so the member is put there first and the
    // offsets start from zero.
    Stage()._slotPositions[1].x = base;
    std::vector<float> offsets;
    std::vector<int> poses;
    // Twenty passes move the member and the last one finishes, which gives 21 entries in each
    // list.
    EXPECT_EQ(RunAlone("TaggedSway", "1",
                       [&](int) {
                           offsets.push_back(Stage()._slotPositions[1].x - base);
                           poses.push_back(Stage()._unitStates[1]);
                       }),
              21);
    ASSERT_EQ(offsets.size(), 21U);
    for (int k = 1; k <= 20; ++k) {
        // The way out takes 8 passes of 10 pixels, the stop lasts through pass 12, and the way
        // back takes 8 more. Pass 15, for example, gives 80 - 30 = 50, and pass 20 gives 0.
        const float expected = k <= 8 ? 10.0F * static_cast<float>(k) : k <= 12 ? 80.0F : 80.0F - 10.0F * (k - 12);
        EXPECT_EQ(offsets[static_cast<std::size_t>(k - 1)], expected) << k;
        constexpr std::array kPoseByFrame{8, 5, 10, 2};
        // The pose turns with the pass, so pass 5 leaves 1 and expects pose 5.
        EXPECT_EQ(poses[static_cast<std::size_t>(k - 1)], kPoseByFrame[static_cast<std::size_t>(k % 4)]) << k;
    }
    EXPECT_EQ(offsets.back(), 0.0F) << "the last pass puts it back on its base";

    // A member who is not tagged keeps its place and its pose, and the sway waits until the script ends.
    const engine::Vec2 untagged = Stage()._slotPositions[2];
    const int pose = Stage()._unitStates[2];
    // The answer -1 stands for a command that had not ended, which is the expected result here and
    // not a failure.
    EXPECT_EQ(RunAlone("TaggedSway", "2"), -1);
    EXPECT_EQ(Stage()._slotPositions[2], untagged);
    EXPECT_EQ(Stage()._unitStates[2], pose);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, ASlotShakeSwingsToAndFroAndEndsWhereItStarted) {
    const engine::Vec2 home = Stage()._slotPositions[11];
    std::vector<engine::Vec2> path;
    // The fields are the side, the place on it, the number of passes and the x and y of the swing.
    // Place 1 of the targets is slot 11, which is out by (3, -2) on odd passes and home on even
    // ones; an even count therefore ends at home.
    EXPECT_EQ(RunAlone("SlotShake", "target_1_4_3_-2", [&](int) { path.push_back(Stage()._slotPositions[11] - home); }),
              4);
    EXPECT_EQ(path, (std::vector<engine::Vec2>{{3, -2}, {0, 0}, {3, -2}, {0, 0}}));
    EXPECT_EQ(Stage()._slotPositions[11], home);
    // The actor by its own word; a place beyond the list, or too few fields, shake nothing.
    EXPECT_EQ(RunAlone("SlotShake", "self_0_2_5_0"), 2);
    // With two targets and one actor, target place 2 and actor place 1 lie just past their lists,
    // and the third argument lacks its y. Each ends in its first pass without an error.
    for (const std::string argument : {"target_2_4_3_0", "self_1_4_3_0", "target_0_4_3"}) {
        EXPECT_EQ(RunAlone("SlotShake", argument), 1) << argument;
    }
    EXPECT_EQ(Stage()._slotPositions[11], home);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, AStatusLiftsTheFirstShieldAndAnUntouchedFoesOwnTwoScriptsShakeNobody) {
    // An enemy's action on two members: the first one, in status 1, is no longer shielded.
    _scene = Action(SceneKind::EnemySkill, 10, 0, 0, 5);
    _scene->_targetSlots = {0, 1};
    _scene->_targetHit = {true, true};
    _scene->_targetNoEffect = {true, true};
    _scene->_targetStatusCodes = {StatusCode::Status1, StatusCode::None};
    // The stage is handed a plain pointer, so it has to be told of the new scene as soon as the
    // fixture's own pointer has been given another one.
    Stage().SetCurrent(_scene.get());
    // Both members start from the same pose, so the struck pose afterwards shows which of them the
    // shake reached.
    Stage()._unitStates[0] = stage_poses::kReady;
    Stage()._unitStates[1] = stage_poses::kReady;
    EXPECT_GT(RunAlone("HitShakeCounter", "8_0"), 0);
    EXPECT_FALSE(_scene->_targetNoEffect[0]);
    EXPECT_TRUE(_scene->_targetNoEffect[1]);
    EXPECT_EQ(Stage()._unitStates[0], stage_poses::kStruck);
    EXPECT_EQ(Stage()._unitStates[1], stage_poses::kReady) << "still shielded";

    // Scripts 50 and 68 of an enemy queue no shake when nothing came of them for any target.
    _scene->_targetNoEffect = {false, false};
    _scene->_targetMarkB = {true, true};
    for (const int code : {50, 68}) {
        // A result of 1 means that the command ended at once with nothing queued behind it, while
        // a queued shake keeps the queue busy for longer.
        _scene->_code = code;
        EXPECT_EQ(RunAlone("HitShake", "8_0"), 1) << code;
    }
    _scene->_targetMarkB = {true, false};
    EXPECT_GT(RunAlone("HitShake", "8_0"), 1) << "one target was touched";
    _scene->_targetMarkB = {true, true};
    _scene->_code = 51;
    // Here -1 is the sign that a shake was queued: it is still waiting when the run gives up, as
    // no target was touched.
    EXPECT_EQ(RunAlone("HitShake", "8_0"), -1) << "another of the enemy's actions queues its shake all the same";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, ADisplayModeReachesAMarkedTargetOnlyWhenForced) {
    EXPECT_EQ(SlotDisplayCommands::ModeFromKeyword("mirrored"), 1);
    EXPECT_EQ(SlotDisplayCommands::ModeFromKeyword("upsidedown"), 2);
    EXPECT_EQ(SlotDisplayCommands::ModeFromKeyword("turned"), 4);
    // Keywords are matched with their case, and an unknown one falls back to 0, the same mode as
    // the figure as drawn.
    EXPECT_EQ(SlotDisplayCommands::ModeFromKeyword("Mirrored"), 0);
    _scene->_targetMarkA = {false, true};
    RunAlone("SetSlotDisplayMode", "target_0_turned");
    RunAlone("SetSlotDisplayMode", "target_1_mirrored");
    // The enemy models are indexed from the first enemy slot, so entry 0 belongs to slot 10. An
    // enemy keeps its mode in the model's user value, a member in the mirror mode of its sprite
    // renderer.
    EXPECT_EQ(Stage()._slotModels[0]->GetUserValue(), 4);
    EXPECT_EQ(Stage()._slotModels[1]->GetUserValue(), 0) << "a missed target keeps its mode";
    RunAlone("SetSlotDisplayMode", "target_1_mirrored_force");
    EXPECT_EQ(Stage()._slotModels[1]->GetUserValue(), 1);
    RunAlone("SetSlotDisplayMode", "self_0_upsidedown");
    EXPECT_EQ(Stage()._characterSprites[0]->_renderer->_mirrorMode, 2);
    RunAlone("SetSlotDisplayMode", "self_0_asdrawn");
    EXPECT_EQ(Stage()._characterSprites[0]->_renderer->_mirrorMode, 0);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, AnEnemyShowsItsShadowOnlyAsDrawnUnlessTheModeKeepsIt) {
    // The steps build on each other, since each expected alpha depends on what the command before
    // has left. With the keep word the mode still changes, but the alpha stays at 0 the first time
    // and at 1 the second.
    const Sprite2D* shadow = Stage()._slotModels[0]->GetOverlay();
    ASSERT_NE(shadow, nullptr);
    RunAlone("SetSlotDisplayMode", "target_0_turned");
    EXPECT_FLOAT_EQ(shadow->GetAlpha(), 0.0F) << "a turned figure casts no shadow";
    RunAlone("SetSlotDisplayMode", "target_0_asdrawn_keepalpha");
    EXPECT_EQ(Stage()._slotModels[0]->GetUserValue(), 0);
    EXPECT_FLOAT_EQ(shadow->GetAlpha(), 0.0F) << "kept as it was";
    RunAlone("SetSlotDisplayMode", "target_0_asdrawn");
    EXPECT_FLOAT_EQ(shadow->GetAlpha(), 1.0F);
    RunAlone("SetSlotDisplayMode", "target_0_mirrored_keepalpha");
    EXPECT_EQ(Stage()._slotModels[0]->GetUserValue(), 1);
    EXPECT_FLOAT_EQ(shadow->GetAlpha(), 1.0F);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, AWaitedObjectIsPutAwayOnlyOnceItsAnimationHasPlayed) {
    std::unique_ptr<DisplayObject> missing;
    EXPECT_TRUE(ReleaseWhenPlayed(missing)) << "a place that another command emptied ends the wait";
    auto modelless = std::make_unique<DisplayObject>();
    // The object is released as well as reported as finished, so the caller's pointer is null
    // afterwards.
    EXPECT_TRUE(ReleaseWhenPlayed(modelless)) << "so does an object whose model could not be loaded";
    EXPECT_EQ(modelless, nullptr);

    // This is a reference to the cache's own pointer, so the release inside the loop can be seen
    // through it.
    auto& entry = TextStyleTables::ModelCacheA[0];
    // A looping animation would not come to an end, and the wait below would run into its limit of
    // 600 frames.
    GetCachedAnimation(0).SetLoop(false);
    GetCachedAnimation(0).PlayAnimation(0);
    ASSERT_TRUE(entry && entry->HasModel());
    int frames = 0;
    while (!ReleaseWhenPlayed(entry)) {
        ASSERT_NE(entry, nullptr) << "kept while it plays";
        entry->Update();
        ASSERT_LT(++frames, 600);
    }
    EXPECT_GT(frames, 1);
    EXPECT_EQ(entry, nullptr);

    // A cache entry is made once; a cache other than the three makes nothing.
    EnsureCachedAnimation(2, 3);
    DisplayObject* made = TextStyleTables::ModelCacheC[3].get();
    ASSERT_NE(made, nullptr);
    EnsureCachedAnimation(2, 3);
    // The same address after a second call shows that the entry was left alone; a new object would
    // also have lost the state of the old one.
    EXPECT_EQ(TextStyleTables::ModelCacheC[3].get(), made);
    EnsureCachedAnimation(3, 3);
    EnsureCachedAnimation(0, 1);
    EnsureCachedAnimation(1, 2);
    EXPECT_TRUE(TextStyleTables::ModelCacheA[1] && TextStyleTables::ModelCacheB[2]);
    // The empty middle entry checks that a gap does not stop the release, and the last entry gets
    // a model so that both kinds of object are covered.
    std::array<std::unique_ptr<DisplayObject>, 3> objects{std::make_unique<DisplayObject>(), nullptr,
                                                          std::make_unique<DisplayObject>()};
    objects[2]->CreateModel(SceneModelPath(TextStyleTables::ModelNameC(0)), true);
    ReleaseDisplayObjects(objects);
    EXPECT_TRUE(std::ranges::all_of(objects, [](const auto& object) { return object == nullptr; }));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, AFrozenEffectHoldsItsFrameUntilItIsLetGo) {
    auto& entry = TextStyleTables::ModelCacheA[0];
    GetCachedAnimation(0).PlayAnimation(0);
    ASSERT_TRUE(entry && entry->HasModel());
    // Without a hold it stays frozen and nothing waits.
    RunAlone("EffectFreezeSettings", "2");
    EXPECT_EQ(RunAlone("EffectFreeze", "0"), 1);
    EXPECT_TRUE(entry->IsPaused());
    // A release waits for a pending wait on the large effects.
    Player().Queue().Clear();
    Player().QueueCommand("LargeEffectWait", "0");
    // The handler is called directly, so the wait queued above stays pending and is not run. The
    // release sees it and leaves the entry alone; once the queue is cleared, the same call puts it
    // away.
    Player().Dispatch("EffectRelease", "0");
    EXPECT_NE(entry, nullptr);
    Player().Queue().Clear();
    Player().Dispatch("EffectRelease", "0");
    EXPECT_EQ(entry, nullptr);

    // With a hold of three it is let go on the third pass, the first being the freeze's own.
    GetCachedAnimation(0).PlayAnimation(0);
    // The second field is the hold, counted in passes with the freeze's own included. The entry is
    // therefore present after passes 1 and 2 and gone after pass 3.
    RunAlone("EffectFreezeSettings", "1_3");
    std::vector<bool> held;
    EXPECT_EQ(RunAlone("EffectFreeze", "0", [&](int) { held.push_back(entry != nullptr); }), 3);
    EXPECT_EQ(held, (std::vector<bool>{true, true, false}));
    // Entries are counted from 0, so 121 is the first number beyond the set. It is reported as an
    // error and not used as an index.
    RunAlone("EffectFreeze", "121");
    EXPECT_EQ(TakeErrorCount(), 1) << "the first set has 121 effects";
}

TEST_F(CueCommandsTest, ALargeEffectStaysOnItsPlaceWhilePlayingAndIsPutAwayAtItsEnd) {
    auto& entry = TextStyleTables::ModelCacheA[5];
    int passes = 0;
    std::vector<engine::Vec2> points;
    passes = RunAlone("LargeEffectShow", "5_0_centre", [&](int) {
        // The entry is checked in each pass, because the command empties it in the end and there
        // is no position to read then.
        if (entry) {
            points.push_back(entry->GetScreenPosition());
        }
        // The player's update moves the effect on; without it the run would wait for an end that
        // does not come.
        Frame([&] { Player().Update(); });
    });
    EXPECT_GT(passes, 2);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), engine::Vec2(480, 270));
    EXPECT_EQ(entry, nullptr) << "the effect is put away at its end";

    // The chained form hands the still showing effect to a held frame two frames before its end.
    RunAlone("EffectFreezeSettings", "0");
    EXPECT_GT(RunAlone("LargeEffectShowChained", "5_0_target", [&](int) { Frame([&] { Player().Update(); }); }), 2);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsVisible());
    EXPECT_TRUE(entry->IsPaused());
    EXPECT_FALSE(entry->IsAnimationDone());
    Player().Dispatch("EffectRelease", "5");
    EXPECT_EQ(entry, nullptr);

    // The two actions that trade effects 3 and 4.
    _scene->_code = 80;
    Player().Queue().Clear();
    Player().Dispatch("LargeEffectShowAtSlot", "3_0_self");
    ASSERT_EQ(Player().Queue().Pending().size(), 1U);
    EXPECT_EQ(Player().Queue().Pending()[0].argument, "4_self");
    EXPECT_NE(TextStyleTables::ModelCacheA[4], nullptr);
    Player().Dispatch("LargeEffectHide", "4");
    // Hiding keeps the object in the cache, unlike a release, so the pointer can still be followed
    // here.
    EXPECT_FALSE(TextStyleTables::ModelCacheA[4]->IsVisible());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, ASoundIsStoppedByItsNumberAndTheActionsOwnSoundsKeepSilentWhileMuted) {
    // The name is built from category and number in the way the commands are expected to build it,
    // so a command that used another category would show up as not started.
    const auto started = [](int category, int number) {
        return AudioManager::WasSeStarted(SoundNames::SeFullName(AudioManager::MakeSoundName(category, number)));
    };
    // The test shares ownership of the player, so it can still be asked whether it plays after the
    // stop.
    const std::shared_ptr<SoundPlayer> hit = AudioManager::PlaySe(AudioManager::MakeSoundName(0, 5));
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(Player().Dispatch("SeStop", "5"));
    EXPECT_FALSE(hit->IsPlaying()) << "the stop finds the sound by its full name";

    // The switch is static and outlives a single command, so it has to be put back below. The
    // checks in between are of the kind that lets the test go on after a failure, so the reset is
    // still reached.
    GameState::MuteActionSounds = true;
    for (const auto& [name, argument, category, number] : {std::tuple{"SePlayB", "7", 1, 7},
                                                           {"SePlayC", "8", 2, 8},
                                                           {"PlayActionSe", "9", 0, 9},
                                                           {"SePlayAtUnit", "11_self", 0, 11},
                                                           {"HitSound", "13_0", 0, 13}}) {
        // A muted command still reports that it has finished; otherwise it would stay in the queue
        // and hold up the script.
        EXPECT_TRUE(Player().Dispatch(name, argument)) << name;
        EXPECT_FALSE(started(category, number)) << name;
    }
    // A muted cue at the target does nothing, even where there is no target to look up.
    _scene->_targetSlots.clear();
    EXPECT_TRUE(Player().Dispatch("SePlayAtUnit", "11_target"));
    EXPECT_EQ(TakeErrorCount(), 0);
    GameState::MuteActionSounds = false;
    EXPECT_TRUE(Player().Dispatch("SePlayB", "7"));
    // This sound was not started under the same name while muted, so the check also shows that the
    // earlier silence came from the switch and not from a wrong name.
    EXPECT_TRUE(started(1, 7));
}

TEST_F(CueCommandsTest, TheSoundAtTheTargetListensToTheChosenTargetsMark) {
    // Two targets and no target chosen: the last one decides; a chosen number, counted from 1, overrides it.
    _scene->_targetMarkA = {false, true};
    // The answer is the number of commands that one dispatch queues: one when the sound is to be
    // played and none when the deciding target is marked.
    const auto queued = [&] {
        Player().Queue().Clear();
        Player().Dispatch("SePlayAtTarget", "5");
        return Player().Queue().Pending().size();
    };
    EXPECT_EQ(queued(), 0U);
    Player().Motion()._hitTargetNumber = 1;
    EXPECT_EQ(queued(), 1U);
    Player().Motion()._hitTargetNumber = 2;
    EXPECT_EQ(queued(), 0U);
    // A foe struck again at place 2 carries the mark of its first place.
    _scene->_targetSlots = {11, 10, 11};
    _scene->_targetMarkA = {true, false, false};
    // Number 3 is place 2, which holds slot 11. That slot first stands at place 0, whose mark is
    // set, so the clear mark of place 2 itself does not count. Number 2 is slot 10, with a clear
    // mark of its own.
    Player().Motion()._hitTargetNumber = 3;
    EXPECT_EQ(queued(), 0U);
    Player().Motion()._hitTargetNumber = 2;
    EXPECT_EQ(queued(), 1U);
    Player().Motion()._hitTargetNumber = 0;
}

TEST_F(CueCommandsTest, ALargeEffectBySideStandsOnTheSlotOfAMemberAndByRequestOnAnEnemy) {
    const std::vector<std::pair<std::vector<int>, std::string>> cases{
        {{10, 11}, "LargeEffectShow"},
        {{2}, "LargeEffectShowAtSlot"},
    };
    // The command only chooses between two others and passes its argument on unchanged, so the
    // name and argument of the queued entry are the whole result.
    for (const auto& [targets, expected] : cases) {
        _scene->_targetSlots = targets;
        Player().Queue().Clear();
        EXPECT_TRUE(Player().Dispatch("LargeEffectBySide", "5_0_target"));
        ASSERT_EQ(Player().Queue().Pending().size(), 1U);
        EXPECT_EQ(Player().Queue().Pending()[0].name, expected);
        EXPECT_EQ(Player().Queue().Pending()[0].argument, "5_0_target");
    }
    _scene->_targetSlots.clear();
    Player().Queue().Clear();
    Player().QueueCommand("LargeEffectBySide", "5_0_target");
    // A pass is used here because the check is also that the command leaves the queue after its
    // error. A direct call would not show whether the script could go on.
    Player().Queue().RunPass([&](const std::string& n, const std::string& a) { return Player().Dispatch(n, a); });
    EXPECT_EQ(TakeErrorCount(), 1) << "an action without a target is reported";
    EXPECT_TRUE(Player().Queue().Empty());
}

TEST_F(CueCommandsTest, AnEffectOnTheTargetTakesTheNudgeAndSizeThatItsActionOrItsOwnNumberAsksFor) {
    struct Case {
        int action;
        int effect;
        engine::Vec2 nudge;
        float size;
    };
    // The nudge of effect 24 depends on the size of the target's model, so it is read from the
    // stage and not written into the table.
    const float halfWidth = static_cast<float>(Stage().GetSlotDimension(10, 2, false));
    // A row holds the action, the effect, the expected shift in pixels and the scale. Action 54
    // shifts effect 2 by (15, -35), but 124 keeps a shift of its own and 92 gets (15, -25). Under
    // action 234 only effect 85 of the three is halved.
    const std::vector<Case> cases{
        {1, 2, {0, 0}, 1},     {54, 2, {15, -35}, 1},      {139, 2, {-55, 41}, 1}, {1, 18, {10, 0}, 1},
        {54, 124, {10, 0}, 1}, {54, 92, {15, -25}, 1},     {1, 96, {-8, 0}, 1.5F}, {1, 125, {10, -10}, 1},
        {1, 74, {-4, 4}, 1},   {1, 24, {halfWidth, 0}, 1}, {142, 74, {-4, 4}, 1},  {142, 88, {8, -6}, 1},
        {142, 89, {0, 0}, 1},  {234, 85, {0, 0}, 0.5F},    {234, 86, {0, 0}, 1},   {234, 84, {0, 0}, 1},
    };
    const auto shown = [&](int action, int effect) {
        _scene->_code = action;
        Player().Queue().Clear();
        Player().Dispatch("EffectShow", std::to_string(effect) + "_0_target");
        const auto& entry = TextStyleTables::ModelCacheC[static_cast<std::size_t>(effect)];
        EXPECT_NE(entry, nullptr) << effect;
        // A missing entry is reported above and then answered with a point at zero and no size, so
        // the other rows can still be checked.
        return entry ? std::pair{entry->GetScreenPosition(), entry->GetScale().x} : std::pair{engine::Vec2{}, 0.0F};
    };
    // An enemy target and an action of the party: the request's point is the same for every effect.
    const engine::Vec2 plain = shown(1, 2).first;
    for (const Case& c : cases) {
        const auto [point, size] = shown(c.action, c.effect);
        EXPECT_EQ(point - plain, c.nudge) << c.action << " " << c.effect;
        EXPECT_EQ(size, c.size) << c.action << " " << c.effect;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, AnEffectOnAMemberActorStandsByItsActionAndSomeTurnTowardsTheParty) {
    const auto shown = [&](int action, int script) {
        _scene->_code = action;
        // Action 194 needs the script number as well: 56 shifts the effect by (-15, 10), while 55
        // leaves it in its plain place.
        _scene->_scriptNumber = script;
        Player().Queue().Clear();
        Player().Dispatch("EffectShow", "10_0_self");
        return TextStyleTables::ModelCacheC[10]->GetScreenPosition();
    };
    const engine::Vec2 plain = shown(1, 0);
    EXPECT_EQ(shown(206, 0) - plain, engine::Vec2(0, -25));
    EXPECT_EQ(shown(149, 0) - plain, engine::Vec2(0, -20));
    EXPECT_EQ(shown(194, 56) - plain, engine::Vec2(-15, 10));
    EXPECT_EQ(shown(194, 55) - plain, engine::Vec2(0, 0));
    EXPECT_EQ(shown(156, 0), plain) << "a turned effect keeps its place";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, AnEffectOnAnEnemyActorFollowsTheActionUnlessItIsTheRaisedOne) {
    _scene->_actorSlots = {10};
    // Each call sets its own action and returns the point by value. C++ does not fix which operand
    // of the subtractions below is evaluated first, and here it makes no difference.
    const auto shown = [&](int action, int effect) {
        _scene->_code = action;
        Player().Queue().Clear();
        Player().Dispatch("EffectShow", std::to_string(effect) + "_0_self");
        return TextStyleTables::ModelCacheC[static_cast<std::size_t>(effect)]->GetScreenPosition();
    };
    EXPECT_EQ(shown(206, 10) - shown(1, 10), engine::Vec2(0, -25));
    EXPECT_EQ(shown(149, 10) - shown(1, 10), engine::Vec2(0, -20));
    EXPECT_EQ(shown(1, 42) - shown(1, 10), engine::Vec2(0, -20)) << "effect 42 sits higher";
    // Both calls show effect 42, so the (0, -25) that action 206 gives effect 10 would appear as a
    // difference if it were added here too.
    EXPECT_EQ(shown(206, 42), shown(1, 42)) << "and skips the action's own placing";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, AnEffectOnTheTargetOfAnActionWithoutTargetsStandsAtTheOriginAndIsStillPlaced) {
    _scene->_targetSlots.clear();
    const auto shown = [&](int action, const std::string& argument) {
        _scene->_code = action;
        Player().Queue().Clear();
        Player().Dispatch("EffectShow", argument);
        return TextStyleTables::ModelCacheC[2]->GetScreenPosition();
    };
    // Without a target the point falls back to (0, 0) and no error is counted, so the shift of
    // action 54 and the offsets 30 and 40 can be read off directly as positions.
    EXPECT_EQ(shown(1, "2_0_target"), engine::Vec2(0, 0));
    EXPECT_EQ(shown(54, "2_0_target"), engine::Vec2(15, -35));
    EXPECT_EQ(shown(1, "2_0_target_30_40"), engine::Vec2(30, 40));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, TwoStartsOfOneEffectShareItsObjectAndTheFirstWaitToSeeItsEndPutsItAwayForBoth) {
    // The reference follows the cache entry itself, so it shows the object being put away as well
    // as being shown.
    auto& entry = TextStyleTables::ModelCacheC[2];
    Player().Queue().Clear();
    Player().Dispatch("EffectShowTagged", "2_0_centre_30_40");
    ASSERT_TRUE(entry && entry->HasModel());
    EXPECT_EQ(entry->GetScreenPosition(), engine::Vec2(480, 270)) << "the centre takes no offsets";
    ASSERT_EQ(Player().Queue().Pending().size(), 1U);
    EXPECT_EQ(Player().Queue().Pending()[0].name, "EffectWaitTagged");
    // The wait gets the whole argument of the start, although only its number is needed to find
    // the effect.
    EXPECT_EQ(Player().Queue().Pending()[0].argument, "2_0_centre_30_40");

    // A second start while it plays moves the same object and plays it from its start again.
    const DisplayObject* shown = entry.get();
    const int start = entry->GetFrame();
    // Two updates bring the animation past its first frame; otherwise the return to the start
    // frame below would prove nothing.
    entry->Update();
    entry->Update();
    ASSERT_GT(entry->GetFrame(), start);
    Player().Dispatch("EffectShow", "2_0_self");
    EXPECT_EQ(entry.get(), shown);
    EXPECT_EQ(entry->GetFrame(), start);
    EXPECT_NE(entry->GetScreenPosition(), engine::Vec2(480, 270));

    // Hidden, it stays cached until a later start shows it again.
    Player().Dispatch("EffectHide", "2");
    // The address is compared, and not only checked for null, to show that hiding has not replaced
    // the object.
    ASSERT_EQ(entry.get(), shown);
    EXPECT_FALSE(entry->IsVisible());
    Player().Dispatch("EffectShow", "2_0_self");
    EXPECT_TRUE(entry->IsVisible());

    // Either wait holds while it plays and then puts it away; the other then finds nothing and ends at once.
    Player().Queue().Clear();
    EXPECT_FALSE(Player().Dispatch("EffectWait", "2_0_self"));
    int frames = 0;
    // The tagged wait is asked in place of the plain one, and with another place word, which shows
    // that the two look at the same entry.
    while (!Player().Dispatch("EffectWaitTagged", "2_0_centre")) {
        entry->Update();
        ASSERT_LT(++frames, 600);
    }
    EXPECT_EQ(entry, nullptr);
    // An entry that is already empty counts as finished. If it did not, the second of two waits on
    // one effect would hold the script for good.
    EXPECT_TRUE(Player().Dispatch("EffectWait", "2_0_self"));
    EXPECT_TRUE(Player().Dispatch("EffectHide", "2")) << "nothing to hide";
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
namespace ember::test {
namespace {

TEST_F(CueCommandsTest, EveryStartOfTheCommandFamiliesRunsToItsEndWithoutAScriptError) {
    // A member hits two enemies; each command runs alone, drawn frame by frame, until the queue is empty. The shakes
    // of members alone wait for a member among the targets, and are left out.
    const std::vector<std::pair<std::string, std::string>> commands{
        {"RaiseSprites", ""},
        {"ResetSprites", ""},
        {"SetTargetOrder", "front"},
        {"ResetTargetOrder", ""},
        {"RaiseActor", ""},
        {"ResetActorOrder", ""},
        {"PoseSequence", ""},
        {"AlternatePose", ""},
        {"SetActorPose", "24"},
        {"SetActorPoseBySide", "45"},
        {"SetNearTargetsPose", "18"},
        {"SetStandingTargetsPose", "18"},
        {"StepOutSequence", ""},
        {"LargeEffectBySide", "5_0_target"},
        {"PlayActionSe", "10"},
        {"MoveActor", "target_8_80_0_30"},
        {"MoveActorEaseOut", "target_8_80_0_0"},
        {"MoveActorBackEaseIn", "self_8_0_0_0"},
        {"HopActorInPlace", "self_6_0_0_20"},
        {"EffectShow", "2_0_target_0_-50"},
        {"EffectShowTagged", "2_0_self"},
        {"EffectShowBehind", "0_1_target"},
        {"EffectShowFront", "1_0_centre"},
        {"EffectShowAnchored", "2_0_target"},
        {"EffectHide", "2"},
        {"LargeEffectShow", "5_0_target_4_-4"},
        {"LargeEffectShowAtSlot", "5_0_self"},
        {"LargeEffectHide", "5"},
        {"AnimationShow", "68_0_centre"},
        {"SetupScene", "68_0_target_noframe_sized"},
        {"MarkerSpriteA", "0"},
        {"LeapActorToPlace", "target_8_0_0_20"},
        {"TossTarget", ""},
        {"RestoreTossedTarget", ""},
        {"BeamShow", "20_0_x"},
        {"AnimationFollow", "68"},
        {"SePlayB", "3"},
        {"SePlayC", "4"},
        {"SeFadeStop", "10_200"},
        {"SePlayAtUnit", "10_self_target_20"},
        {"SePlayAtTarget", "10"},
        {"SeStop", "10"},
        {"PlaySoundPair", "1"},
        {"FadeIn", "96"},
        {"FadeOut", "96_white"},
        {"FadeTo", "56_36_16_112_20"},
        {"FadeClear", "20"},
        {"ExtraFadeTo", "0_0_0_80_10_2"},
        {"ExtraFadeClear", "10_2"},
        {"Fade2In", "80_10_1"},
        {"Fade2Out", "80_10_0"},
        {"HitFlash", ""},
        {"WaitFrames", "3"},
        {"HitShakeFar", "10_0"},
        {"HitShakeAll", "8_0_knockback_20"},
        {"HitKnockDirection", "upleft"},
        {"HitMarkNear", "8_0"},
        {"HitReaction", "6_0_1"},
        {"HitReactionOrLeap", "6_0_1"},
        {"HitSound", "10_0"},
        {"HitSoundAtTarget", "10_0"},
        {"PlainHitFlash", "10"},
        {"TaggedTargetsLeap", ""},
        {"SideReaction", "flinch_8"},
        {"SideReactionMarked", "2_12"},
        {"ReactIfEnemyTarget", "flinch_8"},
        {"TargetMotions", "flinch_4"},
        {"TargetMotionsStop", ""},
        {"TargetModelMotion", "flinch_3_1"},
        {"ActorPaletteCycle", "3_10"},
        {"TargetPaletteCycle", "6_8"},
        {"LinkedPaletteCycle", "6_8"},
        {"TargetGreyFlash", "8"},
        {"TargetCycleThenRestore", "2_12"},
        {"ActorCycleThenRestore", "4_12"},
        {"DarkenTarget", "6"},
        {"FocusSpriteShow", ""},
        {"FocusSpriteBlink", ""},
        {"ReleaseFocusSprite", ""},
        {"FlashPulse", "9"},
        {"SlotShake", "target_1_4_3_0"},
        {"SetSlotDisplayMode", "target_0_mirrored_force"},
        {"TargetDisplayMode", ""},
        {"EffectFreezeSettings", "2_3"},
        {"ClearOrderedRegistrations", ""},
        {"AfterImageAll", ""},
        {"AfterImage", "0"},
        {"ActorSwing", "plain"},
        {"ActorSwingFront", "plain"},
        {"ActorSwingAlt", "right"},
    };
    // The rows share one stage, and what a command leaves there is still present for the next.
    // That is why RaiseSprites comes before ResetSprites and TossTarget before
    // RestoreTossedTarget.
    for (const auto& [name, argument] : commands) {
        // The stage is drawn in each pass so that animations can end; the result must be above
        // zero, since -1 would mean that the command was still waiting.
        EXPECT_GT(RunAlone(name, argument, [&](int) { Frame([&] { Stage().Draw(); }); }), 0) << name << ":" << argument;
        EXPECT_EQ(TakeErrorCount(), 0) << name << ":" << argument;
    }
}

TEST_F(CueCommandsTest, TheFirstTargetIsMirroredUnlessItIsAnEnemyThatTheGameKnowsNothingOf) {
    // The return type is written out because the branches return both a literal and a string. An
    // unfinished command is told apart from one that finished without queuing anything.
    const auto queued = [&]() -> std::string {
        Player().Queue().Clear();
        if (!Player().Dispatch("TargetDisplayMode", "")) {
            return "waiting";
        }
        return Player().Queue().Pending().empty() ? "" : Player().Queue().Pending()[0].argument;
    };
    ASSERT_NE(Stage().Unit(10), nullptr);
    EXPECT_EQ(queued(), "target_0_mirrored_keepalpha") << "an enemy with its record";
    _scene->_targetSlots = {1};
    EXPECT_EQ(queued(), "target_0_mirrored_keepalpha") << "a member";
    _scene->_targetSlots = {10};
    // The exchange empties the stage's entry while the local pointer keeps the unit alive, so that
    // the same unit can be put back after the check.
    const std::shared_ptr<BattleUnit> unit = std::exchange(Stage()._partyUnits[10], nullptr);
    EXPECT_EQ(queued(), "target_0_asdrawn_keepalpha") << "an enemy without a record";
    Stage()._partyUnits[10] = unit;
    _scene->_targetSlots.clear();
    EXPECT_EQ(queued(), "waiting") << "without a target it waits, and stays until the script ends";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, AFollowedSpriteStaysOnTheActorAndOneEndsWithTheStruckEnemyFelledAndItsMarksGone) {
    const auto drawn = [&](int) { Frame([&] { Stage().Draw(); }); };
    const auto show = [&](int sprite) {
        DisplayObject& object = GetCachedAnimationAlt(sprite);
        object.SetVisible(true);
        // The command ends with the animation, so a looping sprite would keep it waiting.
        object.SetLoop(false);
        object.PlayAnimation(0);
        // The sprite starts away from the actor, so finding it at (700, 300) later shows that the
        // command moved it there.
        object.SetPosition(0, 0);
    };
    EXPECT_EQ(RunAlone("AnimationFollow", "160"), 1) << "no sprite to watch";

    show(160);
    Stage()._slotPositions[0] = {700, 300};
    bool followed = true;
    EXPECT_GT(RunAlone("AnimationFollow", "160",
                       [&](int pass) {
                           // The entry is empty after the last pass, so the position is compared
                           // only while the sprite exists. One pass in a wrong place is enough to
                           // clear the flag for good.
                           if (TextStyleTables::ModelCacheB[160]) {
                               followed = followed && TextStyleTables::ModelCacheB[160]->GetScreenPosition() ==
                                                          engine::Vec2(700, 300);
                           }
                           drawn(pass);
                       }),
              1);
    EXPECT_TRUE(followed);
    EXPECT_FALSE(TextStyleTables::ModelCacheB[160]) << "put away at its end";

    // A clean hit of action 189: the enemy plays its falling motion and its marks are cleared.
    _scene->_code = 189;
    _scene->_targetSlots = {10};
    _scene->_targetMarkA = {false};
    _scene->_targetMarkB = {false};
    // The sprite and the number of a mark are kept in separate arrays under the same slot and
    // place, and both have to be cleared.
    Stage()._slotMarkSprites[10][0] = std::make_unique<DisplayObject>();
    Stage()._slotMarkIds[10][0] = 3;
    show(18);
    EXPECT_GT(RunAlone("AnimationFollow", "18", drawn), 1);
    EXPECT_EQ(Stage()._slotMarkSprites[10][0], nullptr);
    EXPECT_EQ(Stage()._slotMarkIds[10][0], 0);
    ASSERT_NE(Stage().Model(10), nullptr);
    EXPECT_EQ(Stage().Model(10)->GetMotion(), 10);

    // A missed one leaves the marks.
    _scene->_targetMarkA = {true};
    // The first mark is already gone, so the missed case gets one of its own at another place of
    // the same slot.
    Stage()._slotMarkIds[10][1] = 4;
    show(18);
    RunAlone("AnimationFollow", "18", drawn);
    EXPECT_EQ(Stage()._slotMarkIds[10][1], 4);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, RaisedEffectsStandOverTheFiguresAndAnEffectDrawnForTheFoeTurnsWhenThePartyStrikesWithIt) {
    Player().Dispatch("EffectShow", "33_0_centre");
    ASSERT_NE(TextStyleTables::ModelCacheC[33], nullptr);
    EXPECT_EQ(TextStyleTables::ModelCacheC[33]->Model().GetRenderQueue(), 2640);

    // An action of the party on the foes' side.
    int opposing = -1;
    // A fitting action is looked up in the master data so that the test does not depend on a fixed
    // row. The loop stops at the first one, and the check below guards against finding none.
    for (int row = 0; row < kAllySkillCount && opposing < 0; ++row) {
        if (MasterData::AllySkills[row]._targetScope == TargetScope::OpposingSide) {
            opposing = row;
        }
    }
    ASSERT_GE(opposing, 0);
    _scene->_code = opposing;
    _scene->_targetSlots = {10};
    const auto facing = [&](int effect) {
        Player().Queue().Clear();
        Player().Dispatch("EffectShow", std::to_string(effect) + "_0_target");
        return TextStyleTables::ModelCacheC[static_cast<std::size_t>(effect)]->GetScale().x;
    };
    // A horizontal scale of -1 mirrors the drawing. Effect 2 under the same action and target
    // keeps 1, so the turn belongs to the effect and not to the action alone.
    EXPECT_EQ(facing(10), -1.0F) << "claws drawn for a foe's blow";
    EXPECT_EQ(facing(2), 1.0F);
    _scene->_targetSlots = {1};
    EXPECT_EQ(facing(10), 1.0F) << "on a member it is drawn as it is";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, AnAnchoredEffectStandsOnTheTargetsHomeAnchorOrOnTheActorWhereItIs) {
    // The enemy has been knocked aside; the anchored effect keeps to its home and the anchor of its middle.
    Stage()._slotPositions[10] += engine::Vec2(-40, 12);
    const engine::Vec2 anchor = Stage().GetSlotAnchorOffset(10, 1, false, false);
    Player().Dispatch("EffectShowAnchored", "2_0_target");
    EXPECT_EQ(TextStyleTables::ModelCacheC[2]->GetScreenPosition(),
              engine::Vec2(Stage()._slotBasePositions[10]) + engine::Vec2(anchor.x, -anchor.y));
    // For the actor the current position counts, without base or anchor, so the value set here is
    // expected back unchanged.
    Stage()._slotPositions[0] = {700, 310};
    Player().Dispatch("EffectShowAnchored", "2_0_self");
    EXPECT_EQ(TextStyleTables::ModelCacheC[2]->GetScreenPosition(), engine::Vec2(700, 310));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CueCommandsTest, DisplayCommandsReleaseAnEffectSlotByItsWordOrEveryOneWhenAllMissed) {
    // The overlay gets a real model, so that the release deals with an object like the one a
    // command would have made.
    const auto fill = [&](std::size_t slot) {
        Stage()._overlays[slot] = std::make_unique<DisplayObject>();
        Stage()._overlays[slot]->CreateModel("models/effects/burst.mdl", true);
    };
    fill(2);
    fill(3);
    Player().Dispatch("ReleaseDisplay", "effects_2");
    EXPECT_FALSE(Stage()._overlays[2]);
    EXPECT_TRUE(Stage()._overlays[3]);
    EXPECT_EQ(TakeErrorCount(), 0);
    Player().Dispatch("ReleaseDisplay", "effects_2");
    EXPECT_EQ(TakeErrorCount(), 1) << "the slot must hold an effect";

    // Only when every target was missed, and then any word that names no cache clears them all.
    Player().Dispatch("ReleaseDisplayIfAllMissed", "anything");
    // No target is marked as missed yet, so the command finishes without touching the overlay.
    EXPECT_TRUE(Stage()._overlays[3]);
    _scene->_targetMarkA = {true, true};
    Player().Dispatch("ReleaseDisplayIfAllMissed", "anything");
    EXPECT_FALSE(Stage()._overlays[3]);

    // A hold on a word that names no list waits out its count; with a count of 0 it ends at once.
    EXPECT_EQ(RunAlone("HoldDisplayFrame", "anything_0_0_5"), 6);
    EXPECT_EQ(RunAlone("HoldDisplayFrame", "first_0_0_0"), 1);
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
