/*
 * Plays the capture layer commands and watches the stage's shared _captures state, which holds the
 * flag of each layer, the curve values and the list of darkened models. RunAlone plays a layer to
 * its end and returns its number of passes, while Queued only dispatches a start and reads which
 * follow-ups it put in the queue. Together they check that a layer takes in struck enemies only,
 * follows its curve and leaves the state cleared. Starts against members, starts where all dodged
 * and faulty starts are checked to leave the layers off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/models/map_model.h"
#include "script/scene/scene_command_names.h"
#include "stage_test.h"

namespace ember::test {
namespace {

/// A member strikes the first two enemies; the second was missed.
class CaptureLayersTest : public CurrentActionTest {
protected:
    // The flags run parallel to the target slots, and true means missed. Tests that replace the
    // slots therefore set these as well.
    CaptureLayersTest() { _scene->_targetMarkA = {false, true}; }

    bool AnyLayerOn() const {
        // The e and f layers keep their flags directly in StageCaptures, the others inside their
        // own structs. A layer left out here would escape every check that all is switched off.
        const StageCaptures& c = _player->Stage()._captures;
        return c.a.on || c.b.on || c.c.on || c.d.on || c.g.on || c.eOn || c.fOn;
    }

    /// The names that a start queued, run alone without its follow-ups.
    std::vector<std::string> Queued(const std::string& name, const std::string& argument) {
        // Cleared first so that the list holds only what this dispatch adds, and again after the
        // names are copied so that no follow-up runs later. Whatever the start itself switched on
        // stays on.
        Player().Queue().Clear();
        Player().Dispatch(name, argument);
        std::vector<std::string> names;
        for (const PendingCommand& command : Player().Queue().Pending()) {
            names.push_back(command.name + ":" + command.argument);
        }
        Player().Queue().Clear();
        return names;
    }
};

TEST_F(CaptureLayersTest, EachLayerShowsOnlyTheStruckFoeRunsItsLengthAndSwitchesOff) {
    struct Case {
        std::string name;
        std::string argument;
        int passes;
    };
    const std::vector<Case> cases{
        {"CaptureLayerA", "", 33},
        {"CaptureLayerB", "", 34},
        {"CaptureLayerC", "", 65},
        {"CaptureLayerE", "", 64},
        {"CaptureLayerF", "", 43},
        {"CaptureLayerG", "", 62},
        {"CaptureLayerH", "4_6_5_12_split", 17},
        {"CaptureLayerH", "4_0_5_12_push", 12},
    };
    for (const Case& layer : cases) {
        bool onlyStruck = true;
        bool shown = false;
        const int passes = RunAlone(layer.name, layer.argument, [&](int) {
            const std::vector<int>& models = Stage()._captures.darkenedModels;
            // Both must hold on the same pass: a flag without a captured model, or a model without
            // a flag, does not count as shown.
            shown = shown || (AnyLayerOn() && !models.empty());
            // An empty list is accepted, as a layer need not hold a model on every pass; once it
            // lists something, that must be exactly model 0, the foe in slot 10.
            onlyStruck = onlyStruck && (models.empty() || models == std::vector<int>{0});
            // Drawing on every pass puts the active capture through the stage's drawing as well as
            // through its step commands.
            Frame([&] { Stage().Draw(); });
        });
        EXPECT_EQ(passes, layer.passes) << layer.name << ":" << layer.argument;
        EXPECT_TRUE(shown) << layer.name;
        EXPECT_TRUE(onlyStruck) << layer.name << " captures the missed foe";
        // Flags and list must both be clear here, or the next row would start with the remains of
        // this layer.
        EXPECT_FALSE(AnyLayerOn()) << layer.name;
        EXPECT_TRUE(Stage()._captures.darkenedModels.empty()) << layer.name;
        EXPECT_EQ(TakeErrorCount(), 0) << layer.name;
    }
    ASSERT_NE(Stage().Model(10), nullptr);
    EXPECT_EQ(Stage().Model(10)->GetScale().y, MapModel::kScaleY) << "the stretched foe is its own height again";
}

TEST_F(CaptureLayersTest, TheBlocksAndTheSwellFollowTheirCurvesFrameByFrame) {
    // The blocks: 256 + (64 - 256) sin(w pi / 16) with w one less than the frame, so the level is 64 on the ninth;
    // then 256 + (16 - 256) sin(w pi 0.0222222) with w from 1 on the seventeenth frame, and past its half period on
    // the last, the 62nd: 256 + 240 sin(0.0222222 pi) = 272.74.
    std::vector<float> levels;
    EXPECT_EQ(RunAlone("CaptureLayerG", "", [&](int) { levels.push_back(Stage()._captures.eLevel); }), 62);
    ASSERT_EQ(levels.size(), 62U);
    EXPECT_NEAR(levels[0], 256, 1e-3);
    EXPECT_NEAR(levels[8], 64, 1e-3);
    // Index 15 is the sixteenth frame, so w = 15: 256 - 192 sin(15 pi / 16) = 256 - 192 * 0.1951 =
    // 218.54. The next frame begins the second curve with w = 1: 256 - 240 * 0.0698 = 239.26.
    EXPECT_NEAR(levels[15], 218.54F, 1e-2);
    EXPECT_NEAR(levels[16], 239.26F, 1e-2);
    EXPECT_NEAR(levels[61], 272.74F, 1e-2);

    // The swell: 0.004 a frame to 0.04 on the tenth, held from the eleventh while its count runs from 9 to 52 (the
    // 54th frame), then 0.004 less a frame.
    std::vector<float> heights;
    EXPECT_EQ(RunAlone("CaptureLayerC", "", [&](int) { heights.push_back(Stage()._captures.c.vector1.y); }), 65);
    ASSERT_EQ(heights.size(), 65U);
    EXPECT_NEAR(heights[0], 0.004F, 1e-5);
    EXPECT_NEAR(heights[9], 0.04F, 1e-5);
    EXPECT_NEAR(heights[53], 0.04F, 1e-5);
    // Index 58 is the 59th frame, five after the hold ends: 0.04 - 5 * 0.004 = 0.02. Five frames
    // later, at index 63, it reaches 0, one pass before the end.
    EXPECT_NEAR(heights[58], 0.02F, 1e-5);
    EXPECT_NEAR(heights[63], 0, 1e-5);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CaptureLayersTest, AgainstMembersAStartWaitsAsLongAsItsLayerAndShakesThemAndAMemberAmongFoesIsNotCaptured) {
    _scene->_targetSlots = {1, 2};
    _scene->_targetMarkA = {false, false};
    // Against members no layer is switched on; the start queues CaptureLayerD with a count to
    // wait, here 32 where the layer itself runs 33 passes, and a shake.
    EXPECT_EQ(Queued("CaptureLayerA", ""), (std::vector<std::string>{"CaptureLayerD:32", "HitShakeNear:8_0"}));
    EXPECT_EQ(Queued("CaptureLayerC", ""), (std::vector<std::string>{"CaptureLayerD:62", "HitShakeNear:8_0"}));
    EXPECT_TRUE(Queued("CaptureLayerE", "").empty()) << "the sinking layer does nothing against members";
    EXPECT_FALSE(AnyLayerOn());
    _scene = Action(SceneKind::EnemySkill, 10, 1, 0, 5);
    // The stage is handed a plain pointer, so it must be given the new action after the
    // assignment; otherwise it would still be pointed at the former one.
    Stage().SetCurrent(_scene.get());
    EXPECT_TRUE(Queued("CaptureLayerB", "").empty()) << "nor the sway for an enemy actor";

    // A member and an enemy struck together: only the enemy is captured.
    _scene->_targetSlots = {1, 11};
    _scene->_targetMarkA = {false, false};
    for (const std::string name : {"CaptureLayerC", "CaptureLayerG", "CaptureLayerE"}) {
        Queued(name, "");
        // Enemy slot 11 is model 1, as slot 10 is model 0. The member in slot 1 adds no entry.
        EXPECT_EQ(Stage()._captures.darkenedModels, std::vector<int>{1}) << name;
        // Queued dropped the follow-ups that would have ended the layer, so the list is emptied by
        // hand to judge the next start alone.
        Stage()._captures.darkenedModels.clear();
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CaptureLayersTest, ATrembleOfFoesThatAllDodgedEndsAtOnceAndBadStartsAreReported) {
    // With both targets missed there is nothing to tremble, so the run is a single pass and no
    // error is counted.
    _scene->_targetMarkA = {true, true};
    EXPECT_EQ(RunAlone("CaptureLayerF", ""), 1);
    EXPECT_FALSE(AnyLayerOn());
    EXPECT_EQ(TakeErrorCount(), 0);

    const std::vector<std::pair<std::string, std::string>> bad{
        {"CaptureLayerH", "4_6_5"}, {"CaptureLayerH", "a_6_5_12_split"}, {"CaptureLayerD", "x"}};
    for (const auto& [name, argument] : bad) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        EXPECT_FALSE(AnyLayerOn());
    }
    // A struck foe without a model cannot be captured.
    _scene->_targetMarkA = {false, true};
    // Slot 10 stays marked as struck but loses its model, so these starts find a target they
    // cannot capture.
    Stage()._slotModels[0].reset();
    for (const char* name : {"CaptureLayerA", "CaptureLayerB", "CaptureLayerE", "CaptureLayerG"}) {
        RunAlone(name, "");
        EXPECT_EQ(TakeErrorCount(), 1) << name;
        EXPECT_FALSE(AnyLayerOn()) << name;
        EXPECT_TRUE(Stage()._captures.darkenedModels.empty()) << name;
    }
    _scene->_targetSlots.clear();
    _scene->_targetMarkA.clear();
    RunAlone("CaptureLayerA", "");
    EXPECT_EQ(TakeErrorCount(), 1) << "a capture of one foe without a target";
    _scene->_targetSlots.assign(21, 10);
    // The flags grow along with the slots, so the number of targets is the only thing out of
    // range.
    _scene->_targetMarkA.assign(21, false);
    RunAlone("CaptureLayerF", "");
    EXPECT_EQ(TakeErrorCount(), 1) << "more targets than the tremble counts";
    EXPECT_FALSE(AnyLayerOn());
}

}  // namespace
}  // namespace ember::test
