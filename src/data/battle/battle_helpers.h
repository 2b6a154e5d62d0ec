#pragma once

#include <array>
#include <span>
#include <vector>

#include "core/util/checked.h"
#include "engine/math/vector.h"

namespace ember {

class SlotAssigner;

/// Small lookups that the progress record, the battles and their menus share.
class BattleHelpers {
public:
    /// How many members a formation holds; 0 for one that the party cannot take.
    static constexpr int GetMemberCountForMode(int formation) {
        constexpr std::array kCounts = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 1, 0,
                                        4, 4, 4, 4, 0, 0, 0, 0, 3, 3, 3, 0, 0, 2, 2, 1};
        return HasIndex(kCounts, formation) ? At(kCounts, formation) : 0;
    }

    /// The basic attack that goes with a held item; bare hands for anything but a weapon.
    static int GetKindGroup(int itemId);
    /// The same for a weapon kind.
    static int GetGroupOfKind(int kind);

    /// The first spell of a school (9 to 14), or of an element (0 to 5); else -1.
    static int GetSchoolAction(int school);
    static int GetSchoolActionByIndex(int element);
    /// The element of a school, or -1.
    static int GetElementOfSchool(int school);

    /// Where the enemy at that position stands on the screen.
    static engine::Vec2 GetPositionForMember(int position);

    /// An index below `count` by coin flips: 0 half the time, 1 a quarter, and so on; the last takes the rest.
    static int FlipForIndex(int count);
    /// One of the values, each as likely; -1, without a draw, when there are none.
    static int PickAtRandom(std::span<const int> values);
};

/// Gathers, slot by slot, the element that the current plan gives each member, for the scene of the plan.
class SlotValueCollector {
public:
    SlotValueCollector();
    /// 0 for a slot that the plan gives nothing.
    void Collect(int slotId);

    std::vector<int> _values;

private:
    const SlotAssigner& _state;
};

}  // namespace ember
