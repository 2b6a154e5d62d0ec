#include "battle/rules/battle_state.h"
#include "battle/rules/rule_walks.h"
#include "battle/rules/view/battle_screen.h"

// Contact attacks: each acting combatant of the passing side looks for an enemy whose box overlaps its own and
// attacks it; damage and push-back only accumulate on the target until the settlement.

namespace ember {

namespace {

constexpr int kBoxWidth = 16;
constexpr int kBoxHeight = 17;
constexpr int kWideSize = 2;
constexpr int kOverlayBattleKind = 16;  ///< Fights only while the field map's overlay is open.

/// A level band, 0 to 7.
int Band(int value) {
    if (value < 0) {
        return 0;
    }
    return std::min(value, 255) >> 5;
}

}  // namespace

int BattleState::ActionCost(int costKind, int actionId) {
    if (costKind < 0 || costKind > 3) {
        return 0;
    }
    return BattleTables::ActionCosts(actionId).columns[static_cast<std::size_t>(costKind)];
}

int BattleState::BoxesOverlap(int ax, int ay, int aSize, int bx, int by, int bSize, int flag) {
    // The values of side A come first when the flag is 1; the wide box is always the side-B one.
    if (flag != 1) {
        std::swap(ax, bx);
        std::swap(ay, by);
        std::swap(aSize, bSize);
    }
    if (bSize == kWideSize) {
        bx += kBoxWidth;
    }
    const bool across = ax < bx + kBoxWidth && bx < ax + kBoxWidth;
    const bool along = ay < by + kBoxHeight && by < ay + kBoxHeight;
    return across && along ? 1 : -1;
}

bool BattleState::FieldOverlayOpen() const {
    // Without a screen there is no field map, and so no overlay to open.
    return screen != nullptr && screen->battleField.IsOpen();
}

void BattleState::FindContact(RuleSide side, int attacker) {
    BattleSide& own = SideOf(side);
    BattleSide& other = SideOf(OtherSide(side));
    const CombatantRecord& a = own.combatants.at(static_cast<std::size_t>(attacker));
    int candidate = -1;
    RuleWalks::ScanActing(other, other.liveCount, [&](int index) {
        const CombatantRecord& b = other.combatants[static_cast<std::size_t>(index)];
        const bool overlap = side == RuleSide::A ? BoxesOverlap(a.x, a.y, a.size, b.x, b.y, b.size, 1) > 0
                                                 : BoxesOverlap(a.x, a.y, a.size, b.x, b.y, b.size, 0) > 0;
        // The last overlapping record in scan order is the one attacked.
        if (overlap) {
            candidate = index;
        }
    });
    contactTarget = candidate;
    if (BattleTables::battleKind == kOverlayBattleKind && !FieldOverlayOpen()) {
        contactTarget = -1;
    }
}

void BattleState::ContactPass(RuleSide side) {
    BattleSide& s = SideOf(side);
    roundFlags |= 4;
    s.pushedCount = 0;
    s.pushTotal = 0;
    RuleWalks::ScanActing(s, s.liveCount, [&](int index) {
        s.combatants[static_cast<std::size_t>(index)].damageDealt = 0;
        FindContact(side, index);
        if (contactTarget < 0) {
            LowerGaugeE(side, ActionCost(3, s.action), index);
        } else {
            ResolveContact(side, index, contactTarget);
        }
    });
    if (side == RuleSide::A) {
        roundFlags = (roundFlags & ~4) | 1;
    } else {
        roundFlags = (roundFlags & ~0xD) | 8;
    }
}

void BattleState::ResolveContact(RuleSide side, int attacker, int target) {
    BattleSide& own = SideOf(side);
    BattleSide& other = SideOf(OtherSide(side));
    CombatantRecord& a = own.combatants.at(static_cast<std::size_t>(attacker));
    CombatantRecord& b = other.combatants.at(static_cast<std::size_t>(target));
    a.state |= 1;
    if ((a.stance & 0x01) != 0) {
        LowerGaugeE(side, ActionCost(1, own.action), attacker);
        return;
    }
    if ((a.stance & 0x02) != 0) {
        LowerGaugeE(side, ActionCost(2, own.action), attacker);
        workValue = 0;
        Recoil(side, attacker, target);
    } else {
        // The defence is rolled before the attack, which fixes the order of the draws.
        const SideRecord& defender = other.record;
        workValue = ApplyModifier(other, 2, b.gaugeC);
        if ((b.stance & 0x01) != 0) {
            const int level = Band(other.levelBias + ApplyModifier(other, 4, b.gaugeE) - other.levelBase);
            workValue += level * defender.holdBonus;
        }
        percentValue = workValue * 256 / 100;
        RollScaled(defender.defenseFactorLimit);
        factorValue = rollResult + defender.defenseFactorBase;
        const int defence = (percentValue * factorValue) >> 8;

        const SideRecord& striker = own.record;
        LowerGaugeE(side, ActionCost(0, own.action), attacker);
        const int level = Band(own.levelBias + ApplyModifier(own, 4, a.gaugeE) - own.levelBase);
        RollScaled(striker.attackRollLimit);
        const int roll = rollResult;
        const int strength = ApplyModifier(own, 1, a.gaugeB);
        percentValue = ((roll * level + strength) * 256) / 100;
        RollScaled(striker.attackFactorLimit);
        factorValue = rollResult + striker.attackFactorBase;
        const int attack = (percentValue * factorValue) >> 8;

        workValue = attack - defence;
        if (workValue < 0) {
            workValue = 0;
            Recoil(side, attacker, target);
        }
    }
    a.damageDealt = workValue;
    b.damageTaken += workValue;
    b.pushTaken += workValue;
}

void BattleState::Recoil(RuleSide side, int attacker, int target) {
    BattleSide& own = SideOf(side);
    CombatantRecord& a = own.combatants.at(static_cast<std::size_t>(attacker));
    const CombatantRecord& b = SideOf(OtherSide(side)).combatants.at(static_cast<std::size_t>(target));
    if ((b.stance & 0x01) != 0) {
        const bool atLimit =
            side == RuleSide::A ? a.x + a.pushTaken + 3 > own.frontReset : a.x - a.pushTaken - 3 < own.frontReset;
        if (atLimit) {
            return;
        }
    }
    a.pushTaken += 3;
}

}  // namespace ember
