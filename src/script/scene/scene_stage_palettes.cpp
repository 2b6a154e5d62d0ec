// The colours that the party's figures show for the action on the stage: their own, the purple of a lingering
// poison, or grey while turned to stone.

#include <algorithm>
#include <array>

#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "render/images/palette_image.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "script/scene/command_args.h"
#include "script/scene/scene_stage.h"
#include "script/scene/status_display_factory.h"

namespace ember {
namespace {

/// The tint's entries 6 to 8 recolour a figure; it keeps every other colour of its own.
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
/// Actions whose co-actors recolour the first target, so that only it takes its colours back afterwards; the last
/// one does so only in the party's actions.
constexpr std::array kTargetPaletteActions{193, 203};
constexpr int kTargetPaletteActionOfAllies = 106;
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

// Looks up the palette that the sprite's graphic names, not what its image shows at the moment, so
// a tint or blend applied earlier does not leak into the result. Throws for a slot without a
// sprite, so callers that may meet an empty slot test Sprite(slot) first.
Palette SceneStage::GetPaletteColors(int slot) const {
    const CharacterSprite* sprite = Sprite(slot);
    if (sprite == nullptr) {
        throw ScriptError(fmt::format("slot {} shows no figure", slot));
    }
    return PaletteTable::Get(PaletteTable::GetGraphic(sprite->_graphic).palette);
}

// The slot, status and tint lists of a side are parallel: the place where the slot is found picks
// its entries in the other two. If a slot is listed twice, its first place counts.
Palette SceneStage::GetParticipantPalette(int slot, bool actors) const {
    const SceneRequest& scene = Current();
    const std::vector<int>& slots = actors ? scene._actorSlots : scene._targetSlots;
    const std::vector<StatusCode>& statuses = actors ? scene._actorStatusCodes : scene._targetStatusCodes;
    const std::vector<bool>& tints = actors ? scene._actorFlagD : scene._targetFlagD;
    Palette colours = GetPaletteColors(slot);
    const auto found = std::ranges::find(slots, slot);
    if (found == slots.end()) {
        // A figure that takes no part on the chosen side keeps its own colours.
        return colours;
    }
    const auto index = static_cast<std::size_t>(found - slots.begin());
    // The status and tint lists may be shorter than the slot list; a missing entry counts as no
    // status and no tint.
    const bool grey = index < statuses.size() && statuses[index] == kGreyStatus;
    // Grey is tested before the tint, so a figure with both shows only the grey.
    if (grey) {
        return StatusDisplayFactory::BuildPalette(colours, kGreyColours, StatusDisplayFactory::kOverlayMode);
    }
    if (index < tints.size() && tints[index]) {
        return StatusDisplayFactory::BuildPalette(colours, kTintColours, StatusDisplayFactory::kTintMode);
    }
    return colours;
}

// Takes the colours from the sprite's image, where GetPaletteColors goes to the graphic's table.
// ApplyPalette keeps the result as the start of a fade, so the steps that follow blend from one
// fixed set of colours.
Palette SceneStage::BuildPaletteIndexTable(int slot) const {
    const CharacterSprite* sprite = Sprite(slot);
    if (sprite == nullptr || !sprite->_image) {
        throw ScriptError(fmt::format("slot {} shows no figure", slot));
    }
    Palette colours = sprite->_image->GetFigurePalette();
    // The blends start at entry 1 and leave entry 0 at its default, so the starting table has the
    // same default there.
    colours[0] = engine::Color32{};
    return colours;
}

// Does nothing for a slot without a sprite or a sprite without an image, so callers need not test
// for either.
void SceneStage::ApplySlotPalette(int slot, const Palette& colours) {
    CharacterSprite* sprite = Sprite(slot);
    if (sprite != nullptr && sprite->_image) {
        sprite->_image->UpdatePalette(colours);
    }
}

// Components run from 0 to 1 here, not from 0 to 255 as in the palettes. Numbers outside 0 to 5,
// negative ones included, give opaque black.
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

// A mode that is neither the overlay nor the tint puts the figure's own colours back.
void SceneStage::ApplyPartyPaletteVariant(int slot, int mode) {
    constexpr int kGuestFormSlot = 1;
    constexpr int kEscortSlot = 3;
    if (slot < 0 || slot >= kSideSlots || Sprite(slot) == nullptr) {
        return;
    }
    // These two slots keep whatever colours they show while their event code is set.
    if ((slot == kGuestFormSlot && GameState::EventCode21) || (slot == kEscortSlot && GameState::EventCode28)) {
        return;
    }
    // Each call starts from the graphic's own colours, so modes replace one another and do not add
    // up: a tint after grey shows the tint alone.
    Palette colours = GetPaletteColors(slot);
    if (mode == StatusDisplayFactory::kOverlayMode) {
        colours = StatusDisplayFactory::BuildPalette(colours, kGreyColours, StatusDisplayFactory::kOverlayMode);
    } else if (mode == StatusDisplayFactory::kTintMode) {
        colours = StatusDisplayFactory::BuildPalette(colours, kTintColours, StatusDisplayFactory::kTintMode);
    }
    ApplySlotPalette(slot, colours);
}

// Blends the alpha along with the colours; entry 0 stays at its default. Unlike
// BlendPaletteTables, it hands t on without clamping it.
Palette SceneStage::LerpPalette(const Palette& from, const Palette& to, float t) {
    Palette colours{};
    for (std::size_t i = 1; i < colours.size(); ++i) {
        colours[i] = engine::Lerp(from[i], to[i], t);
    }
    return colours;
}

// Blends red, green and blue but takes the alpha from the first palette, so a figure changes
// colour without growing clearer. Fractions are cut off: 10 toward 15 at t = 0.5 is 12.5 and gives
// 12. Keep t between 0 and 1, as nothing clamps it: 200 toward 255 at t = 2 gives 310, which wraps
// to 54 in a byte.
Palette SceneStage::LerpPaletteKeepAlpha(const Palette& from, const Palette& to, float t) {
    constexpr float kFull = 255;
    // Multiplying and dividing by 255 cancel out apart from float rounding, so the factor is in
    // effect t.
    const float factor = t * kFull / kFull;
    const auto mix = [factor](int start, int end) {
        return static_cast<std::uint8_t>(
            static_cast<int>(static_cast<float>(start) + static_cast<float>(end - start) * factor));
    };
    Palette colours{};
    for (std::size_t i = 1; i < colours.size(); ++i) {
        colours[i] = {mix(from[i].r, to[i].r), mix(from[i].g, to[i].g), mix(from[i].b, to[i].b), from[i].a};
    }
    return colours;
}

// Gives the entries one common alpha, except entries 0 and 3, which keep the table's. Variant 2
// sets 200, for example, and an unlisted variant sets 255. In the grey table entry 3 is fully
// clear, and it stays so.
Palette SceneStage::ExpandPalette(const Palette& table, int variant) {
    constexpr std::size_t kKeptEntry = 3;
    std::uint8_t alpha = 255;
    switch (variant) {
        case 1:
            alpha = 150;
            break;
        case 2:
            alpha = 200;
            break;
        case 3:
            alpha = 127;
            break;
        case 4:
            alpha = 0;
            break;
        default:
            break;
    }
    Palette colours = table;
    for (std::size_t i = 1; i < colours.size(); ++i) {
        if (i != kKeptEntry) {
            colours[i].a = alpha;
        }
    }
    return colours;
}

// Puts back the graphics' own colours even on figures that are grey or tinted for the scene;
// RestoreSlotPalettes is the one that keeps those. The result is the number of slots walked, not
// of figures changed.
int SceneStage::RestoreSpritePalettes() {
    for (int slot = 0; slot < kSideSlots; ++slot) {
        CharacterSprite* sprite = Sprite(slot);
        if (sprite != nullptr && sprite->_image) {
            // The figure's own colours end any timed blend that held them.
            _paletteBlendActive[static_cast<std::size_t>(slot)] = false;
            sprite->_image->UpdatePalette(GetPaletteColors(slot));
        }
    }
    return kSideSlots;
}

void SceneStage::RestoreSlotPalettes() {
    const SceneRequest& scene = Current();
    if (!scene._actorMark) {
        return;
    }
    const auto restore = [this](int slot, bool actors) {
        // GetPaletteColors throws for an empty slot, so such slots are left out before anything is
        // looked up.
        if (slot < 0 || slot >= kSideSlots || Sprite(slot) == nullptr) {
            return;
        }
        // While this flag is set, ApplyPalette fades the slot's tint as well, so it is cleared
        // together with the colours.
        _paletteBlendActive[static_cast<std::size_t>(slot)] = false;
        ApplySlotPalette(slot, GetParticipantPalette(slot, actors));
    };
    // Code 193 or 203 picks the first target in any kind of scene, 106 only in an AllySkill scene.
    // With 106 in another kind, the actors are restored instead.
    const bool onFirstTarget = std::ranges::find(kTargetPaletteActions, scene._code) != kTargetPaletteActions.end() ||
                               (scene._code == kTargetPaletteActionOfAllies && scene._kind == SceneKind::AllySkill);
    if (onFirstTarget) {
        if (!scene._targetSlots.empty()) {
            // The false makes GetParticipantPalette read the status and tint from the target
            // lists, where this slot was found.
            restore(scene._targetSlots.front(), false);
        }
        return;
    }
    for (const int slot : scene._actorSlots) {
        restore(slot, true);
    }
}

}  // namespace ember
