// The effect over one slot and the outline that its figure keeps meanwhile.

#include "script/scene/slot_effect_steps.h"

#include "render/display/display_object.h"
#include "render/images/palette_image.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

/// Every colour but the outline turns clear.
constexpr int kOutlineVariant = 4;

}  // namespace

// The slot goes through CheckedSlot once here, and the methods below index the stage's arrays with
// it directly. The stage is held by reference and must outlive this object.
SlotEffectSteps::SlotEffectSteps(SceneStage& stage, int slot) : _stage(stage), _slot(SceneStage::CheckedSlot(slot)) {}

// The returned reference is good only until the effect is replaced or AdvanceEffectObject removes
// it. The place is read once, so this effect is not moved along if the slot's position changes
// later.
DisplayObject& SlotEffectSteps::StartEffectObject(std::string_view model) {
    auto& entry = _stage._effectObjects[static_cast<std::size_t>(_slot)];
    if (entry) {
        entry->Release();
    }
    entry = std::make_unique<DisplayObject>();
    entry->CreateModel(model);
    entry->SetRenderQueue(stage_queues::kEffect);
    const engine::Vec2 place = _stage._slotPositions[static_cast<std::size_t>(_slot)];
    entry->SetPosition(place.x, place.y);
    entry->SetLoop(false);
    return *entry;
}

// False means either that the effect is still there or that the slot has none; true comes once, on
// the call that removes it.
bool SlotEffectSteps::AdvanceEffectObject() {
    auto& entry = _stage._effectObjects[static_cast<std::size_t>(_slot)];
    if (!entry) {
        return false;
    }
    // An object without a model has no animation to wait for and is removed at once.
    if (entry->HasModel()) {
        if (!entry->IsVisible()) {
            return false;
        }
        if (!entry->IsPaused()) {
            entry->Update();
        }
        entry->Draw();
        if (!entry->IsAnimationDone()) {
            return false;
        }
    }
    entry->Release();
    entry.reset();
    return true;
}

void SlotEffectSteps::SetEffectObjectRunning(bool running) {
    const auto& entry = _stage._effectObjects[static_cast<std::size_t>(_slot)];
    if (entry && entry->HasModel()) {
        entry->SetVisible(running);
    }
}

void SlotEffectSteps::SetColour3Only() {
    if (_slot >= SceneStage::kSideSlots || _stage.Sprite(_slot) == nullptr) {
        return;
    }
    _stage.ApplySlotPalette(_slot, SceneStage::ExpandPalette(_stage.BuildPaletteIndexTable(_slot), kOutlineVariant));
}

void SlotEffectSteps::RestorePalette() {
    if (_stage.Sprite(_slot) != nullptr) {
        _stage.ApplySlotPalette(_slot, _stage.GetParticipantPalette(_slot, false));
    }
}

// Builds the same palette as SetColour3Only and compares it with the image's, so the two must keep
// using the same table and variant. Enemy slots and figures without an image count as not
// differing.
bool SlotEffectSteps::DiffersFromColour3Only() const {
    const CharacterSprite* sprite = _stage.Sprite(_slot);
    if (_slot >= SceneStage::kSideSlots || sprite == nullptr || !sprite->_image) {
        return false;
    }
    const Palette table = _stage.BuildPaletteIndexTable(_slot);
    return sprite->_image->GetFigurePalette() != SceneStage::ExpandPalette(table, kOutlineVariant);
}

}  // namespace ember
