// Models that play once in a numbered slot while the script waits for them.

#include "script/scene/commands/slot_animation_commands.h"

#include <algorithm>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/slot_requests.h"
#include "script/scene/commands/trail_image_commands.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/unit_sizes.h"

namespace ember {
namespace {

using enum SceneCommand;
namespace keywords = scene_keywords;

// Starts model animations on the scene's stage and makes the script wait for them. Each start
// handler fills a sprite slot or an overlay, sets up scale, queue and position, and then queues
// the matching step command, whose handler returns false while there is still something to wait
// for. Rays, veils and the loop use the sprite slots; the glow, the sparks, the bloom and the
// pulses share the overlays, so two of them with the same overlay index work on the same object.
// The loop does not end by itself: its poll waits until the object is hidden or gone, which the
// end command brings about.
constexpr std::string_view kRaysModel = "slot_rays";
constexpr std::string_view kVeilModel = "slot_veil";
constexpr std::string_view kLoopModel = "slot_loop";
constexpr std::string_view kBloomModel = "target_bloom";
constexpr std::string_view kPulseModel = "target_pulse";

constexpr engine::Vec2 kCentre{480, 270};
/// Slot 1 of the rays and the veil stands on the actor instead of the middle of the screen.
constexpr int kActorSlot = 1;
constexpr int kRaysQueueBase = 2649;
constexpr int kRaysQueueStep = 100;
// Slot 0 of the veil comes before the rays of slot 0 (2649) in queue order; the other veil slots
// use 2661, between the rays of slot 0 and those of slot 1 (2749).
constexpr int kVeilBackQueue = 2621;
constexpr int kVeilFrontQueue = 2661;
constexpr int kGlowQueue = 3000;
/// The hit sparks take the second half of the effect slots.
constexpr int kSparkBank = 10;
constexpr float kFigureScale = 2.25F;
/// Where a model stands on a member (its chest) and on an enemy's model.
constexpr engine::Vec2 kOnMember{0, 22};
// The y of these offsets is subtracted from the unit's point, so a positive y moves the model up
// the screen.
constexpr engine::Vec2 kOnModel{5, 50};
/// The loop stands a little further out on a member, towards the foes.
constexpr engine::Vec2 kLoopOnMember{15, 22};
constexpr int kMiddleAnchor = 1;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

/// The object of an effect slot, made with its model only when the slot is empty; one that stands there is used as
/// it is. False when the model cannot be shown.
bool ReuseOrCreate(std::unique_ptr<DisplayObject>& entry, std::string_view model) {
    // An object without a model counts as empty and is replaced. If the new model cannot be
    // created, the object still stays in the entry, so callers must go by the result and not by
    // the pointer.
    if (!entry || !entry->HasModel()) {
        entry = std::make_unique<DisplayObject>();
        if (!entry->CreateModel(SceneModelPath(model), true)) {
            return false;
        }
    }
    // A reused object may have been left paused or hidden by an earlier command, so both states
    // are set again here.
    entry->SetPaused(false);
    entry->SetVisible(true);
    return true;
}

}  // namespace

// Starts are registered to run once and the step handlers as polls whose bool says whether the
// wait is over. Rays and veils share one poll, because both play once in a sprite slot. The
// handlers capture this object by pointer, so it must stay alive and in place for as long as the
// table can call them.
void SlotAnimationCommands::Register(CommandTable& table) {
    table.AddOnce(SlotAnimA, [this](const CommandArgs& args) { StartRays(args); });
    table.AddPolled(SlotAnimAStep, [this](const CommandArgs& args) { return PollSlot(args); });
    table.AddOnce(SlotAnimB, [this](const CommandArgs& args) { StartVeil(args); });
    table.AddPolled(SlotAnimBStep, [this](const CommandArgs& args) { return PollSlot(args); });
    table.AddOnce(SlotAnimC, [this](const CommandArgs& args) { StartFollowingGlow(args); });
    table.AddPolled(SlotAnimCStep, [this](const CommandArgs& args) { return PollFollowingGlow(args); });
    table.AddOnce(SlotAnimD, [this](const CommandArgs& args) { StartHitSpark(args); });
    table.AddPolled(SlotAnimDStep, [this](const CommandArgs& args) { return PollHitSpark(args); });
    table.AddOnce(SlotAnimE, [this](const CommandArgs& args) { StartLoop(args); });
    table.AddPolled(SlotAnimEStep, [this](const CommandArgs& args) { return PollLoop(args); });
    table.AddOnce(SlotAnimF, [this](const CommandArgs&) { StartTargetBloom(); });
    table.AddPolled(SlotAnimFStep, [this](const CommandArgs&) { return PollTargetBloom(); });
    table.AddOnce(SlotAnimEnd, [this](const CommandArgs& args) { EndLoop(args); });
    table.AddOnce(SlotAnimG, [this](const CommandArgs&) { StartTargetPulses(); });
    table.AddPolled(SlotAnimGStep, [this](const CommandArgs&) { return PollTargetPulses(); });
}

int SlotAnimationCommands::ActorVariant(const SceneRequest& scene) {
    // front() on an empty list is undefined, so this test has to come first. Later entries have no
    // say: extras of 4 and 18 give animation 2.
    if (scene._targetExtras.empty()) {
        return 0;
    }
    switch (scene._targetExtras.front()) {
        case 2:
            return 1;
        case 4:
            return 2;
        case 18:
            return 3;
        default:
            return 0;
    }
}

// The point is written only when the result is true, so callers must test it before they move
// anything. With the actor at (300, 400) and an offset of {5, 50}, the model goes to (305, 350).
bool SlotAnimationCommands::AnchorPoint(std::string_view word, int figure, engine::Vec2 actorOffset,
                                        engine::Vec2 targetOffset, engine::Vec2& point) const {
    const SceneStage& stage = _player.Stage();
    if (word == keywords::kSelf) {
        const engine::Vec2 at = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
        point = {at.x + actorOffset.x, at.y - actorOffset.y};
        return true;
    }
    if (word == keywords::kTarget) {
        const int target = stage.FirstTarget();
        // A negative slot means that the scene has no target. It must be caught before the slot is
        // used as an index below.
        if (target < 0) {
            return false;
        }
        const engine::Vec2 at = stage._slotPositions[static_cast<std::size_t>(SceneStage::CheckedSlot(target))];
        point = {at.x + targetOffset.x, at.y - targetOffset.y};
        return true;
    }
    // This anchor word is the text of the trail command itself, not one of the keywords. Both
    // offsets are ignored for a figure; only the fixed lift applies, so a figure at y 300 gives
    // 278.
    if (word == SceneCommandText(ActorTrail)) {
        const engine::Vec2 at = _trails.FigurePosition(figure);
        point = {at.x, at.y - kFigureLift};
        return true;
    }
    return false;
}

void SlotAnimationCommands::StartRays(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int n = args.Index(0, SceneStage::kSpriteSlotCount);
    engine::Vec2 point = kCentre;
    if (n == kActorSlot) {
        point = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())];
    }
    DisplayObject& object = stage.PutSlot(n);
    if (object.CreateModel(SceneModelPath(kRaysModel), true)) {
        object.SetVisible(true);
        object.SetScale(1, 1);
        // Each slot gets a queue of its own: 2649 for slot 0, 2749 for slot 1, 2849 for slot 2.
        // The same number also picks the animation below.
        object.SetRenderQueue(kRaysQueueStep * n + kRaysQueueBase);
        object.SetPosition(point.x, point.y);
        object.SetLoop(false);
        object.PlayAnimation(n);
    }
    // The poll is queued even when the model could not be created; it then finds no model and ends
    // at once. It gets the same argument text, so it looks at the same slot.
    _player.QueueCommand(Text(SlotAnimAStep), args.Text());
}

void SlotAnimationCommands::StartVeil(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int n = args.Index(0, SceneStage::kSpriteSlotCount);
    engine::Vec2 point = kCentre;
    if (n == kActorSlot) {
        // Only the height follows the actor, while x stays at 480. An actor at y 300 puts the veil
        // at (480, 278), whereas the rays take over both coordinates.
        point.y = stage._slotPositions[static_cast<std::size_t>(stage.ActorSlot())].y - kFigureLift;
    }
    DisplayObject& object = stage.PutSlot(n);
    if (object.CreateModel(SceneModelPath(kVeilModel), true)) {
        object.SetVisible(true);
        object.SetScale(1, 1);
        object.SetRenderQueue(n == 0 ? kVeilBackQueue : kVeilFrontQueue);
        object.SetPosition(point.x, point.y);
        object.SetLoop(false);
        object.PlayAnimation(n);
    }
    _player.QueueCommand(Text(SlotAnimBStep), args.Text());
}

bool SlotAnimationCommands::PollSlot(const CommandArgs& args) {
    DisplayObject* object = _player.Stage().Slot(args.Index(0, SceneStage::kSpriteSlotCount));
    // An empty slot or an object without a model counts as finished, so a failed start or a slot
    // cleared in the meantime cannot hold up the script.
    if (object == nullptr || !object->HasModel()) {
        return true;
    }
    if (!object->IsAnimationDone()) {
        return false;
    }
    object->SetVisible(false);
    object->Release();
    return true;
}

// The fields are the overlay number, the anchor word and the facing word. The number also names
// the trail figure when the anchor is a figure.
void SlotAnimationCommands::StartFollowingGlow(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int n = args.Index(0, SceneStage::kSlotCount);
    const std::string& anchor = args.Field(1);
    const std::string& facing = args.Field(2);
    engine::Vec2 point;
    // The start uses the member offset for the actor and the model offset for the target, whatever
    // their sides. The poll then picks the offsets by the side of each slot and moves the glow
    // accordingly.
    const bool placed = AnchorPoint(anchor, n, kOnMember, kOnModel, point);
    const int animation = ActorVariant(stage.Current());
    auto& entry = stage._overlays[static_cast<std::size_t>(n)];
    if (ReuseOrCreate(entry, kFigureGlowModel)) {
        if (facing == keywords::kFacing) {
            entry->SetScale(kFigureScale, kFigureScale);
        } else if (facing == keywords::kMirrored) {
            // A negative x scale mirrors the model. With any other facing word neither branch
            // runs, and a reused object keeps the scale it had.
            entry->SetScale(-kFigureScale, kFigureScale);
        }
        entry->SetRenderQueue(kGlowQueue);
        if (placed) {
            entry->SetPosition(point.x, point.y);
        }
        entry->SetLoop(false);
        entry->PlayAnimation(animation);
    }
    // The whole argument text is passed on, because the poll needs the anchor word as well as the
    // overlay number to keep following.
    _player.QueueCommand(Text(SlotAnimCStep), args.Text());
}

bool SlotAnimationCommands::PollFollowingGlow(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int n = args.Index(0, SceneStage::kSlotCount);
    auto& entry = stage._overlays[static_cast<std::size_t>(n)];
    if (!entry || !entry->HasModel()) {
        // Dropping the object as well leaves the overlay truly empty for the next command that
        // uses it.
        entry.reset();
        return true;
    }
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    engine::Vec2 point;
    // The point is worked out again on each poll, so the glow moves along with its unit or figure.
    // Without a target AnchorPoint refuses the target word, and the glow stays where it was.
    if (AnchorPoint(args.Field(1), n, IsMemberSlot(actor) ? kOnMember : kOnModel,
                    IsMemberSlot(target) ? kOnMember : kOnModel, point)) {
        entry->SetPosition(point.x, point.y);
    }
    return ReleaseWhenPlayed(entry);
}

void SlotAnimationCommands::StartHitSpark(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    // The bound leaves room for the bank that is added below: spark 0 stands in overlay 10, and
    // the highest number allowed lands in the last slot. The poll must use the same bound and
    // shift to find the object again.
    const int n = args.Index(0, SceneStage::kSlotCount - kSparkBank);
    const bool facing = args.Field(1) == keywords::kFacing;
    const int target = stage.FirstTarget();
    if (target < 0) {
        // This is thrown before any overlay is touched or any poll queued, so a scene without a
        // target leaves nothing behind.
        throw ScriptError("a hit spark needs a target");
    }
    SceneValue request;
    request.slot = SceneStage::CheckedSlot(target);
    request.kind = kMiddleAnchor;
    const engine::Vec2 point = stage.GetPosition(request, false, false) + GetHitOffset(n);
    auto& entry = stage._overlays[static_cast<std::size_t>(n + kSparkBank)];
    if (ReuseOrCreate(entry, kHitSparkModel)) {
        // Any word other than the facing keyword mirrors the spark, a missing match included; the
        // glow, in contrast, needs an explicit word for it.
        entry->SetScale(facing ? 1.0F : -1.0F, 1.0F);
        entry->SetRenderQueue(kGlowQueue);
        entry->SetPosition(point.x, point.y);
        entry->SetLoop(false);
        entry->PlayAnimation(0);
    }
    _player.QueueCommand(Text(SlotAnimDStep), args.Text());
}

bool SlotAnimationCommands::PollHitSpark(const CommandArgs& args) {
    const int n = args.Index(0, SceneStage::kSlotCount - kSparkBank);
    return ReleaseWhenPlayed(_player.Stage()._overlays[static_cast<std::size_t>(n + kSparkBank)]);
}

void SlotAnimationCommands::StartLoop(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int n = args.Index(0, SceneStage::kSpriteSlotCount);
    engine::Vec2 point;
    const bool placed = AnchorPoint(args.Field(1), n, kOnMember, kOnModel, point);
    DisplayObject& object = stage.PutSlot(n);
    if (object.CreateModel(SceneModelPath(kLoopModel), true)) {
        object.SetVisible(true);
        object.SetScale(kFigureScale, kFigureScale);
        object.SetRenderQueue(kGlowQueue);
        if (placed) {
            object.SetPosition(point.x, point.y);
        }
        // A looping animation gives no end to wait for, which is why PollLoop looks at visibility
        // instead.
        object.SetLoop(true);
        object.SetAnimationChecked(0);
    }
    _player.QueueCommand(Text(SlotAnimEStep), args.Text());
}

// Keeps the loop on its anchor and turned the right way for as long as it is shown. The scale is
// set on each poll from the actor's side: 2.25 across for a member, -2.25 for anyone else.
bool SlotAnimationCommands::PollLoop(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int n = args.Index(0, SceneStage::kSpriteSlotCount);
    DisplayObject* object = stage.Slot(n);
    if (object == nullptr || !object->HasModel()) {
        return true;
    }
    const int actor = stage.ActorSlot();
    const int target = stage.FirstTarget();
    const bool member = IsMemberSlot(actor);
    object->SetScale(member ? kFigureScale : -kFigureScale, kFigureScale);
    engine::Vec2 point;
    // The wider offset of 15 applies only when the loop is anchored on a member as the actor; on a
    // member as the target it stands straight above the point.
    if (AnchorPoint(args.Field(1), n, member ? kLoopOnMember : kOnModel, IsMemberSlot(target) ? kOnMember : kOnModel,
                    point)) {
        object->SetPosition(point.x, point.y);
    }
    // Hiding the object is the signal that ends the wait; EndLoop gives it.
    return !object->IsVisible();
}

void SlotAnimationCommands::StartTargetBloom() {
    SceneStage& stage = _player.Stage();
    const int target = stage.FirstTarget();
    if (target < 0) {
        throw ScriptError("a bloom on the target needs a target");
    }
    SceneValue request;
    request.slot = SceneStage::CheckedSlot(target);
    request.kind = kMiddleAnchor;
    const engine::Vec2 point = stage.GetPosition(request, true, false);
    auto& entry = stage._overlays[0];
    // Unlike the glow and the sparks, the bloom does not reuse what stands in the overlay. The old
    // object is released first and then replaced, so the bloom starts on its own model.
    if (entry) {
        entry->Release();
    }
    entry = std::make_unique<DisplayObject>();
    if (entry->CreateModel(SceneModelPath(kBloomModel), true)) {
        entry->SetVisible(true);
        entry->SetScale(1, 1);
        entry->SetRenderQueue(stage_queues::kEffect);
        entry->SetPosition(point.x, point.y);
        entry->SetLoop(false);
        entry->PlayAnimation(0);
    }
    // The poll needs no fields, since the bloom stands in overlay 0 in every case.
    _player.QueueCommand(Text(SlotAnimFStep), "");
}

bool SlotAnimationCommands::PollTargetBloom() {
    return ReleaseWhenPlayed(_player.Stage()._overlays[0]);
}

void SlotAnimationCommands::EndLoop(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int n = args.WholeInt();
    DisplayObject* object = stage.Slot(n);
    if (object != nullptr && object->HasModel()) {
        // The object is hidden before its slot is released, so PollLoop ends whether it finds a
        // hidden object, one without a model or an empty slot.
        object->SetVisible(false);
    }
    stage.ReleaseSlot(n);
}

void SlotAnimationCommands::StartTargetPulses() {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const std::size_t count = scene._targetSlots.size();
    // Target i uses overlay i, so a longer list would index past the effect slots.
    if (count > static_cast<std::size_t>(SceneStage::kSlotCount)) {
        throw ScriptError(fmt::format("{} targets are more than the effect slots", count));
    }
    for (const int target : scene._targetSlots) {
        // The result is dropped on purpose: this pass is there for the check alone, ahead of the
        // loop that changes overlays.
        SceneStage::CheckedSlot(target);
    }
    for (std::size_t i = 0; i < count; ++i) {
        // A mark list shorter than the target list leaves the remaining targets unmarked. With
        // three targets and the marks false, true, the pulses stand in overlays 0 and 2, and
        // overlay 1 is not touched.
        if (i < scene._targetMarkA.size() && scene._targetMarkA[i]) {
            continue;
        }
        SceneValue request;
        request.slot = scene._targetSlots[i];
        request.kind = kMiddleAnchor;
        const engine::Vec2 point = stage.GetPosition(request, false, false);
        auto& entry = stage._overlays[i];
        if (entry) {
            entry->Release();
        }
        entry = std::make_unique<DisplayObject>();
        if (entry->CreateModel(SceneModelPath(kPulseModel), true)) {
            entry->SetVisible(true);
            entry->SetScale(1, 1);
            entry->SetRenderQueue(stage_queues::kEffect);
            entry->SetPosition(point.x, point.y);
            entry->SetLoop(false);
            entry->PlayAnimation(0);
        }
    }
    _player.QueueCommand(Text(SlotAnimGStep), "");
}

bool SlotAnimationCommands::PollTargetPulses() {
    SceneStage& stage = _player.Stage();
    // The target list is read afresh on each poll, so its length is capped by the overlays before
    // it is used for indexing.
    const std::size_t count = std::min(stage.Current()._targetSlots.size(), stage._overlays.size());
    bool waiting = false;
    for (std::size_t i = 0; i < count; ++i) {
        auto& entry = stage._overlays[i];
        if (!entry || !entry->HasModel()) {
            // Overlays of missed targets and of models that could not be created do not count as
            // waiting.
            continue;
        }
        if (entry->IsAnimationDone()) {
            entry->SetVisible(false);
            entry->Release();
            entry.reset();
            return true;
        }
        waiting = true;
    }
    // With every target missed nothing plays, and nothing is left to wait for.
    return !waiting;
}

}  // namespace ember
