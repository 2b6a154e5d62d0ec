#pragma once

#include <array>
#include <memory>
#include <vector>

#include "battle/rules/battle_records.h"
#include "battle/rules/effects/battle_effect.h"
#include "battle/rules/view/battle_field_map.h"
#include "engine/object/handle.h"
#include "render/sprites/battle_sprites.h"
#include "text/panels/text_overlay.h"
#include "text/widgets/ui_quad.h"
#include "text/windows/window_frame.h"

namespace ember {

/// What an army battle draws with, made once when its screen is set up: the field, the windows' frames and cursor,
/// the wait arrow, a figure for every combatant record of both sides, their battle sprites for the exit motion, the
/// two markers and the pool of sprites that the effects borrow.
struct BattleScreen {
    static constexpr int kWindowCount = 2;
    static constexpr int kFramesPerWindow = 3;
    static constexpr int kCursorQueue = 8000;
    static constexpr std::string_view kCursorName = "battle/command_marker.png";

    BattleFieldMap battleField;
    std::array<std::array<WindowFrame, kFramesPerWindow>, kWindowCount> frames;
    engine::TextureHandle cursorTexture;
    UiQuad cursorQuad;
    TextOverlay waitArrow;
    std::array<BattleOverlaySprite, kCombatantCapacity> overlaySpritesA;
    std::array<BattleOverlaySprite, kCombatantCapacity> overlaySpritesB;
    BattleSprite markerSpriteA;
    BattleSprite markerSpriteB;
    std::array<BattleSprite, kCombatantCapacity> spritesA;
    std::array<BattleSprite, kCombatantCapacity> spritesB;
    std::array<BattleSprite, BattleEffectManager::kPoolSize> spritePool;
    /// Where each appearance's frames begin on sheet A.
    std::array<int, kCombatantCapacity> tileAddresses{};
    /// `homeY` of every record in use, for the draw ranks; kept so that a frame allocates nothing.
    std::array<int, 2 * kCombatantCapacity> rankKeys{};
    /// The battle sounds kept in memory while the battle lasts, so that playing one reads no file.
    std::vector<int> preloadedSounds;

    std::array<BattleOverlaySprite, kCombatantCapacity>& OverlaysOf(bool sideA) {
        return sideA ? overlaySpritesA : overlaySpritesB;
    }
    std::array<BattleSprite, kCombatantCapacity>& SpritesOf(bool sideA) { return sideA ? spritesA : spritesB; }
};

}  // namespace ember
