/*
 * Checks the commands that act on the models of a scene: scale, jump, pause, draw order,
 * side-dependent effects and overlay models. The fixture makes the first enemy act on two members,
 * and the tests change the target list to reach the other cases. Most commands are run alone to
 * their end with the pass count checked; the effect choice is read from the queue instead, and the
 * actor's glow needs a whole script, since the script's end is what removes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "script/scene/scene_script_table.h"
#include "stage_test.h"

namespace ember::test {
namespace {

/// The first enemy acts on the first two members.
class ModelDisplayTest : public StageTest {
protected:
    // The stage is handed a bare pointer, so the request is kept in _scene to stay alive while the
    // test uses it. It has to be entered before an action can be made current.
    ModelDisplayTest() {
        Enter();
        _scene = Action(SceneKind::EnemySkill, 10, 0, 0, 5);
        _scene->_targetSlots = {0, 1};
        _scene->_targetMarkA = {false, false};
        Stage().SetCurrent(_scene.get());
    }

    MapModel& Model(int slot) { return *Stage().Model(slot); }
    /// The names and arguments that a command queued besides its own step.
    std::vector<std::string> Queued(const std::string& name, const std::string& argument) {
        // The command is dispatched once, straight to the player, so whatever is pending
        // afterwards was put there by it. Clearing before and after keeps one call's commands out
        // of the next.
        Player().Queue().Clear();
        Player().Dispatch(name, argument);
        std::vector<std::string> queued;
        for (const PendingCommand& command : Player().Queue().Pending()) {
            queued.push_back(command.name + ":" + command.argument);
        }
        Player().Queue().Clear();
        return queued;
    }

    std::shared_ptr<SceneRequest> _scene;
};

TEST_F(ModelDisplayTest, OnlyTheActingEnemysModelGrowsAndItReachesItsScaleOnItsLastFrame) {
    std::vector<float> widths;
    // The width starts at 2.25 and has 1 to grow in 4 frames, so the first pass shows 2.5 and the
    // fourth 3.25. The last field counts enemies from 0, where 0 is slot 10.
    EXPECT_EQ(RunAlone("ModelScale", "4_3.25_2.95_0", [&](int) { widths.push_back(Model(10).GetScale().x); }), 4);
    EXPECT_FLOAT_EQ(widths[0], 2.25F + 0.25F);
    EXPECT_FLOAT_EQ(widths[3], 3.25F);
    EXPECT_FLOAT_EQ(Model(10).GetScale().y, 2.95F);
    EXPECT_EQ(RunAlone("ModelScale", "1_2.25_1.95_0"), 1) << "one frame sets the scale at once";
    EXPECT_FLOAT_EQ(Model(10).GetScale().x, 2.25F);
    // Naming an enemy that does not act is no error: the command ends on its first pass and slot
    // 11 keeps its default scale.
    EXPECT_EQ(RunAlone("ModelScale", "4_3_3_1"), 1) << "the second enemy does not act";
    EXPECT_FLOAT_EQ(Model(11).GetScale().x, MapModel::kScaleX);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ModelDisplayTest, AJumpLandsOnItsPointOnItsLastFrameAndEndsOnTheNext) {
    const engine::Vec2 start = Stage()._slotPositions[10];
    const engine::Vec2 landing = engine::Vec2(Stage()._slotBasePositions[0]) + engine::Vec2(-90, 0);
    std::vector<engine::Vec2> path;
    EXPECT_EQ(RunAlone("ModelJump", "target_4_-90_0_40_0", [&](int) { path.push_back(Stage()._slotPositions[10]); }),
              5);
    // Index 1 is frame 2 of 4, the middle of the jump, where the full height of 40 is taken off y.
    EXPECT_NEAR(path[1].x, (start.x + landing.x) / 2, 1e-3);
    EXPECT_NEAR(path[1].y, (start.y + landing.y) / 2 - 40, 1e-3);
    EXPECT_NEAR(path[3].x, landing.x, 1e-3);
    EXPECT_NEAR(path[3].y, landing.y, 1e-3);
    // Frame 4 may miss the landing by a rounding error, but after the fifth pass the point has to
    // compare equal.
    EXPECT_EQ(path[4], landing);
    RunAlone("ModelJump", "self_2_0_0_10_0");
    EXPECT_EQ(Stage()._slotPositions[10], engine::Vec2(Stage()._slotBasePositions[10]));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ModelDisplayTest, APauseHoldsTheModelsFrameAndTheDrawOrderReachesOnlyTheNamedSide) {
    RunAlone("ModelPause", "0_pause");
    EXPECT_TRUE(Model(10).IsPaused());
    RunAlone("ModelPause", "0_run");
    EXPECT_FALSE(Model(10).IsPaused());
    EXPECT_EQ(RunAlone("ModelPause", "12_pause"), 1) << "a model beyond the ten does nothing";

    // One target from each side, so that the side named in the argument has something to leave
    // alone.
    _scene->_targetSlots = {0, 10};
    RunAlone("TargetRenderQueue", "2665_enemies");
    EXPECT_EQ(Model(10).GetRenderQueue(), 2665);
    EXPECT_EQ(Model(11).GetRenderQueue(), stage_queues::kModel) << "the second enemy is no target";
    // Uses a different number from the first command; otherwise an enemy wrongly changed here
    // would still read 2665.
    RunAlone("TargetRenderQueue", "2652_party");
    EXPECT_EQ(Model(10).GetRenderQueue(), 2665) << "the enemy is not of the party";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ModelDisplayTest, TheSideStruckChoosesTheEffectAndAnArgumentWithoutTwoPartsQueuesNothing) {
    // Against a member the effect scene shows the first part; the mirrored command the second.
    EXPECT_EQ(Queued("SideEffect", "68_0_target_or_8_0_target"), std::vector<std::string>{"SetupScene:68_0_target"});
    EXPECT_EQ(Queued("SideEffectMirrored", "68_0_target_or_8_0_target"),
              std::vector<std::string>{"EffectShow:8_0_target"});
    _scene->_targetSlots = {12};
    EXPECT_EQ(Queued("SideEffect", "68_0_target_or_8_0_target"), std::vector<std::string>{"EffectShow:8_0_target"});
    // One part, three parts or an empty target list all queue nothing, and none of them counts as
    // an error.
    EXPECT_TRUE(Queued("SideEffect", "68_0_target").empty());
    EXPECT_TRUE(Queued("SideEffect", "a_or_b_or_c").empty());
    _scene->_targetSlots.clear();
    EXPECT_TRUE(Queued("SideEffect", "a_or_b").empty());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ModelDisplayTest, AMadeReadyModelWaitsHiddenAndTheGlowOverTheActorLastsUntilTheScriptEnds) {
    RunAlone("PrepareOverlayModel", "3_spark");
    ASSERT_NE(Stage()._overlays[3], nullptr);
    EXPECT_TRUE(Stage()._overlays[3]->HasModel());
    EXPECT_FALSE(Stage()._overlays[3]->IsVisible());
    EXPECT_TRUE(Stage()._overlays[3]->IsPaused());
    EXPECT_EQ(RunAlone("WaitActorEffect", ""), 1) << "without a glow there is nothing to wait for";

    // A script that shows the glow: its wait holds until the script's end puts it away.
    const SceneScriptTable table = Table("0: ShowActorEffect\n30: EndScript\n");
    // The same table is given in all three places, so the short script runs whichever of them the
    // action picks.
    Player().SetScriptTables({table, table, table});
    Start({Action(SceneKind::EnemySkill, 10, 0, 0, 5)});
    bool glowed = false;
    // Stops when the script reports its end with 1; the limit of 600 frames keeps a wait that is
    // never released from hanging the test.
    for (int frame = 0; frame < 600 && _lastUpdate != 1; ++frame) {
        StageFrame();
        // The slot is null before the glow is shown and again after the end, so the glow is noted
        // while it is there.
        if (const auto& glow = Stage()._actorEffects[0]; glow && glow->HasModel()) {
            glowed = true;
            EXPECT_TRUE(glow->GetLoop());
        }
    }
    EXPECT_TRUE(glowed);
    EXPECT_EQ(_lastUpdate, 1);
    EXPECT_EQ(Stage()._actorEffects[0], nullptr);
    EXPECT_EQ(Stage()._overlays[3], nullptr) << "the end also put away what was made ready";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ModelDisplayTest, AnOverlayModelPlaysOnceOnTheTargetAndIsPutAway) {
    // The fifth field, 2, is the overlay's place. The draw after each pass lets the model's
    // animation run out, which is what ends the command.
    int passes = RunAlone("OverlayModelShow", "68_0_4_-6_2_middle_1.5", [&](int pass) {
        if (pass == 1) {
            ASSERT_NE(Stage()._overlays[2], nullptr);
            EXPECT_TRUE(Stage()._overlays[2]->IsVisible());
        }
        Frame([&] { Stage().Draw(); });
    });
    EXPECT_GT(passes, 2);
    EXPECT_EQ(Stage()._overlays[2], nullptr);
    passes = RunAlone("TargetModelShow", "sparkles_middle", [&](int) { Frame([&] { Stage().Draw(); }); });
    EXPECT_GT(passes, 2);
    EXPECT_EQ(Stage()._overlays[0], nullptr);
    _scene->_targetSlots.clear();
    EXPECT_EQ(RunAlone("TargetModelShow", "sparkles"), 1) << "without targets nothing is shown";
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
