// An object thrown from the actor to the first target.

#include "script/scene/commands/throw_shot_commands.h"
#include "script/scene/commands/slot_requests.h"

#include <algorithm>
#include <memory>
#include <string>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/action_type_helper.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr float kThrowScale = 2.25F;
constexpr glm::ivec2 kMemberPoint{0, 22};
constexpr glm::ivec2 kEnemyPoint{5, 50};
/// The high throw leaves the actor's hand (anchor 4) and lands on the target's top (anchor 2), beside a member.
constexpr int kHandAnchor = 4;
constexpr int kMiddleAnchor = 1;
constexpr int kTopAnchor = 2;
constexpr glm::ivec2 kHighTarget{20, 4};
constexpr engine::Vec2 kHighMemberLanding{-27, 7};
// The object stays at its start for four frames and flies on the next ones. A hit flies on frames
// 5 to 8, a miss on frames 5 to 16.
constexpr int kWindUpFrames = 4;
constexpr int kFlightEnd = 8;
constexpr int kMissedFlightEnd = 16;
constexpr float kStep = 0.25F;

}  // namespace

// Both throws share one step function, since the start has already put all that differs between
// them into the overlay and the shared motion.
void ThrowShotCommands::Register(CommandTable& table) {
    table.AddOnce(ThrowShot, [this](const CommandArgs&) { StartThrowShot(); });
    table.AddPolled(ThrowShotStep, [this](const CommandArgs&) { return StepThrowShot(); });
    table.AddOnce(ThrowShotLow, [this](const CommandArgs&) { StartThrowShotLow(); });
    table.AddPolled(ThrowShotLowStep, [this](const CommandArgs&) { return StepThrowShot(); });
}

// Prepares either throw: works out both end points, replaces the first overlay with the thrown
// object and queues the matching step. The end points and the frame count live in the shared
// motion, so a second throw started during the flight would take over the first one's path.
void ThrowShotCommands::StartThrow(bool low) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    if (target < 0) {
        throw ScriptError("a throw needs a target");
    }
    // Called for its check alone; the value it returns is not needed.
    SceneStage::CheckedSlot(target);
    const bool near = IsMember(actor);
    // A member normally gets the unmirrored object and an enemy the mirrored one; a scene that
    // matches the rule swaps the two.
    const bool facing = near != ActionTypeHelper::MatchesRule(scene);
    const glm::ivec2 actorOffset = near ? kMemberPoint : kEnemyPoint;
    motion._moveFrom =
        stage.GetPosition(AnchorRequest(actor, low ? kMiddleAnchor : kHandAnchor, actorOffset), near, false);
    // The low throw aims at the target's middle with the offset of the actor's side, not of the
    // target's.
    const SceneValue aim =
        low ? AnchorRequest(target, kMiddleAnchor, actorOffset) : AnchorRequest(target, kTopAnchor, kHighTarget);
    if (IsMember(target)) {
        motion._moveTo = stage.GetPosition(aim, true, false) + (low ? engine::Vec2{} : kHighMemberLanding);
    } else {
        motion._moveTo = stage.GetPosition(aim, false, false) + SceneScriptPlayer::kAimOffset;
    }
    // Overlay 0 also serves other commands, such as the flare over the first target, so whatever
    // it still holds is released before it is replaced.
    auto& slot = stage._overlays[0];
    if (slot) {
        slot->Release();
    }
    slot = std::make_unique<DisplayObject>();
    // Without a model the step is still queued, and its first call clears the overlay and ends.
    if (slot->CreateModel(SceneModelPath(kThrowModel))) {
        slot->SetRenderQueue(low ? kLowThrowQueue : kThrowQueue);
        slot->SetScale(facing ? kThrowScale : -kThrowScale, kThrowScale);
        slot->SetPosition(motion._moveFrom.x, motion._moveFrom.y);
        slot->SetVisible(true);
        const bool missed = std::ranges::any_of(scene._targetMarkA, [](bool mark) { return mark; });
        slot->PlayAnimation(missed ? 0 : 1);
    }
    motion._moveFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(low ? ThrowShotLowStep : ThrowShotStep)), {});
}

// Counts the frames itself and returns true only when the object is gone. A hit stops at the
// target; a miss flies twice as fast and on past it.
bool ThrowShotCommands::StepThrowShot() {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    auto& slot = stage._overlays[0];
    if (!slot || !slot->HasModel()) {
        slot.reset();
        return true;
    }
    const std::vector<bool>& marks = stage.Current()._targetMarkA;
    const bool missed = std::ranges::any_of(marks, [](bool mark) { return mark; });
    const int frame = ++motion._moveFrame;
    if (frame <= kWindUpFrames) {
        return false;
    }
    if (frame > (missed ? kMissedFlightEnd : kFlightEnd)) {
        if (!missed) {
            // Pins the hit to the exact end point while its animation plays out. A miss stays
            // where its last flight frame put it.
            slot->SetPosition(motion._moveTo.x, motion._moveTo.y);
        }
        // Called again on each further frame until it reports that the animation has been played.
        return ReleaseWhenPlayed(slot);
    }
    // For a hit the share is 0.25, 0.5, 0.75 and 1 on frames 5 to 8. For a miss it is 0.5 on frame
    // 5, reaches the target with 1 on frame 6 and ends at 6 on frame 16, six times the distance
    // from the start.
    const float share = kStep * static_cast<float>(frame - kWindUpFrames) * (missed ? 2.0F : 1.0F);
    const engine::Vec2 point = motion._moveFrom + (motion._moveTo - motion._moveFrom) * share;
    slot->SetPosition(point.x, point.y);
    return false;
}

}  // namespace ember
