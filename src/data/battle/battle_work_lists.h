#pragma once

#include <vector>

#include "data/battle/battle_action_record.h"

namespace ember {

/// The round report: entry i of every list belongs to the i-th unit whose summary was appended.
struct BattleWorkLists {
    std::vector<int> _unitIds;
    std::vector<int> _regenAmounts;
    std::vector<int> _valuesB;
    std::vector<int> _poisonValues;
    std::vector<int> _recoveryAmounts;
    std::vector<bool> _canActAfterRegain;
    std::vector<bool> _lifeLostByPoison;
    std::vector<StatusCode> _statusCodes;
    /// The stage reads these two as the extra status and poison, which a summary does not carry.
    std::vector<bool> _flagsC;
    std::vector<bool> _flagsD;
    std::vector<ConditionLevel> _conditionLevels;
    std::vector<int> _valuesC;

    void Append(const UnitSummaryRecord& summary);
    void Clear() { *this = {}; }
};

}  // namespace ember
