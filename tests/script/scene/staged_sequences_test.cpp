/*
 * Plays built-in scenes frame by frame on a test stage and checks what they show: how long they
 * last, when they flash or fade, and where their units end up. A test makes a scene request, hands
 * it to RunScenes and samples the player and the stage in a callback, because much of what is
 * tested is gone again when the scene ends. The player, the stage and the static battle flags are
 * shared by the runs within a test, so a loop over cases has to put back whatever the case before
 * it changed. The error count is taken as part of the checks, and a malformed scene has to add
 * exactly one error and still let the list finish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "battle/control/game_preset.h"
#include "battle/units/battle_unit.h"
#include "battle/units/skill_lists.h"
#include "core/game_main.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "field/models/map_model.h"
#include "field/models/screen_flash.h"
#include "render/fades/color_fade.h"
#include "render/fades/map_tint_fade.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/effects/screen_effect_player.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "stage_test.h"
#include "text/windows/window_pool.h"

namespace ember::test {
namespace {

class StagedSequenceTest : public StageTest {
protected:
    StagedSequenceTest() { Enter(); }
    ~StagedSequenceTest() override {
        // These flags are static and would carry over into the next test of the same process.
        // Clearing them here also covers a test that an ASSERT leaves before it lowers its own
        // flag.
        GameState::EventCode21 = false;
        GameState::AltSequenceFlag = false;
        GameState::ModelSceneFlag = false;
    }

    // Sets only the kind and script number -1. Slots, targets and values keep the request's
    // defaults until the test fills them in.
    static std::shared_ptr<SceneRequest> BuiltIn(SceneKind kind) {
        auto scene = std::make_shared<SceneRequest>();
        scene->_kind = kind;
        scene->_scriptNumber = -1;
        return scene;
    }

    /// Frames until the list has been shown, with `each` called after every one; -1 when it never ends.
    int RunScenes(const std::vector<std::shared_ptr<SceneRequest>>& scenes, int maxFrames,
                  const std::function<void(int)>& each = {}) {
        // Cleared so that the 1 left by an earlier run cannot be taken for the end of this one.
        _lastUpdate = 0;
        Start(scenes);
        for (int frame = 1; frame <= maxFrames; ++frame) {
            StageFrame();
            // The callback comes before the check for the end, so it sees the last frame too: a
            // scene that ends on frame 4 gives four calls. The default is an empty function, which
            // would throw if it were called.
            if (each) {
                each(frame);
            }
            if (_lastUpdate == 1) {
                return frame;
            }
        }
        // Callers compare the result with 0, so a scene that runs out of frames fails there
        // instead of hanging the test.
        return -1;
    }
};

// Counts how many frames the player spends at each transform step. A line counter that starts at 0
// and must pass 8 holds its step for the values 0 to 8, which is nine frames; passing 20 takes
// twenty-one in the same way.
TEST_F(StagedSequenceTest, TheFirstEnemyChangesFormBetweenFlashesWithPausesOfNineAndTwentyOneFrames) {
    for (const SceneKind kind : {SceneKind::Kind17, SceneKind::Kind18}) {
        std::map<int, int> framesAtStep;
        bool whiteShown = false;
        const int frames = RunScenes({BuiltIn(kind)}, 1200, [&](int frame) {
            // A step that is not seen has no entry, and the lookup after the run then yields 0, so
            // a skipped pause fails as 0 against 9 or 21.
            framesAtStep[Player().TransformStep()] += 1;
            whiteShown = whiteShown || Player().ScreenFade().CurrentColor().r == 255;
            // Limited to one kind, so that the second pass of the loop does not take the same
            // picture again.
            if (kind == SceneKind::Kind17 && frame == 4) {
                Screenshot("stage_change_of_form_flash");
            }
        });
        ASSERT_GT(frames, 0) << "the change of form never ended";
        EXPECT_EQ(framesAtStep[6], 9) << "the first pause counts the script line from 0 past 8";
        EXPECT_EQ(framesAtStep[16], 21) << "the second pause counts it past 20";
        EXPECT_TRUE(whiteShown);
        EXPECT_EQ(Player().TransformStep(), 0);
        // Party members are counted from slot 0 and enemies from slot 10, so 10 is the first enemy
        // and 11 the second.
        const MapModel* form = Stage().Model(10);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->GetModelNumber(), 311) << "the last form stands in the first enemy's slot";
        EXPECT_NE(Stage().Model(11), nullptr) << "the other enemy keeps its place";
        EXPECT_FALSE(Player().ScreenFade().IsShown()) << "the screen is uncovered again";
        EXPECT_EQ(TakeErrorCount(), 0);
    }
}

TEST_F(StagedSequenceTest, ALeadersChangeOfFormFlashesUnderAnyOfItsThreeFlagsAndOtherwiseNot) {
    struct Case {
        const char* name;
        // Points at the static flag to raise for this case; null stands for the run with no flag
        // up.
        bool* flag;
    };
    const Case cases[]{{"none", nullptr},
                       {"the pair battle", &GameState::EventCode21},
                       {"the second", &GameState::AltSequenceFlag},
                       {"the third", &GameState::ModelSceneFlag}};
    for (const Case& c : cases) {
        // Only one flag is up in a run, which shows that it is enough by itself. It is lowered
        // after the checks, or the next case would pass on this one's flag.
        if (c.flag != nullptr) {
            *c.flag = true;
        }
        auto scene = BuiltIn(SceneKind::Kind5);
        scene->SetupKind5(0, 269, 1);
        bool flashed = false;
        // The flash is over before the scene is, so it has to be looked for on every frame and
        // remembered.
        ASSERT_GT(RunScenes({scene}, 900, [&](int) { flashed = flashed || Player().Flash().IsActive(); }), 0) << c.name;
        EXPECT_EQ(flashed, c.flag != nullptr) << c.name;
        if (c.flag != nullptr) {
            *c.flag = false;
        }
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StagedSequenceTest, TheFinalFormFlashesDarkensTheMapShowsItsPictureAndEndsOnFrame413) {
    auto scene = Action(SceneKind::EnemySkill, 10, 0, 217, 0);
    int cutInFrames = 0;
    bool darkened = false;
    bool covered = false;
    // The tint the map takes on the next frame, read from a copy so as not to disturb the sequence.
    engine::Color darkest = engine::kWhite;
    const int frames = RunScenes({scene}, 900, [&](int frame) {
        // Counts only the frames in the CutIn state, so those before and after the sequence do not
        // enter into its length.
        if (Player().State() == SceneState::CutIn) {
            ++cutInFrames;
        }
        darkened = darkened || Player().MapTint().IsActive();
        if (Player().MapTint().IsActive()) {
            MapTintFade next = Player().MapTint();
            const engine::Color tint = next.Update();
            // Blue is left out of the sum because the expected tint keeps it in full: white gives
            // 1 + 1 = 2 and the final blue 0 + 0 = 0. The strict comparison keeps the first of
            // several equally dark tints.
            if (tint.r + tint.g < darkest.r + darkest.g) {
                darkest = tint;
            }
        }
        covered = covered || Player().ScreenFade().CurrentColor().a > 200;
        if (frame == 200) {
            Screenshot("stage_final_form");
        }
    });
    ASSERT_GT(frames, 0);
    // The sequence's own tween takes its first frame on the frame after the one that starts it.
    EXPECT_GE(cutInFrames, 413);
    EXPECT_LE(cutInFrames, 415);
    EXPECT_TRUE(darkened);
    // Compared exactly, so the tint must arrive at its end value and not merely come near it.
    EXPECT_EQ(darkest, engine::Color(0, 0, 1, 1)) << "the map darkens to blue, not to black";
    EXPECT_TRUE(covered);
    EXPECT_FALSE(Player().MapTint().IsActive()) << "the map is lit again before the end";
    EXPECT_EQ(TakeErrorCount(), 0);

    // A second use starts the sequence afresh.
    cutInFrames = 0;
    // The counter is zeroed before this run, so a sequence that took up again where the first use
    // left it would fall short of 413.
    ASSERT_GT(RunScenes({Action(SceneKind::EnemySkill, 10, 0, 217, 0)}, 900,
                        [&](int) { cutInFrames += Player().State() == SceneState::CutIn ? 1 : 0; }),
              0);
    EXPECT_GE(cutInFrames, 413);
}

// Steps the stage's tween directly instead of playing stage frames. The fades are therefore
// started by the tween but not advanced, and stay at their starting colour however long the loop
// runs; their later colours are worked out on copies.
TEST_F(StagedSequenceTest, TheTitleFadesInWhiteOnItsFirstAndThirtyFirstFramesAndLiftsFromBlackOnItsNinetyFirst) {
    // A fade's colour after `updates` more frames, of two steps each, without touching the fade itself.
    auto after = [](ColorFade fade, int updates) {
        for (int i = 0; i < updates; ++i) {
            fade.Update(SceneScriptPlayer::kExtraFadeQueues[0]);
        }
        return std::pair{fade.IsShown(), fade.CurrentColor()};
    };
    constexpr engine::Color32 kClear{0, 0, 0, 0};
    constexpr engine::Color32 kWhite{255, 255, 255, 255};
    Player().PlayTitleFadeIn();
    // Each list takes at most one entry, the frame on which its fade is first shown. Comparing it
    // with a one-element list also catches a fade that does not appear, since the list is then
    // empty.
    std::vector<int> firstShown;
    std::vector<int> thirdShown;
    int frames = 0;
    // The cap ends the loop if the tween does not stop, and the frame count at the end then fails.
    while (Stage()._tween.IsPlaying() && frames < 300) {
        Stage()._tween.Step();
        ++frames;
        const ColorFade& first = Player().ExtraFade(0);
        const ColorFade& third = Player().ExtraFade(2);
        if (first.IsShown() && firstShown.empty()) {
            firstShown.push_back(frames);
            EXPECT_EQ(first.CurrentColor(), kClear) << "it starts clear";
            EXPECT_EQ(after(first, 14), std::pair(true, engine::Color32{238, 238, 238, 238})) << "28 of 30";
            EXPECT_EQ(after(first, 15), std::pair(true, kWhite)) << "white after thirty frames, and held";
        }
        if (third.IsShown() && thirdShown.empty()) {
            thirdShown.push_back(frames);
            EXPECT_EQ(after(third, 15), std::pair(true, kWhite));
        }
        if (frames == 90) {
            EXPECT_EQ(third.CurrentColor(), kClear) << "still the whitening, not yet stepped";
        }
        if (frames == 91) {
            // The lift runs over 15 steps from alpha 255. Seven updates make 14 steps and leave
            // 255 / 15 = 17, while eight make 16, which is past the end, so the fade is no longer
            // shown.
            EXPECT_EQ(third.CurrentColor(), (engine::Color32{0, 0, 0, 255})) << "the lift starts from black";
            EXPECT_EQ(after(third, 7), std::pair(true, engine::Color32{0, 0, 0, 17})) << "14 of 15 frames";
            EXPECT_FALSE(after(third, 8).first) << "and goes once it has lifted";
        }
    }
    EXPECT_EQ(firstShown, std::vector<int>{1});
    EXPECT_EQ(thirdShown, std::vector<int>{31});
    EXPECT_FALSE(Player().ExtraFade(1).IsShown()) << "the second fade is not used";
    // The lift starts after 90 frames and lasts 15, which gives the sequence's 105; the loop
    // counts one step more.
    EXPECT_EQ(frames, 106) << "its 105 frames, on the last of which the lift from black ends";
}

// Rebuilds the list of flashes from what the player shows on each frame, then compares it with the
// expected list of start frame, strength and length.
TEST_F(StagedSequenceTest, EachSequenceFlashesOnItsOwnFramesForItsOwnLengthAndStrength) {
    struct Flash {
        int frame;
        int alpha;
        int length;
        // Compares all three fields, so one EXPECT_EQ checks the start, the strength and the
        // length of a flash together.
        bool operator==(const Flash&) const = default;
    };
    struct Case {
        const char* name;
        // A function rather than a finished request, so the scene is made when its case runs.
        std::function<std::shared_ptr<SceneRequest>()> scene;
        bool pairBattle;
        std::vector<Flash> flashes;
    };
    const std::vector<Case> cases{
        {"the final form",
         [] { return Action(SceneKind::EnemySkill, 10, 0, 217, 0); },
         false,
         {{12, 255, 16}, {35, 255, 16}, {51, 255, 16}}},
        {"the foe sent away",
         [this] {
             auto scene = BuiltIn(SceneKind::Kind5);
             scene->_targetSlots = {-1};
             scene->_actorSlots = {-1};
             scene->_targetValues = {0};
             return scene;
         },
         false,
         {{12, 128, 5}, {44, 128, 5}, {52, 128, 5}, {92, 128, 5}}},
        {"a leader's change of form",
         [this] {
             auto scene = BuiltIn(SceneKind::Kind5);
             scene->SetupKind5(0, 269, 1);
             return scene;
         },
         true,
         {{12, 196, 16}, {35, 196, 16}}},
    };
    for (const Case& c : cases) {
        // Assigned in both directions, so no case depends on what the case before it left in the
        // flag. The last one leaves it raised, and the fixture's destructor lowers it.
        GameState::EventCode21 = c.pairBattle;
        std::vector<Flash> seen;
        int lastAlpha = 0;
        bool wasActive = false;
        ASSERT_GT(RunScenes({c.scene()}, 900,
                            [&](int frame) {
                                const ScreenFlash& flash = Player().Flash();
                                // The alpha is what tells flashes apart: a flash fades from its
                                // starting strength, so within one flash the value does not rise.
                                const int alpha = flash.GetColor().a;
                                // A flash of n frames moves to its end colour on its last, which is never drawn.
                                if (flash.IsActive() && (!wasActive || alpha > lastAlpha)) {
                                    // The length starts at 1 to stand for the final frame, which
                                    // is not seen as active. A flash of 16 frames is active on 15
                                    // of them, and 15 + 1 = 16; one of 5 is active on 4.
                                    seen.push_back({frame, alpha, 1});
                                }
                                // The list has an entry by now, because the first active frame has
                                // wasActive false and so has just added one.
                                if (flash.IsActive()) {
                                    ++seen.back().length;
                                }
                                wasActive = flash.IsActive();
                                lastAlpha = alpha;
                            }),
                  0)
            << c.name;
        // The frames count from the sequence's first flash, which comes on its twelfth frame.
        ASSERT_EQ(seen.size(), c.flashes.size()) << c.name;
        // Removes the frames the player spends before the sequence proper. If the first flash is
        // seen on frame 14, the offset is 2 and a second one seen on 37 becomes 35. The first
        // flash thus lands on 12 by construction, and it is the distances to the later ones that
        // are tested.
        const int first = seen.front().frame - 12;
        for (std::size_t index = 0; index < seen.size(); ++index) {
            seen[index].frame -= first;
            EXPECT_EQ(seen[index], c.flashes[index])
                << c.name << ": flash " << index << " on frame " << seen[index].frame << " at " << seen[index].alpha
                << " for " << seen[index].length;
        }
        EXPECT_EQ(TakeErrorCount(), 0) << c.name;
    }
}

// The aura is followed through the first overlay, which is filled while the aura is on stage and
// empty before and after.
TEST_F(StagedSequenceTest, TheFallenChallengersAuraRisesWhileItFallsAndGoesWithIt) {
    auto fall = BuiltIn(SceneKind::ChallengeEnd);
    fall->_actorSlots = {10};
    int firstAura = -1;
    int auraFrames = 0;
    ASSERT_GT(RunScenes({fall}, 600,
                        [&](int frame) {
                            if (Stage()._overlays[0]) {
                                // Keeps the first frame with an aura; later frames leave it alone
                                // and only add to the count.
                                firstAura = firstAura < 0 ? frame : firstAura;
                                ++auraFrames;
                            }
                            if (frame == firstAura + 20) {
                                Screenshot("stage_challenger_aura");
                            }
                        }),
              0);
    // It shakes for 55 frames, and the aura rises on the 32nd frame of the fall; the timer and each of its steps take
    // their first frame on the frame after the one that starts them.
    EXPECT_GE(firstAura, 55 + 32);
    EXPECT_LE(firstAura, 55 + 35);
    EXPECT_GT(auraFrames, 0);
    EXPECT_FALSE(Stage()._overlays[0]) << "the aura goes at the end of the fall";
    EXPECT_TRUE(Player().Queue().Empty()) << "no step of the aura waits for the next script";
    EXPECT_EQ(TakeErrorCount(), 0);
}

// Each case gives the form asked for, the inclusive range of frames the scene may take, and the
// model expected to stand there afterwards. A shown change ends on the form's number plus one, as
// 269 does on 270, while the ordinary battle keeps the model it began with.
TEST_F(StagedSequenceTest, ALeadersChangeOfFormShowsOnlyInThePairBattleAndTheLastFormGlowsIntoItsModel) {
    struct Case {
        const char* name;
        bool pairBattle;
        int form;
        int minFrames;
        int maxFrames;
        int modelAfter;
    };
    // Read before the first case, because it is both the model expected after the ordinary battle
    // and the one each case starts from.
    const int first = Stage().Model(10)->GetModelNumber();
    const std::vector<Case> cases{
        {"ordinary battle", false, 269, 1, 4, first},
        {"pair battle", true, 269, 360, 364, 270},
        {"last form", false, 294, 48 + 128, 48 + 48 + 128 + 8, 295},
    };
    for (const Case& c : cases) {
        GameState::EventCode21 = c.pairBattle;
        // Undoes the form the case before it left: without this the last form would start from
        // model 270 instead of the first enemy's own.
        Stage().Model(10)->Load(first);
        Stage().Model(10)->SetLoop(true);
        auto scene = BuiltIn(SceneKind::Kind5);
        scene->SetupKind5(0, c.form, 1);
        scene->_scriptNumber = -1;
        const int frames = RunScenes({scene}, 900, [&](int frame) {
            if (c.pairBattle && frame == 14) {
                Screenshot("stage_leader_form_flash");
            }
        });
        EXPECT_GE(frames, c.minFrames) << c.name;
        EXPECT_LE(frames, c.maxFrames) << c.name;
        // A load waits for the end of the animation that runs.
        for (int frame = 0; frame < 60; ++frame) {
            StageFrame();
        }
        EXPECT_EQ(Stage().Model(10)->GetModelNumber(), c.modelAfter) << c.name;
        EXPECT_FALSE(Player().ScreenEffects()._active) << c.name;
        EXPECT_EQ(TakeErrorCount(), 0) << c.name;
    }
}

TEST_F(StagedSequenceTest, EnemiesWhoStepInAnewStandAtTheirPlacesAndAnUnknownOneIsReported) {
    // Puts the slot into a state that the scene must undo. With a condition of 2, a position off
    // its place and a hidden model, the checks below cannot pass just because nothing happened.
    Stage()._slotConditions[11] = 2;
    Stage()._slotPositions[11] = {-400, 0};
    Stage().Model(11)->SetVisible(false);
    auto scene = BuiltIn(SceneKind::Kind6);
    // Enemies are named by their index here, not by slot: index 1 is slot 11.
    scene->SetupKind6({1});
    scene->_scriptNumber = -1;
    ASSERT_GT(RunScenes({scene}, 20), 0);
    const engine::Vec2 place = BattleHelpers::GetPositionForMember(1);
    // The casts drop the fraction, so the expected place is on whole pixels for both the current
    // and the base position.
    EXPECT_EQ(Stage()._slotPositions[11], engine::Vec2(static_cast<int>(place.x), static_cast<int>(place.y)));
    EXPECT_EQ(Stage()._slotBasePositions[11], glm::ivec2(static_cast<int>(place.x), static_cast<int>(place.y)));
    ASSERT_NE(Stage().Model(11), nullptr);
    EXPECT_TRUE(Stage().Model(11)->IsVisible());
    // The expected model follows from the enemy's entry: its KindId plus one, passed through
    // RemapNumber.
    EXPECT_EQ(Stage().Model(11)->GetModelNumber(), MapModel::RemapNumber(GameState::EnemyEntries[1].KindId + 1));
    EXPECT_EQ(Stage()._slotConditions[11], 0);
    EXPECT_EQ(TakeErrorCount(), 0);

    auto unknown = BuiltIn(SceneKind::Kind6);
    unknown->SetupKind6({7});
    unknown->_scriptNumber = -1;
    // A second scene is queued behind the bad one. A result above 0 means that the list ran to its
    // end within 20 frames despite the error.
    EXPECT_GT(RunScenes({unknown, BuiltIn(SceneKind::Kind19)}, 20), 0) << "the battle goes on";
    EXPECT_EQ(TakeErrorCount(), 1);
}

// After Defeat the enemies have won and get the higher render queue, 2660 against 2619 for the
// members; Kind24 is the reverse. Kind21 leaves both on 2610, although the case before it ended
// with them apart.
TEST_F(StagedSequenceTest, ALostFightDimsTheStageWithTheWinnersInFront) {
    struct Case {
        SceneKind kind;
        // Used for red, green and blue alike.
        int grey;
        int alpha;
        int memberQueue;
        int modelQueue;
    };
    const std::vector<Case> cases{
        {SceneKind::Defeat, 0, 196, 2619, 2660},
        {SceneKind::Kind24, 0, 196, 2660, 2619},
        {SceneKind::Kind21, 255, 255, 2610, 2610},
    };
    for (const Case& c : cases) {
        const int frames = RunScenes({BuiltIn(c.kind)}, 60);
        ASSERT_GT(frames, 0) << static_cast<int>(c.kind);
        // A scene may end while its dimming is still under way, so the stage is played on until
        // frame 12 before the colour is read. A scene that ended on frame 5 gets seven more; one
        // that took 12 or longer gets none.
        for (int frame = frames; frame < 12; ++frame) {
            StageFrame();
        }
        EXPECT_EQ(Player().ScreenFade().CurrentColor(), engine::Color32(c.grey, c.grey, c.grey, c.alpha))
            << static_cast<int>(c.kind);
        EXPECT_EQ(Stage().Sprite(0)->GetRenderQueue(), c.memberQueue) << static_cast<int>(c.kind);
        EXPECT_EQ(Stage().Model(10)->GetRenderQueue(), c.modelQueue) << static_cast<int>(c.kind);
        if (c.kind == SceneKind::Defeat) {
            Screenshot("stage_defeat_dim");
        }
        if (c.kind == SceneKind::Kind21) {
            EXPECT_GE(frames, 18) << "the dim to white waits for its fade";
        }
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StagedSequenceTest, ARoundsFirstWordsStandThirtyFramesOrNineteenBesideALineupChange) {
    auto change = BuiltIn(SceneKind::LineupChange);
    // The change is to the formation the party already has, so running this request more than once
    // leaves the formation number the same.
    change->_targetValues = {GameMain::Progress()._formation};
    const int plain = RunScenes({BuiltIn(SceneKind::Initiative)}, 100);
    const int quick = RunScenes({BuiltIn(SceneKind::Initiative), change}, 400, [&](int) {});
    EXPECT_GE(plain, 30);
    EXPECT_LE(plain, 34);
    int quickWords = -1;
    // The length of the whole run includes the line-up change and says nothing about the words
    // alone. The same pair is therefore run again, noting the first frame on which the participant
    // index reads 1.
    RunScenes({BuiltIn(SceneKind::Initiative), change}, 400, [&](int frame) {
        if (quickWords < 0 && Player().ParticipantIndex() == 1) {
            quickWords = frame;
        }
    });
    EXPECT_GT(quick, 0);
    // Both limits allow four frames beyond the nominal length: 30 to 34 for the words alone, 19 to
    // 23 beside a change.
    EXPECT_GE(quickWords, 19);
    EXPECT_LE(quickWords, 23);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StagedSequenceTest, AJoiningMemberRunsInAndThePartyJumpsIntoTheNewFormation) {
    const int formation = GameMain::Progress()._formation;
    auto join = BuiltIn(SceneKind::MemberJoins);
    // Units are counted from 0, so this is the fourth member, and the unit count must be 4
    // afterwards.
    join->_actorSlots = {3};
    join->_targetValues = {formation};
    bool jumped = false;
    const int frames = RunScenes({join}, 400, [&](int frame) {
        // The player rewrites the kind in the very request that the test still holds, so the
        // switch from joining to jumping can be read from it.
        jumped = jumped || join->_kind == SceneKind::FormationEntry;
        if (frame == 40) {
            Screenshot("stage_join_jump");
        }
    });
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(jumped) << "the scene starts again as the jump";
    EXPECT_GE(frames, 24 + 4 + 20 + 16);
    EXPECT_EQ(Stage()._unitCount, 4);
    for (int unit = 0; unit < 4; ++unit) {
        const FormationCell cell =
            MasterData::FormationGrid[static_cast<std::size_t>(formation)][static_cast<std::size_t>(unit)];
        // Turns a grid cell into stage pixels. Cell (3, 2) gives x = 16 * 2.25 + 155 = 191 and y =
        // 8 * 2.15 + 35 = 52.2, which rounds to 52.
        const glm::ivec2 expected{static_cast<int>(std::nearbyint((cell._tileX * 8 - 8) * 2.25 + 155)),
                                  static_cast<int>(std::nearbyint((cell._tileY * 8 - 8) * 2.15 + 35))};
        if (unit < 3) {
            EXPECT_EQ(Stage()._slotBasePositions[static_cast<std::size_t>(unit)], expected) << unit;
        }
    }
    EXPECT_EQ(Stage()._unitStates[0], stage_poses::kReady);
    EXPECT_EQ(TakeErrorCount(), 0);

    // Alone, the member's own landing closes the jump.
    Stage()._unitCount = 1;
    auto entry = BuiltIn(SceneKind::FormationEntry);
    entry->_targetValues = {formation};
    const int alone = RunScenes({entry}, 100);
    EXPECT_GE(alone, 20);
    EXPECT_LE(alone, 24);
}

// Starts each exit directly on the stage, without a scene, plays a fixed number of frames and
// compares one slot's final position with one worked out from its start.
TEST_F(StagedSequenceTest, TheClosingExitsTakeTheirUnitsWhereTheyEndAndHandOverOnTheirFrames) {
    struct Case {
        const char* name;
        // The second parameter is the hand-over callback. Exits that do not take one leave it
        // unused and expect a count of 0.
        std::function<void(SceneStage&, const std::function<void()>&)> start;
        int slot;
        // Receives the start position. Most exits move by an offset from it, while the spin and
        // the two flights end at a fixed point and ignore it.
        std::function<engine::Vec2(engine::Vec2)> end;
        int handOvers;
    };
    // About 308.57. The rider's flight ends 182 above it, at about 126.57. Two of the functions in
    // the table refer to this variable, so it must outlive them.
    const float flightTop = 2160.0F / 7.0F;
    const std::vector<Case> cases{
        {"off right", [](SceneStage& s, const auto&) { s.MoveModelOffRight(0); }, 10,
         [](engine::Vec2 p) { return p + engine::Vec2(480, 0); }, 0},
        {"staggered exit", [](SceneStage& s, const auto& next) { s.PlayStaggeredExit(next); }, 1,
         [](engine::Vec2 p) { return p + engine::Vec2(960, 0); }, 4},
        {"staggered retreat", [](SceneStage& s, const auto& next) { s.PlayStaggeredRetreat(next); }, 10,
         [](engine::Vec2 p) { return p + engine::Vec2(-6.0F * 960.0F / 7.0F, 0); }, 4},
        {"first enemy off", [](SceneStage& s, const auto& next) { s.MoveModelZeroOff(next); }, 10,
         [](engine::Vec2 p) { return p + engine::Vec2(-960, 0); }, 1},
        {"spin out", [](SceneStage& s, const auto&) { s.MemberZeroSpinOut(); }, 0,
         [](engine::Vec2) { return engine::Vec2(320, 607.5F); }, 0},
        {"drop", [](SceneStage& s, const auto&) { s.ModelOneDrop(); }, 11,
         [](engine::Vec2 p) { return p + engine::Vec2(320, 405); }, 0},
        {"rise", [](SceneStage& s, const auto&) { s.ModelZeroRise(); }, 10,
         [](engine::Vec2 p) { return p + engine::Vec2(0, -540); }, 0},
        {"enemy flight", [](SceneStage& s, const auto&) { s.ModelOneFlight(); }, 11,
         [&](engine::Vec2) { return engine::Vec2(-192, flightTop); }, 0},
        {"rider flight", [](SceneStage& s, const auto&) { s.MemberZeroFlight(); }, 0,
         [&](engine::Vec2) { return engine::Vec2(-224, flightTop - 182); }, 0},
    };
    for (const Case& c : cases) {
        // A copy of the base positions, from which every slot is put back before an exit starts,
        // since the exit before it took its units off their places.
        const auto homes = Stage()._slotBasePositions;
        for (int slot = 0; slot < SceneStage::kSlotCount; ++slot) {
            Stage()._slotPositions[static_cast<std::size_t>(slot)] =
                engine::Vec2(homes[static_cast<std::size_t>(slot)]);
        }
        const engine::Vec2 start = Stage()._slotPositions[static_cast<std::size_t>(c.slot)];
        int handOvers = 0;
        c.start(Stage(), [&] { ++handOvers; });
        std::vector<int> spinPoses;
        // The position is read once, after the loop, so the frame count must outlast the longest
        // exit and its last hand-over.
        for (int frame = 0; frame < 260; ++frame) {
            StageFrame();
            spinPoses.push_back(Stage()._unitStates[0]);
        }
        const engine::Vec2 end = Stage()._slotPositions[static_cast<std::size_t>(c.slot)];
        const engine::Vec2 expected = c.end(start);
        // The tolerance allows for rounding: the retreat, for one, covers 6 * 960 / 7, about
        // 822.857, which no float holds exactly.
        EXPECT_NEAR(end.x, expected.x, 0.01) << c.name;
        EXPECT_NEAR(end.y, expected.y, 0.01) << c.name;
        EXPECT_EQ(handOvers, c.handOvers) << c.name;
        // The name is wrapped because comparing two plain character pointers would compare
        // addresses, not text. The poses are gathered for all cases but judged only for this one.
        if (std::string_view(c.name) == "spin out") {
            EXPECT_EQ(Stage()._slotTurn[0], 0) << "the leader lands upright";
            EXPECT_TRUE(std::ranges::all_of(spinPoses, [](int pose) { return pose % 3 == 0 && pose <= 6; }))
                << "the spin turns through poses 0, 3 and 6";
        }
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StagedSequenceTest, AMemberRunsInToTakeTheBlowThatTheFirstEnemyLungesWithAndHopsBackHome) {
    auto cover = BuiltIn(SceneKind::Kind8);
    // The order matters: first the member who runs in, then the one who is covered. The guard
    // position below is 70 to the left of the second.
    cover->_targetSlots = {2, 1};
    cover->_skillName = "\u8eab\u4ee3\u308f\u308a";
    const engine::Vec2 enemyHome = Stage()._slotPositions[10];
    const engine::Vec2 memberHome = Stage()._slotPositions[2];
    const engine::Vec2 guard = Stage()._slotPositions[1] + engine::Vec2(-70, 0);
    bool reachedGuard = false;
    bool lunged = false;
    int captionWidth = 0;
    const int frames = RunScenes({cover}, 400, [&](int frame) {
        // The caption is read while the scene is still running, and its width is kept to be
        // checked after the end.
        if (frame == 8) {
            EXPECT_EQ(WindowPool::GetShownText(SceneStage::kCaptionWindow), cover->_skillName);
            captionWidth = WindowPool::GetRect(SceneStage::kCaptionWindow).width;
        }
        // An exact match, so the member must stand precisely on the guard position for at least
        // one frame.
        reachedGuard = reachedGuard || Stage()._slotPositions[2] == guard;
        // Only the horizontal distance counts, and less than one pixel is enough.
        lunged = lunged || std::abs(Stage()._slotPositions[10].x - Stage()._slotPositions[1].x) < 1;
        if (frame == 40) {
            Screenshot("stage_cover");
        }
    });
    // The member's track: 16 + 16 + 21 + 32 + 16 + 16 frames, each step with its last update.
    EXPECT_GE(frames, 117);
    // The steps add up to 117 frames, and ten more are allowed for the rest of the scene.
    EXPECT_LE(frames, 117 + 10);
    EXPECT_TRUE(reachedGuard);
    EXPECT_TRUE(lunged) << "the enemy reached the covered member";
    EXPECT_EQ(captionWidth, ScreenManager::MeasureText(cover->_skillName) + 40) << "the caption fits its words";
    EXPECT_EQ(Stage()._slotPositions[2], memberHome);
    EXPECT_EQ(Stage()._slotPositions[10], enemyHome);
    EXPECT_EQ(Stage()._unitStates[2], stage_poses::kReady);
    EXPECT_EQ(Stage().Sprite(2)->GetRenderQueue(), stage_queues::kMember);
    EXPECT_EQ(TakeErrorCount(), 0);

    auto broken = BuiltIn(SceneKind::Kind8);
    broken->_targetSlots = {2};
    EXPECT_GT(RunScenes({broken}, 20), 0) << "a cover without its slot is reported and the battle goes on";
    EXPECT_EQ(TakeErrorCount(), 1);
}

// Plays the same cover twice, first with a member who cannot ward and then with one who can, and
// compares the sounds, poses and colours of the two runs.
TEST_F(StagedSequenceTest, ACoverUsesTheMemberUpAndAnAilingMemberWhoKnowsTheGuardingArtWardsTheBlowOffAlone) {
    const auto started = [](int number) {
        return AudioManager::WasSeStarted(SoundNames::SeFullName(AudioManager::MakeSoundName(0, number)));
    };
    struct Seen {
        // Holds the poses without immediate repeats: 0, 0, 5, 5, 0 is kept as 0, 5, 0.
        std::vector<int> poses;
        bool struckSounds = false;
        bool wardSound = false;
        bool shimmered = false;
    };
    GamePreset& preset = GameMain::Preset();
    // Taken before any cover, as the measure for both the shimmer and the return to the member's
    // own colours.
    const Palette own = Stage().BuildPaletteIndexTable(2);
    auto cover = [&] {
        // A cover uses up the member's readiness and raises the count. Both are reset here so that
        // the second call starts as the first did.
        preset.CoverReady.fill(true);
        preset.CoverCount = 0;
        auto scene = BuiltIn(SceneKind::Kind8);
        scene->_targetSlots = {2, 1};
        scene->_actorSlots = {10};
        Seen seen;
        // The loop below tests this before its first frame, so a 1 left from the call before would
        // skip the whole run.
        _lastUpdate = 0;
        Start({scene});
        for (int frame = 0; frame < 400 && _lastUpdate != 1; ++frame) {
            // The sounds are told apart within the frame that starts them.
            Frame([&] {
                // This loop does not go through StageFrame, so the road and the player are updated
                // by hand, and the player's result is stored where the loop condition looks for
                // it.
                _road.Update();
                _lastUpdate = Player().Update();
                if (seen.poses.empty() || seen.poses.back() != Stage()._unitStates[2]) {
                    seen.poses.push_back(Stage()._unitStates[2]);
                }
                // Both sounds must have started within one and the same frame.
                seen.struckSounds = seen.struckSounds || (started(64) && started(65));
                seen.wardSound = seen.wardSound || started(75);
                seen.shimmered = seen.shimmered || Stage().BuildPaletteIndexTable(2) != own;
            });
        }
        EXPECT_EQ(_lastUpdate, 1);
        EXPECT_FALSE(preset.CoverReady[2]) << "the member has used its cover up";
        EXPECT_TRUE(preset.CoverReady[1]);
        EXPECT_EQ(preset.CoverCount, 1);
        // The actors are read after the run because a ward replaces them: the scene starts with
        // the enemy in slot 10 and ends with the member in slot 2.
        return std::pair{seen, scene->_actorSlots};
    };
    const auto has = [](const std::vector<int>& poses, int pose) { return std::ranges::count(poses, pose) > 0; };

    // Has to come before the skill is added and the status set, or this run would be a ward as
    // well.
    const auto [struck, struckActors] = cover();
    EXPECT_TRUE(struck.struckSounds);
    EXPECT_FALSE(struck.wardSound);
    EXPECT_TRUE(has(struck.poses, stage_poses::kFallen)) << "the blow fells the member";
    EXPECT_FALSE(has(struck.poses, 47));
    EXPECT_FALSE(struck.shimmered);
    EXPECT_EQ(struckActors, std::vector<int>{10});

    // Knowing the art is not enough: the member must be ailing.
    BattleUnit& unit = *Stage().Unit(2);
    unit._skillList->Add(SceneStage::kGuardingSkill);
    EXPECT_FALSE(Stage().CoverWards(2));
    unit._status2 = true;
    ASSERT_TRUE(Stage().CoverWards(2));
    const auto [warded, wardActors] = cover();
    // Cleared as soon as the run is over, so the ailment does not reach beyond the case that needs
    // it.
    unit._status2 = false;
    EXPECT_FALSE(warded.struckSounds);
    EXPECT_TRUE(warded.wardSound);
    EXPECT_TRUE(has(warded.poses, 47));
    EXPECT_TRUE(has(warded.poses, 15));
    EXPECT_FALSE(has(warded.poses, stage_poses::kFallen)) << "the ward keeps the member standing";
    EXPECT_TRUE(warded.shimmered) << "the member shimmers while it wards";
    EXPECT_EQ(Stage().BuildPaletteIndexTable(2), own) << "and shows its own colours again after";
    EXPECT_EQ(wardActors, std::vector<int>{2}) << "the member is the scene's only actor";
    EXPECT_TRUE(Player().Queue().Empty());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StagedSequenceTest, WhileTheLeaderSettlesAfterItsStepItStaysWhereverItIsPut) {
    auto step = BuiltIn(SceneKind::Kind14);
    const engine::Vec2 lead = Stage()._slotPositions[0];
    // The fraction is there to make the rounding visible: from an x of 100 the leader is pushed to
    // 130.4 and must settle on 130.
    const engine::Vec2 pushed = lead + engine::Vec2(30.4F, -10);
    EXPECT_GT(RunScenes({step}, 100,
                        [&](int frame) {
                            // Moves the leader in the middle of the scene. If the turn worked from
                            // a stored position, the leader would end there and not at the pushed
                            // point.
                            if (frame == 12) {
                                Stage()._slotPositions[0] = pushed;
                            }
                        }),
              0);
    EXPECT_EQ(Stage()._slotPositions[0], engine::Vec2(std::round(pushed.x), std::round(pushed.y)))
        << "the turn follows the leader's point and settles it on whole pixels";
}

TEST_F(StagedSequenceTest, TheLeadersStepClearsTheFirstLeadCounterBeforeItTurns) {
    auto step = BuiltIn(SceneKind::Kind14);
    // Eight different values, so a change to the second counter could not go unnoticed.
    Stage()._leadCounters = {5, 6, 7, 8, 9, 10, 11, 12};
    std::vector<int> first;
    RunScenes({step}, 100, [&](int) { first.push_back(Stage()._leadCounters[0]); });
    ASSERT_GT(first.size(), 10U);
    // The old value still stands after the first frame, so the clearing belongs to the scene and
    // is not done when it starts.
    EXPECT_EQ(first.front(), 5);
    EXPECT_EQ(first.back(), 0);
    EXPECT_EQ(Stage()._leadCounters[1], 6) << "the others stay as they were";
}

}  // namespace
}  // namespace ember::test
