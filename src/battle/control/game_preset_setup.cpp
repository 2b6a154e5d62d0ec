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

}  // namespace

void GamePreset::SetUpUnits() {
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
    GameState::BattleOutcome = BattleResult::Undecided;
    GameState::SceneParticipants.clear();
    GameState::ResultListA.clear();
    GameState::ResultListB.clear();
    // A group already composed, as by a script, is kept.
    if (GameState::EnemyEntries.empty()) {
        BuildEnemyGroup();
    }
    SetUpUnits();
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
    FlowManager->Begin();
    _roundNumber = 0;
    AudioManager::PlayBgmByNumber(kBattleMusic);
    ScreenManager::FadeInFromBlack(kOpeningFadeLength);
    _step = Step::Entrance;
}

}  // namespace ember
