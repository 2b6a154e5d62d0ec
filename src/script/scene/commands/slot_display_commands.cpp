// A slot's shake, a figure's display mode, a held effect of the first set, and forgetting the ordered commands.

#include "script/scene/commands/slot_display_commands.h"

#include <algorithm>
#include <string>

#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The shake's fields: side, index, frames, dx, dy.
constexpr int kShakeFields = 5;
// Runs parallel to the display mode keywords: the word at position k stands for the value at
// position k. Both lists must keep the same order, and there must not be more words than values.
constexpr std::array<int, 3> kModes{1, 2, 4};

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

}  // namespace

int SlotDisplayCommands::ModeFromKeyword(std::string_view word) {
    for (std::size_t k = 0; k < scene_keywords::kDisplayModes.size(); ++k) {
        if (word == scene_keywords::kDisplayModes[k]) {
            return kModes[k];
        }
    }
    // An unknown word gives 0, which none of the keywords uses.
    return 0;
}

void SlotDisplayCommands::Register(CommandTable& table) {
    table.AddOnce(SlotShake, [this](const CommandArgs& args) { StartSlotShake(args); });
    table.AddPolled(SlotShakeStep, [this](const CommandArgs& args) { return StepSlotShake(args); });
    // The qualified name is needed: inside this class the plain name finds the member function,
    // not the command.
    table.AddOnce(SceneCommand::SetSlotDisplayMode, [this](const CommandArgs& args) { SetSlotDisplayMode(args); });
    table.AddPolled(TargetDisplayMode, [this](const CommandArgs&) { return QueueTargetDisplayMode(); });
    table.AddOnce(EffectFreezeSettings, [this](const CommandArgs& args) { SetEffectFreeze(args); });
    table.AddOnce(EffectFreeze, [this](const CommandArgs& args) { FreezeEffect(args); });
    table.AddPolled(EffectFreezeHold, [this](const CommandArgs& args) { return HoldFrozenEffect(args); });
    table.AddOnce(EffectRelease, [this](const CommandArgs& args) { ReleaseFrozenEffect(args); });
    for (const SceneCommand command : {ClearOrderedRegistrations, ClearOrderedRegistrationsAlt}) {
        table.AddOnce(command, [this](const CommandArgs&) { _player.Queue().ClearOrderedRegistrations(); });
    }
}

// Finds the stage slot that the first two fields name, or -1 when fields are missing, the index is
// outside the list or the slot is outside the stage. Any first word other than the self keyword
// means the targets, so with targets 6 and 8 and index 1 the result is 8. The start and the step
// both go through here and must reach the same slot.
int SlotDisplayCommands::ShakenSlot(const CommandArgs& args) const {
    if (args.Count() < kShakeFields) {
        return -1;
    }
    const SceneRequest& scene = _player.Stage().Current();
    const std::vector<int>& slots = args.Field(0) == scene_keywords::kSelf ? scene._actorSlots : scene._targetSlots;
    const int index = args.Int(1);
    if (index < 0 || index >= std::ssize(slots)) {
        return -1;
    }
    const int slot = slots[static_cast<std::size_t>(index)];
    return slot >= 0 && slot < SceneStage::kSlotCount ? slot : -1;
}

void SlotDisplayCommands::StartSlotShake(const CommandArgs& args) {
    const int slot = ShakenSlot(args);
    if (slot < 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(slot);
    // The home point is kept before the first step moves the slot, since the last step puts the
    // unit back from it.
    _slotShakeHome[index] = _player.Stage()._slotPositions[index];
    _slotShakeFrame[index] = 0;
    _player.QueueCommand(Text(SlotShakeStep), args.Text());
}

bool SlotDisplayCommands::StepSlotShake(const CommandArgs& args) {
    const int slot = ShakenSlot(args);
    if (slot < 0) {
        // If the fields no longer lead to a slot, the shake ends instead of waiting for good.
        return true;
    }
    const int frames = args.Int(2);
    const engine::Vec2 step{args.Float(3), args.Float(4)};
    const auto index = static_cast<std::size_t>(slot);
    engine::Vec2& position = _player.Stage()._slotPositions[index];
    const int frame = ++_slotShakeFrame[index];
    if (frame == frames) {
        // The last frame restores the saved point instead of adding another step. Moves and
        // counter-moves cancel out only after an even number of frames, so stopping without this
        // could leave the unit displaced.
        position = _slotShakeHome[index];
        _slotShakeFrame[index] = 0;
        _slotShakeHome[index] = {};
        return true;
    }
    // Odd frames move out and even frames move back. With 4 frames and a step of (3, 0), x is off
    // by 3, 0 and 3, and the fourth call puts the unit home.
    position += frame % 2 != 0 ? step : -step;
    return false;
}

void SlotDisplayCommands::SetSlotDisplayMode(const CommandArgs& args) {
    if (args.Count() < 3) {
        return;
    }
    // Both options are read from the same optional fourth field, so a command can ask for one or
    // the other but not for both.
    const bool force = args.Has(3) && args.Field(3) == scene_keywords::kForce;
    const bool keepAlpha = args.Has(3) && args.Field(3) == scene_keywords::kKeepAlpha;
    const int mode = ModeFromKeyword(args.Field(2));
    const int index = args.Int(1);
    const SceneRequest& scene = _player.Stage().Current();
    const bool actors = args.Field(0) == scene_keywords::kSelf;
    const std::vector<int>& slots = actors ? scene._actorSlots : scene._targetSlots;
    if (index < 0 || index >= std::ssize(slots)) {
        return;
    }
    const int slot = slots[static_cast<std::size_t>(index)];
    // A target with a mark keeps its display mode unless the command forces the change. Actors are
    // changed regardless of marks.
    if (!actors && !force && _player.ParticipantHasMark(slot)) {
        return;
    }
    ApplySlotDisplayMode(slot, mode, keepAlpha);
}

bool SlotDisplayCommands::QueueTargetDisplayMode() {
    const SceneStage& stage = _player.Stage();
    if (!stage.HasCurrent() || stage.Current()._targetSlots.empty()) {
        // Returning false keeps the command waiting until there is a current scene with at least
        // one target.
        return false;
    }
    // True when exactly one of the two tests holds; if both hold or neither does, the plain mode
    // is used.
    const bool apart = _player.IsFirstTargetSpecial() != stage.FirstTargetIsPlainEnemy();
    const std::string mode = apart ? std::string(scene_keywords::kDisplayModes[0]) : kTargetModePlain;
    // The text is put together in the field order that SetSlotDisplayMode reads, with 0 as the
    // index of the first target. The last field asks to keep the alpha and so does not force,
    // which leaves a marked target unchanged.
    _player.QueueCommand(Text(SceneCommand::SetSlotDisplayMode), std::string(kTargetModeHead) + "0" + kFieldSeparator +
                                                                     mode + kFieldSeparator +
                                                                     std::string(scene_keywords::kKeepAlpha));
    return true;
}

void SlotDisplayCommands::ApplySlotDisplayMode(int slot, int mode, bool keepAlpha) {
    _player.Stage().SetSlotDisplayMode(slot, mode, keepAlpha);
}

void SlotDisplayCommands::SetEffectFreeze(const CommandArgs& args) {
    _freezeFrame = args.Int(0);
    // Without a second field the hold is 0, and FreezeEffect then queues no hold.
    _freezeHold = args.IntOr(1, 0);
}

void SlotDisplayCommands::FreezeEffect(const CommandArgs& args) {
    const int number = args.Index(0, TextStyleTables::kModelCountA);
    // One counter serves all effects, so freezing another one restarts the count of a hold that is
    // under way.
    _freezeHoldCount = 0;
    if (const auto& entry = TextStyleTables::ModelCacheA[static_cast<std::size_t>(number)];
        entry && entry->HasModel()) {
        entry->SetFrame(_freezeFrame);
        entry->SetPaused(true);
    }
    // With a hold of 0 the effect stays paused until something else releases it, such as
    // ReleaseFrozenEffect.
    if (_freezeHold != 0) {
        _player.QueueCommand(Text(EffectFreezeHold), args.Text());
    }
}

bool SlotDisplayCommands::HoldFrozenEffect(const CommandArgs& args) {
    const int number = args.Index(0, TextStyleTables::kModelCountA);
    // The count goes up before the test, so with a hold of 3 the first two polls wait and the
    // third releases the effect.
    if (++_freezeHoldCount < _freezeHold) {
        return false;
    }
    ReleaseCachedEffect(number);
    _freezeFrame = 0;
    return true;
}

void SlotDisplayCommands::ReleaseFrozenEffect(const CommandArgs& args) {
    const int number = args.Index(0, TextStyleTables::kModelCountA);
    const std::string_view wait = SceneCommandText(LargeEffectWait);
    const std::string_view chained = SceneCommandText(LargeEffectWaitChained);
    // Only the names are compared, not the effect numbers: a pending wait for any large effect
    // keeps this one in the cache.
    const bool waiting = std::ranges::any_of(_player.Queue().Pending(), [&](const PendingCommand& command) {
        return command.name == wait || command.name == chained;
    });
    if (!waiting) {
        ReleaseCachedEffect(number);
    }
}

// Empties the entry in the shared model cache, so a later freeze of the same number finds nothing
// to pause. An entry that is already empty is left alone, which makes a second release harmless.
void SlotDisplayCommands::ReleaseCachedEffect(int number) {
    auto& entry = TextStyleTables::ModelCacheA[static_cast<std::size_t>(number)];
    if (entry) {
        if (entry->HasModel()) {
            entry->SetVisible(false);
        }
        entry->Release();
        entry.reset();
    }
}

}  // namespace ember
