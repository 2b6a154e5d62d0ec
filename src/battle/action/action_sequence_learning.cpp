#include <algorithm>
#include <array>

#include "battle/action/action_sequence.h"
#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_formulas.h"
#include "battle/units/battle_skill.h"
#include "battle/units/battle_unit.h"
#include "battle/units/skill_learning.h"
#include "battle/units/skill_lists.h"
#include "battle/units/unit_slot_table.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/battle_action_record.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

/// A held skill's sub-kind says how it answers: on the foe (0 to 2), by taking the foe's item (3), or on itself.
constexpr int kAnswersFoeFirst = 0;
constexpr int kAnswersWithSecondTrigger = 2;
constexpr int kTakesItem = 3;
/// A held skill of a higher sub-kind answers whatever the blow sets off.
constexpr int kLastTriggeredSubKind = 3;
constexpr int kOnItself = 255;
/// Held actions that react at half the foe's speed.
constexpr int kSlowHeldAction = 153;
constexpr int kSlowAllyHeldAction = 48;
/// Fixed hits, which a held skill does not answer while the hero commands from the reserve.
constexpr int kFixedHitKindA = 5;
constexpr int kFixedHitKindB = 11;
/// The member who strikes when a plan's held skill fails to answer.
constexpr int kReserveStriker = 4;

/// The two rare plans that a blow can teach, with the flag that opens each and its difficulty.
constexpr int kFirstRarePlan = 10;
constexpr int kSecondRarePlan = 19;
constexpr int kFirstRareDifficulty = 15;
constexpr int kSecondRareDifficulty = 24;
/// The second rare plan grows only out of this form.
constexpr int kFormBeforeSecondRare = 17;

/// Learned from a list whatever its row says, and shown although the blow is taken back.
constexpr int kCounterOnlyAction = 152;
/// A list's held answers of these sub-kinds need the first trigger, the rest the second.
constexpr int kFirstTriggerBelow = 2;

/// The plan's strike that a held plan of sub-kind 2 answers with.
constexpr int kPlanAnswer = 17;
/// The effect row of an answer to a plan that was learned in this very blow, by whether the first rare plan is open.
constexpr int kFreshAnswerRow = 1;
constexpr int kFreshAnswerRowOpen = 2;

/// Weapon groups that strike with stat 1; the others with stat 0.
constexpr int kSecondStatGroupA = 5;
constexpr int kSecondStatGroupB = 7;
constexpr int kStatExcessFrom = 19;

/// A learner whose own points do not count (or who has none) rolls against the first row of chances.
bool RollsFirstRow(const BattleUnit& learner) {
    return learner._pointsASpecialist || learner.GetMaxPointsB() == 0;
}

/// A formation change waits in the scene queue, which keeps rare plans from being learned in the same blow.
bool LineupChangeQueued() {
    return std::ranges::any_of(GameState::SceneParticipants,
                               [](const auto& scene) { return scene && scene->_kind == SceneKind::LineupChange; });
}

int SubKindOf(const BattleSkill& skill) {
    return skill._coefA;
}

/// The plan whose row tells which slots suit an automatic choice, unless a form names its own.
constexpr int kUsabilityPlan = 10;
/// Forms in which each member casts the first spell of its role's school, and the one that chooses nothing.
constexpr int kFirstSchoolForm = 48;
constexpr int kLastSchoolForm = 63;
constexpr int kFormWithoutChoice = 54;
constexpr std::array<int, 6> kSpellByRole = {184, 191, 177, 170, 198, 205};

/// The damage that the unit's weapon in `slot` would do with its basic attack, with the bonus roll; the group of
/// that attack in `group`.
int EstimateSlotDamage(const BattleUnit& unit, int slot, int attackValue, int& group, int& attackType) {
    group = BattleHelpers::GetKindGroup(unit._slotTable->GetEntryId(slot));
    const BattleSkill row = BattleSkill::FromRow(unit._isAlly ? SkillSource::Ally : SkillSource::Enemy, group);
    const int stat = group == kSecondStatGroupA || group == kSecondStatGroupB ? unit.GetStat1() : unit.GetStat0();
    GameState::ActorStatValue = stat;
    const int half = std::max(stat - kStatExcessFrom, 0) / 2;
    const int equipValue = unit.GetLevelTableValue(row._valueType);
    int value = group != action_ids::kBareHands
                    ? BattleFormulas::ComputeBaseDamage(row._coefA, row._coefB, row._coefC, equipValue, stat, half,
                                                        static_cast<float>(attackValue))
                    : BattleFormulas::ComputeDamageWithRoot(row._coefA, row._coefB, row._coefC, equipValue, stat, half,
                                                            unit.GetStat2());
    const int level = unit.GetSkillLevel(row._category);
    if (level > 0) {
        value += GameUtil::RandomRange(1, 3 * level + 1);
    }
    attackType = row._category;
    return value;
}

int ChooseStrongestSlot(BattleUnit& unit, int usabilityPlan) {
    const BattleSkill usability = BattleSkill::FromRow(SkillSource::Plan, usabilityPlan);
    int best = -1;
    int result = action_ids::kBareHands;
    for (int slot = 0; slot < UnitSlotTable::kSlotCount; ++slot) {
        if (!unit._slotTable->IsEntryUsable(usability, slot)) {
            continue;
        }
        int group = 0;
        int attackType = 0;
        const int value = EstimateSlotDamage(unit, slot, unit.GetSlotEntryValue(slot), group, attackType);
        if (value > best) {
            best = value;
            result = group;
            unit._commandValue2 = slot;
            GameState::RoundValueC = slot;
        }
    }
    return result;
}

}  // namespace

int ActionSequence::ChooseBestSlotForUnit(BattleUnit& unit) {
    return ChooseStrongestSlot(unit, kUsabilityPlan);
}

int ActionSequence::ChooseSlotForForm(BattleUnit& unit) {
    const int form = GameState::ActionSubjectIndex;
    if (form == kFormWithoutChoice) {
        return action_ids::kBareHands;
    }
    if (form >= kFirstSchoolForm && form <= kLastSchoolForm) {
        const auto& roles = GameState::EffectTargets._assigned;
        const auto role = roles.find(unit._slotId);
        if (role == roles.end() || !HasIndex(kSpellByRole, role->second)) {
            return action_ids::kGuard;
        }
        const int spell = kSpellByRole[role->second];
        return unit.GetPointsB() >= unit.GetActionCostB(spell) ? spell : action_ids::kGuard;
    }
    return ChooseStrongestSlot(unit, form);
}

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
        LearnSecondRarePlan();
        if (!GameState::RoundFlagD) {
            TryHeldSkill();
        }
        return;
    }
    LearnFirstRarePlan();
    if (!Target->_isAlly || Actor->_isAlly || Target->_turnDone) {
        return;
    }
    if (Target->_skillList->HasFreeSlot()) {
        LearnFromList();
    }
}

bool ActionSequence::RollsForRarePlan(bool enabled, int plan, int difficulty) const {
    const auto& learned = GameMain::Progress()._learnedExtras;
    return enabled && !Actor->_isAlly && Target->_isAlly && !LineupChangeQueued() && !learned[plan] &&
           Skill->_switches[BattleSkill::kTriggersHeldA] &&
           SkillLearning::RollChance(true, RollsFirstRow(*Target), difficulty, Actor->_rewardD);
}

void ActionSequence::LearnRarePlan(int plan) {
    GameMain::Progress()._learnedExtras[plan] = true;
    auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Plan, plan));
    FollowUpActionId = plan;
    FollowUpSkill = skill;
    Target->_pinnedSkill = std::move(skill);
    Target->_heldSkillNew = true;
    FinishLearning();
}

void ActionSequence::LearnFirstRarePlan() {
    if (!RollsForRarePlan(GameState::ActionFlagC, kFirstRarePlan, kFirstRareDifficulty)) {
        return;
    }
    GameState::ActionSubjectIndex = kFirstRarePlan;
    LearnRarePlan(kFirstRarePlan);
}

void ActionSequence::LearnSecondRarePlan() {
    const bool grows = Target->_pinnedSkill && Target->_pinnedSkill->_fromPlanTable &&
                       GameState::ActionSubjectIndex == kFormBeforeSecondRare;
    if (!grows || !RollsForRarePlan(GameState::ActionFlagD, kSecondRarePlan, kSecondRareDifficulty)) {
        return;
    }
    LearnRarePlan(kSecondRarePlan);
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
    const int subKind = SubKindOf(*held);
    const int trigger =
        subKind == kAnswersWithSecondTrigger ? BattleSkill::kTriggersHeldB : BattleSkill::kTriggersHeldA;
    if (subKind <= kLastTriggeredSubKind && !Skill->_switches[trigger]) {
        return;
    }
    int speed = Actor->GetDerivedValue();
    const int heldAction = Target->_queuedActionId;
    if (heldAction == kSlowHeldAction || (Target->_isAlly && heldAction == kSlowAllyHeldAction)) {
        speed /= 2;
    }
    const int slotValue = Target->GetSlotEntrySecondValue(Target->_commandValue2);
    const int chance = ChanceFormulas::ComputeChanceA(held->_code, Target->GetSkillLevel(held->_category),
                                                      Target->GetDerivedValue(), slotValue, speed);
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

void ActionSequence::LearnFromList() {
    const ActionLearningRow* row = MasterData::FindRow67(Target->_queuedActionId);
    if (Target->_heldSkillNew || row == nullptr) {
        return;
    }
    const auto& mastered = GameMain::Progress()._learnedSkills;
    for (const auto& [candidate, difficulty] : row->_candidates) {
        if (candidate == action_ids::kNone || !HasIndex(MasterData::AllySkills, candidate) || mastered[candidate] ||
            Target->_skillList->Contains(candidate)) {
            continue;
        }
        const AllySkillRow& skillRow = MasterData::AllySkills[candidate];
        const bool counterOnly = candidate == kCounterOnlyAction;
        if (!counterOnly && !skillRow._optionFlags[AllySkillRow::kHeld]) {
            continue;
        }
        const bool firstTrigger = counterOnly || skillRow._power < kFirstTriggerBelow;
        if (!Skill->_switches[firstTrigger ? BattleSkill::kTriggersHeldA : BattleSkill::kTriggersHeldB]) {
            continue;
        }
        const auto& aptitude = MasterData::SkillAptitudeTable[candidate]._aptitude;
        const int learner = Target->_rewardD - 1;
        const bool eased = HasIndex(aptitude, learner) && aptitude[learner];
        if (!SkillLearning::RollChance(eased, RollsFirstRow(*Target), difficulty, Actor->_rewardD)) {
            continue;
        }
        ++GameState::LearnRollCounter;
        Target->_skillList->Add(candidate);
        auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, candidate));
        FollowUpActionId = candidate;
        FollowUpSkill = skill;
        Target->_pinnedSkill = std::move(skill);
        Target->_heldSkillNew = true;
        FinishLearning();
        if (counterOnly) {
            Result->_hit = true;
            Result->_markB = false;
        }
        return;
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
    if (!FollowUpSkill || !Target->_pinnedSkill) {
        return;
    }
    const int subKind = SubKindOf(*Target->_pinnedSkill);
    if (subKind == kOnItself) {
        Target->SaveOrderBase();
        GameMain::Preset().FlowManager->ReplaceActionsOfActor(*Target, *Target, FollowUpActionId,
                                                              std::make_shared<BattleSkill>(*FollowUpSkill));
        Target->_turnDone = false;
        return;
    }
    if (subKind < kAnswersFoeFirst || subKind > kTakesItem) {
        return;
    }
    const bool taken = subKind == kTakesItem && TryTakeEntry();
    QueueHeldAnswer(subKind, taken);
}

bool ActionSequence::TryTakeEntry() {
    UnitSlotTable& own = *Target->_slotTable;
    UnitSlotTable& foe = *Actor->_slotTable;
    if (!HasIndex(foe._entries, SlotIndex) || !foe.GetSlotFlag(SlotIndex) || foe.GetEntryId(SlotIndex) < 0) {
        return false;
    }
    const int free = own.FindFreeSlot();
    if (free == UnitSlotTable::kSlotCount) {
        return false;
    }
    const int chance = ChanceFormulas::ComputeChanceB(
        Target->GetStat1(), Target->GetSkillLevel(Target->_pinnedSkill->_category), Actor->GetDerivedValue());
    if (chance < GameUtil::RandomRange(0, 100)) {
        return false;
    }
    const int item = foe.GetEntryId(SlotIndex);
    own._entries[free] = foe._entries[SlotIndex];
    Target->_commandValue5 = free;
    GameState::RoundValueB = item;
    foe.ClearEntryAndFlag(SlotIndex);
    return true;
}

void ActionSequence::QueueHeldAnswer(int subKind, bool taken) {
    BattleFlowManager& flow = *GameMain::Preset().FlowManager;
    Target->SaveOrderBase();
    if (FollowUpSkill->_fromPlanTable) {
        GameState::ActionFlagD = true;
        const int planSubKind = SubKindOf(*FollowUpSkill);
        if (planSubKind == kAnswersFoeFirst) {
            const int group = ChooseBestSlot();
            auto answer = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, group));
            answer->_orderReset = true;
            answer->_switches[BattleSkill::kTriggersHeldA] = false;
            if (Target->_heldSkillNew) {
                answer->_effectId = GameState::ActionFlagC ? kFreshAnswerRowOpen : kFreshAnswerRow;
            }
            PrepareLearnerForAnswer();
            flow.ReplaceKind23ActionsOfActor(*Target, *Actor, group, std::move(answer));
        } else if (planSubKind == kAnswersWithSecondTrigger) {
            ChooseBestSlot();
            PrepareLearnerForAnswer();
            flow.ReplaceKind23ActionsOfActor(*Target, *Actor, kPlanAnswer,
                                             std::make_shared<BattleSkill>(*FollowUpSkill));
        }
    } else {
        if (subKind == kTakesItem) {
            flow.ReplaceActionsOfActorWithFlag(*Target, *Actor, FollowUpActionId,
                                               std::make_shared<BattleSkill>(*FollowUpSkill), taken);
        } else {
            flow.ReplaceActionsOfActor(*Target, *Actor, FollowUpActionId,
                                       std::make_shared<BattleSkill>(*FollowUpSkill));
        }
        // The answer takes the place of the learner's command, so it is the action that the learner now holds: a
        // skill that a blow has just taught answers the next blows as itself, not as the command that it replaced.
        Target->_queuedActionId = FollowUpActionId;
    }
    ++Target->_actionsLeft;
    Target->_turnDone = false;
}

void ActionSequence::PrepareLearnerForAnswer() {
    Target->_isAutomatic = false;
    Target->_turnDone = false;
    ++Target->_actionsLeft;
}

int ActionSequence::ChooseBestSlot() {
    BattleUnit& learner = *Target;
    int best = -1;
    int result = action_ids::kBareHands;
    int bestType = -1;
    for (int slot = 0; slot < UnitSlotTable::kSlotCount; ++slot) {
        SlotValue = learner.GetSlotEntryValue(slot);
        if (!learner._pinnedSkill || !learner._slotTable->IsEntryUsable(*learner._pinnedSkill, slot)) {
            continue;
        }
        const int group = BattleHelpers::GetKindGroup(learner._slotTable->GetEntryId(slot));
        Skill->_attributes =
            BattleSkill::FromRow(learner._isAlly ? SkillSource::Ally : SkillSource::Enemy, group)._attributes;
        PrepareAttack();
        int attackGroup = 0;
        int attackType = 0;
        const int value = EstimateSlotDamage(learner, slot, AttackValue, attackGroup, attackType);
        if (value > best) {
            best = value;
            result = attackGroup;
            bestType = attackType;
            learner._commandValue2 = slot;
        }
    }
    learner.SetGrowthFlagByType(bestType);
    return result;
}

}  // namespace ember
