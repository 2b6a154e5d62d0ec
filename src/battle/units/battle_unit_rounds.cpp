/*
 * Carries a unit through a battle round. BeginRound hands out one or two actions, AfterAction uses
 * them up and moves the unit's order value, and the two EndRound methods fade statuses and then
 * apply poison, regeneration and recovery. The effects at the end share _result, so each copies
 * its value into a snapshot before the next one starts over. EndRoundFirstEffect must run before
 * EndRoundOtherEffects, because it creates the new _result and resets the snapshots that both of
 * them fill.
 */
#include <algorithm>
#include <utility>

#include "battle/control/game_preset.h"
#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

constexpr int kMaxOrderBase = 300;
constexpr int kMaxPlainOrder = 255;
constexpr int kOrderGainFromOpponent = 5;
constexpr int kOrderRuleFirst = 1;
constexpr int kOrderRuleLast = 2;

/// The challenger's later forms, which always act twice.
constexpr int kFirstSwiftForm = 314;
constexpr int kLastSwiftForm = 319;

constexpr int kHardeningPerRound = 5;
constexpr int kFullyHardened = 64;

/// The field condition that poisons everybody but those of this affinity.
constexpr int kBlightField = 8;
constexpr int kBlightProofAffinity = 7;
constexpr int kMaxRecovery = 99;

void ShowIn(BattleActionRecord& snapshot, int value) {
    snapshot._hit = true;
    snapshot._value = value;
}

}  // namespace

// Also rewrites _orderFixed: true for the reserve slot, whose value is taken unclamped, and false
// for the others. A caller that wants the order fixed must therefore set the flag after this call,
// as MakePlaceholder does.
void BattleUnit::SetOrderBase(int value) {
    _orderFixed = _slotId == slots::kReserve;
    _orderBase = _orderFixed ? value : std::clamp(value, 0, kMaxOrderBase);
}

// Unlike SetOrderBase, this leaves _orderFixed as it is and stops at 255 instead of 300.
void BattleUnit::SetOrderBaseClamped(int value) {
    _orderBase = std::clamp(value, 0, kMaxPlainOrder);
}

void BattleUnit::SetOrderIfNotFixed(int value) {
    if (!_orderFixed) {
        SetOrderBaseClamped(value);
    }
}

void BattleUnit::AddOrderBase(int amount) {
    if (!_orderFixed) {
        SetOrderBase(_orderBase + amount);
    }
}

void BattleUnit::GainOrderFromOpponent(bool actorIsAlly) {
    AddOrderBase(_isAlly != actorIsAlly ? kOrderGainFromOpponent : 0);
}

// A value at or above kOrderFirst is not saved, so a unit that was already moved to the front
// keeps the ordinary value from before. AfterAction puts it back when it sees _guardTriggered.
void BattleUnit::SaveOrderBase() {
    if (_orderBase < kOrderFirst) {
        _savedOrderBase = _orderBase;
    }
    _guardTriggered = true;
}

void BattleUnit::CompleteLearning() {
    _actionPinned = _pinnedSkill != nullptr && _pinnedSkill->_orderReset;
}

// With a derived value of 20 the roll is 41 plus a draw from RandomRange(0, 21). _orderRoll keeps
// the clamped roll without the enemies' extra, which counts only when the difference of the two
// settings is positive.
void BattleUnit::RollOrderBase() {
    const int speed = GetDerivedValue();
    SetOrderBase(2 * speed + GameUtil::RandomRange(0, speed + 1) + 1);
    _orderRoll = _orderBase;
    if (!_isAlly) {
        SetOrderBase(_orderBase + std::max(GameState::BattleSettingC - GameState::BattleSettingE, 0));
    }
}

void BattleUnit::MakePlaceholder(int orderBase, std::vector<int> commands) {
    _isVacant = true;
    _turnDone = false;
    SetOrderBase(orderBase);
    _orderFixed = true;
    _pendingCommands = std::move(commands);
}

// Vacant units and enemy decoys get their summary reset but no actions.
void BattleUnit::BeginRound() {
    _summary->Reset();
    if (_isVacant || (!_isAlly && _isDecoy)) {
        return;
    }
    const bool swift = _actsTwice || (_characterId >= kFirstSwiftForm && _characterId <= kLastSwiftForm);
    _actionsLeft = swift ? 2 : 1;

    // A plan has already claimed its members by now.
    UnitRoundMarks fresh;
    // The assignment below returns the whole UnitRoundMarks part to its defaults, so marks that
    // must outlive it are copied into the fresh set first.
    fresh._isAutomatic = _isAutomatic;
    fresh._passThroughA = _passThroughA;
    static_cast<UnitRoundMarks&>(*this) = fresh;
    _subState->_actedMark = false;
    _resistanceMark = _isAlly && GameState::BattleFlagA && _resistance.HasKindFlag3Or1Unless(false);
}

void BattleUnit::PrepareForAction() {
    if (_isVacant) {
        return;
    }
    _subState->ResetRound();
    _roundMark = false;
    // The traits can switch these states on but not off; a state set by other means stays.
    _reaction->_state230 = _reaction->_state230 || _reactionTraitA;
    _reaction->_state179 = _reaction->_state179 || _reactionTraitB;
}

// The group case is tested before vacancy, since a placeholder is vacant and still acts through
// its pending commands.
void BattleUnit::AfterAction() {
    if (_pendingCommands.size() >= 2) {
        AfterGroupAction();
        return;
    }
    if (_isVacant) {
        return;
    }
    if (_guardTriggered) {
        _guardTriggered = false;
        SetOrderBase(_savedOrderBase);
        // Makes up for the halving below.
        _orderBase *= 2;
    }
    --_actionsLeft;
    UpdateOrderAfterAction();
    UpdateFormationCover();
    if (_actionsLeft <= 0) {
        _turnDone = true;
    }
}

// Counts down before finishing: with _actionsLeft at 2, the first two calls restore the saved
// order and the third ends the turn and drops the commands.
void BattleUnit::AfterGroupAction() {
    if (_actionsLeft > 0) {
        --_actionsLeft;
        SetOrderBase(_savedOrderBase);
        return;
    }
    SetOrderBase(kOrderLast);
    _pendingCommands.clear();
    _turnDone = true;
    UpdateFormationCover();
}

// Without a queued skill that has an order rule, the unit falls back to half its value, so 121
// becomes 60. With a rule, the value is set, clamped to 255 and fixed, which makes AddOrderBase
// and SetOrderIfNotFixed leave it alone.
void BattleUnit::UpdateOrderAfterAction() {
    const BattleSkill next = GameMain::Preset().FlowManager->FindQueuedSkill(*this);
    if (next._kind == SkillSource::None || next._orderRule == 0) {
        _orderBase /= 2;
        return;
    }
    if (next._orderRule == kOrderRuleFirst) {
        _orderBase = kOrderFirst;
    } else if (next._orderRule == kOrderRuleLast) {
        _orderBase = kOrderLast;
    }
    SetOrderBaseClamped(_orderBase);
    _orderFixed = true;
}

void BattleUnit::UpdateFormationCover() {
    if (!_isAlly || !GameState::BattleFlagA) {
        return;
    }
    // Some places give cover until the unit has acted, others from then on.
    const ElementRates& place = _resistance._rates;
    // _kindFlag1 takes the cover away once the unit has acted; _kindFlag2 grants it from then on
    // and wins if both are set.
    _resistanceMark = (_resistanceMark && !place._kindFlag1) || place._kindFlag2;
}

// Not a pure question: it drops the pending commands of slots outside a group, and resets the
// summary of a unit that sits out. A group slot that still has commands sits out even while on the
// field.
bool BattleUnit::SitsOutRoundEnd() {
    if (!slots::IsGroup(_slotId)) {
        _pendingCommands.clear();
    }
    if (IsOnField() && _pendingCommands.empty()) {
        return false;
    }
    _summary->Reset();
    return true;
}

// The order matters. Statuses fade before poison is dealt, and _result is replaced before
// ApplyPoisonDamage writes to it.
void BattleUnit::EndRoundFirstEffect() {
    if (SitsOutRoundEnd()) {
        return;
    }
    // Clears every mark, including the two that BeginRound carries over.
    static_cast<UnitRoundMarks&>(*this) = {};
    DecayStatuses();
    TickHardening();
    PrepareForAction();
    _roundStartFlag = false;
    for (Stat& stat : _stats) {
        stat.ReduceModifier();
    }
    _subState->DecayValues();
    RollOrderBase();
    // RollOrderBase has just set this flag for the reserve slot; clearing it lets that slot's
    // order change too.
    _orderFixed = false;

    _summary->Reset();
    // A new record rather than a reset one, so whoever still shares the old record keeps last
    // round's values.
    _result = std::make_shared<BattleActionRecord>();
    SetResultValue(value_codes::kNothing);
    for (const auto* snapshot : {&_snapshotPoison, &_snapshotRegen, &_snapshotRecovery, &_snapshotRound}) {
        (*snapshot)->Reset();
    }
    ApplyPoisonDamage();
    RefreshSummaryAfterPoison();
}

void BattleUnit::RefreshSummaryAfterPoison() {
    RefreshSummary();
    _snapshotPoison->_unitId = _summary->_unitId;
}

// Adds 5 a round and completes at 64. A counter of 60 is capped to 64 and finishes; one that
// AdvanceHardening raised past 64 also finishes on the next tick. Completion gives an ally the
// first status for good measure of _status1, while an enemy shatters as well.
void BattleUnit::TickHardening() {
    if (!_hardening) {
        return;
    }
    _hardeningCounter = std::min(_hardeningCounter + kHardeningPerRound, kFullyHardened);
    if (_hardeningShown) {
        _subState->_display = _hardeningCounter;
    }
    if (_hardeningCounter < kFullyHardened) {
        return;
    }
    _status1 = true;
    _hardening = false;
    _hardeningCounter = 0;
    if (!_isAlly) {
        Shatter();
    }
}

void BattleUnit::ApplyPoisonDamage() {
    const bool blighted = GameState::RoundStageValue == kBlightField && _affinity.GetValue() != kBlightProofAffinity;
    if (!IsHpEmpty() && !_status1 && (_isPoisoned || blighted)) {
        // Replaces the "nothing happened" code, so that the damage starts from zero.
        SetResultValue(0);
        TakeHpDamage(GetPoisonDamage());
        CopyPoisonSnapshot();
    }
    // Written whether or not damage was dealt, so the snapshot shows the current statuses in
    // either case.
    WriteStatusSnapshot(*_snapshotPoison);
}

void BattleUnit::CopyPoisonSnapshot() {
    _summary->_poisonValue = _result->_value;
    _summary->_lifeLostByPoison = _result->_lifeLost;
    ShowIn(*_snapshotPoison, _result->_value);
    _snapshotPoison->_lifeLost = _result->_lifeLost;
}

void BattleUnit::RefreshSummary() {
    _summary->_unitId = _isVacant ? slots::kNone : _slotId;
    if (IsShownAmongEnemies()) {
        _result->ShiftSlotIds();
    }
}

void BattleUnit::EndRoundOtherEffects() {
    if (SitsOutRoundEnd()) {
        return;
    }
    ApplyAffinityRegen();
    ApplyRecovery();
    if (_regainsPointsA) {
        _pointsA.Heal(1);
        _summary->_canActAfterRegain = CanAct();
    }
    RefreshRoundSnapshots();
}

void BattleUnit::RefreshRoundSnapshots() {
    RefreshSummary();
    // The ids are copied after RefreshSummary, which has just decided whether the unit counts as
    // vacant.
    for (const auto* snapshot : {&_snapshotRegen, &_snapshotRecovery, &_snapshotRound}) {
        (*snapshot)->_unitId = _summary->_unitId;
    }
    WriteStatusSnapshot(*_snapshotRound);
}

void BattleUnit::ApplyAffinityRegen() {
    const bool atHome = _affinity.MatchesFieldCondition(GameState::RoundStage, GameState::RoundStageValue);
    if ((atHome || _regenerates) && CanAct()) {
        SetResultValue(0);
        RegenHeal(GetRegenAmount());
        CopyRegenSnapshot();
    }
    WriteStatusSnapshot(*_snapshotRegen);
}

void BattleUnit::CopyRegenSnapshot() {
    // The summary holds the amount with its sign turned round, while the snapshot keeps the sign
    // of the result.
    _summary->_regenAmount = -_result->_value;
    ShowIn(*_snapshotRegen, _result->_value);
}

void BattleUnit::ApplyRecovery() {
    // Looked up before the ally test, so the table index must be valid for enemies too.
    const FormationData& formation = MasterData::FormationTable[_resistance.GetTableIndex()];
    if (_isAlly && formation._specialFlag != 0 && !GameState::TemporaryParty) {
        SetResultValue(value_codes::kNothing);
        const bool heroLeads = GameMain::Progress().IsModeOne();
        if (heroLeads) {
            ClearStatusesForRecovery();
            // Both branches heal by the same amount, but only the first one cures statuses. If
            // neither applies, the snapshot receives no value.
            RecoverHp(GetRecoveryAmount());
        } else if (_resistance.IsTableIndex4()) {
            RegenHeal(GetRecoveryAmount());
        }
        if (heroLeads || _resistance.IsTableIndex4()) {
            CopyRecoverySnapshot();
        }
    }
    WriteStatusSnapshot(*_snapshotRecovery);
}

void BattleUnit::CopyRecoverySnapshot() {
    _summary->_recoveryAmount = -_result->_value;
    ShowIn(*_snapshotRecovery, _result->_value);
}

void BattleUnit::ClearStatusesForRecovery() {
    if (!GameState::TemporaryParty) {
        CureStatuses();
    }
}

int BattleUnit::GetPoisonDamage() const {
    // With 1600 maximum HP and a third stat of 30 this is 200 - 60 + 40 = 180. A high stat can
    // push the sum below zero, which clamps to no damage.
    return std::clamp(GetMaxHp() / 8 - 2 * GetStat3() + 40, 0, kMaxHp);
}

int BattleUnit::GetRegenAmount() const {
    // Both divisions truncate before the product: 1600 HP and a stat of 30 give 50 * 7 = 350,
    // which the tenth of maximum HP cuts to 160. A stat below 4 gives nothing.
    return std::min({GetMaxHp() / 32 * (GetStat3() / 4), GetMaxHp() / 10, kMaxHp});
}

int BattleUnit::GetRecoveryAmount() const {
    const int factor = MasterData::FormationTable[_resistance.GetTableIndex()]._levelFactor;
    // In mode one, 800 maximum HP, a factor of 1 and level 20 give 50 + 30 = 80; sums above 99 are
    // cut to 99.
    return std::min(GetMaxHp() / (_progressModeOne ? 16 : 32) + factor * (_level + 10), kMaxRecovery);
}

}  // namespace ember
