/*
 * Drives the booted game in its field state and checks how leader, figures, camera, events and map
 * changes behave. A test either lays a bare grid and calls the field's own methods directly, or
 * enters a shipped map by name and steers it with injected keys and touches while frames run.
 * Field, map, progress record and event engine are reached through the one running game, so a case
 * that changes them puts back what a later case in the same test relies on. Calls that act at once
 * are checked straight away; glides, fades, scripts and saves are waited for, with a limit on the
 * frames.
 */
#include "field/field_manager.h"
#include "script/event/event_script_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"
#include "engine/object/live_count.h"
#include "engine/platform/errors.h"
#include "engine/platform/folders.h"
#include "engine/scene/scene_object.h"
#include "field/field_map_names.h"
#include "field/gimmicks/leader_drop_gimmick.h"
#include "field/gimmicks/screen_effect_gimmicks.h"
#include "field/gimmicks/stripe_wipe_gimmick.h"
#include "field/gimmicks/tile_gimmicks.h"
#include "field/objects/field_object_script_runner.h"
#include "field/tilemap/map_object.h"
#include "field/tilemap/tile_flags.h"
#include "field/tilemap/tile_map.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "script/event/picture_slots.h"
#include "sound/audio_manager.h"
#include "sound/sound_player_pool.h"
#include "storage/field_map_data.h"
#include "storage/file_util.h"
#include "storage/save/save_manager.h"
#include "storage/text_line_tables.h"
#include "support/bare_grid.h"
#include "support/game_test.h"
#include "text/panels/field_touch_buttons.h"
#include "text/panels/text_overlay.h"

namespace ember {
namespace {

using namespace tile_flags;

// Width of the bare grid, and also the stride in the hand-written cell indices of the tests that
// lay one. The shipped maps are indexed with their own gridColumns instead.
constexpr int kColumns = 64;
constexpr int kRows = 48;
constexpr int kWallType = static_cast<int>(TileType::Wall);

/// The real game on the field, over a bare grid of its own or over one of the shipped maps.
class FieldTest : public test::GameTest {
protected:
    // Leaves the game on the field with no map chosen, so each test lays its grid or enters its
    // map before it relies on any tile or figure.
    FieldTest() {
        BootIdle();
        GameMain::SetState(MainState::Field);
    }

    static FieldManager& Field() { return GameMain::Field(); }
    static CharacterSprite& Leader() { return Field().GetLeader(); }

    // Cells are stored row by row: (11, 10) is 10 * 64 + 11 = 651. This holds on a grid that is
    // kColumns wide; `at` throws for a cell outside the layer.
    static void Paint(int x, int y, int type) { Field().GetTileMap().flagsLayer.at(y * kColumns + x) = type; }

    static void PutLeader(int x, int y, int facing) {
        Leader().SetTilePosition(x, y);
        Leader().SetFacing(facing);
        // Ends a glide left over from an earlier step, so the leader counts as standing on the
        // tile it was just given.
        Leader()._moving = false;
    }

    /// Moves the figures without input until the leader stands on a tile again.
    static int GlideFrames(CharacterSprite& object) {
        int frames = 0;
        // The body runs before the test, so the result is at least 1. A figure that does not
        // arrive gives 100 instead of hanging the test.
        do {
            Field().UpdateObjectMotion(object);
            Field().UpdateObjectTriggers(object);
            ++frames;
        } while (!object.IsOnTile() && frames < 100);
        return frames;
    }

    // Changes to the map and then runs until the save manager is idle, so a test that deletes or
    // looks for a save file does not meet one still being written. Frames may pass here; a test
    // that needs the state before the first frame calls ChangeMap itself.
    void EnterMap(std::string_view name, int x, int y, int facing) {
        Field().ChangeMap(TileMap::FindMapIdByName(name), x, y, facing, false);
        RunUntil([] { return !SaveManager::IsBusy(); });
    }

    // A finger that lets go of a button touches it; `alsoPressed` is a key pressed in that same frame. Fingers are
    // numbered in the order they came down, so finger 1 taps while finger 0 holds the field where no button is.
    void TapButton(std::string_view button, int finger = 0, const char* alsoPressed = nullptr) {
        constexpr int kFieldX = 480;
        constexpr int kFieldY = 60;
        // Finger 0 comes down a frame earlier, on a spot without a button, so the touch on the
        // button is truly the second one.
        if (finger == 1) {
            engine::InjectedInput::BeginTouch(kFieldX, kFieldY, 0);
            RunFrames(1);
        }
        const engine::Vec2 centre = InputManager::GetButtonRect(button).Center();
        const int x = static_cast<int>(centre.x);
        const int y = static_cast<int>(centre.y);
        engine::InjectedInput::BeginTouch(x, y, finger);
        RunFrames(1);
        // The key goes down after the touch's first frame and before its release, so the next
        // frame sees the release and the key press together. That is what lets a test ask which of
        // the two wins.
        if (alsoPressed != nullptr) {
            engine::InjectedInput::SetKey(alsoPressed, true);
        }
        engine::InjectedInput::EndTouch(x, y, finger);
        RunFrames(1);
        if (alsoPressed != nullptr) {
            engine::InjectedInput::SetKey(alsoPressed, false);
        }
        // Finger 0 is lifted last, so the tap of finger 1 ends while the field is still held. No
        // frame runs after this; the lift is seen in the next frame that the caller runs.
        if (finger == 1) {
            engine::InjectedInput::EndTouch(kFieldX, kFieldY, 0);
        }
    }

    /// Holds a key until the leader has arrived on the next tile.
    void StepWith(const char* key) {
        const int x = Leader()._tileX;
        const int y = Leader()._tileY;
        engine::InjectedInput::SetKey(key, true);
        // The tile coordinates change as soon as a step begins, so the key is let go during the
        // glide and does not ask for a second step. If the way is blocked, the wait gives up after
        // 30 and the leader stays; the tests that push against a figure count on that.
        RunUntil([&] { return Leader()._tileX != x || Leader()._tileY != y; }, 30);
        engine::InjectedInput::SetKey(key, false);
        // Waits for the rest of the glide, so the caller finds the leader standing on the tile.
        RunUntil([] { return Leader().IsOnTile(); }, 30);
    }
};

// One step from (10, 10): the cells painted beforehand, the direction asked for, and the tile that
// the leader should hold afterwards.
struct StepCase {
    const char* story;
    std::vector<std::array<int, 3>> painted;  ///< Column, row, TileType.
    int code;
    int expectedX;
    int expectedY;
};

// A slide depends on the diagonal cell ahead and not only on the cell beside the leader. With (11,
// 9), (11, 10) and (11, 11) walled, a step right stays put although (10, 9) and (10, 11) are open.
// With (11, 9) free it goes up to (10, 9); with only (11, 11) free it goes down to (10, 11). For a
// step up, left is tried before right.
TEST_F(FieldTest, StepsFollowTheFloorAndSlideRoundCorners) {
    // The leader starts on (10, 10).
    const StepCase cases[] = {
        {"an open step right", {}, Facing::kRight, 11, 10},
        {"a wall stops it", {{11, 9, kWallType}, {11, 10, kWallType}, {11, 11, kWallType}}, Facing::kRight, 10, 10},
        {"blocked right, it slides round the corner above",
         {{11, 10, kWallType}, {11, 11, kWallType}},
         Facing::kRight,
         10,
         9},
        {"blocked right and above, it slides below", {{11, 10, kWallType}, {11, 9, kWallType}}, Facing::kRight, 10, 11},
        {"blocked up, it slides left", {{10, 9, kWallType}}, Facing::kUp, 9, 10},
        {"blocked up and up-left, it slides right", {{10, 9, kWallType}, {9, 9, kWallType}}, Facing::kUp, 11, 10},
        {"a one-way tile refuses the way it closes",
         {{11, 9, kWallType}, {11, 10, static_cast<int>(TileType::NoEntryRight)}, {11, 11, kWallType}},
         Facing::kRight,
         10,
         10},
        {"a one-way tile lets the other ways in",
         {{9, 10, static_cast<int>(TileType::NoEntryRight)}},
         Facing::kLeft,
         9,
         10},
        {"stairs turn up into right", {{10, 10, static_cast<int>(TileType::Stairs)}}, Facing::kUp, 10, 9},
    };
    for (const StepCase& step : cases) {
        // A new grid for each case, since the painted walls of the case before would otherwise
        // still stand.
        test::LayBareGrid(kColumns, kRows);
        for (const auto& [x, y, type] : step.painted) {
            Paint(x, y, type);
        }
        PutLeader(10, 10, Facing::kDown);
        // TryStep sets the new tile coordinates at once and leaves the glide to later updates, so
        // the outcome can be read without running a frame.
        Field().TryStep(Leader(), step.code, false, false);
        EXPECT_EQ(Leader()._tileX, step.expectedX) << step.story;
        EXPECT_EQ(Leader()._tileY, step.expectedY) << step.story;
    }
}

// The same three cells are asked for twice, once for the leader and once for another figure, so
// the answer can differ only by who is asking.
TEST_F(FieldTest, OthersKeepOffEventJumpAndSwitchCellsThatTheLeaderMayEnter) {
    TileMap& map = test::LayBareGrid(kColumns, kRows);
    Paint(11, 10, static_cast<int>(TileType::ShortJump));
    Paint(12, 10, static_cast<int>(TileType::SwitchA));
    // Event cells are marked in the attribute layer, apart from the tile types that Paint writes,
    // so (13, 10) stays an open floor tile by its type.
    map.attributeLayer.at(10 * kColumns + 13) = CellGrid::kEventCell;
    CharacterSprite person;
    person._objectId = 1;
    person.SetTilePosition(10, 10);
    for (const int x : {11, 12, 13}) {
        EXPECT_TRUE(Field().CanEnter(Leader(), x, 10, false)) << x;
        EXPECT_FALSE(Field().CanEnter(person, x, 10, false)) << x;
    }

    // A figure bound to grass may enter (10, 11), now tall grass, and is refused (9, 10), which is
    // open floor.
    person._flags = SpriteFlags::kGrassOnly;
    Paint(10, 11, static_cast<int>(TileType::TallGrass));
    EXPECT_TRUE(Field().CanEnter(person, 10, 11, false));
    EXPECT_FALSE(Field().CanEnter(person, 9, 10, false));

    // The grass-only flag is still set and (9, 10) is a wall, yet the floater may enter: its kind
    // overrides both limits.
    person._kind = SpriteKind::kFloating;
    Paint(9, 10, kWallType);
    EXPECT_TRUE(Field().CanEnter(person, 9, 10, false)) << "a floater ignores walls";
    Paint(9, 10, static_cast<int>(TileType::NoEntryRight) + 0);
    // The dynamic flags are a layer of their own beside the tile types. This bit is how a cell
    // closes itself to a floater, which a wall type does not stop.
    map.dynamicFlags.at(10 * kColumns + 9) = kBlocksFloating;
    EXPECT_FALSE(Field().CanEnter(person, 9, 10, false));
}

// On a map with levels, a figure on level 1 and one on level 2 are parted by an open column
// between them. Columns that the figure may not enter are left out of that test, so blocking the
// one column makes the other figure reachable, which is the reverse of what a reader may expect.
TEST_F(FieldTest, OnAMapOfLevelsOnlyTheColumnsAFigureCouldEnterKeepItFromReachingAnotherLevel) {
    TileMap& map = test::LayBareGrid(kColumns, kRows);
    map.hasSpecialCells = true;
    CharacterSprite person;
    person._objectId = 1;
    person._heightLayer = 1;
    // With a half width of 0 the footprint is one column wide, so the cell at (11, 10) alone
    // decides the answer.
    person._footprintHalfWidth = 0;
    person.SetTilePosition(10, 10);
    person.SetFacing(Facing::kRight);
    CharacterSprite other;
    other._objectId = 2;
    other._heightLayer = 2;
    other.SetTilePosition(11, 10);
    EXPECT_FALSE(Field().CanReachObject(person, other, 11, 10)) << "an open column on another level parts them";
    // Figures other than the leader are refused on event cells, so column 11 no longer counts and
    // no column is left to show the difference in level.
    map.attributeLayer.at(10 * kColumns + 11) = CellGrid::kEventCell;
    EXPECT_TRUE(Field().CanReachObject(person, other, 11, 10))
        << "an event cell, which the figure may not enter, is not counted, though it is no wall";
}

// On a grid of columns 0 to 63, column 61 is the last one allowed and 62 is already refused. No
// map leads on from this bare grid, so its edge lines act as walls.
TEST_F(FieldTest, EdgeLinesAreWallsUnlessTheMapLeadsOn) {
    test::LayBareGrid(kColumns, kRows);
    EXPECT_FALSE(Field().CheckMapBounds(Leader(), kColumns - 2, 10));
    EXPECT_TRUE(Field().CheckMapBounds(Leader(), kColumns - 3, 10));
    EXPECT_FALSE(Field().CheckMapBounds(Leader(), 10, 0)) << "the top line lies four rows below the grid's top";
}

// A tile is 8 field pixels wide, so four frames mean 2 pixels a frame and two frames mean 4.
TEST_F(FieldTest, WalkingTakesFourFramesATileAndDashingTwo) {
    test::LayBareGrid(kColumns, kRows);
    for (const auto& [dash, frames] : {std::pair{false, 4}, std::pair{true, 2}}) {
        PutLeader(10, 10, Facing::kDown);
        // The speed is set before the step begins, and afresh in each round.
        Leader()._fast = dash;
        Field().TryStep(Leader(), Facing::kRight, false, false);
        EXPECT_EQ(GlideFrames(Leader()), frames) << (dash ? "dashing" : "walking");
    }
}

// Dashing is on when exactly one of the setting and the key is on: (off, held) and (on, not held)
// dash, the other two pairs walk.
TEST_F(FieldTest, TheAutoDashSettingTurnsTheDashKeyAround) {
    struct Case {
        bool autoDash;
        bool held;
        bool dashing;
    };
    for (const Case& c :
         {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
        GameMain::Progress()._autoDash = c.autoDash;
        engine::InjectedInput::SetKey("Escape", c.held);
        RunFrames(2);
        EXPECT_EQ(Field().IsDashActive(), c.dashing) << c.autoDash << c.held;
    }
    // Key and setting are put back, as both would go on changing how the leader walks.
    engine::InjectedInput::SetKey("Escape", false);
    GameMain::Progress()._autoDash = false;
}

// The leader goes from column 63 to column 0. The tile changes at once, while the pixel position
// starts one tile before its goal, 0 * 8 - 8 = -8, so the glide runs to the right as in any other
// step and not back across the whole map.
TEST_F(FieldTest, AWrappingMapCarriesTheLeaderAcrossItsSeam) {
    TileMap& map = test::LayBareGrid(kColumns, kRows);
    map.wrapX = true;
    PutLeader(kColumns - 1, 10, Facing::kRight);
    Field().TryStep(Leader(), Facing::kRight, false, false);
    EXPECT_EQ(Leader()._tileX, 0);
    EXPECT_EQ(Leader()._pixelX, -8) << "it glides in from beyond the left edge";
    GlideFrames(Leader());
    EXPECT_EQ(Leader()._pixelX, 0);
}

// A figure's screen position plus the map's view gives its place on the ground. If the view
// scrolled in one part of the frame and the figures followed in another, that sum would jump by
// the scroll distance, which the player sees as figures that tremble while the camera moves.
TEST_F(FieldTest, StandingFiguresKeepTheirPlaceOnTheGroundWhileTheCameraFollows) {
    // Where a figure stands on the map's picture, in its pixels.
    const auto onGround = [](const CharacterSprite& figure) {
        const TileMap& map = Field().GetTileMap();
        return std::pair(figure.GetScreenX() + map.viewX, figure.GetScreenY() + map.viewY);
    };
    EnterMap("village", 30, 25, Facing::kRight);
    RunFrames(2);
    struct Walk {
        std::vector<const char*> keys;
        int frames;
    };
    // Escape is the dash key, so the second walk covers in 8 frames about what the others cover in
    // 16: 8 / 2 and 16 / 4 are both four tiles.
    for (const Walk& walk : {Walk{{"Right"}, 16}, Walk{{"Escape", "Down"}, 8}, Walk{{"Left"}, 16}, Walk{{"Up"}, 16}}) {
        std::vector<std::pair<int, int>> places;
        // Filled from 0 so that places[i] belongs to object i, although the comparison below
        // starts at 1.
        for (int i = 0; i < Field().GetFieldObjectCount(); ++i) {
            places.push_back(onGround(*Field().GetFieldObject(i)));
        }
        const std::pair view(Field().GetTileMap().viewX, Field().GetTileMap().viewY);
        for (const char* key : walk.keys) {
            engine::InjectedInput::SetKey(key, true);
        }
        for (int frame = 0; frame < walk.frames; ++frame) {
            RunFrames(1);
            for (int i = 1; i < Field().GetFieldObjectCount(); ++i) {
                const CharacterSprite& figure = *Field().GetFieldObject(i);
                // A figure that draws nothing, as a signpost's, has no place on the screen to keep.
                if (!figure._moving && figure.IsOnTile() && !figure._suspended &&
                    figure._graphic != CharacterSprite::kInvisibleGraphic) {
                    EXPECT_EQ(onGround(figure), places[i])
                        << walk.keys.back() << ", frame " << frame << ", figure " << i;
                }
                // The reference is renewed each frame for every compared figure. One that wandered
                // off is measured from its new place once it stands again, and a standing one is
                // compared with the frame just before.
                places[i] = onGround(figure);
            }
        }
        // Without this check the test would also pass if the walk had been blocked and the view
        // had stood still.
        EXPECT_NE(std::pair(Field().GetTileMap().viewX, Field().GetTileMap().viewY), view) << "the camera moved";
        for (const char* key : walk.keys) {
            engine::InjectedInput::SetKey(key, false);
        }
        // The last step is finished first, so the next walk starts from a tile and not in the
        // middle of a glide.
        RunUntil([] { return Leader().IsOnTile(); }, 30);
    }
}

// The scroll position is kept 136 pixels inside the left and right bounds, 128 below the top and
// 104 above the bottom, whatever place it is asked to follow.
TEST_F(FieldTest, TheCameraStaysInsideTheScrollBounds) {
    TileMap& map = test::LayBareGrid(kColumns, kRows);
    map.scrollBounds = {10, 0, 30, 40};  // Narrower than the screen: the left bound wins.
    Field().UpdateScroll(0, 0);
    // Column 10 begins at pixel 80, so the smallest scroll is 80 + 136 = 216. The right bound
    // would ask for less than that, and the two cannot both be kept.
    EXPECT_EQ(Field().GetScrollX(), 10 * 8 + 136);
    EXPECT_EQ(Field().GetScrollY(), 128);
    map.scrollBounds = {0, 0, kColumns, kRows};
    Field().UpdateScroll(1000, 1000);
    // The far corner gives 512 - 136 = 376 across and 384 - 104 = 280 down, though 1000 was asked
    // for on both axes.
    EXPECT_EQ(Field().GetScrollX(), kColumns * 8 - 136);
    EXPECT_EQ(Field().GetScrollY(), kRows * 8 - 104);
}

// The first LockCamera holds the camera at the leader's pixel position, 30 * 8 = 240. The second
// does not let go at once: it lets the camera glide to the leader and only then follow freely, so
// the picture does not jump.
TEST_F(FieldTest, ALockedCameraGlidesBackAndLetsGoWhereTheLeaderStands) {
    test::LayBareGrid(kColumns, kRows);
    PutLeader(30, 20, Facing::kDown);
    Field().LockCamera();
    Field().UpdateScroll(250, 160);
    EXPECT_EQ(Field().GetScrollX(), 240) << "held where the leader was";
    Field().LockCamera();
    Field().UpdateScroll(243, 160);
    EXPECT_EQ(Field().GetScrollX(), 241) << "one pixel a frame toward the leader";
    // From 241 the camera needs two more updates to reach 243; by the third it stands on its
    // target and the lock is gone. The next call can therefore go from 243 to 250 in one update,
    // where a glide would have given 244.
    Field().UpdateScroll(243, 160);
    Field().UpdateScroll(243, 160);
    Field().UpdateScroll(243, 160);
    Field().UpdateScroll(250, 160);
    EXPECT_EQ(Field().GetScrollX(), 250) << "free again";
}

// A length of 0 counts as finished without a single StepCameraOffset. A length of 4 is unfinished
// at first and done after four steps.
TEST_F(FieldTest, ACameraOffsetMoveOfNoFramesIsDoneAtOnce) {
    test::LayBareGrid(kColumns, kRows);
    Field().StartCameraOffsetMove(40, 0, 0);
    EXPECT_TRUE(Field().IsCameraOffsetMoveDone());
    Field().StartCameraOffsetMove(40, -20, 4);
    EXPECT_FALSE(Field().IsCameraOffsetMoveDone());
    for (int frame = 0; frame < 4; ++frame) {
        Field().StepCameraOffset();
    }
    EXPECT_TRUE(Field().IsCameraOffsetMoveDone());
}

/// A townsman's figure seen in the square and again in the inn reads as one man in two places, so the inn's folk wear
/// figures that the square's do not.
TEST_F(FieldTest, TheInnsFolkWearNoFigureOfTheSquaresFolk) {
    // Graphic numbers 48 to 63 are the ones compared. Figures with other numbers, the same on both
    // maps or not, do not count.
    constexpr int kFirstTownsfolk = 48;
    constexpr int kLastTownsfolk = 63;
    const auto townsfolk = [] {
        std::set<int> graphics;
        for (int index = 0; index < Field().GetFieldObjectCount(); ++index) {
            const CharacterSprite* person = Field().GetFieldObject(index);
            if (person && person->_graphic >= kFirstTownsfolk && person->_graphic <= kLastTownsfolk) {
                graphics.insert(person->_graphic);
            }
        }
        return graphics;
    };
    EnterMap("village", 40, 20, Facing::kDown);
    const std::set<int> square = townsfolk();
    EnterMap("inn", 26, 25, Facing::kUp);
    const std::set<int> inn = townsfolk();
    // The least sizes keep the comparison from passing on empty sets, which would share no graphic
    // either.
    ASSERT_GE(square.size(), 5U);
    ASSERT_GE(inn.size(), 3U);
    for (const int graphic : inn) {
        EXPECT_FALSE(square.contains(graphic)) << "graphic " << graphic << " stands in both";
    }
}

// Equal rows must keep the order of the object list. An unstable sort could swap two figures on
// one row from frame to frame, and they would flicker over each other.
TEST_F(FieldTest, TheDepthSortKeepsTheListOrderOfOneRow) {
    EnterMap("village", 40, 20, Facing::kDown);
    CharacterSprite* person = Field().GetFieldObject(1);
    ASSERT_NE(person, nullptr);
    // Other figures of the map may stand higher up; only the order of these two counts.
    const auto leaderFirst = [this, person] {
        const std::vector<CharacterSprite*> sorted = Field().GetObjectsSortedByY();
        const auto leader = std::ranges::find(sorted, &Leader());
        const auto other = std::ranges::find(sorted, person);
        EXPECT_TRUE(leader != sorted.end() && other != sorted.end());
        return leader < other;
    };
    person->_pixelY = Leader()._pixelY;
    EXPECT_TRUE(leaderFirst());
    // Eight pixels are one tile: the figure now stands a row higher, so it is sorted before the
    // leader and drawn behind.
    person->_pixelY = Leader()._pixelY - 8;
    EXPECT_FALSE(leaderFirst());
}

// On the crowded map, a figure one pixel below a neighbour with a fixed queue takes that
// neighbour's queue plus one, as long as the two are no more than 12 pixels apart sideways.
// Elsewhere, or from 13 pixels on, it keeps the queue that its own place gives it.
TEST_F(FieldTest, OnTheCrowdedMapAFigureJustBelowANeighbourIsDrawnOverIt) {
    EnterMap("village", 40, 20, Facing::kDown);
    CharacterSprite* person = Field().GetFieldObject(1);
    ASSERT_NE(person, nullptr);
    constexpr int kRaisedQueue = 2900;
    const std::string village = Field().GetTileMap().mapName;
    struct Case {
        bool crowded;
        int dx;  ///< Field pixels from the leader's column.
        bool drawnOver;
    };
    const Case cases[] = {
        {true, 12, true}, {true, -12, true}, {true, 13, false}, {true, -13, false}, {false, 0, false}};
    for (const Case& c : cases) {
        // The name and the leader's queue are put back first, so that ownQueue below is measured
        // under ordinary rules in each round.
        Field().GetTileMap().mapName = village;
        Leader()._fixedQueue = false;
        person->SetTilePosition(Leader()._tileX, Leader()._tileY + 1);
        // The pixel position is written after the tile position. The figure belongs to the tile
        // below the leader's but is drawn a single pixel lower and dx pixels aside, as it would be
        // in mid-glide.
        person->_pixelX = Leader()._pixelX + c.dx;
        person->_pixelY = Leader()._pixelY + 1;
        Field().PlaceAllSprites();
        const int ownQueue = person->GetRenderQueue();
        // The leader above keeps a queue of its own that lies over the figure's.
        Leader()._fixedQueue = true;
        Leader().SetRenderQueue(kRaisedQueue);
        if (c.crowded) {
            Field().GetTileMap().mapName = field_map_names::kCrowdedMarket;
        }
        Field().PlaceAllSprites();
        // The figure drawn over the leader lands on 2901, just above the raised 2900.
        EXPECT_EQ(person->GetRenderQueue(), c.drawnOver ? kRaisedQueue + 1 : ownQueue) << c.crowded << " " << c.dx;
    }
    Field().GetTileMap().mapName = village;
}

// The map's silent flag mutes the click but not the switch: in both rounds the switch ends up on,
// and only the second round adds a sound player.
TEST_F(FieldTest, AFloorSwitchClicksWhenSteppedOnButNotWhileItsMapIsEntered) {
    EnterMap("village", 40, 20, Facing::kDown);
    TileMap& map = Field().GetTileMap();
    auto floorSwitch = std::make_shared<MapObject>();
    floorSwitch->kind = MapObjectKind::FloorSwitch;
    // The switch is placed in map pixels and toggled in screen pixels. Adding the view makes the
    // point (100, 100) below hit it, wherever the camera stands.
    floorSwitch->x = map.viewX + 100;
    floorSwitch->y = map.viewY + 100;
    floorSwitch->switchedOn = true;  // a switch that is on is not drawn, and this one has no picture
    map.mapObjects.push_back(floorSwitch);
    constexpr int kClick = 10;  // a system sound that exists
    // This field holds the second of the two sound numbers that the map compiler writes into the
    // record.
    Field().GetMapData()->count1 = kClick;
    for (const bool entering : {true, false}) {
        // Earlier sounds are stopped and a frame is run, so that the players counted next are not
        // ones about to vanish.
        AudioManager::StopAllSe();
        RunFrames(1);
        const std::size_t before = AudioManager::SePool()->Players().size();
        map.silent = entering;
        // Switched off just before the toggle, with no frame between them, since a switch that is
        // off would be drawn and this one has nothing to draw.
        floorSwitch->switchedOn = false;
        map.ToggleSwitchAt(100, 100, SwitchMode::kToggle, 0);
        map.silent = false;
        EXPECT_TRUE(floorSwitch->switchedOn) << entering;
        RunFrames(1);
        EXPECT_EQ(AudioManager::SePool()->Players().size(), before + (entering ? 0 : 1)) << entering;
    }
}

// The arrival looks for a switch by a point on the screen, which needs the map's view to be right
// already. If the view were first scrolled by the next frame, the arrival would look at the wrong
// place on the map.
TEST_F(FieldTest, TheMapsViewFollowsTheCameraBeforeTheArrivalLooksForASwitchUnderTheParty) {
    // ChangeMap is called directly, because EnterMap may run frames and the view has to be read
    // before the first one.
    Field().ChangeMap(TileMap::FindMapIdByName("village"), 60, 40, Facing::kDown, true);
    const TileMap& map = Field().GetTileMap();
    const std::pair arrived(map.viewX, map.viewY);
    RunFrames(1);
    EXPECT_EQ(std::pair(map.viewX, map.viewY), arrived) << "the first drawn frame scrolls the map no further";
    // The chosen place lies far enough into the map that a view still at the origin means no
    // scrolling happened.
    EXPECT_NE(arrived, std::pair(0, 0));
}

// Covers the whole way through a door: the step onto its tile, the fade, the new map with the
// leader's tile and facing, and the save that follows.
TEST_F(FieldTest, ADoorFadesOutLandsOnItsTileAndSavesTheGame) {
    EnterMap("village", 22, 20, Facing::kDown);
    const auto save = engine::folders::Persistent() / "saves" / "slot0";
    // EnterMap has waited for its own save, so the file can be removed here, and finding it at the
    // end proves that the door's map change wrote it.
    std::filesystem::remove(save);
    StepWith("Up");
    ASSERT_TRUE(RunUntil([] { return Field().GetState() == FieldState::FadingOut; }, 5));
    int frames = 0;
    // Counts the frames of the fade, with a cap of 60 so that a fade that stays on fails the check
    // below instead of hanging.
    while (Field().GetState() == FieldState::FadingOut && frames < 60) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 10) << "a fade of 20 advances by two a frame, and the change comes with its end";
    EXPECT_EQ(GameMain::GetMapInfo().fileName, "inn");
    EXPECT_EQ(Leader()._tileX, 26);
    EXPECT_EQ(Leader()._tileY, 25);
    EXPECT_EQ(Leader()._facing, Facing::kUp);
    // The save may still be under way when the new map is up, so the file is looked for once the
    // manager is idle.
    RunUntil([] { return !SaveManager::IsBusy(); });
    EXPECT_TRUE(std::filesystem::exists(save));
}

TEST_F(FieldTest, ThePauseHoldsThePlayTimeAndDrawsItsBoxInTheFramedStyle) {
    EnterMap("village", 22, 22, Facing::kDown);
    // The pause draws its box in the last text layer. It is set to Plain first, so that finding it
    // Framed shows that the pause chose the style itself.
    TextOverlay& box = GameMain::TextLayer(GameMain::kTextLayerCount - 1);
    box.SetStyle(PanelStyle::Plain);
    const int seconds = GameMain::Progress()._playSeconds;
    PressKey("Tab");
    ASSERT_EQ(Field().GetState(), FieldState::Paused);
    // At 60 frames a second this is ten seconds, far more than the clock could miss by rounding.
    RunFrames(600);
    EXPECT_EQ(GameMain::Progress()._playSeconds, seconds) << "ten seconds of pause are no play";
    EXPECT_EQ(box.GetStyle(), PanelStyle::Framed) << "a system line before leaves the plain style behind";
    PressKey("Return");
    ASSERT_EQ(Field().GetState(), FieldState::Walking);
    // Two seconds of frames for at least one counted second, since the clock may stand anywhere
    // within a second when the pause ends.
    RunFrames(120);
    EXPECT_GE(GameMain::Progress()._playSeconds, seconds + 1) << "the clock runs again once the pause is closed";
}

// The leader stands on (39, 18) and faces the chest on (39, 17). Progress counter 10 records that
// it is open; it is set as soon as the check succeeds, before the script has told the player
// anything.
TEST_F(FieldTest, AChestOpensOnceAndLeavesThePlayerInControl) {
    EnterMap("inn", 39, 18, Facing::kUp);
    const int flag = 10;
    const int purse = GameMain::GetScore();
    ASSERT_EQ(GameMain::GetProgressCounter(flag), 0);
    EXPECT_TRUE(Field().CheckAhead(Leader()));
    EXPECT_EQ(GameMain::GetProgressCounter(flag), 1);
    // The item's script tells the player what was inside, and hands control back once that is read.
    ASSERT_TRUE(GameMain::IsEventRunning());
    // The script waits for a key at this point. A Return pressed earlier could come before there
    // is a message to close.
    ASSERT_TRUE(
        RunUntil([] { return GameMain::Events().GetInputState() == EventScriptEngine::InputState::Confirming; }));
    PressKey("Return");
    ASSERT_TRUE(RunUntil([] { return !GameMain::IsEventRunning(); }));
    EXPECT_FALSE(Field().IsControlDisabled());
    // Its 500 coins go into the purse that the shops take from.
    EXPECT_EQ(GameMain::GetScore(), purse + 500);

    // Back on the map, the chest stands open and is not paid again.
    EnterMap("inn", 39, 18, Facing::kUp);
    EXPECT_EQ(GameMain::GetProgressCounter(flag), 1);
    EXPECT_EQ(GameMain::GetScore(), purse + 500);
}

TEST_F(FieldTest, WhatAChestHoldsDecidesTheScriptThatItStarts) {
    // Looks for the first event that has a script name, so the last case below does not depend on
    // a fixed event number.
    int namedEvent = 0;
    while (PaletteTable::GetEventName(namedEvent).empty()) {
        ++namedEvent;
    }
    ASSERT_NE(PaletteTable::GetEventName(namedEvent), "none") << "some event has a script";
    struct Case {
        int content;  ///< Its kind in the low four bits.
        int value;
        const char* script;        ///< None: the player keeps control.
        std::array<int, 3> bytes;  ///< Work values 1 to 3.
        int held;                  ///< The figure that the script holds still; the leader's scripts hold none.
    };
    constexpr int kNone = EventScriptEngine::kNoObject;
    // Money reaches the script as bytes, lowest first. Kind 6 counts in hundreds: 5 * 100 = 500 =
    // 244 + 1 * 256. Kind 4 takes the value as it is. Kind 7 counts in thousands: 65 * 1000 =
    // 65,000 = 232 + 253 * 256. An item fills the first value alone, and kinds 2 and 15 start no
    // script but still open the chest.
    const Case cases[] = {
        {6, 5, "FoundMoney", {244, 1, 0}, kNone},  // 5 in hundreds
        {4, 200, "FoundMoney", {200, 0, 0}, kNone},
        {7, 65, "FoundMoney", {232, 253, 0}, kNone},  // 65,000
        {0, 3, "FoundItem", {3, -1, -1}, kNone},
        {2, 9, nullptr, {-1, -1, -1}, kNone},
        {15, 9, nullptr, {-1, -1, -1}, kNone},
        {8, namedEvent, "the event's own", {-1, -1, -1}, 1},  // the script that the event's name table gives
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        EnterMap("inn", 39, 18, Facing::kUp);
        // Each round opens the same chest, so its counter goes back to 0 or the check would find
        // it already open.
        GameMain::SetProgressCounter(10, 0);
        MapSextet& chest = Field().GetMapData()->sextets.at(0);
        chest[0] = c.content;
        chest[1] = c.value;
        auto& work = GameMain::Events().Tables().WorkValues();
        // Filled with -1 and not 0, since 0 is a value that a chest may write. A -1 left
        // afterwards shows that the value was not touched.
        std::fill(work.begin(), work.end(), -1);
        ASSERT_TRUE(Field().CheckAhead(Leader()));
        EXPECT_EQ(GameMain::GetProgressCounter(10), 1) << "it opens, whatever it holds";
        EXPECT_EQ(GameMain::IsEventRunning(), c.script != nullptr);
        EXPECT_EQ(Field().IsControlDisabled(), c.script != nullptr) << "a chest that starts nothing leaves control";
        EXPECT_EQ((std::array{work[1], work[2], work[3]}), c.bytes);
        if (c.script != nullptr) {
            EXPECT_EQ(GameMain::Events()._heldObject, c.held) << "the first placed figure stays free";
        }
        // Ends whatever the chest started before the next round enters the map: a short wait for a
        // script that ends by itself, then up to four key presses for one that shows messages.
        RunUntil([] { return !GameMain::IsEventRunning(); }, 5);
        for (int press = 0; press < 4 && GameMain::IsEventRunning(); ++press) {
            PressKey("Return");
            RunUntil([] { return !GameMain::IsEventRunning(); }, 60);
        }
    }
}

// Both states in which a map change may wait are tried, on an ordinary map and on a beam map. Only
// the pair of a beam map and a running beam holds the state; an ordinary map goes on even while
// the beam runs.
TEST_F(FieldTest, OnABeamArrivalMapTheMapChangeWaitsForTheBeam) {
    EnterMap("village", 30, 25, Facing::kDown);
    FieldMapData& record = *Field().GetMapData();
    for (const bool beamMap : {false, true}) {
        // 26 is the value that a map with a beam arrival has in bits 1 to 4 of this word, the bits
        // selected by the mask 30.
        record.value1 = beamMap ? 26 : 0;
        for (const FieldState state : {FieldState::MapChangeRequested, FieldState::FadingIn}) {
            // A fade of no length, so that a running fade is not what holds the state.
            ScreenManager::FadeInFromBlack(0);
            LeaderBeamGimmick::Start(LeaderBeamGimmick::Mode::kColouring);
            Field().SetState(state);
            Field().Update();
            EXPECT_EQ(Field().GetState() == state, beamMap) << static_cast<int>(state);
            // With the beam gone, the same state must move on even on a beam map, or the change
            // would wait for ever.
            Field().SetGimmick(nullptr);
            Field().SetState(state);
            Field().Update();
            EXPECT_NE(Field().GetState(), state) << "without the beam it goes on";
        }
    }
    record.value1 = 0;
    Field().SetState(FieldState::Walking);
}

// The request itself starts the beam, so it can be looked for before any frame runs. The first
// round's request to leave the ordinary map is not played out; the second one replaces it and is
// followed to the inn.
TEST_F(FieldTest, LeavingABeamArrivalMapBeamsTheLeaderUpBeforeTheFade) {
    EnterMap("village", 30, 25, Facing::kDown);
    for (const bool beamMap : {false, true}) {
        SCOPED_TRACE(beamMap ? "a beam arrival map" : "an ordinary map");
        Field().GetMapData()->value1 = beamMap ? FieldMapData::kBeamArrival : 0;
        // Clears the slot, so a beam found below was started by this round's request.
        Field().SetGimmick(nullptr);
        Field().RequestMapChange(TileMap::FindMapIdByName("inn"), 26, 25, 0);
        // The cast of a null gimmick gives null as well, so the ordinary map needs no case of its
        // own.
        const auto* beam = dynamic_cast<const LeaderBeamGimmick*>(Field().GetGimmick());
        ASSERT_EQ(beam != nullptr, beamMap);
        if (beam != nullptr) {
            EXPECT_EQ(beam->GetMode(), LeaderBeamGimmick::Mode::kGreying);
        }
    }
    ASSERT_TRUE(RunUntil([] { return GameMain::GetMapInfo().fileName == "inn"; }, 300))
        << "the change goes on once the beam has risen";
}

// Picture slots are not part of a map, so the map change has to empty them; otherwise the lantern
// would still be there in the inn.
TEST_F(FieldTest, AScriptsPicturesGoWithTheMapThatShowedThem) {
    EnterMap("village", 30, 25, Facing::kDown);
    PictureSlots::Load(3, "lantern", 0, 0, 0, 1.0f);
    ASSERT_TRUE(PictureSlots::IsLoaded(3));
    EnterMap("inn", 26, 25, Facing::kUp);
    EXPECT_FALSE(PictureSlots::IsLoaded(3));
}

// Which floors fade in follows from the leader's tile alone: at (10, 10) the first and third, at
// (10, 40) the second, at (50, 10) the second and third.
TEST_F(FieldTest, TheTwoFloorMapShowsItsUpperFloorsByWhereTheLeaderStands) {
    struct Case {
        int x;
        int y;
        std::array<bool, 3> shown;
    };
    for (const Case& c :
         {Case{10, 10, {true, false, true}}, Case{10, 40, {false, true, false}}, Case{50, 10, {false, true, true}}}) {
        TileMap& map = test::LayBareGrid(kColumns, kRows);
        map.mapName = field_map_names::kTwoFloors;
        map.childMaps.clear();
        for (int i = 0; i < 3; ++i) {
            map.childMaps.push_back(std::make_unique<TileMap>());
            map.childMaps.back()->layers.emplace_back();
        }
        // The floors are chosen as the leader is placed, so no frame is needed before they are
        // checked.
        Field().PlaceLeader(c.x, c.y, Facing::kDown);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(map.childMaps[i]->fadeMode == ChildFade::In, c.shown[i]) << c.x << "," << c.y << " floor " << i;
        }
        // These three floors belong to this case and are taken away before the map is used again.
        map.childMaps.clear();
    }
}

// Bit 0x08 of the attribute keeps a figure's direction, whether its script is started by number or
// by name (0x18 contains it too). Graphic 152 is different: it keeps its direction for an event
// number but turns for a named script.
TEST_F(FieldTest, ATouchedFigureTurnsToTheLeaderUnlessItKeepsItsDirection) {
    struct Case {
        const char* story;
        int graphic;
        int attribute;
        bool named;  ///< Starts a script by its name rather than by its event number.
        bool turns;
    };
    const Case cases[] = {
        {"an ordinary figure", 53, 0, false, true},
        {"one whose attribute keeps its direction", 53, 0x08, false, false},
        {"the same, by a script's name", 53, 0x18, true, false},
        {"the figure that never turns", 152, 0, false, false},
        {"which a named script turns all the same", 152, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        EnterMap("village", 22, 22, Facing::kDown);
        CharacterSprite& figure = Field().AddFieldObject(c.graphic, 22, 23);
        figure._attributeByte = c.attribute;
        // The figure stands right below the leader, so turning to the leader means up. Left is
        // neither that nor its opposite, so any turn shows.
        figure.SetFacing(Facing::kLeft);
        figure._eventNumber = 1;
        if (c.named) {
            figure._scriptName = "FoundItem";
        }
        ASSERT_TRUE(Field().TriggerObject(figure, false));
        EXPECT_EQ(figure._facing, c.turns ? Facing::kUp : Facing::kLeft);
        // The trigger has started an event. It is dropped here, or it would still be running when
        // the next case enters the map.
        GameMain::Events().Reset();
    }
}

// Two figures share place and attribute and differ in graphic alone: number 86 does not answer
// across a wall, number 53 does. The rule hangs on the graphic and not on the attribute class
// 0x40.
TEST_F(FieldTest, TheFigureOfTheLowLedgeAnswersACheckOnlyWhereTheLeaderCouldStep) {
    EnterMap("village", 22, 22, Facing::kDown);
    CharacterSprite& figure = Field().AddFieldObject(86, 22, 23);
    figure._attributeByte = 0x40;
    figure._eventNumber = 1;
    PutLeader(22, 22, Facing::kDown);
    const int cell = 23 * Field().GetTileMap().gridColumns + 22;
    // A reference into the live layer, so each assignment to `type` below puts up or takes away
    // the wall on the figure's tile.
    std::uint16_t& type = Field().GetTileMap().flagsLayer.at(cell);
    const std::uint16_t open = type;
    type = kWallType;
    EXPECT_FALSE(Field().CheckAhead(Leader())) << "behind a wall the check finds nothing";
    EXPECT_FALSE(GameMain::IsEventRunning());
    type = open;
    figure._graphic = 53;
    type = kWallType;
    EXPECT_TRUE(Field().CheckAhead(Leader())) << "another figure of its class answers over the wall";
}

// An event cell on an edge line is handled first and the edge line after it, unless the event cell
// has already led somewhere. A trigger that names an entry missing from the table must neither
// throw nor change the map.
TEST_F(FieldTest, AnEventCellOnAnEdgeLineLetsTheEdgeLeadOnAndAMissingTableEntryLeadsNowhere) {
    EnterMap("village", 30, 25, Facing::kDown);
    FieldMapData& data = *Field().GetMapData();
    TileMap& map = Field().GetTileMap();
    const int x = map.edgeLines.left;
    const int y = 25;
    // Finds a number that the table has no entry for, whatever the table holds.
    int missing = 0;
    while (FieldMapData::HasTileEntry(missing)) {
        ++missing;
    }
    // Added with |= so that the other bits of the cell's attribute stay as they are.
    map.attributeLayer.at(y * map.gridColumns + x) |= CellGrid::kEventCell;
    const int index = map.GetEventIndex(x, y);
    // The index may lie past the records that the shipped map brings, so the list is grown when
    // needed. Taking the larger size keeps it from being cut short.
    data.codePairs.resize(std::max(data.codePairs.size(), static_cast<std::size_t>(index) + 1));
    data.pairsB.resize(std::max(data.pairsB.size(), std::size_t{4}));

    data.codePairs.at(index) = {TriggerKind::kTableEntry, missing};
    data.pairsB.at(2) = {TriggerKind::kTableEntry, missing};
    PutLeader(x, y, Facing::kLeft);
    EXPECT_NO_THROW(Field().CheckStepTriggers(Leader()));
    EXPECT_EQ(Field().GetState(), FieldState::Walking) << "no entry, no change";

    // The event cell's record is now a used-up one and starts nothing, so a map change can come
    // only from the edge line, whose entry is number 2 here. The destination is appended and named
    // by its index, size - 1.
    data.codePairs.at(index) = {TriggerKind::kUsedUp, 0};
    data.quads.push_back({TileMap::FindMapIdByName("inn"), Facing::kUp, 26, 25});
    data.pairsB.at(2) = {TriggerKind::kDestination, static_cast<int>(data.quads.size()) - 1};
    Field().CheckStepTriggers(Leader());
    EXPECT_EQ(Field().GetState(), FieldState::MapChangeRequested) << "the edge line runs after the event cell";
    ASSERT_TRUE(RunUntil([] { return GameMain::GetMapInfo().fileName == "inn"; }, 120));
}

// Four taps are tried from the same starting place: a check and a pause touch in one frame, a
// pause while walking is barred, and the pause and menu buttons under a second finger.
TEST_F(FieldTest, EitherFingerReachesTheButtonsAndThePauseButtonWaitsForTheLeaderToWalk) {
    const auto enter = [this] {
        // The tap before may have left the game paused, and the map is not entered until that is
        // closed.
        if (Field().GetState() == FieldState::Paused) {
            PressKey("Return");  // closes the pause
        }
        EnterMap("inn", 39, 18, Facing::kUp);
        // A touch counts for nothing until the arrival is over and the player has control, so both
        // are waited for.
        ASSERT_TRUE(RunUntil([] { return Field().GetState() == FieldState::Walking && !Field().IsControlDisabled(); }));
        RunFrames(2);
    };

    enter();
    // Facing the chest, the check in the same frame opens it, and the pause touch counts no more.
    GameMain::SetProgressCounter(10, 0);
    TapButton(FieldTouchButtons::kPauseButton, 0, "Return");
    EXPECT_TRUE(GameMain::IsEventRunning()) << "the chest was opened";
    EXPECT_NE(Field().GetState(), FieldState::Paused);
    // Reads the chest's messages to their end, so that no event is still running when the map is
    // entered again.
    for (int press = 0; press < 4 && GameMain::IsEventRunning(); ++press) {
        PressKey("Return");
        RunUntil([] { return !GameMain::IsEventRunning(); }, 60);
    }

    enter();
    // Only this flag is changed, so the refused pause can be put down to it. It is set again
    // before the next map change.
    Field()._walkEnabled = false;
    TapButton(FieldTouchButtons::kPauseButton, 0);
    EXPECT_EQ(Field().GetState(), FieldState::Walking) << "no pause while the leader may not walk";
    Field()._walkEnabled = true;

    enter();
    TapButton(FieldTouchButtons::kPauseButton, 1);
    EXPECT_EQ(Field().GetState(), FieldState::Paused) << "a second finger pauses";

    enter();
    TapButton(FieldTouchButtons::kMenuButton, 1);
    EXPECT_EQ(Field().GetState(), FieldState::MenuOpening) << "a second finger opens the menu";
}

// Both cases carry the same event number in the low byte and differ in the trigger kind, so it is
// the kind that keeps the used-up record from starting anything.
TEST_F(FieldTest, TheMapsActionEventRunsFromTheActionButtonAndAUsedUpOneStartsNothing) {
    // The search starts at 1 and passes over events that have no name or are called "none", since
    // neither would show a script running.
    int namedEvent = 1;
    while (PaletteTable::GetEventName(namedEvent).empty() || PaletteTable::GetEventName(namedEvent) == "none") {
        ++namedEvent;
    }
    struct Case {
        const char* story;
        int actionEvent;
        bool starts;
    };
    // The map's own event comes last: it may run on past a few presses.
    for (const Case& c : {Case{"a used-up record", TriggerKind::Make(TriggerKind::kUsedUp, namedEvent & 0xFF), false},
                          Case{"an event of the map", namedEvent, true}}) {
        SCOPED_TRACE(c.story);
        EnterMap("village", 30, 25, Facing::kDown);
        ASSERT_TRUE(RunUntil([] { return Field().GetState() == FieldState::Walking && !Field().IsControlDisabled(); }));
        Field().GetMapData()->packedValue = c.actionEvent;
        Field().SetActionButtonEnabled(true);  // as a map with an action event has it
        // Cleared beforehand, because an event that began and ended within the tap would leave
        // this flag set though none is running any more.
        Field()._fadeOnChange = false;
        TapButton(FieldTouchButtons::kActionButton);
        EXPECT_EQ(Field().IsControlDisabled(), c.starts);
        EXPECT_EQ(GameMain::IsEventRunning(), c.starts);
        if (!c.starts) {
            EXPECT_FALSE(Field()._fadeOnChange) << "no event began and ended behind the player's back";
        }
    }
}

// The watcher must stand exactly on its tile to see, but it need not have finished its walk: a
// scripted step still to come does not blind it.
TEST_F(FieldTest, AWatchingFigureSeesTheLeaderWhenItStandsOnATileEvenBetweenTheStepsOfAWalk) {
    EnterMap("village", 30, 25, Facing::kDown);
    struct Case {
        const char* story;
        int offsetX;        ///< Field pixels off its tile.
        int stepDirection;  ///< A scripted step still to take.
        bool sees;
    };
    for (const Case& c : {Case{"standing still", 0, CharacterSprite::kNoStep, true},
                          Case{"between two steps of a walk", 0, Facing::kLeft, true},
                          Case{"off its tile", 4, CharacterSprite::kNoStep, false}}) {
        SCOPED_TRACE(c.story);
        CharacterSprite& watcher = Field().AddFieldObject(0, 32, 25);
        // The leader is two columns away, at 30 against 32, so a range of 3 covers the distance
        // and only the watcher's state decides.
        watcher._sightRange = 3;
        // Four pixels are half a tile; the tile coordinates stay the same, so the refusal comes
        // from the pixel position.
        watcher._pixelX += c.offsetX;
        watcher._moving = false;
        watcher._stepDirection = c.stepDirection;
        Field().UpdateObjectTriggers(watcher);
        // Seeing the leader uses up the range: it drops to 0, so the figure is not set off again
        // in the next update.
        EXPECT_EQ(watcher._sightRange == 0, c.sees);
        // The figure is retired, since the next case puts its own watcher on the same tile.
        watcher._active = false;
    }
}

// The finger is still down when the field is released, so no lift arrives to clear the pad. Were
// the direction kept, the leader could start walking by itself when the field is used again.
TEST_F(FieldTest, ReleasingTheFieldLetsGoOfThePadThatAFingerHeld) {
    EnterMap("village", 30, 25, Facing::kDown);
    engine::InjectedInput::BeginTouch(400, 300);
    RunFrames(1);
    engine::InjectedInput::MoveTouch(440, 300);
    RunFrames(1);
    // Makes sure that the drag of 40 pixels did set the pad, or the check after the release would
    // show nothing.
    ASSERT_EQ(Field().GetTouchButtons().GetPadDirection(), CommandCode::kRight);
    Field().ReleaseField();
    EXPECT_EQ(Field().GetTouchButtons().GetPadDirection(), CommandCode::kNone);
    engine::InjectedInput::EndTouch(440, 300);
}

// The map keeps the inn's data and takes only the name of the shelves map, as the rule goes by the
// name.
TEST_F(FieldTest, OnShelvesAChestOpensOnlyForALeaderFacingUp) {
    EnterMap("inn", 39, 18, Facing::kUp);
    const int flag = 10;
    Field().GetTileMap().mapName = field_map_names::kShelvesMap;
    Leader().SetFacing(Facing::kLeft);
    // Called directly, as a check ahead would look at the tile to the left of the leader and not
    // reach the chest on (39, 17).
    Field().OpenContainer(39, 17);
    EXPECT_EQ(GameMain::GetProgressCounter(flag), 0);
    Leader().SetFacing(Facing::kUp);
    Field().OpenContainer(39, 17);
    EXPECT_EQ(GameMain::GetProgressCounter(flag), 1);
}

// Effects tied to a single map are chosen by the map's name. Each is therefore also tried under an
// ordinary name, where the same objects and tiles must stay as they were.
TEST_F(FieldTest, ASwitchOpensTheDoorOfItsMapAndTheGateMapShutsItsGate) {
    namespace names = field_map_names;
    struct Case {
        std::string_view map;
        std::string_view door;
    };
    for (const Case& c : {Case{names::kFirstSwitchDoorMap, names::kFirstSwitchDoor},
                          Case{names::kSecondSwitchDoorMap, names::kSecondSwitchDoor}, Case{"maps/village", "door"}}) {
        TileMap& map = test::LayBareGrid(kColumns, kRows);
        map.mapName = c.map;
        auto door = std::make_shared<MapObject>();
        door->name = c.door;
        // The door starts hidden, so being visible afterwards is the work of OpenSwitchDoor.
        door->visible = false;
        map.mapObjects = {door};
        // A wall for the second map's door to clear. On the first map it stays, and the dynamic
        // flags of (19, 22) change instead.
        Paint(15, 13, kWallType);
        Field().OpenSwitchDoor();
        EXPECT_EQ(door->visible, c.map != "maps/village") << c.map;
        EXPECT_EQ(map.dynamicFlags.at(22 * kColumns + 19) == 31, c.map == names::kFirstSwitchDoorMap) << c.map;
        EXPECT_EQ(map.flagsLayer.at(13 * kColumns + 15) == 0, c.map == names::kSecondSwitchDoorMap) << c.map;
    }

    TileMap& map = test::LayBareGrid(kColumns, kRows);
    map.mapObjects.clear();
    for (int i = 0; i < 4; ++i) {
        map.mapObjects.push_back(std::make_shared<MapObject>());
    }
    // Two switch tiles start the gate on the gate map. (44, 33) is one column beside the first of
    // them and must not, which shows that the place is compared exactly.
    for (const auto& [x, y, starts] : {std::tuple{43, 33, true}, std::tuple{12, 44, true}, std::tuple{44, 33, false}}) {
        for (const std::string_view name : {names::kEntryGate, std::string_view("maps/village")}) {
            map.mapName = name;
            // A gate left by the round before would otherwise be mistaken for one started in this
            // round.
            Field().SetGimmick(nullptr);
            PutLeader(x, y, Facing::kRight);
            Field().CheckTileEventChange(Leader(), kSwitchA, 0);
            const bool gate = dynamic_cast<EntryGateGimmick*>(Field().GetGimmick()) != nullptr;
            EXPECT_EQ(gate, starts && name == names::kEntryGate) << name << " " << x << "," << y;
        }
    }
    Field().SetGimmick(nullptr);
}

// In general the leader moves one tile against its facing and turns round: facing left on (10, 5),
// it ends on (11, 5) facing right. On the narrow stair it ends on (11, 7) from either row, and on
// the landing it goes to a fixed place, (4, 14).
TEST_F(FieldTest, AfterAnOverlayTheLeaderStepsBackOffTheTileItFaced) {
    namespace names = field_map_names;
    struct Case {
        std::string_view map;
        int facing;
        std::array<int, 2> from;
        std::array<int, 3> to;  ///< Column, row and facing.
    };
    const Case cases[] = {
        {"maps/village", Facing::kUp, {10, 10}, {10, 11, Facing::kDown}},
        {"maps/village", Facing::kDown, {10, 10}, {10, 9, Facing::kUp}},
        {"maps/village", Facing::kLeft, {10, 5}, {11, 5, Facing::kRight}},
        {"maps/village", Facing::kRight, {10, 10}, {9, 10, Facing::kLeft}},
        {names::kNarrowStair, Facing::kLeft, {10, 6}, {11, 7, Facing::kRight}},
        {names::kNarrowStair, Facing::kLeft, {10, 7}, {11, 7, Facing::kRight}},
        {names::kLanding, Facing::kUp, {10, 10}, {4, 14, Facing::kRight}},
    };
    for (const Case& c : cases) {
        test::LayBareGrid(kColumns, kRows).mapName = c.map;
        PutLeader(c.from[0], c.from[1], c.facing);
        Field().SetState(FieldState::AfterOverlayEvent);
        Field().Update();
        EXPECT_EQ((std::array{Leader()._tileX, Leader()._tileY, Leader()._facing}), c.to) << c.map << " " << c.facing;
        // One update does both: it moves the leader and passes on to the next state.
        EXPECT_EQ(Field().GetState(), FieldState::OverlayShown);
    }
    Field().SetState(FieldState::Walking);
}

// TriggerObject returns true both times, so the enemy blocks the way in either case. Only while
// the leader may walk does the touch also start the battle; otherwise a battle could begin in the
// middle of a change of map.
TEST_F(FieldTest, AnEnemyTouchedDuringAMapChangeOnlyStandsInTheWay) {
    EnterMap("road", 49, 29, Facing::kRight);
    CharacterSprite* enemy = Field().GetFieldObject(1);
    ASSERT_NE(enemy, nullptr);
    Field()._walkEnabled = false;
    EXPECT_TRUE(Field().TriggerObject(*enemy, false));
    EXPECT_EQ(Field().GetState(), FieldState::Walking);
    Field()._walkEnabled = true;
    EXPECT_TRUE(Field().TriggerObject(*enemy, false));
    EXPECT_EQ(Field().GetState(), FieldState::BattleStart);
    EXPECT_EQ(enemy->_eventNumber, ObjectEvent::kFirstEncounter + 1);
}

// Two maps are entered, since the place to return to is the one that the second change left. The
// leader comes back one row further on, at 26 and not 25: on the old tile it would stand on the
// way out again.
TEST_F(FieldTest, ReturningToThePreviousMapStepsOffTheTileItLeft) {
    EnterMap("village", 30, 25, Facing::kDown);
    EnterMap("inn", 26, 25, Facing::kUp);
    Field().ReturnToPreviousMap(4);
    EXPECT_EQ(GameMain::GetMapInfo().fileName, "village");
    EXPECT_EQ(Leader()._tileX, 30);
    EXPECT_EQ(Leader()._tileY, 26);
    EXPECT_EQ(Leader()._facing, Facing::kDown);
}

// The person is moved before the capture, so its place after the load can come from the save alone
// and not from the map's own data.
TEST_F(FieldTest, ASaveIsTakenBackWithItsFiguresAndNoMore) {
    EnterMap("village", 30, 25, Facing::kDown);
    CharacterSprite& person = *Field().GetFieldObject(1);
    person.SetTilePosition(44, 30);
    person.SetFacing(Facing::kLeft);
    GameMain::CaptureFieldState();
    ProgressRecord& progress = GameMain::Progress();
    EXPECT_EQ(progress._fieldObjectCount, Field().GetFieldObjectCount());

    // A damaged count and a music name that is a path change nothing beyond what the save holds.
    progress._fieldObjectCount = 1000;
    progress._savedMusic = "../../etc/passwd";
    // Called before the map change: this is what makes the change take the figures and the music
    // from the progress record instead of starting the map afresh.
    Field().PrepareRestore();
    Field().ChangeMap(progress._mapId, 30, 25, Facing::kDown, true);
    // The count of 1000 is cut to the number of places that the record has, so no figure is read
    // from beyond its end.
    EXPECT_EQ(Field().GetFieldObjectCount(), ProgressRecord::kMaxFieldObjects);
    EXPECT_EQ(Field().GetFieldObject(1)->_tileX, 44);
    EXPECT_EQ(Field().GetFieldObject(1)->_facing, Facing::kLeft);
    // Nothing with a slash may become the current music; a refused name may leave it empty.
    EXPECT_TRUE(progress._currentMusic.empty() || progress._currentMusic.find('/') == std::string::npos);
}

// Gathers the state that a load must bring back, leaves for another map so that all of it changes,
// then puts the record back and enters the map from it.
TEST_F(FieldTest, ALoadBringsBackTheFiguresTheirScriptLinesTheOpenChestAndTheMusicWithoutSaving) {
    EnterMap("inn", 39, 18, Facing::kUp);
    const int chest = 10;
    ASSERT_TRUE(Field().CheckAhead(Leader()));
    ASSERT_TRUE(
        RunUntil([] { return GameMain::Events().GetInputState() == EventScriptEngine::InputState::Confirming; }));
    PressKey("Return");
    ASSERT_TRUE(RunUntil([] { return !GameMain::IsEventRunning(); }));

    EnterMap("village", 30, 25, Facing::kDown);
    constexpr int kBoysGraphic = 54;  // he looks about by the map's third walking script
    int tobin = 1;
    while (tobin < Field().GetFieldObjectCount() && Field().GetFieldObject(tobin)->_graphic != kBoysGraphic) {
        ++tobin;
    }
    // The search stops at the end of the list when no such figure is found; this keeps the test
    // from using that index.
    ASSERT_LT(tobin, Field().GetFieldObjectCount());
    // A reference to the runner of this object number. It is read again after the load, when it
    // must show the restored line.
    const FieldObjectScriptRunner& runner = GameMain::Events().ObjectRunner(tobin);
    // The script has to be past its first lines, or a restored line could not be told from a
    // script that simply started over.
    ASSERT_TRUE(RunUntil([&] { return runner.GetLine() >= 2; }, 200)) << "the boy looks about by his script";
    const int line = runner.GetLine();
    const int facing = Field().GetFieldObject(tobin)->_facing;
    AudioManager::PlayBgmByNumber(21);
    GameMain::CaptureFieldState();
    const std::string music = GameMain::Progress()._savedMusic;
    ASSERT_FALSE(music.empty());
    // A copy, since entering the inn writes to the live record.
    const ProgressRecord saved = GameMain::Progress();

    // Elsewhere, and later, that record is loaded again.
    EnterMap("inn", 26, 25, Facing::kUp);
    const auto save = engine::folders::Persistent() / "saves" / "slot0";
    // Entering the inn has saved already. With that file gone, one found at the end could only
    // come from the load.
    std::filesystem::remove(save);
    // Stands in for reading the save from disk: the whole record goes back before the field is
    // told to restore from it.
    GameMain::Progress() = saved;
    Field().PrepareRestore();
    Field().ChangeMap(GameMain::Progress()._mapId, 30, 25, Facing::kDown, true);
    RunUntil([] { return !SaveManager::IsBusy(); });
    EXPECT_EQ(GameMain::GetMapInfo().fileName, "village");
    EXPECT_EQ(Field().GetFieldObject(tobin)->_facing, facing);
    EXPECT_EQ(runner.GetLine(), line);
    EXPECT_TRUE(runner.IsActive());
    EXPECT_EQ(GameMain::Progress()._currentMusic, music);
    EXPECT_EQ(GameMain::GetProgressCounter(chest), 1);
    EXPECT_FALSE(std::filesystem::exists(save)) << "taking a save back does not save again";
}

// The fade advances by two a frame, so a length of 30 takes 15 draws. The last step to set a
// colour is the one at 28, which leaves red at 1 - 28 / 30, about 0.067; on reaching 30 the fade
// is over and its full tint is not applied. Green has a target of 0 and stays at 1.
TEST_F(FieldTest, ATintFadeEndsWithoutShowingItsLastColour) {
    EnterMap("village", 30, 25, Facing::kDown);
    Field().StartMapTintFade(255, 0, 0, 30, -1);
    int draws = 0;
    while (!Field().IsMapTintFadeDone() && draws < 100) {
        RunFrames(1);
        ++draws;
    }
    EXPECT_EQ(draws, 15);
    EXPECT_NEAR(Field().GetTileMap().colour.r, 1.0f - 28.0f / 30.0f, 1e-4f);
    EXPECT_EQ(Field().GetTileMap().colour.g, 1.0f);
}

// Each channel is 1 - value / 31, so 31 gives exactly 0, and one frame is enough to put the colour
// on the map.
TEST_F(FieldTest, TheFieldColourDarkensByThirtyFirsts) {
    EnterMap("village", 30, 25, Facing::kDown);
    Field().SetFieldColour(31, 31, 31);
    RunFrames(1);
    EXPECT_EQ(Field().GetTileMap().colour.r, 0.0f);
    EXPECT_EQ(Field().GetTileMap().colour.b, 0.0f);
}

// A battle starts whichever of the two makes the step. The first half walks with a held key, the
// second lets the enemy step toward a leader who stands still.
TEST_F(FieldTest, WalkingIntoAnEnemyOrBeingWalkedIntoStartsItsBattle) {
    EnterMap("road", 46, 29, Facing::kRight);
    engine::InjectedInput::SetKey("Right", true);
    EXPECT_TRUE(RunUntil([] { return Field().GetState() == FieldState::BattleStart; }, 60))
        << "the leader walked up to the enemy and no battle began";
    engine::InjectedInput::SetKey("Right", false);
    EXPECT_EQ(Leader()._tileX, 48) << "the enemy stopped the leader";

    EnterMap("road", 48, 29, Facing::kRight);
    CharacterSprite& enemy = *Field().GetFieldObject(1);
    ASSERT_EQ(Field().GetState(), FieldState::Walking);
    // No frame runs here: the step that is blocked by the leader starts the battle within the
    // call.
    Field().TryStep(enemy, Facing::kLeft, false, false);
    EXPECT_EQ(Field().GetState(), FieldState::BattleStart) << "the enemy walked into the leader";
}

TEST_F(FieldTest, AFiguresBodyStopsTheLeaderWhereTheyMeetAndFacingItThereTalksToIt) {
    // Hollis stands on (40, 25) by the well, drawn about three rows tall: from above the leader stops three rows off,
    // where the drawings meet; beside her a column of her footprint apart, as before.
    struct Approach {
        int x, y, facing;
        const char* key;
        int stopX, stopY;
    };
    for (const Approach& approach :
         {Approach{34, 25, Facing::kRight, "Right", 38, 25}, Approach{40, 18, Facing::kDown, "Down", 40, 22}}) {
        EnterMap("village", approach.x, approach.y, approach.facing);
        // Eight presses for a way of four tiles in either direction. The others push against her,
        // so the tile checked is where she stops the leader and not where the walking happened to
        // end.
        for (int step = 0; step < 8; ++step) {
            StepWith(approach.key);
        }
        EXPECT_EQ(Leader()._tileX, approach.stopX) << approach.key;
        EXPECT_EQ(Leader()._tileY, approach.stopY) << approach.key;
        EXPECT_TRUE(Field().CheckAhead(Leader())) << "facing her from " << approach.key;
        EXPECT_TRUE(GameMain::IsEventRunning()) << approach.key;
        // Ends the talk, so that the next approach starts without an event running.
        GameMain::Events().EndEvent();
    }
}

// The leader asks for right but is moved up and ends facing up, while the person stands to the
// right. If the step came from a held key, a check may still look right; after a step made by the
// program, or after a change of map, it looks only where the leader faces.
TEST_F(FieldTest, OnlyAPressedStepTurnedAsideOnThisMapLetsACheckLookThePressedWay) {
    // Below Liss's row, at the corner of the tower's way in, a step right is turned up beside her.
    const auto turnedAside = [&](bool pressed) {
        EnterMap("tower", 30, 23, Facing::kUp);
        if (pressed) {
            StepWith("Right");
        } else {
            // The same step without a key, followed by the updates that bring the leader onto its
            // tile.
            Field().TryStep(Leader(), Facing::kRight, false, false);
            GlideFrames(Leader());
        }
        ASSERT_EQ(Leader()._tileY, 22);
        ASSERT_EQ(Leader()._facing, Facing::kUp);
    };
    turnedAside(true);
    EXPECT_TRUE(Field().CheckAhead(Leader())) << "a pressed step looks the way that was pressed";
    GameMain::Events().EndEvent();

    turnedAside(false);
    EXPECT_FALSE(Field().CheckAhead(Leader())) << "a step nobody pressed leaves no way to look";
    EXPECT_EQ(Leader()._facing, Facing::kUp);

    turnedAside(true);
    // The map is entered again on the very tile where the turned step ended, so the only
    // difference from the first case is the change of map.
    EnterMap("tower", 30, 22, Facing::kUp);
    EXPECT_FALSE(Field().CheckAhead(Leader())) << "the way pressed before the map changed is forgotten";
    EXPECT_EQ(Leader()._facing, Facing::kUp);
    EXPECT_FALSE(GameMain::IsEventRunning());
}

// Beside her the leader is stopped on 38 and above her on 22. From 37 and 21, one tile further
// off, talking still works; from 36, two tiles off, it does not. The last place repeats the first
// with a wall in the gap, so the wall alone makes the difference.
TEST_F(FieldTest, FacingAFigureAcrossAStepsGapTalksToItUnlessSomethingSolidFillsTheGap) {
    // Hollis on (40, 25): the leader stops where the drawings touch; one tile further off a step's gap shows between
    // them, and facing her there talks to her as well; two tiles off, across the well below her, or with a wall in
    // the gap, it does not.
    struct Place {
        int x, y, facing;
        bool walled, talks;
    };
    for (const Place& place : {Place{37, 25, Facing::kRight, false, true}, Place{40, 21, Facing::kDown, false, true},
                               Place{43, 25, Facing::kLeft, false, true}, Place{36, 25, Facing::kRight, false, false},
                               Place{40, 29, Facing::kUp, false, false}, Place{37, 25, Facing::kRight, true, false}}) {
        EnterMap("village", place.x, place.y, place.facing);
        PutLeader(place.x, place.y, place.facing);
        const int gapX = FieldManager::GetAheadX(Leader(), 1);
        const int gapY = FieldManager::GetAheadY(Leader(), 1);
        // The tile right ahead of the leader, (38, 25) when it faces right on 37. As a reference
        // into the layer, it lets the wall be put up in place.
        std::uint16_t& type = Field().GetTileMap().flagsLayer.at(gapY * Field().GetTileMap().gridColumns + gapX);
        if (place.walled) {
            type = kWallType;
        }
        EXPECT_EQ(Field().CheckAhead(Leader()), place.talks) << place.x << "," << place.y;
        EXPECT_EQ(GameMain::IsEventRunning(), place.talks) << place.x << "," << place.y;
        GameMain::Events().EndEvent();
    }
}

// The touch starts a flash that holds the field for eleven updates. The state reads BattleStart by
// the time it ends, and the update after that hands the frame over and sets the field back to
// Walking for the return.
TEST_F(FieldTest, TouchingAnEnemyFlashesForElevenUpdatesAndStartsTheBattle) {
    EnterMap("road", 49, 29, Facing::kRight);
    // A value other than 0, so that the last check can show that it was cleared.
    GameState::EncounterValue5 = 7;  // left by a script's battle set-up before
    CharacterSprite& enemy = *Field().GetFieldObject(1);
    ASSERT_TRUE(Field().TriggerObject(enemy, false));
    ASSERT_NE(Field().GetGimmick(), nullptr);
    int updates = 0;
    while (Field().GetGimmick() != nullptr && updates < 60) {
        // Update is called directly, so one pass of the loop is exactly one update of the field.
        Field().Update();
        ++updates;
    }
    EXPECT_EQ(updates, 11);
    EXPECT_EQ(enemy.GetScale(), 1.0f) << "the enemy is its own size again";
    EXPECT_EQ(Field().GetState(), FieldState::BattleStart);
    Field().Update();
    EXPECT_EQ(Field().GetState(), FieldState::Walking);
    EXPECT_NE(GameMain::State(), MainState::Field) << "the battle has the frame";
    EXPECT_EQ(GameState::EncounterValue5, 0) << "a battle met on the field is set up afresh";
}

// A script waits on this flag. If a type has no gimmick, nothing would set it later, so it must be
// set within the call.
TEST_F(FieldTest, AScriptNeverWaitsForAGimmickThatIsNotThere) {
    for (const int type : {2, 3, 9, -1}) {
        GameMain::RunMapSpecial(type, 1);
        EXPECT_TRUE(GameMain::Flags().mapSpecialDone) << type;
    }
}

// The data is replaced by two bytes, too few for the first word. The error has to carry the
// resource's name, so that whoever reads the message knows which file to look at.
TEST_F(FieldTest, MalformedFieldDataIsRefusedInTheNameOfItsFile) {
    FileUtil::ProvideBytes(std::string(FieldMapData::kResourceName), Bytes{3, 0});
    try {
        FieldMapData::Load();
        ADD_FAILURE() << "a record that ends in its first word was taken";
    } catch (const engine::DataError& error) {
        EXPECT_NE(std::string(error.what()).find(FieldMapData::kResourceName), std::string::npos) << error.what();
    }
}

TEST_F(FieldTest, FiftyMapChangesLeaveNothingBehind) {
    const auto cycle = [this] {
        EnterMap("inn", 26, 25, Facing::kUp);
        RunFrames(2);
        EnterMap("village", 22, 20, Facing::kDown);
        RunFrames(2);
    };
    // One round goes uncounted, so that whatever is loaded once and kept is already there when the
    // counts are taken. The 25 rounds that follow make two changes each, fifty in all.
    cycle();
    const engine::LiveCounts before = engine::GetLiveCounts();
    for (int change = 0; change < 25; ++change) {
        cycle();
    }
    const engine::LiveCounts after = engine::GetLiveCounts();
    EXPECT_EQ(after.textures, before.textures);
    // A wandering figure's pose decides which frame meshes are cached, so one may come and go; none piles up.
    EXPECT_LE(after.meshes, before.meshes + 1);
    EXPECT_EQ(after.materials, before.materials);
}

// Two combs of stripes close in from opposite sides on alternate rows. After 12 frames the left
// one covers (100, 1) and the right one (860, 5), while (100, 5) lies on a row of the right comb
// that has not come that far. After 20 more, the points near both sides and in the middle are
// black.
TEST_F(FieldTest, TheStripeWipeClosesTheScreenFromBothSidesAndStaysBlack) {
    EnterMap("village", 30, 25, Facing::kDown);
    RunFrames(30);
    StripeWipeGimmick::Start();
    RunFrames(12);
    constexpr engine::Color32 kBlack{0, 0, 0};
    EXPECT_TRUE(test::ColorNear(VirtualPixel(100, 1), kBlack)) << "the left comb's stripe";
    EXPECT_FALSE(test::ColorNear(VirtualPixel(100, 5), kBlack)) << "the gap that the right comb has not reached";
    EXPECT_TRUE(test::ColorNear(VirtualPixel(860, 5), kBlack)) << "the right comb's stripe";
    RunFrames(20);
    for (const auto& [x, y] : {std::pair{100, 5}, std::pair{480, 270}, std::pair{900, 530}}) {
        EXPECT_TRUE(test::ColorNear(VirtualPixel(x, y), kBlack)) << x << ", " << y;
    }
    ASSERT_NE(Field().GetGimmick(), nullptr) << "it holds the screen until the map changes";
    // The wipe does not end by itself; the change of map takes it away, so the new map is not left
    // black.
    EnterMap("inn", 26, 25, Facing::kUp);
    EXPECT_EQ(Field().GetGimmick(), nullptr);
}

// The leader starts above the ground, lands within 17 frames in the landing pose, and the player
// has control back within 10 more. Control is withheld from the moment of arrival, before the
// first frame runs.
TEST_F(FieldTest, ADropInArrivalLandsTheLeaderAndGivesControlBack) {
    // The facing argument also carries flags, so the drop is joined to the direction with an or.
    Field().ChangeMap(TileMap::FindMapIdByName("village"), 30, 25, MapChangeFlags::kDropIn | Facing::kDown, true);
    EXPECT_EQ(Leader()._drawOffsetY, LeaderDropGimmick::kStartHeight);
    EXPECT_TRUE(Field().IsControlDisabled());
    RunFrames(17);
    EXPECT_EQ(Leader()._drawOffsetY, 0);
    EXPECT_EQ(Leader()._pose, LeaderDropGimmick::kLandingPose);
    RunFrames(10);
    EXPECT_FALSE(Field().IsControlDisabled()) << "no script asked for the drop, so the player has the field again";
    EXPECT_FALSE(engine::SceneObject::Find(LeaderDropGimmick::kMapEffectObject));

    // Through white, bit 4 means no drop.
    Field().ChangeMap(TileMap::FindMapIdByName("village"), 30, 25, MapChangeFlags::kWhite, true);
    EXPECT_EQ(Leader()._drawOffsetY, 0);
}

}  // namespace
}  // namespace ember
