// The actor's doubles: one beside it, or one dashing across each target.

#include "script/scene/commands/character_double_commands.h"

#include <fmt/format.h>
#include <string>
#include <vector>

#include "data/battle/scene_request.h"
#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/trail_image_commands.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/unit_sizes.h"

namespace ember {
namespace {

using enum SceneCommand;

/// Doubles wear the actor's colours at variant 2.
constexpr int kDoubleVariant = 2;
/// The side double: in front of the effects, 68 pixels left of the actor.
constexpr int kSideQueue = 5001;
constexpr float kSideOffset = 68;
/// Its poses, by pass: the first, then four struck with the actor's, and the slide back on passes 30 to 42.
constexpr int kFirstCell = 44;
struct PoseStep {
    int pass;
    int cell;
    int actorPose;
};
// All passes here lie below kSlideStart, because StepSideDouble reads the table only before the
// slide.
constexpr std::array kPoseSteps{PoseStep{10, 4, 5}, PoseStep{13, 7, 10}, PoseStep{16, 1, 2}, PoseStep{19, 9, 6}};
constexpr int kSlideStart = 30;
constexpr int kSlideEnd = 42;
// There are 13 slide passes, 30 to 42, but the way is cut into 14 parts, so the double stops one
// part short of the actor.
constexpr float kSlideSteps = 14;
/// The dashing doubles: among the figures, the slash just above them and 22 pixels over their point.
constexpr int kDashQueue = 2660;
constexpr int kSlashQueue = 2661;
constexpr float kSlashLift = 22;
constexpr float kSlashScale = 2.25F;
constexpr int kSlashAnimation = 2;
constexpr int kDashWait = 16;
constexpr int kDashPasses = 6;
// Counted from the start of the dash, like kDashPasses: passes 1 to 6 move, 7 to 13 hold, and pass
// 14 removes the slashes.
constexpr int kDashHold = 13;
/// The stage's edges that a double must not cross, and where one stands that would.
constexpr float kLeftEdge = 120;
constexpr float kRightEdge = 840;
/// Reference pictures for an enemy's width.
constexpr int kWideReference = 71;
constexpr int kWiderReference = 49;
/// The actor's own double stands off the stage.
constexpr engine::Vec2 kOffStage{-1000, -1000};
constexpr int kMiddleAnchor = 1;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

}  // namespace

// Each start does its setup and queues its step with the same argument text, so both halves of the
// side double read the same figure number from field 0. A step returns false while it has passes
// left.
void CharacterDoubleCommands::Register(CommandTable& table) {
    table.AddOnce(CharacterDoubleA, [this](const CommandArgs& args) { StartSideDouble(args); });
    table.AddPolled(CharacterDoubleAStep, [this](const CommandArgs& args) { return StepSideDouble(args); });
    table.AddOnce(CharacterDoubleB, [this](const CommandArgs& args) { StartDashDoubles(args); });
    table.AddPolled(CharacterDoubleBStep, [this](const CommandArgs&) { return StepDashDoubles(); });
}

void CharacterDoubleCommands::StartSideDouble(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int number = args.Index(0, static_cast<int>(_player.Motion()._memberMoveFrame.size()));
    const int actor = stage.ActorSlot();
    _figures.DressFigure(number, actor, kDoubleVariant, kSideQueue);
    // The step increments before it reads, so 0 here makes its first pass 1, the one that sets the
    // first cell. StepFigureCircle in CirclingCommands counts in the same array, so one figure
    // number cannot serve both at once.
    _player.Motion()._memberMoveFrame[static_cast<std::size_t>(number)] = 0;
    TrailImageCommands::Figure& figure = _figures.FigureAt(number);
    const engine::Vec2 at = stage._slotPositions[static_cast<std::size_t>(actor)];
    figure.position = {at.x - kSideOffset, at.y};
    figure.base = figure.position;
    _player.QueueCommand(Text(CharacterDoubleAStep), args.Text());
}

// Runs 42 passes on the figure's own counter: the first cell, the table's poses, then the slide;
// pass 43 only reports the end. The slide is worked out from base and the pass number, so base
// must keep the starting point while position is overwritten.
bool CharacterDoubleCommands::StepSideDouble(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int number = args.Index(0, static_cast<int>(_player.Motion()._memberMoveFrame.size()));
    const int actor = stage.ActorSlot();
    TrailImageCommands::Figure& figure = _figures.FigureAt(number);
    const int pass = ++_player.Motion()._memberMoveFrame[static_cast<std::size_t>(number)];
    if (pass > kSlideEnd) {
        return true;
    }
    bool shown = true;
    if (pass == 1) {
        _doubleCell = kFirstCell;
    } else if (pass >= kSlideStart) {
        // Read afresh on each pass, so the slide heads for where the actor stands now, not where
        // it stood at the start.
        const float home = stage._slotPositions[static_cast<std::size_t>(actor)].x;
        // With the actor at 500 the base is 432: pass 30 gives 432 + 68 / 14, about 436.9, and
        // pass 42 gives about 495.1.
        figure.position.x =
            figure.base.x + (home - figure.base.x) / kSlideSteps * static_cast<float>(pass - (kSlideStart - 1));
        shown = pass % 2 == 0;
    } else {
        for (const PoseStep& step : kPoseSteps) {
            if (step.pass == pass) {
                _doubleCell = step.cell;
                stage._unitStates[static_cast<std::size_t>(actor)] = step.actorPose;
            }
        }
    }
    if (shown) {
        TrailImageCommands::ShowFigure(figure, figure.position, _doubleCell);
    }
    return false;
}

// Dresses one figure and places one slash per target, numbered by the target's place in the list,
// not by its slot. figure.position is where the double waits and figure.base is where its dash
// ends.
void CharacterDoubleCommands::StartDashDoubles(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const std::vector<int> targets = stage.Current()._targetSlots;
    const int actor = stage.ActorSlot();
    // Figures, overlay placements and stage slots are all indexed by place below, so the count and
    // then the slots are checked before anything is changed.
    if (static_cast<int>(targets.size()) > SceneStage::kSlotCount) {
        throw ScriptError(
            fmt::format("{} dashing doubles; there are figures for {}", targets.size(), SceneStage::kSlotCount));
    }
    for (const int target : targets) {
        SceneStage::CheckedSlot(target);
    }
    stage.BuildPaletteIndexTable(actor);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const int unit = targets[i];
        SceneValue& query = stage._overlayPlacements[i];
        query = SceneValue{};
        query.slot = unit;
        query.kind = kMiddleAnchor;
        query.useBase = true;
        const engine::Vec2 point = stage.GetPosition(query, false, false);
        // Both are measured from the target's point: gap is how far to its right the double waits,
        // and lead, negative once set, is how far to its left the dash ends.
        float lead = 0;
        float gap = 50;
        if (unit < SceneStage::kSideSlots) {
            lead = -static_cast<float>(SceneStage::GetCellDimension(unit, 2));
        } else if (const int width = stage.GetSlotDimensionAlt(unit, 0);
                   width > GetSizeEntryDimension(kWideReference, 0)) {
            // For a dimension of 100, a wider enemy gets lead -125 and gap 50, and the other gets
            // -175 and 70.
            const bool wider = width > GetSizeEntryDimension(kWiderReference, 0);
            lead = -static_cast<float>(stage.GetSlotDimensionAlt(unit, 2)) * (wider ? 1.25F : 1.75F);
            gap = wider ? 50 : 70;
        } else {
            lead = -87.5F;
        }
        float from = point.x;
        // When the end would fall outside 120 to 840 it becomes exactly 120, whichever edge was
        // crossed. A point at 200 with lead -175 and gap 70 would end at 25, so the double waits
        // at 270 and dashes to 120.
        if (point.x + lead < kLeftEdge || point.x + lead > kRightEdge) {
            lead = 0;
            from = kLeftEdge;
        }
        const int index = static_cast<int>(i);
        _figures.DressFigure(index, actor, kDoubleVariant, kDashQueue);
        TrailImageCommands::Figure& figure = _figures.FigureAt(index);
        figure.position = {point.x + gap, point.y};
        figure.base = {from + lead, point.y};
        // An actor among its own targets gets both points off the stage, so the dash between them
        // stays out there too.
        if (unit == actor) {
            figure.position = kOffStage;
            figure.base = kOffStage;
        }
        DisplayObject& slash = stage.PutSlot(index);
        // Without a model the double still dashes; StepDashDoubles passes over a slash that has
        // none.
        if (slash.CreateModel(kDashSlashModel, true)) {
            slash.SetScale(kSlashScale, kSlashScale);
            slash.SetRenderQueue(kSlashQueue);
            slash.SetPosition(figure.position.x, figure.position.y - kSlashLift);
            slash.SetLoop(false);
            slash.SetVisible(false);
        }
    }
    // CirclingCommands::StepActorCircle uses this counter too, so the two must not run together.
    _player.Motion()._dashCounter = 0;
    _dashStarted = false;
    _player.QueueCommand(Text(CharacterDoubleBStep), args.Text());
}

void CharacterDoubleCommands::ShowDashDoubles(int pass, bool atBase) {
    if (pass % 2 != 0) {
        return;
    }
    const SceneStage& stage = _player.Stage();
    // Taken from the actor on each shown pass, so the doubles follow any change of its pose.
    const int pose = stage._unitStates[static_cast<std::size_t>(stage.ActorSlot())];
    const std::size_t count = stage.Current()._targetSlots.size();
    for (std::size_t i = 0; i < count; ++i) {
        TrailImageCommands::Figure& figure = _figures.FigureAt(static_cast<int>(i));
        TrailImageCommands::ShowFigure(figure, atBase ? figure.base : figure.position, pose);
    }
}

// Three stages on one counter: 16 passes of waiting, after which the counter restarts, 6 of
// dashing and 7 of holding, then a last pass that removes the slashes. It relies on the target
// list still being the one by which StartDashDoubles numbered its figures.
bool CharacterDoubleCommands::StepDashDoubles() {
    SceneStage& stage = _player.Stage();
    const std::size_t count = stage.Current()._targetSlots.size();
    int& counter = _player.Motion()._dashCounter;
    const int pass = ++counter;
    const auto slash = [&stage](std::size_t i) -> DisplayObject* {
        DisplayObject* object = stage.Slot(static_cast<int>(i));
        return object != nullptr && object->HasModel() ? object : nullptr;
    };
    if (!_dashStarted) {
        if (pass == kDashWait) {
            _dashStarted = true;
            counter = 0;
            for (std::size_t i = 0; i < count; ++i) {
                if (DisplayObject* object = slash(i)) {
                    object->SetVisible(true);
                    object->PlayAnimation(kSlashAnimation);
                }
            }
        }
        ShowDashDoubles(counter, false);
        return false;
    }
    if (pass <= kDashPasses) {
        for (std::size_t i = 0; i < count; ++i) {
            TrailImageCommands::Figure& figure = _figures.FigureAt(static_cast<int>(i));
            // From 450 to 300 the steps are 25 pixels: 425 on pass 1 and 300 on pass 6. The
            // difference is a float, so dividing by the integer constant drops nothing.
            const float x =
                figure.position.x + (figure.base.x - figure.position.x) / kDashPasses * static_cast<float>(pass);
            if (DisplayObject* object = slash(i)) {
                object->SetPosition(x, figure.position.y - kSlashLift);
            }
            if (pass % 2 == 0) {
                const int pose = stage._unitStates[static_cast<std::size_t>(stage.ActorSlot())];
                TrailImageCommands::ShowFigure(figure, {x, figure.position.y}, pose);
            }
        }
        return false;
    }
    if (pass <= kDashHold) {
        for (std::size_t i = 0; i < count; ++i) {
            const TrailImageCommands::Figure& figure = _figures.FigureAt(static_cast<int>(i));
            if (DisplayObject* object = slash(i)) {
                object->SetFrame(object->GetAnimationCount() - 1);
                object->SetPosition(figure.base.x, figure.base.y - kSlashLift);
            }
        }
        ShowDashDoubles(pass, true);
        return false;
    }
    ShowDashDoubles(pass, true);
    for (std::size_t i = 0; i < count; ++i) {
        if (DisplayObject* object = slash(i)) {
            object->SetVisible(false);
            object->Release();
        }
    }
    return true;
}

}  // namespace ember
