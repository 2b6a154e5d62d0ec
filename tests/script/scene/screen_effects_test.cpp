/*
 * Plays screen effects, enemy entries, member moves and one-shot models on an entered stage, one
 * StageFrame at a time, and checks their length and what they leave behind. Screen effects started
 * on the effect player run until it is idle, entry builders until their model tween stops, and
 * scenes begun with Start until _lastUpdate becomes 1. Lengths are mostly checked as a range, with
 * a few frames of slack for steps that end late. Foe n stands at slot 10 + n in the positions and
 * models, but at index n in the tweens.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/battle/game_state.h"
#include "field/models/map_model.h"
#include "render/display/display_model.h"
#include "script/scene/effects/screen_effect_player.h"
#include "sound/audio_manager.h"
#include "sound/sound_player.h"
#include "sound/sound_player_pool.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class ScreenEffectsTest : public StageTest {
protected:
    ScreenEffectsTest() { Enter(); }

    ScreenEffectPlayer& Effects() { return Player().ScreenEffects(); }

    /// Frames until the effect's last phase has run, with `each` called after every one.
    int RunToIdle(const std::function<void(int)>& each = {}) {
        // Idle means that the phases have run out, not that the effect is gone: _active stays set
        // until it is cleared. The cap of 1000 turns an effect that never finishes into a failed
        // length check instead of an endless loop, and an effect that is already idle gives 0.
        int frames = 0;
        while (!Effects().IsIdle() && frames < 1000) {
            ++frames;
            StageFrame();
            if (each) {
                each(frames);
            }
        }
        return frames;
    }
};

TEST_F(ScreenEffectsTest, EachEffectRunsItsPhasesAndLeavesItsLastPictureUntilStopped) {
    struct Case {
        const char* name;
        std::function<void(ScreenEffectPlayer&)> start;
        int frames;
    };
    // The phase lengths of each effect, added up; a step of 1/164, 1/140 or 1/150 may reach 1 a frame late.
    const std::vector<Case> cases{
        {"ripple", [](ScreenEffectPlayer& p) { p.StartRipple(0); }, 32 + 164},
        {"tint", [](ScreenEffectPlayer& p) { p.StartTintFade(0); }, 32 + 150 + 42},
        {"swirl", [](ScreenEffectPlayer& p) { p.StartSwirl(); }, 32 + 128},
        {"dissolve in", [](ScreenEffectPlayer& p) { p.StartDissolveIn(0); }, 128},
        {"dissolve out", [](ScreenEffectPlayer& p) { p.StartDissolveOut(0); }, 128},
        {"model dissolve", [](ScreenEffectPlayer& p) { p.StartModelDissolve(); }, 128},
        {"layered", [](ScreenEffectPlayer& p) { p.StartLayeredModel(); }, 164 + 70 + 140 + 150},
    };
    for (const Case& c : cases) {
        c.start(Effects());
        EXPECT_TRUE(Effects()._active) << c.name;
        const int frames = RunToIdle([&](int frame) {
            if (frame == 60) {
                Screenshot(std::string("stage_effect_") + c.name);
            }
        });
        EXPECT_GE(frames, c.frames) << c.name;
        EXPECT_LE(frames, c.frames + 4) << c.name;
        EXPECT_TRUE(Effects()._active) << c.name << ": the last picture stays";
        // One more frame draws the picture that stayed, then a frame is drawn with the effect
        // switched off, so that the error count covers both states before the next case starts.
        StageFrame();
        Effects()._active = false;
        StageFrame();
        EXPECT_EQ(TakeErrorCount(), 0) << c.name;
    }
}

TEST_F(ScreenEffectsTest, TheRippleComesExactlyToRestAndTheSwirlUnwinds) {
    Effects().StartRipple(0);
    RunToIdle();
    EXPECT_EQ(Effects().ParamB().y, 0.0F);
    EXPECT_EQ(Effects().Tint(), engine::Color(1, 1, 1, 1));

    Effects().StartSwirl();
    RunToIdle();
    EXPECT_NEAR(Effects().ParamA().y, 0.0F, 1e-6F);
    EXPECT_NEAR(Effects().ParamB().y, 0.0F, 1e-6F);
    // The angle gains 1.875 a frame over 128 frames, which makes 240; it keeps that value while
    // the other two parameters return to zero.
    EXPECT_NEAR(Effects().Angle(), 128 * 1.875F, 0.01F);
}

TEST_F(ScreenEffectsTest, ADissolveClearsEveryCellOfItsMaskAndTheLayersAppearLate) {
    Effects().StartDissolveIn(0);
    EXPECT_EQ(Effects().MaskCells().size(), 64U);
    RunToIdle();
    EXPECT_TRUE(Effects().MaskCells().empty()) << "a cell every two frames empties the mask in 128";
    Effects().StartDissolveOut(0);
    EXPECT_EQ(Effects().MaskCells().size(), 64U) << "a new dissolve makes a new mask";
    RunToIdle();
    EXPECT_TRUE(Effects().MaskCells().empty());
    EXPECT_FALSE(Effects().Model().IsVisible()) << "the copy has dissolved away";

    Effects().StartLayeredModel();
    bool hiddenEarly = true;
    bool shownLate = false;
    RunToIdle([&](int frame) {
        const float scale = Effects().LayerModel(1)->GetScale().x;
        // The layers are due after 164 + 70 = 234 frames. Up to 232 the scale must be 0 and after
        // 236 it must at some point be the full one; the frames between are left open, as a step
        // may end a little late.
        if (frame <= 164 + 70 - 2) {
            hiddenEarly = hiddenEarly && scale == 0;
        }
        if (frame > 164 + 70 + 2) {
            shownLate = shownLate || scale == MapModel::kScaleX;
        }
    });
    EXPECT_TRUE(hiddenEarly);
    EXPECT_TRUE(shownLate);
    Effects().Release();
    Effects().Release();
    EXPECT_FALSE(Effects().HasMask());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ScreenEffectsTest, AFoeDarkensAndWhitensOnTheTimerAndTheFlashTimelineSendsItAway) {
    auto darken = std::make_shared<SceneRequest>();
    darken->_kind = SceneKind::Kind15;
    darken->_scriptNumber = -1;
    auto whiten = std::make_shared<SceneRequest>(*darken);
    whiten->_kind = SceneKind::Kind16;
    auto flash = std::make_shared<SceneRequest>(*darken);
    flash->_kind = SceneKind::Kind5;
    flash->_targetSlots = {-1};
    flash->_actorSlots = {-1};
    flash->_targetValues = {0};
    MapModel* foe = Stage().Model(10);
    ASSERT_NE(foe, nullptr);

    Start({darken});
    bool hidden = false;
    for (int frame = 0; frame < 300 && _lastUpdate != 1; ++frame) {
        StageFrame();
        // Darkening takes the foe out of sight and the whiten scene below has to bring it back, so
        // the two must run in this order.
        hidden = hidden || !foe->IsVisible();
        if (frame == 70) {
            Screenshot("stage_foe_darkens");
        }
    }
    EXPECT_EQ(_lastUpdate, 1);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(Effects().MaskCells().empty());

    auto quiet = std::make_shared<SceneRequest>(*flash);
    // Only the target slot differs from the flash request: 2 names a real slot where -1 names
    // none, and that alone keeps the sequence from showing.
    quiet->_targetSlots = {2};
    ASSERT_TRUE(Play({quiet}, 10)) << "a sequence for a real target shows nothing in an ordinary battle";
    EXPECT_EQ(TakeErrorCount(), 0);

    ASSERT_TRUE(Play({whiten}, 300));
    EXPECT_TRUE(foe->IsVisible()) << "the foe shows again once its copy has gone";
    EXPECT_FALSE(Effects()._active);

    const engine::Vec2 home = Stage()._slotPositions[10];
    bool flashed = false;
    Start({flash});
    // This may still be 1 from the scene before, which would end the loop before a single frame
    // ran.
    _lastUpdate = 0;
    for (int frame = 0; frame < 500 && _lastUpdate != 1; ++frame) {
        StageFrame();
        flashed = flashed || Player().Flash().IsActive();
        if (frame == 13) {
            Screenshot("stage_flash_timeline");
        }
    }
    EXPECT_EQ(_lastUpdate, 1);
    EXPECT_TRUE(flashed);
    EXPECT_LT(Stage()._slotPositions[10].x, home.x - 600) << "the foe slid off to the left";
    EXPECT_EQ(TakeErrorCount(), 0);
}

class ModelEntryTest : public StageTest {
protected:
    ModelEntryTest() { Enter(); }
};

TEST_F(ModelEntryTest, EveryEntryBuilderBringsTheEnemyHome) {
    const engine::Vec2 home = Stage()._slotPositions[10];
    // Frames until the track ends, worked out from each builder's steps (a step of n frames ends on update n + 1).
    const std::vector<std::pair<int, int>> lengths{
        {0, 10 + 16},     {1, 10 + 16 + 13},  {2, 16 + 60},
        {3, 10 + 15 + 6}, {4, 10 + 24},       {5, 30 + 24 + 4 + 24 + 4 + 20 + 5},
        {6, 36 + 128},    {7, 32 + 80},       {8, 40 + 32 + 10},
        {9, 32 + 164},    {10, 40 + 32 + 16}, {11, 32 + 128}};
    // Builder 13 comes in from the right in the escort battle; elsewhere it crosses the screen like 12.
    GameState::EventCode28 = true;
    for (const auto& [builder, frames] : lengths) {
        Stage().RunEntryBuilder(builder, 0);
        bool effectShown = false;
        int ran = 0;
        while (Stage()._modelTweens[0].IsPlaying() && ran < 1000) {
            StageFrame();
            ++ran;
            effectShown = effectShown || Player().ScreenEffects()._active;
            if (builder == 9 && ran == 90) {
                Screenshot("stage_entry_ripple");
            }
        }
        EXPECT_EQ(Stage()._slotPositions[10], home) << builder;
        EXPECT_GE(ran, frames) << builder;
        // Slack for the extra frame of each step: builder 5 adds up to 111 over seven steps, which
        // may take 118 frames and is allowed 119.
        EXPECT_LE(ran, frames + 8) << builder;
        EXPECT_EQ(effectShown, builder == 9 || builder == 11 || builder == 18 || builder == 20) << builder;
        // An effect started directly keeps its last picture until it is stopped; one that belongs
        // to an entry has to be switched off by the time the track ends.
        EXPECT_FALSE(Player().ScreenEffects()._active) << builder;
        EXPECT_TRUE(Stage().Model(10)->IsVisible()) << builder;
        // The same foe goes through the builders in turn, so the scale and the user value that one
        // entry may have changed are put back before the next.
        Stage().Model(10)->SetScale(MapModel::kScaleX, MapModel::kScaleY);
        Stage().Model(10)->SetUserValue(0);
    }
    // The flag is static and would otherwise stay on for later tests in this process. Builder 12
    // itself runs here in an ordinary battle.
    GameState::EventCode28 = false;
    Stage().RunEntryBuilder(12, 0);
    while (Stage()._modelTweens[0].IsPlaying()) {
        StageFrame();
    }
    EXPECT_EQ(Stage()._slotPositions[10], home + engine::Vec2(960, 0)) << "builder 12 stops a screen to the right";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ModelEntryTest, PlainEntriesSlideInTwoFramesApartPerSlot) {
    for (int slot = 0; slot < 2; ++slot) {
        const engine::Vec2 home = Stage()._slotPositions[static_cast<std::size_t>(10 + slot)];
        Stage().RunEntryBuilder(0, slot);
        EXPECT_EQ(Stage()._slotPositions[static_cast<std::size_t>(10 + slot)], home - engine::Vec2(480, 0));
        int ran = 0;
        while (Stage()._modelTweens[static_cast<std::size_t>(slot)].IsPlaying()) {
            StageFrame();
            ++ran;
        }
        EXPECT_EQ(Stage()._slotPositions[static_cast<std::size_t>(10 + slot)], home) << slot;
        // A wait of 10 frames and 2 more per slot comes before a slide of 16: slot 0 needs 26 to
        // 28 frames, slot 1 needs 28 to 30.
        EXPECT_GE(ran, 10 + 2 * slot + 16) << slot;
        EXPECT_LE(ran, 10 + 2 * slot + 18) << slot;
    }
}

TEST_F(ModelEntryTest, AFallenMemberHopsOutOfTheLineAndIsCarriedOff) {
    auto leave = std::make_shared<SceneRequest>();
    leave->SetupKind11({0, 1});
    leave->_scriptNumber = -1;
    const engine::Vec2 place = Stage()._slotPositions[0];
    // Recorded after every frame, because the struck pose is only a passing one and the fallen
    // pose has replaced it by the end.
    std::vector<int> poses;
    Start({leave});
    int frames = 0;
    for (; frames < 200 && _lastUpdate != 1; ++frames) {
        StageFrame();
        poses.push_back(Stage()._unitStates[0]);
    }
    EXPECT_EQ(_lastUpdate, 1);
    EXPECT_GE(frames, 2 + 8 * 3 + 32 + 1) << "the scene waits for the last hop";
    EXPECT_NE(std::ranges::find(poses, stage_poses::kStruck), poses.end());
    EXPECT_EQ(Stage()._unitStates[0], stage_poses::kFallen);
    EXPECT_GT(Stage()._slotPositions[0].x, place.x + 10000) << "carried far off to the right";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ModelEntryTest, OneShotModelsVanishAfterTheirLastFrame) {
    OneShotModelList& list = Player().OneShotModels();
    // A model file that does not exist adds nothing to the list, and it raises no error either,
    // since the count checked at the end is 0.
    list.Spawn("models/effects/no_such_model.mdl", 5000, 0, 0, false, 480, 270, 1, 1);
    EXPECT_EQ(list.Count(), 0);
    list.Spawn("models/effects/burst.mdl", 5000, 0, 0, false, 480, 270, 1, 1);
    list.Spawn("models/effects/burst.mdl", 5000, 0, 0, false, 400, 270, 1, 1);
    EXPECT_EQ(list.Count(), 2);
    int frames = 0;
    for (; frames < 300 && list.Count() > 0; ++frames) {
        StageFrame();
        // Both play the same model from the same frame, so the count has to go from 2 straight to
        // 0.
        EXPECT_NE(list.Count(), 1) << "the two end in the same frame";
    }
    EXPECT_LT(frames, 300);

    // An enemy runs to the corner, and the burst flares thirty frames after it arrives.
    Player().MoveModelToCorner(0);
    int spawnedAt = -1;
    for (int frame = 1; frame <= 60; ++frame) {
        StageFrame();
        // Keeps the first frame that shows a burst and ignores later ones. A burst thirty frames
        // after arrival, seen at 45 to 47, means that the run itself takes about 15.
        if (spawnedAt < 0 && list.Count() > 0) {
            spawnedAt = frame;
        }
    }
    EXPECT_EQ(Stage()._slotPositions[10], engine::Vec2(-240, 405));
    EXPECT_GE(spawnedAt, 45);
    EXPECT_LE(spawnedAt, 47);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ModelEntryTest, TheFormationMovesRunTheirTimelinesAndLeaveTheMembersWhereTheyEnd) {
    struct Case {
        const char* name;
        std::function<void(SceneRequest&)> setup;
        int frames;
        std::function<void(const SceneStage&, engine::Vec2 lead)> check;
    };
    const std::vector<Case> cases{
        {"shift left", [](SceneRequest& s) { s.SetKind9(); }, 32,
         [](const SceneStage& st, engine::Vec2 lead) {
             EXPECT_EQ(st._slotPositions[0], lead - engine::Vec2(160, 0));
             // The base place has to shift along with the drawn one. It holds whole numbers, so
             // the lead's x is rounded before the 160 comes off.
             EXPECT_EQ(st._slotBasePositions[0].x, static_cast<int>(std::lround(lead.x)) - 160);
         }},
        {"shift right", [](SceneRequest& s) { s.SetKind10(); }, 32,
         [](const SceneStage& st, engine::Vec2 lead) { EXPECT_EQ(st._slotPositions[0], lead + engine::Vec2(160, 0)); }},
        {"run away", [](SceneRequest& s) { s._kind = SceneKind::Kind12; }, 8 + 1 + 8 + 1 + 8,
         [](const SceneStage& st, engine::Vec2) { EXPECT_EQ(st._slotPositions[0], engine::Vec2(1200, 108)); }},
        {"arrive",
         [this](SceneRequest& s) {
             // The same kind as the run away above; naming an actor is what turns it into an
             // arrival.
             s._kind = SceneKind::Kind12, s._actorSlots = {0};
             Stage().AddStatusMark(0, 2);
             Stage()._slotMarkIds[0][2] = 1;
             EXPECT_TRUE(Stage()._slotMarkSprites[0][2]);
         },
         16,
         [](const SceneStage& st, engine::Vec2) {
             EXPECT_EQ(st._unitStates[0], stage_poses::kReady);
             EXPECT_NE(st.Sprite(0), nullptr);
             EXPECT_FALSE(st._slotMarkSprites[0][2]) << "the newcomer carries none of the old marks";
             EXPECT_EQ(st._slotMarkIds[0][2], 0);
         }},
        {"leader step", [](SceneRequest& s) { s._kind = SceneKind::Kind14; }, 8 + 16 + 2,
         [](const SceneStage& st, engine::Vec2 lead) {
             EXPECT_EQ(st._unitStates[0], stage_poses::kTired);
             EXPECT_EQ(st._slotPositions[0], lead);
         }},
    };
    for (const Case& c : cases) {
        auto scene = std::make_shared<SceneRequest>();
        c.setup(*scene);
        scene->_scriptNumber = -1;
        const engine::Vec2 lead = Stage()._slotPositions[0];
        _lastUpdate = 0;
        Start({scene});
        int frames = 0;
        for (; frames < 400 && _lastUpdate != 1; ++frames) {
            StageFrame();
            if (frames == c.frames / 2) {
                Screenshot(std::string("stage_move_") + c.name);
            }
        }
        EXPECT_EQ(_lastUpdate, 1) << c.name;
        // The loop counts frames up to the one that reports the end. A run away needs at least 8 +
        // 1 + 8 + 1 + 8 = 26 and may take 34.
        EXPECT_GE(frames, c.frames) << c.name << ": the scene waits for the timeline";
        EXPECT_LE(frames, c.frames + 8) << c.name << ": one frame a step and the scene's own";
        c.check(Stage(), lead);
        EXPECT_EQ(TakeErrorCount(), 0) << c.name;
        // Put the lead back home for the next case.
        Stage()._slotPositions[0] = lead;
    }
}

TEST_F(ModelEntryTest, ALineupChangeJumpsTheMembersOverAndEndsEvenWithOneMember) {
    for (const int members : {3, 1}) {
        Stage()._unitCount = members;
        // A pose set on the first foe, slot 10, which the change has to carry over to the member
        // at slot 0.
        Stage()._unitStates[10] = stage_poses::kTired;
        auto change = std::make_shared<SceneRequest>();
        change->_kind = SceneKind::LineupChange;
        change->_targetValues = {1};
        change->_scriptNumber = -1;
        const glm::ivec2 home = Stage()._slotBasePositions[0];
        _lastUpdate = 0;
        Start({change});
        int frames = 0;
        for (; frames < 400 && _lastUpdate != 1; ++frames) {
            StageFrame();
        }
        EXPECT_EQ(_lastUpdate, 1) << members << " members";
        EXPECT_EQ(Stage()._unitStates[0], stage_poses::kTired) << "the poses come from the enemy row";
        if (members > 1) {
            EXPECT_GE(frames, 20 + 16) << "the line settles after the next-to-last member lands";
            EXPECT_NE(Stage()._slotBasePositions[0], home) << "the first member jumped";
        } else {
            EXPECT_LE(frames, 4) << "with nobody to jump the change ends at once";
        }
        EXPECT_EQ(TakeErrorCount(), 0);
    }
}

TEST_F(ScreenEffectsTest, TheStepsOfAnEnemyThatHopsInSoundFromTheLeftAndComeToTheMiddle) {
    constexpr int kHoppingEntry = 14;
    Stage().RunEntryBuilder(kHoppingEntry, 0);
    // Each step's sound, by its pan, in the order they are first heard.
    std::vector<float> pans;
    for (int frame = 0; frame < 200 && Stage()._modelTweens[0].IsPlaying(); ++frame) {
        StageFrame();
        for (const std::shared_ptr<SoundPlayer>& player : AudioManager::SePool()->Players()) {
            // A player without a pan of its own counts as 99, a value outside the expected list,
            // so a step sound that lacks one fails the test.
            const float pan = player->KeptPan().value_or(99);
            // A sound can stay in the pool for several frames, so a pan is kept only the first
            // time it appears. The order of the vector is then the order of the steps.
            if (player->Name().find("094") != std::string::npos && std::ranges::find(pans, pan) == pans.end()) {
                pans.push_back(pan);
            }
        }
    }
    // The pans go from -7/16 to 0 in steps of 1/16, eight values in all. Sixteenths have an exact
    // form in binary, which is why the floats can be compared for equality.
    const std::vector<float> expected{-0.4375F, -0.375F, -0.3125F, -0.25F, -0.1875F, -0.125F, -0.0625F, 0};
    EXPECT_EQ(pans, expected);
}

}  // namespace
}  // namespace ember::test
