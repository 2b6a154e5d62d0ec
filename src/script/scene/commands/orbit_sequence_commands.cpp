// The dance about the first target.

#include "script/scene/commands/orbit_sequence_commands.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/battle/scene_request.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr const char* kSound = "13_self";
/// The actor's moves are one frame long, to a point beside the target; the step in takes 16.
constexpr const char* kMovePrefix = "target_";
constexpr const char* kPointPrefix = "target_1_";
constexpr const char* kClose = "_0";
constexpr int kStepInFrame = 4;
constexpr int kStepInFrames = 16;
// The step in begins on frame 4 and lasts 16 frames, so it is over on frame 20, where the approach
// takes up from its end point. These three numbers have to change together.
constexpr int kApproachFirst = 20;
constexpr int kOrderFrame = 22;
// The frame after the circling, reached by both paths. A marked target jumps here from frame 20,
// so the script takes 20 calls up to the jump and 24 more to frame 86, 44 in all.
constexpr int kSkipTo = 62;
constexpr int kCircleLast = 61;
constexpr int kEllipseLast = 57;
constexpr int kTargetHomeFrame = 58;
constexpr int kLastHitFrame = 71;
constexpr int kBounceFirst = 74;
constexpr int kBounceLast = 81;
constexpr int kRestoreFrame = 85;
/// While the blow lands cleanly the actor takes the wide ellipse instead, and turns about every four frames.
constexpr const char* kEllipseMove = "IfCleanHitUntagged_MoveActorQuickA";
constexpr const char* kTurn = "IfCleanHitUntagged_SetActorPose";
constexpr const char* kFirstTurn = "24";
constexpr const char* kFrontPose = "18";
constexpr const char* kBackPose = "40";
/// A blow every seven frames while circling, and a last one.
constexpr const char* kBlow = "IfHitUntagged_SePlayAtTarget";
constexpr const char* kBlowSound = "11";
constexpr const char* kLastBlowSound = "12";
constexpr const char* kTargetHome = "_0_0_20";
constexpr const char* kActorHome = "self_12_0_0_30";
constexpr const char* kBouncePrefix = "target_1_0_";
constexpr std::array kBlowFrames{24, 31, 38, 45, 52};

std::string Point(const char* prefix, float x, float y) {
    return fmt::format("{}{}_{}{}", prefix, CommandArgs::FormatFloat(x), CommandArgs::FormatFloat(y), kClose);
}

}  // namespace

void OrbitSequenceCommands::Register(CommandTable& table) {
    table.AddOnce(OrbitSequence, [this](const CommandArgs& args) { StartOrbitSequence(args); });
    table.AddPolled(OrbitSequenceStep, [this](const CommandArgs& args) { return StepOrbitSequence(args); });
}

void OrbitSequenceCommands::StartOrbitSequence(const CommandArgs& args) {
    // The count must be back at 0 before the first step runs, since each step raises it before
    // comparing frames. The argument text is handed on because the step reads the lowering from it
    // again on every call.
    _orbitFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(OrbitSequenceStep)), args.Text());
}

bool OrbitSequenceCommands::StepOrbitSequence(const CommandArgs& args) {
    const SceneRequest& scene = _player.Stage().Current();
    const std::string move(SceneCommandText(MoveActor));
    // Tested on every call, ahead of the count, because front() on an empty list is undefined.
    if (scene._targetSlots.empty()) {
        _player.QueueCommand(std::string(SceneCommandText(EndScript)), "");
        return true;
    }
    // A lowering that is no number lowers nothing.
    const int lower = args.IsInt(0) ? args.Int(0) : 0;
    const auto down = static_cast<float>(lower);
    const int first = scene._targetSlots.front();
    const bool marked = _player.ParticipantHasMarkA(first) || _player.ParticipantHasMarkB(first);
    const auto queue = [&](std::string name, std::string argument) {
        _player.QueueCommand(std::move(name), std::move(argument));
    };
    int n = ++_orbitFrame;
    if (n == 1) {
        queue(std::string(SceneCommandText(RaiseSprites)), "");
        queue(std::string(SceneCommandText(SePlayAtUnit)), kSound);
    }
    if (n == kStepInFrame) {
        queue(move, fmt::format("{}{}_10_{}{}", kMovePrefix, kStepInFrames, lower + 30, kClose));
    }
    if (n == kApproachFirst && marked) {
        // Both counts must change: the member so that the next call is frame 63, the local one so
        // that the move home of frame 62 is still queued in this call.
        _orbitFrame = kSkipTo;
        n = kSkipTo;
    } else {
        if (n == kOrderFrame) {
            queue(std::string(SceneCommandText(SetTargetOrder)), "");
            queue(std::string(SceneCommandText(GuardMarks)), "");
            queue(std::string(SceneCommandText(MissSound)), "");
            queue(kTurn, kFirstTurn);
        }
        if (n == kApproachFirst || n == kApproachFirst + 1) {
            // Two frames blend from the end of the step in to the first ring point, with weights
            // that add up to 1. With no lowering, frame 20 gives (10, 30) * 2/3 + (-15, 35) * 1/3,
            // about (1.7, 31.7), and frame 21 about (-6.7, 33.3). The wide path grows from the
            // target's own point instead, by 1/3 and then 2/3 of its first point.
            const float f = static_cast<float>(kOrderFrame - n) / 3;
            const float g = static_cast<float>(n - 19) / 3;
            const engine::Vec2 ring0 = kRing[0] + engine::Vec2(0, down);
            const engine::Vec2 actor = engine::Vec2(10, down + 30) * f + ring0 * g;
            const engine::Vec2 second = kEllipse[0] * g;
            queue(move, Point(kPointPrefix, actor.x, actor.y));
            queue(kEllipseMove, Point(kPointPrefix, second.x, second.y));
        }
        if (n == kRestoreFrame) {
            queue(std::string(SceneCommandText(ResetTargetOrder)), "");
            queue(std::string(SceneCommandText(ResetSprites)), "");
        }
        if (n == kLastFrame) {
            queue(std::string(SceneCommandText(EndScript)), "");
            return true;
        }
        if (std::ranges::find(kBlowFrames, n) != kBlowFrames.end()) {
            queue(kBlow, kBlowSound);
        }
        if (n >= kOrderFrame && n <= kCircleLast) {
            // Frames 22 to 61 are five rounds of eight points. The last one, k = 7 on frame 61, is
            // replaced by a point straight along y from the target. The lowering shifts the ring
            // but not the ellipse, which stops after frame 57, halfway through its fifth round.
            const int k = (n - kOrderFrame) % 8;
            const engine::Vec2 ring = n == kCircleLast ? engine::Vec2(0, down + 25)
                                                       : kRing[static_cast<std::size_t>(k)] + engine::Vec2(0, down);
            queue(move, Point(kPointPrefix, ring.x, ring.y));
            if (n <= kEllipseLast) {
                const engine::Vec2 wide = kEllipse[static_cast<std::size_t>(k)];
                queue(kEllipseMove, Point(kPointPrefix, wide.x, wide.y));
                if ((n - kOrderFrame) % 4 == 0) {
                    // Only k = 0 and k = 4 get here, so the two poses alternate every half round.
                    queue(kTurn, k == 0 ? kFrontPose : kBackPose);
                }
            }
        }
    }
    if (n == kTargetHomeFrame) {
        queue(std::string(SceneCommandText(MoveTarget)),
              fmt::format("{}{}{}", kMovePrefix, kStepInFrames, kTargetHome));
    }
    // The marks are looked up afresh on each call, so this depends on the target's state on frame
    // 71, not on the path chosen on frame 20.
    if (n == kLastHitFrame && !marked) {
        queue(kBlow, kLastBlowSound);
    }
    if (n >= kBounceFirst && n <= kBounceLast) {
        // Frame 77 takes entry 3, -44, and queues "target_1_0_-44_0".
        const int v = kBounce[static_cast<std::size_t>(std::clamp(n - kBounceFirst, 0, 7))];
        queue(kEllipseMove, fmt::format("{}{}{}", kBouncePrefix, v, kClose));
    }
    if (n == kSkipTo) {
        queue(move, kActorHome);
    }
    return false;
}

}  // namespace ember
