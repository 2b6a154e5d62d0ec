// A dying sideways shake, a member's curved route and the spin of three actors about the target.

#include "script/scene/commands/spin_route_commands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "engine/math/vector.h"
#include "render/motion/tween.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/member_placement_commands.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// Where the lone large enemy stands in the battles that arrange their stage.
constexpr int kLoneEnemyNine = 18;
constexpr int kLoneEnemyTwentyEight = 13;
constexpr int kLoneEnemyTwentyOne = 11;
// The swing is divided by the number of the current to-and-fro, so it shrinks with each one.
constexpr float kShakeSwing = 20;
// An even number of passes lets the last swing to the right cancel the last one to the left.
constexpr int kShakePasses = 8;
// One sixteenth of the route per pass. It is exact in binary, so pass 16 gives t of exactly 1.
constexpr float kRouteStep = 0.0625F;
constexpr int kMiddleAnchor = 1;
/// What the spin leaves in a member's counter once it has ended.
constexpr int kSpinDone = 17;

// Evaluates the curve by repeated blending: each round replaces every point by the one at t
// between it and its neighbour, until one is left. Six points take five rounds. The points are a
// copy, so the stored route is unchanged, and going upwards in place works because the neighbour
// still holds its value of the previous round. At t 0 the result is the first point and at t 1 the
// last; the middle points merely pull the curve towards them.
engine::Vec2 Bezier(std::array<engine::Vec2, SpinRouteCommands::kRoutePoints> points, float t) {
    for (int count = SpinRouteCommands::kRoutePoints - 1; count > 0; --count) {
        for (int i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            points[at] = points[at] + (points[at + 1] - points[at]) * t;
        }
    }
    return points[0];
}

}  // namespace

// The command names do not follow the three movements: A and its step are the shake, B starts the
// spin, while the step of B starts the route that C then runs.
void SpinRouteCommands::Register(CommandTable& table) {
    table.AddOnce(ShakeAndRouteA, [this](const CommandArgs&) { StartShake(); });
    table.AddPolled(ShakeAndRouteAStep, [this](const CommandArgs& args) { return StepShake(args); });
    table.AddOnce(ShakeAndRouteB, [this](const CommandArgs&) { StartSpin(); });
    table.AddOnce(ShakeAndRouteBStep, [this](const CommandArgs& args) { StartRoute(args); });
    table.AddPolled(ShakeAndRouteC, [this](const CommandArgs& args) { return StepRoute(args); });
}

void SpinRouteCommands::StartShake() {
    const SceneRequest& scene = _player.Stage().Current();
    const bool enemyTarget =
        std::ranges::any_of(scene._targetSlots, [](int unit) { return unit >= SceneStage::kSideSlots; });
    // The shake needs an enemy among the targets and one of the three event flags; otherwise
    // nothing is queued.
    if (!enemyTarget || !(GameState::EventCode21 || GameState::EventCode28 || GameState::EventCode9Or10)) {
        return;
    }
    // The order decides when several flags are set. The last value needs no test of its own
    // because one of the three flags is known to be set here.
    const int lone = GameState::EventCode9Or10 ? kLoneEnemyNine
                     : GameState::EventCode28  ? kLoneEnemyTwentyEight
                                               : kLoneEnemyTwentyOne;
    _shakeCounter = 0;
    _player.QueueCommand(std::string(SceneCommandText(ShakeAndRouteAStep)), std::to_string(lone));
}

bool SpinRouteCommands::StepShake(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int unit = SceneStage::CheckedSlot(args.Int(0));
    const auto found = std::ranges::find(scene._targetSlots, unit);
    // The start checked for some enemy target, not for this one, so the lone enemy may be missing
    // from the list. The shake then ends at once.
    if (found == scene._targetSlots.end()) {
        return true;
    }
    const auto place = static_cast<std::size_t>(found - scene._targetSlots.begin());
    // The count rises before the tests below, so passes spent waiting on mark A use up the shake
    // as well.
    const int count = ++_shakeCounter;
    // A list shorter than the target list counts as not set for the missing places.
    const auto flag = [place](const std::vector<bool>& flags) { return place < flags.size() && flags[place]; };
    const bool reacted = place < scene._targetReactions.size() && scene._targetReactions[place] != ReactionCode{};
    if (reacted || _player.ParticipantHasTag(unit) || flag(scene._targetMarkB) || count > kShakePasses) {
        return true;
    }
    if (flag(scene._targetMarkA)) {
        return false;
    }
    // Passes are paired: 1 and 2 give 1, 3 and 4 give 2, up to 4 for passes 7 and 8. The steps are
    // thus 20, 10, about 6.7 and 5, each taken left on the odd pass and right on the even one,
    // which brings the enemy back to where it stood.
    const int swing = count % 2 != 0 ? (count + 1) / 2 : count / 2;
    const float step = kShakeSwing / static_cast<float>(swing);
    stage._slotPositions[static_cast<std::size_t>(unit)].x += count % 2 != 0 ? -step : step;
    return false;
}

// Builds the control points from where the member and the actor stand now; later movement of the
// actor does not bend the route. Each route begins at the member's place and ends at the member's
// own height beside the actor, 50 to the left for members 0 and 1 and 50 to the right for member
// 2.
void SpinRouteCommands::StartRoute(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int member = args.Index(0, kRouteMembers);
    const auto at = static_cast<std::size_t>(member);
    const engine::Vec2 p = stage._slotPositions[at];
    const float ax = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())].x;
    switch (member) {
        case 0:
            // With the actor at x 300 and the member at 100, 50, the points are 100, 50; 250, 50;
            // 250, 250; 100, 150; 100, 50 and 250, 50.
            _routePoints[at] = {{p, {ax - 50, p.y}, {ax - 50, p.y + 200}, {p.x, p.y + 100}, p, {ax - 50, p.y}}};
            break;
        case 1:
            _routePoints[at] = {{p,
                                 {p.x + 50, p.y + 100},
                                 {p.x + 50, p.y - 100},
                                 {p.x, p.y - 100},
                                 {ax - 50, p.y - 100},
                                 {ax - 50, p.y}}};
            break;
        default:
            _routePoints[at] = {
                {p, {p.x, p.y - 50}, {ax, p.y - 50}, {ax - 50, p.y - 50}, {ax - 50, p.y + 50}, {ax + 50, p.y}}};
            break;
    }
    // The spin uses the same counters and leaves 17 in them, so without this reset a route after a
    // spin would end on its first pass.
    _player.Motion()._memberMoveFrame[at] = 0;
    _player.QueueCommand(std::string(SceneCommandText(ShakeAndRouteC)), args.Text());
}

bool SpinRouteCommands::StepRoute(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const auto at = static_cast<std::size_t>(args.Index(0, kRouteMembers));
    const float t = static_cast<float>(++_player.Motion()._memberMoveFrame[at]) * kRouteStep;
    // Passes 1 to 16 follow the curve up to its last point. Pass 17 gives 1.0625, sets that point
    // once more without blending and ends the command.
    if (t > 1) {
        stage._slotPositions[at] = _routePoints[at][kRoutePoints - 1];
        return true;
    }
    stage._slotPositions[at] = Bezier(_routePoints[at], t);
    return false;
}

// Gives each of the first three actors a new tween with two steps, a rest and a turn, and returns
// at once. The movement happens later in the frame events, which read the stage's frame counter
// and write the member counters.
void SpinRouteCommands::StartSpin() {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    if (scene._targetSlots.empty()) {
        throw ScriptError("a spin about the target without a target");
    }
    if (scene._actorSlots.size() < kSpinners) {
        throw ScriptError("a spin of three actors with fewer than three");
    }
    // All actors are checked before the first tween is replaced, so an error leaves none of them
    // half set up.
    for (int i = 0; i < kSpinners; ++i) {
        if (const int actor = scene._actorSlots[static_cast<std::size_t>(i)];
            actor < 0 || actor >= SceneStage::kSideSlots) {
            throw ScriptError(fmt::format("actor {} of a spin is no member", actor));
        }
    }
    SceneValue target;
    target.slot = SceneStage::CheckedSlot(scene._targetSlots.front());
    target.kind = kMiddleAnchor;
    const engine::Vec2 point = stage.GetPosition(target, true, false);
    // The spin turns about the centre of the ring on which the members of the ring plan stand.
    const engine::Vec2 centre = point + MemberPlacementCommands::kRingCentre;
    // The drift leads from the centre of the turn to the target's point; adding it to a place on
    // the first ring gives the matching place on the ring round the target.
    const engine::Vec2 drift = point - centre;
    stage._frameCounter = 0;
    for (int l = 1; l <= kSpinners; ++l) {
        const auto i = static_cast<std::size_t>(l - 1);
        const auto actor = static_cast<std::size_t>(scene._actorSlots[i]);
        // The member counter is indexed by the place among the actors, while the tween and the
        // slot position below are indexed by the actor's slot.
        motion._memberMoveFrame[i] = 0;
        // The actors start 120 degrees apart, at -120, -240 and -360. For the third one that is 60
        // to the right of the centre at its height.
        const float start = -120.0F * static_cast<float>(l) * engine::kDegreesToRadians;
        const engine::Vec2 from = centre + kSpinRadius * engine::Vec2(std::cos(start), std::sin(start));
        const engine::Vec2 end = from + drift;
        Tween& tween = stage._slotTweens[actor];
        tween = Tween(from.x, from.y);
        TweenStep rest(from.x, from.y);
        rest.SetWait(kSpinRest);
        // A step's updates count from 1: its frame f is update f + 1.
        rest.AddFrameEvent(kSpinRest + 1, [&stage] { stage._frameCounter = -1; });
        tween.AddStep(std::move(rest));
        TweenStep turn(from.x, from.y);
        turn.SetWait(kSpinFrames);
        // The events have to move the step that the tween holds, not the local one that was moved
        // from. They keep this reference after the method has returned, so the step must stay in
        // place for as long as they can run.
        TweenStep& running = tween.AddStep(std::move(turn));
        for (int frame = 0; frame < kSpinFrames; ++frame) {
            // The centre and the drift are captured by value because they are locals that are gone
            // when the event runs. The stage and the shared motion are captured by reference, so
            // both have to outlive the tween.
            running.AddFrameEvent(frame + 1, [&stage, &motion, &running, centre, drift, l, i] {
                const auto f = static_cast<float>(stage._frameCounter);
                // Each frame turns by 24 degrees, a full circle over 15 frames. At counter 5 the
                // first actor is at -240 degrees, where the second one started.
                const float angle =
                    ((360.0F / kSpinFrames) * -f + -120.0F * static_cast<float>(l)) * engine::kDegreesToRadians;
                // While turning, x also moves by one fifteenth of the drift per frame. The
                // vertical part of the drift is not applied until the closing event.
                running.SetX(centre.x + drift.x / kSpinFrames * f + kSpinRadius * std::cos(angle));
                running.SetY(centre.y + kSpinRadius * std::sin(angle));
                ++motion._memberMoveFrame[i];
            });
        }
        // Each actor ends at its own slot on the ring round the target.
        running.AddFrameEvent(kSpinFrames + 1, [&stage, &motion, &running, end, actor, i] {
            running.SetEnd(end);
            running.SetX(end.x);
            running.SetY(end.y);
            // The end is written to the slot as well as to the tween, so the stage's own position
            // agrees with where the figure stopped. The final counter value is above the 15 that
            // the turn can count to, which tells a finished spin from a running one.
            stage._slotPositions[actor] = end;
            motion._memberMoveFrame[i] = kSpinDone;
        });
    }
}

}  // namespace ember
