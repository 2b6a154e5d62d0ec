/*
 * Runs the battle's background map through loading, its scrolls, the shake, the gate, the blink
 * and its map objects. A map loads over several drawn frames, so each test calls Setup, then Load,
 * and only then reads positions or starts a motion. Motions advance by one step per Update, which
 * lets the tests count updates instead of measuring time.
 */
#include "battle/rules/view/battle_field_map.h"
#include "field/tilemap/tile_map.h"
#include "render/screen_manager.h"
#include "support/render_test.h"

namespace ember {
namespace {

class FieldMap : public test::RenderTest {
protected:
    FieldMap() { ScreenManager::Initialize(); }

    /// Runs frames until the map has loaded.
    void Load(BattleFieldMap& map) {
        // Drawing is what carries the loading forward here. The limit of 200 frames turns a map
        // that never loads into a failed check instead of an endless loop.
        for (int frame = 0; frame < 200 && !map.IsMapLoaded(); ++frame) {
            Draw([&] { map.Draw(false); });
        }
        ASSERT_TRUE(map.IsMapLoaded());
        // A few more frames for a map that finished loading in its own update.
        Draw([&] { map.Draw(false); });
    }
};

TEST_F(FieldMap, EveryVariantHasAMapOfTheGame) {
    BattleFieldMap map;
    ASSERT_GE(map.GetMapNames().size(), 10U);
    for (int variant = 0; variant < 9; ++variant) {
        // The same object is set up again for each variant without a release in between, so Setup
        // also has to replace a map that is already loaded.
        map.Setup(variant, false);
        Load(map);
        EXPECT_GE(map.GetTileMap()->mapWidth, BattleFieldMap::kScrollInWidth) << variant;
    }
}

TEST_F(FieldMap, AScrollInJumpsAndComesBackAtItsSpeed) {
    BattleFieldMap map;
    map.Setup(0, false);
    Load(map);
    const float rest = map.GetViewPos().x;
    EXPECT_EQ(rest, static_cast<float>(map.GetTileMap()->mapWidth) - 321 - 258);
    map.StartScrollIn();
    EXPECT_FALSE(map.IsScrollInDone());
    // The view jumps by the whole 258 at the start, before any update, and then travels back to
    // its resting place.
    EXPECT_EQ(map.GetViewPos().x, rest + 258);
    int frames = 0;
    while (!map.IsScrollInDone() && frames < 100) {
        map.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 37);  // 258 / 7, rounded up
    // After 36 updates of 7 the view has covered 252 and has 6 to go. The last update has to stop
    // at the resting place, not 1 beyond it.
    EXPECT_EQ(map.GetViewPos().x, rest);
}

TEST_F(FieldMap, TheEndlessScrollWrapsByItsPeriod) {
    BattleFieldMap map;
    map.Setup(0, false);
    Load(map);
    map.SetScrollSpeed(100);
    map.StartEndlessScroll();
    for (int frame = 0; frame < 30; ++frame) {
        map.Update();
        // Thirty updates at speed 100 cover 3000, and the view must wrap in time to stay at 640 or
        // more after each of them.
        EXPECT_GE(map.GetViewPos().x, 640);
    }
    EXPECT_FALSE(map.IsNotEndlessScroll());
    map.StartShake();
    map.Update();
    map.StopShake();
    EXPECT_EQ(map.GetShakeOffset(), (engine::Vec2{}));
}

TEST_F(FieldMap, TheGateOpensOnceAndClosingAShutGateEndsAtOnce) {
    BattleFieldMap map;
    map.Setup(6, false);
    Load(map);
    map.StartOpen();
    int frames = 0;
    while (!map.IsOpen() && frames < 100) {
        map.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 25);
    // Opening a gate that is already open takes one update to fall back to Idle, not another 25.
    map.StartOpen();
    map.Update();
    EXPECT_EQ(map.GetState(), BattleFieldMap::State::Idle);
    map.StartClose(24);
    for (int frame = 0; frame < 25; ++frame) {
        map.Update();
    }
    EXPECT_TRUE(map.IsClosed());
    Draw([&] { map.Draw(false); });
    Screenshot("army_field_gate");
    // A blink after an opening or a closing counts its own frames, not on from theirs.
    map.StartBlink();
    frames = 0;
    while (!map.IsBlinkDone() && frames < 100) {
        map.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(map.GetState(), BattleFieldMap::State::Idle);
}

TEST_F(FieldMap, AHeldBattleStillDrawsTheFieldButDoesNotMoveIt) {
    BattleFieldMap map;
    map.Setup(0, true);
    Load(map);
    const float start = map.GetViewPos().x;
    Draw([&] { map.Draw(true); });
    EXPECT_EQ(map.GetViewPos().x, start);
    const engine::Rect ground{0, 300, 960, 200};
    // The rectangle holds 192000 pixels, so a count above 1000 only proves that some ground was
    // drawn.
    EXPECT_GT(CountPixelsOtherThan({0, 0, 0}, ground), 1000);
    Screenshot("army_field");
}

TEST_F(FieldMap, TheBeaconsStandHiddenOnTheFarEdgeAndAMissingObjectAtTheOrigin) {
    BattleFieldMap map;
    map.Setup(3, false);
    Load(map);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        ASSERT_NE(map.GetMapObject(index), nullptr);
        EXPECT_FALSE(map.GetMapObject(index)->visible);
        // On screen, above the armies, from left to right in the order 0, 1, 2.
        const engine::Vec2 at = map.GetObjectScreenPos(index);
        // Gives each index a band of its own, 250 wide: 100 to 350, 350 to 600 and 600 to 850.
        EXPECT_GT(at.x, 100 + 250 * index);
        EXPECT_LT(at.x, 350 + 250 * index);
        EXPECT_GT(at.y, 60);
        EXPECT_LT(at.y, 160);
    }
    map.SetObjectValue(1, true);
    Draw([&] { map.Draw(false); });
    Screenshot("army_field_beacons");
    // Index 3 has no object on this map. Its position reads as zero, and setting its value must
    // simply return.
    EXPECT_EQ(map.GetObjectScreenPos(3), (engine::Vec2{}));
    map.SetObjectValue(3, true);
}

}  // namespace
}  // namespace ember
