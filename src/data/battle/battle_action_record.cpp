/*
 * Rewrites whole groups of fields in the records of what a battle did to a unit.
 */
#include "data/battle/battle_action_record.h"

#include <initializer_list>

#include "data/battle/battle_slots.h"

namespace ember {

void BattleActionRecord::ClearResult() {
    _value = value_codes::kNothing;
    _hit = false;
    _markB = true;
    _markA = false;
}

void BattleActionRecord::ShiftSlotIds() {
    _unitId += slots::kPerSide;
    // Ally 3 becomes 13, but -1 has to stay, since shifted it would name slot 9.
    for (int* slot : {&_eventSlotA, &_eventSlotB, &_eventSlotC, &_eventSlotD, &_eventSlotE}) {
        if (*slot != slots::kNone) {
            *slot += slots::kPerSide;
        }
    }
}

// Plain defaults would mean slot 0 and condition A, the strongest one.
void UnitSummaryRecord::Reset() {
    *this = {._unitId = slots::kNone, ._statusCode = StatusCode::None, ._conditionLevel = ConditionLevel::None};
}

}  // namespace ember
