// The timed reactions of the stage's slots to an action's results.

#include "script/scene/unit_event_group.h"

#include <cstdlib>

#include "data/battle/scene_request.h"
#include "effects/popups/number_popup.h"
#include "field/models/map_model.h"
#include "script/scene/command_args.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

/// A party member's number stands this far right of its place.
constexpr float kPartyNumberOffsetX = 15.0F;
/// A number stands over the figure, not at its feet.
constexpr float kNumberLift = 40.0F;
constexpr int kFallSoundA = 190;
constexpr int kFallSoundB = 194;
/// The motion of a model that fades away.
constexpr int kFadeAwayMotion = 8;

template <typename T>
T At(const std::vector<T>& list, std::size_t index, T fallback) {
    return index < list.size() ? list[index] : fallback;
}

bool FlagAt(const std::vector<bool>& list, std::size_t index) {
    return index < list.size() && list[index];
}

}  // namespace

UnitEventHandler::UnitEventHandler(SceneStage& stage, int slot)
    : _stage(stage), _partySide(slot < SceneStage::kSideSlots), _slot(slot) {}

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
}

void UnitEventHandler::ShowHit() {
    Queue(1, [this] { Advance(); });
    Queue(kDelays[1], [this] { Advance(); });
}

void UnitEventHandler::ShowNumber(int value) {
    if (value == kShownAsZero) {
        value = 0;
    }
    const engine::Vec2 point = _stage._slotPositions[static_cast<std::size_t>(_slot)];
    const float x = point.x + (_partySide ? kPartyNumberOffsetX : 0.0F);
    NumberPopup::Spawn(x, point.y - kNumberLift, std::abs(value), !_partySide,
                       value < 0 ? PopupColor::Green : PopupColor::White);
    Advance();
}

void UnitEventHandler::ShowResultNumber(int value) {
    if (value == kNoNumberC || value == kNoNumberB || value == kNoNumber) {
        return;
    }
    if (value == kSpecialResult) {
        Queue(kDelays[2] + 1, [this] { Advance(); });
        return;
    }
    Queue(1, [this, value] { ShowNumber(value); });
    Queue(kDelays[2], [this] { Advance(); });
}

void UnitEventHandler::SetPose(int pose, int hpState) {
    const auto slot = static_cast<std::size_t>(_slot);
    _stage._unitStates[slot] = pose;
    if (hpState == 2) {
        _stage._slotFlagsA[slot] = true;
        _stage._slotFlagsB[slot] = false;
        _stage._slotFlagsC[slot] = false;
        _stage._slotFlagsD[slot] = false;
    }
    Advance();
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
    if (hpState == 1) {
        pose = stage_poses::kWeak;
    } else if (hpState == 2) {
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
    Queue(1, [this, pose, hpState] { SetPose(pose, hpState); });
    Queue(kDelays[3], [this] { Advance(); });
}

void UnitEventHandler::Fall() {
    if (MapModel* model = _stage.Model(_slot)) {
        model->PlayMotion(kFadeAwayMotion);
    }
    const float x = _stage._slotPositions[static_cast<std::size_t>(_slot)].x;
    SceneStage::PlaySound(kFallSoundA, x);
    SceneStage::PlaySound(kFallSoundB, x);
    Advance();
}

void UnitEventHandler::ShowKnockOut(int hpState) {
    const auto slot = static_cast<std::size_t>(_slot);
    if (hpState != 2 || _stage._slotConditions[slot] == 2) {
        return;
    }
    _stage._slotConditions[slot] = 2;
    Queue(1, [this] { Fall(); });
    Queue(kDelays[4], [this] { Advance(); });
}

UnitEventGroup::UnitEventGroup(SceneStage& stage) {
    for (int slot = 0; slot < static_cast<int>(_handlers.size()); ++slot) {
        _handlers[static_cast<std::size_t>(slot)] = std::make_unique<UnitEventHandler>(stage, slot);
    }
}

UnitEventHandler& UnitEventGroup::Handler(int slot) {
    return *_handlers[static_cast<std::size_t>(SceneStage::CheckedSlot(slot))];
}

void UnitEventGroup::StepAll() {
    for (const auto& handler : _handlers) {
        handler->Step();
    }
}

bool UnitEventGroup::AllIdle() const {
    return std::ranges::all_of(_handlers, [](const auto& handler) { return handler->IsIdle(); });
}

void UnitEventGroup::ClearAll() {
    for (const auto& handler : _handlers) {
        handler->Drain();
    }
}

void UnitEventGroup::DispatchTargets(const SceneRequest& request) {
    const int firstTarget = request._targetSlots.empty() ? -1 : request._targetSlots.front();
    if (request._actorValue != 0 && !request._actorSlots.empty() && request._actorSlots.front() != firstTarget &&
        request._actorSlots.front() >= 0) {
        UnitEventHandler& handler = Handler(request._actorSlots.front());
        handler.ShowResultNumber(request._actorValue);
        handler.MarkBusy();
    }
    for (std::size_t i = 0; i < request._targetSlots.size(); ++i) {
        const int slot = request._targetSlots[i];
        constexpr int kNoTarget = -11000;
        if (slot == kNoTarget || slot == -1) {
            continue;
        }
        UnitEventHandler& handler = Handler(slot);
        const bool evaded = FlagAt(request._targetMarkA, i);
        if (FlagAt(request._targetHit, i) && !evaded) {
            handler.ShowResultNumber(At(request._targetValues, i, UnitEventHandler::kNoNumber));
        }
        handler.ShowHpState(At(request._targetHpBands, i, 0));
        handler.MarkBusy();
    }
}

void UnitEventGroup::DispatchActors(const SceneRequest& request) {
    for (std::size_t i = 0; i < request._actorSlots.size(); ++i) {
        const int slot = request._actorSlots[i];
        if (slot < 0 || slot > 4 || i >= request._actorHpBands.size()) {
            continue;
        }
        UnitEventHandler& handler = Handler(slot);
        handler.ShowHpState(request._actorHpBands[i]);
        handler.MarkBusy();
    }
}

}  // namespace ember
