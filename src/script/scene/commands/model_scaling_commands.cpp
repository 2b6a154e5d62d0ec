// The enemy models' stretch and shrink.

#include "script/scene/commands/model_scaling_commands.h"

#include <fmt/format.h>
#include <algorithm>
#include <string>

#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "script/scene/command_table.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// Quarter circles: slow then fast, and fast then slow.
constexpr int kEaseInCurve = 3;
constexpr int kEaseOutCurve = 4;
/// The rate that the quarter circles do not use.
constexpr float kEaseRate = 5.0F;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

// Turns a missing model into a script error, so callers can work with a reference and need no null
// check of their own.
MapModel& ModelOf(const SceneStage& stage, int unit) {
    MapModel* model = stage.Model(unit);
    if (model == nullptr) {
        throw ScriptError(fmt::format("unit {} has no enemy model to scale", unit));
    }
    return *model;
}

engine::Vec2 ScaleOf(const MapModel& model) {
    const engine::Vec3 scale = model.GetScale();
    return {scale.x, scale.y};
}

}  // namespace

// The two gradual changes carry their state differently. The linear one sends its start scale
// along in the step's argument text and counts in the player's shared motion state; the eased one
// keeps everything in members and queues its step with no text. The other two commands finish in a
// single call and queue nothing, ModelScalingBStep included.
void ModelScalingCommands::Register(CommandTable& table) {
    table.AddOnce(ModelScalingA, [this](const CommandArgs& args) { StartLinearScale(args); });
    table.AddPolled(ModelScalingAStep, [this](const CommandArgs& args) { return StepLinearScale(args); });
    table.AddOnce(ModelScalingB, [this](const CommandArgs& args) { SetScaleNow(args); });
    table.AddOnce(ModelScalingBStep, [this](const CommandArgs& args) { SetNamedScale(args); });
    table.AddOnce(ModelScalingC, [this](const CommandArgs& args) { StartEasedScale(args); });
    table.AddPolled(ModelScalingCStep, [this](const CommandArgs&) { return StepEasedScale(); });
}

// The first target is looked up again on each call, so a step works on whichever unit is first in
// that pass. This method does not turn a member away by slot; the start methods and SetScaleNow do
// that before they call it.
MapModel& ModelScalingCommands::FirstTargetModel() const {
    const SceneStage& stage = _player.Stage();
    const int target = stage.FirstTarget();
    if (target < 0) {
        throw ScriptError("a model's scale is read from the first target, and the action has none");
    }
    return ModelOf(stage, target);
}

void ModelScalingCommands::StartLinearScale(const CommandArgs& args) {
    // Read here without keeping the values; the step reads them again from the queued text.
    args.Int(0);
    args.Float(1);
    args.Float(2);
    const int target = _player.Stage().FirstTarget();
    if (target < 0) {
        throw ScriptError("a scale change of the first target without a target");
    }
    // The count is reset before the side is checked, so a member as first target also resets it,
    // though no step follows.
    _player.Motion()._moveFrame = 0;
    if (target < SceneStage::kSideSlots) {
        return;
    }
    const engine::Vec2 now = ScaleOf(FirstTargetModel());
    // The start scale is added behind the command's own text, where the step expects it as fields
    // 3 and 4. That holds when the text has exactly three fields: "8_2_2" becomes "8_2_2" followed
    // by the present x and y.
    _player.QueueCommand(Text(ModelScalingAStep), fmt::format("{}_{}_{}", args.Text(), CommandArgs::FormatFloat(now.x),
                                                              CommandArgs::FormatFloat(now.y)));
}

bool ModelScalingCommands::StepLinearScale(const CommandArgs& args) {
    const int frames = args.Int(0);
    const engine::Vec2 to(args.Float(1), args.Float(2));
    const engine::Vec2 from(args.Float(3), args.Float(4));
    MapModel& model = FirstTargetModel();
    const int k = ++_player.Motion()._moveFrame;
    // Passes 1 to frames - 1 lie on the line between both scales, and the last one sets the goal
    // itself, free of rounding. From 1 to 3 over 4 frames the scale is 1.5, 2, 2.5 and then 3.
    // With frames of 1 or less the goal is set at once, with no division.
    if (k < frames) {
        const auto n = static_cast<float>(frames);
        const auto step = static_cast<float>(k);
        model.SetScale(from.x + (to.x - from.x) / n * step, from.y + (to.y - from.y) / n * step);
        return false;
    }
    model.SetScale(to.x, to.y);
    return true;
}

void ModelScalingCommands::SetScaleNow(const CommandArgs& args) {
    const float x = args.Float(0);
    const float y = args.Float(1);
    const int target = _player.Stage().FirstTarget();
    // A missing target is a negative slot and so falls under this test too: the command then does
    // nothing, where the gradual changes raise an error.
    if (target < SceneStage::kSideSlots) {
        return;
    }
    FirstTargetModel().SetScale(x, y);
}

void ModelScalingCommands::SetNamedScale(const CommandArgs& args) {
    const float x = args.Float(0);
    const float y = args.Float(1);
    // Counted from 0 within the enemy side, so entry 2 means unit kSideSlots + 2.
    const int entry = args.Index(2, SceneStage::kSideSlots);
    const SceneRequest& scene = _player.Stage().Current();
    // One member among the targets is enough to hold the change back. An empty target list does
    // not hold it back, since the enemy is named by the command and not by the targets.
    if (std::ranges::any_of(scene._targetSlots, [](int unit) { return unit < SceneStage::kSideSlots; })) {
        return;
    }
    ModelOf(_player.Stage(), SceneStage::kSideSlots + entry).SetScale(x, y);
}

void ModelScalingCommands::StartEasedScale(const CommandArgs& args) {
    const int frames = args.Int(0);
    const engine::Vec2 to(args.Float(1), args.Float(2));
    const std::string& curve = args.Field(3);
    const int target = _player.Stage().FirstTarget();
    if (target < 0) {
        throw ScriptError("an eased scale change of the first target without a target");
    }
    // With a member as first target the pass count is stored, but no step is queued.
    if (target < SceneStage::kSideSlots) {
        _easeFrames = frames;
        return;
    }
    // Read before any member is written: if the model is missing, the error leaves the values of
    // the previous eased change as they were.
    const engine::Vec2 from = ScaleOf(FirstTargetModel());
    _easeFrames = frames;
    _easeFrom = from;
    _easeTo = to;
    // Any word other than kEaseIn selects the ease-out curve.
    _easeCode = curve == scene_keywords::kEaseIn ? kEaseInCurve : kEaseOutCurve;
    _easeCounter = 0;
    // The step gets no text and relies on the members set above, so they hold one eased change at
    // a time.
    _player.QueueCommand(Text(ModelScalingCStep), "");
}

bool ModelScalingCommands::StepEasedScale() {
    MapModel& model = FirstTargetModel();
    const int k = ++_easeCounter;
    // Both axes run on the same curve and count, each between its own two ends. With 10 frames,
    // passes 1 to 9 are eased and pass 10 sets the goal exactly; with 1 frame or less the curve is
    // not used.
    if (k < _easeFrames) {
        model.SetScale(Ease(k, _easeFrames, _easeCode, _easeFrom.x, _easeTo.x, kEaseRate),
                       Ease(k, _easeFrames, _easeCode, _easeFrom.y, _easeTo.y, kEaseRate));
        return false;
    }
    model.SetScale(_easeTo.x, _easeTo.y);
    return true;
}

}  // namespace ember
