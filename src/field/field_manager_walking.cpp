// FieldManager: steps from tile to tile, what may be entered, and the glide of each figure toward its tile.

#include <algorithm>
#include <cstdlib>

#include "core/util/debug_overlay.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_flags.h"
#include "field/tilemap/tile_map.h"
#include "render/sprites/character_sprite.h"

namespace ember {
namespace {

using namespace tile_flags;

// One row of the step table: the tile offset and the facing that goes with it. TryStep looks rows
// up by direction code, so code 6 gives (-1, 1) facing left. A code outside 0 to 7 has no row and
// is taken as a bare facing with no offset.
struct StepCode {
    int dx;
    int dy;
    int facing;
};

/// By direction code: 0-3 the four directions, 4-7 the diagonals, which face sideways.
constexpr std::array<StepCode, 8> kStepCodes{{
    {0, -1, Facing::kUp},
    {0, 1, Facing::kDown},
    {-1, 0, Facing::kLeft},
    {1, 0, Facing::kRight},
    {-1, -1, Facing::kLeft},
    {1, -1, Facing::kRight},
    {-1, 1, Facing::kLeft},
    {1, 1, Facing::kRight},
}};

constexpr int kDiagonalDownLeft = 6;
constexpr int kLongJumpTiles = 4;
constexpr int kShortJumpTiles = 2;
constexpr int kLongJumpKind = 8192;
constexpr int kShortJumpKind = 4096;
// The two layers are compared directly with _heightLayer, which CommitStep fills with the level
// bits of a tile, so these values must stay equal to those bits.
constexpr int kUpperLayer = 128;
constexpr int kLowerLayer = 64;
constexpr int kRunSpeed = 4;
constexpr int kClassTouchesLeader = 4;
constexpr std::uint32_t kStairsSideways = kStairs | kSlopeRight;
constexpr std::uint32_t kSlopes = kSlopeRight | kSlopeLeft | kSlopeDown | kSlopeUp;
constexpr std::uint32_t kBlocksOthers = 0xB3000;
// Tested against kOccupied alone: a tile with kOccupied blocks, while one that also carries
// kConveyor does not.
constexpr std::uint32_t kOccupiedMask = kOccupied | kConveyor;
constexpr std::uint32_t kSpecialFloors = 0x984000;

bool Has(std::uint32_t flags, std::uint32_t bits) {
    return (flags & bits) != 0;
}

// Needed for combined masks such as kStairsSideways. Has would accept a tile with just one of the
// two bits.
bool HasAll(std::uint32_t flags, std::uint32_t bits) {
    return (flags & bits) == bits;
}

/// The wall bit that stops a figure facing this way.
std::uint32_t WallBitFor(int facing) {
    // Any facing other than up, down or left is tested against the right-hand wall.
    switch (facing) {
        case Facing::kUp:
            return kBlocksUp;
        case Facing::kDown:
            return kBlocksDown;
        case Facing::kLeft:
            return kBlocksLeft;
        default:
            return kBlocksRight;
    }
}

// Clamps at the target instead of overshooting: from 14 toward 16 at speed 4 the result is 16, not
// 18. CommitStep relies on such exact arrivals, because it tests whether a pixel position is a
// multiple of the tile size.
int MoveToward(int value, int target, int speed) {
    if (value < target) {
        return std::min(value + speed, target);
    }
    return std::max(value - speed, target);
}

}  // namespace

// Turns the object and starts one step if the way is clear. A blocked first attempt may choose a
// sideways direction for a second one, which slides the figure around a corner. The pushed
// argument forbids that detour, and noClip skips slopes, touches and collision tests. Nothing
// happens while the object is still gliding, since _moving ends the call at once.
void FieldManager::TryStep(CharacterSprite& object, int code, bool noClip, bool pushed) {
    int pressedFacing = -1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (object.IsPlayer() && !object._moving) {
            if (attempt == 0) {
                pressedFacing = code >= 0 && code < std::ssize(kStepCodes)
                                    ? kStepCodes[static_cast<std::size_t>(code)].facing
                                    : code;
                // The first attempt clears the mark and the second sets it to the facing first
                // pressed, so a value other than -1 tells that the leader's step was diverted from
                // that direction.
                _leaderTurnedAsideFrom = -1;
            } else if (_leaderStepPressed) {
                _leaderTurnedAsideFrom = pressedFacing;
            }
        }
        if (object._moving) {
            return;
        }
        const std::uint32_t here = FlagsAt(object._tileX, object._tileY);
        // On sideways stairs the vertical codes become horizontal ones: up (0) turns into right
        // (3) and down (1) into left (2). This comes before the table lookup, so offset and facing
        // both follow the new code.
        if (HasAll(here, kStairsSideways)) {
            code = code == 0 ? 3 : code == 1 ? 2 : code;
        }
        const int facingBefore = object._facing;
        int dx = 0;
        int dy = 0;
        int facing = code;
        if (code >= 0 && code < std::ssize(kStepCodes)) {
            dx = kStepCodes[static_cast<std::size_t>(code)].dx;
            dy = kStepCodes[static_cast<std::size_t>(code)].dy;
            facing = kStepCodes[static_cast<std::size_t>(code)].facing;
            // A leader stepping left onto such a tile, with a kSlopeUp tile right below it, goes
            // down a row as well, so the offset (-1, 0) becomes (-1, 1).
            if (code == Facing::kLeft && object.IsPlayer() &&
                HasAll(FlagsAt(object._tileX - 1, object._tileY), kConveyor | kSwitchB) &&
                Has(FlagsAt(object._tileX - 1, object._tileY + 1), kSlopeUp)) {
                dy = 1;
            }
        }
        object.SetFacing(facing);
        if (noClip) {
            CommitStep(object, dx, dy, false);
            return;
        }
        // A slope bends a straight step into a diagonal one, chosen by the tile being left. Facing
        // up on kSlopeUp turns (0, -1) into (-1, -1) and faces left; with kSlopeReversed it
        // becomes (1, -1) and faces right. Sideways steps gain a vertical offset but keep their
        // facing. The later collision tests use the bent offset and the new facing.
        if (Has(here, kSlopes)) {
            const bool reversed = Has(here, kSlopeReversed);
            if (facing == Facing::kUp && Has(here, kSlopeUp)) {
                dx += reversed ? 1 : -1;
                object.SetFacing(reversed ? Facing::kRight : Facing::kLeft);
            } else if (facing == Facing::kDown && Has(here, kSlopeDown)) {
                dx += reversed ? -1 : 1;
                object.SetFacing(reversed ? Facing::kLeft : Facing::kRight);
            } else if (facing == Facing::kLeft && Has(here, kSlopeLeft)) {
                dy += reversed ? 1 : -1;
            } else if (facing == Facing::kRight && Has(here, kSlopeRight)) {
                dy += reversed ? -1 : 1;
            }
        }
        CharacterSprite* touched = nullptr;
        if (object._kind != SpriteKind::kFloating) {
            // A long jump needs speed, a landing tile four ahead that is free of objects, and a
            // special floor or wall directly ahead. Setting _jumpCounter to the profile length
            // starts it. UpdateObjectMotion then carries the figure with noClip, so tiles in
            // between need not be enterable. If the landing is refused, the leader touches
            // whatever object stands there.
            if (Has(here, tile_flags::kLongJump) && object._jumpCounter == 0 && (object._fast || IsDashActive())) {
                const int x = GetAheadX(object, kLongJumpTiles);
                const int y = GetAheadY(object, kLongJumpTiles);
                if (CanEnter(object, x, y, true)) {
                    if (IsSpecialFloorAhead(object)) {
                        _jumpKind = kLongJumpKind;
                        object._jumpCounter = static_cast<int>(_longJumpProfile.size());
                    }
                } else if (object.IsPlayer()) {
                    touched = FindObjectAt(object, x, y);
                }
            }
            if (Has(here, tile_flags::kShortJump) && object._jumpCounter == 0) {
                const int x = GetAheadX(object, kShortJumpTiles);
                const int y = GetAheadY(object, kShortJumpTiles);
                if (CanEnter(object, x, y, true)) {
                    _jumpKind = kShortJumpKind;
                    object._jumpCounter = static_cast<int>(_shortJumpProfile.size());
                } else if (object.IsPlayer()) {
                    touched = FindObjectAt(object, x, y);
                }
            }
        }
        const int tx = object._tileX + dx;
        const int ty = object._tileY + dy;
        const bool can = CanEnter(object, tx, ty, true);
        // An object found at a jump's landing spot takes precedence over one on the neighbouring
        // tile.
        if (touched == nullptr) {
            touched = FindObjectAt(object, tx, ty);
        }
        // Contact is handled before any movement. If TriggerObject returns true, the step is
        // dropped. The leader sets off objects of class 12 or 4, but class 4 only where the tile
        // could be entered without the object. An object of class 4 walking into the leader
        // triggers itself, unless the leader stands on a kLeaderOnly tile.
        if (touched != nullptr && !touched->_noTouch) {
            if (object.IsPlayer() && (touched->HasAttributeClass12() || touched->HasAttributeClass4()) &&
                (!touched->HasAttributeClass4() || CanEnter(object, tx, ty, false)) && TriggerObject(*touched, false)) {
                return;
            }
            if (touched->IsPlayer() && object.HasAttributeClass4() &&
                !Has(FlagsAt(touched->_tileX, touched->_tileY), kLeaderOnly) && TriggerObject(object, false)) {
                return;
            }
            // When the tile would be open without its object, the object is the only obstacle, and
            // the figure stops in front of it instead of sliding around.
            pushed = pushed || CanEnter(object, tx, ty, false);
        }
        if (can) {
            CommitStep(object, dx, dy, object._facing != facingBefore);
            return;
        }
        const bool occupied = (FlagsAt(tx, ty) & kOccupiedMask) == kOccupied;
        const bool held = _pendingTrigger != 0 || Has(here, tile_flags::kShortJump | tile_flags::kLongJump);
        // Picks the detour. A blocked vertical step looks at the tiles left and right of the
        // destination; a blocked horizontal one looks above and below it. Moving up from (5, 5),
        // an open (4, 4) selects left, so the second attempt goes to (4, 5). Left is preferred to
        // right and up to down. Jump tiles, a pending trigger and an occupied destination rule the
        // detour out.
        if (dy == 0 || held || pushed || occupied) {
            if (dx == 0 || held || pushed || occupied) {
                return;
            }
            if (CanEnter(object, tx, object._tileY - 1, false)) {
                code = Facing::kUp;
            } else if (CanEnter(object, tx, object._tileY + 1, false)) {
                code = Facing::kDown;
            } else {
                return;
            }
        } else if (CanEnter(object, object._tileX - 1, ty, false)) {
            code = Facing::kLeft;
        } else if (CanEnter(object, object._tileX + 1, ty, false)) {
            code = Facing::kRight;
        } else {
            return;
        }
        // Stops the second attempt from looking for a further detour.
        pushed = true;
    }
}

// Moves the tile position to the destination at once, while the pixel position stays behind and is
// brought up by UpdateObjectMotion. From here on _tileX and _tileY therefore name the tile being
// entered, and _leftTileFlags keeps the flags of the one being left.
void FieldManager::CommitStep(CharacterSprite& object, int dx, int dy, bool facingChanged) {
    const std::uint32_t left = FlagsAt(object._tileX, object._tileY);
    object._leftTileFlags = static_cast<int>(left);
    if ((left >> 16) == (kFootprints >> 16) && !object._suspended && object._active &&
        object._kind != SpriteKind::kFloating) {
        _tileMap->AddStepEffect(object._tileX, object._tileY, object._facing);
    }
    const int oldX = object._tileX;
    const int oldY = object._tileY;
    // On wrapping maps, puts the figure one step outside the opposite edge before the offset is
    // added, so it glides in from there. With 20 columns, a step right from column 19 sets the
    // tile to -1, and adding 1 gives 0. A step left from column 0 sets 20, and adding -1 gives 19.
    // The pixel position moves along, otherwise the figure would glide back across the whole map.
    const auto wrap = [this](int& tile, int& pixel, int delta, int count) {
        if (!_tileMap->wrapX) {
            return;
        }
        if (delta > 0 && tile >= count - 1) {
            tile = -delta;
            pixel = tile * kFieldPixelsPerTile;
        } else if (delta < 0 && tile < 1) {
            tile = count - delta - 1;
            pixel = tile * kFieldPixelsPerTile;
        }
    };
    if (dx != 0 && object._pixelX % kFieldPixelsPerTile == 0) {
        wrap(object._tileX, object._pixelX, dx, _tileMap->gridColumns);
        object._tileX += dx;
    }
    // Each axis advances only from an exact tile boundary, so a tile is not counted twice during a
    // glide. A turn made in this step lets the vertical axis advance even between boundaries.
    if (dy != 0 && (object._pixelY % kFieldPixelsPerTile == 0 || facingChanged)) {
        wrap(object._tileY, object._pixelY, dy, _tileMap->gridRows);
        object._tileY += dy;
    }
    const std::uint32_t entered = FlagsAt(object._tileX, object._tileY);
    // A figure without a layer takes the level bits of the tile it enters. One that has a layer
    // keeps it over tiles without level bits and loses it only on a tile with no flags at all.
    // Jumping figures pass over level changes unaffected.
    if (object._jumpCounter == 0 && (entered & kLevelMask) != (left & kLevelMask)) {
        if (object._heightLayer == 0) {
            object._heightLayer = static_cast<int>(entered & kLevelMask);
        } else if (entered == 0) {
            object._heightLayer = 0;
        }
    }
    if ((object.IsPlayer() && !object._suspended) || _controlDisabled != 0) {
        CheckTileEventChange(object, entered, left);
    }
    if (object.IsPlayer() && (object._tileX != oldX || object._tileY != oldY)) {
        _stepTriggerArmed = true;
    }
    // Makes TryStep ignore further requests until the flag is cleared.
    object._moving = true;
}

// Tests bounds, walls, occupancy and height layer for one tile. Walls are judged by the current
// facing, so SetFacing must come first. With withObjects false, objects are ignored, which lets
// callers tell a blocking object from blocking ground. For the leader, the bounds check may also
// set _pendingTrigger.
bool FieldManager::CanEnter(const CharacterSprite& object, int x, int y, bool withObjects) {
    if (object.IsPassThrough()) {
        return true;
    }
    if (object._kind == SpriteKind::kFloating) {
        return CanEnterAsFloater(object, x, y, withObjects);
    }
    const std::uint32_t here = FlagsAt(object._tileX, object._tileY);
    const std::uint32_t there = FlagsAt(x, y);
    const int attribute = _tileMap->GetTileAttribute(x, y);
    bool result = (withObjects && FindObjectAt(object, x, y) != nullptr) ? false : CheckMapBounds(object, x, y);
    if (!object.IsPlayer() && (Has(there, kBlocksOthers) || (attribute & CellGrid::kEventCell) != 0)) {
        result = false;
    }
    if (tile_flags::IsWall(there)) {
        result = false;
    }
    if ((object._flags & SpriteFlags::kGrassOnly) != 0 && !Has(there, kHalfHidden)) {
        result = false;
    }
    result = result && (there & kOccupiedMask) != kOccupied;
    if ((there & kBlocksAll & 0xF) != 0) {
        result = result && !Has(there, WallBitFor(object._facing));
    }
    // On the upper layer, a tile that is both kTopMost and kLowerLevel is closed, and leaving a
    // kLowerLevel tile requires level bits on the next one. On the lower layer, kUpperLevel tiles
    // are closed. Layer 0 has no such limits.
    if (object._heightLayer == kUpperLayer) {
        result = result && !HasAll(there, kTopMost | tile_flags::kLowerLevel);
        if (Has(here, tile_flags::kLowerLevel)) {
            result = result && (there & kLevelMask) != 0;
        }
    } else if (object._heightLayer == kLowerLayer) {
        result = result && !Has(there, tile_flags::kUpperLevel);
    }
    return result;
}

bool FieldManager::CanEnterAsFloater(const CharacterSprite& object, int x, int y, bool withObjects) {
    if (object.IsPassThrough()) {
        return true;
    }
    const std::uint32_t there = FlagsAt(x, y);
    if (Has(there, kBlocksFloating)) {
        return false;
    }
    if (withObjects && FindObjectAt(object, x, y) != nullptr) {
        return false;
    }
    if (Has(there, kLeaderOnly) && !object.IsPlayer()) {
        return false;
    }
    return CheckMapBounds(object, x, y);
}

// Decides whether a tile lies within the edge lines and, for the leader, what an edge tile leads
// to. The usable area starts four rows below lines.top: with top 0, row 4 is the edge row and row
// 3 is outside. Others than the leader cannot enter edge tiles. Wrapping maps skip all of this.
bool FieldManager::CheckMapBounds(const CharacterSprite& object, int x, int y) {
    if (_tileMap->wrapX) {
        return true;
    }
    const GridLines& lines = _tileMap->edgeLines;
    const bool inside = lines.left <= x && x <= lines.right && lines.top + 4 <= y && y <= lines.bottom;
    int edge = -1;
    // The numbers index pairsB and the bits of _edgeBlockBits: 0 top, 1 bottom, 2 left, 3 right.
    // In a corner the left or right edge wins.
    if (x == lines.left) {
        edge = 2;
    } else if (x == lines.right) {
        edge = 3;
    } else if (y == lines.top + 4) {
        edge = 0;
    } else if (y == lines.bottom) {
        edge = 1;
    }
    if (edge < 0) {
        return inside;
    }
    if (!_mapData || _mapData->pairsB.size() < 4 || !object.IsPlayer()) {
        return false;
    }
    const MapPair& link = _mapData->pairsB[static_cast<std::size_t>(edge)];
    const int kind = link[0];
    if (kind == TriggerKind::kDestination) {
        return inside && _mapData->GetRecord(link[1]) != nullptr;
    }
    if (kind == TriggerKind::kUsedUp) {
        return false;
    }
    if (kind > 15) {
        return inside;
    }
    if ((_edgeBlockBits & (1 << edge)) != 0) {
        return false;
    }
    _pendingTrigger = TriggerKind::Make(kind, link[1]);
    return inside;
}

// Returns the first active object in _objects whose footprint covers the tile and whose height
// layer is within reach, or null. Jumping, sliding, suspended and pass-through objects are not
// found, and a jumping or pass-through figure finds none.
CharacterSprite* FieldManager::FindObjectAt(const CharacterSprite& object, int x, int y) {
    if (IsFrozen() || !object._active || object._jumpCounter > 0 || object.IsPassThrough()) {
        return nullptr;
    }
    for (const auto& candidate : _objects) {
        const CharacterSprite& other = *candidate;
        if (!other._active || other._sliding || other.IsPassThrough() || other._suspended || other._jumpCounter > 0 ||
            other._objectId == object._objectId) {
            continue;
        }
        const bool bodies = object._footprintHalfWidth > 0 && other._footprintHalfWidth > 0;
        const int ownHeight = bodies ? std::max(object._footprintHeight, kBodyRows) : 0;
        const int otherHeight = bodies ? std::max(other._footprintHeight, kBodyRows) : other._footprintHeight;
        // The footprint extends sideways and upward from the object's own tile. At (10, 20) with
        // half width 1 and height 2 it covers columns 9 to 11 and rows 18 to 20. When both figures
        // have a width, the asking figure's own height is added below, so rows are compared body
        // to body.
        const bool covers = other._tileX - other._footprintHalfWidth <= x &&
                            x <= other._tileX + other._footprintHalfWidth && other._tileY - otherHeight <= y &&
                            y - ownHeight <= other._tileY;
        if (covers && CanReachObject(object, other, x, y)) {
            return candidate.get();
        }
    }
    return nullptr;
}

bool FieldManager::CanReachObject(const CharacterSprite& object, const CharacterSprite& other, int x, int /*y*/) {
    if (!_tileMap->hasSpecialCells || object._kind == SpriteKind::kFloating || other._kind == SpriteKind::kFloating) {
        return true;
    }
    const std::uint32_t own = FlagsAt(object._tileX, object._tileY);
    // Checks the middle and both outer columns of the figure in its current row. CanEnter is
    // called without objects, because with them it would call FindObjectAt and come back here
    // endlessly.
    for (const int column : {x, x - object._footprintHalfWidth, x + object._footprintHalfWidth}) {
        // A column the object could not step into cannot hold what it reaches for.
        if (!CanEnter(object, column, object._tileY, false)) {
            continue;
        }
        const std::uint32_t there = FlagsAt(column, object._tileY);
        int level = object._heightLayer;
        // Predicts the layer the figure would have in that column, by the same rule as CommitStep.
        // Two different layers are out of reach of each other, while layer 0 meets both.
        if ((there & kLevelMask) != (own & kLevelMask)) {
            if (object._heightLayer == 0) {
                level = static_cast<int>(there & kLevelMask);
            } else {
                level = there != 0 ? object._heightLayer : 0;
            }
        }
        if (level != 0 && other._heightLayer != 0 && level != other._heightLayer) {
            return false;
        }
    }
    return true;
}

int FieldManager::GetAheadX(const CharacterSprite& object, int n) {
    switch (object._facing) {
        case Facing::kLeft:
            return object._tileX - n;
        case Facing::kRight:
            return object._tileX + n;
        default:
            return object._tileX;
    }
}

int FieldManager::GetAheadY(const CharacterSprite& object, int n) {
    switch (object._facing) {
        case Facing::kUp:
            return object._tileY - n;
        case Facing::kDown:
            return object._tileY + n;
        default:
            return object._tileY;
    }
}

bool FieldManager::IsSpecialFloorAhead(const CharacterSprite& object) const {
    const std::uint32_t ahead = FlagsAt(GetAheadX(object, 1), GetAheadY(object, 1));
    return HasAll(ahead, kWall) || Has(ahead, kSpecialFloors);
}

int FieldManager::GetSlideVariant(std::uint32_t flags) {
    // The widest mask must come first: 0x860000 contains all bits of the two below, so testing
    // 0x840000 earlier would return 3 where 4 is due.
    if (HasAll(flags, 0x860000)) {
        return 4;
    }
    if (HasAll(flags, 0x840000)) {
        return 3;
    }
    if (HasAll(flags, 0x820000)) {
        return 2;
    }
    return 1;
}

void FieldManager::UpdateLeaderDistances() {
    const CharacterSprite& leader = GetLeader();
    for (const auto& object : _objects) {
        object->_leaderDistanceX = std::abs(object->_tileX - leader._tileX);
        object->_leaderDistanceY = std::abs(object->_tileY - leader._tileY);
    }
}

// Advances one object by one update: picks the speed, runs a jump, glides the pixels toward the
// tile position, then starts the next step of a scripted walk. While frozen, only the leader
// moves.
void FieldManager::UpdateObjectMotion(CharacterSprite& object) {
    if ((IsFrozen() && !object.IsPlayer()) || !object._active) {
        return;
    }
    int speed = object.GetStepPixels();
    const std::uint32_t here = FlagsAt(object._tileX, object._tileY);
    const auto left = static_cast<std::uint32_t>(object._leftTileFlags);
    const bool longJump = object._jumpCounter > 0 && _jumpKind == kLongJumpKind;
    if (longJump) {
        object._fast = true;
    }
    if (object._fast && object._pixelX % 4 == 0 && object._pixelY % 4 == 0) {
        speed = kRunSpeed;
    }
    if (object._jumpCounter > 0) {
        if (_jumpKind == kShortJumpKind) {
            object._fast = false;
            speed = 2;
        } else {
            speed = kRunSpeed;
        }
    }
    object._flags &= ~SpriteFlags::kHalfSpeed;
    // During a glide the tile position is already the destination, so the ground being left
    // decides the speed; at rest it is the tile underfoot.
    const bool slowGround = object._moving ? Has(left, kSlow) : Has(here, kSlow);
    if (!Has(left, kConveyor) && slowGround && speed > 1) {
        object._flags |= SpriteFlags::kHalfSpeed;
        speed /= 2;
        if (object._fast && object._pixelX % 2 == 0 && object._pixelY % 2 == 0) {
            speed = 2;
        }
    }
    if (!Has(here, kHalfHidden) || object._drawOffsetY != 0) {
        object._overlay = false;
    } else if ((object._flags & SpriteFlags::kHalfHidden) != 0) {
        object._overlay = true;
    }
    // Zero means no display; otherwise bits 24 and 25 select 1 to 4, so a stored 2 gives 3.
    object._terrainDisplay = Has(here, kTerrainDisplay) ? 1 + static_cast<int>(here >> 24 & 3) : 0;
    object.UpdateMotion();
    if (object._airborne) {
        return;  // A scripted jump carries it.
    }
    if (object._jumpCounter > 0) {
        // The jump was cleared for landing when it began, so its steps go ahead with noClip.
        TryStep(object, object._facing, true, false);
        const std::array<std::int16_t, 8>& profile = _jumpKind == kLongJumpKind ? _longJumpProfile : _shortJumpProfile;
        // The counter runs down while the profile is read upward: with eight entries, counter 8
        // reads index 0 and counter 1 reads index 7.
        object._drawOffsetY = profile.at(profile.size() - static_cast<std::size_t>(object._jumpCounter));
        if (--object._jumpCounter == 0) {
            if (_jumpKind == kLongJumpKind) {
                // With -1 instead of 0, TryStep starts no new jump, yet FindObjectAt no longer
                // treats the figure as jumping.
                object._jumpCounter = -1;
            }
            CheckBlockedTouch(object);
        }
    }
    const int targetX = object._tileX * kFieldPixelsPerTile;
    const int targetY = object._tileY * kFieldPixelsPerTile;
    if (!Has(here, kStairs) && object._stepMode != StepMode::kHalfSlope) {
        if (object._pixelX != targetX) {
            object._pixelX = MoveToward(object._pixelX, targetX, speed);
            object._moving = true;
        }
        if (object._pixelY != targetY) {
            object._pixelY = MoveToward(object._pixelY, targetY, speed);
            object._moving = true;
        }
    } else {
        // On stairs and half slopes the horizontal axis leads: reaching targetX ends the movement,
        // and the vertical axis follows at half speed unless the figure faces up or down.
        if (object._fast && object._pixelX % 4 == 0) {
            speed = kRunSpeed;
        }
        if (object._pixelX == targetX) {
            object._moving = false;
        } else {
            object._moving = true;
            object._pixelX = MoveToward(object._pixelX, targetX, speed);
            object._pixelY = MoveToward(object._pixelY, targetY, speed / 2);
        }
        if ((object._facing == Facing::kUp || object._facing == Facing::kDown) && object._pixelY != targetY) {
            object._pixelY = MoveToward(object._pixelY, targetY, speed);
        }
    }
    // A scripted walk of several steps.
    if ((object._stepMode & StepMode::kToTarget) != 0) {
        // A walk toward a target has no fixed length, so the count is raised on each update to
        // keep it going until the tile matches.
        if (object._tileX == object._targetTileX && object._tileY == object._targetTileY) {
            object._stepCount = 0;
            object._stepMode = StepMode::kPlain;
        } else {
            ++object._stepCount;
        }
    }
    // The next step starts on arrival. A count of 2 drops to 1 and steps, then to 0 and steps
    // again, after which the direction is cleared. Half slopes need only the horizontal arrival.
    if (object._stepCount > 0 && object._pixelX == targetX) {
        if (object._pixelY == targetY) {
            --object._stepCount;
        } else if (object._stepMode != StepMode::kHalfSlope) {
            return;
        }
        // TryStep returns at once for a moving object, so the flag is lowered around the call and
        // raised again afterwards, even if the step was refused.
        object._moving = false;
        const int facing = object._facing;
        TryStep(object, object._stepDirection, object.IsPassThrough(), false);
        if (object._stepMode == StepMode::kKeepFacing) {
            object.SetFacing(facing);
        }
        object._moving = true;
        if (object._stepCount == 0) {
            object._stepDirection = CharacterSprite::kNoStep;
            object._flags &= ~SpriteFlags::kTriggered;
        }
    } else if (object._stepCount <= 0) {
        object._stepDirection = CharacterSprite::kNoStep;
        if (object._stepMode == StepMode::kHalfSlope && object._pixelX == targetX) {
            object._moving = false;
        }
    }
}

}  // namespace ember
