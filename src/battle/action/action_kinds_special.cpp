/*
 * Carries out the kinds of action that do more than strike their targets: they set values for a
 * whole side, hand further actions to the flow manager, fell, charm, heal or revive units, or pick
 * another scene. The handlers run with Actor, Skill, Popup and Result already set by Resolve.
 * Those that touch units directly report through the one Popup record: it is attached to a unit,
 * filled by the effect and PostResult, and handed to Result before the next unit's turn. Actions
 * queued with the current skill get a copy of it, so later changes to Skill do not reach them.
 */
#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "battle/action/action_resolver.h"
#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_unit.h"
#include "battle/units/challenge_form.h"
#include "battle/units/party.h"
#include "battle/units/plan_availability.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/characters/character_record.h"
#include "data/master/id_name_table.h"
#include "data/master/master_data.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

/// The two capturing actions: the one that charms a side, and the one that turns allies of a kind.
constexpr int kCharm = 214;
constexpr int kTurnAllies = 157;
/// A unit of this kind of creature can be charmed.
constexpr int kCharmableBit = 8;
// Either bit is enough: the mask is 6, so a unit with bits 12 passes the test in DoCapture (12 & 6
// = 4) and one with bits 8 does not.
constexpr int kSunAndMoonBits = 2 | 4;
/// The action that both sides of a mutual defeat are shown with.
constexpr int kMutualDefeatShown = 148;
/// What the name of an action that fells its actor with its target says after it.
constexpr int kMutualDefeatSuffix = 1594;
constexpr int kAnimationOnly = 90;
/// The group's formation strikes: one sweeps through every enemy, the other strikes with the power of its
/// members' levels.
constexpr int kSweepingStrike = 49;
constexpr int kDelegatedStrike = 52;
constexpr int kDelegatedStrikeScene = 72;
constexpr std::array<int, 3> kDelegatedStrikeSlots = {0, 3, 4};
/// The member of this role lends the strike its fourth stat; the level of each role that counts.
constexpr int kGuardRole = 4;
constexpr std::array<std::pair<int, int>, 3> kLevelTypeByRole = {{{5, 11}, {4, 10}, {0, 8}}};
/// The support plan's name, the two characters whose Hp it draws on, and how many owed actions of the first foe it
/// ends.
constexpr int kSupportPlanText = 55;
constexpr int kFirstHealer = 2;
constexpr int kSecondHealer = 9;
constexpr int kOwedActionsEnded = 4;
/// The challenger's last form, which the support plan calls up, and its scene.
constexpr int kChallengerLastForm = 310;
constexpr int kLastFormScene = 54;

// The preset must hold a flow manager before a handler here runs, as the pointer is followed as it
// is.
BattleFlowManager& Flow() {
    return *GameMain::Preset().FlowManager;
}

}  // namespace

// There is one scale and one attribute set per side, so a second use by the same side replaces the
// first. An actor practised enough also gets an action queued with the same skill.
void ActionResolver::DoResistanceField() {
    const int level = Actor->GetSkillLevel(Skill->_category);
    if (ActorIsAlly) {
        GameState::ActionScaleA = static_cast<float>(Skill->_code);
        GameState::ActionAttributesA.SetFromByte(Skill->_effectId);
    } else {
        GameState::ActionScaleB = static_cast<float>(Skill->_code);
        GameState::ActionAttributesB.SetFromByte(Skill->_effectId);
    }
    // The bound is included: with a _coefA of 3, a level of 3 queues the extra action and a level
    // of 2 leaves only the field.
    if (level >= Skill->_coefA) {
        int target = slots::kNone;
        if (ActorIsAlly) {
            // An ally takes the first unit of the foes' front and draws at random only when the
            // front is empty; a foe tries the weighted draw first and the plain one after it.
            const std::vector<int> front = Enemies->GetActiveSlotIds();
            target = front.empty() ? Enemies->PickRandomTargetable() : front.front();
        } else {
            target = Allies->PickWeightedTarget();
            if (target == slots::kNone) {
                target = Allies->PickRandomTargetable();
            }
        }
        // With nobody to aim at, nothing is queued and _actionsLeft stays as it is, while the
        // side's values set above remain.
        if (target != slots::kNone) {
            Flow().AppendType31Action(*Actor, UnitAt(target), ActionId, std::make_shared<BattleSkill>(*Skill));
            ++Actor->_actionsLeft;
        }
    }
    if (slots::IsGroup(ActorSlot)) {
        SlotValueCollector roles;
        for (const int slot : Actor->_pendingCommands) {
            roles.Collect(slot);
        }
        // The foes' formations give their members no elements.
        if (ActorSlot != slots::kAllyGroup) {
            // Only the values are zeroed and their number stays: three collected roles become
            // three zeros.
            roles._values.assign(roles._values.size(), 0);
        }
        Result->_targetExtras = std::move(roles._values);
    }
    Sequence.ClearSteps();
}

// The id is checked against the size of the table chosen; outside it the span stays empty, and no
// variant passes the size test below. Variants count from 0: of two animations, variant 1 is the
// second and variant 2 changes nothing.
void ActionResolver::ShowAnimationVariant(bool allyTable, int actionId, int variant) {
    std::span<const int> animations;
    if (allyTable && actionId >= 0 && actionId < IdNameTable::kCount) {
        animations = IdNameTable::Entry(actionId)._animationNum;
    } else if (!allyTable && actionId >= 0 && actionId < IdNameTable2::kCount) {
        animations = IdNameTable2::Entry(actionId)._animationNum;
    }
    // An action without so many variants keeps the scene that it has.
    if (variant >= 0 && variant < std::ssize(animations)) {
        Result->_scriptNumber = animations[variant];
    }
}

// Only the allies' group unit has strikes of its own here; any other actor shows variant 1 of the
// action's scenes. The sweeping strike plays itself to the end and skips the chain below, while
// the delegated one only prepares values and then joins it.
void ActionResolver::DoFormationStrike() {
    if (!ActorIsAlly || ActorSlot != slots::kAllyGroup) {
        ShowAnimationVariant(ActorIsAlly, ActionId, 1);
    } else if (ActionId == kSweepingStrike) {
        return DoSweepingFormationStrike();
    } else if (ActionId == kDelegatedStrike) {
        PrepareDelegatedFormationStrike();
    }
    // SetCommand shares the queued action's skill rather than copying it, so this zero outlasts
    // the handler.
    Skill->_coefA = 0;
    PlayChain(Skill->_linkIndexA);
    Sequence.ClearSteps();
}

void ActionResolver::DoSweepingFormationStrike() {
    Result->_scriptNumber = kSweepingStrike;
    // The strike hits its target first, then every other enemy once.
    for (BattleUnit* other : Enemies->ToList()) {
        if (std::ranges::find(Targets, other) == Targets.end()) {
            Targets.push_back(other);
        }
    }
    Skill->_effectId = 0;
    Skill->_coefA = 0;
    PlayCombination(ActionStep::FormationCombo);
    // Each member gets an actor record of its own. Slots out of range and the group unit's own are
    // passed over before UnitAt, and _actorMark is set only when at least one partner was added.
    for (const int slot : Actor->_pendingCommands) {
        if (slot < 0 || slot >= slots::kCount || slot == ActorSlot) {
            continue;
        }
        BattleUnit& partner = UnitAt(slot);
        Popup->Reset();
        partner._result = Popup;
        partner.PostResult();
        Result->AddActor(*Popup);
        Result->_actorMark = true;
    }
}

// Puts together the group unit's values from single members before the chain is played. Levels are
// not summed, the highest counts: role 5 at level 3 and role 4 at level 6 give 6, so row 6 of the
// power table is used.
void ActionResolver::PrepareDelegatedFormationStrike() {
    Result->_scriptNumber = kDelegatedStrikeScene;
    const auto& roles = GameState::EffectTargets._assigned;
    const auto roleOf = [&](int slot) {
        const auto found = roles.find(slot);
        // A slot without a role gives -1, which matches neither the guard nor a pair of the level
        // table, so that member lends nothing.
        return found == roles.end() ? -1 : found->second;
    };
    int strongest = 0;
    for (const int slot : kDelegatedStrikeSlots) {
        const BattleUnit& member = UnitAt(slot);
        const int role = roleOf(slot);
        if (role == kGuardRole) {
            Actor->SetStat4Base(member.GetStat4());
        }
        const auto type = std::ranges::find(kLevelTypeByRole, role, &std::pair<int, int>::first);
        if (type != kLevelTypeByRole.end()) {
            strongest = std::max(strongest, member.GetSkillLevel(type->second));
        }
    }
    // The search starts from 0, so row 0 is used when no counted role is found; the table needs a
    // row for each level that can be reached here.
    Sequence.EquipValue = MasterData::FormationPower[strongest].Power;
    Actor->SetRateLevel(UnitAt(slots::kReserve)._level);
}

// Nothing is struck now: the flow gets the action with a skill of its own, and the actor one more
// action left to go with it. A target out of range is replaced in TargetSlot itself.
void ActionResolver::DoDelegatedAction() {
    if (TargetSlot < 0 || TargetSlot >= slots::kCount) {
        TargetSlot = slots::kFirstEnemy;
    }
    Flow().AppendType6Action(*Actor, UnitAt(TargetSlot), ActionId, std::make_shared<BattleSkill>(*Skill));
    ++Actor->_actionsLeft;
}

// TargetSlot plays no part: the first member of Enemies falls with the actor. Only that foe is
// given Popup; the actor's end shows through the scene's tag and altered name.
void ActionResolver::DoMutualDefeat() {
    CurrentTarget = &Enemies->GetMember(0);
    Actor->KnockOut();
    Popup->Reset();
    CurrentTarget->_result = Popup;
    CurrentTarget->KnockOut();
    CurrentTarget->PostResult();
    // Set after PostResult, so the record reaches Result marked as a hit whatever posting wrote.
    Popup->_hit = true;
    Result->AddTarget(*Popup);
    Result->_actorName = scene_tags::kFallen;
    Result->_skillName += MessageTable::GetTextInCurrentLanguage(MessageCategory::System, kMutualDefeatSuffix);
    Result->_code = kMutualDefeatShown;
}

// Decides in three stages: immunity, the round flag, then two rolls. A unit with bits needs the
// charmable one: 6 is spared, 10 goes on. Without bits a foe goes on, but an ally has its round
// reset and is spared.
void ActionResolver::CharmUnit(BattleUnit& unit) {
    const int bits = unit._subState->_attributeBits;
    if (bits == 0 && unit._isAlly) {
        unit._subState->ResetRound();
    }
    if ((bits != 0 && (bits & kCharmableBit) == 0) || (bits == 0 && unit._isAlly)) {
        Popup->ClearResult();
        Popup->_eventSlotD = slots::kNone;
        return;
    }
    // Under this flag the unit is charmed without a roll, and the flow is not told to change its
    // actions.
    if (GameState::RoundFlagC) {
        Popup->_value = value_codes::kNothing;
        unit._charmed = true;
        Popup->_hit = false;
        return;
    }
    // With a resistance of 30 and a _code of 60, a first roll of 29 resists. A 30 leads to the
    // second roll, where 60 still charms and 61 fails; after a resistance that roll is not drawn
    // at all.
    const bool resisted = GameUtil::RandomRange(0, 100) < unit.GetAverageOfStat5AndSubState();
    if (!resisted && Skill->_code >= GameUtil::RandomRange(0, 100)) {
        Popup->_value = value_codes::kNothing;
        unit._charmed = true;
        if (ChallengeForm::IsFinal(unit._characterId)) {
            Flow().CancelEnemyAction157();
        } else {
            Flow().RetargetActionsOfActor(unit._slotId, TargetSlot);
        }
        Popup->_hit = true;
        return;
    }
    Popup->_value = value_codes::kNothing;
    Popup->_hit = false;
    Popup->_markA = true;
    Popup->_eventSlotA = slots::kNone;
}

// Gives each present unit of one side a record, whether it was caught, resisted or was spared. The
// chosen target comes first in a record of its own that carries its slot, so that unit can appear
// in Result twice.
void ActionResolver::DoCapture() {
    if ((ActionId != kCharm && ActionId != kTurnAllies) || TargetSlot < 0 || TargetSlot >= slots::kCount) {
        return;
    }
    GameState::ActionValueA = TargetSlot;
    Popup->Reset();
    Popup->_unitId = TargetSlot;
    Result->AddTarget(*Popup);
    // The || binds before the ?, so turning goes through the allies even when the target is a foe,
    // while charming goes through the target's own side.
    const Party& side = ActionId == kTurnAllies || UnitAt(TargetSlot)._isAlly ? *Allies : *Enemies;
    for (int position = 0; position < slots::kFieldPositions; ++position) {
        BattleUnit& unit = side.GetMember(position);
        Popup->Reset();
        if (!unit.IsPresent()) {
            continue;
        }
        unit._result = Popup;
        if (ActionId == kCharm) {
            CharmUnit(unit);
        } else if ((unit._subState->_attributeBits & kSunAndMoonBits) != 0) {
            // These are the two rolls of CharmUnit with the failures joined. A success sends the
            // unit's actions to TargetSlot but leaves _charmed alone.
            if (GameUtil::RandomRange(0, 100) < unit.GetAverageOfStat5AndSubState() ||
                Skill->_code < GameUtil::RandomRange(0, 100)) {
                Popup->_markA = true;
            } else {
                Popup->_value = value_codes::kNothing;
                Flow().RetargetActionsOfActor(unit._slotId, TargetSlot);
            }
        } else {
            Popup->ClearResult();
            Popup->_eventSlotD = slots::kNone;
        }
        unit.PostResult();
        Result->AddTarget(*Popup);
    }
}

void ActionResolver::DoMassRecovery() {
    if (ActionId != PlanAvailability::kSupportPlan) {
        return;
    }
    // Taken before the changes below, so the last branch judges the form that the foe had when the
    // plan began.
    const int foe = Enemies->GetMember(0)._characterId;
    Result->_actorSlots = {0};
    Result->_kind = SceneKind::Plan;
    Result->_skillName = MessageTable::GetTextInCurrentLanguage(MessageCategory::PartyAction, kSupportPlanText);
    // What the two healers of the story can give, a quarter of their Hp together.
    const auto healer = [](int character) { return GameMain::Character(character).Gauge1Max; };
    // Maximums of 1201 and 900 give 2101 / 4 = 525, the remainder dropped. Each ally and the first
    // foe are healed with this full amount; it is not shared out.
    const int amount = static_cast<int>(static_cast<unsigned>(healer(kFirstHealer) + healer(kSecondHealer)) / 4U);
    for (int slot = 0; slot < slots::kFieldPositions; ++slot) {
        BattleUnit& ally = UnitAt(slot);
        if (!ally.IsPresent()) {
            continue;
        }
        Popup->Reset();
        ally._result = Popup;
        // Read before ClearBattleEffects, so the condition in which the plan found the ally
        // decides whether its actions are cancelled.
        if (ally._conditionB || ally.GetConditionLevel() == ConditionLevel::DeepC) {
            Flow().CancelInterruptibleActions(slot);
        }
        ally.ClearBattleEffects();
        ally.HealHp(amount);
        ally.PostResult();
        Result->AddTarget(*Popup);
    }
    BattleUnit& first = UnitAt(slots::kFirstEnemy);
    Popup->Reset();
    first._result = Popup;
    first.ClearBattleEffects();
    first.ProtectedHeal(amount);
    first.PostResult();
    Result->AddTarget(*Popup);
    for (int owed = 0; owed < kOwedActionsEnded; ++owed) {
        first.AfterAction();
    }
    Flow().CancelActionsOfActor(slots::kFirstEnemy);
    if (ChallengeForm::IsFinal(foe)) {
        Result->_scriptNumber = kLastFormScene;
        // ChangeCondition reads 0 as no condition, so both field conditions end before the new
        // form comes.
        GameState::RoundStage = 0;
        GameState::RoundStageValue = 0;
        Flow().TransformFirstEnemy(kChallengerLastForm);
    } else {
        Result->_scriptNumber = kAnimationOnly;
    }
}

void ActionResolver::DoShowAnimation() {
    Result->_scriptNumber = kAnimationOnly;
}

// Queues an action in the name of a fallen ally. The checks on slot and action come before the
// unit is changed, so an early return leaves it as it was.
void ActionResolver::DoReviveAndAct() {
    const int slot = Allies->PickDownedMember();
    if (slot < 0 || slot >= slots::kCount) {
        return;
    }
    BattleUnit& revived = UnitAt(slot);
    // The action comes from the first entry of the unit's slot table; FromRow is reached only with
    // an id inside the ally skill table.
    const int action = BattleHelpers::GetKindGroup(revived._slotTable->GetEntryId(0));
    if (action < 0 || action >= kAllySkillCount) {
        return;
    }
    const int other = Allies->PickRandomAllyExcept(revived._slotId);
    // With no other ally to pick, the revived unit becomes its own target.
    BattleUnit& target = UnitAt(other == slots::kNone ? revived._slotId : other);
    auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, action));
    Flow().InsertActionWithValues(revived, target, action, 0, 0, std::move(skill));
    Flow().AddUniqueTarget(revived);
    revived._turnDone = false;
    revived._actionsLeft = 1;
    GameState::ReviveQueued = true;
    revived.SetOrderBase(254);
    revived._result = Popup;
    revived.PostResult();
    // Written after PostResult, so these values stand in the record that Result gets.
    Popup->_lifeLost = false;
    Popup->_value = value_codes::kNothing;
    Popup->_hit = true;
    Result->AddTarget(*Popup);
}

}  // namespace ember
