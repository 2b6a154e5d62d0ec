#include "battle/control/game_preset.h"

#include "data/battle/game_state.h"
#include "field/tilemap/tile_map.h"
#include "menu/command/battle_command_menu.h"
#include "menu/command/gauge_number_display.h"
#include "menu/command/menu_pages_controller.h"
#include "menu/command/status_pages_controller.h"
#include "render/screen_manager.h"
#include "script/scene/scene_script_player.h"

namespace ember {

GamePreset::GamePreset() : FlowManager(std::make_unique<BattleFlowManager>()) {
    for (int slot = 0; slot < slots::kCount; ++slot) {
        AllUnits[slot] = std::make_shared<BattleUnit>();
        AllUnits[slot]->SetSlotId(slot);
        (slots::IsEnemy(slot) ? EnemyUnits : AllyUnits)[slot % slots::kPerSide] = AllUnits[slot];
    }
    AllParty.SetMembers(AllUnits);
    AllyParty.SetMembers(AllyUnits);
    EnemyParty.SetMembers(EnemyUnits);
    FlowManager->SetParties(AllParty, AllyParty, EnemyParty);
    FlowManager->SetSources(GameState::ResultListA, GameState::ResultListB);
}

GamePreset::~GamePreset() {
    ReleaseStage();
}

void GamePreset::Update() {
    if (_step == Step::Setup) {
        Setup();
    }
    const bool listShown = DrawStage();
    switch (_step) {
        case Step::Entrance:
            if (_stage->UpdateGuestEntrance() && _stage->UpdateEntrance() && ScreenManager::IsFadeDone() &&
                UpdateOpeningMessage()) {
                if (ShowBattleIntro()) {
                    _step = Step::Intro;
                } else {
                    BeginCommands();
                }
            }
            break;
        case Step::Intro:
            UpdateIntro();
            break;
        case Step::Commands:
            UpdateCommands();
            break;
        case Step::ShowRound:
            UpdateRound(listShown);
            break;
        case Step::Results:
            UpdateResults();
            break;
        case Step::FadeOut:
            if (ScreenManager::IsFadeDone()) {
                Cleanup();
            }
            break;
        case Step::Setup:
        case Step::Finished:
            break;
    }
}

void GamePreset::InsertPriorityAction(BattleUnit& actor, BattleUnit& target, int actionId,
                                      std::shared_ptr<BattleSkill> skill) {
    FlowManager->InsertPriorityAction(actor, target, actionId, std::move(skill));
}

void GamePreset::CancelQueuedActions(int slotId) {
    FlowManager->CancelInterruptibleActions(slotId);
}

int GamePreset::GetSelectedSlot() const {
    if (_commandMenu && _step == Step::Commands && BattleCommandMenu::IsActive()) {
        return _commandMenu->GetSelectedSlot();
    }
    if (_menuPages && _step == Step::Commands && MenuPagesController::IsActive()) {
        // The hero in reserve commands the party through the first ally.
        return _menuPages->GetState() == MenuPagesState::Idle ? slots::kNone : 0;
    }
    if (_statusPages && _step == Step::Commands) {
        return _statusPages->GetSelectedSlot();
    }
    return slots::kNone;
}

}  // namespace ember
