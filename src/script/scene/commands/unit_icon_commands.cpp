// Icons over a unit of the stage, pinned to it while they play.

#include "script/scene/commands/unit_icon_commands.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The icons of the first table stand in the slots after the markers', those of the second after them.
constexpr int kIconSlots = 20;
// Added to the unit's number, as kIconSlots is: the second table's icon for unit 4 stands in stage
// slot 34.
constexpr int kSecondIconSlots = 30;
constexpr float kIconScale = 2.25F;
constexpr int kIconQueue = 3000;
/// In these plans the icons stand just in front of the acting figures instead of over everything.
constexpr std::array kLowQueuePlans{21, 35, 41};
constexpr int kLowQueue = 2662;
/// In this plan the centred icon replaces one that still plays in its slot.
constexpr int kReplacingPlan = 23;
// Offsets are added to the unit's point, and y grows downwards, so a negative y lifts the icon.
constexpr engine::Vec2 kIconOffset{10, -22};
constexpr engine::Vec2 kCentredOffset{0, -22};
constexpr engine::Vec2 kLowOffset{8, 2};
constexpr engine::Vec2 kSecondIconOffset{10, -30};

struct IconArgs {
    int index = 0;
    int animation = 0;
    int unit = 0;
};

/// Field 0 the icon, field 1 its animation, field 2 unread, field 3 the unit.
IconArgs ReadIcon(const CommandArgs& args, int names) {
    // The count is tested up front because field 3, the last one read, has to exist.
    if (args.Count() < 4) {
        throw ScriptError("an icon over a unit needs four fields");
    }
    IconArgs icon;
    icon.index = args.Index(0, names);
    icon.animation = args.Int(1);
    icon.unit = SceneStage::CheckedSlot(args.Int(3));
    return icon;
}

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

void Place(DisplayObject& icon, engine::Vec2 point, engine::Vec2 offset) {
    icon.SetPosition(point.x + offset.x, point.y + offset.y);
}

/// Once the icon has played it is hidden and its model let go; `empty` also empties the slot.
bool ReleaseIfPlayed(SceneStage& stage, int slot, bool empty) {
    // An empty slot or an object without a model counts as played, so a polling step ends at once
    // when its icon is already gone or its model was not created.
    DisplayObject* icon = stage.Slot(slot);
    if (icon == nullptr || !icon->HasModel()) {
        return true;
    }
    if (!icon->IsAnimationDone()) {
        return false;
    }
    icon->SetVisible(false);
    if (empty) {
        stage.ReleaseSlot(slot);
    } else {
        // The object stays in its slot without a model, which the test at the top reads as
        // finished on a later call.
        icon->Release();
    }
    return true;
}

}  // namespace

// The three start commands queue their own polled step with the same text, so step and start agree
// on icon and unit. UnitIconB has no step, as hiding takes one call.
void UnitIconCommands::Register(CommandTable& table) {
    table.AddOnce(UnitIconA, [this](const CommandArgs& args) { StartIcon(args); });
    table.AddPolled(UnitIconAStep, [this](const CommandArgs& args) { return StepIcon(args); });
    table.AddOnce(UnitIconB, [this](const CommandArgs& args) { HideIcon(args); });
    table.AddOnce(UnitIconC, [this](const CommandArgs& args) { StartActorIcon(args); });
    table.AddPolled(UnitIconCStep, [this](const CommandArgs& args) { return StepActorIcon(args); });
    table.AddOnce(UnitIconD, [this](const CommandArgs& args) { StartSecondIcon(args); });
    table.AddPolled(UnitIconDStep, [this](const CommandArgs& args) { return StepSecondIcon(args); });
}

// Reads the current action, so there must be one; StartSecondIcon asks HasCurrent first for that
// reason.
bool UnitIconCommands::IsActor(int unit) const {
    const std::vector<int>& actors = _player.Stage().Current()._actorSlots;
    return std::ranges::find(actors, unit) != actors.end();
}

// With the unit at (300, 400) an icon goes to (310, 378), and a centred one to (300, 378). Icon 99
// is centred for the first command but not for the actor's command, which passes actorIcon as
// true.
void UnitIconCommands::PinIcon(DisplayObject& icon, int unit, int index, bool actorIcon) const {
    const engine::Vec2 point = _player.Stage()._slotPositions[static_cast<std::size_t>(unit)];
    const bool centred = index == kCentredIcon || (!actorIcon && index == kCentredIconB);
    Place(icon, point, centred ? kCentredOffset : kIconOffset);
}

// Picks the render queue from the plan, fills the unit's icon slot and leaves the rest to
// StepIcon. The slot follows from the unit alone, so a unit has one icon of this kind at a time.
void UnitIconCommands::StartIcon(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const IconArgs read = ReadIcon(args, TextStyleTables::kModelCountA);
    const int slot = kIconSlots + read.unit;
    int queue = kIconQueue;
    // The code is compared with plan numbers, so it is looked at only when the action is a plan;
    // another kind of action may carry the same number.
    if (scene._kind == SceneKind::Plan) {
        if (std::ranges::find(kLowQueuePlans, scene._code) != kLowQueuePlans.end()) {
            queue = kLowQueue;
        }
        if (read.index == kCentredIcon && scene._code == kReplacingPlan) {
            // The running icon is hidden before its slot is released, and the new one is then put
            // into an empty slot.
            if (DisplayObject* running = stage.Slot(slot); running != nullptr && running->HasModel()) {
                running->SetVisible(false);
            }
            stage.ReleaseSlot(slot);
        }
    }
    DisplayObject& icon = stage.PutSlot(slot);
    if (icon.CreateModel(SceneModelPath(TextStyleTables::ModelNameA(read.index)), true)) {
        icon.SetVisible(true);
        icon.SetScale(kIconScale, kIconScale);
        icon.SetRenderQueue(queue);
        PinIcon(icon, read.unit, read.index, false);
        // This overrides the place that PinIcon has just given: with the unit at (300, 400) the
        // low icon goes to (308, 402).
        if (read.index == kLowIcon) {
            Place(icon, stage._slotPositions[static_cast<std::size_t>(read.unit)], kLowOffset);
        }
        // The step waits for the animation to be done, so the icon must play once and not loop.
        icon.SetLoop(false);
        icon.PlayAnimation(read.animation);
    }
    // Queued even if the model could not be created; the step then finds no model and finishes.
    _player.QueueCommand(Text(UnitIconAStep), args.Text());
}

bool UnitIconCommands::StepIcon(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const IconArgs read = ReadIcon(args, TextStyleTables::kModelCountA);
    const int slot = kIconSlots + read.unit;
    if (ReleaseIfPlayed(stage, slot, true)) {
        return true;
    }
    // The low icon stays where it was put; every other follows its unit.
    if (read.index != kLowIcon) {
        // The slot can be dereferenced without a test: ReleaseIfPlayed returns false only when it
        // holds an object with a model.
        PinIcon(*stage.Slot(slot), read.unit, read.index, false);
    }
    return false;
}

// The icon is made invisible but keeps its model and slot, so a StepIcon that is still polling
// goes on until the animation is done and then releases it.
void UnitIconCommands::HideIcon(const CommandArgs& args) {
    const int unit = SceneStage::CheckedSlot(args.WholeInt());
    if (DisplayObject* icon = _player.Stage().Slot(kIconSlots + unit); icon != nullptr && icon->HasModel()) {
        icon->SetVisible(false);
    }
}

void UnitIconCommands::StartActorIcon(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const IconArgs read = ReadIcon(args, TextStyleTables::kModelCountA);
    // Leaves before the slot is touched and before the step is queued, so for a unit that does not
    // act the command has no effect.
    if (!IsActor(read.unit)) {
        return;
    }
    DisplayObject& icon = stage.PutSlot(kIconSlots + read.unit);
    if (icon.CreateModel(SceneModelPath(TextStyleTables::ModelNameA(read.index)), true)) {
        icon.SetVisible(true);
        icon.SetScale(kIconScale, kIconScale);
        icon.SetRenderQueue(kIconQueue);
        // Passing true gives the actor's placing, in which icon 7 alone is centred. This command
        // has no special place for the low icon.
        PinIcon(icon, read.unit, read.index, true);
        icon.SetLoop(false);
        icon.PlayAnimation(read.animation);
    }
    _player.QueueCommand(Text(UnitIconCStep), args.Text());
}

bool UnitIconCommands::StepActorIcon(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const IconArgs read = ReadIcon(args, TextStyleTables::kModelCountA);
    const int slot = kIconSlots + read.unit;
    // The icon is placed before the test, so that its last frame stands where the unit is.
    if (DisplayObject* icon = stage.Slot(slot); icon != nullptr && icon->HasModel()) {
        PinIcon(*icon, read.unit, read.index, true);
    }
    // Passing false lets the model go but keeps the object in the slot, unlike StepIcon, which
    // empties it.
    return ReleaseIfPlayed(stage, slot, false);
}

void UnitIconCommands::StartSecondIcon(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const IconArgs read = ReadIcon(args, TextStyleTables::kModelCountB);
    // Without an action being shown the icon stands over any unit.
    if (stage.HasCurrent() && !IsActor(read.unit)) {
        return;
    }
    DisplayObject& icon = stage.PutSlot(kSecondIconSlots + read.unit);
    if (icon.CreateModel(SceneModelPath(TextStyleTables::ModelNameB(read.index)), true)) {
        icon.SetVisible(true);
        icon.SetScale(1, 1);
        icon.SetRenderQueue(kIconQueue);
        // Icons of the second table share one offset whatever their index: a unit at (300, 400)
        // has its icon at (310, 370).
        Place(icon, stage._slotPositions[static_cast<std::size_t>(read.unit)], kSecondIconOffset);
        icon.SetLoop(false);
        icon.PlayAnimation(read.animation);
    }
    _player.QueueCommand(Text(UnitIconDStep), args.Text());
}

bool UnitIconCommands::StepSecondIcon(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const IconArgs read = ReadIcon(args, TextStyleTables::kModelCountB);
    const int slot = kSecondIconSlots + read.unit;
    // Moved before the test for the end, as in StepActorIcon, so that the icon is on its unit on
    // its last pass too.
    if (DisplayObject* icon = stage.Slot(slot); icon != nullptr && icon->HasModel()) {
        Place(*icon, stage._slotPositions[static_cast<std::size_t>(read.unit)], kSecondIconOffset);
    }
    return ReleaseIfPlayed(stage, slot, false);
}

}  // namespace ember
