// GamePreset: the outcome, and the way back to the field.

#include "battle/control/game_preset.h"

#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "field/tilemap/tile_map.h"
#include "input/input_manager.h"
#include "menu/command/status_pages_controller.h"
#include "render/screen_manager.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"
#include "text/panels/text_overlay.h"

namespace ember {
namespace {

constexpr int kVictoryMusic = 4;
constexpr int kDefeatMusic = 11;
constexpr int kClosingFadeLength = 20;
/// The stage's closing poses never hold the battle for longer than this.
constexpr int kMostResultFrames = 600;

}  // namespace

void GamePreset::UpdateResults() {
    if (_stepFrames == 0) {
        GameMain::TextLayer(0).Clear();
        if (GameState::BattleOutcome == BattleResult::Victory) {
            AudioManager::PlayBgmByNumber(kVictoryMusic);
        } else if (GameState::BattleOutcome == BattleResult::Defeat) {
            AudioManager::PlayBgmByNumber(kDefeatMusic);
        }
    }
    ++_stepFrames;
    if (_stage->UpdateBattleResults() || _stepFrames >= kMostResultFrames) {
        ScreenManager::FadeOutToBlack(kClosingFadeLength);
        _step = Step::FadeOut;
    }
}

void GamePreset::Cleanup() {
    Dispose();
    _step = Step::Finished;
    GameMain::EndBattleFlow();
}

void GamePreset::Dispose() {
    if (_step != Step::Setup) {
        GameMain::TextLayer(0).Clear();
        GameState::EnemyEntries.clear();
    }
    ReleaseStage();
}

void GamePreset::ReleaseStage() {
    if (_statusPages) {
        _statusPages->Close();
        _statusPages.reset();
    }
    if (_stage) {
        _stage->Release();
        _stage.reset();
    }
    if (_background) {
        _background->Dispose();
        _background.reset();
    }
}

bool GamePreset::IsAnyInputDown() {
    return InputManager::GetPressedButtons() > 0;
}

}  // namespace ember
