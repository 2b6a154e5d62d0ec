/*
 * Carries out a battle action by the kind in its skill's _linkIndexA, which picks a handler from a
 * table of member functions. Most kinds queue a list of steps in Sequence, play it on each present
 * target and copy the outcome from Popup into Result, which describes the scene to show. The
 * target loops, the scene calls around them and the marks on units all read the kind and ActionId
 * again to treat single actions differently. Sequence is shared by the handlers, so each one that
 * fills it clears it before it ends. Handlers also write to Skill, and the steps and helpers that
 * follow see the changed values.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "battle/action/action_resolver.h"
#include "battle/control/game_preset.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

using enum ActionStep;

/// The kinds that play one list of steps on each target. The checks come first: whether the action touches the
/// target, the target's answer, then its shield (the short form leaves the shield out).
struct ChainKind {
    // Both the value that FindChain looks for and the index of the kind's entry in the handler
    // table.
    int _kind = 0;
    // Puts HitCheck, LearnFromHit, Reaction and Learning ahead of the kind's own steps.
    bool _opening = false;
    // Adds ShieldCheck after the opening; it has no effect when _opening is false.
    bool _shield = false;
    /// The action shows no number on its targets.
    bool _noNumber = false;
    // A shorter list leaves value-initialized entries at the end, which are real enum values and
    // not gaps. Only the first _stepCount may be queued, so the count must match the list.
    std::array<ActionStep, 3> _steps{};
    int _stepCount = 0;
};

// Rows are found by their kind, so their order does not matter. Kind 13, for example, plays
// HitCheck, LearnFromHit, Reaction, Learning, ShieldCheck, SplitDamage and End. Kinds 33 and 40
// have the same steps, but PlayTargets grades the effect of kind 40 for each target first.
constexpr std::array kChainKinds = {
    ChainKind{0, true, true, false, {HitRateA, EffectRow, Stat0Damage}, 3},
    ChainKind{1, true, true, false, {HitRateB, EffectRow, Stat0Damage}, 3},
    ChainKind{2, true, true, false, {HitRateC, EffectRow, Stat1Damage}, 3},
    ChainKind{3, true, true, false, {HitRateE, EffectRow, Stat0DerivedDamage}, 3},
    ChainKind{5, false, false, false, {HitCheck, FixedDamage}, 2},
    ChainKind{6, true, true, false, {EffectRow, MixedDamage}, 2},
    ChainKind{7, true, true, false, {EffectRow, CostScaledDamage}, 2},
    ChainKind{8, true, true, false, {EffectRow, HpScaledDamage}, 2},
    ChainKind{9, true, true, false, {EffectRow, LostHpDamage}, 2},
    ChainKind{10, false, false, false, {MaxHpHealing}, 1},
    ChainKind{11, false, false, false, {HitCheck, FixedDamage}, 2},
    ChainKind{12, true, true, false, {EffectRow, Stat4Damage}, 2},
    ChainKind{13, true, true, false, {SplitDamage}, 1},
    ChainKind{24, true, false, false, {EffectRateC, MaxHpDamage}, 2},
    ChainKind{31, true, true, false, {Stat4Damage}, 1},
    ChainKind{33, true, true, false, {HitRateF, EffectRow, DefenceStatDamage}, 3},
    ChainKind{41, true, true, false, {MaxHpPowerDamage}, 1},
    ChainKind{42, false, false, false, {PairCombo}, 1},
    ChainKind{14, true, false, false, {EffectRateA, InflictStatus}, 2},
    ChainKind{17, false, false, true, {RaiseStats}, 1},
    ChainKind{18, true, false, false, {EffectRateB, InflictStatus}, 2},
    ChainKind{15, true, false, true, {EffectRateA, SetModifiers}, 2},
    ChainKind{21, false, false, true, {ArmReaction}, 1},
    ChainKind{22, false, false, true, {StartReaction}, 1},
    ChainKind{32, true, false, false, {EffectRateF, AttributeStatus}, 2},
    ChainKind{34, true, true, false, {HitRateD, WeaknessKill, Stat0Damage}, 3},
    ChainKind{38, true, true, false, {EffectRateA, RandomStatus}, 2},
    ChainKind{40, true, true, false, {HitRateF, EffectRow, DefenceStatDamage}, 3},
};

// Returns a pointer into the constant table, or null for a kind without a row; callers have to
// check for it.
const ChainKind* FindChain(int kind) {
    const auto found = std::ranges::find(kChainKinds, kind, &ChainKind::_kind);
    return found == kChainKinds.end() ? nullptr : &*found;
}

// Both kinds play HitCheck and FixedDamage. Only this one can become the held counter, and only
// the other writes ActionId into the Result's code.
constexpr int kFixedHitKindA = 5;
constexpr int kFixedHitKindB = 11;
/// A fixed hit of this power is only shown; it strikes nobody.
constexpr int kShownOnly = 2;
/// The held counter, a fixed hit on the unit that it answers.
constexpr int kHeldCounter = 153;
constexpr int kItemKind = 4;
/// The strikes that the group units carry out as a combination of their members.
constexpr int kPartyComboKind = 0;
// Means a combination only when a group unit acts; for a single unit HandleChain plays row 12 of
// the chain table.
constexpr int kFormationComboKind = 12;
constexpr int kChainOfActionsKind = 16;
constexpr int kRaiseKind = 17;
constexpr int kAfflictKind = 18;
/// The plain affliction; under a plan its partners are marked as the stronger one's are.
constexpr int kAfflictionKind = 14;
/// The affliction whose targets are shown in the order in which they stand.
constexpr int kOrderedAffliction = 110;
/// The afflictions that mark a foe they leave without Hp as defeated by them: a spell, and three plans.
constexpr int kFinishingSpell = 201;
// Numbers in the plan table, which overlap with those of skills, so they count only when the skill
// has _fromPlanTable set.
constexpr std::array<int, 3> kFinishingPlans = {53, 60, 63};
constexpr int kCureKind = 19;
constexpr int kUseEntryKind = 20;
constexpr int kFormationResetKind = 35;
constexpr int kFieldKind = 30;
constexpr int kDelegateKind = 37;
constexpr int kMutualDefeatKind = 45;
constexpr int kCaptureKind = 46;
constexpr int kDoubleSkillKind = 44;
constexpr int kMassRecoveryKind = 47;
constexpr int kAnimationKind = 48;
constexpr int kReviveKind = 49;
constexpr int kIdleKindA = 50;
constexpr int kIdleKindB = 51;
/// The status flag that a partner of each role gets for the actions it took part in.
constexpr std::array<int, 6> kPartnerMarks = {8, 9, 7, 6, 10, 11};
constexpr int kStanceKind = 21;
constexpr int kDispelKind = 25;
/// The class bit of the units that the dispel strike strikes; a foe without any class bits is struck as well.
constexpr int kDispelledClass = 8;
constexpr int kDrainKindA = 27;
constexpr int kDrainKindB = 28;
constexpr int kLifeStrikeKind = 29;
constexpr int kSelfRecoveryKind = 43;
constexpr int kNothingKind = 39;
/// The counters that strike; the other counters only show themselves.
constexpr int kCounterA = 179;
constexpr int kCounterB = 230;
/// The flurry, whose strikes grow with the actor's skill.
constexpr int kFlurry = 170;
constexpr int kMostExtraStrikes = 9;
/// The school that a counter's blow counts as.
constexpr int kCounterSchool = 13;
/// The affliction that grows with the actor's skill and the target's weakness.
constexpr int kGradedKind = 40;
/// The kind of the lances, which strike one foe until their actor is practised.
constexpr int kSingleLanceKind = 12;
// The grade of 0 to 4 is added to this, so the graded effects are 34 to 38.
constexpr int kFirstGradedEffect = 34;
constexpr int kMostGrade = 4;

}  // namespace

// The order matters: the table is emptied, the chain kinds get HandleChain, and then single kinds
// are given handlers of their own, some over a chain's. Kind 17 ends up with PlayMarkedChain,
// which still plays row 17 through PlayChain. A kind that nobody fills in stays null.
void ActionResolver::BuildHandlerTable() {
    _handlers.fill(nullptr);
    for (const ChainKind& chain : kChainKinds) {
        _handlers[chain._kind] = &ActionResolver::HandleChain;
    }
    _handlers[BattleSkill::kCounterKind] = &ActionResolver::HandleCounter;
    _handlers[kItemKind] = &ActionResolver::DoUseItem;
    _handlers[kChainOfActionsKind] = &ActionResolver::DoFollowUpChain;
    _handlers[kRaiseKind] = &ActionResolver::PlayMarkedChain;
    _handlers[kRepeatedKind] = &ActionResolver::DoRepeatedSkill;
    _handlers[kFieldKind] = &ActionResolver::DoResistanceField;
    _handlers[BattleSkill::kFormationKind] = &ActionResolver::DoFormationStrike;
    _handlers[kDelegateKind] = &ActionResolver::DoDelegatedAction;
    _handlers[kMutualDefeatKind] = &ActionResolver::DoMutualDefeat;
    _handlers[kCaptureKind] = &ActionResolver::DoCapture;
    _handlers[kDoubleSkillKind] = &ActionResolver::DoDoubleEnemySkill;
    // Of the last kinds, one heals both sides, one shows an animation and one revives; the others do nothing.
    _handlers[kMassRecoveryKind] = &ActionResolver::DoMassRecovery;
    _handlers[kAnimationKind] = &ActionResolver::DoShowAnimation;
    _handlers[kReviveKind] = &ActionResolver::DoReviveAndAct;
    for (const int kind : {kIdleKindA, kIdleKindB}) {
        _handlers[kind] = &ActionResolver::HandleNothing;
    }
    _handlers[kAfflictKind] = &ActionResolver::PlayMarkedChain;
    _handlers[kCureKind] = &ActionResolver::DoCure;
    _handlers[kUseEntryKind] = &ActionResolver::DoUseEntry;
    _handlers[kFormationResetKind] = &ActionResolver::DoFormationReset;
    _handlers[kStanceKind] = &ActionResolver::HandleStance;
    _handlers[kDispelKind] = &ActionResolver::DoDispelStrike;
    _handlers[kAfflictionKind] = &ActionResolver::PlayMarkedChain;
    _handlers[kDrainKindA] = &ActionResolver::DoDrain;
    _handlers[kDrainKindB] = &ActionResolver::DoDrain;
    _handlers[kLifeStrikeKind] = &ActionResolver::DoLifeStrike;
    _handlers[kSelfRecoveryKind] = &ActionResolver::DoSelfRecovery100;
    _handlers[BattleSkill::kSureHitKind] = &ActionResolver::HandleNothing;
    _handlers[kNothingKind] = &ActionResolver::HandleNothing;
}

void ActionResolver::HandleChain() {
    const int kind = Skill->_linkIndexA;
    // The same kind number means different things by actor: kind 0 from a single unit is an
    // ordinary strike, from a group unit the party's combination.
    if (slots::IsGroup(ActorSlot) && (kind == kPartyComboKind || kind == kFormationComboKind)) {
        PlayCombination(kind == kPartyComboKind ? PartyCombo : FormationCombo);
        return;
    }
    PlayChain(kind);
}

void ActionResolver::PlayCombination(ActionStep combination) {
    for (const ActionStep step : {HitCheck, Reaction, EffectRow, combination, End}) {
        Sequence.Add(step);
    }
    // These lists are static and would still hold an earlier combination; they must be empty
    // before the targets are played, as they are read once the loop is over.
    if (combination == PartyCombo) {
        GameState::ComboList.clear();
        GameState::ComboCount.clear();
    }
    for (BattleUnit* unit : Targets) {
        if (unit == nullptr || !unit->IsPresent()) {
            continue;
        }
        if (combination == PartyCombo && Succeeded) {
            unit->_subState->_markBits = 1;
        }
        Sequence.Target = unit;
        Sequence.PlayOnTarget();
        if (Sequence.Skipped) {
            continue;
        }
        // Sets only the lowest bit and leaves the others. It comes after the steps and before
        // RecordTarget, so that the entry in Result carries it.
        Popup->_subStateBits |= Succeeded ? 1 : 0;
        RecordTarget(*unit);
    }
    Sequence.ClearSteps();
    Result->_code = ActionId;
    if (combination == PartyCombo) {
        // With nothing in the combo list, the scene gets one 0 for each member that took part.
        if (!GameState::ComboList.empty()) {
            Result->_targetExtras = GameState::ComboList;
        } else {
            Result->_targetExtras.assign(Actor->_pendingCommands.size(), 0);
        }
        return;
    }
    // The formation's extras are gathered from the members in the order of _pendingCommands.
    MemberValueCollector roles(GameMain::Preset().AllParty);
    for (const int position : Actor->_pendingCommands) {
        roles.Collect(position);
    }
    Result->_targetExtras = std::move(roles._values);
}

void ActionResolver::PlayChain(int kind) {
    const ChainKind* chain = FindChain(kind);
    // Nothing has been queued yet, so an unknown kind leaves both Sequence and Result as they
    // were.
    if (chain == nullptr) {
        return;
    }
    if (kind == kFixedHitKindA || kind == kFixedHitKindB) {
        // A member's fixed hit names nothing unless it was just learned.
        if (Result->_flaggedTargetsB.empty() && ActorIsAlly) {
            Result->_skillName.clear();
        }
        // Leaves before any step is queued, so Result gets no target from here and nobody is
        // struck.
        if (Skill->_coefA == kShownOnly) {
            return;
        }
        if (kind == kFixedHitKindB) {
            Result->_code = ActionId;
        }
        if (kind == kFixedHitKindA && ActionId == kHeldCounter) {
            return PlayHeldCounter();
        }
    }
    // One strike, and one more for every five full levels up to nine more: level 23 gives 23 / 5 =
    // 4, so _coefB becomes 5, and from level 45 on it stays at 10. It has to be set before the
    // steps play.
    if (ActionId == kFlurry && kind == 13) {
        const int extra = std::min(Actor->GetSkillLevel(Skill->_category) / 5, kMostExtraStrikes);
        Skill->_coefB = extra + 1;
    }
    if (chain->_opening) {
        Sequence.Add(HitCheck);
        Sequence.Add(LearnFromHit);
        Sequence.Add(Reaction);
        Sequence.Add(Learning);
        if (chain->_shield) {
            Sequence.Add(ShieldCheck);
        }
    }
    // The kind's own steps follow the opening, and End closes the list whatever the kind.
    for (const ActionStep step : std::span(chain->_steps).first(chain->_stepCount)) {
        Sequence.Add(step);
    }
    Sequence.Add(End);
    ShowSceneBeforeTargets(kind);
    // This way out skips ShowSceneAfterTargets, which only the play over all targets reaches.
    if (StrikesOneTarget(kind)) {
        PlayOneTarget();
        Sequence.ClearSteps();
        return;
    }
    PlayTargets();
    Sequence.ClearSteps();
    ShowSceneAfterTargets(kind);
}

void ActionResolver::PlayTargets() {
    for (BattleUnit* unit : Targets) {
        // The list may hold empty places and units that are no longer present; both are passed
        // over without an entry in Result.
        if (unit == nullptr || !unit->IsPresent()) {
            continue;
        }
        // Changes the skill's effect for this one target, so it has to run before the target's
        // steps and again for the next target.
        if (Skill->_linkIndexA == kGradedKind) {
            GradeAffliction(*unit);
        }
        PrepareTarget(Skill->_linkIndexA, *unit);
        Sequence.Target = unit;
        Sequence.PlayOnTarget();
        if (Sequence.Skipped) {
            continue;
        }
        // Comes after the steps, because it looks at the Hp that they left.
        if (Skill->_linkIndexA == kAfflictKind) {
            MarkAfflicted(*unit);
        }
        RecordTarget(*unit);
        ShowSceneOfTarget(Skill->_linkIndexA);
        // Asked after the target is recorded, so the one that was missed is still shown. A miss on
        // the third of five targets leaves out the last two.
        if (EndsAfterAMiss()) {
            Sequence.ClearSteps();
            return;
        }
    }
}

bool ActionResolver::EndsAfterAMiss() {
    // Two strikes that give up on the rest of their targets when the first does not land.
    constexpr int kShownStrike = 31;
    constexpr int kQuietStrike = 62;
    constexpr int kGiveUpScene = 240;
    const int kind = Skill->_linkIndexA;
    const bool shown = kind == 0 && ActionId == kShownStrike;
    const bool quiet = kind == 1 && ActionId == kQuietStrike;
    // Popup still holds the outcome of the target just played. Only a strike by an ally ends
    // early; an enemy with the same action goes on through its targets.
    if (!(shown || quiet) || !ActorIsAlly || Popup->_hit) {
        return false;
    }
    if (shown) {
        Result->_scriptNumber = kGiveUpScene;
    }
    return true;
}

void ActionResolver::PlayHeldCounter() {
    // The held counter strikes back at the one unit that it answers, whatever that unit's state.
    if (TargetSlot < 0 || TargetSlot >= slots::kCount) {
        return;
    }
    BattleUnit& unit = UnitAt(TargetSlot);
    CurrentTarget = &unit;
    Sequence.ClearSteps();
    // The learning, reaction and shield steps are left out here, and the outcome is recorded
    // without asking whether the sequence was skipped.
    for (const ActionStep step : {HitCheck, Stat0DerivedDamage, End}) {
        Sequence.Add(step);
    }
    Sequence.Target = &unit;
    Sequence.PlayOnTarget();
    RecordTarget(unit);
    Sequence.ClearSteps();
}

bool ActionResolver::StrikesOneTarget(int kind) const {
    // Below this level the lances of fire and earth strike one foe, whatever their area.
    constexpr int kSpreadLevel = 20;
    constexpr int kFireLance = 177;
    constexpr int kEarthLance = 184;
    // Level 19 still strikes one foe and level 20 the whole target list. Other actions of the kind
    // are never held to one.
    return kind == kSingleLanceKind && (ActionId == kFireLance || ActionId == kEarthLance) &&
           Actor->GetSkillLevel(Skill->_category) < kSpreadLevel;
}

void ActionResolver::PlayOneTarget() {
    if (TargetSlot < 0 || TargetSlot >= slots::kCount) {
        return;
    }
    BattleUnit* unit = &UnitAt(TargetSlot);
    // A target that has lost its life in the meantime is replaced by a new pick from the side
    // opposite the actor. A pick outside the slots means that nobody was found, and then nothing
    // is struck.
    if (unit->IsLifeEmpty()) {
        TargetSlot = ActorIsAlly ? Enemies->PickRandomTargetable() : Allies->PickWeightedTarget();
        if (TargetSlot < 0 || TargetSlot >= slots::kCount) {
            return;
        }
        unit = &UnitAt(TargetSlot);
    }
    Sequence.Target = unit;
    Sequence.PlayOnTarget();
    if (!Sequence.Skipped) {
        RecordTarget(*unit);
    }
}

void ActionResolver::GradeAffliction(const BattleUnit& target) {
    // Skill above the target's stat and low Hp both raise the grade. With level 60 against 40, the
    // excess of 20 gives 20 / 8 = 2; Hp of 1200 gives 1200 / 128 = 9, root 3, and so nothing more:
    // grade 2, effect 36. Hp below 128 adds 2, from 128 to 511 adds 1, and from 512 on adds 0.
    const int excess = std::max(Actor->GetSkillLevel(Skill->_category) - target.GetStat3(), 0);
    const int root = static_cast<int>(std::sqrt(static_cast<float>(target.GetHp() / 128)));
    const int grade = std::min(std::max(2 - root, 0) + excess / 8, kMostGrade);
    Skill->_effectId = kFirstGradedEffect + grade;
    // Each foe it comes to sets the scene's grade, even one that it does not reach after all.
    if (ActorIsAlly) {
        ShowAnimationVariant(true, ActionId, grade);
    }
}

void ActionResolver::RecordTarget(BattleUnit& unit) {
    const int kind = Skill->_linkIndexA;
    // Done just before the entry is added, so that whatever number the steps left in Popup does
    // not reach the scene.
    if (const ChainKind* chain = FindChain(kind); chain != nullptr && chain->_noNumber) {
        Popup->_value = value_codes::kNothing;
    }
    Popup->_unitId = unit._slotId;
    // For kinds 0 to 2 in this mode a target may be merged with an entry that is already there;
    // otherwise every call adds one.
    if (Sequence.BaseValueOnly && kind >= 0 && kind <= 2) {
        Result->AddOrMergeTarget(*Popup);
    } else {
        Result->AddTarget(*Popup);
    }
}

void ActionResolver::MarkPartners() {
    if (!Skill->_fromPlanTable) {
        return;
    }
    const auto& roles = GameState::EffectTargets._assigned;
    for (const int slot : Actor->_pendingCommands) {
        const auto role = roles.find(slot);
        const int index = role == roles.end() ? -1 : role->second;
        if (slot >= 0 && slot < slots::kCount) {
            // The role picks the flag: role 0 gets 8, role 2 gets 7. A member without a role, or
            // with one outside 0 to 5, is passed as -1.
            UnitAt(slot).SetGrowthFlagByType(index >= 0 && index < std::ssize(kPartnerMarks) ? kPartnerMarks[index]
                                                                                             : -1);
        }
    }
}

void ActionResolver::PlayMarkedChain() {
    MarkPartners();
    PlayChain(Skill->_linkIndexA);
    // Sorting has to wait until the chain has recorded all its targets.
    if (Skill->_linkIndexA == kAfflictKind && ActionId == kOrderedAffliction) {
        ShowInStandingOrder();
    }
}

void ActionResolver::MarkAfflicted(BattleUnit& target) const {
    // Spells and plans are numbered separately, so the skill's table decides which list ActionId
    // is compared with.
    const bool finishing = Skill->_fromPlanTable ? std::ranges::find(kFinishingPlans, ActionId) != kFinishingPlans.end()
                                                 : ActionId == kFinishingSpell;
    if (finishing && target.GetHpState() == hp_bands::kEmpty) {
        target._defeatedMark = true;
    }
}

void ActionResolver::DoDispelStrike() {
    for (const ActionStep step : {HitCheck, LearnFromHit, Reaction, Learning, ShieldCheck, Stat4Damage, End}) {
        Sequence.Add(step);
    }
    for (BattleUnit* unit : Targets) {
        if (unit == nullptr || !unit->IsPresent()) {
            continue;
        }
        const int bits = unit->_subState->_attributeBits;
        // A unit with class bits is struck only if bit 8 is among them: 12 is struck, 4 is spared.
        // With no bits at all the side decides, so an ally is spared and a foe struck.
        const bool spared = bits != 0 ? (bits & kDispelledClass) == 0 : unit->_isAlly;
        // A spared unit plays no steps but still gets an entry in Result, with its outcome cleared
        // first so that nothing of the target before it shows.
        if (spared) {
            unit->_result = Popup;
            unit->_subState->ResetRound();
            Popup->_unitId = unit->_slotId;
            Popup->ClearResult();
            Popup->_eventSlotD = slots::kNone;
            unit->PostResult();
            Result->AddTarget(*Popup);
            continue;
        }
        Sequence.Target = unit;
        Sequence.PlayOnTarget();
        if (!Sequence.Skipped) {
            RecordTarget(*unit);
        }
    }
    Sequence.ClearSteps();
}

void ActionResolver::ShowInStandingOrder() {
    if (Targets.empty()) {
        return;
    }
    const bool allies = Targets.front()->_isAlly;
    const int layout = GameMain::Progress()._formation;
    // The place of a slot in the standing order; a slot or layout outside the tables counts as 0
    // and so goes towards the end.
    const auto key = [&](int slot) {
        if (allies) {
            const bool known =
                HasIndex(MasterData::LayoutOrder, layout) && HasIndex(MasterData::LayoutOrder[layout], slot);
            return known ? MasterData::LayoutOrder[layout][slot] : 0;
        }
        // The enemies' order is indexed from 0, while their slots begin at kFirstEnemy.
        const int position = slot - slots::kFirstEnemy;
        return HasIndex(GameState::EnemyOrder, position) ? GameState::EnemyOrder[position] : 0;
    };
    // An exchange sort, as the order of equal keys shows.
    const int count = static_cast<int>(Result->_targetSlots.size());
    for (int i = 0; i + 1 < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            // Puts the largest key first: keys 1, 3, 2 become 3, 1, 2 and then 3, 2, 1.
            // SwapTargets is called on the Result because it holds more lists than the slots, and
            // their entries must stay in step.
            if (key(Result->_targetSlots[i]) < key(Result->_targetSlots[j])) {
                Result->SwapTargets(i, j);
            }
        }
    }
}

void ActionResolver::DoFormationReset() {
    // The kind is rewritten in the skill itself, because PlayTargets and RecordTarget read it from
    // there; the action then runs wholly as a raise, without numbers.
    Skill->_linkIndexA = kRaiseKind;
    PlayMarkedChain();
}

void ActionResolver::DoCure() {
    Sequence.Add(Cure);
    // Here the skill's code chooses the form: 0 only cures and shows no number, 1 also heals a
    // share of the greatest Hp.
    if (Skill->_code == 1) {
        Sequence.Add(MaxHpHealing);
    }
    Sequence.Add(End);
    for (BattleUnit* unit : Targets) {
        if (unit == nullptr || !unit->IsPresent()) {
            continue;
        }
        Sequence.Target = unit;
        Sequence.PlayOnTarget();
        if (Sequence.Skipped) {
            continue;
        }
        if (Skill->_code == 0) {
            Popup->_value = value_codes::kNothing;
        }
        Result->AddTarget(*Popup);
    }
    Sequence.ClearSteps();
    Result->_actorMark = true;
}

void ActionResolver::DoUseEntry() {
    const int action = Skill->_coefA;
    // Checked before the slot table is touched, so a number outside the ally skills changes
    // nothing.
    if (action < 0 || action >= kAllySkillCount) {
        return;
    }
    Actor->_slotTable->SetEntry(SlotIndex, Skill->_code);
    // The entry's action runs in a resolver of its own, on the same parties. It needs its handler
    // table, parties and the parent's state before Resolve is called.
    ActionResolver nested;
    nested.Init();
    nested.BuildHandlerTable();
    nested.SetParties(*AllUnits, *Allies, *Enemies);
    nested.SetNested(true);
    nested.CopyFromParent(*this, std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, action)),
                          action);
    // The nested result is taken over below, so the nested resolver must not publish it itself.
    nested.SkipPublish = true;
    nested.FreeAction = true;
    nested.Resolve();
    std::shared_ptr<SceneRequest> result = nested.GetResult();
    // The scene keeps the name, code, script and flagged targets of the entry that was used, while
    // its targets and their outcomes come from the nested action.
    result->_skillName = Result->_skillName;
    result->_code = Result->_code;
    result->_scriptNumber = Result->_scriptNumber;
    result->_flaggedTargetsB = Result->_flaggedTargetsB;
    Result = std::move(result);
}

void ActionResolver::HandleCounter() {
    ShowAnimationVariant(ActorIsAlly, ActionId, 1);
    if (ActionId == kCounterA || ActionId == kCounterB) {
        Result->_skillName.clear();
        Result->_actorName.clear();
        Skill->_coefA = 0;
        // Borrows the steps of kind 12, while _linkIndexA keeps the counter's own kind for
        // PlayTargets and RecordTarget. Neither counter is a lance, so the whole target list is
        // struck.
        PlayChain(12);
        Actor->_counterPending = false;
        Skill->_category = kCounterSchool;
        return;
    }
    // With End as the only step there is no damage step; the targets are still walked through, so
    // that they appear in the scene.
    Sequence.Add(End);
    PlayTargets();
    Sequence.ClearSteps();
}

}  // namespace ember
