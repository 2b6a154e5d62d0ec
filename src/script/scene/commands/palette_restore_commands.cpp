// A member's colours changed for a while and put back, the darkened target, the blinking copy of a figure and the
// flash pulse.

#include "script/scene/commands/palette_restore_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/battle/scene_request.h"
#include "render/images/palette_image.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/commands/palette_cycle_commands.h"
#include "script/scene/commands/slot_requests.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The copy of a figure stands over the members and their effects.
constexpr int kFocusQueue = 2649;
/// The copy is drawn this far below the figure.
constexpr int kFocusDrop = 40;
/// The hopping copy is drawn over the effects, pale: four hops of sixteen frames, 30 pixels high at their middle.
constexpr int kGhostQueue = 4999;
constexpr int kGhostAlpha = 180;
constexpr int kGhostHops = 4;
constexpr int kGhostHopFrames = 16;
constexpr float kGhostHopHeight = 30;

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

}  // namespace

PaletteRestoreCommands::PaletteRestoreCommands(SceneScriptPlayer& player, const PaletteCycleCommands& cycles)
    : _player(player), _cycles(cycles) {}

// Defaulted here because deleting a CharacterSprite through a unique_ptr needs the complete type,
// which this file includes.
PaletteRestoreCommands::~PaletteRestoreCommands() = default;

void PaletteRestoreCommands::Register(CommandTable& table) {
    table.AddOnce(TargetCycleThenRestore, [this](const CommandArgs& args) { StartTargetCycleThenRestore(args); });
    table.AddPolled(TargetRestoreWait, [this](const CommandArgs& args) { return WaitTargetRestore(args); });
    table.AddOnce(TargetPaletteRestore, [this](const CommandArgs&) { RestoreTargetPalette(); });
    table.AddOnce(ActorCycleThenRestore, [this](const CommandArgs& args) { StartActorCycleThenRestore(args); });
    table.AddPolled(ActorRestoreWait, [this](const CommandArgs& args) { return WaitActorRestore(args); });
    table.AddOnce(ActorPaletteRestore, [this](const CommandArgs&) { RestoreActorPalette(); });
    table.AddOnce(DarkenTarget, [this](const CommandArgs& args) { StartDarkenTarget(args); });
    table.AddPolled(DarkenTargetStep, [this](const CommandArgs& args) { return StepDarkenTarget(args); });
    table.AddOnce(FocusSpriteShow, [this](const CommandArgs&) { ShowFocusSprite(); });
    table.AddOnce(FocusSpriteBlink, [this](const CommandArgs&) { BlinkFocusSprite(); });
    // The enumerator needs its full name: inside a member function the plain one finds the method
    // ReleaseFocusSprite first.
    table.AddOnce(SceneCommand::ReleaseFocusSprite, [this](const CommandArgs&) { ReleaseFocusSprite(); });
    table.AddOnce(GhostHop, [this](const CommandArgs&) { StartGhostHop(); });
    table.AddPolled(GhostHopStep, [this](const CommandArgs&) { return StepGhostHop(); });
    table.AddOnce(FlashPulse, [this](const CommandArgs& args) { StartFlashPulse(args); });
    table.AddPolled(FlashPulseStep, [this](const CommandArgs&) { return StepFlashPulse(); });
}

void PaletteRestoreCommands::StartCycleThenRestore(const CommandArgs& args, bool actor) {
    SceneStage& stage = _player.Stage();
    const int target = stage.FirstTarget();
    if (target < 0) {
        return;
    }
    const std::string cycle = Text(actor ? ActorPaletteCycle : SideReaction);
    // The first target decides this for the actor variant too. When it is not a member, the cycle
    // runs without a copy or a timed restore.
    if (!IsMemberSlot(target)) {
        _player.QueueCommand(cycle, args.Text());
        return;
    }
    const int slot = actor ? stage.ActorSlot() : target;
    // The copy must be taken before the cycle is queued, or it could hold the cycle's colours
    // instead of the figure's own.
    if (stage.Sprite(slot) != nullptr) {
        (actor ? _savedActorPalette : _savedTargetPalette) = stage.BuildPaletteIndexTable(slot);
    }
    _player.QueueCommand(cycle, args.Text());
    (actor ? _actorPaletteDelay : _targetPaletteDelay) = 0;
    _player.QueueCommand(Text(actor ? ActorRestoreWait : TargetRestoreWait), args.Text());
}

bool PaletteRestoreCommands::WaitRestore(const CommandArgs& args, bool actor) {
    // Without a second field the wait ends at once and queues no restore.
    if (args.Count() < 2) {
        return true;
    }
    const int frames = args.Int(1);
    int& delay = actor ? _actorPaletteDelay : _targetPaletteDelay;
    // The test is for equality and the count is already 1 on the first poll, so `frames` must be
    // at least 1. With 3, the third poll queues the restore. Actor and target have separate counts
    // and can wait side by side.
    if (++delay != frames) {
        return false;
    }
    _player.QueueCommand(Text(actor ? ActorPaletteRestore : TargetPaletteRestore), "");
    delay = 0;
    return true;
}

void PaletteRestoreCommands::RestorePalette(bool actor) {
    SceneStage& stage = _player.Stage();
    const int target = stage.FirstTarget();
    // The slots are looked up again now, so the colours go to whoever is the first target or the
    // actor at this moment. The actor's restore also needs a member as first target, as its start
    // did.
    if (!IsMemberSlot(target) || (actor && !IsMemberSlot(stage.ActorSlot()))) {
        return;
    }
    Palette& saved = actor ? _savedActorPalette : _savedTargetPalette;
    stage.ApplySlotPalette(actor ? stage.ActorSlot() : target, saved);
    // The copy is used up by one restore, so each restore needs a fresh save before it.
    saved.fill(engine::Color32{});
}

void PaletteRestoreCommands::StartDarkenTarget(const CommandArgs& args) {
    args.Int(0);
    SceneStage& stage = _player.Stage();
    const int target = stage.FirstTarget();
    // Reset and queued whatever the target is: with no target the step just counts its frames and
    // changes nothing.
    _darkenFrame = 0;
    if (IsMemberSlot(target) && stage.Sprite(target) != nullptr) {
        // Saved before the dark palette goes on, since StepDarkenTarget writes this copy back.
        _savedDarkenPalette = stage.BuildPaletteIndexTable(target);
        stage.ApplySlotPalette(target, _cycles.EffectPalette(kDarkPalette));
    } else if (target >= SceneStage::kSideSlots) {
        // The stage draws the model through the effect camera in this colour.
        StageCaptures& captures = stage._captures;
        captures.darkenedModels.push_back(target % SceneStage::kSideSlots);
        captures.darkenOn = true;
        captures.darkenColor = {0, 0, 0, 1};
    }
    _player.QueueCommand(Text(DarkenTargetStep), args.Text());
}

bool PaletteRestoreCommands::StepDarkenTarget(const CommandArgs& args) {
    const int frames = args.Int(0);
    // The count may equal `frames` and still wait: with 3, polls one to three hold the dark
    // colours and the fourth restores. The palette cycles differ, as a length of 3 ends those on
    // the third poll.
    if (frames >= ++_darkenFrame) {
        return false;
    }
    SceneStage& stage = _player.Stage();
    const int target = stage.FirstTarget();
    if (IsMemberSlot(target)) {
        stage.ApplySlotPalette(target, _savedDarkenPalette);
    } else if (target >= SceneStage::kSideSlots) {
        // This drops the whole list, so other models darkened at the same time are released as
        // well.
        stage._captures.darkenedModels.clear();
        stage._captures.darkenOn = false;
    }
    return true;
}

void PaletteRestoreCommands::ShowFocusSprite() {
    SceneStage& stage = _player.Stage();
    const int target = stage.FirstTarget();
    const CharacterSprite* figure = stage.Sprite(target);
    if (figure == nullptr) {
        return;
    }
    const auto index = static_cast<std::size_t>(target);
    const int x = static_cast<int>(std::nearbyint(stage._slotPositions[index].x));
    const int y = static_cast<int>(std::nearbyint(stage._slotPositions[index].y));
    const int pose = stage._unitStates[index];
    // There is one copy at a time, shared with the ghost hop. The old one goes before the new
    // state is made, because the release also resets _focusBlink.
    ReleaseFocusSprite();
    auto sprite = std::make_unique<CharacterSprite>();
    sprite->SetGraphic(figure->_graphic);
    sprite->SetRenderQueue(kFocusQueue);
    sprite->SetScreenPosition(x, y);
    sprite->SetPose(pose);
    const Palette colours = stage.BuildPaletteIndexTable(target);
    if (sprite->_image) {
        sprite->_image->UpdatePalette(colours);
    }
    _focusSprite = std::move(sprite);
    _focusBlink = std::make_unique<SpriteCopyState>();
    // The copy is drawn from this state and not from the sprite's own screen position, so the drop
    // is added here alone.
    _focusBlink->_x = x;
    _focusBlink->_y = y + kFocusDrop;
    _focusBlink->_pose = pose;
    _focusBlink->_palette = colours;
}

void PaletteRestoreCommands::BlinkFocusSprite() {
    // With no copy there is nothing to flip, so the linked palette cycle can queue blinks without
    // asking whether one is shown.
    if (!_focusBlink) {
        return;
    }
    _focusBlink->_state = _focusBlink->_state == 0 ? 1 : 0;
    SceneStage& stage = _player.Stage();
    const int target = stage.FirstTarget();
    if (_focusSprite && _focusSprite->_image && stage.Sprite(target) != nullptr) {
        _focusBlink->_palette = stage.BuildPaletteIndexTable(target);
        _focusSprite->_image->UpdatePalette(_focusBlink->_palette);
    }
}

void PaletteRestoreCommands::ReleaseFocusSprite() {
    // A second release does nothing, so callers need not check first.
    if (!_focusSprite) {
        return;
    }
    _focusSprite->ReleaseGraphic();
    _focusSprite.reset();
    _focusBlink.reset();
}

void PaletteRestoreCommands::StartGhostHop() {
    SceneStage& stage = _player.Stage();
    const int target = stage.FirstTarget();
    // A missing target throws, while an enemy target or a member without a figure just ends the
    // command with no copy made.
    if (target < 0) {
        throw ScriptError("the hopping copy needs a target");
    }
    const int actor = stage.ActorSlot();
    if (!IsMemberSlot(target)) {
        return;
    }
    const CharacterSprite* figure = stage.Sprite(target);
    if (figure == nullptr) {
        return;
    }
    const glm::ivec2 home = stage._slotBasePositions[static_cast<std::size_t>(target)];
    ReleaseFocusSprite();
    _hopHome = engine::Vec2(home);
    _focusBlink = std::make_unique<SpriteCopyState>();
    _focusBlink->_x = home.x;
    _focusBlink->_y = home.y;
    _focusBlink->_pose = stage._unitStates[static_cast<std::size_t>(target)];
    auto sprite = std::make_unique<CharacterSprite>();
    sprite->SetGraphic(figure->_graphic);
    sprite->SetScreenPosition(home.x, home.y);
    sprite->SetRenderQueue(kGhostQueue);
    if (sprite->_image) {
        sprite->_image->UpdatePalette(_focusBlink->_palette);
    }
    _focusSprite = std::move(sprite);
    const glm::ivec2 actorHome = stage._slotBasePositions[static_cast<std::size_t>(SceneStage::CheckedSlot(actor))];
    // The way from the target's home to the actor's, split over the hops: from x 100 to x 300 each
    // hop covers 50 pixels. The division is done in floats, so fractions are kept.
    _hopStep = (engine::Vec2(actorHome) - _hopHome) / static_cast<float>(kGhostHops);
    _hopJump = 0;
    _hopFrame = 0;
    _player.QueueCommand(Text(GhostHopStep), {});
}

bool PaletteRestoreCommands::StepGhostHop() {
    SceneStage& stage = _player.Stage();
    const int target = stage.FirstTarget();
    // The copy may have been released by another command since the last poll; the hop then ends.
    if (!_focusSprite || !_focusBlink || !IsMemberSlot(target)) {
        return true;
    }
    const int frame = _hopFrame;
    _hopFrame = frame + 1;
    float lift = 0;
    // Frames 1 to 15 are in the air and the sixteenth poll lands, with the frame back at 0 and the
    // hop count one higher. The fourth landing, on poll 64, releases the copy instead of placing
    // it.
    if (frame >= kGhostHopFrames - 1) {
        const int jump = _hopJump;
        _hopJump = jump + 1;
        _hopFrame = 0;
        if (jump >= kGhostHops - 1) {
            ReleaseFocusSprite();
            return true;
        }
    } else {
        const auto f = static_cast<float>(_hopFrame);
        // A straight rise and fall: frame 4 gives 15 pixels, frame 8 the full 30, frame 12 gives
        // 60 - 45 = 15.
        lift = _hopFrame <= kGhostHopFrames / 2 ? f * 0.125F * kGhostHopHeight
                                                : 2 * kGhostHopHeight - f * 0.125F * kGhostHopHeight;
    }
    const engine::Vec2 point =
        _hopHome + _hopStep * 0.0625F * static_cast<float>(_hopFrame + kGhostHopFrames * _hopJump);
    _focusBlink->_x = static_cast<int>(std::nearbyint(point.x));
    _focusBlink->_y = static_cast<int>(std::nearbyint(point.y - lift));
    _focusBlink->_pose = stage._unitStates[static_cast<std::size_t>(target)];
    if (stage.Sprite(target) != nullptr) {
        const Palette colours = stage.BuildPaletteIndexTable(target);
        for (std::size_t entry = 0; entry < colours.size(); ++entry) {
            engine::Color32& copy = _focusBlink->_palette[entry];
            copy.r = colours[entry].r;
            copy.g = colours[entry].g;
            copy.b = colours[entry].b;
            // Copied by channel so that entries 0 and 3 keep the alpha they have in the copy; the
            // others become pale.
            if (entry != 0 && entry != 3) {
                copy.a = static_cast<std::uint8_t>(kGhostAlpha);
            }
        }
        if (_focusSprite->_image) {
            _focusSprite->_image->UpdatePalette(_focusBlink->_palette);
        }
    }
    return false;
}

void PaletteRestoreCommands::DrawFocusSprite() {
    // State 0 hides the copy, and BlinkFocusSprite flips it.
    if (_focusSprite && _focusBlink && _focusBlink->_state != 0) {
        _focusSprite->DrawPoseAt(_focusBlink->_x, _focusBlink->_y, _focusBlink->_pose);
    }
}

void PaletteRestoreCommands::StartFlashPulse(const CommandArgs& args) {
    _pulseFrames = args.Int(0);
    _pulseInterval = kPulseInterval;
    _pulseFrame = 0;
    _player.QueueCommand(Text(FlashPulseStep), "");
}

bool PaletteRestoreCommands::StepFlashPulse() {
    const int frame = ++_pulseFrame;
    // The end is tested first, so a flash due on the closing frame is dropped: with an interval of
    // 5, a length of 12 flashes on frames 5 and 10, a length of 10 on frame 5 alone.
    if (frame >= _pulseFrames) {
        return true;
    }
    if (frame % _pulseInterval == 0) {
        // Each flash goes through the start command, which sets the shared palette frame count
        // back to 0.
        _player.QueueCommand(Text(TargetPaletteCycle), kPulseFlash);
    }
    return false;
}

}  // namespace ember
