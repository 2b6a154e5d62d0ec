/*
 * Turns a skill row, the attacker's stats and a random bonus into damage or healing and applies it
 * to the target. A damage step first prepares the attack, which refreshes the attributes and the
 * attack value, then fills the shared amount from one of the battle formulas and hands it to a
 * common closing method. That method checks for a block, scales and limits the amount, takes the
 * HP and may wake the target. Healing skips the preparation and has its own closing method with
 * its own limit.
 */
#include <algorithm>

#include "battle/action/action_sequence.h"
#include "battle/control/game_preset.h"
#include "battle/units/battle_formulas.h"
#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/action_ids.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

constexpr int kMostHealing = 999;
/// The counters, which strike with the guard that the target had when it decided to answer.
constexpr int kCounterA = 179;
constexpr int kCounterB = 230;
/// A strike that is stronger when the whole formation stands behind it.
constexpr int kFormationStrike = 53;
// 1.25 has an exact binary form, so GetDamageMultiplier can compare a stored rate with it by
// equality.
constexpr float kBoost = 1.25F;
/// The field conditions that do not halve healing.
constexpr int kFirstUnhalvedBoost = 7;
constexpr int kLastUnhalvedBoost = 8;
/// The first equipment type of the spells.
constexpr int kFirstSpellEquipType = 9;

int Excess(int value, int threshold) {
    return std::max(value - threshold, 0);
}

/// In the challenge, every blow and every heal may score for its side; elsewhere nothing is rolled.
void TallyDamage(int hitCount) {
    if (GameState::EventCode255) {
        GameMain::Preset().FlowManager->AddScoreA(hitCount);
    }
}

void TallyHealing(int hitCount) {
    if (GameState::EventCode255) {
        GameMain::Preset().FlowManager->AddScoreB(hitCount);
    }
}

}  // namespace

void ActionSequence::PrepareAttack() {
    // The two counters leave here before Attributes is written, so they keep the attributes that
    // the sequence already held and use the guard stored in ActionValueB.
    if ((ActionId == kCounterA || ActionId == kCounterB) && Skill->_linkIndexA == BattleSkill::kCounterKind) {
        return PrepareCounterAttack();
    }
    Attributes = Skill->_attributes;
    Target->_subState->ComputeAttributeValue(Attributes);
    if (Skill->_orderReset) {
        // Belongs between the two calls: the target's value is computed above and its guard is
        // read below.
        Target->_subState->_battleValue = 0;
    }
    AttackValue = BattleFormulas::ReduceByHalfDefense(SlotValue, Target->GetSubStateValue());
}

void ActionSequence::PrepareCounterAttack() {
    Target->_subState->_battleValue = GameState::ActionValueB;
    AttackValue = BattleFormulas::ReduceByHalfDefense(SlotValue, GameState::ActionValueB);
}

// With BaseValueOnly no unit is read, and the caller gets the number that ActorStatValue already
// holds, so something must have stored it beforehand. Otherwise the stat comes from the actor, or
// from unit 4 when UseReserveUnit is set, and is stored there for later readers.
int ActionSequence::ReadAttackStat(int statIndex) {
    if (!BaseValueOnly) {
        const BattleUnit& source = UseReserveUnit ? *GameMain::Preset().AllUnits[4] : *Actor;
        GameState::ActorStatValue = source.GetStat(statIndex);
    }
    return GameState::ActorStatValue;
}

// TypeLevel 0 gives 0 without a roll; TypeLevel 4 calls RandomRange with the bounds 1 and 13.
int ActionSequence::RollBonus() const {
    return TypeLevel != 0 ? GameUtil::RandomRange(1, 3 * TypeLevel + 1) : 0;
}

void ActionSequence::StepStatDamage(int statIndex) {
    PrepareAttack();
    const int stat = ReadAttackStat(statIndex);
    const int bonus = RollBonus();
    const int strikes = Skill->_coefB - PowerOffset;
    const float attack = static_cast<float>(AttackValue);
    // Only the base value and the bonus are reported here. The target's guard and evade rate play
    // no part and its HP stays as it is, yet the hit is still tallied.
    if (BaseValueOnly) {
        Result->_value = BattleFormulas::ComputeBaseDamage(Skill->_coefA, strikes, Skill->_coefC, EquipValue, stat,
                                                           Excess(stat, 19) / 2, attack) +
                         bonus;
        TallyDamage(HitCount);
        return;
    }
    Amount =
        BattleFormulas::ComputeDamage(Skill->_coefA, strikes, Skill->_coefC, EquipValue, stat, Excess(stat, 19) / 2,
                                      Target->GetSubStateValueDoubled(), attack, Target->GetEvadeRate(), bonus);
    ApplyDamage();
}

// The formula takes both slot values unreduced and ignores AttackValue. PrepareAttack is still
// needed, because it sets the Attributes that ApplyDamage reads.
void ActionSequence::StepMixedDamage() {
    PrepareAttack();
    const int stat = ReadAttackStat(0);
    const int bonus = RollBonus();
    const int base =
        BattleFormulas::ComputeBase2(Skill->_coefA, Skill->_coefC, EquipValue, stat, SlotValue, SlotValue2);
    Amount = BattleFormulas::ComputeScaled(base, bonus, Target->GetEvadeRate(), Target->GetSubStateValueDoubled());
    ApplyDamage();
}

void ActionSequence::StepHpScaledDamage() {
    PrepareAttack();
    // Read straight from the actor, so BaseValueOnly and UseReserveUnit have no effect on this
    // step.
    const int stat = Actor->GetStat3();
    GameState::ActorStatValue = stat;
    const int bonus = RollBonus();
    const int base = BattleFormulas::ComputeBase3(Skill->_coefA, Skill->_code, Skill->_coefC, EquipValue, stat,
                                                  Actor->GetMaxHp(), Actor->GetHp());
    Amount = BattleFormulas::ComputeScaled(base, bonus, Target->GetEvadeRate(), Target->GetSubStateValueDoubled());
    ApplyDamage();
}

void ActionSequence::StepMaxHpDamage() {
    PrepareAttack();
    const int bonus = RollBonus();
    const int base = BattleFormulas::ComputeBase4(Target->GetMaxHp(), Skill->_coefC);
    Amount = BattleFormulas::ComputeScaled(base, bonus, Target->GetEvadeRate(), Target->GetSubStateValueDoubled());
    ApplyDamage();
}

void ActionSequence::StepFixedDamage() {
    PrepareAttack();
    const int stat = ReadAttackStat(1);
    const int bonus = RollBonus();
    // Neither evade rate nor guard enters here, but the multiplier and the limit in ApplyDamage
    // still do.
    Amount = BattleFormulas::ComputeBase5(Skill->_coefC, EquipValue, stat, SlotValue) + bonus;
    ApplyDamage();
}

// The target's _excludedMark stops one blow that has any of the first four attributes and does not
// come from the plan table. The mark is used up, Continue ends the sequence's run, and true tells
// ApplyDamage to leave without tallying or taking HP.
bool ActionSequence::CheckChargeBlock() {
    if (Skill->_fromPlanTable || !Attributes.AnyOfFirstFour() || !Target->_excludedMark) {
        return false;
    }
    Result->_reaction = ReactionCode::Reaction4;
    Target->_excludedMark = false;
    Result->ClearResult();
    Continue = false;
    return true;
}

// The factors multiply rather than add: a matching target flag and an actor with _excludedMark
// give 1.25 * 2.0 = 2.5, so 200 becomes 500.
float ActionSequence::GetDamageMultiplier() const {
    float multiplier = 1.0F;
    if (Skill->MatchesTargetFlag(*Actor)) {
        multiplier *= kBoost;
    }
    if (Actor->_reaction->GetState219() && Skill->_valueType >= kFirstSpellEquipType) {
        multiplier *= 1.5F;
    }
    const bool spell = ActionId >= action_ids::kFirstSpell && ActionId <= action_ids::kLastSpell;
    // A category that matches both round values is still boosted only once.
    if (spell &&
        (Skill->_category == GameState::RoundStage + 5 || Skill->_category == GameState::RoundStageValue + 5)) {
        multiplier *= kBoost;
    }
    if (Actor->_isAlly) {
        // The formation strike depends on the actor's own rate alone; the other actions need both
        // a party that can act and a match on the skill's category.
        const bool boosted = ActionId == kFormationStrike
                                 ? Actor->_resistance._rates._rateC == kBoost
                                 : Party::FirstMembersCanAct() && Actor->_resistance.IsWeakTo(Skill->_category);
        if (boosted) {
            multiplier *= kBoost;
        }
    }
    if (Actor->GetRateMultiplier() != 1.0F) {
        multiplier *= Actor->GetRateMultiplier();
    }
    if (Actor->_excludedMark) {
        multiplier *= 2.0F;
    }
    if (Target->_isAlly && GameState::ActionAttributesA.Intersects(Attributes)) {
        // A scale of 30 gives 1 + 30 / -100, so 70 percent of the damage remains. Allied targets
        // use set A and the others set B.
        multiplier *= 1.0F + GameState::ActionScaleA / -100.0F;
    } else if (!Target->_isAlly && GameState::ActionAttributesB.Intersects(Attributes)) {
        multiplier *= 1.0F + GameState::ActionScaleB / -100.0F;
    }
    if (Target->_alertBlocked || Target->_resistanceMark) {
        multiplier *= 0.5F;
    }
    return multiplier;
}

void ActionSequence::ApplyDamage() {
    if (CheckChargeBlock()) {
        return;
    }
    Multiplier = GetDamageMultiplier();
    // Records the amount before scaling and limiting, and leaves the target's HP alone. Multiplier
    // has already been stored by then.
    if (RecordOnly) {
        TallyDamage(HitCount);
        Result->_value = Amount;
        return;
    }
    if (Multiplier != 1.0F) {
        // Fractions are dropped: 81 * 1.25 = 101.25 becomes 101.
        Amount = std::max(BattleFormulas::Truncate(Multiplier * static_cast<float>(Amount)), 0);
    }
    Amount = std::clamp(Amount, 0, BattleFormulas::kMostDamage);
    TallyDamage(HitCount);
    Target->TakeHpDamage(Amount);
    // ApplyRowStatuses sets SkipWakeUp when it applies status 3; without this test WakeTarget
    // would clear that status with the blow.
    if (!SkipWakeUp) {
        WakeTarget();
    }
}

// One blow ends one status at most, with _status3 going first. _status3 simply ends, while
// _status4 turns into one of three conditions. A target with neither keeps its counter and status
// code.
void ActionSequence::WakeTarget() {
    if (Target->_status3) {
        Target->_status3 = false;
    } else if (Target->_status4) {
        Target->_status4 = false;
        switch (GameUtil::RandomRange(0, 3)) {
            case 0:
                Target->_conditionA = true;
                break;
            case 1:
                Target->_conditionB = true;
                break;
            // Takes whatever roll is neither 0 nor 1. The depth grows by one each time and stops
            // at 3.
            default:
                Target->_conditionC = true;
                Target->_conditionDepth = std::min(Target->_conditionDepth + 1, 3);
                break;
        }
        // The waiting counter moves to the new condition and is then zeroed so that it cannot be
        // used again.
        Target->_conditionCounter = Target->_pendingConditionCounter;
        Target->_pendingConditionCounter = 0;
    } else {
        return;
    }
    Target->_statusCounter = 0;
    Result->_statusCode = StatusCode::None;
}

void ActionSequence::ApplyHealing() {
    if (Amount != 0) {
        if (Skill->MatchesTargetFlag(*Actor)) {
            // Integer steps round down one after another, so their order matters: 7 becomes 35 / 4
            // = 8, and with the 3 / 2 step 24 / 2 = 12.
            Amount = Amount * 5 / 4;
        }
        if (Actor->_reaction->GetState219() && Skill->_valueType >= kFirstSpellEquipType) {
            Amount = Amount * 3 / 2;
        }
    }
    if (Actor->_equipmentType7 && GameState::RoundStageValue != kFirstUnhalvedBoost &&
        GameState::RoundStageValue != kLastUnhalvedBoost) {
        Amount /= 2;
    }
    if (Actor->_excludedMark) {
        Amount *= 2;
    }
    // The limit comes after all the scaling, so 600 doubled to 1200 heals 999. An amount of 0
    // still reaches ProtectedHeal and counts as a hit.
    Amount = std::clamp(Amount, 0, kMostHealing);
    TallyHealing(HitCount);
    Target->ProtectedHeal(Amount);
    Result->_hit = true;
}

}  // namespace ember

namespace ember {
namespace {

/// Bit of `UnitSubState::_statusBits` against which action 12 is deadly.
constexpr int kDoomedBit = 20;
constexpr int kDeadlyAction = 12;
/// The actions that the doubling item strengthens.
constexpr int kDoubledStrike = 153;
constexpr int kDoubledCounter = 230;

int Half(int stat) {
    return std::max(stat - 19, 0) / 2;
}

}  // namespace

// Reads the target's guard and evade rate at the moment of the call, so PrepareAttack has to run
// before it.
int ActionSequence::Scale(int core, int bonus) const {
    return BattleFormulas::ComputeScaled(core, bonus, Target->GetEvadeRate(), Target->GetSubStateValueDoubled());
}

void ActionSequence::StepCostScaledDamage() {
    PrepareAttack();
    const int stat = ReadAttackStat(4);
    const int bonus = RollBonus();
    // Must precede the formula, which takes the cost from Skill; the row keeps this actor's cost
    // afterwards.
    Skill->_costA = Actor->GetActionCostA(ActionId);
    const int core = BattleFormulas::ComputeBase6(Skill->_code, Skill->_costA, Skill->_coefA, Skill->_coefC, EquipValue,
                                                  stat, static_cast<float>(AttackValue), Half(stat));
    Amount = Scale(core, bonus);
    ApplyDamage();
}

// The target's maximum HP sets the scale, and its guard and evade rate are left out.
void ActionSequence::StepMaxHpHealing() {
    const int bonus = RollBonus();
    Amount =
        BattleFormulas::ComputeRandomBase7(Skill->_coefC, EquipValue, Actor->GetStat4(), Target->GetMaxHp()) + bonus;
    ApplyHealing();
}

void ActionSequence::StepLostHpDamage() {
    PrepareAttack();
    const int stat = ReadAttackStat(5);
    const int bonus = RollBonus();
    const int core = BattleFormulas::ComputeBase8(Skill->_code, Skill->_coefC, Skill->_coefA, stat, Actor->GetMaxHp(),
                                                  Actor->GetHp());
    Amount = Scale(core, bonus);
    ApplyDamage();
}

void ActionSequence::StepStat0DerivedDamage() {
    PrepareAttack();
    const int stat = ReadAttackStat(0);
    const int bonus = RollBonus();
    const int core = BattleFormulas::ComputeDamageWithRoot(Skill->_coefA, Skill->_coefB - PowerOffset, Skill->_coefC,
                                                           EquipValue, stat, Half(stat), Actor->GetDerivedValue());
    Amount = Scale(core, bonus);
    // Doubles what Scale returned, before ApplyDamage adds its multiplier and limit.
    if (Actor->_specialItem249 && (ActionId == action_ids::kBareHands || ActionId == kDoubledStrike)) {
        Amount *= 2;
    }
    ApplyDamage();
}

void ActionSequence::StepDefenceStatDamage() {
    PrepareAttack();
    const int bonus = RollBonus();
    // TypeLevel counts twice, once in the bonus roll and once in the formula, and the stat is the
    // target's own.
    const int core =
        BattleFormulas::ComputeBase10(Skill->_coefA, Skill->_coefC, EquipValue, Target->GetStat3(), TypeLevel);
    Amount = Scale(core, bonus);
    ApplyDamage();
}

void ActionSequence::StepStat4Damage(int statIndex) {
    PrepareAttack();
    const int stat = ReadAttackStat(statIndex);
    const int bonus = RollBonus();
    const int core = BattleFormulas::ComputeBase11(Skill->_coefA, Skill->_coefC, EquipValue, stat, Half(stat));
    Amount = Scale(core, bonus);
    if (statIndex == 4 && Actor->_specialItem249 && ActionId == kDoubledCounter) {
        Amount *= 2;
    }
    ApplyDamage();
}

void ActionSequence::StepSplitDamage() {
    PrepareAttack();
    const int stat = ReadAttackStat(4);
    const int bonus = RollBonus();
    const int core =
        BattleFormulas::ComputeBase12(Skill->_coefA, stat, Skill->_effectId, TypeLevel, EquipValue, Skill->_coefC);
    Amount = Scale(core, bonus);
    ApplyDamage();
}

void ActionSequence::StepStat4PlainDamage() {
    PrepareAttack();
    const int stat = ReadAttackStat(4);
    const int bonus = RollBonus();
    const int core = BattleFormulas::ComputeBase13(Skill->_coefA, EquipValue, Skill->_coefC, stat);
    Amount = Scale(core, bonus);
    ApplyDamage();
}

void ActionSequence::StepMaxHpPowerDamage() {
    PrepareAttack();
    const int magic = Actor->GetStat4();
    // Stat 4 takes the place of TypeLevel here, so a stat of 40 calls RandomRange with the bounds
    // 1 and 121.
    const int bonus = magic != 0 ? GameUtil::RandomRange(1, 3 * magic + 1) : 0;
    const int core = BattleFormulas::ComputeBase14(Skill->_coefA, Skill->_coefC, Half(magic), Actor->GetMaxHp());
    Amount = Scale(core, bonus);
    if (ActionId == kDeadlyAction && Target->_subState->HasStatusBit(kDoomedBit)) {
        // Replaces the computed amount but still passes through ApplyDamage, where a block can
        // stop it and a multiplier of 0.5 halves it.
        Amount = BattleFormulas::kMostDamage;
    }
    ApplyDamage();
}

}  // namespace ember
