/*
 * Settles who takes part in the battle and turns the gathered commands into the round's action
 * queue. QueueScriptedCommands takes the allies first, then the enemies, then the plans, and a
 * leave command cuts this short. Ally, enemy and support commands get their skill row and pass
 * through ApplyCommand, which adjusts the unit's order and either queues the action or pins it to
 * the unit. Later, RetargetFromFallenTarget can redirect queued actions when the focused target
 * can no longer act.
 */
#include <algorithm>

#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/master/battle_static_tables.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

/// The battles whose first round is decided by who struck first on the field.
constexpr int kFirstRushBattle = 143;
constexpr int kLastRushBattle = 145;
constexpr int kRushShift = 200;
/// An ally's order of this much acts first, an enemy's of 0 last.
constexpr int kFirstOrder = 254;
/// Aims at the first enemy whatever the command said, unless the unit chose it itself.
constexpr int kFirstEnemyAction = 38;
/// The group plan whose members give up their own turns.
constexpr int kBarrierKind = 50;
/// A rule of the support plan under which only the group unit wins the initiative.
constexpr int kSupportRuleInitiative = 11;
/// The character who is never too busy to parry.
constexpr int kNeverCommitted = 30;

bool IsSpell(int actionId) {
    return actionId >= action_ids::kFirstSpell && actionId <= action_ids::kLastInnate;
}

// Accepts an ally skill row, guard, or an enemy action lent to allies, whose range is exactly as
// long as the index table.
bool IsAllyCommand(int actionId) {
    const bool borrowed = actionId >= BattleStaticTables::kFirstBorrowedAction &&
                          actionId < BattleStaticTables::kFirstBorrowedAction +
                                         static_cast<int>(BattleStaticTables::_enemyActionIndex.size());
    return (actionId >= 0 && actionId < kAllySkillCount) || actionId == action_ids::kGuard || borrowed;
}

bool IsCommitted(const BattleSkill& skill) {
    return skill._switches[BattleSkill::kCommitsActor];
}

}  // namespace

void BattleFlowManager::BuildParticipantLists() {
    _participants.clear();
    _readyAllies.clear();
    _readyEnemies.clear();
    // Under this event code position 0 of each side fights alone, and it is listed whether or not
    // it is ready.
    if (GameState::EventCode225To239) {
        _readyAllies.push_back(&_allies->GetMember(0));
        _readyEnemies.push_back(&_enemies->GetMember(0));
    } else {
        _readyAllies = _allies->GetReadyMembers();
        _readyEnemies = _enemies->GetReadyMembers();
    }
    // Allies stand before enemies in the joint list.
    _participants = _readyAllies;
    _participants.insert(_participants.end(), _readyEnemies.begin(), _readyEnemies.end());
    if (SceneScriptPlayer* stage = GameMain::Preset().MessageStage(); stage != nullptr) {
        stage->MarkAbsentAllySlots(_readyAllies);
    }
}

// Later steps override earlier ones: first the formation or the scripted places, then the bench
// where a side would have nobody taking part, and last the event codes, which force certain
// positions in.
void BattleFlowManager::SetParticipation() {
    if (GameState::FormationIndex == -1) {
        if (GameState::BattleOrigin == battle_origins::kScripted) {
            for (int position = 0; position < slots::kFieldPositions; ++position) {
                _enemies->GetMember(position)._participates = GameState::EnemySlotPlaces[position].IsBeyondColumn10();
            }
        }
        if (_enemies->GetParticipatingMembers().empty()) {
            for (BattleUnit* unit : _enemies->GetBenchMembers()) {
                unit->_participates = true;
            }
        }
    } else {
        _enemies->ApplyFormation();
    }
    const auto& cells = MasterData::FormationGrid[GameMain::Progress()._formation];
    for (int position = 0; position < slots::kFieldPositions; ++position) {
        _allies->GetMember(position)._participates = cells[position].IsFrontLine();
    }
    // Looks at the result of the loop above, so it has to follow it. Without this, a formation
    // whose front cells are all unfilled would leave the allies with nobody in the fight.
    if (_allies->GetParticipatingMembers().empty()) {
        for (BattleUnit* unit : _allies->GetBenchMembers()) {
            unit->_participates = true;
        }
    }
    if (GameState::EventCode9Or10) {
        for (int position = 0; position < 8; ++position) {
            _enemies->GetMember(position)._participates = true;
        }
    }
    if (GameState::EventCode21) {
        _allies->GetMember(0)._participates = true;
        _allies->GetMember(1)._participates = true;
    }
    if (GameState::EventCode28) {
        _enemies->GetMember(0)._participates = true;
        _enemies->GetMember(1)._participates = GameState::BattleFlagE;
        _enemies->GetMember(2)._participates = true;
    }
}

// Replaces the commands of allies whose condition takes the choice from them. At level B the
// action is drawn first and its scope then decides the side to aim at; at level DeepC the target
// is drawn from all units of both sides.
void BattleFlowManager::QueueAutomaticCommands() {
    for (BattleUnit* unit : _readyAllies) {
        const ConditionLevel level = unit->GetConditionLevel();
        if (!unit->CanAct() || (level != ConditionLevel::B && level != ConditionLevel::DeepC)) {
            continue;
        }
        BattleCommand command{unit->_slotId, 0, 0, 0, 0};
        if (level == ConditionLevel::B) {
            command._actionId = unit->ChooseRandomActionAll();
            const BattleSkill skill = BattleSkill::FromRow(SkillSource::Ally, command._actionId);
            // A mind turned against its own side aims its blows at its friends and its help at the foe.
            command._targetSlot = skill._paramE == TargetScope::OpposingSide
                                      ? _allies->PickRandomAllyExcept(unit->_slotId)
                                      : _enemies->PickRandomTargetable();
            // With nobody left to aim at, the unit aims at itself.
            if (command._targetSlot == slots::kNone) {
                command._targetSlot = unit->_slotId;
            }
        } else {
            command._targetSlot = _allUnits->PickRandomTargetable();
            command._actionId = unit->ChooseRandomAction();
        }
        // Tells QueueAllyCommand to keep the drawn target even for action 38.
        unit->_autoCommandQueued = true;
        // The earlier command is removed before the new one goes in, so the unit does not act
        // twice.
        std::erase_if(*_allyCommands, [&](const BattleCommand& other) { return other._actorSlot == unit->_slotId; });
        _allyCommands->push_back(command);
    }
}

void BattleFlowManager::QueueScriptedCommands() {
    // Searched before anything is queued: a leave command anywhere in the list voids the others
    // for this round.
    const auto leave = std::ranges::find(*_allyCommands, action_ids::kLeave, &BattleCommand::_actionId);
    if (leave != _allyCommands->end()) {
        if (GameState::EventCode225To239) {
            ExecuteLeaveCommand();
        } else {
            GameState::BattleOutcome = BattleResult::Left;
        }
        return;
    }
    for (const BattleCommand& command : *_allyCommands) {
        QueueAllyCommand(command);
    }
    // With a preset active, the allies' commands are the only ones queued here.
    if (GameState::PresetActive) {
        return;
    }
    QueueEnemyCommands();
    QueuePlanCommands();
}

// Takes the command by value, so the corrections to slot, action and target below do not reach the
// stored list.
void BattleFlowManager::QueueAllyCommand(BattleCommand command) {
    // A command whose action is in no table is no command.
    if (command._actionId == action_ids::kNone || !IsAllyCommand(command._actionId)) {
        return;
    }
    if (command._actorSlot < 0 || command._actorSlot >= slots::kPerSide) {
        command._actorSlot = 0;
    }
    BattleUnit& unit = UnitAt(command._actorSlot);
    // Guarding needs no entry in the queue: the block mark and an order of 0 are its whole effect
    // here.
    if (command._actionId == action_ids::kGuard) {
        unit._alertBlocked = true;
        unit.SetOrderBase(0);
        return;
    }
    if (command._actionId > action_ids::kLeave) {
        // The id is mapped to a row of the enemy table before the skill is read. Such an action
        // leaves the unit's spell mark and growth flag as they are.
        command._actionId = BattleStaticTables::GetEnemyActionIndex(command._actionId);
        auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Enemy, command._actionId));
        unit._subState->_actedMark = IsCommitted(*skill);
        unit._queuedActionId = command._actionId;
        ApplyCommand(command, unit, std::move(skill));
        return;
    }
    if (command._actionId == kFirstEnemyAction && !unit._autoCommandQueued) {
        command._targetSlot = slots::kFirstEnemy;
    }
    auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, command._actionId));
    unit._usesLevelBAction = IsSpell(command._actionId);
    unit._subState->_actedMark = IsCommitted(*skill) && unit._characterId != kNeverCommitted;
    unit._queuedActionId = command._actionId;
    // Units marked automatic, such as the members of a plan, get no growth flag for the skill.
    if (!unit._isAutomatic) {
        unit.SetGrowthFlagByType(skill->_category);
    }
    ApplyCommand(command, unit, std::move(skill));
}

void BattleFlowManager::QueueEnemyCommands() {
    _scriptedEnemySlots.clear();
    for (BattleCommand command : *_enemyCommands) {
        const bool known =
            command._actionId == action_ids::kGuard || (command._actionId >= 0 && command._actionId < kEnemySkillCount);
        if (command._actionId == action_ids::kNone || !known) {
            continue;
        }
        // A slot outside the enemy side falls back to the first enemy. `command` is a copy, so the
        // stored list keeps its value.
        if (command._actorSlot < slots::kFirstEnemy || command._actorSlot >= slots::kCount) {
            command._actorSlot = slots::kFirstEnemy;
        }
        BattleUnit& unit = UnitAt(command._actorSlot);
        if (command._actionId == action_ids::kGuard) {
            unit._alertBlocked = true;
            unit.SetOrderBase(0);
            continue;
        }
        auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Enemy, command._actionId));
        unit._usesLevelBAction = IsSpell(command._actionId);
        unit._subState->_actedMark = IsCommitted(*skill);
        unit._queuedActionId = command._actionId;
        ApplyCommand(command, unit, std::move(skill));
        // Added after ApplyCommand, so a unit's first command this round still follows its skill's
        // order rule. A further command of the same unit finds the slot listed and leaves the
        // order as it is.
        _scriptedEnemySlots.push_back(unit._slotId);
    }
}

void BattleFlowManager::QueuePlanCommands() {
    if (_supportCommand._actionId != action_ids::kNone) {
        auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Plan, _supportCommand._actionId));
        // UpdateChallenge subtracts this from the low bits of scoreA, so a plan that was paid for
        // holds that score down by its cost and a free one does not.
        _challenge._scoreDecay = GameState::FreeSkillCost ? 0 : skill->_planValues._partyCost;
        // Read now, because the move into ApplyCommand leaves `skill` empty.
        const bool barrier = skill->_linkIndexA == kBarrierKind;
        ApplyCommand(_supportCommand, UnitAt(slots::kAllyGroup), std::move(skill));
        if (barrier) {
            for (const int slot : UnitAt(slots::kAllyGroup)._pendingCommands) {
                if (slot >= 0 && slot < slots::kPerSide) {
                    // Takes back the mark that OrderPlanMembers set.
                    UnitAt(slot)._isAutomatic = false;
                }
            }
        }
    }
    if (_groupCommand._actionId == action_ids::kNone) {
        return;
    }
    auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Plan, _groupCommand._actionId));
    // Battle codes and event numbers count from 1: code 12 reads row 11. A group command therefore
    // needs a battle code of at least 1.
    const BattleDefinition& battle = MasterData::BattleDefinitionTable[GameState::EventBattleCode - 1];
    const BattleEventData& options = MasterData::BattleEventTable[battle._battleEvent - 1];
    const BattleEventOption& option = options._options[_groupCommand._value2];
    // The event's option decides the members' roles in place of the plan's row.
    std::ranges::copy(option._positionFlags, skill->_planValues._memberRoles.begin());
    _actionQueue.push_back(QueuedAction::From(_groupCommand, std::move(skill)));
}

// Settles the order in up to three steps: the shift of a rush battle, then the first matching rule
// of the chain below, then the reset for pinned skills, which overrides both. Actions with that
// reset stay on the unit and are not queued.
void BattleFlowManager::ApplyCommand(const BattleCommand& command, BattleUnit& unit,
                                     std::shared_ptr<BattleSkill> skill) {
    const bool battleRush =
        GameState::EventBattleCode >= kFirstRushBattle && GameState::EventBattleCode <= kLastRushBattle;
    if (battleRush && _roundNumber == 1) {
        // With the allies first, an ally's order of 100 becomes 300 and is cut to 240, while an
        // enemy's 100 becomes -100 and is raised to 15.
        int delta = unit._isAlly ? -kRushShift : kRushShift;
        if (GameMain::Preset()._alliesFirst) {
            delta = -delta;
        }
        unit.SetOrderBase(std::clamp(unit._orderBase + delta, 15, 240));
    }
    const bool scripted = std::ranges::find(_scriptedEnemySlots, unit._slotId) != _scriptedEnemySlots.end();
    if (GameState::RoundValueA > 0 && !GameState::TemporaryParty) {
        unit.SetOrderBase(unit._isAlly ? kFirstOrder : 0);
    } else if (skill->_orderRule != 0 && !scripted) {
        // Rule 1 goes first and rule 2 last; other values keep the current order but still fix it.
        const int value = skill->_orderRule == 1 ? kFirstOrder : skill->_orderRule == 2 ? 0 : unit._orderBase;
        unit.SetOrderIfNotFixed(value);
        unit._orderFixed = true;
    } else if (GameState::ScenarioFlagB && unit._isAlly && GameState::RoundMode == 0 && _roundNumber == 1) {
        // An order of 125 becomes 46. Under plan 11 the group unit gets one more, 47, and the
        // other allies drop to 1.
        float order = static_cast<float>(unit._orderBase - 25) * 0.45F + 1.0F;
        if (GameState::ActionSubjectIndex == kSupportRuleInitiative) {
            order = unit._slotId == slots::kAllyGroup ? order + 1.0F : 1.0F;
        }
        unit.SetOrderBase(static_cast<int>(order));
    }
    if (skill->_orderReset) {
        // Shares the skill with the plan's members, so it must run before the move below empties
        // `skill`.
        if (skill->_fromPlanTable && skill->_coefA != 255) {
            JoinGroupAction(skill);
        }
        unit.SetOrderBase(0);
        unit._orderFixed = true;
        unit._actionPinned = true;
        unit._pinnedSkill = std::move(skill);
        return;
    }
    _actionQueue.push_back(QueuedAction::From(command, std::move(skill)));
}

// The members all hold the same skill object, so a change made through one of them shows in the
// others. Each one's pending list shrinks to its own slot.
void BattleFlowManager::JoinGroupAction(const std::shared_ptr<BattleSkill>& skill) {
    for (const int slot : UnitAt(slots::kAllyGroup)._pendingCommands) {
        if (slot < 0 || slot >= slots::kCount) {
            continue;
        }
        BattleUnit& member = UnitAt(slot);
        member._actionPinned = true;
        member._pendingCommands = {member.GetSlotId()};
        member._pinnedSkill = skill;
    }
}

void BattleFlowManager::ExecuteLeaveCommand() {
    _running = false;
    const int fighters = std::min(GameMain::Progress()._memberCount, slots::kFieldPositions);
    // With three members and _scriptCount 2, slot 3 receives a copy of member 0 and the battle
    // ends as left. The second test keeps that slot within the side. In other cases slot 0 loses
    // its Hp and the scripted rules take over.
    if (fighters == _scriptCount + 1 && _scriptCount + 1 < slots::kPerSide) {
        _allies->SetMember(_scriptCount + 1, _allies->GetMember(0).Clone());
        GameState::BattleOutcome = BattleResult::Left;
        return;
    }
    UnitAt(0)._hp.SetCurrent(0);
    ApplyScriptedRulesAfterAction();
}

// Puts the group unit one above the highest order among slots 0 to 4 and itself, so orders up to
// 140 give it 141. Because its own order counts too, a second call raises it again.
void BattleFlowManager::SetTacticOrder() {
    int highest = 0;
    for (const int slot : {0, 1, 2, 3, 4, slots::kAllyGroup}) {
        highest = std::max(highest, UnitAt(slot)._orderBase);
    }
    UnitAt(slots::kAllyGroup).SetOrderBase(highest + 1);
}

void BattleFlowManager::RetargetFromFallenTarget() {
    if (!GameState::ProgressModeOne) {
        return;
    }
    const int focus = GameState::TargetSlotValue;
    // With a TemporaryParty this goes on only under tactic 0 and with an enemy as the focus.
    if (GameState::TemporaryParty && (GameMain::Progress()._tacticMode != 0 || focus < slots::kFirstEnemy)) {
        return;
    }
    // The range tests come first because UnitAt is called with the slot. A target that can still
    // act needs no change.
    if (focus < 0 || focus >= slots::kCount || UnitAt(focus).CanAct()) {
        return;
    }
    const int replacement = _enemies->PickRandomTargetable();
    if (replacement == slots::kNone) {
        return;
    }
    for (QueuedAction& action : _actionQueue) {
        // Actions of the allied side that aim elsewhere keep their target, and enemy actions are
        // not touched.
        if (action._actorSlot < slots::kPerSide && action._targetSlot == focus) {
            action._targetSlot = replacement;
        }
    }
    // The replacement becomes the new focus, so a later call can redirect the actions again if it
    // falls too.
    GameState::TargetSlotValue = replacement;
}

}  // namespace ember
