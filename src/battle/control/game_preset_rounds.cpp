// GamePreset: the party's commands and the rounds.

#include "battle/control/game_preset.h"

#include <algorithm>

#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "menu/command/battle_command_menu.h"
#include "menu/command/gauge_number_display.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/status_pages_controller.h"
#include "script/scene/scene_script_player.h"
#include "text/panels/text_overlay.h"

namespace ember {

void GamePreset::BeginCommands() {
    GameState::ResultListA.clear();
    _commandsChosen = false;
    if (GameState::TemporaryParty) {
        // The leader in reserve directs the others; a party item that it handed out last round is no command of its.
        AllyParty.GetMember(slots::kReserve)._isVacant = true;
    }
    _step = Step::Commands;
    _gauges->RefreshAll(*_stage);
    const bool anyToCommand =
        std::ranges::any_of(AllyUnits, [](const auto& unit) { return unit->IsSelectableInMenu(); });
    if (!anyToCommand) {
        ExecuteRound();
        return;
    }
    _roundDecisions.clear();
    _roundTactics.clear();
    if (BattleCommandMenu::IsActive()) {
        _commandMenu->BeginRound();
        return;
    }
    if (MenuPagesController::IsActive()) {
        _menuPages->BeginIfActive();
        return;
    }
    _statusPages->Begin();
}

void GamePreset::UpdateCommands() {
    if (BattleCommandMenu::IsActive()) {
        _commandMenu->Update();
    } else if (MenuPagesController::IsActive()) {
        _menuPages->Update();
    } else {
        _statusPages->Update();
    }
    if (_commandsChosen) {
        ExecuteRound();
    }
}

void GamePreset::OnCommandsChosen() {
    _commandsChosen = true;
}

void GamePreset::ExecuteRound() {
    GameMain::TextLayer(0).Clear();
    GameState::SceneParticipants.clear();
    FlowManager->SetState(++_roundNumber);
    FlowManager->RunRound();
    GameState::ResultListA.clear();
    _stage->SetParticipants(GameState::SceneParticipants, true);
    _step = Step::ShowRound;
    _stepFrames = 0;
}

void GamePreset::UpdateRound(bool listShown) {
    // A round that left nothing to show is over at once.
    if (!listShown && !GameState::SceneParticipants.empty()) {
        return;
    }
    if (GameState::BattleOutcome == BattleResult::Undecided) {
        BeginCommands();
    } else {
        _step = Step::Results;
        _stepFrames = 0;
    }
}

}  // namespace ember
