// Everything under maps/: Tiled maps, pictures that serve as maps, and the list of the maps that can be walked on.

#include <algorithm>
#include <numeric>

#include <fmt/format.h>

#include "content/builder.h"
#include "content/field/destinations.h"
#include "content/field/field_data.h"
#include "content/field/map_compiler.h"
#include "content/formats.h"
#include "content/tables.h"
#include "content/texts.h"
#include "field/field_manager.h"
#include "field/objects/field_object_script_runner.h"
#include "field/tilemap/map_files.h"
#include "render/sprites/sprite_files.h"
#include "sound/sound_names.h"
#include "storage/chunk_writer.h"

namespace content {
namespace {

using namespace ember::map_files;

constexpr const char* kMapList = "maps/maps.csv";

/// The tile sets of a map's drawn layers, one under the other.
Image StackTileSets(Job& job, const TiledMap& map) {
    std::vector<Image> sets;
    int height = 0;
    for (const std::string& file : map.tileSetImages) {
        sets.push_back(job.ReadImage(file));
        if (sets.back().width != sets.front().width) {
            throw ContentError({file}, "the tile sets of one map must be pictures of the same width");
        }
        height += sets.back().height;
    }
    if (sets.size() < 2) {
        return sets.empty() ? Image() : std::move(sets.front());
    }
    Image stacked(sets.front().width, height);
    auto to = stacked.pixels.begin();
    for (const Image& set : sets) {
        to = std::ranges::copy(set.pixels, to).out;
    }
    return stacked;
}

void BuildTiledMap(Job& job, const std::string& file) {
    const TiledMap map = ReadTiledMap(job, file);
    WriteMap(job, map, StackTileSets(job, map));
    // Doors and events are marked in the grid, so a map that has them needs one even if nothing on it is a wall.
    if (!map.collision.empty() || !FindEventCells(map).empty()) {
        job.WritePacked(AttributeFile(map.name), EncodeCellGrid(BuildCellGrid(map)));
    }
}

/// The cells of a picture that hold anything, as a whole number of cells from its top-left corner.
struct PaintedPart {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

PaintedPart FindPaintedPart(const Image& picture) {
    int left = picture.width;
    int top = picture.height;
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y).a != 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    if (right == 0) {
        return {0, 0, kCellSize, kCellSize};
    }
    left -= left % kCellSize;
    top -= top % kCellSize;
    right += (kCellSize - right % kCellSize) % kCellSize;
    bottom += (kCellSize - bottom % kCellSize) % kCellSize;
    return {left, top, right - left, bottom - top};
}

Image Crop(const Image& picture, const PaintedPart& part) {
    Image cropped(part.width, part.height);
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            cropped.At(x, y) = picture.At(part.x + x, part.y + y);
        }
    }
    return cropped;
}

/// The child maps of an overview are the pictures named after it with a dash and a number from 1, the highest of
/// which sets their count; the missing ones are empty.
int CountChildPictures(Job& job, const std::string& stem) {
    constexpr int kMostChildren = 64;
    int count = 0;
    for (int child = 1; child <= kMostChildren; ++child) {
        count = job.Exists(fmt::format("{}-{}.png", stem, child)) ? child : count;
    }
    return count;
}

/// A picture is its own tile set, and a map of one layer. A child of an overview keeps only its painted part, which
/// stands where it lies in the picture.
void BuildPictureMap(Job& job, const std::string& file) {
    Image picture = job.ReadImage(file);
    if (picture.width % kCellSize != 0 || picture.height % kCellSize != 0) {
        throw ContentError({file}, "the sides of a map's picture must be multiples of 18");
    }
    const std::string name = std::filesystem::path(file).replace_extension();
    const std::string overview(kOverviewPrefix);
    TiledProperties properties{.where = {file}};
    if (name == overview) {
        properties.values["childMaps"] = std::to_string(CountChildPictures(job, name));
    } else if (name.starts_with(overview + "-")) {
        const PaintedPart part = FindPaintedPart(picture);
        picture = Crop(picture, part);
        properties.values["origin"] = fmt::format("{} {}", part.x, part.y);
    }
    TiledMap map{.name = name,
                 .columns = picture.width / kCellSize,
                 .rows = picture.height / kCellSize,
                 .tileSize = kCellSize,
                 .properties = properties};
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

/// The tune that a map starts on arrival, and the effects that it names for its chests and floor switches, must
/// ship. The effects that a map leaves to the game's choice are the game's own.
void ReferToMapSounds(Job& job, const CsvRow& row, const TiledMap* map) {
    using ember::SoundNames;
    if (const int tune = MusicNumberOf(row) + 1; tune > 1) {
        job.Refer(kinds::kSound, SoundNames::Numbered(SoundNames::MusicWord, tune), row.where);
    }
    if (map == nullptr) {
        return;
    }
    std::vector<int> sounds;
    if (map->properties.Has("switch_sounds")) {
        sounds = map->properties.Ints("switch_sounds", 2);
    }
    if (map->properties.Has("chest_sound")) {
        sounds.push_back(map->properties.Int("chest_sound"));
    }
    const auto system = SoundNames::CategoryWords[static_cast<std::size_t>(ember::SoundCategory::System)];
    for (const int sound : sounds) {
        job.Refer(kinds::kSound, SoundNames::Numbered(system, sound), map->properties.where);
    }
}

/// A figure's graphic must be drawn (or be the one that draws nothing), its walk must be written, and a chest's item
/// must exist, as must an enemy's numbered battle. Every chest of every map remembers its opening in a flag of its own.
void ReferToObjectRows(Job& job, const TiledMap& map) {
    for (const TiledObject& object : map.objects) {
        const TiledProperties& properties = object.properties;
        if (object.type == "person" || object.type == "enemy") {
            if (const int graphic = properties.Int("graphic", -1); graphic != ember::sprite_files::kInvisibleGraphic) {
                job.Refer("graphic", std::to_string(graphic), properties.Where("graphic"));
            }
            if (object.type == "enemy" && properties.Has("battle")) {
                job.Refer(rows::kBattle, std::to_string(properties.Int("battle")), properties.Where("battle"));
            }
            if (const int movement = properties.Int("movement", 0); movement != 0) {
                job.Refer(kinds::kWalk,
                          fmt::format("{}{:03x}", ember::FieldObjectScriptRunner::kScriptPrefix, movement),
                          properties.Where("movement"));
            }
        } else if (object.type == "chest") {
            job.Define("chest flag", std::to_string(properties.Int("flag", -1)), properties.Where("flag"));
            if (properties.Has("item")) {
                job.Refer(rows::kItem, std::to_string(properties.Int("item")), properties.Where("item"));
            }
        }
    }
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
        if (job.Exists(file)) {
            const TiledMap map = ReadTiledMap(job, file);
            records.push_back(BuildFieldRecord(map, targets, events));
            ReferToMapSounds(job, row, &map);
            ReferToObjectRows(job, map);
        } else {
            records.push_back(ember::FieldMapData{});
            ReferToMapSounds(job, row, nullptr);
        }
    }
    job.WritePacked(std::string(ember::FieldMapData::kResourceName), EncodeFieldData(records));
    BuildDestinationTables(job, targets, events);
    job.WritePacked(ember::sprite_files::kEventNames, events.Encode());
    for (const auto& [script, where] : events.Uses()) {
        std::string label = script;
        std::ranges::transform(label, label.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        job.Refer("event script", std::move(label), where);
    }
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
            .WriteInt16(MusicNumberOf(row))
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
