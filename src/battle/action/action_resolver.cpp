/*
 * Takes one queued action from command to published scene. SetParties and SetCommand come before
 * Resolve, which finds the actor and sends group units and plan-table skills down the special
 * path, the rest down the standard one. The standard path checks the actor, fills Sequence, runs
 * the handler for the skill's kind and adds Result to GameState::SceneParticipants.
 */
#include "battle/action/action_resolver.h"

#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "data/battle/action_ids.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"

namespace ember {
ActionResolver::ActionResolver() = default;
ActionResolver::~ActionResolver() = default;

void ActionResolver::Init() {
    Sequence = {};
    Targets.clear();
}

// Only pointers are kept, so the parties must outlive the resolver's use of them.
void ActionResolver::SetParties(Party& allUnits, Party& allies, Party& enemies) {
    AllUnits = &allUnits;
    Allies = &allies;
    Enemies = &enemies;
}

void ActionResolver::SetCommand(const QueuedAction& action) {
    Command = action;
    Skill = action._skill;
    ActionId = action._actionId;
    ActorSlot = action._actorSlot;
    TargetSlot = action._targetSlot;
    SlotIndex = action._value2;
    // Provisional: Resolve sets this again from the actor's own side.
    ActorIsAlly = Skill->_fromAllyTable;
}

// The parties are not handed over, so the nested resolver needs its own SetParties before Resolve.
void ActionResolver::CopyFromParent(const ActionResolver& parent, std::shared_ptr<BattleSkill> skill, int actionId) {
    Command = parent.Command;
    ActorSlot = parent.ActorSlot;
    TargetSlot = parent.TargetSlot;
    ActorIsAlly = parent.ActorIsAlly;
    SlotIndex = parent.SlotIndex;
    Skill = std::move(skill);
    ActionId = actionId;
}

BattleUnit& ActionResolver::UnitAt(int slot) const {
    return AllUnits->GetMember(slot);
}

void ActionResolver::Resolve() {
    // Made before the slot check, so GetResult gives a new scene even when the actor's slot is out
    // of range.
    Popup = std::make_shared<BattleActionRecord>();
    Result = std::make_shared<SceneRequest>();
    if (ActorSlot < 0 || ActorSlot >= slots::kCount) {
        return;
    }
    Actor = &UnitAt(ActorSlot);
    ActorIsAlly = Actor->_isAlly;
    Cancelled = false;
    Succeeded = false;
    LearnedNow = false;
    BonusCount = 0;
    if (slots::IsGroup(ActorSlot) || Skill->_fromPlanTable) {
        ResolveSpecial();
    } else {
        ResolveStandard();
    }
    Sequence.FollowUpQueued = false;
}

void ActionResolver::PrepareSequence() {
    Sequence.Init();
    Sequence.Result = Popup;
    Sequence.Actor = Actor;
    Sequence.Skill = Skill;
    Sequence.ActionId = ActionId;
    Sequence.SlotIndex = SlotIndex;
    Sequence.FollowUpQueued = false;
}

void ActionResolver::Publish() {
    GameState::SceneParticipants.push_back(Result);
}

void ActionResolver::RunHandler() {
    // Rows hold kinds that have no handler, such as -1 and 255: such an action only shows itself.
    const int kind = Skill->_linkIndexA;
    if (kind < 0 || kind >= kHandlerCount || _handlers[kind] == nullptr) {
        return;
    }
    (this->*_handlers[kind])();
}

void ActionResolver::ResolveStandard() {
    if (!CheckCanAct()) {
        return;
    }
    OverrideByCondition();
    // Read before CommandOverride is cleared below, as the override serves a single action.
    const bool actsAnyway = Actor->_orderFixed || Actor->_counterPending || GameState::CommandOverride;
    const bool recovers = ActionId == action_ids::kGuardRecovery && Skill->_orderRule == 1;
    if (!Actor->IsReadyForCommand()) {
        if (!actsAnyway && !recovers) {
            return;
        }
        if (Actor->_orderFixed && Actor->_isAlly && (ActionId == 89 || ActionId == 91)) {
            return;
        }
    }
    StandardPreSteps();
    GameState::CommandOverride = false;
    if (Cancelled) {
        return;
    }
    PrepareSequence();
    // With a follow-up the handler runs twice, once per weapon, and RecordOnly covers both runs.
    // CombineFollowUp must come before the post steps and Publish, so that one scene shows both
    // blows.
    if (CheckFollowUp()) {
        Sequence.RecordOnly = true;
        RunHandler();
        PrepareFollowUp();
        ReleaseActor();
        RunHandler();
        CombineFollowUp();
        Sequence.RecordOnly = false;
    } else {
        ReleaseActor();
        RunHandler();
    }
    StandardPostSteps();
    // Cleared on use, so the request holds for one action and must be made again for the next.
    if (SkipPublish) {
        SkipPublish = false;
        return;
    }
    if (ActionId != action_ids::kStampede || Result->_kind != SceneKind::EnemySkill) {
        Result->_actorHpBands.push_back(Actor->GetHpState());
    }
    Publish();
    Sequence.SureHit = false;
}

}  // namespace ember
