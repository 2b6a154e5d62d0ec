// The timed reactions of the stage's slots to an action's results: numbers, words, markers, poses and falls.

#include <gtest/gtest.h>

#include "battle/units/battle_unit.h"
#include "data/battle/game_state.h"
#include "effects/popups/number_popup.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/images/palette_image.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_args.h"
#include "script/scene/unit_event_group.h"
#include "stage_test.h"

namespace ember::test {
namespace {

// Plays action results on a stage and checks what the slots show and how many steps their queues
// stay busy. A test either queues a reaction on one slot's handler or gives a whole SceneRequest
// to DispatchTargets, DispatchActors or RefreshUnitStatus, then reads the stage's per-slot arrays,
// the pop-up lists and the player's state. Most reactions are queued first and take effect as the
// handler is stepped, though some flags and states change at once in the call. The pop-up lists
// and GameState are static and shared between tests, so tests that set a GameState value reset it
// before they end.
class UnitEventTest : public StageTest {
protected:
    UnitEventTest() {
        Enter();
        // The list of number pop-ups outlives a fixture, and leftovers from an earlier test would
        // upset the item counts below.
        NumberPopup::Clear();
    }

    UnitEventHandler& Handler(int slot) { return Player().Results().Handler(slot); }

    /// Steps the handler until its queue is empty; the number of steps it took.
    static int StepsUntilIdle(UnitEventHandler& handler) {
        // MarkBusy comes first so that a freshly queued reaction counts as running. On an empty
        // queue the handler stays idle and the result is 0, which the knock-out cases rely on. On
        // a queue that is partly done, the result is just the steps still left.
        handler.MarkBusy();
        int steps = 0;
        // The cap makes a queue that never empties fail its step count instead of hanging the
        // test.
        while (!handler.IsIdle() && steps < 500) {
            handler.Step();
            ++steps;
        }
        return steps;
    }
};

TEST_F(UnitEventTest, DelaysAddUpAndTheMarkerShowsOnTheFirstStep) {
    UnitEventHandler& handler = Handler(11);
    handler.ShowHit();
    handler.MarkBusy();
    handler.Step();
    ASSERT_NE(handler.GetSlotObject(), nullptr) << "the hit's first call runs on the first step";
    EXPECT_EQ(handler.GetSlotObject()->Model().GetRenderQueue(), UnitEventHandler::kMarkerQueue);
    // Starts at 1 because the step above already ran the hit's first call. The wait after it lasts
    // kDelays[1] further steps, which gives the total of 1 + kDelays[1].
    int steps = 1;
    while (!handler.IsIdle()) {
        handler.Step();
        ++steps;
    }
    EXPECT_EQ(steps, 1 + UnitEventHandler::kDelays[1]);
    EXPECT_TRUE(Player().Results().AllIdle());
    handler.Drain();
    EXPECT_EQ(handler.GetSlotObject(), nullptr) << "a drain drops the marker";
}

TEST_F(UnitEventTest, ResultNumbersStandBySideAndSpecialValuesShowOtherwise) {
    UnitEventHandler& member = Handler(1);
    member.ShowResultNumber(UnitEventHandler::kNoNumber);
    EXPECT_TRUE(member.IsIdle()) << "no number, nothing queued";

    // The sign gets no sprite of its own, so -25 makes two sprites, one for each digit.
    member.ShowResultNumber(-25);
    EXPECT_EQ(StepsUntilIdle(member), 1 + UnitEventHandler::kDelays[2]);
    ASSERT_EQ(NumberPopup::Items().size(), 1U);
    const engine::Vec2 place = Stage()._slotPositions[1];
    EXPECT_EQ(NumberPopup::Items()[0]._sprites.size(), 2U) << "25 as two digits";
    // The pop-up's own anchor lies half its width, with a digit's margin, towards where it flies.
    EXPECT_FLOAT_EQ(NumberPopup::Items()[0]._position.x,
                    std::trunc(place.x + UnitEventHandler::kPartyNumberOffsetX) - 24);

    NumberPopup::Clear();
    UnitEventHandler& enemy = Handler(10);
    enemy.ShowResultNumber(UnitEventHandler::kShownAsZero);
    StepsUntilIdle(enemy);
    ASSERT_EQ(NumberPopup::Items().size(), 1U);
    EXPECT_EQ(NumberPopup::Items()[0]._sprites.size(), 1U) << "shown as 0";
    EXPECT_FLOAT_EQ(NumberPopup::Items()[0]._position.x, std::trunc(Stage()._slotPositions[10].x) + 16);
    NumberPopup::Clear();
}

TEST_F(UnitEventTest, AMembersPoseFollowsItsHitPointsAndItsFlags) {
    struct Case {
        bool flagA;
        bool flagC;
        bool flagD;
        int hpState;
        int pose;
    };
    // The columns are flags A, C and D, the hit-point state and the expected pose. In state 0, D
    // alone gives kDefending, D with C gives kBraced, A alone gives kReady and no flag gives
    // kTired. In state 1 the member is kWeak even with A set, and state 2 gives kFallen.
    const Case cases[] = {
        {false, false, true, 0, stage_poses::kDefending}, {false, true, true, 0, stage_poses::kBraced},
        {true, false, false, 0, stage_poses::kReady},     {false, false, false, 0, stage_poses::kTired},
        {true, false, false, 1, stage_poses::kWeak},      {false, false, false, 2, stage_poses::kFallen},
    };
    for (const Case& c : cases) {
        // Condition and pose go back to 0 before each case, because a call that changes neither
        // queues nothing. Four cases in a row use state 0, and their step count would otherwise
        // depend on the case before.
        Stage()._slotConditions[2] = 0;
        Stage()._unitStates[2] = 0;
        Stage()._slotFlagsA[2] = c.flagA;
        Stage()._slotFlagsB[2] = false;
        Stage()._slotFlagsC[2] = c.flagC;
        Stage()._slotFlagsD[2] = c.flagD;
        Handler(2).ShowHpState(c.hpState);
        EXPECT_EQ(StepsUntilIdle(Handler(2)), 1 + UnitEventHandler::kDelays[3]);
        EXPECT_EQ(Stage()._unitStates[2], c.pose) << c.flagA << c.flagC << c.flagD << c.hpState;
    }
    // The last case set flag A to false, so a true value here comes from the fall itself.
    EXPECT_TRUE(Stage()._slotFlagsA[2]) << "a fallen member's flags settle";
    Handler(2).ShowHpState(2);
    EXPECT_TRUE(Handler(2).IsIdle()) << "an unchanged state and pose queue nothing";
}

TEST_F(UnitEventTest, AKindOutsideOneToFourChangesNothingButStillLetsTheQueueOn) {
    EXPECT_FALSE(Handler(0).ShowKind(5, 0));
    // Kind 2 is within range; here it is the second argument, 2, that makes the call return false.
    EXPECT_FALSE(Handler(0).ShowKind(2, 2));
    Stage()._unitStates[0] = 11;
    // ShowKind refuses kind 5, so the action is built by hand to reach its own handling of an
    // unknown kind. The pose value 11 is there to show that Run leaves it alone.
    KindPoseAction odd{5, &Handler(0)};
    odd.Run();
    EXPECT_EQ(Stage()._unitStates[0], 11);
    EXPECT_TRUE(Handler(0).ShowKind(3, 0));
    StepsUntilIdle(Handler(0));
    EXPECT_EQ(Stage()._unitStates[0], stage_poses::kWeak);
}

TEST_F(UnitEventTest, TheActionsOfRedNumbersAndOfPosesChangeTheirSlotAndLetTheQueueOn) {
    // These calls are made directly, without MarkBusy or Step, so the pop-ups exist as soon as the
    // calls return, in call order: three digits for slot 12, then one for slot 2.
    Handler(12).SpawnNumber100();
    Handler(2).SpawnNumber1();
    ASSERT_EQ(NumberPopup::Items().size(), 2U);
    EXPECT_EQ(NumberPopup::Items()[0]._sprites.size(), 3U);
    EXPECT_EQ(NumberPopup::Items()[1]._sprites.size(), 1U);
    EXPECT_FALSE(NumberPopup::Items()[1]._rightward) << "a party-side number flies towards the enemies";
    NumberPopup::Clear();

    // Every value starts as the opposite of what is expected, so each check below proves a change:
    // fallen to weak, absent to present, flag A set and flag C cleared.
    Stage()._unitStates[3] = stage_poses::kFallen;
    Stage()._absentAllySlots[3] = true;
    Stage()._slotFlagsA[3] = false;
    Stage()._slotFlagsC[3] = true;
    Handler(3).FallToPose26();
    EXPECT_EQ(Stage()._unitStates[3], stage_poses::kWeak);
    EXPECT_FALSE(Stage()._absentAllySlots[3]);
    EXPECT_TRUE(Stage()._slotFlagsA[3]);
    EXPECT_FALSE(Stage()._slotFlagsC[3]);

    auto unit = std::make_shared<BattleUnit>();
    unit->SetSlotId(4);
    GameState::EventBattleUnit = unit;
    Handler(0).SetTargetPose27();
    GameState::EventBattleUnit = nullptr;
    EXPECT_EQ(Stage()._unitStates[4], stage_poses::kFallen) << "the pose goes to the unit's slot, not the handler's";
    EXPECT_NE(Stage()._unitStates[0], stage_poses::kFallen);

    WordPopup::Clear();
    Handler(5).SpawnNumberB0();
    Handler(15).SpawnNumberB1();
    EXPECT_FALSE(WordPopup::IsEmpty());
    WordPopup::Clear();
}

TEST_F(UnitEventTest, ClearingAFiguresMarksCanStartThePresentationsTimelineAgain) {
    // A mark has two records, the id here and the sprite made by AddStatusMark. The test fills
    // both by hand so that it can see both cleared.
    Stage()._slotMarkIds[11][2] = 1;
    Stage().AddStatusMark(11, 2);
    ASSERT_TRUE(Stage()._slotMarkSprites[11][2]);
    // With the timeline emptied first, any playing seen later must have been started by
    // ClearMarksAndRefresh.
    Stage()._tween.Clear();
    ASSERT_FALSE(Stage()._tween.IsPlaying());
    Handler(11).ClearMarksAndRefresh();
    EXPECT_FALSE(Stage()._slotMarkSprites[11][2]);
    EXPECT_EQ(Stage()._slotMarkIds[11][2], 0);
    int frames = 0;
    while (Stage()._tween.IsPlaying() && frames < 1000) {
        Stage()._tween.Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 220, 2) << "the timeline of the flashes and the leaving";
}

TEST_F(UnitEventTest, AFallingEnemyLosesItsMarksAndFadesAway) {
    Stage()._slotMarkIds[10][4] = 1;
    Stage().AddStatusMark(10, 4);
    ASSERT_TRUE(Stage()._slotMarkSprites[10][4]);
    // For an enemy, hit-point state 2 leads to the knock-out, whose marks go and whose motion
    // changes on the very first step.
    Handler(10).ShowHpState(2);
    Handler(10).MarkBusy();
    Handler(10).Step();
    EXPECT_FALSE(Stage()._slotMarkSprites[10][4]);
    EXPECT_EQ(Stage()._slotMarkIds[10][4], 0);
    ASSERT_NE(Stage().Model(10), nullptr);
    EXPECT_EQ(Stage().Model(10)->GetMotion(), 8);
    // One step is already done, so kDelays[4] are left of the full 1 + kDelays[4]. The slot's
    // condition is now 2, which is why the second knock-out below queues nothing.
    EXPECT_EQ(StepsUntilIdle(Handler(10)), UnitEventHandler::kDelays[4]);
    Handler(10).ShowKnockOut(2);
    EXPECT_TRUE(Handler(10).IsIdle()) << "a unit falls once";
}

TEST_F(UnitEventTest, AFinishingBlowWhitensAndFadesTheFigureAndEndsThePresentation) {
    // This flag replaces the ordinary fall with the longer finishing sequence. The condition must
    // not already be 2, or the call would find nothing new to show.
    Stage()._slotFinishingBlow[1] = true;
    Stage()._slotConditions[1] = 0;
    Handler(1).ShowHpState(2);
    Handler(1).MarkBusy();
    CharacterSprite* figure = Stage().Sprite(1);
    ASSERT_NE(figure, nullptr);
    int steps = 0;
    // Pose, whitening, sounds and a wait take 1 + 4 + 1 + 6 steps; then seven of the fourteen fade steps.
    while (steps < 12 + 7) {
        Handler(1).Step();
        ++steps;
    }
    EXPECT_EQ(Stage()._unitStates[1], stage_poses::kFallen);
    EXPECT_FLOAT_EQ(figure->GetAlpha(), 0.5F);
    // The other seven fade steps run here, and the presentation ends by the time the queue is
    // empty.
    StepsUntilIdle(Handler(1));
    EXPECT_EQ(Player().State(), SceneState::EndEvent);
    Stage()._slotFinishingBlow[1] = false;
}

TEST_F(UnitEventTest, TheDispatchSkipsEmptyTargetsAndTheChallengersOwnResultEndsAtOnce) {
    auto scene = Action(SceneKind::AllySkill, 0, 10, 0, 30);
    // The lists are read side by side by index. The two negative entries are skipped although they
    // carry values and hits, and slot 11 still gets its own entry, the value 30.
    scene->_targetSlots = {-1, -11000, 11};
    scene->_targetValues = {5, 5, 30};
    scene->_targetHit = {true, true, true};
    scene->_targetMarkA = {false, false, false};
    scene->_targetHpBands = {0, 0, 0};
    Player().Results().DispatchTargets(*scene);
    EXPECT_FALSE(Handler(11).IsIdle());
    EXPECT_TRUE(Handler(10).IsIdle());
    Player().Results().ClearAll();

    // Kind and script number together pick this case: the dispatch itself sets EndEvent and queues
    // nothing, before any step. The party's script 215, tested further down, shows a word instead.
    // The ClearAll above matters, since the first dispatch left slot 11 busy.
    scene->_kind = SceneKind::EnemySkill;
    scene->_scriptNumber = 215;
    Player().Results().DispatchTargets(*scene);
    EXPECT_EQ(Player().State(), SceneState::EndEvent);
    EXPECT_TRUE(Player().Results().AllIdle());
}

TEST_F(UnitEventTest, AMemberWhoAnsweredTheBlowAndTheTargetsOfAStruckScriptShowTheMarker) {
    // With kNoNumber no result number is queued, so what appears on the first step comes from the
    // reaction.
    auto scene = Action(SceneKind::EnemySkill, 10, 1, 0, UnitEventHandler::kNoNumber);
    scene->_targetReactions = {ReactionCode::Reaction2};
    Player().Results().DispatchTargets(*scene);
    // No MarkBusy is needed after a dispatch; the first Step already runs what was queued.
    Handler(1).Step();
    EXPECT_NE(Handler(1).GetSlotObject(), nullptr);
    Player().Results().ClearAll();

    // The party's script 17 marks each target it did not miss; an enemy's reaction shows nothing of its own.
    scene = Action(SceneKind::AllySkill, 0, 10, 17, UnitEventHandler::kNoNumber);
    scene->_targetReactions = {ReactionCode::Reaction2};
    Player().Results().DispatchTargets(*scene);
    Handler(10).Step();
    EXPECT_NE(Handler(10).GetSlotObject(), nullptr);
    Player().Results().ClearAll();
    // Only this entry differs from the dispatch before it: _targetMarkA set to true means the
    // target was missed, and that alone takes the marker away.
    scene->_targetMarkA = {true};
    Player().Results().DispatchTargets(*scene);
    Handler(10).Step();
    EXPECT_EQ(Handler(10).GetSlotObject(), nullptr) << "a missed target shows no marker";
    Player().Results().ClearAll();

    // The party's script 215 on an enemy shows the enemy's answer as a word, on either side.
    WordPopup::Clear();
    scene = Action(SceneKind::AllySkill, 0, 10, 215, UnitEventHandler::kNoNumber);
    scene->_targetReactions = {ReactionCode::Reaction1};
    Player().Results().DispatchTargets(*scene);
    Handler(10).Step();
    EXPECT_EQ(Handler(10).GetSlotObject(), nullptr);
    EXPECT_FALSE(WordPopup::IsEmpty()) << "the answer's word";
    // The word appeared on the step above, so just its wait of kDelays[2] steps is left.
    EXPECT_EQ(StepsUntilIdle(Handler(10)), UnitEventHandler::kDelays[2]);
    WordPopup::Clear();
    Player().Results().ClearAll();

    // A member that takes the finishing blow shows no answer of its own.
    Stage()._slotFinishingBlow[1] = true;
    Handler(1).ShowReaction();
    EXPECT_TRUE(Handler(1).IsIdle());
    Stage()._slotFinishingBlow[1] = false;
}

TEST_F(UnitEventTest, AStatusReportPutsOneMarkOverEachTarget) {
    auto scene = Action(SceneKind::EnemySkill, 10, 1, 0, 5);
    scene->_targetSlots = {1, 2};
    // Entry i of each list belongs to entry i of _targetSlots. Slot 1 has Status2 and gets mark 2;
    // slot 2 has no status code but condition level B, and gets mark 0.
    scene->_targetStatusCodes = {StatusCode::Status2, StatusCode::None};
    scene->_targetConditionLevels = {ConditionLevel::None, ConditionLevel::B};
    Stage().RefreshUnitStatus(*scene);
    EXPECT_EQ(Stage()._slotMarkIds[1][2], 1);
    EXPECT_TRUE(Stage()._slotMarkSprites[1][2]);
    EXPECT_EQ(Stage()._slotMarkIds[2][0], 1);
    scene->_targetConditionLevels = {ConditionLevel::None, ConditionLevel::None};
    Stage().RefreshUnitStatus(*scene);
    EXPECT_EQ(Stage()._slotMarkIds[2][0], 0) << "a status that has gone shows no mark";

    // Colours: grey while turned to stone, tinted while poisoned, and the figure's own once it is well.
    const Palette own = Stage().GetPaletteColors(2);
    scene->_targetStatusCodes = {StatusCode::None, StatusCode::Status1};
    Stage().RefreshUnitStatus(*scene);
    const Palette grey = Stage().Sprite(2)->_image->GetFigurePalette();
    EXPECT_NE(grey, own);
    EXPECT_EQ(Stage()._slotMarkIds[2][7], 1);
    scene->_targetStatusCodes = {StatusCode::None, StatusCode::None};
    scene->_targetFlagD = {false, true};
    Stage().RefreshUnitStatus(*scene);
    const Palette tinted = Stage().Sprite(2)->_image->GetFigurePalette();
    // The tint changes part of the palette: entry 1 stays as it was while entry 7 differs.
    // Clearing the flag brings back the whole palette.
    EXPECT_EQ(tinted[1], own[1]);
    EXPECT_NE(tinted[7], own[7]);
    scene->_targetFlagD = {false, false};
    Stage().RefreshUnitStatus(*scene);
    EXPECT_EQ(Stage().Sprite(2)->_image->GetFigurePalette(), own);
}

TEST_F(UnitEventTest, WhileOneTargetOfEachSideIsShownOnlyTheirStatusesAreMarkedAndTheFirstMembersStandHigher) {
    auto scene = Action(SceneKind::EnemySkill, 10, 1, 0, 5);
    // The position in this list decides, not the slot number. Entry 0 is slot 1 and entry 10 is
    // slot 11, and these two are marked. Slot 0 stands at entry 9 and gets nothing.
    scene->_targetSlots = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 11};
    scene->_targetStatusCodes.assign(11, StatusCode::Status2);
    GameState::SingleTargetShown = true;
    Stage().RefreshUnitStatus(*scene);
    GameState::SingleTargetShown = false;
    EXPECT_EQ(Stage()._slotMarkIds[1][2], 1) << "entry 0";
    EXPECT_EQ(Stage()._slotMarkIds[11][2], 1) << "entry 10";
    for (const int slot : {2, 5, 9, 0}) {
        EXPECT_EQ(Stage()._slotMarkIds[static_cast<std::size_t>(slot)][2], 0) << slot;
        EXPECT_FALSE(Stage()._slotMarkSprites[static_cast<std::size_t>(slot)][2]) << slot;
    }
    Stage().ReleaseStatusMarks();

    // The first member's marks stand above the guest's figure beside it.
    GameState::EventCode21 = true;
    Stage().AddStatusMark(0, 3);
    Stage().AddStatusMark(1, 3);
    GameState::EventCode21 = false;
    // These are assertions, not expectations, because the next lines use the sprites and their
    // models and could not go on without them.
    ASSERT_TRUE(Stage()._slotMarkSprites[0][3] && Stage()._slotMarkSprites[0][3]->HasModel());
    ASSERT_TRUE(Stage()._slotMarkSprites[1][3] && Stage()._slotMarkSprites[1][3]->HasModel());
    // Both slots carry the same mark 3, so the difference comes from the slot alone: slot 0 draws
    // at 2662, one above slot 1 at 2661, and the higher queue lies on top.
    EXPECT_EQ(Stage()._slotMarkSprites[0][3]->Model().GetRenderQueue(), 2662);
    EXPECT_EQ(Stage()._slotMarkSprites[1][3]->Model().GetRenderQueue(), 2661);
    Stage().ReleaseStatusMarks();
    EXPECT_FALSE(Stage()._slotMarkSprites[0][3]);
}

TEST_F(UnitEventTest, AShieldedTargetGuardsAndAStatusTakesThePlaceOfTheHitPointPose) {
    // Member 1 caught the blow on its shield; member 2 was put to sleep (status 2) and keeps its hit points.
    auto scene = Action(SceneKind::EnemySkill, 10, 1, 0, UnitEventHandler::kNoNumber);
    scene->_targetSlots = {1, 2};
    scene->_targetHpBands = {0, 0};
    scene->_targetStatusCodes = {StatusCode::None, StatusCode::Status2};
    // This list holds slot numbers, not indexes into _targetSlots: 1 means slot 1, which is entry
    // 0 here.
    scene->_flaggedTargetsD = {1};
    Stage()._slotFlagsA[1] = false;
    Stage()._slotConditions[2] = 0;
    Stage()._unitStates[2] = stage_poses::kReady;
    Player().Results().DispatchTargets(*scene);
    // Flag A is set during the dispatch, before any step, whereas the guard's marker waits for the
    // first step.
    EXPECT_TRUE(Stage()._slotFlagsA[1]) << "the guard stands ready at once";
    Handler(1).Step();
    EXPECT_NE(Handler(1).GetSlotObject(), nullptr) << "the guard's marker";
    StepsUntilIdle(Handler(2));
    EXPECT_EQ(Stage()._unitStates[2], stage_poses::kWeak) << "asleep, not standing";
    Player().Results().ClearAll();

    // A member who falls guards nothing, and a fallen one's status shows no pose of its own.
    scene->_targetHpBands = {2, 2};
    Stage()._slotConditions[2] = 0;
    Stage()._slotFlagsA[1] = false;
    Player().Results().DispatchTargets(*scene);
    EXPECT_FALSE(Stage()._slotFlagsA[1]);
    StepsUntilIdle(Handler(2));
    EXPECT_EQ(Stage()._unitStates[2], stage_poses::kFallen);
    Player().Results().ClearAll();
}

TEST_F(UnitEventTest, AnActorsOwnStatusAndTheGuardThatFellItsFoe) {
    // The party's guard script on an enemy that fell: the guard shows, and the actor holds its place meanwhile.
    auto scene = Action(SceneKind::AllySkill, 0, 10, 155, 40, true, 2);
    // Band 0 alone would lead to a hit-point pose. The status code set beside it takes precedence
    // and gives kWeak.
    scene->_actorHpBands = {0};
    scene->_actorStatusCodes = {StatusCode::Status3};
    Stage()._unitStates[0] = stage_poses::kReady;
    const engine::Vec2 place = Stage()._slotPositions[0];
    Player().Results().DispatchActors(*scene);
    EXPECT_TRUE(Stage()._slotTweens[0].IsBusy()) << "the actor's hold";
    // The loop includes its upper bound and so takes kDelays[1] + 1 steps. On each of them the
    // tween must return the slot's own place, so the actor does not move while the guard shows.
    for (int frame = 0; frame <= UnitEventHandler::kDelays[1]; ++frame) {
        Stage()._slotTweens[0].Step();
        EXPECT_EQ(Stage()._slotTweens[0].GetValue(), glm::vec2(place.x, place.y));
    }
    EXPECT_FALSE(Stage()._slotTweens[0].IsPlaying()) << "the hold lasts the guard's own time";
    StepsUntilIdle(Handler(0));
    EXPECT_EQ(Stage()._unitStates[0], stage_poses::kWeak) << "status 3 shows in place of the hit-point pose";
    Player().Results().ClearAll();
}

TEST_F(UnitEventTest, AtTheRoundsEndEveryMemberStandsReadyAndOneHeldToAnswerStandsBraced) {
    auto scene = std::make_shared<SceneRequest>();
    // With -1 as the actor and no targets, DispatchTargets turns to the party members instead of a
    // target list. They start out as kTired so that a change of pose can be seen.
    scene->_actorSlots = {-1};
    GameState::StanceFromUnits = true;
    BattleUnit* answering = Stage().Unit(1);
    ASSERT_NE(answering, nullptr);
    // Braced needs both this trait and StanceFromUnits. The second half switches StanceFromUnits
    // off, leaves the trait on, and gets kReady.
    answering->_reactionTraitA = true;
    for (int member = 0; member < 3; ++member) {
        Stage()._unitStates[static_cast<std::size_t>(member)] = stage_poses::kTired;
    }
    Player().Results().DispatchTargets(*scene);
    for (int member = 0; member < 3; ++member) {
        StepsUntilIdle(Handler(member));
    }
    EXPECT_EQ(Stage()._unitStates[0], stage_poses::kReady);
    EXPECT_EQ(Stage()._unitStates[1], stage_poses::kBraced);
    EXPECT_EQ(Stage()._unitStates[2], stage_poses::kReady);

    // Where the battle shows no stances, the same member only stands ready.
    GameState::StanceFromUnits = false;
    Stage()._unitStates[1] = stage_poses::kTired;
    Player().Results().DispatchTargets(*scene);
    StepsUntilIdle(Handler(1));
    EXPECT_EQ(Stage()._unitStates[1], stage_poses::kReady);
    answering->_reactionTraitA = false;
}

TEST_F(UnitEventTest, InTheSharedBodyBattlesTheLargeEnemyFallsAndItsNumbersStandOnIt) {
    GameState::BattleOrigin = battle_origins::kScripted;
    GameState::EventCode9Or10 = true;
    Stage().AddStatusMark(18, 3);
    Stage()._slotMarkIds[18][3] = 1;
    Stage().AddStatusMark(11, 2);
    Stage()._slotConditions[11] = 0;
    Handler(11).ShowKnockOut(2);
    // The blow strikes slot 11, but the marks of slot 18 are cleared. This fall takes kDelays[4] +
    // 2 steps, one more than the ordinary fall of a numbered battle checked at the end of this
    // test.
    EXPECT_EQ(StepsUntilIdle(Handler(11)), 1 + UnitEventHandler::kDelays[4] + 1);
    EXPECT_FALSE(Stage()._slotMarkSprites[18][3]) << "the large figure loses its marks";
    EXPECT_EQ(Stage()._slotMarkIds[18][3], 0);
    EXPECT_TRUE(Stage()._slotMarkSprites[11][2]) << "the struck part's own stay";

    Handler(18).ShowResultNumber(30);
    StepsUntilIdle(Handler(18));
    ASSERT_EQ(NumberPopup::Items().size(), 1U);
    const float shifted = NumberPopup::Items()[0]._position.y;
    NumberPopup::Clear();
    // The same number is shown again with the flag off to get a plain height to compare with; the
    // flag adds 135 to y.
    GameState::EventCode9Or10 = false;
    Handler(18).ShowResultNumber(30);
    StepsUntilIdle(Handler(18));
    ASSERT_EQ(NumberPopup::Items().size(), 1U);
    EXPECT_FLOAT_EQ(shifted - NumberPopup::Items()[0]._position.y, 135) << "the number stands on the body";
    NumberPopup::Clear();

    // Any other numbered battle shows the ordinary fall.
    Stage()._slotConditions[11] = 0;
    Handler(11).ShowKnockOut(2);
    EXPECT_EQ(StepsUntilIdle(Handler(11)), UnitEventHandler::kDelays[4] + 1);
    EXPECT_FALSE(Stage()._slotMarkSprites[11][2]);
    GameState::BattleOrigin = 0;
}

TEST_F(UnitEventTest, ANumberedBattlesOwnRulesChooseHowItsEnemiesFall) {
    GameState::BattleOrigin = battle_origins::kScripted;
    const std::shared_ptr<BattleUnit> leader = Stage()._partyUnits[0];
    ASSERT_TRUE(leader);
    using Rules = KnockOutRules;
    struct Case {
        const char* name;
        Rules rules;
        bool leaderDown;
        int steps;
        int pose;
        int leaderPose;
    };
    // Stands for a pose that does not change. Both poses are set to 0 before each case, so kKept
    // is compared as 0.
    constexpr int kKept = -1;
    // Hidden wins over sinkA and queues nothing. RestartOnFall takes a single step, unless holdB
    // cancels it. SinkB keeps the ordinary length but ends in kWeak. WithLeader queues nothing
    // while the leader stands; once the leader is down, one step lays the leader's figure down,
    // and sinkA leaves the struck slot's pose alone.
    const Case cases[] = {
        {"no rule", Rules{}, false, UnitEventHandler::kDelays[4] + 1, kKept, kKept},
        {"hidden", Rules{.hidden = true, .sinkA = true}, false, 0, kKept, kKept},
        {"restart", Rules{.restartOnFall = true}, false, 1, kKept, kKept},
        {"restart held", Rules{.restartOnFall = true, .holdB = true}, false, 0, kKept, kKept},
        {"sink", Rules{.sinkB = true}, false, UnitEventHandler::kDelays[4] + 1, stage_poses::kWeak, kKept},
        {"leader stands", Rules{.withLeader = true}, false, 0, kKept, kKept},
        {"leader down", Rules{.withLeader = true, .sinkA = true}, true, 1, kKept, stage_poses::kFallen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState::KnockOut = c.rules;
        // The rule reads the leader's state from this flag on the party's first unit, whose figure
        // stands in slot 0.
        leader->_isRemoved = c.leaderDown;
        Stage()._slotConditions[11] = 0;
        Stage()._unitStates[11] = 0;
        Stage()._unitStates[0] = 0;
        Handler(11).ShowKnockOut(2);
        // The condition is recorded within the call, even in the cases that queue no steps at all.
        EXPECT_EQ(Stage()._slotConditions[11], 2);
        EXPECT_EQ(StepsUntilIdle(Handler(11)), c.steps);
        EXPECT_EQ(Stage()._unitStates[11], c.pose == kKept ? 0 : c.pose);
        EXPECT_EQ(Stage()._unitStates[0], c.leaderPose == kKept ? 0 : c.leaderPose);
        Player().Results().ClearAll();
    }
    leader->_isRemoved = false;
    GameState::KnockOut = {};
    GameState::BattleOrigin = 0;
}

TEST_F(UnitEventTest, WhileOneTargetAloneIsShownOnlyTheFirstOfEachSideReacts) {
    auto scene = Action(SceneKind::AllySkill, 0, 10, 0, 30);
    // Entries 0 to 9 are enemy slots and entries 10 and 11 party slots. Places 0 and 10 react,
    // which here means slots 11 and 1. Slot 10 stands at entry 9 and stays idle.
    scene->_targetSlots = {11, 12, 13, 14, 15, 16, 17, 18, 19, 10, 1, 2};
    const std::size_t count = scene->_targetSlots.size();
    scene->_targetValues.assign(count, 30);
    scene->_targetHit.assign(count, true);
    scene->_targetMarkA.assign(count, false);
    scene->_targetHpBands.assign(count, 0);
    GameState::SingleTargetShown = true;
    Player().Results().DispatchTargets(*scene);
    GameState::SingleTargetShown = false;
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(Handler(scene->_targetSlots[i]).IsIdle(), i != 0 && i != 10) << "target " << i;
    }
    // Clearing first makes sure that slot 13 is busy because of the second dispatch, made with the
    // flag off.
    Player().Results().ClearAll();
    Player().Results().DispatchTargets(*scene);
    EXPECT_FALSE(Handler(13).IsIdle()) << "otherwise every target reacts";
}

TEST_F(UnitEventTest, ASlotMarkIsAPictureOverTheSlotOrTheFiguresColours) {
    const Palette own = Stage().GetPaletteColors(1);
    Stage().ShowSlotMark(1, 5);
    EXPECT_TRUE(Stage()._slotMarkSprites[1][5]);
    Stage().ShowSlotMark(1, 7);
    EXPECT_FALSE(Stage()._slotMarkSprites[1][7]) << "grey is a colour, not a picture";
    EXPECT_NE(Stage().Sprite(1)->_image->GetFigurePalette(), own);
    // Mark 8 also works through colours: it gives the figure its own palette back after the grey
    // of mark 7.
    Stage().ShowSlotMark(1, 8);
    EXPECT_EQ(Stage().Sprite(1)->_image->GetFigurePalette(), own);

    // The battle of the guest's form keeps the second member's colours.
    GameState::EventCode21 = true;
    // Slot 1 has its own colours at this point, and mark 6 leaves them alone while the flag is
    // set. Slot 2 is still recoloured under the same flag, so the exception does not cover the
    // whole party.
    Stage().ShowSlotMark(1, 6);
    EXPECT_EQ(Stage().Sprite(1)->_image->GetFigurePalette(), own);
    Stage().ShowSlotMark(2, 7);
    EXPECT_NE(Stage().Sprite(2)->_image->GetFigurePalette(), Stage().GetPaletteColors(2));
    GameState::EventCode21 = false;
    EXPECT_THROW(Stage().ShowSlotMark(1, 9), ScriptError);
}

TEST_F(UnitEventTest, AHealRaisesAnAuraOverTheCasterAndTheTargetsMarkStaysOverIt) {
    auto scene = Action(SceneKind::AllySkill, 0, 1, 31, -20);
    scene->_targetStatusCodes = {StatusCode::Status2};
    scene->_targetConditionLevels = {ConditionLevel::None};
    Start({scene});
    bool aura = false;
    bool shot = false;
    // Stops when _lastUpdate becomes 1, or after 400 passes if it never does. The inner loops play
    // extra frames that this counter does not include.
    for (int frame = 0; frame < 400 && _lastUpdate != 1; ++frame) {
        StageFrame();
        if (Stage()._overlays[0] != nullptr && !aura) {
            // The overlay has only just appeared, so fourteen more frames pass before the picture
            // is taken. The aura flag keeps this from happening again while the overlay lasts.
            for (int more = 0; more < 14; ++more) {
                StageFrame();
            }
            Screenshot("stage_heal_aura");
            aura = true;
        }
        // Mark 2 on slot 1 comes from the Status2 set above, so this branch waits until the status
        // report has reached the target.
        if (!shot && Stage()._slotMarkIds[1][2] == 1) {
            for (int more = 0; more < 8; ++more) {
                StageFrame();
            }
            Screenshot("stage_heal_mark");
            shot = true;
        }
    }
    EXPECT_TRUE(aura);
    EXPECT_TRUE(shot) << "the report put a mark over the healed member";
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
