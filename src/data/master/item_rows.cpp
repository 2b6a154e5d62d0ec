/*
 * Decodes item rows: granted skills lose their plus-one offset, and trait flags become a bit mask.
 */
#include "data/master/item_rows.h"

namespace ember {

std::optional<std::vector<int>> WeaponData::GetLearnableIds() const {
    std::vector<int> ids;
    for (const int granted : {_grantedAction1, _grantedAction2}) {
        if (granted != 0) {
            ids.push_back(granted - 1);
        }
    }
    if (ids.empty()) {
        return std::nullopt;
    }
    return ids;
}

int MasterRow132::GetTraitMask() const {
    int mask = 0;
    // Traits 1 and 3 give 2 + 8 = 10.
    for (int trait = 1; trait < std::ssize(_traitFlags); ++trait) {
        mask |= _traitFlags[trait] ? 1 << trait : 0;
    }
    return mask;
}

}  // namespace ember
