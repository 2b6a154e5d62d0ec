// GamePreset: the outcome, and the way back to the field.

#include "battle/control/game_preset.h"

#include "battle/control/battle_audio.h"

#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "field/tilemap/tile_map.h"
#include "input/input_manager.h"
#include "menu/command/battle_command_menu.h"
#include "menu/command/gauge_number_display.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/status_pages_controller.h"
#include "render/screen_manager.h"
#include "script/scene/scene_script_player.h"
#include "text/panels/text_overlay.h"
#include "text/sources/message_table.h"
#include "text/windows/window_pool.h"

namespace ember {
namespace {

/// Battle music indices.
constexpr int kVictoryMusic = 0;
constexpr int kDefeatMusic = 1;
constexpr int kClosingFadeLength = 20;
/// The stage's closing poses never hold the battle for longer than this.
constexpr int kMostResultFrames = 600;
/// A defeat shows its words for a moment before a key may close them.
constexpr int kLeastDefeatFrames = 30;
constexpr int kMessageWindow = 0;
constexpr int kDefeatMessage = 299;
/// What follows the hero's name in the Japanese words of a defeat.
constexpr int kDefeatSuffix = 7;
constexpr int kBackAttackMessage = 295;
constexpr int kSurpriseMessage = 296;
constexpr int kDefeatMessageY = 60;
constexpr int kDefeatMessageWidth = 560;
/// The opening words of a battle stand a little lower than those of its end.
constexpr int kIntroY = 67;
/// Frames for which an opening line stands before its pause.
constexpr int kLeastIntroFrames = 90;

}  // namespace

void GamePreset::UpdateResults() {
    if (_stepFrames == 0) {
        GameMain::TextLayer(0).Clear();
        GaugeNumberDisplay::SetVisible(false);
        HandleOutcome();
    }
    ++_stepFrames;
    // The closing poses and the results wait for the player, but never hold the battle once the player has gone
    // quiet for long.
    _quietFrames = InputManager::GetNewlyPressedButtons() > 0 ? 0 : _quietFrames + 1;
    if (!_stage->UpdateBattleResults() && _quietFrames < kMostResultFrames) {
        return;
    }
    const bool lost =
        GameState::BattleOutcome == BattleResult::Defeat || GameState::BattleOutcome == BattleResult::KeyMemberFell;
    if (lost) {
        ShowDefeatMessage();
        if (!IsAnyInputDown() || _stepFrames < kLeastDefeatFrames) {
            return;
        }
    }
    WindowPool::HideWindow(kMessageWindow);
    ScreenManager::FadeOutToBlack(kClosingFadeLength);
    _step = Step::FadeOut;
}

void GamePreset::HandleOutcome() {
    switch (GameState::BattleOutcome) {
        case BattleResult::Victory:
            OnVictory();
            BattleAudio::StopMusic();
            BattleAudio::PlayMusic(kVictoryMusic);
            break;
        case BattleResult::Defeat:
        case BattleResult::KeyMemberFell:
            OnDefeat();
            BattleAudio::StopMusic();
            BattleAudio::PlayMusic(kDefeatMusic);
            break;
        case BattleResult::Left:
            OnWithdraw();
            break;
        default:
            break;
    }
}

bool GamePreset::UpdateOpeningMessage() {
    if (!GameState::ScenarioFlagB && !GameState::ScenarioFlagC) {
        return true;
    }
    if (!_openingShown) {
        _openingShown = true;
        const int message = GameState::ScenarioFlagB ? kBackAttackMessage : kSurpriseMessage;
        WindowPool::ShowListItemPx(kMessageWindow, -1, kDefeatMessageY, kDefeatMessageWidth, 2,
                                   MessageTable::GetText(MessageCategory::System, message));
        return false;
    }
    if (InputManager::GetNewlyPressedButtons() == 0 && !InputManager::IsAnyTouchReleased()) {
        return false;
    }
    WindowPool::HideWindow(kMessageWindow);
    return true;
}

void GamePreset::ShowDefeatMessage() {
    if (_defeatShown) {
        return;
    }
    _defeatShown = true;
    // In Japanese the words name the hero.
    const std::string text =
        GameMain::Language() == LanguageSetting::kJapanese
            ? GameMain::Progress()._heroName + MessageTable::GetText(MessageCategory::BattleLine, kDefeatSuffix)
            : MessageTable::GetText(MessageCategory::System, kDefeatMessage);
    WindowPool::ShowListItemPx(kMessageWindow, -1, kDefeatMessageY, kDefeatMessageWidth, 2, text);
}

void GamePreset::Cleanup() {
    // A back attack changes the formation for its own battle only.
    if (_formationBeforeBackAttack >= 0 &&
        GameMain::Progress()._formation == GameMain::Progress().GetDefaultFormation()) {
        GameMain::Progress()._formation = _formationBeforeBackAttack;
    }
    RestoreSavedParty();
    AdjustOutcomeForCleanup();
    GameState::DuoPair.Reset();
    GameState::KindPair.Reset();
    Dispose();
    _step = Step::Finished;
    GameMain::EndBattleFlow();
}

void GamePreset::Dispose() {
    if (_step != Step::Setup) {
        GameMain::TextLayer(0).Clear();
        WindowPool::HideWindow(kMessageWindow);
        GameState::EnemyEntries.clear();
    }
    ReleaseStage();
}

void GamePreset::ReleaseStage() {
    if (_commandMenu) {
        _commandMenu->Teardown();
        _commandMenu.reset();
    }
    if (_menuPages) {
        _menuPages->CloseIfActive();
        _menuPages.reset();
    }
    if (_statusPages) {
        _statusPages->Close();
        _statusPages.reset();
    }
    if (_gauges) {
        _gauges->ReleaseAll();
        _gauges.reset();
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
    return InputManager::IsTouching() || InputManager::GetInputCode() > 0;
}

bool GamePreset::ShowBattleIntro() {
    struct Intro {
        int firstBattle;
        int lastBattle;
        std::vector<IntroLine> lines;
    };
    // The lines are messages of the battle's own words.
    static const std::array<Intro, 5> kIntros{{{31, 31, {{1, 40}}},
                                               {113, 115, {{2, 20}, {3, 0}}},
                                               {141, 141, {{4, 0}}},
                                               {142, 142, {{5, 0}}},
                                               {236, 236, {{6, 40}}}}};
    _introLines.clear();
    if (GameState::BattleOrigin != battle_origins::kScripted || _roundNumber != 0) {
        return false;
    }
    const int battle = GameState::EventBattleCode;
    for (const Intro& intro : kIntros) {
        if (battle >= intro.firstBattle && battle <= intro.lastBattle) {
            _introLines = intro.lines;
        }
    }
    if (_introLines.empty()) {
        return false;
    }
    ShowIntroLine();
    return true;
}

void GamePreset::ShowIntroLine() {
    _introFrames = 0;
    WindowPool::ShowListItemPx(kMessageWindow, -1, kIntroY, kDefeatMessageWidth, 2,
                               MessageTable::GetText(MessageCategory::BattleLine, _introLines.front().message));
}

void GamePreset::UpdateIntro() {
    ++_introFrames;
    // A line stands long enough to be read, and its pause after that; a key or a touch moves on at once.
    const bool answered = InputManager::GetNewlyPressedButtons() > 0 || InputManager::IsAnyTouchReleased();
    if (!answered && _introFrames < kLeastIntroFrames + _introLines.front().pauseFrames) {
        return;
    }
    _introLines.erase(_introLines.begin());
    if (!_introLines.empty()) {
        ShowIntroLine();
        return;
    }
    WindowPool::HideWindow(kMessageWindow);
    BeginCommands();
}

}  // namespace ember
