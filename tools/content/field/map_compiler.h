#pragma once

#include "content/field/tiled_map.h"
#include "field/tilemap/map_geometry.h"

namespace content {

/// Writes the map file with its pages and its sheet.
///
/// The game takes every layer's colours from the pages, which hold the whole map flattened, and only a tile's outline
/// from the sheet. So faint pixels (shadows, lamplight) are baked into what lies below them, and cover no figure.
void WriteMap(Job& job, const TiledMap& map, const Image& tileSet);

/// The movement grid as painted, with the scroll bounds and edge lines.
ember::CellGrid BuildCellGrid(const TiledMap& map);
engine::Bytes EncodeCellGrid(const ember::CellGrid& grid);

}  // namespace content
