// The engine's small operations that commands share: the party's state, choice rows, where figures stand, and a
// balloon that follows its speaker.

#include <gtest/gtest.h>

#include <set>

#include "core/util/game_util.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"
#include "field/field_manager.h"
#include "field/models/model_object.h"
#include "field/tilemap/map_object.h"
#include "field/tilemap/tile_map.h"
#include "input/input_manager.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/command_families.h"
#include "script/event/event_keywords.h"
#include "script/event/event_test.h"
#include "script/event/picture_slots.h"
#include "sound/audio_manager.h"
#include "sound/sound_player_pool.h"
#include "storage/text_line_tables.h"
#include "support/allocation_counter.h"
#include "text/windows/message_window.h"

namespace ember {
namespace {

using test::EventOnTheField;
using test::EventTest;

TEST_F(EventTest, APartyIsRestoredWhenNoMemberHasLostAnyOfAGauge) {
    LoadScripts("check|IfPartyRestored\n|SetVar $<met_elder>$1\n|end\n");
    // Runs the script test and reports whether the line after it was reached. The variable is
    // cleared first, as an earlier success would otherwise count again. EXPECT_TRUE is used
    // because GoogleTest's ASSERT macros cannot stand in a function that returns a value.
    const auto restored = [this] {
        GameMain::Progress()._progressValues[Engine().Tables().IndexOf("met_elder")] = 0;
        Start("check");
        EXPECT_TRUE(RunToEnd());
        return Variable("met_elder") == 1;
    };
    EXPECT_TRUE(EventScriptEngine::GetPartyMemberNumbers().empty());
    EXPECT_TRUE(restored()) << "with nobody in the party";

    GameMain::Progress().AddMember(2);
    GameMain::Progress().AddMember(5);
    EXPECT_EQ(EventScriptEngine::GetPartyMemberNumbers(), (std::vector<int>{2, 5}));
    CharacterRecord& second = GameMain::Character(5);
    // Pointers to members let one loop body try each gauge together with its own maximum.
    struct Case {
        int CharacterRecord::*current;
        int CharacterRecord::*max;
    };
    for (const Case c : {Case{&CharacterRecord::Gauge2Current, &CharacterRecord::Gauge2Max},
                         Case{&CharacterRecord::Gauge3Current, &CharacterRecord::Gauge3Max},
                         Case{&CharacterRecord::Gauge4Current, &CharacterRecord::Gauge4Max}}) {
        // One point lost, 39 of 40, is enough to fail. Each round leaves its gauge full, so the
        // failure in the next round comes from the gauge under test alone.
        second.*c.max = 40;
        second.*c.current = 39;
        EXPECT_FALSE(EventScriptEngine::IsPartyRestored());
        EXPECT_FALSE(restored());
        second.*c.current = 40;
        EXPECT_TRUE(restored());
    }
    // Empty against a maximum of 50, so the party would fail the test if this gauge were looked
    // at.
    second.Gauge1Current = 0;
    second.Gauge1Max = 50;
    EXPECT_TRUE(restored()) << "the first gauge is not one that rest restores";
}

TEST_F(EventTest, AMemberFromTheRegisterJoinsAtTheEndAndTheLastLeavesOnlyTheCount) {
    LoadScripts("");
    ProgressRecord& progress = GameMain::Progress();
    progress.AddMember(2);
    // Work value 0 is the register that AppendMemberFromRegister takes the new member's number
    // from.
    Engine().Tables().WorkValues()[0] = 5;
    Engine().AppendMemberFromRegister();
    EXPECT_EQ(progress._memberCount, 2);
    EXPECT_EQ(progress._members[1], 5);
    EXPECT_EQ(progress._formationSlots[1], 5);
    // Each character has a progress variable at 48 plus its number, 53 for character 5. It reads
    // 10 while the character is with the party and goes back to 0 on leaving, so it has to change
    // together with the member count.
    EXPECT_EQ(GameMain::GetProgressValue(48 + 5), 10) << "its member variable says it is with the party";
    Engine().RemoveLastMember();
    EXPECT_EQ(progress._memberCount, 1);
    EXPECT_EQ(progress._members[1], 5) << "the slot keeps the id";
    EXPECT_EQ(GameMain::GetProgressValue(48 + 5), 0);
    Engine().RemoveLastMember();
    EXPECT_EQ(progress._memberCount, 1) << "the last member never leaves so";
    Engine().Tables().WorkValues()[0] = 7;
    // One member and seven joins would make eight, so the count shows that joining stops at the
    // party's size instead of writing past the slots.
    for (int joined = 1; joined < 8; ++joined) {
        Engine().AppendMemberFromRegister();
    }
    EXPECT_EQ(progress._memberCount, ProgressRecord::kPartySize);
}

TEST_F(EventTest, TheBagAloneIsLookedInAndAnItemGoesStraightIntoItUpToNinetyNine) {
    LoadScripts("");
    constexpr int kItem = 200;
    ProgressRecord& progress = GameMain::Progress();
    progress.AddMember(0);
    // The item is worn by a member and is not in the bag, so a search that also covered equipment
    // would find it and fail the first check.
    GameMain::Character(0).Equip(0) = kItem;
    EventScriptEngine& engine = Engine();
    // Runs one operation with both counters cleared and returns how many script lines it asks to
    // pass over: 0 goes on with the next line, while 1 and 2 select a later one. The jump count
    // stays in the engine for the caller to check.
    const auto offsetAfter = [&](void (EventScriptEngine::*operation)()) {
        engine._lineOffset = 0;
        engine._linkJumps = 0;
        (engine.*operation)();
        return engine._lineOffset;
    };
    engine._arguments[0] = "$c8";
    EXPECT_EQ(offsetAfter(&EventScriptEngine::IfBagHasItem), 1) << "worn, not carried";
    EXPECT_EQ(engine._linkJumps, 1);

    // IfBagHasItem takes the item number itself, $c8 being 200, but this operation takes the
    // number of a work value. So $03 means the item held in work value 3, which has to be filled
    // before the call.
    engine._arguments[0] = "$03";
    engine.Tables().WorkValues()[3] = kItem;
    EXPECT_EQ(offsetAfter(&EventScriptEngine::GiveItemFromRegisterInPlace), 0);
    EXPECT_EQ(engine._linkJumps, 0) << "a link after it is called";
    ASSERT_EQ(progress._bagItems[0], kItem);
    // From 98 one more fits and makes 99. The next attempt is refused with the answer 2 and leaves
    // the count alone, which sets a full stack apart from a full bag, whose answer is 1.
    progress._bagCounts[0] = 98;
    EXPECT_EQ(offsetAfter(&EventScriptEngine::GiveItemFromRegisterInPlace), 0) << "past the bag's own limit of 9";
    EXPECT_EQ(progress._bagCounts[0], 99);
    EXPECT_EQ(offsetAfter(&EventScriptEngine::GiveItemFromRegisterInPlace), 2);
    EXPECT_EQ(progress._bagCounts[0], 99);

    engine._arguments[0] = "$c8";
    EXPECT_EQ(offsetAfter(&EventScriptEngine::IfBagHasItem), 0);
    // Fills each slot with one of some other item, numbered from 1 up. Item 200 then finds neither
    // a stack of its own nor a free slot, as long as the bag has fewer than 200 slots.
    for (int slot = 0; slot < ProgressRecord::kBagSize; ++slot) {
        progress._bagItems[slot] = slot + 1;
        progress._bagCounts[slot] = 1;
    }
    engine._arguments[0] = "$03";
    EXPECT_EQ(offsetAfter(&EventScriptEngine::GiveItemFromRegisterInPlace), 1) << "a full bag";
}

TEST_F(EventTest, TheConditionIndexIsTheLastConditionThatHoldsOrNine) {
    LoadScripts("");
    EXPECT_EQ(Engine().GetConditionIndex(), EventScriptEngine::kNoCondition);
    // Conditions 1 and 4 hold, counted from 0, and entry 6 has a value that does not count as
    // holding. The answer 5 is entry 4 counted from 1, so the last one that holds wins and the
    // first is ignored.
    Engine().SetVariable(EventSyntax::kConditionVariables[1], EventSyntax::kConditionHolds);
    Engine().SetVariable(EventSyntax::kConditionVariables[4], EventSyntax::kConditionHolds);
    Engine().SetVariable(EventSyntax::kConditionVariables[6], 11);
    EXPECT_EQ(Engine().GetConditionIndex(), 5);
}

TEST_F(EventTest, ARandomWorkValueIsADrawFromZeroToOneScaledBy255AndCut) {
    LoadScripts("");
    // A fixed seed makes the draws the same on each run. The test needs that, because it expects
    // 4000 draws to hit each of 255 values, about 16 draws apiece.
    GameUtil::Seed(7);
    Engine()._arguments[0] = "$07";
    std::set<int> seen;
    for (int draw = 0; draw < 4000; ++draw) {
        // The argument $07 names the work value that receives the result. A draw of 0.5 would give
        // 127.5, stored as 127.
        RunItemCommand(Engine(), 13);
        seen.insert(Work(7));
    }
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 254) << "255 needs a draw of exactly 1";
    EXPECT_EQ(seen.size(), 255U);
}

TEST_F(EventTest, TheMeetingsCountedInTheirRangePassOverTheNextLineOnceTheyReachTheirRequirement) {
    LoadScripts("");
    struct Requirement {
        int index;
        int count;
    };
    // Indices 7 and 32 have no requirement of their own and answer 99, which the meetings counted
    // here are not meant to reach.
    for (const Requirement r : {Requirement{7, 99}, {8, 22}, {10, 25}, {19, 24}, {31, 22}, {32, 99}}) {
        EXPECT_EQ(EventScriptEngine::RequiredFlagCount(r.index), r.count) << r.index;
    }
    const int first = Engine().Tables().IndexOf("seen_wre");
    const int end = Engine().Tables().IndexOf("seen_bits");
    ASSERT_GE(end - first, 2);
    ASSERT_EQ(EventScriptEngine::RequiredFlagCount(0x08), 22);
    // The argument is read as a hexadecimal index up to the comma, and what follows it has no
    // effect. The line offset is cleared first, so a 1 afterwards means that this call passed over
    // a line.
    const auto skips = [this] {
        Engine()._arguments[0] = "08,ignored";
        Engine()._lineOffset = 0;
        Engine().IfFlagCountInRange();
        return Engine()._lineOffset == 1;
    };
    EXPECT_FALSE(skips());
    for (int index = first; index < end; ++index) {
        GameMain::SetProgressValue(index, 1);
    }
    // With each variable in the range set, the count is the length of the range. The expectation
    // is worked out from it, so the check also holds for a table with fewer than 22 entries, where
    // the requirement cannot be met.
    EXPECT_EQ(skips(), end - first >= 22);
    Engine()._arguments[0] = "FF";
    Engine()._lineOffset = 0;
    Engine().IfFlagCountInRange();
    EXPECT_EQ(Engine()._lineOffset, 0) << "an index of no requirement asks for more than there are";
}

TEST_F(EventOnTheField, AReplacedFigureKeepsItsPlaceAndNamesAndSoundsAreLookedUp) {
    LoadScripts("");
    EnterVillage();
    FieldManager& field = GameMain::Field();
    CharacterSprite& old = field.AddFieldObject(53, 30, 26);
    old.SetFacing(Facing::kLeft);
    old._label = "keeper";
    // Set to values that the replacement must not take over: the new figure has to be active and
    // must not pass the attribute check, while place, facing and label do carry over.
    old._active = false;
    old._attributeByte = 0x40;
    const int index = field.GetFieldObjectCount() - 1;
    EXPECT_TRUE(EventScriptEngine::HasObjectAttributeClass4(index));
    EXPECT_FALSE(EventScriptEngine::HasObjectAttributeClass4(index + 1));
    Engine().ReplaceObjectSprite(index, 60);
    // Fetched again by its index, because `old` refers to the sprite that has just been replaced.
    const CharacterSprite& figure = *field.GetFieldObject(index);
    EXPECT_EQ(figure._graphic, 60);
    EXPECT_EQ(std::pair(figure._tileX, figure._tileY), std::pair(30, 26));
    EXPECT_EQ(figure._facing, Facing::kLeft);
    EXPECT_EQ(figure._label, "keeper");
    EXPECT_TRUE(figure._active);
    EXPECT_FALSE(EventScriptEngine::HasObjectAttributeClass4(index)) << "the new figure has attributes of its own";

    // The language picks the column of the name table, 1 or 0. kPairCount is the first index past
    // the table and gives a question mark instead of a read beyond its end.
    GameMain::SetLanguage(1);
    EXPECT_EQ(Engine().GetCharacterName(0), Engine().Tables().CharacterNames()[0][1]);
    GameMain::SetLanguage(0);
    EXPECT_EQ(Engine().GetCharacterName(0), Engine().Tables().CharacterNames()[0][0]);
    EXPECT_EQ(Engine().GetCharacterName(TextLineTables::kPairCount), "?");
    GameMain::SetLanguage(1);

    EXPECT_FALSE(Engine().AreObjectScriptsIdle()) << "a runner bound to no script is not idle, but stopped";
    Engine().PlaySoundNamed("system_010");
    // The script gives the bare name, and the pool holds the sound under its full path, so finding
    // it here shows that the folder and the extension were added on the way.
    EXPECT_NE(AudioManager::SePool()->Find("sound/effects/system_010.sab"), nullptr);
}

TEST_F(EventOnTheField, AFigureVanishesByItsObjectNumberAndTheMapsPiecesAreFoundByTheirExactName) {
    LoadScripts("");
    EnterVillage();
    // Object number 0 is the first of the map's figures; 127 names nobody in the village and falls on the leader.
    Engine().SetObjectFrozen(0, true);
    EXPECT_EQ(EventScriptEngine::GetObjectFrozen(1), 1);
    EXPECT_EQ(EventScriptEngine::GetObjectFrozen(0), 0);
    Engine().SetObjectFrozen(0x7f, true);
    EXPECT_EQ(EventScriptEngine::GetObjectFrozen(0), 1);
    Engine().SetObjectFrozen(0x7f, false);
    Engine().SetObjectFrozen(0, false);
    EXPECT_EQ(EventScriptEngine::GetObjectFrozen(0), 0);
    EXPECT_EQ(EventScriptEngine::GetObjectFrozen(1), 0);
    // The count is the first index past the list, and asking about it gives 0 instead of reading
    // beyond the end.
    EXPECT_EQ(EventScriptEngine::GetObjectFrozen(GameMain::Field().GetFieldObjectCount()), 0);

    TileMap& map = GameMain::GetTileMap();
    const std::string piece = "lantern";
    map.mapObjects.push_back(std::make_shared<MapObject>(MapObject{.name = piece}));
    EXPECT_TRUE(EventScriptEngine::HasMapPieceNamed(piece));
    EXPECT_FALSE(EventScriptEngine::HasMapPieceNamed("Lantern")) << "the case counts";
    // Each model the map has must be found by its own name. On a map without models the loop
    // checks nothing, and the test still passes.
    for (const auto& model : map.models) {
        EXPECT_TRUE(EventScriptEngine::HasMapModelNamed(model->GetName()));
    }
    EXPECT_FALSE(EventScriptEngine::HasMapModelNamed(piece + "_"));
}

TEST_F(EventOnTheField, AFigureThatAnEventAddedOwnsTheEventThatItsTouchStarts) {
    LoadScripts("touched|SetVar $<met_elder>$1\n|end\n");
    EnterVillage();
    FieldManager& field = GameMain::Field();
    const CharacterSprite& leader = field.GetLeader();
    // One tile below the leader, appended to the list. The index is taken right after, while the
    // new figure is still the last one.
    Engine().CreateFieldObject(53, 0, leader._tileX, leader._tileY + 1, "visitor", false);
    const int index = field.GetFieldObjectCount() - 1;
    CharacterSprite& figure = *field.GetFieldObject(index);
    // Touching a figure starts the script named here. TriggerObject is called directly, so the
    // test does not have to walk the leader into the figure.
    figure._scriptName = "touched";
    ASSERT_TRUE(field.TriggerObject(figure, false));
    EXPECT_EQ(Engine()._ownerObject, index) << "the event belongs to the figure touched, not the one after it";
    ASSERT_TRUE(RunToEnd());
}

TEST_F(EventTest, ChoiceRowsOfTheWideStyleAreTwoHundredPixelsAndOthersHaveNoWidth) {
    LoadScripts("");
    // Two rows from the point 30, 100 in style 3. Each row is 30 high and the next starts 35
    // lower, so the second is at 135. Each rectangle holds x, y, width and height.
    Engine().AddChoiceTouchRows(2, 30, 100, 3);
    ASSERT_EQ(Engine()._touchRects.size(), 2U);
    EXPECT_EQ(Engine()._touchRects[0], (std::array<int, 4>{30, 100, 200, 30}));
    EXPECT_EQ(Engine()._touchRects[1], (std::array<int, 4>{30, 135, 200, 30}));
    EXPECT_EQ(InputManager::GetButtonRect(Engine()._choiceButtonNames[1]).width, 200.0f);
    EXPECT_EQ(Engine().GetChoiceButtonPosition(1), (std::pair(30.0f, 135.0f)));
    EXPECT_EQ(Engine().GetChoiceButtonPosition(2), (std::pair(0.0f, 0.0f))) << "a row with no touch area";
    // Must come before rows of another style are added, so that they start at index 0 again. A row
    // that was removed answers with 0, 0, just like one that never existed.
    Engine().RemoveChoiceButtons();
    EXPECT_EQ(Engine().GetChoiceButtonPosition(0), (std::pair(0.0f, 0.0f)));
    Engine().AddChoiceTouchRows(1, 30, 100, 2);
    EXPECT_EQ(Engine()._touchRects.at(0)[2], 0);
    Engine().RemoveChoiceButtons();
}

// Adds nothing to its base class; it gives the tests below a suite name of their own.
class EventFollowing : public EventOnTheField {};

TEST_F(EventFollowing, AFigureStandsWhereTheScreenShowsItAndNoFigureStandsAtZero) {
    LoadScripts("");
    EnterVillage();
    const CharacterSprite& leader = GameMain::Field().GetLeader();
    EXPECT_EQ(Engine().GetObjectScreenX(0), GameMain::GetSpriteScreenX(leader));
    EXPECT_EQ(Engine().GetObjectScreenY(0), GameMain::GetSpriteScreenY(leader));
    const int past = GameMain::Field().GetFieldObjectCount();
    // An index just past the list and one below it are both answered with 0, so a caller need not
    // check the number before asking for a position.
    EXPECT_EQ(Engine().GetObjectScreenX(past), 0);
    EXPECT_EQ(Engine().GetObjectScreenY(past), 0);
    EXPECT_EQ(Engine().GetObjectScreenX(-1), 0);
}

TEST_F(EventFollowing, ABalloonThatFollowsItsSpeakerMovesWithItAndOneThatDoesNotStays) {
    // The two rounds differ in the RefreshWindow line alone, so a difference in how the balloon
    // moves comes from that line. The second round also shows that a balloon does not follow
    // unless it is told to.
    for (const bool follow : {true, false}) {
        // Below her, where the balloon has room to move up with her.
        LoadScripts(std::string("walk|Speaker woman,down\n") + (follow ? "|RefreshWindow\n" : "") +
                    "||歩こう。|Let us walk.\n"
                    "|move woman,up,2\n"
                    "|wait 40\n"
                    "|show\n"
                    "|ClearWindow\n"
                    "|end\n");
        EnterVillage();
        Start("walk");
        // A busyCode other than 0 means that the window is open. The start positions are read
        // after that and two frames more, since before then there is no balloon to measure from.
        ASSERT_TRUE(RunUntil([] { return Engine().Window(Engine()._activeWindow).busyCode != 0; }));
        RunFrames(2);
        const int woman = Engine().FindObjectByGraphicName("woman");
        ASSERT_GT(woman, 0);
        const int startY = Engine().Window(Engine()._activeWindow).windowY;
        const int womanStart = Engine().GetObjectScreenY(woman);
        RunFrames(40);
        // Screen y grows downwards, so walking up makes this negative. The balloon that follows
        // must move by the same number of pixels.
        const int moved = Engine().GetObjectScreenY(woman) - womanStart;
        ASSERT_LT(moved, 0) << "she walked up";
        const int windowMoved = Engine().Window(Engine()._activeWindow).windowY - startY;
        EXPECT_EQ(windowMoved, follow ? moved : 0) << (follow ? "following" : "standing");
        ASSERT_TRUE(RunUntil([] { return Engine().GetInputState() == EventScriptEngine::InputState::Confirming; }));
        PressKey("Return");
        ASSERT_TRUE(RunToEnd());
    }
}

TEST_F(EventFollowing, AnAutomaticTailPutsTheBalloonAboveOrBelowItsSpeakerAndNeverOverIt) {
    struct Case {
        int speakerY;
        int facing;
        int windowY;
        int tailMode;
    };
    // A window of 4 rows is 195 high; above a speaker it stands 60 clear of the point, below it on the point.
    for (const Case c :
         {Case{300, 2, 300, 2}, Case{200, 2, 0, 1}, Case{150, 2, 150, 2}, Case{500, 0, 245, 1}, Case{400, 1, 145, 1}}) {
        SCOPED_TRACE(c.speakerY);
        LoadScripts("");
        EnterVillage();
        const int woman = Engine().FindObjectByGraphicName("woman");
        ASSERT_GT(woman, 0);
        CharacterSprite& speaker = *GameMain::GetFieldObject(woman);
        // Shifts the drawing and not the tile, by the distance still needed, so the speaker
        // appears at exactly the row that the case asks for.
        speaker._drawOffsetY += c.speakerY - Engine().GetObjectScreenY(woman);
        ASSERT_EQ(Engine().GetObjectScreenY(woman), c.speakerY);
        speaker._facing = c.facing;
        // Mode 5 asks for an automatic tail. The layout writes the side it chose, 1 for above or 2
        // for below, into the same element, so the request has to be set again for each case.
        Engine()._windowPlacement = {5, 0};
        Engine().LayoutMessageWindow(0, woman, 510, 4);
        EXPECT_EQ(Engine().Window(0).windowY, c.windowY);
        EXPECT_EQ(Engine()._windowPlacement[0], c.tailMode);
    }
}

TEST_F(EventFollowing, TwoSpeakersBalloonsNeverOverlapAndTheirLinesKeepWithinTheirWidthInBothLanguages) {
    LoadScripts(
        "two|Speaker woman\n"
        "||東の道は日が暮れると危ないから、灯りのそばを離れずに歩いてね。|The east road is not safe after dark, so "
        "keep close to the lamps all the way to the river.\n"
        "|Speaker oldman\n"
        "||わしも若い頃はあの道をよく歩いたものじゃ、気をつけてな。|I walked that road often when I was young, and "
        "I never once came home without a story.\n"
        "|show\n|ClearWindow\n|end\n");
    EnterVillage();
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        GameMain::SetLanguage(language);
        Start("two");
        ASSERT_TRUE(RunUntil([] { return Engine().GetInputState() == EventScriptEngine::InputState::Confirming; }));
        Screenshot(language == 1 ? "two_speakers_en" : "two_speakers_ja");
        // A balloon that the other would cover is closed; two that show never overlap.
        const MessageWindow& first = Engine().Window(0);
        const MessageWindow& second = Engine().Window(1);
        const MessageWindow& speaking = Engine().Window(Engine()._activeWindow);
        // Whichever balloon was closed, the one now speaking must be open. Without this check a
        // run with both closed would pass the overlap test unseen.
        ASSERT_NE(speaking.busyCode, 0);
        if (first.busyCode != 0 && second.busyCode != 0) {
            // Two rectangles are apart when one ends before the other begins, across or down.
            // Edges that just touch count as apart.
            const bool apart = first.windowX + first.windowWidth <= second.windowX ||
                               second.windowX + second.windowWidth <= first.windowX ||
                               first.windowY + first.windowHeight <= second.windowY ||
                               second.windowY + second.windowHeight <= first.windowY;
            EXPECT_TRUE(apart) << first.windowX << "," << first.windowY << " and " << second.windowX << ","
                               << second.windowY;
        }
        for (const MessageWindow* window : {&first, &second}) {
            if (window->busyCode == 0) {
                continue;
            }
            int lines = 0;
            for (const MessageWindow::Line& line : window->lines) {
                if (!line.text.empty()) {
                    ++lines;
                    // English lines are set by the font's advances, as they are drawn.
                    const float width = language == 1 ? ScreenManager::MeasureTextFitted(line.text)
                                                      : static_cast<float>(ScreenManager::MeasureText(line.text));
                    EXPECT_LE(width, static_cast<float>(window->wrapWidth)) << line.text;
                }
            }
            // A text that fitted on one line would meet the width limit without any wrapping, so
            // at least two filled lines are required.
            EXPECT_GE(lines, 2) << "the long line wrapped";
        }
        PressKey("Return");
        ASSERT_TRUE(RunToEnd());
    }
    GameMain::SetLanguage(1);
}

TEST(PictureSlotsFade, ThePlainFadesRunFromOrToBlackWhiteOrAColourInTheQueueThatTheFadeHas) {
    using Mode = PictureSlots::FadeMode;
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; kDuration is
        // constexpr and can be used in them without a capture.
        void (*start)();
        Mode mode;
        engine::Color32 from;
        engine::Color32 to;
    };
    constexpr int kDuration = 12;
    // The packed colour holds red in its low byte and alpha in its high one.
    const Case cases[] = {
        {"out to black", [] { PictureSlots::FadeOutToBlack(kDuration); }, Mode::Hold, {0, 0, 0, 0}, {0, 0, 0, 255}},
        {"in from black",
         [] { PictureSlots::FadeInFromBlack(kDuration); },
         Mode::ThenClear,
         {0, 0, 0, 255},
         {0, 0, 0, 0}},
        {"out to white",
         [] { PictureSlots::FadeOutToWhite(kDuration); },
         Mode::Hold,
         {255, 255, 255, 0},
         {255, 255, 255, 255}},
        {"in from white",
         [] { PictureSlots::FadeInFromWhite(kDuration); },
         Mode::ThenClear,
         {255, 255, 255, 255},
         {255, 255, 255, 0}},
        {"out to a colour",
         [] { PictureSlots::FadeOutToColor(0x80102030, kDuration); },
         Mode::Hold,
         {0x30, 0x20, 0x10, 0},
         {0x30, 0x20, 0x10, 0x80}},
        {"in from a colour",
         [] { PictureSlots::FadeInFromColor(0x80102030, kDuration); },
         Mode::ThenClear,
         {0x30, 0x20, 0x10, 0x80},
         {0x30, 0x20, 0x10, 0}},
    };
    constexpr int kScriptQueue = 4100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves behind a fade with another length and a queue chosen by the script. The plain
        // fade that follows must replace the colours, mode and length but keep that queue.
        PictureSlots::FadeOutToColorAt(0xFF000000, 40, kScriptQueue);
        c.start();
        const PictureSlots::Fade& fade = PictureSlots::CurrentFade();
        EXPECT_EQ(fade.mode, c.mode);
        EXPECT_EQ(fade.from, c.from);
        EXPECT_EQ(fade.to, c.to);
        EXPECT_EQ(fade.duration, kDuration);
        EXPECT_EQ(fade.queue, kScriptQueue);
    }
    // The fade belongs to PictureSlots and not to a test object, so it is reset here. This also
    // shows that a reset, unlike a new plain fade, brings back the default queue.
    PictureSlots::ResetFade();
    EXPECT_EQ(PictureSlots::CurrentFade().queue, PictureSlots::kDefaultFadeQueue);
}

TEST_F(EventFollowing, ANewEngineStartsWithNoPictures) {
    LoadScripts("");
    EnterVillage();
    // The slots are reached through PictureSlots and not through an engine, so a picture would
    // outlast the engine that loaded it unless the start of a new one cleared them.
    PictureSlots::Load(3, "lantern", 0, 0, 0, 1.0f);
    ASSERT_TRUE(PictureSlots::IsLoaded(3));
    UseScripts("");
    EXPECT_FALSE(PictureSlots::IsLoaded(3));
}

TEST_F(EventFollowing, AFrameWithNoScriptRunningAllocatesNothing) {
    LoadScripts("talk||やあ。|Hello.\n|show\n|ClearWindow\n|end\n");
    EnterVillage();
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(EventScriptEngine::ScriptMode, EventScriptEngine::Mode::Active) << "the idle engine steps its end";
    // Once before counting, so that the frame's strings hold their words; then frames with a key and a finger down.
    Engine().Update();
    engine::InjectedInput::SetKey("Down", true);
    engine::InjectedInput::BeginTouch(480, 60);
    // Two frames with the key and the touch held take in whatever is allocated when they first go
    // down, so the count below covers the steady state.
    RunFrames(2);
    const int before = test::AllocationCount();
    for (int frame = 0; frame < 60; ++frame) {
        // Update is called directly instead of through RunFrames, so the count covers the engine's
        // own work and not that of the rest of a frame.
        Engine().Update();
    }
    EXPECT_EQ(test::AllocationCount(), before);
    // The injected key and touch are not owned by the fixture, so they are released here instead
    // of staying down for whatever runs next.
    engine::InjectedInput::EndTouch(480, 60);
    engine::InjectedInput::SetKey("Down", false);
    EXPECT_FALSE(Engine().IsEventRunning());
}

}  // namespace
}  // namespace ember
