/*
 * Works out whom an action reaches and leaves them in Targets, in order. A condition on the actor
 * may first replace its skill or target slot. SelectTargets then reads the skill's scope and
 * passes on to SelectFromKnownSlot when the slot is in range, or to SelectGroup when there is no
 * such slot but the skill covers a group. An enemy left without a target may draw another action
 * through PickEnemyAction, which replaces ActionId and Skill but keeps TargetSlot. When nothing
 * can be aimed at, Cancelled is set.
 */
#include <algorithm>

#include "battle/action/action_resolver.h"
#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "battle/units/plan_availability.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

constexpr int kHighestTier = 7;

// Either the switch or the area makes a group. SelectFromKnownSlot turns the switch off for one
// kind, after which only the area counts.
bool IsGroupShape(const BattleSkill& skill) {
    return skill._switches[BattleSkill::kHitsAll] || skill._paramF == ActionArea::WholeSide;
}

}  // namespace

void ActionResolver::OverrideByCondition() {
    const ConditionLevel level = Actor->GetConditionLevel();
    if (level == ConditionLevel::None || !Actor->CanAct() || Actor->_autoCommandQueued || FreeAction) {
        return;
    }
    switch (level) {
        case ConditionLevel::A:
            if (!Actor->_isAlly) {
                // Only an enemy redraws here; an ally at this level keeps its action and its
                // target.
                ActionId = Actor->ChooseHeldItemGroup();
                Skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Enemy, ActionId));
            }
            return;
        case ConditionLevel::B: {
            const bool opponents = Skill->_paramE == TargetScope::OpposingSide;
            // Turns the skill onto the wrong side. An ally's skill meant for opponents picks from
            // Allies, and its skill meant for its own side picks from Enemies; for an enemy actor
            // it is the mirror image.
            const bool onAllies = (!opponents && !Actor->_isAlly) || (opponents && Actor->_isAlly);
            TargetSlot = (onAllies ? Allies : Enemies)->PickRandomAllyExcept(ActorSlot);
            if (TargetSlot == slots::kNone) {
                // With nobody else to pick on that side, the actor itself becomes the target.
                TargetSlot = ActorSlot;
            }
            return;
        }
        case ConditionLevel::DeepC:
            // Draws from both sides, leaving out the actor. An ally also loses its choice of
            // action, while an enemy keeps its own.
            TargetSlot = AllUnits->PickRandomAllyExcept(ActorSlot);
            if (Actor->_isAlly) {
                ActionId = Actor->ChooseRandomAction();
                Skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, ActionId));
            }
            return;
        case ConditionLevel::MiddleC:
            TargetSlot = AllUnits->PickRandomAllyExcept(ActorSlot);
            return;
        case ConditionLevel::LightC:
            // Only a draw of 0 calls AfterAction; the action and its target stay as they were
            // either way.
            if (GameUtil::RandomRange(0, 2) == 0) {
                Actor->AfterAction();
            }
            return;
        case ConditionLevel::None:
            return;
    }
}

void ActionResolver::SelectTargets() {
    // Both cases leave before Targets is cleared, so the list already in place stays in force.
    // Clearing first would empty it.
    if ((ActionId == PlanAvailability::kSupportPlan && ActorSlot == slots::kAllyGroup) ||
        Skill->_linkIndexA == BattleSkill::kSureHitKind) {
        return;
    }
    Targets.clear();
    // An enemy whose single target is gone may choose again, twice at most.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Everyone on the field except the actor, whatever slot was chosen.
        if (Skill->_paramE == TargetScope::NoSingleTarget) {
            Targets = AllUnits->ToList();
            const auto self = std::ranges::find(Targets, Actor);
            if (self != Targets.end()) {
                Targets.erase(self);
            }
            return;
        }
        if (Skill->_paramE == TargetScope::Self) {
            Targets = {Actor};
            // Keeps the slot in step with the list, since the slot may still name another unit.
            TargetSlot = ActorSlot;
            return;
        }
        // Tested before the group shape, so that a group skill with a known slot puts the aimed
        // unit at the head of its list.
        if (TargetSlot >= 0 && TargetSlot < slots::kCount) {
            return SelectFromKnownSlot();
        }
        if (IsGroupShape(*Skill)) {
            return SelectGroup();
        }
        // Reached with no slot in range and a skill that needs one. After a successful draw the
        // loop tests the new skill's scope; the slot is still out of range, so only a skill that
        // needs no single target helps. For example, a drawn Self skill gives Targets = {Actor} on
        // the second pass.
        if (ActorIsAlly || attempt > 0 || !PickEnemyAction()) {
            Cancelled = true;
            return;
        }
    }
}

void ActionResolver::SelectGroup() {
    const TargetScope side = Skill->_paramE;
    bool onAllies = false;
    if (Actor->GetConditionLevel() == ConditionLevel::MiddleC) {
        // The side of a randomly drawn unit decides, not the skill's scope. Slots below kPerSide
        // are allies, so a draw of 2 sends the action at Allies.
        TargetSlot = AllUnits->PickRandomTargetable();
        onAllies = TargetSlot >= 0 && TargetSlot < slots::kPerSide;
    } else if (ActorIsAlly) {
        onAllies = side == TargetScope::OwnSide || side == TargetScope::Self;
    } else {
        // Scopes are relative to the actor, so for an enemy the opposing side is Allies.
        onAllies = side == TargetScope::OpposingSide;
    }
    // SelectTargets comes here without a slot in range, so from there only the draw above can have
    // made it 1.
    if (GameState::EventCode21 && TargetSlot == 1) {
        Targets = {&Allies->GetMember(1), &Allies->GetMember(0)};
        return;
    }
    if (GameState::EventCode28) {
        // Here the side follows from the scope and the actor's slot alone; onAllies is not used.
        const bool actorOnAllySide = !slots::IsEnemy(ActorSlot);
        if (side == TargetScope::OwnSide) {
            Targets = EscortLayoutGroup(actorOnAllySide);
        } else if (side == TargetScope::OpposingSide) {
            Targets = EscortLayoutGroup(!actorOnAllySide);
        }
        return;
    }
    Targets = (onAllies ? Allies : Enemies)->ToList();
}

std::vector<BattleUnit*> ActionResolver::EscortLayoutGroup(bool allySide) const {
    // The argument names the side itself, not the side relative to the actor. On the ally side
    // member 3 comes first.
    if (allySide) {
        return {&Allies->GetMember(3), &Allies->GetMember(0), &Allies->GetMember(1), &Allies->GetMember(2)};
    }
    return {&Enemies->GetMember(0), &Enemies->GetMember(1), &Enemies->GetMember(2)};
}

void ActionResolver::SelectFromKnownSlot() {
    BattleUnit* unit = &UnitAt(TargetSlot);
    if (!unit->IsPresent()) {
        // The replacement comes from the missing unit's own side: weighted for allies, any
        // targetable unit for enemies.
        TargetSlot = unit->_isAlly ? Allies->PickWeightedTarget() : Enemies->PickRandomTargetable();
        if (TargetSlot == slots::kNone) {
            if (ActorIsAlly || !PickEnemyAction()) {
                Cancelled = true;
                return;
            }
            // The side is empty, so a newly drawn action is of use only when it needs no single
            // target. SelectTargets then starts over with a cleared list.
            if (Skill->_paramE == TargetScope::NoSingleTarget || Skill->_paramE == TargetScope::Self ||
                IsGroupShape(*Skill)) {
                return SelectTargets();
            }
            Cancelled = true;
            return;
        }
        unit = &UnitAt(TargetSlot);
    }
    if (Skill->_linkIndexA == BattleSkill::kFormationKind) {
        // Has to happen before the shape test below, so that only the area decides for this kind.
        // The change is made in the skill itself and lasts beyond this call.
        Skill->_switches[BattleSkill::kHitsAll] = false;
    }
    if (IsGroupShape(*Skill)) {
        AddGroupShape(*unit);
    } else {
        AddSingleShape(*unit);
    }
}

void ActionResolver::AddSingleShape(BattleUnit& unit) {
    // The aimed unit stays first; neighbours are added behind it.
    Targets = {&unit};
    const auto append = [&](const Party::UnitList& more) { Targets.insert(Targets.end(), more.begin(), more.end()); };
    switch (Skill->_paramF) {
        case ActionArea::Single:
            return;
        case ActionArea::LineA:
            return append(AllUnits->GetRowNeighbours(unit));
        case ActionArea::LineB:
            // Slots 0 and 1 are hit as a pair in this fixed order, whichever of them was aimed at.
            if (GameState::EventCode21 && TargetSlot < 2) {
                Targets = {&UnitAt(0), &UnitAt(1)};
                return;
            }
            return append(AllUnits->GetColumnNeighbours(unit));
        case ActionArea::WholeSide:
            Targets = (unit._isAlly ? Allies : Enemies)->ToList();
            return;
    }
}

void ActionResolver::AddGroupShape(BattleUnit& unit) {
    if (GameState::EventCode21 && TargetSlot == 1) {
        Targets = {&Allies->GetMember(1), &Allies->GetMember(0)};
        return;
    }
    if (GameState::EventCode28 && TargetSlot == 1) {
        // Passing whether the actor is an enemy yields the side opposite the actor, whatever the
        // scope says.
        Targets = EscortLayoutGroup(slots::IsEnemy(ActorSlot));
        return;
    }
    Targets = {&unit};
    // Aiming at slot 2 gives the order 2, 0, 1, 3 and so on: the aimed unit, then the rest of its
    // side by slot.
    const int first = slots::IsEnemy(unit._slotId) ? slots::kFirstEnemy : 0;
    for (int slot = first; slot < first + slots::kPerSide; ++slot) {
        if (slot != unit._slotId) {
            Targets.push_back(&UnitAt(slot));
        }
    }
}

// On false, ActionId and Skill are unchanged, so the caller still holds the old action.
bool ActionResolver::PickEnemyAction() {
    const int enemy = Actor->_characterId;
    if (enemy < 0 || enemy >= kEnemyCount) {
        return false;
    }
    const EnemyData& row = MasterData::EnemyTable[enemy];
    const ProgressRecord& progress = GameMain::Progress();
    // Sixteen enemy ids share one area entry, and ids from 256 up never read the table. Enemy 37
    // reads entry 2; a battle rank of 130 against an area rank of 30 gives 100 / 32 = 3, and a
    // negative difference counts as 0.
    const int gap = enemy < 256 ? std::max(progress._battleRank - progress._areaRanks[enemy / 16], 0) / 32 : 0;
    // Each round fought widens the draw, as it does when the enemies first choose their commands.
    const int roundBonus = std::max(GameMain::Preset().FlowManager->GetRoundNumber(), 0);
    // Multiplied before the integer division: a setting of 10 in round 6 gives 16 * 3 / 16 = 3.
    // The sum with the enemy's level is then held between 0 and kHighestTier.
    const int spread = (GameState::BattleSettingC + roundBonus) * 3 / 16;
    const int rank = std::clamp(row._actionLevel + gap + GameUtil::RandomRange(0, spread + 1), 0, kHighestTier);
    const ValueRow values = MasterData::FindValueRow(row.GetActionList(SlotIndex != 0));
    // The actor's two point totals limit the draw; a negative result means that no action was
    // found.
    const int action = values.PickRestricted(rank, Actor->GetPointsA(), Actor->GetPointsB());
    if (action < 0) {
        return false;
    }
    ActionId = action;
    Skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Enemy, action));
    return true;
}

}  // namespace ember
