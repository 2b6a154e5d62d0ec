#include <algorithm>

#include "battle/action/action_sequence.h"
#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "battle/units/skill_learning.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

/// A held skill's sub-kind says how it answers: on the foe (0 to 2), by taking the foe's item (3), or on itself.
constexpr int kTakesItem = 3;
constexpr int kOnItself = 255;
constexpr int kNeedsSecondTrigger = 2;
/// Held actions that react at half the foe's speed.
constexpr int kSlowHeldAction = 153;
constexpr int kSlowAllyHeldAction = 48;
/// Fixed hits, which a held skill does not answer while the hero commands from the reserve.
constexpr int kFixedHitKindA = 5;
constexpr int kFixedHitKindB = 11;
/// The member who strikes when a plan's held skill fails to answer.
constexpr int kReserveStriker = 4;

}  // namespace

void ActionSequence::StepLearnFromHit() {
    if (Actor->_isAlly || !Skill->HasLinkedIndex() || !Target->IsAllyFreeToAct()) {
        return;
    }
    const int learnable = Skill->_linkedIndex;
    if (Target->_skillList->Contains(learnable)) {
        return FinishLearnFromHit(learnable);
    }
    const auto& mastered = GameMain::Progress()._learnedSkills;
    if ((learnable >= 0 && learnable < std::ssize(mastered) && mastered[learnable]) ||
        !Target->_skillList->HasFreeSlot()) {
        return;
    }
    if (SkillLearning::LearnFromEntry(ActionId, *Target, Actor->_rewardD) != action_ids::kNone) {
        Target->MarkEventB();
        FinishLearnFromHit(learnable);
    }
}

void ActionSequence::FinishLearnFromHit(int learned) {
    ActionUnlock::TryUnlock(learned, Actor->GetActionCostA(learned), Actor->_pointsASpecialist);
    Target->MarkEventA();
    Result->ClearResult();
    Continue = false;
}

void ActionSequence::StepLearning() {
    if (!Target->IsAlert() || Actor->_isUntargetable) {
        return;
    }
    if (Target->_actionPinned) {
        TryHeldSkill();
    }
}

void ActionSequence::TryHeldSkill() {
    const std::shared_ptr<BattleSkill> held = Target->_pinnedSkill;
    if (!held) {
        return;
    }
    const int heldKind = held->_linkIndexA;
    if (GameState::TemporaryParty && (heldKind == kFixedHitKindA || heldKind == kFixedHitKindB)) {
        return;
    }
    const int subKind = held->_coefA;
    const int trigger = subKind == kNeedsSecondTrigger ? BattleSkill::kTriggersHeldB : BattleSkill::kTriggersHeldA;
    if (subKind != kOnItself && !Skill->_switches[trigger]) {
        return;
    }
    int speed = Actor->GetDerivedValue();
    const int heldAction = Target->_queuedActionId;
    if (heldAction == kSlowHeldAction || (Target->_isAlly && heldAction == kSlowAllyHeldAction)) {
        speed /= 2;
    }
    const int slotValue = Target->GetSlotEntrySecondValue(Target->_commandValue2);
    const int chance = held->_code + Target->GetSkillLevel(held->_category) / 2 +
                       std::max(Target->GetDerivedValue() - 4 * slotValue, 0) - speed;
    if (GameUtil::RandomRange(0, 100) < chance) {
        FollowUpActionId = heldAction;
        FollowUpSkill = held;
        FinishLearning();
        return;
    }
    if (held->_fromPlanTable) {
        // The reserve strikes in the held skill's place.
        UseReserveUnit = true;
        const BattleUnit& reserve = *GameMain::Preset().AllUnits[kReserveStriker];
        TypeLevel = reserve.GetSkillLevel(AttackType);
        EquipValue = reserve.GetLevelTableValue(EquipType);
    }
}

void ActionSequence::FinishLearning() {
    GameState::RoundFlagD = true;
    Target->MarkEventC();
    ActWithHeldSkill();
    Result->ClearResult();
    Continue = false;
    FollowUpQueued = true;
}

void ActionSequence::ActWithHeldSkill() {
    if (!FollowUpSkill) {
        return;
    }
    BattleFlowManager& flow = *GameMain::Preset().FlowManager;
    const int subKind = Target->_pinnedSkill ? Target->_pinnedSkill->_coefA : 0;
    auto skill = std::make_shared<BattleSkill>(*FollowUpSkill);
    Target->SaveOrderBase();
    if (subKind == kOnItself) {
        flow.ReplaceActionsOfActor(*Target, *Target, FollowUpActionId, std::move(skill));
        Target->_turnDone = false;
        return;
    }
    if (subKind > kTakesItem || FollowUpSkill->_fromPlanTable) {
        return;
    }
    if (subKind == kTakesItem) {
        flow.ReplaceActionsOfActorWithFlag(*Target, *Actor, FollowUpActionId, std::move(skill), false);
    } else {
        flow.ReplaceActionsOfActor(*Target, *Actor, FollowUpActionId, std::move(skill));
    }
    ++Target->_actionsLeft;
    Target->_turnDone = false;
}

}  // namespace ember
