// Effect models that play once while the script waits for them.

#include "script/scene/commands/effect_model_commands.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/util/game_util.h"
#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;
namespace keywords = scene_keywords;

constexpr std::string_view kColumnsModel = "effect_columns";
constexpr std::string_view kReactionModel = "reaction_flare";
constexpr std::string_view kKindBurstModel = "kind_burst";
constexpr std::string_view kSigilModel = "field_sigil";
constexpr std::string_view kScreenLayerModel = "screen_layer";

constexpr engine::Vec2 kCentre{480, 270};
constexpr float kGlintLift = 50;
constexpr int kGlintQueue = 2649;
constexpr int kColumnCount = 3;
constexpr float kFirstColumn = 100;
constexpr float kColumnStep = 150;
constexpr float kFigureScale = 2.25F;
constexpr float kChestLift = 22;
/// The flare's pose pairs: a member who struck turns to face and back; any other shrinks and stands again.
constexpr int kStrikerPoseA = 23;
constexpr int kStrikerPoseB = 24;
constexpr int kOtherPoseA = 45;
constexpr int kOtherPoseB = 46;
/// Flares 2 and 3 stand among the figures; the others in front of them.
constexpr int kFlareAmongQueue = 2659;
constexpr int kFlareQueue = 3000;
constexpr int kFlareVariants = 5;
/// The flare whose poses come in the other order.
constexpr int kReversedFlare = 4;
constexpr float kBurstShift = 9;
constexpr int kSigilQueueBase = 2649;
constexpr int kSigilQueueStep = 100;
/// Slot 1 of the screen layer stands on the first target, among the effects; the others over the capture drawing.
constexpr int kTargetLayer = 1;
constexpr int kCaptureQueue = 4990;
constexpr int kMiddleAnchor = 1;

/// The plans whose members each take their own kind burst, counted from field 0 minus 3.
constexpr int kFirstMemberPlan = 55;
constexpr int kLastMemberPlan = 63;
// Field 3 names member 0 of such a plan, field 4 member 1, and so on.
constexpr int kMemberFieldBase = 3;
/// Two plans draw each member's burst a step further back than the one before.
constexpr int kLayeredPlanA = 48;
constexpr int kLayeredPlanB = 49;
constexpr int kBurstQueue = 5000;
constexpr int kLayeredQueueTop = 5005;

/// The master records of the actions whose bursts put some kinds in front: the action and its six flags.
struct BurstFlagsRow {
    // Compared with the scene's code in MasterFlagsToList; an action without a row gets an empty
    // list.
    int action;
    std::array<int, 6> flags;
};
/// Hunter's Ring raises the bursts of frost and of ember over the others.
constexpr std::array kBurstFlags{BurstFlagsRow{22, {0, 0, 0, 0, 1, 1}}};
/// The kinds that the flags stand for, in the order that the list takes them: flag 5, 6, 1, 2, 3, 4.
constexpr std::array<std::pair<int, int>, 6> kFlagKinds{{{4, 4}, {5, 5}, {0, 3}, {1, 2}, {2, 0}, {3, 1}}};

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

}  // namespace

// Walks kFlagKinds rather than the flags themselves, so the order of the list comes from that
// table. Action 22 has flags 4 and 5 set, counted from 0, and gets the kinds 4 and 5 with a count
// of 2.
EffectModelCommands::KindList EffectModelCommands::MasterFlagsToList(int action) {
    KindList list;
    const auto* row = std::ranges::find(kBurstFlags, action, &BurstFlagsRow::action);
    if (row == kBurstFlags.end()) {
        return list;
    }
    for (const auto& [flag, kind] : kFlagKinds) {
        if (row->flags[static_cast<std::size_t>(flag)] == 1) {
            // The count can't run past the array: kFlagKinds has six rows and kinds has room for
            // six.
            list.kinds[static_cast<std::size_t>(list.count++)] = kind;
        }
    }
    return list;
}

// Each effect is a pair: a start command that sets the model up and queues its step, and a polled
// step that returns true once the model has played. Apart from the glint, which lives in a cache,
// they all put their objects into the stage's numbered sprite slots, so two effects that run
// together need different slot numbers.
void EffectModelCommands::Register(CommandTable& table) {
    table.AddOnce(EffectAnimA, [this](const CommandArgs&) { StartTargetGlint(); });
    table.AddPolled(EffectAnimAStep, [this](const CommandArgs&) { return PollTargetGlint(); });
    table.AddOnce(EffectAnimB, [this](const CommandArgs&) { StartColumns(); });
    table.AddPolled(EffectAnimBStep, [this](const CommandArgs&) { return PollColumns(); });
    table.AddOnce(EffectAnimC, [this](const CommandArgs& args) { StartReaction(args); });
    table.AddPolled(EffectAnimCStep, [this](const CommandArgs& args) { return StepReaction(args); });
    table.AddOnce(EffectAnimD, [this](const CommandArgs& args) { StartKindBurst(args); });
    table.AddPolled(EffectAnimDStep, [this](const CommandArgs& args) { return PollKindBurst(args); });
    table.AddOnce(EffectAnimE, [this](const CommandArgs& args) { StartFieldSigil(args); });
    // The sigil needs no poll of its own, because field 0 of its arguments already is the sprite
    // slot that PollSlot reads.
    table.AddPolled(EffectAnimEStep, [this](const CommandArgs& args) { return PollSlot(args); });
    table.AddOnce(EffectAnimF, [this](const CommandArgs& args) { StartScreenLayer(args); });
    table.AddPolled(EffectAnimFStep, [this](const CommandArgs& args) { return PollScreenLayer(args); });
}

bool EffectModelCommands::PollSlot(const CommandArgs& args) const {
    DisplayObject* object = _player.Stage().Slot(args.Index(0, SceneStage::kSpriteSlotCount));
    // An empty slot counts as played. A start command queues its step even when its model could
    // not be created, and this keeps the script from waiting for it forever.
    if (object == nullptr || !object->HasModel()) {
        return true;
    }
    if (!object->IsAnimationDone()) {
        return false;
    }
    object->SetVisible(false);
    // Only the object is released here; the slot itself is not given back. PollScreenLayer does
    // that on top.
    object->Release();
    return true;
}

void EffectModelCommands::StartTargetGlint() {
    SceneStage& stage = _player.Stage();
    const int target = stage.FirstTarget();
    if (target < 0) {
        throw ScriptError("a glint over the target needs a target");
    }
    // Only the height follows the target. The glint stays in the middle of the field across, so a
    // target at y 300 puts it at (480, 250).
    const float y = stage._slotPositions[static_cast<std::size_t>(SceneStage::CheckedSlot(target))].y - kGlintLift;
    DisplayObject& glint = GetCachedAnimationAlt(kTargetGlint);
    if (glint.HasModel()) {
        glint.SetVisible(true);
        glint.SetScale(1, 1);
        glint.SetPosition(kCentre.x, y);
        glint.SetRenderQueue(kGlintQueue);
        glint.SetLoop(false);
        glint.PlayAnimation(0);
    }
    _player.QueueCommand(Text(EffectAnimAStep), "");
}

bool EffectModelCommands::PollTargetGlint() {
    // This must name the same cache entry that StartTargetGlint plays, which is why both go by
    // kTargetGlint.
    return ReleaseWhenPlayed(TextStyleTables::ModelCacheB[static_cast<std::size_t>(kTargetGlint)]);
}

void EffectModelCommands::StartColumns() {
    SceneStage& stage = _player.Stage();
    for (int i = 0; i < kColumnCount; ++i) {
        DisplayObject& column = stage.PutSlot(i);
        if (column.CreateModel(SceneModelPath(kColumnsModel), true)) {
            column.SetVisible(true);
            column.SetScale(1, 1);
            column.SetRenderQueue(kGlintQueue);
            // The columns stand at heights 100, 250 and 400, in sprite slots 0, 1 and 2.
            column.SetPosition(kCentre.x, kFirstColumn + kColumnStep * static_cast<float>(i));
            column.SetLoop(false);
            column.PlayAnimation(0);
        }
    }
    _player.QueueCommand(Text(EffectAnimBStep), "");
}

bool EffectModelCommands::PollColumns() {
    SceneStage& stage = _player.Stage();
    const DisplayObject* first = stage.Slot(0);
    // The first column speaks for all three, since they start in the same call with the same
    // animation. If it has no model, the wait ends at once and the loop below puts away whichever
    // others exist.
    if (first != nullptr && first->HasModel() && !first->IsAnimationDone()) {
        return false;
    }
    for (int i = 0; i < kColumnCount; ++i) {
        if (DisplayObject* column = stage.Slot(i); column != nullptr && column->HasModel()) {
            column->SetVisible(false);
            column->Release();
        }
    }
    return true;
}

void EffectModelCommands::StartReaction(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const bool striker = args.Field(0) == keywords::kSelf;
    const int n = args.Index(1, kReactionSlots);
    const engine::Vec2 at = stage._slotPositions[static_cast<std::size_t>(n)];
    // The counter is kept per slot, so flares on several members can run side by side. It has to
    // start at 0 for StepReaction to set the first pose.
    _reactionCounters[static_cast<std::size_t>(n)] = 0;
    DisplayObject& flare = stage.PutSlot(n);
    int variant = 0;
    if (flare.CreateModel(SceneModelPath(kReactionModel), true)) {
        flare.SetVisible(true);
        // A negative width mirrors the flare for a member who is not the striker.
        flare.SetScale(striker ? kFigureScale : -kFigureScale, kFigureScale);
        flare.SetPosition(at.x, at.y - kChestLift);
        variant = GameUtil::RandomRange(0, kFlareVariants);
        flare.SetRenderQueue(variant == 2 || variant == 3 ? kFlareAmongQueue : kFlareQueue);
        flare.SetLoop(false);
        flare.PlayAnimation(variant);
    }
    // The chosen variant is added as a third field, because the step needs it to pick the order of
    // the poses. Arguments whose second field is 3 thus come back with fields 0 and 1 unchanged
    // and, for variant 4, a field 2 of 4. The start arguments must therefore have exactly two
    // fields.
    _player.QueueCommand(Text(EffectAnimCStep), fmt::format("{}_{}", args.Text(), variant));
}

bool EffectModelCommands::StepReaction(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const bool striker = args.Field(0) == keywords::kSelf;
    const int n = args.Index(1, kReactionSlots);
    const int variant = args.Int(2);
    const auto slot = static_cast<std::size_t>(n);
    DisplayObject* flare = stage.Slot(n);
    // Without a flare the step ends before it touches the member's pose.
    if (flare == nullptr || !flare->HasModel()) {
        return true;
    }
    const engine::Vec2 at = stage._slotPositions[slot];
    // The place is read again on each step, so the flare stays on a member who moves.
    flare->SetPosition(at.x, at.y - kChestLift);
    const int poseA = striker ? kStrikerPoseA : kOtherPoseA;
    const int poseB = striker ? kStrikerPoseB : kOtherPoseB;
    const int count = _reactionCounters[slot];
    // The first step sets one pose and the third step the other; the steps between leave the pose
    // alone. A striker goes 23, then 24, and any other member 45, then 46. With variant 4 the
    // striker goes 24, then 23.
    if (count == 0) {
        stage._unitStates[slot] = variant == kReversedFlare ? poseB : poseA;
    } else if (count == 2) {
        stage._unitStates[slot] = variant == kReversedFlare ? poseA : poseB;
    }
    if (flare->IsAnimationDone()) {
        flare->SetVisible(false);
        stage.ReleaseSlot(n);
        return true;
    }
    ++_reactionCounters[slot];
    return false;
}

// Finds the actor's place in the scene first, then reads both the slot and the kind at that place.
// In plans 55 to 63 the field counts members: field 5 is member 2, whatever slot that member has.
// In any other scene the field is the slot itself and is looked up among the actors.
int EffectModelCommands::BurstUnit(const CommandArgs& args, int* kind) const {
    const SceneRequest& scene = _player.Stage().Current();
    const int field = args.Int(0);
    std::size_t place = 0;
    if (scene._code >= kFirstMemberPlan && scene._code <= kLastMemberPlan && scene._kind == SceneKind::Plan) {
        const int member = field - kMemberFieldBase;
        // A field below 3 gives a negative member and is refused here too, before the cast to an
        // unsigned index.
        if (member < 0 || member >= static_cast<int>(scene._actorSlots.size())) {
            throw ScriptError(fmt::format("the plan has no member {}", member));
        }
        place = static_cast<std::size_t>(member);
    } else {
        const auto found = std::ranges::find(scene._actorSlots, field);
        if (found == scene._actorSlots.end()) {
            throw ScriptError(fmt::format("unit {} is not among the actors", field));
        }
        place = static_cast<std::size_t>(found - scene._actorSlots.begin());
    }
    if (kind != nullptr) {
        // An action whose actors carry no effect kinds shows the first burst.
        *kind = place < scene._targetExtras.size() ? scene._targetExtras[place] : 0;
    }
    return SceneStage::CheckedSlot(scene._actorSlots[place]);
}

void EffectModelCommands::StartKindBurst(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    int kind = 0;
    const int unit = BurstUnit(args, &kind);
    const KindList list = MasterFlagsToList(scene._code);
    const std::span<const int> front = list.View();
    int queue = kBurstQueue;
    // With no kinds to favour, the depth depends on the plan alone. In plans 48 and 49 unit 0 is
    // drawn at 5005 and unit 4 at 5001, so a higher slot lies further back; otherwise every burst
    // is at 5000.
    if (front.empty()) {
        const bool layered =
            scene._kind == SceneKind::Plan && (scene._code == kLayeredPlanA || scene._code == kLayeredPlanB);
        queue = layered ? kLayeredQueueTop - unit : kBurstQueue;
    } else if (std::ranges::find(front, kind) != front.end()) {
        queue = kind == 4 ? 5003 : kind == 5 ? 5002 : 5001;
    }
    const engine::Vec2 at = stage._slotPositions[static_cast<std::size_t>(unit)];
    DisplayObject& burst = stage.PutSlot(unit);
    if (burst.CreateModel(SceneModelPath(kKindBurstModel), true)) {
        burst.SetVisible(true);
        burst.SetScale(1, 1);
        burst.SetRenderQueue(queue);
        burst.SetPosition(at.x + kBurstShift, at.y - kChestLift);
        burst.SetLoop(false);
        // The kind doubles as the number of the animation in the burst model.
        burst.PlayAnimation(kind);
    }
    // The arguments are passed on unchanged, so PollKindBurst has to work out the unit again by
    // the same rule.
    _player.QueueCommand(Text(EffectAnimDStep), args.Text());
}

bool EffectModelCommands::PollKindBurst(const CommandArgs& args) {
    const int unit = BurstUnit(args, nullptr);
    // PollSlot takes field 0 as a sprite slot, but here it may be a member's number. New arguments
    // that hold only the unit's slot are made for it, so that it looks where StartKindBurst put
    // the burst.
    return PollSlot(CommandArgs(args.Name(), std::to_string(unit)));
}

void EffectModelCommands::StartFieldSigil(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int n = args.Index(0, SceneStage::kSpriteSlotCount);
    DisplayObject& sigil = stage.PutSlot(n);
    if (sigil.CreateModel(SceneModelPath(kSigilModel), true)) {
        sigil.SetVisible(true);
        sigil.SetScale(kFigureScale, kFigureScale);
        // The one number picks the slot, the depth and the animation. Sigil 2 takes slot 2, queue
        // 2849 and animation 2, so a higher number has a higher queue.
        sigil.SetRenderQueue(kSigilQueueStep * n + kSigilQueueBase);
        sigil.SetPosition(kCentre.x, kCentre.y);
        sigil.SetLoop(false);
        sigil.PlayAnimation(n);
    }
    _player.QueueCommand(Text(EffectAnimEStep), args.Text());
}

void EffectModelCommands::StartScreenLayer(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int n = args.Index(0, SceneStage::kSpriteSlotCount);
    const int target = stage.FirstTarget();
    // The target is required for every layer, although only layer 1 uses its position.
    if (target < 0) {
        throw ScriptError("a screen layer needs a target");
    }
    SceneValue request;
    request.slot = SceneStage::CheckedSlot(target);
    request.kind = kMiddleAnchor;
    DisplayObject& layer = stage.PutSlot(n);
    if (layer.CreateModel(SceneModelPath(kScreenLayerModel), true)) {
        layer.SetVisible(true);
        layer.SetScale(1, 1);
        layer.SetPosition(kCentre.x, kCentre.y);
        // Layer 1 gives up the centre of the field for the target's anchor point; the other layers
        // keep the position set above.
        if (n == kTargetLayer) {
            const engine::Vec2 point = stage.GetPosition(request, false, false);
            layer.SetPosition(point.x, point.y);
        }
        layer.SetRenderQueue(n == kTargetLayer ? stage_queues::kEffect : kCaptureQueue);
        layer.SetLoop(false);
        layer.PlayAnimation(n);
    }
    _player.QueueCommand(Text(EffectAnimFStep), args.Text());
}

bool EffectModelCommands::PollScreenLayer(const CommandArgs& args) {
    const int n = args.Index(0, SceneStage::kSpriteSlotCount);
    if (!PollSlot(args)) {
        return false;
    }
    // Reached only after PollSlot has hidden and released the object. Giving the slot back any
    // earlier would cut the animation short.
    _player.Stage().ReleaseSlot(n);
    return true;
}

}  // namespace ember
