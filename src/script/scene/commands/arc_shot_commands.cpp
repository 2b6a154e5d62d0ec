// Sprites thrown on an arc between the actor and its targets.

#include "script/scene/commands/arc_shot_commands.h"

#include <fmt/format.h>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/slot_requests.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

/// Where a shot leaves or reaches a unit: a member's chest, an enemy's middle; y counts upwards.
constexpr glm::ivec2 kMemberPoint{9, 22};
// Being offsets counted upwards, these have their y subtracted wherever they are added to a raw
// screen position.
constexpr glm::ivec2 kEnemyPoint{5, 50};
constexpr int kShotAnchor = 1;
constexpr engine::Vec2 kCentre{480, 270};
/// The one action whose centre shot a member's foe mirrors about the middle.
constexpr int kMirroredCentreAction = 196;
/// The enemies' action that, in the battle of the alternative presentation, aims at its one far target.
constexpr int kFarTargetAction = 226;
/// The effect that sets off from a fixed point of the other side.
constexpr int kFixedStartEffect = 37;
// With the effect above, these replace the whole computed start: the first when the target is a
// member, the second when it is not.
constexpr engine::Vec2 kFixedStartNearTarget{650, 270};
constexpr engine::Vec2 kFixedStartFarTarget{360, 270};
constexpr float kDegreesPerRadian = 57.29578F;
constexpr int kTwinArcLift = 22;
constexpr engine::Vec2 kTwinArcMemberLanding{40, 15};

// Only the side of the slot decides, so every member shares one point and every enemy the other.
glm::ivec2 SidePoint(int slot) {
    return IsMember(slot) ? kMemberPoint : kEnemyPoint;
}

/// The first target, which these shots need.
int FirstTargetOf(const SceneStage& stage) {
    // A negative slot means there is no target. It is caught here, before the callers turn the
    // slot into an index.
    const int target = stage.FirstTarget();
    if (target < 0) {
        throw ScriptError("an arc shot needs a target");
    }
    return SceneStage::CheckedSlot(target);
}

}  // namespace

// The commands come in pairs. The first of a pair sets the shot up and queues the second with the
// same argument text, so both must read the same field numbers. The second is polled and reports
// true when the shot is over.
void ArcShotCommands::Register(CommandTable& table) {
    table.AddOnce(SlotArcShot, [this](const CommandArgs& args) { StartSlotArcShot(args); });
    table.AddPolled(SlotArcShotStep, [this](const CommandArgs& args) { return StepSlotArcShot(args); });
    table.AddOnce(TargetArcShots, [this](const CommandArgs& args) { StartTargetArcShots(args); });
    table.AddPolled(TargetArcShotsStep, [this](const CommandArgs& args) { return StepTargetArcShots(args); });
    table.AddOnce(EffectArcShot, [this](const CommandArgs& args) { StartEffectArcShot(args); });
    table.AddPolled(EffectArcShotStep, [this](const CommandArgs& args) { return StepEffectArcShot(args); });
    table.AddOnce(TwinArc, [this](const CommandArgs& args) { StartTwinArc(args); });
    table.AddPolled(TwinArcStep, [this](const CommandArgs& args) { return StepTwinArc(args); });
}

// Fields 0, 1 and 4 hold the timing and the height in all three commands that use this. The start
// methods call it and drop the result: the fields are read there before any shared state changes,
// and the step reads them again.
ArcShotCommands::Arc ArcShotCommands::ReadArc(const CommandArgs& args) {
    return {args.Int(0), args.Int(1), args.Float(4)};
}

// Works through wait, flight and landing by the frame number alone; the caller keeps the counter
// and counts from 1. With a delay of 5 and a last frame of 15, frames 1 to 5 wait, 6 to 15 fly and
// from 16 on the object stands at `to`. It takes the owning pointer by reference so that it can
// empty the caller's slot.
bool ArcShotCommands::StepArc(std::unique_ptr<DisplayObject>& object, const Arc& arc, int frame, engine::Vec2 from,
                              engine::Vec2 to) {
    // This comes before the wait, so a shot whose model could not be made ends on its first pass
    // instead of holding the script for the whole delay.
    if (!object || !object->HasModel()) {
        object.reset();
        return true;
    }
    // Nothing is moved during the wait; the object stays where its start method put it.
    if (frame <= arc.delay) {
        return false;
    }
    // A flight of no frames (its last frame at or before its delay) lands at once.
    if (frame > arc.last) {
        // The end point is set again on each pass while the animation plays out, so the object
        // also lands exactly when the flight had no frames.
        object->SetPosition(to.x, to.y);
        return ReleaseWhenPlayed(object);
    }
    // Here the frame is above the delay and not above the last, so the span is at least 1. With
    // delay 5 and last 15 the progress runs from 1 of 10 on frame 6 to 10 of 10 on frame 15.
    const engine::Vec2 point = SineArcPoint(from, to, arc.last - arc.delay, frame - arc.delay, arc.height);
    object->SetPosition(point.x, point.y);
    return false;
}

// Works out both ends of the flight from the word in field 6, puts the sprite at the start and
// leaves the movement to StepSlotArcShot. Fields 2 and 3 shift the end, field 5 picks the sprite
// and field 7 the slot.
void ArcShotCommands::StartSlotArcShot(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    // The highest field read is number 7, so the count is checked before any of them is touched.
    if (args.Count() < 8) {
        throw ScriptError("a slot's arc shot takes eight fields");
    }
    ReadArc(args);
    const float x = args.Float(2);
    const float y = args.Float(3);
    const int sprite = args.Index(5, TextStyleTables::kModelCountB);
    const std::string& word = args.Field(6);
    const int slot = args.Index(7, SceneStage::kSpriteSlotCount);
    const int actor = stage.ActorSlot();
    const int target = FirstTargetOf(stage);
    const engine::Vec2 actorPoint =
        stage.GetPosition(AnchorRequest(actor, kShotAnchor, SidePoint(actor)), IsMember(actor), false);
    const engine::Vec2 targetPoint =
        stage.GetPosition(AnchorRequest(target, kShotAnchor, SidePoint(target)), IsMember(target), false);
    const auto index = static_cast<std::size_t>(slot);
    // The word tells which end the shot flies to: the actor here, the target or the middle of the
    // screen below. The shift by x and y is added to the end, never to the start.
    if (word == scene_keywords::kSelf) {
        motion._moveFrom = targetPoint;
        motion._slotMoveTo[index] = actorPoint + engine::Vec2{x, y};
    } else if (word == scene_keywords::kTarget) {
        // The start is a single shared field, while the ends are kept by slot. Slot shots in
        // flight together therefore all measure their way from the start that was set last.
        motion._moveFrom = actorPoint;
        motion._slotMoveTo[index] = targetPoint + engine::Vec2{x, y};
    } else if (word == scene_keywords::kCentre) {
        const SceneRequest& scene = stage.Current();
        // All three conditions must hold. A shift of 100 then lands at x 380 instead of 580, while
        // y is never mirrored.
        const bool mirrored =
            scene._code == kMirroredCentreAction && IsMember(target) && scene._kind == SceneKind::AllySkill;
        motion._moveFrom = actorPoint;
        motion._slotMoveTo[index] = {kCentre.x + (mirrored ? -x : x), kCentre.y + y};
    }
    DisplayObject& shot = stage.PutSlot(slot);
    if (shot.CreateModel(SceneModelPath(TextStyleTables::ModelNameB(sprite)))) {
        // A negative x scale turns the sprite round for an actor on the enemies' side.
        shot.SetScale(IsMember(actor) ? 1.0F : -1.0F, 1.0F);
        shot.SetPosition(motion._moveFrom.x, motion._moveFrom.y);
        shot.SetVisible(true);
        shot.PlayAnimation(0);
    }
    // The step raises the counter before using it, so the first pass is frame 1.
    motion._slotMoveFrame[index] = 0;
    _player.QueueCommand(std::string(SceneCommandText(SlotArcShotStep)), args.Text());
}

// Finds its shot by the slot in field 7. The counter and the end belong to that slot, so several
// of these commands can be polled side by side.
bool ArcShotCommands::StepSlotArcShot(const CommandArgs& args) {
    SharedMotion& motion = _player.Motion();
    const Arc arc = ReadArc(args);
    const int slot = args.Index(7, SceneStage::kSpriteSlotCount);
    const auto index = static_cast<std::size_t>(slot);
    const int frame = ++motion._slotMoveFrame[index];
    return StepArc(_player.Stage()._slots[index], arc, frame, motion._moveFrom, motion._slotMoveTo[index]);
}

// Throws one sprite for each target, with shot i living in sprite slot i and in entry i of the
// motion arrays. StepTargetArcShots relies on that pairing.
void ArcShotCommands::StartTargetArcShots(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    if (args.Count() < 7) {
        throw ScriptError("the targets' arc shots take seven fields");
    }
    ReadArc(args);
    const float x = args.Float(2);
    const float y = args.Float(3);
    const int sprite = args.Index(5, TextStyleTables::kModelCountB);
    const std::string& word = args.Field(6);
    const std::vector<int>& targets = stage.Current()._targetSlots;
    // The place in the target list is used as a slot number, so the list may not be longer than
    // there are slots.
    if (targets.size() > static_cast<std::size_t>(SceneStage::kSpriteSlotCount)) {
        throw ScriptError("too many targets for the arc shots");
    }
    const int actor = stage.ActorSlot();
    const engine::Vec2 actorPoint = stage._slotPositions[static_cast<std::size_t>(actor)];
    const glm::ivec2 actorOffset = SidePoint(actor);
    // One offset serves all the targets and is taken from the side of the first. With no targets
    // it stays zero, the loop below does nothing and the step is finished on its first pass.
    const glm::ivec2 targetOffset = targets.empty() ? glm::ivec2{} : SidePoint(targets.front());
    // The offset's y counts upwards and the screen's downwards, hence the minus. A member at 700,
    // 300 throws from 709, 278.
    const engine::Vec2 leave{actorPoint.x + static_cast<float>(actorOffset.x),
                             actorPoint.y - static_cast<float>(actorOffset.y)};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(SceneStage::CheckedSlot(targets[i]))];
        const engine::Vec2 reach{point.x + static_cast<float>(targetOffset.x),
                                 point.y - static_cast<float>(targetOffset.y)};
        // Unlike the single shot, both ends are stored by slot here, since every target gives its
        // own start or its own end.
        if (word == scene_keywords::kSelf) {
            motion._slotMoveFrom[i] = reach;
            motion._slotMoveTo[i] = leave + engine::Vec2{x, y};
        } else if (word == scene_keywords::kTarget) {
            motion._slotMoveFrom[i] = leave;
            motion._slotMoveTo[i] = reach + engine::Vec2{x, y};
        }
        DisplayObject& shot = stage.PutSlot(static_cast<int>(i));
        if (shot.CreateModel(SceneModelPath(TextStyleTables::ModelNameB(sprite)))) {
            shot.SetScale(IsMember(actor) ? 1.0F : -1.0F, 1.0F);
            shot.SetPosition(motion._slotMoveFrom[i].x, motion._slotMoveFrom[i].y);
            shot.SetVisible(true);
            shot.PlayAnimation(0);
        }
        motion._slotMoveFrame[i] = 0;
    }
    _player.QueueCommand(std::string(SceneCommandText(TargetArcShotsStep)), args.Text());
}

// Moves all the shots with one counter each, and is done when their slots are empty.
bool ArcShotCommands::StepTargetArcShots(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const Arc arc = ReadArc(args);
    // The target list is read anew on each pass, so the count is limited again before it is used
    // as an index.
    const std::size_t count =
        std::min(stage.Current()._targetSlots.size(), static_cast<std::size_t>(SceneStage::kSpriteSlotCount));
    for (std::size_t i = 0; i < count; ++i) {
        // A waiting shot returns from the whole method, so the counters behind it stand still.
        // With a delay of 5 the first shot sets off on pass 6; the second counts its first frame
        // on that same pass and sets off on pass 11, the third on pass 16.
        const int frame = ++motion._slotMoveFrame[i];
        // Each shot sets off only once the one before it has waited its delay.
        if (frame <= arc.delay) {
            return false;
        }
        // A shot that has been put away is skipped, but its counter keeps running so that the loop
        // still gets past it to the later ones. The result of StepArc is not needed, because an
        // emptied slot says the same.
        if (stage._slots[i]) {
            StepArc(stage._slots[i], arc, frame, motion._slotMoveFrom[i], motion._slotMoveTo[i]);
        }
    }
    // Reached only once the last shot has waited its delay, so a slot that is still occupied here
    // belongs to a shot in flight or playing out.
    for (std::size_t i = 0; i < count; ++i) {
        if (stage._slots[i]) {
            return false;
        }
    }
    return true;
}

// Sets up a shot whose object comes from a model cache instead of a sprite slot. Its ends and its
// counter are the single shared ones, so another command that uses those fields at the same time
// would change this flight.
void ArcShotCommands::StartEffectArcShot(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const SceneRequest& scene = stage.Current();
    if (args.Count() < 7) {
        throw ScriptError("an effect's arc shot takes seven fields");
    }
    ReadArc(args);
    const float x = args.Float(2);
    const float y = args.Float(3);
    const int effect = args.Index(5, TextStyleTables::kModelCountC);
    const std::string& word = args.Field(6);
    // The number of fields chooses the meaning of field 7: with exactly eight it may ask for the
    // turn, with nine or more fields 7 and 8 are a shift of the start. A shot can therefore not
    // have both.
    const bool turn = args.Count() == 8 && args.Field(7) == SceneCommandText(TargetDisplayMode);
    const engine::Vec2 start = args.Count() >= 9 ? engine::Vec2{args.Float(7), args.Float(8)} : engine::Vec2{};
    const int actor = stage.ActorSlot();
    int target = FirstTargetOf(stage);
    // In this one case the first target is passed over for the one in a slot above 10, and the
    // list must hold exactly one such slot.
    if (GameState::EventCode21 && scene._kind == SceneKind::EnemySkill && scene._code == kFarTargetAction) {
        const auto far = std::ranges::count_if(scene._targetSlots, [](int slot) { return slot > 10; });
        if (far != 1) {
            throw ScriptError("this action's shot needs exactly one far target");
        }
        target = SceneStage::CheckedSlot(*std::ranges::find_if(scene._targetSlots, [](int slot) { return slot > 10; }));
    }
    DisplayObject& shot = GetCachedAnimationThird(effect);
    glm::ivec2 targetOffset{};
    if (!IsMember(scene._targetSlots.front())) {
        targetOffset = kEnemyPoint;
    } else {
        // For a member the offset depends on the effect. It is cut to whole pixels, as the request
        // takes integers.
        const engine::Vec2 offset = TextStyleTables::GetCharOffset(effect, 1, 2);
        targetOffset = {static_cast<int>(offset.x), static_cast<int>(offset.y)};
    }
    const int kind = ClassifyId(static_cast<int>(scene._kind), 2, effect);
    const engine::Vec2 actorPoint =
        stage.GetPosition(AnchorRequest(actor, kind, {0, kMemberPoint.y}), IsMember(actor), false);
    const engine::Vec2 targetPoint =
        stage.GetPosition(AnchorRequest(target, kind, targetOffset), IsMember(target), false);
    if (word == scene_keywords::kSelf) {
        // The shift of the start counts only for this word, and the effect with the fixed start
        // drops it again.
        motion._moveFrom = targetPoint + start;
        if (effect == kFixedStartEffect) {
            motion._moveFrom = IsMember(target) ? kFixedStartNearTarget : kFixedStartFarTarget;
        }
        motion._moveTo = actorPoint + engine::Vec2{x, y};
    } else if (word == scene_keywords::kTarget) {
        motion._moveFrom = actorPoint;
        motion._moveTo = targetPoint + engine::Vec2{x, y};
    } else if (word == scene_keywords::kCentre) {
        motion._moveFrom = actorPoint;
        motion._moveTo = kCentre + engine::Vec2{x, y};
    }
    if (shot.HasModel()) {
        shot.SetPosition(motion._moveFrom.x, motion._moveFrom.y);
        shot.SetVisible(true);
        shot.PlayAnimation(0);
        const engine::Vec2 way = motion._moveTo - motion._moveFrom;
        // A flight of no length has no direction, so the rotation is left alone.
        if (turn && way.x * way.x + way.y * way.y > std::numeric_limits<float>::denorm_min()) {
            // With x passed first the angle is measured from the downward axis, and taking off 90
            // makes a flight to the right the zero. Straight right gives 90 - 90 = 0, straight
            // down 0 - 90 = -90.
            shot.SetRotation(std::atan2(way.x, way.y) * kDegreesPerRadian - 90);
        }
    }
    motion._moveFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(EffectArcShotStep)), args.Text());
}

bool ArcShotCommands::StepEffectArcShot(const CommandArgs& args) {
    SharedMotion& motion = _player.Motion();
    const Arc arc = ReadArc(args);
    const int effect = args.Index(5, TextStyleTables::kModelCountC);
    // A reference to the cache entry itself, so that StepArc empties the cache when the shot is
    // put away. A later start then has to fetch the object afresh.
    auto& entry = TextStyleTables::ModelCacheC[static_cast<std::size_t>(effect)];
    if (!entry) {
        return true;
    }
    const int frame = ++motion._moveFrame;
    return StepArc(entry, arc, frame, motion._moveFrom, motion._moveTo);
}

// The result serves both as the sprite slot and as the place in `_twinArcFrames`. Callers must
// rule out -1 before they turn it into an unsigned index.
int ArcShotCommands::TwinArcIndex(const CommandArgs& args) {
    const std::string& word = args.Field(2);
    if (word == scene_keywords::kUpper) {
        return 0;
    }
    if (word == scene_keywords::kLower) {
        return 1;
    }
    return -1;
}

// Sets up one crescent of the pair; the command is given once for each. Both use the same shared
// start and end, while each has a counter of its own.
void ArcShotCommands::StartTwinArc(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    args.Int(0);
    args.Int(1);
    const int which = TwinArcIndex(args);
    if (which < 0) {
        throw ScriptError(fmt::format("'{}' names neither crescent", args.Field(2)));
    }
    const int actor = stage.ActorSlot();
    const int target = FirstTargetOf(stage);
    // The request is kept and later pointed at the target, so both ends use the same anchor and
    // the same lift.
    SceneValue request = AnchorRequest(actor, kShotAnchor, {0, kTwinArcLift});
    motion._moveFrom = stage.GetPosition(request, IsMember(actor), false);
    const float facing = IsMember(actor) ? 1.0F : -1.0F;
    DisplayObject& arc = stage.PutSlot(which);
    if (arc.CreateModel(SceneModelPath(kTwinArcModel))) {
        arc.SetPosition(motion._moveFrom.x, motion._moveFrom.y);
        // The lower crescent is the upper one turned upside down by a negative y scale.
        arc.SetScale(facing, which == 0 ? 1.0F : -1.0F);
        arc.SetVisible(true);
        arc.PlayAnimation(0);
    }
    _twinArcFrames[static_cast<std::size_t>(which)] = 0;
    request.slot = target;
    if (IsMember(target)) {
        // On a member the crescent lands 40 pixels further right and 15 further down than the
        // anchor.
        motion._moveTo = stage.GetPosition(request, true, false) + kTwinArcMemberLanding;
    } else {
        motion._moveTo = stage.GetPosition(request, false, false);
    }
    _player.QueueCommand(std::string(SceneCommandText(TwinArcStep)), args.Text());
}

bool ArcShotCommands::StepTwinArc(const CommandArgs& args) {
    SharedMotion& motion = _player.Motion();
    const Arc arc{args.Int(0), args.Int(1), 1};
    const int which = TwinArcIndex(args);
    if (which < 0) {
        throw ScriptError(fmt::format("'{}' names neither crescent", args.Field(2)));
    }
    auto& object = _player.Stage()._slots[static_cast<std::size_t>(which)];
    const int frame = ++_twinArcFrames[static_cast<std::size_t>(which)];
    // The hump is one pixel high: the arc has no height of its own.
    const bool done = StepArc(object, arc, frame, motion._moveFrom, motion._moveTo);
    // Checked before the cue, so a crescent that is already finished on frame 10 hands nothing on.
    if (done) {
        return true;
    }
    // The cue belongs to the flight: a tenth frame still in the delay hands nothing on.
    if (frame == kTwinArcCueFrame && frame > arc.delay) {
        // The counter passes 10 once after each start, so a crescent hands on its cue at most
        // once.
        _player.QueueCommand(kTwinArcCue, kTwinArcCueArgument);
    }
    return false;
}

}  // namespace ember
