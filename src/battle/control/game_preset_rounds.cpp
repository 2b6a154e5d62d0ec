// GamePreset: the loop of command rounds.

#include "battle/control/game_preset.h"

#include <algorithm>
#include <limits>

#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "input/input_manager.h"
#include "menu/command/battle_command_menu.h"
#include "menu/command/gauge_number_display.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/status_pages_controller.h"
#include "render/screen_manager.h"
#include "script/scene/scene_script_player.h"
#include "text/panels/text_overlay.h"

namespace ember {
namespace {

/// The first round waits for a key, or starts on its own on the second frame after the run-in: the counter starts
/// two short of the mark.
constexpr int kFirstRoundMark = std::numeric_limits<int>::max();
constexpr int kFirstRoundOnItsOwn = kFirstRoundMark - 2;

/// The battles that weigh the party before they begin wait for the player to read what was found.
bool WeighsTheParty() {
    return GameState::EventBattleCode >= 143 && GameState::EventBattleCode <= 145;
}

bool IsLost(BattleResult outcome) {
    return outcome == BattleResult::KeyMemberFell || outcome == BattleResult::Defeat ||
           outcome == BattleResult::RoundLimit;
}

}  // namespace

bool GamePreset::IsKeyInput() {
    return !InputLocked && InputManager::GetInputCode(false, InputManager::kGameSlot, InputManager::kRepeatCursor) > 0;
}

bool GamePreset::IsKeyInputB() {
    return !InputLocked &&
           InputManager::GetInputCode(false, InputManager::kGameSlot, InputManager::kRepeatStartToo) > 0;
}

bool GamePreset::IsKeyInputC() {
    return !InputLocked &&
           InputManager::GetInputCode(false, InputManager::kGameSlot, InputManager::kRepeatConfirmToo) > 0;
}

bool GamePreset::IsAnyInputDown() {
    return !InputLocked && (InputManager::IsTouching() || IsKeyInput());
}

bool GamePreset::IsAnyInputBegan() {
    return !InputLocked && (InputManager::IsAnyTouchBegan() || IsKeyInput());
}

void GamePreset::WaitScenePlayerReady() {
    // The stage's start: the guest's run-in and off, then the party's.
    if (!_stage->UpdateGuestEntrance() || !_stage->UpdateEntrance() || !_stage->AreModelTweensDone() ||
        !_stage->UpdateStartCues(_stage->_startCueMode)) {
        return;
    }
    _stage->ShowOpeningMessage();
    const bool waitForKey = GameState::ScenarioFlagB || GameState::ScenarioFlagC || WeighsTheParty();
    _waitCounter = waitForKey ? 0 : kFirstRoundOnItsOwn;
    for (int position = 0; position < slots::kPerSide; ++position) {
        GameState::PositionMarks[position] = AllParty.GetMember(position).CanAct();
        GameState::PositionEnabled[position] = AllParty.GetMember(slots::kFirstEnemy + position).CanAct();
    }
    // The weather over the stage shows between rounds, but not in a battle that plays by itself, nor in battles 123
    // and 124, whose rounds stand still.
    if (!GameState::PresetActive && !GameState::EventCode123 && !GameState::EventCode124) {
        _stage->Stage().SetBackgroundEffectOn(true);
    }
    State = &GamePreset::CommandPhase;
}

void GamePreset::CommandPhase() {
    if (GameState::BattleOutcome != BattleResult::Undecided) {
        State = &GamePreset::BattleEnd;
        if (IsLost(GameState::BattleOutcome)) {
            ShowEndMessage();
            State = &GamePreset::AfterRound;
            _stage->SetParticipants(GameState::SceneParticipants, true);
        }
        return;
    }
    if (!ScreenManager::IsFadeDone() || _stage->IsActive()) {
        return;
    }
    if (_roundNumber == -1) {
        const bool introduced = ShowBattleIntro();
        ++_roundNumber;
        if (introduced) {
            ClearMemberCommands();
            _stage->HideOpeningMessage();
            return;
        }
    }
    if (GameState::PresetActive) {
        GoToAutoCommand();
        return;
    }
    if (_roundNumber <= 0) {
        ++_waitCounter;
        if (_waitCounter < kFirstRoundMark && !IsKeyInput()) {
            return;
        }
        // Whatever shook the opening stops with the first commands.
        _shake.Start(1, 0, 0, 0, 0);
        _stage->HideOpeningMessage();
    }
    // Between rounds the command list opens again at once, as the menus are open between rounds: waiting for a key
    // there left the screen still, with nothing to say that the battle waited for the player.
    ClearMemberCommands();
    ClearBattleQueues();
    ++_roundNumber;
    State = &GamePreset::PrepareCommandInput;
    _commandInputReady = false;
}

void GamePreset::PrepareCommandInput() {
    if (!_commandInputReady) {
        _commandInputReady = true;
        if (GameState::TemporaryParty) {
            // The leader in reserve directs the others; a party item that it handed out last round is no command of
            // its.
            AllyParty.GetMember(slots::kReserve)._isVacant = true;
        }
        const bool anyToCommand = std::ranges::any_of(AllyUnits, [](const auto& unit) {
            return !unit->_isVacant && !unit->_isHidden && !unit->_isRemoved && unit->IsSelectableInMenu();
        });
        if (!anyToCommand) {
            GoToAutoCommand();
            return;
        }
        GameState::MenuFlagA = std::ranges::none_of(AllyUnits, [](const auto& unit) {
            if (unit->_isVacant || unit->_isRemoved) {
                return false;
            }
            return unit->_diesAtZeroHp ? unit->IsHpEmpty() : unit->IsLifeEmpty();
        });
        _roundDecisions.clear();
        _roundTactics.clear();
        _gauges->RefreshAll(*_stage);
        if (BattleCommandMenu::IsActive()) {
            _commandMenu->BeginRound();
        } else if (MenuPagesController::IsActive()) {
            _menuPages->BeginIfActive();
        } else {
            _statusPages->Begin();
        }
        return;
    }
    if (BattleCommandMenu::IsActive()) {
        _commandMenu->Update();
    } else if (MenuPagesController::IsActive()) {
        _menuPages->Update();
    } else {
        _statusPages->Update();
    }
}

void GamePreset::OnMenuFinished() {
    State = &GamePreset::ExecuteRound;
}

void GamePreset::ClearMemberCommands() {
    GameState::RoundScratch = 0;
    for (const auto& unit : AllyUnits) {
        if (!unit->_isVacant && unit->_characterId >= 0 && unit->_characterId < kCharacterCount) {
            CharacterRecord& member = GameMain::Character(unit->_characterId);
            member.Misc41 = -1;
            member.Misc42 = -1;
        }
    }
}

void GamePreset::ClearBattleQueues() {
    GameState::RoundScratch = 0;
    GameState::ResultListA.clear();
    GameState::SceneParticipants.clear();
    GameState::RoundWorkSet.Clear();
}

void GamePreset::ExecuteRound() {
    GameMain::TextLayer(0).Clear();
    // The layers that move behind the stage between rounds stand still while the round is shown.
    if (!GameState::PresetActive) {
        _stage->Stage().SetBackgroundEffectOn(false);
    }
    // The challenge's command menu leaves the stage to the round.
    if (!GameState::HoldPartyView && GameState::TemporaryParty) {
        _commandMenu->ShowAll(false);
    }
    FlowManager->SetState(_roundNumber);
    FlowManager->RunRound();
    GameState::ResultListA.clear();
    if (GameState::BattleOutcome == BattleResult::Left) {
        State = &GamePreset::BattleEnd;
        return;
    }
    State = &GamePreset::AfterRound;
    if (GameState::PresetActive) {
        // A battle of a fixed party shows its one action and is over.
        GameState::BattleOutcome = BattleResult::EndedByRule;
    } else {
        EvaluateOutcome();
    }
    // The scenes that the outcome added are shown with the round's.
    _stage->SetParticipants(GameState::SceneParticipants, true);
}

void GamePreset::EvaluateOutcome() {
    const BattleResult outcome = GameState::BattleOutcome;
    if (outcome == BattleResult::EndedByRule || outcome == BattleResult::RoundLimit) {
        GameState::ScenarioFlagD = true;
        return;
    }
    if (outcome != BattleResult::Undecided) {
        return;
    }
    const bool keyMemberRule = GameState::ScenarioFlagA && !GameState::EventCode28 && !GameState::EventCode225To239 &&
                               !GameState::EventCode255;
    const int key = GameState::ScenarioValueA;
    if (keyMemberRule && key >= 0 && key < slots::kPerSide && AllyParty.GetMember(key).IsLifeEmpty()) {
        GameState::BattleOutcome = BattleResult::KeyMemberFell;
        auto request = std::make_shared<SceneRequest>();
        request->_kind = SceneKind::Kind24;
        GameState::SceneParticipants.push_back(request);
        return;
    }
    if (!AllyParty.AnyMatch()) {
        GameState::BattleOutcome = BattleResult::Defeat;
        auto request = std::make_shared<SceneRequest>();
        request->_kind = SceneKind::Defeat;
        GameState::SceneParticipants.push_back(request);
        ShowEndMessage();
        return;
    }
    GameState::BattleOutcome = EnemyParty.AnyMatch() ? BattleResult::Undecided : BattleResult::Victory;
}

void GamePreset::AfterRound() {
    if (_stage->IsActive()) {
        return;
    }
    if (GameState::BattleOutcome != BattleResult::Undecided) {
        State = &GamePreset::BattleEnd;
        return;
    }
    if (!GameState::PresetActive) {
        _gauges->RefreshAll(*_stage);
        _menuPages->RefreshStatusGauges();
        _statusPages->RefreshEnemyGauges();
        _commandMenu->ShowStatusOverlay();
    }
    State = &GamePreset::CommandPhase;
    if (!GameState::PresetActive) {
        _stage->Stage().SetBackgroundEffectOn(true);
    }
}

}  // namespace ember
