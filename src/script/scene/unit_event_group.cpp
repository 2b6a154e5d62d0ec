// The timed reactions of the stage's slots to an action's results.

#include "script/scene/unit_event_group.h"

#include <algorithm>
#include <cstdlib>

#include "battle/units/battle_unit.h"
#include "core/util/ranges.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "effects/popups/number_popup.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/images/palette_image.h"
#include "render/motion/tween.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_args.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

/// A number stands over the figure, not at its feet.
constexpr float kNumberLift = 40.0F;
/// Over the large enemy of slot 18 a number stands on its body. Its falling sounds take the x of place 8, the index
/// of its model.
constexpr int kLargeEnemySlot = 18;
constexpr std::size_t kLargeEnemyModel = 8;
constexpr engine::Vec2 kLargeEnemyNumberShift{-60, 135};
constexpr int kFallSoundA = 190;
constexpr int kFallSoundB = 194;
/// The motion of a model that fades away.
constexpr int kFadeAwayMotion = 8;
constexpr engine::Vec2 kMarkerOffset{9, -22};
/// A figure whitens half-way towards this, and fades out in this many steps.
constexpr engine::Color32 kWhite{255, 255, 255, 200};
constexpr int kFadeSteps = 14;
constexpr float kFadeStep = 0.071428575F;
/// Results of the challenger's own scripts that end the presentation at once.
constexpr int kChallengerResultA = 214;
constexpr int kChallengerResultB = 215;
constexpr int kGuardScript = 155;
/// Scripts whose targets each show the struck marker: an enemy's, and the party's.
constexpr int kStruckScriptA = 51;
constexpr int kStruckScriptB = 17;
constexpr int kNoTarget = -11000;
/// Where one target alone is shown, the target at this place of the list is shown too.
constexpr std::size_t kSecondSideTarget = 10;
constexpr int kMemberSlots = 5;

template <typename T>
T At(const std::vector<T>& list, std::size_t index, T fallback) {
    return index < list.size() ? list[index] : fallback;
}

/// The numbers that a scene gives a member of the party, once the round has settled them.
std::optional<MemberNumbers> NumbersOf(const SceneRequest& request, int slot) {
    if (!request._memberNumbers || slot < 0 || slot >= kNumberedPlaces) {
        return std::nullopt;
    }
    return request._memberNumbers->at(static_cast<std::size_t>(slot));
}

/// A unit's status as the kind of its reaction: 1 to 5, or 6 for none.
int StatusAt(const std::vector<StatusCode>& list, std::size_t index) {
    return static_cast<int>(At(list, index, StatusCode::None));
}

}  // namespace

void ResultNumberAction::Show() {
    if (value == UnitEventHandler::kShownAsZero) {
        value = 0;
    }
    handler->ShowNumber(value);
    if (numbers) {
        handler->_stage.ShowMemberNumbers(handler->_slot, *numbers);
    }
    handler->Advance();
}

void ResultNumberAction::Finish() {
    handler->Advance();
}

void KindPoseAction::Run() {
    SceneStage& stage = handler->_stage;
    const auto slot = static_cast<std::size_t>(handler->_slot);
    if (kind >= 1 && kind <= 4) {
        stage._unitStates[slot] = kind == 1 ? stage_poses::kReady : stage_poses::kWeak;
        stage._slotFlagsA[slot] = true;
        stage._slotFlagsB[slot] = false;
        stage._slotFlagsC[slot] = false;
        stage._slotFlagsD[slot] = false;
    }
    if (kind == 1 && slot < SceneStage::kSideSlots) {
        stage._absentAllySlots[slot] = false;
    }
    if (kind == 1 && stage.Sprite(handler->_slot) != nullptr) {
        stage.ApplySlotPalette(handler->_slot, stage.GetParticipantPalette(handler->_slot, false));
    }
    handler->Advance();
}

void KindPoseAction::Finish() {
    handler->Advance();
}

void HpPoseAction::Run() {
    SceneStage& stage = handler->_stage;
    const auto slot = static_cast<std::size_t>(handler->_slot);
    stage._unitStates[slot] = pose;
    handler->Advance();
    if (hpState != 2) {
        return;
    }
    handler->SettleFlags();
    if (stage.Sprite(handler->_slot) != nullptr) {
        stage.ApplySlotPalette(handler->_slot, stage.GetPaletteColors(handler->_slot));
    }
}

void HpPoseAction::Finish() {
    handler->Advance();
}

UnitEventHandler::UnitEventHandler(SceneStage& stage, int slot, PlayerCalls calls)
    : _stage(stage), _calls(std::move(calls)) {
    SetSlot(slot);
}

UnitEventHandler::~UnitEventHandler() {
    Drain();
}

void UnitEventHandler::SetSlot(int slot) {
    _slot = SceneStage::CheckedSlot(slot);
    _partySide = _slot < SceneStage::kSideSlots;
}

void UnitEventHandler::Queue(int delay, std::function<void()> action) {
    _queue.emplace_back(delay, std::move(action));
}

void UnitEventHandler::Step() {
    if (!_busy) {
        return;
    }
    if (_queue.empty()) {
        _busy = false;
        return;
    }
    _queue.front().Tick();
    if (_advance) {
        _queue.pop_front();
        _advance = false;
    }
}

void UnitEventHandler::Drain() {
    _queue.clear();
    _advance = false;
    _numbers.clear();
    _kinds.clear();
    _poses.clear();
    if (_slotObject) {
        _slotObject->Release();
        _slotObject.reset();
    }
}

void UnitEventHandler::DrawSlotObject() {
    if (!_slotObject) {
        return;
    }
    if (_slotObject->HasModel() && !_slotObject->IsAnimationDone()) {
        _slotObject->Update();
        _slotObject->Draw();
        return;
    }
    _slotObject->Release();
    _slotObject.reset();
}

bool UnitEventHandler::HasFinishingBlow() const {
    return _stage._slotFinishingBlow[static_cast<std::size_t>(_slot)];
}

// ---- Events.

void UnitEventHandler::ShowHit() {
    Queue(1, [this] { ShowSlotMarker(); });
    Queue(kDelays[1], [this] { Advance(); });
}

void UnitEventHandler::ShowGuard() {
    _stage._slotFlagsA[static_cast<std::size_t>(_slot)] = true;
    Queue(1, [this] { ShowSlotMarker(); });
    Queue(kDelays[1], [this] { Advance(); });
}

void UnitEventHandler::ShowStateMark() {
    Queue(1, [this] { ShowSlotMarker(); });
    Queue(kDelays[1], [this] { Advance(); });
}

void UnitEventHandler::ShowResultNumber(int value, std::optional<MemberNumbers> numbers) {
    if (value == kNoNumberC || value == kNoNumberB || value == kNoNumber || value == kSpecialResult) {
        // A Life lost by a member already down shows no figure: its numbers change all the same.
        if (numbers) {
            _stage.ShowMemberNumbers(_slot, *numbers);
        }
        if (value == kSpecialResult) {
            Queue(kDelays[2] + 1, [this] { Advance(); });
        }
        return;
    }
    ResultNumberAction* action =
        _numbers.emplace_back(std::make_unique<ResultNumberAction>(ResultNumberAction{value, this, numbers})).get();
    Queue(1, [action] { action->Show(); });
    Queue(kDelays[2], [action] { action->Finish(); });
}

void UnitEventHandler::ShowReaction() {
    if (!_partySide || HasFinishingBlow()) {
        return;
    }
    Queue(1, [this] { ShowSlotMarker(); });
    Queue(kDelays[2], [this] { Advance(); });
}

void UnitEventHandler::ShowReactionAlt() {
    Queue(1, [this] { SpawnNumberB2(); });
    Queue(kDelays[2], [this] { Advance(); });
}

bool UnitEventHandler::ShowKind(int kind, int hpState) {
    if (hpState == hp_bands::kEmpty || kind < 1 || kind > 4) {
        return false;
    }
    KindPoseAction* action = _kinds.emplace_back(std::make_unique<KindPoseAction>(KindPoseAction{kind, this})).get();
    Queue(1, [action] { action->Run(); });
    Queue(kDelays[3], [action] { action->Finish(); });
    return true;
}

void UnitEventHandler::ShowHpState(int hpState) {
    if (!_partySide) {
        ShowKnockOut(hpState);
        return;
    }
    const auto slot = static_cast<std::size_t>(_slot);
    const int oldState = _stage._slotConditions[slot];
    _stage._slotConditions[slot] = hpState;
    const int oldPose = _stage._unitStates[slot];
    int pose = stage_poses::kTired;
    if (hpState == hp_bands::kLow) {
        pose = stage_poses::kWeak;
    } else if (hpState == hp_bands::kEmpty) {
        pose = stage_poses::kFallen;
    } else {
        pose = _stage._slotFlagsA[slot]   ? stage_poses::kReady
               : _stage._slotFlagsD[slot] ? stage_poses::kDefending
                                          : stage_poses::kTired;
        if (_stage._slotFlagsB[slot] || _stage._slotFlagsC[slot]) {
            pose = stage_poses::kBraced;
        }
    }
    if (oldState == hpState && oldPose == pose) {
        return;
    }
    if (HasFinishingBlow() && pose == stage_poses::kFallen) {
        ShowFinishingSequence();
        return;
    }
    HpPoseAction* action = _poses.emplace_back(std::make_unique<HpPoseAction>(HpPoseAction{pose, hpState, this})).get();
    Queue(1, [action] { action->Run(); });
    Queue(kDelays[3], [action] { action->Finish(); });
}

void UnitEventHandler::ShowKnockOut(int hpState) {
    const auto slot = static_cast<std::size_t>(_slot);
    if (hpState != 2 || _stage._slotConditions[slot] == 2) {
        return;
    }
    _stage._slotConditions[slot] = 2;
    if (const BattleUnit* unit = _stage.Unit(_slot); unit != nullptr && !unit->IsOnField()) {
        _stage.ClearSlotMarks(_slot);
        return;
    }
    if (GameState::BattleOrigin == battle_origins::kScripted && QueueScriptedKnockOut()) {
        return;
    }
    Queue(1, [this] { ClearMarksAndFall(); });
    Queue(kDelays[4], [this] { Advance(); });
}

bool UnitEventHandler::QueueScriptedKnockOut() {
    // The enemies of the shared-body battles are shown as the one large figure of slot 18.
    if (GameState::EventCode9Or10) {
        Queue(1, [this] { ClearSlot18Marks(); });
        Queue(kDelays[4], [this] { Advance(); });
        Queue(1, [this] { Advance(); });
        return true;
    }
    const KnockOutRules& rules = GameState::KnockOut;
    if (rules.hidden) {
        return true;
    }
    if (rules.restartOnFall) {
        if (!rules.holdA && !rules.holdB) {
            QueueSingle([this] { ClearMarksAndRefresh(); });
        }
        return true;
    }
    if (!rules.withLeader) {
        if (!rules.sinkA && !rules.sinkB) {
            return false;
        }
        Queue(1, [this] { FallToPose26(); });
        Queue(kDelays[4], [this] { Advance(); });
        return true;
    }
    const BattleUnit* leader = _stage.Unit(0);
    if (leader == nullptr || leader->CanAct()) {
        return true;
    }
    QueueSingle([this, slot = leader->GetSlotId()] { SetSlotPose27(slot); });
    return true;
}

void UnitEventHandler::QueueShortPair(std::function<void()> first, std::function<void()> second) {
    Queue(1, std::move(first));
    Queue(kDelays[0], std::move(second));
}

void UnitEventHandler::QueueLong(std::function<void()> action) {
    Queue(kDelays[1] + 1, std::move(action));
}

void UnitEventHandler::QueueSingle(std::function<void()> action) {
    Queue(1, std::move(action));
}

void UnitEventHandler::ShowFinishingSequence() {
    if (_stage._finishingShown) {
        return;
    }
    _stage._finishingShown = true;
    Queue(1, [this] { SetPose27(); });
    Queue(4, [this] { WhitenPalette(); });
    Queue(1, [this] { PlayFallSounds(); });
    Queue(6, [this] { Advance(); });
    for (int i = 0; i < kFadeSteps; ++i) {
        Queue(1, [this] { FadeSprite(); });
    }
    Queue(kDelays[3], [this] { EndPresentation(); });
}

// ---- Actions.

engine::Vec2 UnitEventHandler::NumberPoint() const {
    const engine::Vec2 point = _stage._slotPositions[static_cast<std::size_t>(_slot)];
    return point + engine::Vec2{_partySide ? kPartyNumberOffsetX : 0.0F, -kNumberLift};
}

void UnitEventHandler::ShowNumber(int value) {
    engine::Vec2 point = NumberPoint();
    if (GameState::EventCode9Or10 && _slot == kLargeEnemySlot) {
        point += kLargeEnemyNumberShift;
    }
    NumberPopup::Spawn(point.x, point.y, std::abs(value), !_partySide,
                       value < 0 ? PopupColor::Green : PopupColor::White);
}

void UnitEventHandler::SpawnRedNumber(int value) {
    const engine::Vec2 point = NumberPoint();
    NumberPopup::Spawn(point.x, point.y, value, !_partySide, PopupColor::Red);
    Advance();
}

void UnitEventHandler::SettleFlags() {
    const auto slot = static_cast<std::size_t>(_slot);
    if (slot < SceneStage::kSideSlots) {
        _stage._absentAllySlots[slot] = false;
    }
    _stage._slotFlagsA[slot] = true;
    _stage._slotFlagsD[slot] = false;
    _stage._slotFlagsB[slot] = false;
    _stage._slotFlagsC[slot] = false;
}

void UnitEventHandler::SpawnWord(Word word) {
    const engine::Vec2 point = NumberPoint();
    WordPopup::Spawn(point.x, point.y, static_cast<int>(word), !_partySide, PopupColor::White);
    Advance();
}

void UnitEventHandler::ShowSlotMarker() {
    if (_slotObject) {
        _slotObject->Release();
    }
    _slotObject = std::make_unique<DisplayObject>();
    if (_slotObject->CreateModel(kMarkerModel, true)) {
        const engine::Vec2 point = _stage._slotPositions[static_cast<std::size_t>(_slot)] + kMarkerOffset;
        _slotObject->SetPosition(point.x, point.y);
        _slotObject->SetScale(1, 1);
        _slotObject->SetRenderQueue(kMarkerQueue);
        _slotObject->SetLoop(false);
        _slotObject->PlayAnimation(0);
        _slotObject->SetVisible(true);
    }
    Advance();
}

void UnitEventHandler::EndPresentation() {
    if (_calls.endPresentation) {
        _calls.endPresentation();
    }
    Advance();
}

void UnitEventHandler::FallToPose26() {
    _stage._unitStates[static_cast<std::size_t>(_slot)] = stage_poses::kWeak;
    SettleFlags();
    if (_stage.Sprite(_slot) != nullptr) {
        _stage.ApplySlotPalette(_slot, _stage.GetPaletteColors(_slot));
    }
    Advance();
}

void UnitEventHandler::SetPose27() {
    _stage._unitStates[static_cast<std::size_t>(_slot)] = stage_poses::kFallen;
    Advance();
}

void UnitEventHandler::SetTargetPose27() {
    if (GameState::EventBattleUnit) {
        SetSlotPose27(GameState::EventBattleUnit->GetSlotId());
        return;
    }
    Advance();
}

void UnitEventHandler::SetSlotPose27(int slot) {
    _stage._unitStates[static_cast<std::size_t>(SceneStage::CheckedSlot(slot))] = stage_poses::kFallen;
    Advance();
}

void UnitEventHandler::PlayFallSounds() {
    const float x = _stage._slotPositions[static_cast<std::size_t>(_slot)].x;
    SceneStage::PlaySound(kFallSoundA, x);
    SceneStage::PlaySound(kFallSoundB, x);
    Advance();
}

void UnitEventHandler::WhitenPalette() {
    if (_stage.Sprite(_slot) != nullptr) {
        Palette white;
        white.fill(kWhite);
        _stage.ApplySlotPalette(_slot, SceneStage::LerpPaletteKeepAlpha(_stage.GetPaletteColors(_slot), white, 0.5F));
    }
    _whitenCounter = 0;
    Advance();
}

void UnitEventHandler::FadeSprite() {
    ++_whitenCounter;
    if (CharacterSprite* sprite = _stage.Sprite(_slot)) {
        sprite->SetAlpha(static_cast<float>(kFadeSteps - _whitenCounter) * kFadeStep);
    }
    Advance();
}

void UnitEventHandler::FallAway(int slot, float x) {
    _stage.ClearSlotMarks(slot);
    if (MapModel* model = _stage.Model(slot)) {
        model->PlayMotion(kFadeAwayMotion);
    }
    SceneStage::PlaySound(kFallSoundA, x);
    SceneStage::PlaySound(kFallSoundB, x);
}

void UnitEventHandler::ClearMarksAndFall() {
    FallAway(_slot, _stage._slotPositions[static_cast<std::size_t>(_slot)].x);
    Advance();
}

void UnitEventHandler::ClearMarksAndRefresh() {
    _stage.ClearSlotMarks(_slot);
    if (_calls.resetPresentation) {
        _calls.resetPresentation();
    }
    Advance();
}

void UnitEventHandler::ClearSlot18Marks() {
    FallAway(kLargeEnemySlot, _stage._slotPositions[kLargeEnemyModel].x);
    Advance();
}

// ---- The group.

UnitEventGroup::UnitEventGroup(SceneStage& stage, UnitEventHandler::PlayerCalls calls)
    : _stage(stage), _calls(std::move(calls)) {
    for (int slot = 0; slot < SceneStage::kSlotCount; ++slot) {
        AddHandler(slot);
    }
}

void UnitEventGroup::AddHandler(int slot) {
    _handlers.push_back(std::make_unique<UnitEventHandler>(_stage, slot, _calls));
}

UnitEventHandler& UnitEventGroup::Handler(int slot) {
    return *_handlers.at(static_cast<std::size_t>(SceneStage::CheckedSlot(slot)));
}

void UnitEventGroup::StepAll() {
    for (const auto& handler : _handlers) {
        handler->Step();
        handler->DrawSlotObject();
    }
}

bool UnitEventGroup::AllIdle() const {
    return std::ranges::all_of(_handlers, [](const auto& handler) { return handler->IsIdle(); });
}

void UnitEventGroup::ClearAll() {
    for (const auto& handler : _handlers) {
        handler->Drain();
    }
    _stage._finishingShown = false;
}

void UnitEventGroup::DispatchTargets(const SceneRequest& request) {
    const int script = request._scriptNumber;
    const int table = static_cast<int>(request._kind);
    if ((script == kChallengerResultA || script == kChallengerResultB) && table == 1) {
        if (_calls.endPresentation) {
            _calls.endPresentation();
        }
        return;
    }
    const int firstTarget = request._targetSlots.empty() ? -1 : request._targetSlots.front();
    if (request._actorValue != 0 && !request._actorSlots.empty() && request._actorSlots.front() != firstTarget &&
        request._actorSlots.front() >= 0) {
        UnitEventHandler& handler = Handler(request._actorSlots.front());
        handler.ShowResultNumber(request._actorValue, NumbersOf(request, request._actorSlots.front()));
        handler.MarkBusy();
    }
    for (std::size_t i = 0; i < request._targetSlots.size(); ++i) {
        if (GameState::SingleTargetShown && i != 0 && i != kSecondSideTarget) {
            continue;
        }
        DispatchTarget(request, i, firstTarget);
    }
    if (!request._actorSlots.empty() && request._actorSlots.front() == -1) {
        ReadyMembersForRound();
    }
}

void UnitEventGroup::DispatchTarget(const SceneRequest& request, std::size_t i, int firstTarget) {
    const int slot = request._targetSlots[i];
    if (slot == kNoTarget || slot == -1) {
        return;
    }
    const int script = request._scriptNumber;
    const int table = static_cast<int>(request._kind);
    UnitEventHandler& handler = Handler(slot);
    const bool evaded = ValueAt(request._targetMarkA, i);
    const int hpState = At(request._targetHpBands, i, 0);
    if ((script == kStruckScriptA && table == 1) || (script == kStruckScriptB && table == 0)) {
        if (!ValueAt(request._targetNoEffect, i) && !evaded && request._targetSubStateBits == 0) {
            handler.ShowHit();
        }
    }
    if (ValueAt(request._targetStatusA, i)) {
        handler.ShowHit();
    }
    if (ValueAt(request._targetHit, i) && !evaded) {
        handler.ShowResultNumber(At(request._targetValues, i, UnitEventHandler::kNoNumber), NumbersOf(request, slot));
    }
    if (At(request._targetReactions, i, ReactionCode::None) != ReactionCode::None) {
        if (script == kChallengerResultB && table == 0 && firstTarget >= SceneStage::kSideSlots) {
            handler.ShowReactionAlt();
        } else {
            handler.ShowReaction();
        }
    }
    if (hpState != hp_bands::kEmpty && std::ranges::count(request._flaggedTargetsD, slot) > 0) {
        handler.ShowGuard();
    }
    if (ValueAt(request._targetStatusB, i) && hpState != hp_bands::kEmpty) {
        handler.ShowStateMark();
    }
    if (!handler.ShowKind(StatusAt(request._targetStatusCodes, i), hpState)) {
        handler.ShowHpState(hpState);
    }
    handler.MarkBusy();
}

void UnitEventGroup::ReadyMembersForRound() {
    for (int member = 0; member < kMemberSlots; ++member) {
        const BattleUnit* unit = _stage.Unit(member);
        if (unit == nullptr || !unit->IsOnField()) {
            continue;
        }
        const auto slot = static_cast<std::size_t>(member);
        _stage._slotFlagsA[slot] = true;
        _stage._slotFlagsB[slot] = false;
        // A member held ready to answer stands braced, where the battle shows such stances.
        _stage._slotFlagsC[slot] = GameState::StanceFromUnits && (unit->_reactionTraitA || unit->_reactionTraitB);
        _stage._slotFlagsD[slot] = false;
        if (unit->GetStatusCode() == StatusCode::None && unit->GetConditionLevel() == ConditionLevel::None) {
            UnitEventHandler& handler = Handler(member);
            handler.ShowHpState(unit->GetHpState());
            handler.MarkBusy();
        }
    }
}

void UnitEventGroup::HoldSlot(int slot) {
    const auto index = static_cast<std::size_t>(slot);
    const engine::Vec2 point = _stage._slotPositions[index];
    Tween hold(point.x, point.y);
    TweenStep wait(point.x, point.y);
    wait.SetWait(UnitEventHandler::kDelays[1]);
    hold.AddStep(std::move(wait));
    _stage._slotTweens[index] = std::move(hold);
}

void UnitEventGroup::DispatchActors(const SceneRequest& request) {
    const int firstTarget = request._targetSlots.empty() ? -1 : request._targetSlots.front();
    if (request._actorValue != 0 && !request._actorSlots.empty() && request._actorSlots.front() == firstTarget &&
        firstTarget >= 0) {
        UnitEventHandler& handler = Handler(firstTarget);
        handler.ShowResultNumber(request._actorValue, NumbersOf(request, firstTarget));
        handler.MarkBusy();
    }
    for (std::size_t i = 0; i < request._actorSlots.size(); ++i) {
        const int slot = request._actorSlots[i];
        if (slot < 0 || slot >= kMemberSlots) {
            continue;
        }
        UnitEventHandler& handler = Handler(slot);
        if (request._kind == SceneKind::AllySkill && request._scriptNumber == kGuardScript) {
            handler.ShowGuard();
            handler.MarkBusy();
            if (firstTarget >= SceneStage::kSideSlots && At(request._targetHpBands, 0, 0) == hp_bands::kEmpty) {
                HoldSlot(slot);
            }
        }
        if (i >= request._actorHpBands.size() || i >= request._actorStatusCodes.size()) {
            continue;
        }
        if (!handler.ShowKind(StatusAt(request._actorStatusCodes, i), request._actorHpBands[i])) {
            handler.ShowHpState(request._actorHpBands[i]);
        }
        handler.MarkBusy();
    }
}

}  // namespace ember
