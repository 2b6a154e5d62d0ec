// Pale copies of a moving figure that follow it.

#include "script/scene/commands/trail_image_commands.h"

#include <fmt/format.h>
#include <cmath>
#include <string>

#include "render/sprites/character_sprite.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The copies show the figure's colours at alpha 150.
constexpr int kPaleVariant = 1;

}  // namespace

TrailImageCommands::TrailImageCommands(SceneScriptPlayer& player) : _player(player) {}

// The destructor is defined here because the header only forward declares CharacterSprite, and
// destroying the figures' unique_ptr members needs the complete type.
TrailImageCommands::~TrailImageCommands() = default;

// A trail is a pair of commands: the first runs once, prepares the copies and queues the polled
// step with the same argument text, so the step reads the same fields again.
void TrailImageCommands::Register(CommandTable& table) {
    table.AddOnce(ActorTrail, [this](const CommandArgs& args) { StartActorTrail(args); });
    table.AddPolled(ActorTrailStep, [this](const CommandArgs& args) { return StepActorTrail(args); });
    table.AddOnce(SlotTrail, [this](const CommandArgs& args) { StartSlotTrail(args); });
    table.AddPolled(SlotTrailStep, [this](const CommandArgs& args) { return StepSlotTrail(args); });
}

void TrailImageCommands::Draw() const {
    for (const Figure& figure : _figures) {
        // PrepareFigure clears placed, so a new copy stays unseen until ShowFigure has run for it;
        // a figure made from a slot without a sprite has nothing to draw.
        if (figure.placed && figure.sprite) {
            figure.sprite->DrawPoseAt(figure.shown.x, figure.shown.y, figure.pose);
        }
    }
}

void TrailImageCommands::Release() {
    for (Figure& figure : _figures) {
        if (figure.sprite) {
            figure.sprite->ReleaseGraphic();
            figure.sprite.reset();
        }
        figure.placed = false;
    }
}

engine::Vec2 TrailImageCommands::FigurePosition(int index) const {
    if (index < 0 || index >= kFigureCount) {
        throw ScriptError(fmt::format("there is no trail figure {}", index));
    }
    return _figures[static_cast<std::size_t>(index)].position;
}

void TrailImageCommands::PrepareDouble(int index, int slot, engine::Vec2 point, int variant, int queue) {
    // The result is dropped: the call is here for its range check, which must come first because
    // PrepareFigure indexes the array unchecked.
    FigurePosition(index);
    PrepareFigure(index, slot, variant, queue);
    Figure& figure = _figures[static_cast<std::size_t>(index)];
    // PrepareFigure has just put both points at the slot's position, so they are overwritten after
    // it, not before.
    figure.position = point;
    figure.previous = point;
}

void TrailImageCommands::ShowFigure(int index, int pose) {
    Figure& figure = FigureAt(index);
    ShowFigure(figure, figure.position, pose);
}

TrailImageCommands::Figure& TrailImageCommands::FigureAt(int index) {
    if (index < 0 || index >= kFigureCount) {
        throw ScriptError(fmt::format("there is no figure {}", index));
    }
    return _figures[static_cast<std::size_t>(index)];
}

void TrailImageCommands::DressFigure(int index, int unit, int variant, int queue) {
    Figure& figure = FigureAt(index);
    // This must be tested before PrepareFigure, which would drop the figure's present sprite and
    // leave it bare when the unit has none.
    if (_player.Stage().Sprite(unit) == nullptr) {
        throw ScriptError(fmt::format("unit {} has no figure for a figure to wear", unit));
    }
    // Dressing changes the figure's look only: it stays where it stands and as it is shown.
    const engine::Vec2 position = figure.position;
    const engine::Vec2 previous = figure.previous;
    const int pose = figure.pose;
    const bool placed = figure.placed;
    // This call resets the position, previous point, pose and placed flag, hence the copies taken
    // above. It leaves shown and base alone, so they need no saving.
    PrepareFigure(index, unit, variant, queue);
    figure.position = position;
    figure.previous = previous;
    figure.pose = pose;
    figure.placed = placed;
}

void TrailImageCommands::ShowFigure(Figure& figure, engine::Vec2 point, int pose) {
    figure.shown = {ToPixel(point.x), ToPixel(point.y)};
    figure.pose = pose;
    figure.placed = true;
}

void TrailImageCommands::PrepareFigure(int index, int slot) {
    PrepareFigure(index, slot, kPaleVariant, kTrailQueue);
}

// Replaces whatever the figure wore and leaves it hidden at the slot's point, in the slot's
// current pose. Callers must have checked index and slot.
void TrailImageCommands::PrepareFigure(int index, int slot, int variant, int queue) {
    SceneStage& stage = _player.Stage();
    Figure& figure = _figures[static_cast<std::size_t>(index)];
    const CharacterSprite* source = stage.Sprite(slot);
    if (figure.sprite) {
        figure.sprite->ReleaseGraphic();
    }
    figure.sprite.reset();
    figure.placed = false;
    const engine::Vec2 point = stage._slotPositions[static_cast<std::size_t>(slot)];
    figure.position = point;
    figure.previous = point;
    figure.pose = stage._unitStates[static_cast<std::size_t>(slot)];
    // The point and pose are already set here, so a slot without a sprite still gives a figure
    // with a valid position.
    if (source == nullptr) {
        return;
    }
    auto sprite = std::make_unique<CharacterSprite>();
    sprite->SetGraphic(source->_graphic);
    sprite->SetRenderQueue(queue);
    if (sprite->_image) {
        sprite->_image->UpdatePalette(SceneStage::ExpandPalette(stage.BuildPaletteIndexTable(slot), variant));
    }
    figure.sprite = std::move(sprite);
}

void TrailImageCommands::StartActorTrail(const CommandArgs& args) {
    const int count = args.Int(0);
    // The value is not used here; the step takes it from the same text as its last frame.
    args.Int(1);
    if (count > kFigureCount) {
        throw ScriptError(fmt::format("an actor's trail has at most {} figures", kFigureCount));
    }
    const int actor = _player.Stage().ActorSlot();
    // The actor's chain starts at figure 0 and may use the whole array, so it shares its figures
    // with the chains of slots 0 to 2.
    for (int i = 0; i < count; ++i) {
        PrepareFigure(i, actor);
    }
    // The step increments before use, so its first pass is number 1 and places one copy.
    _afterimageFrame = 0;
    _player.QueueCommand(std::string(SceneCommandText(ActorTrailStep)), args.Text());
}

void TrailImageCommands::StartSlotTrail(const CommandArgs& args) {
    const int count = args.Int(0);
    args.Int(1);
    const int slot = args.Index(2, kTrailSlots);
    if (count > kSlotFigures) {
        throw ScriptError(fmt::format("a member's trail has at most {} figures", kSlotFigures));
    }
    for (int i = 0; i < count; ++i) {
        // The slots' blocks lie end to end: slot 0 has figures 0 to 6, slot 1 has 7 to 13 and slot
        // 2 has 14 to 20.
        PrepareFigure(kSlotFigures * slot + i, slot);
    }
    _slotAfterimageFrames[static_cast<std::size_t>(slot)] = 0;
    _player.QueueCommand(std::string(SceneCommandText(SlotTrailStep)), args.Text());
}

// Copy 0 takes the unit's point and copy i takes the point that copy i - 1 held before this pass.
// The loop must run upwards, since previous of the copy ahead has to be renewed first. If the unit
// stands at x 100, 110 and 120 on passes 1 to 3, the copies stand at 120, 110 and 100 after pass
// 3. The pose is not delayed: the copies shown take the unit's current one.
void TrailImageCommands::FollowSlot(int first, int count, int slot, int pass) {
    const SceneStage& stage = _player.Stage();
    const auto index = static_cast<std::size_t>(slot);
    // The chain grows by one copy a pass: copy i first appears on pass i + 1, when there is a past
    // point for it.
    for (int i = 0; i < count && i < pass; ++i) {
        Figure& figure = _figures[static_cast<std::size_t>(first + i)];
        figure.previous = figure.position;
        figure.position =
            i == 0 ? stage._slotPositions[index] : _figures[static_cast<std::size_t>(first + i - 1)].previous;
        ShowFigure(figure, figure.position, stage._unitStates[index]);
    }
}

bool TrailImageCommands::StepActorTrail(const CommandArgs& args) {
    const int count = std::min(args.Int(0), kFigureCount);
    const int last = args.Int(1);
    const int pass = ++_afterimageFrame;
    FollowSlot(0, count, _player.Stage().ActorSlot(), pass);
    // The end depends on the shared move counter, not on the trail's own pass count: with last 12
    // the step finishes once the counter reads 13. The copies stay placed.
    return _player.Motion()._actorMoveFrame > last;
}

bool TrailImageCommands::StepSlotTrail(const CommandArgs& args) {
    const int count = std::min(args.Int(0), kSlotFigures);
    const int last = args.Int(1);
    const int slot = args.Index(2, kTrailSlots);
    const int pass = ++_slotAfterimageFrames[static_cast<std::size_t>(slot)];
    FollowSlot(kSlotFigures * slot, count, slot, pass);
    return _player.Motion()._memberMoveFrame[static_cast<std::size_t>(slot)] > last;
}

}  // namespace ember
