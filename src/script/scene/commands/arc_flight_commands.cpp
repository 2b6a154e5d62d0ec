// Icons and members along sine arcs between two passes.

#include "script/scene/commands/arc_flight_commands.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

/// Where an icon leaves or reaches a unit, above its point: a member's shoulders, or an enemy's middle.
constexpr engine::Vec2 kMemberLift{0, 22};
// The y is subtracted where a lift is applied, so 50 means 50 pixels higher, while the x is added.
constexpr engine::Vec2 kEnemyLift{5, 50};
/// The plans whose icons reach the middle of the target's model.
constexpr std::array kAnchoredPlans{21, 22, 35, 36, 41};
constexpr int kMiddleAnchor = 1;
/// The two fixed points that the icons of an actor fly to, by even and odd flight, and their height.
constexpr float kEvenPointX = 240;
// Added to the offset of the command, so the icons of one actor part to two sides.
constexpr float kOddPointX = 360;
constexpr float kPointY = 270;

engine::Vec2 LiftOf(int unit) {
    return unit >= SceneStage::kSideSlots ? kEnemyLift : kMemberLift;
}

// Throws instead of falling back to a slot, since a flight without an end has no meaning.
int FirstTargetOf(const SceneRequest& scene) {
    if (scene._targetSlots.empty()) {
        throw ScriptError("an arc flight to the target without a target");
    }
    return SceneStage::CheckedSlot(scene._targetSlots.front());
}

std::string IconModel(int icon) {
    return fmt::format("{}{}{}", TextStyleTables::kModelPrefix, TextStyleTables::ModelNameA(icon),
                       TextStyleTables::kModelSuffix);
}

/// The window of passes and the height that both icon polls read: first, last and height in fields 0, 1 and 4.
void CheckWindow(const CommandArgs& args) {
    // The values are dropped. Both icon starts read them here before they put anything on the
    // stage, and the polls read them again from the passed text.
    args.Int(0);
    args.Int(1);
    args.Float(2);
    args.Float(3);
    args.Float(4);
}

}  // namespace

// Each start stores its end points and a zeroed counter in the shared motion, then queues its step
// with its own text. The two icon steps share StepArc; the leap moves the unit itself and has its
// own.
void ArcFlightCommands::Register(CommandTable& table) {
    table.AddOnce(ArcFlightA, [this](const CommandArgs& args) { StartIconToTarget(args); });
    table.AddPolled(ArcFlightAStep, [this](const CommandArgs& args) { return StepIconToTarget(args); });
    table.AddOnce(ArcFlightC, [this](const CommandArgs& args) { StartIconToPoint(args); });
    table.AddPolled(ArcFlightCStep, [this](const CommandArgs& args) { return StepIconToPoint(args); });
    table.AddOnce(ArcFlightB, [this](const CommandArgs& args) { StartActorLeap(args); });
    table.AddPolled(ArcFlightBStep, [this](const CommandArgs& args) { return StepActorLeap(args); });
}

// The icon waits at its start through pass first, flies until pass last and then stays at the end
// until its animation is over. With a window of 10 to 30, pass 11 is step 1 of 20, pass 30 is step
// 20, and from pass 31 on it is set on the end point. If last does not lie after first, it jumps
// there on pass first + 1.
bool ArcFlightCommands::StepArc(int slot, engine::Vec2 from, engine::Vec2 to, int first, int last, float height,
                                int pass) {
    std::unique_ptr<DisplayObject>& entry = _player.Stage()._slots.at(static_cast<std::size_t>(slot));
    // An icon without a model ends its flight at once, and its stage slot is emptied.
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    if (pass <= first) {
        return false;
    }
    const int span = last - first;
    if (pass <= last && span > 0) {
        const engine::Vec2 point = SineArcPoint(from, to, span, pass - first, height);
        entry->SetPosition(point.x, point.y);
        return false;
    }
    entry->SetPosition(to.x, to.y);
    // The flight is over only when the animation is too, so the command can outlast its window.
    return ReleaseWhenPlayed(entry);
}

// Field 5 is the icon and field 6 the unit, which picks the stage slot, the start point and the
// counter. The lift at the start and the mirroring follow the scene's actor instead.
void ArcFlightCommands::StartIconToTarget(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    CheckWindow(args);
    const engine::Vec2 offset(args.Float(2), args.Float(3));
    const int icon = args.Index(5, TextStyleTables::kModelCountA);
    const int unit = SceneStage::CheckedSlot(args.Int(6));
    const int actor = stage.ActorSlot();
    const int target = FirstTargetOf(scene);
    const auto at = static_cast<std::size_t>(unit);

    DisplayObject& object = stage.PutSlot(unit);
    object.CreateModel(IconModel(icon), true);
    object.SetRenderQueue(kIconQueue);
    const bool enemyActor = actor >= SceneStage::kSideSlots;
    object.SetScale(enemyActor ? -kIconScale : kIconScale, kIconScale);
    const engine::Vec2 lift = LiftOf(actor);
    // A member at (600, 300) sends its icon from (600, 278), an enemy there from (605, 250).
    motion._slotMoveFrom[at] = stage._slotPositions[at] + engine::Vec2(lift.x, -lift.y);
    const engine::Vec2 endLift = LiftOf(target);
    const engine::Vec2 targetPoint = stage._slotPositions[static_cast<std::size_t>(target)];
    // There is one end point for all these flights, and the step reads it on each pass, so a later
    // start also redirects icons still under way.
    motion._moveTo = offset + engine::Vec2(targetPoint.x + endLift.x, targetPoint.y - endLift.y);
    // For these plans the model's anchor replaces the whole end point, including the offset from
    // fields 2 and 3.
    if (scene._kind == SceneKind::Plan && std::ranges::find(kAnchoredPlans, scene._code) != kAnchoredPlans.end()) {
        SceneValue middle;
        middle.slot = target;
        middle.kind = kMiddleAnchor;
        motion._moveTo = stage.GetPosition(middle, false, false);
    }
    // Added after the choice above, so that both kinds of end point receive it.
    motion._moveTo += SceneScriptPlayer::kAimOffset;
    object.SetPosition(motion._slotMoveFrom[at].x, motion._slotMoveFrom[at].y);
    object.SetVisible(true);
    object.SetLoop(false);
    const bool second = std::ranges::find(kSecondAnimationIcons, icon) != kSecondAnimationIcons.end();
    object.PlayAnimation(second ? 1 : 0);
    // The step counts up before it uses the value, so the first poll is pass 1.
    motion._slotMoveFrame[at] = 0;
    _player.QueueCommand(std::string(SceneCommandText(ArcFlightAStep)), args.Text());
}

bool ArcFlightCommands::StepIconToTarget(const CommandArgs& args) {
    SharedMotion& motion = _player.Motion();
    const int unit = SceneStage::CheckedSlot(args.Int(6));
    const auto at = static_cast<std::size_t>(unit);
    const int pass = ++motion._slotMoveFrame[at];
    return StepArc(unit, motion._slotMoveFrom[at], motion._moveTo, args.Int(0), args.Int(1), args.Float(4), pass);
}

// Field 6 is a place in the list of actors, not a slot, and field 7 numbers the flights of that
// actor. The stage slots are spaced ten to an actor: place 1 with flight 2 uses kFixedPointSlots +
// 12.
void ArcFlightCommands::StartIconToPoint(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    CheckWindow(args);
    const engine::Vec2 offset(args.Float(2), args.Float(3));
    const int icon = args.Index(5, TextStyleTables::kModelCountA);
    const int actorPlace = args.Index(6, static_cast<int>(scene._actorSlots.size()));
    const int flight = args.Int(7);
    const int slot = kFixedPointSlots + 10 * actorPlace + flight;
    // Tested before PutSlot, so that a bad flight number throws before the stage changes.
    if (flight < 0 || slot >= SceneStage::kSpriteSlotCount) {
        throw ScriptError(fmt::format("actor {} has no flight {} to a fixed point", actorPlace, flight));
    }
    const int actor = SceneStage::CheckedSlot(scene._actorSlots[static_cast<std::size_t>(actorPlace)]);
    const auto from = static_cast<std::size_t>(actorPlace);
    // The end point and the counter belong to a single flight, whereas the start point is kept
    // once per actor place.
    const auto to = static_cast<std::size_t>(kFlightsPerActor * actorPlace + flight);

    DisplayObject& object = stage.PutSlot(slot);
    object.CreateModel(IconModel(icon), true);
    const bool enemyActor = actor >= SceneStage::kSideSlots;
    object.SetScale(enemyActor ? -kIconScale : kIconScale, kIconScale);
    const engine::Vec2 lift = LiftOf(actor);
    // The flights of one actor share their start.
    motion._slotMoveFrom[from] = stage._slotPositions[static_cast<std::size_t>(actor)] + engine::Vec2(lift.x, -lift.y);
    // Flight 3 with an offset of (10, -20) ends at (370, 250), to which the aim offset is added.
    motion._slotMoveTo[to] = engine::Vec2(offset.x + (flight % 2 == 0 ? kEvenPointX : kOddPointX), offset.y + kPointY) +
                             SceneScriptPlayer::kAimOffset;
    object.SetPosition(motion._slotMoveFrom[from].x, motion._slotMoveFrom[from].y);
    object.SetVisible(true);
    object.SetLoop(false);
    object.SetRenderQueue(kIconQueue);
    object.PlayAnimation(1);
    motion._slotMoveFrame[to] = 0;
    _player.QueueCommand(std::string(SceneCommandText(ArcFlightCStep)), args.Text());
}

// Works out the same slot and indices as the start from the same text, so the two formulas must be
// changed together.
bool ArcFlightCommands::StepIconToPoint(const CommandArgs& args) {
    SharedMotion& motion = _player.Motion();
    const int actorPlace = args.Int(6);
    const int flight = args.Int(7);
    const int slot = kFixedPointSlots + 10 * actorPlace + flight;
    if (actorPlace < 0 || flight < 0 || slot >= SceneStage::kSpriteSlotCount) {
        throw ScriptError(fmt::format("actor {} has no flight {} to a fixed point", actorPlace, flight));
    }
    const auto from = static_cast<std::size_t>(actorPlace);
    const auto to = static_cast<std::size_t>(kFlightsPerActor * actorPlace + flight);
    const int pass = ++motion._slotMoveFrame[to];
    return StepArc(slot, motion._slotMoveFrom[from], motion._slotMoveTo[to], args.Int(0), args.Int(1), args.Float(4),
                   pass);
}

// Field 0 is the place, 1 the frames, 2 and 3 the offset, 4 the height and 5 the unit. The unit
// leaps itself, so its slot position changes and no icon is made.
void ArcFlightCommands::StartActorLeap(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    args.Int(1);
    args.Float(2);
    args.Float(3);
    args.Float(4);
    const int unit = args.Int(5);
    // A unit that is not acting is skipped without an error and without a step. This comes before
    // the range test, so only an acting unit can fail that one.
    if (std::ranges::find(scene._actorSlots, unit) == scene._actorSlots.end()) {
        return;
    }
    if (unit < 0 || unit >= SharedMotion::kMemberSlots) {
        throw ScriptError(fmt::format("unit {} has no leap of its own", unit));
    }
    const auto at = static_cast<std::size_t>(unit);
    const std::string& place = args.Field(0);
    // Both places use base positions, so a target that has moved does not draw the leap after it.
    // Another word leaves the end point from an earlier leap in force.
    if (place == scene_keywords::kSelf) {
        motion._memberMoveTo[at] = engine::Vec2(stage._slotBasePositions[at]);
    } else if (place == scene_keywords::kTarget) {
        motion._memberMoveTo[at] =
            engine::Vec2(stage._slotBasePositions[static_cast<std::size_t>(FirstTargetOf(scene))]);
    }
    motion._memberMoveFrom[at] = stage._slotPositions[at];
    motion._memberMoveFrame[at] = 0;
    _player.QueueCommand(std::string(SceneCommandText(ArcFlightBStep)), args.Text());
}

// Passes 1 to frames follow the arc, and the next one sets the exact end and finishes. With 0
// frames the first pass lands at once and no arc is computed.
bool ArcFlightCommands::StepActorLeap(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int frames = args.Int(1);
    const engine::Vec2 offset(args.Float(2), args.Float(3));
    const float height = args.Float(4);
    const int unit = args.Int(5);
    if (unit < 0 || unit >= SharedMotion::kMemberSlots) {
        throw ScriptError(fmt::format("unit {} has no leap of its own", unit));
    }
    const auto at = static_cast<std::size_t>(unit);
    const int pass = ++motion._memberMoveFrame[at];
    // The offset joins the end point here, since the start stores the bare place.
    const engine::Vec2 end = motion._memberMoveTo[at] + offset;
    if (pass > frames) {
        stage._slotPositions[at] = end;
        return true;
    }
    stage._slotPositions[at] = SineArcPoint(motion._memberMoveFrom[at], end, frames, pass, height);
    return false;
}

}  // namespace ember
