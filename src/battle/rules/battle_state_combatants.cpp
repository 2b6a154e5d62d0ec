/*
 * Fills a side's combatant records from the entries of a battle record. CreateCombatants reads
 * battleRecordOffset and workAmount, which must be set beforehand, asks EntryUnitCount for the
 * size of each entry, and packs the units from index 0 without gaps. It leaves the number created
 * in walkCount. ApplyLeaderType then replaces the strength and gauges of record 0, so it has to
 * run after the creation, which would overwrite them.
 */
#include <algorithm>

#include "battle/rules/battle_state.h"
#include "core/game_main.h"
#include "core/util/debug_overlay.h"
#include "data/progress/progress_record.h"

// The combatants that a battle record's entries make: a unit type and a count each, the count possibly carried over
// from the survivors of the last battle.

namespace ember {
namespace {

constexpr int kCarried = 0x80;
constexpr int kConditional = 0x40;
constexpr int kFullStrength = 128;
constexpr int kLeaderStrength = 255;
constexpr int kWideFrom = 30;
constexpr int kGaugeLimit = 255;

/// The developer's adjustments, added to side A's strength, attack and defence gauges.
int Adjusted(int value, int adjustment) {
    return std::clamp(value + adjustment, 0, kGaugeLimit);
}

// Added to gaugeC for side A only, and before the clamp to 255.
int KindBonus() {
    const int kind = BattleTables::battleKind;
    if (kind == 3 || kind == 4) {
        return 12;
    }
    if (kind >= 18 && kind <= 20) {
        return 14;
    }
    return 0;
}

bool IsUnitAvailable(int unitType) {
    const ProgressRecord& progress = GameMain::Progress();
    // A type outside the counter table counts as unavailable, which also keeps the index below in
    // range.
    if (unitType < 0 || unitType >= static_cast<int>(progress._battleCounters.size())) {
        return false;
    }
    return progress._battleCounters[unitType] != 0;
}

const UnitType& UnitTypeAt(int type) {
    return BattleTables::Data().unitTypes.at(static_cast<std::size_t>(type));
}

}  // namespace

// entryOffset already includes two bytes per entry, while entry indexes the carried counts.
// Without the carried bit, the mask drops the conditional bit: 0x4A gives 10 units.
int BattleState::EntryUnitCount(int side, int entryOffset, int entry) {
    const int countByte = BattleTables::Data().battleRecords.at(static_cast<std::size_t>(entryOffset + 28));
    if ((countByte & kCarried) != 0) {
        const auto& carried = side == 0 ? BattleTables::carryCountsA : BattleTables::carryCountsB;
        return carried.at(static_cast<std::size_t>(entry));
    }
    return countByte & 0xBF;
}

void BattleState::CreateCombatants(int side) {
    BattleSide& s = SideOf(RuleSideOf(side));
    const std::span<const std::uint8_t> records = Records();
    const int r = battleRecordOffset;
    const int entries = workAmount;
    int next = 0;
    for (int e = 0; e < entries; ++e) {
        const int count = EntryUnitCount(side, r + 2 * e, e);
        if (count <= 0) {
            continue;
        }
        // Entries are byte pairs, type first: entry 2 has its type at r + 31 and its count at r +
        // 32.
        int type = records[static_cast<std::size_t>(r + 27 + 2 * e)];
        if ((records[static_cast<std::size_t>(r + 28 + 2 * e)] & kConditional) != 0 && !IsUnitAvailable(type)) {
            // Only the type falls back to 0; the count of the entry is kept.
            type = 0;
        }
        const UnitType& unit = UnitTypeAt(type);
        const AppearanceRecord& look = BattleTables::Data().appearances.at(static_cast<std::size_t>(unit.graphic));
        // A side holds 40 records: carried counts beyond them make no one.
        for (int u = next; u < next + count && u < kCombatantCapacity; ++u) {
            CombatantRecord& c = s.combatants[static_cast<std::size_t>(u)];
            c.state = 0;
            c.entryNumber = e;
            c.kind = type;
            c.attributes = unit.attributes;
            c.graphic = unit.graphic;
            // Size 2 is what BoxesOverlap treats as a wide box.
            c.size = c.graphic >= kWideFrom ? 2 : 0;
            if (side == 0) {
                c.hp = Adjusted(kFullStrength, DebugOverlay::BattleAdjustments[0]);
                c.gaugeB = Adjusted(unit.gaugeBBase, DebugOverlay::BattleAdjustments[1]);
                c.gaugeC = Adjusted(unit.gaugeCBase + KindBonus(), DebugOverlay::BattleAdjustments[2]);
            } else {
                c.hp = kFullStrength;
                c.gaugeB = unit.gaugeBBase;
                c.gaugeC = unit.gaugeCBase;
            }
            // The maxima are taken after the adjustments, so an adjusted combatant starts at its
            // own full values.
            c.hpMax = c.hp;
            c.gaugeBMax = c.gaugeB;
            c.gaugeCMax = c.gaugeC;
            c.gaugeD = c.gaugeDMax = unit.gaugeDBase;
            c.gaugeE = c.gaugeEMax = unit.gaugeEBase;
            c.animCounter = 0;
            c.animPeriod = look.frameBits & 0x1F;
            c.frame = 0;
            c.frameCount = look.frameMode;
        }
        // Keeps walkCount within the records: 35 placed plus 10 more gives 40, and later entries
        // then create nobody.
        next = std::min(next + count, kCombatantCapacity);
    }
    walkCount = next;
}

// Leaves kind, graphic, size and state as created. The gauges come straight from the unit type, so
// side A's adjustments and kind bonus no longer apply to record 0.
void BattleState::ApplyLeaderType(int unitType, int side) {
    CombatantRecord& leader = SideOf(RuleSideOf(side)).combatants[0];
    const UnitType& unit = UnitTypeAt(unitType);
    leader.attributes = unit.attributes;
    leader.hp = leader.hpMax = kLeaderStrength;
    leader.gaugeB = leader.gaugeBMax = unit.gaugeBBase;
    leader.gaugeC = leader.gaugeCMax = unit.gaugeCBase;
    leader.gaugeD = leader.gaugeDMax = unit.gaugeDBase;
    leader.gaugeE = leader.gaugeEMax = unit.gaugeEBase;
}

}  // namespace ember
