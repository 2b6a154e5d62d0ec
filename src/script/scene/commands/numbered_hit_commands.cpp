// Hit effects chosen by number on the action's targets.

#include "script/scene/commands/numbered_hit_commands.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_args.h"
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

// Queue for the hit effects of both forms; the in-turn form adds one for the raised action, which
// then draws in 3001.
constexpr int kHitQueue = 3000;
/// One action's effects in turn stand over the other hit effects.
constexpr int kRaisedHitAction = 243;
/// The sword's wide sweep shows effect 55 mirrored on the members it reaches, a little lower and to the left.
constexpr int kMirroredEffect = 55;
// The mirroring needs three things at once: this action code, the effect number above and a scene
// kind of 0.
constexpr int kMirroredAction = 24;
// Added to the finished point, so a member's effect placed at (200, 100) moves to (190, 110); y
// grows downwards.
constexpr engine::Vec2 kMirroredShift{-10, 10};
constexpr int kTargetRole = 1;
constexpr int kMiddleAnchor = 1;
/// A member's effect in turn stands over its chest, from its home point, wherever the member has stepped to.
constexpr engine::Vec2 kMemberEffectFromHome{9, -22};

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

// `place` is the position in the target list, not a slot number. A mark list shorter than the
// target list is allowed: a target beyond its end counts as hit.
bool IsMissed(const SceneRequest& scene, std::size_t place) {
    return place < scene._targetMarkA.size() && scene._targetMarkA[place];
}

/// Throws ScriptError, before anything is shown, for a target list that reaches past the slots of a form.
void CheckTargets(const SceneRequest& scene, int firstSlot) {
    const auto count = static_cast<int>(scene._targetSlots.size());
    // The last slot used is firstSlot + count - 1, so a sum equal to the slot count still fits and
    // only a larger one throws.
    if (firstSlot + count > SceneStage::kSpriteSlotCount) {
        throw ScriptError(fmt::format("{} targets are more than the sprite slots from {}", count, firstSlot));
    }
    // The returned slots are dropped; the call is made for its check alone, before the callers use
    // the numbers as indexes.
    for (const int target : scene._targetSlots) {
        SceneStage::CheckedSlot(target);
    }
}

/// The offset and scale of the effects in turn, by the action.
void PlacementFor(const SceneRequest& scene, engine::Vec2& offset, engine::Vec2& scale) {
    // Both results are written first, so an action without a case below gets no shift and the
    // effect's natural size and facing.
    offset = {0, 0};
    scale = {1, 1};
    constexpr int kRowWithOffset = 56;
    switch (scene._code) {
        case 25:
        case 36:
            offset.y = 22;
            break;
        case 27:
            offset = {-10, 20};
            break;
        case 151:
            offset.x = 20;
            // The first target alone decides the facing for the whole list: if it is an enemy, a
            // negative width mirrors all the effects. The empty test must come first, because
            // front() on an empty list is undefined.
            if (!scene._targetSlots.empty() && scene._targetSlots.front() >= SceneStage::kSideSlots) {
                scale.x = -1;
            }
            break;
        case 194:
            // This action shifts its effect in one of its scripts only; with another script number
            // it keeps the plain placement.
            if (scene._scriptNumber == kRowWithOffset) {
                offset = {-10, 15};
            }
            break;
        default:
            break;
    }
}

}  // namespace

// Both all-at-once commands share one start and one step. A start sets up state and queues its
// step command with the same argument text; the step returns false while it must be called again
// and true once finished.
void NumberedHitCommands::Register(CommandTable& table) {
    table.AddOnce(NumberedHitA, [this](const CommandArgs& args) { StartAllAtOnce(args); });
    table.AddOnce(NumberedHitAAlt, [this](const CommandArgs& args) { StartAllAtOnce(args); });
    table.AddPolled(NumberedHitAStep, [this](const CommandArgs&) { return PollAllAtOnce(); });
    table.AddOnce(NumberedHitB, [this](const CommandArgs& args) { StartInTurn(args); });
    table.AddPolled(NumberedHitBStep, [this](const CommandArgs& args) { return StepInTurn(args); });
}

void NumberedHitCommands::StartAllAtOnce(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int effect = args.Index(0, TextStyleTables::kModelCountB);
    // This stands before the first PutSlot, so a list that cannot be shown in full throws with no
    // effect started.
    CheckTargets(scene, kAllAtOnceSlots);
    const std::string model = SceneModelPath(TextStyleTables::ModelNameB(effect));
    const int table = static_cast<int>(scene._kind);
    // Worked out once for the action, but it takes effect for member targets only; the enemy
    // branch below leaves `mirror` false.
    const bool mirrored = table == 0 && effect == kMirroredEffect && scene._code == kMirroredAction;
    for (std::size_t i = 0; i < scene._targetSlots.size(); ++i) {
        // A missed target leaves its sprite slot unused but still counts in the numbering: with
        // three targets and the second missed, slots 50 and 52 are filled. PollAllAtOnce passes
        // over such gaps.
        if (IsMissed(scene, i)) {
            continue;
        }
        const int target = scene._targetSlots[i];
        SceneValue request;
        request.slot = target;
        request.kind = ClassifyId(table, kTargetRole, effect);
        engine::Vec2 point;
        bool mirror = false;
        // Members take an offset from the style tables on top of their anchor, with its fractions
        // cut off by the casts; enemies are placed by the anchor alone.
        if (target < SceneStage::kSideSlots) {
            const engine::Vec2 offset = TextStyleTables::GetCharOffset(effect, 1, 1);
            request.offsetX = static_cast<int>(offset.x);
            request.offsetY = static_cast<int>(offset.y);
            mirror = mirrored;
            // A mirrored effect is placed from the member's home point, any other from where the
            // member stands.
            request.useBase = mirror;
            point = stage.GetPosition(request, true, false);
            if (mirror) {
                point += kMirroredShift;
            }
        } else {
            point = stage.GetPosition(request, false, false);
        }
        DisplayObject& object = stage.PutSlot(kAllAtOnceSlots + static_cast<int>(i));
        // If the model cannot be created, none of the settings below are made, and the wait does
        // not count an object that has no model.
        if (object.CreateModel(model, true)) {
            object.SetVisible(true);
            object.SetScale(mirror ? -1.0F : 1.0F, 1.0F);
            object.SetRenderQueue(kHitQueue);
            // The effect must not loop, since PollAllAtOnce waits for its animation to be done.
            object.SetLoop(false);
            object.PlayAnimation(0);
            object.SetPosition(point.x, point.y);
        }
    }
    _player.QueueCommand(Text(NumberedHitAStep), args.Text());
}

bool NumberedHitCommands::PollAllAtOnce() {
    SceneStage& stage = _player.Stage();
    // The list is read anew on each poll, so the count is cut to the slots that exist from the
    // first one on, which keeps the slot numbers below in range.
    const int count =
        std::min(static_cast<int>(stage.Current()._targetSlots.size()), SceneStage::kSpriteSlotCount - kAllAtOnceSlots);
    bool playing = false;
    bool played = false;
    for (int i = 0; i < count; ++i) {
        const DisplayObject* object = stage.Slot(kAllAtOnceSlots + i);
        if (object == nullptr || !object->HasModel()) {
            continue;
        }
        // One finished effect settles the matter, so the search stops here. If target 0 still
        // plays and target 1 is done, both flags are set and the wait ends.
        if (object->IsAnimationDone()) {
            played = true;
            break;
        }
        playing = true;
    }
    if (!played && playing) {
        return false;
    }
    // The first to have played takes the others with it; with every target missed nothing plays to wait for.
    for (int i = 0; i < count; ++i) {
        stage.ReleaseSlot(kAllAtOnceSlots + i);
    }
    return true;
}

void NumberedHitCommands::StartInTurn(const CommandArgs& args) {
    // The number is read here for its check and then dropped; StepInTurn reads it again from the
    // same argument text.
    args.Index(0, TextStyleTables::kModelCountC);
    CheckTargets(_player.Stage().Current(), kInTurnSlots);
    // The counter must be 0 before the step command runs, as it names the first target to start
    // and is also what lets the form for all together start.
    _targetEffectStep = 0;
    _player.QueueCommand(Text(NumberedHitBStep), args.Text());
}

// Each pass starts at most one target in turn, then looks over all the slots. With three targets,
// passes one to three start places 0, 1 and 2, and later passes only wait. An empty list finishes
// on the first pass.
bool NumberedHitCommands::StepInTurn(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int effect = args.Index(0, TextStyleTables::kModelCountC);
    const bool together = args.Count() > 1 && args.Field(1) == scene_keywords::kAll;
    // Checked on each pass, because the target list is read from the scene again and the slots
    // below are numbered by it.
    CheckTargets(scene, kInTurnSlots);
    engine::Vec2 offset;
    engine::Vec2 scale;
    PlacementFor(scene, offset, scale);
    const auto count = static_cast<int>(scene._targetSlots.size());
    if (!together && _targetEffectStep < count) {
        // The counter is the place to start. Once it reaches the count nothing more is started,
        // though it goes on rising until the effects end.
        StartTargetEffect(effect, _targetEffectStep, offset, scale);
    } else if (together && _targetEffectStep == 0) {
        // All targets start on the pass where the counter is 0; the counter then moves on, so
        // later passes do not start them again.
        for (int i = 0; i < count; ++i) {
            StartTargetEffect(effect, i, offset, scale);
        }
    }
    bool finished = true;
    for (int i = 0; i < count; ++i) {
        DisplayObject* object = stage.Slot(kInTurnSlots + i);
        if (object == nullptr || !object->HasModel()) {
            continue;
        }
        // A finished effect is hidden and released at once, without waiting for the others, unlike
        // in the all-at-once form.
        if (object->IsAnimationDone()) {
            object->SetVisible(false);
            object->Release();
        } else {
            finished = false;
        }
    }
    if (finished) {
        // Back to 0, so that the next run begins with its first target again.
        _targetEffectStep = 0;
        return true;
    }
    ++_targetEffectStep;
    return false;
}

void NumberedHitCommands::StartTargetEffect(int effect, int place, engine::Vec2 offset, engine::Vec2 scale) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const auto index = static_cast<std::size_t>(place);
    // `place` must be below the number of targets, as the index is not checked here; StepInTurn
    // keeps to that.
    const int target = scene._targetSlots[index];
    engine::Vec2 point;
    if (target < SceneStage::kSideSlots) {
        // A home point of (100, 200) gives (109, 178); action 25 then lowers it by 22 to (109,
        // 200).
        point = engine::Vec2(stage._slotBasePositions[static_cast<std::size_t>(SceneStage::CheckedSlot(target))]) +
                kMemberEffectFromHome;
    } else {
        SceneValue request;
        request.slot = target;
        request.kind = kMiddleAnchor;
        point = stage.GetPosition(request, false, false);
    }
    point += offset;
    DisplayObject& object = stage.PutSlot(kInTurnSlots + place);
    if (object.CreateModel(SceneModelPath(TextStyleTables::ModelNameC(effect)), true)) {
        // The actions that strike the whole line show their effect also where it missed.
        const bool alwaysShown = std::ranges::find(TextStyleTables::kMarkExemptSubjects, scene._code) !=
                                 TextStyleTables::kMarkExemptSubjects.end();
        // A missed target's effect is hidden, not left out: it still plays, so it takes its turn
        // and StepInTurn waits for it as for the others.
        object.SetVisible(alwaysShown || !IsMissed(scene, index));
        object.SetScale(scale.x, scale.y);
        object.SetRenderQueue(scene._code == kRaisedHitAction ? kHitQueue + 1 : kHitQueue);
        object.SetPosition(point.x, point.y);
        object.SetLoop(false);
        object.PlayAnimation(0);
    }
}

}  // namespace ember
