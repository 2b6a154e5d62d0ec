/*
 * Checks the commands that exchange the first enemy's model during a scene, along with the screen
 * fill, fades and switches that go with them. A swap comes in two parts: the command itself, and a
 * step that is polled afterwards and may queue what follows. The tests poll each part to its end,
 * then read the model's number and the queue. Some of the state is static and outlives a test, so
 * it is put back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "field/models/map_model.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/scene_command_names.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class ModelSwapTest : public CurrentActionTest {
protected:
    // The flags are static, so one set here would otherwise still be set for later tests in the
    // same process.
    ~ModelSwapTest() override { GameState::UnitFlags = {}; }

    /// Runs the poll pass after pass, the first enemy's motion stepping as the stage steps it, until it ends; the
    /// script line on each pass.
    std::vector<int> Poll(const std::string& name, int& passes) {
        // The command is dispatched directly, so what remains in the queue afterwards is what the
        // command itself added; the clear removes leftovers of an earlier poll. On return passes
        // is the pass that ended it, or 2000 if none did.
        std::vector<int> lines;
        Player().Queue().Clear();
        for (passes = 1; passes < 2000; ++passes) {
            // Zeroed before each pass, so a recorded value other than 0 was written by that very
            // pass.
            Stage()._line = 0;
            const bool done = Player().Dispatch(name, "");
            lines.push_back(Stage()._line);
            if (done) {
                break;
            }
            // Looked up again on each pass, because the command may have put another model in the
            // slot. The motion has to advance here, or a command waiting for its end would never
            // finish.
            if (MapModel* first = Stage().Model(10)) {
                first->UpdateAnimation();
            }
        }
        return lines;
    }

    std::vector<std::string> Queued() const {
        std::vector<std::string> names;
        for (const PendingCommand& command : _player->Queue().Pending()) {
            names.push_back(command.name);
        }
        return names;
    }
};

TEST_F(ModelSwapTest, TheRiseHoldsTheScriptOnItsLineUntilTheMotionEndsAndThenShowsTheRisenForm) {
    Stage().Model(10)->PlayAnimation(0);
    int passes = 0;
    const std::vector<int> lines = Poll("ModelSwapF", passes);
    ASSERT_GT(passes, 1);
    // While it waits, the command keeps writing 35 as the script's line; the pass that swaps
    // writes nothing, so the 0 set before it remains.
    EXPECT_EQ(lines.front(), 35) << "held while the first form plays";
    EXPECT_EQ(lines.back(), 0) << "the pass that swaps leaves the line alone";
    ASSERT_NE(Stage().Model(10), nullptr);
    EXPECT_EQ(Stage().Model(10)->GetModelNumber(), 315);
    EXPECT_EQ(Queued(), std::vector<std::string>{std::string(SceneCommandText(SceneCommand::ModelSwapFStep))});
    Poll("ModelSwapFStep", passes);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ModelSwapTest, TheFallFlashesDarkensAndEndsOnTheLastFormWithTheBurstsQueued) {
    // The effigy is fought in the light-tower's hall, and lies a heap there once the stage lights again.
    GameState::MapName = "maps/battle/hall";
    // The hall has to be loaded before the fall starts, since the check below expects the same
    // background to be in place once the step has ended.
    GameMain::Preset().LoadBattleBackground();
    int passes = 0;
    const std::vector<int> lines = Poll("ModelSwapG", passes);
    EXPECT_EQ(lines.back(), 0);
    Poll("ModelSwapGStep", passes);
    EXPECT_EQ(GameMain::Preset().BackgroundName(), "maps/battle/hall");
    EXPECT_EQ(Stage().Model(10)->GetModelNumber(), 311);
    // Polling the step cleared the queue first, so the bursts found here were queued by the step.
    EXPECT_EQ(Queued(), std::vector<std::string>{std::string(SceneCommandText(SceneCommand::TargetBursts))});
    Player().Queue().Clear();
    // The background and the map name are shared state and would carry over into the next test.
    GameMain::Preset().Dispose();
    GameState::MapName = GameState::kDefaultMapName;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ModelSwapTest, TheFirstChangeTakesTheActionsModelAndEndsTheScriptOnceItHasPlayed) {
    // The number of the new model comes from the action's slot values, not from the argument. With
    // the list empty the command reports one error and the model stays at 316.
    _scene->_slotValues = {316};
    int passes = 0;
    Poll("ModelSwapC", passes);
    EXPECT_EQ(Stage().Model(10)->GetModelNumber(), 316);
    Poll("ModelSwapCStep", passes);
    EXPECT_EQ(Queued(), std::vector<std::string>{std::string(SceneCommandText(SceneCommand::EndScript))});
    Player().Queue().Clear();
    _scene->_slotValues.clear();
    RunAlone("ModelSwapC", "");
    EXPECT_EQ(TakeErrorCount(), 1) << "an action that names no model";
    EXPECT_EQ(Stage().Model(10)->GetModelNumber(), 316);
}

TEST_F(ModelSwapTest, TheFillKeepsItsColourWhenOnlySwitchedAndTheFadesStart) {
    Player().Dispatch("ModelSwapE", "on_white");
    EXPECT_TRUE(Stage()._screenTintOn);
    EXPECT_EQ(Stage()._screenTint, engine::Color(1, 1, 1, 1));
    // Switching off clears the flag alone. The white set before stays stored, which is why a bare
    // "on" brings it back.
    Player().Dispatch("ModelSwapE", "off");
    EXPECT_FALSE(Stage()._screenTintOn);
    Player().Dispatch("ModelSwapE", "on");
    EXPECT_TRUE(Stage()._screenTintOn);
    EXPECT_EQ(Stage()._screenTint, engine::Color(1, 1, 1, 1)) << "a single field keeps the colour";
    Player().Dispatch("ModelSwapE", "on_dark");
    EXPECT_EQ(Stage()._screenTint, engine::Color(0, 0, 0, 1));
    Player().Dispatch("ModelSwapE", "off");
    Player().Dispatch("ModelSwapD", "255_10_0");
    EXPECT_TRUE(Player().ScreenFade().IsShown());
    Player().Dispatch("ModelSwapEStep", "");
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ModelSwapTest, TheSwitchesReachOnlyWhatTheyName) {
    Player().Dispatch("ModelSwapA", "on");
    EXPECT_TRUE(Stage().Sprite(0)->_suspended);
    Player().Dispatch("ModelSwapA", "no");
    EXPECT_FALSE(Stage().Sprite(0)->_suspended);
    Stage()._paletteBlendActive[10] = true;
    // The word must match as a whole: "offish" begins with "off" but changes nothing, while "OFF"
    // is accepted.
    Player().Dispatch("ModelSwapB", "offish");
    EXPECT_TRUE(Stage()._paletteBlendActive[10]);
    Player().Dispatch("ModelSwapB", "OFF");
    EXPECT_FALSE(Stage()._paletteBlendActive[10]) << "the word is read in any case";
    // Three targets in the same state, 18, for three outcomes: member 1 goes to 6, member 2 is
    // held back by its flag, and 11 is skipped as an enemy.
    _scene->_targetSlots = {1, 2, 11};
    GameState::UnitFlags[2] = true;
    Stage()._unitStates[1] = 18;
    Stage()._unitStates[2] = 18;
    Stage()._unitStates[11] = 18;
    Player().Dispatch("ModelSwapH", "");
    EXPECT_EQ(Stage()._unitStates[1], 6);
    EXPECT_EQ(Stage()._unitStates[2], 18) << "a member whose flag is set";
    EXPECT_EQ(Stage()._unitStates[11], 18) << "an enemy";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ModelSwapTest, ABadFadeIsReportedOnceAndStartsNothing) {
    // The first field may be 255, as used above, but not 256 or -1; the others are a word for a
    // number and a missing third field.
    for (const std::string argument : {"256_4_0", "-1_4_0", "x_4_0", "10_4"}) {
        RunAlone("ModelSwapD", argument);
        RunAlone("ModelSwapDStep", argument);
        // Two errors, one from the command and one from its step, which is run on its own and
        // reads the argument again.
        EXPECT_EQ(TakeErrorCount(), 2) << argument;
        EXPECT_FALSE(Player().ScreenFade().IsShown()) << argument;
    }
}

}  // namespace
}  // namespace ember::test

namespace ember::test {
namespace {

// Plays two whole scripts one after the other on the same stage, so a fade left over from the
// first would show before the second begins. The plain fixture does not enter the stage by itself,
// hence the call at the start.
TEST_F(StageTest, TheDrownedLampsGloamingAndColdLanternLeaveTheStageAsBrightAsTheyFoundIt) {
    Enter();
    EXPECT_TRUE(PlayShowing(Action(SceneKind::EnemySkill, 10, 0, 221, 5),
                            {{10, "swap_gloaming_white"}, {25, "swap_gloaming_dark"}, {80, "swap_gloaming_after"}}));
    EXPECT_FALSE(Player().ScreenFade().IsShown()) << "the last fade lets the stage go";
    EXPECT_TRUE(PlayShowing(Action(SceneKind::EnemySkill, 10, 0, 222, 5), {{28, "swap_cold_lantern"}}));
    EXPECT_FALSE(Player().ScreenFade().IsShown());
    EXPECT_FALSE(Stage()._screenTintOn);
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
