// GamePreset: setting a battle up.

#include "battle/control/game_preset.h"

#include "battle/units/encounter_builder.h"

#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "field/tilemap/tile_map.h"
#include "menu/command/gauge_number_display.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/status_pages_controller.h"
#include "render/screen_manager.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

constexpr int kBattleMusic = 78;
constexpr int kOpeningFadeLength = 20;

/// The enemies of a numbered battle come from its record, those met on the field from the area.
void BuildEnemyGroup() {
    EncounterBuilder builder;
    builder.Init();
    const int code = GameState::EventBattleCode;
    if (code >= 1 && code <= kBattleDefinitionCount) {
        builder.SetupFromRecord(MasterData::BattleDefinitionTable[code - 1]);
        builder.BuildEvent();
    } else {
        builder.BuildRandom();
    }
}

constexpr int kFacingUp = 0;
constexpr int kFacingDown = 1;
constexpr int kFacingLeft = 2;
constexpr int kFacingRight = 3;

/// The party struck the enemies from behind: they are caught off guard in the first round.
void ApplySurpriseAttack() {
    GameState::ScenarioFlagC = true;
    GameState::RoundFlagC = true;
}

}  // namespace

void GamePreset::ApplyBackAttack() {
    ProgressRecord& progress = GameMain::Progress();
    const int formation = progress.GetDefaultFormation();
    if (formation < 0) {
        return;
    }
    GameState::ScenarioFlagB = true;
    _formationBeforeBackAttack = progress._formation;
    progress._formation = formation;
    for (int position = 0; position <= slots::kReserve; ++position) {
        BattleUnit& ally = AllyParty.GetMember(position);
        ally._resistance.Load(progress._formation, position);
        ally._participates = MasterData::FormationGrid[progress._formation][position].IsFrontLine();
        ally.RollOrderBase();
    }
}

void GamePreset::CheckContactDirection() {
    if (GameState::MapBattleFlag) {
        ApplyBackAttack();
        return;
    }
    const FieldContact& contact = GameState::Contact;
    const int ex = contact.EnemyX;
    const int ey = contact.EnemyY;
    const int px = contact.LeaderX;
    const int py = contact.LeaderY;
    const int pd = contact.LeaderFacing;
    const int ed = contact.EnemyFacing;
    if (px == ex) {
        if ((pd == kFacingDown && py > ey) || (pd == kFacingUp && py < ey)) {
            ApplyBackAttack();
        }
        if ((ed == kFacingDown && py < ey) || (ed == kFacingUp && py > ey)) {
            ApplySurpriseAttack();
        }
    }
    if (py == ey) {
        if ((pd == kFacingRight && px > ex) || (pd == kFacingLeft && px < ex)) {
            ApplyBackAttack();
        }
        if ((ed == kFacingRight && px < ex) || (ed == kFacingLeft && px > ex)) {
            ApplySurpriseAttack();
        }
    }
}

void GamePreset::DecideOpeningAdvantage() {
    if (GameState::BattleOrigin == battle_origins::kFieldContact) {
        CheckContactDirection();
    }
}

void GamePreset::SetUpAllies() {
    const ProgressRecord& progress = GameMain::Progress();
    for (int position = 0; position < progress._memberCount && position < slots::kFieldPositions; ++position) {
        const int character = progress._members[position];
        if (character < 0 || character >= kCharacterCount) {
            continue;
        }
        BattleUnit& ally = AllyParty.GetMember(position);
        ally._resistance.Load(progress._formation, position);
        ally.SetupFromMember(GameMain::Character(character));
        ally._participates = MasterData::FormationGrid[progress._formation][position].IsFrontLine();
        GameState::PositionMarks[position] = true;
    }
    ApplySpecialAllyRules();
}

void GamePreset::SetUpEnemies() {
    for (int position = 0; position < std::ssize(GameState::EnemyEntries) && position < slots::kFieldPositions;
         ++position) {
        BattleUnit& enemy = EnemyParty.GetMember(position);
        enemy.SetupFromEnemy(GameState::EnemyEntries[position].KindId);
        enemy._participates = true;
        GameState::PositionEnabled[position] = true;
    }
    EnemyParty.ApplyFormation();
}

void GamePreset::Setup() {
    ResetBattleValues();
    ApplyBattleId();
    GameState::SceneParticipants.clear();
    GameState::ResultListA.clear();
    GameState::ResultListB.clear();
    SetUpAllies();
    // A group already composed, as by a script, is kept.
    if (GameState::EnemyEntries.empty()) {
        BuildEnemyGroup();
    }
    SetUpEnemies();
    DecideOpeningAdvantage();
    _background = std::make_unique<TileMap>();
    if (!_background->Load(GameState::MapName)) {
        _background->Load(GameState::kDefaultMapName);
    }
    _stage = std::make_unique<SceneScriptPlayer>();
    _stage->Initialize();
    _gauges = std::make_unique<GaugeNumberDisplay>();
    _gauges->LoadResources();
    _statusPages = std::make_unique<StatusPagesController>();
    _statusPages->Open();
    _statusPages->SetScenePlayer(_stage.get());
    _statusPages->SetFinishCallback([this] { OnCommandsChosen(); });
    _menuPages = std::make_unique<MenuPagesController>();
    _menuPages->Open();
    _menuPages->SetScenePlayer(_stage.get());
    _menuPages->SetFinishCallback([this] { OnCommandsChosen(); });
    FlowManager->Begin();
    _roundNumber = 0;
    AudioManager::PlayBgmByNumber(kBattleMusic);
    ScreenManager::FadeInFromBlack(kOpeningFadeLength);
    _step = Step::Entrance;
}

}  // namespace ember
