// How the enemies' models are shown.

#include "script/scene/commands/model_display_commands.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

// Runs the script commands that scale, jump or pause enemy models and set the targets' draw order.
// A scale or a jump comes in two halves: the start command notes where the change begins, zeroes a
// frame count and queues a step command with the same argument text, and the step returns false
// until it is done. The step takes its length from the text but its start and count from members,
// so the start must run first. Models are numbered from 0 here and sit at stage slots from
// SceneStage::kSideSlots upward.
constexpr int kScaleModelField = 3;
// The jump's fields are the landing word, frames, x offset, y offset, arc height and model. Start
// and step share the index because both read the same text.
constexpr int kJumpModelField = 5;

}  // namespace

void ModelDisplayCommands::Register(CommandTable& table) {
    table.AddOnce(ModelScale, [this](const CommandArgs& args) { StartModelScale(args); });
    table.AddPolled(ModelScaleStep, [this](const CommandArgs& args) { return StepModelScale(args); });
    table.AddOnce(ModelJump, [this](const CommandArgs& args) { StartModelJump(args); });
    table.AddPolled(ModelJumpStep, [this](const CommandArgs& args) { return StepModelJump(args); });
    table.AddOnce(ModelPause, [this](const CommandArgs& args) { SetModelPause(args); });
    table.AddOnce(TargetRenderQueue, [this](const CommandArgs& args) { SetTargetRenderQueue(args); });
}

// The action lists its actors by stage slot, so the model number is shifted before the search:
// model 2 is looked for as kSideSlots + 2.
bool ModelDisplayCommands::IsUserModel(int model) const {
    const std::vector<int>& actors = _player.Stage().Current()._actorSlots;
    return std::ranges::find(actors, model + SceneStage::kSideSlots) != actors.end();
}

void ModelDisplayCommands::StartModelScale(const CommandArgs& args) {
    // These three values are not kept here; StepModelScale reads the same fields again from the
    // text queued below.
    args.Int(0);
    args.Float(1);
    args.Float(2);
    const int model = args.Index(kScaleModelField, kModels);
    // A model that is not an actor queues no step and leaves the count and start scale as they
    // were.
    if (!IsUserModel(model)) {
        return;
    }
    // One count and one start scale serve all models, unlike the jump, which keeps an entry per
    // model.
    _modelScaleFrame = 0;
    // Without a model the earlier start scale stays; the step then ends at once if the model is
    // still missing.
    if (const MapModel* shown = _player.Stage().Model(model + SceneStage::kSideSlots)) {
        const engine::Vec3 scale = shown->GetScale();
        _modelScaleFrom = {scale.x, scale.y};
    }
    _player.QueueCommand(std::string(SceneCommandText(ModelScaleStep)), args.Text());
}

bool ModelDisplayCommands::StepModelScale(const CommandArgs& args) {
    const int n = args.Int(0);
    const engine::Vec2 to(args.Float(1), args.Float(2));
    MapModel* shown = _player.Stage().Model(args.Index(kScaleModelField, kModels) + SceneStage::kSideSlots);
    if (shown == nullptr) {
        return true;
    }
    const int k = ++_modelScaleFrame;
    // Each pass is worked out from the start scale, not from the pass before, so rounding does not
    // build up. From 1 to 2 with n = 4 gives 1.25, 1.5 and 1.75, then the exact goal on pass 4.
    // With n of 1 or less the first pass sets the goal and the division is not reached.
    if (k < n) {
        shown->SetScale(_modelScaleFrom + (to - _modelScaleFrom) / static_cast<float>(n) * static_cast<float>(k));
        return false;
    }
    shown->SetScale(to);
    return true;
}

void ModelDisplayCommands::StartModelJump(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    args.Int(1);
    args.Float(2);
    args.Float(3);
    args.Float(4);
    const int model = args.Index(kJumpModelField, kModels);
    const int slot = model + SceneStage::kSideSlots;
    // The first target is read whatever the side: a jump needs one.
    const int target = SceneStage::CheckedSlot(stage.FirstTarget());
    const auto at = static_cast<std::size_t>(model);
    // The jump starts where the slot is now but lands on a base position, so with kSelf a
    // displaced model returns to its own place, plus the offset that the step adds.
    _jumpFrom[at] = stage._slotPositions[static_cast<std::size_t>(slot)];
    const int landing = args.Field(0) == scene_keywords::kSelf ? slot : target;
    _jumpTo[at] = engine::Vec2(stage._slotBasePositions[static_cast<std::size_t>(landing)]);
    _jumpFrame[at] = 0;
    _player.QueueCommand(std::string(SceneCommandText(ModelJumpStep)), args.Text());
}

bool ModelDisplayCommands::StepModelJump(const CommandArgs& args) {
    const int n = args.Int(1);
    const engine::Vec2 offset(args.Float(2), args.Float(3));
    const float height = args.Float(4);
    const int model = args.Index(kJumpModelField, kModels);
    const auto at = static_cast<std::size_t>(model);
    // A reference into the stage: assigning it moves the slot itself, and no model is looked up
    // for that.
    engine::Vec2& position = _player.Stage()._slotPositions[at + SceneStage::kSideSlots];
    const int k = ++_jumpFrame[at];
    const engine::Vec2 to = _jumpTo[at] + offset;
    const engine::Vec2 from = _jumpFrom[at];
    // The test differs from the scale's: pass n is still on the arc, and pass n + 1 sets the exact
    // landing point and ends. With n = 0 that happens on the first pass, before any division by n.
    if (k > n) {
        position = to;
        return true;
    }
    const auto frames = static_cast<float>(n);
    const auto step = static_cast<float>(k);
    // A straight line plus half a sine wave that is subtracted from y for a positive height. With
    // n = 4 and height 10 the arc adds about -7.1, -10, -7.1 and 0 to y on passes 1 to 4.
    position = {
        from.x + (to.x - from.x) / frames * step,
        from.y + (to.y - from.y) / frames * step + height * std::sin(-std::numbers::pi_v<float> * step / frames)};
    return false;
}

void ModelDisplayCommands::SetModelPause(const CommandArgs& args) {
    const int model = args.Int(0);
    const bool pause = args.Field(1) == scene_keywords::kPause;
    // A negative number stops with an error, while a number of kModels or more, or a slot without
    // a model, is passed over silently.
    if (model < 0) {
        throw ScriptError("a model number below 0");
    }
    if (model >= kModels) {
        return;
    }
    if (MapModel* shown = _player.Stage().Model(model + SceneStage::kSideSlots)) {
        shown->SetPaused(pause);
    }
}

void ModelDisplayCommands::SetTargetRenderQueue(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int queue = args.Int(0);
    const std::string& side = args.Field(1);
    const bool party = side == scene_keywords::kParty;
    const bool enemies = side == scene_keywords::kEnemies;
    for (const int slot : stage.Current()._targetSlots) {
        // Run for its check alone, before the slot is used for a lookup; it also covers targets
        // that the side word then leaves out.
        SceneStage::CheckedSlot(slot);
        // Slots below kSideSlots are drawn as sprites and the rest as models, so each side needs
        // its own lookup. With a word that names neither side nothing changes.
        if (party && slot < SceneStage::kSideSlots) {
            if (CharacterSprite* sprite = stage.Sprite(slot)) {
                sprite->SetRenderQueue(queue);
            }
        } else if (enemies && slot >= SceneStage::kSideSlots) {
            if (MapModel* shown = stage.Model(slot)) {
                shown->SetRenderQueue(queue);
            }
        }
    }
}

}  // namespace ember
