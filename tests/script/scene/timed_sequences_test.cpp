/*
 * Pins down, pass by pass, when the long sequences of the battle scripts queue their sounds,
 * effects and moves, and on which pass they end. The helper Cues queues a sequence, runs it and
 * its steps for real, and writes down anything else with its pass; PassesOf then picks one command
 * out of that record. Sequences that show their own copies are run with RunAlone instead and
 * watched on the stage. The tests change the current action's target lists between runs, so the
 * order of the blocks inside a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "field/models/map_model.h"
#include "render/display/display_model.h"
#include "render/display/display_object.h"
#include "script/scene/commands/effect_burst_commands.h"
#include "stage_test.h"

namespace ember::test {
namespace {

/// What a sequence queued, by the pass on which it queued it.
struct Cue {
    int pass;
    std::string command;

    // Compares pass and command together, so an expected list of cues also fixes their timing.
    bool operator==(const Cue&) const = default;
};

/// The first member acts on the two enemies. A sequence's own steps run pass after pass; what they queue is only
/// written down, so that each cue can be seen on its frame.
class TimedSequencesTest : public CurrentActionTest {
protected:
    // Runs the sequence until the queue is empty, or for 199 passes at most. The last pass that
    // ran is handed back in passes, which is therefore also the sequence's length.
    std::vector<Cue> Cues(const std::string& name, const std::string& argument, int& passes,
                          const std::function<void(int)>& each = {}) {
        std::vector<Cue> cues;
        Player().Queue().Clear();
        Player().QueueCommand(name, argument);
        passes = -1;
        for (int pass = 1; pass < 200 && !Player().Queue().Empty(); ++pass) {
            Player().Queue().RunPass([&](const std::string& command, const std::string& text) {
                // Besides the sequence itself, any command ending in Step is dispatched. Its
                // answer goes back to the queue, so an unfinished step stays there for the next
                // pass.
                if (command == name || command.ends_with("Step")) {
                    return Player().Dispatch(command, text);
                }
                cues.push_back({pass, command + ":" + text});
                // Reported as done at once: a written-down command has no effect on the stage and
                // cannot hold up the end.
                return true;
            });
            if (each) {
                // Called after the pass is complete, so the callback sees the positions and models
                // that this pass has set.
                each(pass);
            }
            passes = pass;
        }
        return cues;
    }
    // The command is compared with its argument, so one without argument is asked for with its
    // colon, as in EndScript: with nothing behind it. A command queued twice on one pass gives
    // that pass twice.
    static std::vector<int> PassesOf(const std::vector<Cue>& cues, const std::string& command) {
        std::vector<int> passes;
        for (const Cue& cue : cues) {
            if (cue.command == command) {
                passes.push_back(cue.pass);
            }
        }
        return passes;
    }
};

TEST_F(TimedSequencesTest, TheDashStrikesOnTheFrameItPassesTheTargetAndIsHomeOnFrameSixtySix) {
    // The fixture's action is replaced by one in which the enemy in slot 10 strikes a member, and
    // the stage has to be told of the new one.
    _scene = Action(SceneKind::EnemySkill, 10, 0, 0, 5);
    Stage().SetCurrent(_scene.get());
    const engine::Vec2 home(Stage()._slotBasePositions[10]);
    // The target's point, a member's, divides the run into frames of 32 pixels, cut towards zero.
    for (const auto& [x, frame] : std::vector<std::pair<int, int>>{{513, 30}, {575, 30}, {576, 31}, {512, 29}}) {
        // Seen from 544 the four points lie at -31, 31, 32 and -32. Divided by 32 and cut towards
        // zero this gives 0, 0, 1 and -1, in line with frames 30, 30, 31 and 29. Rounding down
        // would put 513 on 29.
        Stage()._slotBasePositions[0].x = x;
        int passes = 0;
        engine::Vec2 at66;
        const std::vector<Cue> cues = Cues("DashAttack", "", passes, [&](int pass) {
            if (pass == 66) {
                // Taken inside the run, because two more passes follow and the position after them
                // would prove nothing about frame 66.
                at66 = Stage()._slotPositions[10];
            }
        });
        EXPECT_EQ(PassesOf(cues, "IfHitUntagged_EffectShow:2_0_target"), std::vector<int>{frame}) << x;
        EXPECT_EQ(passes, 68);
        EXPECT_NEAR(at66.x, home.x, 1e-3) << "home on the last frame of the slide back";
        EXPECT_NEAR(at66.y, home.y, 1e-3);
        EXPECT_EQ(PassesOf(cues, "ResetActorOrder:"), std::vector<int>{67});
        EXPECT_EQ(PassesOf(cues, "EndScript:"), std::vector<int>{68});
    }
    _scene->_targetMarkA = {true};
    int passes = 0;
    EXPECT_TRUE(PassesOf(Cues("DashAttack", "", passes), "IfHitUntagged_EffectShow:2_0_target").empty())
        << "a missed target is not struck";
    // The target list stays filled here, so it is the missing actor that ends the sequence.
    _scene->_actorSlots.clear();
    Cues("DashAttack", "", passes);
    EXPECT_EQ(passes, 1) << "without an actor it ends at once";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(TimedSequencesTest, TheOrbitEndsOnFrameEightySixOrAfterFortyFourAgainstAMarkedTarget) {
    int passes = 0;
    std::vector<Cue> cues = Cues("OrbitSequence", "0", passes);
    EXPECT_EQ(passes, 86);
    EXPECT_EQ(PassesOf(cues, "EndScript:"), std::vector<int>{86});
    EXPECT_EQ(PassesOf(cues, "MoveActor:target_1_0_25_0"), std::vector<int>{61}) << "frame 61 leaves the ring";
    // One sound every 7 passes, five in all, from 24 to 52.
    EXPECT_EQ(PassesOf(cues, "IfHitUntagged_SePlayAtTarget:11"), (std::vector<int>{24, 31, 38, 45, 52}));
    EXPECT_EQ(PassesOf(cues, "MoveActor:target_1_-15_35_0").front(), 22) << "the circling starts at the ring's head";

    // The mark of the first target decides; the second one is unmarked and yet the sequence takes
    // its short way of 44 passes.
    _scene->_targetMarkA = {true, false};
    cues = Cues("OrbitSequence", "x", passes);
    EXPECT_EQ(passes, 44);
    EXPECT_TRUE(PassesOf(cues, "IfHitUntagged_SePlayAtTarget:12").empty()) << "no last blow at a marked target";
    EXPECT_EQ(PassesOf(cues, "MoveActor:self_12_0_0_30"), std::vector<int>{20}) << "it goes home at once";

    _scene->_targetSlots.clear();
    cues = Cues("OrbitSequence", "0", passes);
    EXPECT_EQ(passes, 1);
    // The end of the script is still queued when there is no target, and nothing besides it.
    EXPECT_EQ(cues, (std::vector<Cue>{{1, "EndScript:"}}));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(TimedSequencesTest, TheBurstRepeatsItsSoundsByTheLevelsCountAndEndsAfterItsLastHit) {
    // The field charges counts the sound at the actor, the first pattern, and crackles the one at
    // the target, the second. At level 3 the second plays 6 times while the first stops at 4. With
    // plain in place of burst each plays once, even with a 3 behind it.
    struct Case {
        std::string argument;
        int passes;
        int charges;
        int crackles;
    };
    // Level 1 lasts until its hit on frame 40; level 3 until frame 73; levels out of range are held to 1 and 3. The
    // first pattern repeats at most four times, the second as often as the count says.
    for (const Case& test : std::vector<Case>{{"burst_1", 41, 2, 2},
                                              {"burst_0", 41, 2, 2},
                                              {"burst_3", 74, 4, 6},
                                              {"burst_9", 74, 4, 6},
                                              {"plain_3", 47, 1, 1}}) {
        int passes = 0;
        const std::vector<Cue> cues = Cues("MultiHit", test.argument, passes);
        // The burst's length is its last hit plus one pass: 40 + 1 for level 1 and 73 + 1 for
        // level 3.
        EXPECT_EQ(passes, test.passes) << test.argument;
        EXPECT_EQ(PassesOf(cues, "SePlayAtUnit:14_self").size(), static_cast<std::size_t>(test.charges))
            << test.argument;
        EXPECT_EQ(PassesOf(cues, "SePlayAtUnit:18_target").size(), static_cast<std::size_t>(test.crackles))
            << test.argument;
    }
    int passes = 0;
    const std::vector<Cue> cues = Cues("MultiHit", "burst_2", passes);
    // Level 2 lies between the two limits and has two hits, 8 passes apart.
    EXPECT_EQ(PassesOf(cues, "SePlayAtUnit:16_target"), (std::vector<int>{51, 59})) << "the hits of level 2";
    EXPECT_EQ(PassesOf(cues, "EffectShow:6_0_target_0_0"), std::vector<int>{1}) << "against an enemy it is shown";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(TimedSequencesTest, AStreamSpawnsItsCopiesByTheIntervalAndEndsWithTheLastCopysLife) {
    std::vector<int> queues;
    engine::Vec2 lastAtEnd;
    // The argument asks for 3 copies, one every 4 passes, with a life of 10. They take the stage's
    // slots from 20 on.
    const int passes = RunAlone("EffectStream", "8_self_target_3_4_10_1_6", [&](int pass) {
        for (int i = 0; i < 3; ++i) {
            const DisplayObject* copy = Stage().Slot(20 + i);
            // Copy i is looked at on the pass of its start, 1 + 4 * i, which is 1, 5 and 9. A copy
            // that came late would be missing from the list.
            if (pass == 1 + 4 * i && copy != nullptr && copy->HasModel()) {
                queues.push_back(copy->Model().GetRenderQueue());
            }
        }
        // The last copy starts on pass 9, so 14 is its sixth pass, when its way of 6 frames is
        // done. It is read now because the copy is gone once the stream has ended.
        if (pass == 6 + 8 && Stage().Slot(22) != nullptr) {
            lastAtEnd = Stage().Slot(22)->GetScreenPosition();
        }
    });
    EXPECT_EQ(queues, (std::vector<int>{5003, 5002, 5001})) << "earlier copies in front";
    // The third copy starts on pass 9 and its tenth pass is 18, which equals 10 + 2 * 4.
    EXPECT_EQ(passes, 10 + 2 * 4) << "the last copy's life ends the stream";
    SceneValue target;
    target.slot = 10;
    target.kind = 1;
    // The end point is asked of the stage for the target's slot, so the test does not depend on
    // where slot 10 stands.
    const engine::Vec2 end = Stage().GetPosition(target, false, false);
    EXPECT_NEAR(lastAtEnd.x, end.x, 1e-3);
    EXPECT_NEAR(lastAtEnd.y, end.y, 1e-3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Stage().Slot(20 + i), nullptr);
    }
    for (const std::string argument :
         {"8_self_target_0_4_10_1_6", "8_self_target_81_4_10_1_6", "130_self_target_3_4_10_1_6", "8_self_target_3_4"}) {
        // In turn: no copies, 81 copies, an effect number of 130, and an argument that stops after
        // the interval. Slot 20 would hold the first copy, so an empty one shows that nothing was
        // started.
        RunAlone("EffectStream", argument);
        EXPECT_EQ(TakeErrorCount(), 1) << argument;
        EXPECT_EQ(Stage().Slot(20), nullptr) << argument;
    }
    RunAlone("MultiHit", "burst");
    EXPECT_EQ(TakeErrorCount(), 1) << "a burst needs its level";
}

TEST_F(TimedSequencesTest, EachTargetPlaceKeepsItsOwnCounterAndAMissedTargetKeepsTheTimingWithoutTheCues) {
    // These lists are set to two entries with nothing marked, so that neither place is taken for
    // missed or without effect.
    _scene->_targetMarkB = {false, false};
    _scene->_targetNoEffect = {false, false};
    _scene->_targetReactions = {ReactionCode::None, ReactionCode::None};
    _scene->_targetHit = {true, true};
    int passes = 0;
    // The last field is the place in the target list. The fields before it are handed on unchanged
    // to the shot that goes out on pass 1.
    std::vector<Cue> cues = Cues("TargetSequenceA", "0_12_0_0_40_18_target_1", passes);
    EXPECT_EQ(passes, 8);
    EXPECT_EQ(PassesOf(cues, "IfHitUntagged_HitShakeFar:8_0"), std::vector<int>{7});
    EXPECT_EQ(PassesOf(cues, "SlotLargeArcShot:0_12_0_0_40_18_target_1"), std::vector<int>{1});

    cues = Cues("TargetSequenceB", "1", passes);
    EXPECT_EQ(passes, 11);
    EXPECT_EQ(PassesOf(cues, "IfHit_SetSlotDisplayMode:target_1_plain"), std::vector<int>{6});
    EXPECT_EQ(PassesOf(cues, "MoveTarget:target_1_0_-2_0_1"), std::vector<int>{9});

    // Two places at once: each counts on its own and ends on its own eleventh pass.
    Player().Queue().Clear();
    Player().QueueCommand("TargetSequenceB", "0");
    int firstEnded = 0;
    for (int pass = 1; pass <= 20 && !Player().Queue().Empty(); ++pass) {
        if (pass == 3) {
            // The second place starts while the first is on its third pass. If both shared one
            // counter, this start would upset it and place 0 would not end on pass 11.
            Player().QueueCommand("TargetSequenceB", "1");
        }
        Player().Queue().RunPass([&](const std::string& name, const std::string& argument) {
            const bool done = Player().Dispatch(name, argument);
            // The argument tells the places apart, as both run the same step command.
            if (done && name == "TargetSequenceBStep" && argument == "0") {
                firstEnded = pass;
            }
            // Unlike in Cues, the other commands are dispatched too, but they count as done after
            // one pass. For the sequences the true answer is passed on, or their steps would leave
            // the queue too early.
            return name.starts_with("TargetSequence") ? done : true;
        });
    }
    EXPECT_EQ(firstEnded, 11) << "the second place's start did not reset the first";

    cues = Cues("TargetSequenceC", "0", passes);
    EXPECT_EQ(passes, 23);
    EXPECT_EQ(PassesOf(cues, "MoveActor:self_10_0_0_30"), std::vector<int>{21});
    EXPECT_EQ(PassesOf(cues, "MoveTargetEaseIn:target_4_0_0_0_0"), std::vector<int>{11});
    // The missed mark now stands on place 0, the one that is run, while place 1 still counts as
    // hit.
    _scene->_targetMarkA = {true, false};
    cues = Cues("TargetSequenceC", "0", passes);
    EXPECT_EQ(passes, 23) << "one target of two missed: the timing stays";
    EXPECT_TRUE(PassesOf(cues, "HitSway:6_0").empty()) << "but the missed one gets no cues";
    EXPECT_TRUE(PassesOf(cues, "MoveTargetEaseIn:target_4_0_0_0_0").empty()) << "nor is it brought back";
    _scene->_targetMarkA = {true, true};
    cues = Cues("TargetSequenceC", "0", passes);
    // Eight passes in place of 23: the shortcut is taken when no target is left that was hit, not
    // when just this one was missed.
    EXPECT_EQ(passes, 8) << "with every target missed it skips to its bob";
    EXPECT_EQ(TakeErrorCount(), 0);
    for (const auto& [name, argument] :
         std::vector<std::pair<std::string, std::string>>{{"TargetSequenceA", "0_12_0_0_40_18_target"},
                                                          {"TargetSequenceA", "0_12_0_0_40_18_target_11"},
                                                          {"TargetSequenceB", "10"},
                                                          {"TargetSequenceC", "x"},
                                                          {"CueTimelineB", "many"}}) {
        Cues(name, argument, passes);
        // In turn: a missing place, places 11 and 10, which are out of range, and two words where
        // a number belongs. The single pass shows that a refused start leaves no step in the
        // queue.
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        EXPECT_EQ(passes, 1) << name << ":" << argument;
    }
}

TEST_F(TimedSequencesTest, TheFoesThatLeapfrogAndTheFlurryStrikeFlinchAndStruckMembersTakeTheirColours) {
    // The field reaction names the command to be picked out of what the timeline queues; it is the
    // one that makes the struck side react.
    struct Case {
        SceneKind kind;
        int actor;
        int target;
        std::string timeline;
        std::string argument;
        std::string reaction;
    };
    const std::vector<Case> cases{
        {SceneKind::Plan, 0, 10, "CueTimelineA", "", "TargetMotions"},
        {SceneKind::AllySkill, 0, 10, "CueTimelineB", "3", "SideReaction"},
        {SceneKind::EnemySkill, 10, 0, "CueTimelineB", "3", "SideReaction"},
    };
    constexpr int kFlinch = 2;
    for (const Case& test : cases) {
        const std::string name = test.timeline + " by slot " + std::to_string(test.actor);
        _scene = Action(test.kind, test.actor, test.target, 0, 5);
        Stage().SetCurrent(_scene.get());
        int passes = 0;
        const std::vector<Cue> cues = Cues(test.timeline, test.argument, passes);
        // The colon is part of the search, so a command whose name merely begins in the same way
        // is not found.
        const auto reaction =
            std::ranges::find_if(cues, [&](const Cue& cue) { return cue.command.starts_with(test.reaction + ":"); });
        ASSERT_NE(reaction, cues.end()) << name;
        // The reaction as the queue would carry it out, and what it queues in turn.
        Player().Queue().Clear();
        // Skips the name and the colon to get the argument back. SideReaction has 12 letters, so
        // SideReaction:flinch_33 is cut at 13 and leaves flinch_33.
        Player().QueueCommand(test.reaction, reaction->command.substr(test.reaction.size() + 1));
        // Here the commands are really carried out. A few passes are enough for the reaction and
        // for what it queues in turn.
        for (int pass = 0; pass < 3 && !Player().Queue().Empty(); ++pass) {
            Player().Queue().RunPass(
                [&](const std::string& command, const std::string& text) { return Player().Dispatch(command, text); });
        }
        EXPECT_EQ(TakeErrorCount(), 0) << name;
        // Slots from kSideSlots on hold enemies, whose motion can be read from their model. For a
        // struck member the check is that the reaction raises no error.
        if (test.target >= SceneStage::kSideSlots) {
            MapModel* foe = Stage().Model(test.target);
            ASSERT_NE(foe, nullptr) << name;
            EXPECT_EQ(foe->GetMotion(), kFlinch) << name << ": the struck foe flinches";
            // Stopped so that the next case cannot find this flinch still running and pass because
            // of it.
            foe->StopMotion();
        }
        Player().Queue().Clear();
    }
}

TEST_F(TimedSequencesTest, TheFlurrysTimelineStrikesByItsCountAndSendsAMemberHomeByItsCue) {
    int passes = 0;
    std::vector<Cue> cues = Cues("CueTimelineB", "3", passes);
    // Each strike takes 7 passes and the rest 35, so three strikes give 56.
    EXPECT_EQ(passes, 3 * 7 + 35);
    // Strike n falls on pass 6 + 7 * n. Numbers 0 and 2 are the upper ones, on 6 and 20, and
    // number 1 is the lower one, on 13.
    EXPECT_EQ(PassesOf(cues, "TwinArc:0_10_upper"), (std::vector<int>{6, 20})) << "against an enemy, even strikes";
    EXPECT_EQ(PassesOf(cues, "TwinArc:0_10_lower"), std::vector<int>{13});
    EXPECT_EQ(PassesOf(cues, "SideReaction:flinch_33"), std::vector<int>{18});
    EXPECT_EQ(PassesOf(cues, "ActorCue:"), std::vector<int>{56});
    cues = Cues("CueTimelineB", "0", passes);
    // With a count of 0 only the fixed 35 passes remain, without any strike.
    EXPECT_EQ(passes, 35);
    EXPECT_TRUE(PassesOf(cues, "TwinArc:0_10_upper").empty());
    EXPECT_TRUE(PassesOf(cues, "SetActorPose:24").empty());
    _scene = Action(SceneKind::EnemySkill, 10, 0, 0, 5);
    Stage().SetCurrent(_scene.get());
    cues = Cues("CueTimelineB", "1", passes);
    // One strike gives 7 + 35 = 42. A member gets ActorCue on the last pass instead.
    EXPECT_EQ(PassesOf(cues, "EndScript:"), std::vector<int>{42}) << "an enemy ends the script itself";
    // With an enemy acting, the first strike is the lower one, the reverse of the order above.
    EXPECT_EQ(PassesOf(cues, "TwinArc:0_10_lower"), std::vector<int>{6});
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(TimedSequencesTest, TheBurstScattersItsCopiesOnTheirFramesAndEndsThePassAfterTheLastHasPlayed) {
    // One entry per row of the table, in the same order; row i uses stage slot 20 + i. Passes
    // count from 1, so 0 is free to mean not seen yet.
    std::vector<int> spawned(EffectBurstCommands::kBurstTable.size(), 0);
    const int passes = RunAlone("EffectBurst", "", [&](int pass) {
        for (std::size_t i = 0; i < spawned.size(); ++i) {
            // Keeps the first pass on which the copy is there and ignores the later ones.
            if (spawned[i] == 0 && Stage().Slot(20 + static_cast<int>(i)) != nullptr) {
                spawned[i] = pass;
            }
        }
        Frame([&] { Stage().Draw(); });
    });
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        // The frame in the table is the pass itself, without an offset.
        EXPECT_EQ(spawned[i], EffectBurstCommands::kBurstTable[i].frame) << i;
    }
    EXPECT_GT(passes, EffectBurstCommands::kBurstTable.back().frame) << "it waits for the copies";
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        // The command may not end before its copies are gone, so the slots must be empty as soon
        // as it returns.
        EXPECT_EQ(Stage().Slot(20 + static_cast<int>(i)), nullptr);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
