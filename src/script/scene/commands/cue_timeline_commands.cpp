// The flurry's timeline.

#include "script/scene/commands/cue_timeline_commands.h"

#include <string>

#include <fmt/format.h>

#include "data/battle/scene_request.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr const char* kDim = "64";
constexpr const char* kRaisedPose = "23";
constexpr const char* kStrikePose = "24";
constexpr const char* kReadyPose = "25";
constexpr const char* kCrescentHead = "0_10_";
constexpr const char* kUpper = "upper";
constexpr const char* kLower = "lower";
constexpr const char* kSwishSound = "11";
/// Later strikes flash, unless a target was singled out.
constexpr const char* kLateStrike = "IfUntagged_HitFlash";
constexpr const char* kEnemyReaction = "2_";
constexpr const char* kMemberReaction = "flinch_";
constexpr const char* kReel = "IfHit_HitShakeAll";
constexpr const char* kReelTail = "_0";
constexpr const char* kShake = "10_0";
constexpr int kGuardFrame = 16;
constexpr int kReactionFrame = 18;
constexpr int kShakeFrame = 19;
constexpr int kLoudFrom = 20;
constexpr int kClearAfter = 31;
constexpr int kEndAfter = 35;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

}  // namespace

void CueTimelineCommands::Register(CommandTable& table) {
    table.AddOnce(CueTimelineB, [this](const CommandArgs& args) { StartCueTimelineB(args); });
    table.AddPolled(CueTimelineBStep, [this](const CommandArgs& args) { return StepCueTimelineB(args); });
}

void CueTimelineCommands::StartCueTimelineB(const CommandArgs& args) {
    args.Int(0);
    _cueTimelineBFrame = 0;
    _player.QueueCommand(Text(CueTimelineBStep), args.Text());
}

bool CueTimelineCommands::StepCueTimelineB(const CommandArgs& args) {
    const SceneStage& stage = _player.Stage();
    const int c = args.Int(0);
    const int h = kStrikeEvery * c;
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    const bool member = actor < SceneStage::kSideSlots;
    const int n = ++_cueTimelineBFrame;
    if (n == 1) {
        _player.QueueCommand(Text(FadeIn), kDim);
    }
    if (n == kGuardFrame) {
        _player.QueueCommand(Text(GuardMarks), "");
    }
    if (member && n <= h - 1) {
        const int r = (n + 1) % kStrikeEvery;
        if (r == 0) {
            _player.QueueCommand(Text(SetActorPose), kRaisedPose);
        } else if (r == 5) {
            _player.QueueCommand(Text(SetActorPose), kStrikePose);
        } else if (r == 3) {
            _player.QueueCommand(Text(SetActorPose), kReadyPose);
        }
    }
    if (n >= 6 && (n - 6) % kStrikeEvery == 0 && (n - 6) / kStrikeEvery < c) {
        const int j = (n - 6) / kStrikeEvery;
        const bool nearTarget = target >= 0 && target < SceneStage::kSideSlots;
        const bool upper = (j % 2 != 0 && nearTarget) || (j % 2 == 0 && !nearTarget);
        _player.QueueCommand(Text(TwinArc), std::string(kCrescentHead) + (upper ? kUpper : kLower));
        if (n < kLoudFrom) {
            _player.QueueCommand(Text(PlayActionSe), kSwishSound);
        } else {
            _player.QueueCommand(kLateStrike, kSwishSound);
        }
    }
    if (n == kReactionFrame) {
        _player.QueueCommand(Text(SideReaction),
                             fmt::format("{}{}", member ? kEnemyReaction : kMemberReaction, h + 12));
        _player.QueueCommand(kReel, fmt::format("{}{}", c + 19, kReelTail));
    }
    if (n == kShakeFrame) {
        _player.QueueCommand(Text(stage.Current()._kind != SceneKind::AllySkill ? HitShake : HitShakeNear), kShake);
    }
    if (n == h + kClearAfter) {
        _player.QueueCommand(Text(FadeOut), kDim);
    }
    if (n == h + kEndAfter) {
        _cueTimelineBFrame = 0;
        _player.QueueCommand(Text(member ? ActorCue : EndScript), "");
        return true;
    }
    return false;
}

}  // namespace ember
