/*
 * Finds the cell under each acting combatant, tests whether its terrain kind applies to this side,
 * pass and attribute, and runs the matching rule. ApplyTerrain publishes cellIndex and workValue
 * for the helpers: DrainCell works on the current cell, and PushX takes its direction from
 * workValue. Amounts travel in workAmount, which has to be set anew before each operation. A rule
 * reports an event through cellEvent, played once after the scan, so a later event replaces an
 * earlier one.
 */
#include "battle/rules/battle_state.h"
#include "battle/rules/rule_walks.h"

// Terrain cells: twice in each half-round every acting combatant of the passing side is looked up in the 16 by 16
// pixel grid, and the terrain kind of its cell acts on it.

namespace ember {

namespace {

constexpr int kGridTop = 72;
constexpr int kGridBottom = 184;
constexpr int kCellSize = 16;
constexpr int kCellsPerRow = 16;
constexpr int kLastCell = kTerrainCells - 1;

/// Which rule a terrain kind applies.
enum class TerrainRule {
    Wear = 1,
    SlopeY = 2,
    CurrentX = 3,
    Barrier = 4,
    Refresh = 5,
    Mire = 6,
    Firm = 7,
    Wall = 8,
    Pit = 9,
    Palisade = 10,
};

constexpr int kMarksCombatant = 0x80;  ///< A kind's flag: the cell marks whoever it acts on.
constexpr int kBeforeSettlement = 0x04;

}  // namespace

int BattleState::TerrainCellOf(const CombatantRecord& c) const {
    // The column limit is side A's front limit, for both sides.
    const int x = std::min(std::max(c.x, 0), SideOf(RuleSide::A).frontLimit);
    // The looked-up point lies 24 or 8 below c.y depending on size. With size 0, x 100 and y 90, y
    // becomes 98, which is row 1; column 6 then gives cell 22.
    const int y = std::clamp(c.y + (c.size != 0 ? 24 : 8), kGridTop, kGridBottom);
    const int cell = ((y - kGridTop) / kCellSize) * kCellsPerRow + x / kCellSize;
    // The lowest y, 184, falls in row 7, which starts at cell 112. A result beyond the table is
    // mapped to its last cell, so the index is always valid for the grid lookup.
    return cell >= kTerrainCells || cell < 0 ? kLastCell : cell;
}

void BattleState::ApplyTerrain(RuleSide side) {
    BattleSide& s = SideOf(side);
    const int sideMask = stepFlags & 3;
    const int timing = stepFlags & kBeforeSettlement;
    // Bit 0 tells `PushX` which way the passing side's front lies.
    workValue = sideMask;
    cellEvent = -1;
    if (s.liveCount < 1) {
        return;
    }
    const BattleTableData& tables = BattleTables::Data();
    RuleWalks::ScanPresent(s, s.liveCount, [&](int index) {
        CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
        if (!c.IsActing()) {
            return true;
        }
        cellIndex = TerrainCellOf(c);
        cellType = cellGrid[static_cast<std::size_t>(cellIndex)];
        if (cellType < 0 || cellType >= kTerrainKindCount) {
            return true;
        }
        const TerrainKind& kind = tables.terrainKinds[static_cast<std::size_t>(cellType)];
        // The timing bit must match exactly, so a kind acts either in passes with bit 0x04 set or
        // in those without it, not in both.
        if ((kind.flags & sideMask) == 0 || (kind.flags & kBeforeSettlement) != timing) {
            return true;
        }
        if (kind.kind < 1 || kind.kind > 10) {
            return true;
        }
        if ((kind.attributeMask & c.attributes) == 0) {
            return true;
        }
        if ((kind.flags & kMarksCombatant) != 0) {
            // RetreatCombatant and AdvanceCombatantInOrder both test this bit and leave such a
            // combatant unmoved.
            c.state |= 0x10;
        }
        ApplyTerrainRule(side, index, kind);
        // A palisade that gives way ends the pass at once.
        return !(kind.kind == static_cast<int>(TerrainRule::Palisade) && cellEvent >= 0);
    });
    if (cellEvent < 0) {
        return;
    }
    // actionFlags is borrowed to carry the passing side while the effect plays, then put back for
    // the action in progress.
    const int kept = actionFlags;
    actionFlags = side == RuleSide::A ? 0 : 1;
    PlayEffectAndWait(cellEvent);
    actionFlags = kept;
}

void BattleState::ApplyTerrainRule(RuleSide side, int index, const TerrainKind& kind) {
    BattleSide& s = SideOf(side);
    CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
    // Parameters are numbered from 1 here: p(1) reads params[0].
    const auto p = [&](int n) { return static_cast<int>(kind.params[static_cast<std::size_t>(n - 1)]); };
    // Each step takes its amount in `workAmount`, as the cell's capacity does.
    const auto step = [&](void (BattleState::*operation)(CombatantTable, int), int amount) {
        workAmount = amount;
        (this->*operation)(s.combatants, index);
    };
    switch (static_cast<TerrainRule>(kind.kind)) {
        case TerrainRule::Wear:
            step(&BattleState::ReduceGaugeD, p(1));
            step(&BattleState::ReduceGaugeB, p(2));
            step(&BattleState::ReduceGaugeC, p(3));
            step(&BattleState::ReduceGaugeE, p(4));
            step(&BattleState::ReduceHp, p(5));
            return;
        case TerrainRule::SlopeY:
            step(&BattleState::ShiftY, p(1));
            step(&BattleState::ReduceGaugeB, p(2));
            step(&BattleState::ReduceGaugeC, p(3));
            return;
        case TerrainRule::CurrentX:
            step(&BattleState::ShiftX, p(1));
            step(&BattleState::ReduceGaugeB, p(2));
            step(&BattleState::ReduceGaugeC, p(3));
            return;
        case TerrainRule::Barrier:
            // The combatant that uses up the last capacity triggers the event and is spared the
            // push and the gauge loss. The cell is then kind 0, so those scanned later no longer
            // meet the barrier.
            if (DrainCell(p(1)) == 0) {
                cellEvent = p(2);
                return;
            }
            step(&BattleState::PushX, p(3));
            step(&BattleState::ReduceGaugeE, p(4));
            return;
        case TerrainRule::Refresh:
            c.gaugeB = c.gaugeBMax;
            c.gaugeC = c.gaugeCMax;
            c.gaugeD = c.gaugeDMax;
            return;
        case TerrainRule::Mire:
            // Half the maximum, rounded up: 101 gives 51. This is an assignment, so a lower gauge
            // is raised to it.
            c.gaugeD = c.gaugeDMax / 2 + (c.gaugeDMax & 1);
            c.state |= p(2);
            step(&BattleState::ReduceGaugeC, p(3));
            step(&BattleState::ReduceGaugeE, p(4));
            step(&BattleState::ReduceHp, p(5));
            battleRegisters[23] |= 1;
            return;
        case TerrainRule::Firm:
            c.gaugeD = c.gaugeDMax;
            // Clears only bit 0x08; other state bits that a mire or pit has set remain.
            c.state &= ~0x08;
            return;
        case TerrainRule::Wall:
            ApplyWall(side, index, kind);
            return;
        case TerrainRule::Pit:
            c.gaugeD = 0;
            c.state |= p(2);
            step(&BattleState::ReduceGaugeC, p(3));
            step(&BattleState::ReduceGaugeE, p(4));
            step(&BattleState::ReduceHp, p(5));
            battleRegisters[23] |= 1;
            return;
        case TerrainRule::Palisade:
            // Charged with side B's gauge operation whichever side passes.
            LowerGaugeE(RuleSide::B, p(5), index);
            // Unlike at the barrier, the push comes before the drain, so the combatant that breaks
            // the palisade is pushed too. DrainCell also overwrites workAmount, so the push needs
            // its own amount set first.
            step(&BattleState::PushX, p(4));
            if (DrainCell(p(1)) == 0) {
                cellEvent = p(2);
                battleRegisters[24] += 1;
            }
            return;
    }
}

void BattleState::ApplyWall(RuleSide side, int index, const TerrainKind& kind) {
    // The wall always charges side A's record of that index and reads side A's modifier and levels, whatever side
    // passes; `c` is the passing side's record.
    BattleSide& passing = SideOf(side);
    CombatantRecord& c = passing.combatants[static_cast<std::size_t>(index)];
    const auto p = [&](int n) { return static_cast<int>(kind.params[static_cast<std::size_t>(n - 1)]); };
    // Bit 0x80 records that the wall is down. From then on it neither pushes nor charges anyone,
    // nor does it affect a combatant with any of the three low stance bits set.
    if ((battleRegisters[23] & 0x80) != 0 || (c.stance & 0x07) != 0) {
        return;
    }
    LowerGaugeE(RuleSide::A, p(5), index);
    workAmount = p(4);
    PushX(passing.combatants, index);
    const BattleSide& a = SideOf(RuleSide::A);
    const int strength = ApplyModifier(a, 4, c.gaugeE);
    const int level = a.levelBias + strength - a.levelBase;
    // With bias 10, strength 120 and base 90 the level is 40, and a p(1) of 3 makes 120 damage.
    // The level is capped at 255 before the multiplication, so the damage itself can exceed 255.
    const int damage = level < 0 ? 0 : std::min(level, 255) * p(1);
    // The push and the charge have already taken place; only the wall's registers are spared.
    if (damage < 1) {
        return;
    }
    // Low byte 50 and high byte 2 stand for 562; after 120 damage, 442 is stored as 186 and 1.
    const int wall = std::max(battleRegisters[24] + 256 * battleRegisters[25] - damage, 0);
    battleRegisters[24] = wall & 255;
    battleRegisters[25] = (wall >> 8) & 255;
    // The wall counts as down once the high byte is 0, that is at any value below 256.
    if (battleRegisters[25] < 1) {
        battleRegisters[23] |= 0x80;
    }
    battleRegisters[23] |= 1;
}

namespace {

void Reduce(int& gauge, int amount) {
    gauge = std::max(gauge - amount, 0);
}

}  // namespace

void BattleState::ReduceGaugeB(CombatantTable table, int index) {
    Reduce(table[static_cast<std::size_t>(index)].gaugeB, workAmount);
}

void BattleState::ReduceGaugeC(CombatantTable table, int index) {
    Reduce(table[static_cast<std::size_t>(index)].gaugeC, workAmount);
}

void BattleState::ReduceGaugeD(CombatantTable table, int index) {
    Reduce(table[static_cast<std::size_t>(index)].gaugeD, workAmount);
}

void BattleState::ReduceGaugeE(CombatantTable table, int index) {
    Reduce(table[static_cast<std::size_t>(index)].gaugeE, workAmount);
}

void BattleState::ReduceHp(CombatantTable table, int index) {
    Reduce(table[static_cast<std::size_t>(index)].hp, workAmount);
}

void BattleState::ShiftY(CombatantTable table, int index) {
    table[static_cast<std::size_t>(index)].y += workAmount;
}

void BattleState::ShiftX(CombatantTable table, int index) {
    // Unlike ShiftY, which adds the amount as it stands, this decodes it first, so it can move
    // either way. The result is not limited here; TerrainCellOf clamps only its own copy.
    table[static_cast<std::size_t>(index)].x += BattleTables::DecodeSigned(workAmount);
}

void BattleState::PushX(CombatantTable table, int index) {
    const int shift = BattleTables::DecodeSigned(workAmount);
    // A decoded shift of 6 moves the combatant by +6 when bit 0 of workValue is set and by -6
    // otherwise. Nothing in a terrain pass may therefore reuse workValue.
    table[static_cast<std::size_t>(index)].x += (workValue & 1) != 0 ? shift : -shift;
}

int BattleState::DrainCell(int amount) {
    workAmount = amount;
    int& capacity = cellCapacity[static_cast<std::size_t>(cellIndex)];
    // Compared before the subtraction, so an amount equal to the remaining capacity also clears
    // the cell: 55 left and a drain of 55 or more sets its kind to 0.
    if (workAmount >= capacity) {
        cellGrid[static_cast<std::size_t>(cellIndex)] = 0;
    }
    capacity = std::max(capacity - workAmount, 0);
    // workAmount now holds the remaining capacity, no longer the drain.
    workAmount = capacity;
    return capacity;
}

}  // namespace ember
