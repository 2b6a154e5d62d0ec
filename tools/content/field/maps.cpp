// Everything under maps/: Tiled maps, pictures that serve as maps, and the list of the maps that can be walked on.

#include <algorithm>
#include <numeric>

#include "content/builder.h"
#include "content/field/field_data.h"
#include "content/field/map_compiler.h"
#include "content/formats.h"
#include "content/texts.h"
#include "field/field_manager.h"
#include "field/tilemap/map_files.h"
#include "render/sprites/sprite_files.h"
#include "storage/chunk_writer.h"

namespace content {
namespace {

using namespace ember::map_files;

constexpr const char* kMapList = "maps/maps.csv";

void BuildTiledMap(Job& job, const std::string& file) {
    const TiledMap map = ReadTiledMap(job, file);
    WriteMap(job, map, map.tileSetImage.empty() ? Image() : job.ReadImage(map.tileSetImage));
    if (!map.collision.empty()) {
        job.WritePacked(AttributeFile(map.name), EncodeCellGrid(BuildCellGrid(map)));
    }
}

/// A picture is its own tile set, and a map of one layer.
void BuildPictureMap(Job& job, const std::string& file) {
    const Image picture = job.ReadImage(file);
    if (picture.width % kCellSize != 0 || picture.height % kCellSize != 0) {
        throw ContentError({file}, "the sides of a map's picture must be multiples of 18");
    }
    TiledMap map{.name = std::filesystem::path(file).replace_extension(),
                 .columns = picture.width / kCellSize,
                 .rows = picture.height / kCellSize,
                 .tileSize = kCellSize};
    TiledLayer& layer = map.drawnLayers.emplace_back(TiledLayer{.name = std::string(kLayerQueues[0].name)});
    layer.tiles.resize(static_cast<std::size_t>(map.columns) * map.rows);
    std::iota(layer.tiles.begin(), layer.tiles.end(), 0);
    WriteMap(job, map, picture);
}

void ReferToMap(Job& job, const std::string& name, const Location& where) {
    job.Refer(kinds::kStreamingFile, MapFile(std::string(kMapFolder) + name), where);
}

/// Music numbers of map ids play the tune one above them.
int MusicNumberOf(const CsvRow& row) {
    const int tune = row.Has("music") ? row.Int("music") : 0;
    return tune > 0 ? tune - 1 : 0;
}

/// The figures, chests, doors and exits of every map, and the names of the scripts that they start.
void BuildFieldData(Job& job, const CsvTable& list) {
    MapTargets targets;
    for (const CsvRow& row : list.rows) {
        targets[row.Text("name")] = {row.Int("id"), MusicNumberOf(row)};
    }
    std::vector<ember::FieldMapData> records;
    EventNumbers events;
    for (const CsvRow& row : list.rows) {
        if (row.Int("id") != std::ssize(records)) {
            throw ContentError(row.where, "maps must be numbered from 0, in order");
        }
        const std::string file = fmt::format("{}{}.json", kMapFolder, row.Text("name"));
        records.push_back(job.Exists(file) ? BuildFieldRecord(ReadTiledMap(job, file), targets, events)
                                           : ember::FieldMapData{});
    }
    job.WritePacked(std::string(ember::FieldMapData::kResourceName), EncodeFieldData(records));
    job.WritePacked(ember::sprite_files::kEventNames, events.Encode());
    for (const auto& [script, where] : events.Uses()) {
        std::string label = script;
        std::ranges::transform(label, label.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        job.Refer("event script", std::move(label), where);
    }
    // No trigger of ours leads through the shared table of destinations.
    job.WritePacked(ember::sprite_files::kDestinations, {});
}

void BuildMapList(Job& job) {
    const CsvTable list = job.ReadCsv(kMapList);
    BuildFieldData(job, list);
    std::vector<std::string> backgrounds;
    ember::ChunkWriter index;
    index.BeginChunk(kMapListTag);
    index.WriteInt(static_cast<int>(list.rows.size()));
    for (const CsvRow& row : list.rows) {
        const std::string& background = row.Text("background");
        const auto backgroundId = static_cast<int>(std::ranges::find(backgrounds, background) - backgrounds.begin());
        if (backgroundId == std::ssize(backgrounds)) {
            backgrounds.push_back(background);
        }
        index.WriteInt16(row.Int("id"))
            .WriteInt16(0)
            .WriteInt16(backgroundId)
            .WriteInt16(0)
            .WriteInt16(row.Int("place"));
        index.WriteCString(row.Text("name"));
        index.WriteCString("");

        job.Define("map number", row.Text("id"), row.where);
        job.Define("map", row.Text("name"), row.where);
        ReferToMap(job, row.Text("name"), row.where);
        ReferToMap(job, background, row.where);
        ReferToMessage(job, ember::MessageCategory::Place, row.Int("place"), row.where);
    }
    index.EndChunk();

    index.BeginChunk(kBackgroundListTag);
    index.WriteInt(static_cast<int>(backgrounds.size()));
    for (int id = 0; id < std::ssize(backgrounds); ++id) {
        index.WriteInt16(id);
        index.WriteCString(backgrounds[id]);
    }
    index.EndChunk();
    job.WritePacked(std::string(kIndexFile), index.GetBytes());

    // No map of ours has a pair of values.
    ember::ChunkWriter pairs;
    pairs.WriteChunk(kPairTableTag, {});
    job.WritePacked(std::string(kPairFile), pairs.GetBytes());
}

}  // namespace

void PlanMaps(Builder& builder) {
    builder.AddForEach("maps", ".json", BuildTiledMap);
    builder.AddForEach("maps", ".png", BuildPictureMap);
    builder.AddForEach("maps", "/maps.csv", [](Job& job, const std::string&) { BuildMapList(job); });
}

}  // namespace content
