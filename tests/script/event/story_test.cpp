// The village's own scripts, played on the real field.

#include <gtest/gtest.h>
#include <initializer_list>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "menu/screens/new_game/choice_screen5.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_script_engine.h"
#include "storage/field_map_data.h"
#include "storage/save/save_manager.h"
#include "storage/text_line_tables.h"
#include "support/game_test.h"

namespace ember {
namespace {

using InputState = EventScriptEngine::InputState;

// Each test begins in the village with member 0 as the only party member. The helpers drive a
// conversation through its input states: Confirming while a line waits to be read on, Choosing
// while the answers are open. They assert inside void functions, so a failure ends the helper and
// not the test that called it.
class VillageStory : public test::GameTest {
protected:
    void SetUp() override {
        BootIdle();
        TakeErrorCount();
        GameMain::Progress().AddMember(0);
        EnterVillage();
    }

    void EnterVillage() { EnterMap("village", 37, 25); }

    // Tests also call this to enter a map a second time, which sets its figures up afresh. Figure
    // indexes should therefore be looked up again after each call.
    void EnterMap(const char* name, int x, int y) {
        GameMain::SetState(MainState::Field);
        GameMain::Field().RequestMapChange(TileMap::FindMapIdByName(name), x, y, 0);
        ASSERT_TRUE(RunUntil([] { return GameMain::Field().GetState() == FieldState::Walking; }));
        RunFrames(30);
    }

    // A script variable lives in the progress record under the index that the event tables give
    // for its name, which is why it can be saved and loaded with the game.
    static int Variable(std::string_view name) {
        return GameMain::Progress()._progressValues[GameMain::Events().Tables().IndexOf(name)];
    }

    /// The place in the field's list of the figure drawn with that graphic.
    static int FigureOf(int graphic) {
        // The search starts at 1 because index 0 is the party's own figure, whose position the inn
        // test reads. It ends at the first null entry and gives the first match, or -1 when no
        // figure has the graphic.
        for (int index = 1; GameMain::GetFieldObject(index) != nullptr; ++index) {
            if (GameMain::GetFieldObject(index)->_graphic == graphic) {
                return index;
            }
        }
        return -1;
    }

    /// Hollis, by the well.
    static int Woman() { return FigureOf(53); }

    // The result is false when the state does not come in time, so callers wrap the call in an
    // assertion before they press a key.
    bool WaitFor(InputState state) {
        return RunUntil([state] { return GameMain::Events().GetInputState() == state; });
    }

    // The event is given a number one below the place in the field's list: a figure at index 5 is
    // passed as 4. The assertion keeps a missing figure, -1, from being passed on as -2.
    void Talk() {
        ASSERT_GE(Woman(), 1);
        GameMain::StartEventByName("village_woman", Woman() - 1);
    }

    // Reads on the line that is showing, then picks an answer. Rows count from 0 while the stored
    // answers count from 1: one Down stores 2 in elder_answer in the first conversation.
    void Choose(int row) {
        ASSERT_TRUE(WaitFor(InputState::Confirming));
        PressKey("Return");
        ASSERT_TRUE(WaitFor(InputState::Choosing));
        RunFrames(2);
        for (int i = 0; i < row; ++i) {
            PressKey("Down");
            RunFrames(7);
        }
        PressKey("Return");
        PressKey("Return");
    }

    /// Waits for each of the lines in turn, and reads it on.
    void ExpectLines(std::initializer_list<const char*> lines) {
        // A missing line ends the helper, since pressing on would put every later line out of
        // step. A wrong text is only noted, and the remaining lines are still read.
        for (const char* line : lines) {
            ASSERT_TRUE(WaitFor(InputState::Confirming));
            EXPECT_EQ(GameMain::Events().VisibleText(), line);
            PressKey("Return");
        }
    }

    /// As a companion joins, she gives two salves for the road, and says where they must be to help in a fight.
    void ExpectTheSalves() {
        ExpectLines({"Take these two salves for the road. Held in hand (see Equipment), they mend in a fight."});
        constexpr int kSalve = 0;
        const ProgressRecord& progress = GameMain::Progress();
        // The first slot and a count of exactly 2 hold only for a bag that was empty before the
        // talk, so this helper suits one recruitment in a new game.
        EXPECT_EQ(progress._bagItems[0], kSalve);
        EXPECT_EQ(progress._bagCounts[0], 2);
    }

    /// As a companion joins her talk, before the road's first fight, she tells what the battle screen shows.
    void ExpectTheBattleScreen() {
        // Neighbouring literals without a comma between them join into one, so these five make
        // three lines. A lost comma would merge two expected lines and leave the helper one line
        // short.
        ExpectLines({"In a fight, watch the numbers beside us: Health above, and Life below.",
                     "At 0 Health you fall, and lose a Life; each blow while you're down takes one. With no Life "
                     "left, you fight no more.",
                     "The box under a name holds skill points. A skill's Cost comes out of them. A night at the inn "
                     "fills it all again."});
    }

    /// Whenever the road comes up, she ends on where the way up to the beacon starts and who waits in its tower.
    void ExpectTheWayUp() {
        // This is the last thing said in each conversation that uses it, so callers go on to wait
        // for the event's end.
        ASSERT_TRUE(WaitFor(InputState::Confirming));
        EXPECT_EQ(GameMain::Events().VisibleText(),
                  "The beacon is up on the highlands. The way up is through Dripstone Hollow.");
        PressKey("Return");
        ASSERT_TRUE(WaitFor(InputState::Confirming));
        EXPECT_EQ(GameMain::Events().VisibleText(),
                  "Take the trail south from the signpost on the Ember Road, down to the cleft.");
        PressKey("Return");
        // Before the climb she names who waits in the beacon's tower.
        ASSERT_TRUE(WaitFor(InputState::Confirming));
        EXPECT_EQ(GameMain::Events().VisibleText(),
                  "Liss keeps watch in the beacon's tower. Speak to her before you climb the stair.");
        PressKey("Return");
    }
};

// The first answer is picked by hand instead of through Choose, so that pictures can be taken of
// the open conversation and of the moved cursor.
TEST_F(VillageStory, HollisAsksWhatTheTravellerWillDoAndRemembersTheAnswer) {
    Talk();
    ASSERT_TRUE(WaitFor(InputState::Confirming));
    EXPECT_EQ(GameMain::Events().VisibleText(), "Good evening, traveller. What will you do tonight?");
    Screenshot("village_conversation");
    PressKey("Return");
    ASSERT_TRUE(WaitFor(InputState::Choosing));
    RunFrames(2);
    PressKey("Down");
    RunFrames(2);
    Screenshot("village_choice");
    PressKey("Return");
    PressKey("Return");
    ASSERT_TRUE(WaitFor(InputState::Confirming));
    EXPECT_EQ(Variable("elder_answer"), 2);
    // The companion offered depends on the hero: member 0 is offered Corin, while Corin himself is
    // offered Bram in the next test.
    EXPECT_EQ(GameMain::Events().VisibleText(), "The east road is not safe after dark. Take Corin with you.");
    PressKey("Return");
    ASSERT_TRUE(WaitFor(InputState::Confirming));
    Screenshot("village_recruit");
    // The party is checked while the line still waits for a key, so he must have joined before it
    // is read on.
    EXPECT_EQ(GameMain::Progress()._memberCount, 2) << "Corin has joined";
    EXPECT_EQ(GameMain::Progress()._members[1], 1);
    // He has come down the lane with her, and stands in sight while the party takes him in.
    constexpr int kCorinGraphic = 1;
    // The graphic has the same number as the member, 1, which lets the figure be found from the
    // person who joins.
    const int corin = FigureOf(kCorinGraphic);
    ASSERT_GE(corin, 1) << "nobody is seen to join";
    const CharacterSprite& figure = *GameMain::GetFieldObject(corin);
    // This has to be checked before the next key press, because his figure is suspended by the
    // time the event is over.
    EXPECT_TRUE(figure._active && !figure._suspended);
    EXPECT_EQ(figure._tileX, GameMain::GetFieldObject(Woman())->_tileX);
    // He is in her column but in a row with a smaller number, so the two figures do not share a
    // tile.
    EXPECT_LT(figure._tileY, GameMain::GetFieldObject(Woman())->_tileY);
    PressKey("Return");
    ExpectTheSalves();
    ExpectTheBattleScreen();
    ExpectTheWayUp();
    ASSERT_TRUE(RunUntil([] { return !GameMain::IsEventRunning(); }));
    EXPECT_FALSE(GameMain::Field().IsControlDisabled());
    // A suspended figure keeps its place in the list, so the index found earlier still leads to
    // him.
    EXPECT_TRUE(GameMain::GetFieldObject(corin)->_suspended) << "once he is one of the party, his figure goes";

    // The answer is saved with the game, and changes what she says after a load.
    ASSERT_NO_FATAL_FAILURE(SaveInto(1));
    // The restart must bring the answer back to 0. Only then does the 2 read after the load show
    // that it came from the save and not from memory.
    Restart();
    GameMain::SetState(MainState::Idle);
    TakeErrorCount();
    // The load is requested only once the save manager is idle, and its result is read only once
    // it is idle again.
    ASSERT_TRUE(RunUntil([] { return !SaveManager::IsBusy(); }));
    EXPECT_EQ(Variable("elder_answer"), 0);
    SaveManager::RequestLoad(1);
    ASSERT_TRUE(RunUntil([] { return !SaveManager::IsBusy(); }));
    EXPECT_EQ(Variable("elder_answer"), 2);
    // Talk finds Hollis in the field's list of figures, so the village has to be entered again
    // after the restart before she can be addressed.
    EnterVillage();
    Talk();
    ASSERT_TRUE(WaitFor(InputState::Confirming));
    EXPECT_EQ(GameMain::Events().VisibleText(), "Look after Corin on the road.");
    Choose(1);
    ExpectTheWayUp();
    ASSERT_TRUE(RunUntil([] { return !GameMain::IsEventRunning(); }));
}

TEST_F(VillageStory, AHeroWhoIsCorinTakesBramAndSheAsksAfterBramLater) {
    constexpr int kCorin = 1;
    constexpr int kBram = 2;
    // The member added by SetUp is taken out first, so that Corin stands alone at place 0 as the
    // hero. Otherwise he would be second, and the check of place 1 below would find him instead of
    // the companion.
    GameMain::Progress().RemoveMember(0);
    GameMain::Progress().AddMember(kCorin);
    Talk();
    Choose(1);
    ASSERT_TRUE(WaitFor(InputState::Confirming));
    EXPECT_EQ(GameMain::Events().VisibleText(), "The east road is not safe after dark. Take Bram with you.");
    PressKey("Return");
    ASSERT_TRUE(WaitFor(InputState::Confirming));
    EXPECT_EQ(GameMain::Progress()._memberCount, 2);
    EXPECT_EQ(GameMain::Progress()._members[1], kBram);
    const int bram = FigureOf(kBram);
    ASSERT_GE(bram, 1) << "nobody is seen to join";
    EXPECT_FALSE(GameMain::GetFieldObject(bram)->_suspended);
    PressKey("Return");
    ExpectTheSalves();
    ExpectTheBattleScreen();
    ExpectTheWayUp();
    ASSERT_TRUE(RunUntil([] { return !GameMain::IsEventRunning(); }));
    EXPECT_TRUE(GameMain::GetFieldObject(bram)->_suspended);

    Talk();
    ASSERT_TRUE(WaitFor(InputState::Confirming));
    EXPECT_EQ(GameMain::Events().VisibleText(), "Look after Bram on the road.");
    // On a later meeting the second row leads straight to the directions, with no salves and no
    // battle lesson, while the first row leads to the inn.
    Choose(1);
    ExpectTheWayUp();
    ASSERT_TRUE(RunUntil([] { return !GameMain::IsEventRunning(); }));
}

TEST_F(VillageStory, StayingAtTheInnTakesThePartyThereThroughAFade) {
    Talk();
    Choose(0);
    ASSERT_TRUE(WaitFor(InputState::Confirming));
    PressKey("Return");
    // The event lasts through the map change, so its end is also the moment at which the new map
    // and the leader's position can be read.
    ASSERT_TRUE(RunUntil([] { return !GameMain::IsEventRunning(); }, 300));
    EXPECT_EQ(GameMain::GetMapInfo().fileName, "inn");
    EXPECT_EQ(GameMain::GetFieldObjectX(0), 26);
    EXPECT_EQ(GameMain::GetFieldObjectY(0), 25);
    RunFrames(20);
    Screenshot("inn_after_change");
}

/// However she was answered the first time, she offers a bed again whenever she is met: a party that has lost Lives on
/// the road can always rest.
TEST_F(VillageStory, MetAgainSheStillOffersTheInnAndItsRest) {
    // An answer of 0 is left out because it stands for a traveller she has not yet met, who would
    // get the first conversation instead.
    for (const int answer : {1, 2, 3}) {
        SCOPED_TRACE(answer);
        // Each round ends in the inn, so the village is entered again before she can be found.
        EnterVillage();
        GameMain::Progress()._progressValues[GameMain::Events().Tables().IndexOf("elder_answer")] = answer;
        constexpr int kLife = 1;
        // Life is lowered before the talk, so that finding it equal to its maximum afterwards
        // shows that the stay has refilled it.
        GameMain::Character(0).GaugeCurrent(kLife) = 3;
        Talk();
        Choose(0);
        ASSERT_TRUE(WaitFor(InputState::Confirming));
        EXPECT_EQ(GameMain::Events().VisibleText(), "The inn is just north. Rest well.");
        PressKey("Return");
        ASSERT_TRUE(RunUntil([] { return !GameMain::IsEventRunning(); }, 300));
        EXPECT_EQ(GameMain::GetMapInfo().fileName, "inn");
        EXPECT_EQ(GameMain::Character(0).GaugeCurrent(kLife), GameMain::Character(0).GaugeMax(kLife));
        // The first row is picked in each round. Rounds 2 and 3 therefore show that the later
        // choice does not overwrite the stored answer.
        EXPECT_EQ(Variable("elder_answer"), answer) << "she remembers the first answer";
    }
}

TEST_F(VillageStory, EnteringAMapNamesItsPlaceWhateverTuneTheWayInCarries) {
    constexpr int kRoadTune = 21;
    const int road = TileMap::FindMapIdByName("road");
    // The requested id combines the map with a tune. The location index below must equal the bare
    // map number, so the tune has to be split off before the place is recorded.
    GameMain::Field().RequestMapChange(MapId::Make(road, kRoadTune), 10, 10, 0);
    ASSERT_TRUE(RunUntil([road] { return GameMain::GetMapInfo().fileName == "road"; }));
    const ProgressRecord& progress = GameMain::Progress();
    EXPECT_EQ(progress._locationIndex, road) << "the menus show the place by the map's number";
    EXPECT_EQ(progress._locationName, GameMain::GetMapName());
    // The comparison before this would also pass if both sides held the same wrong name, so that
    // name is ruled out here.
    EXPECT_NE(progress._locationName, "Somewhere");
}

/// The question before a new journey is kept: a traveller on the road for the first time is told, as the journey
/// begins in the square, how to walk, run and talk and where the menu is; one who has walked it before goes straight
/// on.
TEST_F(VillageStory, AFirstTimeTravellerIsToldHowToWalkTheRoadAndOneWhoKnowsItIsNot) {
    for (const int walkedBefore : {0, 1}) {
        SCOPED_TRACE(walkedBefore);
        GameMain::Progress()._progressValues[ChoiceScreen5::kAnswerValue] = walkedBefore;
        // The value was written through the choice screen's index and is read back through the
        // scripts' name. If the two ever point to different slots, this fails before the journey
        // is judged.
        EXPECT_EQ(Variable("walked_before"), walkedBefore) << "the scripts read the answer the question keeps";
        GameMain::StartEventByName("start_journey", 0);
        // The result is kept instead of asserted because running out of time is the right outcome
        // in the second round, where the lesson must not appear.
        const bool told =
            RunUntil([] { return GameMain::Events().VisibleText().find("arrow keys") != std::string::npos; }, 400);
        EXPECT_EQ(told, walkedBefore == 0);
        if (told) {
            ASSERT_TRUE(WaitFor(InputState::Confirming));
            EXPECT_NE(GameMain::Events().VisibleText().find("hold Cancel"), std::string::npos) << "running is taught";
            PressKey("Return");
            ASSERT_TRUE(WaitFor(InputState::Confirming));
            EXPECT_NE(GameMain::Events().VisibleText().find("Menu button"), std::string::npos);
            PressKey("Return");
        }
        EXPECT_TRUE(RunUntil([] { return !GameMain::Events().IsEventRunning(); }, 400));
        EXPECT_EQ(GameMain::GetMapInfo().fileName, "village");
    }
}

TEST_F(VillageStory, EveryMapThatThePartyCanReachHasAWayOut) {
    // The beacon's lit crown is left only by the story's end, which goes back to the title.
    for (const char* name : {"village", "inn", "road", "cave", "hill", "tower", "summit"}) {
        SCOPED_TRACE(name);
        // The map's data is parsed directly, without entering the map, so no party or field state
        // has a part in the result.
        const FieldMapData map = FieldMapData::Parse(TileMap::FindMapIdByName(name));
        // The first value of a pair is its trigger kind, and a used-up one leads nowhere. A map
        // passes with at least one quad or at least one pair of another kind.
        const bool edgeOut =
            std::ranges::any_of(map.pairsA, [](const MapPair& exit) { return exit[0] != TriggerKind::kUsedUp; });
        EXPECT_TRUE(!map.quads.empty() || edgeOut) << "a door or an edge leads on";
    }
}

TEST_F(VillageStory, TheHollowsFallenSlabStandsUntilTheFlagstoneMovesItAndStaysGone) {
    constexpr int kSlabFigure = 74;
    // The slab counts as standing only if its figure is found, active and not gone. The index is
    // looked up on each call, so the same check works after the map has been left and entered
    // again.
    const auto slabStands = [] {
        const int index = FigureOf(kSlabFigure);
        return index >= 1 && GameMain::GetFieldObject(index)->_active && !GameMain::GetFieldObject(index)->IsGone();
    };
    EnterMap("cave", 66, 25);
    EXPECT_TRUE(slabStands()) << "the slab that the way up's event speaks of is there to see";

    GameMain::StartEventByName("hollow_plate", 0);
    ASSERT_TRUE(WaitFor(InputState::Confirming));
    PressKey("Return");
    ASSERT_TRUE(RunUntil([] { return !GameMain::IsEventRunning(); }));
    EXPECT_EQ(Variable("hollow_open"), 1);
    EXPECT_FALSE(slabStands());

    // Going to the road and back sets the cave up anew, so the slab's absence must come from
    // something that outlasts the visit.
    EnterMap("road", 35, 40);
    EnterMap("cave", 66, 25);
    EXPECT_FALSE(slabStands()) << "a moved slab stays moved";
}

TEST_F(VillageStory, AfterTobinsDrillThePartyStandsAsBeforeWhoeverTheHeroIs) {
    constexpr int kTobinFigure = 54;
    // The first member of each party is the hero, so the rounds cover heroes 0, 1 and 2, each with
    // one companion.
    const std::vector<std::vector<int>> parties = {{0, 2}, {1, 2}, {2, 1}};
    for (const std::vector<int>& party : parties) {
        SCOPED_TRACE(party[0]);
        // This matters in the first round, where SetUp has put member 0 in the party. Later rounds
        // start with nobody, because the end of each round removes its members.
        GameMain::Progress().RemoveMember(0);
        for (const int member : party) {
            GameMain::Progress().AddMember(member);
        }
        EnterVillage();
        ASSERT_GE(FigureOf(kTobinFigure), 1);
        GameMain::StartEventByName("village_tobin", FigureOf(kTobinFigure) - 1);
        // The bout is fought by pressing confirm, as a careless player would.
        for (int press = 0; press < 3000 && GameMain::IsEventRunning(); ++press) {
            PressKey("Return");
            // The loop gives up after 3000 presses, so that a bout that never ends cannot hang the
            // test. The assertion below tells that case from a finished event.
            RunFrames(2);
        }
        ASSERT_FALSE(GameMain::IsEventRunning());
        const ProgressRecord& progress = GameMain::Progress();
        // Only the first _memberCount places are compared, and their order counts: a party of {2,
        // 1} that came back as {1, 2} would fail.
        EXPECT_EQ(std::vector<int>(progress._members.begin(), progress._members.begin() + progress._memberCount),
                  party);
        for (const int member : party) {
            GameMain::Progress().RemoveMember(member);
        }
    }
}

TEST_F(VillageStory, LissInTheTowerAnswersToWhetherTheTravellerCameAlone) {
    constexpr int kBram = 2;
    constexpr int kLissFigure = 9;
    // Member 0 is in the party in both cases, so an empty list means a traveller who came alone
    // and {2} means a party of two.
    const struct {
        std::vector<int> companions;
        const char* answer;
    } cases[] = {
        {{}, "You came alone? Then I'll go with you."},
        {{kBram}, "With the two of you, I can go up."},
    };
    for (const auto& [companions, answer] : cases) {
        SCOPED_TRACE(answer);
        for (const int companion : companions) {
            GameMain::Progress().AddMember(companion);
        }
        EnterMap("tower", 28, 25);
        ASSERT_GE(FigureOf(kLissFigure), 1);
        GameMain::StartEventByName("tower_liss", FigureOf(kLissFigure) - 1);
        ASSERT_TRUE(WaitFor(InputState::Confirming));
        PressKey("Return");
        // The init-capture gives the lambda a variable of its own, since a structured binding
        // could not be captured directly before C++20. Waiting for the exact text also skips past
        // the first line, which is read on unchecked.
        ASSERT_TRUE(RunUntil([answer = answer] { return GameMain::Events().VisibleText() == answer; }));
        ASSERT_TRUE(WaitFor(InputState::Confirming));
        PressKey("Return");
        // Only the ending is compared, so the name in front of it is not tested here.
        ASSERT_TRUE(RunUntil([] { return GameMain::Events().VisibleText().ends_with("joins the party."); }))
            << GameMain::Events().VisibleText();
        ASSERT_TRUE(WaitFor(InputState::Confirming));
        // The reference is used again after the event ends. That works because the event stays on
        // this map and her figure is only suspended, not taken off the list.
        const CharacterSprite& liss = *GameMain::GetFieldObject(FigureOf(kLissFigure));
        EXPECT_FALSE(liss._suspended) << "she stands in sight while she joins";
        PressKey("Return");
        // Before the stair she tells what the warden asks of a party: salves in hand, and skills that spend points.
        ExpectLines({"The shadow at the top strikes very hard. Mend the hurt with a salve at once.",
                     "In battle, turn the page with Q or E to the salve in that member's hand, then pick whom it "
                     "mends.",
                     "Under Equipment in the menu, put spare salves in free hands.",
                     "Attack alone will not bring it down. Skills that cost points hit harder. This is the fight to "
                     "spend them on."});
        ASSERT_TRUE(RunUntil([] { return !GameMain::IsEventRunning(); }));
        EXPECT_TRUE(liss._suspended) << "once she is one of the party, her figure goes";
        EXPECT_EQ(Variable("liss_joined"), 1);
        // Whoever joins comes last, so the place depends on the case: index 1 when the hero came
        // alone, index 2 with Bram along. Her member number is the same as her graphic, 9.
        EXPECT_EQ(GameMain::Progress()._members[GameMain::Progress()._memberCount - 1], kLissFigure);
        // Both are removed in each round, although Bram is in the party only in the second, so
        // that just member 0 is left for the next case.
        for (const int member : {kLissFigure, kBram}) {
            GameMain::Progress().RemoveMember(member);
        }
        // The variable outlasts the change of map, so it is cleared by hand; the next round must
        // meet a Liss who has not joined yet.
        GameMain::Progress()._progressValues[GameMain::Events().Tables().IndexOf("liss_joined")] = 0;
    }
}

}  // namespace
}  // namespace ember
