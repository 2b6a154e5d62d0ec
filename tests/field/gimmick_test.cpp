/*
 * Drives the field's gimmicks on a loaded village map and checks what they leave behind:
 * positions, tile flags, camera offset, event mode and the frame on which the gimmick slot
 * empties. The fixture brings the game into the field state, then each test starts a gimmick by a
 * script number, by its own start function or by the map's name, and steps frames before looking.
 * Field, map and flags are reached through statics of GameMain, so passes of a loop share them and
 * many tests reset what the pass before left. Frame counts are exact in most places, so a gimmick
 * that takes one step more or less fails here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/game_main.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/scene_object.h"
#include "field/field_manager.h"
#include "field/gimmicks/encounter_flash_gimmick.h"
#include "field/gimmicks/leader_drop_gimmick.h"
#include "field/gimmicks/motion_gimmicks.h"
#include "field/gimmicks/screen_effect_gimmicks.h"
#include "field/gimmicks/tile_gimmicks.h"
#include "field/tilemap/map_object.h"
#include "field/tilemap/tile_flags.h"
#include "field/tilemap/tile_map.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/character_sprite_renderer.h"
#include "script/event/event_script_engine.h"
#include "support/game_test.h"
#include "text/panels/behaviour_util.h"

namespace ember {
namespace {

/// The real field on the village, with the gimmicks stepped by the field's own frames.
class GimmickTest : public test::GameTest {
protected:
    // The field state is set before the map change, and two frames run after it, so each test
    // starts on a village that has already been stepped, with the party placed at 30, 25.
    GimmickTest() {
        BootIdle();
        GameMain::SetState(MainState::Field);
        Field().ChangeMap(TileMap::FindMapIdByName("village"), 30, 25, 1, false);
        RunFrames(2);
    }

    static FieldManager& Field() { return GameMain::Field(); }
    static TileMap& Map() { return Field().GetTileMap(); }

    // The map holds the object through a shared pointer, so the returned reference survives later
    // growth of mapObjects. It ends when the map lets go of the object, unless something else
    // shares it.
    static MapObject& AddObject(std::string_view name, int y) {
        auto object = std::make_shared<MapObject>();
        object->name = name;
        object->y = y;
        Map().mapObjects.push_back(object);
        return *object;
    }

    /// Field frames until the slot is empty; -1 when it still holds a gimmick after `limit`.
    static int FramesUntilEmpty(int limit) {
        // The slot is looked at after each update and frames count from 1. A gimmick that ends in
        // its first update gives 1, and so does a slot that was empty before the call, so 0 is
        // never returned.
        for (int frame = 1; frame <= limit; ++frame) {
            Field().Update();
            if (Field().GetGimmick() == nullptr) {
                return frame;
            }
        }
        return -1;
    }

    // Steps the field alone through its Update, which lets a test count gimmick steps exactly.
    static void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Field().Update();
        }
    }
};

TEST_F(GimmickTest, EachScriptGimmickRunsToItsEndAndSaysSoWhenScriptsWait) {
    struct Case {
        const char* name;
        int type;
        int argument;
        int frames;    ///< Until the slot is empty; 0 for a special that leaves it empty, -1 for one that runs on.
        bool reports;  ///< A waiting script goes on only at the end.
        bool particles = false;  ///< The map's particle scene is in the slot first.
    };
    // The script number and argument pick the gimmick. A frames value of -1 matches what
    // FramesUntilEmpty returns at its limit, so those rows pass only if the gimmick is still in
    // the slot after 200 frames.
    const Case cases[] = {
        {"the child map turns half a turn", 0, 0, 91, true},
        {"the lift rises, pauses and rises again", 1, 0, 36, true},
        {"the particle scene shows its glow", 2, 0, -1, false, true},
        {"the particle scene plays", 2, 1, -1, false, true},
        {"the world drifts past the ship", 3, 0, -1, false},
        {"the camera glides down onto the party", 4, 0, -1, false},
        {"the lamps dim", 5, 1, 31, false},
        {"the map melts into streaks", 6, 1, 30, true},
        {"the leader's colours come back", 7, 3, 29, false},
        {"the lift is up at once", 8, 0, 0, false},
        {"a number that means nothing", 9, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Rows that run on leave their gimmick in the slot, so it is replaced before each row.
        // Otherwise the next count could measure the wrong one.
        Field().SetGimmick(c.particles ? std::make_unique<ParticleSceneGimmick>() : nullptr);
        GameMain::RunMapSpecial(c.type, c.argument);
        // Read straight after the call, before any frame: a reporting special must have the flag
        // down now, while the others must have it up already.
        EXPECT_EQ(GameMain::Flags().mapSpecialDone, !c.reports) << c.name;
        // A special that leaves the slot empty is checked without stepping, because
        // FramesUntilEmpty would answer 1 for it, not 0.
        if (c.frames != 0) {
            EXPECT_EQ(FramesUntilEmpty(200), c.frames) << c.name;
        } else {
            EXPECT_EQ(Field().GetGimmick(), nullptr) << c.name;
        }
        // Holds for both kinds of row: a reporting special has raised the flag by its last frame,
        // and the others had it up from the start.
        EXPECT_TRUE(GameMain::Flags().mapSpecialDone) << c.name;
    }
    Field().SetGimmick(nullptr);
}

TEST_F(GimmickTest, BothFormsOfTheLiftRaiseItsObjectsByTheSameHeight) {
    for (const int type : {1, 8}) {
        MapObject& lift = AddObject(gimmick_names::kLiftedObject, 200);
        // Puts the cell back to tile 0, so the flags compared below come from this pass and not
        // from the one before.
        Map().SetLayerTile(31, 38, 0);
        GameMain::RunMapSpecial(type, 0);
        FramesUntilEmpty(100);
        EXPECT_EQ(lift.y, 200 - LiftObjectGimmick::kRise) << type;
        // Only the form at once walls the passage's sides.
        EXPECT_EQ(Map().GetTileFlags(31, 38) == Map().GetSharedTileFlags(31), type == 8) << type;
        // The object stays in the map for the second pass, so its name is taken away; the lookup
        // by name can then match only the new object.
        lift.name.clear();
    }
}

TEST_F(GimmickTest, TheCameraGimmicksStopWhereTheyShould) {
    CameraPanDownGimmick::Start();
    // Long enough for the glide to have ended: the offset rests at -8, not 0, and the gimmick is
    // still in the slot.
    Frames(130);
    EXPECT_EQ(Field().GetCameraOffset().y, -8) << "the glide down stops short of the leader";
    ASSERT_NE(Field().GetGimmick(), nullptr) << "and stays in the slot";

    ArrivalPanGimmick::Start();
    // Control is already off before the first frame runs, so the player cannot move between the
    // start and the first step.
    EXPECT_TRUE(Field().IsControlDisabled());
    Frames(30 + 164);
    EXPECT_EQ(Field().GetCameraOffset().y, 0);
    EXPECT_FALSE(Field().IsControlDisabled()) << "control comes back once the camera is down";
}

TEST_F(GimmickTest, TheSwayAndTheBobComeBackToRestAfterOnePeriod) {
    // A steady figure keeps its place and holds its pose; it does not start walking.
    CharacterSprite& post = Field().AddFieldObject(120, 10, 10);
    post._pose = 3;
    // A frame shows the angle from before its step.
    SwayGimmick::Start(4);
    // Frame 25 shows the angle after 24 steps, which is half of a 48-step period. The 24 frames
    // that follow bring frame 49, which shows step 48, a full period, and the offset is 0 again.
    Frames(25);
    EXPECT_EQ(Field().GetLeader()._drawOffsetY, -8) << "half a period down";
    EXPECT_EQ(post._drawOffsetY, 0);
    EXPECT_TRUE(post._poseOverride);
    EXPECT_FALSE(post._moving);
    EXPECT_TRUE(post.IsIdle());
    Frames(24);
    EXPECT_EQ(Field().GetLeader()._drawOffsetY, 0);

    BobGimmick::Start();
    // Same counting with a 72-step period: frame 37 shows step 36, the half, and frame 73 shows
    // step 72. The bob's rest is at -8 and its far point at 0, the reverse of the sway.
    Frames(37);
    EXPECT_EQ(Field().GetLeader()._drawOffsetY, -8 + 8);
    Frames(36);
    EXPECT_EQ(Field().GetLeader()._drawOffsetY, -8);
}

TEST_F(GimmickTest, TheShipSlidesTheWorldToRestFromEitherSide) {
    struct Case {
        int attributes;
        int start;
        int rest;
    };
    // The two values differ only in their low bits, 8 against 4, and that alone mirrors the slide:
    // 480 down to 96, or -480 up to -96.
    for (const Case& c : {Case{2 << 10 | 8, 480, 96}, Case{2 << 10 | 4, -480, -96}}) {
        ASSERT_NE(Field().GetMapData(), nullptr);
        Field().GetMapData()->attributes = c.attributes;
        ShipScrollGimmick::Start();
        const auto& ship = *dynamic_cast<ShipScrollGimmick*>(Field().GetGimmick());
        EXPECT_EQ(ship.GetScrollX(), c.start);
        Frames(300);
        EXPECT_EQ(ship.GetScrollX(), c.rest);
        // The scroll value must also reach the map, where the first layer's offset carries it.
        EXPECT_EQ(Map().layers.front().offsetX, c.rest);
    }
}

TEST_F(GimmickTest, TheFollowingFloorStaysWhereItWasFromTheFrameTheLeaderIsLowOnTheScreen) {
    MapObject& floor = AddObject(gimmick_names::kFollowingObject, 0);
    // The object needs a child map and must start visible, or the check that Begin's gimmick hides
    // it would prove nothing.
    floor.childMap = std::make_shared<TileMap>();
    floor.visible = true;
    FollowChildMapGimmick::Begin();
    const CharacterSprite& leader = Field().GetLeader();
    RunFrames(1);
    const auto follower =
        engine::SceneObject::Find(LeaderDropGimmick::kMapEffectObject)->GetComponent<FollowChildMapGimmick>();
    ASSERT_TRUE(follower);
    EXPECT_FALSE(floor.visible) << "the map object is hidden; the gimmick draws its map";
    // Guards the checks that follow: they describe a floor that still follows, which holds only
    // while the leader is above 394.
    ASSERT_LT(leader.GetScreenY(), 394);
    EXPECT_FALSE(follower->IsLatched());
    EXPECT_EQ(follower->GetX(), leader.GetScreenX() - 544);
    EXPECT_EQ(follower->GetY(), 207 - leader.GetScreenY());

    // The camera rises a field pixel a frame, so the leader sinks down the screen to the line. The gimmick sees where
    // the leader was drawn when its frame began.
    int latchedY = 0;
    // Stops at the first latched frame or at offset -400. Zero can mean "not yet" because a latch
    // needs at least 394. At screen y 393 the floor is at 207 - 393 = -186 and still follows; at
    // 394 it is at -187 and holds.
    for (int offset = -1; offset > -400 && latchedY == 0; --offset) {
        // Read before the frame runs, since the gimmick works from where the leader was drawn
        // last; a reading taken afterwards would be one step ahead.
        const int screenY = leader.GetScreenY();
        Field().SetCameraOffset(0, offset);
        RunFrames(1);
        EXPECT_EQ(follower->IsLatched(), screenY >= 394) << "at screen y " << screenY;
        EXPECT_EQ(follower->GetY(), 207 - screenY);
        latchedY = follower->IsLatched() ? screenY : 0;
    }
    ASSERT_GE(latchedY, 394) << "the leader never reached the line";
    const int latchedX = follower->GetX();
    // Moves the camera on both axes after the latch, so a floor that still followed would show it
    // in x as well as in y.
    Field().SetCameraOffset(-90, -420);
    RunFrames(3);
    EXPECT_TRUE(follower->IsLatched());
    EXPECT_EQ(follower->GetY(), 207 - latchedY) << "the floor stays where it was when the leader reached the line";
    EXPECT_EQ(follower->GetX(), latchedX);
    EXPECT_NE(leader.GetScreenX() - 544, latchedX) << "the leader has moved on";
    EXPECT_FALSE(floor.visible);
}

TEST_F(GimmickTest, TheStarfallWaitsEmptyUntilItPlaysAndItsSceneryFollowsTheCameraAtItsOwnRates) {
    // Object i stands at (10 (i + 1), 100 (i + 1)) on the map.
    std::vector<MapObject*> scenery;
    // Gives every object a different position, so a result shows whether its own x and y went into
    // the sum.
    for (std::size_t i = 0; i < gimmick_names::kSceneObjects.size(); ++i) {
        MapObject& object = AddObject(gimmick_names::kSceneObjects[i], 100 * static_cast<int>(i + 1));
        object.x = 10 * static_cast<int>(i + 1);
        object.visible = true;
        scenery.push_back(&object);
    }
    Field().SetGimmick(std::make_unique<ParticleSceneGimmick>());
    auto& scene = *dynamic_cast<ParticleSceneGimmick*>(Field().GetGimmick());
    const engine::ParticleSystemHandle particles = scene.GetParticles();
    ASSERT_TRUE(particles) << "the scene's particles are loaded with it";
    EXPECT_EQ(engine::SceneObject::Find(LeaderDropGimmick::kMapEffectObject), particles->GetSceneObject());
    EXPECT_FALSE(particles->IsPlaying());
    EXPECT_EQ(particles->maxParticles, 0);
    EXPECT_FALSE(scenery[0]->visible) << "the glow waits to be shown";

    // The offsets are negative, so the rates' divisions show that they truncate toward zero.
    Field().SetCameraOffset(43, -81);
    // Steps the gimmick directly, so the camera offset set above is the one it reads and nothing
    // else in the field moves in between.
    scene.Update();
    EXPECT_EQ(particles->maxParticles, 0) << "nothing thickens before the scene plays";
    EXPECT_TRUE(GameMain::IsEventRunning()) << "the scene holds the field in event mode";
    // Terms are written out to show their source: the first object's x is 49 from the camera, plus
    // its own 10, less 500, which is -441. The second moves against the camera, -500 - 43, and the
    // third stays at -500; neither uses its own x. The first and last share one rate.
    const std::pair<int, int> expected[] = {{49 + 10 - 500, 99 + 100},
                                            {-500 - 43, 200},
                                            {-500, 300},
                                            {43 - 5 + 40, -81 + 10 + 400 + 122},
                                            {49 + 50 - 500, 99 + 500}};
    for (std::size_t i = 0; i < scenery.size(); ++i) {
        EXPECT_EQ(std::pair(scenery[i]->x, scenery[i]->y), expected[i]) << gimmick_names::kSceneObjects[i];
    }
    for (const int companion : {1, 2}) {
        // A companion may be missing from the party, so its offset is checked only when the figure
        // exists.
        if (const CharacterSprite* figure = Field().GetFieldObject(companion)) {
            EXPECT_EQ(figure->_drawOffsetX, companion == 1 ? -600 : -628);
        }
    }

    // Argument 0 shows the glow without the pause component; argument 1 starts play, and the
    // component is there from then on.
    GameMain::RunMapSpecial(2, 0);
    EXPECT_TRUE(scenery[0]->visible);
    EXPECT_FALSE(particles->GetSceneObject()->GetComponent<ParticlePauseOnQuit>());
    GameMain::RunMapSpecial(2, 1);
    EXPECT_TRUE(particles->IsPlaying());
    // The limit starts at 0, so three updates after play begins must give exactly 3.
    for (int frame = 0; frame < 3; ++frame) {
        scene.Update();
    }
    EXPECT_EQ(particles->maxParticles, 3) << "one more particle a frame";

    // Once it plays, the falling particles stand still while the quit dialog is open, and fall again after it.
    const engine::Handle<ParticlePauseOnQuit> pause = particles->GetSceneObject()->GetComponent<ParticlePauseOnQuit>();
    ASSERT_TRUE(pause);
    GameMain::Flags().quitDialogOpen = true;
    // The component is updated by hand, so the pause is seen without a whole frame that would also
    // step the scene.
    pause->Update();
    EXPECT_TRUE(particles->IsPaused());
    GameMain::Flags().quitDialogOpen = false;
    pause->Update();
    EXPECT_TRUE(particles->IsPlaying());

    // A drop onto the map hangs a second effect object on it: the next map change takes both.
    LeaderDropGimmick::Begin();
    // Both effect objects go by the same name, so two checks are needed: the handle turning false
    // proves the particles' object is gone, and the failed lookup proves that no second one is
    // left.
    Field().DestroyMapEffectObject();
    EXPECT_FALSE(particles);
    EXPECT_FALSE(engine::SceneObject::Find(LeaderDropGimmick::kMapEffectObject));
    // The scene put the game into event mode and is not played to an end here, so the test leaves
    // that mode itself.
    GameMain::LeaveEventMode();
}

TEST_F(GimmickTest, ADropThatTheMapTakesAwayBeforeItsLastFrameStillGivesThePlayerControlBack) {
    LeaderDropGimmick::Begin();
    RunFrames(5);
    ASSERT_TRUE(engine::SceneObject::Find(LeaderDropGimmick::kMapEffectObject));
    EXPECT_TRUE(GameMain::IsEventRunning()) << "the player has no control while the leader falls";
    // Takes the object away after 5 frames, in mid-fall. One more frame is then allowed for
    // control to come back, since nothing here demands it within the call itself.
    Field().DestroyMapEffectObject();
    RunFrames(1);
    EXPECT_FALSE(engine::SceneObject::Find(LeaderDropGimmick::kMapEffectObject));
    EXPECT_FALSE(GameMain::IsEventRunning());

    // Played to its end, it gives control back too.
    LeaderDropGimmick::Begin();
    RunFrames(40);
    EXPECT_FALSE(engine::SceneObject::Find(LeaderDropGimmick::kMapEffectObject));
    EXPECT_FALSE(GameMain::IsEventRunning());
}

TEST_F(GimmickTest, TheFloorResetTurnsOnlySpecialFloorsNearTheLeaderBack) {
    const CharacterSprite& leader = Field().GetLeader();
    const int x = leader._tileX;
    const int y = leader._tileY;
    // The same tile is laid at two and at five cells from the leader, so distance is the only
    // thing that can tell the two results apart.
    Map().SetLayerTile(x + 2, y, static_cast<int>(TileType::ConveyorUp));
    Map().SetLayerTile(x + 5, y, static_cast<int>(TileType::ConveyorUp));
    AreaTileResetGimmick::Start();
    EXPECT_EQ(FramesUntilEmpty(5), 1);
    EXPECT_EQ(Map().GetTileFlags(x + 2, y), Map().GetSharedTileFlags(1)) << "within three cells";
    EXPECT_NE(Map().GetTileFlags(x + 5, y), Map().GetSharedTileFlags(1)) << "beyond them";
}

TEST_F(GimmickTest, TheEncounterFlashSwellsItsTargetAndTurnsOnlyAReflectionHalfRound) {
    struct Case {
        int kind;
        int updates;        // counter 0 to the duration
        float scaleAfter6;  // 1 + 7 * 5 / duration
        float rollAfter8;   // -180 * 7 / duration for the reflection, else untouched
    };
    // The counter starts at 0, so update n works with n - 1. With a duration of 10 there are 11
    // updates, and the sixth gives 1 + 7 * 5 / 10 = 4.5. The reflection lasts 15: 16 updates, a
    // scale of about 3.33 after six, and a roll of -180 * 7 / 15 = -84 after eight.
    const Case cases[] = {
        {0, 11, 4.5f, 0.0f},
        {SpriteKind::kReflection, 16, 1 + 7.0f * 5 / 15, -84.0f},
    };
    for (const Case& c : cases) {
        CharacterSprite& target = *Field().GetFieldObject(0);
        target._kind = c.kind;
        ASSERT_TRUE(target._renderer);
        EncounterFlashGimmick::Start(target);
        Frames(6);
        EXPECT_FLOAT_EQ(target.GetScale(), c.scaleAfter6) << c.kind;
        Frames(2);
        EXPECT_NEAR(target._renderer->_rollAngle, c.rollAfter8, 1e-3) << c.kind;
        // Eight updates have already run, so 11 - 8 = 3 remain for the plain target and 16 - 8 = 8
        // for the reflection. Scale, roll and queue must be back at rest once the slot is empty.
        EXPECT_EQ(FramesUntilEmpty(20), c.updates - 8) << c.kind;
        EXPECT_FLOAT_EQ(target.GetScale(), 1.0f);
        EXPECT_EQ(target._renderer->_rollAngle, 0.0f);
        EXPECT_FALSE(target._fixedQueue);
        // The same figure serves both rows and may be used afterwards, so its kind is put back.
        target._kind = 0;
    }
}

TEST_F(GimmickTest, TheBeamTakesTheLeaderAwayUntilTheNextMapButTheColouringAfterAnArrivalDoesNot) {
    LeaderBeamGimmick::Start(LeaderBeamGimmick::Mode::kColouring);
    // FramesUntilEmpty gives -1 at its limit, so a value above 0 says that the effect ended in
    // time, without fixing its length.
    EXPECT_GT(FramesUntilEmpty(40), 0);
    EXPECT_FALSE(Field().GetLeader()._drawnByEffect);

    LeaderBeamGimmick::Start(LeaderBeamGimmick::Mode::kGreying);
    Frames(1);
    EXPECT_TRUE(Field().GetLeader()._drawnByEffect) << "only the beam's copy is drawn";
    EXPECT_GT(FramesUntilEmpty(200), 0);
    EXPECT_TRUE(Field().GetLeader()._drawnByEffect) << "the leader stays gone after the beam";
    // Entering the same village again is enough: the map change gives the leader back, not a
    // different map.
    Field().ChangeMap(TileMap::FindMapIdByName("village"), 30, 25, 1, false);
    RunFrames(2);
    EXPECT_FALSE(Field().GetLeader()._drawnByEffect);
}

TEST_F(GimmickTest, TheColumnWipeFadesOutOnlyWithoutItsFlag) {
    for (const int flag : {0, 1}) {
        // The pass with flag 0 ends faded out, which would spoil the check of the next pass if it
        // were not cleared.
        ScreenManager::ClearFade();
        ColumnWipeGimmick::Start(flag);
        // Frame 15 is the turning point: nothing is faded out after 14 frames for either flag, and
        // one frame later the flag decides.
        Frames(14);
        EXPECT_FALSE(ScreenManager::IsFadedOut());
        Frames(1);
        EXPECT_EQ(ScreenManager::IsFadedOut(), flag == 0) << flag;
        // Lets the wipe finish, so the next pass starts with its own gimmick and not on top of
        // this one.
        FramesUntilEmpty(30);
    }
}

TEST_F(GimmickTest, EnteringANamedMapStartsItsOwnBehaviour) {
    struct Case {
        const char* map;
        int x;
        std::function<bool(const FieldGimmick*)> started;
        const char* variable;  ///< Set back to 0 on entry, or none.
        bool leaderGone;
    };
    const auto none = [](const FieldGimmick* g) { return g == nullptr; };
    const auto bob = [](const FieldGimmick* g) { return dynamic_cast<const BobGimmick*>(g) != nullptr; };
    const auto sway = [](const FieldGimmick* g) { return dynamic_cast<const SwayGimmick*>(g) != nullptr; };
    // The rows that expect nothing matter too: quiet_room shows that the special folder alone
    // starts no gimmick, and gate_yard that a variable can be reset without one.
    const Case cases[] = {
        {"maps/special/watch_post", 30, none, "watch_post_rounds", false},
        {"maps/special/raft", 30, bob, nullptr, false},
        {"maps/special/pontoon", 30, bob, nullptr, false},
        {"maps/special/high_arrival", 30,
         [](const FieldGimmick* g) { return dynamic_cast<const ArrivalPanGimmick*>(g) != nullptr; }, nullptr, false},
        {"maps/special/far_vista", 30,
         [](const FieldGimmick* g) { return dynamic_cast<const ParallaxFollowGimmick*>(g) != nullptr; }, "gate_passes",
         false},
        {"maps/special/gate_yard", 30, none, "gate_passes", false},
        {"maps/special/dream", 30, none, nullptr, true},
        {"maps/special/starfall", 30,
         [](const FieldGimmick* g) { return dynamic_cast<const ParticleSceneGimmick*>(g) != nullptr; }, nullptr, false},
        {"maps/special/rope_bridge", 30, sway, nullptr, false},
        {"maps/special/swing_hall", 30, sway, nullptr, false},
        {"maps/special/quiet_room", 30, none, nullptr, false},
        {"maps/village", 30, none, nullptr, false},
    };
    for (const Case& c : cases) {
        Field().SetGimmick(nullptr);
        CharacterSprite& leader = Field().GetLeader();
        // The dream row leaves both marks set on the leader, so they are cleared before each row;
        // otherwise the rows after it would fail.
        leader._suspended = false;
        leader._runsWhileRemoved = false;
        if (c.variable != nullptr) {
            // Any value but 0 would do: it makes the reset on entry visible, since a variable that
            // was 0 already would pass untouched.
            GameMain::Events().SetVariable(c.variable, 7);
        }
        // Only the name changes; the tiles and objects are still the village's. The behaviour is
        // chosen from this name, so no special map has to be loaded.
        Map().mapName = c.map;
        Field().StartMapBehaviour(c.x);
        EXPECT_TRUE(c.started(Field().GetGimmick())) << c.map;
        if (c.variable != nullptr) {
            EXPECT_TRUE(GameMain::Events().TestVariable(c.variable, 0)) << c.map;
        }
        EXPECT_EQ(leader._suspended, c.leaderGone) << c.map;
        EXPECT_EQ(leader._runsWhileRemoved, c.leaderGone) << c.map;
    }
}

TEST_F(GimmickTest, TheGateShutsBehindThePartyFromEitherSideAndShowsItShutOnceTheLeaderStepsOn) {
    struct Case {
        int column;
        int row;
        std::size_t shownAtOnce;
        std::size_t shownAfter;
        int dx;
        int dy;
    };
    // dx and dy carry the first entry's cells over to the second: 12 + 31 = 43 and 45 - 12 = 33.
    // The checked cell 13, 44 becomes 44, 32 in the same way, and 15, 41 becomes 46, 29.
    for (const Case& c : {Case{12, 45, 3, 2, 0, 0}, Case{43, 33, 1, 0, 31, -12}}) {
        // The gates are checked by their index in mapObjects, so the list must hold just these
        // four, in the order they were added.
        Map().mapObjects.clear();
        for (int i = 0; i < 4; ++i) {
            AddObject("gate", 0).visible = false;
        }
        Field().GetLeader().SetTilePosition(c.column, c.row);
        // Lowered first, so that finding it raised at the end is the gimmick's doing.
        GameMain::Flags().mapSpecialDone = false;
        // The leader must already stand on the entry tile, because the gimmick tells the two sides
        // apart by that position. The tile flags are changed by the start itself, before any
        // frame.
        EntryGateGimmick::Start();
        EXPECT_EQ(Map().GetTileFlags(13 + c.dx, 44 + c.dy), TileMap::GetSharedTileFlags(99)) << c.column;
        EXPECT_EQ(Map().GetTileFlags(15 + c.dx, 41 + c.dy), TileMap::GetSharedTileFlags(0)) << c.column;
        Frames(3);
        ASSERT_NE(Field().GetGimmick(), nullptr) << "it waits while the leader stands on the entry tile";
        // Exactly one of the four may be visible while the leader waits: index 3 on the first
        // side, index 1 on the second.
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(Map().mapObjects[i]->visible, i == c.shownAtOnce) << c.column << " " << i;
        }
        // One row down is enough to leave the entry tile. The next frame then shows the second
        // object, reports the special as done and empties the slot.
        Field().GetLeader().SetTilePosition(c.column, c.row + 1);
        EXPECT_EQ(FramesUntilEmpty(5), 1) << c.column;
        EXPECT_TRUE(Map().mapObjects[c.shownAfter]->visible) << c.column;
        EXPECT_TRUE(GameMain::Flags().mapSpecialDone) << c.column;
    }
}

TEST_F(GimmickTest, TheMovingFloorComesAlongOnlyForAPartyArrivingAtItsColumn) {
    Map().mapName = "maps/special/moving_floor";
    // Taken before either call, so that the shift is measured against the untouched map.
    const int offset = Map().gridOffsetX;
    // Column 21 is one short of the arrival column: the grid must not shift and no effect object
    // may appear. Column 22 then moves the grid by -7 and makes the object.
    Field().StartMapBehaviour(21);
    EXPECT_EQ(Map().gridOffsetX, offset);
    EXPECT_FALSE(engine::SceneObject::Find(LeaderDropGimmick::kMapEffectObject));
    Field().StartMapBehaviour(22);
    EXPECT_EQ(Map().gridOffsetX, offset - 7);
    EXPECT_TRUE(engine::SceneObject::Find(LeaderDropGimmick::kMapEffectObject));
}

}  // namespace
}  // namespace ember
