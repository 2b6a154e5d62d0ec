// Where things stand on the battle stage, and how big they are.

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/battle/game_state.h"
#include "field/models/map_model.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_stage.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

constexpr float kCellWidth = 24.0F;
constexpr float kCellHeight = 32.0F;

/// The play area that moves may reach.
constexpr float kPlayLeft = 120.0F;
constexpr float kPlayRight = 840.0F;
constexpr float kPlayTop = 0.0F;
constexpr float kPlayBottom = 540.0F;

bool AnchorApplies(int slot) {
    if (slot < SceneStage::kSideSlots) {
        return false;
    }
    if (GameState::EventCode28 && slot != 13) {
        return false;
    }
    if (GameState::EventCode9Or10 && slot <= 17) {
        return false;
    }
    return true;
}

}  // namespace

engine::Vec2 SceneStage::GetPosition(const SceneValue& request, bool applyOffsets, bool liftCharacter) const {
    if (request.slot == SceneValue::kNoSlot) {
        return {0, 0};
    }
    const auto slot = static_cast<std::size_t>(CheckedSlot(request.slot));
    engine::Vec2 point = request.useBase ? engine::Vec2(_slotBasePositions[slot]) : _slotPositions[slot];
    if (AnchorApplies(request.slot)) {
        if (request.kind < 0 || request.kind > 4) {
            return point;
        }
        if (const MapModel* model = Model(request.slot)) {
            if (const std::optional<engine::Vec2> anchor = model->GetAnchor(request.kind)) {
                point.x += MapModel::kScaleX * anchor->x;
                point.y -= MapModel::kScaleY * anchor->y;
            }
        }
        if (applyOffsets) {
            point.x += static_cast<float>(request.offsetX);
            point.y -= static_cast<float>(request.offsetY);
        }
        return point;
    }
    if (applyOffsets) {
        point.x += static_cast<float>(request.offsetX);
        point.y -= static_cast<float>(request.offsetY);
    } else if (liftCharacter && request.slot < kSideSlots) {
        point.y -= static_cast<float>(GetSlotDimension(request.slot, 3, false));
    }
    return point;
}

engine::Vec2 SceneStage::GetSlotAnchorOffset(int slot, int kind, bool zeroX, bool zeroY) const {
    if (slot < kSideSlots) {
        return {0, 0};
    }
    engine::Vec2 offset{0, 0};
    if (const MapModel* model = Model(CheckedSlot(slot))) {
        if (const std::optional<engine::Vec2> anchor = model->GetAnchor(kind)) {
            offset = {MapModel::kScaleX * anchor->x, MapModel::kScaleY * anchor->y};
        }
    }
    if (zeroX) {
        offset.x = 0;
    }
    if (zeroY) {
        offset.y = 0;
    }
    return offset;
}

int SceneStage::GetCellDimension(int slot, int kind) {
    if (slot >= kSideSlots) {
        return 0;
    }
    const engine::Vec2 scale = CharacterSprite::_baseScale;
    switch (kind) {
        case 0:
            return static_cast<int>(kCellWidth * scale.x);
        case 1:
            return static_cast<int>(kCellHeight * scale.y);
        case 2:
            return static_cast<int>(kCellWidth * scale.x * 0.5F);
        case 3:
            return static_cast<int>(kCellHeight * scale.y * 0.5F);
        default:
            return 0;
    }
}

int SceneStage::GetSlotDimension(int slot, int kind, bool useModelRect) const {
    if (slot < kSideSlots) {
        return GetCellDimension(slot, kind);
    }
    if (!useModelRect) {
        return GetSlotDimensionAlt(slot, kind);
    }
    const MapModel* model = Model(CheckedSlot(slot));
    if (model == nullptr) {
        return 0;
    }
    const auto width = static_cast<int>(model->GetBounds().width);
    const auto height = static_cast<int>(model->GetBounds().height);
    switch (kind) {
        case 0:
            return width;
        case 1:
            return height;
        case 2:
            return width / 2;
        case 3:
            return height / 2;
        default:
            return 0;
    }
}

int SceneStage::GetSlotDimensionAlt(int slot, int kind) const {
    if (slot < kSideSlots) {
        return 0;
    }
    const int index = CheckedSlot(slot) - kSideSlots;
    if (index >= static_cast<int>(GameState::EnemyEntries.size())) {
        return 0;
    }
    const engine::Vec2 size =
        GameState::EnemySpriteSizes[GameState::EnemyEntries[static_cast<std::size_t>(index)].KindId];
    switch (kind) {
        case 0:
            return static_cast<int>(size.x * MapModel::kScaleX);
        case 1:
            return static_cast<int>(size.y * MapModel::kScaleY);
        case 2:
            return static_cast<int>(size.x * MapModel::kScaleX * 0.5F);
        case 3:
            return static_cast<int>(size.y * MapModel::kScaleY * 0.5F);
        default:
            return 0;
    }
}

int SceneStage::ParseSideKeyword(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (int side = 0; side < static_cast<int>(scene_keywords::kSides.size()); ++side) {
        if (lower == scene_keywords::kSides[static_cast<std::size_t>(side)]) {
            return side;
        }
    }
    return SceneValue::kNoAnchor;
}

bool SceneStage::IsSkipMode() {
    return GameState::EventCode21 || GameState::EventCode28;
}

void SceneStage::PlaySound(int number, float x) {
    AudioManager::PlaySeAtScreenX(AudioManager::MakeSoundName(0, number), x);
}

engine::Vec2 SceneStage::GetPlayAreaEdgePoint(engine::Vec2 from, engine::Vec2 direction) {
    float reach = std::numeric_limits<float>::max();
    if (direction.x > 0) {
        reach = std::min(reach, (kPlayRight - from.x) / direction.x);
    } else if (direction.x < 0) {
        reach = std::min(reach, (kPlayLeft - from.x) / direction.x);
    }
    if (direction.y > 0) {
        reach = std::min(reach, (kPlayBottom - from.y) / direction.y);
    } else if (direction.y < 0) {
        reach = std::min(reach, (kPlayTop - from.y) / direction.y);
    }
    if (reach == std::numeric_limits<float>::max()) {
        return from;
    }
    return from + direction * std::max(reach, 0.0F);
}

}  // namespace ember
