#include "battle/rules/battle_state.h"

// A combatant beaten in the field: out of the battle, and its fall shown.

namespace ember {

void BattleState::DefeatCombatant(RuleSide side, int index) {
    RemoveCombatant(SideOf(side), index);
    StartDefeatEffect(side, index);
}

}  // namespace ember
