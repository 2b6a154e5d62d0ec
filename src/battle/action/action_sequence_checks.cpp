/*
 * Decides whether an action takes hold of its target and what the target does in answer. A check
 * that fails writes its verdict into Result and clears Continue, which ends the play. Hit rates go
 * through CheckHit to HitRoll; effect rates go through CheckEffectHit, where the target's
 * resistance is rolled before the hit. The counts of strikes and misses build on the zeros that
 * Begin sets. Reactions and shields can stop the action, or queue a counter in the battle flow.
 */
#include <algorithm>
#include <array>

#include "battle/action/action_sequence.h"
#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_formulas.h"
#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "battle/units/unit_sub_state.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "core/util/ranges.h"
#include "data/battle/game_state.h"

namespace ember {
namespace {

/// The action that fails against a unit whose stance gauge is full.
constexpr int kStanceBreaker = 82;
constexpr int kFullStance = 4;
/// The category that fails against a blinded unit.
constexpr int kSightCategory = 3;
/// Enemy actions that cannot reach a unit out of sight.
constexpr int kFirstSightedAction = 223;
constexpr int kLastSightedAction = 225;

/// Kinds that miss a unit out of sight, and kinds that do nothing to it.
constexpr std::array<int, 14> kMissUnseen = {0, 1, 2, 3, 14, 15, 18, 24, 32, 33, 34, 38, 40, 46};
constexpr std::array<int, 5> kCancelUnseen = {5, 11, 16, 25, 44};
constexpr int kDispelKind = 25;

/// Kinds whose effect reaches a unit that is down.
bool ReachesTheFallen(int kind) {
    // For other kinds, CheckEffectHit clears the result on a target without HP.
    return kind == 24 || kind == 27 || kind == 28 || kind == 29;
}

/// The kinds of action that a shield may catch although it does not stop blows outright.
bool IsShieldKind(const BattleSkill& skill) {
    constexpr std::array<int, 17> kAllyKinds = {0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 16, 24, 26, 27, 28, 33, 40};
    constexpr std::array<int, 17> kEnemyKinds = {0, 1, 2, 3, 6, 7, 8, 9, 12, 16, 24, 26, 27, 28, 33, 34, 40};
    // The lists differ by one kind each: 13 is only in the ally list, 34 only in the enemy one.
    // Plans use the ally list.
    const auto& kinds = skill._kind == SkillSource::Enemy ? kEnemyKinds : kAllyKinds;
    // A plan is judged by its kind as its row stores it, one above the handler's number.
    const int kind = skill._kind == SkillSource::Plan ? skill._linkIndexA + 1 : skill._linkIndexA;
    // A plan with _linkIndexA 12 is looked up as 13 and found; one with 13 is looked up as 14 and
    // is not.
    return std::ranges::find(kinds, kind) != kinds.end();
}

}  // namespace

// ---- Whether the action touches the target.

void ActionSequence::Cancel() {
    // Unlike Miss, this marks nothing as missed: the action simply has no result on this target.
    Result->ClearResult();
    Continue = false;
}

// Records a miss explicitly. _markA also keeps StunRoll from stunning a target that was not hit.
void ActionSequence::Miss() {
    Result->_value = value_codes::kNothing;
    Result->_hit = false;
    Result->_markA = true;
    Continue = false;
}

// Meant for lost rolls. StepHitCheck calls plain Miss instead, which leaves the target's round
// state alone.
void ActionSequence::MissAndReset() {
    Target->_subState->ResetRound();
    Miss();
}

// Asked only once the target is known to be untargetable.
bool ActionSequence::IsCancelledByUntargetable() const {
    const int kind = Skill->_linkIndexA;
    if (ActionId >= kFirstSightedAction && ActionId <= kLastSightedAction && !Actor->_isAlly) {
        return true;
    }
    // The dispel kind is in the cancel list, but against a unit with _diesAtZeroHp it is let
    // through here so that StepHitCheck can record a miss instead.
    return Contains(kCancelUnseen, kind) && !(kind == kDispelKind && Target->_diesAtZeroHp);
}

void ActionSequence::StepHitCheck() {
    const int kind = Skill->_linkIndexA;
    // The source is tested as well, because the same number from another source is a different
    // action.
    if (ActionId == kStanceBreaker && Skill->_kind == SkillSource::Ally &&
        Target->_affinity.GetValue() == kFullStance) {
        return Cancel();
    }
    if (Target->_subState->MatchesAttributeIndex(Skill->_paramG)) {
        return Cancel();
    }
    if (Skill->_paramG == kSightCategory && Target->_extraStatus) {
        return Cancel();
    }
    if (Target->_isUntargetable) {
        if (IsCancelledByUntargetable()) {
            return Cancel();
        }
        // An enemy's plan ignores the miss list, but not the cancel list, which has already been
        // tested.
        const bool passesUnseen = Skill->_fromPlanTable && !Actor->_isAlly;
        if (Contains(kMissUnseen, kind) && !passesUnseen) {
            return Miss();
        }
        if (kind == kDispelKind && Target->_diesAtZeroHp) {
            return Miss();
        }
    }
    // One attribute shared with ActionAttributesA is enough. Counters and skills with _orderReset
    // pass through.
    const bool barrier = Target->_isAlly && !Actor->_isAlly && GameState::RoundFlagA &&
                         kind != BattleSkill::kCounterKind && !Skill->_orderReset &&
                         Skill->_attributes.Intersects(GameState::ActionAttributesA);
    if (barrier) {
        Cancel();
        Target->SaveOrderBase();
        GameState::RoundFlagB = true;
        GameState::RoundFlagD = true;
    }
}

// ---- Hit and effect rates.

bool ActionSequence::AttacksAreSure() const {
    // Holds only against enemies. Both rolls ask it, so the resistance and the hit chance are
    // bypassed together.
    return GameState::RoundFlagC && GameState::RoundValueA >= 1 && !Target->_isAlly;
}

void ActionSequence::SetHitRate(int formula) {
    const int factor = Skill->_code;
    const int strength = Actor->GetStat0();
    const int targetSpeed = Target->GetDerivedValue();
    // The number is the step's distance from HitRateA, while the formulas count from one: 3 is
    // step D and uses Compute4. Step F takes the default branch.
    switch (formula) {
        case 0:
            HitRate =
                HitChanceFormulas::Compute1(factor, TypeLevel, strength, Actor->GetStat1(), SlotValue2, targetSpeed);
            break;
        case 3:
            HitRate =
                HitChanceFormulas::Compute4(factor, TypeLevel, strength, Actor->GetStat1(), SlotValue2, targetSpeed);
            break;
        case 1:
            HitRate = HitChanceFormulas::Compute2(factor, TypeLevel, strength, SlotValue2, targetSpeed);
            break;
        case 2:
            HitRate =
                HitChanceFormulas::Compute3(factor, TypeLevel, strength, Actor->GetStat1(), SlotValue2, targetSpeed);
            break;
        case 4:
            HitRate = HitChanceFormulas::Compute5(factor, strength, Actor->GetDerivedValue(), targetSpeed);
            break;
        default:
            HitRate = HitChanceFormulas::Compute6(factor, TypeLevel, strength, Actor->GetDerivedValue(),
                                                  Target->_rewardC, Target->GetStat3(), targetSpeed);
            break;
    }
    // The rate is used at once, so this step both computes and rolls.
    CheckHit();
}

void ActionSequence::SetEffectRate(int formula) {
    const int factor = Skill->_code;
    const int will = Actor->GetStat5();
    const int resistA = Target->GetAverageOfStat5AndSubState();
    // Set for the formulas whose failure must not stop the steps that follow.
    bool continues = false;
    switch (formula) {
        case 0:
            ResistRate = resistA;
            HitRate = ActionValueFormulas::BaseHalfPlusStat(factor, TypeLevel, will);
            continues = true;
            break;
        case 1:
            ResistRate = resistA;
            HitRate = ActionValueFormulas::BasePlusStat(factor, will);
            continues = true;
            break;
        case 2:
            ResistRate = resistA;
            HitRate = ActionValueFormulas::BaseHalfPlusStatB(factor, EquipValue, will);
            break;
        case 3:
            ResistRate = Target->GetQuarterOfStat5AndSubState();
            // No hit roll: the target's resistance alone decides.
            HitRate = -1;
            break;
        case 5:
            // The reverse of the case above: no resistance, only the hit roll.
            ResistRate = -1;
            HitRate = ActionValueFormulas::BasePlusDoubledExcess(factor, Actor->GetStat6(), Target->GetStat6());
            continues = true;
            break;
        // Step G, formula 6: the skill's own factor is the rate, with no stat of the actor in it.
        default:
            ResistRate = resistA;
            HitRate = factor;
            break;
    }
    CheckEffectHit();
    if (continues) {
        // A failed roll has cleared Continue. Setting it again lets the later steps run, while the
        // miss stays in Result. With formula 0 a resisted effect goes on; with formula 2 it ends
        // the play.
        Continue = true;
    }
}

void ActionSequence::StepEffectRateE() {
    if (Target->_subState->HasStatusBit(UnitSubState::kUndeadBit)) {
        // Final, because it returns before Continue is set again below. A resisted roll, by
        // contrast, lets the list go on.
        return Cancel();
    }
    ResistRate = Target->GetAverageOfStat5AndSubState();
    HitRate = -1;
    CheckEffectHit();
    Continue = true;
}

void ActionSequence::CheckHit() {
    // No dice for a sure hit, or for a target without HP or with a status code. It counts as one
    // strike whatever _coefB says.
    if (SureHit || Target->IsHpEmpty() || Target->GetStatusCode() != StatusCode::None) {
        Result->_hit = true;
        ++HitCount;
        return;
    }
    HitRoll();
}

void ActionSequence::CheckEffectHit() {
    // Comes before the test for an empty target, so a sure hit also lands on one that is down.
    if (SureHit) {
        Result->_hit = true;
        return;
    }
    if (Target->IsHpEmpty() && !ReachesTheFallen(Skill->_linkIndexA)) {
        Result->ClearResult();
        Result->_eventSlotD = slots::kNone;
        Continue = false;
        return;
    }
    if (Target->GetStatusCode() != StatusCode::None) {
        Result->_hit = true;
        return;
    }
    // True means that the miss is already recorded. Rolling the hit as well could turn a resisted
    // effect back into a hit.
    if (!ResistRoll()) {
        HitRoll();
    }
}

// Returns true when the target resisted. A rate of -1, a sure attack or a target without HP skips
// the draw.
bool ActionSequence::ResistRoll() {
    if (ResistRate == -1 || AttacksAreSure() || Target->IsHpEmpty()) {
        return false;
    }
    // With a resistance of 30, a draw of 29 resists and a draw of 30 gets through.
    if (GameUtil::RandomRange(0, 100) < ResistRate) {
        MissAndReset();
        return true;
    }
    Target->MarkResultHit();
    return false;
}

void ActionSequence::HitRoll() {
    // Counts as a single strike, even for a skill with several.
    if (HitRate == -1 || Target->_status5 || AttacksAreSure()) {
        Target->MarkResultHit();
        Result->_hit = true;
        ++HitCount;
        return;
    }
    if (Actor->_extraStatus) {
        // The fraction is dropped: 75 becomes 37. The value is halved in place, so later readers
        // of HitRate see the lower figure.
        HitRate = static_cast<int>(static_cast<float>(HitRate) * 0.5F);
    }
    // Zero stands for one strike, so that the loop below rolls at least once. The number is stored
    // in the skill, where the shield check reads it too.
    if (Skill->_coefB == 0) {
        Skill->_coefB = 1;
    }
    // Returns without a roll: neither a hit nor a miss is recorded, and HitCount does not rise.
    if (Skill->_coefB == -2) {
        Skill->_coefB = 0;
        return;
    }
    // Each strike has its own draw, and a draw equal to the rate still lands. At a rate of 60,
    // draws of 12, 75 and 60 give one miss: PowerOffset 1, HitCount 3.
    for (int strike = 0; strike < Skill->_coefB; ++strike) {
        if (HitRate < GameUtil::RandomRange(0, 100)) {
            ++PowerOffset;
        }
        ++HitCount;
    }
    // One landed strike is enough for a hit. Even when every strike missed, a slot noted in
    // _eventSlotD keeps the action from counting as a miss.
    if (PowerOffset >= Skill->_coefB && Result->_eventSlotD == slots::kNone) {
        MissAndReset();
        return;
    }
    Target->MarkResultHit();
    Result->_hit = true;
}

// ---- What the target does in answer.

void ActionSequence::CheckReactionCancel() {
    if (Skill->_fromPlanTable || Target->GetHp() <= 0) {
        return;
    }
    // Each of the two states answers one attribute flag, 179 the fifth and 230 the sixth, and is
    // used up by the action that it stops.
    ReactionState& reaction = *Target->_reaction;
    if (reaction.GetState179() && Attributes._flags[4]) {
        reaction._state179 = false;
        Continue = false;
    }
    if (reaction.GetState230() && Attributes._flags[5]) {
        reaction._state230 = false;
        Continue = false;
    }
}

void ActionSequence::StepReaction() {
    // Runs before the active reaction is looked up, so a state that has just been used up is
    // already cleared by then.
    CheckReactionCancel();
    if (!Target->CanAct() || Skill->_fromPlanTable) {
        return;
    }
    const int reactionId = Target->_reaction->GetActiveActionId();
    // -1 means that no reaction is armed. A unit under a condition does not react either.
    if (reactionId == -1 || Target->GetConditionLevel() != ConditionLevel::None) {
        return;
    }
    if (reactionId == 179 || reactionId == 230) {
        PerformCounterAttack(reactionId);
    } else {
        PerformDefensiveReaction(reactionId);
    }
}

void ActionSequence::PerformDefensiveReaction(int reactionId) {
    // The recovery is rolled only for skills with the switch, so other skills cost no draw.
    if (!Skill->_switches[BattleSkill::kMeetsReactions] || !Target->RollReactionRecovery(Attributes)) {
        return;
    }
    Continue = false;
    switch (reactionId) {
        case 172:
            Result->_reaction = ReactionCode::Reaction3;
            break;
        case 194:
            Result->_reaction = ReactionCode::Reaction2;
            break;
        case 204:
            Result->_reaction = ReactionCode::Reaction1;
            break;
        // Any other id answers with the shield bonus and names the target's own slot as the one
        // that stepped in.
        default:
            Result->_eventSlotD = Target->_slotId;
            Target->_subState->_bonus._active = true;
            Result->_reaction = ReactionCode::Reaction5;
            Result->ClearResult();
            break;
    }
    // Set after the switch, so that it also holds where the default branch has just cleared the
    // result.
    Result->_value = value_codes::kNothing;
}

// Queues the target's answer. Continue is left alone, so the blow that set it off still runs on.
void ActionSequence::PerformCounterAttack(int reactionId) {
    if (!Skill->_switches[BattleSkill::kTriggersHeldA] || !Attributes.Any()) {
        return;
    }
    ReactionState& reaction = *Target->_reaction;
    // Read before both states are cleared, because the end of the method still needs to know which
    // one it was.
    const bool wasStance = reaction.GetState179();
    reaction._state179 = false;
    reaction._state230 = false;
    GameState::RoundFlagD = true;
    Attributes = Skill->_attributes;
    Target->_subState->ComputeAttributeValue(Attributes);
    // Taken while the counter is being decided, from the attributes of the incoming skill.
    GameState::ActionValueB = Target->GetSubStateValue();
    const SkillSource source = Target->_isAlly ? SkillSource::Ally : SkillSource::Enemy;
    auto counter = std::make_shared<BattleSkill>(BattleSkill::FromRow(source, reactionId));
    Target->SaveOrderBase();
    BattleFlowManager& flow = *GameMain::Preset().FlowManager;
    // Must come before the insert, so that it deals with what was queued earlier and not with the
    // new counter.
    if (!Target->_isAlly) {
        flow.DropDuplicateAction(*Target);
    }
    // The skill is moved into the queue, so counter must not be used after this call.
    flow.InsertCounterAction(*Target, *Actor, reactionId, std::move(counter));
    Target->_counterPending = true;
    // An ally is set to exactly one action, however many it had. An enemy gets one on top: 2
    // becomes 3.
    Target->_actionsLeft = Target->_isAlly ? 1 : Target->_actionsLeft + 1;
    Target->_turnDone = false;
    // Only an enemy that countered from state 179 loses its stance value; an ally keeps it.
    if (!Target->_isAlly && wasStance) {
        Target->_affinity.ClearValue();
    }
}

void ActionSequence::StepShieldCheck() {
    const int kind = Skill->_linkIndexA;
    if (!Target->_subState->_hasBonus || kind == 24 || kind == 27 || kind == 28) {
        return;
    }
    // The two switches add up: both give 3, the high one alone 2, the other alone 1. At 0 the
    // shield has no part in the action.
    ShieldFactor = (Skill->_switches[BattleSkill::kShieldFactorHigh] ? 2 : 0) + (Skill->_switchI ? 1 : 0);
    if (ShieldFactor == 0 || !Target->IsAlertForSubState()) {
        return;
    }
    // Several strikes are tried one by one, since the shield may catch only some of them.
    if (Skill->_coefB > 1) {
        return ShieldCheckMulti();
    }
    SubStateBonus& shield = Target->_subState->_bonus;
    const bool halved = Target->_alertBlocked || Target->_resistanceMark;
    shield.Roll(halved, ShieldFactor, Attributes, IsShieldKind(*Skill));
    if (!shield._active) {
        return;
    }
    // Noted even when the shield does not stop the blow. A HitRoll later in the same play then no
    // longer records a miss when every strike fails.
    Result->_eventSlotD = Target->_slotId;
    if (shield._enabled) {
        Result->_reaction = ReactionCode::Reaction6;
        Result->ClearResult();
        Continue = false;
    }
}

void ActionSequence::ShieldCheckMulti() {
    SubStateBonus& shield = Target->_subState->_bonus;
    const bool halved = Target->_alertBlocked || Target->_resistanceMark;
    // A strike that found a weak point gets past the shield.
    const bool pierced = Target->_subState->_markBits != 0;
    // Takes the number of strikes as well, and leaves in _hits how many the shield caught.
    shield.RollMany(pierced, halved, ShieldFactor, Attributes, IsShieldKind(*Skill), Skill->_coefB, false);
    if (!shield._active) {
        return;
    }
    Result->_eventSlotD = Target->_slotId;
    // Such a shield is noted as stepping in, but the number of strikes stays the same.
    if (!shield._enabled) {
        return;
    }
    // A shield that stops blows outright takes the strikes it caught off the action's own skill.
    Skill->_coefB = std::max(Skill->_coefB - shield._hits, 0);
    // Of three strikes, two caught leave one and the play goes on. Three caught leave none, and
    // the action ends as a single stopped blow does.
    if (Skill->_coefB == 0) {
        Result->_reaction = ReactionCode::Reaction6;
        Result->ClearResult();
        Continue = false;
    }
}

}  // namespace ember
