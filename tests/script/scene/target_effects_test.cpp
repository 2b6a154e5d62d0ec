/*
 * Runs actions without a script through the stage and checks what is seen of their results: the
 * flash, the outline shade and the colours of the figures. The fixture builds a request whose
 * target lists run in parallel, plays it, and keeps the player's state after each frame, so a test
 * can count the frames of a phase or step in at a chosen frame. The last two tests play no frames:
 * they make a request current and ask the stage for palettes directly. A request is handed to the
 * stage as a bare pointer there, so it has to outlive its use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/display/display_object.h"
#include "render/images/palette_image.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/slot_effect_steps.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class TargetEffectsTest : public StageTest {
protected:
    TargetEffectsTest() { Enter(); }

    /// An action with no script on these targets, each with its result.
    static std::shared_ptr<SceneRequest> Results(const std::vector<std::pair<int, ReactionCode>>& targets) {
        // The list must not be empty, since its front is read here. The action is built for that
        // first target alone, and its slots and reactions are then replaced by the whole list.
        auto scene = Action(SceneKind::EnemySkill, 10, targets.front().first, -1, 0);
        scene->_targetSlots.clear();
        scene->_targetReactions.clear();
        for (const auto& [slot, reaction] : targets) {
            scene->_targetSlots.push_back(slot);
            scene->_targetReactions.push_back(reaction);
        }
        // Each per-target list gets as many entries as there are slots, so that an index into
        // _targetSlots fits them all. The values say that the targets were hit and carry no mark.
        scene->_targetValues.assign(targets.size(), 0);
        scene->_targetHit.assign(targets.size(), true);
        scene->_targetMarkA.assign(targets.size(), false);
        scene->_targetMarkB.assign(targets.size(), false);
        scene->_targetNoEffect.assign(targets.size(), false);
        scene->_targetHpBands.assign(targets.size(), 0);
        return scene;
    }

    /// The state of every frame until the list has been shown.
    std::vector<SceneState> RunStates(const std::shared_ptr<SceneRequest>& scene,
                                      const std::function<void(int)>& each = {}) {
        std::vector<SceneState> states;
        // The loop below stops on 1, which an earlier run in the same test has left behind.
        _lastUpdate = 0;
        Start({scene});
        // At most 599 frames, so that a list that never finishes ends the loop too. _lastUpdate is
        // then not 1, which the callers can check.
        for (int frame = 1; frame < 600 && _lastUpdate != 1; ++frame) {
            StageFrame();
            // The state is read after the frame has run: states[0] belongs to frame 1. The
            // callback comes later still and sees the stage as that frame left it.
            states.push_back(Player().State());
            if (each) {
                each(frame);
            }
        }
        return states;
    }

    // Counts frames in the state wherever they lie in the run; it does not show that they follow
    // one another.
    static int Count(const std::vector<SceneState>& states, SceneState state) {
        return static_cast<int>(std::ranges::count(states, state));
    }
};

TEST_F(TargetEffectsTest, AnActionThatTookHoldFlashesOverItsTargetForTwentySixFrames) {
    // Kept once seen, because the callback runs on every frame and the effect need not be there on
    // the last one.
    bool flashed = false;
    const std::vector<SceneState> states = RunStates(Results({{1, ReactionCode::Reaction2}}), [&](int frame) {
        flashed = flashed || Stage()._effectObjects[1] != nullptr;
        if (frame == 12) {
            Screenshot("stage_result_took_hold");
        }
    });
    EXPECT_EQ(_lastUpdate, 1);
    EXPECT_TRUE(flashed);
    EXPECT_EQ(Count(states, SceneState::TargetEffects), 26) << "from the frame that starts it to the 26th after";

    // The same target without a reaction is the counterpart: neither phase may then hold the
    // player for even one recorded frame.
    const std::vector<SceneState> none = RunStates(Results({{1, ReactionCode::None}}));
    EXPECT_EQ(Count(none, SceneState::TargetEffects), 0) << "with nothing to flash the shades follow at once";
    EXPECT_EQ(Count(none, SceneState::ShadeEffects), 0) << "and with nothing to shade the script's end in that frame";
    EXPECT_EQ(Count(states, SceneState::ShadeEffects), 1) << "the frame that the flash ends on";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(TargetEffectsTest, ShadedTargetsShowTheirOutlineOneAfterAnotherAndTakeTheirColoursBack) {
    CharacterSprite& first = *Stage().Sprite(0);
    CharacterSprite& second = *Stage().Sprite(2);
    // Copies taken before the run, so that the comparison at the end is with the colours from
    // before the shade.
    const Palette firstColours = first._image->GetFigurePalette();
    const Palette secondColours = second._image->GetFigurePalette();
    int firstOutline = -1;
    int secondOutline = -1;
    int enemyShade = -1;
    // The outline shows as entries 1 and 5 turned transparent while entry 3 stays visible. Without
    // the test of entry 3 a palette cleared as a whole would pass for an outline.
    auto outlined = [](const CharacterSprite& sprite) {
        const Palette colours = sprite._image->GetFigurePalette();
        return colours[1].a == 0 && colours[5].a == 0 && colours[3].a != 0;
    };
    const std::vector<SceneState> states =
        RunStates(Results({{0, ReactionCode::Reaction3}, {2, ReactionCode::Reaction3}, {10, ReactionCode::Reaction3}}),
                  [&](int frame) {
                      // Minus one stands for not seen yet, so only the first frame with the
                      // outline is kept. The colours come back later and must not move it.
                      if (firstOutline < 0 && outlined(first)) {
                          firstOutline = frame;
                          Screenshot("stage_result_shade");
                      }
                      if (secondOutline < 0 && outlined(second)) {
                          secondOutline = frame;
                      }
                      // The enemy's shade is recognised by the effect object in its slot, not by a
                      // palette as with the two members.
                      if (enemyShade < 0 && Stage()._effectObjects[10] != nullptr) {
                          enemyShade = frame;
                      }
                  });
    EXPECT_EQ(_lastUpdate, 1);
    // Stops the test here if no outline was seen, as the differences below would then be taken
    // from -1.
    ASSERT_GT(firstOutline, 0);
    // A wait of 45 frames has its last update on the 46th, and the next target's step begins after it.
    EXPECT_EQ(secondOutline - firstOutline, 46) << "each shaded target takes its own step";
    EXPECT_GT(enemyShade, secondOutline) << "an enemy gets its shade after the two members";
    // Three targets with a wait of 45 frames each make at least 135 frames if the steps run one
    // after another; side by side they would need far fewer.
    EXPECT_GE(static_cast<int>(states.size()), 3 * 45);
    EXPECT_EQ(first._image->GetFigurePalette(), firstColours) << "the figure's colours came back";
    EXPECT_EQ(second._image->GetFigurePalette(), secondColours);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(TargetEffectsTest, AFlashOrShadeThatOutlastsItsTimeStopsWhereItStandsAndTheFirstFlashToEndTakesTheOthers) {
    // An aura plays 60 frames: longer than the flashes' 26 and the 42 that a shade's step plays it.
    constexpr std::string_view kLong = "models/effects/aura.mdl";
    // Looks the object up anew on each call, because a slot's effect can be replaced or released
    // between frames and a kept pointer would go stale.
    auto effect = [&](int slot) { return Stage()._effectObjects[static_cast<std::size_t>(slot)].get(); };
    // Runs a few more frames after the list has been shown; the slot's effect must stay, unseen and still, where
    // its last step left it.
    auto staysStill = [&](int slot, int steps) {
        // A failed ASSERT leaves this lambda only, and the test itself goes on after the call.
        ASSERT_NE(effect(slot), nullptr) << "the cut-off effect stays until replaced or released";
        EXPECT_FALSE(effect(slot)->IsVisible());
        const int frame = effect(slot)->GetFrame();
        EXPECT_EQ(frame, steps);
        for (int i = 0; i < 10; ++i) {
            StageFrame();
        }
        ASSERT_NE(effect(slot), nullptr);
        EXPECT_EQ(effect(slot)->GetFrame(), frame) << "and is no longer stepped";
    };

    // Each flash is swapped for the long effect in the frame that it appears.
    auto lengthen = [&](int slot, bool& done) {
        // The flag lets the swap happen once. Without it the long effect would be started afresh
        // on each frame and would never get past its beginning.
        if (!done && effect(slot) != nullptr) {
            SlotEffectSteps(Stage(), slot).StartEffectObject(kLong);
            done = true;
        }
    };
    bool second = false;
    int firstGone = -1;
    bool secondWentWithIt = false;
    RunStates(Results({{1, ReactionCode::Reaction2}, {2, ReactionCode::Reaction2}}), [&](int frame) {
        // Read before the swap, so that the frame of the swap does not count: the search for the
        // first flash's end begins one frame after slot 2 got the long effect.
        const bool shown = second;
        lengthen(2, second);
        if (shown && firstGone < 0 && effect(1) == nullptr) {
            firstGone = frame;
            // Slot 2 holds the 60-frame effect and cannot have ended by itself this early, so its
            // absence in this frame means that it was taken away with slot 1's.
            secondWentWithIt = effect(2) == nullptr;
        }
    });
    ASSERT_GT(firstGone, 0);
    EXPECT_TRUE(secondWentWithIt) << "the first flash to end takes the others away in the same frame";

    bool first = false;
    // With a single target no shorter flash ends first, so the long effect is cut off by the
    // phase's time and stays in its slot.
    RunStates(Results({{1, ReactionCode::Reaction2}}), [&](int) { lengthen(1, first); });
    ASSERT_TRUE(first);
    // Swapped in after the first frame's step, it is stepped on the 26 frames that count up to the flashes' end.
    staysStill(1, 26);
    // The cut-off effect is still in slot 1. It has to go, so that in the next run the swap waits
    // for the shade which that run starts.
    Stage().ReleaseEffectObjects();

    bool shade = false;
    RunStates(Results({{1, ReactionCode::Reaction3}}), [&](int) { lengthen(1, shade); });
    ASSERT_TRUE(shade);
    // Swapped in after its step's third frame, it is stepped on frames 4 to 44.
    staysStill(1, 41);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(TargetEffectsTest, AFigureShowsGreyWhileTurnedToStoneAndPurpleWhilePoisoned) {
    // The first two fields go into the request, the last two are what must be seen. Status1
    // together with poison is the case that decides which of the two marks wins.
    struct Case {
        StatusCode status;
        bool poisoned;
        bool grey;
        bool tinted;
    };
    const std::vector<Case> cases{
        {StatusCode::None, false, false, false},
        {StatusCode::None, true, false, true},
        {StatusCode::Status1, true, true, false},
        {StatusCode::Status2, false, false, false},
    };
    // The slot's unmarked colours, against which each entry that a mark leaves alone is compared.
    const Palette own = Stage().GetPaletteColors(1);
    for (const Case& c : cases) {
        auto scene = Results({{1, ReactionCode::None}});
        scene->_targetStatusCodes = {c.status};
        scene->_targetFlagD = {c.poisoned};
        // Slot 1 is target and actor at once, with marks in the target lists alone. The second
        // argument of GetParticipantPalette then decides which of the two lists counts.
        scene->_actorSlots = {1};
        scene->_actorStatusCodes = {StatusCode::None};
        scene->_actorFlagD = {false};
        Stage().SetCurrent(scene.get());
        const Palette shown = Stage().GetParticipantPalette(1, false);
        if (c.grey) {
            EXPECT_EQ(shown[2], engine::Color32(51, 51, 51, 255)) << "stone wins over the tint";
            EXPECT_EQ(shown[3], engine::Color32(0, 0, 0, 0));
            EXPECT_EQ(shown[15], engine::Color32(255, 255, 255, 255));
            // Grey changes entries outside the tint's range as well, so the comparison with the
            // slot's own colours below does not apply.
            continue;
        }
        for (std::size_t entry = 0; entry < shown.size(); ++entry) {
            // The tint may touch entries 6, 7 and 8 and nothing else. In a case without tint these
            // three are compared with the own colours too.
            const bool tintEntry = entry >= 6 && entry <= 8;
            if (!(c.tinted && tintEntry)) {
                EXPECT_EQ(shown[entry], own[entry]) << entry;
            }
        }
        if (c.tinted) {
            EXPECT_EQ(shown[6], engine::Color32(204, 153, 204, 255));
            EXPECT_EQ(shown[7], engine::Color32(204, 102, 204, 255));
            EXPECT_EQ(shown[8], engine::Color32(153, 102, 153, 255));
        }
        EXPECT_EQ(Stage().GetParticipantPalette(1, true), own) << "as an actor it is unmarked";
    }
    Stage().SetCurrent(nullptr);

    Palette dark{};
    Stage().Sprite(0)->_image->UpdatePalette(dark);
    // The call returns 10 although this test has overwritten the colours of slot 0 alone.
    EXPECT_EQ(Stage().RestoreSpritePalettes(), 10);
    EXPECT_EQ(Stage().Sprite(0)->_image->GetFigurePalette(), Stage().GetPaletteColors(0));
}

TEST_F(TargetEffectsTest, AfterAnActionThatRecolouredItsFiguresItsActorsOrForAFewActionsItsTargetTakeTheirColoursBack) {
    // The field restored lists those of slots 0 to 2 that must have their own colours again; a
    // slot left out must still be dark.
    struct Case {
        int code;
        SceneKind kind;
        bool recoloured;
        int target;
        std::vector<int> restored;
    };
    // Code 50 gives the actors their colours back, and nothing if the action did not recolour.
    // Codes 193 and 203 give them to the target instead. Code 106 does so for AllySkill, but goes
    // by the actors for EnemySkill. In the last case the target is slot 10, outside the three
    // slots looked at, and the actors must not be restored in its place.
    const std::vector<Case> cases{
        {50, SceneKind::AllySkill, false, 2, {}},   {50, SceneKind::AllySkill, true, 2, {0, 1}},
        {193, SceneKind::EnemySkill, true, 2, {2}}, {203, SceneKind::AllySkill, true, 2, {2}},
        {106, SceneKind::AllySkill, true, 2, {2}},  {106, SceneKind::EnemySkill, true, 2, {0, 1}},
        {193, SceneKind::AllySkill, true, 10, {}},
    };
    const Palette dark{};
    for (const Case& c : cases) {
        auto scene = Action(c.kind, 0, c.target, -1, 0);
        scene->_code = c.code;
        scene->_actorMark = c.recoloured;
        // Slot 2 is kept out of the actors so that restoring the target can be told from restoring
        // the actors.
        scene->_actorSlots = {0, 1, 11};
        // All three slots are darkened again for each case, since the case before may have
        // restored some of them.
        for (int slot = 0; slot < 3; ++slot) {
            Stage().Sprite(slot)->_image->UpdatePalette(dark);
            Stage()._paletteBlendActive[static_cast<std::size_t>(slot)] = true;
        }
        Stage().SetCurrent(scene.get());
        Stage().RestoreSlotPalettes();
        for (int slot = 0; slot < 3; ++slot) {
            const bool restored = std::ranges::find(c.restored, slot) != c.restored.end();
            // Compares both ways: a slot in the list must match its own palette, and any other
            // must differ from it.
            EXPECT_EQ(Stage().Sprite(slot)->_image->GetFigurePalette() == Stage().GetPaletteColors(slot), restored)
                << c.code << " slot " << slot;
            // The blend flag has to go together with the dark colours: cleared where they were
            // restored, still set elsewhere.
            EXPECT_EQ(Stage()._paletteBlendActive[static_cast<std::size_t>(slot)], !restored) << c.code << " " << slot;
        }
        // Taken back while the request is still alive; it is released at the end of this pass of
        // the loop.
        Stage().SetCurrent(nullptr);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
