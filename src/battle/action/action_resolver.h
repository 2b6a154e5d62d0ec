#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/action/action_sequence.h"
#include "battle/flow/queued_action.h"
#include "data/battle/battle_action_record.h"

namespace ember {

class BattleUnit;
class Party;
struct SceneRequest;

/// Carries out one queued action: checks that the actor may act, pays, picks the targets, has the handler of the
/// action's kind play its steps, and publishes what happened as a `SceneRequest`.
///
/// Each group of operations below has a source file of its own.
class ActionResolver {
public:
    static constexpr int kHandlerCount = 52;
    static constexpr int kRepeatedKind = 26;

    ActionResolver();
    ~ActionResolver();

    /// Fresh steps and targets, for a new round.
    void Init();
    void BuildHandlerTable();
    void SetParties(Party& allUnits, Party& allies, Party& enemies);
    void SetCommand(const QueuedAction& action);
    void Resolve();
    /// Hands a resolver that runs inside an action the parent's command.
    void CopyFromParent(const ActionResolver& parent, std::shared_ptr<BattleSkill> skill, int actionId);
    /// From now on, a request for a field condition grants it without a roll.
    void ForceConditionChange() { ForceCondition = true; }
    int GetBonusCount() const { return BonusCount; }
    void SetNested(bool nested) { IsNested = nested; }
    void SetSkipPublish(bool skip) { SkipPublish = skip; }
    const std::shared_ptr<SceneRequest>& GetResult() const { return Result; }
    /// The flow takes the published record, and gives the resolver a new one.
    void SetResult(std::shared_ptr<SceneRequest> result) { Result = std::move(result); }
    /// Once the flow has taken the result: a held item that the action used up leaves its slot.
    void SpendEntry();

    Party* AllUnits = nullptr;
    Party* Allies = nullptr;
    Party* Enemies = nullptr;
    QueuedAction Command;
    std::shared_ptr<BattleSkill> Skill;
    int ActionId = 0;
    int ActorSlot = 0;
    /// -1 for none.
    int TargetSlot = 0;
    std::vector<BattleUnit*> Targets;
    bool ActorIsAlly = false;
    /// The parent action publishes the result.
    bool SkipPublish = false;
    /// The action costs nothing, and the actor's condition does not bend it.
    bool FreeAction = false;
    bool Cancelled = false;
    bool IsNested = false;
    bool Succeeded = false;
    bool UseInheritedName = false;
    std::string InheritedName;
    int SlotIndex = 0;
    std::shared_ptr<SceneRequest> Result;
    ActionSequence Sequence;
    BattleUnit* Actor = nullptr;
    BattleUnit* CurrentTarget = nullptr;
    std::shared_ptr<BattleActionRecord> Popup;
    bool ForceCondition = false;
    /// The action was learned in this very turn.
    bool LearnedNow = false;
    int BonusCount = 0;
    /// A second weapon's blow that follows the first: its slot, the first blow's amount, and whether it counts
    /// twice.
    int FollowUpSlotIndex = -1;
    int CarriedAmount = 0;
    bool DoubleFollowUp = false;

private:
    using Handler = void (ActionResolver::*)();

    BattleUnit& UnitAt(int slot) const;
    void ResolveSpecial();
    void ResolveStandard();
    void PrepareSequence();
    void Publish();
    void RunHandler();

    // Checks, costs and the record of the standard path.
    bool CheckCanAct() const;
    void StandardPreSteps();
    void SwapChargedAction();
    /// An ally that strikes an enemy may learn a technique from it, and performs that instead.
    void LearnFromTarget();
    void ApplyKind36();
    void ApplyCosts();
    void FillStandardResult();
    /// A basic attack goes unnamed, unless its effect row names it.
    void NameBasicAttack();
    /// The tag of a member's action: fixed by the story, a swapped action's, or the ordinary one.
    std::string_view StandardTag() const;
    void ReleaseActor();

    // A member's blow with one weapon, followed at once by one with another, shown as one.
    bool CheckFollowUp();
    void PrepareFollowUp();
    float GetFollowUpMultiplier(const BattleUnit& target) const;
    void CombineFollowUp();

    // The group units' plans, and the actions of the plan table.
    std::vector<BattleUnit*> Partners() const;
    bool CheckPartners();
    /// What the plan path does before its handler: the record of seen actions, the success roll, the targets and
    /// the result record.
    void SpecialPreSteps();
    void RecordSeenAction();
    void RollSuccess();
    void FillSpecialResult();
    void ReleasePartners();
    void SpecialPostSteps();
    /// The joint strikes show a scene for each partner in place of the plan's own.
    bool PublishesPartnerRecords() const;
    std::shared_ptr<SceneRequest> MakePartnerRecord(BattleUnit& partner, int index) const;
    void PublishPartnerRecords();

    // What an action leaves behind.
    void StandardPostSteps();
    void ChangeCondition();
    void RollDiscovery();
    void MarkEnemyAction();

    // Targets.
    void OverrideByCondition();
    void SelectTargets();
    void SelectFromKnownSlot();
    void SelectGroup();
    void AddSingleShape(BattleUnit& unit);
    void AddGroupShape(BattleUnit& unit);
    /// In the escort battle a side's group is fixed: the escorted ally and the first three members, or the first
    /// three foes.
    std::vector<BattleUnit*> EscortLayoutGroup(bool allySide) const;
    bool PickEnemyAction();
    void ReloadSkill(int actionId);
    /// The target of an enemy action that another action sets off, in `TargetSlot`.
    void ChooseSubActionTarget(int actorSlot, int enemyActionId);

    // Handlers.
    void PlayChain(int kind);
    void PlayTargets();
    bool StrikesOneTarget(int kind) const;
    bool EndsAfterAMiss();
    void PlayHeldCounter();
    /// Plays the steps on the target alone, or, when its Life is gone, on another that the actor picks.
    void PlayOneTarget();
    void RecordTarget(BattleUnit& unit);
    /// The stronger the actor and the weaker the target, the worse the affliction; an ally's scene shows it.
    void GradeAffliction(const BattleUnit& target);
    /// The scene that the action's kind, level and outcome select, before, during and after its targets.
    void ShowSceneBeforeTargets(int kind);
    void ShowSceneOfTarget(int kind);
    /// What a kind does to a target before the target is played.
    void PrepareTarget(int kind, BattleUnit& target);
    void ShowSceneAfterTargets(int kind);
    void HandleChain();
    /// A group unit's strike: every member adds its own blow.
    void PlayCombination(ActionStep combination);
    void HandleCounter();
    void HandleStance();
    void DoUseItem();
    /// Kinds of their own: a guard against attributes, strikes handed to the flow, mutual defeat, charms.
    void DoResistanceField();
    void DoFormationStrike();
    void DoSweepingFormationStrike();
    void PrepareDelegatedFormationStrike();
    /// The scene of the action's entry in the ally (or enemy) table at that variant.
    void ShowAnimationVariant(bool allyTable, int actionId, int variant);
    void DoDelegatedAction();
    void DoMutualDefeat();
    void DoCapture();
    void CharmUnit(BattleUnit& unit);
    /// The support plan: the party and the first foe are healed alike, and the challenger takes its last form.
    void DoMassRecovery();
    void DoShowAnimation();
    void DoReviveAndAct();
    /// Strikes again and again with another skill, and shows the hits on one foe as one number.
    void DoRepeatedSkill();
    /// The more practised the actor, the grander the scene of some repeated skills.
    static int RepeatedSceneVariant(int actionId, int level);
    void ExpandStrikes(int mostStrikes);
    void ApplyRepeatedTotal(BattleUnit& target, int caught);
    float GetRepeatMultiplier(const BattleUnit& target) const;
    /// A plan's partners remember what kind of action they took part in.
    void MarkPartners();
    /// Kinds 17 and 18: the partners are marked, then the steps play.
    void PlayMarkedChain();
    /// Sorts the targets of the scene by the keys of their places, the highest first.
    void ShowInStandingOrder();
    /// An affliction that leaves a foe without Hp marks it as defeated by that affliction.
    void MarkAfflicted(BattleUnit& target) const;
    void DoFormationReset();
    void DoCure();
    /// The held item carries out an action of its own, and turns into another.
    void DoUseEntry();
    /// Plays the enemy actions that the action is a chain of, each as an action of its own.
    void DoFollowUpChain();
    /// Two enemy actions struck silently, shown as one.
    void DoDoubleEnemySkill();
    void DoFullSelfRecovery();
    void DoDrain();
    /// Strikes the undead and the foes that are nothing in particular; every other target is spared.
    void DoDispelStrike();
    void DoLifeStrike();
    void DoSelfRecovery100();
    void HandleNothing() {}

    std::array<Handler, kHandlerCount> _handlers{};
};

}  // namespace ember
