// The party's poses while the player gives its commands: the step forward of the member whose turn it is, the guard
// pose, and the pose that a member settles in once its command has been chosen.

#include <algorithm>
#include <array>

#include "battle/units/battle_unit.h"
#include "core/util/checked.h"
#include "data/battle/game_state.h"
#include "script/scene/participant_tests.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

/// The frames of the step forward: a crouch, a lean, a push and then the run towards the enemy. The step then holds
/// until its last count, on which it reports that it is done.
constexpr std::array<int, 4> kForwardPoses{2, 10, 5, stage_poses::kRunLeft};
constexpr int kForwardCounts = 10;
constexpr int kGuardCounts = 3;
/// The hit-point state that gives the weak pose.
constexpr int kWeakCondition = 1;

}  // namespace

bool SceneStage::StepForwardPoses(const std::vector<int>& slots) {
    if (slots.empty()) {
        return true;
    }
    const int count = _line + 1;
    if (count > kForwardCounts) {
        _line = 0;
        return true;
    }
    _line = count;
    if (count <= std::ssize(kForwardPoses)) {
        for (const int slot : slots) {
            _unitStates[static_cast<std::size_t>(CheckedSlot(slot))] = At(kForwardPoses, count - 1);
        }
    }
    return false;
}

bool SceneStage::StepForwardPose(int slot) {
    const auto index = static_cast<std::size_t>(CheckedSlot(slot));
    const int count = _line;
    if (count + 1 > kForwardCounts) {
        _line = 0;
        return true;
    }
    _line = count + 1;
    if (count < std::ssize(kForwardPoses)) {
        _unitStates[index] = At(kForwardPoses, count);
    }
    return false;
}

bool SceneStage::StepGuardPose(int slot) {
    const auto index = static_cast<std::size_t>(CheckedSlot(slot));
    const int count = _line + 1;
    if (count > kGuardCounts) {
        _line = 0;
        _unitStates[index] = _slotConditions[index] == kWeakCondition ? stage_poses::kWeak : stage_poses::kTired;
        return true;
    }
    _line = count;
    _unitStates[index] = stage_poses::kBraced;
    return false;
}

void SceneStage::SetSlotState(int slot, bool active, bool braced, bool defending) {
    const auto index = static_cast<std::size_t>(CheckedSlot(slot));
    _slotFlagsB[index] = braced;
    _slotFlagsD[index] = defending;
    int& pose = _unitStates[index];
    if (_slotConditions[index] == kWeakCondition) {
        pose = stage_poses::kWeak;
        return;
    }
    if (active) {
        pose = stage_poses::kReady;
    } else {
        pose = defending ? stage_poses::kDefending : stage_poses::kTired;
        // A member that waits in a counter stance stands braced, where the battle asks for it.
        const BattleUnit* unit = Unit(slot);
        if (GameState::StanceFromUnits && unit != nullptr && (unit->_reactionTraitB || unit->_reactionTraitA)) {
            pose = stage_poses::kBraced;
        }
    }
    if (braced) {
        pose = stage_poses::kBraced;
    }
}

void SceneStage::ReadyAllies() {
    for (std::size_t slot = 0; slot < kSideSlots; ++slot) {
        int& pose = _unitStates[slot];
        if (!_slotFlagsC[slot] && pose != stage_poses::kWeak && pose != stage_poses::kFallen) {
            pose = stage_poses::kReady;
        }
    }
}

bool SceneScriptPlayer::StepForwardPose(int slot) {
    return _stage.StepForwardPose(slot);
}

void SceneScriptPlayer::SetSlotState(int slot, bool active, bool braced, bool defending) {
    _stage.SetSlotState(slot, active, braced, defending);
}

void SceneScriptPlayer::ReadyAllies() {
    _stage.ReadyAllies();
}

void SceneScriptPlayer::SetOrderPose(int slot, int pose) {
    _stage._unitStates[static_cast<std::size_t>(SceneStage::CheckedSlot(slot))] = pose;
}

void SceneScriptPlayer::MarkOrderGuarding(int slot) {
    _stage._slotFlagsB[static_cast<std::size_t>(SceneStage::CheckedSlot(slot))] = true;
}

void SceneScriptPlayer::MarkOrderTechnique(int slot) {
    _stage._slotFlagsD[static_cast<std::size_t>(SceneStage::CheckedSlot(slot))] = true;
}

void SceneScriptPlayer::KeepOrderPoses() {
    for (std::size_t place = 0; place < 5; ++place) {
        _stage._unitStates[place + SceneStage::kSideSlots] = _stage._unitStates[place];
    }
}

void SceneScriptPlayer::MarkAbsentAllySlots(const std::vector<BattleUnit*>& units) {
    for (int slot = 0; slot < SceneStage::kSideSlots; ++slot) {
        const UnitIdMatch holder{slot};
        const bool held =
            std::ranges::any_of(units, [&holder](const BattleUnit* unit) { return holder.Matches(*unit); });
        _stage._absentAllySlots[static_cast<std::size_t>(slot)] = !held;
    }
}

}  // namespace ember
