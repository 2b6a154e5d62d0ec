// GamePreset: the party's commands and the rounds.

#include "battle/control/game_preset.h"

#include "core/game_main.h"
#include "data/battle/action_ids.h"
#include "data/battle/game_state.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "script/scene/scene_script_player.h"
#include "text/panels/text_overlay.h"

namespace ember {
namespace {

constexpr int kChoiceCount = 3;

}  // namespace

void GamePreset::BeginCommands() {
    GameState::ResultListA.clear();
    _commandMember = 0;
    _cursor = Choice::Fight;
    while (_commandMember < slots::kFieldPositions && !AllyParty.GetMember(_commandMember).IsSelectableInMenu()) {
        ++_commandMember;
    }
    _step = _commandMember < slots::kFieldPositions ? Step::Commands : Step::ShowRound;
    if (_step == Step::ShowRound) {
        ExecuteRound();
    }
}

void GamePreset::UpdateCommands() {
    const int pressed = InputManager::GetNewlyPressedButtons();
    int cursor = static_cast<int>(_cursor);
    if ((pressed & CommandCode::kUp) != 0) {
        cursor = (cursor + kChoiceCount - 1) % kChoiceCount;
    } else if ((pressed & CommandCode::kDown) != 0) {
        cursor = (cursor + 1) % kChoiceCount;
    }
    _cursor = static_cast<Choice>(cursor);
    if ((pressed & CommandCode::kConfirm) != 0) {
        Choose(_cursor);
    } else if ((pressed & CommandCode::kCancel) != 0 && !GameState::ResultListA.empty()) {
        _commandMember = GameState::ResultListA.back()._actorSlot;
        GameState::ResultListA.pop_back();
    }
    if (_step == Step::Commands) {
        DrawCommandMenu();
    }
}

void GamePreset::Choose(Choice choice) {
    const BattleUnit& member = AllyParty.GetMember(_commandMember);
    BattleCommand command{member.GetSlotId(), member.GetSlotId(), 0, 0, 0};
    switch (choice) {
        case Choice::Fight:
            command._targetSlot = EnemyParty.PickRandomTargetable();
            command._actionId = member.ChooseRandomAction();
            break;
        case Choice::Guard:
            command._actionId = action_ids::kGuard;
            break;
        case Choice::Run:
            command._actionId = action_ids::kLeave;
            break;
    }
    GameState::ResultListA.push_back(command);
    do {
        ++_commandMember;
    } while (_commandMember < slots::kFieldPositions && !AllyParty.GetMember(_commandMember).IsSelectableInMenu());
    _cursor = Choice::Fight;
    if (_commandMember >= slots::kFieldPositions) {
        ExecuteRound();
    }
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
