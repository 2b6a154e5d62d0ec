// GamePreset: the outcome, and the way back to the field.

#include "battle/control/game_preset.h"

#include <algorithm>
#include <deque>
#include "battle/flow/battle_messages.h"

#include "battle/units/unit_slot_table.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/id_name_table.h"
#include "data/progress/progress_record.h"
#include "engine/platform/memory.h"
#include "field/tilemap/tile_map.h"
#include "input/input_manager.h"
#include "menu/command/battle_command_menu.h"
#include "menu/command/gauge_number_display.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/status_pages_controller.h"
#include "render/components/background_layers.h"
#include "render/screen_manager.h"
#include "script/scene/scene_script_player.h"
#include "text/panels/text_overlay.h"
#include "text/sources/message_table.h"
#include "text/windows/message_box_window.h"
#include "text/windows/window_pool.h"

namespace ember {
namespace {

constexpr int kClosingFadeLength = 20;
/// Frames for which the pair and the escort battles show their last motion before the closing fade.
constexpr int kClosingDelay = 96;
/// The stage's closing poses never hold the battle for longer than this.
constexpr int kMostResultFrames = 600;
/// A defeat shows its words for a moment before a key may close them.
constexpr int kLeastDefeatFrames = 30;
constexpr int kMessageWindow = 0;
constexpr int kSecondMessageWindow = 9;
/// The story values that a battle leaves for the event scripts: cleared at its end, and its outcome.
constexpr int kBattleStartValue = 113;
constexpr int kLastOutcomeValue = 114;
/// What the story value holds after a battle in which the last stand was taken.
constexpr int kLastStandOutcome = 15;
constexpr int kDefeatMessage = 299;
/// What follows the hero's name in the Japanese words of a defeat.
constexpr int kDefeatSuffix = 7;
/// What follows the hero's name, in either language, when the hero fought alone: the words of a party would speak of
/// companions who were not there.
constexpr int kLoneDefeatSuffix = 20;
/// Battle 26 opens with the hero and the old master among the first three places.
constexpr int kBattle26Places = 3;
constexpr int kHeroCharacter = 0;
constexpr int kMasterCharacter = 6;
constexpr int kBattle26Action = 15;
/// The enemy skill whose name the opening shows.
constexpr int kBattle26Caption = 29;
/// The weapon kinds that the master knows: bit k for kind k.
constexpr unsigned kKnownWeaponKinds = 0x40116;
constexpr int kWeaponKindLimit = 19;

/// The first carried weapon of a kind that the master knows, or -1.
int FirstKnownWeaponKind(const BattleUnit& unit) {
    if (!unit._slotTable) {
        return -1;
    }
    for (int entry = 0; entry < UnitSlotTable::kSlotCount; ++entry) {
        const int kind = unit._slotTable->GetEntryKind(entry);
        if (kind >= 0 && kind < kWeaponKindLimit && ((kKnownWeaponKinds >> kind) & 1U) != 0) {
            return kind;
        }
    }
    return -1;
}

}  // namespace

void GamePreset::BattleEnd() {
    GameMain::TextLayer(0).Clear();
    GaugeNumberDisplay::SetEnabled(0);
    _quietFrames = 0;
    _waitCounter = 0;
    switch (GameState::BattleOutcome) {
        case BattleResult::Victory:
            OnVictory();
            break;
        case BattleResult::Defeat:
        case BattleResult::KeyMemberFell:
            OnDefeat();
            break;
        case BattleResult::Left:
            OnWithdraw();
            break;
        default:
            break;
    }
    if (IsInState(&GamePreset::BattleEnd)) {
        State = &GamePreset::AwaitEndShown;
    }
}

void GamePreset::AwaitEndShown() {
    ++_waitCounter;
    // The closing poses and the results wait for the player, but never hold the battle once the player has gone
    // quiet for long.
    _quietFrames = InputManager::GetNewlyPressedButtons() > 0 ? 0 : _quietFrames + 1;
    if (!GameState::ScenarioFlagD && !_stage->UpdateBattleResults() && _quietFrames < kMostResultFrames) {
        return;
    }
    const bool lost =
        GameState::BattleOutcome == BattleResult::Defeat || GameState::BattleOutcome == BattleResult::KeyMemberFell;
    if (lost && !_endMessageShown) {
        // A fallen key member ends the battle without the message; the stage, done with its scenes, shows it now.
        ShowEndMessage();
        _stage->SetParticipants({GameState::SceneParticipants.back()}, true);
    }
    if (lost) {
        const bool closesByItself = GameState::EventCode28 || GameState::EventCode21 || GameState::EventCode255;
        if (!closesByItself && !IsDefeatAnswered()) {
            return;
        }
    }
    if (_forcedEnd || (!GameState::EventCode21 && !GameState::EventCode28)) {
        SelectNextState();
        return;
    }
    const bool won = GameState::BattleOutcome == BattleResult::Victory;
    if (!won && !lost) {
        SelectNextState();
        return;
    }
    _waitCounter = 0;
    // The pair battle's picture drifts away as it ended; the escort battle's reel runs out before the closing.
    if (GameState::EventCode28) {
        StartOverlayEnd();
        return;
    }
    if (_effectBackground) {
        if (won) {
            _effectBackground->SetVictoryMode();
        } else {
            _effectBackground->SetDefeatMode();
        }
    }
    State = &GamePreset::CloseAfterDelay;
}

bool GamePreset::IsDefeatAnswered() const {
    // The words of the defeat come last on the stage and take the player's answer themselves, so that they and the
    // battle close on the same key. Where no words stand, a key closes the battle after the same pause.
    const std::deque<MessageBoxWindow>* words = _stage ? &_stage->_messageQueue : nullptr;
    if (words != nullptr && !words->empty() && !words->front().IsIdle()) {
        return false;
    }
    if (words != nullptr && words->empty()) {
        return true;
    }
    return IsAnyInputDown() && _waitCounter >= kLeastDefeatFrames;
}

void GamePreset::StartOverlayEnd() {
    if (!GameState::EventCode28 || !_effectBackground) {
        return;
    }
    // The reel turns on to its end picture; nothing else on the stage has to finish first.
    _effectBackground->RequestStop();
    GoToScriptStateB();
}

void GamePreset::WaitOverlayEnd() {
    if (!_effectBackground || _effectBackground->IsStopped()) {
        _waitCounter = 0;
        State = &GamePreset::CloseAfterDelay;
    }
}

void GamePreset::CloseAfterDelay() {
    ++_waitCounter;
    if (_waitCounter == kClosingDelay) {
        SelectNextState();
    }
}

void GamePreset::DrainEffects() {
    if (_stage && _stage->ClosingSparkleCount() > 0) {
        return;
    }
    GameMain::Preset().GoToScriptStateD();
}

void GamePreset::SelectNextState() {
    const bool any = IsAnyInputDown();
    const bool playsByItself = GameState::PresetActive || GameState::EventCode28 || GameState::EventCode21;
    if (!any && playsByItself && GameState::BattleOutcome == BattleResult::Defeat) {
        State = &GamePreset::CloseBattle;
        return;
    }
    const bool lost =
        GameState::BattleOutcome == BattleResult::Defeat || GameState::BattleOutcome == BattleResult::KeyMemberFell;
    if (GameState::EventCode255 && lost) {
        ScreenManager::FadeOutToWhite(kClosingFadeLength);
    } else {
        ScreenManager::FadeOutToBlack(kClosingFadeLength);
    }
    State = &GamePreset::FadeOutWait;
}

void GamePreset::FadeOutWait() {
    if (ScreenManager::IsFadeDone()) {
        GoToScriptStateD();
    }
}

void GamePreset::CloseBattle() {
    Cleanup();
}

void GamePreset::ShowEndMessage() {
    if (_endMessageShown) {
        return;
    }
    _endMessageShown = true;
    // In Japanese the words name the hero; a hero alone is named in either language, without the companions.
    const ProgressRecord& progress = GameMain::Progress();
    const bool alone = progress._memberCount == 1 && progress._members[0] == kHeroCharacter;
    std::string text;
    if (alone) {
        text = progress._heroName + MessageTable::GetText(MessageCategory::BattleLine, kLoneDefeatSuffix);
    } else if (GameMain::Language() == LanguageSetting::kJapanese) {
        text = progress._heroName + MessageTable::GetText(MessageCategory::BattleLine, kDefeatSuffix);
    } else {
        text = MessageTable::GetText(MessageCategory::System, kDefeatMessage);
    }
    // The stage shows it when its scenes reach it; it stays until the player answers, and no scene follows it.
    QueueBattleMessage({{text, MessageBoxWindow::kUntilInput}}, {._keepOpen = true, ._leastWait = kLeastDefeatFrames});
    GameState::SceneParticipants.back()->_kind = SceneKind::FinalMessage;
}

void GamePreset::Cleanup() {
    State = &GamePreset::Begin;
    RestoreSavedParty();
    RestorePartyBeforePreset();
    AdjustOutcomeForCleanup();
    GameState::DuoPair.Reset();
    GameState::KindPair.Reset();
    ReleaseBattleObjects();
    engine::ReturnFreeMemory();
    _finished = true;
    GameMain::EndBattleFlow();
    // The quit question comes back as it was, also after the challenge: without it the window could not be closed.
    GameMain::Flags().quitAllowed = _savedQuitAllowed;
}

void GamePreset::ReleaseBattleObjects() {
    GameState::ScenarioFlagD = false;
    _forcedEnd = false;
    ProgressRecord& progress = GameMain::Progress();
    progress._progressValues[kBattleStartValue] = 0;
    if (GameState::EventCode255 && GameState::BattleOutcome == BattleResult::KeyMemberFell) {
        GameState::BattleOutcome = BattleResult::Defeat;
    }
    progress._progressValues[kLastOutcomeValue] = static_cast<int>(GameState::BattleOutcome);
    // A battle in which the last stand was taken tells the story so, whatever its outcome.
    if (GameState::ScenarioFlagE) {
        progress._progressValues[kLastOutcomeValue] = kLastStandOutcome;
        GameState::ScenarioFlagE = false;
    }
    // A back attack, or the challenge, changed the formation for this battle only.
    progress._formation = _battlePartyMode;
    ReleaseStage();
    _roundNumber = -1;
    _waitCounter = 0;
    GameMain::TextLayer(0).Clear();
    WindowPool::HideWindow(kMessageWindow);
    WindowPool::HideWindow(kSecondMessageWindow);
    ClearBattleQueues();
    GameState::EnemyEntries.clear();
}

void GamePreset::Dispose() {
    if (!IsInState(&GamePreset::Begin)) {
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
        _gauges->Release();
        _gauges->ReleaseTextures();
        _gauges.reset();
    }
    if (_stage) {
        _stage->Release();
        _stage.reset();
    }
    if (_effectBackground) {
        _effectBackground->Release();
        _effectBackground.reset();
    }
    if (_background) {
        _background->Dispose();
        _background.reset();
    }
}

bool GamePreset::ShowBattleIntro() {
    struct IntroLine {
        int message;
        int pauseFrames;
    };
    struct Intro {
        int firstBattle;
        int lastBattle;
        std::vector<IntroLine> lines;
    };
    // The lines are messages of the battle's own words, each with the pause after it.
    static const std::array<Intro, 5> kIntros{{{31, 31, {{1, 40}}},
                                               {113, 115, {{2, 20}, {3, 0}}},
                                               {141, 141, {{4, 0}}},
                                               {142, 142, {{5, 0}}},
                                               {236, 236, {{6, 40}}}}};
    if (GameState::BattleOrigin != battle_origins::kScripted || _roundNumber != -1) {
        return false;
    }
    if (GameState::EventCode26) {
        return ShowBattle26Intro();
    }
    const int battle = GameState::EventBattleCode;
    const auto intro = std::ranges::find_if(
        kIntros, [battle](const Intro& entry) { return battle >= entry.firstBattle && battle <= entry.lastBattle; });
    if (intro == kIntros.end()) {
        return false;
    }
    std::vector<MessagePart> parts;
    for (const IntroLine& line : intro->lines) {
        // Each line of the words starts a line of the window, so that the box stays within the screen.
        const std::string text = BattleLineText(line.message);
        parts.push_back({parts.empty() ? text : "\n" + text, line.pauseFrames});
    }
    // The stage types the words in its message window and moves on when their last pause has run out.
    QueueBattleMessage(parts);
    _stage->SetParticipants(GameState::SceneParticipants, true);
    State = &GamePreset::AfterRound;
    return true;
}

bool GamePreset::ShowBattle26Intro() {
    // The hero steps aside with the weapon that the old master knows, and the master comes forward to meet it.
    int hero = -1;
    int master = -1;
    std::vector<int> weapons;
    for (int position = 0; position < kBattle26Places; ++position) {
        const BattleUnit& unit = *AllyUnits[static_cast<std::size_t>(position)];
        if (unit._isVacant) {
            continue;
        }
        if (unit._characterId == kHeroCharacter) {
            weapons.push_back(FirstKnownWeaponKind(unit));
            hero = position;
        }
        if (unit._characterId == kMasterCharacter) {
            master = position;
        }
    }
    // Without both of them there is nobody to meet: the battle opens as any other.
    if (hero < 0 || master < 0) {
        return false;
    }
    GameState::SceneParticipants.clear();
    auto scene = std::make_shared<SceneRequest>();
    scene->_kind = SceneKind::Kind8;
    scene->_scriptNumber = 0;
    scene->_code = kBattle26Action;
    scene->_skillName = IdNameTable2::Entry(kBattle26Caption).NameIn(GameMain::Language());
    scene->_slotValues = weapons;
    scene->_targetSlots = {hero, master};
    AllyUnits[static_cast<std::size_t>(hero)]->_isRemoved = true;
    GameState::SceneParticipants.push_back(scene);
    _stage->SetParticipants(GameState::SceneParticipants, true);
    State = &GamePreset::AfterRound;
    ++_roundNumber;
    return true;
}

void GamePreset::EndBattle() {
    GameState::BattleOutcome = BattleResult::EndedByRule;
}

void GamePreset::EndSkippedBattle(int outcome) {
    GameState::BattleOutcome = static_cast<BattleResult>(outcome);
}

}  // namespace ember
