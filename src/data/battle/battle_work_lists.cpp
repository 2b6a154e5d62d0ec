/*
 * Spreads a unit's end-of-round summary over parallel lists.
 */
#include "data/battle/battle_work_lists.h"

namespace ember {

void BattleWorkLists::Append(const UnitSummaryRecord& summary) {
    _unitIds.push_back(summary._unitId);
    _regenAmounts.push_back(summary._regenAmount);
    _valuesB.push_back(summary._valueB);
    _poisonValues.push_back(summary._poisonValue);
    _recoveryAmounts.push_back(summary._recoveryAmount);
    _canActAfterRegain.push_back(summary._canActAfterRegain);
    _lifeLostByPoison.push_back(summary._lifeLostByPoison);
    _statusCodes.push_back(summary._statusCode);
    // A summary has no value for these two, yet they need an entry as well: without it, later
    // units would have different indexes here than in the other lists.
    _flagsC.push_back(false);
    _flagsD.push_back(false);
    _conditionLevels.push_back(summary._conditionLevel);
    _valuesC.push_back(summary._valueC);
}

}  // namespace ember
