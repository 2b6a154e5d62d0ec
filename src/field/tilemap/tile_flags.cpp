/*
 * Builds, at compile time, the table that turns a collision layer's value into its flags word,
 * spreading a short list of pairs over an array indexed by type.
 */
#include "field/tilemap/tile_flags.h"

#include <utility>

namespace ember {
namespace {

using namespace tile_flags;

// Bits are shared between types: ConveyorRight gives 0x980000, where kSlow and kSwitchB only tell
// the direction.
constexpr std::pair<TileType, std::uint32_t> kFlagsByType[] = {
    {TileType::LowerLevel, kLowerLevel},
    {TileType::UpperLevel, kUpperLevel},
    {TileType::BothLevels, kLevelMask},
    {TileType::Slow, kSlow},
    {TileType::TallGrass, kHalfHidden},
    {TileType::Footprints, kFootprints},
    {TileType::ShortJump, kShortJump},
    {TileType::LongJump, kLongJump},
    {TileType::Slide, kSlide},
    {TileType::SwitchA, kSwitchA},
    {TileType::SwitchB, kSwitchB},
    {TileType::LeaderOnly, kLeaderOnly},
    {TileType::TopMost, kTopMost},
    {TileType::Shallows, kTerrainDisplay},
    {TileType::ConveyorUp, kConveyor},
    {TileType::ConveyorDown, kConveyor | kSwitchB},
    {TileType::ConveyorLeft, kConveyor | kSlow},
    {TileType::ConveyorRight, kConveyor | kSwitchB | kSlow},
    {TileType::NoEntryRight, kBlocksRight},
    {TileType::NoEntryLeft, kBlocksLeft},
    {TileType::NoEntryDown, kBlocksDown},
    {TileType::NoEntryUp, kBlocksUp},
    {TileType::Stairs, kStairs},
    {TileType::SlopeRising, kSlopeRight | kSlopeLeft},
    {TileType::SlopeFalling, kSlopeRight | kSlopeLeft | kSlopeReversed},
    {TileType::Wall, kWall},
    {TileType::Gate, kWall | kBlocksAll},
};

}  // namespace

// The header's extern declaration gives this constant external linkage; constexpr alone would keep
// it local to this source.
constexpr std::array<std::uint32_t, kTileTypeCount> TileFlagTable = [] {
    std::array<std::uint32_t, kTileTypeCount> table{};
    // Values without a row, such as Floor or 27, keep 0 and so block nothing.
    for (const auto& [type, flags] : kFlagsByType) {
        table[static_cast<std::size_t>(type)] = flags;
    }
    return table;
}();

}  // namespace ember
