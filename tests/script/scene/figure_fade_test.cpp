/*
 * Drives the figure, reaction and shot commands of a battle scene by name and checks what their
 * passes leave on the stage. A start command checks its argument and the scene, then queues a step
 * command; the tests drop that entry and dispatch the step by hand, so one call is one pass and a
 * true result marks the last. Colours, slot positions, overlays and drawn pixels are read in
 * between. TakeErrorCount empties the count it returns, which lets errors be checked case by case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/commands/palette_restore_commands.h"
#include "script/scene/commands/reaction_cue_commands.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class FigureFadeTest : public CurrentActionTest {
protected:
    // Flattens the waiting commands into name:argument text in queue order, so one comparison
    // checks both content and order. The queue itself is left as it was.
    std::vector<std::string> Pending() {
        std::vector<std::string> names;
        for (const PendingCommand& command : Player().Queue().Pending()) {
            names.push_back(command.name + ":" + command.argument);
        }
        return names;
    }
    // Returned by value, so a palette taken before a fade stays unchanged for later comparison.
    // The slot must hold a sprite.
    Palette Colours(int slot) { return Stage().Sprite(slot)->_image->GetFigurePalette(); }
};

TEST_F(FigureFadeTest, AFadeThinsTheActorsColoursAndClearsThemOnItsLastFrame) {
    const Palette before = Colours(0);
    ASSERT_GT(before[5].a, 0);
    Player().Dispatch("PaletteFadeOut", "self_4");
    ASSERT_EQ(Pending(), (std::vector<std::string>{"PaletteFadeOutStep:self_4"}));
    Player().Queue().Clear();
    std::vector<int> alphas;
    for (int pass = 1; pass <= 3; ++pass) {
        EXPECT_FALSE(Player().Dispatch("PaletteFadeOutStep", "self_4"));
        // 255 gives 191.25, kept as 191; half of that is 95.5, kept as 95; a quarter of that is
        // 23.75, kept as 23. Scaling the first value afresh on each pass would give 191, 127 and
        // 63.
        alphas.push_back(Colours(0)[5].a);
        EXPECT_EQ(Colours(0)[0].a, 0);
    }
    // Each pass starts from the faded colours: 255 x 3/4, then x 2/4, then x 1/4, each cut to a whole byte.
    EXPECT_EQ(alphas, (std::vector<int>{191, 95, 23}));
    EXPECT_TRUE(Player().Dispatch("PaletteFadeOutStep", "self_4"));
    EXPECT_EQ(Colours(0)[5].a, 0);
    EXPECT_TRUE(Stage()._paletteBlendActive[0]);

    Player().Dispatch("ShowActor", "");
    EXPECT_EQ(Colours(0)[5], before[5]);
    Player().Dispatch("HideActor", "");
    EXPECT_EQ(Colours(0)[5].a, 0);
    EXPECT_EQ(Colours(0)[3].a, before[3].a) << "entry 3 keeps its own alpha";
    Player().Dispatch("ShowActor", "");
    EXPECT_EQ(Colours(0), Stage().GetParticipantPalette(0, true));

    // An enemy has no figure to fade.
    Player().Queue().Clear();
    // The queue was emptied just before, so finding it empty afterwards shows that this start
    // queued nothing; it is not counted as an error either.
    Player().Dispatch("PaletteFadeOut", "target_4");
    EXPECT_TRUE(Player().Queue().Empty());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(FigureFadeTest, AFigureWhoseColoursAFadeTookAwayLeavesABlackShadowAtItsFeet) {
    const auto& tints = Stage()._slotTints;
    EXPECT_EQ(std::count(tints.begin(), tints.end(), engine::Color(0, 0, 0, 1)), SceneStage::kSlotCount)
        << "every slot's tint starts black";
    EXPECT_EQ(std::count(Stage()._paletteBlendActive.begin(), Stage()._paletteBlendActive.end(), true), 0);
    const engine::Vec2 point = Stage()._slotPositions[0];
    const engine::Vec2 feet = point + engine::Vec2(SceneStage::kFeetFromPoint);
    // Counts near-black pixels in the 16 by 16 box centred on the feet, so the result runs from 0
    // to 256. It reads the drawn picture, so StageFrame has to run first for a change to show.
    const auto shadowPixels = [&] {
        int dark = 0;
        for (int y = static_cast<int>(feet.y) - 8; y < static_cast<int>(feet.y) + 8; ++y) {
            for (int x = static_cast<int>(feet.x) - 8; x < static_cast<int>(feet.x) + 8; ++x) {
                const engine::Color32 c = VirtualPixel(x, y);
                dark += c.r < 24 && c.g < 24 && c.b < 24 ? 1 : 0;
            }
        }
        return dark;
    };
    StageFrame();
    // The background may hold dark pixels of its own, so later counts are measured against this
    // one and not against zero.
    const int before = shadowPixels();

    Player().Dispatch("PaletteFadeOut", "self_4");
    Player().Queue().Clear();
    int passes = 1;
    // At most ten calls are made, so a fade that never reports its end cannot hang the test.
    while (!Player().Dispatch("PaletteFadeOutStep", "self_4") && passes < 10) {
        ++passes;
    }
    ASSERT_TRUE(Stage()._paletteBlendActive[0]);
    StageFrame();
    Screenshot("figure_fade_shadow");
    // The figure itself is clear now; what stands where it stood is its shadow.
    EXPECT_GT(shadowPixels(), before + 64) << before << " dark pixels about the feet before the fade";

    // Showing the figure gives its colours back, yet the shadow has to stay: the same margin of 64
    // pixels, a quarter of the box, must still be dark.
    Player().Dispatch("ShowActor", "");
    StageFrame();
    EXPECT_GT(shadowPixels(), before + 64) << "showing the figure again leaves its shadow under it";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(FigureFadeTest, TheTargetsTrembleToAndFroAboutHomeAndAMissedOneStandsStill) {
    // The marks run parallel to the target list: place 0, in slot 10, is hit and place 1, in slot
    // 11, counts as missed.
    _scene->_targetMarkA = {false, true};
    const engine::Vec2 first = engine::Vec2(Stage()._slotBasePositions[10]);
    const engine::Vec2 second = engine::Vec2(Stage()._slotBasePositions[11]);
    Player().Dispatch("TargetJitter", "3_4_0");
    Player().Queue().Clear();
    std::vector<float> xs;
    for (int pass = 1; pass <= 3; ++pass) {
        EXPECT_FALSE(Player().Dispatch("TargetJitterStep", "3_4_0"));
        xs.push_back(Stage()._slotPositions[10].x - first.x);
        EXPECT_EQ(Stage()._slotPositions[10].y, first.y);
    }
    EXPECT_EQ(xs, (std::vector<float>{-4, 4, -4}));
    // The missed target does not tremble, so it is pushed off by hand; otherwise the closing pass
    // would have nothing to put back.
    Stage()._slotPositions[11] = second + engine::Vec2(7, 7);
    EXPECT_TRUE(Player().Dispatch("TargetJitterStep", "3_4_0"));
    EXPECT_EQ(Stage()._slotPositions[10], first);
    EXPECT_EQ(Stage()._slotPositions[11], second) << "the missed one is put back too";
    EXPECT_EQ(RunAlone("TargetJitter", "0"), 1) << "no frames: put back at once";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(FigureFadeTest, TheReactionCuesQueueTheirCommandsOnTheirFrames) {
    // Plays the cues for one set of targets and lists each queued command with the pass that
    // queued it. The queue is emptied after every pass, or a command would be listed again on
    // later ones. A run that does not end within 29 passes gets no done entry.
    const auto cues = [&](const std::vector<int>& targets, std::vector<int> shielded) {
        _scene->_targetSlots = targets;
        _scene->_targetMarkA.assign(targets.size(), false);
        _scene->_flaggedTargetsD = std::move(shielded);
        Player().Queue().Clear();
        Player().Dispatch("ReactionCues", "");
        Player().Queue().Clear();
        std::vector<std::pair<int, std::string>> queued;
        for (int pass = 1; pass < 30; ++pass) {
            const bool done = Player().Dispatch("ReactionCuesStep", "");
            for (const std::string& command : Pending()) {
                queued.emplace_back(pass, command);
            }
            Player().Queue().Clear();
            if (done) {
                queued.emplace_back(pass, "done");
                break;
            }
        }
        return queued;
    };
    using Cues = std::vector<std::pair<int, std::string>>;
    // An ally in slot 1 is shaken on pass 2 and posed on passes 6 and 12; pass 12 both queues its
    // last command and ends, so done shares its number.
    EXPECT_EQ(
        cues({1}, {}),
        (Cues{{2, "HitShake:12_0"}, {6, "SetStandingTargetsPose:18"}, {12, "SetStandingTargetsPose:6"}, {12, "done"}}));
    EXPECT_EQ(
        cues({1}, {1}),
        (Cues{
            {2, "HitShake:12_0"}, {6, "SetStandingTargetsPose:22"}, {12, "SetStandingTargetsPose:22"}, {12, "done"}}));
    const Cues enemy = cues({10}, {});
    EXPECT_EQ(enemy.size(), 9U) << "eight cues, then the end on the seventh pass";
    EXPECT_EQ(enemy.back(), (std::pair<int, std::string>{7, "done"}));
    _scene->_targetSlots.clear();
    Player().Queue().Clear();
    Player().Dispatch("ReactionCues", "");
    EXPECT_TRUE(Player().Queue().Empty());
    EXPECT_TRUE(Player().Dispatch("ReactionCuesStep", ""));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(FigureFadeTest, TheBlinkStrikesVisitTheTargetsInTurnAndLeaveNothingBehind) {
    _scene->_targetSlots = {10, 11, 1};
    _scene->_targetMarkA = {false, true, false};
    Player().Dispatch("BlinkStrikes", "");
    Player().Queue().Clear();
    std::vector<float> heights;
    int passes = 0;
    // The counter outlives the loop, so after the break it holds the pass on which the step
    // returned true; 60 would mean it never did.
    for (passes = 1; passes < 60; ++passes) {
        if (Player().Dispatch("BlinkStrikesStep", "")) {
            break;
        }
        if (passes <= 7) {
            // Entry i holds the height after pass i + 1, so indices 2 and 5 are passes 3 and 6,
            // when the actor is parked at y 5000.
            heights.push_back(Stage()._slotPositions[0].y);
        }
        if (passes == 10) {
            Frame([&] { Stage().Draw(); });
            Screenshot("blink_strikes");
        }
    }
    EXPECT_EQ(passes, 49);
    EXPECT_EQ(heights[2], 5000) << "gone on the third frame";
    EXPECT_EQ(heights[5], 5000);
    for (const auto& overlay : Stage()._overlays) {
        EXPECT_EQ(overlay, nullptr);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(FigureFadeTest, TheBlinkStrikesShowAHitOnlyOnTargetsThatWereNotMissed) {
    _scene->_targetSlots = {10, 11};
    _scene->_targetMarkA = {false, true};
    Player().Dispatch("BlinkStrikes", "");
    Player().Queue().Clear();
    for (int pass = 1; pass <= 4; ++pass) {
        Player().Dispatch("BlinkStrikesStep", "");
    }
    // The first visit goes to place 1 (missed), the second to place 0.
    ASSERT_NE(Stage()._overlays[0], nullptr);
    // Overlays are filed by the target's place and not by the order of visits, so index 1 belongs
    // to the missed target although it was visited first. It gets an overlay too, only a hidden
    // one.
    ASSERT_NE(Stage()._overlays[1], nullptr);
    EXPECT_TRUE(Stage()._overlays[0]->IsVisible());
    EXPECT_FALSE(Stage()._overlays[1]->IsVisible());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(FigureFadeTest, APaleCopyOfTheTargetHopsFourTimesToTheActorAndGoes) {
    _scene->_actorSlots = {0};
    _scene->_targetSlots = {2};
    _scene->_targetMarkA = {false};
    // The two stand on one row, so that the copy's height above it is its lift alone.
    Stage()._slotBasePositions[2].y = Stage()._slotBasePositions[0].y;
    Player().Dispatch("GhostHop", "");
    Player().Queue().Clear();
    const PaletteRestoreCommands& restores = Player().PaletteRestores();
    ASSERT_NE(restores.FocusBlink(), nullptr);
    const glm::ivec2 home = Stage()._slotBasePositions[2];
    std::vector<int> lifts;
    int passes = 0;
    for (passes = 1; passes < 80; ++passes) {
        // The copy is released by the pass that returns true, so the loop has to break before it
        // reads FocusBlink again, which is null by then.
        if (Player().Dispatch("GhostHopStep", "")) {
            break;
        }
        if (passes <= 16) {
            // Screen y grows downwards, so this is positive while the copy is in the air. A hop
            // takes 16 passes with its top on pass 8, at index 7; four hops make the 64 passes
            // expected below.
            lifts.push_back(home.y - restores.FocusBlink()->_y);
        }
        if (passes == 8) {
            const Palette& colours = restores.FocusBlink()->_palette;
            EXPECT_EQ(colours[0].a, 0);
            EXPECT_EQ(colours[3].a, 0);
            EXPECT_EQ(colours[5].a, 180);
        }
    }
    EXPECT_EQ(passes, 64);
    EXPECT_EQ(lifts[7], 30) << "the top of the hop";
    EXPECT_EQ(lifts[0], 4);
    EXPECT_EQ(lifts[14], 4);
    EXPECT_EQ(lifts[15], 0) << "back on the ground before the next hop";
    EXPECT_EQ(restores.FocusBlink(), nullptr);

    _scene->_targetSlots = {10};
    Player().Queue().Clear();
    Player().Dispatch("GhostHop", "");
    EXPECT_TRUE(Player().Queue().Empty()) << "no copy of an enemy";
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// Every start command of these families with an argument or an action that it cannot use: reported once, nothing
/// queued, and the battle goes on.
TEST_F(FigureFadeTest, ABadStartIsReportedOnceAndQueuesNothing) {
    // Some entries lack a field, such as self without its pass count; others put a word where a
    // number belongs, as in 0_ten_upper, or name an unknown choice, as in 0_10_middle.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"PaletteFadeOut", "self"},
        {"PaletteFadeOut", "self_x"},
        {"ActorTrail", "22_5"},
        {"ActorTrail", "3"},
        {"SlotTrail", "3_5_3"},
        {"SlotTrail", "8_5_0"},
        {"LargeEffectArcShot", "0_10_0_0_30_121_target"},
        {"LargeEffectArcShot", "0_10_0_0_high_8_target"},
        {"AnimationArcShot", "0_10_0_0_30_222_target"},
        {"SlotLargeArcShot", "0_10_0_0_30_8_target_20"},
        {"SlotLargeArcShotLow", "0_10_0_x_30_8_target_2"},
        {"SlotArcShot", "0_10_0_0_30_20_target"},
        {"SlotArcShot", "0_10_0_0_30_20_target_100"},
        {"TargetArcShots", "0_10_0_0_30_20"},
        {"EffectArcShot", "0_10_0_0_30_130_target"},
        {"TwinArc", "0_10_middle"},
        {"TwinArc", "0_ten_upper"},
        {"ShotTrail", "20_0_0_0_target"},
        {"ShotTrail", "20_101_0_0_target"},
        {"ShotTrailAimed", "20_51_0_0_target"},
        {"TargetChain", "20_11_0_0_30_target"},
        {"TargetChain", "20_3_0_0_30"},
        {"TargetJitter", "4_2"},
        {"TargetJitter", "4_2_2_0_10"},
        {"ActorBurst", "185"},
        {"ActorBurst", "185_100"},
        {"TrailBurst", "21"},
        {"HitSpark", "x"},
    };
    for (const auto& [name, argument] : cases) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        EXPECT_TRUE(Player().Queue().Empty()) << name << ":" << argument;
    }
    // Actions that these commands cannot show.
    _scene->_targetSlots.clear();
    _scene->_targetMarkA.clear();
    for (const std::string name : {"BlinkStrikes", "GhostHop", "ThrowShot", "TwinArc"}) {
        // TwinArc gets a well-formed argument here, so that the empty target list is what it
        // reports and not the argument.
        RunAlone(name, name == "TwinArc" ? "0_10_upper" : "");
        EXPECT_EQ(TakeErrorCount(), 1) << name;
    }
    _scene->_actorSlots.clear();
    for (const std::string name : {"HideActor", "ShowActor", "ThrowShotLow"}) {
        RunAlone(name, "");
        EXPECT_EQ(TakeErrorCount(), 1) << name << " without an actor";
    }
    _scene->_actorSlots = {0};
    // Eleven targets, slot 10 listed twice, with as many marks. The argument has the last field
    // that 20_3_0_0_30 lacks in the list above, so the number of targets is the only thing wrong.
    _scene->_targetSlots = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 10};
    _scene->_targetMarkA.assign(11, false);
    RunAlone("TargetChain", "20_3_0_0_30_target");
    EXPECT_EQ(TakeErrorCount(), 1) << "a chain reaches ten targets at most";
    for (const auto& slot : Stage()._slots) {
        EXPECT_EQ(slot, nullptr);
    }
}

}  // namespace
}  // namespace ember::test
