#include <algorithm>
#include <array>

#include "battle/action/action_resolver.h"
#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/battle_static_tables.h"
#include "data/progress/progress_record.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

/// The barrier of a resistance field, which has nothing to do in the special path.
constexpr int kIdleBarrier = 49;
constexpr int kFieldKind = 30;
/// The joint action that calls a joint action off.
constexpr int kCallOff = 11;
constexpr int kCallOffMarker = -2;
constexpr int kCalledOffOrder = 200;
constexpr int kSupportPlan = 54;
constexpr int kFormationKind = 31;
/// The kind whose partners are handed a turn of their own afterwards.
constexpr int kHandOverKind = 51;
constexpr int kHandOverOrder = 200;
/// The group unit of the challenge, which notes the plans that it has shown.
constexpr int kRecordingAim = 100;
/// Plans with a second name that also count as seen: by the plan plus one, those others plus one.
struct SeenTogether {
    int _key = 0;
    std::array<int, 3> _also{};
};
constexpr std::array kSeenTogether = {
    SeenTogether{1, {33, 41, 47}}, SeenTogether{3, {34, 0, 0}},  SeenTogether{4, {38, 44, 0}},
    SeenTogether{6, {35, 43, 0}},  SeenTogether{8, {39, 45, 0}}, SeenTogether{10, {40, 0, 0}},
    SeenTogether{22, {36, 42, 0}}, SeenTogether{23, {37, 0, 0}},
};
/// The partners' kinds of creature that must agree for a plan that needs one mind.
constexpr int kStateClassBits = 2 | 4;
/// Kinds that release an actor that was out of sight.
constexpr std::array<int, 3> kAlsoReleasing = {14, 17, 30};

}  // namespace

std::vector<BattleUnit*> ActionResolver::Partners() const {
    std::vector<BattleUnit*> partners;
    for (const int slot : Actor->_pendingCommands) {
        if (slot >= 0 && slot < slots::kCount && slot != ActorSlot) {
            partners.push_back(&UnitAt(slot));
        }
    }
    return partners;
}

bool ActionResolver::CheckPartners() {
    if (ActionId == kIdleBarrier && Skill->_linkIndexA == kFieldKind) {
        return false;
    }
    if (ActionId == kCallOff) {
        for (BattleUnit* partner : Partners()) {
            partner->_isAutomatic = false;
            partner->SetOrderBase(kCalledOffOrder);
        }
        auto scene = std::make_shared<SceneRequest>();
        scene->_actorSlots = {kCallOffMarker};
        scene->_kind = SceneKind::Plan;
        scene->_skillName = MessageTable::GetTextInCurrentLanguage(MessageCategory::PartyAction, kCallOff + 1);
        GameState::SceneParticipants.push_back(std::move(scene));
        return false;
    }
    if (ActionId == kSupportPlan || Skill->_linkIndexA == kFormationKind) {
        return true;
    }
    const std::vector<BattleUnit*> partners = Partners();
    const bool broken = std::ranges::any_of(partners, [](const BattleUnit* partner) {
        return !partner->IsReadyForCommand() || partner->GetConditionLevel() != ConditionLevel::None;
    });
    if (!broken) {
        return true;
    }
    BattleFlowManager& flow = *GameMain::Preset().FlowManager;
    for (BattleUnit* partner : partners) {
        partner->_orderFixed = false;
        partner->_isAutomatic = false;
        partner->SetOrderBase(Actor->GetOrderBase());
        flow.AddUniqueTarget(*partner);
    }
    if (ActorSlot == slots::kAllyGroup) {
        GameState::SharedPoints = GameState::SharedPointsSaved;
    }
    return false;
}

void ActionResolver::RecordSeenAction() {
    if (ActorSlot != slots::kAllyGroup || Actor->_enemyParam != kRecordingAim) {
        return;
    }
    Sequence.SureHit = true;
    for (BattleUnit* partner : Partners()) {
        Result->_flaggedTargetsB.push_back(partner->_slotId);
    }
    auto& seen = GameMain::Progress()._learnedExtras;
    if (ActionId >= 0 && ActionId < std::ssize(seen)) {
        seen[ActionId] = true;
    }
    const auto together = std::ranges::find(kSeenTogether, ActionId + 1, &SeenTogether::_key);
    if (together != kSeenTogether.end()) {
        for (const int also : together->_also) {
            if (also > 0 && also - 1 < std::ssize(seen)) {
                seen[also - 1] = true;
            }
        }
    }
}

void ActionResolver::RollSuccess() {
    if (ActionId == kSupportPlan) {
        return;
    }
    if (Skill->_planValues._rateFlag == 1 && ActorSlot != slots::kEnemyGroup) {
        const std::vector<BattleUnit*> partners = Partners();
        const auto stateClass = [](const BattleUnit* unit) { return unit->_subState->_statusBits & kStateClassBits; };
        Succeeded = partners.empty() || std::ranges::all_of(partners, [&](const BattleUnit* partner) {
                        return stateClass(partner) == stateClass(partners.front());
                    });
        if (Succeeded) {
            return;
        }
    }
    Succeeded = Skill->_planValues._chanceRate > GameUtil::RandomRange(0, 100);
}

void ActionResolver::FillSpecialResult() {
    for (BattleUnit* partner : Partners()) {
        Result->_actorSlots.push_back(partner->_slotId);
    }
    Result->_kind = static_cast<SceneKind>(Skill->_kind);
    Result->_scriptNumber = ActionId;
    Result->_code = ActionId;
    Result->_skillName = Skill->GetName(ActionId);
    const auto& roles = GameState::EffectTargets._assigned;
    for (BattleUnit* partner : Partners()) {
        const auto role = roles.find(partner->_slotId);
        Result->_targetExtras.push_back(role == roles.end() ? 0 : role->second);
    }
    if (Skill->_linkIndexA == kHandOverKind) {
        Result->_skillName.clear();
    }
}

void ActionResolver::ReleasePartners() {
    const auto& kinds = BattleStaticTables::_specialSkills;
    const int kind = Skill->_linkIndexA;
    if (std::ranges::find(kinds, kind) == kinds.end() &&
        std::ranges::find(kAlsoReleasing, kind) == kAlsoReleasing.end()) {
        return;
    }
    for (BattleUnit* partner : Partners()) {
        if (partner->_isUntargetable) {
            partner->_isUntargetable = false;
            Result->_actorMark = true;
        }
    }
}

void ActionResolver::SpecialPostSteps() {
    ChangeCondition();
    Result->_actorSlots.clear();
    BattleFlowManager& flow = *GameMain::Preset().FlowManager;
    for (BattleUnit* partner : Partners()) {
        Popup->Reset();
        partner->_result = Popup;
        partner->PostResult();
        Result->AddActor(*Popup);
        if (Skill->_linkIndexA == kHandOverKind) {
            partner->_isAutomatic = false;
            partner->SetOrderBase(kHandOverOrder);
            partner->_turnDone = false;
            partner->_actionsLeft = 1;
            flow.AddUniqueTarget(*partner);
        } else if (Skill->_linkIndexA != kFieldKind || partner->GetSkillLevel(Skill->_category) < Skill->_coefA) {
            partner->AfterAction();
        }
    }
}

void ActionResolver::ResolveSpecial() {
    if (!CheckPartners() || !Actor->IsReadyForCommand()) {
        return;
    }
    RecordSeenAction();
    RollSuccess();
    SelectTargets();
    if (Cancelled) {
        Actor->_alertBlocked = true;
        return;
    }
    FillSpecialResult();
    PrepareSequence();
    ReleasePartners();
    if (Skill->_linkIndexA < 0 || Skill->_linkIndexA >= kHandlerCount) {
        Publish();
    } else {
        RunHandler();
        SpecialPostSteps();
        // The group's own held plan is shown when it is set off.
        const bool held = ActorSlot == slots::kAllyGroup && Skill->_orderReset && Skill->_coefA != 255;
        if (!held) {
            Publish();
        }
        if (ActorSlot >= 0 && ActorSlot < slots::kFieldPositions) {
            Actor->SetOrderBase(5);
            Actor->_orderFixed = true;
        }
    }
    Sequence.SureHit = false;
}

}  // namespace ember
