/*
 * Resizes the field's one shared tile map in place and hands it back for painting.
 */
#include "support/bare_grid.h"

#include "core/game_main.h"
#include "field/field_manager.h"

namespace ember::test {

TileMap& LayBareGrid(int columns, int rows) {
    TileMap& map = GameMain::Field().GetTileMap();
    map.gridColumns = columns;
    map.gridRows = rows;
    // Replaces the old cells, so that nothing painted earlier stays.
    map.flagsLayer.assign(columns * rows, 0);
    map.attributeLayer.assign(columns * rows, 0);
    map.dynamicFlags.assign(columns * rows, 0);
    map.edgeLines = {1, -3, columns - 2, rows - 2};
    map.scrollBounds = {0, 0, columns, rows};
    return map;
}

}  // namespace ember::test
