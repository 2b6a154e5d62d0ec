#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/gauge.h"
#include "battle/units/reaction_state.h"
#include "battle/units/skill_levels.h"
#include "battle/units/skill_lists.h"
#include "battle/units/unit_fields.h"
#include "battle/units/unit_slot_table.h"
#include "battle/units/unit_sub_state.h"
#include "data/battle/action_ids.h"
#include "data/battle/battle_action_record.h"
#include "data/battle/battle_slots.h"
#include "data/battle/slot_assigner.h"
#include "data/master/priority_value.h"
#include "data/master/resistance_profile.h"

namespace ember {

class CharacterRecord;
struct EnemyData;
struct RecoveryItemRow;

/// What can grow after a victory. The results screen picks its message by these values.
namespace growth_types {

inline constexpr int kHp = 0;
inline constexpr int kPointsA = 1;
inline constexpr int kPointsB = 2;
inline constexpr int kLevel = 3;
/// The five weapon levels, then the six schools.
inline constexpr int kFirstSkill = 4;
inline constexpr int kCount = 15;

}  // namespace growth_types

/// One fighter of a party battle, ally or enemy. A unit at Hp 0 is *down*, and can be raised; one whose Life has run
/// out (or its Hp, if it `_diesAtZeroHp`) is *out*.
///
/// Each group of operations below has a source file of its own.
class BattleUnit : public UnitStatuses,
                   public UnitImmunities,
                   public UnitTraits,
                   public UnitEffects,
                   public UnitRoundMarks {
public:
    static constexpr int kStatCount = 7;
    static constexpr int kSkillLevelCount = 11;
    static constexpr int kMaxLevel = 50;
    static constexpr int kMaxHp = 999;
    /// Order bases for acting first and last.
    static constexpr int kOrderFirst = 254;
    static constexpr int kOrderLast = 0;

    // ---- Life cycle.

    /// A vacant unit.
    BattleUnit();

    /// A copy that shares the parts held by pointer with this unit.
    std::shared_ptr<BattleUnit> Clone() const { return std::make_shared<BattleUnit>(*this); }

    /// Clears the traits (`_isAlly` too), effects, marks, statuses, armour and shield.
    void ResetBattleState();
    /// Clears what the battle has done to the unit, but for its gauges.
    void ClearBattleEffects();
    void ClearStatuses();

    int GetSlotId() const { return _slotId; }
    void SetSlotId(int slotId);

    /// The name as battle messages show it, in the current language.
    std::string GetDisplayName() const;
    /// The English form, which knows neither decoys nor the member in reserve.
    std::string GetDisplayNameSecondLanguage() const;

    // ---- Set-up. Set the slot first.

    /// Starts at full Hp; Life and points carry over from the record.
    void SetupFromMember(const CharacterRecord& record);
    void SetupFromEnemy(int enemyId);

    void SetGauges(int maxHp, int maxLife, int maxPointsA, int maxPointsB, int life, int pointsA, int pointsB);
    void SetStatBases(const std::array<int, kStatCount>& bases);
    void SetSkillLevelsA(const std::array<int, 5>& levels);
    void SetSkillLevelsB(const std::array<int, 6>& levels);
    /// Takes four items in hand.
    void ApplyTraits(const std::array<int, 4>& heldItems);
    /// Puts on four items; -1 for none.
    void ApplyEquipmentSet(const std::array<int, 4>& wornItems);
    /// Sets the level and the multiplier that goes with it.
    void SetRateLevel(int level);
    float GetRateMultiplier() const { return _levelRate; }

    // ---- Gauges. The setters do not clamp.

    int GetHp() const { return _hp.GetCurrent(); }
    int GetMaxHp() const { return _hp.GetMax(); }
    int GetLife() const { return _life.GetCurrent(); }
    int GetMaxLife() const { return _life.GetMax(); }
    int GetPointsA() const { return _pointsA.GetCurrent(); }
    int GetMaxPointsA() const { return _pointsA.GetMax(); }
    int GetPointsB() const { return _pointsB.GetCurrent(); }
    int GetMaxPointsB() const { return _pointsB.GetMax(); }
    void SetHp(int value) { _hp.SetCurrent(value); }
    void SetMaxHp(int value) { _hp.SetMax(value); }
    void SetLife(int value) { _life.SetCurrent(value); }
    void SetMaxLife(int value) { _life.SetMax(value); }
    void SetPointsA(int value) { _pointsA.SetCurrent(value); }
    void SetMaxPointsA(int value) { _pointsA.SetMax(value); }
    void SetPointsB(int value) { _pointsB.SetCurrent(value); }
    void SetMaxPointsB(int value) { _pointsB.SetMax(value); }
    bool IsHpEmpty() const { return _hp.IsEmpty(); }
    bool IsLifeEmpty() const { return _life.IsEmpty(); }
    bool HasPointsA(int points) const { return GetPointsA() >= points; }
    bool HasPointsB(int points) const { return GetPointsB() >= points; }

    /// One of `hp_bands`.
    int GetHpState() const;
    void SpendPointsA(int points);
    void SpendPointsB(int points);
    void RaiseMaxHpByOne();
    /// Also fills the gauge.
    void ScaleMaxHp(int factor);

    // ---- Damage and healing. Each writes what to show into `_result`, and passes over a hidden unit.

    /// A unit that is already down loses a Life instead.
    void TakeHpDamage(int amount);
    /// Also raises a unit that is down.
    void HealHp(int amount);
    /// Only for a unit that stands.
    void RegenHeal(int amount);
    /// Shows "no effect" on a unit that cannot be healed.
    void ProtectedHeal(int amount);
    /// A unit that is down comes back with 1 Hp.
    void RecoverHp(int amount);
    void ApplyCureRecord(const RecoveryItemRow& item, bool halved);
    void LoseLife(int amount);
    void KnockOut();

    // ---- Stats and costs.

    /// The totals, 0 to 99: strength, dexterity, speed, stamina, magic, will and charm.
    int GetStat(int index) const { return _stats[index].GetTotal(); }
    int GetStat0() const { return GetStat(0); }
    int GetStat1() const { return GetStat(1); }
    int GetStat2() const { return GetStat(2); }
    int GetStat3() const { return GetStat(3); }
    int GetStat4() const { return GetStat(4); }
    int GetStat5() const { return GetStat(5); }
    int GetStat6() const { return GetStat(6); }
    /// What the equipment adds to each stat.
    int GetStat0Bonus() const { return _stats[0]._bonus; }
    int GetStat1Bonus() const { return _stats[1]._bonus; }
    int GetStat2Bonus() const { return _stats[2]._bonus; }
    int GetStat3Bonus() const { return _stats[3]._bonus; }
    int GetStat4Bonus() const { return _stats[4]._bonus; }
    int GetStat5Bonus() const { return _stats[5]._bonus; }
    int GetStat6Bonus() const { return _stats[6]._bonus; }
    void SetStat0Base(int value) { _stats[0].SetBase(value); }
    void SetStat1Base(int value) { _stats[1].SetBase(value); }
    void SetStat2Base(int value) { _stats[2].SetBase(value); }
    void SetStat3Base(int value) { _stats[3].SetBase(value); }
    void SetStat4Base(int value) { _stats[4].SetBase(value); }
    void SetStat5Base(int value) { _stats[5].SetBase(value); }
    void SetStat6Base(int value) { _stats[6].SetBase(value); }

    /// Speed less the weight of the equipment, with the formation's bonus: 0 to 255.
    int GetDerivedValue() const;
    /// The resistance to an added effect, from the stats that `type` selects.
    int GetStatBlend(int type) const;
    /// The same blend, as the chance to shrug off a lowering of its stats.
    int GetBlendChance(int type) const { return GetStatBlend(type); }
    int GetBlendPlusStat5(int type) const { return GetStatBlend(type) + GetStat5(); }
    int GetBlendPlusStat3(int type) const { return GetStatBlend(type) + GetStat3(); }
    int GetBlendPlusSubValue(int type) const { return GetStatBlend(type) + _subState->GetValue(); }
    int GetBlendPlusSubValue10(int type) const { return GetBlendPlusSubValue(type) + kBlendMargin; }
    int GetBlendPlusStat3Plus10(int type) const { return GetBlendPlusStat3(type) + kBlendMargin; }
    int GetBlendPlusStat3SubValue10(int type) const { return GetBlendPlusSubValue10(type) + GetStat3(); }
    int GetAverageOfStat5AndSubState() const { return (GetStat5() + _subState->GetValue()) / 2; }
    int GetQuarterOfStat5AndSubState() const { return (GetStat5() + _subState->GetValue()) / 4; }

    /// The defence against the current blow.
    int GetSubStateValue() const { return _subState->GetBattleValue(); }
    int GetSubStateValueDoubled() const { return 2 * GetSubStateValue(); }
    /// The share of that blow's damage that gets through, 0 to 1.
    float GetEvadeRate() const;

    int GetSlotEntryValue(int slot) const { return _slotTable->GetEntryValue(slot); }
    int GetSlotEntrySecondValue(int slot) const { return _slotTable->GetEntrySecondValue(slot); }

    /// What the action costs this unit, 0 to 999; -1 for a command that is in no table.
    int GetActionCostA(int actionId) const;
    int GetActionCostB(int actionId) const;
    bool CanPayCostA(int actionId) const { return HasPointsA(GetActionCostA(actionId)); }
    bool CanPayCostB(int actionId) const { return HasPointsB(GetActionCostB(actionId)); }
    /// Whether the party has mastered the technique and the unit can pay for it.
    bool CanUseAction(int actionId) const;

    // ---- Statuses. Each `Apply...` respects the unit's immunity; `power` makes the ailment last longer.

    /// The fatal-blow guard absorbs it.
    void ApplyKnockOutEffect();
    /// Petrifies an ally, and defeats an enemy.
    void ApplyStatus1Effect();
    /// An enemy that falls to it also adds to the party's points.
    void ApplyCountedStatus1Effect();
    void ApplyStatus2(int power);
    void ApplyStatus3(int power);
    void ApplyStatus4(int power);
    void ApplyStatus5();
    /// Stuns only a unit that is about to cast a spell.
    void ApplyStatus5ForLevelBAction();
    void ApplyExtraStatus();
    void ApplyPoison();
    void ApplyConditionA(int power);
    void ApplyConditionB(int power);
    void ApplyConditionC(int power);
    void AdvanceHardening(int amount);

    StatusCode GetStatusCode() const;
    /// `None` while a status is set as well.
    ConditionLevel GetConditionLevel() const;

    void DecayStatuses();
    void DecayStatusCounter();
    void DecayConditionCounter();
    /// Cures all but status 1 and poison.
    void CureStatuses();
    /// The cure of the formation's recovery, unless the party is played by hand; hardening and poison stay.
    void ClearStatusesForRecovery();
    void ClearStatus3() { _status3 = false; }
    bool RollReactionRecovery(const AttributeFlags& attributes) const { return _reaction->RollRecovery(attributes); }

    // ---- The result of the current action.

    void SetResultValue(int value) { _result->_value = value; }
    void MarkResultHit() { _result->_hit = true; }
    void MarkResultLifeLost() { _result->_lifeLost = true; }
    void MarkResultA() { _result->_markA = true; }
    void MarkStatus5Result() { _result->_statusB = true; }
    void MarkEventA() { _result->_eventSlotA = _slotId; }
    void MarkEventB() { _result->_eventSlotB = _slotId; }
    void MarkEventC() { _result->_eventSlotC = _slotId; }
    void MarkEventE() { _result->_eventSlotE = _slotId; }

    /// Completes `_result` once an action is done with the unit, and puts the pending penalties in force.
    void PostResult();
    /// Writes the unit's Hp band, status and condition.
    void WriteStatusSnapshot(BattleActionRecord& record) const;

    // ---- What the unit can do.

    bool IsOut() const { return _diesAtZeroHp ? IsHpEmpty() : IsLifeEmpty(); }
    bool IsDown() const { return !_isVacant && IsHpEmpty(); }
    /// Whether the slot holds a unit that is neither hidden nor removed, even one that is out.
    bool IsOnField() const { return !_isVacant && !_isHidden && !_isRemoved; }
    bool IsPresent() const { return IsOnField() && !IsOut(); }
    bool IsPresentAndTargetable() const { return IsPresent() && !_isUntargetable; }
    bool IsStandingAndTargetable() const { return IsPresentAndTargetable() && !IsHpEmpty(); }
    /// Whether a command menu offers it as a target.
    bool IsSelectableTarget() const;

    /// Whether it is on its feet and not petrified. A side with no such unit has lost.
    bool CanAct() const;
    bool HasMajorStatus() const { return GetStatusCode() != StatusCode::None; }
    bool IsFreeToAct() const { return CanAct() && !HasMajorStatus(); }
    bool CanActUnderCondition() const { return GetConditionLevel() != ConditionLevel::None && CanAct(); }
    bool IsReadyForCommand() const;
    /// Ready, and not turned against its own side.
    bool IsReadyAndAlert() const;
    /// Whether the player chooses its command.
    bool IsSelectableInMenu() const;
    /// Whether it may grow after a victory.
    bool IsActiveAlly() const;
    /// Whether it may learn an action.
    bool IsAllyFreeToAct() const { return _isAlly && IsFreeToAct() && !_extraStatus; }
    /// Whether it can parry and use its shield.
    bool IsAlertForSubState() const { return IsClearHeaded() && !_subState->_actedMark; }
    /// Whether it can answer a blow.
    bool IsAlert() const { return IsClearHeaded() && !_alertBlocked; }
    /// The opposite of `CanAct`, but for character 31.
    bool IsIncapacitatedUnless31() const;

    // ---- The order of the round: the highest order base acts first.

    int GetOrderBase() const { return _orderBase; }
    int GetOrderRoll() const { return _orderRoll; }
    void RollOrderBase();
    /// Clamps to 0..300 and frees the order. In the reserve slot it takes any value and fixes it.
    void SetOrderBase(int value);
    /// Clamps to 0..255.
    void SetOrderBaseClamped(int value);
    void SetOrderIfNotFixed(int value);
    void AddOrderBase(int amount);
    /// After an action, the other side moves up a little.
    void GainOrderFromOpponent(bool actorIsAlly);
    /// Remembers the order base for after an action that cuts in.
    void SaveOrderBase();
    /// A held skill that a blow has just taught it is answered with for the first time: from now on the unit keeps
    /// it ready, as a command of that skill would have it. A skill that is no answer (the kick) is not kept ready.
    void CompleteLearning();
    /// Makes this group unit perform a plan with the members in these slots.
    void MakePlaceholder(int orderBase, std::vector<int> commands);

    // ---- The round, in the order of its calls.

    void BeginRound();
    void PrepareForAction();
    /// For the actor.
    void AfterAction();
    /// Statuses and modifiers fade, hardening advances, the next order is rolled, and poison strikes.
    void EndRoundFirstEffect();
    /// Regeneration, the formation's recovery, and the regain of points.
    void EndRoundOtherEffects();

    int GetPoisonDamage() const;
    int GetRegenAmount() const;
    int GetRecoveryAmount() const;

    // ---- Choosing an action without the player. `action_ids::kGuard` means that nothing suits.

    /// By the unit's `_autoMode`, the round's plan and the party's tactic; -1 for a unit without a mode.
    int ChooseAutomaticAction();
    /// The basic attack or a technique of the first weapon; with `All`, a spell as well.
    int ChooseRandomAction() const;
    int ChooseRandomActionAll() const;
    /// The basic attack of the first or the second thing held.
    int ChooseHeldItemGroup() const;
    /// The school's first spell, or failing that, that of one of the unit's strongest schools.
    int ChooseSchoolAction(int school) const;
    int ChooseBestSchoolAction() const;
    std::vector<int> GetAffordableInnateActions() const;
    /// Draws whether an enemy aims by its skill's target rule this time; the better its `_enemyParam`, the likelier.
    bool DrawAimByRule() const;
    /// The element of the strongest school of the first group, and of the second; or -1.
    int GetStrongestLevelIndexA() const;
    int GetStrongestLevelIndexB() const;

    // ---- Levels and growth. Level types are 1 to 5 for weapons, 6 to 11 for schools and 12 for the unit's level.

    /// 0 for types 0 and 13, and -1 for a type that does not exist.
    int GetSkillLevel(int levelType) const;
    /// The level table's entry in that column (from 1), at the level that the column goes with.
    int GetLevelTableValue(int valueType) const;
    DominantLevels GetDominantLevelsB(int position) const;
    /// What the techniques that the unit knows leave of its points.
    int GetSkillCapacityA() const { return _skillList->GetRemainingCapacity(GetMaxPointsA()); }
    int GetSkillCapacityB() const { return _skillList->GetRemainingCapacity(GetMaxPointsB()); }

    /// Only what the unit has used in the battle can grow.
    void SetGrowthFlagByType(int levelType);
    bool CanGrow(int growthType) const;
    /// In 256ths; the higher the `reference` of the opponents, the better.
    int GetGrowthChance(int growthType, int reference, int penalty) const;
    /// A unit that spreads itself over many skills grows more slowly.
    int GetGrowthPenalty() const;
    void Grow(int growthType);

    // ---- Who it is.

    int _slotId = 0;
    /// An ally's character, or an enemy's row of the enemy table.
    int _characterId = -1;
    /// The name at the time of the set-up.
    std::string _displayName;
    bool _isVacant = true;
    /// It has left the battle for good.
    bool _isRemoved = false;
    /// An ally's way of choosing: 1 weapons, 2 to 7 one school, 8 both, 9 innate actions.
    int _autoMode = 0;
    /// How well an enemy aims.
    int _enemyParam = 0;
    /// An enemy's weapon level and spell level.
    int _rewardA = 0;
    int _rewardB = 0;
    /// The rank that growth is measured against.
    int _rewardC = 0;
    /// An ally's type of learner; the rank of an enemy to learn from.
    int _rewardD = 0;

    // ---- Its numbers.

    Gauge _hp;
    Gauge _life;
    /// Pay for techniques, and for spells.
    Gauge _pointsA;
    Gauge _pointsB;
    CheckedArray<Stat, kStatCount> _stats{};
    FiveInts _skillLevelsA;
    SkillLevelsB _skillLevelsB;
    /// The hero's level of command, from which plans draw their strength.
    int _level = 0;
    float _levelRate = 0.0F;
    /// What its place in the formation gives it.
    ResistanceProfile _resistance{};
    /// The field condition under which it regenerates.
    PriorityValue _affinity{};

    // ---- What it carries and knows.

    std::shared_ptr<UnitSlotTable> _slotTable;
    std::array<int, 4> _equipment{};
    /// The weight of what it wears.
    int _equipmentValueSum = 0;
    std::shared_ptr<UnitSubState> _subState;
    std::shared_ptr<ReactionState> _reaction;
    std::shared_ptr<SkillList> _skillList;
    std::shared_ptr<SecondSkillList> _secondSkillList;

    // ---- Its command, which the menus also use to reopen where the player left them.

    int _commandTarget = 0;
    int _commandActionId = 0;
    /// The row of the choice, and its list (for a weapon, the held-item slot).
    int _commandValue1 = 0;
    int _commandValue2 = 0;
    int _commandValue3 = 0;
    /// The first row that the list showed.
    int _commandValue4 = 0;
    /// The slot into which it put a weapon that it took.
    int _commandValue5 = 0;
    /// For a group unit, the slots of the members who perform its plan.
    std::vector<int> _pendingCommands;

    // ---- Its turn.

    int _orderBase = 0;
    /// As rolled, before an enemy's bonus.
    int _orderRoll = 0;
    bool _orderFixed = false;
    int _savedOrderBase = 0;
    /// An action has cut in; `_savedOrderBase` comes back after it.
    bool _guardTriggered = false;
    int _actionsLeft = 0;
    /// A counter is queued, so it may act although its turn is done.
    bool _counterPending = false;
    /// Its commands aim at `GameState::ActionValueA`.
    bool _charmed = false;
    /// It has only just learned `_pinnedSkill`.
    bool _heldSkillNew = false;
    /// For the action steps; nothing here clears it.
    bool _actionMark = false;
    /// For the action steps; cleared at the end of every round.
    bool _roundStartFlag = false;
    /// The hardening counter adds to its defence.
    bool _hardeningShown = false;
    /// It fell to `ApplyCountedStatus1Effect`.
    bool _knockedOutByEffect = false;
    /// An affliction that finishes a foe left it without Hp.
    bool _defeatedMark = false;

    // ---- What may grow.

    bool _growsPointsA = false;
    bool _growsPointsB = false;
    CheckedArray<bool, kSkillLevelCount> _skillGrowthEnabled{};

    // ---- What happened to it.

    /// The action steps may put a record of their own in its place.
    std::shared_ptr<BattleActionRecord> _result;
    std::shared_ptr<UnitSummaryRecord> _summary;
    /// Its state after each step of the round's end.
    std::shared_ptr<BattleActionRecord> _snapshotPoison;
    std::shared_ptr<BattleActionRecord> _snapshotRegen;
    std::shared_ptr<BattleActionRecord> _snapshotRecovery;
    std::shared_ptr<BattleActionRecord> _snapshotRound;

private:
    static constexpr int kBlendMargin = 10;

    void CreateParts();
    void BeginSetup();
    void FinishSetup();
    void ApplyHeldItemTraits(int itemId);
    void ApplyShield(int itemId);
    void ApplyEquipment(int itemId);
    void ApplyWornItemTraits(int itemId);
    void ApplySpecialItem(int itemId);
    /// An enemy's two weapons; each flag says that the weapon can be taken from it.
    void SetEnemySlotEntries(int firstId, bool firstTakeable, int secondId, bool secondTakeable);
    /// An enemy's shield, an item id plus one; -1 for none.
    void ApplyEnemyShield(int shieldIdPlusOne);
    /// An enemy wears two items; -1 for none.
    void ApplyEnemyEquipment(int firstItem, int secondItem);
    void ApplyEnemyKind(int kind);
    void ScaleBossHp();

    int HpChange(int amount) const;
    bool IsBeyondHealing() const;
    void TakeBlowToLife(int amount);
    void AfterHpDamage();
    void TriggerFatalBlowGuard();
    void LeaveRound();
    void Shatter();
    void Stun();
    void WakeIntoCondition();
    void AddStrength(int& counter, int power) const;
    void DeepenConditionC();
    void ClearConditions();
    bool IsClearHeaded() const;
    bool IsShownAmongEnemies() const;

    void AfterGroupAction();
    void UpdateFormationCover();
    void UpdateOrderAfterAction();
    bool SitsOutRoundEnd();
    void TickHardening();
    void ApplyPoisonDamage();
    void ApplyAffinityRegen();
    void ApplyRecovery();
    void CopyPoisonSnapshot();
    void CopyRegenSnapshot();
    void CopyRecoverySnapshot();
    void RefreshSummaryAfterPoison();
    void RefreshRoundSnapshots();
    void RefreshSummary();

    int ChooseByPlan() const;
    int ChooseAutomaticPlanAction();
    int GetPlanSlotMode() const;
    int ChooseByMode() const;
    int ChooseDefensively() const;
    int ChooseForMode8() const;
    int ChooseForMode9() const;
    int ChooseFromSkillList() const;
    int ChooseFromSecondList(int school) const;
    int GetBasicAttack() const;
    std::vector<int> ListWeaponActions() const;
};

}  // namespace ember
