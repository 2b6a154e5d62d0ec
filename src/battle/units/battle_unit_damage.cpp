/*
 * Applies damage, healing and cures to a unit's Hp and life, and records in _result what each did.
 * TakeHpDamage either lowers Hp or, for a helpless unit or one at zero Hp, strikes its life
 * directly; AfterHpDamage then turns an emptied Hp gauge into one lost life and ends the unit's
 * turn. Healing is recorded as a negative value and damage as a positive one, while value_codes
 * entries mark special outcomes. HpChange scales what reaches the gauge but not the recorded
 * number.
 */
#include <algorithm>

#include "battle/control/game_preset.h"
#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/master/item_rows.h"

namespace ember {
namespace {

/// The challenger's main forms, whose Hp count in tens.
constexpr std::array kTenthDamageIds = {310, 311, 312, 313, 314, 319};
/// In the demonstration battles a unit that falls keeps its queued actions.
constexpr std::array kBattlesKeepingCommands = {241, 242, 243, 244};

constexpr int kHpPerCurePower = 4;
// The enumerators index CureFlags in the item row, so their order must match the order of that
// data.
enum CureFlag { kCuresExtraStatus, kCuresStatus1, kCuresStatus2, kCuresStatus3, kCuresConditions, kCuresPoison };

bool TakesTenthDamage(const BattleUnit& unit) {
    return std::ranges::count(kTenthDamageIds, unit._characterId) > 0;
}

void CallOffActions(const BattleUnit& unit) {
    if (unit._slotId != slots::kFirstEnemy &&
        std::ranges::count(kBattlesKeepingCommands, GameState::EventBattleCode) == 0) {
        GameMain::Preset().FlowManager->CancelInterruptibleActions(unit._slotId);
    }
}

}  // namespace

void BattleUnit::SpendPointsA(int points) {
    if (points > 0) {
        // Costs of zero or less leave the gauge alone.
        _pointsA.Damage(points);
    }
}

void BattleUnit::SpendPointsB(int points) {
    if (points > 0) {
        _pointsB.Damage(points);
    }
}

void BattleUnit::RaiseMaxHpByOne() {
    SetMaxHp(std::min(GetMaxHp() + 1, kMaxHp));
}

void BattleUnit::ScaleMaxHp(int factor) {
    SetMaxHp(factor * GetMaxHp());
    // Filled after the maximum has changed, so that Hp rises to the new limit.
    _hp.Fill();
}

int BattleUnit::HpChange(int amount) const {
    // Integer division drops the remainder: 1234 becomes 123, and anything below 10 becomes 0.
    return TakesTenthDamage(*this) ? amount / 10 : amount;
}

void BattleUnit::TakeHpDamage(int amount) {
    if (_isHidden) {
        return;
    }
    if (IsOut()) {
        SetResultValue(value_codes::kNothing);
        return;
    }
    if (_status1 && !_passThroughA) {
        return;
    }
    if (_isHelpless || IsHpEmpty()) {
        TakeBlowToLife(amount);
        return;
    }

    // Hits of one action add up in the result: 120 and then 80 shows 200. The two codes are
    // markers, not amounts, so the first hit replaces them.
    const bool firstHit = _result->_value == value_codes::kNothing || _result->_value == value_codes::kPlaceholder;
    SetResultValue(firstHit ? amount : _result->_value + amount);
    const int loss = HpChange(amount);
    // Tested before Hp is lowered, so a blow that sets off the guard costs no Hp. At 80 Hp a loss
    // of 80 triggers it and 79 doesn't.
    if (_fatalBlowGuard && !_diesAtZeroHp && loss >= GetHp()) {
        TriggerFatalBlowGuard();
        return;
    }
    _hp.Damage(loss);
    const bool cannotFall =
        GameState::EventCode255 && GameState::BattleFlagD && _slotId == slots::kFirstEnemy && TakesTenthDamage(*this);
    // Must precede AfterHpDamage, which would take a life if Hp were still zero.
    if (cannotFall && IsHpEmpty()) {
        SetHp(1);
    }
    AfterHpDamage();
}

void BattleUnit::TakeBlowToLife(int amount) {
    if (GameState::ActionFlagA) {
        GameState::ActionFlagB = true;
        _result->_noEffect = true;
        SetResultValue(amount);
    } else {
        SetResultValue(value_codes::kLifeStruck);
    }
    // One life is lost whatever the amount, which only serves for display.
    LoseLife(1);
}

void BattleUnit::AfterHpDamage() {
    if (!IsHpEmpty()) {
        return;
    }
    LoseLife(1);
    _turnDone = true;
    CallOffActions(*this);
    ClearBattleEffects();
    if (_diesAtZeroHp) {
        SetResultValue(value_codes::kDefeated);
    }
}

// Uses up the guard, wipes the recorded damage and queues a recovery skill from the unit to
// itself. The extra action and the cleared _turnDone let it act again.
void BattleUnit::TriggerFatalBlowGuard() {
    _fatalBlowGuard = false;
    SetResultValue(value_codes::kNothing);
    _result->_noEffect = true;
    // Saved before the base is doubled below, so the stored value is the undoubled one.
    SaveOrderBase();
    const auto skill =
        std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, action_ids::kGuardRecovery));
    GameMain::Preset().FlowManager->InsertPriorityAction(*this, *this, action_ids::kGuardRecovery, skill);
    GameState::RoundFlagD = true;
    GameMain::Preset().FlowManager->PendingRecoveries().push_back(_slotId);
    ++_actionsLeft;
    _turnDone = false;
    SetOrderBase(2 * _orderBase);
}

void BattleUnit::LoseLife(int amount) {
    if (_isHidden || IsOut()) {
        return;
    }
    // This status shields life even where _passThroughA let the damage through to Hp.
    if (_status1) {
        _result->_noEffect = true;
        return;
    }
    _life.Damage(amount);
    MarkResultLifeLost();
    if (IsLifeEmpty()) {
        // Keeps the rule that a unit without life has no Hp either.
        _hp.Clear();
    }
}

void BattleUnit::KnockOut() {
    // Empties Hp directly, so neither the tenfold scale nor the fatal-blow guard comes into play.
    _hp.Clear();
    LoseLife(1);
    SetResultValue(value_codes::kDefeated);
    _pendingConditionCounter = 0;
    _status1 = _status2 = _status3 = _status4 = false;
    LeaveRound();
}

bool BattleUnit::IsBeyondHealing() const {
    // Empty life doesn't count against units that die at zero Hp.
    return (IsLifeEmpty() && !_diesAtZeroHp) || _status1;
}

void BattleUnit::HealHp(int amount) {
    if (_isHidden) {
        return;
    }
    if (IsBeyondHealing()) {
        SetResultValue(value_codes::kNothing);
        return;
    }
    SetResultValue(-amount);
    _hp.Heal(HpChange(amount));
}

void BattleUnit::RegenHeal(int amount) {
    // Checked here first so that a refused regeneration leaves the result untouched, where HealHp
    // would overwrite it. A unit at zero Hp isn't revived.
    if (!IsHpEmpty() && !IsBeyondHealing()) {
        HealHp(amount);
    }
}

void BattleUnit::ProtectedHeal(int amount) {
    if (_isHidden) {
        return;
    }
    // Stricter than HealHp: units that die at zero Hp are refused too, and the refusal shows as
    // kNoEffect.
    const bool refused = IsBeyondHealing() || _diesAtZeroHp || _subState->IsHealingBlocked() || _cannotBeHealed;
    SetResultValue(refused ? value_codes::kNoEffect : -amount);
    _hp.Heal(refused ? 0 : HpChange(amount));
}

void BattleUnit::RecoverHp(int amount) {
    if (_isHidden || IsLifeEmpty() || _status1) {
        return;
    }
    // A fallen unit that still has life comes back with exactly 1 Hp, whatever the amount.
    const int gain = IsHpEmpty() ? 1 : amount;
    _hp.Heal(gain);
    SetResultValue(-gain);
    _turnDone = false;
}

void BattleUnit::ApplyCureRecord(const RecoveryItemRow& item, bool halved) {
    if (_isHidden) {
        return;
    }
    // An Amount of 25 heals 100, or 50 when halved. This runs while _status1 still stands, so an
    // item that lifts that status restores no Hp in the same use. A refused heal doesn't stop the
    // cures below.
    ProtectedHeal(item.Amount * kHpPerCurePower / (halved ? 2 : 1));

    const auto& cures = item.CureFlags;
    if (cures[kCuresConditions]) {
        // What it meant to do to its own side is called off.
        if (_conditionB || GetConditionLevel() == ConditionLevel::DeepC) {
            // Has to happen before ClearConditions, which would wipe the state just tested.
            CallOffActions(*this);
        }
        ClearConditions();
        _conditionCounter = 0;
    }
    if (cures[kCuresStatus1]) {
        _status1 = false;
        _hardeningShown = false;
        _subState->_display = 0;
    }
    // Both statuses share one counter, so curing either resets it.
    if (cures[kCuresStatus2] || cures[kCuresStatus3]) {
        _statusCounter = 0;
    }
    _status2 = _status2 && !cures[kCuresStatus2];
    _status3 = _status3 && !cures[kCuresStatus3];
    _extraStatus = _extraStatus && !cures[kCuresExtraStatus];
    _isPoisoned = _isPoisoned && !cures[kCuresPoison];
}

}  // namespace ember
