/*
 * Lowers hp or gauges of combatants picked by position, mark or attribute. Inputs arrive in
 * walkCount, workValue and workAmount, whose meaning changes from effect to effect, so they must
 * be set for the particular effect before the call. StrikerStrikes and ColumnStrike only work out
 * boxes and leave the hits to StrikeArea. The gate's value is split over battleRegisters 24 (low
 * byte) and 25 (high byte).
 */
#include "battle/rules/battle_state.h"
#include "battle/rules/rule_walks.h"

// Field effects that hit by place: the strikes around marked strikers, the column strike, the strength cap, the box
// hit, the rolled losses, the hit beyond the front line, and the two stages of the gate assault.

namespace ember {

namespace {

constexpr int kTargetMark = 8;
constexpr int kStrikerMark = 4;
constexpr int kFieldTop = 72;
constexpr int kFieldBottom = 184;

/// The gate: strikers of side A inside this box hit it instead of striking around them.
constexpr int kGateLeft = 32;
constexpr int kGateRight = 80;
constexpr int kGateTop = 88;
constexpr int kGateBottom = 152;
constexpr int kGateHit = 0x0F00;

}  // namespace

void BattleState::StrikeArea(RuleSide target, int scanCount, int mode, int x0, int x1, int y0, int y1) {
    BattleSide& s = SideOf(target);
    // StrikerStrikes and ColumnStrike pass no mask or amount, so their callers must have left
    // these in workValue and workAmount. A mask of 0 hits nobody.
    const int mask = workValue;
    const int amount = workAmount;
    effectMode = mode;
    RuleWalks::ScanActing(s, scanCount, [&](int index) {
        CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
        if ((c.attributes & mask) == 0 || c.y < y0 || c.y > y1 || c.x < x0 || c.x > x1) {
            return;
        }
        // Mode 1 draws a fresh roll for each target; mode 0 takes the same amount from all. With a
        // roll of 45 and stance bit 0 set, 25 is taken, so 30 hp becomes 5. Any other mode changes
        // no hp.
        if (mode == 1) {
            RollScaled(amount);
            if ((c.stance & 0x01) != 0) {
                rollResult = std::max(rollResult - 20, 0);
            }
            c.hp = std::max(c.hp - rollResult, 0);
        } else if (mode == 0) {
            c.hp = std::max(c.hp - amount, 0);
        }
    });
}

void BattleState::CapStrength() {
    BattleSide& b = SideOf(RuleSide::B);
    RuleWalks::ForEachActing(b, 0, b.groupCount, [&](int index) {
        CombatantRecord& c = b.combatants[static_cast<std::size_t>(index)];
        c.hp = std::min(c.hp, workValue);
        // The cap applies to every acting combatant of side B, but only those carrying mark 8, as
        // set by FrontLineHit for example, are retired.
        if ((c.effectMarks & kTargetMark) != 0) {
            RetireCombatant(RuleSide::B, index);
        }
    });
}

void BattleState::StrikerStrikes(RuleSide acting) {
    BattleSide& own = SideOf(acting);
    const RuleSide other = OtherSide(acting);
    const int reach = walkCount;
    // Each entry's count is taken when its walk starts, so a striker retired during the walk still counts.
    RuleWalks::ForEachActing(own, 0, own.groupCount, [&](int index) {
        CombatantRecord& c = own.combatants[static_cast<std::size_t>(index)];
        if ((c.effectMarks & kStrikerMark) == 0) {
            return;
        }
        // Cleared before the strike, so one marking gives one strike.
        c.effectMarks &= ~kStrikerMark;
        // Only register 24 tells whether the gate stands; side B has no gate.
        if (acting == RuleSide::A && battleRegisters[24] >= 1) {
            // While register 24 is at least 1, a side A striker outside the gate box hits nothing,
            // yet is retired below all the same.
            HitGate(index);
        } else {
            // The low edges stop at 0: a striker at x 10 with reach 24 covers 0 to 34.
            StrikeArea(other, SideOf(other).liveCount, 0, std::max(c.x - reach, 0), c.x + reach,
                       std::max(c.y - reach, 0), c.y + reach);
        }
        RetireCombatant(acting, index);
    });
}

void BattleState::HitGate(int index) {
    const CombatantRecord& c = SideOf(RuleSide::A).combatants.at(static_cast<std::size_t>(index));
    if (c.x < kGateLeft || c.x > kGateRight || c.y < kGateTop || c.y > kGateBottom) {
        return;
    }
    battleRegisters[23] |= 1;
    // kGateHit is 15 * 256, so a hit lowers only the high register until the value runs out: 10000
    // (registers 16 and 39) becomes 6160 (16 and 24).
    const int gate = std::max(battleRegisters[24] + battleRegisters[25] * 256 - kGateHit, 0);
    battleRegisters[24] = gate & 255;
    battleRegisters[25] = (gate >> 8) & 255;
}

void BattleState::ColumnStrike() {
    const auto& columns = BattleTables::Data().strikeColumns;
    const int pair = walkCount;
    // Both edges of the pair must exist: pair 3 reads entries 6 and 7, so the table needs at least
    // 8.
    if (pair < 0 || 2 * pair + 1 >= static_cast<int>(columns.size())) {
        return;
    }
    const int x0 = columns[static_cast<std::size_t>(2 * pair)];
    const int x1 = columns[static_cast<std::size_t>(2 * pair + 1)];
    StrikeArea(RuleSide::A, SideOf(RuleSide::A).liveCount, 1, x0, x1, kFieldTop, kFieldBottom);
    StrikeArea(RuleSide::B, SideOf(RuleSide::B).liveCount, 1, x0, x1, kFieldTop, kFieldBottom);
}

void BattleState::CountGateAssault() {
    walkCount = 10;
    // Zeroed before the marks are processed, because the mean and the roll below read what these
    // two fields hold afterwards.
    workMagnitude = 0;
    workFlags = 0;
    effectMode = 2;
    ProcessTargetMarks(RuleSide::A);
    const int mean = workMagnitude / std::max(workFlags, 1);
    const auto& brackets = BattleTables::Data().gateBrackets;
    int divisor = 0;
    for (int k = 0; k < 3; ++k) {
        // Entries are pairs of upper bound and divisor, and the first bound not below the mean
        // wins. If none fits, the divisor stays 0 and the count becomes 0.
        if (brackets[static_cast<std::size_t>(2 * k)] >= mean) {
            divisor = brackets[static_cast<std::size_t>(2 * k + 1)];
            if (k == 0) {
                walkCount = 1;
            }
            break;
        }
    }
    RollScaled(workFlags);
    const int count = divisor == 0 ? 0 : (workFlags + rollResult) / divisor;
    battleRegisters[21] = count;
    battleRegisters[22] = walkCount;
    // Register 20 limits the total. With a count of 3 at 10 each but only 25 in register 20, the
    // result becomes 25 at 1 each.
    if (battleRegisters[20] < walkCount * count) {
        battleRegisters[21] = battleRegisters[20];
        battleRegisters[22] = 1;
    }
}

void BattleState::BoxHit() {
    BattleSide& a = SideOf(RuleSide::A);
    const int mask = walkCount;
    const int limit = workValue;
    const int relief = workAmount;
    RuleWalks::ScanActing(a, a.liveCount, [&](int index) {
        CombatantRecord& c = a.combatants[static_cast<std::size_t>(index)];
        if (c.x < 96 || c.x > 144 || c.y < 72 || c.y > 120) {
            return;
        }
        c.effectMarks |= kTargetMark;
        RollScaled(limit);
        // Here the mask brings relief instead of selecting targets: a roll of 40 with relief 15
        // costs a matching combatant 25. Everyone in the box is marked and hit.
        if ((c.attributes & mask) != 0) {
            rollResult = std::max(rollResult - relief, 0);
        }
        c.hp = std::max(c.hp - rollResult, 0);
    });
}

void BattleState::RolledLosses() {
    BattleSide& b = SideOf(RuleSide::B);
    const int strengthLimit = walkCount;
    const int gaugeLimit = workValue;
    RuleWalks::ScanActing(b, b.liveCount, [&](int index) {
        CombatantRecord& c = b.combatants[static_cast<std::size_t>(index)];
        RollScaled(strengthLimit);
        c.hp = std::max(c.hp - rollResult, 0);
        // This roll overwrites rollResult, so the hp loss has to be applied before it.
        RollScaled(gaugeLimit);
        c.gaugeE = std::max(c.gaugeE - rollResult, 0);
    });
}

void BattleState::FrontLineHit(RuleSide acting) {
    const RuleSide target = OtherSide(acting);
    BattleSide& s = SideOf(target);
    const int loss = walkCount;
    RuleWalks::ScanActing(s, s.liveCount, [&](int index) {
        CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
        // Standing exactly on the line counts as beyond it for both sides.
        const bool beyond = target == RuleSide::B ? c.x >= frontLineX : c.x <= frontLineX;
        if (!beyond) {
            return;
        }
        c.effectMarks |= kTargetMark;
        c.gaugeE = std::max(c.gaugeE - loss, 0);
    });
}

}  // namespace ember
