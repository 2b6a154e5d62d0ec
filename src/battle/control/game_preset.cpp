#include "battle/control/game_preset.h"

#include "data/battle/game_state.h"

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

void GamePreset::InsertPriorityAction(BattleUnit& actor, BattleUnit& target, int actionId,
                                      std::shared_ptr<BattleSkill> skill) {
    FlowManager->InsertPriorityAction(actor, target, actionId, std::move(skill));
}

void GamePreset::CancelQueuedActions(int slotId) {
    FlowManager->CancelInterruptibleActions(slotId);
}

int GamePreset::GetSelectedSlot() const {
    // WIRE(BattleCommandMenu): with GameState::TemporaryParty, the selected slot of MainMenu.
    // WIRE(MenuPagesController): else, with GameMain::Progress().IsModeOne(), that of MenuPages.
    // WIRE(StatusPagesController): else that of StatusPages.
    return slots::kNone;
}

}  // namespace ember
