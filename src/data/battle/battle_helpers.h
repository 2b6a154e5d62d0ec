#pragma once

#include <array>

#include "core/util/checked.h"

namespace ember {

/// Small lookups that the progress record, the battles and their menus share.
class BattleHelpers {
public:
    /// How many members a formation holds; 0 for one that the party cannot take.
    static constexpr int GetMemberCountForMode(int formation) {
        constexpr std::array kCounts = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 1, 0,
                                        4, 4, 4, 4, 0, 0, 0, 0, 3, 3, 3, 0, 0, 2, 2, 1};
        return HasIndex(kCounts, formation) ? At(kCounts, formation) : 0;
    }
};

}  // namespace ember
