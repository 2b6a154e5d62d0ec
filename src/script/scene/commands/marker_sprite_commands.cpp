// Sprites in the numbered slots: the ground burst, the flourish, the markers over the targets and the flash.

#include "script/scene/commands/marker_sprite_commands.h"

#include <fmt/format.h>
#include <algorithm>
#include <string>
#include <vector>

#include "data/battle/scene_request.h"

#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

constexpr engine::Vec2 kBurstPoint{480, 405};
// Used for slot 0 alone; the constant after it serves the burst of any other slot.
constexpr int kFirstSlotQueue = 5000;
/// Later slots stand behind the enemies' models.
constexpr int kOtherSlotQueue = 2651;
/// The flourish: its place, and its order, a hundred higher for each later slot.
constexpr engine::Vec2 kFlourishPoint{480, 270};
constexpr int kFlourishQueue = 2649;
constexpr int kFlourishQueueStep = 100;
/// A hovering marker stands over and a little right of its target's point.
constexpr engine::Vec2 kHoverOffset{5, -50};
/// A reaction stands at the middle anchor of its target's model.
constexpr int kMiddleAnchor = 1;
constexpr int kMissAnimation = 0;
constexpr int kHitAnimation = 1;
/// The first target's flash stands a little left of and over its point.
constexpr engine::Vec2 kFlashOffset{-6, -32};

// Makes an owned string of the command's name, in the form in which the start methods hand it to
// QueueCommand.
std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

// An empty slot, or an object whose model is already gone, is left alone, so a second call does
// nothing. The object itself stays in its slot, unlike with ReleaseSlot, which PollGroundBurst
// uses.
void HideAndRelease(SceneStage& stage, int slot) {
    if (DisplayObject* object = stage.Slot(slot); object != nullptr && object->HasModel()) {
        object->SetVisible(false);
        object->Release();
    }
}

/// A slot without a model counts as played, so that a missing file cannot hold the script.
bool HasPlayed(const SceneStage& stage, int slot) {
    const DisplayObject* object = stage.Slot(slot);
    return object == nullptr || !object->HasModel() || object->IsAnimationDone();
}

}  // namespace

// The commands come in pairs. The AddOnce half sets the sprites up and queues its Step command
// with the same argument text; the AddPolled half answers false until the sprites have played and
// then puts them away. A start that did not queue its step would leave its sprites standing. The
// last two steps take no arguments, since they find their slots from the scene's targets or use
// slot 0.
void MarkerSpriteCommands::Register(CommandTable& table) {
    table.AddOnce(MarkerSpriteA, [this](const CommandArgs& args) { StartGroundBurst(args); });
    table.AddPolled(MarkerSpriteAStep, [this](const CommandArgs& args) { return PollGroundBurst(args); });
    table.AddOnce(MarkerSpriteB, [this](const CommandArgs& args) { StartFlourish(args); });
    table.AddPolled(MarkerSpriteBStep, [this](const CommandArgs& args) { return PollFlourish(args); });
    table.AddOnce(MarkerSpriteC, [this](const CommandArgs& args) { StartHoverMarks(args); });
    table.AddPolled(MarkerSpriteCStep, [this](const CommandArgs& args) { return PollHoverMarks(args); });
    table.AddOnce(MarkerSpriteD, [this](const CommandArgs& args) { StartReactions(args); });
    table.AddPolled(MarkerSpriteDStep, [this](const CommandArgs&) { return PollReactions(); });
    table.AddOnce(MarkerSpriteE, [this](const CommandArgs& args) { StartTargetFlash(args); });
    table.AddPolled(MarkerSpriteEStep, [this](const CommandArgs&) { return PollTargetFlash(); });
}

// Prepares the targets' reactions before the burst is made, so they are set up even if the burst's
// model cannot be loaded.
void MarkerSpriteCommands::StartGroundBurst(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int slot = args.Index(0, SceneStage::kSpriteSlotCount);
    stage.PrepareTargetReactions();
    DisplayObject& burst = stage.PutSlot(slot);
    // When the model cannot be made, the object stays in the slot without one and the step is
    // still queued; PollGroundBurst then ends at once instead of waiting for an animation.
    if (burst.CreateModel(slot == 0 ? kFirstBurstModel : kBurstModel, true)) {
        burst.SetVisible(true);
        burst.SetScale(1, 1);
        burst.SetRenderQueue(slot == 0 ? kFirstSlotQueue : kOtherSlotQueue);
        burst.SetPosition(kBurstPoint.x, kBurstPoint.y);
        burst.SetLoop(false);
        burst.PlayAnimation(0);
    }
    // The step gets the same text, so its own args.Index call arrives at the slot filled here.
    _player.QueueCommand(std::string(SceneCommandText(MarkerSpriteAStep)), args.Text());
}

// Waits only for a burst that has a model and is still playing; an empty slot or an object without
// a model ends the wait on the first pass.
bool MarkerSpriteCommands::PollGroundBurst(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int slot = args.Index(0, SceneStage::kSpriteSlotCount);
    DisplayObject* burst = stage.Slot(slot);
    if (burst != nullptr && burst->HasModel() && !burst->IsAnimationDone()) {
        return false;
    }
    if (burst != nullptr && burst->HasModel()) {
        burst->SetVisible(false);
    }
    // Runs on both ways to the end, with or without a model, so the slot is given back as a whole
    // and not just emptied of its model.
    stage.ReleaseSlot(slot);
    return true;
}

// The slot number does three jobs: it says where the object is kept, sets the drawing order and
// picks the animation. Slot 3, for example, gets the queue 100 * 3 + 2649 = 2949 and plays
// animation 3, so the model needs an animation for each slot number a script uses.
void MarkerSpriteCommands::StartFlourish(const CommandArgs& args) {
    const int slot = args.Index(0, SceneStage::kSpriteSlotCount);
    DisplayObject& flourish = _player.Stage().PutSlot(slot);
    if (flourish.CreateModel(kFlourishModel, true)) {
        flourish.SetVisible(true);
        flourish.SetScale(1, 1);
        flourish.SetRenderQueue(kFlourishQueueStep * slot + kFlourishQueue);
        flourish.SetPosition(kFlourishPoint.x, kFlourishPoint.y);
        // PollFlourish waits for the end of the animation, so it must not loop.
        flourish.SetLoop(false);
        flourish.PlayAnimation(slot);
    }
    _player.QueueCommand(Text(MarkerSpriteBStep), args.Text());
}

bool MarkerSpriteCommands::PollFlourish(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int slot = args.Index(0, SceneStage::kSpriteSlotCount);
    if (!HasPlayed(stage, slot)) {
        return false;
    }
    // The slot keeps its object, without a model, until another command fills it.
    HideAndRelease(stage, slot);
    return true;
}

// Gives each target a looping marker at its base position, in the slots from kHoverFirstSlot on:
// three targets take slots 30, 31 and 32. Both checks come before the first change, so a list that
// is refused leaves the frame counter and the slots as they were.
void MarkerSpriteCommands::StartHoverMarks(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const std::vector<int> targets = stage.Current()._targetSlots;
    if (kHoverFirstSlot + static_cast<int>(targets.size()) > SceneStage::kSpriteSlotCount) {
        throw ScriptError(fmt::format("{} targets do not fit the hovering markers' slots", targets.size()));
    }
    // The same numbers index _slotBasePositions further down, so each one goes through CheckedSlot
    // first.
    for (const int target : targets) {
        SceneStage::CheckedSlot(target);
    }
    // The counter lies in the player's shared motion and not in this class; PollHoverMarks counts
    // it up from here, so it has to be cleared before the step runs.
    _player.Motion()._moveFrame = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const glm::ivec2 home = stage._slotBasePositions[static_cast<std::size_t>(targets[i])];
        DisplayObject& marker = stage.PutSlot(kHoverFirstSlot + static_cast<int>(i));
        // A marker without a model is passed over, but its slot number is still used up, so marker
        // i goes on belonging to target i.
        if (!marker.CreateModel(kHoverModel, true)) {
            continue;
        }
        marker.SetVisible(true);
        marker.SetScale(1, 1);
        marker.SetRenderQueue(stage_queues::kMarker);
        // A base position of (500, 300) puts the marker at (505, 250); a smaller y is higher on
        // the screen.
        marker.SetPosition(static_cast<float>(home.x) + kHoverOffset.x, static_cast<float>(home.y) + kHoverOffset.y);
        // A looping animation gives no end to wait for, which is why the step counts passes
        // instead of calling HasPlayed.
        marker.SetLoop(true);
        marker.SetAnimationChecked(0);
    }
    _player.QueueCommand(Text(MarkerSpriteCStep), args.Text());
}

// The argument is the number of passes to wait. With 3, the first three calls answer false and the
// fourth clears the markers; with 0 or less, the first call does so.
bool MarkerSpriteCommands::PollHoverMarks(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int passes = args.WholeInt();
    if (++_player.Motion()._moveFrame <= passes) {
        return false;
    }
    const std::size_t count = stage.Current()._targetSlots.size();
    // The targets are read again from the current scene, not remembered from the start. The second
    // condition stops the loop at the last sprite slot however long that list is.
    for (std::size_t i = 0; i < count && kHoverFirstSlot + i < SceneStage::kSpriteSlotCount; ++i) {
        const int slot = kHoverFirstSlot + static_cast<int>(i);
        if (DisplayObject* marker = stage.Slot(slot); marker != nullptr && marker->HasModel()) {
            // The object stays in the slot after its model is released, so the loop flag set by
            // StartHoverMarks is taken back here.
            marker->SetLoop(false);
        }
        HideAndRelease(stage, slot);
    }
    return true;
}

// Puts one reaction per target into the slots from 0 up, target i in slot i, which is the
// numbering PollReactions relies on. The argument picks one of the three models, so 0 to 2 are
// accepted and 3 throws. Kind, number of targets and target slots are all checked before a sprite
// is placed.
void MarkerSpriteCommands::StartReactions(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int kind = args.WholeInt();
    if (kind < 0 || kind >= static_cast<int>(kReactionModels.size())) {
        throw ScriptError(fmt::format("there is no reaction sprite {}", kind));
    }
    const SceneRequest& scene = stage.Current();
    const std::vector<int> targets = scene._targetSlots;
    if (static_cast<int>(targets.size()) > SceneStage::kSpriteSlotCount) {
        throw ScriptError("more targets than sprite slots for their reactions");
    }
    for (const int target : targets) {
        SceneStage::CheckedSlot(target);
    }
    // Asked once, about the first target, and then applied to the whole list: the answer decides
    // for every reaction where it stands and whether it is mirrored.
    const bool facing = _player.IsFirstTargetSpecial();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const int unit = targets[i];
        // Size kind 2 is used across and kind 3 upwards.
        const auto half = [&stage, unit](int kindOfSize) {
            return static_cast<float>(stage.GetSlotDimensionAlt(unit, kindOfSize));
        };
        SceneValue anchor;
        anchor.slot = unit;
        anchor.kind = kMiddleAnchor;
        engine::Vec2 point = stage.GetPosition(anchor, false, false);
        float scaleX = 1;
        // With an anchor at (400, 300) and sizes 30 and 40, this case gives (430, 260), to the
        // upper right. The last case gives (370, 260), to the upper left and mirrored.
        if (!facing) {
            point += engine::Vec2(half(2), -half(3));
        } else if (unit < SceneStage::kSideSlots) {
            // For the slots below kSideSlots the anchor point is dropped: the place is worked out
            // from the base position and the cell's own dimensions, so it does not follow a unit
            // that has moved.
            scaleX = -1;
            const glm::ivec2 home = stage._slotBasePositions[static_cast<std::size_t>(unit)];
            point = {static_cast<float>(home.x - SceneStage::GetCellDimension(unit, 2)),
                     static_cast<float>(home.y - SceneStage::GetCellDimension(unit, 1))};
        } else {
            scaleX = -1;
            point -= engine::Vec2(half(2), half(3));
        }
        DisplayObject& reaction = stage.PutSlot(static_cast<int>(i));
        if (!reaction.CreateModel(kReactionModels[static_cast<std::size_t>(kind)], true)) {
            continue;
        }
        // The marks may be fewer than the targets. A target past their end counts as not missed
        // and plays animation 1, and the size test keeps the index in range.
        const bool missed = i < scene._targetMarkA.size() && scene._targetMarkA[i];
        reaction.SetScale(scaleX, 1);
        reaction.SetPosition(point.x, point.y);
        reaction.SetRenderQueue(stage_queues::kEffect);
        reaction.SetVisible(true);
        reaction.SetLoop(false);
        reaction.PlayAnimation(missed ? kMissAnimation : kHitAnimation);
    }
    _player.QueueCommand(Text(MarkerSpriteDStep), args.Text());
}

// Holds the script until the slowest reaction has played, then releases them together. Without
// targets, count is 0 and the first pass ends the step.
bool MarkerSpriteCommands::PollReactions() {
    SceneStage& stage = _player.Stage();
    const int count = std::min(static_cast<int>(stage.Current()._targetSlots.size()), SceneStage::kSpriteSlotCount);
    int done = 0;
    for (int slot = 0; slot < count; ++slot) {
        if (!HasPlayed(stage, slot)) {
            continue;
        }
        // A finished reaction is hidden again on every pass until the last one has played.
        if (DisplayObject* reaction = stage.Slot(slot); reaction != nullptr && reaction->HasModel()) {
            reaction->SetVisible(false);
        }
        ++done;
    }
    // With three targets and two finished reactions, done is 2 and the step waits on; the finished
    // ones keep their models until then, hidden.
    if (done < count) {
        return false;
    }
    for (int slot = 0; slot < count; ++slot) {
        HideAndRelease(stage, slot);
    }
    return true;
}

// Needs a target and throws without one. It uses slot 0, which StartReactions also fills for its
// first target, so the two would meet in that slot if they ran together.
void MarkerSpriteCommands::StartTargetFlash(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int target = stage.FirstTarget();
    if (target < 0) {
        throw ScriptError("a flash at the first target without a target");
    }
    const glm::ivec2 home = stage._slotBasePositions[static_cast<std::size_t>(SceneStage::CheckedSlot(target))];
    DisplayObject& flash = stage.PutSlot(0);
    if (flash.CreateModel(kTargetFlashModel, true)) {
        // A base position of (300, 200) puts the flash at (294, 168).
        flash.SetPosition(static_cast<float>(home.x) + kFlashOffset.x, static_cast<float>(home.y) + kFlashOffset.y);
        flash.SetScale(1, 1);
        flash.SetVisible(true);
        flash.SetLoop(false);
        flash.PlayAnimation(0);
    }
    _player.QueueCommand(Text(MarkerSpriteEStep), args.Text());
}

bool MarkerSpriteCommands::PollTargetFlash() {
    SceneStage& stage = _player.Stage();
    if (!HasPlayed(stage, 0)) {
        return false;
    }
    // The object stays in slot 0 without its model, as after the flourish.
    HideAndRelease(stage, 0);
    return true;
}

}  // namespace ember
