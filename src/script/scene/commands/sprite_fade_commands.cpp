// Figures that fade out, hide and show again through their colours.

#include "script/scene/commands/sprite_fade_commands.h"

#include <string>

#include "battle/units/battle_unit.h"
#include "data/battle/scene_request.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The hide keeps only entry 3's alpha (variant 4 clears the others).
constexpr int kHiddenVariant = 4;

}  // namespace

// The fade is a pair: the start checks the slot and queues the polled step with the same text.
// Hiding and showing the actor take effect at once and ignore their arguments.
void SpriteFadeCommands::Register(CommandTable& table) {
    table.AddOnce(PaletteFadeOut, [this](const CommandArgs& args) { StartPaletteFadeOut(args); });
    table.AddPolled(PaletteFadeOutStep, [this](const CommandArgs& args) { return StepPaletteFadeOut(args); });
    table.AddOnce(HideActor, [this](const CommandArgs&) { HideActorSprite(); });
    table.AddOnce(ShowActor, [this](const CommandArgs&) { RestoreActorSprite(); });
}

// Turns the first field into a slot: the actor, the first target, or -1 for any other word. It is
// looked up afresh on each pass of the fade, so the step follows the stage's current actor and
// target.
int SpriteFadeCommands::FadedSlot(const CommandArgs& args) const {
    const SceneStage& stage = _player.Stage();
    const std::string& word = args.Field(0);
    if (word == scene_keywords::kSelf) {
        return stage.ActorSlot();
    }
    if (word == scene_keywords::kTarget) {
        const int target = stage.FirstTarget();
        if (target < 0) {
            throw ScriptError("a fade of the target needs a target");
        }
        return SceneStage::CheckedSlot(target);
    }
    return -1;
}

void SpriteFadeCommands::StartPaletteFadeOut(const CommandArgs& args) {
    args.Int(1);
    const int slot = FadedSlot(args);
    // The pass counter is shared and must start at 0, because the step counts up from it. It is
    // reset even when no fade follows.
    _player.Motion()._paletteFrame = 0;
    // An unknown word or an enemy ends the command here without an error.
    if (slot < 0 || slot >= SceneStage::kSideSlots) {
        return;
    }
    _player.QueueCommand(std::string(SceneCommandText(PaletteFadeOutStep)), args.Text());
}

bool SpriteFadeCommands::StepPaletteFadeOut(const CommandArgs& args) {
    SceneStage& stage = _player.Stage();
    const int frames = args.Int(1);
    const int slot = FadedSlot(args);
    if (slot < 0) {
        return false;
    }
    // An enemy's model has no figure to fade; the start never queues one for it.
    if (slot >= SceneStage::kSideSlots || stage.Sprite(slot) == nullptr) {
        return true;
    }
    const int frame = ++_player.Motion()._paletteFrame;
    const auto index = static_cast<std::size_t>(slot);
    // With 4 frames, passes 1 to 3 blend by a quarter, a half and three quarters, and pass 4
    // finishes below. A count of 1 or less goes straight to the finish, so the division is not
    // reached with 0.
    if (frame < frames) {
        const Palette now = stage.BuildPaletteIndexTable(slot);
        Palette clear = now;
        // Entry 0 is left out and keeps its alpha; the others fade through alpha alone, with their
        // colours unchanged.
        for (std::size_t entry = 1; entry < clear.size(); ++entry) {
            clear[entry].a = 0;
        }
        stage.ApplySlotPalette(
            slot, SceneStage::LerpPalette(now, clear, 1.0F / static_cast<float>(frames) * static_cast<float>(frame)));
        return false;
    }
    const bool actor = args.Field(0) == scene_keywords::kSelf;
    const BattleUnit* unit = stage.Unit(slot);
    // Only a faded target can stay, never the actor: it needs a unit with a reaction whose state
    // 219 is set, and the unit must still be targetable. The null tests have to come before the
    // reads that depend on them.
    const bool staysOnField =
        !actor && unit != nullptr && unit->_reaction && unit->_reaction->GetState219() && !unit->_isUntargetable;
    if (staysOnField) {
        // A target that stays gets its own palette back at the end of the fade, and its blend flag
        // is cleared. In the other case the slot ends with an empty palette and the flag set.
        stage.ApplySlotPalette(slot, stage.GetParticipantPalette(slot, false));
        stage._paletteBlendActive[index] = false;
    } else {
        stage.ApplySlotPalette(slot, Palette{});
        stage._paletteBlendActive[index] = true;
    }
    return true;
}

void SpriteFadeCommands::HideActorSprite() {
    SceneStage& stage = _player.Stage();
    const int slot = stage.ActorSlot();
    if (stage.Sprite(slot) == nullptr) {
        return;
    }
    // Hides the figure by its palette alone: the current one is expanded with the hiding variant
    // and applied. The sprite stays in its slot and the blend flag is not touched.
    stage.ApplySlotPalette(slot, SceneStage::ExpandPalette(stage.BuildPaletteIndexTable(slot), kHiddenVariant));
}

void SpriteFadeCommands::RestoreActorSprite() {
    SceneStage& stage = _player.Stage();
    const int slot = stage.ActorSlot();
    if (stage.Sprite(slot) == nullptr) {
        return;
    }
    // The palette is built anew from the participant and not from anything the hide saved, so
    // showing also works without a hide before it and undoes other palette changes on the actor's
    // slot.
    stage.ApplySlotPalette(slot, stage.GetParticipantPalette(slot, true));
}

}  // namespace ember
