// The colours that the party's figures show for the action on the stage: their own, the purple of a lingering
// poison, or grey while turned to stone.

#include <algorithm>

#include "data/battle/scene_request.h"
#include "render/images/palette_image.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "script/scene/command_args.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

/// The tint's entries 6 to 8; a tinted figure keeps every other colour of its own.
constexpr std::size_t kFirstTintEntry = 6;
constexpr std::size_t kLastTintEntry = 8;
constexpr Palette kTintColours{{{0, 0, 0, 0},
                                {255, 255, 255, 255},
                                {255, 255, 255, 255},
                                {255, 255, 255, 255},
                                {255, 255, 255, 255},
                                {255, 255, 255, 255},
                                {204, 153, 204, 255},
                                {204, 102, 204, 255},
                                {153, 102, 153, 255},
                                {255, 255, 255, 255},
                                {255, 255, 255, 255},
                                {255, 255, 255, 255},
                                {255, 255, 255, 255},
                                {255, 255, 255, 255},
                                {255, 255, 255, 255},
                                {255, 255, 255, 255}}};
/// A figure turned to stone shows this whole table instead of its colours.
constexpr Palette kGreyColours{{{0, 0, 0, 0},
                                {255, 255, 255, 255},
                                {51, 51, 51, 255},
                                {0, 0, 0, 0},
                                {153, 153, 153, 255},
                                {102, 102, 102, 255},
                                {102, 102, 102, 255},
                                {80, 80, 80, 255},
                                {64, 64, 64, 255},
                                {80, 80, 80, 255},
                                {102, 102, 102, 255},
                                {153, 153, 153, 255},
                                {153, 153, 153, 255},
                                {153, 153, 153, 255},
                                {153, 153, 153, 255},
                                {255, 255, 255, 255}}};
/// The status that turns a figure grey.
constexpr StatusCode kGreyStatus = StatusCode::Status1;

}  // namespace

Palette SceneStage::GetPaletteColors(int slot) const {
    const CharacterSprite* sprite = Sprite(slot);
    if (sprite == nullptr) {
        throw ScriptError(fmt::format("slot {} shows no figure", slot));
    }
    return PaletteTable::Get(PaletteTable::GetGraphic(sprite->_graphic).palette);
}

Palette SceneStage::GetParticipantPalette(int slot, bool actors) const {
    const SceneRequest& scene = Current();
    const std::vector<int>& slots = actors ? scene._actorSlots : scene._targetSlots;
    const std::vector<StatusCode>& statuses = actors ? scene._actorStatusCodes : scene._targetStatusCodes;
    const std::vector<bool>& tints = actors ? scene._actorFlagD : scene._targetFlagD;
    Palette colours = GetPaletteColors(slot);
    const auto found = std::ranges::find(slots, slot);
    if (found == slots.end()) {
        return colours;
    }
    const auto index = static_cast<std::size_t>(found - slots.begin());
    const bool grey = index < statuses.size() && statuses[index] == kGreyStatus;
    if (grey) {
        return kGreyColours;
    }
    if (index < tints.size() && tints[index]) {
        std::copy(kTintColours.begin() + kFirstTintEntry, kTintColours.begin() + kLastTintEntry + 1,
                  colours.begin() + kFirstTintEntry);
    }
    return colours;
}

Palette SceneStage::BuildPaletteIndexTable(int slot) const {
    const CharacterSprite* sprite = Sprite(slot);
    if (sprite == nullptr || !sprite->_image) {
        throw ScriptError(fmt::format("slot {} shows no figure", slot));
    }
    Palette colours = sprite->_image->GetFigurePalette();
    colours[0] = engine::Color32{};
    return colours;
}

void SceneStage::ApplySlotPalette(int slot, const Palette& colours) {
    CharacterSprite* sprite = Sprite(slot);
    if (sprite != nullptr && sprite->_image) {
        sprite->_image->UpdatePalette(colours);
    }
}

engine::Color SceneStage::GetTintColor(int palette) {
    switch (palette) {
        case 0:
        case 1:
            return {1, 1, 1, 1};
        case 2:
        case 4:
            return {1, 0, 0, 1};
        case 3:
            return {0, 1, 1, 1};
        case 5:
            return {1, 0.92156863F, 0.015686275F, 1};
        default:
            return {0, 0, 0, 1};
    }
}

int SceneStage::RestoreSpritePalettes() {
    for (int slot = 0; slot < kSideSlots; ++slot) {
        CharacterSprite* sprite = Sprite(slot);
        if (sprite != nullptr && sprite->_image) {
            sprite->_image->UpdatePalette(GetPaletteColors(slot));
        }
    }
    return kSideSlots;
}

}  // namespace ember
