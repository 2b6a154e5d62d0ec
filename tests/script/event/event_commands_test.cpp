// The command families on the real game: party, money, items, maps, the screen, and message layout.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/util/utf8.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "engine/platform/files.h"
#include "engine/platform/folders.h"
#include "field/field_manager.h"
#include "field/objects/field_object_script_runner.h"
#include "field/tilemap/tile_map.h"
#include "render/display/display_model.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_test.h"
#include "script/event/picture_slots.h"
#include "text/panels/text_overlay.h"
#include "text/windows/message_window.h"

namespace ember {
namespace {

using test::EmptyBag;
using test::EventTest;

// Runs event script commands against the live game and checks what they leave behind in the party,
// the bag, variables, the field, pictures and message windows. A test typically loads script text,
// starts a label, steps frames until the script ends or a condition holds, and then reads the
// state. That state is global and carries over from one started label to the next, so several
// tests depend on the order in which their labels run. The accessor below returns a reference to
// the live progress record, so tests use it both to set up a case and to read the result. Tests on
// the field must first enter a map, and tests that start a battle must end it themselves.
ProgressRecord& Progress() {
    return GameMain::Progress();
}

// Character 1 takes slot 0. The numbers 42 and -1 add nobody, and neither do the work values $2A
// (42) and $FF (255). The bare JoinParty then appends character 0, which gives two members in the
// order 1, 0.
TEST_F(EventTest, ANumberOrANameThatIsNobodyJoinsNobodyAndAnEmptyNameIsTheFirstCharacter) {
    LoadScripts(
        "main|JoinParty obj 1\n|JoinParty obj 42\n|JoinParty obj -1\n|SetWork $00$2A\n|JoinPartyByWork\n"
        "|SetWork $00$FF\n|JoinPartyByWork\n|JoinParty\n|end\n");
    Start("main");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Progress()._memberCount, 2);
    EXPECT_EQ((std::array{Progress()._members[0], Progress()._members[1]}), (std::array{1, 0}));
}

TEST_F(EventTest, MembersJoinAndLeaveAndASeventhIsRefused) {
    // Eight joins are tried: the second `obj 1` is a duplicate and adds nobody, so characters 0 to
    // 5 fill the six places and character 6 finds none left.
    LoadScripts(
        "main|JoinParty obj 0\n|JoinParty obj 1\n|JoinParty obj 1\n|JoinParty obj 2\n|JoinParty obj 3\n"
        "|JoinParty obj 4\n|JoinParty obj 5\n|JoinParty obj 6\n|end\n"
        "leave|LeaveParty 3\n|LeaveParty obj 1\n|end\n"
        "empty|LeaveParty 5\n|end\n");
    Start("main");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Progress()._memberCount, 6);
    EXPECT_EQ(Progress()._members[5], 5) << "the seventh is refused, and a member joins only once";
    EXPECT_EQ(Variable("met_elder"), 0);
    // The index is 48 plus the character's number, so 49 belongs to character 1. The `leave`
    // script removes that character by `obj 1`, which must bring the same entry back to 0.
    EXPECT_EQ(Progress()._progressValues[48 + 1], 10) << "a member's variable holds 10 while it is in the party";

    Start("leave");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Progress()._memberCount, 4);
    EXPECT_EQ(Progress()._progressValues[48 + 1], 0);

    // Slot 5 is empty now: nobody leaves, character 0 included.
    Start("empty");
    ASSERT_TRUE(RunToEnd());
    // A plain number names a slot and `obj` names a character. Characters 0, 2, 4 and 5 remain
    // here, so reading the 5 as a character would remove one and leave a count of 3.
    EXPECT_EQ(Progress()._memberCount, 4);
    EXPECT_EQ(Progress()._members[0], 0);
}

TEST_F(EventTest, MoneyComesFromTheWorkValuesAndFromItsOwnCommand) {
    // The amount is built from work values 1 to 4, lowest byte first: $10, $27, $00, $00 make
    // 0x00002710, which is 10000. The labels must run in this order, since `more` works on the
    // total left by `main`: 10000 + 50 - 20 = 10030.
    LoadScripts(
        "main|SetWork $01$10\n|SetWork $02$27\n|SetWork $03$00\n|SetWork $04$00\n|SetValueFromWork\n|end\n"
        "more|Money +,50\n|Money -,20\n|end\n"
        "set|Money =,7\n|AddValueFromWork\n|end\n");
    Progress().SetMoney(0);
    Start("main");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Progress().GetMoney(), 0x2710);
    Start("more");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Progress().GetMoney(), 10030);
    // `set` writes no work values of its own and relies on the 10000 left by `main`. Despite its
    // name, AddValueFromWork takes that amount away: 7 less 10000 stops at 0 and does not go
    // negative.
    Start("set");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Progress().GetMoney(), 0) << "taking more than there is leaves nothing";
}

TEST_F(EventTest, AGivenItemBranchesThreeWaysOnWhatBecameOfIt) {
    // GiveItem names a work value, not an item: work value 1 holds 3, so item 3 is given. The
    // three lines after it are the branch targets, and each one stores a different number so that
    // the path taken can be read back.
    LoadScripts(
        "give|SetWork $01$03\n|GiveItem $01\n|<added>\n|<full>\n|<limit>\n"
        "added|SetVar $<elder_answer>$1\n|end\n"
        "full|SetVar $<elder_answer>$2\n|end\n"
        "limit|SetVar $<elder_answer>$3\n|end\n");
    const int item = 3;
    EmptyBag();
    Start("give");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 1);
    EXPECT_TRUE(Progress().HasItem(item));

    // The slots are filled with items numbered from 100 up, none of them item 3, so the new item
    // can neither find a free slot nor join an existing stack.
    for (int slot = 0; slot < ProgressRecord::kBagSize; ++slot) {
        Progress()._bagItems[slot] = 100 + slot;
        Progress()._bagCounts[slot] = 1;
    }
    Start("give");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 2) << "a full bag takes the second branch";

    // The bag is still full at this point, but slot 0 now holds item 3 at its limit. Getting 3 and
    // not 2 shows that the limit decides the branch when both conditions are true.
    Progress()._bagItems[0] = item;
    Progress()._bagCounts[0] = ProgressRecord::ItemLimit(item);
    Start("give");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 3) << "an item at its limit takes the third";
}

TEST_F(EventTest, ItemCommandsChangeTheBagAndTheConditionSeesIt) {
    // Two added and one taken leaves one, so the first condition holds and met_elder is set. After
    // the discard none is left, and the second condition skips the line below it, so elder_answer
    // stays 0.
    LoadScripts(
        "main|AddItem $05\n|AddItem $05\n|TakeItem $05\n|IfHasItem $05\n|SetVar $<met_elder>$1\n"
        "|DiscardItem $05\n|IfHasItem $05\n|SetVar $<elder_answer>$1\n|end\n");
    EmptyBag();
    Start("main");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("met_elder"), 1);
    EXPECT_EQ(Variable("elder_answer"), 0);
    EXPECT_FALSE(Progress().HasItem(5));
}

TEST_F(EventTest, AWornItemIsTakenOnlyFromAMemberOfThePartysOrder) {
    LoadScripts("main|TakeItem $05\n|end\n");
    // With nothing in the bag, the worn item is the only one that TakeItem could find.
    EmptyBag();
    Progress().AddMember(0);
    GameMain::Character(0).Equip(0) = 5;
    // The character stays a member and only its place in the order is cleared, which separates
    // being in the party from being in the formation.
    Progress()._formationSlots[0] = kNoCharacter;
    Start("main");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(GameMain::Character(0).Equip(0), 5) << "out of the order, the item stays worn";
    Progress()._formationSlots[0] = 0;
    Start("main");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(GameMain::Character(0).Equip(0), kNoItem);
}

TEST_F(EventTest, TheBalloonsFadeOverTheirCountAndACountBelowOneEndsAtOnce) {
    LoadScripts("slow|OverlayFade2 4\n|SetVar $<met_elder>$1\n|end\nnow|OverlayFade 0\n|SetVar $<met_elder>$2\n|end\n");
    Start("slow");
    // Three frames of a four-frame fade: the script must still be held on the command, with the
    // balloons partly visible.
    RunFrames(3);
    EXPECT_EQ(Variable("met_elder"), 0);
    EXPECT_GT(GameMain::TextLayer(0).textAlpha, 0.0f);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("met_elder"), 1);
    EXPECT_EQ(GameMain::TextLayer(0).textAlpha, 0.0f);
    // The slow fade left the alpha at 0, so finding 1 after a single frame shows that this command
    // really set the end value.
    Start("now");
    RunFrames(1);
    EXPECT_EQ(Variable("met_elder"), 2);
    EXPECT_EQ(GameMain::TextLayer(0).textAlpha, 1.0f);
    ASSERT_TRUE(RunToEnd());
}

TEST_F(EventTest, AScriptedBattleIsFoughtAndTheScriptGoesOnAfterIt) {
    LoadScripts("fight|Battle44\n|SetVar $<met_elder>$1\n|end\n");
    // A group already composed stands in for the battle's own, whose figures the content may lack.
    GameState::EnemyEntries = {{0, 0, 0}};
    // The enemy group has to be in place before the script starts, because the battle begins
    // within the first frame.
    Start("fight");
    RunFrames(1);
    EXPECT_EQ(GameMain::State(), MainState::Battle);
    EXPECT_EQ(GameState::EventBattleCode, 44);
    EXPECT_TRUE(GameState::EventBattleFlag);
    RunFrames(3);
    EXPECT_EQ(Variable("met_elder"), 0) << "the script waits while the battle runs";

    // No fight is played out. The test supplies the outcome and then closes the battle flow, which
    // is what releases the waiting script.
    GameState::BattleOutcome = BattleResult::Victory;
    GameMain::EndBattleFlow();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("met_elder"), 1);
    EXPECT_FALSE(GameState::EventBattleFlag);
    // The enemy group and battle code are static, so they are cleared here to keep them out of
    // later tests.
    GameState::Reset();
}

using test::EventOnTheField;

TEST_F(EventOnTheField, AFadedMapChangeRunsTheEntryScriptOnceAndThenTheNextLine) {
    // The entry script is found by its label, `enter_` followed by the map's name. It increments
    // the variable where it could have set it, so a second run would show as 2.
    LoadScripts(
        "go|GoToMap inn,26,25,up,fade,mus=20\n"
        "|SetVar $<elder_answer>$5\n"
        "|end\n"
        "enter_inn|\n"
        "|Inc $<met_elder>\n"
        "|Return\n");
    EnterVillage();
    Start("go");
    ASSERT_TRUE(RunToEnd(400));
    EXPECT_EQ(GameMain::GetMapInfo().fileName, "inn");
    EXPECT_EQ(Variable("met_elder"), 1) << "the entry script ran once";
    EXPECT_EQ(Variable("elder_answer"), 5) << "the line after the change ran";
    EXPECT_TRUE(ScreenManager::IsFadeDone());
    // Facing 0 is the direction that the word `up` in the command stands for.
    EXPECT_EQ(GameMain::Field().GetLeader()._facing, 0);
}

TEST_F(EventOnTheField, AFadedMapChangeWhileTheScrollIsFrozenChangesAtOnceWithoutWaitingForAFadeStillRunning) {
    LoadScripts(
        "go|GoToMap inn,26,25,up,fade\n"
        "|SetVar $<elder_answer>$5\n"
        "|end\n");
    EnterVillage();
    GameMain::Field()._scrollFrozen = true;
    // The fade is started with a long length, so a command that waited for it could not have
    // changed the map by the end of the first frame. These scripts also have no `enter_inn` label,
    // so the change must complete without an entry script.
    ScreenManager::FadeOutToBlack(400);
    Start("go");
    RunFrames(1);
    EXPECT_EQ(Engine()._commandState, 2) << "changed in the line's first frame and fading in";
    EXPECT_FALSE(GameMain::Field()._scrollFrozen);
    ASSERT_TRUE(RunToEnd(400));
    EXPECT_EQ(GameMain::GetMapInfo().fileName, "inn");
    EXPECT_EQ(Variable("elder_answer"), 5);
}

TEST_F(EventOnTheField, AFadedMapChangeWithMusicPlaysItAndABattleOnTheNextLineIsFought) {
    LoadScripts(
        "go|GoToMap inn,26,25,Up,Fade,MUS=22\n"
        "|Battle44\n"
        "|SetVar $<elder_answer>$5\n"
        "|end\n"
        "enter_inn|\n"
        "|Inc $<met_elder>\n"
        "|Return\n");
    EnterVillage();
    GameState::EnemyEntries = {{0, 0, 0}};
    Start("go");
    // Stops at the first frame in which the battle is running. If the line after the map change
    // were skipped, the script would run on and this would give up at its limit.
    ASSERT_TRUE(RunUntil([] { return GameMain::State() == MainState::Battle; }, 400))
        << "the battle was not passed over";
    EXPECT_EQ(GameMain::GetMapInfo().fileName, "inn");
    EXPECT_EQ(Variable("met_elder"), 1) << "the entry script ran once";
    EXPECT_EQ(GameState::EventBattleCode, 44);
    // The number of the option is padded to three digits in the file name, so MUS=22 becomes
    // tune_022.
    EXPECT_EQ(GameMain::Progress()._currentMusic, "tune_022.sab")
        << "the music of the option, in any case, played on arrival";

    GameState::BattleOutcome = BattleResult::Victory;
    GameMain::EndBattleFlow();
    ASSERT_TRUE(RunToEnd(400));
    EXPECT_EQ(Variable("elder_answer"), 5) << "the script went on after the battle";
    // Coming back from the battle to the same map must not count as another arrival, so the entry
    // script's count is still 1.
    EXPECT_EQ(Variable("met_elder"), 1);
    GameState::Reset();
}

TEST_F(EventOnTheField, APictureShowsOverTheFieldAndASecondLoadReplacesIt) {
    // `show` never ends its picture, so slot 2 is still occupied when `again` loads into it. The
    // wait of 12 outlasts the fadeout of 10, so the picture is gone from view before it is ended.
    LoadScripts(
        "show|Picture 2 load lantern,0,0,-60\n|Picture 2 wait end\n|SetVar $<met_elder>$1\n|end\n"
        "again|Picture 2 load lantern\n|Picture 2 fadeout 10\n|wait 12\n|Picture 2 end\n|end\n");
    EnterVillage();
    Start("show");
    RunFrames(20);
    EXPECT_TRUE(PictureSlots::IsLoaded(2));
    EXPECT_EQ(Variable("met_elder"), 0) << "the script waits for the animation";
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("met_elder"), 1);
    Screenshot("picture_lantern");
    constexpr std::string_view kLantern = "models/pictures/lantern.png";
    // Holding this handle does not keep the texture alive: once the picture has ended, the handle
    // itself tests false, which the last check relies on.
    const engine::TextureHandle lantern = ScreenManager::FindTexture(kLantern);
    ASSERT_TRUE(lantern);
    Start("again");
    RunFrames(2);
    EXPECT_EQ(ScreenManager::FindTexture(kLantern), lantern)
        << "the picture loaded again over itself is not decoded anew";
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(PictureSlots::IsLoaded(2));
    EXPECT_FALSE(ScreenManager::FindTexture(kLantern)) << "the picture's textures go with it";
    EXPECT_FALSE(lantern);
}

TEST_F(EventOnTheField, APicturesSlotIsOneDigitOrAWordFromOneAndAPictureIsReadAheadOfItsLoad) {
    LoadScripts(
        "read|Picture preload lantern\n|end\n"
        "show|Picture load lantern\n|end\n"
        "other|Picture 25 end\n|end\n"
        "past|Picture 12 end\n|end\n");
    EnterVillage();
    Start("read");
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(DisplayModel::FindPreload("models/pictures/lantern.mdl")) << "decoding on a pool thread";
    Start("show");
    ASSERT_TRUE(RunToEnd());
    ASSERT_TRUE(PictureSlots::IsLoaded(0));
    // Both odd slot words are tried against the picture in slot 0, which serves as the witness:
    // `25` must leave it alone and `12` must end it. `other` therefore has to run before `past`.
    Start("other");
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(PictureSlots::IsLoaded(0)) << "25 is no slot: it is the verb, and no verb";
    Start("past");
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(PictureSlots::IsLoaded(0)) << "12 is a slot past 7, which falls back to slot 0";
}

TEST_F(EventOnTheField, AVerbThatNeedsAPictureOnAnEmptySlotIsReportedAndPassedOverWhileEndingItIsNot) {
    LoadScripts(
        "empty|Picture 3 show\n|Picture 3 set opacity 50\n|Picture 3 wait end\n|Picture 3 fadein 10\n"
        "|Picture 3 fadeout 10\n|Picture 3 end\n|Picture 3 preload lantern\n|SetVar $<met_elder>$1\n|end\n");
    EnterVillage();
    // The capture is closed before any assertion that can leave the test, which is why the result
    // of the run is kept in a variable first. An early return would otherwise leave stderr
    // captured.
    testing::internal::CaptureStderr();
    Start("empty");
    const bool ended = RunToEnd();
    const std::string reports = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended);
    EXPECT_EQ(Variable("met_elder"), 1) << "the event goes on";
    std::size_t count = 0;
    for (std::size_t at = reports.find("holds no picture"); at != std::string::npos;
         at = reports.find("holds no picture", at + 1)) {
        ++count;
    }
    // The five are show, set, wait, fadein and fadeout. Neither end nor preload needs a picture in
    // the slot, so they add no report.
    EXPECT_EQ(count, 5U) << reports;
    EXPECT_FALSE(PictureSlots::IsLoaded(3));
}

TEST_F(EventOnTheField, ATintFadesInAndHoldsAndAFadeOfNoLengthShowsItsEnd) {
    // The fourth number is the tint's alpha and the last is the length. At frame 10 of 40 the fade
    // is still under way; when it is done the tint stays in Hold after the script has ended, until
    // TintOut removes it.
    LoadScripts("dusk|TintIn 20,30,80,160,40\n|end\nclear|TintOut 20,30,80,160,0\n|end\n");
    EnterVillage();
    Start("dusk");
    RunFrames(10);
    EXPECT_FALSE(PictureSlots::IsFadeDone());
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(PictureSlots::CurrentFade().mode, PictureSlots::FadeMode::Hold);
    EXPECT_EQ(PictureSlots::CurrentFade().to.a, 160);
    Screenshot("tint_dusk");
    Start("clear");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(PictureSlots::CurrentFade().mode, PictureSlots::FadeMode::None);
}

TEST_F(EventOnTheField, AFadeOfANegativeLengthEndsAsOneOfNoLength) {
    for (const std::string_view line : {"mapobject fadein lantern,-3", "ObjectColour 1,out,-5"}) {
        SCOPED_TRACE(line);
        LoadScripts("fade|" + std::string(line) + "\n|SetVar $<met_elder>$1\n|end\n");
        EnterVillage();
        Start("fade");
        // The small frame limit is the point of the check: a fade that kept counting from a
        // negative length would not end within 20 frames.
        ASSERT_TRUE(RunToEnd(20));
        EXPECT_EQ(Variable("met_elder"), 1);
    }
}

TEST_F(EventOnTheField, AChestThatTheScriptClosesCanBeOpenedAgain) {
    LoadScripts("close|CloseContainer\n|end\nmark|MarkContainerOpened\n|end\n");
    GameMain::Progress().AddMember(0);
    GameMain::Field().RequestMapChange(TileMap::FindMapIdByName("inn"), 39, 18, 0);
    // The map change is only requested above, so the test waits until the leader can walk before
    // looking at the tile ahead.
    ASSERT_TRUE(RunUntil([] { return GameMain::Field().GetState() == FieldState::Walking; }));
    // The progress counter tied to this chest: opening it stores 1 and closing it stores 0.
    constexpr int kChestFlag = 10;
    ASSERT_TRUE(GameMain::Field().CheckAhead(GameMain::Field().GetLeader()));
    EXPECT_EQ(GameMain::GetProgressCounter(kChestFlag), 1);
    RunFrames(2);
    Start("close");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(GameMain::GetProgressCounter(kChestFlag), 0);
    Start("mark");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(GameMain::GetProgressCounter(kChestFlag), 1);

    // After a load the field has forgotten the chest, and the copy that the progress record keeps names it: the
    // chest is drawn closed where it stands, and no other picture is placed.
    GameMain::Field()._containerOpened = false;
    // The number of map objects is compared before and after, so a closed chest drawn as an
    // additional object would be noticed.
    const std::size_t pictures = GameMain::Field().GetTileMap().mapObjects.size();
    Start("close");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(GameMain::GetProgressCounter(kChestFlag), 0);
    EXPECT_EQ(GameMain::Field().GetTileMap().mapObjects.size(), pictures);
}

TEST_F(EventOnTheField, FiguresTurnAndPassThroughByTheNameOfTheirGraphicInAnyCase) {
    LoadScripts(
        "turn|face woman,LEFT\n|end\n"
        "pass|pass ON woman\n|end\n"
        "block|pass off woman\n|face woman,sideways\n|end\n");
    EnterVillage();
    const int woman = Engine().FindObjectByGraphicName("woman");
    // Index 0 is the leader, so a valid index for another figure is above 0.
    ASSERT_GT(woman, 0);
    const CharacterSprite& figure = *GameMain::GetFieldObject(woman);
    Start("turn");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(figure._facing, Facing::kLeft);
    Start("pass");
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(figure.IsPassThrough());
    // Passing through is kept in two places, on the sprite and on the runner that moves the
    // figure, and the command has to change both.
    EXPECT_TRUE(Engine().ObjectRunner(woman).PassesThrough()) << "her own walks pass through too";
    EXPECT_FALSE(figure._suspended) << "she stays in sight";
    // She still faces left from `turn`, so ending up facing down shows that the unknown word had
    // an effect and was not simply ignored.
    Start("block");
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(figure.IsPassThrough());
    EXPECT_FALSE(Engine().ObjectRunner(woman).PassesThrough());
    EXPECT_EQ(figure._facing, Facing::kDown) << "a word that is no direction faces down";
}

TEST_F(EventOnTheField, AWalkNamesItsFigureByAPartySlotAndAVanishedFigureDoesNotWalk) {
    LoadScripts(
        "lead|move party 0,UP,1\n|end\n"
        "gone|vanish woman\n|move woman,up,2\n|appear woman\n|end\n");
    EnterVillage();
    CharacterSprite& leader = *GameMain::GetFieldObject(0);
    // Facing down first makes the turn upwards visible; a leader who already faced up would pass
    // without having moved.
    leader.SetFacing(Facing::kDown);
    Start("lead");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(leader._facing, Facing::kUp) << "the figure of slot 0's member, the leader, set out";

    const int woman = Engine().FindObjectByGraphicName("woman");
    ASSERT_GT(woman, 0);
    const CharacterSprite& figure = *GameMain::GetFieldObject(woman);
    const int row = figure._tileY;
    Start("gone");
    ASSERT_TRUE(RunToEnd());
    // The walk was two tiles up, so a figure that walked while vanished would stand on another row
    // when it appears again.
    EXPECT_EQ(figure._tileY, row);
    EXPECT_FALSE(figure._suspended);
}

TEST_F(EventOnTheField, AFigureTurnsByItsObjectNumberWhichTheCommandKeepsInTheFirstWorkValue) {
    // The figure's number is known only once the map is loaded, so a placeholder script is used to
    // enter the village and the real lines are put in afterwards.
    LoadScripts("none|end\n");
    EnterVillage();
    const int woman = Engine().FindObjectByGraphicName("woman");
    ASSERT_GT(woman, 0);
    // Below 128 a number is the figure's place in the list; 128 ($80) is the leader.
    UseScripts(
        fmt::format("dec|face obj {},right\n|end\n"
                    "hex|face obj ${:x},up\n|end\n"
                    "leader|face obj $80,left\n|end\n",
                    woman, woman));
    const CharacterSprite& figure = *GameMain::GetFieldObject(woman);
    Start("dec");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(figure._facing, Facing::kRight);
    EXPECT_EQ(Work(0), woman);
    Start("hex");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(figure._facing, Facing::kUp);
    Start("leader");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(GameMain::Field().GetLeader()._facing, Facing::kLeft);
    // The work value receives the resolved object number, so $80 is stored as 0, the leader's
    // index, and not as 128.
    EXPECT_EQ(Work(0), 0);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(EventOnTheField, AShakeMovesTheFieldByItsStrengthAndEndsAtRest) {
    LoadScripts("main|Shake large,both,2\n|end\n");
    EnterVillage();
    Start("main");
    RunFrames(1);
    int largest = 0;
    int frames = 0;
    // The offset is sampled once a frame while the shake is active, and the limit of 200 keeps a
    // shake that never ends from hanging the test. A length of 2 gives 60 counted frames, 30 for
    // each unit.
    while (Engine()._shakeActive != 0 && frames < 200) {
        largest = std::max(largest, std::abs(GameMain::Field()._shakeX));
        EXPECT_EQ(GameMain::Field()._shakeX, GameMain::Field()._shakeY);
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(largest, 15);
    EXPECT_EQ(frames, 60);
    // The offsets are read one frame after the shake has gone inactive, when the field must be
    // back at rest.
    RunFrames(1);
    EXPECT_EQ(GameMain::Field()._shakeX, 0);
    EXPECT_EQ(GameMain::Field()._shakeY, 0);
}

TEST_F(EventTest, AWindowWithNoSpeakerStandsInTheMiddleAndLongWordsStillWrap) {
    LoadScripts(
        "say||窓|A plain line.\n|show\n|end\n"
        "long|SwapWindow\n|WindowStyle 270,3\n"
        "||ああああああああああああああああああああああああああああああ|"
        "Supercalifragilisticexpialidociouslyunbreakablewordthatgoesonandon\n"
        "|show\n|end\n");
    Start("say");
    // Set after Start and before the first frame, so the window is laid out with no speaking
    // figure to stand beside.
    Engine()._messageObject = -1;
    ASSERT_TRUE(RunUntil([] { return Engine().GetInputState() == EventScriptEngine::InputState::Confirming; }));
    const MessageWindow& window = Engine().Window(Engine()._activeWindow);
    EXPECT_EQ(window.windowWidth, 560);
    EXPECT_EQ(window.windowHeight, 195);
    // The window is centred on (480, 270): 200 + 560 / 2 = 480, and 173 + 195 / 2 = 270 in whole
    // numbers.
    EXPECT_EQ(window.windowX, 200);
    EXPECT_EQ(window.windowY, 173);
    PressKey("Return");
    ASSERT_TRUE(RunToEnd());

    // Language 1 shows the English text and 0 the Japanese. Neither text contains a space, so
    // wrapping has to break inside the run of characters.
    for (const int language : {1, 0}) {
        GameMain::SetLanguage(language);
        Start("long");
        ASSERT_TRUE(RunUntil([] { return Engine().GetInputState() == EventScriptEngine::InputState::Confirming; }))
            << "the text is broken into lines that fit, and the line ends";
        const MessageWindow& small = Engine().Window(Engine()._activeWindow);
        int lines = 0;
        for (const MessageWindow::Line& line : small.lines) {
            // Empty entries are lines without text, so they are left out of both the count and the
            // width check.
            if (!line.text.empty()) {
                ++lines;
                // English is measured as fitted to its glyphs, Japanese by whole glyph cells.
                const float width = language == 1 ? ScreenManager::MeasureTextFitted(line.text)
                                                  : static_cast<float>(ScreenManager::MeasureText(line.text));
                EXPECT_LE(width, static_cast<float>(small.wrapWidth)) << line.text;
            }
        }
        EXPECT_GE(lines, 2) << "language " << language;
        PressKey("Return");
        ASSERT_TRUE(RunToEnd());
    }
}

TEST_F(EventTest, AnEnglishLineWhoseNextSpaceOverflowsEndsAfterTheWordThatFits) {
    LoadScripts("say||窓|A plain line.\n|show\n|end\n");
    GameMain::SetLanguage(1);
    constexpr std::string_view kTwoWords = "lamps burn";
    const int fits = static_cast<int>(ScreenManager::MeasureTextFitted(kTwoWords));
    ASSERT_GT(static_cast<int>(ScreenManager::MeasureTextFitted(std::string(kTwoWords) + " ")), fits)
        << "the space after the second word is what overflows";
    MessageWindow& window = Engine().Window(0);
    window.Clear();
    // The width is exactly that of the two words. If the space after `burn` counted against it,
    // that word would move down and the result would be `lamps` and `burn low`.
    window.wrapWidth = fits;
    window.lineIndent = 0;
    Engine().AppendWrappedText(0, "lamps burn low");
    std::vector<std::string> lines;
    for (const MessageWindow::Line& line : window.lines) {
        if (!line.text.empty()) {
            lines.push_back(line.text);
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"lamps burn", "low"}));
}

TEST_F(EventTest, AJapaneseLineEndsBeforeTheCharacterThatPassesItsSoftLimitEvenRightAfterEarlierText) {
    LoadScripts("say||窓|A plain line.\n|show\n|end\n");
    GameMain::SetLanguage(0);
    // Four characters fit with 29 to spare, so by the full width alone the first line would hold
    // at least four. The expected break after three comes from the soft limit, which is reached
    // sooner.
    const int width = ScreenManager::MeasureText("あいうえ") + 29;
    ASSERT_GT(ScreenManager::MeasureText("あいうえおか"), width) << "the second text does not fit beside the first";
    MessageWindow& window = Engine().Window(0);
    window.Clear();
    window.wrapWidth = width;
    window.lineIndent = 0;
    Engine().AppendWrappedText(0, "あいう");
    // The break falls exactly at the seam between the two calls: the first character of this text
    // is the fourth on the line, so the width already used by the earlier text must be counted.
    Engine().AppendWrappedText(0, "えおか");
    std::vector<std::string> lines;
    for (const MessageWindow::Line& line : window.lines) {
        if (!line.text.empty()) {
            lines.push_back(line.text);
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"あいう", "えおか"}))
        << "the fourth character passes the soft limit, so the line keeps three";
}

TEST_F(EventTest, TheGlyphWidthsAreWrittenToThePlayersFolder) {
    LoadScripts("say||窓|A plain line.\n|end\n");
    ASSERT_TRUE(Engine().DumpGlyphWidths());
    const std::optional<engine::Bytes> file =
        engine::ReadFile(engine::folders::Persistent() / EventScriptEngine::kGlyphWidthFile);
    ASSERT_TRUE(file);
    const std::string text(engine::AsText(*file));
    EXPECT_TRUE(text.starts_with("glyph widths")) << text;
    // The line break before the letter and the one after the number make this match a whole line,
    // so neither a longer name ending in `a` nor a longer number can pass for it.
    EXPECT_NE(text.find(fmt::format("\na\t{}\n", ScreenManager::MeasureTextFitted("a"))), std::string::npos) << text;
}

}  // namespace
}  // namespace ember
