// Bursts and sparks in numbered sprite slots.

#include "script/scene/commands/slot_burst_commands.h"

#include <string>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/slot_animation_commands.h"
#include "script/scene/commands/slot_requests.h"
#include "script/scene/commands/trail_image_commands.h"
#include "script/scene/participant_tests.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The wide burst that a member's actor sends off stands a long way before it.
constexpr int kWideBurst = 185;
// Replaces the x of 9 in the member offset for the wide burst; the height of 22 stays the same.
constexpr float kWideBurstReach = 100;
constexpr engine::Vec2 kMemberBurst{9, 22};
constexpr engine::Vec2 kEnemyBurst{5, 50};
constexpr float kTrailBurstScale = 2.25F;
constexpr float kTrailBurstLift = 22;
/// A spark on a member stands up and to the right of its point; on an enemy at its model's middle.
constexpr engine::Vec2 kMemberSpark{20, 20};
constexpr int kSparkAnchor = 1;
constexpr int kPlainHit = 1;

}  // namespace

// The three wait commands have names of their own but all end in WaitSlot, so a change there
// affects every burst and spark.
void SlotBurstCommands::Register(CommandTable& table) {
    table.AddOnce(ActorBurst, [this](const CommandArgs& args) { StartActorBurst(args); });
    table.AddPolled(SlotBurstWait, [this](const CommandArgs& args) { return WaitSlotBurst(args); });
    table.AddOnce(TrailBurst, [this](const CommandArgs& args) { StartTrailBurst(args); });
    table.AddPolled(TrailBurstWait, [this](const CommandArgs& args) { return WaitTrailBurst(args); });
    table.AddOnce(HitSpark, [this](const CommandArgs& args) { StartHitSpark(args); });
    table.AddPolled(HitSparkWait, [this](const CommandArgs& args) { return WaitHitSpark(args); });
}

// The slot is read from the first field, so each start must queue a text that begins with the
// number of the sprite slot it filled.
bool SlotBurstCommands::WaitSlot(const CommandArgs& args) {
    const int slot = args.Index(0, SceneStage::kSpriteSlotCount);
    return ReleaseWhenPlayed(_player.Stage()._slots[static_cast<std::size_t>(slot)]);
}

void SlotBurstCommands::StartActorBurst(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int sprite = args.Index(0, TextStyleTables::kModelCountB);
    const int slot = args.Index(1, SceneStage::kSpriteSlotCount);
    const int actor = stage.ActorSlot();
    DisplayObject& burst = stage.PutSlot(slot);
    if (burst.CreateModel(SceneModelPath(TextStyleTables::ModelNameB(sprite)))) {
        const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(actor)];
        engine::Vec2 offset = IsMember(actor) ? kMemberBurst : kEnemyBurst;
        // A member at (300, 400) sends burst 185 off from (400, 378) and any other from (309,
        // 378). For an enemy the number makes no difference.
        if (IsMember(actor) && sprite == kWideBurst) {
            offset.x = kWideBurstReach;
        }
        // Only the model is mirrored for an enemy, not the offset: an enemy at (600, 400) still
        // gets its burst at (605, 350).
        burst.SetScale(IsMember(actor) ? 1.0F : -1.0F, 1.0F);
        burst.SetPosition(point.x + offset.x, point.y - offset.y);
        burst.SetVisible(true);
        burst.SetLoop(false);
        burst.PlayAnimation(0);
    }
    // Only the slot is queued, not the whole text, because the first field here is the sprite
    // number. For sprite 12 in slot 3 the wait gets "3"; with the full text it would look at slot
    // 12.
    _player.QueueCommand(std::string(SceneCommandText(SlotBurstWait)), std::to_string(slot));
}

void SlotBurstCommands::StartTrailBurst(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int figure = args.Index(0, TrailImageCommands::kFigureCount);
    // The figure's number doubles as the sprite slot, so the burst replaces whatever stood in the
    // slot of that number. This relies on there being no more figures than sprite slots.
    DisplayObject& burst = stage.PutSlot(figure);
    if (burst.CreateModel(SceneModelPath(kTrailBurstModel))) {
        const engine::Vec2 point = _trails.FigurePosition(figure);
        burst.SetVisible(true);
        burst.SetScale(kTrailBurstScale, kTrailBurstScale);
        burst.SetRenderQueue(kTrailBurstQueue);
        burst.SetPosition(point.x, point.y - kTrailBurstLift);
        burst.SetLoop(false);
        burst.PlayAnimation(0);
    }
    _player.QueueCommand(std::string(SceneCommandText(TrailBurstWait)), args.Field(0));
}

void SlotBurstCommands::StartHitSpark(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int place = args.Int(0);
    if (place < 0 || place >= static_cast<int>(scene._targetSlots.size())) {
        // No wait is queued on this path or on the next early return, since nothing was started.
        return;
    }
    const int target = SceneStage::CheckedSlot(scene._targetSlots[static_cast<std::size_t>(place)]);
    if (GetTargetState(scene, target) != kPlainHit) {
        return;
    }
    // The spark's slot is the place in the target list, not the target's own slot. With targets 7
    // and 3, place 1 fills sprite slot 1 but stands on unit 3.
    DisplayObject& spark = stage.PutSlot(place);
    if (spark.CreateModel(SceneModelPath(SlotAnimationCommands::kHitSparkModel))) {
        spark.SetScale(IsMember(target) ? -1.0F : 1.0F, 1.0F);
        spark.SetRenderQueue(kHitSparkQueue);
        spark.SetLoop(false);
        spark.SetVisible(true);
        spark.PlayAnimation(0);
        const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(target)];
        if (IsMember(target)) {
            spark.SetPosition(point.x + kMemberSpark.x, point.y - kMemberSpark.y);
        } else {
            // An enemy's offset depends on its model, so it is asked from the stage; a member
            // always uses the fixed one, which puts a spark for (100, 300) at (120, 280).
            const engine::Vec2 anchor = stage.GetSlotAnchorOffset(target, kSparkAnchor, false, false);
            spark.SetPosition(point.x + anchor.x, point.y - anchor.y);
        }
    }
    // The full text works here because its first field is the place, which is also the slot that
    // was filled.
    _player.QueueCommand(std::string(SceneCommandText(HitSparkWait)), args.Text());
}

}  // namespace ember
