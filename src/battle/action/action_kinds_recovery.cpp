/*
 * Carries out the actions that give HP back: items, full and fixed self-recovery, drains and life
 * strikes. Each writes its outcome through the shared Popup, which is attached to a unit as its
 * _result and then added to Result as a target entry. The drain and the life strike first load
 * steps into Sequence, play them on each target while adding up a gain, and heal the actor once
 * after the loop. They must clear the steps at the end, because Sequence outlives the call.
 */
#include <algorithm>

#include "battle/action/action_resolver.h"
#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/master_data.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

/// The field conditions under which a unit that heals badly heals in full.
constexpr int kFirstUnhalvedBoost = 7;
constexpr int kLastUnhalvedBoost = 8;
/// A target of this kind cannot be drained.
constexpr int kUndrainableBit = 1 << 3;
// Upper limit of what a life strike gives back, however many targets fell.
constexpr int kMostLifeStrikeGain = 999;
constexpr int kSelfRecovery = 100;

}  // namespace

void ActionResolver::DoUseItem() {
    // For the reserve slot, SlotIndex is itself the item id; for other actors it is a position in
    // their slot table.
    const int itemId = ActorSlot == slots::kReserve ? SlotIndex : Actor->_slotTable->GetEntryId(SlotIndex);
    // The item command's scenes are one for each item.
    ShowAnimationVariant(true, ActionId, itemId);
    const RecoveryItemRow item = MasterData::FindRecoveryItem(itemId);
    Result->_actorName = scene_tags::kItem;
    // Item texts lie one place after the item ids: item 0 reads text 1.
    Result->_skillName = MessageTable::GetTextInCurrentLanguage(MessageCategory::Item, itemId + 1);
    // Both conditions must hold: with _equipmentType7 set, a stage value of 6 halves the cure,
    // while 7 or 8 leaves it whole.
    const bool halved = Actor->_equipmentType7 && GameState::RoundStageValue != kFirstUnhalvedBoost &&
                        GameState::RoundStageValue != kLastUnhalvedBoost;
    Popup->Reset();
    // With no valid target the scene and names are already set, but no target entry is added.
    if (TargetSlot < 0 || TargetSlot >= slots::kCount) {
        return;
    }
    CurrentTarget = &UnitAt(TargetSlot);
    // The popup has to be attached before the cure is applied, since it is the record added to
    // Result below.
    CurrentTarget->_result = Popup;
    CurrentTarget->ApplyCureRecord(item, halved);
    CurrentTarget->PostResult();
    Popup->_hit = true;
    Result->AddTarget(*Popup);
}

void ActionResolver::DoFullSelfRecovery() {
    ShowAnimationVariant(true, ActionId, 1);
    Result->_skillName.clear();
    Actor->_result = Popup;
    Actor->HealHp(Actor->GetMaxHp());
    Actor->PostResult();
    Result->AddTarget(*Popup);
    // Removes each entry for this slot from the flow manager's list, duplicates included, so that
    // no recovery stays pending for an actor who has just had it.
    std::erase(GameMain::Preset().FlowManager->PendingRecoveries(), ActorSlot);
}

// Order rule 1 marks the full recovery; other stances play the chain that the skill links to.
void ActionResolver::HandleStance() {
    if (Skill->_orderRule == 1) {
        DoFullSelfRecovery();
    } else {
        PlayChain(Skill->_linkIndexA);
    }
}

// Takes HP from each target and gives the actor the total. The sum for display and the sum for
// healing are kept apart because a popup value may be a code instead of an amount.
void ActionResolver::DoDrain() {
    using enum ActionStep;
    for (const ActionStep step :
         {HitCheck, LearnFromHit, Reaction, Learning, EffectRateD, EffectRow, Stat4PlainDamage, End}) {
        Sequence.Add(step);
    }
    GameState::ActionFlagA = true;
    int sum = 0;
    int healing = 0;
    for (BattleUnit* unit : Targets) {
        if (unit == nullptr || !unit->IsPresent()) {
            continue;
        }
        // An undrainable target still gets an entry, with a cleared result, but adds nothing to
        // either sum.
        if ((unit->_subState->_attributeBits & kUndrainableBit) != 0) {
            Popup->_unitId = unit->_slotId;
            Popup->ClearResult();
            Popup->_eventSlotD = slots::kNone;
            unit->_result = Popup;
            unit->PostResult();
            Result->AddTarget(*Popup);
            continue;
        }
        Sequence.Target = unit;
        Sequence.PlayOnTarget();
        if (Sequence.Skipped) {
            continue;
        }
        if (Popup->_value != value_codes::kNothing) {
            // The record keeps the sum as it always showed, codes and all; only what was taken heals.
            sum += Popup->_value;
            healing += std::max(Popup->_value, 0);
        }
        if (GameState::ActionFlagB) {
            // Replaced only after the value has been added up; done earlier, the code would enter
            // the sums in place of the HP taken.
            Popup->_value = value_codes::kLifeStruck;
        }
        Result->AddTarget(*Popup);
        GameState::ActionFlagB = false;
    }
    GameState::ActionFlagA = false;
    Actor->HealHp(healing);
    if (sum != 0) {
        // A gain is recorded as a negative number: drains of 40 and 25 heal 65 and record -65.
        // Codes keep their sign so that they can still be recognised.
        Result->_actorValue = value_codes::IsCode(sum) ? sum : -sum;
    } else {
        const bool anyMissed = std::ranges::find(Result->_targetMarkA, true) != Result->_targetMarkA.end();
        Result->_actorValue = anyMissed ? value_codes::kNothing : value_codes::kNoEffect;
    }
    Sequence.ClearSteps();
}

void ActionResolver::DoLifeStrike() {
    using enum ActionStep;
    for (const ActionStep step : {HitCheck, LearnFromHit, Reaction, Learning, EffectRateE, LifeStrike, End}) {
        Sequence.Add(step);
    }
    GameState::ActionFlagA = true;
    unsigned int sum = 0;
    for (BattleUnit* unit : Targets) {
        if (unit == nullptr || !unit->IsPresent()) {
            continue;
        }
        Sequence.Target = unit;
        Sequence.PlayOnTarget();
        // What counts is the target's maximum HP, not what it had left. A negative maximum is
        // raised to 0 first, as the cast to unsigned would turn it into a huge number.
        if (Popup->_lifeLost) {
            sum += static_cast<unsigned int>(std::max(unit->GetMaxHp(), 0));
        }
        if (Sequence.Skipped) {
            continue;
        }
        Result->AddTarget(*Popup);
        GameState::ActionFlagB = false;
    }
    GameState::ActionFlagA = false;
    // The limit is applied while the sum is still unsigned, so the cast to int cannot overflow:
    // 700 and 600 make 1300, which becomes 999.
    const int gain = static_cast<int>(std::min(sum, static_cast<unsigned int>(kMostLifeStrikeGain)));
    if (Skill->_coefA == 1) {
        Actor->HealHp(gain);
        int shown = gain;
        if (gain == 0) {
            const bool anyMissed = std::ranges::find(Result->_targetMarkA, true) != Result->_targetMarkA.end();
            shown = anyMissed ? value_codes::kNothing : value_codes::kNoEffect;
        }
        // This and the check below change only the number shown; the actor has already been
        // healed.
        if (ActionId == 142 && !Actor->_isAlly && Popup->_eventSlotA == Popup->_unitId) {
            shown = value_codes::kNothing;
        }
        const bool firstUntouched = !Result->_targetMarkB.empty() && Result->_targetMarkB.front();
        const int value = firstUntouched ? value_codes::kNothing : shown;
        Result->_actorValue = value_codes::IsCode(value) ? value : -value;
    }
    Result->_code = ActionId;
    // Steps are appended by Add, so any left here would be played again by the next action that
    // uses this Sequence.
    Sequence.ClearSteps();
}

void ActionResolver::DoSelfRecovery100() {
    Actor->_result = Popup;
    Actor->ProtectedHeal(kSelfRecovery);
    Actor->PostResult();
    // Cleared after the heal has been posted: the actor's entry then carries neither a number nor
    // a hit, although the recovery took place.
    Popup->_value = 0;
    Popup->_hit = false;
    Result->AddTarget(*Popup);
}

}  // namespace ember
