// The first target's reaction as a timeline of cues.

#include "script/scene/commands/reaction_cue_commands.h"

#include <algorithm>
#include <string>

#include "data/battle/scene_request.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

// Frame on which each side's timeline queues its last cue and finishes: 12 for a member, 7 for an
// enemy.
constexpr int kMemberLastFrame = 12;
constexpr int kEnemyLastFrame = 7;

}  // namespace

// The start command zeroes the frame and queues the polled step, which hands each frame to the
// member's or the enemy's timeline until that one returns true.
void ReactionCueCommands::Register(CommandTable& table) {
    table.AddOnce(ReactionCues, [this](const CommandArgs&) { StartReactionCues(); });
    table.AddPolled(ReactionCuesStep, [this](const CommandArgs&) { return StepReactionCues(); });
}

void ReactionCueCommands::StartReactionCues() {
    // Without a target no step is queued, and the step makes the same test because it reads the
    // list anew each frame.
    if (_player.Stage().Current()._targetSlots.empty()) {
        return;
    }
    _reactionCueFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(ReactionCuesStep)), {});
}

bool ReactionCueCommands::StepReactionCues() {
    const SceneRequest& scene = _player.Stage().Current();
    if (scene._targetSlots.empty()) {
        return true;
    }
    const int target = scene._targetSlots.front();
    // Counted up before use, so the first pass is frame 1, which has no cue on either side.
    const int frame = ++_reactionCueFrame;
    if (target < SceneStage::kSideSlots) {
        return StepMemberCues(frame, _player.ParticipantHasSecondTag(target));
    }
    return StepEnemyCues(frame);
}

// The shake comes on frame 2 and the poses on 6 and 12; the shield is asked for anew each frame,
// so the two poses can come from different sets.
bool ReactionCueCommands::StepMemberCues(int frame, bool shielded) {
    const auto pose = [] { return std::string(SceneCommandText(SetStandingTargetsPose)); };
    switch (frame) {
        case 2:
            _player.QueueCommand(std::string(SceneCommandText(HitShake)), kMemberShake);
            return false;
        case 6:
            _player.QueueCommand(pose(), shielded ? kShieldedFirstPose : kPlainFirstPose);
            return false;
        case kMemberLastFrame:
            _player.QueueCommand(pose(), shielded ? kShieldedLastPose : kPlainLastPose);
            return true;
        default:
            // False on the frames between cues; true past the last one, so a count that has run
            // beyond it still ends the step.
            return frame > kMemberLastFrame;
    }
}

// The shake alternates from frame 2 to 6, out on the even frames and back on the odd, and frame 7
// queues its last part. The display mode set on frame 2 holds until frame 7 sets the other.
bool ReactionCueCommands::StepEnemyCues(int frame) {
    const auto display = [] { return std::string(SceneCommandText(SetSlotDisplayMode)); };
    switch (frame) {
        case 2:
            _player.QueueCommand(kEnemyCue, kEnemyShakeOut);
            _player.QueueCommand(display(), kEnemyTurned);
            return false;
        case 3:
        case 5:
            _player.QueueCommand(kEnemyCue, kEnemyShakeBack);
            return false;
        case 4:
        case 6:
            _player.QueueCommand(kEnemyCue, kEnemyShakeOut);
            return false;
        case kEnemyLastFrame:
            _player.QueueCommand(kEnemyCue, kEnemyShakeLast);
            _player.QueueCommand(display(), kEnemyAsDrawn);
            return true;
        default:
            return frame > kEnemyLastFrame;
    }
}

}  // namespace ember
