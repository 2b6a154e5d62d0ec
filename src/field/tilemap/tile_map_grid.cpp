/*
 * Reads and writes the cells of a map's grid, which lie row by row in flat layers. Reads wrap
 * round the map's edges, while writes need exact coordinates and are dropped outside them.
 */
#include <algorithm>

#include "core/util/checked.h"
#include "field/tilemap/tile_map.h"

namespace ember {
namespace {

constexpr int kOutside = -1;

int Wrap(int value, int size) {
    // The remainder of a negative number is negative in C++, hence the second step: -1 in a size
    // of 10 gives 9. The size must not be 0.
    return (value % size + size) % size;
}

int WrappedCell(const CellGrid& grid, int x, int y) {
    return Wrap(y, grid.gridRows) * grid.gridColumns + Wrap(x, grid.gridColumns);
}

int ExactCell(const CellGrid& grid, int x, int y) {
    return x >= 0 && x < grid.gridColumns && y >= 0 && y < grid.gridRows ? y * grid.gridColumns + x : kOutside;
}

}  // namespace

int TileMap::GetTileAttribute(int x, int y) const {
    const int cell = WrappedCell(*this, x, y);
    // The top row always reads as 0, as does a disabled cell.
    if (cell < gridColumns || !HasIndex(attributeLayer, cell) || (attributeLayer[cell] & kDisabledCell) != 0) {
        return 0;
    }
    return attributeLayer[cell] & 0xFF;
}

int TileMap::GetEventIndex(int x, int y) const {
    const int cell = WrappedCell(*this, x, y);
    if (!HasIndex(attributeLayer, cell)) {
        return -1;
    }
    const auto isEvent = [](std::uint16_t attribute) { return (attribute & kEventCell) != 0; };
    // Counts the event cells before this one without testing the cell itself. With events in cells
    // 4 and 9, cell 9 gives 1, and so does cell 5.
    return static_cast<int>(std::count_if(attributeLayer.begin(), attributeLayer.begin() + cell, isEvent));
}

std::uint32_t TileMap::GetTileFlags(int x, int y) const {
    const int cell = WrappedCell(*this, x, y);
    return HasIndex(flagsLayer, cell) ? GetSharedTileFlags(flagsLayer[cell]) | At(dynamicFlags, cell) : 0;
}

void TileMap::SetTileAttribute(int x, int y, int value) {
    if (const int cell = ExactCell(*this, x, y); HasIndex(attributeLayer, cell)) {
        attributeLayer[cell] = static_cast<std::uint16_t>(value);
    }
}

void TileMap::SetTileEnabled(int x, int y, bool enabled) {
    if (const int cell = ExactCell(*this, x, y); HasIndex(attributeLayer, cell)) {
        // Only the one bit changes, so enabling a cell again brings back its old attribute.
        SetTileAttribute(x, y, enabled ? attributeLayer[cell] & ~kDisabledCell : attributeLayer[cell] | kDisabledCell);
    }
}

void TileMap::SetLayerTile(int x, int y, int value) {
    // The top row is never written.
    if (const int cell = ExactCell(*this, x, y); y > 0 && HasIndex(flagsLayer, cell)) {
        flagsLayer[cell] = static_cast<std::uint16_t>(value);
    }
}

void TileMap::SetDynamicFlags(int x, int y, std::uint32_t flags) {
    if (const int cell = ExactCell(*this, x, y); HasIndex(dynamicFlags, cell)) {
        dynamicFlags[cell] = flags;
    }
}

}  // namespace ember
