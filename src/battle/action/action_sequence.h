#pragma once

#include <memory>
#include <vector>

#include "data/master/attribute_flags.h"

namespace ember {

class BattleUnit;
struct BattleActionRecord;
struct ActionEffectRow;
struct BattleSkill;

/// The steps of an action that a handler strings together. Several handlers share a step list, so a list is data.
enum class ActionStep {
    HitCheck,
    LearnFromHit,
    Learning,
    Reaction,
    ShieldCheck,
    HitRateA,
    HitRateB,
    HitRateC,
    HitRateD,
    HitRateE,
    HitRateF,
    EffectRateA,
    EffectRateB,
    EffectRateC,
    EffectRateD,
    EffectRateE,
    EffectRateF,
    EffectRateG,
    EffectRow,
    Stat0Damage,
    Stat1Damage,
    MixedDamage,
    HpScaledDamage,
    MaxHpDamage,
    FixedDamage,
    CostScaledDamage,
    MaxHpHealing,
    LostHpDamage,
    Stat0DerivedDamage,
    DefenceStatDamage,
    Stat4Damage,
    SplitDamage,
    Stat4PlainDamage,
    MaxHpPowerDamage,
    InflictStatus,
    SetModifiers,
    ArmReaction,
    StartReaction,
    AttributeStatus,
    WeaknessKill,
    RandomStatus,
    LifeStrike,
    RaiseStats,
    Cure,
    PartyCombo,
    FormationCombo,
    PairCombo,
    End,
};

/// Carries out one action on one target at a time: the handler appends steps, then plays the list on each target.
/// A play runs to its end within the call; a step ends it by clearing `Continue`.
class ActionSequence {
public:
    /// Forgets the last action's steps.
    void Init();
    void Add(ActionStep step) { _steps.push_back(step); }
    void ClearSteps() { _steps.clear(); }
    /// Plays the steps on `Target`. A target whose Life has run out is skipped, and so is every target after a
    /// follow-up was queued; `Skipped` tells.
    void PlayOnTarget();

    void SetPresetAmount(int amount) {
        Amount = amount;
        KeepAmount = true;
    }

    /// The record that the steps fill for each target; the resolver lends it.
    std::shared_ptr<BattleActionRecord> Result;
    BattleUnit* Actor = nullptr;
    BattleUnit* Target = nullptr;
    std::shared_ptr<BattleSkill> Skill;
    int ActionId = 0;
    /// The actor's held-item slot that the action uses, 0 to 3.
    int SlotIndex = 0;
    /// The two values of that slot.
    int SlotValue = 0;
    int SlotValue2 = 0;
    /// The slot's value after the target's defence.
    int AttackValue = 0;
    int AttackType = 0;
    /// The actor's level in `AttackType`; it gives a random bonus of up to three times as much.
    int TypeLevel = 0;
    int EquipType = 0;
    int EquipValue = 0;
    int Amount = 0;
    /// In percent; -1 for a sure hit.
    int HitRate = 0;
    /// How many strikes missed; the damage counts only those that landed.
    int PowerOffset = 0;
    /// In percent; -1 for no resist roll.
    int ResistRate = 0;
    AttributeFlags Attributes;
    int ShieldFactor = 0;
    int RepeatCount = 1;
    /// A hit does not wake the target.
    bool SkipWakeUp = false;
    bool Continue = false;
    bool SureHit = false;
    bool Skipped = false;
    bool FollowUpQueued = false;
    /// The attack stat comes from the unit in reserve.
    bool UseReserveUnit = false;
    /// The handler runs a second time only to learn the amount: nothing is applied.
    bool RecordOnly = false;
    float Multiplier = 1.0F;
    /// For the repeats of an action: the attack stat is the one already read, and the base value is recorded.
    bool BaseValueOnly = false;
    bool KeepAmount = false;
    /// How many strikes were rolled in this play.
    int HitCount = 0;
    /// What a learning step has the target do next, once this action is over.
    int FollowUpActionId = 0;
    std::shared_ptr<BattleSkill> FollowUpSkill;

private:
    void Begin();
    void RunStep(ActionStep step);
    void StunRoll();

    // Checks.
    void StepHitCheck();
    bool IsCancelledByUntargetable() const;
    void Cancel();
    void Miss();
    /// A miss of the rolls: the target also loses what earlier blows of the round found on it.
    void MissAndReset();
    void StepReaction();
    void CheckReactionCancel();
    void PerformDefensiveReaction(int reactionId);
    void PerformCounterAttack(int reactionId);
    void StepShieldCheck();
    /// The shield tries every strike of an action of several.
    void ShieldCheckMulti();
    /// The hit-rate steps A to F, and the effect-rate steps A to G but E.
    void SetHitRate(int formula);
    void SetEffectRate(int formula);
    void CheckHit();
    void CheckEffectHit();
    void HitRoll();
    bool ResistRoll();
    void StepEffectRateE();
    bool AttacksAreSure() const;

    // Learning from what the enemy does.
    void StepLearnFromHit();
    void FinishLearnFromHit(int learned);
    void StepLearning();
    /// The two rare plans that a blow can teach a member.
    bool RollsForRarePlan(bool enabled, int plan, int difficulty) const;
    void LearnRarePlan(int plan);
    void LearnFirstRarePlan();
    void LearnSecondRarePlan();
    void TryHeldSkill();
    /// The held answers that the target's held action may teach it.
    void LearnFromList();
    void FinishLearning();
    /// Queues the learner's answer to the foe that set it off.
    void ActWithHeldSkill();
    /// Takes the foe's item from the slot that it struck with; false when the take fails.
    bool TryTakeEntry();
    void QueueHeldAnswer(int subKind, bool taken);
    void PrepareLearnerForAnswer();

public:
    /// The learner's slot that strikes hardest, by the damage formulas; sets its `_commandValue2`. Gives the slot's
    /// basic attack, or bare hands when no slot suits its held skill.
    int ChooseBestSlot();
    /// For a unit that chooses its own part in a plan: the basic attack of its strongest slot that suits the plan
    /// (or bare hands); sets its `_commandValue2` and `GameState::RoundValueC`.
    static int ChooseBestSlotForUnit(BattleUnit& unit);
    /// The same under the round's form, which may name the plan whose row decides, or have each member cast its
    /// role's spell (guard when it cannot pay).
    static int ChooseSlotForForm(BattleUnit& unit);

private:
    // Attacks of several units together.
    void StepPartyCombo();
    void StepFormationCombo();
    void StepPairCombo();
    void ApplyComboSum(int sum);

    // The added effect.
    void StepEffectRow();
    void ApplyRowStatuses(const ActionEffectRow& row);
    void ApplyRowStatChanges(const ActionEffectRow& row);
    void ApplyRowGrowth(const ActionEffectRow& row);
    /// Draws against `resistance`, which it keeps in `ResistRate`.
    bool OvercomesResistance(int resistance);

    // States.
    void EndForImmunity();
    bool HasLanded() const;
    void StepInflictStatus();
    void InflictStatusSetA(int flags);
    void InflictStatusSetB(int flags);
    void InflictPetrification();
    void StepSetModifiers();
    bool IsProtectedByWard();
    void StepArmReaction();
    void StepStartReaction();
    void StepAttributeStatus();
    void StepWeaknessKill();
    void StepRandomStatus();
    void StepLifeStrike();
    void StepRaiseStats();
    void StepCure();
    /// Ends the play on a target that has this immunity.
    bool IsImmuneTo(bool immunity);

    // Amounts.
    void PrepareAttack();
    /// A counter strikes through the guard that the target had when the counter was decided.
    void PrepareCounterAttack();
    int ReadAttackStat(int statIndex);
    int RollBonus() const;
    void StepStatDamage(int statIndex);
    void StepMixedDamage();
    void StepHpScaledDamage();
    void StepMaxHpDamage();
    void StepFixedDamage();
    void StepCostScaledDamage();
    void StepMaxHpHealing();
    void StepLostHpDamage();
    void StepStat0DerivedDamage();
    void StepDefenceStatDamage();
    void StepStat4Damage(int statIndex);
    void StepSplitDamage();
    void StepStat4PlainDamage();
    void StepMaxHpPowerDamage();
    /// (core + bonus) x the target's evasion, less its doubled guard.
    int Scale(int core, int bonus) const;
    bool CheckChargeBlock();
    void ApplyDamage();
    void ApplyHealing();
    float GetDamageMultiplier() const;
    void WakeTarget();

    std::vector<ActionStep> _steps;
    int _stepIndex = 0;
};

}  // namespace ember
