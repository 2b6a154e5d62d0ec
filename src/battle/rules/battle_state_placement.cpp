/*
 * Scales a side's gauges, spreads its combatants along their entries' lines, then measures how
 * groups and members stand to each other. Placing comes first, because the member offsets are
 * taken from the x it writes. StartEntryMarchB comes after the measuring, since it moves that x
 * into anchorX and puts a starting position in its place. Helpers hand results back through shared
 * members such as rollResult and centerSum, so each value has to be used or copied before the next
 * call.
 */
#include <algorithm>
#include <cstdlib>

#include "battle/rules/battle_state.h"

// Finishing a side at set-up: gauges scaled by the battle record, every combatant put on its entry's line, the groups'
// places and the members' offsets measured, and side B's march onto the field.

namespace ember {
namespace {

constexpr int kSideAOrigin = 0x8000;  // 128 pixels, in 8.8 fixed point
constexpr int kSideBOrigin = 0x7000;  // 112 pixels; side B's grid is mirrored
constexpr int kTopOrigin = 0x4800;    // 72 pixels
constexpr int kWideFrom = 30;
constexpr int kLeaderKeepsItsLookKind = 17;
constexpr int kEntryMarchSpread = 13;

// The division drops fractions and the gauge ends full: a maximum of 45 at 150 percent becomes 67,
// and value becomes 67 too. Even 100 percent refills the gauge.
void ScaleGauge(int& value, int& maximum, int percent) {
    maximum = (maximum * percent) / 100;
    value = maximum;
}

}  // namespace

// Byte 0 of the record says which sides are scaled, byte 1 is an attribute mask, and bytes 2 to 6
// are the percentages for hp and gauges B to E in that order.
void BattleState::ScaleGauges(BattleSide& side, int recordOffset, int flagBit) {
    const std::span<const std::uint8_t> records = Records();
    const auto byte = [&](int at) { return static_cast<int>(records[static_cast<std::size_t>(recordOffset + at)]); };
    if ((byte(0) & flagBit) == 0) {
        return;
    }
    const int mask = byte(1);
    for (int i = 0; i < side.recordCount && i < kCombatantCapacity; ++i) {
        CombatantRecord& c = side.combatants[static_cast<std::size_t>(i)];
        // One shared bit is enough to be scaled; a mask of 0 scales nobody.
        if ((c.attributes & mask) == 0) {
            continue;
        }
        ScaleGauge(c.hp, c.hpMax, byte(2));
        ScaleGauge(c.gaugeB, c.gaugeBMax, byte(3));
        ScaleGauge(c.gaugeC, c.gaugeCMax, byte(4));
        ScaleGauge(c.gaugeD, c.gaugeDMax, byte(5));
        ScaleGauge(c.gaugeE, c.gaugeEMax, byte(6));
    }
}

void BattleState::ScaleGaugesA() {
    ScaleGauges(SideOf(RuleSide::A), battleRecordOffset, 1);
}

void BattleState::ScaleGaugesB() {
    // While side B is built the offset points into its part of the record; the scaling is the record's own.
    ScaleGauges(SideOf(RuleSide::B), battleRecordStart, 2);
}

void BattleState::PlaceCombatants(BattleSide& side) {
    const bool sideA = side.id == RuleSide::A;
    if (side.record.leaderId < kNoLeader) {
        CombatantRecord& leader = side.combatants.at(static_cast<std::size_t>(side.record.leaderIndex));
        leader.size = 0;
        // For battle kind 17, side B's leader keeps its own graphic, but its size has already been
        // reset to 0.
        if (sideA || BattleTables::battleKind != kLeaderKeepsItsLookKind) {
            leader.graphic = side.record.leaderGraphic;
            if (leader.graphic >= kWideFrom) {
                leader.size = 2;
            }
        }
    }
    for (int e = 0; e < side.slotCount && e < kSlotCapacity; ++e) {
        const FormationEntry& entry = side.slots[static_cast<std::size_t>(e)];
        const int n = entry.liveCount;
        if (n <= 0) {
            continue;
        }
        // The sides mirror each other around their origins: a lineX0 of 10 becomes pixel 128 + 10
        // = 138 for side A and 112 - 10 = 102 for side B.
        const int x0 = sideA ? entry.lineX0 * 256 + kSideAOrigin : kSideBOrigin - entry.lineX0 * 256;
        const int x1 = sideA ? entry.lineX1 * 256 + kSideAOrigin : kSideBOrigin - entry.lineX1 * 256;
        const int y0 = entry.lineY0 * 256 + kTopOrigin;
        const int y1 = entry.lineY1 * 256 + kTopOrigin;
        // The n members have n - 1 gaps between them, and the lower bound of 1 avoids dividing by
        // zero for a single member. With three members and lineY from 0 to 40, yStep is 20 pixels
        // and they stand at 72, 92 and 112.
        const int steps = std::max(n - 1, 1);
        const int xStep = (x1 - x0) / steps;
        const int yStep = (y1 - y0) / steps;
        // An eighth of the line's height, cut to whole pixels: 40 pixels give 5, and less than 8
        // pixels give no jitter.
        const int jitter = (std::abs(y1 - y0) >> 3) & 0xFF00;
        int x = x0;
        int y = y0;
        for (int k = 0; k < n && entry.first + k < kMemberIndexCapacity; ++k) {
            const int index = side.memberIndex[static_cast<std::size_t>(entry.first + k)];
            CombatantRecord& c = side.combatants.at(static_cast<std::size_t>(index));
            RollScaled(jitter);
            // The roll shifts only the stored position. The running x stays on the line, so the
            // shifts do not add up from member to member.
            c.x = (sideA ? x - rollResult : x + rollResult) >> 8;
            c.y = y >> 8;
            c.anchorY = c.y;
            c.homeY = c.y;
            x += xStep;
            y += yStep;
        }
    }
}

void BattleState::MeasureFormation(BattleSide& side) {
    GroupCenterX(side, 0);
    // Copied before the loop, where each GroupCenterX call renews centerSum. A group centred at
    // 170 against a reference of 200 is stored as a distance of -30.
    const int reference = centerSum;
    side.formation[0] = SignedDistance{};
    for (int g = 1; g < side.groupCount && g < kSlotCapacity; ++g) {
        GroupCenterX(side, g);
        side.formation[static_cast<std::size_t>(g)] = SignedDistance::Of(centerSum - reference);
    }
}

void BattleState::MeasureMembers(BattleSide& side) {
    for (int g = 0; g < side.groupCount && g < kGroupCapacity; ++g) {
        const int center = GroupCenterX(side, g);
        CombatantGroup& group = side.groups[static_cast<std::size_t>(g)];
        if (side.id == RuleSide::B) {
            group.centerX = center;
        }
        for (int j = 0; j < group.slotCount && j < kGroupSlotCapacity; ++j) {
            const FormationEntry& entry =
                side.slots.at(static_cast<std::size_t>(group.slotIndices[static_cast<std::size_t>(j)]));
            // liveCount leaves out removed combatants, so the walk steps over them without
            // counting. A count of 2 over live, removed, live reads three places in memberIndex.
            int left = entry.liveCount;
            for (int k = entry.first; left > 0 && k < kMemberIndexCapacity; ++k) {
                CombatantRecord& c =
                    side.combatants.at(static_cast<std::size_t>(side.memberIndex[static_cast<std::size_t>(k)]));
                if (c.IsRemoved()) {
                    continue;
                }
                --left;
                if (c.IsActing()) {
                    c.formationOffset = SignedDistance::Of(c.x - center);
                }
            }
        }
    }
}

void BattleState::StartEntryMarchB() {
    BattleSide& b = SideOf(RuleSide::B);
    for (int g = 0; g < b.groupCount && g < kGroupCapacity; ++g) {
        const CombatantGroup& group = b.groups[static_cast<std::size_t>(g)];
        for (int j = 0; j < group.slotCount && j < kGroupSlotCapacity; ++j) {
            const FormationEntry& entry =
                b.slots.at(static_cast<std::size_t>(group.slotIndices[static_cast<std::size_t>(j)]));
            for (int k = 0; k < entry.liveCount && entry.first + k < kMemberIndexCapacity; ++k) {
                const int index = b.memberIndex[static_cast<std::size_t>(entry.first + k)];
                CombatantRecord& c = b.combatants.at(static_cast<std::size_t>(index));
                RollScaled(kEntryMarchSpread);
                // The final place must be saved before x is overwritten. With x at 60, a
                // frontLimit of 10 and a roll of 5, the combatant starts at 15 and centerSum is
                // the 45 still to walk.
                c.anchorX = c.x;
                c.anchorY = c.y;
                c.x = b.frontLimit + rollResult;
                centerSum = c.anchorX - c.x;
                SetMoveVectorB(index, 0);
            }
        }
    }
}

// The count covers combatants that are not removed, so removed records in between do not use it
// up. Those that are not acting do use it up, but keep their marks.
void BattleState::ClearStepMarks(std::span<CombatantRecord, kCombatantCapacity> combatants, int count) {
    int left = count;
    for (CombatantRecord& c : combatants) {
        if (left <= 0) {
            return;
        }
        if (c.IsRemoved()) {
            continue;
        }
        --left;
        if (c.IsActing()) {
            c.state &= ~(combatant_state::kAttacked | combatant_state::kTerrainMarked);
        }
    }
}

}  // namespace ember
