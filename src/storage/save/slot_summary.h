#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ember {

/// One party member of a saved game.
struct SlotMemberInfo {
    std::int16_t CharacterId = 0;
    std::int16_t IconId = 0;  ///< The member's figure.
    std::int16_t Value1 = 0;  ///< Maximum Hp.
    std::int16_t Value2 = 0;  ///< Life, current and maximum.
    std::int16_t Value3 = 0;
    std::int16_t Value4 = 0;  ///< Points for weapon skills, current and maximum.
    std::int16_t Value5 = 0;
    std::int16_t Value6 = 0;  ///< Points for spells, current and maximum.
    std::int16_t Value7 = 0;
};

struct SlotProgressInfo {
    std::string LeaderName;
    int PlaySeconds = 0;
    int LocationIndex = 0;
    std::string LocationName;
};

/// What the save and load screens show of a slot.
struct SlotSummary {
    std::vector<SlotMemberInfo> Members;
    SlotProgressInfo Progress;
};

}  // namespace ember
