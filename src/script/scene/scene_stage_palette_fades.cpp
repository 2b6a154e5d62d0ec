// Fading a member away by its colours: each step blends the colours the fade began from toward their clear selves.

#include <algorithm>

#include "render/sprites/character_sprite.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

/// Steps 0 to this one fade a member from its colours to nothing.
constexpr int kLastFadeStep = 29;

std::uint8_t Blend(std::uint8_t from, std::uint8_t to, float t) {
    return static_cast<std::uint8_t>(static_cast<float>(from) +
                                     (static_cast<float>(to) - static_cast<float>(from)) * t);
}

}  // namespace

Palette SceneStage::BlendPaletteTables(const Palette& from, const Palette& to, float t) {
    const float clamped = std::clamp(t, 0.0F, 1.0F);
    Palette blended{};
    for (std::size_t i = 1; i < blended.size(); ++i) {
        blended[i].r = Blend(from[i].r, to[i].r, clamped);
        blended[i].g = Blend(from[i].g, to[i].g, clamped);
        blended[i].b = Blend(from[i].b, to[i].b, clamped);
        blended[i].a = Blend(from[i].a, to[i].a, clamped);
    }
    return blended;
}

void SceneStage::ApplyPalette(int slot, int step) {
    if (slot < 0 || slot >= kSideSlots || Sprite(slot) == nullptr) {
        return;
    }
    const auto index = static_cast<std::size_t>(slot);
    std::optional<Palette>& start = _fadeStartPalettes[index];
    if (step <= 0 || !start) {
        start = BuildPaletteIndexTable(slot);
    }
    const Palette base = *start;
    Palette clear = base;
    for (engine::Color32& colour : clear) {
        colour.a = 0;
    }
    const float t = static_cast<float>(step) * (1.0F / static_cast<float>(kLastFadeStep));
    if (_paletteBlendActive[index]) {
        const float alpha = _slotTints[index].a;
        _slotTints[index].a = alpha + (0.0F - alpha) * std::clamp(t, 0.0F, 1.0F);
    }
    ApplySlotPalette(slot, BlendPaletteTables(base, clear, t));
    if (step >= kLastFadeStep) {
        start.reset();
    }
}

}  // namespace ember
