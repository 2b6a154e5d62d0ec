#include <algorithm>
#include <array>
#include <utility>

#include "battle/action/action_resolver.h"
#include "battle/units/battle_unit.h"
#include "battle/units/skill_learning.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/battle_static_tables.h"
#include "data/master/id_name_table.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

constexpr int kDelegateKind = 37;
/// An ally's charged strike that turns into its full form.
constexpr int kChargingAction = 131;
constexpr int kChargedAction = 145;
/// Actions that stand in for another and are named at the top right, with the kinds they come with.
constexpr int kSwappedStrike = 82;
constexpr int kStrikeKind = 6;
constexpr int kSwappedFormation = 182;
/// The held-item slot's kind whose bow shot plays another animation.
constexpr int kBowKind = 8;
constexpr int kBowShotAnimation = 61;
constexpr int kLongShotAnimation = 87;
/// Held-item kinds that stand for spells and other things that are no weapon.
constexpr int kFirstNonWeaponKind = 9;
constexpr int kLastNonWeaponKind = 15;
/// The basic attacks, whose scene needs no name.
constexpr int kLastBasicAttack = 9;
constexpr int kItemAction = 8;
/// The effect rows that name a basic attack, with the plan texts that they name it by.
constexpr std::array<std::pair<int, int>, 2> kNamedEffectRows{{{1, 20}, {2, 11}}};
/// A held skill that sets nothing off any more.
constexpr int kNoSubAction = 255;
/// The order base of a member that makes a quick second action.
constexpr int kQuickActionOrder = 5;
/// The last enemy of the front line.
constexpr int kLastFrontEnemy = 14;

int FirstAnimation(const BattleSkillData& entry) {
    return entry._animationNum.empty() ? -1 : entry._animationNum.front();
}

bool IsReleasingKind(int kind) {
    const auto& kinds = BattleStaticTables::_specialSkills;
    return std::ranges::find(kinds, kind) != kinds.end() || kind == 14 || kind == 30;
}

}  // namespace

bool ActionResolver::CheckCanAct() const {
    const int kind = Skill->_linkIndexA;
    if (Actor->_isAlly) {
        if (GameState::CommandOverride || Skill->_keepQueued) {
            return true;
        }
        if (kind == BattleSkill::kCounterKind) {
            return Actor->CanAct();
        }
        if (kind == BattleSkill::kFormationKind) {
            return true;
        }
        if (Actor->_turnDone) {
            return false;
        }
        return !Actor->_isAutomatic || Skill->_orderReset;
    }
    if (kind == BattleSkill::kCounterKind) {
        return Actor->CanAct();
    }
    if (kind == BattleSkill::kFormationKind) {
        return true;
    }
    if (Actor->_turnDone || Actor->_isAutomatic) {
        return false;
    }
    return !GameState::RoundFlagC;
}

void ActionResolver::StandardPreSteps() {
    SwapChargedAction();
    LearnFromTarget();
    ApplyKind36();
    ApplyCosts();
    SelectTargets();
    if (Cancelled) {
        Actor->_alertBlocked = true;
        return;
    }
    FillStandardResult();
}

void ActionResolver::SwapChargedAction() {
    if (!Actor->_isAlly || ActionId != kChargingAction || !Actor->_extraStatus) {
        return;
    }
    ActionId = kChargedAction;
    ReloadSkill(kChargedAction);
    Result->_actorName = scene_tags::kPlain;
}

void ActionResolver::LearnFromTarget() {
    if (GameState::CommandOverride || ActorSlot == slots::kReserve || IsNested) {
        return;
    }
    const bool earlyAction = ActionId >= 0 && ActionId <= kLastBasicAttack;
    if (Actor->_heldSkillNew) {
        Actor->CompleteLearning();
        Result->_flaggedTargetsB.push_back(ActorSlot);
        if (GameState::ActionFlagD && earlyAction) {
            return;
        }
        Actor->_heldSkillNew = false;
    }
    if (Actor->_pinnedSkill) {
        if (Actor->_pinnedSkill->_coefA == kNoSubAction) {
            Actor->_pinnedSkill.reset();
            Actor->_actionPinned = false;
            return;
        }
        if (GameState::ActionFlagD && earlyAction) {
            return;
        }
    }
    const bool selfControlled = Actor->GetConditionLevel() == ConditionLevel::None || !Actor->CanAct();
    if (!ActorIsAlly || !selfControlled) {
        return;
    }
    if (TargetSlot == slots::kNone) {
        if (!Skill->_switches[BattleSkill::kHitsAll] || Skill->_paramE != TargetScope::OpposingSide) {
            return;
        }
        // A blow at all the foes is aimed from here on at the first of the front row that stands, or at its last
        // place when none does: the one it learns from, and the one that the choice of targets starts with.
        TargetSlot = kLastFrontEnemy;
        for (int slot = slots::kFirstEnemy; slot <= kLastFrontEnemy; ++slot) {
            if (UnitAt(slot).IsPresent()) {
                TargetSlot = slot;
                break;
            }
        }
    }
    if (TargetSlot < slots::kFirstEnemy || TargetSlot >= slots::kCount) {
        return;
    }
    const int rank = UnitAt(TargetSlot)._rewardD;
    const int learned = Actor->_skillList->HasFreeSlot()
                            ? SkillLearning::LearnFromAction(ActionId, SlotIndex, *Actor, rank)
                            : SkillLearning::LearnGrantedFromAction(ActionId, SlotIndex, *Actor, rank);
    if (learned == action_ids::kNone) {
        return;
    }
    // What was just learned is performed at once, and costs nothing.
    ActionId = learned;
    Skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, learned));
    Skill->_costA = 0;
    Skill->_costB = 0;
    Sequence.SureHit = true;
    LearnedNow = true;
    Result->_flaggedTargetsB.push_back(ActorSlot);
    if (Skill->_paramE == TargetScope::OwnSide) {
        TargetSlot = ActorSlot;
        CurrentTarget = Actor;
        Targets = {Actor};
    }
}

void ActionResolver::ApplyKind36() {
    if (Skill->_linkIndexA != BattleSkill::kSureHitKind) {
        return;
    }
    GameState::RoundFlagC = true;
    GameState::RoundStage = 4;
    if (!GameState::TemporaryParty) {
        GameState::RoundValueA = Actor->GetPointsB() / 16 + 1;
    }
}

void ActionResolver::ApplyCosts() {
    int costA = Actor->GetActionCostA(ActionId);
    int costB = Actor->GetActionCostB(ActionId);
    const int kind = Skill->_linkIndexA;
    if (LearnedNow || Sequence.SureHit || FreeAction || kind == BattleSkill::kFormationKind || kind == kDelegateKind) {
        costA = 0;
        costB = 0;
    }
    Actor->SpendPointsA(std::max(costA, 0));
    Actor->SpendPointsB(std::max(costB, 0));
}

void ActionResolver::FillStandardResult() {
    Result->_code = ActionId;
    if (SlotIndex >= 0 && SlotIndex <= 3) {
        const int kind = Actor->_slotTable->GetEntryKind(SlotIndex);
        Result->_targetExtras.push_back(kind >= kFirstNonWeaponKind && kind <= kLastNonWeaponKind ? -1 : kind);
    }
    Result->_actorFlag = Actor->_excludedMark ? 1 : 0;
    Result->_kind = static_cast<SceneKind>(Skill->_kind);
    if (Actor->_isAlly) {
        int animation = ActionId < IdNameTable::kCount ? FirstAnimation(IdNameTable::Entry(ActionId)) : -1;
        if (SlotIndex >= 0 && SlotIndex <= 3 && Actor->_slotTable->GetEntryKind(SlotIndex) == kBowKind &&
            animation == kBowShotAnimation) {
            animation = kLongShotAnimation;
        }
        Result->_scriptNumber = animation;
        Result->_skillName = UseInheritedName ? InheritedName : Skill->GetName(ActionId);
        if (ActionId <= kLastBasicAttack && ActionId != kItemAction) {
            NameBasicAttack();
        }
        // A basic attack that the group's action lets a member make at once is shown as a quick second action.
        if (GameState::ActionFlagD && ActionId >= 0 && ActionId <= kLastBasicAttack && Skill->_orderReset) {
            if (Actor->_heldSkillNew) {
                Actor->_heldSkillNew = false;
            } else {
                Result->_skillName.clear();
            }
            Result->_variant = SceneVariant::QuickAction;
            Actor->SetOrderBase(kQuickActionOrder);
            Actor->_orderFixed = true;
        }
        Result->_actorName = StandardTag();
        return;
    }
    Result->_scriptNumber = ActionId < IdNameTable2::kCount ? FirstAnimation(IdNameTable2::Entry(ActionId)) : -1;
    Result->_actorName = Actor->GetDisplayName();
    Result->_skillName = UseInheritedName ? InheritedName : Skill->GetName(ActionId);
}

void ActionResolver::NameBasicAttack() {
    Result->_skillName.clear();
    // A basic attack that carries one of the two first effect rows is named after the plan that it stands for, and
    // leaves the row behind.
    for (const auto& [effectRow, planText] : kNamedEffectRows) {
        if (Skill->_effectId == effectRow) {
            Result->_skillName = MessageTable::GetTextInCurrentLanguage(MessageCategory::PartyAction, planText);
            Skill->_effectId = 0;
        }
    }
}

std::string_view ActionResolver::StandardTag() const {
    if (GameState::CommandOverride) {
        return scene_tags::kForced;
    }
    const int kind = Skill->_linkIndexA;
    const bool swapped = (ActionId == kSwappedStrike && kind == kStrikeKind) ||
                         (ActionId == kSwappedFormation && kind == BattleSkill::kFormationKind) ||
                         ActionId == kChargedAction;
    return swapped ? scene_tags::kPlain : scene_tags::kStandard;
}

void ActionResolver::ReleaseActor() {
    if (IsReleasingKind(Skill->_linkIndexA) && Actor->_isUntargetable) {
        Actor->_isUntargetable = false;
        Result->_actorMark = true;
    }
}

void ActionResolver::ReloadSkill(int actionId) {
    const SkillSource source = Skill->_kind == SkillSource::Enemy ? SkillSource::Enemy : SkillSource::Ally;
    Skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(source, actionId));
}

}  // namespace ember
