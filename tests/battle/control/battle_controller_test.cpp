#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "engine/object/live_count.h"
#include "field/models/map_model.h"
#include "menu/command/battle_status_display.h"
#include "menu/command/gauge_number_display.h"
#include "menu/command/menu_command_rows.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/status_pages_controller.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "render/sprite_2d.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/scene_script_player.h"
#include "storage/named_tables.h"
#include "support/game_test.h"
#include "text/sources/message_table.h"
#include "text/windows/window_pool.h"

namespace ember::test {
namespace {

/// What is alive beyond the figures' cache of frame meshes, which fills as each pose is first drawn and is bounded by
/// the poses that the sheets hold.
engine::LiveCounts LiveCountsBeyondCaches() {
    engine::LiveCounts counts = engine::GetLiveCounts();
    counts.meshes -= static_cast<int>(CharacterSprite::_meshCache.size());
    return counts;
}

class BattleControllerTest : public GameTest {
protected:
    BattleControllerTest() {
        BootIdle();
        TakeErrorCount();
        ProgressRecord& progress = GameMain::Progress();
        progress._memberCount = 2;
        progress._members.fill(kNoCharacter);
        progress._members[0] = 0;
        progress._members[1] = 1;
        progress._formationSlots = progress._members;
        progress._formation = ProgressRecord::GetFormationForCount(progress._memberCount);
        GameState::FormationIndex = 0;
        GameState::EnemySlotPlaces = MasterData::EncounterFormations[0];
        GameState::EnemyEntries.clear();
        const EncounterSlot& slot = GameState::EnemySlotPlaces[0];
        GameState::EnemyEntries.push_back({0, slot.Column, slot.Row});
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
    }

    static bool InBattle() { return GameMain::State() == MainState::Battle; }
    static bool WaitsForCommands() {
        return InBattle() && GameMain::Preset().IsInState(&GamePreset::PrepareCommandInput);
    }
    static StatusPagesController& Menu() { return GameMain::Preset().StatusPages(); }
    /// The menu has stepped the member forward and takes keys.
    static bool TakesKeys() { return WaitsForCommands() && Menu().IsPoseDone(); }
    void WaitForKeys() { ASSERT_TRUE(RunUntil(TakesKeys, 60)); }

    /// Gives every command with these keys, until the battle is over; the number of rounds commanded.
    int FightWith(const std::vector<std::string>& keys, int maxFrames = 20000) {
        int rounds = 0;
        for (int frame = 0; frame < maxFrames && InBattle(); ++frame) {
            if (!WaitsForCommands()) {
                RunFrames(1);
                continue;
            }
            ++rounds;
            while (WaitsForCommands()) {
                RunUntil(TakesKeys, 60);
                for (const std::string& key : keys) {
                    PressKey(key);
                }
            }
        }
        return rounds;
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
    GameState::EnemyEntries = {{0, slot.Column, slot.Row}};
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600)) << "a second battle never reached its menu";
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::Undecided);
}

TEST_F(BattleControllerTest, GoingBackTakesBackThePreviousMembersCommand) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    WaitForKeys();
    PressKey("Return");
    ASSERT_EQ(Menu().GetState(), StatusPagesState::TargetSelect);
    const int target = Menu().GetTargetCursor();
    PressKey("Return");
    ASSERT_EQ(Menu().GetMemberIndex(), 1);
    EXPECT_EQ(GameMain::Preset().AllyUnits[0]->_commandTarget, slots::kFirstEnemy + target)
        << "an enemy is kept as its slot";
    WaitForKeys();
    PressKey("Escape");
    EXPECT_EQ(Menu().GetMemberIndex(), 0);
    EXPECT_EQ(GameMain::Preset().AllyUnits[0]->_commandActionId, StatusPagesController::kNoTarget);
    EXPECT_TRUE(GameState::ResultListA.empty());
}

TEST_F(BattleControllerTest, ANumberedBattleBringsItsRulesAndAnEncounterNone) {
    struct Case {
        int battle;
        bool duelSeries, challenge, storyGroup, keepsOnDefeat;
    };
    for (const Case c : {Case{22, false, false, true, true}, Case{43, false, false, false, true},
                         Case{21, false, false, true, false}, Case{230, true, false, false, false},
                         Case{112, false, false, false, false}, Case{255, false, true, false, true}}) {
        GameState::BattleOrigin = battle_origins::kScripted;
        GameState::EventBattleCode = c.battle;
        GameMain::Preset().ResetBattleValues();
        GameMain::Preset().ApplyBattleId();
        EXPECT_EQ(GameState::EventCode225To239, c.duelSeries) << c.battle;
        EXPECT_EQ(GameState::EventCode255, c.challenge) << c.battle;
        EXPECT_EQ(GameState::EventCode20To25Or93To96, c.storyGroup) << c.battle;
        EXPECT_EQ(GameState::EventCodeGroupY, c.keepsOnDefeat) << c.battle;
    }
    // Late in the story even the battles that kept their results on a defeat no longer do.
    GameMain::Progress()._progressValues[140] = 4;
    GameState::EventBattleCode = 22;
    GameMain::Preset().ResetBattleValues();
    GameMain::Preset().ApplyBattleId();
    EXPECT_TRUE(GameState::EventCode20To25Or93To96);
    EXPECT_FALSE(GameState::EventCodeGroupY);

    // A field encounter after a numbered battle is none: neither its rules nor its enemies come back.
    GameState::BattleOrigin = battle_origins::kFieldContact;
    GameMain::Preset().ResetBattleValues();
    GameMain::Preset().ApplyBattleId();
    EXPECT_EQ(GameState::EventBattleCode, 0);
    EXPECT_FALSE(GameState::EventCode20To25Or93To96);
    EXPECT_FALSE(GameState::EventCodeGroupY);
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
    EXPECT_TRUE(RunUntil(WaitsForCommands, 600)) << "no opening words wait for a key";
}

TEST_F(BattleControllerTest, TheChallengeIsLedFromTheReserveAndThePartyComesBackAfterIt) {
    ProgressRecord& progress = GameMain::Progress();
    progress._members.fill(kNoCharacter);
    progress._formationSlots.fill(kNoCharacter);
    progress._memberCount = 0;
    for (const int character : {2, 5, 7}) {
        progress.AddMember(character);
    }
    const auto members = progress._members;
    const auto places = progress._formationSlots;
    GameState::BattleOrigin = battle_origins::kScripted;
    GameState::EventBattleCode = 255;
    GameMain::Preset().ResetBattleValues();
    GameMain::Preset().ApplyBattleId();
    ASSERT_TRUE(GameState::TemporaryParty);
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

TEST_F(BattleControllerTest, TheStatusViewTurnsBetweenAnEnemysAilmentsAndSurvivesLosingOne) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    BattleUnit& enemy = GameMain::Preset().EnemyParty.GetMember(0);
    enemy._isPoisoned = true;
    enemy._extraStatus = true;
    const std::string poisoned = MessageTable::GetText(MessageCategory::System, 308);
    const std::string blinded = MessageTable::GetText(MessageCategory::System, 309);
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
    EXPECT_EQ(display.GetCycleIndex(0), 1);
    EXPECT_EQ(display.GetShownText(0), blinded);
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
    ASSERT_EQ(Menu().GetState(), StatusPagesState::EnemyInfo);
    RunFrames(2);
    Screenshot("battle_enemy_status");
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, TheEnemyViewTakesTheMembersNumbersAsTheyStandUnlessTheBattleHidesIt) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    WaitForKeys();
    GameMain::Preset().AllyUnits[0]->SetHp(37);
    const GaugeNumberDisplay& gauges = Menu().GetStatusDisplay().GetGauges();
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

    GameState::EnemyInfoSuppressed = true;
    PressKey("c");
    ASSERT_EQ(Menu().GetState(), StatusPagesState::EnemyInfo);
    EXPECT_TRUE(gauges.GetHpDigits(false).empty()) << "a hidden view takes nothing";
    PressKey("Escape");
    ASSERT_EQ(Menu().GetState(), StatusPagesState::CommandList);

    GameState::EnemyInfoSuppressed = false;
    PressKey("c");
    ASSERT_EQ(Menu().GetState(), StatusPagesState::EnemyInfo);
    ASSERT_FALSE(gauges.GetHpDigits(false).empty());
    EXPECT_EQ(shown(gauges.GetHpDigits(false)[0]), (std::vector<int>{7, 3}));
    EXPECT_EQ(shown(gauges.GetHpDigits(true)[0]), (std::vector<int>{0, 8}));
    EXPECT_TRUE(GaugeNumberDisplay::IsVisible());
    PressKey("Escape");
    EXPECT_TRUE(gauges.GetHpDigits(false).empty()) << "closing the view lets its copies go";
    EXPECT_TRUE(GaugeNumberDisplay::IsVisible()) << "but the members' numbers beside their figures stay";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, SomeNumberedBattlesOpenWithWordsBeforeTheFirstCommand) {
    GameState::EventBattleCode = 113;
    ASSERT_TRUE(RunUntil([] { return GameMain::Preset().IsInState(&GamePreset::UpdateIntro); }, 600));
    RunFrames(2);
    Screenshot("battle_opening_words");
    // Two lines, each passed on by a key, and then the first command.
    PressKey("Return");
    EXPECT_TRUE(GameMain::Preset().IsInState(&GamePreset::UpdateIntro));
    PressKey("Return");
    EXPECT_TRUE(RunUntil(WaitsForCommands, 60));
    EXPECT_EQ(TakeErrorCount(), 0);
    GameState::Reset();
}

TEST_F(BattleControllerTest, ABattleWithoutOpeningWordsGoesStraightToTheCommands) {
    GameState::EventBattleCode = 112;
    bool opened = false;
    ASSERT_TRUE(RunUntil(
        [&opened] {
            opened = opened || GameMain::Preset().IsInState(&GamePreset::UpdateIntro);
            return WaitsForCommands();
        },
        600));
    EXPECT_FALSE(opened);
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
        progress._formationSlots = progress._members;
        progress._progressValues[140] = c.storyStage;
        GameState::BattleOrigin = battle_origins::kScripted;
        GameState::EventBattleCode = c.battle;
        GamePreset preset;
        preset.ResetBattleValues();
        preset.ApplyBattleId();
        for (int position = 0; position < 2; ++position) {
            preset.AllyUnits[position]->SetupFromMember(GameMain::Character(c.members[position]));
        }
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
            EXPECT_EQ(preset.AllyUnits[position]->_isRemoved, position == c.removedSlot) << label << ", " << position;
        }
    }
    GameMain::Progress()._progressValues[140] = 0;
    GameState::Reset();
}

TEST_F(BattleControllerTest, AVictoryShowsWhoGrewAndPaysThePointsIntoThePurse) {
    const int purse = GameMain::Progress()._points;
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    bool shotGrowth = false;
    for (int frame = 0; frame < 20000 && InBattle(); ++frame) {
        if (TakesKeys() || GameMain::Preset().IsInState(&GamePreset::AwaitEndShown)) {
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
    EXPECT_GT(GameMain::Character(GameMain::Progress()._members[0]).Misc36 +
                  GameMain::Character(GameMain::Progress()._members[1]).Misc36,
              0)
        << "the victories since the last growth are counted";
    EXPECT_GT(GameState::ScenarioIndexB, 0);
    EXPECT_EQ(GameMain::Progress()._points, std::min(purse + GameState::ScenarioIndexB, 10000));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, AMemberBeyondTheCharacterTablesWinsWithoutGrowingOrWritingBack) {
    constexpr int kBeyondTheTables = 45;
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    GameMain::Preset().AllyUnits[1]->_characterId = kBeyondTheTables;
    // The records, like the growth tables, end before this id: a look into them would throw.
    FightWith({"Return"});
    ASSERT_EQ(GameState::BattleOutcome, BattleResult::Victory);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, ADefeatWaitsForTheFallenPartyToBeSeenAndReturnsToTheTitle) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    for (const auto& unit : GameMain::Preset().AllyUnits) {
        if (!unit->_isVacant) {
            unit->_hp.SetCurrent(1);
            unit->_life.SetCurrent(1);
        }
    }
    // Guarding round after round, the party falls.
    for (int frame = 0; frame < 20000 && !GameMain::Preset().IsInState(&GamePreset::AwaitEndShown); ++frame) {
        if (TakesKeys()) {
            PressKey("Left");
            PressKey("Return");
        } else {
            RunFrames(1);
        }
    }
    ASSERT_EQ(GameState::BattleOutcome, BattleResult::Defeat);
    RunFrames(200);
    EXPECT_TRUE(GameMain::Preset().IsInState(&GamePreset::AwaitEndShown)) << "a defeat waits for the player";
    Screenshot("battle_defeat");
    PressKey("Return");
    ASSERT_TRUE(
        RunUntil([] { return GameMain::State() == MainState::Title || GameMain::State() == MainState::Reset; }, 600));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, FromTheStatusViewThePlayerMayGiveUpTheBattleForTheTitle) {
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    WaitForKeys();
    PressKey("c");
    ASSERT_EQ(Menu().GetState(), StatusPagesState::EnemyInfo);
    Screenshot("battle_status_view");
    // No, and back: the view closes and the command list takes keys again.
    PressKey("c");
    ASSERT_EQ(Menu().GetState(), StatusPagesState::LeaveConfirm);
    PressKey("Return");
    EXPECT_EQ(Menu().GetState(), StatusPagesState::EnemyInfo) << "the cursor starts on no";
    PressKey("Escape");
    EXPECT_EQ(Menu().GetState(), StatusPagesState::CommandList);
    PressKey("c");
    PressKey("c");
    PressKey("Up");
    Screenshot("battle_leave_question");
    PressKey("Return");
    EXPECT_EQ(Menu().GetState(), StatusPagesState::Leaving);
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
    const ProgressRecord party = GameMain::Progress();
    const std::array<CharacterRecord, 2> members{GameMain::Character(0), GameMain::Character(1)};
    std::optional<engine::LiveCounts> halfway;
    for (int battle = 0; battle < kBattles; ++battle) {
        {
            // Each battle starts from the same party, so that the fights stay alike.
            GameMain::Progress() = party;
            GameMain::Character(0) = members[0];
            GameMain::Character(1) = members[1];
            const EncounterSlot& slot = GameState::EnemySlotPlaces[0];
            GameState::EnemyEntries = {{static_cast<int>(random() % 3) * 16, slot.Column, slot.Row}};
            GameMain::SetState(MainState::Field);
            GameMain::EnterBattleFlow(battle_origins::kScripted);
        }
        int frames = 0;
        while (InBattle() && frames < kMostFrames) {
            PressKey(keys.at(random() % keys.size()));
            frames += 2;
        }
        ASSERT_FALSE(InBattle()) << "battle " << battle << " never ended";
        RunFrames(2);
        ASSERT_EQ(GameMain::State(), MainState::Field) << "battle " << battle;
        // The first battles fill the caches of pictures and models; after them nothing may grow.
        if (battle == kBattles / 2) {
            halfway = LiveCountsBeyondCaches();
        }
    }
    ASSERT_TRUE(halfway);
    const engine::LiveCounts last = LiveCountsBeyondCaches();
    EXPECT_EQ(last.meshes, halfway->meshes);
    EXPECT_EQ(last.materials, halfway->materials);
    EXPECT_EQ(last.textures, halfway->textures);
    EXPECT_EQ(last.sceneObjects, halfway->sceneObjects);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, AnEnemyFromBehindSaysSoAndSetsTheFormationAsideForThatBattleOnly) {
    ProgressRecord& progress = GameMain::Progress();
    const int standard = progress.GetDefaultFormation();
    const int chosen = standard == 30 ? 29 : 30;
    progress._formation = chosen;
    GameState::MapBattleFlag = true;
    GameMain::SetState(MainState::Field);
    GameMain::EnterBattleFlow(battle_origins::kFieldContact);
    ASSERT_TRUE(RunUntil([] { return !WindowPool::GetShownText(0).empty(); }, 600));
    RunFrames(5);
    EXPECT_EQ(WindowPool::GetShownText(0), MessageTable::GetText(MessageCategory::System, 295));
    EXPECT_TRUE(GameState::ScenarioFlagB);
    EXPECT_EQ(progress._formation, standard);
    Screenshot("battle_from_behind");
    RunFrames(60);
    EXPECT_FALSE(WaitsForCommands()) << "the words wait for the player";
    PressKey("Return");
    ASSERT_TRUE(RunUntil(WaitsForCommands, 60));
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
    PressKey("Left");
    PressKey("Left");
    ASSERT_EQ(Menu().GetCurrentRow(), MenuCommandRows::kGearRow);
    PressKey("Return");
    if (Menu().GetState() == StatusPagesState::TargetSelect) {
        PressKey("Return");
    }
    EXPECT_EQ(Menu().GetMemberIndex(), 1) << "the spell and its target were taken";
    EXPECT_EQ(GameMain::Preset().AllyUnits[0]->_commandActionId, 192);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleControllerTest, ThreeMembersEachStepForwardAndTheTurnEndsWithOneCommandEach) {
    // The battle sets itself up on its first frame: three members and three enemies.
    ProgressRecord& progress = GameMain::Progress();
    progress._memberCount = 3;
    progress._members[2] = 2;
    progress._formationSlots = progress._members;
    progress._formation = ProgressRecord::GetFormationForCount(progress._memberCount);
    GameState::EnemyEntries.clear();
    for (int position = 0; position < 3; ++position) {
        const EncounterSlot& slot = GameState::EnemySlotPlaces[position];
        GameState::EnemyEntries.push_back({0, slot.Column, slot.Row});
    }
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    const auto pose = [](int slot) { return GameMain::Preset().Stage().Stage()._unitStates[slot]; };
    WaitForKeys();
    EXPECT_EQ(pose(0), stage_poses::kRunLeft) << "the member whose command is chosen leans forward";
    // The first aims at the third enemy, the second at the first; back takes the second's choice away again. Down and
    // left go on to the next target, up and right back to the one before.
    PressKey("Return");
    PressKey("Right");
    ASSERT_EQ(Menu().GetTargetCursor(), 2) << "back from the first is the last";
    PressKey("Left");
    ASSERT_EQ(Menu().GetTargetCursor(), 0);
    PressKey("Down");
    PressKey("Down");
    ASSERT_EQ(Menu().GetTargetCursor(), 2);
    PressKey("Return");
    EXPECT_EQ(GameMain::Preset().AllyUnits[0]->_commandTarget, 12);
    EXPECT_EQ(pose(0), stage_poses::kTired) << "and waits for the round once it has its command";
    WaitForKeys();
    PressKey("Return");
    PressKey("Return");
    ASSERT_EQ(Menu().GetMemberIndex(), 2);
    WaitForKeys();
    PressKey("Escape");
    EXPECT_EQ(Menu().GetMemberIndex(), 1);
    EXPECT_EQ(pose(2), stage_poses::kReady) << "the member whose turn it was stands ready again";
    EXPECT_EQ(GameMain::Preset().AllyUnits[1]->_commandActionId, StatusPagesController::kNoTarget);
    WaitForKeys();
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

TEST_F(BattleControllerTest, EveryEnemyThatTheFieldCanMeetHasAFigure) {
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
        EXPECT_TRUE(model.Load(enemy + 1)) << "enemy " << enemy;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test

namespace ember::test {
namespace {

/// The hero stands in reserve: one decision a turn for the whole party, through the party's pages.
class ReserveBattleTest : public GameTest {
protected:
    ReserveBattleTest() {
        BootIdle();
        TakeErrorCount();
        ProgressRecord& progress = GameMain::Progress();
        progress._memberCount = 2;
        progress._members.fill(kNoCharacter);
        progress._members[0] = 1;
        progress._members[1] = 2;
        progress._formationSlots = progress._members;
        progress._formation = ProgressRecord::GetFormationForCount(progress._memberCount);
        progress._mode = 1;
        progress.SetGlobalFlags();
        GameState::FormationIndex = 0;
        GameState::EnemySlotPlaces = MasterData::EncounterFormations[0];
        const EncounterSlot& slot = GameState::EnemySlotPlaces[0];
        GameState::EnemyEntries = {{0, slot.Column, slot.Row}};
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
    }

    static MenuPagesController& Pages() { return GameMain::Preset().MenuPages(); }
    static bool PagesWait() {
        return GameMain::State() == MainState::Battle &&
               GameMain::Preset().IsInState(&GamePreset::PrepareCommandInput) &&
               Pages().GetState() == MenuPagesState::CommandList;
    }
    /// How many of the bar's status, orders and formation buttons stand on the screen.
    static int BarButtonsShown() {
        int shown = 0;
        for (const int button : {MenuPagesController::kStatusButton, MenuPagesController::kOrdersButton,
                                 MenuPagesController::kModesButton}) {
            shown += MenuManager::GetInstance().GetCommandPanel().GetButton(button)->IsVisible() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(ReserveBattleTest, TheFormationsActionAimsAtAnEnemyAndTheRoundRunsOnTheDecision) {
    ASSERT_TRUE(RunUntil(PagesWait, 600)) << "the party's pages never opened";
    EXPECT_EQ(GameMain::Preset().StatusPages().GetState(), StatusPagesState::Idle)
        << "the members' own menu stays shut while the hero is in reserve";
    const int formationAction = GameMain::Progress()._formation + MenuCommandRows::kFormationActionBase;
    ASSERT_EQ(Pages().GetPages().at(0).front(), formationAction);
    RunFrames(2);
    Screenshot("battle_reserve_pages");
    PressKey("Return");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::TargetSelect);
    const int target = Pages().GetTargetCursor();
    PressKey("Return");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::Idle);
    const RoundDecision expected{RoundDecision::kPlan, formationAction, slots::kFirstEnemy + target};
    EXPECT_EQ(Pages().GetCommandRecord(), expected);
    EXPECT_FALSE(GameMain::Preset().IsInState(&GamePreset::PrepareCommandInput))
        << "the round runs on the one decision";
    for (int frame = 0; frame < 20000 && GameMain::State() == MainState::Battle; ++frame) {
        if (PagesWait()) {
            PressKey("Return");
        }
        RunFrames(1);
    }
    EXPECT_NE(GameMain::State(), MainState::Battle);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ReserveBattleTest, BackFromATargetReturnsToTheRememberedPageAndTheSpecialCommandNeedsNone) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    RunFrames(1);
    EXPECT_EQ(BarButtonsShown(), 3);
    PressKey("Return");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::TargetSelect);
    EXPECT_EQ(BarButtonsShown(), 0) << "the bar's buttons leave the lower enemies free while a target is chosen";
    PressKey("Escape");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    EXPECT_EQ(BarButtonsShown(), 3);
    EXPECT_EQ(Pages().GetPage(), 0);
    EXPECT_EQ(Pages().GetCursor(), 0);
    // The special page lies to the left of the first, past an empty item page. While the battle allows no leaving
    // the command is refused until a key, and the page stays.
    PressKey("Left");
    ASSERT_EQ(Pages().GetPage(), 2);
    GameState::CharacterInactive = false;
    PressKey("Return");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::Refused);
    RunFrames(2);
    PressKey("Down");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    EXPECT_EQ(Pages().GetPage(), 2);
    GameState::CharacterInactive = true;
    PressKey("Return");
    const RoundDecision special{RoundDecision::kLeave, MenuPagesController::kSpecialCommand, -1};
    EXPECT_EQ(Pages().GetCommandRecord(), special);
    EXPECT_EQ(GameMain::Progress()._menuCursor2, 2) << "the page is remembered for the next turn";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ReserveBattleTest, TheStatusViewAsksBeforeTheBattleIsGivenUp) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    PressKey("c");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::EnemyInfo);
    RunFrames(2);
    Screenshot("battle_reserve_status");
    // The question starts on staying; staying, and then going back, return to the command list.
    PressKey("c");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::LeaveConfirm);
    PressKey("Return");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::EnemyInfo);
    PressKey("Escape");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    // Leaving fades out and goes back to the title.
    PressKey("c");
    PressKey("c");
    PressKey("Up");
    PressKey("Return");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::Leaving);
    ASSERT_TRUE(
        RunUntil([] { return GameMain::State() == MainState::Title || GameMain::State() == MainState::Reset; }, 120));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ReserveBattleTest, AnOrderStandsForTheTurnAndTheFirstAimsAtAnEnemy) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    PressKey("v");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderList);
    RunFrames(2);
    Screenshot("battle_reserve_orders");
    // Any order but the first goes back to the commands at once.
    PressKey("Down");
    PressKey("Return");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    EXPECT_EQ(Pages().GetOrderRecord()._tacticKind, 1);
    EXPECT_EQ(GameMain::Progress()._tacticMode, 1) << "the order stands for the rounds to come";
    // The list opens on the order last chosen; the first asks for an enemy, and back from it is the order list.
    PressKey("v");
    EXPECT_EQ(Pages().GetCursor(), 1);
    PressKey("Up");
    PressKey("Return");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderTarget);
    PressKey("Escape");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderList);
    EXPECT_LT(Pages().GetCursor(), MenuPagesController::kOrderRows);
    PressKey("Up");
    while (Pages().GetCursor() != 0) {
        PressKey("Up");
    }
    PressKey("Return");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderTarget);
    const int target = Pages().GetTargetCursor();
    PressKey("Return");
    EXPECT_EQ(Pages().GetState(), MenuPagesState::CommandList) << "the party still chooses what it does";
    const RoundTactic expected{0, slots::kFirstEnemy + target};
    EXPECT_EQ(Pages().GetOrderRecord(), expected);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ReserveBattleTest, BackOpensTheFormationsAndAnotherFormationIsTheRoundsDecision) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    const int current = GameMain::Progress()._formation;
    PressKey("Escape");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::ModeList);
    RunFrames(2);
    Screenshot("battle_reserve_formations");
    // The list opens on the formation that the party stands in; choosing it changes nothing.
    PressKey("Return");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    EXPECT_EQ(Pages().GetCommandRecord()._decisionKind, -1);
    PressKey("Escape");
    PressKey("Down");
    PressKey("Return");
    // The new formation's own action may need its members to step forward, and an enemy to aim at.
    for (int frame = 0; frame < 30 && Pages().GetState() == MenuPagesState::ModeWait; ++frame) {
        RunFrames(1);
    }
    if (Pages().GetState() == MenuPagesState::ModeTarget) {
        PressKey("Return");
    }
    EXPECT_EQ(Pages().GetState(), MenuPagesState::Idle);
    EXPECT_EQ(Pages().GetCommandRecord()._decisionKind, RoundDecision::kLineup);
    EXPECT_NE(Pages().GetCommandRecord()._decisionId, current);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ReserveBattleTest, TheTitleNamesEachPageAndTheLineAtTheFootDescribesTheEntryUnderTheCursor) {
    const NamedTableRows& lists = ListRegistry::Lists();
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    RunFrames(2);
    const int formationAction = Pages().GetPages().at(0).front();
    EXPECT_EQ(Pages().GetHelpLine().Text(), lists.partyActions.at(formationAction).col4);
    EXPECT_TRUE(Pages().GetHelpLine().IsVisible());
    EXPECT_TRUE(Pages().IsTitleShown());
    const std::string actionTitle = Pages().GetTitleText();
    EXPECT_FALSE(actionTitle.empty());
    PressKey("Left");
    ASSERT_EQ(Pages().GetPage(), 2);
    RunFrames(1);
    EXPECT_NE(Pages().GetTitleText(), actionTitle) << "each page has its own title";
    EXPECT_EQ(Pages().GetHelpLine().Text(), lists.actions.at(258).info1);
    PressKey("Right");
    // The orders: the title joins the orders' heading to the name of the order under the cursor on entry.
    PressKey("v");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::OrderList);
    RunFrames(1);
    const int order = Pages().GetCursor();
    EXPECT_EQ(Pages().GetTitleText(), lists.plans.at(0).title0 + lists.plans.at(order).col1);
    PressKey("Down");
    EXPECT_EQ(Pages().GetHelpLine().Text(), lists.plans.at(Pages().GetCursor()).col4);
    PressKey("Escape");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::CommandList);
    // The formations show no title, and describe the formation under the cursor.
    PressKey("Escape");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::ModeList);
    RunFrames(1);
    EXPECT_FALSE(Pages().IsTitleShown());
    EXPECT_EQ(Pages().GetHelpLine().Text(), lists.formations.at(Pages().GetModes().at(Pages().GetCursor())).col6);
    Screenshot("battle_reserve_formation_help");
    PressKey("Escape");
    // The status view hides both.
    PressKey("c");
    ASSERT_EQ(Pages().GetState(), MenuPagesState::EnemyInfo);
    RunFrames(1);
    EXPECT_FALSE(Pages().GetHelpLine().IsVisible());
    EXPECT_FALSE(Pages().IsTitleShown());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ReserveBattleTest, AMemoryBeyondTheListsRowsComesBackIntoView) {
    ASSERT_TRUE(RunUntil(PagesWait, 600));
    struct Case {
        int cursor, page, firstRow;
    };
    // Whatever a turn or an old save left, the cursor lands on an entry that the list shows.
    for (const Case memory : {Case{9, 0, 4}, Case{7, 5, 3}, Case{-3, -1, -2}, Case{6, 1, 0}, Case{0, 2, 1}}) {
        ProgressRecord& progress = GameMain::Progress();
        progress._menuCursor1 = memory.cursor;
        progress._menuCursor2 = memory.page;
        progress._menuCursor3 = memory.firstRow;
        Pages().RestoreFromMemory();
        const int length = static_cast<int>(Pages().GetPages().at(Pages().GetPage()).size());
        EXPECT_GE(Pages().GetCursor(), 0) << memory.cursor;
        EXPECT_LT(Pages().GetCursor(), length) << memory.cursor;
        EXPECT_GE(Pages().GetCursor(), Pages().GetFirstRow()) << memory.cursor;
        EXPECT_LT(Pages().GetCursor(), Pages().GetFirstRow() + MenuPagesController::kVisibleRows) << memory.cursor;
        RunFrames(1);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test

namespace ember::test {
namespace {

/// A full group of enemies before a party of two.
class FullGroupTest : public GameTest {
protected:
    void StartBattle(int formation, int enemyCount, int kind) {
        BootIdle();
        TakeErrorCount();
        ProgressRecord& progress = GameMain::Progress();
        progress._memberCount = 2;
        progress._members.fill(kNoCharacter);
        progress._members[0] = 0;
        progress._members[1] = 1;
        progress._formationSlots = progress._members;
        progress._formation = ProgressRecord::GetFormationForCount(progress._memberCount);
        GameState::FormationIndex = formation;
        GameState::EnemySlotPlaces = MasterData::EncounterFormations[formation];
        GameState::EnemyEntries.clear();
        for (int index = 0; index < enemyCount; ++index) {
            const EncounterSlot& slot = GameState::EnemySlotPlaces[index];
            GameState::EnemyEntries.push_back({kind, slot.Column, slot.Row});
        }
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
        ASSERT_TRUE(RunUntil([] { return GameMain::Preset().IsInState(&GamePreset::PrepareCommandInput); }, 600));
    }
};

TEST_F(FullGroupTest, EveryEnemyStandsClearOfTheFirstCommandList) {
    // The first list of a turn (attack and parry) ends here; the pictures rise about twice their size above the
    // point on which an enemy stands.
    constexpr float kListBottom = 205.0F;
    constexpr float kPictureRise = 1.95F;
    struct Case {
        int formation;
        int count;
        int kind;
    };
    // The road's groups, and the warden of the first beacon.
    for (const Case c : {Case{0, 5, 0}, Case{1, 5, 1}, Case{2, 5, 0}, Case{3, 5, 1}, Case{15, 1, 260}}) {
        StartBattle(c.formation, c.count, c.kind);
        RunFrames(30);
        for (int index = 0; index < c.count; ++index) {
            const float foot = BattleHelpers::GetPositionForMember(index).y;
            const float rise = GameState::EnemySpriteSizes[c.kind].y * kPictureRise;
            EXPECT_GE(foot - rise, kListBottom) << "formation " << c.formation << ", enemy " << index;
            EXPECT_LE(foot, 540.0F) << "formation " << c.formation << ", enemy " << index;
        }
        if (c.formation == 0) {
            Screenshot("battle_full_group");
        }
        GameMain::Preset().Dispose();
        GameMain::SetState(MainState::Field);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
