/*
 * Edits the queue of pending actions while a round is being prepared and fought. An actor is
 * looked up by slot and its foremost entry counts, so a position in the queue decides between
 * entries of one actor, while the order base decides between actors. The insert methods put an
 * entry at the front and raise the actor's order base; the append methods add it at the back. Both
 * change the skill they are given in place before the queue takes it over, so the skill pointer
 * must not be null.
 */
#include <algorithm>

#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "battle/units/plan_availability.h"
#include "data/battle/game_state.h"

namespace ember {
namespace {

/// An inserted action's actor acts next; a priority action even before that.
constexpr int kInsertedOrder = 275;
constexpr int kPriorityOrder = 285;
/// The order of a delegated action, which waits for everybody else.
constexpr int kDelegatedOrder = 2;
constexpr int kChainKind = 6;
/// The chained action that a formation strike replaces.
constexpr int kChainedAction = 82;
constexpr int kCancelledByChallenge = 157;
/// The enemy who calls for help, and what it calls.
constexpr int kCallerSlot = 11;
constexpr int kCallForHelp = 228;

// Writes to the skill object itself, so everybody who shares the pointer sees the costs at zero.
void ClearCosts(BattleSkill& skill) {
    skill._costA = 0;
    skill._costB = 0;
}

}  // namespace

// The entries that stay keep their relative order, which matters because the first entry of an
// actor is the one that runs. The result is the number of entries removed.
template <typename Test>
int BattleFlowManager::RemoveActions(Test test) {
    return static_cast<int>(std::erase_if(_actionQueue, test));
}

// Fills the two trailing values from the actor. Methods that need other values build their command
// by hand.
BattleCommand BattleFlowManager::MakeCommand(const BattleUnit& actor, const BattleUnit& target, int actionId) const {
    return {actor._slotId, target._slotId, actionId, actor._commandValue1, actor._commandValue2};
}

// The front position puts the new entry ahead of older ones of the same actor. It doesn't place it
// ahead of other actors: that is the work of orderBase, since the round sorts units by it.
void BattleFlowManager::InsertAction(BattleUnit& actor, const BattleCommand& command,
                                     std::shared_ptr<BattleSkill> skill, int orderBase) {
    actor.SetOrderBase(orderBase);
    _actionQueue.insert(_actionQueue.begin(), QueuedAction::From(command, std::move(skill)));
    AddUniqueTarget(actor);
}

// Sends -1 for both values in place of the actor's own command values.
void BattleFlowManager::InsertActionForTarget(BattleUnit& actor, BattleUnit& target, int actionId,
                                              std::shared_ptr<BattleSkill> skill) {
    // Has to come before the std::move below, which leaves this pointer empty.
    ClearCosts(*skill);
    InsertAction(actor, {actor._slotId, target._slotId, actionId, -1, -1}, std::move(skill), kInsertedOrder);
}

void BattleFlowManager::InsertActionWithValues(BattleUnit& actor, BattleUnit& target, int actionId, int value1,
                                               int value2, std::shared_ptr<BattleSkill> skill) {
    ClearCosts(*skill);
    InsertAction(actor, {actor._slotId, target._slotId, actionId, value1, value2}, std::move(skill), kInsertedOrder);
}

// With 285 against 275 the actor sorts ahead of units whose action came in through the ordinary
// insert methods.
void BattleFlowManager::InsertPriorityAction(BattleUnit& actor, BattleUnit& target, int actionId,
                                             std::shared_ptr<BattleSkill> skill) {
    ClearCosts(*skill);
    skill->_orderRule = 1;
    InsertAction(actor, MakeCommand(actor, target, actionId), std::move(skill), kPriorityOrder);
}

void BattleFlowManager::ReplaceActionsOfActor(BattleUnit& actor, BattleUnit& target, int actionId,
                                              std::shared_ptr<BattleSkill> skill) {
    ClearCosts(*skill);
    // Cancelling must precede the insert. It matches on the actor's slot alone, so afterwards it
    // would take the new entry out as well.
    CancelActionsOfActor(actor._slotId);
    InsertAction(actor, MakeCommand(actor, target, actionId), std::move(skill), kInsertedOrder);
}

void BattleFlowManager::ReplaceKind23ActionsOfActor(BattleUnit& actor, BattleUnit& target, int actionId,
                                                    std::shared_ptr<BattleSkill> skill) {
    ClearCosts(*skill);
    // Narrower than ReplaceActionsOfActor: the actor's entries of other kinds stay in the queue,
    // behind the new one.
    RemoveActions([&](const QueuedAction& action) {
        return action._actorSlot == actor._slotId && action._skill->_linkIndexA == BattleSkill::kCounterKind;
    });
    InsertAction(actor, MakeCommand(actor, target, actionId), std::move(skill), kInsertedOrder);
}

void BattleFlowManager::ReplaceActionsOfActorWithFlag(BattleUnit& actor, BattleUnit& target, int actionId,
                                                      std::shared_ptr<BattleSkill> skill, bool flag) {
    ClearCosts(*skill);
    // The flag travels inside the skill, as the command has no field for it.
    skill->_stepBytes[1] = flag;
    CancelActionsOfActor(actor._slotId);
    // The second value comes from _commandValue5 here, where MakeCommand would take
    // _commandValue2.
    const BattleCommand command{actor._slotId, target._slotId, actionId, actor._commandValue1, actor._commandValue5};
    InsertAction(actor, command, std::move(skill), kInsertedOrder);
}

void BattleFlowManager::InsertCounterAction(BattleUnit& actor, BattleUnit& target, int actionId,
                                            std::shared_ptr<BattleSkill> skill) {
    ClearCosts(*skill);
    // This kind shields the entry from CancelInterruptibleActions and is also what
    // ReplaceKind23ActionsOfActor looks for.
    skill->_linkIndexA = BattleSkill::kCounterKind;
    skill->_effectId = 0;
    skill->_paramE = TargetScope::OwnSide;
    InsertAction(actor, MakeCommand(actor, target, actionId), std::move(skill), kInsertedOrder);
}

// Searches the entries of all actors. Of kind 6 only action 82 goes; other actions of that kind
// stay queued.
void BattleFlowManager::RemoveChainedActions() {
    RemoveActions([](const QueuedAction& action) {
        const int kind = action._skill->_linkIndexA;
        return kind == BattleSkill::kFormationKind || (kind == kChainKind && action._actionId == kChainedAction);
    });
}

// Leaves the actor's order base alone, so the action comes when the actor's own place in the order
// is reached.
void BattleFlowManager::AppendType31Action(BattleUnit& actor, BattleUnit& target, int actionId,
                                           std::shared_ptr<BattleSkill> skill) {
    ClearCosts(*skill);
    skill->_linkIndexA = BattleSkill::kFormationKind;
    skill->_effectId = 0;
    skill->_orderRule = 2;
    skill->_paramE = TargetScope::OwnSide;
    skill->_paramF = ActionArea::LineB;
    // Keeps CancelInterruptibleActions from removing the entry. CancelActionsOfActor ignores the
    // mark and still removes it.
    skill->_keepQueued = true;
    // Runs before the push because the new entry is of the formation kind itself and would be
    // removed with the rest.
    RemoveChainedActions();
    _actionQueue.push_back(QueuedAction::From(MakeCommand(actor, target, actionId), std::move(skill)));
    AddUniqueTarget(actor);
}

void BattleFlowManager::AppendType6Action(BattleUnit& actor, BattleUnit& target, int actionId,
                                          std::shared_ptr<BattleSkill> skill) {
    ClearCosts(*skill);
    skill->_linkIndexA = kChainKind;
    skill->_effectId = 0;
    skill->_keepQueued = true;
    actor.SetOrderBase(kDelegatedOrder);
    // A fixed order also makes the actor a candidate in SortedCandidates when it isn't ready for a
    // command, so the delegated action still gets its pass.
    actor._orderFixed = true;
    RemoveChainedActions();
    _actionQueue.push_back(QueuedAction::From(MakeCommand(actor, target, actionId), std::move(skill)));
    AddUniqueTarget(actor);
}

// Entries marked _keepQueued and counters survive. The result is the number of entries removed, 0
// if there was nothing to interrupt.
int BattleFlowManager::CancelInterruptibleActions(int slotId) {
    return RemoveActions([&](const QueuedAction& action) {
        return action._actorSlot == slotId && !action._skill->_keepQueued &&
               action._skill->_linkIndexA != BattleSkill::kCounterKind;
    });
}

int BattleFlowManager::CancelActionsOfActor(int slotId) {
    return RemoveActions([&](const QueuedAction& action) { return action._actorSlot == slotId; });
}

void BattleFlowManager::CancelEnemyAction157() {
    RemoveActions([](const QueuedAction& action) {
        return action._actorSlot == slots::kFirstEnemy && action._actionId == kCancelledByChallenge;
    });
}

// Changes the target in place for each entry of the actor, so positions in the queue and skills
// are unaffected.
void BattleFlowManager::RetargetActionsOfActor(int actorSlot, int targetSlot) {
    for (QueuedAction& action : _actionQueue) {
        if (action._actorSlot == actorSlot) {
            action._targetSlot = targetSlot;
        }
    }
}

// Returns 0 or 1 untouched when the unit has no entry or a single one. From two entries up, the
// foremost is dropped, so the next one in line becomes the action that runs.
int BattleFlowManager::DropDuplicateAction(const BattleUnit& unit) {
    const auto count = std::ranges::count(_actionQueue, unit._slotId, &QueuedAction::_actorSlot);
    if (count < 2) {
        return static_cast<int>(count);
    }
    _actionQueue.erase(std::ranges::find(_actionQueue, unit._slotId, &QueuedAction::_actorSlot));
    return 1;
}

void BattleFlowManager::QueueEnemyAction228() {
    auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Enemy, kCallForHelp));
    // Clears the caller's earlier actions first, so the call for help is the only entry left for
    // its slot.
    CancelActionsOfActor(kCallerSlot);
    _actionQueue.push_back(QueuedAction::From({kCallerSlot, kCallerSlot, kCallForHelp, -1, -1}, std::move(skill)));
}

// Works once a round: _supportQueued blocks further calls until ResetRound clears it. The action
// needs an actor, so a hidden unit is built for the group slot and entered in both the ally party
// and the full one.
void BattleFlowManager::QueueSupportAction() {
    if (_supportQueued) {
        return;
    }
    _supportQueued = true;
    auto unit = std::make_shared<BattleUnit>();
    unit->SetSlotId(slots::kAllyGroup);
    unit->_reaction->_ownerSlot = slots::kAllyGroup;
    unit->_isVacant = true;
    unit->_turnDone = false;
    // Below the 275 of inserted actions, so those still run ahead of the support action.
    unit->SetOrderBase(254);
    unit->_orderFixed = true;
    unit->_pendingCommands = {slots::kNone};
    unit->_isAlly = true;
    unit->_isHidden = true;
    _allies->SetMember(slots::kAllyGroup, unit);
    _allUnits->SetMember(slots::kAllyGroup, unit);
    auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Plan, PlanAvailability::kSupportPlan));
    // Plan entries already queued for the group slot give way to the support plan; its entries of
    // other kinds stay.
    RemoveActions([](const QueuedAction& action) {
        return action._actorSlot == slots::kAllyGroup && action._skill->_kind == SkillSource::Plan;
    });
    _actionQueue.insert(
        _actionQueue.begin(),
        QueuedAction::From({slots::kAllyGroup, slots::kFirstEnemy, PlanAvailability::kSupportPlan, -1, -1}, skill));
    AddUniqueTarget(*unit);
}

// Returns a copy of the skill in the unit's foremost entry, so changing it doesn't touch the
// queue. A unit without an entry gets a skill of kind None, which callers have to tell apart from
// a real one.
BattleSkill BattleFlowManager::FindQueuedSkill(const BattleUnit& unit) const {
    const auto found = std::ranges::find(_actionQueue, unit._slotId, &QueuedAction::_actorSlot);
    if (found == _actionQueue.end()) {
        BattleSkill none;
        none._kind = SkillSource::None;
        return none;
    }
    return *found->_skill;
}

}  // namespace ember
