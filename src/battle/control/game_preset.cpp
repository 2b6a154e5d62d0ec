#include "battle/control/game_preset.h"

namespace ember {

GamePreset::GamePreset() {
    for (int slot = 0; slot < slots::kCount; ++slot) {
        AllUnits[slot] = std::make_shared<BattleUnit>();
        AllUnits[slot]->SetSlotId(slot);
        (slots::IsEnemy(slot) ? EnemyUnits : AllyUnits)[slot % slots::kPerSide] = AllUnits[slot];
    }
    AllParty.SetMembers(AllUnits);
    AllyParty.SetMembers(AllyUnits);
    EnemyParty.SetMembers(EnemyUnits);
}

void GamePreset::InsertPriorityAction([[maybe_unused]] BattleUnit& actor, [[maybe_unused]] BattleUnit& target,
                                      [[maybe_unused]] int actionId,
                                      [[maybe_unused]] std::shared_ptr<BattleSkill> skill) {
    // WIRE(BattleFlowManager): FlowManager->InsertPriorityAction(actor, target, actionId, std::move(skill));
}

void GamePreset::CancelQueuedActions([[maybe_unused]] int slotId) {
    // WIRE(BattleFlowManager): FlowManager->CancelInterruptibleActions(slotId);
}

int GamePreset::GetSelectedSlot() const {
    // WIRE(BattleCommandMenu): with GameState::TemporaryParty, the selected slot of MainMenu.
    // WIRE(MenuPagesController): else, with GameMain::Progress().IsModeOne(), that of MenuPages.
    // WIRE(StatusPagesController): else that of StatusPages.
    return slots::kNone;
}

}  // namespace ember
