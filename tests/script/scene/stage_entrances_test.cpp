/*
 * Checks how guest, party and enemies reach their places at the start of a battle, and who is left
 * out of sight. A test sets flags in GameState, calls Player().Initialize(), which reads them to
 * build the figures and their movements, and then follows positions frame by frame. The flags have
 * to be set before Initialize, and a test that tries several battles in a row calls it again for
 * each. Movements that the stage runs by itself are followed with frames alone, while the guest's
 * entrance and the common run-in also need their update called every frame until it returns true.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "stage_test.h"

namespace ember::test {
namespace {

// Does not play the entrance in its constructor, as the entrance is what is tested; a test that
// needs the finished stage calls Enter itself. The destructor resets the battle state, so flags
// are cleared even when an ASSERT leaves a test early.
class StageEntranceTest : public StageTest {
protected:
    ~StageEntranceTest() override { GameState::ResetBattleState(); }

    engine::Vec2 At(int slot) { return Stage()._slotPositions[static_cast<std::size_t>(slot)]; }

    /// Runs frames of the stage alone, and records where `slot` stands after each.
    std::vector<engine::Vec2> Watch(int slot, int frames) {
        // Entry 0 is the place after the first frame, not the place at the call. Calls follow on
        // from each other: Watch(0, 1) and then Watch(0, 33) cover 34 frames of one movement.
        std::vector<engine::Vec2> points;
        for (int frame = 0; frame < frames; ++frame) {
            StageFrame();
            points.push_back(At(slot));
        }
        return points;
    }
};

TEST_F(StageEntranceTest, TheGuestRunsInPausesAndRunsOffAwayFromTheCentreBeforeThePartyComes) {
    GameState::EventBattleCode = SceneStage::kGuestBattle;
    // Filled with a value other than 0, so that the check after Initialize can tell a reset from
    // counters that were never touched.
    Stage()._leadCounters.fill(3);
    Player().Initialize();
    const engine::Vec2 home{320, 270};
    EXPECT_EQ(At(7), engine::Vec2(-1000, -1000)) << "the guest waits off the stage";
    EXPECT_EQ(Stage()._leadCounters, (std::array<int, 8>{})) << "the leader's counters start afresh";
    // The run is measured from the leader's place. With the leader at 600 the guest starts 1200 -
    // 1920 = -720 from its home, at x -400, and covers 720 / 16 = 45 pixels a frame, so the first
    // recorded point is -355.
    const float leadX = static_cast<float>(Stage()._slotBasePositions[0].x);
    std::vector<engine::Vec2> path;
    int frames = 0;
    // The update comes before the frame, so path[0] already holds the first step. The bound of 200
    // turns an entrance that never ends into a failed ASSERT.
    while (!Player().UpdateGuestEntrance() && frames < 200) {
        path.push_back(At(7));
        StageFrame();
        if (frames == 18) {
            Screenshot("stage_guest_entrance");
        }
        ++frames;
    }
    ASSERT_LT(frames, 200);
    // Sixteen frames of the run from the far side, the pause, then thirty frames to (320 - 640 * 1.5).
    EXPECT_FLOAT_EQ(path[0].x, home.x + (2 * leadX - 1920) + (1920 - 2 * leadX) / 16);
    EXPECT_EQ(std::ranges::count(path, home), 9) << "it lands, and pauses nine counts";
    EXPECT_EQ(At(7), engine::Vec2(320 - 960, 270));
    EXPECT_EQ(Stage()._frameCounter, 0) << "the party's run-in starts from frame 0";
    EXPECT_EQ(Stage()._slotPositions[0], engine::Vec2(Stage()._slotBasePositions[0])) << "nobody else moved";
    // A finished entrance goes on returning true when it is asked again.
    EXPECT_TRUE(Player().UpdateGuestEntrance());

    GameState::EventBattleCode = 0;
    Player().Initialize();
    EXPECT_TRUE(Player().UpdateGuestEntrance()) << "other battles have no guest";
    EXPECT_EQ(Stage()._extraMemberSprite, nullptr);
}

TEST_F(StageEntranceTest, FlagsCanLeaveThePartyStandingOrParkTheSixthPlace) {
    GameState::NoEntrance = true;
    Player().Initialize();
    const engine::Vec2 home = At(0);
    EXPECT_TRUE(Player().UpdateEntrance());
    StageFrame();
    EXPECT_EQ(At(0), home);

    GameState::NoEntrance = false;
    GameState::SkipCaption = true;
    Player().Initialize();
    EXPECT_TRUE(Player().UpdateEntrance());
    EXPECT_EQ(At(5), engine::Vec2(1920, 1080));

    // A shown guest who holds the last place waits off the stage while the others hop in.
    GameState::SkipCaption = false;
    GameState::EntryDelayOffB = true;
    GameState::GuestVisible = true;
    // With three members the last place is index 2. It is parked at (1920, 1080), the same point
    // that place 5 had with the caption skipped.
    Player().Initialize();
    EXPECT_EQ(At(2), engine::Vec2(1920, 1080));
    EXPECT_NE(At(1), engine::Vec2(1920, 1080));

    // The escorted line trembles without end.
    GameState::EntryDelayOffB = false;
    GameState::GuestVisible = false;
    GameState::EventCode28 = true;
    Player().Initialize();
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(Stage()._memberJitters[static_cast<std::size_t>(slot)].IsActive()) << slot;
    }
    // Three hundred frames stand for "without end": a tremble with a limit shorter than that would
    // have stopped. Place 3 holds no member and must not have been started.
    Watch(0, 300);
    EXPECT_TRUE(Stage()._memberJitters[0].IsActive());
    EXPECT_FALSE(Stage()._memberJitters[3].IsActive());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StageEntranceTest, AlongTracksTheMembersHopSlideDriftOrRunToTheirPlaces) {
    GameState::PresetFlagE = true;
    GameState::SpecialEffectMode = true;
    GameState::EntryDelayOffA = true;
    Player().Initialize();
    // Each place waits k + 28 frames, then hops 960 / 11 to the left in six.
    std::array<engine::Vec2, 3> homes{At(0), At(1), At(2)};
    std::array<std::vector<engine::Vec2>, 3> paths;
    // Entry i holds the place after frame i + 1. The last index needed is 2 + 35 = 37 for place 2,
    // so 40 frames are enough.
    for (int frame = 0; frame < 40; ++frame) {
        StageFrame();
        for (std::size_t k = 0; k < 3; ++k) {
            paths[k].push_back(At(static_cast<int>(k)));
        }
    }
    for (std::size_t k = 0; k < 3; ++k) {
        // For place 1 this reads entries 29, 33 and 36: still at rest, in the air, and landed 960
        // / 11, about 87.3 pixels, to the left.
        EXPECT_EQ(paths[k][k + 28], homes[k]) << k;
        EXPECT_LT(paths[k][k + 32].y, homes[k].y - 40) << k << " rises in its hop";
        EXPECT_FLOAT_EQ(paths[k][k + 35].x, homes[k].x - 960.0F / 11) << k;
        EXPECT_EQ(Stage()._unitStates[k], 27) << k;
    }
    // The line has formed at the first place's fortieth frame of rest, after its 28 + 1 of waiting and 6 + 1 of
    // hopping: the battle moves on to its next state.
    int frames = 40;
    while (!GameMain::Preset().IsInState(&GamePreset::FadeOutWait) && frames < 120) {
        StageFrame();
        ++frames;
    }
    // The count started at 40 for the frames already run, so the loop adds 36 to reach 29 + 7 + 40
    // = 76.
    EXPECT_EQ(frames, 29 + 7 + 40);
    EXPECT_EQ(Stage()._slotModels[0]->GetScale().x, -MapModel::kScaleX) << "the first enemy faces the other way";

    // From here on the two track flags stay set and one flag at a time is exchanged:
    // EntryDelayOffA chose the hop, EventCode28 chooses the slide, EventCode21 the drift, and none
    // of the three the run.
    GameState::EntryDelayOffA = false;
    GameState::EventCode28 = true;
    Player().Initialize();
    const engine::Vec2 second = Stage()._slotBasePositions[1];
    EXPECT_EQ(Watch(1, 1).back(), second + engine::Vec2(640, 0)) << "the slide waits 640 pixels to the right";
    // The frame watched just before counts too, so the slide has reached its place after 146
    // frames.
    EXPECT_EQ(Watch(1, 64 + 81).back(), second);

    GameState::EventCode28 = false;
    GameState::EventCode21 = true;
    Player().Initialize();
    const engine::Vec2 first = Stage()._slotBasePositions[0];
    EXPECT_EQ(Watch(0, 1).back(), first + engine::Vec2(480, -180));
    Watch(0, 33);
    EXPECT_TRUE(Stage()._memberJitters[0].IsActive()) << "it trembles while it drifts";
    EXPECT_EQ(Watch(0, 96).back(), first);

    GameState::EventCode21 = false;
    Player().Initialize();
    EXPECT_EQ(Watch(0, 1).back().x, 1020);
    EXPECT_EQ(Player().ScreenFade().CurrentColor().a, 255) << "the run starts under a black cover";
    std::vector<engine::Vec2> run = Watch(2, 48 + 48);
    Screenshot("stage_member_run");
    // The run is watched in two parts so that the picture can be taken midway, and both parts are
    // joined into one path of 160 points. Its first point is one step of 240 / 48 = 5 pixels from
    // 1032, at 1027.
    const std::vector<engine::Vec2> rest = Watch(2, 62 + 2);
    run.insert(run.end(), rest.begin(), rest.end());
    EXPECT_FLOAT_EQ(run.front().x, 1032 - 240.0F / 48) << "places 1 and 2 start together";
    EXPECT_EQ(run.back(), engine::Vec2(Stage()._slotBasePositions[2]));
    Watch(0, 20);
    EXPECT_LT(Player().ScreenFade().CurrentColor().a, 255) << "the first place lifts the cover";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StageEntranceTest, SomeBattlesSetTheStageUpWithFewerFiguresOrWithFiguresOutOfSight) {
    // Lists the places whose figure exists and is not gone, read from the stage at the time of the
    // call, so it gives a new answer after every Initialize.
    auto figures = [this] {
        std::vector<int> places;
        for (int place = 0; place < SceneStage::kPartyPlaces; ++place) {
            const CharacterSprite* sprite = Stage().Sprite(place);
            if (sprite != nullptr && !sprite->IsGone()) {
                places.push_back(place);
            }
        }
        return places;
    };
    // The pair battle: the leader's own figure, and beside it the partner's figure 0.
    GameState::EventCode21 = true;
    Player().Initialize();
    EXPECT_EQ(figures(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Stage().Sprite(0)->_graphic, GameMain::Character(0).ResourceIndex);
    EXPECT_EQ(Stage().Sprite(1)->_graphic, 0);
    GameState::EventCode21 = false;

    // A guest in the last place stands on the stage only while it is shown.
    GameState::GuestMember = true;
    Player().Initialize();
    EXPECT_EQ(figures(), (std::vector<int>{0, 1}));
    GameState::GuestVisible = true;
    Player().Initialize();
    EXPECT_EQ(figures(), (std::vector<int>{0, 1, 2}));
    GameState::GuestVisible = false;

    // Only the leader at its place; the others, the guest not counted, wait below the right-hand corner.
    GameState::PresetFlagH = true;
    Player().Initialize();
    // Drawn pixels are compared here, because the figure still exists and would be listed by
    // `figures`; it just stands at (1160, 740).
    EXPECT_EQ(Stage().Sprite(1)->_pixelX, 1160);
    EXPECT_EQ(Stage().Sprite(1)->_pixelY, 740);
    EXPECT_NE(Stage().Sprite(0)->_pixelX, 1160);
    GameState::GuestMember = false;
    Player().Initialize();
    // With GuestMember off, place 2 is an ordinary member and waits below the corner like place 1.
    EXPECT_EQ(Stage().Sprite(2)->_pixelY, 740);
    GameState::PresetFlagH = false;

    // Without a caption everybody stands tired, but in the repeat of the challenge.
    GameState::SkipCaption = true;
    Player().Initialize();
    EXPECT_EQ(Stage()._unitStates[1], stage_poses::kTired);
    // SkipCaption is still set, so the battle code alone turns the tired pose into the ready one.
    // SceneValueB supplies the number of places, and 4 comes back as the unit count.
    GameState::EventBattleCode = SceneStage::kRepeatedChallengeBattle;
    GameState::SceneValueB = 4;
    Player().Initialize();
    EXPECT_EQ(Stage()._unitStates[1], stage_poses::kReady);
    EXPECT_EQ(Stage()._unitCount, 4) << "it counts those who stood on the field";
    GameState::SkipCaption = false;

    // The repeat shows the places that stood on the field, never character 2, unless the hero was in the reserve.
    Player().Initialize();
    EXPECT_EQ(figures(), (std::vector<int>{0, 1})) << "character 2 holds place 2";
    GameState::SceneValueB = 1;
    Player().Initialize();
    EXPECT_EQ(figures(), (std::vector<int>{0}));
    // SceneValueB is still 1, which alone would leave just the leader. The flag overrides both
    // that count and the exclusion of character 2.
    GameState::NewGameFlag = true;
    Player().Initialize();
    EXPECT_EQ(figures(), (std::vector<int>{0, 1, 2}));
    GameState::NewGameFlag = false;
    GameState::SceneValueB = 1;
    GameState::EventBattleCode = 0;
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// A battle that plays by itself has no run-in, so a hero who directs from the reserve never runs off the stage: the
/// hero's figure is gone from the first frame, as it is after the run-off of any other battle, while the members on
/// the field stand in sight. Without the reserve, or in a battle that runs in, the figure stays for its entrance.
TEST_F(StageEntranceTest, AHeroWhoDirectsFromTheReserveInABattleThatPlaysByItselfStandsOffTheStage) {
    ProgressRecord& progress = GameMain::Progress();
    constexpr int kReservePlace = 5;
    // Moves the hero from the first place of the formation to the last, so place 0 is empty and
    // the hero's figure belongs to place 5.
    progress._formationSlots[kReservePlace] = progress._members[0];
    progress._formationSlots[0] = kNoCharacter;
    // A place without a sprite counts as gone as well, so the check does not depend on whether the
    // figure was never made or was made and removed.
    const auto gone = [this](int place) {
        const CharacterSprite* sprite = Stage().Sprite(place);
        return sprite == nullptr || sprite->IsGone();
    };
    struct Case {
        bool preset;
        int mode;
        bool reserveGone;
    };
    // The first case meets both conditions, and each of the others drops one of them, so neither
    // the preset nor the mode hides the hero alone.
    for (const Case& c : {Case{true, 1, true}, Case{true, 0, false}, Case{false, 1, false}}) {
        SCOPED_TRACE(::testing::Message() << "preset " << c.preset << ", mode " << c.mode);
        GameState::PresetActive = c.preset;
        progress._mode = c.mode;
        Player().Initialize();
        EXPECT_EQ(gone(kReservePlace), c.reserveGone);
        EXPECT_FALSE(gone(1));
    }
    GameState::PresetActive = false;
    progress._mode = 0;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StageEntranceTest, WithoutTheTrackFlagTheMembersStandForTheCommonRunIn) {
    Player().Initialize();
    const engine::Vec2 home = At(0);
    // No tween moves the member here: the common run-in is driven by UpdateEntrance, which returns
    // false while it is under way.
    EXPECT_FALSE(Stage()._slotTweens[0].IsPlaying());
    EXPECT_FALSE(Player().UpdateEntrance());
    StageFrame();
    EXPECT_GT(At(0).x, home.x) << "the run-in comes from the right";
}

TEST_F(StageEntranceTest, TheEnemiesWaitOffTheStageForAShownGuestAndStandAtHomeWithoutACaption) {
    GameState::GuestVisible = true;
    Player().Initialize();
    const engine::Vec2 home = engine::Vec2(Stage()._slotBasePositions[10]);
    const std::vector<engine::Vec2> waiting = Watch(10, 61);
    // All 61 points must be the parking place, so the entry may not begin a frame early. The next
    // frame already shows the foe 480 pixels left of its home.
    EXPECT_EQ(std::ranges::count(waiting, engine::Vec2(-960, -540)), 61) << "sixty frames, one update more";
    const std::vector<engine::Vec2> entering = Watch(10, 2);
    EXPECT_EQ(entering.front(), home + engine::Vec2(-480, 0)) << "then the usual entry from the left";

    GameState::GuestVisible = false;
    GameState::SkipCaption = true;
    Player().Initialize();
    EXPECT_FALSE(Stage()._modelTweens[0].IsPlaying());
    EXPECT_EQ(Watch(10, 1).back(), home);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StageEntranceTest, InTheMarkedLeadersBattleTheFirstEnemyBearsItsMarkFromTheRunIn) {
    GameState::EventBattleCode = 14;
    Player().Initialize();
    Player().UpdateEntrance();
    EXPECT_EQ(Stage()._slotMarkIds[10][5], 1);
    EXPECT_NE(Stage()._slotMarkSprites[10][5], nullptr);
    EXPECT_EQ(std::ranges::count(Stage()._slotMarkIds[10], 0), 7) << "and no other mark";
    // Release comes before the second Initialize because the mark belongs to the battle that ends;
    // the check after it would find the mark if it were carried over.
    Player().Release();
    GameState::EventBattleCode = 0;
    Player().Initialize();
    Player().UpdateEntrance();
    EXPECT_EQ(Stage()._slotMarkIds[10][5], 0) << "the next battle starts clean";
}

TEST_F(StageEntranceTest, AnEnemyThatRisesOutOfTheGroundIsHiddenBelowItsLineUntilItsLeapIsUnderWay) {
    Enter();
    const engine::Vec2 home = At(10);
    Stage().RunEntryBuilder(10, 0);
    std::vector<bool> hidden;
    // The 91 frames cover the 41 of waiting and the whole leap, so the foe is back at its home at
    // the end. Frame index 46 is the 47th frame, the sixth of the leap, when the foe is still
    // partly hidden.
    for (int frame = 0; frame < 41 + 33 + 17; ++frame) {
        StageFrame();
        hidden.push_back(GameState::SceneFlagA);
        if (frame == 41 + 5) {
            Screenshot("stage_rising_enemy");
        }
    }
    // Forty-one updates parked far off, then nine of the leap; the tenth shows it whole.
    EXPECT_EQ(std::ranges::count(hidden, true), 41 + 9);
    EXPECT_TRUE(hidden.front());
    const SceneValue& line = Stage()._overlayPlacements[10];
    EXPECT_EQ(line.offsetX, static_cast<int>(home.x) - Stage().GetSlotDimensionAlt(10, 0));
    // The 20 is added before the cast, so a fraction in the home point is cut off after the sum:
    // 250.7 gives 270.
    EXPECT_EQ(line.offsetY, static_cast<int>(home.y + 20) - Stage().GetSlotDimensionAlt(10, 3));
    EXPECT_EQ(At(10), home);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StageEntranceTest, ALeaderWhoIsTheWholeLineSettlesOnceItHasRunOffToTheReserve) {
    ProgressRecord& progress = GameMain::Progress();
    // A copy, not a reference, since the formation itself is emptied in the next line and restored
    // from this later.
    const auto formation = progress._formationSlots;
    progress._formationSlots.fill(kNoCharacter);
    progress._formationSlots[0] = formation[0];
    progress._mode = 1;
    GameState::ProgressMismatch = true;
    Player().Initialize();
    // Mode and formation go back right after Initialize, so the run-in has to work with what
    // Initialize took from them.
    progress._mode = 0;
    progress._formationSlots = formation;
    bool done = false;
    for (int frame = 0; frame < 300 && !done; ++frame) {
        done = Player().UpdateEntrance();
        StageFrame();
    }
    GameState::ProgressMismatch = false;
    EXPECT_TRUE(done) << "the run-in does not hang";
    EXPECT_TRUE(Stage().Sprite(0)->IsGone());
    // The stage is 960 wide, so the leader left it on the right, and its figure is gone as well as
    // out of sight.
    EXPECT_GT(At(0).x, 960);
}

}  // namespace
}  // namespace ember::test
