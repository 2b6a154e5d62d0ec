#include <algorithm>
#include <array>
#include <string_view>

#include "battle/action/action_resolver.h"
#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/flow/battle_messages.h"
#include "battle/units/battle_unit.h"
#include "battle/units/skill_learning.h"
#include "battle/units/unit_slot_table.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/action_ids.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/progress/progress_record.h"
#include "text/sources/message_table.h"
#include "text/windows/message_box_window.h"

namespace ember {
namespace {

/// The enemy actions that the story remembers having seen, as bits of two progress values.
struct EnemyActionMark {
    int _progressValue = 0;
    int _bit = 0;
    std::array<int, 7> _actions{};
};

constexpr int kSeenActionsA = 226;
constexpr int kSeenActionsB = 227;
/// Set in either value as soon as any of its actions has been seen.
constexpr int kAnySeen = 128;
constexpr int kNoAction = -1;
constexpr std::array kEnemyActionMarks = {
    EnemyActionMark{kSeenActionsA, 8, {155, 156, kNoAction, kNoAction, kNoAction, kNoAction, kNoAction}},
    EnemyActionMark{kSeenActionsA, 2, {150, 151, 152, kNoAction, kNoAction, kNoAction, kNoAction}},
    EnemyActionMark{kSeenActionsA, 1, {160, 161, 162, 163, kNoAction, kNoAction, kNoAction}},
    EnemyActionMark{kSeenActionsB, 8, {200, 201, 202, 203, 204, 205, 206}},
    EnemyActionMark{kSeenActionsB, 4, {210, 211, 212, kNoAction, kNoAction, kNoAction, kNoAction}},
    EnemyActionMark{kSeenActionsB, 2, {220, 221, 222, 223, 224, kNoAction, kNoAction}},
};

constexpr int kNoCondition = 0;
constexpr int kLastConditionA = 4;
/// The condition that the challenge's end calls up, and the one that it shuts out.
constexpr int kChallengeCondition = 8;
constexpr int kShutOutCondition = 7;
/// The last form of the challenger keeps the first field conditions away.
constexpr int kLastChallengerForm = 319;
/// The barrier that the allies' formation raises when its guard stops a blow.
constexpr int kBarrierPlan = 49;
/// How many members a foe's stampede passes over.
constexpr int kStampededMembers = 3;
/// A plan of several strikes that hands its last to the actor's next action.
constexpr int kHandingAction = 48;
constexpr int kHandedAction = 46;
/// A skill of this type is an item's use, which needs no message when the item is spent.
constexpr int kItemUseType = 17;
/// The notice that a held thing is spent, and the name in it.
constexpr int kSpentMessage = 355;
constexpr std::string_view kItemTag = "item";

}  // namespace

void ActionResolver::StandardPostSteps() {
    RollDiscovery();
    ChangeCondition();
    MarkEnemyAction();
    Actor->SetGrowthFlagByType(Skill->_category);
    // A foe's stampede shows the first three members as it passes over them.
    if (ActionId == action_ids::kStampede && Result->_kind == SceneKind::EnemySkill) {
        for (int slot = 0; slot < kStampededMembers; ++slot) {
            BattleUnit& member = UnitAt(slot);
            if (member._isVacant || member._isRemoved) {
                continue;
            }
            Popup->Reset();
            member._result = Popup;
            member.PostResult();
            Result->AddActor(*Popup);
        }
    }
    Popup->Reset();
    Actor->_result = Popup;
    Actor->PostResult();
    Result->AddActor(*Popup);
    if (GameState::RoundFlagB) {
        GameState::RoundFlagD = true;
        auto barrier = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Plan, kBarrierPlan));
        barrier->_linkIndexA = BattleSkill::kFormationKind;
        BattleUnit& group = UnitAt(slots::kAllyGroup);
        GameMain::Preset().FlowManager->InsertActionForTarget(group, *Actor, kBarrierPlan, std::move(barrier));
        group._turnDone = false;
        group._actionsLeft = 1;
        GameState::RoundFlagB = false;
    }
    if (ActionId == kHandingAction && std::ranges::count(Result->_flaggedTargetsB, ActorSlot) > 0) {
        Actor->_pinnedSkill = std::make_shared<BattleSkill>(BattleSkill::FromRow(SkillSource::Ally, kHandedAction));
    }
}

void ActionResolver::ChangeCondition() {
    const int request = Skill->_paramH;
    if (request <= kNoCondition) {
        return;
    }
    if (request == GameState::RoundStage || request == GameState::RoundStageValue) {
        return;
    }
    if (GameState::RoundValueA > 0 && !GameState::TemporaryParty) {
        return;
    }
    if (ForceCondition) {
        GameState::RoundStageValue = kChallengeCondition;
        return;
    }
    if (GameUtil::RandomRange(0, 4) != 0) {
        return;
    }
    if (request == kShutOutCondition && GameState::RoundStageValue == kChallengeCondition) {
        return;
    }
    if (request <= kLastConditionA) {
        if (UnitAt(slots::kFirstEnemy)._characterId != kLastChallengerForm) {
            GameState::RoundStage = GameState::RoundStage == kNoCondition ? request : kNoCondition;
        }
        return;
    }
    GameState::RoundStageValue = GameState::RoundStageValue == kNoCondition ? request : kNoCondition;
}

void ActionResolver::RollDiscovery() {
    // Only what a unit does with its own hands can be mastered: a technique from the party's table, not a spell.
    if (!ActorIsAlly || Skill->_kind != SkillSource::Ally || !Skill->IsCategoryOutside6To11()) {
        return;
    }
    ActionUnlock::TryUnlock(ActionId, Actor->GetActionCostA(ActionId), Actor->_pointsASpecialist);
}

void ActionResolver::MarkEnemyAction() {
    if (ActorIsAlly) {
        return;
    }
    auto& values = GameMain::Progress()._progressValues;
    for (const EnemyActionMark& mark : kEnemyActionMarks) {
        if (std::ranges::count(mark._actions, ActionId) > 0) {
            values[mark._progressValue] |= mark._bit;
        }
    }
    for (const int value : {kSeenActionsA, kSeenActionsB}) {
        if (values[value] != 0) {
            values[value] |= kAnySeen;
        }
    }
}

void ActionResolver::SpendEntry() {
    if (!Skill->_flagJ || ActorSlot == slots::kReserve || !Actor) {
        return;
    }
    const bool used = std::ranges::any_of(GameState::SceneParticipants, [&](const auto& scene) {
        return scene->_code == ActionId && std::ranges::count(scene->_actorSlots, ActorSlot) > 0;
    });
    if (!used) {
        return;
    }
    const bool held = SlotIndex >= 0 && SlotIndex < UnitSlotTable::kSlotCount;
    if (Skill->_allyClass != kItemUseType && held) {
        const int item = Actor->_slotTable->GetEntryId(SlotIndex);
        MessageTable::SetPlaceholder(kItemTag, MessageTable::GetTextInCurrentLanguage(MessageCategory::Item, item + 1));
        if (ActorIsAlly) {
            // The notice stays until the player has read it.
            QueueBattleMessage({{MessageTable::GetTextInCurrentLanguage(MessageCategory::System, kSpentMessage),
                                 MessageBoxWindow::kUntilInput}},
                               {._keepOpen = true, ._actorSlot = ActorSlot});
        }
    }
    Actor->_slotTable->ClearEntry(SlotIndex);
}

}  // namespace ember
