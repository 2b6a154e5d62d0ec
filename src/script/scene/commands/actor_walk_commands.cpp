// The actor's walks.

#include "script/scene/commands/actor_walk_commands.h"

#include "data/battle/scene_request.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;
using Mode = ActorWalkCommands::Mode;

constexpr engine::Vec2 kFieldCentre{530, 320};
/// The anchor of the target's model that a walk aims at unless the argument names one.
constexpr int kPlaceAnchor = 2;
// Handed to GetSlotDimension as the measure wanted; the result is what a walk to a member stops
// short by.
constexpr int kHalfWidth = 2;

}  // namespace

// Three commands share one start, which differs only by mode and queues ActorWalkStep itself. The
// step is then polled until it returns true.
void ActorWalkCommands::Register(CommandTable& table) {
    table.AddOnce(ActorWalk, [this](const CommandArgs& args) { StartActorWalk(args, Mode::Keyword); });
    table.AddOnce(ActorWalkToTarget, [this](const CommandArgs& args) { StartActorWalk(args, Mode::ToTarget); });
    table.AddOnce(ActorWalkToCentre, [this](const CommandArgs& args) { StartActorWalk(args, Mode::ToCentre); });
    table.AddPolled(ActorWalkStep, [this](const CommandArgs&) { return StepActorWalk(); });
}

// Field 0 names the place, 1 the frames, 2 an offset and 3 an anchor on the target. The start only
// stores the route; the figure first moves in StepActorWalk. The place and the offset count in
// Keyword mode alone, because the other modes overwrite the end point.
void ActorWalkCommands::StartActorWalk(const CommandArgs& args, Mode mode) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int actor = SceneStage::CheckedSlot(stage.ActorSlot());
    const int target = stage.FirstTarget();
    const int frames = args.Int(1);
    SceneValue request;
    request.slot = target;
    request.kind = args.Has(3) ? SceneStage::ParseSideKeyword(args.Field(3)) : kPlaceAnchor;
    request.useBase = true;
    const engine::Vec2 targetHome = stage.GetPosition(request, false, false);
    engine::Vec2 offset{0, 0};
    if (args.Has(2) && args.Field(2) != scene_keywords::kNoOffset) {
        offset = stage.ParseSlotOffset(target, args.Field(2));
    }
    const auto at = static_cast<std::size_t>(actor);
    const engine::Vec2 home(stage._slotBasePositions[at]);
    // A word other than the target keyword means the actor's own base position, so a walk home
    // needs no keyword of its own.
    engine::Vec2 to = (args.Field(0) == scene_keywords::kTarget ? targetHome : home) + offset;
    if (mode == Mode::ToCentre) {
        to = kFieldCentre;
    } else if (mode == Mode::ToTarget) {
        // The anchor is asked for again without the base flag, since the first lookup was made
        // with it set.
        request.useBase = false;
        to = stage.GetPosition(request, false, false);
        // For a member the end moves left by the actor's own measure, so that the walker halts
        // beside it.
        if (target < SceneStage::kSideSlots) {
            to.x -= static_cast<float>(stage.GetSlotDimension(actor, kHalfWidth, false));
        }
    }
    _actorWalkFrames = frames;
    // The walk leaves from where the actor stands now, which need not be its base position.
    motion._actorMoveFrom = stage._slotPositions[at];
    motion._actorMoveTo = to;
    motion._actorWalkRight = motion._actorMoveFrom.x < to.x;
    _actorWalkFrame = 0;
    // The step gets no arguments, so all it needs must be in the frame fields and the shared
    // motion by now.
    _player.QueueCommand(std::string(SceneCommandText(ActorWalkStep)), "");
}

// Frames 1 to n move the actor and poll n + 1 sets the exact end and finishes. From x 100 to 500
// in 4 frames it stands at 200, 300, 400 and 500, and the fifth poll ends it. With n at 0 the
// first poll ends the walk before the division is reached.
bool ActorWalkCommands::StepActorWalk() {
    SceneStage& stage = _player.Stage();
    const SharedMotion& motion = _player.Motion();
    const auto at = static_cast<std::size_t>(SceneStage::CheckedSlot(stage.ActorSlot()));
    const int f = ++_actorWalkFrame;
    const int n = _actorWalkFrames;
    if (f > n) {
        stage._slotPositions[at] = motion._actorMoveTo;
        return true;
    }
    stage._slotPositions[at] = motion._actorMoveFrom + (motion._actorMoveTo - motion._actorMoveFrom) /
                                                           static_cast<float>(n) * static_cast<float>(f);
    if (f <= kPoseFrames) {
        int pose = kStridePose;
        // Frames 1, 2, 3, 4 give poses 17, 15, 16, 15 to the right and 14, 12, 13, 12 to the left,
        // and then repeat.
        if (f % 2 != 0) {
            pose = f % 4 == 1 ? kLeadPose : kTrailPose;
        }
        stage._unitStates[at] = motion._actorWalkRight ? pose : pose - kLeftShift;
    }
    return false;
}

}  // namespace ember
