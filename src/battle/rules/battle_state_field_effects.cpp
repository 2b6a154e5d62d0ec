/*
 * Applies the rule that belongs to a presentation row. ApplyFieldEffect copies the row's three
 * parameters into shared work members, takes the acting side from actionFlags, and then either
 * walks the fifth gauge over a range of groups or hands over to a more specific rule. The gauge
 * helpers read their amounts from walkCount and workValue rather than from arguments, so those
 * must be loaded before a walk. ProcessTargetMarks depends on effectMode in the same way: the mode
 * is set first and decides what becomes of each marked combatant.
 */
#include "battle/rules/battle_state.h"
#include "battle/rules/rule_walks.h"

// Field effects: the rules that a presentation row applies when its result comes. The dispatcher, the walks that
// raise and lower the fifth gauge of whole groups, and the handling of the combatants that carry the target mark.

namespace ember {

namespace {

/// Field effect types of the presentation rows.
enum class FieldEffect {
    // These are the raw type numbers that ApplyFieldEffect receives, so renumbering them would
    // change which rule a row triggers. A number not listed matches no case and changes nothing
    // beyond the set-up before the switch.
    None = 0,
    GaugeSwing = 1,
    StrengthCap = 2,
    StrikerStrikes = 3,
    ColumnStrike = 4,
    RetireMarked = 5,
    PassMarked = 6,
    GateCount = 7,
    GateDamage = 8,
    FrontGroupSwing = 9,
    RearGroupSwing = 10,
    BoxHit = 11,
    RolledLosses = 12,
    FrontLineHit = 13,
    RolledDrain = 14,
};

constexpr int kTargetMark = 8;
constexpr int kStrikerMark = 4;

}  // namespace

void BattleState::ApplyFieldEffect(int type) {
    const PresentationRow& row = BattleTables::Data().presentationRows.at(static_cast<std::size_t>(actionRow));
    // Bit 1 of actionFlags picks the parameter set, so one row can carry different amounts for its
    // start and its end.
    const auto& params = (actionFlags & 2) == 0 ? row.startParams : row.endParams;
    walkCount = params[0];
    workValue = params[1];
    workAmount = params[2];
    const RuleSide acting = (actionFlags & 1) == 0 ? RuleSide::A : RuleSide::B;
    const RuleSide other = OtherSide(acting);
    // Bit 0 of roundFlags is the one the round loop tests to choose side B's half, so it is raised
    // when side A acts.
    if (acting == RuleSide::A) {
        roundFlags |= 1;
    } else {
        roundFlags &= ~1;
    }
    const bool a = acting == RuleSide::A;
    switch (static_cast<FieldEffect>(type)) {
        case FieldEffect::GaugeSwing:
            WalkGaugeE(acting, 0, SideOf(acting).groupCount, GaugeOperation::Raise);
            WalkGaugeE(other, 0, SideOf(other).groupCount, GaugeOperation::Lower);
            return;
        case FieldEffect::StrengthCap:
            // Some effects exist for side A alone; when side B acts they change nothing more.
            if (a) {
                CapStrength();
            }
            return;
        case FieldEffect::StrikerStrikes:
            StrikerStrikes(acting);
            return;
        case FieldEffect::ColumnStrike:
            ColumnStrike();
            return;
        case FieldEffect::RetireMarked:
            effectMode = 0;
            ProcessTargetMarks(acting);
            return;
        case FieldEffect::PassMarked:
            effectMode = 1;
            ProcessTargetMarks(acting);
            return;
        case FieldEffect::GateCount:
            if (a) {
                CountGateAssault();
            }
            return;
        case FieldEffect::GateDamage:
            if (a) {
                // The damage is the product of registers 21 and 22, and the result stops at zero:
                // 100 less 3 times 40 leaves 0, not -20.
                battleRegisters[20] = std::max(battleRegisters[20] - battleRegisters[21] * battleRegisters[22], 0);
            }
            return;
        case FieldEffect::FrontGroupSwing:
            WalkGaugeE(acting, 0, 1, GaugeOperation::Raise);
            WalkGaugeE(other, 0, SideOf(other).groupCount, GaugeOperation::Lower);
            return;
        case FieldEffect::RearGroupSwing:
            // The last group of four is index 3; the lower bound keeps the start at 0 for a side
            // without groups.
            WalkGaugeE(acting, std::max(SideOf(acting).groupCount - 1, 0), 1, GaugeOperation::Raise);
            WalkGaugeE(other, 0, SideOf(other).groupCount, GaugeOperation::Lower);
            return;
        case FieldEffect::BoxHit:
            if (a) {
                BoxHit();
            }
            return;
        case FieldEffect::RolledLosses:
            if (a) {
                RolledLosses();
            }
            return;
        case FieldEffect::FrontLineHit:
            FrontLineHit(acting);
            return;
        case FieldEffect::RolledDrain:
            // Both sides are drained, whichever one acts.
            WalkGaugeEA(0, SideOf(RuleSide::A).groupCount, GaugeOperation::LowerRolled);
            WalkGaugeEB(0, SideOf(RuleSide::B).groupCount, GaugeOperation::LowerRolled);
            return;
        case FieldEffect::None:
            return;
    }
}

// first and count are in groups, while the callback receives the index of a single combatant.
void BattleState::WalkGaugeE(RuleSide side, int first, int count, GaugeOperation operation) {
    RuleWalks::ForEachActing(SideOf(side), first, count, [&](int index) {
        switch (operation) {
            case GaugeOperation::Raise:
                RaiseGaugeE(side, index);
                return;
            case GaugeOperation::Lower:
                LowerGaugeE(side, index);
                return;
            case GaugeOperation::LowerRolled:
                LowerGaugeERolled(side, index);
                return;
        }
    });
}

// Raises by walkCount up to the combatant's own maximum: 90 plus 20 with a maximum of 100 gives
// 100.
void BattleState::RaiseGaugeE(RuleSide side, int index) {
    CombatantRecord& c = SideOf(side).combatants.at(static_cast<std::size_t>(index));
    c.gaugeE = std::min(c.gaugeE + walkCount, c.gaugeEMax);
}

void BattleState::LowerGaugeE(RuleSide side, int index) {
    CombatantRecord& c = SideOf(side).combatants.at(static_cast<std::size_t>(index));
    c.gaugeE = std::max(c.gaugeE - workValue, 0);
}

// Here workValue is the range handed to the roll and walkCount a fixed base: a roll of 7 on a base
// of 5 takes 12 from the gauge. Each combatant gets its own roll.
void BattleState::LowerGaugeERolled(RuleSide side, int index) {
    CombatantRecord& c = SideOf(side).combatants.at(static_cast<std::size_t>(index));
    RollScaled(workValue);
    rollResult += walkCount;
    c.gaugeE = std::max(c.gaugeE - rollResult, 0);
}

void BattleState::ProcessTargetMarks(RuleSide side) {
    BattleSide& s = SideOf(side);
    // The count is read once: retiring marked combatants lowers the live count during the walk.
    RuleWalks::ScanActing(s, s.liveCount, [&](int index) {
        CombatantRecord& c = s.combatants[static_cast<std::size_t>(index)];
        if ((c.effectMarks & kTargetMark) == 0) {
            return;
        }
        // The mark is taken off before the action, so it is used up in every mode, including one
        // that does nothing else.
        c.effectMarks &= ~kTargetMark;
        switch (effectMode) {
            case 0:
                RetireCombatant(side, index);
                return;
            case 1:
                PassFrontLimit(side, index);
                return;
            case 2:
                // Only side A sums the positions of its marked combatants.
                if (side == RuleSide::A) {
                    // Adds to the running totals without clearing them, so they must be zero
                    // before the walk. Marked combatants at x 10, 20 and 30 add 60 to
                    // workMagnitude and 3 to workFlags.
                    workMagnitude += c.x;
                    workFlags += 1;
                }
                return;
            default:
                return;
        }
    });
}

// Removes the combatant as DefeatCombatant does, but starts no defeat effect.
void BattleState::RetireCombatant(RuleSide side, int index) {
    RemoveCombatant(SideOf(side), index);
}

void BattleState::ClearTargetMarks(RuleSide side) {
    for (CombatantRecord& c : SideOf(side).combatants) {
        // Keeps only the striker mark and drops every other bit, so 0x0F becomes 0x04. The loop
        // covers the whole array, not just the live combatants.
        c.effectMarks &= kStrikerMark;
    }
}

}  // namespace ember
