/*
 * Plays a skill that consists of another skill used several times. DoRepeatedSkill reads the count
 * from the outer skill, swaps in the ally skill it names and calls that skill's handler, either
 * once over a spread list of targets or once for each repeat. In the second case the passes run
 * with BaseValueOnly set, and ApplyRepeatedTotal then turns the recorded value of the first target
 * into one final damage. Skill, Sequence, Popup and Result are shared between these steps, so
 * their order matters.
 */
#include <algorithm>

#include "battle/action/action_resolver.h"
#include "battle/control/game_preset.h"
#include "battle/units/battle_formulas.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/action_ids.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

/// The two repeated skills that strike several foes once each instead of one foe several times.
constexpr int kSpreadingStrikes = 24;
constexpr int kPiercingStrikes = 128;
constexpr int kMostPiercingStrikes = 3;
constexpr float kBoost = 1.25F;

}  // namespace

// Narrows Targets to units that can act, in their old order and with no more than mostStrikes of
// them. The list can end up empty.
void ActionResolver::ExpandStrikes(int mostStrikes) {
    // Replaces the count set by the caller, because here each chosen target is struck once.
    Sequence.RepeatCount = 1;
    // A copy is needed, as Targets is cleared and refilled while the candidates are read.
    const std::vector<BattleUnit*> candidates = Targets;
    Targets.clear();
    std::size_t position = 0;
    for (int pass = 0; pass < mostStrikes && position < candidates.size(); ++pass) {
        // Units that cannot act are passed over within the same pass and do not use up a strike.
        while (position < candidates.size() && !candidates[position]->CanAct()) {
            ++position;
        }
        if (position < candidates.size()) {
            Targets.push_back(candidates[position]);
            ++position;
        }
        if (position + 1 >= candidates.size()) {
            break;
        }
    }
}

// The factors multiply independently: a matching target flag and the State219 bonus together give
// 1.25 * 1.5 = 1.875. By the time this is called Skill is the inner skill, while ActionId is still
// that of the repeated one.
float ActionResolver::GetRepeatMultiplier(const BattleUnit& target) const {
    float multiplier = 1.0F;
    if (Skill->MatchesTargetFlag(*Actor)) {
        multiplier *= kBoost;
    }
    if (Actor->_reaction->GetState219() && Skill->_valueType > 8) {
        multiplier *= 1.5F;
    }
    const bool spell = ActionId >= action_ids::kFirstSpell && ActionId <= action_ids::kLastSpell;
    // Matching both stage values still gives the boost once, since they share one condition.
    if (spell &&
        (Skill->_category == GameState::RoundStage + 5 || Skill->_category == GameState::RoundStageValue + 5)) {
        multiplier *= kBoost;
    }
    if (Actor->_isAlly && Party::FirstMembersCanAct() && Actor->_resistance.IsWeakTo(Skill->_category)) {
        multiplier *= kBoost;
    }
    if (Actor->GetRateMultiplier() != 1.0F) {
        multiplier *= Actor->GetRateMultiplier();
    }
    if (Actor->_excludedMark) {
        multiplier *= 2.0F;
    }
    // The target's side decides which attribute set and scale apply. The scale is a percentage
    // taken off: 30 gives a factor of 0.7, and a negative scale would raise the damage.
    if (target._isAlly && GameState::ActionAttributesA.Intersects(Skill->_attributes)) {
        multiplier *= 1.0F + GameState::ActionScaleA / -100.0F;
    } else if (!target._isAlly && GameState::ActionAttributesB.Intersects(Skill->_attributes)) {
        multiplier *= 1.0F + GameState::ActionScaleB / -100.0F;
    }
    // One halving covers both marks; having the two together does not quarter the damage.
    if (target._alertBlocked || target._resistanceMark) {
        multiplier *= 0.5F;
    }
    return multiplier;
}

// Integer division makes the steps, and the minimum holds the last scene: action 27 gives 0 at
// level 15, 1 at level 16 and 2 from level 32 on.
int ActionResolver::RepeatedSceneVariant(int actionId, int level) {
    switch (actionId) {
        case 27:
            return std::min(level / 16, 2);
        case 67:
            return std::min(level / 20, 2);
        case 68:
        case 140:
            return std::min(level / 10, 4);
        default:
            return 0;
    }
}

void ActionResolver::DoRepeatedSkill() {
    // These four values belong to the outer skill and must be read before Skill is replaced below.
    const int level = Actor->GetSkillLevel(Skill->_category);
    const int power = Skill->_coefC;
    const int divisor = Skill->_effectId - 1;
    const int subSkill = Skill->_coefA;
    // Checked before anything is changed, so an invalid inner skill leaves Skill and Sequence
    // untouched.
    if (subSkill < 0 || subSkill >= kAllySkillCount) {
        return;
    }
    Skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, subSkill));
    Sequence.Skill = Skill;
    // The outer skill's _coefC is the base count and the level adds to it: base 2, _effectId 11
    // and level 35 give 2 + 35 / 10 = 5. An _effectId of 1 makes the divisor 0, and the base
    // stands alone.
    const int repeats = power + (divisor != 0 ? level / divisor : 0);
    Sequence.RepeatCount = repeats;
    if (ActorIsAlly) {
        ShowAnimationVariant(true, ActionId, RepeatedSceneVariant(ActionId, level));
    }
    const int kind = Skill->_linkIndexA;
    // A repeated skill that repeats itself would never end.
    const bool playable = kind >= 0 && kind < kHandlerCount && _handlers[kind] != nullptr && kind != kRepeatedKind;
    if (ActionId == kSpreadingStrikes || ActionId == kPiercingStrikes) {
        // The spreading skill gains a strike every ten levels, from 1 below level 10 up to 5 from
        // level 40.
        ExpandStrikes(ActionId == kSpreadingStrikes ? std::min(level / 10, 4) + 1 : kMostPiercingStrikes);
        if (playable) {
            (this->*_handlers[kind])();
        }
        // Spread strikes are settled by the handler itself, so the total below is not applied to
        // them.
        return;
    }
    Sequence.BaseValueOnly = true;
    int caught = 0;
    for (int repeat = 0; playable && repeat < repeats; ++repeat) {
        (this->*_handlers[kind])();
        // Read straight after the handler, while the popup still describes this pass; the next
        // pass reuses it.
        const int shielded = Popup->_eventSlotD;
        for (BattleUnit* unit : Targets) {
            unit->_subState->ResetRound();
        }
        caught += shielded != slots::kNone ? 1 : 0;
    }
    // ApplyRepeatedTotal works on the front of these lists, which would be undefined on empty
    // ones.
    if (!Targets.empty() && !Result->_targetValues.empty()) {
        ApplyRepeatedTotal(*Targets.front(), caught);
    }
    Sequence.BaseValueOnly = false;
}

// Settles the repeated strikes on one target as a single damage and overwrites the first entry of
// Result with it. Caught is the number of passes that ended with an event slot D in the popup.
void ActionResolver::ApplyRepeatedTotal(BattleUnit& target, int caught) {
    CurrentTarget = &target;
    UnitSubState& guard = *target._subState;
    if (!guard._bonus._enabled) {
        // If the last pass was caught, one amount is taken off before the whole count is added: 3
        // caught at 10 each add 20 then, but 30 when the last pass was not caught.
        if (Popup->_eventSlotD != slots::kNone) {
            guard._battleValue -= guard._bonus._amount;
        }
        guard._battleValue += caught * guard._bonus._amount;
    }
    const int total = Result->_targetValues.front();
    // The rate scales the total first and the flat reduction follows: a total of 200 at rate 0.5
    // with a reduction of 30 leaves 70.
    int amount =
        BattleFormulas::Truncate(target.GetEvadeRate() * static_cast<float>(total)) - target.GetSubStateValueDoubled();
    const float multiplier = GetRepeatMultiplier(target);
    // When only recording, the amount stays unmultiplied and the multiplier is handed to Sequence
    // separately below.
    if (multiplier != 1.0F && !Sequence.RecordOnly) {
        amount = std::max(BattleFormulas::Truncate(multiplier * static_cast<float>(amount)), 0);
    }
    // The lower bound matters even without a multiplier, as the flat reduction can exceed the
    // scaled total.
    amount = std::clamp(amount, 0, BattleFormulas::kMostDamage);
    target._result = Popup;
    // The popup still holds the last pass, so its value is cleared before the final one is
    // written.
    Popup->_value = 0;
    if (Sequence.RecordOnly) {
        Popup->_value = amount;
        Sequence.Multiplier = multiplier;
    } else {
        target.TakeHpDamage(amount);
    }
    Result->_targetValues.front() = Popup->_value;
    Result->_targetLifeLost.front() = Popup->_lifeLost;
    Result->_targetHpBands.front() = target.GetHpState();
    // A target left without HP is recorded without ailments; only the record changes here, not the
    // unit.
    if (target.GetHpState() == hp_bands::kEmpty) {
        Result->_targetStatusCodes.front() = StatusCode::None;
        Result->_targetFlagC.front() = false;
        Result->_targetFlagD.front() = false;
        Result->_targetConditionLevels.front() = ConditionLevel::None;
    }
    if (target._status3 || target._status4) {
        // One of the two is ended in a call, _status3 first; with both set, _status4 remains.
        if (target._status3) {
            target._status3 = false;
        } else {
            target._status4 = false;
            // The end of _status4 leaves one of three conditions behind. Only the last has a
            // depth, which grows by one each time up to 3.
            switch (GameUtil::RandomRange(0, 3)) {
                case 0:
                    target._conditionA = true;
                    break;
                case 1:
                    target._conditionB = true;
                    break;
                default:
                    target._conditionC = true;
                    target._conditionDepth = std::min(target._conditionDepth + 1, 3);
                    break;
            }
            // The counter held in waiting takes effect now and is emptied, so it is used once.
            target._conditionCounter = target._pendingConditionCounter;
            target._pendingConditionCounter = 0;
        }
        target._statusCounter = 0;
        Result->_targetStatusCodes.front() = StatusCode::None;
    }
}

}  // namespace ember
