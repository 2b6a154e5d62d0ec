/*
 * Switches the background's layers through the static flags of `GamePreset`, takes a picture of
 * each state and checks once at the end that nothing was reported. The fixture first brings a
 * fight to the point where it waits for commands, so the layers are drawn over a standing scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "script/scene/scene_script_player.h"
#include "support/battle_setup.h"
#include "support/scripted_fight_test.h"

namespace ember::test {
namespace {

/// A fight on the road, waiting for the party's commands, with the background's layers switched by hand.
class BackgroundLayersTest : public ScriptedFightTest {
protected:
    BackgroundLayersTest() {
        EnterWithParty({0, 1}, {16});
        EXPECT_TRUE(RunUntil(WaitsForCommands, 900));
    }
    // The flags and the offset are static and outlive the fight, so they are put back for the
    // tests that follow.
    ~BackgroundLayersTest() override {
        GamePreset::RotateEffect = GamePreset::OverlayA = GamePreset::OverlayB = GamePreset::OverlayC = false;
        GamePreset::ScreenOffset = {0, 0};
    }
};

TEST_F(BackgroundLayersTest, EachLayerOfTheBackgroundDrawsOverTheRoadWithoutAReport) {
    struct Case {
        std::string picture;
        bool* flag;
    };
    GamePreset::RotateAngle = 250;
    GamePreset::RotateScale = 150;
    for (const Case& layer :
         {Case{"layer_spotlight", &GamePreset::RotateEffect}, Case{"layer_rows", &GamePreset::OverlayA},
          Case{"layer_zoom", &GamePreset::OverlayB}, Case{"layer_slide", &GamePreset::OverlayC}}) {
        *layer.flag = true;
        // The flag is on just for these frames, so no picture holds two of the four layers.
        RunFrames(3);
        Screenshot(layer.picture);
        *layer.flag = false;
    }
    // The amounts that the commands drive: the rows at their strongest, the slide halfway.
    SceneScriptPlayer& stage = *GameMain::Preset().MessageStage();
    stage.Dispatch("CameraSweepA", "fall");
    RunFrames(2);
    Screenshot("layer_rows_swept");
    stage.Dispatch("ScreenSlide", "");
    for (int step = 0; step < 17; ++step) {
        stage.Dispatch("ScreenSlideStep", "");
    }
    RunFrames(2);
    Screenshot("layer_slid");
    // The sweep and the slide are switched off first, so the last picture shows the screen offset
    // without them.
    stage.Queue().Clear();
    GamePreset::OverlayA = GamePreset::OverlayC = GamePreset::EffectHold = false;
    GamePreset::ScreenOffset = {12, 8};
    RunFrames(2);
    Screenshot("layer_jolted");
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
