// FieldManager: the camera that follows the leader, and where each figure is drawn.

#include <algorithm>

#include "field/field_manager.h"
#include "field/field_map_names.h"
#include "field/tilemap/tile_flags.h"
#include "field/tilemap/tile_map.h"
#include "render/sprites/character_sprite.h"

namespace ember {
namespace {

/// The camera keeps this far inside the scroll bounds, in field pixels: the screen's half-widths, less the margins.
constexpr int kLeftMargin = 136;
constexpr int kRightMargin = 136;
constexpr int kTopMargin = 128;
constexpr int kBottomMargin = 104;

/// Render queues of figures.
constexpr int kUpperLevelQueue = 2600;
// Ground figures add their tile row to this, so row 20 gives 2670. The upper-level and floating
// queues add the figure's place in the sorted list instead.
constexpr int kGroundQueue = 2650;
constexpr int kFloatingQueue = 2800;
constexpr int kTopMostQueue = 3990;
constexpr int kUpperLevel = 128;
constexpr int kBridgeAttribute = 192;
constexpr int kBridgeSearchRows = 4;
constexpr int kNeighbourDistance = 12;

int StepToward(int value, int target) {
    return value < target ? value + 1 : value > target ? value - 1 : value;
}

}  // namespace

// Works in three stages: choose the point to follow (the target, or the lock point), clamp it to
// the map, then add the scripted offset.
void FieldManager::UpdateScroll(int targetX, int targetY) {
    int x = targetX;
    int y = targetY;
    if (_cameraLocked && !_cameraReturning) {
        x = _lockX;
        y = _lockY;
    } else if (_cameraLocked) {
        // The glide moves at most one field pixel per axis and call. With the target 5 right and 2
        // down, it goes diagonally twice, then straight three times, and the sixth call finds the
        // points equal and frees the camera.
        if (_lockX == targetX && _lockY == targetY) {
            _cameraLocked = false;
            _cameraReturning = false;
        } else {
            _lockX = StepToward(_lockX, targetX);
            _lockY = StepToward(_lockY, targetY);
            x = _lockX;
            y = _lockY;
        }
    }
    // A wrapping map has no edge to stop at, so the camera runs free there.
    if (!_tileMap->wrapX) {
        const GridLines& bounds = _tileMap->scrollBounds;
        const int left = bounds.left * kFieldPixelsPerTile + kLeftMargin;
        const int right = bounds.right * kFieldPixelsPerTile - kRightMargin;
        const int top = bounds.top * kFieldPixelsPerTile + kTopMargin;
        const int bottom = bounds.bottom * kFieldPixelsPerTile - kBottomMargin;
        // std::clamp needs its low bound not to exceed its high one. With column bounds 0 and 30,
        // left is 136 and right 104, so the max pins the camera at 136.
        x = std::clamp(x, left, std::max(left, right));
        y = std::clamp(y, top, std::max(top, bottom));
    }
    const int oldX = _scrollX;
    const int oldY = _scrollY;
    // Added after the clamp, so a scripted offset can carry the view past the scroll bounds.
    _scrollX = _cameraOffset.x + x;
    _scrollY = _cameraOffset.y + y;
    if (!_tileMap->wrapX) {
        // Sums the camera's movement with its sign turned: a scroll from 100 to 103 adds -3.
        _parallaxX += oldX - _scrollX;
        _parallaxY += oldY - _scrollY;
    }
}

// Takes the leader's position as the lock point, not the scroll. A call during the glide changes
// nothing, since only UpdateScroll ends the lock.
void FieldManager::LockCamera() {
    if (!_cameraLocked) {
        _cameraLocked = true;
        _cameraReturning = false;
        _lockX = GetLeader()._pixelX;
        _lockY = GetLeader()._pixelY;
    } else {
        _cameraReturning = true;
    }
}

void FieldManager::StartCameraOffsetMove(int dx, int dy, int frames) {
    CameraOffsetMove& move = _cameraOffset;
    move.startX = move.x;
    move.startY = move.y;
    move.x = 0;
    move.y = 0;
    // The move is relative to the present offset: from 10, a dx of 5 aims at 15.
    move.targetX = move.startX + dx;
    move.targetY = move.startY + dy;
    move.counter = 0;
    move.length = frames;
}

void FieldManager::SetCameraOffset(int x, int y) {
    _cameraOffset.x = x;
    _cameraOffset.y = y;
}

void FieldManager::StepCameraOffset() {
    CameraOffsetMove& move = _cameraOffset;
    // Length 0 means that no move runs; leaving here also keeps the division below from dividing
    // by zero.
    if (move.length == 0) {
        return;
    }
    ++move.counter;
    const float t = std::clamp(static_cast<float>(move.counter) / static_cast<float>(move.length), 0.0f, 1.0f);
    // The cast cuts off the fraction: 0 to 10 over 4 frames gives 2, 5, 7 and 10.
    move.x = static_cast<int>(static_cast<float>(move.startX) + static_cast<float>(move.targetX - move.startX) * t);
    move.y = static_cast<int>(static_cast<float>(move.startY) + static_cast<float>(move.targetY - move.startY) * t);
    if (move.counter >= move.length) {
        move.x = move.targetX;
        move.y = move.targetY;
        move.targetX = 0;
        move.targetY = 0;
        // Counter and length become equal again at 0, which IsCameraOffsetMoveDone reads as done.
        move.counter = 0;
        move.length = 0;
    }
}

void FieldManager::PlaceSprite(CharacterSprite& object, int order) {
    int queue = object._tileY + kGroundQueue;
    // An upper-level figure changes queue only with a bridge tile in its column, on its own row or
    // the four above it.
    if (object._heightLayer == kUpperLevel) {
        for (int row = object._tileY - kBridgeSearchRows; row <= object._tileY; ++row) {
            if (_tileMap->GetTileAttribute(object._tileX, row) == kBridgeAttribute) {
                queue = order + kUpperLevelQueue;
                break;
            }
        }
    }
    // Tested last, so floating wins over both queues chosen above.
    if (object._kind == SpriteKind::kFloating) {
        queue = order + kFloatingQueue;
    }
    if (!object._fixedQueue && object._renderer && object.GetRenderQueue() != kTopMostQueue) {
        object.SetRenderQueue(queue);
    }
    // Figures further down the map are drawn nearer, so that they cover what stands behind them.
    const int row = (_tileMap->gridOffsetY * 18 + ToScreen(object._pixelY)) / 18;
    // One row is 18 screen pixels, a tile's height. With no grid offset, pixel row 320 is row 40
    // and gives 0.8; from row 200 on the value stays 0.
    object.SetOpacity(std::clamp(1.0f - 0.005f * static_cast<float>(row), 0.0f, 1.0f));

    int dx = object._pixelX - _scrollX;
    int dy = object._pixelY - _scrollY;
    // Takes the shorter way round: on a map 800 wide, a dx of 790 becomes -10.
    if (_tileMap->wrapX) {
        const int width = _tileMap->gridColumns * kFieldPixelsPerTile;
        const int height = _tileMap->gridRows * kFieldPixelsPerTile;
        if (dx < -width / 2) {
            dx += width;
        }
        if (dx > width / 2) {
            dx -= width;
        }
        if (dy < -height / 2) {
            dy += height;
        }
        if (dy > height / 2) {
            dy -= height;
        }
    }
    SetScreenPlace(object, dx, dy);
    const bool hurries = (object._flags & SpriteFlags::kHurries) != 0 && !object.IsPlayer() && _leaderRunning;
    object._fast = object.IsPlayer() ? object._fast : hurries;
}

void FieldManager::SetScreenPlace(CharacterSprite& object, int dx, int dy) const {
    const int x = _scrollX + _viewOffset.x;
    const int y = _scrollY + _viewOffset.y;
    // Subtracting two rounded positions differs from rounding the distance: for x = 3 and dx = 1
    // it gives 9 - 6 = 3, while ToScreen(1) is 2. The y terms are swapped because field y grows
    // downwards and the sprite offset upwards.
    object.SetSpriteOffset(_spriteBase.x + _viewOffset.x + ToScreen(x + dx) - ToScreen(x) + _shakeX,
                           _spriteBase.y + _viewOffset.y + ToScreen(y) - ToScreen(y + dy) + _shakeY);
}

void FieldManager::PlaceAllSprites() {
    const std::vector<CharacterSprite*> sorted = GetObjectsSortedByY();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        PlaceSprite(*sorted[i], static_cast<int>(i) + 3);
    }
    // On the crowded map figures that stand nearly on top of each other keep their row order whatever their queues.
    if (_tileMap->mapName != field_map_names::kCrowdedMarket) {
        return;
    }
    // Going down the list lets a raise carry on: close neighbours with queues 2700, 2660 and 2650
    // end at 2700, 2701 and 2702.
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        CharacterSprite& upper = *sorted[i];
        CharacterSprite& lower = *sorted[i + 1];
        if (upper._renderer && lower._renderer && std::abs(upper._pixelX - lower._pixelX) <= kNeighbourDistance &&
            lower.GetRenderQueue() < upper.GetRenderQueue()) {
            lower.SetRenderQueue(upper.GetRenderQueue() + 1);
        }
    }
}

// The pointers are borrowed from _objects and hold only while those figures live.
std::vector<CharacterSprite*> FieldManager::GetObjectsSortedByY() const {
    std::vector<CharacterSprite*> sorted;
    sorted.reserve(_objects.size());
    for (const auto& object : _objects) {
        sorted.push_back(object.get());
    }
    // An insertion sort that keeps the list order of figures on one row: the leader stays first on its own.
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        CharacterSprite* moving = sorted[i];
        std::size_t j = i;
        while (j > 0 && sorted[j - 1]->_pixelY > moving->_pixelY) {
            sorted[j] = sorted[j - 1];
            --j;
        }
        sorted[j] = moving;
    }
    return sorted;
}

int FieldManager::GetTileLevel(int x, int y) const {
    const std::uint32_t flags = FlagsAt(x, y);
    // Every bit of kWall must be set; a tile with just some of them still reports its level.
    if ((flags & tile_flags::kWall) == tile_flags::kWall) {
        return 0;
    }
    return static_cast<int>(flags & tile_flags::kLevelMask);
}

// PlaceSprite reads this layer, so it has to be current before the figure is placed.
void FieldManager::UpdateObjectLayer(CharacterSprite& object) {
    object._heightLayer = GetTileLevel(object._tileX, object._tileY);
    if (!object.IsPlayer() && (FlagsAt(object._tileX, object._tileY) & tile_flags::kTopMost) != 0) {
        object._flags |= SpriteFlags::kTopMost;
        object.SetRenderQueue(CharacterSprite::kTopMostQueue);
    }
}

}  // namespace ember
