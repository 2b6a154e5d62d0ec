/*
 * Runs small scripts written inside the tests through the runner that drives a field figure, and
 * checks where the figure ends up, how it looks and in which frame its script ends. Most tests
 * follow one path: Load turns text into a row table and a label index, AddFigure puts a new figure
 * at object number 1, and a runner built on both is bound to script 1 and stepped. Some tests call
 * Run directly to look at a single frame, while others use RunToEnd, which also steps the field's
 * motion so that walks and jumps can finish. A few go through the event engine's own runners
 * instead, and those need the table and index copied into the engine first. Field, leader and
 * engine are reached through GameMain, so tests put back much of what they change there.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "core/game_main.h"
#include "engine/platform/errors.h"
#include "field/field_manager.h"
#include "field/gimmicks/field_gimmick.h"
#include "field/objects/field_object_script_runner.h"
#include "field/tilemap/map_object.h"
#include "field/tilemap/tile_map.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "script/event/event_script_engine.h"
#include "sound/audio_manager.h"
#include "sound/sound_player_pool.h"
#include "storage/text_line_tables.h"
#include "support/bare_grid.h"
#include "support/game_test.h"

namespace ember {
namespace {

constexpr int kColumns = 64;
constexpr int kRows = 48;

/// A figure on a bare grid, driven by a script of the test's own, with the leader standing a few tiles above it.
class ObjectScriptTest : public test::GameTest {
protected:
    // The grid is laid before the leader is placed on it. Tile (20, 14) is straight above (20,
    // 20), where the figures usually stand, so turning to the player means facing up, and a walk
    // to the player from there needs no sideways step.
    ObjectScriptTest() {
        BootIdle();
        test::LayBareGrid(kColumns, kRows);
        Field().GetLeader().SetTilePosition(20, 14);
    }

    static FieldManager& Field() { return GameMain::Field(); }

    /// Rows of "label|command|a|b|c|d"; the first row's label is the script's name.
    void Load(std::string_view rows) {
        // Both containers start empty on each call, so a test may load a second script. Row
        // numbers in the index count from 0 and refer to this table alone, which is why a runner
        // is built after the Load it is meant to use.
        _table.clear();
        _index.clear();
        std::istringstream lines{std::string(rows)};
        for (std::string line; std::getline(lines, line);) {
            ObjectScriptRow row;
            std::size_t start = 0;
            // Each cell takes the text up to the next bar. Once the bars run out, start stays at
            // the line's length, where substr still legally returns an empty string, so the
            // remaining cells come out blank. For example "|rest|10" gives an empty label, "rest",
            // "10" and then empty cells. Cells beyond the row's size are dropped.
            for (std::string& cell : row) {
                const std::size_t bar = line.find('|', start);
                cell = line.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
                start = bar == std::string::npos ? line.size() : bar + 1;
            }
            // Whatever label the text gives its first row is replaced by the name of script 1,
            // which is what BindObjectScript(1) looks for. That is why the scripts can start with
            // a bare bar.
            if (_table.empty()) {
                row[0] = FieldObjectScriptRunner::ScriptName(1);
            }
            if (!row[0].empty()) {
                // try_emplace keeps the first row of a repeated label: with "here" on rows 1 and 3
                // the index holds 1. Later duplicates remain in the table itself.
                _index.try_emplace(row[0], static_cast<int>(_table.size()));
            }
            // A blank line is stored too, as a row of empty cells, so it takes up a row number and
            // counts as a line when the script runs.
            _table.push_back(row);
        }
    }

    // Clears everything but object 0 and adds one figure, which thus gets number 1, the number the
    // tests hand to their runners. Removing from the back avoids renumbering on the way. Figures
    // and split partners from an earlier call leave the list, so references to them should not be
    // used afterwards.
    CharacterSprite& AddFigure(int x, int y) {
        while (Field().GetFieldObjectCount() > 1) {
            Field().RemoveFieldObject(Field().GetFieldObjectCount() - 1);
        }
        CharacterSprite& figure = Field().AddFieldObject(53, x, y);
        // Script number 1 matches the name that Load gives to the first row, so binding by the
        // figure's own number finds the same script.
        figure._motionType = 1;
        // The turning and forward keywords depend on this start: from facing down, a right turn
        // ends facing left, and a step forward raises the tile's y.
        figure.SetFacing(Facing::kDown);
        return figure;
    }

    /// Runs the script and the field's motion frame by frame; the number of frames until the runner finished.
    int RunToEnd(FieldObjectScriptRunner& runner, int maxFrames) {
        // Frames count from 1, so a script that ends during its first Run gives 1. The runner goes
        // before the motion update, so a move it orders begins in the same frame. The object count
        // is read again on each pass because a split adds a figure while the loop is running.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            runner.Run();
            Field().StepCameraOffset();
            for (int i = 0; i < Field().GetFieldObjectCount(); ++i) {
                Field().UpdateObjectMotion(*Field().GetFieldObject(i));
                Field().UpdateObjectTriggers(*Field().GetFieldObject(i));
            }
            // The check comes after the motion step, so the finishing frame has moved the figures
            // as well. A script still running after maxFrames gives -1.
            if (runner.IsFinished()) {
                return frame;
            }
        }
        return -1;
    }

    std::vector<ObjectScriptRow> _table;
    std::unordered_map<std::string, int> _index;
};

/// A counted wait of k frames runs the next line k + 1 frames after the frame in which it started, so `rest 10` (a
/// wait of 5) reaches its `end` in the seventh frame.
struct KeywordCase {
    const char* script;
    int frames;  ///< The frame in which the runner reaches its `end`; 0 for "within 400".
    // Receives the figure after the run. An empty function means that reaching the end is the
    // whole test.
    std::function<void(const CharacterSprite&)> check;
};

TEST_F(ObjectScriptTest, EveryKeywordRunsToItsEnd) {
    // Expected values follow from the start at (20, 20), facing down, with the leader at (20, 14):
    // two steps right end at x 22, and a slant to the southwest ends at (19, 21). `place` is
    // checked in pixels at 8 to a tile, so tile (5, 6) becomes (40, 48). For the frame counts,
    // `rest 1` halves to a wait of 0 and still costs one frame, which gives 2, while `face up;`
    // with 4 waits the full 4 and gives 6.
    const KeywordCase cases[] = {
        {"|rest|10\n|end", 7, {}},
        {"|rest|1\n|end", 2, {}},
        {"|stamp|4\n|end", 4, [](auto& f) { EXPECT_NE(f._flags & SpriteFlags::kStepsInPlace, 0); }},
        {"|idle\n|end", 0, [](auto& f) { EXPECT_EQ(f._motionType, MotionType::kAlwaysAnimated); }},
        {"|face|left\n|end", 1, [](auto& f) { EXPECT_EQ(f._facing, Facing::kLeft); }},
        {"|face|up;|4\n|end", 6, [](auto& f) { EXPECT_EQ(f._facing, Facing::kUp); }},
        {"|facehold|right\n|end", 1, [](auto& f) { EXPECT_EQ(f._facing, Facing::kRight); }},
        {"|faceplayer\n|end", 1, [](auto& f) { EXPECT_EQ(f._facing, Facing::kUp); }},
        {"|turnright\n|end", 1, [](auto& f) { EXPECT_EQ(f._facing, Facing::kLeft); }},
        {"|turnleft\n|end", 1, [](auto& f) { EXPECT_EQ(f._facing, Facing::kRight); }},
        {"|move|right|2\n|end", 0, [](auto& f) { EXPECT_EQ(f._tileX, 22); }},
        {"|moveflap|up|1\n|end", 0, [](auto& f) { EXPECT_EQ(f._tileY, 19); }},
        {"|movediag|upright|1\n|end", 0, [](auto& f) { EXPECT_EQ(std::pair(f._tileX, f._tileY), std::pair(21, 19)); }},
        {"|moveslant|sw|1\n|end", 0, [](auto& f) { EXPECT_EQ(std::pair(f._tileX, f._tileY), std::pair(19, 21)); }},
        {"|move|right|2\n|movediag|upright|1\n|end", 0,
         [](auto& f) { EXPECT_EQ(std::pair(f._tileX, f._tileY), std::pair(23, 19)); }},
        {"|move|right|2\n|moveslant|sw|1\n|end", 0,
         [](auto& f) { EXPECT_EQ(std::pair(f._tileX, f._tileY), std::pair(21, 21)); }},
        {"|movenum|2|1|2\n|end", 0, [](auto& f) { EXPECT_EQ(f._tileY, 22); }},
        {"|walk|23|22\n|end", 0, [](auto& f) { EXPECT_EQ(std::pair(f._tileX, f._tileY), std::pair(23, 22)); }},
        {"|passon\n|walkplayer\n|end", 0, [](auto& f) { EXPECT_EQ(std::pair(f._tileX, f._tileY), std::pair(20, 14)); }},
        {"|proximity|3\n|passon\n|walkplayerquiet\n|end", 0,
         [](auto& f) {
             EXPECT_EQ(std::pair(f._tileX, f._tileY), std::pair(20, 14));
             // The script's first row set this to 3, as the separate proximity case shows, so a 0
             // here means that a later row cleared it.
             EXPECT_EQ(f._sightRange, 0);
         }},
        {"|passon\n|walkplayerx\n|end", 0,
         [](auto& f) { EXPECT_EQ(std::pair(f._tileX, f._tileY), std::pair(20, 14)); }},
        {"|walkx|17|23\n|end", 0, [](auto& f) { EXPECT_EQ(std::pair(f._tileX, f._tileY), std::pair(17, 23)); }},
        {"|walkxy|17|23\n|end", 0, [](auto& f) { EXPECT_EQ(std::pair(f._tileX, f._tileY), std::pair(17, 23)); }},
        {"|walkdir|left|3\n|end", 0, [](auto& f) { EXPECT_EQ(f._tileX, 17); }},
        {"|walkn|down|2\n|end", 0, [](auto& f) { EXPECT_EQ(f._tileY, 22); }},
        {"|walkfwd|2\n|end", 0, [](auto& f) { EXPECT_EQ(f._tileY, 22); }},
        {"|walkfast|right|2\n|end", 0, [](auto& f) { EXPECT_EQ(f._tileX, 22); }},
        {"|walkdiag|downleft|1\n|end", 0, [](auto& f) { EXPECT_EQ(std::pair(f._tileX, f._tileY), std::pair(19, 21)); }},
        {"|walkslant|downright|1\n|end", 0, [](auto& f) { EXPECT_EQ(f._tileX, 21); }},
        {"|walkslope|upleft|1\n|end", 0, [](auto& f) { EXPECT_EQ(f._tileX, 19); }},
        {"|walkramp|upright|1\n|end", 0, [](auto& f) { EXPECT_EQ(f._tileX, 21); }},
        {"|roamonce|1\n|end", 0, {}},
        {"|roamflee|2\n|end", 0, [](auto& f) { EXPECT_GT(f._tileY, 20); }},
        {"|roamh|1\n|end", 0, [](auto& f) { EXPECT_EQ(f._tileY, 20); }},
        {"|roamv|1\n|end", 0, [](auto& f) { EXPECT_EQ(f._tileX, 20); }},
        {"|roamany|1\n|end", 0, {}},
        {"|roamturns|1|3\n|end", 0, {}},
        {"|roamloop|0\n|end", 1, {}},
        {"|roamloopturn|0\n|end", 1, {}},
        {"|speed|2\n|end", 1, [](auto& f) { EXPECT_EQ(f.GetSpeed(), 2); }},
        {"|faster\n|end", 1, [](auto& f) { EXPECT_EQ(f.GetSpeed(), 2); }},
        {"|slower\n|end", 1, [](auto& f) { EXPECT_EQ(f.GetSpeed(), 0); }},
        {"|pacenormal\n|end", 2, [](auto& f) { EXPECT_EQ(f.GetSpeed(), 1); }},
        {"|pan|right|2\n|end", 0, {}},
        {"|place|5|6\n|end", 1, [](auto& f) { EXPECT_EQ(std::pair(f._pixelX, f._pixelY), std::pair(40, 48)); }},
        {"|passon\n|end", 1, [](auto& f) { EXPECT_TRUE(f.IsPassThrough()); }},
        {"|passon\n|passoff\n|end", 1, [](auto& f) { EXPECT_FALSE(f.IsPassThrough()); }},
        {"|pass|on\n|end", 1, [](auto& f) { EXPECT_TRUE(f.IsPassThrough()); }},
        {"|pose|7\n|end", 3, [](auto& f) { EXPECT_EQ(f._pose, 7); }},
        {"|nod\n|end", 17, [](auto& f) { EXPECT_EQ(f._pose, 5); }},
        {"|wobble\n|end", 17, [](auto& f) { EXPECT_EQ(f._pose, 7); }},
        {"|fidget|20\n|end", 20, {}},
        {"|layer|2\n|end", 1, [](auto& f) { EXPECT_TRUE(f._fixedQueue); }},
        {"|layer|2\n|layerauto\n|end", 1, [](auto& f) { EXPECT_FALSE(f._fixedQueue); }},
        {"|ontop\n|end", 1, [](auto& f) { EXPECT_TRUE(f._fixedQueue); }},
        {"|jumpdir|right|2\n|end", 23, [](auto& f) { EXPECT_EQ(f._tileX, 26); }},
        {"|jumpquick|left|1\n|end", 0, [](auto& f) { EXPECT_EQ(f._tileX, 18); }},
        {"|jumpfwd|1\n|end", 0, [](auto& f) { EXPECT_GT(f._tileY, 20); }},
        {"|jumpfwdquick|1\n|end", 0, [](auto& f) { EXPECT_GT(f._tileY, 20); }},
        {"|bounce\n|end", 8, [](auto& f) { EXPECT_EQ(f._pose, 5); }},
        {"|dropdown\n|end", 2, {}},
        {"|proximity|3\n|end", 1, [](auto& f) { EXPECT_EQ(f._sightRange, 3); }},
        {"|vanish|keep\n|end", 1, [](auto& f) { EXPECT_TRUE(f._suspended && f._runsWhileRemoved); }},
        {"|vanish\n|appear\n|end", 1, [](auto& f) { EXPECT_FALSE(f._suspended); }},
        {"|music|stop\n|sound|silence\n|end", 1, {}},
        {"|music|tune_020\n|sound|system_120\n|end", 1,
         [](auto&) {
             // The script gives a bare name, and the lookup key adds the folder and the extension.
             // Music and effects are held in separate pools, so each is looked up in its own.
             EXPECT_NE(AudioManager::BgmPool()->Find("sound/music/tune_020.sab"), nullptr);
             EXPECT_NE(AudioManager::SePool()->Find("sound/effects/system_120.sab"), nullptr);
         }},
        {"|mapobject|appear lamp\n|end", 2, {}},
        {"|graphic|54\n|end", 1, [](auto& f) { EXPECT_EQ(f._graphic, 54); }},
        {"|hover\n|end", 1, [](auto& f) { EXPECT_EQ(f._kind, SpriteKind::kFloating); }},
        {"|hover\n|hover|stop\n|end", 1, [](auto& f) { EXPECT_EQ(f._kind, 0); }},
        {"|event|NoSuchCommand\n|end", 2, {}},
        {"|altframes\n|end", 1, {}},
        {"|lockcamera\n|lockcamera\n|end", 1, {}},
        {"|toggletriggers\n|toggletriggers\n|end", 3, {}},
        {"|armevent\n|end", 1, {}},
        {"|alpha|50\n|end", 2, {}},
        {"|areacheck|here\nhere|end", 1, [](auto& f) { EXPECT_EQ(f._eventNumber, ObjectEvent::kBlocks); }},
        {"|goto|there\n|face|left\nthere|end", 1, [](auto& f) { EXPECT_EQ(f._facing, Facing::kDown); }},
        {"|mark|there\n|rest|2\nthere|end", 3, {}},
        {"|split\n|end", 62, [](auto&) { EXPECT_EQ(GameMain::Field().GetFieldObjectCount(), 3); }},
        {"|unknownword\n|end", 2, {}},
        {"|;a comment\n\n|end", 1, {}},
    };
    for (const KeywordCase& keyword : cases) {
        SCOPED_TRACE(keyword.script);
        Load(keyword.script);
        // A new figure for each case keeps flags, pose and position from leaking into the next
        // one. It also removes the partner that the split case leaves behind.
        CharacterSprite& figure = AddFigure(20, 20);
        FieldObjectScriptRunner runner(1, _table, _index);
        runner.BindObjectScript(1);
        const int frames = RunToEnd(runner, 400);
        // A timeout returns -1 and fails either branch: it equals no expected frame count and is
        // not above 0.
        if (keyword.frames > 0) {
            EXPECT_EQ(frames, keyword.frames);
        } else {
            EXPECT_GT(frames, 0);
        }
        // Calling an empty std::function throws std::bad_function_call, so cases without a check
        // have to be skipped here.
        if (keyword.check) {
            keyword.check(figure);
        }
    }
}

TEST_F(ObjectScriptTest, WalkingToThePlayerTakesRowsOrColumnsFirstAndFollowsWhereItGoes) {
    struct Case {
        const char* keyword;
        std::pair<int, int> corner;  ///< A tile of its way that the other order never visits.
    };
    // From (20, 20) to a player at (24, 14), walkplayer goes up column 20 first and passes (20,
    // 15), while walkplayerx goes along row 20 first and passes (23, 20). The final tile is the
    // same for both, so this tile on the way is what tells the orders apart.
    for (const Case& walk : {Case{"walkplayer", {20, 15}}, Case{"walkplayerx", {23, 20}}}) {
        SCOPED_TRACE(walk.keyword);
        Load(std::string("|passon\n|") + walk.keyword + "\n|end");
        Field().GetLeader().SetTilePosition(24, 14);
        CharacterSprite& figure = AddFigure(20, 20);
        FieldObjectScriptRunner runner(1, _table, _index);
        runner.BindObjectScript(1);
        bool turned = false;
        for (int frame = 0; frame < 400 && !runner.IsFinished(); ++frame) {
            // Used as a single full frame of script and motion. The return value is not needed
            // because the loop tests IsFinished itself.
            RunToEnd(runner, 1);
            // The figure is on the corner tile for only part of the walk, so the result is
            // gathered with |= and survives the later frames.
            turned |= std::pair(figure._tileX, figure._tileY) == walk.corner;
            if (frame == 20) {
                Field().GetLeader().SetTilePosition(24, 13);  // the player steps away, and is followed
            }
        }
        EXPECT_TRUE(turned);
        EXPECT_EQ(std::pair(figure._tileX, figure._tileY), std::pair(24, 13));
    }
    Field().GetLeader().SetTilePosition(20, 14);
}

TEST_F(ObjectScriptTest, AnAreaCheckRestartsTheScriptWhileThePlayerIsInsideItsMapsRectangle) {
    struct Case {
        const char* map;
        std::pair<int, int> player;
        bool restarts;
    };
    // The cases pin the edges of each map's rectangle from both sides. At the gate, x 18 counts as
    // inside and 19 as outside, both at y 22; at the yard, y 60 is inside and 54 is not. The last
    // case uses a map that has no such rectangle.
    const Case cases[] = {
        {"maps/special/watch_gate", {10, 14}, true},  // the corner is inside
        {"maps/special/watch_gate", {18, 22}, true}, {"maps/special/watch_gate", {19, 22}, false},
        {"maps/special/watch_yard", {30, 60}, true}, {"maps/special/watch_yard", {30, 54}, false},
        {"maps/village", {12, 16}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        // Setting the name alone is enough for the check to pick its rectangle. No map is loaded,
        // so the bare grid stays, and a player at y 60 is beyond its 48 rows.
        Field().GetTileMap().mapName = c.map;
        Field().GetLeader().SetTilePosition(c.player.first, c.player.second);
        Load("|areacheck|again\nagain|face|left\n|face|right\n|end");
        CharacterSprite& figure = AddFigure(40, 40);
        FieldObjectScriptRunner runner(1, _table, _index);
        runner.BindObjectScript(1);
        runner.Run();
        // The event number is what shows the outcome. The mark is also the row right after the
        // check, so the figure turns left and then right whether or not the script restarts.
        EXPECT_EQ(figure._eventNumber, c.restarts ? 6385 : ObjectEvent::kBlocks) << c.player.first;
        EXPECT_EQ(figure._facing, Facing::kRight) << "the script runs on from its mark in the same frame";
    }
    Field().GetTileMap().mapName.clear();
    Field().GetLeader().SetTilePosition(20, 14);
}

TEST_F(ObjectScriptTest, ASplitsNewPartnerIsNumberedAfterTheMapsFiguresAndTakesOverTheFiguresTraits) {
    Load("|split\n|end");
    CharacterSprite& figure = AddFigure(20, 20);
    // The map's first placed figure, as the map change numbers it.
    figure._objectId = 0;
    figure._eventNumber = 6200;
    figure._heightLayer = 2;
    // The partner is made as graphic 85 but must draw its poses from the figure's frames.
    figure._frameSet = PaletteTable::GetGraphic(85).frameSet + 1;
    FieldObjectScriptRunner runner(1, _table, _index);
    runner.BindObjectScript(1);
    EXPECT_EQ(RunToEnd(runner, 100), 62);
    ASSERT_EQ(Field().GetFieldObjectCount(), 3);
    // The list holds object 0, the splitting figure at 1 and the partner appended at 2.
    const CharacterSprite& partner = *Field().GetFieldObject(2);
    EXPECT_EQ(partner._objectId, 1) << "the number that a touch hands to the event";
    EXPECT_EQ(partner._eventNumber, 6200);
    EXPECT_EQ(partner._heightLayer, 2);
    EXPECT_EQ(partner._frameSet, figure._frameSet);
    EXPECT_TRUE(partner._active);
    EXPECT_FALSE(partner._suspended);
}

TEST_F(ObjectScriptTest, ASplitOnAFullListTakesAnIdleFigureOfItsKindOrIsRefused) {
    for (const bool idle : {false, true}) {
        SCOPED_TRACE(idle ? "a removed figure of its kind stands in" : "nobody can stand in");
        Load("|split\n|end");
        CharacterSprite& figure = AddFigure(20, 20);
        // Two objects exist already, so 30 more fill the list to 32. They stand at (5, 40), well
        // away from the split.
        while (Field().GetFieldObjectCount() < 32) {
            // In the idle round the extras are made with the same number as the figure, 53, and
            // are inactive and suspended, which lets one stand in as partner. In the other round
            // they have another number and stay active, so none qualifies.
            CharacterSprite& other = Field().AddFieldObject(idle ? 53 : 60, 5, 40);
            other._active = !idle;
            other._suspended = idle;
        }
        FieldObjectScriptRunner runner(1, _table, _index);
        runner.BindObjectScript(1);
        const int frames = RunToEnd(runner, 100);
        EXPECT_EQ(Field().GetFieldObjectCount(), 32);
        if (idle) {
            EXPECT_EQ(frames, 62);
            // The list does not grow. Object 2, the first of the extras, is the one reused: it
            // ends one tile right of the start at x 21, while the figure ends one tile left at x
            // 19.
            const CharacterSprite& partner = *Field().GetFieldObject(2);
            EXPECT_EQ(std::pair(partner._tileX, partner._tileY), std::pair(21, 20));
            EXPECT_FALSE(partner._suspended);
            EXPECT_EQ(figure._tileX, 19);
        } else {
            EXPECT_EQ(frames, 1) << "the split is refused at once";
            EXPECT_EQ(figure._tileX, 20);
            EXPECT_TRUE(figure._active);
        }
    }
}

TEST_F(ObjectScriptTest, ASplitCutShortByAMapChangeLeavesTheNextMapFreeToSplit) {
    Load("|split\n|end");
    AddFigure(20, 20);
    {
        // The inner block destroys this runner with its split unfinished, after 5 of the 62 frames
        // a complete one takes.
        FieldObjectScriptRunner interrupted(1, _table, _index);
        interrupted.BindObjectScript(1);
        RunToEnd(interrupted, 5);
        ASSERT_FALSE(interrupted.IsFinished());
    }
    // This map change is the event under test: whatever marks a split as under way must not
    // outlive it. The bare grid is then laid again, so the second split runs under the same
    // conditions as an undisturbed one and should take the same 62 frames.
    Field().ChangeMap(TileMap::FindMapIdByName("village"), 20, 14, 0, true);
    test::LayBareGrid(kColumns, kRows);
    Field().GetLeader().SetTilePosition(20, 14);
    Load("|split\n|end");
    AddFigure(20, 20);
    FieldObjectScriptRunner runner(1, _table, _index);
    runner.BindObjectScript(1);
    EXPECT_EQ(RunToEnd(runner, 100), 62) << "a refused split would end at once";
    EXPECT_EQ(Field().GetFieldObjectCount(), 3);
}

TEST_F(ObjectScriptTest, TheEventCommandStartsAFightAnAmbushADoorOrAStoryScript) {
    struct Case {
        const char* text;
        FieldState state;  ///< The field's state once the line has run.
        int eventNumber;   ///< The figure's, afterwards.
        bool story;        ///< An event runs.
        bool fading;       ///< The screen fades out for a change of map.
    };
    // The event number of a figure that nothing has altered. Apart from the ambush, which sets the
    // first encounter number plus the 5 from its text, the commands leave it as it was.
    const int before = ObjectEvent::kBlocks;
    const Case cases[] = {
        {"fight$21", FieldState::BattleStart, before, false, false},
        {"ambush$05", FieldState::BattleStart, ObjectEvent::kFirstEncounter + 5, false, false},
        {"door$01", FieldState::Walking, before, false, true},
        {"<after_battle>", FieldState::Walking, before, true, false},
        {"<no_such_script>", FieldState::Walking, before, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The state, gimmick and fade are reset for each case because the one before may have left
        // a battle starting or the screen fading. The zero-length fade makes IsFadeDone true
        // before the script runs.
        Field().SetState(FieldState::Walking);
        Field().SetGimmick(nullptr);
        ScreenManager::FadeInFromBlack(0);
        Load(std::string("|event|") + c.text + "\n|end");
        CharacterSprite& figure = AddFigure(20, 20);
        FieldObjectScriptRunner runner(1, _table, _index);
        runner.BindObjectScript(1);
        // One Run and no further frames, so the state is read right after the command, while the
        // door's fade is still in progress.
        runner.Run();
        EXPECT_EQ(Field().GetState(), c.state);
        EXPECT_EQ(figure._eventNumber, c.eventNumber);
        EXPECT_EQ(GameMain::IsEventRunning(), c.story);
        EXPECT_EQ(!ScreenManager::IsFadeDone(), c.fading);
        // The next case expects no event to be running, so the one started here has to be left
        // first.
        if (c.story) {
            GameMain::LeaveEventMode();
        }
    }
    Field().SetState(FieldState::Walking);
    Field().SetGimmick(nullptr);
}

TEST_F(ObjectScriptTest, TheEventCommandRunsAnyOtherTextAsTheEventKeywordItSpellsWhileTheEventsLineIsNotDone) {
    EventScriptEngine& engine = GameMain::Events();
    auto& work = engine.Tables().WorkValues();
    Load("|event|SetWork\n|end");
    AddFigure(20, 20);
    // The same command is tried with the engine's line done and not done. Only the second may act:
    // "$05$07" then stores 7 in work value 5, and in the first round the value stays 0.
    for (const int lineDone : {1, 0}) {
        SCOPED_TRACE(lineDone);
        work[5] = 0;
        // The command takes whatever arguments the engine holds.
        engine._arguments[0] = "$05$07";
        engine._lineDone = lineDone;
        FieldObjectScriptRunner runner(1, _table, _index);
        runner.BindObjectScript(1);
        runner.Run();
        EXPECT_EQ(work[5], lineDone == 0 ? 7 : 0);
    }
    // The engine lives outside the fixture, so the borrowed arguments and the open line are
    // cleared here to keep them from feeding a later command.
    engine._arguments.fill({});
    engine._lineDone = 1;
}

/// A line that binds the figure's runner to another script, by an event command or by leading through a door to a
/// map whose figure of the same number walks by a script, leaves that script's first line to run, not to be passed.
TEST_F(ObjectScriptTest, AScriptThatReplacesItsOwnLeavesTheNewScriptsFirstLineToRun) {
    EventScriptEngine& engine = GameMain::Events();
    Load("|event|BindObjectScript\n|end\nobj002|face|left\n|end");
    // Runners handed out by the engine work from the engine's own table and index, so the test's
    // rows must be copied there before the runner is bound.
    engine._objectScriptTable = _table;
    engine._objectScriptIndex = _index;
    CharacterSprite& figure = AddFigure(20, 20);
    FieldObjectScriptRunner& runner = engine.ObjectRunner(1);
    runner.BindObjectScript(1);
    // Together the two arguments tell the bind command to give object 1 the script obj002.
    engine._arguments[0] = "obj";
    engine._arguments[1] = "1,obj002";
    engine._lineDone = 0;
    runner.Run();
    // If the step to the next line were still taken after the rebinding, it would skip `face left`
    // and land on `end`, and the figure would go on facing down.
    runner.Run();
    EXPECT_EQ(figure._facing, Facing::kLeft) << "the bound script's first line ran";
    engine._arguments.fill({});
    engine._lineDone = 1;

    GameMain::SetState(MainState::Field);
    const int village = TileMap::FindMapIdByName("village");
    Field().ChangeMap(village, 30, 25, Facing::kDown, false);
    int walker = 1;
    // Looks for the first figure whose script number is above 1. That number must differ from 1
    // because the test's own first row takes the name of script 1.
    while (walker < Field().GetFieldObjectCount() && Field().GetFieldObject(walker)->_motionType <= 1) {
        ++walker;
    }
    ASSERT_LT(walker, Field().GetFieldObjectCount()) << "the village has a figure with a walking script";
    // Copied as plain integers, since the next map change replaces the village's figures.
    const int walking = Field().GetFieldObject(walker)->_motionType;
    const int facing = Field().GetFieldObject(walker)->_facing;
    // A figure that already faces left would make the final check pass without its script having
    // run.
    ASSERT_NE(facing, Facing::kLeft);

    Field().ChangeMap(TileMap::FindMapIdByName("inn"), 26, 25, Facing::kUp, false);
    ASSERT_LT(walker, Field().GetFieldObjectCount()) << "the inn's figure of that number leads through its door";
    const std::vector<MapQuad>& records = Field().GetMapData()->quads;
    // Finds the inn's record that leads to the village by comparing map numbers. The record's
    // position in the list is the door number that the command expects.
    const auto door = std::ranges::find_if(
        records, [&](const MapQuad& record) { return MapId::Number(record[0]) == MapId::Number(village); });
    ASSERT_NE(door, records.end());
    // The door number is written as two hex digits, so record 10 becomes door$0A. The third row
    // carries the name of the village figure's own script, so on arrival that figure binds to
    // these rows and not to the game's.
    Load(fmt::format("|event|door${:02X}\n|end\n{}|face|left\n|end", door - records.begin(),
                     FieldObjectScriptRunner::ScriptName(walking)));
    engine._objectScriptTable = _table;
    engine._objectScriptIndex = _index;
    engine.ObjectRunner(walker).BindObjectScript(1);
    // The change of map takes a number of frames, so the test waits up to 100 for it. The two
    // frames after that give the newly bound script time to run to its end.
    ASSERT_TRUE(RunUntil([] { return GameMain::GetMapInfo().fileName == "village"; }, 100));
    RunFrames(2);
    EXPECT_EQ(Field().GetFieldObject(walker)->_facing, Facing::kLeft) << "the village figure's first line ran";
    EXPECT_TRUE(engine.ObjectRunner(walker).IsFinished());
}

TEST_F(ObjectScriptTest, AMapObjectMovesOnlyByDistancesWrittenAsDecimalIntegers) {
    struct Case {
        const char* dx;
        const char* dy;
        bool moves;
    };
    TileMap& map = Field().GetTileMap();
    // The test and the map share ownership, so the lamp can be inspected after each run and found
    // again by pointer when it is removed.
    const auto lamp = std::make_shared<MapObject>(MapObject{.name = "lamp", .x = 100, .y = 50});
    map.mapObjects.push_back(lamp);
    // These distances are read more strictly than by ParseIntArg: a leading blank or plus sign is
    // refused here, though that function accepts both. One bad value cancels the whole move, so
    // "$10" with "2" changes neither coordinate.
    for (const Case& c : {Case{"12", "-3", true}, Case{"0", "7", true}, Case{"$10", "2", false},
                          Case{"12x", "2", false}, Case{"2", "0x4", false}, Case{" 12", "2", false},
                          Case{"+12", "2", false}, Case{"12;3", "2", false}, Case{"12", "", false}}) {
        SCOPED_TRACE(std::string(c.dx) + ", " + c.dy);
        Load(std::string("|mapobject|move lamp|") + c.dx + "|" + c.dy + "\n|end");
        AddFigure(20, 20);
        // Moves are relative, so without this reset the distances of earlier cases would add up.
        lamp->x = 100;
        lamp->y = 50;
        FieldObjectScriptRunner runner(1, _table, _index);
        runner.BindObjectScript(1);
        runner.Run();
        // The conditional evaluates just the chosen branch, so std::stoi is not called on refused
        // texts such as "" or "$10", on which it would throw. For "12" and "-3" the lamp goes from
        // (100, 50) to (112, 47).
        const std::pair<int, int> expected =
            c.moves ? std::pair(100 + std::stoi(c.dx), 50 + std::stoi(c.dy)) : std::pair(100, 50);
        EXPECT_EQ(std::pair(lamp->x, lamp->y), expected);
    }
    std::erase(map.mapObjects, lamp);
}

TEST_F(ObjectScriptTest, AMapObjectCommandNamesTheObjectByItsSecondWord) {
    struct Case {
        const char* words;
        const char* shown;  ///< The map object that the line shows, or null for none.
    };
    TileMap& map = Field().GetTileMap();
    std::vector<std::shared_ptr<MapObject>> objects;
    // The names overlap on purpose: "appear lamp post" could mean any of the three, and the single
    // right answer is "lamp", the second word.
    for (const char* name : {"lamp", "lamp post", "post"}) {
        objects.push_back(std::make_shared<MapObject>(MapObject{.name = name}));
        map.mapObjects.push_back(objects.back());
    }
    const Case cases[] = {
        {"appear lamp", "lamp"},   {"APPEAR lamp", "lamp"},   {"appear lamp post", "lamp"},
        {"appear   lamp", "lamp"}, {" appear lamp ", "lamp"}, {"appear  post  lamp", "post"},
        {"appear", nullptr},       {"appear ", nullptr},      {"show lamp", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        for (const auto& object : objects) {
            object->visible = false;
        }
        Load(std::string("|mapobject|") + c.words + "\n|end");
        AddFigure(20, 20);
        FieldObjectScriptRunner runner(1, _table, _index);
        runner.BindObjectScript(1);
        // The line takes the same two frames whether it finds an object or not, so a wrong name
        // does not stop the script.
        EXPECT_EQ(RunToEnd(runner, 10), 2);
        for (const auto& object : objects) {
            // The null test must come first, because comparing a std::string with a null pointer
            // is undefined. Checking every object also catches a line that shows more than one.
            EXPECT_EQ(object->visible, c.shown != nullptr && object->name == c.shown) << object->name;
        }
    }
    // Vanishing and moving take the same word.
    objects[0]->visible = true;
    // Both lines say "lamp post" and both must act on "lamp", which starts at (0, 0) and so ends
    // at (4, -2).
    Load("|mapobject|vanish  lamp post\n|mapobject|move lamp post|4|-2\n|end");
    AddFigure(20, 20);
    FieldObjectScriptRunner runner(1, _table, _index);
    runner.BindObjectScript(1);
    RunToEnd(runner, 10);
    EXPECT_FALSE(objects[0]->visible);
    EXPECT_EQ(std::pair(objects[0]->x, objects[0]->y), std::pair(4, -2));
    EXPECT_EQ(std::pair(objects[1]->x, objects[1]->y), std::pair(0, 0));
    for (const auto& object : objects) {
        std::erase(map.mapObjects, object);
    }
}

TEST_F(ObjectScriptTest, ChainBindsTheNamedScriptAndPassesItsFirstLine) {
    // The digits between the two x's are hexadecimal: x22x0 leads to obj022 and sets the figure's
    // script number to 0x22, which is 34 in decimal.
    Load("|chain|x22x0\n|end\nobj022|face|left\n|face|right\n|end");
    CharacterSprite& figure = AddFigure(20, 20);
    FieldObjectScriptRunner runner(1, _table, _index);
    runner.BindObjectScript(1);
    EXPECT_GT(RunToEnd(runner, 10), 0);
    EXPECT_EQ(figure._facing, Facing::kRight);
    EXPECT_EQ(figure._motionType, 0x22);
}

TEST_F(ObjectScriptTest, RemoveRenumbersTheFiguresBehind) {
    Load("|remove");
    AddFigure(20, 20);
    CharacterSprite& behind = Field().AddFieldObject(54, 22, 20);
    FieldObjectScriptRunner runner(1, _table, _index);
    runner.BindObjectScript(1);
    runner.Run();
    EXPECT_EQ(Field().GetFieldObjectCount(), 2);
    // Compared by address: the same sprite moves up from number 2 to number 1, so a reference to
    // it stays valid when a figure before it is removed.
    EXPECT_EQ(Field().GetFieldObject(1), &behind);
}

TEST_F(ObjectScriptTest, TheRunnerOfTheLastFigureStopsWhenARemovalLeavesItsNumberEmpty) {
    // The second script loops for ever, so its runner can stop only because its figure's number
    // has become empty, not by reaching an end.
    Load("|remove\nobj002|rest|2\n|goto|obj002");
    AddFigure(20, 20);
    CharacterSprite& behind = Field().AddFieldObject(54, 22, 20);
    FieldObjectScriptRunner remover(1, _table, _index);
    FieldObjectScriptRunner last(2, _table, _index);
    remover.BindObjectScript(1);
    last.BindObjectScript(2);
    last.Run();
    ASSERT_TRUE(last.IsActive());
    remover.Run();
    ASSERT_EQ(Field().GetFieldObjectCount(), 2);
    // `rest 2` waits one frame, so five more runs are enough for the loop to come round to its
    // next rest.
    for (int frame = 0; frame < 5; ++frame) {
        last.Run();  // Its next rest must not reach for an object that is no longer there.
    }
    EXPECT_FALSE(last.IsActive());
    EXPECT_TRUE(last.IsFinished());
    EXPECT_EQ(Field().GetFieldObject(1), &behind);
}

TEST_F(ObjectScriptTest, LayerAutoHandsAFigureDrawnAboveTheMapBackToTheFieldsOrdering) {
    Load("|layer|3\n|rest|1\n|layer|auto\n|end");
    CharacterSprite& figure = AddFigure(20, 20);
    ASSERT_NE(figure._renderer, nullptr);
    // Sprites get their queue from this call, so it is made before every reading, including the
    // first one that sets the baseline.
    Field().PlaceAllSprites();
    const int ordinary = figure.GetRenderQueue();
    // Goes through the renderer anew on each call, so it reads the material in use at that moment.
    const auto depthTest = [&figure] { return figure._renderer->_material->state.depthTest; };
    FieldObjectScriptRunner runner(1, _table, _index);
    runner.BindObjectScript(1);
    // The first Run sets the layer and stops at the rest; the second one passes it and reaches
    // `layer auto` and `end`. This leaves a frame in between in which the raised layer can be
    // seen.
    runner.Run();
    Field().PlaceAllSprites();
    ASSERT_NE(figure.GetRenderQueue(), ordinary);
    ASSERT_EQ(depthTest(), engine::DepthTest::Always);
    runner.Run();
    ASSERT_TRUE(runner.IsFinished());
    Field().PlaceAllSprites();
    EXPECT_EQ(figure.GetRenderQueue(), ordinary);
    EXPECT_EQ(depthTest(), engine::DepthTest::LessEqual);
}

TEST_F(ObjectScriptTest, AFailedBindingStopsTheRunnerAndAShortKeywordIsNoWalk) {
    Load("|rest|4\n|end");
    AddFigure(20, 20);
    FieldObjectScriptRunner runner(1, _table, _index);
    runner.BindObjectScript(1);
    runner.Run();
    EXPECT_FALSE(runner.IsWalking());
    // No row carries this name, so the binding fails and has to clear the script that was running.
    runner.BindObjectByName("obj0ff");
    EXPECT_FALSE(runner.IsActive());
    runner.Run();  // Must not read row -1.
    EXPECT_TRUE(runner.IsFinished());
}

// The table holds none of these names, so the number is set even though each binding finds no
// script. Signs and blanks are tried because a lenient number parser would accept "-05", "+05" or
// " 5f" as three characters.
TEST_F(ObjectScriptTest, OnlyANameEndingInThreeHexDigitsSetsTheFiguresScriptNumber) {
    Load("|end");
    const struct {
        const char* name;
        int motionType;  ///< 7 when the figure's script number and fired sight trigger are left alone.
    } cases[] = {
        {"obj00a", 0x00a}, {"objAbC", 0xabc}, {"chain123", 0x123}, {"obj-05", 7},
        {"obj+05", 7},     {"obj 5f", 7},     {"objxyz", 7},       {"5f", 7},
    };
    for (const auto& c : cases) {
        CharacterSprite& figure = AddFigure(20, 20);
        figure._motionType = 7;
        figure._flags |= SpriteFlags::kTriggered;
        FieldObjectScriptRunner runner(1, _table, _index);
        runner.BindObjectByName(c.name);
        EXPECT_EQ(figure._motionType, c.motionType) << c.name;
        // Number and flag change together: the fired trigger is cleared exactly when a new script
        // number is set.
        EXPECT_EQ((figure._flags & SpriteFlags::kTriggered) != 0, c.motionType == 7) << c.name;
    }
}

TEST(ObjectScriptArgumentTest, ANumberArgumentTakesOneOptionalSignOrReadsAsZero) {
    // Blanks around the number are ignored and leading zeros do not mean octal, so "+0042" is 42.
    // Text left over makes the whole argument 0, with no partial result: "5x" is not 5, and "0x10"
    // is not 16.
    const std::pair<const char*, int> cases[] = {
        {"12", 12}, {" -7 ", -7}, {"+5", 5},  {"\t+0042\n", 42}, {"", 0},   {"+", 0},
        {"+-5", 0}, {"-+5", 0},   {"--5", 0}, {"++5", 0},        {"5x", 0}, {"0x10", 0},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(FieldObjectScriptRunner::ParseIntArg(text), value) << '"' << text << '"';
    }
}

TEST_F(ObjectScriptTest, AScriptThatRunsOffTheTableStops) {
    Load("|face|left");
    AddFigure(20, 20);
    FieldObjectScriptRunner runner(1, _table, _index);
    runner.BindObjectScript(1);
    runner.Run();
    EXPECT_FALSE(runner.IsActive());
    // A start before the table must stop the runner just as running past its end does.
    runner.StartAtLine(-5);
    runner.Run();
    EXPECT_FALSE(runner.IsActive());
}

TEST_F(ObjectScriptTest, ARunnerExecutesAtMostTwoHundredLinesAFrame) {
    std::string rows = "|;start";
    for (int i = 0; i < 198; ++i) {
        rows += "\n|";
    }
    Load(rows + "\n|face|left\n|end");
    const CharacterSprite& figure = AddFigure(20, 20);
    FieldObjectScriptRunner runner(1, _table, _index);
    runner.BindObjectScript(1);
    runner.Run();
    EXPECT_EQ(figure._facing, Facing::kLeft) << "199 empty lines and the command fit in one frame";

    Load(rows + "\n|\n|face|left\n|end");
    const CharacterSprite& later = AddFigure(20, 20);
    FieldObjectScriptRunner second(1, _table, _index);
    second.BindObjectScript(1);
    second.Run();
    EXPECT_EQ(later._facing, Facing::kDown) << "two hundred do not";
}

TEST_F(ObjectScriptTest, LabelsAboveTheLineWinOverThoseBelow) {
    Load("|rest|1\nhere|face|up\n|goto|here\nhere|end");
    AddFigure(20, 20);
    FieldObjectScriptRunner runner(1, _table, _index);
    runner.BindObjectScript(1);
    runner.StartAtLine(2);
    // The result is a distance from the current row, so -1 means the row above, row 1, and is not
    // an error. The other "here", on row 3, would give 1.
    EXPECT_EQ(runner.FindLabel("here"), -1);
    EXPECT_EQ(runner.FindLabel("nowhere"), FieldObjectScriptRunner::kNotFound);
}

TEST_F(ObjectScriptTest, ABadLineStopsOnlyItsOwnObjectsScript) {
    Load("|event|door$zz\n|end\nobj002|face|left\n|end");
    EventScriptEngine& engine = GameMain::Events();
    engine._objectScriptTable = _table;
    engine._objectScriptIndex = _index;
    AddFigure(20, 20);
    CharacterSprite& second = Field().AddFieldObject(54, 24, 20);
    // BindObjectScripts goes by each figure's script number, so this one ties object 2 to the
    // obj002 rows.
    second._motionType = 2;
    engine.BindObjectScripts();
    try {
        engine.RunObjectRunners();
        // Reached only if nothing was thrown. The error must still get to the caller, but after
        // the other objects have had their turn, as the last check shows.
        ADD_FAILURE() << "the bad line was not reported";
    } catch (const engine::DataError& error) {
        EXPECT_NE(std::string(error.what()).find("field object 1"), std::string::npos) << error.what();
    }
    // The faulty script is switched off, so it does not run into the same line again in the next
    // frame.
    EXPECT_FALSE(engine.ObjectRunner(1).IsActive());
    EXPECT_EQ(second._facing, Facing::kLeft) << "the next object's script ran all the same";
}

}  // namespace
}  // namespace ember
