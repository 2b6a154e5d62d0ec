/*
 * Puts ailments on a unit, ranks them against each other and lets them fade. Statuses 2 to 4 share
 * _statusCounter and conditions A to C share _conditionCounter; the Apply methods raise these
 * through AddStrength, and DecayStatuses lowers them at the end of a round. A stronger ailment
 * replaces a weaker one and blocks it from coming back. Status 4 also stores its strength, which
 * becomes that of the condition left behind when it ends.
 */
#include <algorithm>

#include "battle/control/game_preset.h"
#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"

namespace ember {
namespace {

constexpr int kMaxStrength = 255;
constexpr int kBaseStrength = 64;
constexpr int kHpPerStrength = 16;
constexpr int kMaxConditionDepth = 3;

constexpr int kMaxTallyPoints = 100;
constexpr int kHpPerTallyPoint = 32;

constexpr int kMaxHardening = 255;
constexpr int kLeastHardeningStep = 10;

/// What a round leaves of an ailment.
int FadedStrength(int counter, int stamina) {
    // Divides first, so a counter below 4 fades to 0 at once. With stamina 20, a counter of 100
    // goes to 55, then 19, then 0.
    return std::max(counter / 4 * 3 - stamina, 0);
}

}  // namespace

void BattleUnit::LeaveRound() {
    _turnDone = true;
    GameMain::Preset().FlowManager->CancelInterruptibleActions(_slotId);
}

// Works on current HP, so a weakened unit is hit harder. Power 30 against 800 HP gives 30 - 50 +
// 64 = 44 before the random part. The result adds to what the counter still holds, up to 255, and
// the final 1 makes sure that it grows unless it is full.
void BattleUnit::AddStrength(int& counter, int power) const {
    const int strength = std::max(power - GetHp() / kHpPerStrength + kBaseStrength, 0);
    counter = std::min(counter + strength + GameUtil::RandomRange(0, kBaseStrength) + 1, kMaxStrength);
}

void BattleUnit::ApplyKnockOutEffect() {
    if (_immuneKnockOut) {
        return;
    }
    if (_fatalBlowGuard && !_diesAtZeroHp) {
        TriggerFatalBlowGuard();
    } else {
        KnockOut();
    }
}

// An enemy is defeated on the spot, while an ally stays with _status1 set and loses the lesser
// statuses.
void BattleUnit::ApplyStatus1Effect() {
    if (_immuneStatus1 || !CanAct()) {
        return;
    }
    if (!_isAlly) {
        Shatter();
        return;
    }
    SetResultValue(value_codes::kNothing);
    _status1 = true;
    _status2 = _status3 = _status4 = false;
    _pendingConditionCounter = 0;
    LeaveRound();
}

void BattleUnit::Shatter() {
    _hp.Clear();
    LoseLife(1);
    SetResultValue(value_codes::kDefeated);
}

void BattleUnit::ApplyCountedStatus1Effect() {
    // Decided before the effect is applied, because Shatter empties the HP and would change the
    // conditions asked here.
    const bool counts = !_isAlly && !_immuneStatus1 && CanAct();
    ApplyStatus1Effect();
    if (counts) {
        _knockedOutByEffect = true;
        const int luck = GameUtil::RandomRange(0, kMaxTallyPoints + 1);
        // With 1000 maximum HP and a luck of 50 this adds 1050 / 32 = 32 points.
        GameState::BattleCounterA += std::min((GetMaxHp() + luck) / kHpPerTallyPoint, kMaxTallyPoints);
    }
}

void BattleUnit::ApplyStatus2(int power) {
    if (_immuneStatus2 || !CanAct()) {
        return;
    }
    _status2 = true;
    _status3 = _status4 = false;
    // Dropping the stored strength goes with clearing status 4, whose aftermath no longer comes.
    _pendingConditionCounter = 0;
    AddStrength(_statusCounter, power);
    LeaveRound();
}

void BattleUnit::ApplyStatus3(int power) {
    if (_immuneStatus34 || _status2 || !CanAct()) {
        return;
    }
    _status3 = true;
    _status4 = false;
    _pendingConditionCounter = 0;
    AddStrength(_statusCounter, power);
    LeaveRound();
}

void BattleUnit::ApplyStatus4(int power) {
    if (_immuneStatus34 || _status2 || _status3 || !CanAct()) {
        return;
    }
    _status4 = true;
    AddStrength(_statusCounter, power);
    // Copied after AddStrength, so that it holds the full strength, for WakeIntoCondition to use
    // later.
    _pendingConditionCounter = _statusCounter;
    LeaveRound();
}

void BattleUnit::ApplyStatus5() {
    if (!_immuneStatus5 && !_status2 && !_status3 && !_status4 && CanAct()) {
        Stun();
    }
}

// Other statuses do not stand in the way here, unlike in ApplyStatus5.
void BattleUnit::ApplyStatus5ForLevelBAction() {
    if (!_immuneStatus5 && _usesLevelBAction) {
        Stun();
    }
}

void BattleUnit::Stun() {
    MarkStatus5Result();
    _status5 = true;
    LeaveRound();
}

void BattleUnit::ApplyExtraStatus() {
    if (!_immuneExtraStatus && !_extraStatus) {
        _extraStatus = true;
        // Marked just when the status is new, so a repeated hit does not report it again.
        _result->_statusA = true;
    }
}

void BattleUnit::ApplyPoison() {
    _isPoisoned = _isPoisoned || !_immunePoison;
}

void BattleUnit::ApplyConditionA(int power) {
    if (!_immuneConditions) {
        // Removes B and C with their depth but leaves _conditionCounter, so the new strength adds
        // to the old.
        ClearConditions();
        _conditionA = true;
        AddStrength(_conditionCounter, power);
    }
}

void BattleUnit::ApplyConditionB(int power) {
    if (!_immuneConditions && !_conditionA) {
        ClearConditions();
        _conditionB = true;
        AddStrength(_conditionCounter, power);
    }
}

// Gives way to A, B and major statuses. Repeated hits deepen it step by step, up to depth 3.
void BattleUnit::ApplyConditionC(int power) {
    if (!_immuneConditions && !_conditionA && !_conditionB && !HasMajorStatus()) {
        DeepenConditionC();
        AddStrength(_conditionCounter, power);
    }
}

void BattleUnit::DeepenConditionC() {
    _conditionC = true;
    _conditionDepth = std::min(_conditionDepth + 1, kMaxConditionDepth);
}

void BattleUnit::ClearConditions() {
    _conditionA = _conditionB = _conditionC = false;
    _conditionDepth = 0;
}

void BattleUnit::AdvanceHardening(int amount) {
    _hardening = true;
    _hardeningShown = true;
    // An amount of 40 adds 5 + 10 = 15. The limit here is 255, above the 64 at which TickHardening
    // completes.
    _hardeningCounter = std::min(_hardeningCounter + amount / 8 + kLeastHardeningStep, kMaxHardening);
    _subState->_display = _hardeningCounter;
}

StatusCode BattleUnit::GetStatusCode() const {
    if (_status1) {
        return StatusCode::Status1;
    }
    if (_status2) {
        return StatusCode::Status2;
    }
    if (_status3) {
        return StatusCode::Status3;
    }
    if (_status4) {
        return StatusCode::Status4;
    }
    return _status5 ? StatusCode::Status5 : StatusCode::None;
}

// A major status hides the condition without removing it. Should several flags be set, A goes
// before B and B before C.
ConditionLevel BattleUnit::GetConditionLevel() const {
    constexpr std::array kByDepth = {ConditionLevel::None, ConditionLevel::LightC, ConditionLevel::MiddleC,
                                     ConditionLevel::DeepC};
    if (HasMajorStatus()) {
        return ConditionLevel::None;
    }
    if (_conditionA) {
        return ConditionLevel::A;
    }
    if (_conditionB) {
        return ConditionLevel::B;
    }
    return _conditionC ? kByDepth[std::clamp(_conditionDepth, 0, kMaxConditionDepth)] : ConditionLevel::None;
}

void BattleUnit::DecayStatusCounter() {
    // Status 1 does not wear off with time, and it holds the counter still.
    if (_status1) {
        return;
    }
    _statusCounter = FadedStrength(_statusCounter, GetStat3());
    if (_statusCounter > 0) {
        return;
    }
    // Has to be checked before the flags are cleared below.
    if (_status4) {
        WakeIntoCondition();
    }
    _status2 = _status3 = _status4 = false;
}

void BattleUnit::WakeIntoCondition() {
    switch (GameUtil::RandomRange(0, 3)) {
        case 0:
            _conditionA = true;
            break;
        case 1:
            _conditionB = true;
            break;
        default:
            DeepenConditionC();
            break;
    }
    // Replaces the old counter with the strength saved when status 4 was applied. DecayStatuses
    // fades conditions right afterwards, so the new one can lose strength in the same round.
    _conditionCounter = _pendingConditionCounter;
    _pendingConditionCounter = 0;
}

void BattleUnit::DecayConditionCounter() {
    // A condition hidden by a major status does not fade until that status is gone.
    if (GetConditionLevel() == ConditionLevel::None) {
        return;
    }
    _conditionCounter = FadedStrength(_conditionCounter, GetStat3());
    if (_conditionCounter == 0) {
        ClearConditions();
    }
}

void BattleUnit::DecayStatuses() {
    DecayStatusCounter();
    DecayConditionCounter();
    _status5 = false;
    _holdCommand = false;
}

// Leaves _status1, poison and hardening untouched.
void BattleUnit::CureStatuses() {
    _status2 = _status3 = _status4 = _status5 = false;
    _extraStatus = false;
    _holdCommand = false;
    ClearConditions();
}

}  // namespace ember
