#include <algorithm>
#include <array>
#include <string>

#include "battle/action/action_resolver.h"
#include "battle/control/game_preset.h"
#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "battle/units/plan_availability.h"
#include "battle/units/unit_slot_table.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/master/battle_static_tables.h"
#include "data/master/id_name_table.h"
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

/// How the enemies of a numbered battle show their plans: by the battle's presentation mode, the scene for the
/// plan's id. -1 shows none.
int EnemyPresentationId(int mode, int actionId) {
    switch (mode) {
        case 1:
            return actionId == 0 ? 67 : 68;
        case 3:
            return -1;
        case 4:
            return actionId == 0 ? 67 : (actionId == 1 ? 68 : 71);
        case 5:
        case 6:
            return actionId == 1 ? 69 : 70;
        case 7:
            return actionId == 1 ? 68 : 67;
        case 8:
            return actionId == 30 ? 30 : 66;
        case 9:
            return actionId == 30 ? 30 : (actionId == 29 ? 66 : 65);
        default:
            return actionId;
    }
}

/// Scenes that name the role of each partner, the held item of the actor, or the items of a pair.
constexpr int kRolesScene = 53;
constexpr int kHeldItemScene = 17;
constexpr int kFirstDuoScene = 55;
constexpr int kLastDuoScene = 59;
constexpr int kFirstKindPairScene = 60;
constexpr int kLastKindPairScene = 63;

/// Joint strikes that are shown as one scene for each partner.
constexpr int kTwoPartnerStrikeA = 2;
constexpr int kTwoPartnerStrikeB = 33;
constexpr int kThreePartnerStrike = 24;
/// A partner of this role strikes with another scene when the plan's scene is the rainbow's.
constexpr int kRainbowScene = 61;
constexpr int kRainbowRole = 8;
constexpr int kRainbowRoleScene = 87;

int FirstAllyAnimation(int actionId) {
    if (actionId < 0 || actionId >= IdNameTable::kCount) {
        return -1;
    }
    const auto& animations = IdNameTable::Entry(actionId)._animationNum;
    return animations.empty() ? -1 : animations.front();
}

/// Appends the two items of a pair, the one of the actor's first partner first.
void AppendPairItems(SceneRequest& result, const SlotPair& pair, int firstPartner) {
    const bool secondFirst = pair.Second.UnitIndex == firstPartner && pair.First.UnitIndex != firstPartner;
    result._targetExtras.push_back(secondFirst ? pair.Second.Kind : pair.First.Kind);
    result._targetExtras.push_back(secondFirst ? pair.First.Kind : pair.Second.Kind);
}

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
        scene->_actorName = scene_tags::kPlain;
        GameState::SceneParticipants.push_back(std::move(scene));
        return false;
    }
    if (ActionId == PlanAvailability::kSupportPlan || Skill->_linkIndexA == BattleSkill::kFormationKind) {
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
    if (ActionId == PlanAvailability::kSupportPlan) {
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
    const std::vector<BattleUnit*> partners = Partners();
    for (BattleUnit* partner : partners) {
        Result->_actorSlots.push_back(partner->_slotId);
    }
    // A numbered battle's enemies show their plans by the battle's event; other battles have none.
    const int mode = GameState::BattleOrigin == battle_origins::kScripted ? GameState::BattleRow._battleEvent : -1;
    const int scene = Actor->_isAlly ? ActionId : EnemyPresentationId(mode, ActionId);
    Result->_kind = static_cast<SceneKind>(Skill->_kind);
    Result->_scriptNumber = scene;
    Result->_code = ActionId;
    Result->_skillName = Skill->GetName(ActionId);
    if (scene == kRolesScene) {
        SlotValueCollector roles;
        for (const BattleUnit* partner : partners) {
            roles.Collect(partner->_slotId);
        }
        Result->_targetExtras.insert(Result->_targetExtras.end(), roles._values.begin(), roles._values.end());
    } else if (scene == kHeldItemScene) {
        Result->_skillName.clear();
        const int slot = Actor->_commandValue2;
        Result->_targetExtras.push_back(
            HasIndex(Actor->_slotTable->_entries, slot) ? Actor->_slotTable->GetEntryId(slot) : action_ids::kNone);
    } else if (scene >= kFirstDuoScene && scene <= kLastKindPairScene) {
        const int firstPartner = partners.empty() ? slots::kNone : partners.front()->_slotId;
        AppendPairItems(*Result, scene <= kLastDuoScene ? GameState::DuoPair : GameState::KindPair, firstPartner);
    }
    Result->_actorName = ActorSlot == slots::kEnemyGroup ? scene_tags::kFoes : scene_tags::kParty;
    if (Skill->_linkIndexA == kHandOverKind) {
        Result->_skillName.clear();
    }
}

bool ActionResolver::PublishesPartnerRecords() const {
    const std::size_t needed = ActionId == kThreePartnerStrike ? 3 : 2;
    const bool joint =
        ActionId == kTwoPartnerStrikeA || ActionId == kTwoPartnerStrikeB || ActionId == kThreePartnerStrike;
    // A strike whose partners have gone is shown as one scene, as any other plan is.
    return joint && Partners().size() >= needed;
}

std::shared_ptr<SceneRequest> ActionResolver::MakePartnerRecord(BattleUnit& partner, int index) const {
    auto record = std::make_shared<SceneRequest>();
    partner._result->Reset();
    partner.PostResult();
    record->AddActor(*partner._result);
    const int role = index < std::ssize(Result->_targetExtras) ? Result->_targetExtras[index] : 0;
    // Each partner strikes with the basic attack of what it holds first.
    const int strike = BattleHelpers::GetKindGroup(partner._slotTable->GetEntryId(0));
    int scene = FirstAllyAnimation(strike);
    if (role == kRainbowRole && scene == kRainbowScene) {
        scene = kRainbowRoleScene;
    }
    record->_kind = SceneKind::AllySkill;
    record->_code = strike;
    record->_scriptNumber = scene;
    record->_targetExtras = {role};
    record->_actorMark = true;
    return record;
}

void ActionResolver::PublishPartnerRecords() {
    const std::vector<BattleUnit*> partners = Partners();
    const int strikers = ActionId == kThreePartnerStrike ? 2 : 1;
    const int firstTarget = Result->_targetSlots.empty() ? slots::kNone : Result->_targetSlots.front();
    for (int index = 0; index < strikers; ++index) {
        auto record = MakePartnerRecord(*partners[index], index);
        BattleActionRecord target;
        target._unitId = firstTarget;
        target._value = value_codes::kNothing;
        target._hit = true;
        record->AddTarget(target);
        // The partner's role stays the scene's one extra.
        record->_targetExtras.resize(1);
        record->_variant = SceneVariant::Partner;
        if (index == 0) {
            record->_actorName = scene_tags::kPlain;
            record->_skillName = MessageTable::GetTextInCurrentLanguage(MessageCategory::PartyAction, ActionId + 1);
        }
        GameState::SceneParticipants.push_back(std::move(record));
    }
    auto closing = MakePartnerRecord(*partners[strikers], strikers);
    Popup->Reset();
    Actor->_result = Popup;
    Actor->PostResult();
    closing->AddTarget(*Popup);
    closing->_targetExtras.resize(1);
    for (int index = 0; index < strikers; ++index) {
        partners[index]->_result->Reset();
        partners[index]->PostResult();
        closing->AddActor(*partners[index]->_result);
    }
    GameState::SceneParticipants.push_back(std::move(closing));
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
    // The support plan names its own actors and leaves its partners as they are.
    if (ActionId == PlanAvailability::kSupportPlan) {
        return;
    }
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

void ActionResolver::SpecialPreSteps() {
    RecordSeenAction();
    RollSuccess();
    SelectTargets();
    if (Cancelled) {
        Actor->_alertBlocked = true;
        return;
    }
    FillSpecialResult();
}

void ActionResolver::ResolveSpecial() {
    if (!CheckPartners() || !Actor->IsReadyForCommand()) {
        return;
    }
    SpecialPreSteps();
    if (Cancelled) {
        return;
    }
    PrepareSequence();
    ReleasePartners();
    if (Skill->_linkIndexA < 0 || Skill->_linkIndexA >= kHandlerCount) {
        Publish();
    } else {
        RunHandler();
        SpecialPostSteps();
        // The group's own held plan is shown when it is set off.
        const bool held = ActorSlot == slots::kAllyGroup && Skill->_orderReset && Skill->_coefA != 255;
        if (held) {
        } else if (PublishesPartnerRecords()) {
            PublishPartnerRecords();
        } else {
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
