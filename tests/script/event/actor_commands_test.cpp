// Figures that an event creates, poses, orders, freezes, throws and fades; the party tests; the members' values; the
// member queue, the random guest and the record of whom the party has met.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "render/images/palette_image.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "script/event/event_test.h"

namespace ember {
namespace {

using test::EventOnTheField;
using test::EventTest;

// Figures that an event creates are appended to the field's list, so this is the newest one. The
// count is read on each call, so the result moves on as soon as another figure is added.
int LastObject() {
    return GameMain::Field().GetFieldObjectCount() - 1;
}

// The pointer is dereferenced without a check, so the index must belong to a figure on the field.
CharacterSprite& Object(int index) {
    return *GameMain::GetFieldObject(index);
}

// Each script creates at most one figure, and the checks after it look at the end of the list. An
// empty row field, or `playerx` for the column, takes the leader's tile, and a line with no facing
// leaves the figure facing down.
TEST_F(EventOnTheField, AnEventCreatesFiguresByGraphicPartyOrWorkValues) {
    LoadScripts(
        "name|AddObjectNamed corin,player,,left,visitor\n|end\n"
        "marker|AddObjectNamed markerpass,12,30\n|end\n"
        "member|AddObjectNamed party 0,playerx,5\n|end\n"
        "empty|AddObjectNamed party 5,1,2\n|end\n"
        "work|SetWorkValues 2,10,11,3\n|AddObject\n|end\n"
        "slot|SetWorkValues 0\n|AddMemberObject\n|end\n"
        "past|SetWorkValues 1\n|AddMemberObject\n|end\n");
    EnterVillage();
    const CharacterSprite& leader = Object(0);
    const int before = GameMain::Field().GetFieldObjectCount();

    Start("name");
    ASSERT_TRUE(RunToEnd());
    // The old count equals the new last index just when one figure was added, so this guards the
    // checks below against looking at a figure that was there before.
    ASSERT_EQ(LastObject(), before);
    EXPECT_EQ(Object(LastObject())._graphic, Engine().ResolveResourceName("corin"));
    EXPECT_EQ(Object(LastObject())._tileX, leader._tileX);
    EXPECT_EQ(Object(LastObject())._tileY, leader._tileY);
    EXPECT_EQ(Object(LastObject())._facing, Facing::kLeft);
    EXPECT_EQ(Object(LastObject())._label, "visitor");

    Start("marker");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Object(LastObject())._graphic, 254);
    EXPECT_TRUE(Object(LastObject()).IsPassThrough());
    EXPECT_EQ(Object(LastObject())._facing, Facing::kDown);

    Start("member");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Object(LastObject())._graphic, Engine().GraphicOfCharacter(0));
    EXPECT_EQ(Object(LastObject())._tileX, leader._tileX);
    EXPECT_EQ(Object(LastObject())._tileY, 5);

    const int count = GameMain::Field().GetFieldObjectCount();
    Start("empty");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(GameMain::Field().GetFieldObjectCount(), count) << "an empty slot creates nothing";

    Start("work");
    ASSERT_TRUE(RunToEnd());
    // The four work values are read as graphic, column, row and facing: 2, 10, 11 and 3, where 3
    // is right.
    EXPECT_EQ(Object(LastObject())._graphic, 2);
    EXPECT_EQ(Object(LastObject())._tileX, 10);
    EXPECT_EQ(Object(LastObject())._tileY, 11);
    EXPECT_EQ(Object(LastObject())._facing, Facing::kRight);

    // The member's figure is the one its record names, which a script may have changed.
    GameMain::Character(0).ResourceIndex = 60;
    // Work value 0 holds the party slot here. The figure lands on the leader's tile facing up, and
    // it takes graphic 60 from the record changed just above, which shows that the record is read
    // when the command runs.
    Start("slot");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Object(LastObject())._graphic, 60);
    EXPECT_EQ(std::pair(Object(LastObject())._tileX, Object(LastObject())._tileY),
              std::pair(leader._tileX, leader._tileY));
    EXPECT_EQ(Object(LastObject())._facing, Facing::kUp);
    Start("past");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Object(LastObject())._graphic, 10000) << "slot 1 is past a party of one";
}

TEST_F(EventOnTheField, ObjectNumbersFrom129NameTheFiguresThatEventsCreated) {
    LoadScripts("two|AddObjectNamed corin,12,30\n|AddObjectNamed corin,13,30\n|end\nhide|vanish $81\n|end\n");
    EnterVillage();
    // The count before the event is also the index that the first created figure will get, so 129
    // should resolve to `placed` and 130 to the one after it.
    const int placed = GameMain::Field().GetFieldObjectCount();
    EXPECT_EQ(Engine().ResolveObjectNumber(129), -1) << "no figure was created yet";
    Start("two");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Engine().ResolveObjectNumber(129), placed);
    EXPECT_EQ(Engine().ResolveObjectNumber(130), placed + 1);
    // The script's $81 is 129 in hexadecimal, the first created figure. Once it is hidden, 129 and
    // 130 both lead to the second one: the search moves on from a hidden figure, but the numbers
    // are not dealt out anew.
    Start("hide");
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(Object(placed)._suspended);
    EXPECT_FALSE(Object(0)._suspended) << "only a number that finds nobody falls on the leader";
    EXPECT_EQ(Engine().ResolveObjectNumber(129), placed + 1) << "a vanished figure is passed over";
    EXPECT_EQ(Engine().ResolveObjectNumber(130), placed + 1);
}

TEST_F(EventOnTheField, AFigureTakesPosesGraphicsQueuesAndIsFrozen) {
    // The scripts need the woman's index in their text, and that is known only once the village
    // has been entered. So an empty set is loaded first, the index is looked up, and the real
    // scripts are then built and the village entered again.
    LoadScripts("");
    EnterVillage();
    const int woman = Engine().FindObjectByGraphicName("woman");
    ASSERT_GT(woman, 0);
    const std::string n = std::to_string(woman);
    LoadScripts("looks|SetObjectPose " + n + ",5\n|SetObjectGraphic obj " + n + ",bram\n|SetObjectQueue obj " + n +
                ",top\n|end\n"
                "fix|SetAllObjectsQueue " +
                n + ",2\n|end\nloose|ClearObjectFlag\n|end\n" + "freeze|vanish obj " + n + "\n|end\nthaw|appear obj " +
                n + "\n|end\n" + "tile|SetLeaderTile 12,30,left\n|end\n");
    EnterVillage();
    // Taken after the second EnterVillage, so that it cannot be a reference left over from the
    // first visit.
    CharacterSprite& figure = Object(woman);

    Start("looks");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(figure._pose, 5);
    EXPECT_EQ(figure._graphic, Engine().ResolveResourceName("bram"));
    constexpr int kAboveTheMap = 3990;  // where the topmost queue draws a figure
    EXPECT_EQ(figure.GetRenderQueue(), kAboveTheMap);

    Start("fix");
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(figure._fixedQueue);
    EXPECT_EQ(figure.GetRenderQueue(), 2651);
    Start("loose");
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(figure._fixedQueue) << "without a number every figure is let go";

    Start("freeze");
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(figure._suspended) << "a vanished figure is neither drawn nor in the way";
    Start("thaw");
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(figure._suspended);

    Start("tile");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Object(0)._tileX, 12);
    EXPECT_EQ(Object(0)._tileY, 30);
    EXPECT_EQ(Object(0)._facing, Facing::kLeft);
}

TEST_F(EventOnTheField, AThrownFigureFliesItsArcAndLandsOnTheNearestTile) {
    LoadScripts("");
    EnterVillage();
    const int woman = Engine().FindObjectByGraphicName("woman");
    const std::string n = std::to_string(woman);
    // The fields after the figure's number are left empty, so the throw runs on the command's own
    // defaults. The second command carries out the path that the first one set up.
    LoadScripts("jump|MoveObjectPath obj " + n + ",,,,\n|MoveObjectsTogether obj " + n + "\n|end\n");
    EnterVillage();
    CharacterSprite& figure = Object(woman);
    const int startX = figure._pixelX;
    const int startY = figure._pixelY;
    const int tileX = figure._tileX;
    Start("jump");
    int frames = 0;
    // The cap ends the loop if the event never does, and the check against 40 below then fails
    // instead of the test hanging.
    while (Engine().IsEventRunning() && frames < 100) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_LT(frames, 40);
    EXPECT_EQ(figure._pixelX, startX + 48);
    EXPECT_EQ(figure._pixelY, startY);
    EXPECT_EQ(figure._tileX, tileX + 6) << "46 pixels and the half tile round to six tiles";
    EXPECT_FALSE(figure._airborne);
}

TEST_F(EventOnTheField, AFiguresPaletteBrightensFromItsOwnColoursDarkensAndComesBackFromTheTable) {
    LoadScripts("");
    EnterVillage();
    const int woman = Engine().FindObjectByGraphicName("woman");
    // No EnterVillage follows UseScripts here, so the index found above still names the figure on
    // the field. The script's SetVar line runs once the palette command is done, which lets the
    // test time the command by watching the variable.
    UseScripts("flash|ObjectPalette " + std::to_string(woman) + "\n|SetVar $<elder_answer>$1\n|end\n");
    CharacterSprite& figure = Object(woman);
    ASSERT_TRUE(figure._image);
    // Colours of her own, which the table does not hold: the flash starts from them.
    const engine::Color32 own0{7, 8, 9, 255};
    const engine::Color32 own1{100, 120, 250, 255};
    const std::array<engine::Color32, 2> own{own0, own1};
    figure._image->UpdatePalette(own);
    Start("flash");
    // Two frames make one brightening step of 5 in each channel: 100 and 120 become 105 and 125,
    // and 250 reaches 255. Fifteen frames more make sixteen steps, which add 80 and give 180 and
    // 200.
    RunFrames(2);
    Palette colours = figure._image->GetFigurePalette();
    EXPECT_EQ(colours[1], (engine::Color32{105, 125, 255, 255})) << "one brightening step, clamped at 255";
    EXPECT_EQ(colours[0], own0) << "the first colour is left alone";
    RunFrames(15);
    colours = figure._image->GetFigurePalette();
    EXPECT_EQ(colours[1], (engine::Color32{180, 200, 255, 255})) << "sixteen steps up";
    EXPECT_EQ(colours[0], own0);
    // Starts at the 2 + 15 frames already run, so the final number counts from the start of the
    // event.
    int frames = 17;
    while (Variable("elder_answer") != 1 && frames < 60) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 36) << "35 frames held, the line done on the 36th";
    colours = figure._image->GetFigurePalette();
    const Palette& table = PaletteTable::GetForGraphic(figure._graphic);
    // The loop includes entry 0, which the flash left alone. It too must hold the table's colour
    // now, so the whole palette is put back from the table and not from the colours set above.
    for (std::size_t entry = 0; entry < colours.size(); ++entry) {
        EXPECT_EQ(colours[entry], table[entry]) << entry;
    }
    EXPECT_EQ(Engine()._flashState, 0);
    ASSERT_TRUE(RunToEnd());
}

TEST_F(EventOnTheField, AFiguresZoomGrowsItEightfoldOverElevenFramesAndPutsItsSizeBack) {
    // Object number 0 is the map's first figure, list index 1.
    LoadScripts("zoom|SetWork $00$00\n|ObjectFlash\n|SetVar $<elder_answer>$1\n|end\n");
    EnterVillage();
    const CharacterSprite& figure = Object(1);
    Start("zoom");
    RunFrames(6);
    // The scale runs one step behind the frame count: the sixth frame has made five of ten steps,
    // so the figure stands at 1 + 3.5 = 4.5 times its size.
    EXPECT_FLOAT_EQ(figure.GetScale(), 1.0f + 7.0f * 5 / 10) << "the sixth frame, half way";
    EXPECT_TRUE(figure._holdFrame);
    EXPECT_EQ(figure.GetRenderQueue(), 7998);
    int frames = 6;
    while (Variable("elder_answer") != 1 && frames < 40) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 11);
    EXPECT_FLOAT_EQ(figure.GetScale(), 1.0f);
    EXPECT_FALSE(figure._holdFrame);
    EXPECT_FALSE(figure._airborne);
    EXPECT_EQ(Engine()._commandState, -1);
    ASSERT_TRUE(RunToEnd());

    // A zoom whose figure stops answering to its number ends there, leaving the next command a fresh start.
    GameMain::Progress()._progressValues[Engine().Tables().IndexOf("elder_answer")] = 0;
    Start("zoom");
    RunFrames(3);
    // The running command looks its figure up again through work value 0, which the script's first
    // line set to 0. Changing it after three frames takes the figure away in the middle of the
    // zoom.
    Engine().Tables().WorkValues()[0] = 0x7f;
    RunFrames(1);
    EXPECT_EQ(Variable("elder_answer"), 1);
    EXPECT_EQ(Engine()._commandState, -1);
    ASSERT_TRUE(RunToEnd());
}

TEST_F(EventOnTheField, AFigureFadesOverItsCountAndIsChosenByNumber) {
    LoadScripts("");
    EnterVillage();
    const int woman = Engine().FindObjectByGraphicName("woman");
    const std::string n = std::to_string(woman);
    // CheckObjectCount reads its number as hexadecimal even without a dollar sign, while
    // ObjectColour takes the same figure in decimal, so the index is written in both forms.
    std::string hex = fmt::format("{:x}", woman);
    LoadScripts("fade|ObjectColour " + n + ",out,5\n|end\n" + "pick|CheckObjectCount " + hex +
                "\n|ReportObjects\n|end\n" + "zero|CheckObjectCount 0\n|end\n");
    EnterVillage();
    CharacterSprite& figure = Object(woman);
    Start("fade");
    int calls = 0;
    while (Engine().IsEventRunning() && calls < 60) {
        RunFrames(1);
        ++calls;
    }
    EXPECT_FLOAT_EQ(figure.GetAlpha(), 0.0f);

    // With -1 put in beforehand, a choice of the leader would show as 0. This script must run
    // before "pick", which sets the selection to the woman.
    Engine()._selectedObject = -1;
    Start("zero");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Engine()._selectedObject, -1) << "the leader is never chosen";
    Start("pick");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Engine()._selectedObject, woman);
    EXPECT_TRUE(figure._suspended);
}

TEST_F(EventTest, PartyTestsPassOverTheNextLineWhenTheyFail) {
    // `holds` says whether the line after the test should run. That line sets work value 1, so the
    // value ends at 1 when the test holds and stays 0 when its line is passed over.
    struct Case {
        std::string_view line;
        std::vector<int> party;
        bool holds;
    };
    // The pairs of cases pin down the rules. ArrangeParty compares order, as {1, 0} holds where
    // {0, 1} does not. IfAmountNotOne fails for a party of one and holds for none or two.
    // SetCharacterValue compares here, and an operator it does not know, such as ~, counts as a
    // failed test.
    const Case cases[] = {
        {"ArrangeParty コリン,ブラム", {1, 0}, true},
        {"ArrangeParty コリン,ブラム", {0, 1}, false},
        {"ArrangeParty empty", {}, true},
        {"ArrangeParty wayfarers", {12}, true},
        {"ArrangeParty wayfarers", {0}, false},
        {"ArrangeParty obj4", {4}, true},
        {"SetPartyOrder wayfarers", {0, 12}, false},
        {"SetPartyOrder lamplighters", {0, 12}, true},
        {"SetPartyOrder ブラム", {0, 2}, true},
        {"SetPartyOrder wayfarers", {12}, false},
        {"SetPartyOrder empty", {0}, false},
        {"IfAmountNotOne", {0}, false},
        {"IfAmountNotOne", {}, true},
        {"IfAmountNotOne", {0, 1}, true},
        {"SetCharacterValue 0,hp,>,0", {0}, true},
        {"SetCharacterValue 0,hp,<,0", {0}, false},
        {"SetCharacterValue 0,hp,~,0", {0}, false},
        {"SetCharacterLevel hp,>=,1", {0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Nothing else in the loop empties the party or clears work value 1, so each case depends
        // on LoadScripts for a fresh start. Without it the case with an empty party would still
        // find the members of the cases before it.
        LoadScripts("test|" + std::string(c.line) + "\n|SetWork $01$01\n|end\n");
        for (const int member : c.party) {
            GameMain::Progress().AddMember(member);
        }
        Start("test");
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Work(1), c.holds ? 1 : 0);
    }
}

TEST_F(EventTest, MembersValuesAreReadChangedAndCompared) {
    LoadScripts(
        "change|AddCharacterValue 1,hp,-,100000\n|end\n"
        "divide|AddCharacterValue 1,maxhp,/,0\n|end\n"
        "set|AddCharacterValue 1,hp,=,7\n|CharacterMessage 1,hp\n|end\n"
        "best|ListCharacters\n|end\n");
    ProgressRecord& progress = GameMain::Progress();
    for (const int member : {0, 1, 2}) {
        progress.AddMember(member);
    }
    CharacterRecord& corin = GameMain::Character(1);
    Start("change");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(corin.GetValueByName("hp"), 0) << "a result below 0 is 0";
    Start("divide");
    ASSERT_TRUE(RunToEnd());
    // Division by 0 gives 0 here instead of stopping the program, as an integer division by zero
    // could.
    EXPECT_EQ(corin.GetValueByName("maxhp"), 0);
    Start("set");
    // The message waits for a key, so the event cannot be run to its end yet. The text is read
    // while it is showing, and Return then lets the event finish. The value shown is also left in
    // work value 0.
    ASSERT_TRUE(RunUntil([] { return !Engine().VisibleText().empty(); }));
    EXPECT_EQ(Engine().VisibleText(), "7");
    EXPECT_EQ(Work(0), 7);
    PressKey("Return");
    ASSERT_TRUE(RunToEnd());

    // Members 0, 1 and 2 joined in that order, so slot and character number agree: the 9 given to
    // character 2 makes slot 2 the expected answer.
    GameMain::Character(1).SetValueByName("charm", 3);
    GameMain::Character(2).SetValueByName("charm", 9);
    Start("best");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Work(0), 2) << "the slot of the most charming companion, never the leader's";
}

TEST_F(EventTest, PlaceObjectReadsItsNumbersInDecimalOrInHexadecimalAfterADollar) {
    struct Case {
        std::string_view parts;
        bool placed;  ///< Otherwise the line is malformed and nobody moves.
    };
    // The fields are object number, column, row and facing, and each may be in either notation:
    // $0c is 12 and $1e is 30. In the last case the first three fields are good and nobody moves,
    // so the whole line has to parse before any of it takes effect.
    const Case cases[] = {
        {"1,12,30,3", true},   {"$01,$0c,$1e,$03", true}, {"$1,12,$1E,3", true},
        {"1,12x,30,3", false}, {"$G1,12,30,3", false},    {"1,12,30,east", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts);
        LoadScripts("place|PlaceObject " + std::string(c.parts) + "\n|SetWork $01$01\n|end\n");
        FieldManager& field = GameMain::Field();
        // Figures are removed from the end until the leader alone is left. The two added below
        // then get list indices 1 and 2, which are object numbers 0 and 1.
        while (field.GetFieldObjectCount() > 1) {
            field.RemoveFieldObject(field.GetFieldObjectCount() - 1);
        }
        CharacterSprite& first = field.AddFieldObject(53, 5, 5);
        CharacterSprite& second = field.AddFieldObject(53, 6, 6);
        first.SetFacing(Facing::kDown);
        second.SetFacing(Facing::kDown);
        // Cleared for each case, since a 1 left by the case before would make the check that the
        // script goes on pass by itself.
        Engine().Tables().WorkValues()[1] = 0;
        Start("place");
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Work(1), 1) << "the script goes on";
        // Object number 1 is the map's second figure.
        EXPECT_EQ(std::pair(first._tileX, first._tileY), std::pair(5, 5));
        EXPECT_EQ(std::pair(second._tileX, second._tileY), c.placed ? std::pair(12, 30) : std::pair(6, 6));
        EXPECT_EQ(second._facing, c.placed ? Facing::kRight : Facing::kDown);
    }
}

TEST_F(EventTest, ACharactersValueAndAPartySlotAreReadInDecimalOrInHexadecimalAfterADollar) {
    struct Case {
        std::string_view number;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"12", 12},
        {"$1F", 31},
        {"$ff", 255},
        {"-5", -5},
        {"0", 0},
        {"$", std::nullopt},
        {"12x", std::nullopt},
        {"$G1", std::nullopt},
        {"one", std::nullopt},
    };
    // A start value unlike any number in the cases, so a line that was passed over can be told
    // from one that wrote 0: "12x" leaves 77, while "-5" is stored as 0.
    constexpr int kBefore = 77;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        LoadScripts("set|SetCharacterStatNamed 1," + std::string(c.number) + "\n|SetWork $01$01\n|end\n");
        GameMain::Character(1).ResourceIndex = kBefore;
        Start("set");
        ASSERT_TRUE(RunToEnd());
        // A figure keeps its range: below nothing is the first, and past the last figure is the last.
        EXPECT_EQ(GameMain::Character(1).ResourceIndex,
                  std::clamp(c.value.value_or(kBefore), 0, CharacterRecord::kLastFigure));
        EXPECT_EQ(Work(1), 1) << "a number that does not parse makes a malformed line, which is passed over";
    }

    // The slot and the work value of a party slot's read take the same forms.
    LoadScripts("slot|SetCharacterStat $2,$0A\n|SetCharacterStat 1,11\n|end\n");
    for (const int member : {0, 1, 2}) {
        GameMain::Progress().AddMember(member);
    }
    Start("slot");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Work(10), 2);
    EXPECT_EQ(Work(11), 1);
}

TEST_F(EventTest, TheMemberQueueFillsFromSlotsAndEmptiesInOrder) {
    // CheckMember queues the member whose slot is in work value 0, so slot 1 and then slot 0 give
    // 7 and 4. FirstFreeSlot moves the front of the queue into work value 0 and lets the next line
    // run when there was one.
    LoadScripts(
        "queue|SetWork $00$01\n|CheckMember\n|SetWork $00$00\n|CheckMember\n|end\n"
        "take|SetWork $01$00\n|FirstFreeSlot\n|SetWork $01$01\n|end\n"
        "clear|ClearMemberList\n|end\n");
    ProgressRecord& progress = GameMain::Progress();
    progress.ClearMemberQueue();
    for (const int member : {4, 7}) {
        progress.AddMember(member);
    }
    Start("queue");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(progress._memberQueue[0], 7);
    EXPECT_EQ(progress._memberQueue[1], 4);
    Start("take");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Work(0), 7);
    EXPECT_EQ(Work(1), 1);
    EXPECT_EQ(progress._memberQueue[0], 4);
    Start("clear");
    ASSERT_TRUE(RunToEnd());
    // A value that is no member's number here, so the check below can tell an untouched work value
    // from one that the empty queue overwrote.
    Engine().Tables().WorkValues()[0] = 99;
    Start("take");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Work(1), 0) << "an empty queue passes over the next line";
    EXPECT_EQ(Work(0), 99);
}

TEST_F(EventTest, TheRandomGuestIsNeverTheLastAndFlagsStayInTheirRange) {
    LoadScripts("guest|RandomEncounterValue\n|end\nflag|SetPosition 63\n|SetPosition 64\n|end\n");
    // The set is sorted, so its ends are the lowest and highest guest drawn. Both checks below
    // need the two extreme guests to turn up within the 80 draws, not just a range that is
    // respected.
    std::set<int> drawn;
    for (int i = 0; i < 80; ++i) {
        Start("guest");
        ASSERT_TRUE(RunToEnd());
        drawn.insert(Work(0));
        EXPECT_EQ(GameMain::Progress()._drawnCharacter, Work(0));
    }
    EXPECT_EQ(*drawn.begin(), kFirstGuest);
    EXPECT_EQ(*drawn.rbegin(), kLastGuest - 1);
    // Flag 63 is set, and the line with 64 must not keep the event from reaching its end.
    Start("flag");
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(GameMain::Progress()._learnedExtras[63]);
}

TEST_F(EventTest, AJoiningCharacterLeadsAnEmptyPartyAndIsRecordedAsMet) {
    LoadScripts(
        "join|JoinParty obj 0\n|JoinParty obj 1\n|end\n"
        "met|CopyNameToVariable $01\n|SetWork $01$01\n|end\n"
        "unmet|CopyNameToVariable 02\n|SetWork $01$02\n|end\n");
    // Made inactive first, so that the check after the event shows that joining switched the
    // character on.
    GameMain::Character(1).Active = false;
    for (const std::string_view seen : {"seen_wre", "seen_cor", "seen_bra"}) {
        GameMain::Progress()._progressValues[Engine().Tables().IndexOf(seen)] = 0;
    }
    const int bits = Engine().Tables().IndexOf("seen_bits");
    // The codes are spread over these variables four to each. Counting from 0, code 8 gives 8 / 4
    // = 2 with remainder 0, so variable 2 gets 1; code 13 gives 3 with remainder 1, so variable 3
    // gets 2.
    for (int i = 0; i < 8; ++i) {
        GameMain::Progress()._progressValues[bits + i] = 0;
    }
    Start("join");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("leader_0"), 12);
    EXPECT_EQ(Variable("leader_1"), 0);
    EXPECT_EQ(Variable("seen_cor"), 1);
    EXPECT_EQ(GameMain::Progress()._progressValues[bits + 2], 1) << "Corin's code is the ninth: bit 0 of the third";
    EXPECT_EQ(GameMain::Progress()._progressValues[bits + 3], 2) << "Wren's is the fourteenth: bit 1 of the fourth";
    EXPECT_TRUE(GameMain::Character(1).Active);
    Start("met");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Work(1), 1);
    Start("unmet");
    ASSERT_TRUE(RunToEnd());
    // The line passed over would have stored 2, so the 1 from the event before has to be still
    // there.
    EXPECT_EQ(Work(1), 1) << "Bram was not met: the line is passed over";
}

}  // namespace
}  // namespace ember
