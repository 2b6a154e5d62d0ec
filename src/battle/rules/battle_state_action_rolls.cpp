/*
 * Reads the table row of a side's current action for its parameters and gauge charge, and turns a
 * combatant's gaugeD into a move distance. The roll methods communicate through rollResult:
 * RollScaled leaves its draw there and the next roll overwrites it. RollMove and RollWalkStep both
 * end in ScaleMove, which applies the side's percentage factor.
 */
#include "battle/rules/battle_state.h"

// An action's parameters, the gauge charge that every moved combatant pays, and the rolled distances of a move.

namespace ember {

void BattleState::LoadActionParams(RuleSide side) {
    BattleSide& s = SideOf(side);
    const ActionParamRow& row = BattleTables::ActionParams(s.action);
    s.record.modifierB = row.param1;
    s.record.modifierC = row.param2;
    s.record.modifierD = row.param3;
}

// Counts n from 0, while GetActionParam counts columns from 1: n = 0 and column 1 both select
// param1. Any other n leaves the record as it was.
void BattleState::LoadActionParam(RuleSide side, int n) {
    BattleSide& s = SideOf(side);
    const ActionParamRow& row = BattleTables::ActionParams(s.action);
    if (n == 0) {
        s.record.modifierB = row.param1;
    } else if (n == 1) {
        s.record.modifierC = row.param2;
    } else if (n == 2) {
        s.record.modifierD = row.param3;
    }
}

int BattleState::GetActionParam(RuleSide side, int column) const {
    const ActionParamRow& row = BattleTables::ActionParams(SideOf(side).action);
    switch (column) {
        case 1:
            return row.param1;
        case 2:
            return row.param2;
        case 3:
            return row.param3;
        default:
            return 0;
    }
}

void BattleState::ApplyActionGauge(RuleSide side, int index) {
    const ActionGaugeRow& row = BattleTables::ActionGauge(SideOf(side).action);
    LowerGaugeE(side, row.cost, index);
    RaiseGaugeE(side, row.refund, index);
}

int BattleState::RollMove(RuleSide side, int index) {
    BattleSide& s = SideOf(side);
    const CombatantRecord& c = s.combatants.at(static_cast<std::size_t>(index));
    // With state bit 0x08 set no draw is made, so without this reset an older roll would be added
    // to gaugeD.
    rollResult = 0;
    if ((c.state & 0x08) == 0) {
        RollScaled(s.record.moveRollLimit);
    }
    const int v = ApplyModifier(SideOf(side), 3, rollResult + c.gaugeD);
    return ScaleMove(side, v);
}

int BattleState::ScaleMove(RuleSide side, int value) {
    const SideRecord& record = SideOf(side).record;
    RollScaled(record.moveFactorLimit);
    const int percent = record.moveFactorBase + rollResult;
    rollResult = percent;
    // Both divisions drop the remainder: value 10 at 100 percent gives 2560 / 100 = 25, then 2500
    // >> 8 = 9.
    const int scaled = (value * 256) / 100;
    return (percent * scaled) >> 8;
}

int BattleState::RollWalkStep(RuleSide side, int index) {
    BattleSide& s = SideOf(side);
    const CombatantRecord& c = s.combatants.at(static_cast<std::size_t>(index));
    int spread = 0;
    if ((c.state & 0x08) == 0) {
        RollScaled(s.record.moveRollLimit);
        spread = rollResult;
    }
    const int v = ApplyModifier(SideOf(side), 3, c.gaugeD + spread);
    // The second draw is limited by the modified distance itself, and is added to it before
    // ScaleMove rolls again and overwrites rollResult.
    RollScaled(v);
    return ScaleMove(side, v + rollResult);
}

}  // namespace ember
