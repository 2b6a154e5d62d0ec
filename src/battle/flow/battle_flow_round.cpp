/*
 * Runs one battle round: it resets the shared state, gathers commands, resolves actions one by one
 * and then settles the outcome and the effects of the round's end. RunActionLoop repeats
 * RunActionPass, and each pass sorts the units afresh, because an action can change the order or
 * queue further actions. The _running flag stops that loop, while GameState::BattleOutcome tells
 * how the battle stands; a stopped loop with an undecided outcome simply means that the round is
 * over. What happened is collected as scenes in GameState::SceneParticipants, in the order in
 * which it is to be told.
 */
#include <algorithm>

#include "battle/action/action_resolver.h"
#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

/// Battles whose rounds are only shown: nothing is fought.
constexpr int kFirstShowBattle = 241;
// Both ends count: 241 and 244 return from RunRound before anything is reset.
constexpr int kLastShowBattle = 244;
/// Under tactic 4 the party's group action goes first.
constexpr int kTacticGroupFirst = 4;
/// An ally at no more than a quarter of its Hp is reported with this added to its slot.
constexpr int kLowHpMark = 10;
/// The field condition that the first strike brings.
constexpr int kFirstStrikeCondition = 4;

/// Actions of these kinds move nobody up in the order.
bool KeepsOrder(int kind) {
    // After these kinds RunActionPass skips GainOrderFromOpponent. Kind 6, for example, isn't
    // listed, so it does let the units gain.
    return kind == 5 || kind == 11 || kind == 23 || kind == 31;
}

std::shared_ptr<SceneRequest> MakeRoundRecord(const char* label) {
    auto record = std::make_shared<SceneRequest>();
    record->_kind = SceneKind::AllySkill;
    record->_scriptNumber = -1;
    record->_skillName = label;
    return record;
}

bool HasMajorStatus(const BattleUnit& unit) {
    return unit._status1 || unit._status2 || unit._status3 || unit._status4 || unit._status5;
}

}  // namespace

void BattleFlowManager::RunRound() {
    if (GameState::EventBattleCode >= kFirstShowBattle && GameState::EventBattleCode <= kLastShowBattle) {
        return;
    }
    // Comes first because it empties the action queue, which the phases below fill.
    ResetRound();
    RunAllyInputPhase();
    BuildParticipantLists();
    _resolver->Init();
    _resolver->BuildHandlerTable();
    _resolver->SetParties(*_allUnits, *_allies, *_enemies);
    _allies->InitAllAlliesCanAct();
    for (BattleUnit* unit : _participants) {
        unit->BeginRound();
    }
    SetParticipation();
    RunEnemyCommandPhase();
    QueueAutomaticCommands();
    QueueScriptedCommands();
    if (GameMain::Progress()._tacticMode == kTacticGroupFirst) {
        SetTacticOrder();
    }
    GamePreset& preset = GameMain::Preset();
    preset._roundDecisions.clear();
    preset._roundTactics.clear();
    // The party can have left before any action ran. The scenes and results of the round are then
    // dropped, and neither the action loop nor the end of the round takes place.
    if (GameState::BattleOutcome == BattleResult::Left) {
        GameState::ResultListA.clear();
        GameState::ResultListB.clear();
        GameState::SceneParticipants.clear();
        GameState::RoundWorkSet.Clear();
        return;
    }
    RunActionLoop();
    CheckWithdrawingEnemy();
    UpdateChallenge();
    // Does nothing when the loop or a rule has already decided the battle, so an earlier outcome
    // stands.
    CheckOutcome();
    if (GameState::BattleOutcome == BattleResult::Undecided) {
        EndRound();
    } else {
        ShortEnding();
    }
    NoteMemberNumbers();
}

// Puts back what lasts for a single round. The reserve and group slots are marked vacant again,
// and clearing _supportQueued allows one new support action.
void BattleFlowManager::ResetRound() {
    _running = true;
    _challenge._scoreDecay = 0;
    _challenge._damageTotal = 0;
    _supportQueued = false;
    GameState::RoundMode = 0;
    GameState::BattleFlagA = true;
    _pendingRecoveries.clear();
    UnitAt(slots::kReserve)._isVacant = true;
    UnitAt(slots::kAllyGroup)._isVacant = true;
    UnitAt(slots::kAllyGroup)._pendingCommands.clear();
    _actionQueue.clear();
}

void BattleFlowManager::RunActionLoop() {
    // Every pass either resolves an action, which leaves the queue, or takes a unit out of the candidates; a unit
    // held at order 0 is given one more pass. So the loop ends, but a rule that keeps queueing could make it long.
    constexpr int kMostPasses = 10000;
    for (int pass = 0; _running && pass < kMostPasses; ++pass) {
        if (!RunActionPass()) {
            return;
        }
    }
}

std::vector<BattleUnit*> BattleFlowManager::SortedCandidates() const {
    std::vector<BattleUnit*> candidates;
    for (BattleUnit* unit : _participants) {
        // One of the three is enough: a unit with a fixed order or a pending counter takes part
        // even if it isn't ready for a command.
        if (unit->IsReadyForCommand() || unit->_orderFixed || unit->_counterPending) {
            candidates.push_back(unit);
        }
    }
    // An exchange sort: its order among equal values is part of the game.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // Equal values can change places. With orders A 5, B 5 and C 9, A and B are left alone,
        // then C swaps with A, giving C, B, A. A stable sort would give C, A, B and so a different
        // turn order.
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            if (candidates[i]->_orderBase < candidates[j]->_orderBase) {
                std::swap(candidates[i], candidates[j]);
            }
        }
    }
    return candidates;
}

// Handles the foremost candidate and returns false only when there is none. True asks for another
// pass, even if no action was resolved in this one.
bool BattleFlowManager::RunActionPass() {
    RetargetFromFallenTarget();
    for (BattleUnit* unit : _participants) {
        unit->PrepareForAction();
    }
    GameState::RoundFlagB = false;
    const std::vector<BattleUnit*> candidates = SortedCandidates();
    if (candidates.empty()) {
        return false;
    }
    _currentActor = candidates.front();
    const auto found = std::ranges::find(_actionQueue, _currentActor->_slotId, &QueuedAction::_actorSlot);
    // Nothing is queued for this unit. A pinned unit whose order isn't 0 drops to 0 and stays for
    // another pass, behind units with a higher order; otherwise it leaves the participants.
    if (found == _actionQueue.end()) {
        _currentActor->AfterAction();
        if (_currentActor->_actionPinned && _currentActor->_orderBase != 0) {
            _currentActor->SetOrderBase(0);
        } else {
            std::erase(_participants, _currentActor);
        }
        return true;
    }
    // A copy, because resolving may add or remove entries and so make the iterator invalid.
    _currentAction = *found;
    // A stop found here doesn't cut the pass short: the action is still resolved, and the loop
    // ends after it.
    CheckScriptStop();
    _actionFlag = false;
    _resolver->SetCommand(_currentAction);
    _resolver->Resolve();
    NoteMemberNumbers();
    for (const int slot : _resolver->GetResult()->_targetSlots) {
        // UnitAt is called for slots from 0 to kCount - 1 alone; other values in the list are
        // passed over.
        if (slot >= 0 && slot < slots::kCount) {
            UnitAt(slot)._subState->_markBits = 0;
        }
    }
    // The empty result for the next action may replace the old one only now, after the loop above
    // has read its target slots.
    _resolver->SetResult(std::make_shared<SceneRequest>());
    if (!KeepsOrder(_currentAction._skill->_linkIndexA)) {
        for (BattleUnit* unit : _participants) {
            unit->GainOrderFromOpponent(_currentActor->_isAlly);
        }
    }
    // The action may have queued others, so it is found again.
    const auto done = std::ranges::find_if(
        _actionQueue, [&](const QueuedAction& action) { return action._skill == _currentAction._skill; });
    if (done != _actionQueue.end()) {
        _actionQueue.erase(done);
    }
    _currentActor->AfterAction();
    // Comes before CheckBattleEnd on purpose: a rule that ends the battle clears _running, and
    // CheckBattleEnd then returns without replacing the rule's outcome.
    ApplyScriptedRulesAfterAction();
    CheckBattleEnd();
    _resolver->SpendEntry();
    GameState::RoundFlagD = false;
    SetParticipation();
    _allies->RecheckAllAlliesCanAct();
    ReportGroupAction(false);
    ReportGroupAction(true);
    NoteMemberNumbers();
    return true;
}

// Each of the two flags calls for one report. The flag is held by reference and cleared at the
// end, even when the group is empty or doesn't qualify.
void BattleFlowManager::ReportGroupAction(bool repeat) {
    bool& flag = repeat ? GameState::RoundFlagA : GameState::ActionFlagD;
    if (!flag) {
        return;
    }
    std::vector<BattleUnit*> group;
    for (const int slot : UnitAt(slots::kAllyGroup)._pendingCommands) {
        if (slot >= 0 && slot < slots::kPerSide) {
            group.push_back(&_allies->GetMember(slot));
        }
    }
    // False for an empty group. At least one member must not be alert, and a scene must exist,
    // since the report is added to the last one.
    const bool anyBusy = std::ranges::any_of(group, [](const BattleUnit* unit) { return !unit->IsAlert(); });
    if (!group.empty() && anyBusy && !GameState::SceneParticipants.empty()) {
        SceneRequest& last = *GameState::SceneParticipants.back();
        for (BattleUnit* unit : group) {
            // Done ahead of the check below, so members who can't act lose their pinned action
            // too.
            unit->_actionPinned = false;
            unit->_pinnedSkill.reset();
            if (!unit->CanAct() || HasMajorStatus(*unit)) {
                continue;
            }
            // The slot and the Hp mark share one number: slot 2 is reported as 2, or as 12 when
            // its Hp is low.
            last._slotValues.push_back(unit->_slotId + (unit->GetHpState() == hp_bands::kLow ? kLowHpMark : 0));
            // The repeat gives each reported member one more action in this round.
            if (repeat) {
                unit->_turnDone = false;
                unit->_actionsLeft = 1;
                unit->_isAutomatic = false;
                AddUniqueTarget(*unit);
            }
        }
    }
    flag = false;
}

// Works in two stages, each entered only while the battle is undecided. The first effect and the
// recoveries come first, and if they decide the battle, the other effects are neither applied nor
// shown.
void BattleFlowManager::EndRound() {
    UpdateFieldConditions();
    _roundRecords = {MakeRoundRecord("Poison"), MakeRoundRecord("Regeneration"), MakeRoundRecord("Recovery"),
                     MakeRoundRecord("Round end")};
    _roundRecords[3]->_actorSlots.push_back(slots::kNone);
    ApplyScriptedRulesAfterAction();
    ApplyScriptedRulesAtRoundEnd();
    CheckOutcome();
    if (GameState::BattleOutcome == BattleResult::Undecided) {
        for (int slot = 0; slot < slots::kCount; ++slot) {
            UnitAt(slot).EndRoundFirstEffect();
            _roundRecords[0]->AddTarget(*UnitAt(slot)._snapshotPoison);
        }
        // Queued before the recoveries are resolved, so this record is told ahead of whatever they
        // add.
        GameState::SceneParticipants.push_back(_roundRecords[0]);
        NoteMemberNumbers();
        ResolveRecoveries();
    }
    CheckOutcome();
    if (GameState::BattleOutcome == BattleResult::Undecided) {
        for (int slot = 0; slot < slots::kCount; ++slot) {
            BattleUnit& unit = UnitAt(slot);
            unit.EndRoundOtherEffects();
            _roundRecords[1]->AddTarget(*unit._snapshotRegen);
            _roundRecords[2]->AddTarget(*unit._snapshotRecovery);
            _roundRecords[3]->AddTarget(*unit._snapshotRound);
        }
        // Starts at 1 because record 0 is already in the list.
        for (int record = 1; record < 4; ++record) {
            GameState::SceneParticipants.push_back(_roundRecords[record]);
        }
    }
    // The rules are applied a second time so that they also judge what the effects above have
    // changed.
    ApplyScriptedRulesAfterAction();
    SetParticipation();
    _allies->StoreAllAlliesCanAct();
    for (int position = 0; position < slots::kPerSide; ++position) {
        GameState::PositionMarks[position] = UnitAt(position).CanAct();
        GameState::PositionEnabled[position] = UnitAt(position + slots::kFirstEnemy).CanAct();
    }
    GameState::RoundFlagC = false;
    GameState::ActionAttributesA = {};
    GameState::ActionAttributesB = {};
    GameState::RoundFlagA = false;
    // Tested before the countdown below: a value of 1 still brings the condition this round and
    // becomes 0, so the next round doesn't.
    if (GameState::RoundValueA > 0 && !GameState::TemporaryParty) {
        GameState::RoundStage = kFirstStrikeCondition;
    }
    --GameState::RoundValueA;
    GamePreset& preset = GameMain::Preset();
    preset._roundDecisions.clear();
    preset._roundTactics.clear();
    if (GameState::TemporaryParty) {
        _allyCommands->clear();
    }
}

void BattleFlowManager::ResolveRecoveries() {
    // Resolving the recovery takes the unit off the list. Should the action be refused, the unit is taken off here,
    // or the round would never end.
    while (!_pendingRecoveries.empty()) {
        const int slot = _pendingRecoveries.front();
        auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, kRecoveryAction));
        skill->_orderRule = 1;
        BattleUnit& unit = UnitAt(slot);
        const BattleCommand command{slot, slot, kRecoveryAction, unit._commandValue1, unit._commandValue2};
        // The unit may already have used its turn, so it is given one action back for the
        // recovery.
        unit._turnDone = false;
        unit._actionsLeft = 1;
        // Goes straight to the resolver without passing through the action queue.
        _resolver->SetCommand(QueuedAction::From(command, std::move(skill)));
        _resolver->Resolve();
        NoteMemberNumbers();
        // Compares the slot, because after a successful recovery the front already belongs to the
        // next unit, which must not be dropped.
        if (!_pendingRecoveries.empty() && _pendingRecoveries.front() == slot) {
            _pendingRecoveries.erase(_pendingRecoveries.begin());
        }
    }
}

void BattleFlowManager::ShortEnding() {
    GameState::ActionAttributesA = {};
    GameState::ActionAttributesB = {};
    GameState::RoundValueA = 0;
}

// The check inside the action loop. It depends on _running, whereas CheckOutcome depends on the
// outcome and so still works after the loop has stopped.
void BattleFlowManager::CheckBattleEnd() {
    if (!_running || GameState::BattleFlagC) {
        return;
    }
    CheckEnd();
}

void BattleFlowManager::CheckOutcome() {
    if (GameState::BattleOutcome != BattleResult::Undecided || GameState::BattleFlagC) {
        return;
    }
    CheckEnd();
}

// The cases are tried in a fixed order and the first that applies decides. When neither side
// passes AnyMatch the battle counts as a defeat, since victory requires the allies to pass it.
void BattleFlowManager::CheckEnd() {
    if (GameState::EventCode225To239) {
        if (!_allies->AnyMatch()) {
            _running = false;
        }
        return;
    }
    // An empty queue stops the loop even if both sides still stand. The outcome is then Undecided
    // and the round goes on to EndRound.
    _running = !_actionQueue.empty();
    if (GameState::EventCode21 && (!UnitAt(0).CanAct() || !UnitAt(1).CanAct())) {
        _running = false;
        GameState::BattleOutcome = BattleResult::Defeat;
        return;
    }
    bool challengeDefeat = false;
    // The range is tested before GetMember is called, so an index outside the party never reaches
    // it.
    if (GameState::ScenarioFlagA && !GameState::EventCode28 && GameState::ScenarioValueA >= 0 &&
        GameState::ScenarioValueA < slots::kPerSide && _allies->GetMember(GameState::ScenarioValueA).IsLifeEmpty()) {
        GameState::BattleOutcome = BattleResult::KeyMemberFell;
        _running = false;
        if (!GameState::EventCode255) {
            auto request = std::make_shared<SceneRequest>();
            request->_kind = SceneKind::Kind24;
            GameState::SceneParticipants.push_back(request);
            return;
        }
        // Skips the victory test below, so the outcome set above becomes Defeat and the
        // ChallengeEnd scene is queued.
        challengeDefeat = true;
    }
    if (!challengeDefeat && _allies->AnyMatch()) {
        if (_enemies->AnyMatch()) {
            GameState::BattleOutcome = BattleResult::Undecided;
        } else {
            GameState::BattleOutcome = BattleResult::Victory;
            _running = false;
        }
        return;
    }
    GameState::BattleOutcome = BattleResult::Defeat;
    _running = false;
    auto request = std::make_shared<SceneRequest>();
    if (!GameState::EventCode255) {
        request->_kind = SceneKind::Defeat;
        GameState::SceneParticipants.push_back(request);
        // The words of the defeat follow the party's fall in the same round.
        GameMain::Preset().ShowEndMessage();
        return;
    }
    request->_actorSlots.push_back(slots::kFirstEnemy);
    request->_kind = SceneKind::ChallengeEnd;
    request->_scriptNumber = -1;
    GameState::SceneParticipants.push_back(request);
    // Blocks CheckBattleEnd and CheckOutcome from here on, which keeps this ending from being
    // queued again.
    GameState::BattleFlagC = true;
}

void BattleFlowManager::CheckScriptStop() {
    if (GameState::BattleOrigin == battle_origins::kScripted) {
        StopOnScriptEvent();
    }
}

void BattleFlowManager::StopOnScriptEvent() {
    if (GameState::EventUnitFlag && _scriptEventFired) {
        _running = false;
        GameState::BattleOutcome = BattleResult::EndedByRule;
    }
}

}  // namespace ember
