/*
 * Checks the commands that recolour, flash, tint or darken battle figures, and the ones that
 * choose between such a reaction and a model's motion. A test builds a scene with an actor and
 * targets, then either dispatches a command once to see what it queues, or runs it alone and looks
 * at the palettes pass by pass. The effect palettes and the grey flash's counter live in the
 * player and outlast a single command, so tests copy or reset them before they compare. Most
 * cycles show their colours until the pass before their length and put the old ones back on the
 * last.
 */
#include <gtest/gtest.h>

#include <functional>

#include "field/models/map_model.h"
#include "render/images/palette_image.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/commands/palette_cycle_commands.h"
#include "script/scene/commands/palette_restore_commands.h"
#include "script/scene/commands/side_reaction_commands.h"
#include "stage_test.h"

namespace ember::test {
namespace {

using engine::Color32;

/// The party of three at slots 0 to 2 and two enemies at 10 and 11, with an action on the stage.
class PaletteCommandsTest : public StageTest {
protected:
    // Puts a scene on the stage from the start, so a test may dispatch a command or change the
    // target marks without calling Show first.
    PaletteCommandsTest() {
        Enter();
        Show(0, {1});
    }

    // Replaces the whole scene, so marks set by an earlier call are gone and both mark lists match
    // the new targets in length. With no targets the request is built with slot 0, but its target
    // list stays empty. The stage gets a bare pointer, and _scene is what keeps the request alive.
    void Show(int actor, std::vector<int> targets) {
        _scene = Action(SceneKind::AllySkill, actor, targets.empty() ? 0 : targets[0], 0, 5);
        _scene->_targetSlots = targets;
        _scene->_targetMarkA.assign(targets.size(), false);
        _scene->_targetMarkB.assign(targets.size(), false);
        Stage().SetCurrent(_scene.get());
    }

    /// Runs one command once and gives what it queued, as "name:argument".
    std::vector<std::string> Queued(const std::string& name, const std::string& argument) {
        // The command is dispatched directly and not through the queue, so after this clearing the
        // pending list holds only what the command itself added. The second clearing drops those
        // followers before they can run and disturb the next check.
        Player().Queue().Clear();
        Player().Dispatch(name, argument);
        std::vector<std::string> queued;
        for (const auto& command : Player().Queue().Pending()) {
            queued.push_back(command.name + ":" + command.argument);
        }
        Player().Queue().Clear();
        return queued;
    }

    // Reads the figure's current colours, so a palette taken before a command serves as the
    // reference for what must come back. It suits party slots only, as enemies are shown by
    // models.
    Palette Shown(int slot) {
        return Stage()._characterSprites[static_cast<std::size_t>(slot)]->_image->GetFigurePalette();
    }

    std::shared_ptr<SceneRequest> _scene;
};

TEST_F(PaletteCommandsTest, ASideReactionQueuesTheReactionThatFitsTheSides) {
    struct Case {
        int actor;
        std::vector<int> targets;
        std::string command;
        std::string argument;
        std::vector<std::string> queued;
    };
    // The order of the queued commands matters and follows the targets: {0, 10} gives the colours
    // first, {10, 0} the motion first. For an enemy's "9_6" the same number is read twice, as
    // palette 9 for the member and as index 9, "spark", for the enemy. Index 4 has no name, so
    // "4_8" on an enemy queues nothing.
    const std::vector<Case> cases{
        // An enemy on the party: the colours of the whole argument; the marked form adds the focus figure.
        {10, {0}, "SideReaction", "3_20", {"TargetPaletteCycle:3_20"}},
        {10,
         {0},
         "SideReactionMarked",
         "3_20",
         {"LinkedPaletteCycle:3_20", "FocusSpriteBlink:3_20", "FocusSpriteBlink:3_20"}},
        // A member on the party: a numbered colour table below 16, or the colour that stands for a motion.
        {0, {1}, "SideReaction", "3_20", {"TargetPaletteCycle:3_20"}},
        {0, {1}, "SideReaction", "16_20", {}},
        {0, {1}, "SideReaction", "burn_8", {"TargetPaletteCycle:2_8"}},
        {0, {1}, "SideReaction", "pulse_9", {"FlashPulse:9"}},
        {0, {1}, "SideReaction", "vanish_5", {}},
        {0, {1}, "SideReaction", "nosuch_5", {}},
        {0, {}, "SideReaction", "burn_8", {"TargetPaletteCycle:2_8"}},
        // On enemies: a member's motion by name, an enemy's by its number.
        {0, {10}, "SideReaction", "burn_8", {"TargetMotions:burn_8"}},
        {10, {11}, "SideReaction", "2_8", {"TargetMotions:scorch_8"}},
        {10, {11}, "SideReaction", "4_8", {}},
        // Both sides: both reactions.
        {10, {0, 10}, "SideReaction", "9_6", {"TargetPaletteCycle:9_6", "TargetMotions:spark_6"}},
        {0, {10, 0}, "SideReaction", "burn_8", {"TargetMotions:burn_8", "TargetPaletteCycle:2_8"}},
        {0, {10}, "ReactIfEnemyTarget", "flinch_4", {"SideReaction:flinch_4"}},
        {0, {1, 10}, "ReactIfEnemyTarget", "flinch_4", {}},
    };
    // The errors are counted once after all the cases, so an unknown name such as "nosuch" must be
    // passed over silently and not only queue nothing.
    for (const Case& test : cases) {
        Show(test.actor, test.targets);
        EXPECT_EQ(Queued(test.command, test.argument), test.queued) << test.actor << " " << test.argument;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(PaletteCommandsTest, MotionNamesNumbersAndColoursFollowTheirTables) {
    // The lookup is exact and minds the case: "flinch" gives 2 but "Flinch" gives 0, the same
    // answer as for an empty name.
    EXPECT_EQ(SideReactionCommands::MotionIdByName("flinch"), 2);
    EXPECT_EQ(SideReactionCommands::MotionIdByName("sway"), 17);
    EXPECT_EQ(SideReactionCommands::MotionIdByName("ActorShadowA"), 1);
    EXPECT_EQ(SideReactionCommands::MotionIdByName(""), 0);
    EXPECT_EQ(SideReactionCommands::MotionIdByName("Flinch"), 0);
    // An empty name answers both for gaps inside the table, such as 4 and 12, and for numbers
    // outside it, such as -1 and 16.
    const std::vector<std::pair<int, std::string>> names{{0, "stagger"}, {1, "shadow"}, {2, "scorch"}, {4, ""},
                                                         {8, "freeze"},  {9, "spark"},  {12, ""},      {13, "pulse"},
                                                         {15, "curse"},  {16, ""},      {-1, ""}};
    for (const auto& [index, name] : names) {
        EXPECT_EQ(SideReactionCommands::MotionNameByIndex(index), name) << index;
    }
    // A motion without a colour gives -1 and not 0, because 0 is a real palette: motion 2 maps to
    // it.
    const std::vector<std::pair<int, int>> colours{{1, -1}, {2, 0},   {5, 14}, {10, -1}, {11, 13},
                                                   {18, 7}, {19, 15}, {23, 9}, {24, -1}};
    for (const auto& [motion, colour] : colours) {
        EXPECT_EQ(SideReactionCommands::FlashColorForMotion(motion), colour) << motion;
    }
}

TEST_F(PaletteCommandsTest, TargetMotionsLeaveMarkedModelsAloneAndStopAfterTheirCount) {
    Show(0, {10, 11});
    _scene->_targetMarkB = {false, true};
    MapModel& first = *Stage()._slotModels[0];
    MapModel& second = *Stage()._slotModels[1];
    // A motion other than 0 and 20 on the marked model shows whether the command touches it. If it
    // had started at rest, being left alone could not be told from being reset.
    second.PlayMotion(5);
    std::vector<int> motions;
    const int passes = RunAlone("TargetMotions", "burn_3", [&](int) { motions.push_back(first.GetMotion()); });
    // The wait stops on the pass after its count; the second target kept its own motion until then.
    EXPECT_EQ(passes, 4);
    // The burn is motion 20 and 0 is rest. A length of 3 shows the motion on three passes and
    // needs a fourth to end it.
    EXPECT_EQ(motions, (std::vector<int>{20, 20, 20, 0}));
    EXPECT_EQ(second.GetMotion(), 0);

    motions.clear();
    // The last field picks one target by its place in the list, here slot 10. Unlike
    // TargetMotions, this command ends on the pass that equals its length, so 3 gives two passes
    // of motion 18 and then rest.
    EXPECT_EQ(RunAlone("TargetModelMotion", "charm_3_0", [&](int) { motions.push_back(first.GetMotion()); }), 3);
    EXPECT_EQ(motions, (std::vector<int>{18, 18, 0}));
    // A target out of the list, on the party's side or marked finishes at once without a motion.
    for (const std::string argument : {"charm_3_2", "charm_3_-1", "charm_3_1"}) {
        EXPECT_EQ(RunAlone("TargetModelMotion", argument), 1) << argument;
        EXPECT_EQ(second.GetMotion(), 0) << argument;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(PaletteCommandsTest, AnEffectPaletteTurnsOnePlaceAFrameAndKeepsItsTurn) {
    // This is a copy, so turning it leaves the player's own effect palette as it was.
    Palette colours = Player().PaletteCycles().EffectPalette(0);
    PaletteCycleCommands::RotatePalette(colours);
    const std::vector<int> greys{0, 190, 220, 220, 160, 130, 100, 70, 40, 70, 100, 130, 160, 190, 220, 190};
    // Entry 0 is the transparent colour and stays out of the turn, so the loop starts at 1. The
    // leading 0 in the list of greys only keeps the indices in line.
    for (std::size_t entry = 1; entry < greys.size(); ++entry) {
        EXPECT_EQ(colours[entry], Color32(greys[entry], greys[entry], greys[entry])) << entry;
    }
    EXPECT_EQ(colours[0], Color32(0, 0, 0, 0));
    Palette negative{};
    // The channels follow (255 - c) / 2, rounded down: 255 gives 0, 0 gives 127 and 128 gives 63.
    // The alpha of 200 is kept.
    negative[1] = {255, 0, 128, 200};
    EXPECT_EQ(PaletteCycleCommands::NegativeOf(negative)[1], Color32(0, 127, 63, 200));
}

TEST_F(PaletteCommandsTest, ATargetCycleShimmersThePartyAndRestoresTheirOwnColours) {
    Show(10, {0, 1, 10});
    _scene->_targetMarkA = {false, true, false};
    const Palette own = Shown(0);
    const Palette marked = Shown(1);
    const Palette start = Player().PaletteCycles().EffectPalette(2);
    // This copy is turned in step with the command, once a pass, so the figure can be compared
    // with the exact colours due on that pass.
    Palette expected = start;
    std::vector<bool> shimmered;
    const int passes = RunAlone("TargetPaletteCycle", "2_4", [&](int pass) {
        // Passes count from 1. With a length of 4 the palette turns on passes 1 to 3, and pass 4
        // only restores the figure, so the copy must not turn then either.
        if (pass < 4) {
            PaletteCycleCommands::RotatePalette(expected);
            shimmered.push_back(Shown(0) == expected);
        }
        EXPECT_EQ(Shown(1), marked) << "a missed member keeps its colours";
    });
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(shimmered, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Shown(0), own);
    // The palette goes on from its last turn in the next cycle.
    EXPECT_EQ(Player().PaletteCycles().EffectPalette(2), expected);
    // Guards the check before it: if three turns happened to give the starting palette again,
    // equality would not show that the turn was kept.
    EXPECT_NE(expected, start);

    Show(0, {10, 11});
    EXPECT_EQ(RunAlone("TargetPaletteCycle", "2_4"), 1) << "enemies' models are never recoloured";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(PaletteCommandsTest, TheNegativeTurnsOnlyTheFiguresThatItPutsBack) {
    Show(10, {0, 1});
    _scene->_targetMarkB = {false, true};
    const Palette own = Shown(0);
    const Palette marked = Shown(1);
    std::vector<Palette> first;
    // The colours are caught on the first pass, while the negative is showing. By the third and
    // last pass the figure has its own colours again.
    EXPECT_EQ(RunAlone("TargetPaletteCycle", "0_3_OrderAndPoseC",
                       [&](int pass) {
                           if (pass == 1) {
                               first = {Shown(0), Shown(1)};
                           }
                       }),
              3);
    Palette negative = own;
    // The expected negative is built from the figure's colours with entry 0 cleared, because that
    // is the palette the command is expected to invert.
    negative[0] = {};
    EXPECT_EQ(first[0], PaletteCycleCommands::NegativeOf(negative));
    EXPECT_EQ(first[1], marked);
    EXPECT_EQ(Shown(0), own);
    EXPECT_EQ(Shown(1), marked);
}

TEST_F(PaletteCommandsTest, TheGreyFlashPutsBackTheColoursFromBeforeItsFirstFlash) {
    Show(10, {0, 1, 2});
    const Palette second = Shown(1);
    const Palette third = Shown(2);
    const Palette first = Shown(0);
    std::vector<bool> grey;
    // The counter moves by two a pass: a flash of 7 ends on its fourth pass.
    Player().Motion()._paletteFrame = 0;
    // The counter reads 2, 4, 6 and 8 after the four passes, and 8 is the first value to reach 7.
    // It is kept between commands, so each run here sets it to 0 first; a leftover value would
    // shorten the flash.
    EXPECT_EQ(RunAlone("TargetGreyFlash", "7",
                       [&](int) {
                           // Both flashed figures must differ from their own colours. If one alone
                           // stayed unchanged, the pass would count as not grey.
                           grey.push_back(Shown(1) != second && Shown(2) != third);
                           EXPECT_EQ(Shown(0), first) << "the first target is never flashed";
                       }),
              4);
    EXPECT_EQ(grey, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(Shown(1), second);
    EXPECT_EQ(Shown(2), third);

    // A flash cut short by the end of its script leaves its figures grey. The next flash copies what they show then.
    Player().Motion()._paletteFrame = 0;
    Player().Queue().Clear();
    Player().QueueCommand("TargetGreyFlash", "7");
    // A single pass turns the figures grey, and the script is then ended before the pass that
    // would restore them.
    Player().Queue().RunPass([&](const std::string& n, const std::string& a) { return Player().Dispatch(n, a); });
    ASSERT_TRUE(Player().FinishEventScript());
    // The dyed palette is neither the member's first colours nor the grey. If the next flash
    // restored colours kept from the one that was cut short, the figure would go back to second
    // and the last comparison would fail.
    Palette dyed = second;
    dyed[5] = {10, 20, 30};
    Stage().ApplySlotPalette(1, dyed);
    Player().Motion()._paletteFrame = 0;
    // The counter goes 2, 4 and ends on the second pass, since reaching the length exactly is
    // enough.
    EXPECT_EQ(RunAlone("TargetGreyFlash", "4"), 2);
    EXPECT_EQ(Shown(1), dyed);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(PaletteCommandsTest, AFigureUnderATimedBlendTakesTintsInsteadOfColours) {
    Stage()._paletteBlendActive[0] = true;
    Show(0, {10});
    const Palette own = Shown(0);
    std::vector<engine::Color> tints;
    // While a blend holds the slot, the cycle leaves the palette alone and sets the slot's tint.
    // The first two passes show the yellow that goes with palette 5, and the last sets black with
    // full alpha.
    EXPECT_EQ(RunAlone("ActorPaletteCycle", "5_3", [&](int) { tints.push_back(Stage()._slotTints[0]); }), 3);
    const engine::Color yellow{1, 0.92156863F, 0.015686275F, 1};
    EXPECT_EQ(tints, (std::vector<engine::Color>{yellow, yellow, {0, 0, 0, 1}}));
    EXPECT_EQ(Shown(0), own);
    Stage()._paletteBlendActive[0] = false;
    Show(10, {0});
    EXPECT_EQ(RunAlone("ActorPaletteCycle", "5_3"), 1) << "an enemy actor has no figure to recolour";
    // Palettes are numbered 0 to 15, so 16 is the first number refused. The run before it, with an
    // enemy as actor, ends quietly, and the single error counted below belongs to this call.
    EXPECT_EQ(Queued("ActorPaletteCycle", "16_3"), std::vector<std::string>{});
    EXPECT_EQ(TakeErrorCount(), 1) << "there are sixteen effect palettes";
}

TEST_F(PaletteCommandsTest, ACycleThenRestorePutsBackTheColoursThatTheMemberShowedBefore) {
    Show(10, {11});
    // With enemies on both sides there are no member's colours to keep, so each form passes its
    // argument on unchanged to the plain command.
    EXPECT_EQ(Queued("TargetCycleThenRestore", "3_6"), std::vector<std::string>{"SideReaction:3_6"});
    EXPECT_EQ(Queued("ActorCycleThenRestore", "3_6"), std::vector<std::string>{"ActorPaletteCycle:3_6"});
    Show(0, {});
    EXPECT_EQ(Queued("TargetCycleThenRestore", "3_6"), std::vector<std::string>{});

    // A member's blow on a member: the burn's red shimmer, and the colours of before on the sixth pass.
    Show(0, {1});
    Palette dyed = Shown(1);
    dyed[6] = {1, 2, 3};
    Stage().ApplySlotPalette(1, dyed);
    // Entry 0 is expected to read as cleared once a palette has been applied to the slot. The
    // reference is cleared too, or it would differ from the figure even without a shimmer.
    dyed[0] = {};
    std::vector<bool> shimmering;
    // On a member the burn becomes palette 2. Five passes differ from the dyed colours and the
    // sixth shows them again, so what comes back is the dye the member wore and not its original
    // palette.
    EXPECT_EQ(RunAlone("TargetCycleThenRestore", "burn_6", [&](int) { shimmering.push_back(Shown(1) != dyed); }), 6);
    EXPECT_EQ(shimmering, (std::vector<bool>{true, true, true, true, true, false}));
    EXPECT_EQ(Shown(1), dyed);
    // The actor's form: its own shimmer, then its colours of before.
    const Palette own = Shown(0);
    EXPECT_EQ(RunAlone("ActorCycleThenRestore", "4_3"), 3);
    EXPECT_EQ(Shown(0), own);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(PaletteCommandsTest, TheFlashPulseFlashesEveryThirdFrameUntilItsLength) {
    Player().Queue().Clear();
    // This call only starts the pulse. What it queues is dropped, and the test calls the step
    // command itself, which takes no argument and so relies on the state set here.
    Player().Dispatch("FlashPulse", "10");
    Player().Queue().Clear();
    std::vector<int> flashes;
    int frame = 0;
    bool done = false;
    // The limit of 20 keeps a pulse that never finishes from hanging the test; the frame count
    // below would then fail.
    while (!done && frame < 20) {
        ++frame;
        done = Player().Dispatch("FlashPulseStep", "");
        for (const auto& command : Player().Queue().Pending()) {
            EXPECT_EQ(command.name + ":" + command.argument, "TargetPaletteCycle:13_3");
            flashes.push_back(frame);
        }
        Player().Queue().Clear();
    }
    // Each flash is a cycle of length 3 queued every third frame, so one ends about when the next
    // begins. Frame 12 would be the next turn, but the length of 10 ends the pulse first.
    EXPECT_EQ(flashes, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(frame, 10);
}

TEST_F(PaletteCommandsTest, TheDarkeningBlackensAnEnemyAndDimsAMemberForItsFramesAndOne) {
    Show(0, {10});
    Player().Queue().Clear();
    Player().QueueCommand("DarkenTarget", "3");
    std::vector<bool> dark;
    // The queue is run by hand because the darkening shows only in what the stage draws, so each
    // pass needs a stage frame after it before the check. The limit of 6 is above the 4 passes
    // expected.
    for (int pass = 0; pass < 6 && !Player().Queue().Empty(); ++pass) {
        Player().Queue().RunPass([&](const std::string& n, const std::string& a) { return Player().Dispatch(n, a); });
        StageFrame();
        // The stage draws the enemy through the effect camera in black.
        dark.push_back(Stage().RoutesThroughEffectCamera(0) &&
                       Stage()._captures.darkenColor == engine::Color(0, 0, 0, 1));
    }
    EXPECT_EQ(dark, (std::vector<bool>{true, true, true, false}));
    EXPECT_FALSE(Stage()._captures.darkenOn);

    // A member is dimmed by its palette and not through the camera: it shows effect palette 14,
    // unturned, for two passes and gets its own colours back on the third.
    Show(10, {2});
    const Palette own = Shown(2);
    std::vector<bool> dimmed;
    EXPECT_EQ(RunAlone("DarkenTarget", "2",
                       [&](int) { dimmed.push_back(Shown(2) == Player().PaletteCycles().EffectPalette(14)); }),
              3);
    EXPECT_EQ(dimmed, (std::vector<bool>{true, true, false}));
    Palette back = own;
    back[0] = {};
    EXPECT_EQ(Shown(2), back);
}

TEST_F(PaletteCommandsTest, TheFocusCopyStandsBelowItsFigureAndBlinksUntilReleased) {
    Show(10, {1});
    EXPECT_EQ(Player().PaletteRestores().FocusBlink(), nullptr);
    // Blinking before there is a copy must do nothing and report nothing; the error count at the
    // end covers this call too.
    Queued("FocusSpriteBlink", "");
    // The pose is set before the copy is made, so the check shows that the copy takes the pose its
    // figure holds at that moment.
    Stage()._unitStates[1] = 26;
    Queued("FocusSpriteShow", "");
    const SpriteCopyState* blink = Player().PaletteRestores().FocusBlink();
    ASSERT_NE(blink, nullptr);
    const CharacterSprite* copy = Player().PaletteRestores().FocusSprite();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->_poseOverride && copy->_pose == 26) << "the copy holds its figure's pose";
    EXPECT_EQ(blink->_pose, 26);
    EXPECT_EQ(blink->_x, static_cast<int>(Stage()._slotPositions[1].x));
    EXPECT_EQ(blink->_y, static_cast<int>(Stage()._slotPositions[1].y) + 40);
    EXPECT_EQ(blink->_state, 1);
    Queued("FocusSpriteBlink", "");
    // The pointer is to the live state, so each blink can be read through it: one call turns 1
    // into 0 and the next turns it back.
    EXPECT_EQ(blink->_state, 0);
    Queued("FocusSpriteBlink", "");
    EXPECT_EQ(blink->_state, 1);
    // The marked side reaction of an enemy on a member blinks it twice in one pass, and it shows as before.
    EXPECT_GT(RunAlone("SideReactionMarked", "3_4"), 0);
    EXPECT_EQ(Player().PaletteRestores().FocusBlink()->_state, 1);
    StageFrame();
    // Once released the state is gone and the getter gives null, so the pointers taken above are
    // not used after this.
    Queued("ReleaseFocusSprite", "");
    EXPECT_EQ(Player().PaletteRestores().FocusBlink(), nullptr);
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test

namespace ember::test {
namespace {

TEST_F(PaletteCommandsTest, TheJointActorsShimmerEachInTheirKindsPaletteAndGetTheirOwnColoursBack) {
    Show(1, {10});
    // The two lists run in parallel: slot 1 takes palette 2, slot 0 palette 3 and slot 2 palette
    // 5. The order is that of the actors, not of the slots, and the expected palettes below follow
    // it.
    _scene->_actorSlots = {1, 0, 2};
    _scene->_targetExtras = {2, 3, 5};
    Stage()._paletteBlendActive[2] = true;
    const Palette own1 = Shown(1);
    const Palette own0 = Shown(0);
    const Palette own2 = Shown(2);
    std::array<Palette, 2> expected{Player().PaletteCycles().EffectPalette(2),
                                    Player().PaletteCycles().EffectPalette(3)};
    const Palette yellowsBefore = Player().PaletteCycles().EffectPalette(5);
    std::vector<bool> shimmered;
    std::vector<engine::Color> tints;
    // The form for three actors reads its length from the fourth field, here 4: three passes of
    // shimmer and one that restores.
    EXPECT_EQ(RunAlone("ActorsPaletteCycleB", "0_0_0_4",
                       [&](int pass) {
                           if (pass < 4) {
                               for (Palette& palette : expected) {
                                   PaletteCycleCommands::RotatePalette(palette);
                               }
                               shimmered.push_back(Shown(1) == expected[0] && Shown(0) == expected[1]);
                           }
                           tints.push_back(Stage()._slotTints[2]);
                       }),
              4);
    EXPECT_EQ(shimmered, (std::vector<bool>{true, true, true}));
    const engine::Color yellow{1, 0.92156863F, 0.015686275F, 1};
    EXPECT_EQ(tints, (std::vector<engine::Color>{yellow, yellow, yellow, {0, 0, 0, 1}}))
        << "a figure that a blend holds takes its kind's tint, and black at the end";
    EXPECT_EQ(Shown(2), own2);
    // The tinted figure does not show palette 5, but the palette is turned all the same.
    EXPECT_NE(Player().PaletteCycles().EffectPalette(5), yellowsBefore) << "its palette still turns";
    EXPECT_EQ(Shown(1), own1);
    EXPECT_EQ(Shown(0), own0);
    Stage()._paletteBlendActive[2] = false;

    // A length of one restores at once; the pair reads its length from the third field.
    const Palette red = Player().PaletteCycles().EffectPalette(2);
    // With a length of 1 the first pass is already the last, so nothing turns and palette 2 must
    // be the same afterwards.
    EXPECT_EQ(RunAlone("ActorsPaletteCycleA", "0_0_1"), 1);
    EXPECT_EQ(Player().PaletteCycles().EffectPalette(2), red);
    EXPECT_EQ(RunAlone("ActorsPaletteCycleA", "0_0_3"), 3);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(PaletteCommandsTest, AJointShimmerWithoutItsActorsKindsOrFiguresIsReportedOnce) {
    Show(0, {10});
    // There are kinds enough for three actors, so the scene's single actor is the only thing
    // wrong. The cases below likewise put the earlier fault right before they bring in their own.
    _scene->_targetExtras = {1, 1, 1};
    EXPECT_EQ(Queued("ActorsPaletteCycleA", ""), std::vector<std::string>{}) << "one actor";
    EXPECT_EQ(TakeErrorCount(), 1);
    _scene->_actorSlots = {0, 1, 2};
    _scene->_targetExtras = {1, 16, 1};
    RunAlone("ActorsPaletteCycleB", "0_0_0_4");
    EXPECT_EQ(TakeErrorCount(), 1) << "a seventeenth palette";
    _scene->_targetExtras = {1};
    RunAlone("ActorsPaletteCycleA", "0_0_4");
    EXPECT_EQ(TakeErrorCount(), 1) << "one effect kind for two actors";
    _scene->_targetExtras = {1, 1, 1};
    RunAlone("ActorsPaletteCycleA", "0_0");
    EXPECT_EQ(TakeErrorCount(), 1) << "no length";
    // The second actor is the faulty one. The first actor's colours are compared afterwards to
    // show that the command refuses the whole group before it recolours anyone.
    _scene->_actorSlots = {0, 10};
    const Palette own = Shown(0);
    RunAlone("ActorsPaletteCycleA", "0_0_4");
    EXPECT_EQ(TakeErrorCount(), 1) << "an enemy has no figure";
    EXPECT_EQ(Shown(0), own);
}

}  // namespace
}  // namespace ember::test
