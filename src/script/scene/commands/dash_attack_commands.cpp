// The dash through the targets.

#include "script/scene/commands/dash_attack_commands.h"

#include "data/battle/scene_request.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr int kMiddleAnchor = 1;
constexpr int kHopEnd = 8;
constexpr int kDiveStart = 25;
constexpr int kDiveEnd = 30;
constexpr int kRunEnd = 47;
constexpr int kReturnStart = 50;
// The slide is measured from one frame before it is first drawn, so frame 50 already stands one
// step in from the far left point.
constexpr int kReturnFirst = 49;
constexpr int kReturnEnd = 66;
constexpr int kLowerFrame = 67;
constexpr const char* kTakeOffSound = "13_self";
constexpr const char* kDiveSound = "12_self";
/// The blow as the actor passes: the hit, unless a target was missed or shielded, and the members shaken.
constexpr const char* kHitCommand = "IfHitUntagged_EffectShow";
constexpr const char* kHit = "2_0_target";
constexpr const char* kShake = "12_0";

}  // namespace

void DashAttackCommands::Register(CommandTable& table) {
    table.AddOnce(DashAttack, [this](const CommandArgs& args) { StartDashAttack(args); });
    table.AddPolled(DashAttackStep, [this](const CommandArgs&) { return StepDashAttack(); });
}

// The counter is rewound only here, not when the step ends, so each dash has to start through this
// command.
void DashAttackCommands::StartDashAttack(const CommandArgs& args) {
    _dashFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(DashAttackStep)), args.Text());
}

bool DashAttackCommands::StepDashAttack() {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    // With no actor there is nothing to move. The step finishes before it counts a frame, and
    // queues no EndScript.
    if (scene._actorSlots.empty()) {
        return true;
    }
    const int actor = SceneStage::CheckedSlot(scene._actorSlots.front());
    const int target = SceneStage::CheckedSlot(stage.FirstTarget());
    const int n = ++_dashFrame;
    const auto at = static_cast<std::size_t>(actor);
    const engine::Vec2 actorOffset = stage.GetSlotAnchorOffset(actor, kMiddleAnchor, false, false);
    const engine::Vec2 targetOffset = stage.GetSlotAnchorOffset(target, kMiddleAnchor, false, false);
    // All points are those of the middle anchor, the one SetActorPosition is given below. The
    // anchor's y is subtracted because it runs opposite to the stage's y.
    const engine::Vec2 home(static_cast<float>(stage._slotBasePositions[at].x) + actorOffset.x,
                            static_cast<float>(stage._slotBasePositions[at].y) - actorOffset.y);
    const engine::Vec2 now(stage._slotPositions[at].x + actorOffset.x, stage._slotPositions[at].y - actorOffset.y);
    const auto targetHome = stage._slotBasePositions[static_cast<std::size_t>(target)];
    const engine::Vec2 goal(static_cast<float>(targetHome.x) + targetOffset.x,
                            static_cast<float>(targetHome.y) - targetOffset.y);
    if (n == 1) {
        _player.QueueCommand(std::string(SceneCommandText(SePlayAtUnit)), kTakeOffSound);
        _player.QueueCommand(std::string(SceneCommandText(RaiseActor)), "");
    }
    if (n == kDiveStart) {
        _player.QueueCommand(std::string(SceneCommandText(SePlayAtUnit)), kDiveSound);
    }
    // The frame on which the run passes the target's point, the division cut towards zero.
    const int hitFrame =
        (static_cast<int>(goal.x - kDashPoint.x) - static_cast<int>(kDiveLength)) / static_cast<int>(kRunSpeed) +
        kDiveEnd;
    // With the target's point at x = 700 the sum is (456 - 300) / 32 = 4, plus 30, so the blow
    // falls on frame 34. A point nearer than the dive's end gives a frame before 30, during the
    // dive. If all targets carry mark A, the hit, the shake and the guard marks are all left out.
    if (n == hitFrame && !_player.AllTargetsMarkedA()) {
        _player.QueueCommand(kHitCommand, kHit);
        _player.QueueCommand(std::string(SceneCommandText(HitShake)), kShake);
        _player.QueueCommand(std::string(SceneCommandText(GuardMarks)), "");
    }
    // The curves are indexed by frame without a bounds check: kHopCurve needs one entry for each
    // frame up to kHopEnd, and kDiveCurve one for each from kDiveStart to kDiveEnd. Between the
    // phases, on frames 9 to 24 and 48 to 49, the position is left alone.
    if (n >= 1 && n <= kHopEnd) {
        const engine::Vec2 point = SceneStage::LerpByFrame(1, kHopEnd, n, home, kDashPoint);
        stage.SetActorPosition(kMiddleAnchor, point.x, point.y + kHopCurve[static_cast<std::size_t>(n - 1)]);
    } else if (n >= kDiveStart && n <= kDiveEnd) {
        const engine::Vec2 point =
            SceneStage::LerpByFrame(kDiveStart, kDiveEnd, n, kDashPoint, {kDashPoint.x + kDiveLength, goal.y});
        stage.SetActorPosition(kMiddleAnchor, point.x, point.y + kDiveCurve[static_cast<std::size_t>(n - kDiveStart)]);
    } else if (n > kDiveEnd && n <= kRunEnd) {
        // Adds to the current position instead of interpolating, so the run goes on from where the
        // dive ended and keeps its height.
        stage.SetActorPosition(kMiddleAnchor, now.x + kRunSpeed, now.y);
    } else if (n >= kReturnStart && n <= kReturnEnd) {
        const engine::Vec2 point =
            SceneStage::LerpByFrame(kReturnFirst, kReturnEnd, n, {home.x - kReturnFrom, home.y}, home);
        stage.SetActorPosition(kMiddleAnchor, point.x, point.y);
    }
    // Undoes the RaiseActor of frame 1 once the slide home is over, one frame before the script
    // ends.
    if (n == kLowerFrame) {
        _player.QueueCommand(std::string(SceneCommandText(ResetActorOrder)), "");
    }
    if (n >= kLastFrame) {
        _player.QueueCommand(std::string(SceneCommandText(EndScript)), "");
        return true;
    }
    return false;
}

}  // namespace ember
