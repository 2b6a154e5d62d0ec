#include "battle/action/action_resolver.h"
#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"

namespace ember {
namespace {

/// The two capturing actions: the one that charms a side, and the one that turns allies of a kind.
constexpr int kCharm = 214;
constexpr int kTurnAllies = 157;
/// A unit of this kind of creature can be charmed.
constexpr int kCharmableBit = 8;
constexpr int kSunAndMoonBits = 2 | 4;
/// The challenger's final forms, whose charmed commands are dropped instead of turned.
constexpr int kFinalFormWithSides = 314;
constexpr int kFinalForm = 319;
/// The action that both sides of a mutual defeat are shown with.
constexpr int kMutualDefeatShown = 148;
constexpr int kAnimationOnly = 90;

BattleFlowManager& Flow() {
    return *GameMain::Preset().FlowManager;
}

}  // namespace

void ActionResolver::DoResistanceField() {
    const int level = Actor->GetSkillLevel(Skill->_category);
    if (ActorIsAlly) {
        GameState::ActionScaleA = static_cast<float>(Skill->_code);
        GameState::ActionAttributesA.SetFromByte(Skill->_effectId);
    } else {
        GameState::ActionScaleB = static_cast<float>(Skill->_code);
        GameState::ActionAttributesB.SetFromByte(Skill->_effectId);
    }
    if (level >= Skill->_coefA) {
        int target = slots::kNone;
        if (ActorIsAlly) {
            const std::vector<int> front = Enemies->GetActiveSlotIds();
            target = front.empty() ? Enemies->PickRandomTargetable() : front.front();
        } else {
            target = Allies->PickWeightedTarget();
            if (target == slots::kNone) {
                target = Allies->PickRandomTargetable();
            }
        }
        if (target != slots::kNone) {
            Flow().AppendType31Action(*Actor, UnitAt(target), ActionId, std::make_shared<BattleSkill>(*Skill));
            ++Actor->_actionsLeft;
        }
    }
    if (slots::IsGroup(ActorSlot)) {
        Result->_targetExtras.clear();
        const auto& roles = GameState::EffectTargets._assigned;
        for (const int partner : Actor->_pendingCommands) {
            const auto role = roles.find(partner);
            Result->_targetExtras.push_back(ActorSlot == slots::kAllyGroup && role != roles.end() ? role->second : 0);
        }
    }
    Sequence.ClearSteps();
}

void ActionResolver::DoFormationStrike() {
    Skill->_coefA = 0;
    PlayChain(Skill->_linkIndexA);
}

void ActionResolver::DoDelegatedAction() {
    if (TargetSlot < 0 || TargetSlot >= slots::kCount) {
        TargetSlot = slots::kFirstEnemy;
    }
    Flow().AppendType6Action(*Actor, UnitAt(TargetSlot), ActionId, std::make_shared<BattleSkill>(*Skill));
    ++Actor->_actionsLeft;
}

void ActionResolver::DoMutualDefeat() {
    CurrentTarget = &Enemies->GetMember(0);
    Actor->KnockOut();
    Popup->Reset();
    CurrentTarget->_result = Popup;
    CurrentTarget->KnockOut();
    CurrentTarget->PostResult();
    Popup->_hit = true;
    Result->AddTarget(*Popup);
    Result->_code = kMutualDefeatShown;
}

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
    if (GameState::RoundFlagC) {
        Popup->_value = value_codes::kNothing;
        unit._charmed = true;
        Popup->_hit = false;
        return;
    }
    const bool resisted = GameUtil::RandomRange(0, 100) < unit.GetAverageOfStat5AndSubState();
    if (!resisted && Skill->_code >= GameUtil::RandomRange(0, 100)) {
        Popup->_value = value_codes::kNothing;
        unit._charmed = true;
        if (unit._characterId == kFinalForm || unit._characterId == kFinalFormWithSides) {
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

void ActionResolver::DoCapture() {
    if ((ActionId != kCharm && ActionId != kTurnAllies) || TargetSlot < 0 || TargetSlot >= slots::kCount) {
        return;
    }
    GameState::ActionValueA = TargetSlot;
    Popup->Reset();
    Popup->_unitId = TargetSlot;
    Result->AddTarget(*Popup);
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

void ActionResolver::DoShowAnimation() {
    Result->_scriptNumber = kAnimationOnly;
}

void ActionResolver::DoReviveAndAct() {
    const int slot = Allies->PickDownedMember();
    if (slot < 0 || slot >= slots::kCount) {
        return;
    }
    BattleUnit& revived = UnitAt(slot);
    const int action = BattleHelpers::GetKindGroup(revived._slotTable->GetEntryId(0));
    if (action < 0 || action >= kAllySkillCount) {
        return;
    }
    const int other = Allies->PickRandomAllyExcept(revived._slotId);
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
    Popup->_lifeLost = false;
    Popup->_value = value_codes::kNothing;
    Popup->_hit = true;
    Result->AddTarget(*Popup);
}

}  // namespace ember
