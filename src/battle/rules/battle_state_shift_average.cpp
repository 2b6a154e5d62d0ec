#include "battle/rules/battle_state.h"

// The averaging that turns the moves of a side's group 0 into the shift of the groups behind it: the difference
// between the push-back that group 0 took and its own moves, spread over the combatants concerned.

namespace ember {

int BattleState::DivideRounded(int divisor) {
    divDivisor = std::max(divisor, 1);
    divQuotient = divDividend / divDivisor;
    divRemainder = divDividend - divDivisor * divQuotient;
    if (divRemainder > (divDivisor >> 1)) {
        ++divQuotient;
    }
    return divQuotient;
}

void BattleState::AverageShift(RuleSide side) {
    BattleSide& s = SideOf(side);
    const int difference = side == RuleSide::A ? s.pushTotal - s.shiftDelta : s.shiftDelta - s.pushTotal;
    workMagnitude = 0;
    divDividend = difference;
    if (difference < 0) {
        workMagnitude = 1;
        divDividend = -difference;
    }
    const int quotient = DivideRounded(std::max(s.pushedCount + tally, 1));
    s.shiftDelta = workMagnitude == 1 ? -quotient : quotient;
}

void BattleState::AverageShiftForward(RuleSide side) {
    BattleSide& s = SideOf(side);
    const int divisor = std::max(s.pushedCount + tally, 1);
    if (side == RuleSide::A) {
        const int difference = s.pushTotal - s.shiftDelta;
        if (difference >= 0) {
            workMagnitude = 0;
            s.shiftDelta = 0;
            return;
        }
        workMagnitude = 1;
        divDividend = -difference;
        s.shiftDelta = -DivideRounded(divisor);
        return;
    }
    const int difference = s.shiftDelta - s.pushTotal;
    if (difference < 0) {
        workMagnitude = 1;
        s.shiftDelta = 0;
        return;
    }
    divDividend = difference;
    s.shiftDelta = DivideRounded(divisor);
}

}  // namespace ember
