/*
 * Plays a list of steps on one target at a time. PlayOnTarget either skips the target or resets
 * the per-target state through Begin, then feeds the steps to RunStep until the list ends or a
 * step clears Continue, and last rolls for a stun and posts the result. Steps pass values to one
 * another through members such as HitRate, Amount, Attributes and Result. Init comes before the
 * steps are added, and Actor, Target, Skill and Result must be set before a play, since they are
 * used without a null check.
 */
#include "battle/action/action_sequence.h"

#include <algorithm>
#include <array>

#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"

namespace ember {
namespace {

/// Actions, plus one, after which no blow stuns: items, cures, stances and the repeating skills.
constexpr std::array<int, 12> kStunExcludedActions = {9, 25, 28, 33, 86, 88, 91, 111, 130, 148, 167, 170};
constexpr int kStunBase = 50;
/// Techniques below the first spell stun, and so do these two spells.
constexpr int kStunningSpellA = 177;
constexpr int kStunningSpellB = 184;
/// A list that its handler did not close ends here all the same.
constexpr std::size_t kMostSteps = 64;

}  // namespace

void ActionSequence::Init() {
    // Only the list and the repeat count are reset here; per-target values wait for Begin.
    _steps.clear();
    RepeatCount = 1;
}

void ActionSequence::Begin() {
    _stepIndex = 0;
    Continue = true;
    // Whatever the record still holds from an earlier play is lost at this point, before the
    // target is given the same record.
    Result->Reset();
    Target->_result = Result;
    SlotValue = Actor->GetSlotEntryValue(SlotIndex);
    SlotValue2 = Actor->GetSlotEntrySecondValue(SlotIndex);
    AttackType = Skill->_category;
    // Depends on AttackType, which must be set first; EquipValue below depends on EquipType in the
    // same way.
    TypeLevel = Actor->GetSkillLevel(AttackType);
    EquipType = Skill->_valueType;
    // The delegated strike of action 52 keeps the value of the action that it follows.
    if (ActionId != 52 || Skill->_linkIndexA != 31) {
        EquipValue = Actor->GetLevelTableValue(EquipType);
    }
    HitRate = 0;
    PowerOffset = 0;
    // Taken afresh from the skill at each play, so what a step changed for one target does not
    // carry over to the next.
    Attributes = Skill->_attributes;
    ShieldFactor = 0;
    SkipWakeUp = false;
    UseReserveUnit = false;
    HitCount = 0;
    // An amount given through SetPresetAmount survives this reset.
    if (!KeepAmount) {
        Amount = 0;
    }
}

void ActionSequence::PlayOnTarget() {
    Skipped = false;
    // An empty target is still played when its _diesAtZeroHp is set. Skipping leaves before Begin,
    // so the record is untouched, nothing is posted, and a preset amount waits for the next target
    // that is really played.
    if ((Target->IsLifeEmpty() && !Target->_diesAtZeroHp) || FollowUpQueued) {
        Skipped = true;
        return;
    }
    Begin();
    // The size is read again on each pass, so the loop follows a list that a step changes. Of 70
    // steps the first 64 would run.
    while (Continue && static_cast<std::size_t>(_stepIndex) < std::min(_steps.size(), kMostSteps)) {
        RunStep(_steps[_stepIndex]);
        ++_stepIndex;
    }
    // A preset amount serves one play only.
    KeepAmount = false;
    // Reached even when a step ended the play early, so StunRoll has to test the result's marks
    // itself; Miss, for one, sets _markA.
    StunRoll();
    Target->PostResult();
}

void ActionSequence::StunRoll() {
    if (!GameState::ActionFlagE || !Actor->_isAlly || Result->_markA || Result->_markB ||
        Skill->_kind != SkillSource::Ally) {
        return;
    }
    // The list holds action numbers plus one: action 8 is found as 9. A new entry must be raised
    // by one too.
    if (std::ranges::find(kStunExcludedActions, ActionId + 1) != kStunExcludedActions.end()) {
        return;
    }
    if (ActionId >= action_ids::kFirstSpell && ActionId != kStunningSpellA && ActionId != kStunningSpellB) {
        return;
    }
    // Each point of difference in either stat moves the chance by one. Stats of 30 against 20 and
    // 12 against 17 give 50 + 10 - 5 = 55. A chance of 0 or less cannot beat a draw that starts at
    // 0.
    const int chance = kStunBase + (Actor->GetStat1() - Target->GetStat1()) + (Actor->GetStat6() - Target->GetStat6());
    if (chance > GameUtil::RandomRange(0, 100)) {
        Target->ApplyStatus5();
    }
}

void ActionSequence::RunStep(ActionStep step) {
    switch (step) {
        case ActionStep::HitCheck:
            return StepHitCheck();
        case ActionStep::LearnFromHit:
            return StepLearnFromHit();
        case ActionStep::Learning:
            return StepLearning();
        case ActionStep::Reaction:
            return StepReaction();
        case ActionStep::ShieldCheck:
            return StepShieldCheck();
        case ActionStep::HitRateA:
        case ActionStep::HitRateB:
        case ActionStep::HitRateC:
        case ActionStep::HitRateD:
        case ActionStep::HitRateE:
        case ActionStep::HitRateF:
            // The distance from HitRateA is the formula number: HitRateD gives 3. The six
            // enumerators must therefore stay adjacent and in order.
            return SetHitRate(static_cast<int>(step) - static_cast<int>(ActionStep::HitRateA));
        case ActionStep::EffectRateA:
        case ActionStep::EffectRateB:
        case ActionStep::EffectRateC:
        case ActionStep::EffectRateD:
        case ActionStep::EffectRateF:
        case ActionStep::EffectRateG:
            // EffectRateE has a case of its own but still takes up a number, so F arrives as 5 and
            // G as 6. SetEffectRate relies on this gap.
            return SetEffectRate(static_cast<int>(step) - static_cast<int>(ActionStep::EffectRateA));
        case ActionStep::EffectRateE:
            return StepEffectRateE();
        case ActionStep::EffectRow:
            return StepEffectRow();
        case ActionStep::Stat0Damage:
            return StepStatDamage(0);
        case ActionStep::Stat1Damage:
            return StepStatDamage(1);
        case ActionStep::MixedDamage:
            return StepMixedDamage();
        case ActionStep::HpScaledDamage:
            return StepHpScaledDamage();
        case ActionStep::MaxHpDamage:
            return StepMaxHpDamage();
        case ActionStep::FixedDamage:
            return StepFixedDamage();
        case ActionStep::CostScaledDamage:
            return StepCostScaledDamage();
        case ActionStep::MaxHpHealing:
            return StepMaxHpHealing();
        case ActionStep::LostHpDamage:
            return StepLostHpDamage();
        case ActionStep::Stat0DerivedDamage:
            return StepStat0DerivedDamage();
        case ActionStep::DefenceStatDamage:
            return StepDefenceStatDamage();
        case ActionStep::Stat4Damage:
            // The formation strike of the front line draws on dexterity instead.
            return StepStat4Damage(ActionId == 53 && Actor->GetSlotId() <= 4 ? 1 : 4);
        case ActionStep::SplitDamage:
            return StepSplitDamage();
        case ActionStep::Stat4PlainDamage:
            return StepStat4PlainDamage();
        case ActionStep::MaxHpPowerDamage:
            return StepMaxHpPowerDamage();
        case ActionStep::InflictStatus:
            return StepInflictStatus();
        case ActionStep::SetModifiers:
            return StepSetModifiers();
        case ActionStep::ArmReaction:
            return StepArmReaction();
        case ActionStep::StartReaction:
            return StepStartReaction();
        case ActionStep::AttributeStatus:
            return StepAttributeStatus();
        case ActionStep::WeaknessKill:
            return StepWeaknessKill();
        case ActionStep::RandomStatus:
            return StepRandomStatus();
        case ActionStep::LifeStrike:
            return StepLifeStrike();
        case ActionStep::RaiseStats:
            return StepRaiseStats();
        case ActionStep::Cure:
            return StepCure();
        case ActionStep::PartyCombo:
            return StepPartyCombo();
        case ActionStep::FormationCombo:
            return StepFormationCombo();
        case ActionStep::PairCombo:
            return StepPairCombo();
        case ActionStep::End:
            // Steps listed after End are not run.
            Continue = false;
            return;
    }
}

}  // namespace ember
