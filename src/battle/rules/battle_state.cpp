/*
 * Gives both armies their identity and direction, then readies the script and texts.
 */
#include "battle/rules/battle_state.h"

#include "core/util/debug_overlay.h"

namespace ember {

BattleState::BattleState() {
    SideOf(RuleSide::A).id = RuleSide::A;
    SideOf(RuleSide::A).sign = -1;
    // A new `BattleSide` defaults to side A and -1, so B needs both set.
    SideOf(RuleSide::B).id = RuleSide::B;
    SideOf(RuleSide::B).sign = 1;
    PrepareScriptAndTexts();
    if (DebugOverlay::BattleKeep) {
        // These counts are static, so they outlast this battle.
        BattleTables::carryCountsA = {10, 5, 5, 5, 5};
        BattleTables::carryCountsB = {1, 1, 1, 1, 1};
    }
}

BattleState::~BattleState() = default;

}  // namespace ember
