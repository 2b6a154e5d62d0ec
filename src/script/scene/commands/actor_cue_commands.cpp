// The cues that send a member home at the end of a sequence.

#include "script/scene/commands/actor_cue_commands.h"

#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

// Runs the closing frames of a member's sequence from one frame counter. A start command resets
// the counter and queues the step of the same type; the step queues poses and the run home on
// fixed frames and ends the script on the frame for its type. Starts, steps and end frames are
// matched by index, so a new type needs an entry in all three, in the same place.
constexpr std::array kStarts{ActorCue, ActorCue1, ActorCue2, ActorCue3, ActorCue4, ActorCue5};
constexpr std::array kSteps{ActorCueStep, ActorCueStep1, ActorCueStep2, ActorCueStep3, ActorCueStep4, ActorCueStep5};
/// The member turns on the first frame, runs home from the second, and stands ready on the ninth.
constexpr const char* kTurnPose = "15";
constexpr const char* kRunHome = "self_7_0_0_0";
constexpr const char* kReadyPose = "6";
constexpr int kRunFrame = 2;
constexpr int kReadyFrame = 9;

}  // namespace

void ActorCueCommands::Register(CommandTable& table) {
    for (int type = 0; type < static_cast<int>(kStarts.size()); ++type) {
        const auto index = static_cast<std::size_t>(type);
        // The type is captured by value, since the loop variable is gone when the handler runs.
        table.AddOnce(kStarts[index], [this, type](const CommandArgs&) { StartActorCue(type); });
        table.AddPolled(kSteps[index], [this, type](const CommandArgs&) { return StepActorCue(type); });
    }
}

void ActorCueCommands::StartActorCue(int type) {
    if (_player.Stage().ActorSlot() >= SceneStage::kSideSlots) {
        return;
    }
    _actorCueFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(kSteps[static_cast<std::size_t>(type)])), "");
}

bool ActorCueCommands::StepActorCue(int type) {
    // An enemy actor finishes the step without queueing the end of the script.
    if (_player.Stage().ActorSlot() >= SceneStage::kSideSlots) {
        return true;
    }
    const int n = ++_actorCueFrame;
    const bool skipping = SceneStage::IsSkipMode();
    const std::string pose(SceneCommandText(SetActorPose));
    if (n == 1 && !skipping) {
        _player.QueueCommand(pose, kTurnPose);
    } else if (n == kRunFrame && !skipping) {
        _player.QueueCommand(std::string(SceneCommandText(MoveActor)), kRunHome);
        _player.QueueCommand(pose, kTurnPose);
    } else if (n == kReadyFrame && !skipping) {
        _player.QueueCommand(pose, kReadyPose);
    }
    // Skip mode leaves out the poses and the run but still counts, so the script ends on the same
    // frame. Each end frame must lie after frame 9 for the ready pose to be queued earlier; type 0
    // ends on 10, one frame later.
    if (n == kEndFrames[static_cast<std::size_t>(type)]) {
        _actorCueFrame = 0;
        _player.QueueCommand(std::string(SceneCommandText(EndScript)), "");
        return true;
    }
    return false;
}

}  // namespace ember
