/*
 * Runs scene script commands for the screen, the camera, the fades and the knock-aways one at a
 * time, and checks how long each takes and what it leaves behind. RunAlone returns the number of
 * passes a command needed and calls a lambda along the way, so a value pushed there at index n
 * belongs to pass n + 1. Much of what the commands change is static state in GamePreset, which
 * outlives a test, so the fixture resets the layers before and after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "battle/control/game_preset.h"
#include "content/scene_scripts.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_object.h"
#include "field/models/map_model.h"
#include "render/components/background_layers.h"
#include "render/display/display_object.h"
#include "render/fades/color_fade.h"
#include "render/screen_manager.h"
#include "script/scene/commands/actor_effect_commands.h"
#include "script/scene/commands/screen_capture_commands.h"
#include "stage_test.h"

namespace ember::test {
namespace {

/// A member's action on the first two enemies, with the background's layers all off.
class ScreenCommandsTest : public CurrentActionTest {
protected:
    // GamePreset's members are static, so a layer left on by one test would draw in the next.
    // Clearing in the destructor as well covers a test that a failed ASSERT cuts short.
    ScreenCommandsTest() { SwitchLayersOff(); }
    ~ScreenCommandsTest() override { SwitchLayersOff(); }

    // Also zeroes the screen offset, which AnyLayerOn does not look at. RotateAngle and
    // RotateScale keep their last values.
    static void SwitchLayersOff() {
        GamePreset::EffectHold = GamePreset::RotateEffect = false;
        GamePreset::OverlayA = GamePreset::OverlayB = GamePreset::OverlayC = false;
        GamePreset::ScreenOffset = {0, 0};
    }

    static bool AnyLayerOn() {
        return GamePreset::EffectHold || GamePreset::RotateEffect || GamePreset::OverlayA || GamePreset::OverlayB ||
               GamePreset::OverlayC;
    }

    /// A plans' table whose script that bounds the knock-aways ends on this frame.
    static SceneScriptTable PlansEndingAt(int frame) {
        const std::string source = "scripts 64\ndefault done\nscript done 0\n0: EndScript\nscript bound 63\n" +
                                   std::to_string(frame) + ": EndScript\n";
        return SceneScriptTable::Parse(
            SceneScriptTable::Format(content::CompileSceneScripts(content::SplitLines(source, "test"))), "test");
    }

    /// The frame drawn as the battle would, so that every layer that is on draws too.
    void Drawn() {
        Frame([&] { Stage().Draw(); });
    }
};

// The 86 polls split into 30 that open, 26 that hold at 250 and 30 that close. The width is read
// from RotateAngle after each poll, so widths[28] is poll 29: 250 * 29 / 30, about 241.7.
TEST_F(ScreenCommandsTest, TheSpotlightOpensOverThirtyPollsHoldsAndIsOffAfterPollEightySix) {
    std::vector<float> widths;
    const int passes = RunAlone("Spotlight", "", [&](int) {
        widths.push_back(GamePreset::RotateAngle);
        Drawn();
    });
    EXPECT_EQ(passes, 86);
    ASSERT_GE(widths.size(), 86U);
    EXPECT_FLOAT_EQ(widths[0], 250.0F / 30);
    EXPECT_FLOAT_EQ(widths[28], 250.0F * 29 / 30) << "still opening on poll 29";
    EXPECT_EQ(widths[29], 250.0F) << "full on poll 30";
    EXPECT_EQ(widths[55], 250.0F) << "held through poll 56";
    EXPECT_LT(widths[56], 250.0F) << "closing from poll 57";
    EXPECT_EQ(widths[85], 0.0F);
    EXPECT_EQ(GamePreset::RotateScale, 0.0F);
    EXPECT_FALSE(GamePreset::RotateEffect);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScreenCommandsTest, AJoltShowsItsOffsetOnEveryOtherPollAndPutsTheViewBack) {
    std::vector<glm::ivec2> offsets;
    // The argument is x, y and frames. Four frames take five passes, because the last one puts the
    // view back: the offset shows on passes 2 and 4 and is zero on 1, 3 and 5.
    EXPECT_EQ(RunAlone("ScreenJolt", "6_-4_4", [&](int) { offsets.push_back(GamePreset::ScreenOffset); }), 5);
    const std::vector<glm::ivec2> expected{{0, 0}, {6, -4}, {0, 0}, {6, -4}, {0, 0}};
    EXPECT_EQ(offsets, expected);
    EXPECT_EQ(RunAlone("ScreenJolt", "6_-4_0"), 1) << "a jolt of no frames ends on its first poll";
    EXPECT_EQ(GamePreset::ScreenOffset, glm::ivec2(0, 0));
}

TEST_F(ScreenCommandsTest, AMissedTargetIsShakenAndComesHomeWhileAStruckOneFliesOffTheLeftEdge) {
    const SceneScriptTable plain = Table("0: EndScript\n");
    Player().SetScriptTables({plain, plain, PlansEndingAt(200)});
    Stage()._line = 0;
    // A set mark A means that the target was missed, so the first target, at slot 10, only shakes,
    // while the second, at slot 11, is struck and flies.
    _scene->_targetMarkA = {true, false};
    const engine::Vec2 home(Stage()._slotBasePositions[10]);
    std::vector<float> xs;
    EXPECT_EQ(RunAlone("KnockAway", "0", [&](int) { xs.push_back(Stage()._slotPositions[10].x); }), 50);
    ASSERT_EQ(xs.size(), 50U);
    // Odd frames stand 10 to the right of home and even ones at home. Index 48 is frame 49, hence
    // the 10 again, and frame 50 is the return.
    EXPECT_EQ(xs[0], home.x + 10);
    EXPECT_EQ(xs[1], home.x) << "it shakes to and fro";
    EXPECT_EQ(xs[48], home.x + 10);
    EXPECT_EQ(Stage()._slotPositions[10], home) << "a missed target is back home on frame 50";

    const float start = Stage()._slotPositions[11].x;
    xs.clear();
    RunAlone("KnockAway", "1", [&](int) { xs.push_back(Stage()._slotPositions[11].x); });
    ASSERT_GE(xs.size(), 27U);
    EXPECT_EQ(xs[24], start + 10) << "frame 25 still shakes in place";
    // Two movements add up. Going from frame 25 to 26 the shake drops its 10 and the flight takes
    // 15, so x changes by -25; from 26 to 27 the shake gives 10 back, so the change is only -5.
    EXPECT_EQ(xs[25] - xs[24], -10 - 15) << "from frame 26 it flies off, 15 a frame under the shake";
    EXPECT_EQ(xs[26] - xs[25], 10 - 15);
    EXPECT_EQ(xs.back(), -240.0F);

    // Without room left in the bounding script, the target is thrown off at once.
    Player().SetScriptTables({plain, plain, PlansEndingAt(2)});
    // The flight above left this foe at x -240, the very value checked next, so it has to go back
    // to its base place or the check would prove nothing.
    Stage()._slotPositions[11] = engine::Vec2(Stage()._slotBasePositions[11]);
    EXPECT_EQ(RunAlone("KnockAway", "1"), 1);
    EXPECT_EQ(Stage()._slotPositions[11].x, -240.0F);
    // Place 2 is still an accepted argument although this action has two targets, so it ends
    // quietly in one pass. Place 3 is refused with an error, as the test of bad arguments shows.
    EXPECT_EQ(RunAlone("KnockAway", "2"), 1) << "a place without a target does nothing";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScreenCommandsTest, TheDefeatCaptureHidesOnlyTheStruckFoesAndSwitchesEveryLayerOffAfterFortyThreePasses) {
    _scene->_targetSlots = {1, 10, 11};
    // Lines up with the slots above: member 1 and foe 11 count as struck, foe 10 as missed.
    _scene->_targetMarkA = {false, true, false};
    Stage()._slotMarkIds[11][0] = 3;
    Stage()._slotMarkIds[1][0] = 4;
    bool zoomed = false;
    bool rippled = false;
    const int passes = RunAlone("DefeatCapture", "", [&](int pass) {
        // The zoom counts only if the overlay is on in the same pass in which it stands at exactly
        // 200.
        zoomed = zoomed || (GamePreset::OverlayB && Player().ScreenCaptures().CaptureZoom() == 200.0F);
        rippled = rippled || Stage()._captures.rippleWave > 0;
        if (pass == 1) {
            EXPECT_EQ(Stage()._captures.darkenedModels, std::vector<int>{1}) << "only the struck foe is captured";
        }
        Drawn();
    });
    EXPECT_EQ(passes, 43);
    EXPECT_TRUE(zoomed);
    EXPECT_TRUE(rippled);
    EXPECT_FALSE(AnyLayerOn());
    EXPECT_FALSE(Stage()._captures.rippleOn);
    EXPECT_TRUE(Stage()._captures.darkenedModels.empty());
    ASSERT_NE(Stage().Model(10), nullptr);
    ASSERT_NE(Stage().Model(11), nullptr);
    EXPECT_TRUE(Stage().Model(10)->IsVisible()) << "the missed foe stays";
    EXPECT_FALSE(Stage().Model(11)->IsVisible());
    EXPECT_EQ(Stage()._slotMarkIds[11][0], 0);
    EXPECT_EQ(Stage()._slotMarkIds[1][0], 4) << "a member among the targets keeps its marks";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScreenCommandsTest, ACaptureOfMembersOnlyShakesThemAndTheSlideCrossesTheScreenInThirtyFivePasses) {
    _scene->_targetSlots = {0, 1};
    _scene->_targetMarkA = {false, false};
    int shakes = 0;
    RunAlone("DefeatCapture", "", [&](int pass) {
        // Shakes are noticed while they wait in the queue. One that waits through several passes
        // is counted again in each, so the check below asks only for at least 1.
        for (const PendingCommand& command : Player().Queue().Pending()) {
            shakes += command.name.starts_with("HitShake") ? 1 : 0;
        }
        if (pass <= 24) {
            EXPECT_EQ(Stage()._captures.rippleWave, 0.0F) << "members do not ripple";
        }
    });
    EXPECT_GE(shakes, 1);
    EXPECT_TRUE(Stage().Model(10)->IsVisible());

    std::vector<float> offsets;
    EXPECT_EQ(RunAlone("ScreenSlide", "",
                       [&](int) {
                           offsets.push_back(Player().ScreenCaptures().SlideOffset());
                           Drawn();
                       }),
              35);
    // The slide moves 960 / 35 a pass, so index 33, pass 34, stands at about 932.6 and the last
    // pass lands on exactly 960.
    EXPECT_FLOAT_EQ(offsets[33], 960.0F * 34 / 35);
    EXPECT_EQ(offsets[34], 960.0F);
    EXPECT_FALSE(AnyLayerOn());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScreenCommandsTest,
       InABattleWithoutAMapTheCaptureTheSlideAndTheOverlaySweepHoldItsMovingPictureStillUntilTheyEnd) {
    // The flag is needed only while the background loads; with it on, no map is set up and a
    // moving picture takes its place. It goes off before the first ASSERT, so a failure there
    // cannot carry it into later tests.
    GameState::EventCode28 = true;
    GameMain::Preset().LoadBattleBackground();
    GameState::EventCode28 = false;
    ASSERT_EQ(GameMain::Preset().Background(), nullptr);
    BackgroundLayerSlot* picture = GameMain::Preset().EffectBackground();
    ASSERT_NE(picture, nullptr);
    _scene->_targetSlots = {10};
    _scene->_targetMarkA = {false};
    std::vector<int> held;
    const auto watch = [&](int) { held.push_back(picture->GetValue()); };
    EXPECT_EQ(RunAlone("DefeatCapture", "", watch), 43);
    EXPECT_EQ(held.size(), 43U);
    // The 43rd pass is the one that lets go, so 42 samples read 1 and the last does not. The slide
    // and the sweeps below follow the same rule: 34 of 35 and 14 of 15.
    EXPECT_EQ(std::ranges::count(held, 1), 42) << "held from the start to the clean-up";
    EXPECT_EQ(picture->GetValue(), 0);
    held.clear();
    EXPECT_EQ(RunAlone("ScreenSlide", "", watch), 35);
    EXPECT_EQ(std::ranges::count(held, 1), 34);
    EXPECT_EQ(picture->GetValue(), 0);
    for (const std::string word : {"rise", "fall"}) {
        held.clear();
        EXPECT_EQ(RunAlone("CameraSweepA", word, watch), 15) << word;
        EXPECT_EQ(std::ranges::count(held, 1), 14) << word;
        EXPECT_EQ(picture->GetValue(), 0) << word;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScreenCommandsTest, TheCameraOverlaySweepsEitherWayInFifteenPassesAndIsLeftOff) {
    for (const std::string word : {"rise", "fall"}) {
        bool shown = false;
        EXPECT_EQ(RunAlone("CameraSweepA", word, [&](int) { shown = shown || GamePreset::OverlayA; }), 15) << word;
        EXPECT_TRUE(shown);
        EXPECT_FALSE(AnyLayerOn());
        EXPECT_EQ(Player().ScreenCaptures().OverlayAmount(), 0.0F);
    }
}

TEST_F(ScreenCommandsTest, ACameraPanTakesThirtyOnePassesEachWayAndAShakeEndsAtHome) {
    const engine::SceneObjectHandle camera = engine::Camera::Main()->GetSceneObject();
    const engine::Vec3 home = camera->GetPosition();
    EXPECT_EQ(RunAlone("CameraPanUp", ""), 31);
    EXPECT_EQ(camera->GetPosition().y, home.y + 540);
    EXPECT_EQ(RunAlone("CameraPanBack", ""), 31);
    EXPECT_EQ(camera->GetPosition(), home);
    for (const std::string argument : {"16_x", "7", "0"}) {
        bool moved = false;
        const int passes =
            RunAlone("CameraShake", argument, [&](int) { moved = moved || camera->GetPosition() != home; });
        // stoi reads the leading digits and stops at the underscore, so 16_x gives 16 and 17
        // passes. An argument of 0 still takes one pass, but does not move the camera.
        EXPECT_EQ(passes, std::stoi(argument) + 1) << argument;
        EXPECT_EQ(moved, argument != "0") << argument;
        EXPECT_EQ(camera->GetPosition(), home) << argument;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScreenCommandsTest, ABattleThatEndsDuringACameraShakeLeavesTheMainCameraAtItsStoredPlace) {
    const engine::SceneObjectHandle camera = engine::Camera::Main()->GetSceneObject();
    ASSERT_EQ(camera->GetPosition(), ScreenManager::MainCameraPosition);
    // Queued and stepped by hand, because RunAlone would carry the shake through to its end. Six
    // passes of a 40-frame shake leave it unfinished.
    Player().QueueCommand("CameraShake", "40_x");
    for (int pass = 0; pass < 6; ++pass) {
        Player().Queue().RunPass([&](const std::string& n, const std::string& a) { return Player().Dispatch(n, a); });
    }
    // Without this the check after Release could pass on a camera that had never left its place.
    ASSERT_NE(camera->GetPosition(), ScreenManager::MainCameraPosition) << "the shake is under way";
    // A scene that held the battle still when it ended leaves the next battle hearing the player.
    GamePreset::InputLocked = true;
    Player().Release();
    EXPECT_EQ(camera->GetPosition(), ScreenManager::MainCameraPosition);
    EXPECT_TRUE(Player().Queue().Empty());
    EXPECT_FALSE(GamePreset::InputLocked);
}

TEST_F(ScreenCommandsTest, TheFadeCommandsSetTheirColoursAndASecondBlendStartsFromTheFirstsTarget) {
    ColorFade& fade = Player().ScreenFade();
    const auto settled = [&](ColorFade& each) {
        Frame([&] {
            // Forty updates outlast the 20 frames that the longest blends below ask for, so the
            // colour returned is the final one.
            for (int frame = 0; frame < 40; ++frame) {
                each.Update(SceneScriptPlayer::kMainFadeQueue);
            }
        });
        return each.CurrentColor();
    };
    // A bare number gives a black fade in, while an underscore after it gives a white one, even
    // with nothing behind it. Fade2In takes its colour from the third part instead, 0 for black
    // and 1 for white.
    const std::vector<std::tuple<std::string, std::string, engine::Color32>> held{
        {"FadeIn", "96", {0, 0, 0, 96}},
        {"FadeIn", "96_", {255, 255, 255, 96}},
        {"FadeIn", "96_white", {255, 255, 255, 96}},
        {"Fade2In", "80_10_0", {0, 0, 0, 80}},
        {"Fade2In", "80_10_1", {255, 255, 255, 80}},
    };
    for (const auto& [name, argument, colour] : held) {
        ColorFade& each = name == "Fade2In" ? Player().ScreenFade2() : fade;
        EXPECT_EQ(RunAlone(name, argument), 1);
        // The command itself only sets the colour with zero alpha; the blend up to the wanted
        // alpha comes with the updates that follow.
        EXPECT_EQ(each.CurrentColor(), engine::Color32(colour.r, colour.g, colour.b, 0)) << name << ":" << argument;
        EXPECT_EQ(settled(each), colour) << name << ":" << argument;
        EXPECT_TRUE(each.IsShown()) << "held";
    }
    RunAlone("FadeOut", "96_white");
    EXPECT_EQ(fade.CurrentColor(), engine::Color32(255, 255, 255, 96));
    settled(fade);
    EXPECT_FALSE(fade.IsShown()) << "a fade out stops drawing";

    RunAlone("FadeTo", "56_36_16_112_20");
    settled(fade);
    RunAlone("FadeTo", "0_0_200_255_20");
    EXPECT_EQ(fade.CurrentColor(), engine::Color32(56, 36, 16, 112)) << "the second blend starts at the first's target";
    EXPECT_EQ(settled(fade), engine::Color32(0, 0, 200, 255));
    RunAlone("FadeClear", "20");
    EXPECT_EQ(fade.CurrentColor(), engine::Color32(0, 0, 200, 255));
    settled(fade);
    EXPECT_FALSE(fade.IsShown()) << "a cleared fade stops drawing";

    RunAlone("ExtraFadeTo", "0_0_0_80_10_2");
    EXPECT_EQ(settled(Player().ExtraFade(2)), engine::Color32(0, 0, 0, 80));
    EXPECT_FALSE(Player().ExtraFade(1).IsShown());
    RunAlone("ExtraFadeClear", "10_2");
    settled(Player().ExtraFade(2));
    EXPECT_FALSE(Player().ExtraFade(2).IsShown());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScreenCommandsTest, TheHitFlashWhitensOneFrameUnlessATargetCarriesMarkA) {
    // Moves the player on one frame as well as measuring, so two calls in a row look at two
    // successive frames. The sum of three channels runs from 0 to 765.
    const auto brightness = [&] {
        Frame([&] { Player().Update(); });
        const engine::Color32 c = VirtualPixel(480, 100);
        return c.r + c.g + c.b;
    };
    const int plain = brightness();
    ASSERT_LT(plain, 3 * 200) << "the stage is not white already";
    const std::vector<std::pair<std::vector<bool>, bool>> cases{
        {{false, false}, true}, {{false, true}, false}, {{true, false}, false}};
    for (const auto& [marks, flashes] : cases) {
        _scene->_targetMarkA = marks;
        RunAlone("HitFlash", "");
        EXPECT_EQ(brightness() > plain + 30, flashes) << marks[0] << marks[1];
        EXPECT_LE(brightness(), plain + 3) << "the flash lasts one frame";
    }
    _scene->_targetSlots.clear();
    _scene->_targetMarkA.clear();
    RunAlone("HitFlash", "");
    EXPECT_GT(brightness(), plain + 30) << "an action without targets flashes";
}

TEST_F(ScreenCommandsTest, ABadArgumentOfAScreenCommandIsReportedOnceAndChangesNothing) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ScreenJolt", "4_2"}, {"ScreenJolt", "a_2_4"}, {"KnockAway", "3"},
        {"KnockAway", "-1"},   {"KnockAway", "x"},      {"CameraShake", "long"},
    };
    for (const auto& [name, argument] : cases) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        EXPECT_EQ(GamePreset::ScreenOffset, glm::ivec2(0, 0));
        EXPECT_TRUE(Player().Queue().Empty()) << name << ":" << argument;
    }
}

TEST_F(ScreenCommandsTest, AScriptsEndPutsAwayTheLoopingEffectsThatItLeftOverTheStage) {
    const SceneScriptTable table = Table("0: EffectShow:9_0_self\n2: EndScript\n");
    Player().SetScriptTables({table, table, table});
    DisplayObject& left = *(Stage()._overlays[4] = std::make_unique<DisplayObject>());
    left.CreateModel(ActorEffectCommands::kAuraModel, true);
    // Looping keeps the animation from coming to an end by itself, so its going can be put down to
    // the script's end on frame 2.
    left.SetLoop(true);
    left.PlayAnimation(0);
    ASSERT_TRUE(Play({Action(SceneKind::AllySkill, 0, 10, 0, 5)}));
    EXPECT_EQ(Stage()._overlays[4], nullptr);
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
