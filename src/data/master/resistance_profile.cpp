/*
 * Copies the rates of one formation place and judges weakness from that copy, for a single attack
 * category or for a set of attribute flags. A skipped `Load` leaves the earlier rates in force.
 */
#include "data/master/resistance_profile.h"

#include <algorithm>

#include "data/master/master_data.h"

namespace ember {
namespace {

constexpr int kNoAttackType = 0;
constexpr int kBowType = 4;
constexpr int kFirstSpellType = 6;
constexpr int kItemType = 13;

/// The plain formations for five members down to one.
constexpr std::array kPlainFormations = {0, 16, 24, 29, 31};

bool IsWeak(float rate) {
    return rate == ElementRates::kWeakRate;
}

}  // namespace

void ResistanceProfile::Load(int tableIndex, int row) {
    if (row == kReservePosition) {
        return;
    }
    _rates = MasterData::FormationTable[tableIndex]._positions[row];
    _tableIndex = tableIndex;
    _row = row;
}

bool ResistanceProfile::IsWeakTo(int attackType) const {
    // Items must be ruled out first, since 13 would pass the spell test below. Of the rest, 4
    // reads `_rateB`, lower types and 5 read `_rateA`, and 6 upwards read `_rateC`.
    if (attackType == kNoAttackType || attackType == kItemType) {
        return false;
    }
    if (attackType >= kFirstSpellType) {
        return IsWeak(_rates._rateC);
    }
    return IsWeak(attackType == kBowType ? _rates._rateB : _rates._rateA);
}

bool ResistanceProfile::IsWeakToAttributes(const AttributeFlags& attributes) const {
    const auto& [slashing, blunt, piercing, missile, heat, cold, lightning, spirit] = attributes._flags;
    return ((slashing || blunt || piercing) && IsWeak(_rates._rateA)) || (missile && IsWeak(_rates._rateB)) ||
           ((heat || cold || lightning || spirit) && IsWeak(_rates._rateC));
}

bool ResistanceProfile::IsFirstModeOfGroup() const {
    return std::ranges::count(kPlainFormations, _tableIndex) > 0;
}

}  // namespace ember
