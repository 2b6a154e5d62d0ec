/*
 * Plays whole battles through injected key presses and frame stepping, then checks the outcome,
 * the menu's state, the numbers on screen and the party record. The controller fixtures enter a
 * battle in their constructors, but the battle sets itself up on its first frame, so a test can
 * still change the battle number, the party or the enemies before it runs one. Other tests skip
 * the frames and call the set-up steps directly, with ResetBattleValues before ApplyBattleId.
 * Nearly all the state is shared: GameState, the progress record and the preset are reached
 * through static calls, so tests that write there often put the old values back by hand. Waiting
 * goes through RunUntil with a limit of frames, so a battle that stalls fails its test instead of
 * hanging it.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/game_registry.h"
#include "core/util/utf8.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"
#include "engine/object/live_count.h"
#include "engine/platform/thread_pool.h"
#include "field/models/map_model.h"
#include "menu/command/battle_status_display.h"
#include "menu/command/gauge_number_display.h"
#include "menu/command/menu_command_rows.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/status_pages_controller.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "render/sprite_2d.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_stage.h"
#include "storage/file_util.h"
#include "storage/named_tables.h"
#include "support/battle_setup.h"
#include "support/game_test.h"
#include "support/live_counts.h"
#include "support/scripted_fight_test.h"
#include "text/sources/message_table.h"
#include "text/windows/window_pool.h"

namespace ember::test {
namespace {

// The base of most fixtures here. By the time a test body starts, the battle is entered and no
// frame of it has been run by this constructor, which is why bodies begin by waiting for the
// commands or by changing what the set-up will read.
class BattleControllerTest : public ScriptedFightTest {
protected:
    // Enemies come first and the party second. The defaults give one enemy of kind 0 against
    // members 0 and 1, and derived fixtures pass other lists, such as two enemies or a hero alone.
    explicit BattleControllerTest(const std::vector<int>& enemies = {0}, const std::vector<int>& party = {0, 1}) {
        EnterWithParty(party, enemies);
    }

    // A fatal assertion leaves only the function it stands in. When no keys are taken within 60
    // frames the failure is recorded, but the calling test goes on with its next line.
    void WaitForKeys() { ASSERT_TRUE(RunUntil(TakesKeys, 60)); }

    /// Gives every command with these keys, until the battle is over; the number of rounds commanded.
    int FightWith(const std::vector<std::string>& keys, int maxFrames = 20000) {
        // A round is counted once, when the commands open, however many members choose. With two
        // members and the keys {"Return"}, the inner loop goes through the list several times and
        // the count still rises by one.
        int rounds = 0;
        for (int frame = 0; frame < maxFrames && InBattle(); ++frame) {
            if (!WaitsForCommands()) {
                RunFrames(1);
                continue;
            }
            ++rounds;
            // This loop ends when the last member has a command, and maxFrames does not bound it.
            // The keys must therefore add up to complete commands; a list that only moves the
            // cursor would keep it going.
            while (WaitsForCommands()) {
                RunUntil(TakesKeys, 60);
                for (const std::string& key : keys) {
                    PressKey(key);
                }
            }
        }
        return rounds;
    }

    /// Guarding round after round with one point of Health each, the party falls; true once the end waits.
    bool LoseTheBattle() {
        // The units' gauges can be changed only after the set-up has filled them, so the helper
        // first waits for the command menu.
        if (!RunUntil(WaitsForCommands, 600)) {
            return false;
        }
        for (const auto& unit : GameMain::Preset().AllyUnits) {
            // Places without a fighter are skipped, so that just the members who really stand in
            // the line are weakened.
            if (!unit->_isVacant) {
                unit->_hp.SetCurrent(1);
                unit->_life.SetCurrent(1);
            }
        }
        // The loop stops at the closing wait and does not press a key there, so the caller finds
        // the defeat's words still standing. The limit of 20000 counts passes of the loop, and a
        // pass that presses keys takes more than one frame.
        for (int frame = 0; frame < 20000 && !GameMain::Preset().IsInState(&GamePreset::AwaitEndShown); ++frame) {
            if (TakesKeys()) {
                // Left moves from the first row to the fixed one, whose first entry is the guard,
                // and Return takes it. The party thus deals no blows that could win the fight.
                PressKey("Left");
                PressKey("Return");
            } else {
                RunFrames(1);
            }
        }
        // A won battle reaches the same closing wait, so arriving there proves nothing by itself;
        // the outcome tells the two apart.
        return GameState::BattleOutcome == BattleResult::Defeat;
    }
};

TEST_F(BattleControllerTest, TheFirstRoundWaitsForThePartyAndAFightEndsInTheField) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600)) << "the menu never opened";
    RunFrames(30);
    EXPECT_TRUE(WaitsForCommands()) << "the round must not run without the party's commands";
    Screenshot("battle_commands");
    const int rounds = FightWith({"Return"});
    EXPECT_GE(rounds, 1);
    EXPECT_FALSE(InBattle());
    EXPECT_TRUE(GameState::BattleOutcome == BattleResult::Victory || GameState::BattleOutcome == BattleResult::Defeat);
    // The field is expected only after a victory, because a defeat leads to the title instead.
    if (GameState::BattleOutcome == BattleResult::Victory) {
        EXPECT_EQ(GameMain::State(), MainState::Field);
    }
    EXPECT_TRUE(GameState::EnemyEntries.empty());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, RunningAwayLeavesForTheFieldAndASecondBattleStartsAfresh) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    // The fixed row comes before the first, and its second entry is the flight.
    FightWith({"Left", "Down", "Return"});
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::Left);
    EXPECT_EQ(GameMain::State(), MainState::Field);

    const EncounterSlot& slot = GameState::EnemySlotPlaces[0];
    // The end of a battle empties the enemy list, so the second battle needs its enemy entered
    // again. It stands on the first of the prepared places.
    GameState::EnemyEntries = {{0, slot.Column, slot.Row}};
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600)) << "a second battle never reached its menu";
    // The first battle left its outcome at Left. Finding Undecided here shows that the second one
    // did not inherit it.
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::Undecided);
}

TEST_F(BattleControllerTest, GoingBackTakesBackThePreviousMembersCommand) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    WaitForKeys();
    // The first Return picks the command and opens the aiming; the second one confirms the target
    // and passes the turn to the next member.
    PressKey("Return");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::TargetSelect);
    const int target = StatusPages().GetTargetCursor();
    PressKey("Return");
    ASSERT_EQ(StatusPages().GetMemberIndex(), 1);
    // The cursor counts enemies from 0, while the command stores a slot shared with the allies'
    // numbering. Enemy slots begin at 10, so a cursor on 2 is kept as 12.
    EXPECT_EQ(GameMain::Preset().AllyUnits[0]->_commandTarget, slots::kFirstEnemy + target)
        << "an enemy is kept as its slot";
    WaitForKeys();
    PressKey("Escape");
    EXPECT_EQ(StatusPages().GetMemberIndex(), 0);
    // The same mark that means no target also stands for no action, so a member whose command was
    // taken back looks like one who has not chosen yet.
    EXPECT_EQ(GameMain::Preset().AllyUnits[0]->_commandActionId, StatusPagesController::kNoTarget);
    EXPECT_TRUE(GameState::ResultListA.empty());
}

TEST_F(BattleControllerTest, ANumberedBattleBringsItsRulesAndAnEncounterNone) {
    struct Case {
        int battle;
        bool duelSeries, challenge, storyGroup, keepsOnDefeat;
    };
    // Neighbouring cases differ on purpose: 43 follows 22 and expects the story group off again,
    // so a flag left over from the case before shows up as a failure.
    for (const Case c : {Case{22, false, false, true, true}, Case{43, false, false, false, true},
                         Case{21, false, false, true, false}, Case{230, true, false, false, false},
                         Case{112, false, false, false, false}, Case{255, false, true, false, true}}) {
        // The origin matters as much as the number. With a field contact as origin the number is
        // dropped, as the end of this test shows.
        GameState::BattleOrigin = battle_origins::kScripted;
        GameState::EventBattleCode = c.battle;
        // The number is written before the reset, so the reset has to leave it standing for
        // ApplyBattleId to read.
        GameMain::Preset().ResetBattleValues();
        GameMain::Preset().ApplyBattleId();
        EXPECT_EQ(GameState::EventCode225To239, c.duelSeries) << c.battle;
        EXPECT_EQ(GameState::EventCode255, c.challenge) << c.battle;
        EXPECT_EQ(GameState::EventCode20To25Or93To96, c.storyGroup) << c.battle;
        EXPECT_EQ(GameState::EventCodeGroupY, c.keepsOnDefeat) << c.battle;
    }
    // Late in the story even the battles that kept their results on a defeat no longer do.
    GameMain::Progress()._progressValues[140] = 4;
    // This is the number of the first case again, so the story value of 4 alone makes the
    // difference: the group flag stays true, while EventCodeGroupY turns from true to false.
    GameState::EventBattleCode = 22;
    GameMain::Preset().ResetBattleValues();
    GameMain::Preset().ApplyBattleId();
    EXPECT_TRUE(GameState::EventCode20To25Or93To96);
    EXPECT_FALSE(GameState::EventCodeGroupY);

    // A field encounter after a numbered battle is none: neither its rules nor its enemies come back.
    GameState::BattleOrigin = battle_origins::kFieldContact;
    // EventBattleCode still holds 22 when these two calls begin. Afterwards it must be 0 and both
    // flags false, or the encounter would be fought under the numbered battle's rules.
    GameMain::Preset().ResetBattleValues();
    GameMain::Preset().ApplyBattleId();
    EXPECT_EQ(GameState::EventBattleCode, 0);
    EXPECT_FALSE(GameState::EventCode20To25Or93To96);
    EXPECT_FALSE(GameState::EventCodeGroupY);
    // The progress record is shared, so the story value raised above is set back before the test
    // ends.
    GameMain::Progress()._progressValues[140] = 0;
    GameState::Reset();
}

TEST_F(BattleControllerTest, TheWordsOfABackAttackStayWithTheirOwnBattle) {
    // An earlier battle was caught from behind and struck first; this one meets its enemy face to face.
    GameState::ScenarioFlagB = true;
    GameState::ScenarioFlagC = true;
    RunFrames(1);
    EXPECT_FALSE(GameState::ScenarioFlagB);
    EXPECT_FALSE(GameState::ScenarioFlagC);
    // No key is pressed here. If a flag had survived, the words of an attack from behind would
    // wait for the player and the commands would not open within 600 frames.
    EXPECT_TRUE(RunUntil(WaitsForCommands, 600)) << "no opening words wait for a key";
}

TEST_F(BattleControllerTest, TheChallengeIsLedFromTheReserveAndThePartyComesBackAfterIt) {
    ProgressRecord& progress = GameMain::Progress();
    // The party is emptied first so that the three joins fill places 0, 1 and 2 in that order. The
    // count has to go to 0 along with the two lists, because the three describe the same party.
    progress._members.fill(kNoCharacter);
    progress._formationSlots.fill(kNoCharacter);
    progress._memberCount = 0;
    for (const int character : {2, 5, 7}) {
        progress.AddMember(character);
    }
    // These are copies, not references. The challenge rearranges the live record, and the saved
    // party has to be compared with what stood there before.
    const auto members = progress._members;
    const auto places = progress._formationSlots;
    GameState::BattleOrigin = battle_origins::kScripted;
    GameState::EventBattleCode = 255;
    // Zero differs from the expected 3, so the later check proves that the set-up wrote the value.
    GameState::ScenarioStep = 0;
    // A round number left by an earlier battle. The reset must bring it back to -1 rather than let
    // the next battle count on from 4.
    GameMain::Preset()._roundNumber = 4;
    GameMain::Preset().ResetBattleValues();
    EXPECT_EQ(GameMain::Preset()._roundNumber, -1) << "every battle counts its rounds afresh";
    GameMain::Preset().ApplyBattleId();
    ASSERT_TRUE(GameState::TemporaryParty);
    // Two fight and the leader leads them from the reserve: all three count as fielded.
    EXPECT_EQ(GameState::ScenarioStep, 3);
    EXPECT_EQ(GameState::SavedPartyB, members);
    EXPECT_EQ(GameState::SavedPartyA, places);
    EXPECT_EQ(progress._memberCount, 3);
    EXPECT_EQ(progress._formation, 29);
    // The leader left and joined again at the end, and then changed places with the first.
    EXPECT_EQ(progress._members[0], 2);
    EXPECT_EQ(progress._members[1], 7);
    EXPECT_EQ(progress._members[2], 5);

    // Led by anyone else, the challenge leaves the party as it is.
    progress._members = {5, 2, 7, kNoCharacter, kNoCharacter, kNoCharacter};
    GameMain::Preset().ResetBattleValues();
    GameMain::Preset().ApplyBattleId();
    EXPECT_FALSE(GameState::TemporaryParty);
    EXPECT_TRUE(GameState::EventFlagA);
    GameState::Reset();
}

// Unlike the controller fixtures, this one enters no battle while it is built. Its tests boot,
// arrange the party and write the battle number first, and then enter or set up the battle
// themselves.
class FixedPartyBattleTest : public ScriptedFightTest {};

TEST_F(FixedPartyBattleTest, TheFixedPartyShowsItsOneActionAndThePartyThatStoodBeforeComesBack) {
    BootIdle();
    // The count is taken and dropped, so that the check at the end is about this battle and not
    // about the boot before it.
    TakeErrorCount();
    ArrangeParty({2, 5, 7});
    ProgressRecord& progress = GameMain::Progress();
    // The values are copied because progress refers to the live record, which the fixed party
    // overwrites while it fights. Formation and mode are kept as well, since the battle changes
    // more than the members.
    const auto members = progress._members;
    const auto places = progress._formationSlots;
    const int formation = progress._formation;
    const int mode = progress._mode;
    GameState::EventBattleCode = 216;
    GameMain::SetState(MainState::Field);
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    // The party can be compared only after the set-up has put the fixed one in place, and
    // PresetActive marks that moment.
    ASSERT_TRUE(RunUntil([] { return GameState::PresetActive; }));
    EXPECT_EQ(progress._memberCount, 6) << "the fixed party fights";
    EXPECT_NE(progress._members, members);
    EXPECT_EQ(progress._mode, 1) << "with the hero directing from the reserve";
    // No key is pressed in this test, so the battle must play its action and end on its own within
    // 6000 frames. A victory or a defeat would not do; the outcome has to be EndedByRule.
    ASSERT_TRUE(RunUntil([] { return !InBattle(); }, 6000));
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::EndedByRule);
    EXPECT_EQ(progress._members, members);
    EXPECT_EQ(progress._formationSlots, places);
    EXPECT_EQ(progress._memberCount, 3);
    EXPECT_EQ(progress._formation, formation);
    EXPECT_EQ(progress._mode, mode);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(FixedPartyBattleTest, TheSetUpKeepsACopyOfWhetherAFixedPartyPlaysAndEveryOtherBattleClearsIt) {
    BootIdle();
    TakeErrorCount();
    struct Case {
        int origin;
        int battle;
        bool fixedParty;
    };
    // The last case pairs a number that has a fixed party, 241, with an origin that is not
    // scripted. It expects false, so the number alone is not enough.
    for (const Case c : {Case{battle_origins::kScripted, 241, true}, Case{battle_origins::kScripted, 216, true},
                         Case{battle_origins::kScripted, 1, false}, Case{battle_origins::kScripted, 255, false},
                         Case{-1, 241, false}}) {
        // A case with a fixed party replaces the members, so the usual three are arranged again
        // before the next one.
        ArrangeParty({2, 5, 7});
        GameState::BattleOrigin = c.origin;
        GameState::EventBattleCode = c.battle;
        GameMain::Preset().ResetBattleValues();
        // What an earlier battle left.
        GameState::HoldPartyView = !c.fixedParty;
        GameMain::Preset().ApplyBattleId();
        EXPECT_EQ(GameState::HoldPartyView, c.fixedParty) << c.origin << " " << c.battle;
        EXPECT_EQ(GameState::HoldPartyView, GameState::PresetActive) << c.origin << " " << c.battle;
    }
    // These values are shared beyond this test, so the last case's number and flags are cleared by
    // hand.
    GameState::EventBattleCode = 0;
    GameState::PresetActive = false;
    GameState::HoldPartyView = false;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(FixedPartyBattleTest, TheShowBattlesOpenWithTheirFixedPartysActionAndEndAfterIt) {
    // An empty target list does not mean an action without a target. It marks the case whose
    // target is chosen anew and can therefore be checked only against a range.
    struct Case {
        int battle;
        int memberCount;
        int formation;
        int mode;
        SceneKind kind;
        std::vector<int> actors;
        std::vector<int> actorValues;
        std::vector<int> targets;
    };
    // Allies are numbered from 0 and enemies from 10. In 242 the order is turned round: an enemy
    // in slot 11 acts on slot 10, another place on the enemies' own side.
    const std::vector<Case> cases{
        {241, 6, 10, 0, SceneKind::AllySkill, {0}, {0}, {}},
        {242, 2, 14, 0, SceneKind::EnemySkill, {11}, {0}, {10}},
        {243, 6, 9, 1, SceneKind::Plan, {0, 1, 2, 3, 4}, {22, 22, 22, 22, 22, 0, 0, 0, 0, 0}, {10, 11, 12, 13, 14}},
        {244, 6, 4, 1, SceneKind::Plan, {3, 4, 0}, {4, 5, 3, 0, 0, 0}, {10}},
    };
    BootIdle();
    TakeErrorCount();
    // Each battle is taken twice. The first time only the set-up runs, so that the prepared action
    // can be read before a round uses it; the second time the battle is played from entry to end.
    for (const Case& c : cases) {
        ArrangeParty({2, 5, 7});
        const auto members = GameMain::Progress()._members;
        ASSERT_EQ(members[0], 2);
        // Emptied first, so that a size of one below means the set-up added exactly the opening
        // action.
        GameState::SceneParticipants.clear();
        GameState::BattleOrigin = battle_origins::kScripted;
        GameState::EventBattleCode = c.battle;
        GameMain::Preset().ResetBattleValues();
        GameMain::Preset().ApplyBattleId();
        const ProgressRecord& progress = GameMain::Progress();
        EXPECT_TRUE(GameState::PresetActive) << c.battle;
        EXPECT_FALSE(GameState::EventBattleStarted) << c.battle;
        EXPECT_EQ(progress._memberCount, c.memberCount) << c.battle;
        EXPECT_EQ(progress._formation, c.formation) << c.battle;
        EXPECT_EQ(progress._mode, c.mode) << c.battle;
        ASSERT_EQ(GameState::SceneParticipants.size(), 1U) << c.battle;
        // The reference points into the list of scenes, so it is good only until that list is
        // cleared further down.
        const SceneRequest& opening = *GameState::SceneParticipants.front();
        EXPECT_EQ(opening._kind, c.kind) << c.battle;
        EXPECT_EQ(opening._actorSlots, c.actors) << c.battle;
        EXPECT_EQ(opening._slotValues, c.actorValues) << c.battle;
        if (c.targets.empty()) {
            // The hero strikes one of the first two followers.
            ASSERT_EQ(opening._targetSlots.size(), 1U);
            // Slot 10 is the first enemy, so 11 and 12 are the two that stand next after it. Which
            // one is struck may differ from run to run.
            EXPECT_TRUE(opening._targetSlots[0] == 11 || opening._targetSlots[0] == 12) << opening._targetSlots[0];
        } else {
            EXPECT_EQ(opening._targetSlots, c.targets) << c.battle;
        }
        // The round brackets make a list with as many entries as there are targets, all true: each
        // target of the opening action is hit.
        EXPECT_EQ(opening._targetHit, std::vector<bool>(opening._targetSlots.size(), true)) << c.battle;
        EXPECT_FALSE(opening._skillName.empty()) << c.battle;
        // The pair's show is fought by the pair battle's rules.
        EXPECT_EQ(GameState::EventCode21, c.battle == 242) << c.battle;
        // The set-up turns 242 into 21 and leaves the other numbers alone. That is why the number
        // is written again before the battle is entered below.
        EXPECT_EQ(GameState::EventBattleCode, c.battle == 242 ? 21 : c.battle);

        // The round shows the action, and the battle ends with the party as it stood before.
        ArrangeParty({2, 5, 7});
        GameState::SceneParticipants.clear();
        GameState::EventBattleCode = c.battle;
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
        ASSERT_TRUE(RunUntil([] { return !InBattle(); }, 6000)) << c.battle;
        EXPECT_EQ(GameMain::Progress()._members, members) << c.battle;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(FixedPartyBattleTest, TheChallengesRepeatClosesOnSparklesOverThePartyWithoutTheFade) {
    BootIdle();
    TakeErrorCount();
    ArrangeParty({2, 5, 7});
    GameState::EventBattleCode = 217;
    GameMain::SetState(MainState::Field);
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    // Again without a key: the battle has to reach its closing by itself, and the outcome must
    // already be decided by then.
    ASSERT_TRUE(RunUntil([] { return InState(&GamePreset::DrainEffects); }, 6000)) << "the closing never began";
    EXPECT_NE(GameState::BattleOutcome, BattleResult::Undecided);
    // The sparkles are counted as soon as the closing state is seen, before more frames let them
    // run out.
    const int sparkles = GameMain::Preset().Stage().ClosingSparkleCount();
    EXPECT_GT(sparkles, 0) << "sparkles over the party";
    RunFrames(1);
    EXPECT_TRUE(InState(&GamePreset::DrainEffects)) << "the battle waits while they play";
    RunFrames(9);
    Screenshot("challenge_repeat_sparkles");
    bool faded = false;
    // The condition is polled as the battle runs, so it also serves as a watch: faded stays true
    // once the fade was seen, even if that state is gone again when the battle ends.
    ASSERT_TRUE(RunUntil(
        [&faded] {
            faded = faded || InState(&GamePreset::FadeOutWait);
            return !InBattle();
        },
        600));
    EXPECT_FALSE(faded) << "the sparkles close the battle, not the fade";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, TheStatusViewTurnsBetweenAnEnemysAilmentsAndSurvivesLosingOne) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    BattleUnit& enemy = GameMain::Preset().EnemyParty.GetMember(0);
    // The two flags stand for the two texts read below: the poison for 308 and _extraStatus for
    // 309.
    enemy._isPoisoned = true;
    enemy._extraStatus = true;
    const std::string poisoned = MessageTable::GetText(MessageCategory::System, 308);
    const std::string blinded = MessageTable::GetText(MessageCategory::System, 309);
    // A display of the test's own, not the one in the menu. Its texts are advanced by hand and no
    // frames run in between, so the battle itself stands still while the turns are counted.
    BattleStatusDisplay display;
    display.Open();
    // The first text holds for 99 frames and gives way on the hundredth.
    for (int frame = 1; frame <= 99; ++frame) {
        display.UpdateTexts();
    }
    EXPECT_EQ(display.GetShownText(0), blinded);
    display.UpdateTexts();
    EXPECT_EQ(display.GetShownText(0), poisoned);
    // The poison wears off while its text is shown: the one text left shows, and the next turn starts from it.
    enemy._isPoisoned = false;
    display.UpdateTexts();
    // One text is left, yet the index still reads 1. The text on show must therefore not be looked
    // up with the bare index, which would lie past the end of a list of one.
    EXPECT_EQ(display.GetCycleIndex(0), 1);
    EXPECT_EQ(display.GetShownText(0), blinded);
    // Two hundred calls cover two full holds of a hundred, so a turn from the single text back to
    // itself is tried as well.
    for (int frame = 0; frame < 200; ++frame) {
        display.UpdateTexts();
    }
    EXPECT_EQ(display.GetShownText(0), blinded);
    // An enemy with nothing has one empty text.
    enemy._extraStatus = false;
    EXPECT_EQ(EnemyStatusTexts::GetTexts(0), std::vector<std::string>{""});
    EXPECT_FALSE(EnemyStatusTexts::HasStatus(enemy));

    // The view itself shows the enemy's name and its ailment over it.
    enemy._conditionB = true;
    WaitForKeys();
    PressKey("c");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::EnemyInfo);
    RunFrames(2);
    Screenshot("battle_enemy_status");
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, TheEnemyViewTakesTheMembersNumbersAsTheyStandUnlessTheBattleHidesIt) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    WaitForKeys();
    // The value is changed before the view opens, because the view copies the members' numbers at
    // that moment.
    GameMain::Preset().AllyUnits[0]->SetHp(37);
    const GaugeNumberDisplay& gauges = StatusPages().GetStatusDisplay().GetGauges();
    // Reads the digits back from the pictures by comparing each sprite's texture with the ten
    // digit textures. The digits come in the order of the sprites, lowest place first.
    const auto shown = [&gauges](const GaugeNumberDisplay::DigitSprites& sprites) {
        std::vector<int> digits;
        for (const Sprite2D& sprite : sprites) {
            for (int digit = 0; digit < 10; ++digit) {
                if (sprite.GetTexture() == gauges.GetDigitTexture(digit)) {
                    digits.push_back(digit);
                }
            }
        }
        return digits;
    };

    // The hidden case comes first, while no copies from an earlier opening exist that could be
    // mistaken for new ones.
    GameState::EnemyInfoSuppressed = true;
    PressKey("c");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::EnemyInfo);
    EXPECT_TRUE(gauges.GetHpDigits(false).empty()) << "a hidden view takes nothing";
    PressKey("Escape");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::CommandList);

    GameState::EnemyInfoSuppressed = false;
    PressKey("c");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::EnemyInfo);
    ASSERT_FALSE(gauges.GetHpDigits(false).empty());
    // The lowest digit comes first, so 37 reads as 7, 3. The true argument below asks for the
    // maximum, and 80 reads as 0, 8.
    EXPECT_EQ(shown(gauges.GetHpDigits(false)[0]), (std::vector<int>{7, 3}));
    EXPECT_EQ(shown(gauges.GetHpDigits(true)[0]), (std::vector<int>{0, 8}));
    EXPECT_TRUE(GaugeNumberDisplay::IsVisible());
    PressKey("Escape");
    EXPECT_TRUE(gauges.GetHpDigits(false).empty()) << "closing the view lets its copies go";
    EXPECT_TRUE(GaugeNumberDisplay::IsVisible()) << "but the members' numbers beside their figures stay";
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// What the numbers beside a member's figure read.
MemberNumbers ShownNumbers(int position) {
    const GaugeNumberDisplay& gauges = *GameMain::Preset().Gauges();
    const auto read = [&gauges, position](const std::vector<GaugeNumberDisplay::DigitSprites>& lists) {
        // A member without digits reads as -1. That matches no real value, so missing numbers do
        // not pass for a gauge at zero.
        if (position >= std::ssize(lists)) {
            return -1;
        }
        int value = 0;
        int scale = 1;
        for (const Sprite2D& sprite : lists[position]) {
            for (int digit = 0; digit < 10; ++digit) {
                if (sprite.GetTexture() == gauges.GetDigitTexture(digit)) {
                    // The sprites run from the lowest place upwards: textures 7 and 3 give 7 * 1 +
                    // 3 * 10 = 37.
                    value += digit * scale;
                }
            }
            // The scale grows once per sprite, outside the search for the digit. A sprite that
            // matches no digit still takes up its place and adds nothing.
            scale *= 10;
        }
        return value;
    };
    return {read(gauges.GetHpDigits(false)), read(gauges.GetHpDigits(true)), read(gauges.GetLifeDigits(false)),
            read(gauges.GetLifeDigits(true))};
}

// The four numbers must stand in the same order as in ShownNumbers, because the watch compares the
// two results as wholes.
MemberNumbers UnitNumbers(int position) {
    const BattleUnit& unit = *GameMain::Preset().AllyUnits[position];
    return {unit.GetHp(), unit.GetMaxHp(), unit.GetLife(), unit.GetMaxLife()};
}

/// Watches a fight frame by frame: every round that changes a member's numbers must show the new ones while its
/// scenes still play, before the round's end takes them afresh from the units.
class RoundNumbersWatch {
public:
    explicit RoundNumbersWatch(int members) : _members(members) {}

    // Call it before the frame or the key press that follows, so that the numbers are noted before
    // a command can change them. A round opens while the commands are awaited, is watched through
    // AfterRound, and closes at the next commands or at the battle's end.
    void Step() {
        GamePreset& preset = GameMain::Preset();
        if (WaitsForCommands() || preset.IsInState(&GamePreset::BattleEnd) ||
            preset.IsInState(&GamePreset::AwaitEndShown)) {
            // While the commands stay open, each call closes the round noted by the call before
            // and opens a new one. Nothing changes in between, so the counts stay put, but the
            // result of the last round falls back to false.
            CloseRound();
            if (WaitsForCommands()) {
                for (int position = 0; position < _members; ++position) {
                    _before[position] = UnitNumbers(position);
                    _caughtUp[position] = false;
                }
                // The round is opened only while commands are awaited. At the battle's end it
                // stays closed, so repeated calls there leave the last round's result as it is.
                _open = true;
            }
            return;
        }
        // Once the scenes are done the round's end refreshes every number, and leaves this state.
        if (!_open || !preset.IsInState(&GamePreset::AfterRound)) {
            return;
        }
        for (int position = 0; position < _members; ++position) {
            // Once a member's shown numbers have matched the unit's, the mark stays for the rest
            // of the round. A member who was not hit matches at once, which does no harm, since
            // closing looks only at those whose numbers changed.
            _caughtUp[position] = _caughtUp[position] || ShownNumbers(position) == UnitNumbers(position);
        }
    }

    /// The rounds in which a member's numbers changed, and those whose change showed in time.
    int ChangedRounds() const { return _changedRounds; }
    int ShownRounds() const { return _shownRounds; }
    /// Whether the fight's last round changed a member's numbers and showed the change.
    bool LastRoundChanged() const { return _lastChanged; }
    bool LastRoundShown() const { return _lastShown; }

private:
    // Judges the open round against the numbers noted at its start. Without an open round it does
    // nothing, so a closed round is not counted twice.
    void CloseRound() {
        if (!_open) {
            return;
        }
        _open = false;
        bool changed = false;
        bool shown = true;
        for (int position = 0; position < _members; ++position) {
            if (UnitNumbers(position).hp != _before[position].hp ||
                UnitNumbers(position).life != _before[position].life) {
                changed = true;
                // One member who did not catch up spoils the round. If both lose Health and only
                // the first one's new number was seen, the changed count rises by one and the
                // shown count does not.
                shown = shown && _caughtUp[position];
            }
        }
        _lastChanged = changed;
        // In a quiet round shown keeps its starting value of true, so it counts only together with
        // a change.
        _lastShown = changed && shown;
        _changedRounds += changed ? 1 : 0;
        _shownRounds += changed && shown ? 1 : 0;
    }

    int _members;
    bool _open = false;
    // Room for six positions, the most a party holds. The number of members given to the
    // constructor must not be larger, since it bounds the loops over both arrays.
    std::array<MemberNumbers, 6> _before{};
    std::array<bool, 6> _caughtUp{};
    int _changedRounds = 0;
    int _shownRounds = 0;
    bool _lastChanged = false;
    bool _lastShown = false;
};

/// Two road bandits, who strike back for a few rounds.
class TwoBanditsTest : public BattleControllerTest {
protected:
    TwoBanditsTest() : BattleControllerTest({0, 0}) {}
};

TEST_F(TwoBanditsTest, AMembersNumbersChangeAsTheRoundShowsTheBlowsNotWhenTheNextCommandsOpen) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    RoundNumbersWatch watch(2);
    for (int frame = 0; frame < 20000 && InBattle(); ++frame) {
        // The watch steps before the key is looked at, so the round's starting numbers are taken
        // while the commands are still open.
        watch.Step();
        if (TakesKeys()) {
            PressKey("Return");
        } else {
            RunFrames(1);
        }
    }
    // Without this check a fight in which nobody was hit would pass the next line with 0 equal to
    // 0.
    ASSERT_GT(watch.ChangedRounds(), 0) << "the foes never struck";
    EXPECT_EQ(watch.ShownRounds(), watch.ChangedRounds()) << "a round's blows showed only once the round was over";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, TheBlowThatEndsTheBattleShowsOnTheNumbersBeforeTheEnd) {
    // A party that falls takes its last blow in the battle's last round.
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    // The weakening and the guarding are the same as in LoseTheBattle, written out here because
    // the watch has to step between the frames.
    for (const auto& unit : GameMain::Preset().AllyUnits) {
        if (!unit->_isVacant) {
            unit->_hp.SetCurrent(1);
            unit->_life.SetCurrent(1);
        }
    }
    RoundNumbersWatch last(2);
    for (int frame = 0; frame < 20000 && !GameMain::Preset().IsInState(&GamePreset::AwaitEndShown); ++frame) {
        last.Step();
        if (TakesKeys()) {
            PressKey("Left");
            PressKey("Return");
        } else {
            RunFrames(1);
        }
    }
    // The loop ends as soon as the closing wait is reached, before the watch has looked at it.
    // This step makes sure that the last round is closed; if it was closed already, nothing
    // changes.
    last.Step();
    ASSERT_EQ(GameState::BattleOutcome, BattleResult::Defeat);
    ASSERT_TRUE(last.LastRoundChanged());
    EXPECT_TRUE(last.LastRoundShown()) << "the blow that felled the party never showed on its numbers";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, AMembersCurrentNumbersRunOrangeBelowHalfAndRedAtNothing) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    SceneStage& stage = GameMain::Preset().MessageStage()->Stage();
    // The order is current and maximum Health, then current and maximum Life. Member 0 lies below
    // both limits with 30 of 80 and 0 of 10; member 1 stands exactly at half with 40 of 80 and has
    // full Life.
    stage.ShowMemberNumbers(0, {30, 80, 0, 10});
    stage.ShowMemberNumbers(1, {40, 80, 10, 10});
    RunFrames(1);
    // The digits are confirmed before the colours, so a wrong colour below cannot come from
    // numbers that were not taken over.
    ASSERT_EQ(ShownNumbers(0), (MemberNumbers{30, 80, 0, 10}));
    ASSERT_EQ(ShownNumbers(1), (MemberNumbers{40, 80, 10, 10}));

    const GaugeNumberDisplay& gauges = *GameMain::Preset().Gauges();
    const auto colour = [](const std::vector<GaugeNumberDisplay::DigitSprites>& lists, int position) {
        // The colour is read from the first sprite, the lowest digit. A position without digits
        // throws here instead of passing unnoticed.
        return lists.at(position).front().GetMaterial()->color;
    };
    const engine::Color white{1, 1, 1, 1};
    EXPECT_EQ(colour(gauges.GetHpDigits(false), 0), (engine::Color{1, 0.5F, 0, 1})) << "30 of 80 is below half";
    EXPECT_EQ(colour(gauges.GetLifeDigits(false), 0), (engine::Color{1, 0, 0, 1})) << "no Life left";
    EXPECT_EQ(colour(gauges.GetHpDigits(true), 0), white) << "a maximum stays white";
    EXPECT_EQ(colour(gauges.GetLifeDigits(true), 0), white);
    EXPECT_EQ(colour(gauges.GetHpDigits(false), 1), white) << "half is not below half";
    EXPECT_EQ(colour(gauges.GetLifeDigits(false), 1), white);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, SomeNumberedBattlesOpenWithWordsBeforeTheFirstCommand) {
    // Written after the battle was entered but before its first frame, in time for the set-up to
    // read it.
    GameState::EventBattleCode = 113;
    // The opening words play in the same state as a round's scenes, although no command has been
    // given yet.
    ASSERT_TRUE(RunUntil([] { return GameMain::Preset().IsInState(&GamePreset::AfterRound); }, 600));
    // The stage shows the battle's two lines in one message window and a message scene of its own.
    const auto& scenes = GameState::SceneParticipants;
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back()->_kind, SceneKind::Message);
    const auto& messages = GameMain::Preset().MessageStage()->_messageQueue;
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages.front().GetText(), MessageTable::GetText(MessageCategory::BattleLine, 2) + "\n" +
                                              MessageTable::GetText(MessageCategory::BattleLine, 3));
    EXPECT_EQ(messages.front().GetRect().x, 160);
    EXPECT_EQ(messages.front().GetRect().y, 67);
    // With its left edge at 160, the box may be at most 800 wide.
    EXPECT_LE(messages.front().GetRect().x + messages.front().GetRect().width, 960) << "the box stays on the screen";
    EXPECT_FALSE(WaitsForCommands());
    RunFrames(30);
    Screenshot("battle_opening_words");
    // The words run out by themselves, and the first command follows.
    EXPECT_TRUE(RunUntil(WaitsForCommands, 1200));
    EXPECT_TRUE(GameMain::Preset().MessageStage()->_messageQueue.empty());
    EXPECT_EQ(TakeErrorCount(), 0);
    GameState::Reset();
}

TEST_F(BattleControllerTest, ABattleWithoutOpeningWordsGoesStraightToTheCommands) {
    GameState::EventBattleCode = 112;
    bool opened = false;
    ASSERT_TRUE(RunUntil(
        [&opened] {
            const SceneScriptPlayer* stage = GameMain::Preset().MessageStage();
            // The stage may not exist yet in the first frames, hence the test for null. The result
            // is remembered from poll to poll, because a window that opened and closed again would
            // be gone by the time the commands open.
            opened = opened || (stage != nullptr && !stage->_messageQueue.empty());
            return WaitsForCommands();
        },
        600));
    EXPECT_FALSE(opened);
    GameState::Reset();
}

TEST_F(BattleControllerTest, ThePairAndTheEscortFightWithoutAMemberInReserveAndCountWhoFights) {
    struct Case {
        int battle;
        std::vector<int> party;
        bool heroInReserve;
        int fighters;
    };
    // The pair battle fields the hero and the partner; the escort battle at most three members and the one they
    // escort.
    for (const Case& c : {Case{21, {0, 1, 2}, true, 2}, Case{28, {0, 1, 2, 3, 4}, true, 4},
                          Case{28, {0, 1, 2, 3, 4}, false, 4}, Case{28, {0, 1}, false, 3}}) {
        SCOPED_TRACE(c.battle);
        if (c.heroInReserve) {
            ArrangeHeroInReserve(c.party);
            // The mismatch has to be there first; otherwise finding it cleared after the set-up
            // would prove nothing.
            ASSERT_TRUE(GameState::ProgressMismatch);
        } else {
            ArrangeParty(c.party);
        }
        GameState::BattleOrigin = battle_origins::kScripted;
        GameState::EventBattleCode = c.battle;
        // A preset of the test's own, set up without running the battle. It still works on the
        // shared progress record and GameState, which is where the results are read.
        GamePreset preset;
        preset.SetupForMenu();
        EXPECT_FALSE(GameState::ProgressModeOne);
        EXPECT_FALSE(GameState::ProgressMismatch);
        EXPECT_EQ(GameMain::Progress()._mode, 0);
        EXPECT_FALSE(preset.AllyUnits[slots::kReserve]->_isHidden);
        // ScenarioStep holds the number of fighters. For 28 a party of five gives three members
        // and the escorted one, so 4; a party of two gives 2 + 1 = 3.
        EXPECT_EQ(GameState::ScenarioStep, c.fighters);
    }
    GameState::Reset();
}

TEST_F(BattleControllerTest, TheBattlesThatChangeTheAlliesFindWhomTheyNeedOrLeaveThePartyAlone) {
    struct Case {
        std::array<int, 2> members;
        int battle;
        int storyStage;
        int expectedBattle;
        int ruleUnitSlot;
        int removedSlot;
    };
    // The ward of battle 23 is character 31; battle 26 sets the hero (character 0) aside, and without the hero
    // nobody; late in the story, 23 is fought as 22.
    for (const Case c :
         {Case{{0, 31}, 23, 0, 23, 1, -1}, Case{{0, 1}, 23, 0, 23, -1, -1}, Case{{0, 31}, 23, 4, 22, -1, -1},
          Case{{1, 0}, 26, 0, 26, -1, 1}, Case{{1, 2}, 26, 0, 26, -1, -1}}) {
        ProgressRecord& progress = GameMain::Progress();
        progress._members[0] = c.members[0];
        progress._members[1] = c.members[1];
        // Both lists have to name the same members, so the places are copied after the first two
        // entries were changed.
        progress._formationSlots = progress._members;
        progress._progressValues[140] = c.storyStage;
        GameState::BattleOrigin = battle_origins::kScripted;
        GameState::EventBattleCode = c.battle;
        GamePreset preset;
        // The first case leaves a rule unit behind and the second expects none, so the values must
        // be reset between them.
        preset.ResetBattleValues();
        preset.ApplyBattleId();
        for (int position = 0; position < 2; ++position) {
            preset.AllyUnits[position]->SetupFromMember(GameMain::Character(c.members[position]));
        }
        // The special rules come last because they need the characters in the units and the final
        // battle number. At story stage 4, ApplyBattleId has turned 23 into 22 by now, and no ward
        // is looked for although character 31 is there.
        preset.ApplySpecialAllyRules();
        const std::string label = std::to_string(c.battle) + " with " + std::to_string(c.members[1]);
        EXPECT_EQ(GameState::EventBattleCode, c.expectedBattle) << label;
        if (c.ruleUnitSlot >= 0) {
            EXPECT_EQ(GameState::EventBattleUnit, preset.AllyUnits[c.ruleUnitSlot]) << label;
            EXPECT_TRUE(GameState::EventUnitFlag) << label;
        } else {
            EXPECT_EQ(GameState::EventBattleUnit, nullptr) << label;
        }
        for (int position = 0; position < 2; ++position) {
            // With -1 as the expected slot the comparison is false for both positions, so nobody
            // may be set aside. In the case {1, 0} it is true only for position 1, where character
            // 0 stands.
            EXPECT_EQ(preset.AllyUnits[position]->_isRemoved, position == c.removedSlot) << label << ", " << position;
        }
    }
    GameMain::Progress()._progressValues[140] = 0;
    GameState::Reset();
}

/// A road bandit carries no points; a sootling does.
class PaidVictoryTest : public BattleControllerTest {
protected:
    PaidVictoryTest() : BattleControllerTest({16}) {}
};

TEST_F(PaidVictoryTest, AVictoryShowsWhoGrewAndPaysThePointsIntoThePurse) {
    const int purse = GameMain::Progress()._points;
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    bool shotGrowth = false;
    for (int frame = 0; frame < 20000 && InBattle(); ++frame) {
        // The closing wait is asked for separately, because it needs a key to go on as well.
        if (TakesKeys() || GameMain::Preset().IsInState(&GamePreset::AwaitEndShown)) {
            // The picture is taken once, at the first closing wait with growth to show, and the
            // 120 frames let the display come up before it.
            if (!shotGrowth && GameMain::Preset().IsInState(&GamePreset::AwaitEndShown) &&
                !GameState::IntPairs.empty()) {
                RunFrames(120);
                Screenshot("battle_growth");
                shotGrowth = true;
            }
            PressKey("Return");
        } else {
            RunFrames(1);
        }
    }
    ASSERT_EQ(GameState::BattleOutcome, BattleResult::Victory);
    // Somebody grows after every victory: at the least the weakest gains a point of Health.
    ASSERT_FALSE(GameState::IntPairs.empty());
    EXPECT_TRUE(shotGrowth);
    // The two counters are added because either member may be the one who just grew. The test asks
    // only that the victory was counted somewhere, not for whom.
    EXPECT_GT(GameMain::Character(GameMain::Progress()._members[0]).Misc36 +
                  GameMain::Character(GameMain::Progress()._members[1]).Misc36,
              0)
        << "the victories since the last growth are counted";
    EXPECT_GT(GameState::ScenarioIndexB, 0);
    // The purse is capped at 10000: 9990 with 20 points won would give 10000, not 10010.
    EXPECT_EQ(GameMain::Progress()._points, std::min(purse + GameState::ScenarioIndexB, 10000));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(PaidVictoryTest, AFoeFelledByTheCountedSpellPaysTheBattlesTallyInsteadOfItsOwnPoints) {
    struct Case {
        int tally;
        int points;
    };
    // The points won never pass a thousand, the tally's with them.
    for (const Case c : {Case{37, 37}, Case{1500, 1000}}) {
        // Each case enters a battle of its own, since the one before was cut short and cannot be
        // used again.
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
        ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
        for (const auto& enemy : GameMain::Preset().EnemyUnits) {
            // Only occupied enemy places are marked as felled by the spell; an empty place has to
            // stay unmarked.
            enemy->_knockedOutByEffect = !enemy->_isVacant;
        }
        GameState::BattleCounterA = c.tally;
        // The victory is set by hand and the end is entered directly, so no blow is struck and the
        // tally alone decides the points: 37 stays 37, and 1500 is cut to 1000.
        GameState::BattleOutcome = BattleResult::Victory;
        GameMain::Preset().GoToBattleEnd();
        RunFrames(1);
        EXPECT_EQ(GameState::ScenarioIndexB, c.points) << c.tally;
        GameMain::Preset().Dispose();
        // The battle was broken off at its end and its preset disposed of, so the registry gets a
        // new one for the next battle.
        GameRegistry::Get().preset = std::make_shared<GamePreset>();
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, ASkillUnlockedInTheBattleIsMasteredOnceItIsWonAndNotBefore) {
    constexpr int kUnlocked = 120;
    ProgressRecord& progress = GameMain::Progress();
    // Cleared first, in case the party already knows the skill; otherwise the later check would
    // pass without the battle's doing.
    progress._learnedSkills[kUnlocked] = false;
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    // The same skill stands in the list twice, so a duplicate must not disturb the payment at the
    // end.
    GameState::IdList = {kUnlocked, kUnlocked};
    RunFrames(1);
    EXPECT_FALSE(progress._learnedSkills[kUnlocked]) << "the battle is not won yet";
    FightWith({"Return"});
    ASSERT_EQ(GameState::BattleOutcome, BattleResult::Victory);
    EXPECT_TRUE(progress._learnedSkills[kUnlocked]);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, AMemberBeyondTheCharacterTablesWinsWithoutGrowingOrWritingBack) {
    constexpr int kBeyondTheTables = 45;
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    // Changed only after the set-up, which fills the unit from the member's record. From here on,
    // only the rounds and the end of the battle meet the unknown id.
    GameMain::Preset().AllyUnits[1]->_characterId = kBeyondTheTables;
    // The records, like the growth tables, end before this id: a look into them would throw.
    FightWith({"Return"});
    ASSERT_EQ(GameState::BattleOutcome, BattleResult::Victory);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, ADefeatWaitsForTheFallenPartyToBeSeenAndReturnsToTheTitle) {
    ASSERT_TRUE(LoseTheBattle());
    // No key is pressed for 200 frames, so the battle must not move on by time alone.
    RunFrames(200);
    EXPECT_TRUE(GameMain::Preset().IsInState(&GamePreset::AwaitEndShown)) << "a defeat waits for the player";
    // The words of the defeat end the stage's scenes and stand, typed out, until the player answers.
    const auto& scenes = GameState::SceneParticipants;
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back()->_kind, SceneKind::FinalMessage);
    // Exactly one closing message after all these frames: the words are added once and not again
    // while the battle waits.
    EXPECT_EQ(std::ranges::count(scenes, SceneKind::FinalMessage, [](const auto& scene) { return scene->_kind; }), 1);
    const auto& messages = GameMain::Preset().MessageStage()->_messageQueue;
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages.front().GetText(), MessageTable::GetText(MessageCategory::System, 299));
    // The shown count goes by characters and size() by bytes. The two agree here only because each
    // character of this text takes one byte; a test further down uses Utf8::Length instead.
    EXPECT_EQ(messages.front().GetShownCount(), static_cast<int>(messages.front().GetText().size()));
    EXPECT_FALSE(messages.front().IsIdle());
    Screenshot("battle_defeat");
    PressKey("Return");
    // Either state is accepted, because both belong to the way back to the title and the poll may
    // see one or the other.
    ASSERT_TRUE(
        RunUntil([] { return GameMain::State() == MainState::Title || GameMain::State() == MainState::Reset; }, 600));
    EXPECT_EQ(TakeErrorCount(), 0);
}

class LoneFighterTest : public BattleControllerTest {
protected:
    LoneFighterTest() : BattleControllerTest({0}, {0}) {}
};

TEST_F(LoneFighterTest, ADefeatShowsItsWordsInTheRoundThatFellTheParty) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    // Past the story's first steps and without the hero's own rule, only the fall of the whole line ends the battle.
    constexpr int kStoryProgress = 128;
    // Both changes are made after the set-up and before the losing rounds, so the rule in force at
    // the fall is the one about the whole line.
    GameMain::Progress()._progressValues[kStoryProgress] = 20;
    GameState::ScenarioFlagA = false;
    ASSERT_TRUE(LoseTheBattle());
    // As the closing wait begins, the fall and then the words already stand among the round's scenes.
    const auto& scenes = GameState::SceneParticipants;
    // The size is checked first because the next line counts back two places from the end.
    ASSERT_GE(scenes.size(), 2U);
    EXPECT_EQ(scenes[scenes.size() - 2]->_kind, SceneKind::Defeat);
    EXPECT_EQ(scenes.back()->_kind, SceneKind::FinalMessage);
    const auto& messages = GameMain::Preset().MessageStage()->_messageQueue;
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages.front().GetText(), GameMain::Progress()._heroName + " has fallen...") << "a hero alone";
    EXPECT_FALSE(messages.front().IsIdle());
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// The words of a defeat in Japanese, which name the hero: with companions, and alone.
class JapaneseDefeatTest : public BattleControllerTest {
protected:
    explicit JapaneseDefeatTest(const std::vector<int>& party = {0, 1}) : BattleControllerTest({0}, party) {
        GameMain::SetLanguage(LanguageSetting::kJapanese);
    }
    // The language is shared by the whole program, so English is put back for the tests that
    // follow.
    ~JapaneseDefeatTest() override { GameMain::SetLanguage(LanguageSetting::kEnglish); }

    // Plays the defeat and returns its words. A function with a result cannot use the fatal
    // assertions, so a failed step returns a text of its own, which then shows up in the caller's
    // comparison.
    std::string DefeatWords() {
        constexpr int kStoryProgress = 128;
        if (!RunUntil(WaitsForCommands, 600)) {
            return "no commands";
        }
        GameMain::Progress()._progressValues[kStoryProgress] = 20;
        GameState::ScenarioFlagA = false;
        if (!LoseTheBattle()) {
            return "not lost";
        }
        const auto& messages = GameMain::Preset().MessageStage()->_messageQueue;
        return messages.size() == 1 ? messages.front().GetText() : "no words";
    }
};

class LoneJapaneseDefeatTest : public JapaneseDefeatTest {
protected:
    LoneJapaneseDefeatTest() : JapaneseDefeatTest({0}) {}
};

TEST_F(JapaneseDefeatTest, APartysDefeatNamesTheHeroAndTheCompanions) {
    // The たち after the name takes in the companions. For a hero alone it is left out, as the next
    // test expects.
    EXPECT_EQ(DefeatWords(), GameMain::Progress()._heroName + "たちは力つきた……");
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(LoneJapaneseDefeatTest, AHeroAloneFallsWithoutCompanions) {
    EXPECT_EQ(DefeatWords(), GameMain::Progress()._heroName + "は力つきた……");
    RunFrames(60);
    Screenshot("battle_defeat_alone_ja");
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, TheDefeatsWordsStandAWhileBeforeAKeyClosesThemAndTheBattle) {
    ASSERT_TRUE(LoseTheBattle());
    // A key still held from the last command: the words type out and stand all the same.
    engine::InjectedInput::SetKey("Return", true);
    const auto& messages = GameMain::Preset().MessageStage()->_messageQueue;
    // Lengths are compared in characters, so the condition also holds for texts whose characters
    // take several bytes.
    ASSERT_TRUE(RunUntil(
        [&] { return !messages.empty() && messages.back().GetShownCount() == Utf8::Length(messages.back().GetText()); },
        300));
    RunFrames(20);
    engine::InjectedInput::SetKey("Return", false);
    RunFrames(2);
    // Early presses close neither the words nor the battle.
    for (int press = 0; press < 3; ++press) {
        PressKey("Return");
        ASSERT_EQ(messages.size(), 1U) << "press " << press;
        EXPECT_FALSE(messages.front().IsIdle()) << "press " << press;
        EXPECT_TRUE(GameMain::Preset().IsInState(&GamePreset::AwaitEndShown)) << "press " << press;
    }
    // If a press takes two frames, the early ones end about 28 frames after the words were
    // complete: 20 held, 2 after the release and 3 * 2 for the presses. These ten more bring it to
    // about 38, which must be long enough.
    RunFrames(10);
    ASSERT_FALSE(messages.empty());
    // One press, once the words have stood their while, closes both.
    PressKey("Return");
    // The window may be gone already or still be on its way out, so both count as closed.
    EXPECT_TRUE(messages.empty() || messages.front().IsIdle());
    ASSERT_TRUE(
        RunUntil([] { return GameMain::State() == MainState::Title || GameMain::State() == MainState::Reset; }, 600));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, FromTheStatusViewThePlayerMayGiveUpTheBattleForTheTitle) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    WaitForKeys();
    PressKey("c");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::EnemyInfo);
    Screenshot("battle_status_view");
    EXPECT_TRUE(GaugeNumberDisplay::IsVisible());
    // No, and back: the view closes and the command list takes keys again. The members' numbers, which would stick
    // out past the question's edges, are hidden while it stands and come back with the view.
    PressKey("c");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::LeaveConfirm);
    EXPECT_FALSE(GaugeNumberDisplay::IsVisible());
    // No cursor key comes before this Return, so it takes the entry on which the question opens.
    PressKey("Return");
    EXPECT_EQ(StatusPages().GetState(), StatusPagesState::EnemyInfo) << "the cursor starts on no";
    EXPECT_TRUE(GaugeNumberDisplay::IsVisible());
    PressKey("c");
    PressKey("Escape");
    EXPECT_EQ(StatusPages().GetState(), StatusPagesState::EnemyInfo) << "cancel";
    EXPECT_TRUE(GaugeNumberDisplay::IsVisible());
    PressKey("Escape");
    EXPECT_EQ(StatusPages().GetState(), StatusPagesState::CommandList);
    PressKey("c");
    PressKey("c");
    // Up moves from no to yes, and the next Return then really leaves the battle.
    PressKey("Up");
    Screenshot("battle_leave_question");
    PressKey("Return");
    EXPECT_EQ(StatusPages().GetState(), StatusPagesState::Leaving);
    EXPECT_FALSE(GaugeNumberDisplay::IsVisible());
    ASSERT_TRUE(
        RunUntil([] { return GameMain::State() == MainState::Title || GameMain::State() == MainState::Reset; }, 120));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, RandomKeysFightBattleAfterBattleAndLeaveNothingBehind) {
    // A hundred fights, under the sanitizers too; the first half fills the caches of pictures and models.
    constexpr int kBattles = 100;
    constexpr int kMostFrames = 6000;
    // Every key of the command pages but the one that opens the way to giving up.
    const std::array<std::string, 8> keys{"Return", "Return", "Return", "Escape", "Up", "Down", "Left", "Right"};
    // The seed is fixed, and the generator's sequence is laid down by the standard. The remainder
    // is taken directly because the library's distributions may give different numbers on
    // different platforms.
    std::mt19937 random(7);
    // The first fight ends in flight, so that the windows of both ways a fight ends are made before the counting.
    GameState::CharacterInactive = true;
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    FightWith({"Left", "Down", "Return"});
    ASSERT_EQ(GameState::BattleOutcome, BattleResult::Left);
    // Hardy enough to win or flee every fight, so that each one hands back to the field.
    for (const int character : {0, 1}) {
        CharacterRecord& member = GameMain::Character(character);
        member.Gauge1Max = member.Gauge1Current = BattleUnit::kMaxHp;
    }
    // Copies of the party and its two members, made after their Health was raised. Each battle
    // below starts again from these.
    const ProgressRecord party = GameMain::Progress();
    const std::array<CharacterRecord, 2> members{GameMain::Character(0), GameMain::Character(1)};
    std::optional<engine::LiveCounts> halfway;
    for (int battle = 0; battle < kBattles; ++battle) {
        // Noted before the battle begins, since the wait after it has to come back to this very
        // number and not to zero.
        const std::size_t pending = FileUtil::PendingDecodeCount();
        {
            // Each battle starts from the same party, so that the fights stay alike.
            GameMain::Progress() = party;
            GameMain::Character(0) = members[0];
            GameMain::Character(1) = members[1];
            const EncounterSlot& slot = GameState::EnemySlotPlaces[0];
            // The remainder is 0, 1 or 2, so the enemy is of kind 0, 16 or 32.
            GameState::EnemyEntries = {{static_cast<int>(random() % 3) * 16, slot.Column, slot.Row}};
            GameMain::SetState(MainState::Field);
            GameMain::EnterBattleFlow(battle_origins::kScripted);
        }
        int frames = 0;
        while (InBattle() && frames < kMostFrames) {
            PressKey(keys.at(random() % keys.size()));
            // A key press runs two frames, one down and one up, so the limit of 6000 is reached
            // after 3000 presses.
            frames += 2;
        }
        ASSERT_FALSE(InBattle()) << "battle " << battle << " never ended";
        RunFrames(2);
        ASSERT_EQ(GameMain::State(), MainState::Field) << "battle " << battle;
        // The menus' parchment, let go during the battle, decodes again in the background.
        ASSERT_TRUE(RunUntil(
            [pending] {
                // Waiting for the pool finishes the work in the background, but its results are
                // handed over in later frames. That is why the condition is asked again from frame
                // to frame instead of once.
                engine::ThreadPool::Shared().WaitUntilIdle();
                return FileUtil::PendingDecodeCount() == pending;
            },
            30))
            << "battle " << battle;
        // What the pool handed back is taken on the main thread in the frames after.
        RunFrames(2);
        // The first battles fill the caches of pictures and models; after them nothing may grow.
        if (battle == kBattles / 2) {
            halfway = LiveCountsBeyondCaches();
        }
    }
    ASSERT_TRUE(halfway);
    const engine::LiveCounts last = LiveCountsBeyondCaches();
    // The counts must be equal, not merely no larger, so an object that disappears is noticed as
    // well.
    EXPECT_EQ(last.meshes, halfway->meshes);
    EXPECT_EQ(last.materials, halfway->materials);
    EXPECT_EQ(last.textures, halfway->textures);
    EXPECT_EQ(last.sceneObjects, halfway->sceneObjects);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, AnEnemyFromBehindSaysSoAndSetsTheFormationAsideForThatBattleOnly) {
    ProgressRecord& progress = GameMain::Progress();
    const int standard = progress.GetDefaultFormation();
    // The chosen formation has to differ from the standard one, or neither the change nor the
    // return could be seen. With 30 as the standard, 29 is taken.
    const int chosen = standard == 30 ? 29 : 30;
    progress._formation = chosen;
    // Raised before the battle is entered, because it decides whether the enemy comes from behind.
    // It is lowered again at the end of the test.
    GameState::MapBattleFlag = true;
    GameMain::SetState(MainState::Field);
    GameMain::EnterBattleFlow(battle_origins::kFieldContact);
    ASSERT_TRUE(RunUntil([] { return !WindowPool::GetShownText(0).empty(); }, 600));
    RunFrames(5);
    const std::string fromBehind = MessageTable::GetText(MessageCategory::System, 295);
    // The place is checked along with the text, so the same words in a window that had moved would
    // fail.
    const auto saysItAtTheTop = [&] {
        return WindowPool::GetShownText(0) == fromBehind && WindowPool::GetRect(0).x == 145 &&
               WindowPool::GetRect(0).y == 5;
    };
    EXPECT_TRUE(saysItAtTheTop());
    EXPECT_TRUE(GameState::ScenarioFlagB);
    EXPECT_EQ(progress._formation, standard);
    Screenshot("battle_from_behind");
    RunFrames(60);
    EXPECT_FALSE(WaitsForCommands()) << "the words wait for the player";
    EXPECT_TRUE(saysItAtTheTop()) << "and stay where they are";
    PressKey("Return");
    bool heldUntilTheCommands = true;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Looks for a gap: until the commands open, the words must be seen at every poll. The
            // commands are asked about first because they take over the window.
            heldUntilTheCommands = heldUntilTheCommands && (WaitsForCommands() || saysItAtTheTop());
            return WaitsForCommands();
        },
        60));
    EXPECT_TRUE(heldUntilTheCommands);
    EXPECT_NE(WindowPool::GetShownText(0), fromBehind) << "the commands take the words away";
    FightWith({"Left", "Down", "Return"});
    EXPECT_EQ(progress._formation, chosen);
    GameState::MapBattleFlag = false;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, AMemberWhoKnowsSpellsCastsThemFromTheRowBeforeTheFixedOne) {
    // Odile knows four spells; the battle sets her up on its first frame.
    GameMain::Progress()._members[0] = 10;
    GameMain::Progress()._formationSlots = GameMain::Progress()._members;
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    WaitForKeys();
    ASSERT_EQ(GameMain::Character(10).ListB[0], 192);
    // The first Left leads to the fixed row and the second one to the row before it, where the
    // spells stand.
    PressKey("Left");
    PressKey("Left");
    ASSERT_EQ(StatusPages().GetCurrentRow(), MenuCommandRows::kGearRow);
    PressKey("Return");
    // A spell without a target of its own skips the aiming. A second Return would then already
    // choose a command for the next member.
    if (StatusPages().GetState() == StatusPagesState::TargetSelect) {
        PressKey("Return");
    }
    EXPECT_EQ(StatusPages().GetMemberIndex(), 1) << "the spell and its target were taken";
    EXPECT_EQ(GameMain::Preset().AllyUnits[0]->_commandActionId, 192);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, ThreeMembersEachStepForwardAndTheTurnEndsWithOneCommandEach) {
    // The battle sets itself up on its first frame: three members and three enemies.
    ProgressRecord& progress = GameMain::Progress();
    progress._memberCount = 3;
    progress._members[2] = 2;
    progress._formationSlots = progress._members;
    // The formation must fit the number of members, so it is looked up again after the count was
    // raised to three.
    progress._formation = ProgressRecord::GetFormationForCount(progress._memberCount);
    GameState::EnemyEntries.clear();
    for (int position = 0; position < 3; ++position) {
        const EncounterSlot& slot = GameState::EnemySlotPlaces[position];
        GameState::EnemyEntries.push_back({0, slot.Column, slot.Row});
    }
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    // Reads the pose from the stage's table of slots at the time of the call, so the same helper
    // serves before and after a key press.
    const auto pose = [](int slot) { return GameMain::Preset().Stage().Stage()._unitStates[slot]; };
    WaitForKeys();
    EXPECT_EQ(pose(0), stage_poses::kRunLeft) << "the member whose command is chosen leans forward";
    // The first aims at the third enemy, the second at the first; back takes the second's choice away again. Down and
    // left go on to the next target, up and right back to the one before.
    PressKey("Return");
    PressKey("Right");
    ASSERT_EQ(StatusPages().GetTargetCursor(), 2) << "back from the first is the last";
    PressKey("Left");
    ASSERT_EQ(StatusPages().GetTargetCursor(), 0);
    PressKey("Down");
    PressKey("Down");
    ASSERT_EQ(StatusPages().GetTargetCursor(), 2);
    PressKey("Return");
    EXPECT_EQ(GameMain::Preset().AllyUnits[0]->_commandTarget, 12);
    EXPECT_EQ(pose(0), stage_poses::kTired) << "and waits for the round once it has its command";
    WaitForKeys();
    PressKey("Return");
    PressKey("Return");
    ASSERT_EQ(StatusPages().GetMemberIndex(), 2);
    WaitForKeys();
    PressKey("Escape");
    EXPECT_EQ(StatusPages().GetMemberIndex(), 1);
    EXPECT_EQ(pose(2), stage_poses::kReady) << "the member whose turn it was stands ready again";
    EXPECT_EQ(GameMain::Preset().AllyUnits[1]->_commandActionId, StatusPagesController::kNoTarget);
    WaitForKeys();
    // The second member chooses again after the step back, then the third. With the first member's
    // command still standing, the last of these presses starts the round.
    PressKey("Return");
    PressKey("Return");
    WaitForKeys();
    PressKey("Return");
    PressKey("Return");
    // Every member has its command, and the round runs.
    EXPECT_TRUE(GameMain::Preset().IsInState(&GamePreset::AfterRound));
    for (int position = 0; position < 3; ++position) {
        EXPECT_NE(GameMain::Preset().AllyUnits[position]->_commandActionId, StatusPagesController::kNoTarget);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, BackFromAnAimSendsTheNextAimToTheFirstEnemy) {
    // Three enemies replace the one from the fixture, so that the cursor has somewhere to go.
    GameState::EnemyEntries.clear();
    for (int position = 0; position < 3; ++position) {
        const EncounterSlot& slot = GameState::EnemySlotPlaces[position];
        GameState::EnemyEntries.push_back({0, slot.Column, slot.Row});
    }
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    WaitForKeys();
    PressKey("Return");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::TargetSelect);
    ASSERT_EQ(StatusPages().GetTargetCursor(), 0);
    PressKey("Down");
    ASSERT_EQ(StatusPages().GetTargetCursor(), 1);
    PressKey("Escape");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::CommandList);
    // The cursor is checked twice: right after the step back, and again when the next aiming
    // opens, in case that brought the old place back.
    EXPECT_EQ(StatusPages().GetTargetCursor(), 0);
    WaitForKeys();
    PressKey("Return");
    ASSERT_EQ(StatusPages().GetState(), StatusPagesState::TargetSelect);
    EXPECT_EQ(StatusPages().GetTargetCursor(), 0);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, EveryEnemyThatTheFieldCanMeetHasAFigure) {
    // A set, because the same enemy may appear in several cells and steps, and one look at its
    // figure is enough.
    std::set<int> enemies;
    for (const auto& group : MasterData::EncounterTable) {
        for (const EncounterCell& cell : group) {
            enemies.insert(cell.EnemyNumber);
        }
    }
    for (const auto& ladder : MasterData::EnemyLadders) {
        for (const EnemyLadderStep& step : ladder) {
            enemies.insert(step.EnemyNumber);
        }
    }
    for (const int enemy : enemies) {
        MapModel model;
        // The figures are numbered one above the enemies, so enemy 0 has figure 1.
        EXPECT_TRUE(model.Load(enemy + 1)) << "enemy " << enemy;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// A full group of enemies before a party of two.
class FullGroupTest : public GameTest {
protected:
    // Goes from booting to the first command input with the given group. An assertion that fails
    // in here ends only this helper, not the test that called it.
    void StartBattle(int formation, int enemyCount, int kind) {
        BootIdle();
        TakeErrorCount();
        ArrangeParty({0, 1});
        // The round brackets make enemyCount copies of kind. Curly ones would make a list of just
        // these two numbers.
        ArrangeEnemies(std::vector<int>(static_cast<std::size_t>(enemyCount), kind), formation);
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
        ASSERT_TRUE(RunUntil([] { return GameMain::Preset().IsInState(&GamePreset::PrepareCommandInput); }, 600));
    }
};

TEST_F(FullGroupTest, EveryEnemyStandsClearOfTheFirstCommandListTheHelpLineAndTheOthers) {
    // The first list of a turn (attack and parry) ends here, and the reserve pages' help line begins below. The
    // pictures rise nearly twice their size above the point on which an enemy stands (the warden's 137 rows stand
    // 260 pixels high on the screen), and those that fly keep their lowest point above it.
    constexpr float kListBottom = 205.0F;
    constexpr float kHelpLineTop = 460.0F;
    constexpr float kPictureRise = 1.9F;
    struct Case {
        int formation;
        int count;
        int kind;
        float hover;  ///< Pixels between the point on which the enemy stands and its picture's lowest point.
    };
    // The road's groups (the sootling walks, the moth flies), the warden of the first beacon, who floats, and the
    // lone foes of the second chapter: the marsh light's wisp and the light-tower's effigy.
    for (const Case c : {Case{0, 5, 0, 0.0F}, Case{1, 5, 1, 24.0F}, Case{2, 5, 0, 0.0F}, Case{3, 5, 1, 24.0F},
                         Case{15, 1, 260, 15.0F}, Case{15, 1, 300, 0.0F}, Case{15, 1, 307, 0.0F}}) {
        StartBattle(c.formation, c.count, c.kind);
        RunFrames(30);
        for (int index = 0; index < c.count; ++index) {
            const float foot = BattleHelpers::GetPositionForMember(index).y;
            const float rise = GameState::EnemySpriteSizes[c.kind].y * kPictureRise;
            // Heights grow downwards, so foot - rise is the picture's top. For the warden the rise
            // is 137 * 1.9 = 260.3, so its foot may not stand above 465.3.
            EXPECT_GE(foot - rise, kListBottom) << "formation " << c.formation << ", enemy " << index;
            // What counts is the picture's lowest point, not the foot. With a hover of 15 the
            // warden's foot may stand as low as 475, which leaves it the space from 465.3 to 475.
            EXPECT_LE(foot - c.hover, kHelpLineTop) << "formation " << c.formation << ", enemy " << index;
        }
        // Two figures that stand nearly one above the other stand a whole picture apart, so each reads as one.
        constexpr float kSideBySide = 36.0F;
        for (int first = 0; first < c.count; ++first) {
            // The second index starts after the first, so each pair is compared once: five enemies
            // make ten pairs.
            for (int second = first + 1; second < c.count; ++second) {
                const engine::Vec2 apart =
                    BattleHelpers::GetPositionForMember(first) - BattleHelpers::GetPositionForMember(second);
                const float height = GameState::EnemySpriteSizes[c.kind].y * kPictureRise;
                // Distance in one direction is enough. Two figures may share a height if they
                // stand at least 36 pixels apart sideways, and may share a column if a whole
                // picture's height lies between them.
                EXPECT_TRUE(std::abs(apart.x) >= kSideBySide || std::abs(apart.y) >= height)
                    << "formation " << c.formation << ", enemies " << first << " and " << second;
            }
        }
        if (c.formation == 0) {
            Screenshot("battle_full_group");
        }
        // The battle is still waiting for its first command, so it is taken down and the game set
        // back to the field before the next group is arranged.
        GameMain::Preset().Dispose();
        GameMain::SetState(MainState::Field);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
