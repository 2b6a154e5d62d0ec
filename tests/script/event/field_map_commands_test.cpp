// Map changes to the story's fixed places, from a side of the current map and back to the previous map; fades that
// start later or follow each other.

#include <gtest/gtest.h>

#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_test.h"
#include "storage/field_map_data.h"

namespace ember {
namespace {

using test::EventOnTheField;

// Runs short event scripts against the loaded field and checks which map and tile the party ends
// on, whether the script goes on afterwards, and what state fades, tints and transitions are left
// in. Each test loads its scripts as text, enters the village, then starts a script by name and
// steps frames until the event ends or a frame limit is reached. Scripts report back by setting a
// variable or Work(1) on the line after the command. The entry scripts here add one to met_elder,
// so a map entered twice shows up as 2.
constexpr std::string_view kEntryScripts =
    "enter_inn|\n|Inc $<met_elder>\n|Return\n"
    "enter_village|\n|Inc $<met_elder>\n|Return\n";

TEST_F(EventOnTheField, AFixedPlaceIsReachedOnceAndTheScriptGoesOnAfterItsEntryScript) {
    LoadScripts("go|GoToPresetMap9\n|SetVar $<elder_answer>$5\n|end\n" + std::string(kEntryScripts));
    EnterVillage();
    // Zeroed after EnterVillage, because the village has an entry script of its own. From here on
    // the count holds just the entry that the started script causes.
    GameMain::Progress()._progressValues[Engine().Tables().IndexOf("met_elder")] = 0;
    Start("go");
    ASSERT_TRUE(RunToEnd(400));
    EXPECT_EQ(GameMain::GetMapInfo().fileName, "inn");
    EXPECT_EQ(GameMain::Field().GetLeader()._tileX, 16);
    EXPECT_EQ(GameMain::Field().GetLeader()._tileY, 26);
    EXPECT_EQ(Variable("met_elder"), 1) << "the map changed once, and its entry script ran once";
    EXPECT_EQ(Variable("elder_answer"), 5);
}

TEST_F(EventOnTheField, TheMapIsEnteredAgainFromItsLeftEdgeOnceThroughAFade) {
    LoadScripts("side|ReenterMapLeftSide\n|SetVar $<elder_answer>$6\n|end\n" + std::string(kEntryScripts));
    EnterVillage();
    GameMain::Progress()._progressValues[Engine().Tables().IndexOf("met_elder")] = 0;
    // Copied before the change. The left edge fixes the column at 3, but the row has to be the one
    // the leader stood on.
    const int row = GameMain::Field().GetLeader()._tileY;
    Start("side");
    ASSERT_TRUE(RunToEnd(400));
    EXPECT_EQ(GameMain::GetMapInfo().fileName, "village");
    EXPECT_EQ(GameMain::Field().GetLeader()._tileX, 3);
    EXPECT_EQ(GameMain::Field().GetLeader()._tileY, row);
    EXPECT_EQ(Variable("met_elder"), 1);
    EXPECT_EQ(Variable("elder_answer"), 6);
    EXPECT_TRUE(ScreenManager::IsFadeDone());
}

TEST_F(EventOnTheField, TheMapIsEnteredAgainOnceWithOrWithoutAFadeAndTheNextFadeStillRuns) {
    // No argument, 0, 1 and a word that is not a number must agree on the tile and on the single
    // entry. The FadeOut on the next script line then shows that a fade can still start after the
    // change.
    for (const std::string_view line : {"ReenterMap", "ReenterMap 0", "ReenterMap 1", "ReenterMap now"}) {
        SCOPED_TRACE(line);
        LoadScripts("again|" + std::string(line) + "\n|FadeOut\n|SetVar $<elder_answer>$7\n|end\n" +
                    std::string(kEntryScripts));
        EnterVillage();
        GameMain::Progress()._progressValues[Engine().Tables().IndexOf("met_elder")] = 0;
        const CharacterSprite& leader = GameMain::Field().GetLeader();
        // The tiles are copied as numbers, since the reference would show whatever the leader
        // holds after the change.
        const int x = leader._tileX;
        const int y = leader._tileY;
        Start("again");
        ASSERT_TRUE(RunToEnd(400));
        EXPECT_EQ(GameMain::GetMapInfo().fileName, "village");
        EXPECT_EQ(GameMain::Field().GetLeader()._tileX, x);
        EXPECT_EQ(GameMain::Field().GetLeader()._tileY, y);
        EXPECT_EQ(Variable("met_elder"), 1) << "the map was entered once";
        EXPECT_EQ(Variable("elder_answer"), 7);
        EXPECT_TRUE(ScreenManager::IsFadedOut()) << "the fade after the change was not passed over";
        EXPECT_TRUE(ScreenManager::IsFadeDone());
        // The script leaves the screen black. Without this the next pass would begin faded out,
        // and its IsFadedOut check could pass on the old fade.
        ScreenManager::FadeInFromBlack(1);
    }
}

TEST_F(EventOnTheField, ThePartyStepsBackOntoThePreviousMap) {
    // dx and dy are the step from the tile where the party left the village. With no word it is
    // one tile down; "Left" from (x, y) gives (x - 1, y). The words are given in mixed case on
    // purpose of the comparison: UP and Left both count.
    struct Case {
        const char* line;
        int dx;
        int dy;
    };
    for (const Case& c : {Case{"BackToPreviousMap", 0, 1}, Case{"BackToPreviousMap UP", 0, -1},
                          Case{"BackToPreviousMap Left", -1, 0}}) {
        SCOPED_TRACE(c.line);
        // Both scripts are loaded together, because "go" has to run first: it makes the village
        // the previous map that "back" returns to.
        LoadScripts("go|GoToMap inn,26,25\n|end\nback|" + std::string(c.line) + "\n|end\n");
        EnterVillage();
        const CharacterSprite& leader = GameMain::Field().GetLeader();
        const int x = leader._tileX;
        const int y = leader._tileY;
        Start("go");
        ASSERT_TRUE(RunToEnd(400));
        ASSERT_EQ(GameMain::GetMapInfo().fileName, "inn");
        Start("back");
        ASSERT_TRUE(RunToEnd(400));
        EXPECT_EQ(GameMain::GetMapInfo().fileName, "village");
        EXPECT_EQ(GameMain::Field().GetLeader()._tileX, x + c.dx);
        EXPECT_EQ(GameMain::Field().GetLeader()._tileY, y + c.dy) << "one tile off where the party left";
    }
}

TEST_F(EventOnTheField, ARecordsWhiteChangeFadesInFromWhiteAndLeavesTheNextDoorBlack) {
    LoadScripts("go|GoToMapByRecord $00\n|end\n");
    EnterVillage();
    FieldMapData& data = *GameMain::Field().GetMapData();
    // Inserted at the front, the record gets index 0, which is what $00 in the script selects. Its
    // last two numbers are the tile to arrive on, as in GoToMap inn,26,25.
    data.quads.insert(data.quads.begin(), {TileMap::FindMapIdByName("inn"), MapChangeFlags::kWhite, 26, 25});
    Start("go");
    ASSERT_TRUE(RunToEnd(400));
    ASSERT_EQ(GameMain::GetMapInfo().fileName, "inn");
    EXPECT_FALSE(GameMain::Field()._whiteTransition) << "a door after this one fades through black";
}

TEST_F(EventOnTheField, ARecordsNumberOfOneDigitIsRefusedAndTheMapStays) {
    LoadScripts("go|GoToMapByRecord $0\n|end\n");
    EnterVillage();
    FieldMapData& data = *GameMain::Field().GetMapData();
    // The record is there at index 0, as in the test before, so staying in the village comes from
    // the one-digit number and not from a missing record. The event must still run to its end.
    data.quads.insert(data.quads.begin(), {TileMap::FindMapIdByName("inn"), 0, 26, 25});
    Start("go");
    ASSERT_TRUE(RunToEnd(400));
    EXPECT_EQ(GameMain::GetMapInfo().fileName, "village");
}

TEST_F(EventOnTheField, ACutToBlackStopsTheFieldsOwnChangesFadingUntilTheEventEnds) {
    // The wait keeps each event alive past frame 5, where the flag is read. "fade" is the
    // counterpart with a length of 10, which leaves the flag set; the length 0 of "cut" clears it
    // until the event is over.
    LoadScripts("cut|FadeOut 0\n|wait 30\n|end\nfade|FadeOut 10\n|wait 30\n|end\n");
    EnterVillage();
    Start("fade");
    RunFrames(5);
    EXPECT_TRUE(GameMain::Field()._fadeOnChange);
    ASSERT_TRUE(RunToEnd());
    Start("cut");
    RunFrames(5);
    EXPECT_FALSE(GameMain::Field()._fadeOnChange);
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(GameMain::Field()._fadeOnChange);
}

TEST_F(EventOnTheField, ALaterFadeLetsTheScriptGoOnAndAFadeOutIsFollowedByItsFadeIn) {
    LoadScripts("later|FadeInLater 20,30\n|SetWork $01$01\n|end\nboth|FadeOutAndIn 10,40\n|SetWork $01$02\n|end\n");
    EnterVillage();
    Start("later");
    RunFrames(2);
    EXPECT_EQ(Work(1), 1) << "the script went on at once";
    EXPECT_GT(ScreenManager::FadeDelay, 0);
    ASSERT_TRUE(RunToEnd());
    // The delayed fade can outlast its event, so it is run out here; otherwise it would still be
    // going when "both" starts.
    ASSERT_TRUE(RunUntil([] { return ScreenManager::IsFadeDone(); }));

    Start("both");
    int frames = 0;
    // Stepped one frame at a time to stop right when the event ends, while the fade-in is still
    // running. The limit of 200 keeps a stuck event from hanging the test, and the Work(1) check
    // then fails.
    while (Engine().IsEventRunning() && frames < 200) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(Work(1), 2);
    EXPECT_FALSE(ScreenManager::IsFadeDone()) << "the fade-in runs on after the line";
    ASSERT_TRUE(RunUntil([] { return ScreenManager::IsFadeDone(); }));
    EXPECT_FALSE(ScreenManager::IsFadedOut());
}

TEST_F(EventOnTheField, TransitionsCloseAndOpenTheScreenAndTheCapturedFieldFadesAway) {
    // Each script writes its own number to Work(1), so a value left by the script before cannot
    // pass for the new one.
    LoadScripts(
        "close|ShrinkTransitionNarrow 40,white\n|SetWork $01$01\n|end\n"
        "open|GrowTransitionWide 20,black\n|SetWork $01$02\n|end\n"
        "away|CaptureAndFade\n|SetWork $01$03\n|end\n"
        "wave|StartWaveCapture 12.5\n|end\nstill|StopWaveCapture\n|end\n");
    EnterVillage();
    Start("close");
    // Three frames in, the transition is still under way, so its kind can be read before the event
    // ends.
    RunFrames(3);
    EXPECT_EQ(ScreenManager::EffectKind, ScreenEffect::IrisClose);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Work(1), 1);
    EXPECT_TRUE(ScreenManager::IsTransitionDone());

    Start("open");
    RunFrames(3);
    EXPECT_EQ(ScreenManager::EffectKind, ScreenEffect::IrisOpen);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Work(1), 2);

    Start("away");
    ASSERT_TRUE(RunToEnd(200));
    EXPECT_EQ(Work(1), 3);
    EXPECT_TRUE(ScreenManager::IsFadedOut());
    EXPECT_EQ(Engine()._effectState, 0);

    Start("wave");
    ASSERT_TRUE(RunToEnd());
    EXPECT_FLOAT_EQ(Engine()._waveSwing, 12.5f);
    Start("still");
    ASSERT_TRUE(RunToEnd());
    // Stopping does not leave the swing at 12.5 or at 0: it goes to 50, and the capture flag is
    // cleared.
    EXPECT_FLOAT_EQ(Engine()._waveSwing, 50.0f);
    EXPECT_EQ(Engine()._waveCapture, 0);
}

TEST_F(EventOnTheField, TheMapsExitsTintsAndFirstFigureChangeByScript) {
    LoadScripts(
        "close|SetEdgeExit left,stop\n|SetEdgeExit up,STOP\n|end\n"
        "open|SetEdgeExit left,on\n|SetEdgeExit middle,stop\n|end\n"
        "tint|TintMap 10\n|TintMap 40,60,80,8\n|SetWork $01$01\n|end\n"
        "untint|UntintMap 8\n|SetWork $01$02\n|end\n"
        "first|FadeInFirstObject\n|end\n");
    EnterVillage();
    FieldManager& field = GameMain::Field();
    // A known start, so that the bits checked below come from the scripts alone.
    field._edgeBlockBits = 0;
    Start("close");
    ASSERT_TRUE(RunToEnd());
    // Left is bit 4 and up is bit 1, and "stop" is taken in either case. "on" then clears just its
    // own bit: 5 without 4 leaves 1.
    EXPECT_EQ(field._edgeBlockBits, 4 | 1);
    Start("open");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(field._edgeBlockBits, 1) << "a word that is no edge changes nothing";

    Start("tint");
    RunFrames(2);
    EXPECT_EQ(Work(1), 0) << "the line waits for the tint";
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Work(1), 1);
    EXPECT_TRUE(field.IsMapTintFadeDone());
    Start("untint");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Work(1), 2);
    EXPECT_EQ(Engine()._effectState, 0);

    CharacterSprite* first = GameMain::GetFieldObject(1);
    ASSERT_NE(first, nullptr);
    Start("first");
    RunFrames(2);
    // Two frames in, the figure must be less than half visible, which shows that it was faded in
    // and not simply left at full alpha.
    EXPECT_LT(first->GetAlpha(), 0.5f);
    ASSERT_TRUE(RunToEnd());
    EXPECT_FLOAT_EQ(first->GetAlpha(), 1.0f);
}

TEST_F(EventOnTheField, TheStripeWipeHoldsItsLineAndAGimmickLineWaitsForTheGimmick) {
    LoadScripts("wipe|StripeWipe\n|SetWork $01$01\n|end\ngimmick|StartGimmick 3\n|SetWork $01$02\n|end\n");
    EnterVillage();
    Start("wipe");
    int frames = 0;
    // Counts the frames up to and including the one in which the line after the wipe runs, which
    // is the 32 expected below.
    while (Work(1) != 1 && frames < 100) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 32);
    ASSERT_TRUE(RunToEnd());

    Start("gimmick");
    // The line has to let go within 100 frames; Work(1) moving from 1 to 2 shows that the script
    // went on past it.
    ASSERT_TRUE(RunToEnd(100));
    EXPECT_EQ(Work(1), 2);
}

}  // namespace
}  // namespace ember
