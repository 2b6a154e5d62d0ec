#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/flow/queued_action.h"
#include "data/battle/battle_command.h"
#include "data/battle/game_state.h"

namespace ember {

class ActionResolver;
class BattleUnit;
class Party;
struct BattleSkill;
struct BattleEventData;
struct EnemyData;
struct SceneRequest;
struct ValueRow;

/// Runs one party battle, a round a call, without drawing anything. Each action and each effect of a round's end
/// leaves a `SceneRequest` in `GameState::SceneParticipants`, which the stage plays back afterwards; the outcome is
/// `GameState::BattleOutcome`.
///
/// Each group of operations below has a source file of its own.
class BattleFlowManager {
public:
    BattleFlowManager();
    ~BattleFlowManager();
    BattleFlowManager(const BattleFlowManager&) = delete;
    BattleFlowManager& operator=(const BattleFlowManager&) = delete;

    // ---- The battle.

    /// All twenty slots, the allies, the enemies. They must outlive the battle.
    void SetParties(Party& allUnits, Party& allies, Party& enemies);
    /// The lists into which the menus and the enemies' choice put their commands.
    void SetSources(std::vector<BattleCommand>& allyCommands, std::vector<BattleCommand>& enemyCommands);
    /// The number of the round about to be fought, from 1.
    void SetState(int roundNumber) { _roundNumber = roundNumber; }
    int GetRoundNumber() const { return _roundNumber; }
    /// In the ash keeper's hall, the place among the shades where the set-up hid the keeper.
    void SetHiddenEnemyIndex(int position) { _frontEnemySlot = position; }
    int GetHiddenEnemyIndex() const { return _frontEnemySlot; }
    /// Readies the manager for a new battle.
    void Begin();
    /// Brings a unit into the round, once.
    void AddUniqueTarget(BattleUnit& unit);

    // ---- The round.

    void RunRound();
    /// The end checks: the first after each action, the second after the closing rules.
    void CheckBattleEnd();
    void CheckOutcome();
    void CheckScriptStop();
    void StopOnScriptEvent();

    // ---- The rules of numbered battles, after each action and at the end of each round.

    void ApplyScriptedRulesAfterAction();
    void ApplyScriptedRulesAtRoundEnd();
    void CheckEarlyLifeLoss();
    void CheckLeaderFallWin();
    void CheckEscortLine();
    /// Says so each time it is called while the leader lies fallen.
    void AnnounceLeaderFall();
    void AnnounceLeaderFallOnce();
    void FinishOnLeaderFall();
    void CheckPairFall();
    void CheckRoundLimit();
    void CheckRoundLimitWithMessage();
    void CheckHpRace();
    void RegenerateLeader();
    /// Leaders that rise again in other forms, the enemies that share one Hp, and the finishes.
    void TransformLeaderByTable();
    void TransformLeader29();
    /// The first enemy becomes another, and keeps the Hp that it has.
    void TransformFirstEnemy(int enemyId);
    void ShowLeader29Banner();
    void ShowLeaderFallBanner();
    void AdvanceLeaderFormA();
    void AdvanceLeaderFormB();
    void ApplySharedEnemyHp();
    void TriggerLastStandAction();
    void CheckScriptedFinish31();
    /// Fallen enemies may be replaced; in the relay battle the party grows; decoys shift; the sweep shows.
    void RollReinforcements();
    void ApplyRelayLineup();
    void RotateDecoy();
    void QueueSweepScene();
    /// A duel series: the next opponent steps in, or the next member of the party.
    void ApplyDuelRules();
    void AdvanceDuelEnemy();
    void AdvanceDuelAlly();
    /// The challenge: a fallen side form brings the challenger back, and its end records the party that won.
    void UpdateChallengeScore();
    void CheckChallengeDefeat();

    // ---- Rules on top of the ordinary fight: the field conditions, the enemy who withdraws, and the challenge.

    void UpdateFieldConditions();
    void CheckWithdrawingEnemy();
    void UpdateChallenge();
    void RollChallengeSwitch();
    void CheckChallengeFinish();
    void SummonNextChallenger();
    /// The challenger becomes another enemy, keeping its Hp but in a side form.
    void ReplaceChallengeEnemy(int enemyId);
    /// One of the side forms that the party has not beaten, or -1.
    int PickUnsetSideFlag() const;
    /// Each blow and each heal of the challenge may score.
    void AddScoreA(int count);
    void AddScoreB(int count);
    /// Only the low four bits of a score take part in its comparisons.
    int GetScoreALow() const { return _challenge._scoreA & 0xF; }
    int GetScoreBLow() const { return _challenge._scoreB & 0xF; }

    // ---- Who takes part, and what they were told to do.

    void BuildParticipantLists();
    void SetParticipation();
    /// Units out of their right mind choose their own actions.
    void QueueAutomaticCommands();
    /// Turns the command lists into queued actions, and notices the command to leave.
    void QueueScriptedCommands();
    /// A member's command, or an enemy action that a member was given; a guard only holds the member back.
    void QueueAllyCommand(BattleCommand command);
    /// The enemies' scripted commands, whose actors are noted.
    void QueueEnemyCommands();
    /// The party's plan for the group unit, and the battle's own group action.
    void QueuePlanCommands();
    void ApplyCommand(const BattleCommand& command, BattleUnit& unit, std::shared_ptr<BattleSkill> skill);
    void JoinGroupAction(const std::shared_ptr<BattleSkill>& skill);
    void ExecuteLeaveCommand();
    void SetTacticOrder();
    void RetargetFromFallenTarget();

    // ---- What the hero in reserve decided for the round.

    void RunAllyInputPhase();
    void ApplyItemDecision(RoundDecision& decision);
    void ApplyLineupDecision(RoundDecision& decision, const RoundTactic& tactic);
    void ApplyLeaveDecision();
    void ApplyFocusTactic(RoundTactic& tactic);
    void RollInitiativeTactic(const RoundDecision& decision);
    void ApplyFixedOrderTactic();
    /// The plan of the decision: the group unit performs it with the members' average stats.
    void SetUpAllyPlan(RoundDecision& decision, const RoundTactic& tactic);
    /// The plan's members give up their own commands, and the group unit takes their average stats and the
    /// reserve's level.
    void PoolMemberStats(BattleUnit& group, const std::vector<int>& members);
    /// The group acts in the plan's place in the order, and the members wait behind it.
    void OrderPlanMembers(const RoundDecision& decision, BattleUnit& group, const std::vector<int>& members);
    /// The line-up's own plan may give way to one just found, which then costs nothing.
    void UpgradeLineupPlan(BattleSkill& skill, RoundDecision& decision);

    // ---- What the enemies do.

    void RunEnemyCommandPhase();
    /// The value row that this action comes from, or one of the codes of `EnemyData`.
    int ChooseEnemyPattern(const EnemyData& row, bool participates, int aiType) const;
    ValueRow GetHandValueRow(const BattleUnit& unit, const EnemyData& row) const;
    void AddEnemyCommand(int actorSlot, int actionId);
    void ChooseTwoEnemyActions(const BattleUnit& unit);
    /// The challenger's main forms choose how many actions they take, and from which hand.
    void ChooseChallengerActions(BattleUnit& unit);
    /// In a numbered battle the enemies may perform a plan together, through the group unit.
    void RollEnemyGroupPlan();
    void SetUpEnemyGroupPlan(const BattleEventData& plans);

    // ---- The queue. Insertions put the action first and make its actor act next; they cost nothing.

    void InsertActionForTarget(BattleUnit& actor, BattleUnit& target, int actionId, std::shared_ptr<BattleSkill> skill);
    void InsertActionWithValues(BattleUnit& actor, BattleUnit& target, int actionId, int value1, int value2,
                                std::shared_ptr<BattleSkill> skill);
    void InsertPriorityAction(BattleUnit& actor, BattleUnit& target, int actionId, std::shared_ptr<BattleSkill> skill);
    void ReplaceActionsOfActor(BattleUnit& actor, BattleUnit& target, int actionId, std::shared_ptr<BattleSkill> skill);
    void ReplaceKind23ActionsOfActor(BattleUnit& actor, BattleUnit& target, int actionId,
                                     std::shared_ptr<BattleSkill> skill);
    void ReplaceActionsOfActorWithFlag(BattleUnit& actor, BattleUnit& target, int actionId,
                                       std::shared_ptr<BattleSkill> skill, bool flag);
    void InsertCounterAction(BattleUnit& actor, BattleUnit& target, int actionId, std::shared_ptr<BattleSkill> skill);
    void AppendType31Action(BattleUnit& actor, BattleUnit& target, int actionId, std::shared_ptr<BattleSkill> skill);
    void AppendType6Action(BattleUnit& actor, BattleUnit& target, int actionId, std::shared_ptr<BattleSkill> skill);
    /// Each returns how many actions it removed.
    int CancelInterruptibleActions(int slotId);
    int CancelActionsOfActor(int slotId);
    void CancelEnemyAction157();
    void RetargetActionsOfActor(int actorSlot, int targetSlot);
    /// Drops the first of a unit's queued actions when it has two or more, before it is given a counter.
    int DropDuplicateAction(const BattleUnit& unit);
    void QueueEnemyAction228();
    /// The allies' barrier, once a round.
    void QueueSupportAction();
    /// The skill of the unit's next queued action; one of kind `SkillSource::None` when it has none.
    BattleSkill FindQueuedSkill(const BattleUnit& unit) const;

    // ---- For the stage and the tests.

    const std::vector<QueuedAction>& GetActionQueue() const { return _actionQueue; }
    const std::vector<BattleUnit*>& GetParticipants() const { return _participants; }
    std::vector<int>& PendingRecoveries() { return _pendingRecoveries; }
    BattleCommand& SupportCommand() { return _supportCommand; }
    /// The name of the member who fights a duel series, for its banners.
    void SetLeadName(std::string name) { _scriptUnitName = std::move(name); }
    /// Whether the round's actions go on.
    bool IsRunning() const { return _running; }
    /// Cleared before each action; a step that must run once an action sets it.
    bool _actionFlag = false;
    /// How often the allies' barrier stopped a blow.
    int BarrierCount = 0;

private:
    /// Slot 9 acts for the allies as a group, slot 19 for the enemies.
    static constexpr int kRecoveryAction = 183;

    BattleUnit& UnitAt(int slot) const;
    void ResetRound();
    void RunActionLoop();
    bool RunActionPass();
    std::vector<BattleUnit*> SortedCandidates() const;
    void ReportGroupAction(bool repeat);
    void EndRound();
    void ShortEnding();
    void ResolveRecoveries();
    void CheckEnd();
    /// Gives the scenes queued since the last call the members' numbers as they stand now.
    void NoteMemberNumbers() const;

    void InsertAction(BattleUnit& actor, const BattleCommand& command, std::shared_ptr<BattleSkill> skill,
                      int orderBase);
    BattleCommand MakeCommand(const BattleUnit& actor, const BattleUnit& target, int actionId) const;
    template <typename Test>
    int RemoveActions(Test test);
    void RemoveChainedActions();
    void AdvanceLeaderForm(int lastForm);
    /// The next opponent of a duel series steps in under its banner; nothing when the series names none there.
    void BringInOpponent(int index);
    /// The banner of the fighter's wins, or of the series won.
    void ShowWinBanner(bool finalForm);
    void RecordChallengeEnd(int challengerId);
    bool LeaderHasFallen() const;
    void EndWith(BattleResult outcome);
    void QueueAllyAutomaticCommands(const RoundDecision& decision, const RoundTactic& tactic);
    /// The pose in which an ally shows its automatic command.
    void ShowAutomaticPose(int position, const BattleUnit& unit, int action);
    /// The poses in which the members of the round's plan show it.
    void ShowPlanPoses(const std::vector<int>& members);
    void ClearFrontLineEffects();
    void EnterFinalForm();
    void ChooseSingleEnemyAction(const BattleUnit& unit, const EnemyData& row);
    int GetLevelGap(const BattleUnit& unit) const;
    int GetTierSpread() const;
    int PickAction(const BattleUnit& unit, const ValueRow& row, int tier, int group) const;

    Party* _allUnits = nullptr;
    Party* _allies = nullptr;
    Party* _enemies = nullptr;
    std::vector<BattleUnit*> _participants;
    std::vector<BattleUnit*> _readyAllies;
    std::vector<BattleUnit*> _readyEnemies;
    BattleUnit* _currentActor = nullptr;
    std::unique_ptr<ActionResolver> _resolver;
    bool _running = false;
    int _roundNumber = 0;
    /// The hand of the enemy action being chosen: held-item slot 0 or 1.
    int _choiceFlag = 0;
    /// The enemies that were given a command from the list this round.
    std::vector<int> _scriptedEnemySlots;
    int _frontEnemySlot = 0;
    bool _scriptEventFired = false;
    int _scriptStep = 0;
    std::string _scriptUnitName;
    /// How many members of a duel series have fought.
    int _scriptCount = 0;
    int _scriptRound = 0;

    /// The challenge: the Hp that its forms hand on, its scores, and its chance to change form.
    struct Challenge {
        int _carriedHp = 7500;
        bool _finished = false;
        bool _switched = false;
        int _scoreA = 1;
        int _scoreB = 1;
        int _switchChance = 0;
        int _scoreDecay = 0;
        int _damageTotal = 0;
    };
    Challenge _challenge;
    /// Once set by any battle, it stays.
    bool _anySideFlag = false;
    std::array<bool, 4> _sideFlags{};
    bool _supportQueued = false;

    std::vector<BattleCommand>* _allyCommands = nullptr;
    std::vector<BattleCommand>* _enemyCommands = nullptr;
    BattleCommand _supportCommand;
    BattleCommand _groupCommand;
    std::vector<QueuedAction> _actionQueue;
    QueuedAction _currentAction;
    std::array<std::shared_ptr<SceneRequest>, 4> _roundRecords;
    /// The units that recover through the fatal-blow guard at the round's end.
    std::vector<int> _pendingRecoveries;
};

}  // namespace ember
