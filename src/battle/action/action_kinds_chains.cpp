/*
 * Builds one action out of several enemy skills by running each on a nested ActionResolver that is
 * given the same parties as its parent. A chain walks the steps of its row, chooses a target for
 * each, copies the parent into the nested resolver and resolves it, so each strike makes its own
 * scene. The double skill instead resolves two fixed halves and folds their target lists into the
 * parent's single Result. Both set up a nested resolver in the same order: Init, handler table,
 * parties, nested mark, CopyFromParent, Resolve.
 */
#include "battle/action/action_resolver.h"
#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/flow/battle_messages.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/master_data.h"

namespace ember {
namespace {

/// The name of each strike of a chain after the first.
constexpr int kFollowUpName = 52;

}  // namespace

// Leaves its answer in TargetSlot. A charm outranks the row's scope, and confusion swaps the two
// sides before the scope is looked at; kNone tells the chain to stop.
void ActionResolver::ChooseSubActionTarget(int actorSlot, int enemyActionId) {
    const EnemySkillRow& row = MasterData::EnemySkills[enemyActionId];
    const BattleUnit& actor = UnitAt(actorSlot);
    TargetScope side = row._targetScope;
    const ConditionLevel level = actor.GetConditionLevel();
    const bool confused =
        level == ConditionLevel::B || level == ConditionLevel::DeepC || level == ConditionLevel::MiddleC;
    if (confused && side == TargetScope::OwnSide) {
        // Only the two sided scopes are swapped. Default stays as it is, so a confused actor with
        // such a skill still aims at Allies.
        side = TargetScope::OpposingSide;
    } else if (confused && side == TargetScope::OpposingSide) {
        side = TargetScope::OwnSide;
    }
    if (actor._charmed) {
        TargetSlot = GameState::ActionValueA;
        return;
    }
    switch (side) {
        case TargetScope::Default:
            TargetSlot = Allies->PickRandomTargetable();
            return;
        case TargetScope::OwnSide:
        case TargetScope::OpposingSide: {
            const bool opponents = side == TargetScope::OpposingSide;
            // When this comes back false, rule 0 stands in for the row's own targeting rule.
            const bool byRule = actor.DrawAimByRule();
            // Sides are seen from an enemy actor: its opponents are the Allies party and its own
            // side is Enemies.
            const Party& party = opponents ? *Allies : *Enemies;
            TargetSlot = party.PickByStrategy(byRule ? row._aiTargetRule : 0, opponents);
            return;
        }
        default:
            TargetSlot = slots::kNone;
            return;
    }
}

void ActionResolver::DoFollowUpChain() {
    // A chain whose row names a chain again would go on for ever; so deep, it ends.
    static int depth = 0;
    // The depth is static and so shared by the nested resolvers: chains at depths 0 to 3 play, and
    // a fifth one inside them returns at once.
    constexpr int kDeepestChain = 4;
    if (depth >= kDeepestChain) {
        SkipPublish = true;
        return;
    }
    // Paired with the decrement at the end. The loop is left by break and not by return, because a
    // return from here on would keep the depth raised and later chains would be cut short.
    ++depth;
    const EnemyComboRow* chain = MasterData::FindRow18(ActionId);
    BattleFlowManager& flow = *GameMain::Preset().FlowManager;
    ActionResolver nested;
    nested.Init();
    nested.BuildHandlerTable();
    nested.SetParties(*AllUnits, *Allies, *Enemies);
    nested.SetNested(true);
    // The first strike goes under the name of the action that started the chain; the loop changes
    // the name once that strike is resolved.
    nested.UseInheritedName = true;
    nested.InheritedName = Result->_skillName;
    for (int step = 0; chain != nullptr && step < std::ssize(chain->_steps); ++step) {
        const int next = chain->_steps[step];
        // The strike before may have decided the battle, so the end is checked first and IsRunning
        // is asked afterwards.
        flow.CheckBattleEnd();
        // An unusable step ends the chain instead of being passed over: with steps 12, -1, 30 only
        // 12 is played.
        if (next < 0 || next >= kEnemySkillCount || GameState::RoundFlagD || !flow.IsRunning()) {
            break;
        }
        auto skill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Enemy, next));
        // An ally's strikes ignore the scope and rule of the row and fall on a random enemy, drawn
        // anew for each step.
        if (ActorIsAlly) {
            TargetSlot = Enemies->PickRandomTargetable();
        } else {
            ChooseSubActionTarget(ActorSlot, next);
        }
        if (TargetSlot == slots::kNone) {
            break;
        }
        // The target's round state is reset before each strike, so that one strike does not start
        // with what the last one left there.
        UnitAt(TargetSlot)._subState->ResetRound();
        nested.CopyFromParent(*this, std::move(skill), next);
        nested.Resolve();
        // The strikes after the first go under the one name that every chain gives them.
        nested.InheritedName = BattleLineText(kFollowUpName);
        // Strikes after the first lose the actor's name in their scene; step 0 keeps it.
        if (step >= 1 && !GameState::SceneParticipants.empty()) {
            GameState::SceneParticipants.back()->_actorName.clear();
        }
    }
    SkipPublish = true;
    --depth;
}

void ActionResolver::DoDoubleEnemySkill() {
    constexpr int kFirstHalf = 224;
    constexpr int kSecondHalf = 225;
    std::shared_ptr<SceneRequest> halves[2];
    for (int half = 0; half < 2; ++half) {
        const int action = half == 0 ? kFirstHalf : kSecondHalf;
        ActionResolver nested;
        nested.Init();
        nested.BuildHandlerTable();
        nested.SetParties(*AllUnits, *Allies, *Enemies);
        nested.SetNested(true);
        nested.CopyFromParent(*this, std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Enemy, action)),
                              action);
        // Set before Resolve, since the halves are to appear only through the parent's Result.
        nested.SkipPublish = true;
        nested.Resolve();
        // The shared pointer keeps the half's result alive after its nested resolver goes out of
        // scope at the end of this pass.
        halves[half] = nested.GetResult();
    }
    // The lists are merged entry by entry, which needs equal lengths. Otherwise the parent's
    // target lists stay as they were.
    if (!halves[0] || !halves[1] || halves[0]->_targetSlots.size() != halves[1]->_targetSlots.size()) {
        return;
    }
    // Both halves strike the same targets in the same order; they are shown as one.
    SceneRequest& combined = *halves[0];
    combined.MergeFrom(*halves[1]);
    Result->_targetSlots = combined._targetSlots;
    Result->_targetValues = combined._targetValues;
    Result->_targetLifeLost = combined._targetLifeLost;
    Result->_targetHit = combined._targetHit;
    Result->_targetMarkB = combined._targetMarkB;
    Result->_targetMarkA = combined._targetMarkA;
    Result->_targetNoEffect = combined._targetNoEffect;
    Result->_targetHpBands = combined._targetHpBands;
    Result->_targetReactions = combined._targetReactions;
    Result->_targetExtras = combined._targetExtras;
    // These lists are rebuilt from the units, not copied, so they show the state after both
    // halves. Each gets one entry for each target slot, which keeps the index of a target the same
    // across the lists.
    Result->_targetStatusA.clear();
    Result->_targetStatusB.clear();
    Result->_targetStatusCodes.clear();
    Result->_targetFlagC.clear();
    Result->_targetFlagD.clear();
    Result->_targetConditionLevels.clear();
    for (const int slot : Result->_targetSlots) {
        const BattleUnit& unit = UnitAt(slot);
        Result->_targetStatusA.push_back(false);
        Result->_targetStatusB.push_back(false);
        Result->_targetStatusCodes.push_back(unit.GetStatusCode());
        Result->_targetFlagC.push_back(unit._extraStatus);
        Result->_targetFlagD.push_back(unit._isPoisoned);
        Result->_targetConditionLevels.push_back(unit.GetConditionLevel());
    }
}

}  // namespace ember
