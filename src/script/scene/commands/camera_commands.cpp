// The camera's pans and shakes.

#include "script/scene/commands/camera_commands.h"

#include <algorithm>

#include "data/battle/scene_request.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_object.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The screen shake's nudge: every target that was struck cleanly swings sideways from the amount; the rest swings
/// by nothing.
constexpr const char* kShakeCommand = "IfCleanHitUntagged_HitShakeAll";
constexpr const char* kShakePrefix = "";
constexpr const char* kShakeSuffix = "_0";
constexpr const char* kShakeRest = "0_0";
/// A sway names the x axis as the position syntax does.
bool IsSideways(const CommandArgs& args) {
    // Only the first character of the prefix is compared, so the second field must be that single
    // letter. A missing or different field leaves the shake vertical.
    return args.Has(1) && args.Field(1) == std::string_view(&scene_keywords::kAxisPrefixX, 1);
}

}  // namespace

// Handlers added with AddOnce save state and queue a step; those added with AddPolled return false
// until they are done. CameraPanBack has no start of its own: it goes on from the position and
// home that StartCameraPan and StepCameraPanUp left, so it must follow a pan up.
void CameraCommands::Register(CommandTable& table) {
    table.AddOnce(CameraPanUp, [this](const CommandArgs& args) { StartCameraPan(args); });
    table.AddPolled(CameraPanUpStep, [this](const CommandArgs&) { return StepCameraPanUp(); });
    table.AddPolled(CameraPanBack, [this](const CommandArgs&) { return StepCameraPanBack(); });
    table.AddOnce(CameraShake, [this](const CommandArgs& args) { StartCameraShake(args); });
    table.AddPolled(CameraShakeStep, [this](const CommandArgs& args) { return StepCameraShake(args); });
    table.AddOnce(ScreenShake, [this](const CommandArgs& args) { StartScreenShake(args); });
    table.AddPolled(ScreenShakeStep, [this](const CommandArgs&) { return PollScreenShake(); });
}

// Only targets at or above kSideSlots get the swings. With none there, which includes an empty
// target list, the count goes to the player's number command instead and no step is queued.
void CameraCommands::StartScreenShake(const CommandArgs& args) {
    const int count = args.Int(0);
    const float amplitude = args.Float(1);
    _shakeCount = count;
    _shakeAmplitude = amplitude;
    const std::vector<int>& targets = _player.Stage().Current()._targetSlots;
    if (std::ranges::all_of(targets, [](int slot) { return slot < SceneStage::kSideSlots; })) {
        _player.QueueNumberCommand(_shakeCount);
        return;
    }
    _shakeStep = 0;
    _player.QueueCommand(std::string(SceneCommandText(ScreenShakeStep)), "");
}

// A count of 3 with amplitude 5 queues nudges of -5, 5 and -5, then the rest on the fourth pass. A
// count of zero or less queues the rest at once.
bool CameraCommands::PollScreenShake() {
    const int step = _shakeStep++;
    if (step < _shakeCount) {
        const float nudge = step % 2 == 0 ? -_shakeAmplitude : _shakeAmplitude;
        _player.QueueCommand(kShakeCommand, kShakePrefix + CommandArgs::FormatFloat(nudge) + kShakeSuffix);
        return false;
    }
    _player.QueueCommand(kShakeCommand, kShakeRest);
    return true;
}

// Without a main camera this gives the origin, and WriteCamera then does nothing, so pans and
// shakes still count through to their end.
engine::Vec3 CameraCommands::ReadCamera() {
    const engine::CameraHandle camera = engine::Camera::Main();
    return camera ? camera->GetSceneObject()->GetPosition() : engine::Vec3{};
}

void CameraCommands::WriteCamera(engine::Vec3 position) {
    if (const engine::CameraHandle camera = engine::Camera::Main()) {
        camera->GetSceneObject()->SetPosition(position);
    }
}

void CameraCommands::StartCameraPan(const CommandArgs& args) {
    _cameraHome = ReadCamera();
    _cameraPosition = _cameraHome;
    _player.QueueCommand(std::string(SceneCommandText(CameraPanUpStep)), args.Text());
}

bool CameraCommands::StepCameraPanUp() {
    _cameraPosition.y += kPanStep;
    WriteCamera(_cameraPosition);
    // The test is strict. From a home of 0 the thirtieth pass stands at exactly 540 and goes on;
    // the next reaches 558, is set back to 540 and ends. The member is set back too, since the pan
    // back starts from it.
    if (_cameraPosition.y - _cameraHome.y > kPanHeight) {
        _cameraPosition.y = _cameraHome.y + kPanHeight;
        WriteCamera(_cameraPosition);
        return true;
    }
    return false;
}

bool CameraCommands::StepCameraPanBack() {
    _cameraPosition.y -= kPanStep;
    WriteCamera(_cameraPosition);
    if (_cameraHome.y > _cameraPosition.y) {
        WriteCamera(_cameraHome);
        return true;
    }
    return false;
}

void CameraCommands::StartCameraShake(const CommandArgs& args) {
    args.Int(0);
    _cameraHome = ReadCamera();
    _cameraPosition = _cameraHome;
    _cameraShakeFrame = 0;
    // The step is given the same text, from which it reads the frame count and axis again on each
    // pass.
    _player.QueueCommand(std::string(SceneCommandText(CameraShakeStep)), args.Text());
}

bool CameraCommands::StepCameraShake(const CommandArgs& args) {
    const int frames = args.Int(0);
    const int f = ++_cameraShakeFrame;
    int& shakeSign = _player.Motion()._cameraShakeSign;
    // The sign lives in the player's shared motion and is not reset here, so a shake starts in
    // whichever direction was left there. The copy keeps this frame's move on the old sign while
    // the shared one flips.
    const int sign = shakeSign;
    if (IsSideways(args)) {
        if (f % 2 == 0) {
            _cameraPosition.x += kShakeStep * static_cast<float>(sign);
        }
        // With a sign of 1, frames 2, 4, 6 and 8 move x by 12 in all, and frames 10 to 16 bring it
        // back.
        if (f % kSwayFrames == 0) {
            shakeSign = -sign;
        }
    } else if (f % 2 == 0) {
        _cameraPosition.y += kShakeStep * static_cast<float>(sign);
        shakeSign = -sign;
    }
    WriteCamera(_cameraPosition);
    // A shake of 10 frames ends on pass 11. The offset may not be zero then, so the saved home is
    // written over it.
    if (f > frames) {
        WriteCamera(_cameraHome);
        return true;
    }
    return false;
}

}  // namespace ember
