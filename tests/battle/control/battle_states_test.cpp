#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "battle/control/game_preset.h"
#include "battle/flow/battle_messages.h"
#include "battle/rules/battle_state.h"
#include "core/game_main.h"
#include "core/game_registry.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/master/id_name_table.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "engine/graphics/texture.h"
#include "engine/input/injected_input.h"
#include "engine/platform/thread_pool.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "menu/command/status_pages_controller.h"
#include "menu/menu_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_script_engine.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"
#include "storage/file_util.h"
#include "storage/text_line_tables.h"
#include "support/battle_setup.h"
#include "support/game_test.h"
#include "support/scripted_fight_test.h"
#include "text/sources/message_table.h"

namespace ember::test {
namespace {

/// A battle of two members against one sootling, set up as the field would.
class BattleStatesTest : public ScriptedFightTest {
protected:
    BattleStatesTest() {
        BootIdle();
        TakeErrorCount();
        ArrangeParty({0, 1});
        ArrangeEnemies({0});
        GameState::EventBattleCode = 0;
        GameMain::SetState(MainState::Field);
    }

    static GamePreset& Battle() { return GameMain::Preset(); }

    /// Commands every member with the first row, aimed at the first enemy, and lets the round begin.
    void CommandTheRound() {
        while (WaitsForCommands()) {
            ASSERT_TRUE(RunUntil([] { return TakesKeys() || !WaitsForCommands(); }, 120));
            if (TakesKeys()) {
                PressKey("Return");
                PressKey("Return");
            }
        }
    }

    /// Sets a numbered battle up, as its first frame does, and leaves it standing for the test to look at.
    void SetUpNumberedBattle(int battle) {
        GameState::EnemyEntries.clear();
        GameState::EventBattleCode = battle;
        GameMain::EnterBattleFlow(battle_origins::kScripted);
        RunFrames(1);
    }

    /// Lets go of the battle and goes back to the field.
    static void LeaveNumberedBattle() {
        Battle().Dispose();
        GameRegistry::Get().preset = std::make_shared<GamePreset>();
        GameMain::SetState(MainState::Field);
        GameState::EventBattleCode = 0;
    }

    /// Flees at every turn until the battle is over: the fixed row comes before the first, and its second entry is
    /// the flight.
    void LeaveTheBattle() {
        while (InBattle()) {
            if (TakesKeys()) {
                PressKey("Left");
                PressKey("Down");
                PressKey("Return");
            } else {
                RunFrames(1);
            }
        }
    }
};

TEST_F(BattleStatesTest, EachStateRunsFromTheFrameAfterTheOneThatInstalledIt) {
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    ASSERT_TRUE(Battle().IsInState(&GamePreset::Begin));
    RunFrames(1);
    // The set-up installed the fade-in's wait, which has not run yet: the fade is only beginning.
    EXPECT_TRUE(Battle().IsInState(&GamePreset::FadeInWait));
    EXPECT_FALSE(Battle().IsInStartWait());
    ASSERT_TRUE(RunUntil([] { return Battle().IsInStartWait(); }, 60));
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600)) << "the first round opens the menus without a key";
    EXPECT_EQ(Battle()._roundNumber, 1);
    EXPECT_TRUE(Battle().Stage().Stage()._unitsVisible) << "the party ran in and stands on the stage";
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// Once a piece has been asked for, it stops only after it has started.
void StopMusic() {
    AudioManager::Update();
    AudioManager::StopBgm();
    AudioManager::Update();
}

/// The name under which the audio manager notes a piece as the one playing.
std::string MusicName(int number) {
    AudioManager::PlayBgmByNumber(number);
    std::string name = GameMain::Progress()._currentMusic;
    StopMusic();
    return name;
}

TEST_F(BattleStatesTest, TheAshKeepersHallPlaysItsDreadOnlyAtTheLastStageOfItsStory) {
    const std::string dread = MusicName(66);
    const std::string stirring = MusicName(79);
    const std::string theme = MusicName(78);
    ASSERT_NE(dread, stirring);
    const int stage = GameMain::Events().Tables().IndexOf("ash_hall_stage");
    ASSERT_GE(stage, 0);
    struct Case {
        int origin;
        int battle;
        int stageValue;
        std::string music;
    };
    for (const Case& c :
         {Case{battle_origins::kScripted, 9, 6, dread}, Case{battle_origins::kScripted, 10, 6, dread},
          Case{battle_origins::kScripted, 9, 5, stirring}, Case{battle_origins::kScripted, 10, 0, stirring},
          Case{battle_origins::kScripted, 134, 6, theme}, Case{battle_origins::kFieldContact, 9, 6, theme}}) {
        GameMain::Progress()._progressValues[stage] = c.stageValue;
        GameState::BattleOrigin = c.origin;
        GameState::EventBattleCode = c.battle;
        Battle().ResetBattleValues();
        Battle().ApplyBattleId();
        Battle().PlayBattleMusic();
        EXPECT_EQ(GameMain::Progress()._currentMusic, c.music) << c.battle << " at stage " << c.stageValue;
        StopMusic();
    }
    // A battle of a fixed party brings its own presentation, and no battle music starts.
    GameState::BattleOrigin = battle_origins::kScripted;
    GameState::EventBattleCode = 203;
    Battle().ResetBattleValues();
    Battle().ApplyBattleId();
    Battle().PlayBattleMusic();
    EXPECT_EQ(GameMain::Progress()._currentMusic, "");
    GameMain::Progress()._progressValues[stage] = 0;
    GameState::Reset();
}

TEST_F(BattleStatesTest, TheBackgroundIsLoadedCentredAndItsGroundClassedByItsMapAndTheBattle) {
    struct Case {
        int battle;
        std::string map;
        int classA, classB, classC, classD;
    };
    // Battle 4 stands on the summit, 118 on the road's open ground among the ditches, 94 in the tallow hall on the
    // summit, and 112's definition names the cave.
    for (const Case& c : {Case{4, "maps/battle/summit", 4, 0, 0, 0}, Case{118, "maps/battle/road", 0, 5, 0, 5},
                          Case{94, "maps/battle/summit", 4, 0, 1, 0}}) {
        GameState::BattleOrigin = battle_origins::kScripted;
        GameState::EventBattleCode = c.battle;
        GameState::MapName = "maps/battle/road";
        Battle().ResetBattleValues();
        Battle().ApplyBattleId();
        Battle().LoadBattleBackground();
        EXPECT_EQ(GameState::BackgroundClassA, c.classA) << c.battle;
        EXPECT_EQ(GameState::BackgroundClassB, c.classB) << c.battle;
        EXPECT_EQ(GameState::BackgroundClassC, c.classC) << c.battle;
        EXPECT_EQ(GameState::BackgroundClassD, c.classD) << c.battle;
        EXPECT_EQ(GameState::MapName, "maps/battle/road") << "the battle's own map is for its background only";
        const TileMap* map = Battle().Background();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->IsLoaded()) << c.battle;
        ASSERT_EQ(map->gridOffsetX, 0);
        EXPECT_EQ(map->viewX + map->viewWidth / 2, map->mapWidth / 2 - 6) << c.battle;
        EXPECT_EQ(map->viewY + map->viewHeight / 2, map->mapHeight / 2 + 1) << c.battle;
        Battle().Dispose();
    }
    // The pair battle stands before a moving picture: no map, and classes C and D as they were.
    GameState::BackgroundClassC = 3;
    GameState::EventBattleCode = 21;
    Battle().ApplyBattleId();
    Battle().LoadBattleBackground();
    EXPECT_EQ(Battle().Background(), nullptr);
    EXPECT_EQ(GameState::BackgroundClassC, 3);
    Battle().Dispose();
    GameState::Reset();
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, ABoutOfTheTideGamesStandsOnTheHarboursQuayAsOpenGround) {
    struct Case {
        std::string place;
        int battle;
        std::string background;
    };
    // 190 and 169 are bouts of the games, which keep the background of the map that they are fought on; the inn's
    // own tournament stays on the road, and battle 4 brings the summit wherever it is fought.
    for (const Case& c : {Case{"saltmere", 190, "maps/battle/harbour"}, Case{"saltmere", 169, "maps/battle/harbour"},
                          Case{"inn", 190, "maps/battle/road"}, Case{"saltmere", 4, "maps/battle/summit"}}) {
        GameMain::Field().RequestMapChange(TileMap::FindMapIdByName(c.place), 20, 20, 0);
        ASSERT_TRUE(RunUntil([] { return GameMain::Field().GetState() == FieldState::Walking; })) << c.place;
        GameMain::StartEventBattle(c.battle);
        RunFrames(1);
        const TileMap* map = Battle().Background();
        ASSERT_NE(map, nullptr) << c.place << " " << c.battle;
        EXPECT_EQ(map->mapName, c.background) << c.place << " " << c.battle;
        if (c.background != "maps/battle/summit") {
            EXPECT_EQ(GameState::BackgroundClassB, 5) << c.place << " " << c.battle << " is fought on open ground";
            EXPECT_EQ(GameState::BackgroundClassA, 0) << c.place << " " << c.battle;
        }
        LeaveNumberedBattle();
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, EachFrameTheBackgroundStandsOffTheScreensMiddleAndAMapWithWavesSways) {
    GameState::MapName = "maps/battle/road";
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    const TileMap* map = Battle().Background();
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(GamePreset::BackgroundParamsFound);
    // The jolt moves the view from the place that the load gave it, a little left of and below the middle.
    GamePreset::ScreenOffset = {3, -2};
    RunFrames(1);
    EXPECT_EQ(map->viewX + map->viewWidth / 2, map->mapWidth / 2 - 6 + 3);
    EXPECT_EQ(map->viewY + map->viewHeight / 2, map->mapHeight / 2 + 1 - 2);
    GamePreset::ScreenOffset = {};

    // The closing show's switch to the second map takes the waves of the map that the battle named.
    GameState::MapName = "maps/battle/summit";
    Battle().LookupPresetByName();
    ASSERT_TRUE(GamePreset::BackgroundParamsFound);
    ASSERT_NE(GamePreset::WaveBX, 0.0F);
    const float phaseB = GamePreset::WavePhaseB;
    RunFrames(3);
    EXPECT_FLOAT_EQ(GamePreset::WavePhaseB, phaseB + 3 * GamePreset::WaveStepB);
    ASSERT_FALSE(map->layers.empty());
    ASSERT_FALSE(map->layers.front().materials.empty());
    const engine::Vec4 wave = map->layers.front().materials.front()->effectVectorB;
    EXPECT_EQ(wave, (engine::Vec4{GamePreset::WaveBX, GamePreset::WaveBY, GamePreset::WavePhaseB, GamePreset::WaveBW}));
    EXPECT_EQ(map->viewX + map->viewWidth / 2, map->mapWidth / 2 - 6);
    LeaveNumberedBattle();
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, TheAshKeeperHidesAmongCopiesOfOneShadeWithAPlaceLeftForItsHerald) {
    for (int round = 0; round < 6; ++round) {
        SetUpNumberedBattle(10);
        ASSERT_EQ(GameState::EnemyEntries.size(), 9U);
        EXPECT_EQ(GameState::EnemyEntries[8], (EnemyEntry{257, 20, 14}));
        const int keeper = Battle().FlowManager->GetHiddenEnemyIndex();
        ASSERT_GE(keeper, 0);
        ASSERT_LT(keeper, 8);
        const int shade = (keeper + 1) % 8;
        for (int position = 0; position < 8; ++position) {
            const BattleUnit& unit = Battle().EnemyParty.GetMember(position);
            EXPECT_TRUE(GameState::PositionEnabled[position]) << position;
            EXPECT_TRUE(unit._participates) << position;
            EXPECT_FALSE(unit._isVacant) << position;
            EXPECT_EQ(unit._characterId, position == keeper ? 257 : 256) << position;
            EXPECT_EQ(unit._isDecoy, position != keeper && position != shade) << position;
            EXPECT_EQ(unit._slotId, slots::kFirstEnemy + position) << position;
            EXPECT_EQ(Battle().AllUnits[slots::kFirstEnemy + position].get(), &unit) << position;
        }
        const BattleUnit& herald = Battle().EnemyParty.GetMember(8);
        EXPECT_TRUE(herald._isVacant);
        EXPECT_EQ(herald._characterId, 257);
        EXPECT_TRUE(Battle().Shake().IsActive());
        LeaveNumberedBattle();
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, SomeNumberedBattlesChangeTheirEnemiesAsTheyAreSetUp) {
    // The moor sprite opens dozing.
    SetUpNumberedBattle(14);
    EXPECT_TRUE(Battle().EnemyParty.GetMember(0)._status3);
    LeaveNumberedBattle();

    // The pair battle's partner stood with the enemy; it fights beside the hero with both gauges full.
    SetUpNumberedBattle(21);
    ASSERT_GE(GameState::EnemyEntries.size(), 2U);
    EXPECT_EQ(GameState::EnemyEntries[1].Column, 28);
    EXPECT_EQ(GameState::EnemyEntries[1].Row, 19);
    const BattleUnit& partner = Battle().AllyParty.GetMember(1);
    EXPECT_EQ(partner._characterId, GameState::EnemyEntries[1].KindId);
    EXPECT_EQ(partner._slotId, 1);
    EXPECT_EQ(Battle().AllUnits[1].get(), &partner);
    EXPECT_EQ(partner.GetPointsA(), 100);
    EXPECT_EQ(partner.GetMaxPointsB(), 100);
    EXPECT_EQ(partner._participates, Battle().AllyParty.GetMember(0)._participates);
    EXPECT_TRUE(Battle().EnemyParty.GetMember(1)._isVacant);
    EXPECT_FALSE(GameState::PositionEnabled[1]);
    EXPECT_EQ(GameMain::Progress()._formation, 14);
    LeaveNumberedBattle();

    // The escort battle's charge walks with the enemies' column on the allies' side.
    SetUpNumberedBattle(28);
    ASSERT_GE(GameState::EnemyEntries.size(), 4U);
    EXPECT_EQ(GameState::EnemyEntries[3], (EnemyEntry{GameState::EnemyEntries[3].KindId, 32, 23}));
    EXPECT_EQ(GameState::EnemyEntries[0].Column, 19);
    const BattleUnit& escorted = Battle().AllyParty.GetMember(3);
    EXPECT_EQ(escorted._characterId, GameState::EnemyEntries[3].KindId);
    EXPECT_EQ(escorted._slotId, 3);
    EXPECT_TRUE(Battle().EnemyParty.GetMember(3)._isVacant);
    EXPECT_TRUE(Battle().EnemyParty.GetMember(0)._participates);
    EXPECT_EQ(Battle().EnemyParty.GetMember(1)._participates, GameState::BattleFlagE);
    LeaveNumberedBattle();

    // Battle 178 stands on ground of the first class, whatever its map.
    SetUpNumberedBattle(178);
    EXPECT_EQ(GameState::BackgroundClassA, 1);
    LeaveNumberedBattle();
    EXPECT_EQ(TakeErrorCount(), 1) << "only that the moor sprite's own tune does not ship with the game";
}

TEST_F(BattleStatesTest, TheChallengerTakesTheSideOfLightOnlyAgainstAStrongEnoughParty) {
    // The party of two averages a pace of 16; the three battles ask 15, 18 and 21 of it.
    struct Case {
        int battle;
        bool light;
    };
    for (const Case c : {Case{143, true}, Case{144, false}, Case{145, false}}) {
        SetUpNumberedBattle(c.battle);
        int sum = 0;
        int count = 0;
        for (int position = 0; position < 5; ++position) {
            const BattleUnit& ally = Battle().AllyParty.GetMember(position);
            if (!ally._isVacant) {
                sum += ally.GetDerivedValue();
                ++count;
            }
        }
        ASSERT_EQ(count, 2);
        ASSERT_EQ(sum / count, 16);
        EXPECT_EQ(Battle().IsAverageAboveThreshold(), c.light) << c.battle;
        LeaveNumberedBattle();
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

// Facings: 0 up, 1 down, 2 left, 3 right. A leader who turns its back on the foe is struck from behind; a foe that
// turns its back on the leader is surprised; only on a shared row or column, and both can happen at once.
TEST_F(BattleStatesTest, WhoTurnsItsBackOnARowOrColumnDecidesTheOpeningAndAForcedBackAttackIgnoresIt) {
    struct Case {
        const char* name;
        FieldContact contact;
        bool forced;
        bool fromBehind;
        bool surprised;
    };
    const Case cases[] = {
        {"face to face on a column",
         {.EnemyX = 5, .EnemyY = 3, .EnemyFacing = 1, .LeaderX = 5, .LeaderY = 6, .LeaderFacing = 0},
         false,
         false,
         false},
        {"back to back on a column",
         {.EnemyX = 5, .EnemyY = 3, .EnemyFacing = 0, .LeaderX = 5, .LeaderY = 6, .LeaderFacing = 1},
         false,
         true,
         true},
        {"the leader turned away on a row",
         {.EnemyX = 4, .EnemyY = 2, .EnemyFacing = 3, .LeaderX = 7, .LeaderY = 2, .LeaderFacing = 3},
         false,
         true,
         false},
        {"the foe turned away on a row",
         {.EnemyX = 4, .EnemyY = 2, .EnemyFacing = 2, .LeaderX = 7, .LeaderY = 2, .LeaderFacing = 2},
         false,
         false,
         true},
        {"back to back off every row and column",
         {.EnemyX = 4, .EnemyY = 2, .EnemyFacing = 2, .LeaderX = 7, .LeaderY = 5, .LeaderFacing = 3},
         false,
         false,
         false},
        {"forced, face to face",
         {.EnemyX = 5, .EnemyY = 3, .EnemyFacing = 1, .LeaderX = 5, .LeaderY = 6, .LeaderFacing = 0},
         true,
         true,
         false},
    };
    for (const Case& c : cases) {
        GameState::EnemyEntries.clear();
        GameMain::EnterBattleFlow(battle_origins::kFieldContact);
        GameState::Contact = c.contact;
        GameState::MapBattleFlag = c.forced;
        RunFrames(1);
        EXPECT_EQ(GameState::ScenarioFlagB, c.fromBehind) << c.name;
        EXPECT_EQ(GameState::ScenarioFlagC, c.surprised) << c.name;
        EXPECT_EQ(GameState::RoundFlagC, c.surprised) << c.name;
        LeaveNumberedBattle();
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

// Story value 224 gathers a bit for each kind of notable foe met, and its top bit once any is; it never loses one.
TEST_F(BattleStatesTest, AGroupWithTheDreadCreeperAndABadgerAddsTheirBitsAndTheTopOneToWhatWasMet) {
    int& met = GameMain::Progress()._progressValues[224];
    met = 0x10;
    ArrangeEnemies({43, 232});
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    RunFrames(1);
    EXPECT_EQ(met, 0x10 | 2 | 4 | 128);
    LeaveNumberedBattle();
    met = 0;
    ArrangeEnemies({0});
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    RunFrames(1);
    EXPECT_EQ(met, 0) << "a plain foe marks nothing";
    LeaveNumberedBattle();
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, BetweenRoundsTheCommandListOpensAgainWithoutAKey) {
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    // The sootling outlasts the first round.
    BattleUnit& enemy = Battle().EnemyParty.GetMember(0);
    enemy.SetMaxHp(999);
    enemy.SetHp(999);
    CommandTheRound();
    ASSERT_TRUE(RunUntil([] { return InState(&GamePreset::CommandPhase); }, 3000)) << "the round never ended";
    ASSERT_EQ(GameState::BattleOutcome, BattleResult::Undecided);
    EXPECT_TRUE(RunUntil(WaitsForCommands, 120)) << "the list waits for the player's next commands, untouched";
    EXPECT_EQ(Battle()._roundNumber, 2);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, TheInputTestsAreDeafWhileTheInputIsLocked) {
    engine::InjectedInput::SetKey("Return", true);
    RunFrames(1);
    EXPECT_TRUE(GamePreset::IsKeyInput());
    EXPECT_TRUE(GamePreset::IsAnyInputDown());
    GamePreset::InputLocked = true;
    EXPECT_FALSE(GamePreset::IsKeyInput());
    EXPECT_FALSE(GamePreset::IsKeyInputB());
    EXPECT_FALSE(GamePreset::IsKeyInputC());
    EXPECT_FALSE(GamePreset::IsAnyInputDown());
    EXPECT_FALSE(GamePreset::IsAnyInputBegan());
    GamePreset::InputLocked = false;
    engine::InjectedInput::SetKey("Return", false);
    RunFrames(1);
}

TEST_F(BattleStatesTest, TheOutcomeIsLeftWhereTheScriptsReadItAndTheQuitQuestionComesBack) {
    ProgressRecord& progress = GameMain::Progress();
    progress._progressValues[113] = 7;
    progress._progressValues[114] = 9;
    ASSERT_TRUE(GameMain::Flags().quitAllowed);
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    EXPECT_FALSE(GameMain::Flags().quitAllowed) << "no quit question in the middle of a fight";
    LeaveTheBattle();
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::Left);
    EXPECT_EQ(progress._progressValues[113], 0);
    EXPECT_EQ(progress._progressValues[114], static_cast<int>(BattleResult::Left));
    EXPECT_TRUE(GameMain::Flags().quitAllowed);
    EXPECT_TRUE(Battle().IsInState(&GamePreset::Begin)) << "a fresh controller waits for the next battle";
    EXPECT_EQ(TakeErrorCount(), 0);
}

// No screen of either kind of battle shows the menus' parchment, which the battle lets go of; once the battle is over
// it is decoded again and sent to the device ahead, so that the first menu after the battle finds it kept and sent.
TEST_F(BattleStatesTest, EitherKindOfBattleLetsGoOfTheMenusParchmentAndItsEndSendsItAheadForTheNextMenu) {
    constexpr int kArmyBattleKind = 5;
    const std::string parchment = MenuManager::BackdropPath(MenuManager::kDefaultBackdrop);
    // Only frames that are drawn send pictures ahead; what they send must not hang on how busy the machine is.
    App().SetRasterizing(true);
    App().SetUploadBudget(1.0);
    for (const bool army : {false, true}) {
        SCOPED_TRACE(army ? "army battle" : "party battle");
        const std::size_t pending = FileUtil::PendingDecodeCount();
        const std::weak_ptr<engine::Object> before = FileUtil::LoadTexture(parchment)->weak_from_this();
        if (army) {
            GameMain::BeginRulesBattle(0, kArmyBattleKind, -1);
            // Its screen is set up a few frames in, which takes what decoded meanwhile.
            ASSERT_TRUE(
                RunUntil([] { return GameMain::RulesBattle() != nullptr && GameMain::RulesBattle()->screen; }, 200));
        } else {
            GameMain::EnterBattleFlow(battle_origins::kScripted);
            ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
        }
        EXPECT_TRUE(before.expired()) << "the parchment outlived the battle's start";

        if (army) {
            GameMain::RulesBattle()->EndBattle();
            GameMain::EndRulesBattle();
        } else {
            LeaveTheBattle();
        }
        ASSERT_EQ(GameMain::State(), MainState::Field);
        // Each frame's decodes are done by the next, as in a frame of its full length.
        ASSERT_TRUE(RunUntil(
            [pending] {
                engine::ThreadPool::Shared().WaitUntilIdle();
                return FileUtil::PendingDecodeCount() == pending;
            },
            30));
        RunFrames(2);
        const engine::TextureHandle kept = FileUtil::LoadTexture(parchment);
        FileUtil::ReleaseTexture(kept);
        ASSERT_TRUE(kept) << "kept again";
        EXPECT_EQ(kept->GetPixelStore(), engine::PixelStore::Device) << "on the device before a menu shows it";
    }
    App().SetRasterizing(false);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, ABattleInWhichTheLastStandWasTakenTellsTheStorySoWhateverItsOutcome) {
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    GameState::ScenarioFlagE = true;
    LeaveTheBattle();
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::Left);
    EXPECT_EQ(GameMain::Progress()._progressValues[114], 15);
    EXPECT_FALSE(GameState::ScenarioFlagE) << "the next battle starts without it";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, TheWeatherOverTheStageComesOnWithTheCommandsExceptWhereTheRoundsPlayByThemselves) {
    struct Case {
        int battle;
        bool weather;
    };
    // 200 is a battle with a fixed party; 123 and 124 hold their rounds.
    for (const Case& c : {Case{0, true}, Case{123, false}, Case{124, false}, Case{200, false}}) {
        GameState::EventBattleCode = c.battle;
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
        ASSERT_TRUE(RunUntil([] { return InState(&GamePreset::CommandPhase); }, 900)) << c.battle;
        EXPECT_EQ(Battle().Stage().Stage()._backgroundEffectOn, c.weather) << c.battle;
        Battle().Dispose();
        GameRegistry::Get().preset = std::make_shared<GamePreset>();
    }
    GameMain::SetState(MainState::Field);
    GameState::EventBattleCode = 0;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, ANumberedBattleTakesItsDefinitionWithTheStrengthOfItsEnemies) {
    const auto Enemy = [](int position) -> BattleUnit& { return Battle().EnemyParty.GetMember(position); };
    const auto enter = [this](int battle, const std::vector<int>& enemies) {
        Battle().Dispose();
        GameRegistry::Get().preset = std::make_shared<GamePreset>();
        GameMain::SetState(MainState::Field);
        ArrangeEnemies(enemies);
        GameState::EventBattleCode = battle;
        GameMain::EnterBattleFlow(battle_origins::kScripted);
        RunFrames(1);
    };
    // Battle 45: its leader stands three times as long as its kind, each follower twice; it tries twice a round to
    // bring a newcomer in.
    enter(45, {0, 1, 1});
    EXPECT_EQ(GameState::BattleRow._id, 6444);
    EXPECT_EQ(GameState::BattleRow._reinforcementCount, 2);
    EXPECT_EQ(Enemy(0).GetMaxHp(), 3 * MasterData::EnemyTable[0]._hp);
    EXPECT_EQ(Enemy(0).GetHp(), Enemy(0).GetMaxHp());
    EXPECT_EQ(Enemy(1).GetMaxHp(), 2 * MasterData::EnemyTable[1]._hp);
    EXPECT_EQ(Enemy(2).GetHp(), 2 * MasterData::EnemyTable[1]._hp);
    // Battle 28 is fought before a moving picture instead of a map, and still by its own definition, not by 45's.
    enter(28, {0, 1, 1});
    EXPECT_EQ(GameState::BattleRow._id, 6427);
    EXPECT_EQ(GameState::BattleRow._reinforcementCount, -1);
    EXPECT_EQ(Enemy(0).GetMaxHp(), MasterData::EnemyTable[0]._hp);
    EXPECT_EQ(Enemy(1).GetMaxHp(), MasterData::EnemyTable[1]._hp);
    // Battle 143 sets every enemy's pace to 15; battle 1 leaves the enemies as their kinds are.
    enter(143, {0, 1});
    for (const int position : {0, 1}) {
        EXPECT_EQ(Enemy(position).GetStat2() - Enemy(position).GetStat2Bonus(), 15) << position;
    }
    enter(1, {0});
    EXPECT_EQ(GameState::BattleRow._id, 6400);
    EXPECT_EQ(Enemy(0).GetMaxHp(), MasterData::EnemyTable[0]._hp);
    EXPECT_EQ(Enemy(0).GetStat2() - Enemy(0).GetStat2Bonus(), MasterData::EnemyTable[0]._stats[2]);
    GameMain::SetState(MainState::Field);
    GameState::EventBattleCode = 0;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, ANumberedBattleWithReinforcementsBringsANewcomerIntoAFallenPlace) {
    // Battle 75 draws its own group, the hexer and two of its kin, and always brings one of its four newcomers in.
    GameState::EnemyEntries.clear();
    GameState::EventBattleCode = 75;
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    ASSERT_TRUE(RunUntil(WaitsForCommands, 900));
    ASSERT_GE(GameState::EnemyEntries.size(), 2U);
    BattleUnit& fallen = Battle().EnemyParty.GetMember(1);
    fallen.KnockOut();
    CommandTheRound();
    ASSERT_TRUE(RunUntil([] { return InState(&GamePreset::CommandPhase); }, 3000)) << "the round never ended";
    ASSERT_EQ(GameState::BattleOutcome, BattleResult::Undecided);
    EXPECT_TRUE(fallen.CanAct()) << "a newcomer stands in the fallen one's place";
    const int newcomer = GameState::EnemyEntries[1].KindId;
    EXPECT_TRUE(newcomer == 115 || newcomer == 4 || newcomer == 213 || newcomer == 38) << newcomer;
    EXPECT_EQ(fallen._characterId, newcomer);
    Battle().Dispose();
    GameRegistry::Get().preset = std::make_shared<GamePreset>();
    GameMain::SetState(MainState::Field);
    GameState::EventBattleCode = 0;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, TheAshKeepersHallTremblesUntilTheFirstCommandsAndNoOverlayHoldsOverFromAnEarlierBattle) {
    GamePreset::EffectHold = true;
    GameState::EventBattleCode = 9;
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    RunFrames(1);
    EXPECT_FALSE(GamePreset::EffectHold);
    EXPECT_TRUE(Battle().Shake().IsActive());
    for (int frame = 0; frame < 8; ++frame) {
        RunFrames(1);
        const glm::vec2 offset = Battle().Shake().GetOffset();
        EXPECT_EQ(offset.x, 0.0F);
        EXPECT_GE(std::abs(offset.y), 1.0F);
        EXPECT_LE(std::abs(offset.y), 3.0F);
    }
    ASSERT_TRUE(RunUntil(WaitsForCommands, 900));
    RunFrames(1);
    EXPECT_FALSE(Battle().Shake().IsActive());
    Battle().Dispose();
    GameRegistry::Get().preset = std::make_shared<GamePreset>();
    // Other battles stand still.
    GameState::EventBattleCode = 1;
    GameMain::SetState(MainState::Field);
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    RunFrames(1);
    EXPECT_FALSE(Battle().Shake().IsActive());
    Battle().Dispose();
    GameRegistry::Get().preset = std::make_shared<GamePreset>();
    GameMain::SetState(MainState::Field);
    GameState::EventBattleCode = 0;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, ANumberedBattleThatNamesNobodyIsFoughtAgainstTheFirstEnemyWhereALoneOneStands) {
    // Every shipped numbered battle names somebody, so the set-up's last step is given an empty list itself.
    const EncounterSlot& place = MasterData::EncounterFormations[1][0];
    GameState::EnemyEntries.clear();
    GamePreset::GiveSomebodyToFight();
    EXPECT_EQ(GameState::EnemyEntries, (std::vector<EnemyEntry>{{0, place.Column, place.Row}}));
    // A list that names somebody is left as it is.
    GameState::EnemyEntries = {{7, 3, 4}};
    GamePreset::GiveSomebodyToFight();
    EXPECT_EQ(GameState::EnemyEntries, (std::vector<EnemyEntry>{{7, 3, 4}}));
    GameState::EnemyEntries.clear();
}

TEST_F(BattleStatesTest, ANumberedBattleIsFoughtOnTheBackgroundThatItsNumberOrItsDefinitionNames) {
    struct Case {
        int battle;
        bool waves;
        float waveBX;
    };
    // Battle 1 names none and stays on the road where it started; battle 4 has the summit whatever its definition
    // says; battle 18's definition names the cave (key 169).
    for (const Case& c : {Case{1, false, 12.0F}, Case{4, true, 8.0F}, Case{18, true, 4.0F}}) {
        GameState::MapName = GameState::kDefaultMapName;
        GameState::EventBattleCode = c.battle;
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
        RunFrames(1);
        EXPECT_EQ(GamePreset::BackgroundParamsFound, c.waves) << c.battle;
        EXPECT_FLOAT_EQ(GamePreset::WaveBX, c.waveBX) << c.battle;
        ASSERT_NE(Battle().Background(), nullptr);
        EXPECT_TRUE(Battle().Background()->IsLoaded()) << c.battle;
        EXPECT_EQ(GameState::MapName, GameState::kDefaultMapName) << "the field's background is kept for the field";
        Battle().Dispose();
        GameRegistry::Get().preset = std::make_shared<GamePreset>();
    }
    GameMain::SetState(MainState::Field);
    GameState::EventBattleCode = 0;
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, TheClosingShowSwitchesTheBackgroundAndItsWaves) {
    GameState::MapName = "maps/battle/cave";
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    RunFrames(1);
    EXPECT_TRUE(GamePreset::BackgroundParamsFound) << "the cave has waves of its own";
    EXPECT_FLOAT_EQ(GamePreset::WaveBX, 4.0F);
    // The second switch takes the waves of the map that the battle named.
    Battle().LookupPresetByName();
    EXPECT_TRUE(GamePreset::BackgroundParamsFound);
    EXPECT_FLOAT_EQ(GamePreset::WaveStepB, 0.05F);
    ASSERT_NE(Battle().Background(), nullptr);
    EXPECT_TRUE(Battle().Background()->IsLoaded());
    // The first has none: the plain defaults, both phases back at the start.
    GamePreset::WavePhaseB = 3.0F;
    Battle().LoadDefaultBackground();
    EXPECT_FALSE(GamePreset::BackgroundParamsFound);
    EXPECT_FLOAT_EQ(GamePreset::WaveBX, 12.0F);
    EXPECT_FLOAT_EQ(GamePreset::WaveBY, 0.02F);
    EXPECT_FLOAT_EQ(GamePreset::WavePhaseB, 0.0F);
    EXPECT_TRUE(Battle().Background()->IsLoaded());
    GameState::MapName = GameState::kDefaultMapName;
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// What each battle of a fixed party opens with, worked out from its row: the formation, the kind, the action, the
/// actors and the targets, and the values that its actors carry.
struct PresetCase {
    int battle;
    int formation;
    SceneKind kind;
    int action;
    std::vector<int> actors;
    std::vector<int> actorValues;
    std::vector<int> targets;
};

class PresetBattleTest : public BattleStatesTest, public testing::WithParamInterface<PresetCase> {};

TEST_P(PresetBattleTest, AFixedPartyOpensWithItsOneActionAndTheBattleEndsAfterIt) {
    const PresetCase& c = GetParam();
    GameState::EventBattleCode = c.battle;
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    RunFrames(1);
    const ProgressRecord& progress = GameMain::Progress();
    EXPECT_EQ(progress._formation, c.formation);
    EXPECT_EQ(progress._memberCount, 6);
    EXPECT_EQ(progress._members[0], 0) << "the hero leads every fixed party";
    EXPECT_TRUE(GameState::PresetActive);
    EXPECT_TRUE(GameState::EventBattleStarted) << "no key cuts these battles short";
    EXPECT_EQ(GameState::MapName.rfind("maps/battle/", 0), 0U);
    ASSERT_EQ(GameState::SceneParticipants.size(), 1U);
    const SceneRequest& opening = *GameState::SceneParticipants.front();
    EXPECT_EQ(opening._kind, c.kind);
    EXPECT_EQ(opening._code, c.action);
    const int script = c.kind == SceneKind::Plan ? c.action : IdNameTable::Entry(c.action)._animationNum.front();
    EXPECT_EQ(opening._scriptNumber, script);
    EXPECT_FALSE(opening._skillName.empty());
    EXPECT_EQ(opening._actorSlots, c.actors);
    EXPECT_EQ(opening._targetSlots, c.targets);
    EXPECT_EQ(opening._targetHit, std::vector<bool>(c.targets.size(), true));
    EXPECT_EQ(opening._targetStatusCodes.size(), c.targets.size());
    EXPECT_EQ(opening._actorConditionLevels.size(), c.actors.size());
    EXPECT_EQ(opening._slotValues, c.actorValues);

    bool menusOpened = false;
    for (int frame = 0; frame < 6000 && InBattle(); ++frame) {
        menusOpened = menusOpened || WaitsForCommands();
        RunFrames(1);
    }
    EXPECT_FALSE(menusOpened) << "a fixed party takes no commands";
    EXPECT_FALSE(InBattle());
    EXPECT_EQ(GameState::BattleOutcome, BattleResult::EndedByRule);
    EXPECT_EQ(progress._progressValues[114], static_cast<int>(BattleResult::EndedByRule));
    EXPECT_EQ(TakeErrorCount(), 0);
}

// The actor values are the row's own, then a 0 for each actor.
INSTANTIATE_TEST_SUITE_P(
    Table, PresetBattleTest,
    testing::Values(PresetCase{200, 1, SceneKind::AllySkill, 103, {0}, {0}, {10}},
                    PresetCase{201, 2, SceneKind::Plan, 4, {0, 1, 2}, {1, 5, 19, 0, 0, 0}, {10}},
                    PresetCase{203, 5, SceneKind::AllySkill, 125, {0}, {19, 0}, {10}},
                    PresetCase{204, 7, SceneKind::Plan, 48, {0, 3, 4}, {4, 5, 1, 0, 0, 0}, {10, 11, 12, 13, 14}},
                    PresetCase{207, 3, SceneKind::Plan, 8, {1, 2, 3, 4}, {0, 0, 0, 0, 0, 0, 0, 0}, {10}},
                    PresetCase{211, 3, SceneKind::Plan, 9, {1, 2, 3, 4}, {2, 2, 2, 2, 0, 0, 0, 0}, {10, 11, 12}},
                    PresetCase{214, 8, SceneKind::AllySkill, 213, {0}, {0}, {10}},
                    PresetCase{216, 5, SceneKind::Plan, 51, {0, 3, 4}, {4, 5, 2, 0, 0, 0}, {10}}),
    [](const testing::TestParamInfo<PresetCase>& info) { return "Battle" + std::to_string(info.param.battle); });

TEST_F(BattleStatesTest, ADuelSeriesFieldsOneMemberAtATimeAndPutsTheLineBackAfterwards) {
    ProgressRecord& progress = GameMain::Progress();
    progress._memberCount = 3;
    progress._members = {0, 1, 2, kNoCharacter, kNoCharacter, kNoCharacter};
    progress._formationSlots = progress._members;
    progress._formation = ProgressRecord::GetFormationForCount(3);
    const int formation = progress._formation;
    GameState::EventBattleCode = 225;
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    RunFrames(1);
    // The record of battle 225 names its line: 64, 64, 32, 68 and 65.
    ASSERT_EQ(GameState::EnemyEntries.size(), 1U);
    EXPECT_EQ(GameState::EnemyEntries[0].KindId, 64);
    EXPECT_EQ(GameState::EventValues[2], 32);
    EXPECT_EQ(GameState::EventValues[4], 65);
    EXPECT_EQ(GameState::EventValues[6], -1);
    const GamePreset& battle = Battle();
    EXPECT_FALSE(battle.AllyUnits[0]->_isVacant);
    EXPECT_EQ(battle.AllyUnits[0]->_characterId, 0);
    for (int position = 1; position < slots::kPerSide; ++position) {
        EXPECT_TRUE(battle.AllyUnits[position]->_isVacant) << position;
    }
    EXPECT_EQ(battle.AllyUnits[2]->_characterId, 1) << "each member waits one place down the line";
    EXPECT_EQ(battle.AllUnits[0]->_slotId, 0);
    EXPECT_EQ(battle.AllUnits[10]->_slotId, 10);
    EXPECT_EQ(battle.AllUnits[1]->_slotId, slots::kNone);
    EXPECT_FALSE(GameState::ScenarioFlagA) << "no key member in a duel series";

    for (int frame = 0; frame < 30000 && InBattle(); ++frame) {
        if (TakesKeys() || InState(&GamePreset::CommandPhase) || InState(&GamePreset::AwaitEndShown)) {
            PressKey("Return");
        } else {
            RunFrames(1);
        }
    }
    EXPECT_FALSE(InBattle());
    EXPECT_EQ(progress._memberCount, 3) << "nobody leaves the party for a lost bout";
    EXPECT_EQ(progress._formation, formation);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, TheHeroAmongTheFirstFivePlacesIsTheKeyMember) {
    struct Case {
        CheckedArray<int, 6> slots;
        int keyIndex;
        bool rule;
    };
    // The hero is character 0. Not among the first five places, the sixth is named and no rule holds.
    for (const Case& c : {Case{{0, 1, kNoCharacter, kNoCharacter, kNoCharacter, kNoCharacter}, 0, true},
                          Case{{1, 0, kNoCharacter, kNoCharacter, kNoCharacter, kNoCharacter}, 1, true},
                          Case{{1, 2, kNoCharacter, kNoCharacter, kNoCharacter, kNoCharacter}, 5, false}}) {
        ProgressRecord& progress = GameMain::Progress();
        progress._formationSlots = c.slots;
        progress._members = {0, 1, 2, kNoCharacter, kNoCharacter, kNoCharacter};
        progress._memberCount = 2;
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
        RunFrames(1);
        EXPECT_EQ(GameState::ScenarioValueA, c.keyIndex);
        EXPECT_EQ(GameState::ScenarioFlagA, c.rule);
        Battle().Dispose();
        GameRegistry::Get().preset = std::make_shared<GamePreset>();
    }
    GameMain::SetState(MainState::Field);
}

TEST_F(BattleStatesTest, Battle26OpensWithTheHeroSteppingAsideOnlyWhenTheMasterIsThere) {
    struct Case {
        std::array<int, 3> members;
        bool masterComes;
    };
    // Without the hero there is nobody to step aside, and the battle opens as any other.
    for (const auto& [members, masterComes] : {Case{{0, 6, 1}, true}, Case{{0, 2, 1}, false}, Case{{1, 6, 2}, false}}) {
        ProgressRecord& progress = GameMain::Progress();
        progress._memberCount = 3;
        progress._members = {members[0], members[1], members[2], kNoCharacter, kNoCharacter, kNoCharacter};
        progress._formationSlots = progress._members;
        progress._formation = ProgressRecord::GetFormationForCount(3);
        GameState::EventBattleCode = 26;
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
        ASSERT_TRUE(RunUntil([] { return Battle()._roundNumber >= 0 || !InBattle(); }, 600));
        if (masterComes) {
            ASSERT_EQ(GameState::SceneParticipants.size(), 1U);
            const SceneRequest& meeting = *GameState::SceneParticipants.front();
            EXPECT_EQ(meeting._kind, SceneKind::Kind8);
            EXPECT_EQ(meeting._code, 15);
            EXPECT_EQ(meeting._targetSlots, (std::vector<int>{0, 1}));
            EXPECT_TRUE(Battle().AllyUnits[0]->_isRemoved);
            EXPECT_EQ(Battle()._roundNumber, 1) << "the meeting counts as a round";
        } else {
            EXPECT_EQ(Battle()._roundNumber, 0);
            EXPECT_TRUE(Battle().IsInState(&GamePreset::CommandPhase));
        }
        Battle().Dispose();
        GameRegistry::Get().preset = std::make_shared<GamePreset>();
    }
    GameMain::SetState(MainState::Field);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, ThePairAndTheEscortBattlesCloseOnTheirPicturesLastMotion) {
    struct Case {
        int battle;
        BattleResult outcome;
        bool heldBeforeTheFade;
    };
    for (const Case& c : {Case{21, BattleResult::Victory, true}, Case{21, BattleResult::Defeat, true},
                          Case{28, BattleResult::Victory, true}, Case{28, BattleResult::EndedByRule, false},
                          Case{0, BattleResult::Victory, false}}) {
        GameState::EventBattleCode = c.battle;
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
        ASSERT_TRUE(RunUntil([] { return InState(&GamePreset::CommandPhase); }, 600)) << c.battle;
        // Only the scripted battles of a moving picture stand without a map.
        EXPECT_EQ(Battle().Background() == nullptr, c.battle != 0) << c.battle;
        if (c.outcome == BattleResult::Victory) {
            Screenshot("battle_picture_" + std::to_string(c.battle));
        }
        GameState::BattleOutcome = c.outcome;
        GameState::ScenarioFlagD = true;
        Battle().GoToBattleEnd();
        RunFrames(2);
        ASSERT_FALSE(InState(&GamePreset::BattleEnd)) << c.battle;
        if (c.heldBeforeTheFade && c.battle == 28) {
            // The reel runs out to its end picture first, and stands still from then on.
            EXPECT_TRUE(InState(&GamePreset::WaitOverlayEnd));
            ASSERT_TRUE(RunUntil([] { return !InState(&GamePreset::WaitOverlayEnd); }, 2000));
        }
        if (c.heldBeforeTheFade) {
            EXPECT_TRUE(InState(&GamePreset::CloseAfterDelay)) << c.battle;
            RunFrames(95);
            EXPECT_TRUE(InState(&GamePreset::CloseAfterDelay)) << c.battle;
            RunFrames(1);
        }
        // A lost fight that plays by itself closes without the fade.
        const bool closing = InState(&GamePreset::FadeOutWait) || InState(&GamePreset::CloseBattle);
        EXPECT_TRUE(closing || !InBattle()) << c.battle;
        Battle().Dispose();
        GameRegistry::Get().preset = std::make_shared<GamePreset>();
    }
    GameMain::SetState(MainState::Field);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, OnlyTheTrialOfSkillGivesBackTheLifeAndPointsThatItCost) {
    for (const int battle : {141, 140}) {
        GameState::EventBattleCode = battle;
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
        ASSERT_TRUE(RunUntil([] { return InState(&GamePreset::CommandPhase); }, 600)) << battle;
        BattleUnit& corin = *Battle().AllyUnits[1];
        corin.SetLife(1);
        corin.SetPointsA(0);
        GameState::BattleOutcome = BattleResult::Victory;
        Battle().GoToBattleEnd();
        RunFrames(1);
        BattleUnit after;
        after.SetupFromMember(GameMain::Character(1));
        EXPECT_EQ(after.GetLife() == after.GetMaxLife(), battle == 141) << battle;
        EXPECT_EQ(after.GetPointsA() == after.GetMaxPointsA(), battle == 141) << battle;
        Battle().Dispose();
        GameRegistry::Get().preset = std::make_shared<GamePreset>();
    }
    GameMain::SetState(MainState::Field);
}

TEST_F(BattleStatesTest, TheLastFixedBattleShowsAgainThePartyThatWonTheChallenge) {
    GameState::NewGamePartyA = {0, 3, 5, kNoCharacter, kNoCharacter, kNoCharacter};
    GameState::NewGamePartyB = {5, 3, 0, kNoCharacter, kNoCharacter, kNoCharacter};
    GameState::SceneValueA = 3;
    GameState::SceneValueC = 26;
    GameState::NewGameFlag = true;
    auto lastAction = std::make_shared<SceneRequest>();
    lastAction->_kind = SceneKind::Plan;
    GameState::NewGameSetup = lastAction;
    GameState::EventBattleCode = 217;
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    RunFrames(1);
    const ProgressRecord& progress = GameMain::Progress();
    EXPECT_EQ(progress._memberCount, 3);
    EXPECT_EQ(progress._formation, 26);
    // The kept mode gives way to the line-up that the battle sets up: all three stand in the formation, so the hero
    // leads.
    EXPECT_EQ(progress._mode, 0);
    EXPECT_EQ(progress._members[2], 5);
    EXPECT_EQ(progress._formationSlots[0], 5);
    ASSERT_EQ(GameState::SceneParticipants.size(), 1U);
    EXPECT_EQ(GameState::SceneParticipants.front(), lastAction);
    EXPECT_TRUE(GameState::PresetActive);
    Battle().Dispose();
    GameMain::SetState(MainState::Field);
    GameRegistry::Get().preset = std::make_shared<GamePreset>();
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, TheChallengesEndRecordsThePartyThatTheLastFixedBattleShowsAgain) {
    // A party whose members and places differ in order: the hero joined first and stands last.
    ProgressRecord& progress = GameMain::Progress();
    progress._memberCount = 3;
    progress._members = {0, 3, 5, kNoCharacter, kNoCharacter, kNoCharacter};
    progress._formationSlots = {5, 3, 0, kNoCharacter, kNoCharacter, kNoCharacter};
    progress._formation = ProgressRecord::GetFormationForCount(3);
    progress._mode = 0;
    progress.SetGlobalFlags();
    const auto members = progress._members;
    const auto places = progress._formationSlots;
    const int formation = progress._formation;
    GameState::EventBattleCode = 255;
    GameMain::SetState(MainState::Field);
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    RunFrames(1);
    // The challenger is brought low, then falls: the challenge is over and the party that won it is kept.
    BattleUnit& challenger = Battle().EnemyParty.GetMember(0);
    challenger.SetHp(1);
    Battle().FlowManager->CheckChallengeFinish();
    challenger.SetHp(0);
    Battle().FlowManager->UpdateChallengeScore();
    ASSERT_EQ(GameState::BattleOutcome, BattleResult::EndedByRule);
    const std::shared_ptr<SceneRequest> lastAction = GameState::NewGameSetup;
    ASSERT_NE(lastAction, nullptr);
    EXPECT_EQ(GameState::SceneValueB, 3) << "all three stood on the field";
    Battle().Dispose();
    GameRegistry::Get().preset = std::make_shared<GamePreset>();

    progress._memberCount = 1;
    progress._members = {1, kNoCharacter, kNoCharacter, kNoCharacter, kNoCharacter, kNoCharacter};
    progress._formationSlots = progress._members;
    GameState::EventBattleCode = 217;
    GameMain::SetState(MainState::Field);
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    RunFrames(1);
    EXPECT_EQ(progress._memberCount, 3);
    EXPECT_EQ(progress._members, members);
    EXPECT_EQ(progress._formationSlots, places);
    EXPECT_EQ(progress._formation, formation);
    ASSERT_FALSE(GameState::SceneParticipants.empty());
    EXPECT_EQ(GameState::SceneParticipants.front(), lastAction);
    // All three stand again where they stood.
    for (int place = 0; place < 3; ++place) {
        const CharacterSprite* figure = Battle().MessageStage()->Stage().Sprite(place);
        ASSERT_NE(figure, nullptr) << place;
        EXPECT_FALSE(figure->IsGone()) << place;
    }
    Battle().Dispose();
    GameMain::SetState(MainState::Field);
    GameRegistry::Get().preset = std::make_shared<GamePreset>();
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, TheNextFightersBannerEndsShortOfTheTopRightCorner) {
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        SCOPED_TRACE(language);
        GameMain::SetLanguage(language);
        GameState::EventValues = {0, 0, 0, 0, 0, 0, -1};
        SetUpNumberedBattle(225);
        auto& windows = Battle().MessageStage()->_messageQueue;
        windows.clear();
        Battle().AllyParty.GetMember(0).KnockOut();
        Battle().FlowManager->ApplyDuelRules();
        ASSERT_EQ(windows.size(), 1U);
        // The banner is placed by a measure a little wider than the window it shows.
        const WindowRect& banner = windows.back().GetRect();
        EXPECT_EQ(banner.x + banner.width, 828);
        EXPECT_EQ(banner.y, 5);
        LeaveNumberedBattle();
    }
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, TheChallengesFinishSpeaksInTwoWindowsOfFillAndTextWithoutAFrame) {
    GameState::EventBattleCode = 255;
    GameMain::SetState(MainState::Field);
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    RunFrames(1);
    // An ordinary word of the rules stands in its frame; the two of the finish that follow it stand bare.
    QueueBattleMessage({{"Steady now."}});
    Battle().EnemyParty.GetMember(0).SetHp(1500);
    Battle().FlowManager->CheckChallengeFinish();
    const auto& windows = Battle().MessageStage()->_messageQueue;
    ASSERT_EQ(windows.size(), 3U);
    EXPECT_TRUE(windows[0].IsFrameShown());
    constexpr std::array kFinishLines = {10, 11};
    for (std::size_t i = 0; i < kFinishLines.size(); ++i) {
        SCOPED_TRACE(i);
        const MessageBoxWindow& window = windows[i + 1];
        EXPECT_EQ(window.GetText(), MessageTable::GetText(MessageCategory::BattleLine, kFinishLines[i]));
        EXPECT_EQ(window.GetRect().x, 160);
        EXPECT_EQ(window.GetRect().y, 67);
        EXPECT_FALSE(window.IsFrameShown());
    }
    LeaveNumberedBattle();
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, AMemberOutsideTheFormationWaitsInTheReserveAndTheHeroThereLeadsTheOthers) {
    struct Case {
        const char* party;
        bool heroInReserve;
        bool oneShort;
        int startMode;
        int mode;
        int reserveCharacter;
    };
    // The mode follows the line-up whatever it was before: only the hero outside the formation leads from there.
    for (const Case row : {Case{"whole", false, false, 1, 0, -1}, Case{"hero out", true, true, 0, 1, 0},
                           Case{"companion out", false, true, 1, 0, 2}}) {
        SCOPED_TRACE(row.party);
        if (row.heroInReserve) {
            ArrangeHeroInReserve({0, 1, 2});
        } else {
            ArrangeParty({0, 1, 2});
        }
        ProgressRecord& progress = GameMain::Progress();
        if (row.oneShort && !row.heroInReserve) {
            progress._formation = ProgressRecord::GetFormationForCount(2);
        }
        progress._mode = row.startMode;
        Battle().SetupForMenu();
        EXPECT_EQ(progress._mode, row.mode);
        EXPECT_EQ(GameState::ProgressModeOne, row.mode == 1);
        const BattleUnit& reserve = Battle().AllyParty.GetMember(slots::kReserve);
        if (row.reserveCharacter < 0) {
            EXPECT_TRUE(reserve._isVacant);
            EXPECT_EQ(Battle().AllyParty.GetMember(2)._characterId, 2);
            EXPECT_FALSE(Battle().AllyParty.GetMember(2)._isVacant);
            continue;
        }
        // The member in reserve is set aside, off the field; the place that it left in the line is empty.
        EXPECT_EQ(reserve._characterId, row.reserveCharacter);
        EXPECT_TRUE(reserve._isVacant);
        EXPECT_EQ(reserve.GetHp(), 0);
        EXPECT_EQ(reserve._isHidden, row.heroInReserve);
        EXPECT_TRUE(Battle().AllyParty.GetMember(2)._isVacant);
        GameRegistry::Get().preset = std::make_shared<GamePreset>();
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, AWithdrawalStartsEveryMembersVictoryCountAgainTheOneInReserveToo) {
    for (const bool heroInReserve : {false, true}) {
        SCOPED_TRACE(heroInReserve ? "the hero in reserve" : "a companion in reserve");
        if (heroInReserve) {
            ArrangeHeroInReserve({0, 1, 2});
        } else {
            ArrangeParty({0, 1, 2});
            GameMain::Progress()._formation = ProgressRecord::GetFormationForCount(2);
        }
        for (const int character : {0, 1, 2}) {
            GameMain::Character(character).Misc36 = 9;
        }
        GameMain::EnterBattleFlow(battle_origins::kScripted);
        ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
        ASSERT_TRUE(Battle().AllyParty.GetMember(slots::kReserve)._isVacant);
        GameState::BattleOutcome = BattleResult::Left;
        Battle().GoToBattleEnd();
        RunFrames(1);
        for (const int character : {0, 1, 2}) {
            EXPECT_EQ(GameMain::Character(character).Misc36, 0) << character;
        }
        LeaveNumberedBattle();
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, MembersWhoFallLeaveThePartyOneAfterAnotherAndTheirVariablesSaySo) {
    ArrangeParty({0, 1, 2, 3});
    GameMain::EnterBattleFlow(battle_origins::kScripted);
    ASSERT_TRUE(RunUntil(WaitsForCommands, 600));
    for (const int fallen : {1, 3}) {
        Battle().AllyParty.GetMember(fallen).SetLife(0);
    }
    GameState::BattleOutcome = BattleResult::Left;
    Battle().GoToBattleEnd();
    RunFrames(1);
    const ProgressRecord& progress = GameMain::Progress();
    // The second to fall stood in slot 3, which the first one's leaving made slot 2.
    EXPECT_EQ(progress._memberCount, 2);
    EXPECT_EQ(progress._members[0], 0);
    EXPECT_EQ(progress._members[1], 2);
    EXPECT_EQ(progress._formationSlots[1], 2);
    constexpr int kFirstMemberVariable = 48;
    EXPECT_EQ(progress._progressValues[kFirstMemberVariable + 1], 15);
    EXPECT_EQ(progress._progressValues[kFirstMemberVariable + 3], 15);
    EXPECT_NE(progress._progressValues[kFirstMemberVariable + 2], 15);
    LeaveNumberedBattle();
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, TheMenusUnitsFollowThePartyAsItStandsNowAndABadMemberNumberIsRefused) {
    // The menus set the same controller's units up again each time they open.
    ArrangeParty({0, 1, 2});
    Battle().SetupForMenu();
    ASSERT_FALSE(Battle().AllyParty.GetMember(2)._isVacant);
    const BattleUnit* before = &Battle().AllyParty.GetMember(0);
    ArrangeParty({0, 1});
    Battle().SetupForMenu();
    // The third member has left: that place is empty, and nobody keeps a unit of an earlier set-up.
    EXPECT_TRUE(Battle().AllyParty.GetMember(2)._isVacant);
    EXPECT_NE(&Battle().AllyParty.GetMember(0), before);
    EXPECT_EQ(&Battle().AllParty.GetMember(1), &Battle().AllyParty.GetMember(1));
    EXPECT_EQ(Battle().AllyParty.GetMember(1)._characterId, 1);

    GameMain::Progress()._formationSlots[1] = kCharacterCount;
    EXPECT_ANY_THROW(Battle().SetupForMenu());
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, AFormationWithoutAnActionOfItsOwnSetsNobodyAsideAndTheMarksClearForTheMenus) {
    ArrangeParty({0, 1});
    ASSERT_LE(MasterData::FormationTable[GameMain::Progress()._formation]._actionEntry, 0);
    Battle().SetupForMenu();
    // An id past the party actions stands for the formation's own, which this one lacks: nothing is looked at.
    GameState::ReadyUnits = {0, 1};
    Battle().MarkTargetsOfEntry(kPartyActionCount);
    EXPECT_EQ(GameState::ReadyUnits, (std::vector<int>{0, 1}));
    for (const auto& ally : Battle().AllyUnits) {
        EXPECT_FALSE(ally->_isAutomatic);
    }
    Battle().AllyUnits[1]->_isAutomatic = true;
    Battle().ClearAllyMarks();
    EXPECT_FALSE(Battle().AllyUnits[1]->_isAutomatic);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(BattleStatesTest, TheBattlesAroundTheFixedPartiesKeepTheirOwn) {
    for (const int battle : {199, 218}) {
        ProgressRecord& progress = GameMain::Progress();
        progress._memberCount = 2;
        progress._members = {0, 1, kNoCharacter, kNoCharacter, kNoCharacter, kNoCharacter};
        progress._formationSlots = progress._members;
        GameState::EventBattleCode = battle;
        GameState::EnemyEntries = {{0, 0, 0}};
        GameMain::SetState(MainState::Field);
        GameMain::EnterBattleFlow(battle_origins::kScripted);
        RunFrames(1);
        EXPECT_EQ(progress._memberCount, 2) << battle;
        EXPECT_FALSE(GameState::PresetActive) << battle;
        EXPECT_TRUE(GameState::SceneParticipants.empty()) << battle;
        Battle().Dispose();
        GameMain::SetState(MainState::Field);
        GameRegistry::Get().preset = std::make_shared<GamePreset>();
    }
}

}  // namespace
}  // namespace ember::test
