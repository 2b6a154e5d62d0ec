// The poses of the party's figures.

#include "script/scene/commands/pose_commands.h"

#include <algorithm>

#include "core/util/ranges.h"
#include "data/battle/scene_request.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using C = SceneCommand;

// The last pose is set on frame 6, so frames 7 to 17 only hold it, and the call that reads 18
// finishes the step.
constexpr int kLastSequenceFrame = 17;
// The step tests its frame plus one against this, so frames 0 to 28 can set a pose and the call
// that reads 29 finishes.
constexpr int kAlternateFrames = 30;
/// A value that marks a target as untouched.
constexpr int kUntouched = -10001;

}  // namespace

// The two timed sequences are pairs: a once-only command zeroes a counter in the shared motion and
// queues the polled step, which counts it up and returns true when done. The other commands write
// their pose at once.
void PoseCommands::Register(CommandTable& table) {
    table.AddOnce(C::PoseSequence, [this](const CommandArgs&) { StartPoseSequence(); });
    table.AddPolled(C::PoseSequenceStep, [this](const CommandArgs&) { return StepPoseSequence(); });
    table.AddOnce(C::SetActorPose, [this](const CommandArgs& args) { this->SetActorPose(args, false); });
    table.AddOnce(C::SetActorPoseBySide, [this](const CommandArgs& args) { this->SetActorPose(args, true); });
    table.AddOnce(C::SetNearTargetsPose, [this](const CommandArgs& args) { this->SetNearTargetsPose(args); });
    table.AddOnce(C::AlternatePose, [this](const CommandArgs&) { StartAlternatePose(); });
    table.AddPolled(C::AlternatePoseStep, [this](const CommandArgs&) { return StepAlternatePose(); });
    table.AddOnce(C::SetStandingTargetsPose, [this](const CommandArgs& args) { this->SetStandingTargetsPose(args); });
}

void PoseCommands::StartPoseSequence() {
    _player.Motion()._poseSequenceFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(C::PoseSequenceStep)), "");
}

// Reads the walking direction afresh on every pass, so a change of side in mid-sequence shows from
// the next pose on.
bool PoseCommands::StepPoseSequence() {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int frame = motion._poseSequenceFrame++;
    if (frame > kLastSequenceFrame) {
        return true;
    }
    const auto actor = static_cast<std::size_t>(stage.ActorSlot());
    const bool right = motion._actorWalkRight;
    // Poses run 9, 15, 47 when the actor walks right and 6, 12, 25 otherwise, on frames 0, 3 and
    // 6.
    if (frame == 0) {
        stage._unitStates[actor] = right ? 9 : 6;
    } else if (frame == 3) {
        stage._unitStates[actor] = right ? 15 : 12;
    } else if (frame == 6) {
        stage._unitStates[actor] = right ? 47 : 25;
    } else if (frame == 4) {
        // Only a target on the members' side is shaken; an enemy, or no target, leaves the
        // sequence running without the shake.
        const int target = stage.FirstTarget();
        if (target >= 0 && target < SceneStage::kSideSlots) {
            _player.QueueCommand(std::string(SceneCommandText(C::HitShake)), kHitShakeText);
        }
    }
    return false;
}

void PoseCommands::SetActorPose(const CommandArgs& args, bool bySide) {
    SceneStage& stage = _player.Stage();
    int pose = args.WholeInt();
    if (bySide) {
        const int target = stage.FirstTarget();
        if (target < 0) {
            throw ScriptError(args.Name() + " needs a target");
        }
        // Against an enemy the poses 45 to 47 become 23 to 25, so 46 gives 24. Other poses, and a
        // member as target, keep the number as written.
        if (target >= SceneStage::kSideSlots && pose >= 45 && pose <= 47) {
            pose -= 22;
        }
    }
    const int actor = stage.ActorSlot();
    // An actor in a slot above 4 keeps its pose, and the command passes without an error.
    if (actor > 4) {
        return;
    }
    stage._unitStates[static_cast<std::size_t>(actor)] = pose;
}

void PoseCommands::SetNearTargetsPose(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int pose = args.WholeInt();
    // Enemies in the list are passed over, so a mixed list poses just its members.
    for (const int target : stage.Current()._targetSlots) {
        if (target >= 0 && target < SceneStage::kSideSlots) {
            stage._unitStates[static_cast<std::size_t>(target)] = pose;
        }
    }
}

void PoseCommands::StartAlternatePose() {
    _player.Motion()._alternatePoseFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(C::AlternatePoseStep)), "");
}

bool PoseCommands::StepAlternatePose() {
    SceneStage& stage = _player.Stage();
    const int target = stage.FirstTarget();
    if (target < 0) {
        throw ScriptError("AlternatePoseStep needs a target");
    }
    const int frame = _player.Motion()._alternatePoseFrame++;
    if (frame + 1 >= kAlternateFrames) {
        return true;
    }
    int pose = 0;
    // Frames 0, 8, 16 and 24 give 54 and frames 4, 12, 20 and 28 give 55; between them the pose
    // stays as it is. A target on the members' side lowers both by 2, to 52 and 53.
    if (frame % 8 == 0) {
        pose = 54;
    } else if (frame % 8 == 4) {
        pose = 55;
    } else {
        return false;
    }
    stage._unitStates[static_cast<std::size_t>(stage.ActorSlot())] = target < SceneStage::kSideSlots ? pose - 2 : pose;
    return false;
}

void PoseCommands::SetStandingTargetsPose(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int pose = args.Int(0);
    for (std::size_t i = 0; i < scene._targetSlots.size(); ++i) {
        const int target = scene._targetSlots[i];
        // The value and reaction lists run parallel to the targets by place. A place beyond the
        // end of either list counts as touched and without a reaction, so a short list does not
        // keep a target from its pose.
        const bool untouched = i < scene._targetValues.size() && scene._targetValues[i] == kUntouched;
        const bool reacted = i < scene._targetReactions.size() && scene._targetReactions[i] != ReactionCode::None;
        // The miss mark is the one of the target's first place, as for every question about a target.
        if (target < 0 || target >= SceneStage::kSideSlots || untouched || reacted ||
            Contains(scene._flaggedTargetsE, target) || _player.ParticipantHasMarkA(target)) {
            continue;
        }
        stage._unitStates[static_cast<std::size_t>(target)] = pose;
    }
}

}  // namespace ember
