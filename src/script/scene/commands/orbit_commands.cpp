// The actor's orbits, swings and circles about a centre.

#include "script/scene/commands/orbit_commands.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "script/scene/command_table.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/unit_sizes.h"

namespace ember {
namespace {

using enum SceneCommand;
using Motion = OrbitCommands::Motion;

// Slot dimensions are divided by these two to give distances on the path: a width of 270 becomes
// 120.
constexpr float kScaleX = 2.25F;
constexpr float kScaleY = 1.95F;
/// The anchor of the home point that a centre keyword takes.
constexpr int kCentreAnchor = 2;
/// The orbit about an enemy without radii of its own reaches at least this far, and flattens its height so much.
constexpr float kLeastOrbitWidth = 120;
// Divides the height radius only, so a dimension of 195 gives 195 / 1.95 / 1.375, about 73.
constexpr float kOrbitFlattening = 1.375F;
/// The queues of the circling actor: in front of the target, and behind it.
constexpr int kFrontQueue = 2660;
constexpr int kBehindQueue = 2651;
/// The circle stands a little to the left of the target, and more before a large foe.
constexpr float kCircleShift = 15;
// Comes on top of the ordinary shift, so before a large foe the circle stands 25 to the left.
constexpr float kLargeFoeShift = 10;
// Width and height must both be exceeded; a foe exactly 135 wide is not large.
constexpr float kLargeFoeWidth = 135;
constexpr float kLargeFoeHeight = 167;

// Indexed by the value of Motion, as are the two arrays below; all three must keep the order of
// that enum.
constexpr std::array kStarts{OrbitActor, SwingActor, CircleTarget};
constexpr std::array kSteps{OrbitActorStep, SwingActorStep, CircleTargetStep};
/// Where each motion's step counter starts.
constexpr std::array kFirstSteps{-3, 0, 3};

// For the motions that cannot do without a target: a negative first target means there is none,
// and throws before it can be used as an index.
int Target(const SceneStage& stage) {
    const int target = stage.FirstTarget();
    if (target < 0) {
        throw ScriptError("a motion about a centre needs a target");
    }
    return SceneStage::CheckedSlot(target);
}

}  // namespace

void OrbitCommands::Register(CommandTable& table) {
    for (const Motion motion : {Motion::Orbit, Motion::Swing, Motion::Circle}) {
        const auto index = static_cast<std::size_t>(motion);
        // `motion` is captured by value, because the loop variable is gone by the time the handler
        // runs.
        table.AddOnce(kStarts[index], [this, motion](const CommandArgs& args) { StartCircleMotion(args, motion); });
        table.AddPolled(kSteps[index],
                        [this, motion](const CommandArgs& args) { return StepCircleMotion(args, motion); });
    }
}

void OrbitCommands::StartCircleMotion(const CommandArgs& args, Motion motion) {
    SceneStage& stage = _player.Stage();
    SharedMotion& shared = _player.Motion();
    const int actor = stage.ActorSlot();
    const int target = Target(stage);
    const int frames = args.Int(1);
    // The steps divide by the frame count, so zero or less is refused before any shared state is
    // changed.
    if (frames <= 0) {
        throw ScriptError(fmt::format("a motion about a centre of {} frames", frames));
    }
    const std::string& keyword = args.Field(0);
    // Without a keyword the centre is where the actor stands now. The two keywords replace it with
    // a home point, the actor's own or the target's.
    engine::Vec2 centre = stage._slotPositions[static_cast<std::size_t>(actor)];
    if (keyword == scene_keywords::kSelf || keyword == scene_keywords::kTarget) {
        SceneValue place;
        place.slot = keyword == scene_keywords::kSelf ? actor : target;
        // The anchor is the seventh argument and may be left out.
        place.kind = args.Count() >= 7 ? SceneStage::ParseSideKeyword(args.Field(6)) : kCentreAnchor;
        place.useBase = true;
        centre = stage.GetPosition(place, false, false);
    }
    // The centre is fixed here for the whole motion; the steps read it back from the shared motion
    // and do not follow a target that moves.
    shared._actorMoveFrom = centre;
    if (motion == Motion::Circle) {
        _player.Queue().RequestRestart();
    } else if (motion == Motion::Swing) {
        // The distance serves as the swing's radius: with the actor at x 300 and the target at 180
        // it is 120, and the path runs from 120 left of the centre to 120 right of it.
        _swingWidth = std::abs(stage._slotPositions[static_cast<std::size_t>(target)].x -
                               stage._slotPositions[static_cast<std::size_t>(actor)].x);
    }
    // The step adds one before it uses the counter, so the first values seen are -2 for an orbit,
    // 1 for a swing and 4 for a circle.
    shared._actorMoveFrame = kFirstSteps[static_cast<std::size_t>(motion)];
    _player.QueueCommand(std::string(SceneCommandText(kSteps[static_cast<std::size_t>(motion)])), args.Text());
}

bool OrbitCommands::StepCircleMotion(const CommandArgs& args, Motion motion) {
    const int frames = args.Int(1);
    // The count is read from the queued arguments on each pass, so it is checked again before the
    // divisions.
    if (frames <= 0) {
        throw ScriptError(fmt::format("a motion about a centre of {} frames", frames));
    }
    // Counted up before the motion is chosen; the step functions get the new value and do not
    // touch the counter themselves.
    const int k = ++_player.Motion()._actorMoveFrame;
    switch (motion) {
        case Motion::Orbit:
            return StepOrbit(args, k, frames);
        case Motion::Swing:
            return StepSwing(k, frames);
        case Motion::Circle:
            return StepCircle(k, frames);
    }
    return true;
}

bool OrbitCommands::StepOrbit(const CommandArgs& args, int k, int frames) {
    SceneStage& stage = _player.Stage();
    const float dx = args.Float(2);
    const float dy = args.Float(3);
    float a = args.Float(4);
    float b = args.Float(5);
    // Taken without the check in Target, since an orbit may run without a target; the comparison
    // below keeps a negative slot out of the size queries.
    const int target = stage.FirstTarget();
    // Radii given in the arguments win. The enemy's size is used only when both are 0; for a
    // member, or with no target, they stay 0 and the actor rests at the shifted centre.
    if (target >= SceneStage::kSideSlots && a == 0 && b == 0) {
        // A width of 315 gives a radius of 140, while 225 gives 100 and is raised to 120.
        a = std::max(static_cast<float>(stage.GetSlotDimensionAlt(target, 0)) / kScaleX, kLeastOrbitWidth);
        b = static_cast<float>(stage.GetSlotDimensionAlt(target, 3)) / kScaleY / kOrbitFlattening;
    }
    // With the start at -3 the actor is moved for exactly `frames` passes: for 24 frames, k runs
    // from -2 to 21. The next pass ends the motion and leaves the actor at its last point.
    if (k > frames - 3) {
        return true;
    }
    // For 24 frames one pass turns 52.5 degrees, so the first pass, at k = -2, stands at -105
    // degrees.
    const float angle = kSevenHalfTurns / static_cast<float>(frames) * static_cast<float>(k);
    const engine::Vec2 centre = _player.Motion()._actorMoveFrom;
    // With both terms subtracted, angle 0 is the leftmost point and the actor rises from there, as
    // y grows downwards.
    stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())] =
        engine::Vec2(centre.x + dx - a * std::cos(angle), centre.y + dy - b * std::sin(angle));
    return false;
}

bool OrbitCommands::StepSwing(int k, int frames) {
    SceneStage& stage = _player.Stage();
    // The last move is at k = frames, where the angle is a half turn and the actor is level with
    // the centre on its right.
    if (k > frames) {
        return true;
    }
    const float height = static_cast<float>(stage.GetSlotDimension(Target(stage), 3, false)) / kScaleY;
    const float angle = std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(frames);
    // At k = 12 of 24 the angle is 90 degrees, so the actor is straight below the centre by
    // `height`.
    stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())] =
        _player.Motion()._actorMoveFrom + engine::Vec2(-_swingWidth * std::cos(angle), height * std::sin(angle));
    return false;
}

bool OrbitCommands::StepCircle(int k, int frames) {
    SceneStage& stage = _player.Stage();
    const int actor = stage.ActorSlot();
    const int target = Target(stage);
    const auto targetWidth = static_cast<float>(stage.GetSlotDimension(target, 0, false));
    const auto actorWidth = static_cast<float>(stage.GetSlotDimension(actor, 0, false));
    const auto targetHalfHeight = static_cast<float>(stage.GetSlotDimension(target, 3, false));
    // The counter starts at 3, so a circle of 24 frames moves on k = 4 to 27. The front queue is
    // set again at the end, as the last change may have left the actor behind.
    if (k > frames + 3) {
        SetActorQueue(kFrontQueue);
        return true;
    }
    if (std::ranges::find(kCircleFrontFrames, k) != kCircleFrontFrames.end()) {
        SetActorQueue(kFrontQueue);
    }
    // The first pass has k = 4, which is listed here, so the circle begins behind the target.
    // Between the listed frames the last queue stays in force.
    if (std::ranges::find(kCircleBehindFrames, k) != kCircleBehindFrames.end()) {
        SetActorQueue(kBehindQueue);
    }
    const float angle = kSevenHalfTurns / static_cast<float>(frames) * static_cast<float>(k);
    // The horizontal radius leaves room for the actor on both sides: a target 180 wide and an
    // actor 45 wide give (180 + 90) / 2.25 = 120.
    engine::Vec2 point =
        _player.Motion()._actorMoveFrom + engine::Vec2((targetWidth + 2 * actorWidth) / kScaleX * std::cos(angle),
                                                       targetHalfHeight / kScaleY * std::sin(angle));
    point.x -= kCircleShift;
    // A large foe is told by its own picture's size, even in the battles whose slots measure the model they show.
    if (target >= SceneStage::kSideSlots) {
        // Enemy slots follow the members' slots, so subtracting their start gives the enemy's own
        // number.
        const engine::Vec2 picture = GetEnemyRecordSize(target - SceneStage::kSideSlots);
        if (picture.x > kLargeFoeWidth && picture.y > kLargeFoeHeight) {
            point.x -= kLargeFoeShift;
        }
    }
    stage._slotPositions[static_cast<std::size_t>(actor)] = point;
    return false;
}

void OrbitCommands::SetActorQueue(int queue) {
    const SceneStage& stage = _player.Stage();
    stage.SetUnitRenderQueue(stage.ActorSlot(), queue);
}

}  // namespace ember
