#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "core/util/checked.h"
#include "engine/app/fatal_error.h"
#include "engine/platform/errors.h"
#include "field/field_manager.h"
#include "field/tilemap/map_files.h"
#include "field/tilemap/tile_flags.h"
#include "field/tilemap/tile_map.h"
#include "render/sprites/palette_table.h"
#include "render/sprites/sprite_files.h"
#include "storage/field_map_data.h"
#include "storage/file_util.h"

namespace ember {
namespace {

struct Catalogue {
    std::vector<MapRecord> mapRecords;
    std::vector<BackgroundRecord> backgroundRecords;
    engine::Bytes mapPairTable;
};

Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

engine::Bytes ReadRequired(std::string_view name) {
    auto bytes = FileUtil::ReadBytes(name);
    if (!bytes) {
        throw engine::FatalError(fmt::format("the content has no {}", name));
    }
    return std::move(*bytes);
}

std::vector<MapRecord> ReadMapRecords(ChunkReader& reader) {
    constexpr int kSmallestRecord = 12;
    constexpr int kMusicMask = 0x3F;  ///< The six bits that a map id has for its music.
    std::vector<MapRecord> records(reader.ReadCount(kSmallestRecord));
    for (MapRecord& record : records) {
        record.id = reader.ReadInt16();
        record.music = reader.ReadInt16() & kMusicMask;
        record.backgroundId = reader.ReadInt16();
        reader.ReadInt16();  // Spare.
        record.nameTextId = reader.ReadInt16();
        record.fileName = reader.ReadCString();
        reader.ReadCString();  // A second name, which nothing uses.
    }
    return records;
}

std::vector<BackgroundRecord> ReadBackgroundRecords(ChunkReader& reader) {
    constexpr int kSmallestRecord = 3;
    std::vector<BackgroundRecord> records(reader.ReadCount(kSmallestRecord));
    for (BackgroundRecord& record : records) {
        record.id = reader.ReadInt16();
        record.fileName = reader.ReadCString();
    }
    return records;
}

/// A saved game keeps the map's number in the low bits of its id, beside the music of its arrival.
void CheckMapRecords(const std::vector<MapRecord>& records) {
    const auto refuse = [](const std::string& problem) {
        throw engine::DataError(fmt::format("{}: {}", map_files::kIndexFile, problem));
    };
    if (records.empty()) {
        refuse("it lists no map");
    }
    std::set<int> numbers;
    for (const MapRecord& record : records) {
        if (record.id < 0 || record.id > MapId::kNumberMask) {
            refuse(fmt::format("map {} has the number {}, which a saved game cannot hold", record.fileName, record.id));
        }
        if (!numbers.insert(record.id).second) {
            refuse(fmt::format("two maps have the number {}", record.id));
        }
    }
}

}  // namespace

void TileMap::LoadMapList() {
    LoadMapIndex();
    ChunkReader reader(ReadRequired(map_files::kPairFile));
    while (reader.NextChunk()) {
        if (reader.GetTagCode() == map_files::kPairTableTag) {
            const engine::ByteView table = reader.ReadBytes(reader.GetChunkSize());
            TheCatalogue().mapPairTable.assign(table.begin(), table.end());
        }
    }
}

void TileMap::LoadMapIndex() {
    UseMapIndex(ReadRequired(map_files::kIndexFile));
}

void TileMap::UseMapIndex(engine::Bytes bytes) {
    std::vector<MapRecord> maps;
    std::vector<BackgroundRecord> backgrounds;
    try {
        ChunkReader reader(std::move(bytes));
        while (reader.NextChunk()) {
            if (reader.GetTagCode() == map_files::kMapListTag) {
                maps = ReadMapRecords(reader);
            } else if (reader.GetTagCode() == map_files::kBackgroundListTag) {
                backgrounds = ReadBackgroundRecords(reader);
            }
        }
    } catch (const engine::DataError& error) {
        throw engine::DataError(fmt::format("{}: {}", map_files::kIndexFile, error.what()));
    }
    CheckMapRecords(maps);
    TheCatalogue().mapRecords = std::move(maps);
    TheCatalogue().backgroundRecords = std::move(backgrounds);
}

void TileMap::CheckFieldData() {
    const auto refuse = [](const std::string& problem) {
        throw engine::DataError(fmt::format("{}: {}", FieldMapData::kResourceName, problem));
    };
    const int records = FieldMapData::GetRecordCount();
    for (const MapRecord& map : TheCatalogue().mapRecords) {
        if (map.id >= records) {
            refuse(fmt::format("map {} ({}) has no record among its {}", map.id, map.fileName, records));
        }
    }
    for (int warp = 0; FieldMapData::HasTileEntry(warp); ++warp) {
        if (const int map = MapId::Number(FieldMapData::GetTileEntry(warp)[0]); !IsKnownMap(map)) {
            throw engine::DataError(
                fmt::format("{}: warp {} of the destination map leads to map {}, which the list of "
                            "maps does not have",
                            sprite_files::kDestinations, warp, map));
        }
    }
    for (int record = 0; record < records; ++record) {
        const std::vector<MapObjectRecord> objects = FieldMapData::Parse(record).objects;
        for (std::size_t object = 0; object < objects.size(); ++object) {
            // Event 0 is the empty name of a figure with nothing to say; encounters and the rest lie above the events.
            const int event = objects[object].q0;
            if (event > 0 && event < ObjectEvent::kFirstEncounter &&
                (event >= PaletteTable::GetEventNameCount() || PaletteTable::GetEventName(event).empty())) {
                refuse(fmt::format("figure {} of map {} starts event {}, which {} does not name", object, record, event,
                                   sprite_files::kEventNames));
            }
        }
        for (const MapQuad& destination : FieldMapData::Parse(record).quads) {
            if (!IsKnownMap(MapId::Number(destination[0]))) {
                refuse(fmt::format("a way out of map {} leads to map {}, which the list of maps does not have", record,
                                   MapId::Number(destination[0])));
            }
        }
    }
}

const MapRecord& TileMap::GetMapEntry(int id) {
    const std::vector<MapRecord>& records = TheCatalogue().mapRecords;
    if (records.empty()) {
        throw engine::DataError("the list of maps is empty");
    }
    const auto found = std::ranges::find(records, id, &MapRecord::id);
    return found != records.end() ? *found : records.front();
}

bool TileMap::IsKnownMap(int id) {
    if (TheCatalogue().mapRecords.empty()) {
        LoadMapIndex();
    }
    return std::ranges::find(TheCatalogue().mapRecords, id, &MapRecord::id) != TheCatalogue().mapRecords.end();
}

int TileMap::FindMapIdByName(std::string_view fileName) {
    const std::vector<MapRecord>& records = TheCatalogue().mapRecords;
    const auto found = std::ranges::find(records, fileName, &MapRecord::fileName);
    return found != records.end() ? found->id : 0;
}

std::vector<std::string> TileMap::GetMapFileNames() {
    std::vector<std::string> names;
    std::ranges::transform(TheCatalogue().mapRecords, std::back_inserter(names), &MapRecord::fileName);
    return names;
}

std::string TileMap::GetBackgroundName(int id) {
    const std::vector<BackgroundRecord>& records = TheCatalogue().backgroundRecords;
    const auto found = std::ranges::find(records, id, &BackgroundRecord::id);
    return found != records.end() ? std::string(map_files::kMapFolder) + found->fileName
                                  : std::string(map_files::kDefaultBackground);
}

std::uint32_t TileMap::GetSharedTileFlags(int type) {
    return At(TileFlagTable, type);
}

std::pair<int, int> TileMap::GetMapPair() const {
    constexpr std::size_t kRecordSize = 4;
    const engine::Bytes& table = TheCatalogue().mapPairTable;
    for (std::size_t at = 0; at + kRecordSize <= table.size(); at += kRecordSize) {
        if ((table[at] | (table[at + 1] & 1) << 8) == mapId) {
            return {table[at + 2], table[at + 3]};
        }
    }
    return {0, 0};
}

}  // namespace ember
