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

// The plan's leap, by what each cue queues.
constexpr const char* kLeaderBraced = "12_0";
constexpr const char* kLeaderRaised = "23_0";
constexpr const char* kLeaderRests = "6_0";
constexpr const char* kLeapSound = "12_self";
constexpr const char* kSplashSound = "19_target";
constexpr const char* kStrikeSound = "11_target";
constexpr const char* kSwingSound = "11";
// In the texts for UnitScatterCStep the last field tells the pair apart: 0 in the leader's, 1 in
// the second's.
constexpr const char* kLeaderHopsIn = "target_18_-90_-10_30_0";
/// The second of the line rises on the arc's points, each reached in two frames from its home.
constexpr const char* kRiseHead = "self_2_";
constexpr const char* kRiseTail = "_0_1";
constexpr const char* kSecondDrops = "target_6_-30_-30_0_1";
constexpr const char* kSecondBounces = "target_8_-60_-20_30_1";
constexpr const char* kLeaderStrikes = "target_6_-50_10_10_0";
constexpr const char* kSecondLands = "target_4_-40_-10_0_1";
constexpr const char* kLeaderSteps = "target_10_-110_0_20_0";
/// Strikes that shake the targets hit, unless one was singled out.
constexpr const char* kGuardedShake = "IfHitUntagged_HitShakeAll";
constexpr const char* kFirstShake = "8_0";
constexpr const char* kSecondShake = "14_0";
/// The struck foes flinch until the leader steps home.
constexpr const char* kTargetsReel = "flinch_44";
constexpr const char* kLeaderHome = "self_14_0_0_30_0";
constexpr const char* kSecondHome = "self_16_0_0_40_1";
constexpr const char* kSplashFade = "19_400";
constexpr const char* kSecondSettles = "self_2_0_0_0_1";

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
/// What the side struck shows: foes play their flinch motion; members cycle colour table 2.
constexpr const char* kFoesReaction = "flinch_";
constexpr const char* kMembersReaction = "2_";
constexpr const char* kReel = "IfHit_HitShakeAll";
constexpr const char* kReelTail = "_0";
constexpr const char* kShake = "10_0";
// The guard, reaction, shake and loud frames are absolute, the same for every strike count.
// kClearAfter and kEndAfter are instead added to the length of the strikes.
constexpr int kGuardFrame = 16;
constexpr int kReactionFrame = 18;
constexpr int kShakeFrame = 19;
constexpr int kLoudFrom = 20;
constexpr int kClearAfter = 31;
constexpr int kEndAfter = 35;

// QueueCommand takes a command by its text, so enum values pass through here. Conditional cues
// such as kGuardedShake are text already and are queued directly.
std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

}  // namespace

// Each timeline is a pair: a command run once that rewinds the counter and queues the step, and a
// polled step that counts frames and queues the cues. Timeline A ignores its argument, while B
// carries its strike count in it.
void CueTimelineCommands::Register(CommandTable& table) {
    table.AddOnce(CueTimelineA, [this](const CommandArgs&) { StartCueTimelineA(); });
    table.AddPolled(CueTimelineAStep, [this](const CommandArgs&) { return StepCueTimelineA(); });
    table.AddOnce(CueTimelineB, [this](const CommandArgs& args) { StartCueTimelineB(args); });
    table.AddPolled(CueTimelineBStep, [this](const CommandArgs& args) { return StepCueTimelineB(args); });
}

// The counter is zeroed before the step is queued. The step increments before it looks, so the
// first frame it sees is 1.
void CueTimelineCommands::StartCueTimelineA() {
    _cueTimelineAFrame = 0;
    _player.QueueCommand(Text(CueTimelineAStep), "");
}

bool CueTimelineCommands::StepCueTimelineA() {
    const int n = ++_cueTimelineAFrame;
    auto queue = [this](SceneCommand command, const char* argument) { _player.QueueCommand(Text(command), argument); };
    constexpr int kRiseFirst = 24;
    constexpr int kRiseLast = 31;
    // The rise returns before the switch, so a case added there for frames 24 to 31 would not be
    // reached.
    if (n >= kRiseFirst && n <= kRiseLast) {
        // A parabola through the arc's points; only the part above the home is halved.
        constexpr float kStride = 5;
        const float x = kStride * static_cast<float>(n - kRiseFirst + 1);
        // On frame 25 x is 10 and y is 40 - 20 = 20, halved to 10. On frame 27 x is 20 and y is 0.
        // After that y is negative and kept whole, down to -160 on frame 31, where x is 40.
        float y = 4 * x - 0.2F * x * x;
        if (y > 0) {
            y /= 2;
        }
        _player.QueueCommand(Text(UnitScatterCStep), std::string(kRiseHead) + CommandArgs::FormatFloat(x) + "_" +
                                                         CommandArgs::FormatFloat(y) + kRiseTail);
        return false;
    }
    switch (n) {
        case 1:
            queue(UnitScatterF, kLeaderBraced);
            queue(SePlayAtUnit, kLeapSound);
            break;
        case 3:
            queue(UnitScatterF, kLeaderRaised);
            queue(UnitScatterCStep, kLeaderHopsIn);
            break;
        case 22:
            queue(SePlayAtUnit, kLeapSound);
            break;
        case 38:
            queue(PlayActionSe, kSwingSound);
            break;
        case 40:
            queue(UnitScatterCStep, kSecondDrops);
            break;
        case 45:
            queue(SePlayAtUnit, kStrikeSound);
            break;
        case 46:
            queue(UnitScatterCStep, kSecondBounces);
            break;
        // Both units get a move on this frame, one cue each.
        case 47:
            queue(UnitScatterCStep, kLeaderStrikes);
            queue(UnitScatterCStep, kSecondLands);
            break;
        case 58:
            queue(UnitScatterF, kLeaderBraced);
            queue(UnitScatterCStep, kLeaderSteps);
            break;
        case 61:
            _player.QueueCommand(kGuardedShake, kFirstShake);
            break;
        case 64:
            queue(SlotAnimF, "");
            break;
        case 73:
            _player.QueueCommand(kGuardedShake, kSecondShake);
            break;
        case 76:
            queue(TargetMotions, kTargetsReel);
            break;
        // Ends the motions begun on frame 76, before the leader sets off for home on frame 126.
        case 122:
            queue(TargetMotionsStop, "");
            break;
        case 126:
            queue(UnitScatterCStep, kLeaderHome);
            break;
        case 127:
            queue(UnitScatterF, kLeaderRaised);
            queue(UnitScatterCStep, kSecondHome);
            break;
        case 129:
            queue(SeFadeStop, kSplashFade);
            queue(UnitScatterCStep, kSecondSettles);
            break;
        case 143:
            queue(UnitScatterF, kLeaderBraced);
            break;
        case 145:
            queue(UnitScatterF, kLeaderRests);
            break;
        // The only frame that returns true. The script's end is queued here, so a cue placed on a
        // later frame would never be queued.
        case kTimelineAFrames:
            _cueTimelineAFrame = 0;
            queue(EndScript, "");
            return true;
        default:
            break;
    }
    return false;
}

// Passes the whole argument on, because the step reads the strike count from it again on each
// frame.
void CueTimelineCommands::StartCueTimelineB(const CommandArgs& args) {
    args.Int(0);
    _cueTimelineBFrame = 0;
    _player.QueueCommand(Text(CueTimelineBStep), args.Text());
}

bool CueTimelineCommands::StepCueTimelineB(const CommandArgs& args) {
    const SceneStage& stage = _player.Stage();
    const int c = args.Int(0);
    // The frames that the strikes take up. With a count of 3 this is 21: crescents fly on frames
    // 6, 13 and 20, the screen clears on 52 and the step ends on 56. With a count of 0 no crescent
    // flies, but the cues on fixed frames still come and the step ends on frame 35.
    const int h = kStrikeEvery * c;
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    // Slots below kSideSlots are the members; the choice of poses, reaction and ending below hangs
    // on this.
    const bool member = actor < SceneStage::kSideSlots;
    const int n = ++_cueTimelineBFrame;
    if (n == 1) {
        _player.QueueCommand(Text(FadeIn), kDim);
    }
    if (n == kGuardFrame) {
        _player.QueueCommand(Text(GuardMarks), "");
    }
    // Only a member changes pose. In each round of seven the ready pose comes on the second frame,
    // the strike pose on the fourth and the raised pose on the sixth, together with the crescent.
    // The limit h - 1 is the frame of the last crescent, so no pose is begun after it.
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
    // The quotient is the strike's index from 0. Comparing it with the count stops the crescents
    // after the last one, while the frames run on to the end.
    if (n >= 6 && (n - 6) % kStrikeEvery == 0 && (n - 6) / kStrikeEvery < c) {
        const int j = (n - 6) / kStrikeEvery;
        const bool nearTarget = target >= 0 && target < SceneStage::kSideSlots;
        // The arcs alternate, and the target's side picks the first: lower for a member, upper for
        // a foe. A negative target counts as not being a member.
        const bool upper = (j % 2 != 0 && nearTarget) || (j % 2 == 0 && !nearTarget);
        _player.QueueCommand(Text(TwinArc), std::string(kCrescentHead) + (upper ? kUpper : kLower));
        // The strikes on frames 6 and 13 play their sound outright. From the third, on frame 20,
        // the conditional cue is queued with the same argument.
        if (n < kLoudFrom) {
            _player.QueueCommand(Text(PlayActionSe), kSwishSound);
        } else {
            _player.QueueCommand(kLateStrike, kSwishSound);
        }
    }
    // Comes once, whatever the count, but its arguments grow with it. For 3 strikes by a member
    // the texts are flinch_33 and 22_0; for a foe the first is 2_33.
    if (n == kReactionFrame) {
        _player.QueueCommand(Text(SideReaction),
                             fmt::format("{}{}", member ? kFoesReaction : kMembersReaction, h + 12));
        _player.QueueCommand(kReel, fmt::format("{}{}", c + 19, kReelTail));
    }
    // An ally's skill uses the near variant of the shake; every other kind of scene uses the plain
    // one.
    if (n == kShakeFrame) {
        _player.QueueCommand(Text(stage.Current()._kind != SceneKind::AllySkill ? HitShake : HitShakeNear), kShake);
    }
    if (n == h + kClearAfter) {
        _player.QueueCommand(Text(FadeOut), kDim);
    }
    // A member's run ends with ActorCue, and this step does not queue EndScript for it. A foe has
    // no such cue here, so its script is ended directly.
    if (n == h + kEndAfter) {
        _cueTimelineBFrame = 0;
        _player.QueueCommand(Text(member ? ActorCue : EndScript), "");
        return true;
    }
    return false;
}

}  // namespace ember
