#pragma once

#include <cstdint>
#include <vector>

namespace ember {

/// How a map is cut into tiles, and its picture into pages. Sizes are map pixels.
struct MapGeometry {
    int mapWidth = 0;
    int mapHeight = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    int columns = 0;
    int rows = 0;

    /// The sheet holds each tile's outline; the colours come from the pages.
    int sheetWidth = 0;
    int sheetHeight = 0;
    int sheetColumns = 0;
    int sheetRows = 0;
    int sheetCount = 0;

    int pageCount = 0;
    int pageWidth = 0;
    int pageColumns = 0;

    /// Where a child map's top lies in its parent, so that its tiles sort with the parent's figures.
    int depthBaseY = 0;
};

/// Four lines of the grid, in cells.
struct GridLines {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// The cells that movement and events go by. The arrays are row by row.
struct CellGrid {
    static constexpr std::uint16_t kEventCell = 0x8;
    static constexpr std::uint16_t kDisabledCell = 0x8000;

    int gridColumns = 64;
    int gridRows = 64;
    int gridOffsetX = 0;  ///< Where cell (0, 0) lies in the map, in cells.
    int gridOffsetY = 0;
    GridLines scrollBounds;
    GridLines edgeLines;  ///< Crossing one leaves the map.

    std::vector<std::uint16_t> attributeLayer;
    std::vector<std::uint16_t> flagsLayer;    ///< A TileType for each cell. Empty when the map has none.
    std::vector<std::uint32_t> dynamicFlags;  ///< Bits that the running game adds to a cell's flags.
    bool hasSpecialCells = false;             ///< Some cell is TileType::LowerLevel.
};

}  // namespace ember
