#pragma once

#include "field/tilemap/tile_map.h"

namespace ember::test {

/// Makes the field's map an open grid of this size, with its edges far out of the way and no cell painted; a painted
/// cell of `flagsLayer` takes a TileType. Needs a booted game.
TileMap& LayBareGrid(int columns, int rows);

}  // namespace ember::test
