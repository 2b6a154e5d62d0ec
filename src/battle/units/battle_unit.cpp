/*
 * Creates and resets a fighter, answers what it may do at the moment, and completes the record of
 * what an action did to it. The state checks build on each other: CanAct is the physical minimum,
 * and the command and menu checks add turn, status and control to it. They also read global battle
 * state, so an answer can change without the unit changing. PostResult runs after an action has
 * written its value, and fixes statuses, snapshot and penalties in an order that matters.
 */
#include "battle/units/battle_unit.h"

#include <algorithm>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"

namespace ember {
namespace {

/// For this character the test of being out of action is reversed.
constexpr int kContraryCharacter = 31;
/// The allies who are shown on the enemy side in the pair battle and in the escort battle.
constexpr int kPairBattleGuest = 1;
constexpr int kEscortBattleGuest = 3;

}  // namespace

BattleUnit::BattleUnit()
    : _snapshotPoison(std::make_shared<BattleActionRecord>()),
      _snapshotRegen(std::make_shared<BattleActionRecord>()),
      _snapshotRecovery(std::make_shared<BattleActionRecord>()),
      _snapshotRound(std::make_shared<BattleActionRecord>()) {
    CreateParts();
}

// Makes new parts instead of clearing the old ones, so a copy from Clone that shares the old parts
// is not affected. The four round-end snapshots are not renewed here.
void BattleUnit::CreateParts() {
    _slotTable = std::make_shared<UnitSlotTable>();
    _subState = std::make_shared<UnitSubState>();
    _skillList = std::make_shared<SkillList>();
    _secondSkillList = std::make_shared<SecondSkillList>();
    _reaction = std::make_shared<ReactionState>();
    _result = std::make_shared<BattleActionRecord>();
    _summary = std::make_shared<UnitSummaryRecord>();
}

// Immunities, gauges and identity stay. Unlike ClearBattleEffects, this also wipes traits and
// round marks, so traits must be applied again afterwards.
void BattleUnit::ResetBattleState() {
    // Assigning through a reference to the base resets just that group of fields to its defaults.
    static_cast<UnitTraits&>(*this) = {};
    static_cast<UnitEffects&>(*this) = {};
    static_cast<UnitRoundMarks&>(*this) = {};
    _guardTriggered = false;
    _charmed = false;
    _heldSkillNew = false;
    _orderFixed = false;
    for (Stat& stat : _stats) {
        stat.ClearModifiers();
    }
    _subState->Reset();
    *_reaction = {};
    // The line before wiped the owner along with the rest, so it has to be restored.
    _reaction->_ownerSlot = _slotId;
    ClearStatuses();
}

void BattleUnit::ClearBattleEffects() {
    _reaction->ClearStates();
    static_cast<UnitEffects&>(*this) = {};
    for (Stat& stat : _stats) {
        stat.ClearModifiers();
    }
    _subState->ClearTemporary();
    _affinity.RestoreValue();
    ClearStatuses();
}

void BattleUnit::ClearStatuses() {
    static_cast<UnitStatuses&>(*this) = {};
}

void BattleUnit::SetSlotId(int slotId) {
    _slotId = slotId;
    _reaction->_ownerSlot = slotId;
}

bool BattleUnit::CanAct() const {
    const bool withinReach = !_isHidden || GameState::ProgressModeOne;
    return !_isVacant && withinReach && !IsHpEmpty() && !IsOut() && !_status1 && !_isRemoved;
}

bool BattleUnit::IsSelectableTarget() const {
    // Hp is not tested, so a unit that is down but still has Life can be chosen, for instance to
    // be raised.
    if (IsOut() || _isVacant || _isRemoved || (_isHidden && !GameState::ProgressModeOne)) {
        return false;
    }
    return !_isUntargetable || GameMain::Preset().GetSelectedSlot() == _slotId;
}

bool BattleUnit::IsReadyForCommand() const {
    if (GameState::CommandOverride) {
        return true;
    }
    const bool performsPlan = slots::IsGroup(_slotId) && !_pendingCommands.empty();
    const bool servesInReserve = _slotId == slots::kReserve && !_isVacant;
    // Group units and the reserve skip the health checks below; an occupied slot or a waiting plan
    // is enough until their turn is done.
    if ((performsPlan || servesInReserve) && !_turnDone) {
        return true;
    }
    // An automatic unit stays ready even after its turn is done.
    return IsFreeToAct() && !_holdCommand && (!_turnDone || _isAutomatic);
}

bool BattleUnit::IsReadyAndAlert() const {
    const ConditionLevel level = GetConditionLevel();
    return IsReadyForCommand() && level != ConditionLevel::B && level != ConditionLevel::DeepC;
}

bool BattleUnit::IsSelectableInMenu() const {
    // This relies on the declared order of ConditionLevel, so moving or inserting a level changes
    // who takes orders.
    const bool takesOrders = GetConditionLevel() > ConditionLevel::DeepC || _conditionA;
    return IsReadyForCommand() && !slots::IsGroup(_slotId) && takesOrders && !_isAutomatic;
}

bool BattleUnit::IsActiveAlly() const {
    if (_isAlly && !_isVacant && !IsHpEmpty() && !IsOut() && !_status1 && !_isRemoved) {
        return true;
    }
    // The reserve slot can pass here even when it failed the checks above.
    return _slotId == slots::kReserve && GameState::ProgressMismatch;
}

bool BattleUnit::IsClearHeaded() const {
    // The condition level also reads None while a status hides it, so the status check inside
    // IsFreeToAct is needed as well.
    return IsFreeToAct() && !_extraStatus && GetConditionLevel() == ConditionLevel::None;
}

bool BattleUnit::IsIncapacitatedUnless31() const {
    // Both sides are booleans. For an ordinary unit the right side is false, so the result is true
    // when it cannot act; for character 31 it is true when it can.
    return CanAct() == (_characterId == kContraryCharacter);
}

bool BattleUnit::IsShownAmongEnemies() const {
    return (GameState::EventCode21 && _slotId == kPairBattleGuest) ||
           (GameState::EventCode28 && _slotId == kEscortBattleGuest);
}

void BattleUnit::WriteStatusSnapshot(BattleActionRecord& record) const {
    record._hpBand = GetHpState();
    record._statusCode = GetStatusCode();
    record._flagC = _extraStatus;
    record._flagD = _isPoisoned;
    record._conditionLevel = GetConditionLevel();
}

void BattleUnit::PostResult() {
    BattleActionRecord& result = *_result;
    result._unitId = _slotId;
    // A value of 0 still counts as a hit unless _markA is set, while kNothing leaves the hit mark
    // as it was.
    if (result._value != value_codes::kNothing && (result._value != 0 || !result._markA)) {
        result._hit = true;
    }
    result._eventSlotD = _subState->IsBonusActive() ? _slotId : slots::kNone;

    // A weak point is shown only for a blow that landed.
    const bool wasAlreadyOut =
        _isAlly && _diesAtZeroHp && !CanAct() && result._value <= 0 && result._value != value_codes::kDefeated;
    const bool landed = !result._markA && result._reaction == ReactionCode::None && !wasAlreadyOut;
    result._subStateBits = landed ? _subState->_markBits : 0;

    // Clearing must come before the snapshot, or the record would show ailments on a unit that is
    // down.
    if (IsHpEmpty()) {
        ClearStatuses();
    }
    WriteStatusSnapshot(result);
    for (Stat& stat : _stats) {
        // Pending penalties take effect only now, after the action has been worked out, so they
        // count from the next one.
        stat.ApplyPendingPenalty();
    }
    _subState->ApplyPendingValues();
    // The shift waits until the unit and event slots are written, because it has to move those ids
    // as well.
    if (IsShownAmongEnemies()) {
        result.ShiftSlotIds();
    }
    if (_isHelpless || (_status1 && !_passThroughA)) {
        result._noEffect = true;
    }
}

}  // namespace ember
