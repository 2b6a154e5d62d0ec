// The chunks of the map file and the attribute file. Nothing in them is trusted.

#include <algorithm>

#include "engine/platform/errors.h"
#include "field/tilemap/map_files.h"
#include "field/tilemap/tile_flags.h"
#include "field/tilemap/tile_map.h"
#include "storage/file_util.h"

namespace ember {
namespace {

using engine::DataError;

// These limits keep the sums in ReadHeader and ReadLayer far inside an int: the largest is 16384 +
// 1024 - 1.
constexpr int kLargestSide = 16384;
constexpr int kLargestTile = 1024;
constexpr int kLargestCount = 256;

void Require(bool condition, const char* complaint) {
    if (!condition) {
        throw DataError(complaint);
    }
}

// Both bounds are allowed values. The value is consumed before it is tested, so a failure leaves
// the reader behind it.
int ReadBetween(ChunkReader& reader, int lowest, int highest) {
    const int value = reader.ReadInt();
    Require(value >= lowest && value <= highest, "a size, place or count is impossible");
    return value;
}

template <typename Word>
std::vector<Word> ReadWords(ChunkReader& reader, std::int64_t count) {
    // The count passes through CheckCount, together with the size of a word, before the vector
    // takes its memory.
    std::vector<Word> words(reader.CheckCount(count, sizeof(Word)));
    for (Word& word : words) {
        // Words are read unsigned and converted afterwards, so 65535 becomes -1 when Word is a
        // signed 16-bit type, as it is for tile ids.
        word = static_cast<Word>(reader.ReadUInt16());
    }
    return words;
}

GridLines ReadGridLines(ChunkReader& reader) {
    // Braces evaluate their items from left to right, which ties the order of the members to the
    // order in the file. The arguments of an ordinary call would give no such promise.
    return {reader.ReadInt16(), reader.ReadInt16(), reader.ReadInt16(), reader.ReadInt16()};
}

CellGrid ReadGrid(ChunkReader& reader) {
    CellGrid grid;
    int cells = 0;
    while (reader.NextChunk()) {
        const std::uint32_t tag = reader.GetTagCode();
        if (tag == map_files::kGridTag) {
            // Doubles as the mark that a header was read: an accepted header always leaves cells
            // above zero.
            Require(cells == 0, "there are two grid headers");
            grid = {reader.ReadInt16(), reader.ReadInt16(),    reader.ReadInt16(),
                    reader.ReadInt16(), ReadGridLines(reader), ReadGridLines(reader)};
            cells = grid.gridColumns * grid.gridRows;
            // The columns are tested by themselves because two negative sides also give a positive
            // product: -2 by -3 would pass as 6 cells.
            Require(grid.gridColumns > 0 && cells > 0 && cells <= map_files::kMaxCells,
                    "the grid's size is impossible");
        } else if (tag == map_files::kAttributesTag || tag == map_files::kFlagsTag) {
            // The length of a cell layer comes from the header alone, so the header has to stand
            // first.
            Require(cells > 0, "cells come before the grid header");
            (tag == map_files::kFlagsTag ? grid.flagsLayer : grid.attributeLayer) =
                ReadWords<std::uint16_t>(reader, cells);
        }
    }
    // An empty layer passes this test; the comparison of sizes below is what catches it.
    Require(std::ranges::all_of(grid.flagsLayer, [](int type) { return type < kTileTypeCount; }),
            "a cell has an unknown type");
    Require(cells > 0, "the grid header is missing");
    Require(std::ssize(grid.attributeLayer) == cells && std::ssize(grid.flagsLayer) == cells,
            "the grid lacks a layer of its cells");
    grid.hasSpecialCells = std::ranges::count(grid.flagsLayer, static_cast<int>(TileType::LowerLevel)) > 0;
    return grid;
}

}  // namespace

void TileMap::ReadChunks() {
    bool hasHeader = false;
    bool hasNames = false;
    while (_reader->NextChunk()) {
        const std::uint32_t tag = _reader->GetTagCode();
        if (tag == map_files::kHeaderTag) {
            // std::exchange marks the header as seen and hands back the earlier state, so the
            // second header fails before it can change any size.
            Require(!std::exchange(hasHeader, true), "there are two headers");
            ReadHeader();
        } else if (tag == map_files::kLayerTag) {
            Require(std::ssize(layers) < _layerCount, "there is a layer that no header announced");
            ReadLayer();
        } else if (tag == map_files::kDepthFlagsTag) {
            Require(!layers.empty(), "depth flags come before their layer");
            // One byte for each cell, in the size that ReadHeader worked out. The flags belong to
            // the layer read last, so the two chunks must follow each other in that order.
            const engine::ByteView flags = _reader->ReadBytes(std::int64_t{columns} * rows);
            layers.back().depthFlags.assign(flags.begin(), flags.end());
        } else if (tag == map_files::kLayerNamesTag) {
            // The chunk holds one name per layer, so it counts only once all announced layers are
            // there. If names come too early, hasNames stays false and the last check fails.
            hasNames = std::ssize(layers) == _layerCount;
            for (TileMapLayer& layer : layers) {
                layer.name = _reader->ReadCString();
            }
        } else if (tag == map_files::kObjectsTag) {
            constexpr int kSmallestRecord = 13;
            _objectRecordCount = _reader->ReadCount(kSmallestRecord);
            // Leaves the loop with the reader just behind the record count, ready for the records
            // themselves. Chunks after this one are not visited here.
            break;
        }
    }
    Require(hasHeader, "the header is missing");
    Require(std::ssize(layers) == _layerCount && (hasNames || layers.empty()), "layers or their names are missing");
}

void TileMap::ReadHeader() {
    ChunkReader& reader = *_reader;
    mapWidth = ReadBetween(reader, 1, kLargestSide);
    mapHeight = ReadBetween(reader, 1, kLargestSide);
    // At least 1, because both tile sides are divisors below.
    tileWidth = ReadBetween(reader, 1, kLargestTile);
    tileHeight = ReadBetween(reader, 1, kLargestTile);
    sheetWidth = ReadBetween(reader, 0, kLargestSide);
    sheetHeight = ReadBetween(reader, 0, kLargestSide);
    sheetCount = ReadBetween(reader, 0, kLargestCount);
    _layerCount = ReadBetween(reader, 0, kLargestCount);
    reader.ReadInt();  // Reserved.
    pageCount = ReadBetween(reader, 0, kLargestCount);
    pageWidth = ReadBetween(reader, 0, kLargestSide);
    _childMapCount = ReadBetween(reader, 0, kLargestCount);

    // Rounded up, so a partly filled last column still counts: 650 pixels in tiles of 32 give (650
    // + 31) / 32 = 21. The sheet and page sizes below are rounded down, as only whole tiles can be
    // taken from them.
    columns = (mapWidth + tileWidth - 1) / tileWidth;
    rows = (mapHeight + tileHeight - 1) / tileHeight;
    sheetColumns = sheetWidth / tileWidth;
    sheetRows = sheetHeight / tileHeight;
    pageColumns = pageWidth / tileWidth;
}

void TileMap::ReadLayer() {
    TileMapLayer& layer = layers.emplace_back();
    // Negative kinds become 0, the kind that has no tile ids in the file.
    layer.kind = std::max(0, _reader->ReadInt());
    layer.x = ReadBetween(*_reader, -kLargestSide, kLargestSide);
    layer.y = ReadBetween(*_reader, -kLargestSide, kLargestSide);
    layer.width = ReadBetween(*_reader, 0, kLargestSide);
    // Brought up to whole tiles: with tiles 32 high, 100 becomes 131 / 32 * 32 = 128.
    layer.height = (ReadBetween(*_reader, -kLargestSide, kLargestSide) + tileHeight - 1) / tileHeight * tileHeight;
    if (layer.kind > 0) {
        Require(sheetCount > 0 && sheetColumns > 0 && sheetRows > 0 && pageColumns > 0,
                "there are tiles without a sheet or pages");
        layer.tileIds = ReadWords<std::int16_t>(*_reader, std::int64_t{columns} * rows);
    }
}

std::pair<int, int> TileMap::ReadGridSize(int id) {
    const std::string file = map_files::AttributeFile(std::string(map_files::kMapFolder) + GetMapEntry(id).fileName);
    auto bytes = FileUtil::ReadBytes(file);
    if (!bytes) {
        // A missing file is no error here, unlike in ReadAttributes: the answer is the size that a
        // new CellGrid starts with.
        const CellGrid first;
        return {first.gridColumns, first.gridRows};
    }
    try {
        ChunkReader reader(std::move(*bytes));
        const CellGrid grid = ReadGrid(reader);
        return {grid.gridColumns, grid.gridRows};
    } catch (const DataError& error) {
        throw DataError(fmt::format("{}: {}", file, error.what()));
    }
}

// Reads the file again on each call and goes by its cell types alone. Walls that BlockUnless sets
// and dynamic flags have no say in the answer.
bool TileMap::CanStandAt(int id, int x, int y) {
    const std::string file = map_files::AttributeFile(std::string(map_files::kMapFolder) + GetMapEntry(id).fileName);
    auto bytes = FileUtil::ReadBytes(file);
    CellGrid grid;
    if (bytes) {
        try {
            ChunkReader reader(std::move(*bytes));
            grid = ReadGrid(reader);
        } catch (const DataError& error) {
            throw DataError(fmt::format("{}: {}", file, error.what()));
        }
    }
    // Must come before the index is formed: x equal to gridColumns in row 0 would otherwise name
    // the first cell of row 1.
    if (x < 0 || x >= grid.gridColumns || y < 0 || y >= grid.gridRows) {
        return false;
    }
    const auto cell = static_cast<std::size_t>(y * grid.gridColumns + x);
    // A cell without a type, as when there was no file to read, counts as one to stand on.
    return cell >= grid.flagsLayer.size() || !tile_flags::IsWall(GetSharedTileFlags(grid.flagsLayer[cell]));
}

void TileMap::LoadAttributes(std::string_view name) {
    // The order matters: ReadAttributes replaces the whole grid and would wipe out a wall that the
    // progress state had just set.
    ReadAttributes(name);
    ApplyMapProgressState();
}

void TileMap::ReadAttributes(std::string_view name) {
    const std::string file = map_files::AttributeFile(name);
    auto bytes = FileUtil::ReadBytes(file);
    if (!bytes) {
        // Without its walls the party would walk through everything.
        throw DataError(file + " is missing");
    }
    try {
        ChunkReader reader(std::move(*bytes));
        CellGrid grid = ReadGrid(reader);
        // Dynamic flags are not in the file, so they are carried over into the new grid. They are
        // moved only after ReadGrid has succeeded; a damaged file leaves the map with its old grid
        // and flags.
        grid.dynamicFlags = std::move(dynamicFlags);
        // Assigns only the CellGrid part of the map; layers, objects and textures stay.
        static_cast<CellGrid&>(*this) = std::move(grid);
    } catch (const DataError& error) {
        throw DataError(fmt::format("{}: {}", file, error.what()));
    }
}

void TileMap::CheckEventCells(std::size_t codePairCount) const {
    const auto isEvent = [](std::uint16_t attribute) { return (attribute & kEventCell) != 0; };
    // A cell past the pairs would start nothing when the party stepped on it.
    if (const auto cells = static_cast<std::size_t>(std::ranges::count_if(attributeLayer, isEvent));
        cells > codePairCount) {
        throw DataError(fmt::format("{}: the map has {} event cells, where its field data gives {} code pairs",
                                    map_files::AttributeFile(mapName), cells, codePairCount));
    }
}

}  // namespace ember
