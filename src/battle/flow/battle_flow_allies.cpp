/*
 * Turns the round's first decision into unit state and commands for the allied side.
 * RunAllyInputPhase clears what the last round left, applies the decision, then the tactic, and at
 * the end gives the ready allies without a command an automatic one. That order matters: a plan
 * drops its members' commands and marks them automatic, the tactics read those marks, and the
 * automatic pass skips positions that already have a command. Much of the result travels through
 * GameState, above all ActionSubjectIndex, which holds the chosen plan or -1.
 */
#include <algorithm>

#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "battle/units/plan_availability.h"
#include "battle/units/skill_learning.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

constexpr int kPlanRowCount = 64;
/// Asks for the line-up's own plan in its variant form.
constexpr int kVariantLineupPlan = 68;
/// The item command; items from 5 on have commands of their own, offset by five.
constexpr int kItemAction = 8;
constexpr int kFirstOwnItem = 5;
constexpr int kItemOrder = 265;
/// The plans with rules of their own.
constexpr int kFastestMemberPlan = 11;
constexpr int kGuardPlan = 49;
constexpr int kEarlyPlan = 59;
/// A plan of this kind is an action of all allies together.
constexpr int kGroupActionKind = 50;
/// The tactic under which plan 11 is left alone.
constexpr int kHoldTactic = 1;
/// Marks the group unit whose plan was upgraded to one just found.
constexpr int kUpgradedMark = 100;

/// The poses in which the party shows the round's orders.
namespace order_poses {
constexpr int kSteady = 8;
constexpr int kTechnique = 20;
constexpr int kReady = 25;
constexpr int kLowHp = 26;
constexpr int kHpEmpty = 27;
}  // namespace order_poses
/// Plans from this row on are techniques.
constexpr int kFirstTechniquePlan = 48;

/// The scene script player that shows the round, or null where none is set up.
SceneScriptPlayer* OrderStage() {
    return GameMain::Preset().MessageStage();
}

/// The steady pose outranks the one chosen where the member's place in the formation rules it.
int PlacePose(const BattleUnit& unit, int pose) {
    return unit._resistance.HasKindFlag3Or1Unless(!GameState::BattleFlagA) ? order_poses::kSteady : pose;
}

enum Tactic { kFocus = 0, kInitiative = 2, kFixedOrder = 3, kStun = 5, kTacticCount = 7 };

// Table entries count from 1, so an entry of 0 comes out as -1, which SetUpAllyPlan takes as no
// plan.
int LineupPlan() {
    const int formation = GameMain::Progress()._formation;
    return MasterData::FormationTable[formation]._actionEntry - 1;
}

}  // namespace

void BattleFlowManager::RunAllyInputPhase() {
    GamePreset& preset = GameMain::Preset();
    if (!GameState::ProgressModeOne || preset._roundDecisions.empty()) {
        return;
    }
    // Calling front() on an empty container is undefined, so a round without a tactic gets one
    // aimed at nobody. Its kind is overwritten from the progress record below.
    if (preset._roundTactics.empty()) {
        preset._roundTactics.push_back({0, slots::kNone});
    }
    // Keeps the points as they stood before SetUpAllyPlan can spend a plan's cost.
    GameState::SharedPointsSaved = GameState::SharedPoints;
    // Drops the upgrade mark of an earlier round, which would otherwise make SetUpAllyPlan pick a
    // target for a plan that was not upgraded.
    UnitAt(slots::kAllyGroup)._enemyParam = 0;
    _supportCommand._actionId = action_ids::kNone;
    GameState::ActionSubjectIndex = -1;
    GameState::FreeSkillCost = false;
    GameState::ActionFlagC = false;
    GameState::ActionFlagD = false;
    GameState::ActionFlagE = false;
    RoundDecision& decision = preset._roundDecisions.front();
    RoundTactic& tactic = preset._roundTactics.front();
    ProgressRecord& progress = GameMain::Progress();
    tactic._tacticKind = progress._tacticMode;
    // With a TemporaryParty, commands that were queued before this phase stay in the list, and the
    // automatic pass leaves their positions alone.
    if (!GameState::TemporaryParty) {
        _allyCommands->clear();
    }
    switch (decision._decisionKind) {
        case RoundDecision::kItem:
            ApplyItemDecision(decision);
            break;
        case RoundDecision::kPlan:
            SetUpAllyPlan(decision, tactic);
            break;
        case RoundDecision::kLineup:
            ApplyLineupDecision(decision, tactic);
            break;
        case RoundDecision::kLeave:
            ApplyLeaveDecision();
            break;
        default:
            // Other kinds fall back on the line-up's own plan: formation 3 gives 67, and
            // SetUpAllyPlan reads ids from 64 on as a request for that plan.
            decision._decisionId = progress._formation + kPlanRowCount;
            SetUpAllyPlan(decision, tactic);
            break;
    }
    GameState::ActionFlagE = false;
    switch (progress._tacticMode) {
        case kFocus:
            ApplyFocusTactic(tactic);
            break;
        case kInitiative:
            RollInitiativeTactic(decision);
            break;
        case kFixedOrder:
            ApplyFixedOrderTactic();
            break;
        case kStun:
            GameState::ActionFlagE = true;
            break;
        default:
            // Tactics 1, 4 and 6 are valid but need no step here. A value outside 0 to 6 puts the
            // progress record back to the focus tactic, starting from the first enemy.
            if (progress._tacticMode < 0 || progress._tacticMode >= kTacticCount) {
                tactic._tacticTarget = slots::kFirstEnemy;
                progress._tacticMode = kFocus;
                ApplyFocusTactic(tactic);
            }
            break;
    }
    QueueAllyAutomaticCommands(decision, tactic);
}

// Fills the gaps: a field position that is ready and has no command yet gets the action its unit
// picks for itself.
void BattleFlowManager::QueueAllyAutomaticCommands(const RoundDecision& decision, const RoundTactic& tactic) {
    for (int position = 0; position < slots::kFieldPositions; ++position) {
        BattleUnit& unit = _allies->GetMember(position);
        const bool commanded =
            std::ranges::find(*_allyCommands, position, &BattleCommand::_actorSlot) != _allyCommands->end();
        if (!unit.IsReadyAndAlert() || commanded) {
            continue;
        }
        // The command below carries this value, so it is zeroed before the choice. Without that, a
        // number left by an earlier unit could travel along with this one.
        GameState::RoundValueC = 0;
        const int action = unit.ChooseAutomaticAction();
        unit._commandValue2 = 0;
        // OrderPlanMembers marked the plan's members automatic and ShowPlanPoses has posed them,
        // so they are passed over here. Under plan 11 the poses are chosen anew from each unit's
        // own action.
        if (!unit._isAutomatic || GameState::ActionSubjectIndex == kFastestMemberPlan) {
            ShowAutomaticPose(position, unit, action);
        }
        // Under the focus tactic the target is the tactic's own if it lies past the first enemy,
        // and the first enemy otherwise or after an item decision. Under other tactics each unit
        // draws its own random target.
        int target = slots::kFirstEnemy;
        if (tactic._tacticKind != kFocus) {
            target = _enemies->PickRandomTargetable();
        } else if (decision._decisionKind != RoundDecision::kItem && tactic._tacticTarget > slots::kFirstEnemy) {
            target = tactic._tacticTarget;
        }
        _allyCommands->push_back({position, target, action, 0, GameState::RoundValueC});
    }
    if (SceneScriptPlayer* stage = OrderStage(); stage != nullptr) {
        stage->KeepOrderPoses();
    }
}

// Later choices outrank earlier ones: ready, then guard or technique, then the place in the
// formation, then low Hp. The stage's mark is set apart from the pose, so a spell caster with low
// Hp is marked as using a technique but stands in pose 26.
void BattleFlowManager::ShowAutomaticPose(int position, const BattleUnit& unit, int action) {
    SceneScriptPlayer* stage = OrderStage();
    if (stage == nullptr) {
        return;
    }
    int pose = order_poses::kReady;
    if (action == action_ids::kGuard) {
        stage->MarkOrderGuarding(position);
        pose = order_poses::kSteady;
    } else if (action >= action_ids::kFirstSpell) {
        stage->MarkOrderTechnique(position);
        pose = order_poses::kTechnique;
    }
    pose = PlacePose(unit, pose);
    if (unit.GetHpState() == hp_bands::kLow) {
        pose = order_poses::kLowHp;
    }
    stage->SetOrderPose(position, pose);
}

// Works in two passes: the first poses the members by plan and place, the second overwrites that
// for members whose Hp is low or empty. Under plan 49 a member thus gets pose 20, or 8 where its
// place rules, but 27 with empty Hp.
void BattleFlowManager::ShowPlanPoses(const std::vector<int>& members) {
    SceneScriptPlayer* stage = OrderStage();
    if (stage == nullptr) {
        return;
    }
    for (const int position : members) {
        int pose = order_poses::kReady;
        if (GameState::ActionSubjectIndex >= kFirstTechniquePlan) {
            stage->MarkOrderTechnique(position);
            pose = order_poses::kTechnique;
        }
        stage->SetOrderPose(position, PlacePose(UnitAt(position), pose));
    }
    for (const int position : members) {
        const int hpState = UnitAt(position).GetHpState();
        if (hpState == hp_bands::kLow) {
            stage->SetOrderPose(position, order_poses::kLowHp);
        } else if (hpState == hp_bands::kEmpty) {
            stage->SetOrderPose(position, order_poses::kHpEmpty);
        }
    }
}

// Items bypass the command list: the action goes straight into the queue with the reserve slot as
// its actor. That slot is therefore made a present ally with a turn to take, and its order of 265
// lies above the 264 that the initiative tactic gives at most.
void BattleFlowManager::ApplyItemDecision(RoundDecision& decision) {
    if (decision._decisionTarget == slots::kNone) {
        decision._decisionTarget = slots::kFirstEnemy;
    }
    const int item = decision._decisionId;
    // Item 3 uses action 8, item 5 uses action 10 and item 7 uses action 12.
    const int action = item >= kFirstOwnItem ? item + kFirstOwnItem : kItemAction;
    const BattleCommand command{slots::kReserve, decision._decisionTarget, action, -1, item};
    auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, action));
    _actionQueue.push_back(QueuedAction::From(command, std::move(skill)));
    // The item is taken from the stock when its action is queued, before the action has run.
    GameMain::Progress().RemoveItem(item);
    BattleUnit& reserve = UnitAt(slots::kReserve);
    reserve._isAlly = true;
    reserve._isVacant = false;
    reserve._turnDone = false;
    reserve.SetOrderBase(kItemOrder);
    reserve._orderFixed = true;
    GameState::ActionSubjectIndex = -1;
}

void BattleFlowManager::ApplyLineupDecision(RoundDecision& decision, const RoundTactic& tactic) {
    ProgressRecord& progress = GameMain::Progress();
    // Must be stored before SetUpAllyPlan runs, because LineupPlan reads the formation from the
    // progress record.
    progress._formation = decision._decisionId;
    GameMain::Preset()._battlePartyMode = progress._formation;
    const auto& cells = MasterData::FormationGrid[progress._formation];
    for (int position = 0; position < slots::kFieldPositions; ++position) {
        BattleUnit& unit = _allies->GetMember(position);
        unit._resistance.Load(progress._formation, position);
        unit._participates = cells[position].IsFrontLine();
        unit.RollOrderBase();
    }
    auto scene = std::make_shared<SceneRequest>();
    scene->_kind = SceneKind::LineupChange;
    scene->_targetValues = {decision._decisionId};
    GameState::SceneParticipants.push_back(std::move(scene));
    // The scene above took the bare formation number, so the shift has to follow it. Formation 2
    // becomes 66, which SetUpAllyPlan resolves to the plan of that formation.
    decision._decisionId += kPlanRowCount;
    SetUpAllyPlan(decision, tactic);
}

// Automatic commands may still be added after this one, but QueueScriptedCommands looks for the
// leave action first and then queues none of the others.
void BattleFlowManager::ApplyLeaveDecision() {
    _allyCommands->clear();
    _allyCommands->push_back({slots::kNone, slots::kNone, action_ids::kLeave, -1, -1});
    GameState::ActionSubjectIndex = -1;
}

void BattleFlowManager::ApplyFocusTactic(RoundTactic& tactic) {
    int target = tactic._tacticTarget;
    // The range check has to come first, since the checks below pass the target to UnitAt. Each
    // later check tests the slot that the earlier ones settled on.
    if (target < 0 || target >= slots::kCount) {
        target = _enemies->PickEnemyLeaderSlot();
    }
    if (!UnitAt(target)._participates) {
        target = _enemies->PickEnemyLeaderSlot();
    }
    if (!UnitAt(target).IsPresent()) {
        target = _enemies->PickEnemyLeaderSlot();
    }
    // RetargetFromFallenTarget compares this slot with the targets of queued actions, so it must
    // match the tactic's target.
    GameState::TargetSlotValue = target;
    tactic._tacticTarget = target;
}

void BattleFlowManager::RollInitiativeTactic(const RoundDecision& decision) {
    // The upper bound of RandomRange is exclusive, as PickUnsetSideFlag relies on. At level 20 the
    // chance is 70, so rolls of 0 to 69 put the allies first; from level 50 on they always win.
    const int chance = UnitAt(slots::kReserve)._level + 50;
    const bool alliesFirst = GameUtil::RandomRange(0, 100) < chance;
    auto scene = std::make_shared<SceneRequest>();
    scene->_kind = SceneKind::Initiative;
    GameState::SceneParticipants.push_back(std::move(scene));
    // Both values differ from 0, which keeps ApplyCommand from rescaling the allies' orders in the
    // first round.
    GameState::RoundMode = alliesFirst ? 1 : 2;
    for (int slot = 0; slot < slots::kFieldPositions; ++slot) {
        BattleUnit& unit = UnitAt(slot);
        // Automatic members keep the order they have, unless the plan is a group action, which
        // sets ActionFlagD.
        if (unit._isAutomatic && !GameState::ActionFlagD) {
            continue;
        }
        // Slots keep their sequence either way: 264, 263 and so on after a won roll, 10, 9 and so
        // on after a lost one.
        unit.SetOrderBase(alliesFirst ? 264 - slot : 10 - slot);
    }
    if (alliesFirst) {
        UnitAt(slots::kAllyGroup).SetOrderBase(255);
    } else if (decision._decisionId != kEarlyPlan) {
        UnitAt(slots::kAllyGroup).SetOrderBase(1);
    }
}

// Gives the same low orders as a lost initiative roll, but without a scene. The group unit drops
// to 1 even for the early plan.
void BattleFlowManager::ApplyFixedOrderTactic() {
    for (int slot = 0; slot < slots::kFieldPositions; ++slot) {
        if (!UnitAt(slot)._isAutomatic) {
            UnitAt(slot).SetOrderBase(10 - slot);
        }
    }
    UnitAt(slots::kAllyGroup).SetOrderBase(1);
}

// Prepares a plan in stages: resolve its id, perhaps upgrade it, check that it is available, pay
// for it, ready the group unit and fill _supportCommand, which QueuePlanCommands later turns into
// an action. A stage that fails returns early, so the cost is not paid for a plan that cannot run.
void BattleFlowManager::SetUpAllyPlan(RoundDecision& decision, const RoundTactic& tactic) {
    int plan = decision._decisionId;
    // Such an id just asks for the line-up's plan, which is free of cost. The number itself
    // matters no further than the test for 68, because the plan comes from the stored formation.
    if (plan >= kPlanRowCount) {
        GameState::FreeSkillCost = true;
        GameState::ActionFlagC = plan == kVariantLineupPlan;
        plan = LineupPlan();
        decision._decisionId = plan;
    }
    if (plan < 0 || plan >= kPlanRowCount) {
        GameState::FreeSkillCost = false;
        return;
    }
    // Set before the return below, so that the automatic pass still sees plan 11 and poses the
    // allies for it.
    GameState::ActionSubjectIndex = plan;
    if (plan == kFastestMemberPlan && tactic._tacticKind == kHoldTactic) {
        return;
    }
    auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Plan, plan));
    // An upgrade rewrites the skill, the decision's id and ActionSubjectIndex together, so the
    // code below reads those and no longer `plan`.
    if (decision._decisionKind != RoundDecision::kLineup) {
        UpgradeLineupPlan(*skill, decision);
    }
    BattleUnit& group = UnitAt(slots::kAllyGroup);
    const auto readyGroup = [&](int order, std::vector<int> members) {
        group._isVacant = true;
        group._turnDone = false;
        group.SetOrderBase(order);
        group._orderFixed = true;
        group._pendingCommands = std::move(members);
        group._isAlly = true;
    };
    // The support plan needs no members: the group unit lists just its own slot, nothing is paid,
    // and the availability check is passed by.
    if (GameState::ActionSubjectIndex == PlanAvailability::kSupportPlan) {
        _supportCommand = {slots::kAllyGroup, decision._decisionTarget, decision._decisionId, -1, -1};
        readyGroup(5, {group._slotId});
        _readyAllies.push_back(&group);
        _participants.push_back(&group);
        return;
    }
    if (!PlanAvailability::IsTableEntryAvailable(GameState::ActionSubjectIndex)) {
        _supportCommand._actionId = action_ids::kNone;
        return;
    }
    if (!GameState::FreeSkillCost) {
        // Stops at 0: a cost of 5 with 3 points left leaves 0, not -2.
        GameState::SharedPoints = std::max(GameState::SharedPoints - skill->_planValues._partyCost, 0);
    }
    const std::vector<int> members = GameState::ReadyUnits;
    // Has to be set before OrderPlanMembers, which lowers the whole field's order when it sees
    // this flag.
    if (skill->_linkIndexA == kGroupActionKind) {
        GameState::ActionFlagD = true;
    }
    // OrderPlanMembers may raise this order again for plan 11, so it must run after this call.
    readyGroup(decision._decisionId == kEarlyPlan ? 254 : 5, members);
    PoolMemberStats(group, members);
    OrderPlanMembers(decision, group, members);
    ShowPlanPoses(members);
    // An upgraded plan can differ from the one decided on and may have no target yet. It takes the
    // first active enemy slot, or stays without a target if there is none.
    if (group._enemyParam == kUpgradedMark && decision._decisionTarget == slots::kNone) {
        const std::vector<int> front = _enemies->GetActiveSlotIds();
        decision._decisionTarget = front.empty() ? slots::kNone : front.front();
    }
    _supportCommand = {slots::kAllyGroup, decision._decisionTarget, decision._decisionId, -1, -1};
    _readyAllies.push_back(&group);
    _participants.push_back(&group);
    if (decision._decisionId == kGuardPlan) {
        GameState::ActionScaleA = static_cast<float>(skill->_code);
        GameState::ActionAttributesA.SetFromByte(skill->_effectId);
        GameState::RoundFlagA = true;
    }
}

// Makes the group unit an average of its members, in whole numbers: totals of 10, 11 and 14 give
// 11. An empty list gives 0 instead of a division by zero. The members' own commands are dropped
// on the way.
void BattleFlowManager::PoolMemberStats(BattleUnit& group, const std::vector<int>& members) {
    std::array<int, BattleUnit::kStatCount> sums{};
    for (const int position : members) {
        BattleUnit& member = _allies->GetMember(position);
        member._commandValue2 = 0;
        std::erase_if(*_allyCommands, [&](const BattleCommand& c) { return c._actorSlot == member.GetSlotId(); });
        for (int stat = 0; stat < BattleUnit::kStatCount; ++stat) {
            sums[stat] += member._stats[stat].GetTotal();
        }
    }
    const auto count = static_cast<int>(members.size());
    for (int stat = 0; stat < BattleUnit::kStatCount; ++stat) {
        group._stats[stat].SetBase(count == 0 ? 0 : sums[stat] / count);
    }
    group._level = UnitAt(slots::kReserve)._level;
    // One plus level / 128, cut to two decimals: level 20 gives 1.15625 and so 1.15.
    group._levelRate =
        static_cast<float>(static_cast<int>((static_cast<float>(group._level) * 0.0078125F + 1.0F) * 100.0F)) / 100.0F;
}

void BattleFlowManager::OrderPlanMembers(const RoundDecision& decision, BattleUnit& group,
                                         const std::vector<int>& members) {
    // The highest order must be read before the loop below sets the members to 0. Orders of 80,
    // 120 and 95 give the group 121, just ahead of its fastest member.
    if (decision._decisionId == kFastestMemberPlan && !members.empty()) {
        int highest = 0;
        for (const int position : members) {
            highest = std::max(highest, _allies->GetMember(position)._orderBase);
        }
        group.SetOrderBase(highest + 1);
    }
    for (const int position : members) {
        BattleUnit& member = _allies->GetMember(position);
        member.SetOrderBase(0);
        member._orderFixed = true;
        // This mark also keeps ApplyFixedOrderTactic from giving the members a new order.
        member._isAutomatic = true;
    }
    // A group action gives order 5 to the whole field, replacing the 0 that the members have just
    // received. Plan 49 is exempt.
    if (decision._decisionId != kGuardPlan && GameState::ActionFlagD) {
        for (int slot = 0; slot < slots::kFieldPositions; ++slot) {
            UnitAt(slot).SetOrderBase(5);
            UnitAt(slot)._orderFixed = true;
        }
    }
}

void BattleFlowManager::UpgradeLineupPlan(BattleSkill& skill, RoundDecision& decision) {
    // A plan chosen freely is not upgraded unless it happens to be the line-up's own.
    if (decision._decisionId == PlanAvailability::kSupportPlan || decision._decisionId != LineupPlan()) {
        return;
    }
    // With no enemy to aim at there is nobody to learn from: the line-up keeps its plan.
    const int target = _enemies->PickRandomTargetable();
    if (target == slots::kNone) {
        return;
    }
    const int found = SkillLearning::TryLearnLineupPlan(GameMain::Progress()._formation, UnitAt(target)._rewardD);
    if (found == action_ids::kNone) {
        return;
    }
    GameState::ActionSubjectIndex = found;
    decision._decisionId = found;
    skill = BattleSkill::FromRow(SkillSource::Plan, found);
    // The upgraded plan costs nothing, whatever its row says.
    skill._planValues._partyCost = 0;
    UnitAt(slots::kAllyGroup)._enemyParam = kUpgradedMark;
}

}  // namespace ember
