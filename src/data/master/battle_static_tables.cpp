/*
 * Looks up entries of the constant battle tables by id or key.
 */
#include "data/master/battle_static_tables.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ember {

int BattleStaticTables::GetEnemyActionIndex(int actionId) {
    // Id 259 reads entry 0, giving 15. The subtraction is done in 64 bits so that a very low id
    // cannot overflow.
    return At(_enemyActionIndex, std::int64_t{actionId} - kFirstBorrowedAction);
}

std::string_view BattleStaticTables::GetPresetName(int key) {
    const auto row = std::ranges::find(_presetNames, key, &PresetNameRow::_key);
    if (row == _presetNames.end()) {
        throw std::out_of_range("there is no battle background " + std::to_string(key));
    }
    return row->_name;
}

// A missing key is an ordinary result here, unlike in `GetPresetName`.
int BattleStaticTables::LookupActionForKey(int key) {
    const auto row = std::ranges::find(_actionKeyTable, key, &ActionKeyRow::_key);
    return row == _actionKeyTable.end() ? 0 : row->_actionId;
}

}  // namespace ember
