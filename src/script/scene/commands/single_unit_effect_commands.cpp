// Effects on one unit of the action.

#include "script/scene/commands/single_unit_effect_commands.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/kind_marker_commands.h"
#include "script/scene/commands/trail_image_commands.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr int kMiddleAnchor = 1;
/// The target marks stand after the first three sprite slots.
constexpr int kMarkSlots = 3;
constexpr int kMarkQueue = 3000;
/// A party target is shaken instead, after this many frames.
constexpr int kMemberShakeFrames = 26;
/// The swell grows by this much a pass for seven passes, holds, and shrinks again.
constexpr float kSwellStep = 0.01F;
// These three limits are compared with one running counter, so they are points on a timeline and
// not lengths: growth takes passes 1 to 7, the hold 8 to 19 and the shrinking 20 to 25. Moving one
// limit changes the length of the phases on both sides of it.
constexpr int kSwellPasses = 7;
constexpr int kHoldUntil = 19;
constexpr int kFadeUntil = 25;
/// The double is drawn at alpha 200 just behind the party.
constexpr int kDoubleVariant = 2;
constexpr int kDoubleQueue = 2649;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

// Throws on an empty target list, so callers can use the result without a test; CheckedSlot is
// applied before the slot is used as an index.
int FirstTarget(const SceneRequest& scene) {
    if (scene._targetSlots.empty()) {
        throw ScriptError("an effect on the first target without a target");
    }
    return SceneStage::CheckedSlot(scene._targetSlots.front());
}

}  // namespace

// Each effect that lasts queues its own polled step, which returns true when it is finished. The
// pose is set at once and needs no step.
void SingleUnitEffectCommands::Register(CommandTable& table) {
    table.AddOnce(SingleUnitEffectA, [this](const CommandArgs& args) { StartTargetMark(args); });
    table.AddPolled(SingleUnitEffectAStep, [this](const CommandArgs& args) { return StepTargetMark(args); });
    table.AddOnce(SingleUnitEffectB, [this](const CommandArgs&) { StartSwell(); });
    table.AddPolled(SingleUnitEffectBStep, [this](const CommandArgs&) { return StepSwell(); });
    table.AddOnce(SingleUnitEffectC, [this](const CommandArgs& args) { SetActorPose(args); });
    table.AddOnce(SingleUnitEffectD, [this](const CommandArgs& args) { StartDouble(args); });
    table.AddPolled(SingleUnitEffectDStep, [this](const CommandArgs& args) { return StepDouble(args); });
    // Registered with an empty handler, so the table knows the command but running it changes
    // nothing.
    table.AddOnce(SingleUnitEffectE, [](const CommandArgs&) {});
}

void SingleUnitEffectCommands::StartTargetMark(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const float dx = args.Float(0);
    const float dy = args.Float(1);
    // The limit is reduced by the three slots in front, so index 0 means slot 3 and the largest
    // allowed index still falls on the last sprite slot.
    const int slot = kMarkSlots + args.Index(2, SceneStage::kSpriteSlotCount - kMarkSlots);
    SceneValue request;
    request.slot = FirstTarget(stage.Current());
    request.kind = kMiddleAnchor;
    const engine::Vec2 point = stage.GetPosition(request, false, false);
    DisplayObject& mark = stage.PutSlot(slot);
    if (mark.CreateModel(SceneModelPath(KindMarkerCommands::kTargetMarks[kTargetMark]), true)) {
        mark.SetVisible(true);
        mark.SetScale(1, 1);
        mark.SetRenderQueue(kMarkQueue);
        mark.SetPosition(dx + point.x, dy + point.y);
        // Looping is turned off because StepTargetMark keeps the slot until the animation reports
        // that it is done.
        mark.SetLoop(false);
        mark.PlayAnimation(0);
    }
    // Queued even when the model could not be created: the step then finds no model and releases
    // the slot that PutSlot took.
    _player.QueueCommand(Text(SingleUnitEffectAStep), args.Text());
}

// Works out the slot from the same text as StartTargetMark, so both must use the same formula or
// the wrong slot would be released.
bool SingleUnitEffectCommands::StepTargetMark(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int slot = kMarkSlots + args.Index(2, SceneStage::kSpriteSlotCount - kMarkSlots);
    DisplayObject* mark = stage.Slot(slot);
    if (mark != nullptr && mark->HasModel()) {
        if (!mark->IsAnimationDone()) {
            return false;
        }
        mark->SetVisible(false);
    }
    stage.ReleaseSlot(slot);
    return true;
}

// Prepares the capture state and leaves the movement to StepSwell. A party target gets the number
// command instead, and a target with either mark gets nothing. The strength is not set here, so
// the growth starts from the value it has, which is 0 after a finished swell.
void SingleUnitEffectCommands::StartSwell() {
    SceneStage& stage = _player.Stage();
    const int target = FirstTarget(stage.Current());
    if (target < SceneStage::kSideSlots) {
        _player.QueueNumberCommand(kMemberShakeFrames);
        return;
    }
    if (_player.ParticipantHasMarkB(target) || _player.ParticipantHasMarkA(target)) {
        return;
    }
    const MapModel* model = stage.Model(target);
    if (model == nullptr) {
        throw ScriptError(fmt::format("the swell has no model in slot {}", target));
    }
    // Model numbers count from 1 and the size table from 0, so model 1 reads entry 0.
    const float height = GameState::EnemySpriteSizes[model->GetModelNumber() - 1].y;
    StageCaptures& captures = stage._captures;
    const int enemy = target - SceneStage::kSideSlots;
    // The list holds enemy numbers counted from the first enemy slot, and an enemy that is already
    // listed is not added twice.
    if (std::ranges::find(captures.darkenedModels, enemy) == captures.darkenedModels.end()) {
        captures.darkenedModels.push_back(enemy);
    }
    captures.hOn = true;
    captures.hHalfHeight = 0.5F * height;
    SceneValue request;
    request.slot = target;
    request.kind = kMiddleAnchor;
    // The request is kept with the stage because StepSwell asks for the position again on each
    // pass.
    stage._overlayPlacements[static_cast<std::size_t>(target)] = request;
    _swellCounter = 0;
    _swellPhase = SwellPhase::Swelling;
    _player.QueueCommand(Text(SingleUnitEffectBStep), "");
}

// Runs 27 passes in all: seven that grow, one that changes to the hold, twelve that hold, six that
// shrink and a last one that clears up.
bool SingleUnitEffectCommands::StepSwell() {
    SceneStage& stage = _player.Stage();
    StageCaptures& captures = stage._captures;
    const int target = FirstTarget(stage.Current());
    // Read anew before the phase is handled, so the height follows the target if it moves during
    // the swell.
    captures.hY = stage.GetPosition(stage._overlayPlacements[static_cast<std::size_t>(target)], false, false).y;
    const int pass = ++_swellCounter;
    switch (_swellPhase) {
        case SwellPhase::Swelling:
            if (pass <= kSwellPasses) {
                captures.hStrength += kSwellStep;
            } else {
                // The pass that begins the hold does not count.
                _swellCounter = pass - 1;
                _swellPhase = SwellPhase::Holding;
            }
            return false;
        case SwellPhase::Holding:
            // Pass 19 only changes the phase; the first step down comes on pass 20.
            if (pass >= kHoldUntil) {
                _swellPhase = SwellPhase::Fading;
            }
            return false;
        case SwellPhase::Fading:
            if (pass <= kFadeUntil) {
                captures.hStrength -= kSwellStep;
                return false;
            }
            // Six steps down against seven up leave about 0.01, so the strength is set to exactly
            // 0 here, which also removes any rounding error.
            captures.hStrength = 0;
            _swellPhase = SwellPhase::Idle;
            // The whole list is emptied, not just the entry that StartSwell added.
            captures.darkenedModels.clear();
            captures.hOn = false;
            return true;
        case SwellPhase::Idle:
            return false;
    }
    return false;
}

void SingleUnitEffectCommands::SetActorPose(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int pose = args.Int(0);
    const int unit = args.Int(1);
    const std::vector<int>& actors = stage.Current()._actorSlots;
    // A unit that is not among the actors of the current action is ignored without an error.
    if (std::ranges::find(actors, unit) != actors.end()) {
        stage._unitStates[static_cast<std::size_t>(SceneStage::CheckedSlot(unit))] = pose;
    }
}

void SingleUnitEffectCommands::StartDouble(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    // The limit keeps the figure inside the counter array. Each figure has its own counter, so
    // several doubles can run at the same time.
    const int figure = args.Index(0, kDoubles);
    const int actor = stage.ActorSlot();
    if (actor >= SceneStage::kSideSlots || stage.Sprite(actor) == nullptr) {
        throw ScriptError("a double of an actor without a figure");
    }
    _doubleCounters[figure] = 0;
    // The place comes from the actor's base position, so the double stands beside its home even
    // while the actor is elsewhere: a home at x 200 puts it at x 150.
    const glm::ivec2 home = stage._slotBasePositions[static_cast<std::size_t>(actor)];
    const engine::Vec2 point(static_cast<float>(home.x) - kDoubleOffset, static_cast<float>(home.y));
    _player.TrailImages().PrepareDouble(figure, actor, point, kDoubleVariant, kDoubleQueue);
    _player.QueueCommand(Text(SingleUnitEffectDStep), args.Text());
}

bool SingleUnitEffectCommands::StepDouble(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int figure = args.Index(0, kDoubles);
    const int passes = args.Int(1);
    // With 3 passes the double is shown on passes 1 to 3 and the command ends on the fourth; with
    // 0 it ends at once and the figure is not shown from here.
    if (++_doubleCounters[figure] > passes) {
        return true;
    }
    // The pose is read on each pass, so the double also takes up a pose that SetActorPose gives
    // the actor meanwhile.
    _player.TrailImages().ShowFigure(figure, stage._unitStates[static_cast<std::size_t>(stage.ActorSlot())]);
    return false;
}

}  // namespace ember
