#include "battle/rules/battle_state.h"

// The orders that the set-up and the effects prepare: side B's first, as its layout ends, and the result of an effect.

namespace ember {

void BattleState::LayOutSideB() {
    SetUpSideRecordB();
    BattleSide& b = SideOf(RuleSide::B);
    LayOutGroupsAndEntries(b, BattleTables::Data().layoutOffsets.at(static_cast<std::size_t>(b.record.layoutId)));
    ShareOutCombatants(b);
    FillEntries(b);
    InsertLeader(b);
    PrepareOpeningOrderB();
}

void BattleState::PrepareOpeningOrderB() {
    const SideRecord& record = SideOf(RuleSide::B).record;
    requestedAction = record.actionList[0];
    requestedActionIndex = 0;
    actionFlags = 0x80;
    PrepareAction(record.actionList[0], 1);
    actionFlags &= ~0x80;
}

void BattleState::PrepareActionFromEffect(int action, EffectSide side) {
    requestedAction = action;
    requestedActionIndex = action;
    PrepareAction(action, SideIndex(ToRuleSide(side)));
}

}  // namespace ember
