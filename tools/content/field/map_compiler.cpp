/*
 * Turns a Tiled map and its tile set into the packed files that the game draws and walks on.
 * `WriteMap` flattens the drawn layers into page pictures, writes the layers as places in a sheet
 * of tile outlines, and then writes the sheet and the map file. One `TileCutter` serves these
 * steps and collects outlines as it meets tiles, so the sheet and its size are final only once the
 * layers are written. `BuildCellGrid` and `EncodeCellGrid` form a separate path for collision and
 * attributes, which takes its event cells from the same function as the field data.
 */
#include "content/field/map_compiler.h"

#include <algorithm>
#include <cstring>

#include "content/field/field_data.h"
#include "content/render/bmp_writer.h"
#include "field/models/model_scene_file.h"
#include "field/tilemap/map_files.h"
#include "field/tilemap/tile_flags.h"
#include "storage/chunk_writer.h"

namespace content {
namespace {

using namespace ember::map_files;
using ember::ChunkWriter;

/// A whole number of tiles of either size.
constexpr int kPageWidth = 504;
constexpr int kSheetColumns = 16;
// A pixel counts as part of a tile's outline from about half opacity upwards.
constexpr int kSolidAlpha = 128;
constexpr int kOpaque = 255;

// For counts of 0 or more: 16 by 16 gives 1, 17 by 16 gives 2, and 0 gives 0.
int DivideUp(int value, int divisor) {
    return (value + divisor - 1) / divisor;
}

// Lays one pixel over another, with colours not multiplied by their alpha. Red 200 at alpha 128
// over an opaque red 100 has shares of 128 and 127, so the result is 150 at alpha 255. `above.a`
// must not be 0, since over an empty pixel the division would be by 0; `Draw` skips such pixels.
Pixel Blend(Pixel below, Pixel above) {
    const int belowShare = below.a * (kOpaque - above.a) / kOpaque;
    const int alpha = above.a + belowShare;
    const auto mix = [&](int top, int bottom) {
        return static_cast<std::uint8_t>((top * above.a + bottom * belowShare) / alpha);
    };
    return {mix(above.r, below.r), mix(above.g, below.g), mix(above.b, below.b), static_cast<std::uint8_t>(alpha)};
}

/// Cuts tiles from the tile set, and collects their distinct outlines into the sheet.
class TileCutter {
public:
    // Map and tile set are kept as references and must outlive the cutter.
    TileCutter(const TiledMap& map, const Image& tileSet) : _map(map), _size(map.tileSize), _tileSet(tileSet) {}

    // Draws a tile over what the page already holds, so the layers must come from the bottom up.
    void Draw(int tile, Image& page, int left, int top) {
        const bool opaque = Look(tile).opaque;
        for (int y = 0; y < _size; ++y) {
            const Pixel* from = Row(tile, y);
            Pixel* to = &page.At(left, top + y);
            if (opaque) {
                // A fully opaque tile hides what is below it, so its rows can be copied without
                // blending.
                std::memcpy(static_cast<void*>(to), from, _size * sizeof(Pixel));
                continue;
            }
            for (int x = 0; x < _size; ++x) {
                if (from[x].a != 0) {
                    to[x] = from[x].a == kOpaque ? from[x] : Blend(to[x], from[x]);
                }
            }
        }
    }

    /// The tile's place in the sheet, or kNoTile when it has no solid pixel.
    int OutlineOf(int tile) { return tile == TiledLayer::kEmpty ? kNoTile : Look(tile).outline; }

    int SheetWidth() const { return kSheetColumns * _size; }
    // An empty sheet still has one row of tiles, so that the picture has a height. The height
    // grows with the outlines: 16 need one row, 17 need two.
    int SheetHeight() const { return std::max(1, DivideUp(static_cast<int>(_outlines.size()), kSheetColumns)) * _size; }

    engine::Bytes EncodeSheet() const {
        engine::Bytes indices(static_cast<std::size_t>(SheetWidth()) * SheetHeight());
        for (const auto& [outline, place] : _outlines) {
            for (int y = 0; y < _size; ++y) {
                // Place 18 lies in the second row of tiles, third column. The map iterates in
                // order of outline, not of place, so the position comes from the stored place.
                const int start = (place / kSheetColumns * _size + y) * SheetWidth() + place % kSheetColumns * _size;
                std::memcpy(&indices[start], &outline[static_cast<std::size_t>(y) * _size], _size);
            }
        }
        // Outlines consist of the bytes 0 and 1, which serve directly as indices into these two
        // colours.
        constexpr Pixel kPalette[] = {{}, {kOpaque, kOpaque, kOpaque, kOpaque}};
        return WriteIndexedBmp(SheetWidth(), SheetHeight(), indices, kPalette);
    }

private:
    // `Look` clears `opaque` at the first pixel that is not fully opaque, so it has to start as
    // true.
    struct TileLook {
        int outline = kNoTile;
        bool opaque = true;
    };

    // Tiles are numbered from left to right, then down: with 10 columns, tile 23 is in column 3 of
    // row 2. A strip at the right or bottom too narrow for a whole tile is not counted.
    const Pixel* Row(int tile, int y) const {
        const int columns = _tileSet.width / _size;
        if (tile >= columns * (_tileSet.height / _size)) {
            throw ContentError(_map.properties.where, fmt::format("tile {} lies outside the tile set", tile));
        }
        return &_tileSet.At(tile % columns * _size, tile / columns * _size + y);
    }

    // Examines a tile once and keeps the result. References into `_looks` stay valid as it grows,
    // because a `std::map` does not move its entries.
    const TileLook& Look(int tile) {
        const auto [entry, isNew] = _looks.try_emplace(tile);
        TileLook& look = entry->second;
        if (!isNew) {
            return look;
        }
        // One byte for each pixel, row by row. The string keeps its length, so the zero bytes in
        // it do no harm as part of a key.
        std::string outline;
        for (int y = 0; y < _size; ++y) {
            const Pixel* row = Row(tile, y);
            for (int x = 0; x < _size; ++x) {
                outline += row[x].a >= kSolidAlpha ? '\1' : '\0';
                look.opaque &= row[x].a == kOpaque;
            }
        }
        if (outline.find('\1') != std::string::npos) {
            // A known outline returns its existing place, so tiles that differ just in colour
            // share one. A tile without a solid pixel does not get here and takes no place in the
            // sheet.
            look.outline = _outlines.try_emplace(outline, static_cast<int>(_outlines.size())).first->second;
        }
        return look;
    }

    const TiledMap& _map;
    int _size;
    const Image& _tileSet;
    std::map<int, TileLook> _looks;
    std::map<std::string, int> _outlines;
};

// Pages at the right and bottom edge shrink to what is left of the map. With 14 tiles to a page, a
// map of 20 columns has a second page 6 columns wide.
Image FlattenPage(const TiledMap& map, TileCutter& cutter, int firstColumn, int firstRow) {
    const int columns = std::min(kPageWidth / map.tileSize, map.columns - firstColumn);
    const int rows = std::min(kPageWidth / map.tileSize, map.rows - firstRow);
    Image page(columns * map.tileSize, rows * map.tileSize);
    for (const TiledLayer& layer : map.drawnLayers) {
        for (int cell = 0; cell < columns * rows; ++cell) {
            const int tile = layer.tiles[(firstRow + cell / columns) * map.columns + firstColumn + cell % columns];
            if (tile != TiledLayer::kEmpty) {
                cutter.Draw(tile, page, cell % columns * map.tileSize, cell / columns * map.tileSize);
            }
        }
    }
    return page;
}

// Pages are numbered row by row from 0, and the header needs their total.
int WritePages(Job& job, const TiledMap& map, TileCutter& cutter) {
    const int step = kPageWidth / map.tileSize;
    int count = 0;
    for (int row = 0; row < map.rows; row += step) {
        for (int column = 0; column < map.columns; column += step) {
            job.WritePacked(PageFile(map.name, count++), EncodePngOfFewColours(FlattenPage(map, cutter, column, row)));
        }
    }
    return count;
}

/// The objects that the game reads as layers without tiles, with the marker that their layer's name ends in.
std::string_view LayerMarkerOf(const TiledObject& object) {
    if (object.type == "model") {
        return kModelMarker;
    }
    if (object.type == "animation") {
        return kDisplayModelMarker;
    }
    // The empty marker tells `WriteLayers` that an object is no layer.
    return object.type == "overlay" ? kPictureMarker : std::string_view();
}

/// Writes the layer chunks and returns the layers' names.
std::vector<std::string> WriteLayers(ChunkWriter& file, const TiledMap& map, TileCutter& cutter) {
    std::vector<std::string> names;
    // Writes the objects that follow the given layer. The names must be added in the order of the
    // chunks, because the name list is a separate chunk and carries no layer numbers.
    const auto writeThings = [&](const std::string& after) {
        for (const TiledObject& object : map.objects) {
            if (!LayerMarkerOf(object).empty() && object.properties.Text("after") == after) {
                file.BeginChunk(kLayerTag);
                // The leading 0 says that no tiles follow; the tile layers below write 1 there.
                file.WriteInt(0).WriteInt(object.x).WriteInt(object.y).WriteInt(object.width).WriteInt(object.height);
                file.EndChunk();
                names.push_back(object.name + std::string(LayerMarkerOf(object)));
            }
        }
    };

    const std::vector<int> origin = map.properties.Ints("origin", 2);
    for (const TiledLayer& layer : map.drawnLayers) {
        file.BeginChunk(kLayerTag);
        file.WriteInt(1).WriteInt(origin.empty() ? 0 : origin[0]).WriteInt(origin.empty() ? 0 : origin[1]);
        file.WriteInt(map.columns * map.tileSize).WriteInt(map.rows * map.tileSize);
        for (const int tile : layer.tiles) {
            // The file stores the place of the tile's outline in the sheet, not its number in the
            // tile set. The colours are already in the pages.
            file.WriteInt16(cutter.OutlineOf(tile));
        }
        file.EndChunk();
        // The flags form a chunk of their own, written straight after the sorted layer that they
        // describe.
        if (layer.name == kSortedLayer && map.tileSize != kCellSize) {
            // Runs of large tiles join like those of small ones: no flags but on the empty tiles.
            engine::Bytes flags;
            std::ranges::transform(layer.tiles, std::back_inserter(flags),
                                   [](int tile) { return tile == TiledLayer::kEmpty ? 255 : 0; });
            file.WriteChunk(kDepthFlagsTag, flags);
        }
        names.push_back(layer.name);
        writeThings(layer.name);
    }
    // Objects with no layer to follow come last, after the drawn layers.
    writeThings("");
    return names;
}

void WriteObjectRecords(ChunkWriter& file, const TiledMap& map) {
    // The count and the loop share this test, so the number written ahead agrees with the records.
    const auto isRecord = [](const TiledObject& object) { return object.type == "picture" || object.type == "switch"; };
    file.BeginChunk(kObjectsTag);
    file.WriteInt(static_cast<int>(std::ranges::count_if(map.objects, isRecord)));
    for (const TiledObject& object : map.objects) {
        if (isRecord(object)) {
            file.WriteInt(object.type == "switch" ? 1 : 0).WriteInt(object.x).WriteInt(object.y);
            file.WriteCString(object.name);
        }
    }
    file.EndChunk();
}

/// A picture object is a picture of the pack if there is one, and otherwise a map.
void ReferToThings(Job& job, const TiledMap& map) {
    for (const TiledObject& object : map.objects) {
        const auto refer = [&](std::string name) {
            job.Refer(kinds::kStreamingFile, std::move(name), object.properties.where);
        };
        if (object.type == "picture" || object.type == "switch" || object.type == "overlay") {
            const std::string path = std::string(object.type == "overlay" ? kLayerFolder : kObjectFolder) + object.name;
            // Either source file is enough to make it a map. The reference carries the object's
            // location, so that an error can point to it.
            const bool isMap = job.Exists(path + ".json") || job.Exists(path + ".png");
            refer(isMap ? MapFile(path) : path + std::string(kPictureExtension));
        } else if (object.type == "animation") {
            refer(fmt::format("{}{}{}", kDisplayModelFolder, object.name, kDisplayModelMarker));
        } else if (object.type == "model") {
            refer(fmt::format("{}{}{}", kModelFolder, object.name, ember::model_scene_file::kSceneFileSuffix));
        }
    }
}

// The four numbers are left, top, right and bottom. The fallback applies when the property is
// absent.
ember::GridLines ReadLines(const TiledMap& map, std::string_view property, ember::GridLines fallback) {
    const std::vector<int> lines = map.properties.Ints(property, 4);
    return lines.empty() ? fallback : ember::GridLines{lines[0], lines[1], lines[2], lines[3]};
}

/// One value for each cell of a painted layer, whose tiles may cover four cells.
std::vector<std::uint16_t> SpreadOverCells(const TiledMap& map, const std::vector<int>& tiles) {
    const int scale = map.tileSize / kCellSize;
    std::vector<std::uint16_t> cells;
    for (int y = 0; y < map.rows * scale; ++y) {
        for (int x = 0; x < map.columns * scale; ++x) {
            // With a scale of 2, the cell at column 5 and row 3 takes the tile at column 2 and row
            // 1. A layer that was not painted, and an empty tile in one that was, both give 0.
            const int tile = tiles.empty() ? 0 : std::max(0, tiles[y / scale * map.columns + x / scale]);
            if (tile >= ember::kTileTypeCount) {
                throw ContentError(map.properties.where, "collision and attribute tiles must be numbered below 256");
            }
            cells.push_back(static_cast<std::uint16_t>(tile));
        }
    }
    return cells;
}

}  // namespace

// The steps depend on each other: pages and layers feed the cutter, the sheet is encoded after
// them, and the header needs the totals of all three.
void WriteMap(Job& job, const TiledMap& map, const Image& tileSet) {
    TileCutter cutter(map, tileSet);
    const int pageCount = WritePages(job, map, cutter);
    // The layers go to a writer of their own, since the header comes first in the file but states
    // their number.
    ChunkWriter layers;
    const std::vector<std::string> names = WriteLayers(layers, map, cutter);
    job.WritePacked(SheetFile(map.name, 0), cutter.EncodeSheet());

    ChunkWriter file;
    file.BeginChunk(kHeaderTag);
    file.WriteInt(map.columns * map.tileSize).WriteInt(map.rows * map.tileSize);
    file.WriteInt(map.tileSize).WriteInt(map.tileSize);
    // The sheet's size must be read after `WriteLayers`, which may still add outlines. The 1 is
    // the number of sheets, as `SheetFile` is written once, with number 0.
    file.WriteInt(cutter.SheetWidth()).WriteInt(cutter.SheetHeight()).WriteInt(1);
    file.WriteInt(static_cast<int>(names.size())).WriteInt(0);
    file.WriteInt(pageCount).WriteInt(kPageWidth).WriteInt(map.properties.Int("childMaps"));
    file.EndChunk();
    file.WriteBytes(layers.GetBytes());
    file.BeginChunk(kLayerNamesTag);
    for (const std::string& name : names) {
        file.WriteCString(name);
    }
    file.EndChunk();
    WriteObjectRecords(file, map);

    job.WritePacked(MapFile(map.name), file.GetBytes());
    ReferToThings(job, map);
}

// Makes the grid in cells, whatever the tile size of the map. The attributes and the collision are
// spread to one value a cell, and then the event cells are marked.
ember::CellGrid BuildCellGrid(const TiledMap& map) {
    ember::CellGrid grid{.gridColumns = map.columns * map.tileSize / kCellSize,
                         .gridRows = map.rows * map.tileSize / kCellSize,
                         .attributeLayer = SpreadOverCells(map, map.attributes),
                         .flagsLayer = SpreadOverCells(map, map.collision)};
    if (grid.gridColumns * grid.gridRows > kMaxCells) {
        throw ContentError(map.properties.where, fmt::format("a map may have {} cells at most", kMaxCells));
    }
    for (const EventCell& cell : FindEventCells(map)) {
        // This check must come before the index is formed: a column past the right edge would
        // otherwise mark a cell in the next row.
        if (cell.column < 0 || cell.row < 1 || cell.column >= grid.gridColumns || cell.row >= grid.gridRows) {
            throw ContentError(cell.object->properties.where, "a door or an event lies outside the map, or in row 0");
        }
        const int index = cell.row * grid.gridColumns + cell.column;
        // The bit is added to the painted attribute and does not replace it.
        grid.attributeLayer[static_cast<std::size_t>(index)] |= ember::CellGrid::kEventCell;
    }
    // The widest bounds within which the camera never looks past the map.
    grid.scrollBounds = ReadLines(map, "scroll", {10, -1, grid.gridColumns - 11, grid.gridRows - 3});
    // The edges fall back to the final scroll bounds, including those given by the map, so they
    // are read second. Without either property, a grid of 30 by 20 cells has 10, -1, 19 and 17 for
    // both.
    grid.edgeLines = ReadLines(map, "edges", grid.scrollBounds);

    return grid;
}

// Writes three chunks: the size, offsets and lines, then the attributes, then the flags. The two
// cell lists carry no length, which follows from columns times rows.
engine::Bytes EncodeCellGrid(const ember::CellGrid& grid) {
    ChunkWriter file;
    file.BeginChunk(kGridTag);
    file.WriteInt16(grid.gridColumns)
        .WriteInt16(grid.gridRows)
        .WriteInt16(grid.gridOffsetX)
        .WriteInt16(grid.gridOffsetY);
    // The scroll bounds come before the edge lines, each as left, top, right and bottom. The top
    // may be -1, so these are signed words.
    for (const ember::GridLines& lines : {grid.scrollBounds, grid.edgeLines}) {
        file.WriteInt16(lines.left).WriteInt16(lines.top).WriteInt16(lines.right).WriteInt16(lines.bottom);
    }
    file.EndChunk();
    const auto writeCells = [&](std::uint32_t tag, const std::vector<std::uint16_t>& cells) {
        file.BeginChunk(tag);
        for (const std::uint16_t value : cells) {
            file.WriteInt16(value);
        }
        file.EndChunk();
    };
    writeCells(kAttributesTag, grid.attributeLayer);
    writeCells(kFlagsTag, grid.flagsLayer);
    return file.TakeBytes();
}

}  // namespace content
