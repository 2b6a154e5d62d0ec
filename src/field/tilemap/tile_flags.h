#pragma once

#include <array>
#include <cstdint>

/// The bits of a cell's flags word (`TileMap::GetTileFlags`).
namespace ember::tile_flags {

inline constexpr std::uint32_t kBlocksRight = 0x1;  ///< Cannot be entered while moving right.
inline constexpr std::uint32_t kBlocksLeft = 0x2;
inline constexpr std::uint32_t kBlocksDown = 0x4;
inline constexpr std::uint32_t kBlocksUp = 0x8;
inline constexpr std::uint32_t kBlocksFloating = 0x10;
inline constexpr std::uint32_t kBlocksAll = 0x1F;
inline constexpr std::uint32_t kLowerLevel = 0x40;
inline constexpr std::uint32_t kUpperLevel = 0x80;
inline constexpr std::uint32_t kLevelMask = 0xC0;
inline constexpr std::uint32_t kWall = 0xE0;  ///< All three bits.
inline constexpr std::uint32_t kShortJump = 0x1000;
inline constexpr std::uint32_t kLongJump = 0x2000;
inline constexpr std::uint32_t kSlide = 0x4000;
inline constexpr std::uint32_t kTopMost = 0x8000;
inline constexpr std::uint32_t kSwitchA = 0x10000;
inline constexpr std::uint32_t kLeaderOnly = 0x20000;
inline constexpr std::uint32_t kOccupied = 0x40000;
inline constexpr std::uint32_t kSwitchB = 0x80000;
inline constexpr std::uint32_t kSlow = 0x100000;
inline constexpr std::uint32_t kTerrainDisplay = 0x200000;  ///< Bits 24 and 25 say which.
inline constexpr std::uint32_t kHalfHidden = 0x400000;
inline constexpr std::uint32_t kConveyor = 0x800000;  ///< Pushes up; with kSwitchB down, kSlow left, both right.
inline constexpr std::uint32_t kFootprints = 0x2000000;
inline constexpr std::uint32_t kStairs = 0x4000000;
inline constexpr std::uint32_t kSlopeRight = 0x8000000;
inline constexpr std::uint32_t kSlopeLeft = 0x10000000;
inline constexpr std::uint32_t kSlopeDown = 0x20000000;
inline constexpr std::uint32_t kSlopeUp = 0x40000000;
inline constexpr std::uint32_t kSlopeReversed = 0x80000000;

/// Nobody walks into a cell whose flags hold all three bits of `kWall`, nor stands in one.
constexpr bool IsWall(std::uint32_t flags) {
    return (flags & kWall) == kWall;
}

}  // namespace ember::tile_flags

namespace ember {

/// The values of a map's collision layer, each of which stands for a flags word.
enum class TileType {
    Open = 0,
    Floor = 1,
    LowerLevel = 2,
    UpperLevel = 3,
    BothLevels = 4,
    Slow = 5,
    TallGrass = 6,
    Footprints = 7,
    ShortJump = 8,
    LongJump = 9,
    Slide = 10,
    SwitchA = 11,
    SwitchB = 12,
    LeaderOnly = 13,
    TopMost = 14,
    Shallows = 15,
    ConveyorUp = 16,
    ConveyorDown = 17,
    ConveyorLeft = 18,
    ConveyorRight = 19,
    NoEntryRight = 20,
    NoEntryLeft = 21,
    NoEntryDown = 22,
    NoEntryUp = 23,
    Stairs = 24,
    SlopeRising = 25,
    SlopeFalling = 26,
    Wall = 31,
    Gate = 99,
};

inline constexpr int kTileTypeCount = 256;

/// The flags word of each TileType.
extern const std::array<std::uint32_t, kTileTypeCount> TileFlagTable;

}  // namespace ember
