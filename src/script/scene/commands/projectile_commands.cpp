// Shots from the actor to one target.

#include "script/scene/commands/projectile_commands.h"

#include <algorithm>
#include <cmath>
#include <numbers>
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

namespace ember {
namespace {

using enum SceneCommand;

constexpr int kMiddleAnchor = 1;
/// A straight shot leaves 22 above the actor's middle.
constexpr int kLaunchLift = 22;
/// A bowed shot leaves the actor's hand, and lands on a member's chest.
constexpr engine::Vec2 kHandOffset{5, 50};
constexpr float kMemberChest = 15;
/// The frames of a bowed shot's animation that it holds while it flies and as it lands.
constexpr int kFlightFrame = 2;
constexpr int kLandingFrame = 8;
// These bounds are compared with the pass count before it goes up. A hitting shot is held on its
// flight frame from 2 to 11, and at 12 the flinch cue moves it to the landing frame.
constexpr int kFlightFrameFirst = 2;
constexpr int kFlightFrameLast = 11;
/// The effect that a shot's animation stands on.
constexpr int kEffectRole = 0;
constexpr int kShotEffect = 8;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

}  // namespace

// Each start command makes the model, stores its path and queues the polled step with its own
// argument text, so the step finds the same target again. Straight shots live in the stage's
// overlays by enemy, bowed ones in its slots by unit.
void ProjectileCommands::Register(CommandTable& table) {
    table.AddOnce(ProjectileA, [this](const CommandArgs& args) { StartStraightShot(args); });
    table.AddPolled(ProjectileAStep, [this](const CommandArgs& args) { return StepStraightShot(args); });
    table.AddOnce(ProjectileB, [this](const CommandArgs& args) { StartBowedShot(args); });
    table.AddPolled(ProjectileBStep, [this](const CommandArgs& args) { return StepBowedShot(args); });
}

// A unit listed more than once gives its first place.
int ProjectileCommands::TargetPlace(int unit) const {
    const std::vector<int>& targets = _player.Stage().Current()._targetSlots;
    const auto found = std::ranges::find(targets, unit);
    return found == targets.end() ? -1 : static_cast<int>(found - targets.begin());
}

// A place of -1, or one beyond the end of the mark list, counts as a hit.
bool ProjectileCommands::Missed(int place) const {
    const std::vector<bool>& missed = _player.Stage().Current()._targetMarkA;
    return place >= 0 && place < static_cast<int>(missed.size()) && missed[static_cast<std::size_t>(place)];
}

// The argument counts from the first enemy, so kSideSlots is added to get the unit. An enemy that
// is not among the targets gets no model and no step.
void ProjectileCommands::StartStraightShot(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    SharedMotion& motion = _player.Motion();
    const int enemy = args.Index(0, SceneStage::kSideSlots);
    const int place = TargetPlace(enemy + SceneStage::kSideSlots);
    if (place < 0) {
        return;
    }
    const auto at = static_cast<std::size_t>(enemy);
    SceneValue from;
    from.slot = stage.ActorSlot();
    from.kind = kMiddleAnchor;
    from.offsetY = kLaunchLift;
    // One start point serves all the straight shots, while the end is kept by enemy; a later start
    // rewrites it for the shots still flying.
    motion._moveFrom = stage.GetPosition(from, true, false);
    SceneValue& to = stage._overlayPlacements[at];
    to = SceneValue{};
    to.slot = enemy + SceneStage::kSideSlots;
    to.kind = kMiddleAnchor;
    to.offsetY = 50;
    auto& entry = stage._overlays[at];
    // An earlier shot at this enemy may still hold the entry, so its model is released before the
    // new object takes its place.
    if (entry) {
        entry->Release();
    }
    entry = std::make_unique<DisplayObject>();
    entry->CreateModel(kProjectileModel, true);
    entry->SetScale(kScale, kScale);
    entry->SetRenderQueue(kQueue);
    entry->SetLoop(true);
    motion._slotMoveTo[at] = stage.GetPosition(to, false, false);
    const bool missed = Missed(place);
    entry->PlayAnimation(missed ? 0 : 1);
    entry->SetVisible(true);
    entry->SetPosition(motion._moveFrom.x, motion._moveFrom.y);
    _effectCounters[at] = 0;
    // The range multiplies the number of steps, not their length: a hit flies 8 passes, a miss 16
    // at the same speed.
    _effectRanges[at] = missed ? 2 : 1;
    _player.QueueCommand(Text(ProjectileAStep), args.Text());
}

bool ProjectileCommands::StepStraightShot(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SharedMotion& motion = _player.Motion();
    const int enemy = args.Index(0, SceneStage::kSideSlots);
    if (TargetPlace(enemy + SceneStage::kSideSlots) < 0) {
        return true;
    }
    const auto at = static_cast<std::size_t>(enemy);
    auto& entry = stage._overlays[at];
    // Without a model there is nothing left to move, so the entry is dropped and the step
    // finishes.
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    const int pass = ++_effectCounters[at];
    const int range = _effectRanges[at];
    const engine::Vec2 end = motion._slotMoveTo[at];
    if (pass <= kStraightSteps * range) {
        // The factor is one eighth for each pass: pass 4 is halfway and pass 8 is the end point. A
        // miss goes on to pass 16, a factor of 2, which is as far again beyond the target.
        const engine::Vec2 point = motion._moveFrom + (end - motion._moveFrom) * (0.125F * static_cast<float>(pass));
        entry->SetPosition(point.x, point.y);
        return false;
    }
    // A hit is held on the target while its animation plays out; a miss stays at the last point it
    // reached.
    if (range == 1) {
        entry->SetPosition(end.x, end.y);
    }
    return ReleaseWhenPlayed(entry);
}

void ProjectileCommands::StartBowedShot(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int unit = SceneStage::CheckedSlot(args.Int(0));
    // The step reads the delay and the last pass for itself; the values read here are not kept.
    args.Int(1);
    args.Int(2);
    const int actor = stage.ActorSlot();
    const auto at = static_cast<std::size_t>(unit);
    const int place = TargetPlace(unit);

    DisplayObject& object = stage.PutSlot(unit);
    object.CreateModel(kProjectileModel, true);
    // The negative x scale mirrors the model for a shot at a member.
    object.SetScale(unit < SceneStage::kSideSlots ? -kScale : kScale, kScale);
    object.SetRenderQueue(kQueue);
    object.SetLoop(false);
    _arcCounters[at] = 0;
    SceneValue hand;
    hand.slot = actor;
    hand.kind = ClassifyId(static_cast<int>(scene._kind), kEffectRole, kShotEffect);
    hand.offsetX = static_cast<int>(kHandOffset.x);
    hand.offsetY = static_cast<int>(kHandOffset.y);
    _arcStarts[at] = stage.GetPosition(hand, false, false);
    // The end is fixed at the start, so a target that moves during the flight does not take the
    // landing point with it.
    _arcEnds[at] = stage._slotPositions[at];
    if (unit < SceneStage::kSideSlots) {
        _arcEnds[at].y -= kMemberChest;
    } else {
        const engine::Vec2 part = stage.GetSlotAnchorOffset(unit, kMiddleAnchor, false, false);
        // The anchor's y runs opposite to the stage's, so its sign is turned before it is added.
        _arcEnds[at] += engine::Vec2(part.x, -part.y);
    }
    object.PlayAnimation(Missed(place) ? 0 : 1);
    object.SetPosition(_arcStarts[at].x, _arcStarts[at].y);
    object.SetVisible(true);
    _player.QueueCommand(Text(ProjectileBStep), args.Text());
}

// One pass holds the animation, queues the cue that is due, counts up and then moves the shot. The
// cues come before the test of the delay, so they keep to their pass numbers even while the shot
// still waits.
bool ProjectileCommands::StepBowedShot(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int unit = SceneStage::CheckedSlot(args.Int(0));
    const int delay = args.Int(1);
    const int last = args.Int(2);
    const auto at = static_cast<std::size_t>(unit);
    std::unique_ptr<DisplayObject>& entry = stage._slots[at];
    if (!entry || !entry->HasModel()) {
        entry.reset();
        return true;
    }
    const bool missed = Missed(TargetPlace(unit));
    const int range = missed ? 2 : 1;
    // The count goes up by one a pass, so each cue is met once, and the first pass reads 0, the
    // launch cue.
    const int before = _arcCounters[at];
    if (!missed && before >= kFlightFrameFirst && before <= kFlightFrameLast) {
        entry->SetFrame(kFlightFrame);
    }
    const std::string number = std::to_string(unit);
    if (before == kLaunchCue) {
        _player.QueueCommand(Text(SePlayAtUnit), std::string(scene_keywords::kShotLaunchSound));
    } else if (before == kArrivalCue) {
        _player.QueueCommand(Text(HitSound), fmt::format("{}{}{}", scene_keywords::kShotHitSoundPrefix, number,
                                                         scene_keywords::kShotHitSoundSuffix));
        _player.QueueCommand(Text(GuardMarks), number);
    } else if (before == kFlinchCue) {
        _player.QueueCommand(Text(HitReaction), fmt::format("{}{}{}", scene_keywords::kShotFlinchPrefix, number,
                                                            scene_keywords::kShotHitSoundSuffix));
        // The reaction is queued for a miss too; just the jump to the landing frame is kept for a
        // hit.
        if (!missed) {
            entry->SetFrame(kLandingFrame);
        }
    }
    const int pass = _arcCounters[at] = before + 1;
    if (pass <= delay) {
        return false;
    }
    const int span = last - delay;
    // The test of the span also keeps the divisions below from a zero divisor: when the last pass
    // is not after the delay, the shot goes to its end as soon as the delay is over.
    if (pass > last * range || span <= 0) {
        entry->SetPosition(_arcEnds[at].x, _arcEnds[at].y);
        return ReleaseWhenPlayed(entry);
    }
    const auto t = static_cast<float>(pass - delay);
    const auto n = static_cast<float>(span);
    // With delay 4 and last pass 12 the span is 8: a hit on pass 8 has t = 4 and is halfway, and
    // on pass 12 it is at the end. The range doubles the distance a miss covers in a pass.
    engine::Vec2 offset = (_arcEnds[at] - _arcStarts[at]) / n * t * static_cast<float>(range);
    // The sine adds at most one unit: -1 at the middle of the span and 0 at its end.
    offset.y += std::sin(-std::numbers::pi_v<float> / n * t);
    const engine::Vec2 point = _arcStarts[at] + offset;
    entry->SetPosition(point.x, point.y);
    return false;
}

}  // namespace ember
