// The party's poses while the player gives its commands.

#include <array>

#include "core/util/checked.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

/// The frames of the step forward: a crouch, a lean, a push and then the run towards the enemy.
constexpr std::array<int, 4> kReadyPoses{2, 10, 5, stage_poses::kRunLeft};
constexpr int kReadyStepCount = 11;
/// Pixels a step towards the enemy, while the member runs.
constexpr float kStepPixels = 3;

}  // namespace

bool SceneStage::StepReadyPose(int slot) {
    const int checked = CheckedSlot(slot);
    if (checked >= kSideSlots || !_characterSprites[static_cast<std::size_t>(checked)]) {
        return true;
    }
    int& step = _readySteps[static_cast<std::size_t>(checked)];
    if (step >= kReadyStepCount) {
        return true;
    }
    if (step < std::ssize(kReadyPoses)) {
        _unitStates[static_cast<std::size_t>(checked)] = At(kReadyPoses, step);
    } else {
        _slotPositions[static_cast<std::size_t>(checked)].x -= kStepPixels;
    }
    ++step;
    if (step == kReadyStepCount) {
        _unitStates[static_cast<std::size_t>(checked)] = stage_poses::kReady;
        return true;
    }
    return false;
}

void SceneStage::StepBack(int slot, bool braced) {
    const int checked = CheckedSlot(slot);
    if (checked >= kSideSlots) {
        return;
    }
    const auto index = static_cast<std::size_t>(checked);
    _readySteps[index] = 0;
    _slotPositions[index] = engine::Vec2(_slotBasePositions[index]);
    if (_characterSprites[index] && _unitStates[index] != stage_poses::kFallen) {
        _unitStates[index] = braced ? stage_poses::kBraced : stage_poses::kReady;
    }
}

bool SceneScriptPlayer::StepReadyPose(int slot) {
    return _stage.StepReadyPose(slot);
}

void SceneScriptPlayer::SetSlotState(int slot, bool specialCommand, bool gearAction) {
    _stage.StepBack(slot, specialCommand || gearAction);
}

}  // namespace ember
