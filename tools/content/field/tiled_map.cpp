#include "content/field/tiled_map.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "field/tilemap/map_files.h"

namespace content {
namespace {

using nlohmann::json;
using Path = std::filesystem::path;

/// Tiled keeps a tile's flips and turns in the highest bits of its number.
constexpr std::uint32_t kFlipBits = 0xF0000000;

struct TileSet {
    std::uint32_t firstId = 0;
    std::string image;
};

TiledProperties ReadProperties(const json& owner, const Location& where) {
    TiledProperties properties{.where = where};
    for (const json& property : owner.value("properties", json::array())) {
        const json& value = property.at("value");
        properties.values[property.at("name")] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return properties;
}

TileSet ReadTileSet(Job& job, const json& entry, const Path& mapFile) {
    Path owner = mapFile;
    json tileSet = entry;
    if (entry.contains("source")) {
        owner = (mapFile.parent_path() / entry.at("source").get<std::string>()).lexically_normal();
        tileSet = json::parse(job.Read(owner));
    }
    return {entry.at("firstgid"), (owner.parent_path() / tileSet.at("image").get<std::string>()).lexically_normal()};
}

class MapReader {
public:
    MapReader(Job& job, const std::string& file) : _file(file), _text(job.ReadText(file)), _root(json::parse(_text)) {
        for (const json& entry : _root.at("tilesets")) {
            _tileSets.push_back(ReadTileSet(job, entry, file));
        }
    }

    TiledMap Read() {
        _map = {.name = Path(_file).replace_extension(),
                .columns = _root.at("width"),
                .rows = _root.at("height"),
                .tileSize = _root.at("tilewidth"),
                .properties = ReadProperties(_root, {_file})};
        const int cell = ember::map_files::kCellSize;
        if (_root.at("orientation") != "orthogonal" || _root.at("tileheight") != _map.tileSize ||
            (_map.tileSize != cell && _map.tileSize != 2 * cell)) {
            throw ContentError({_file}, "a map must be orthogonal, with square tiles of 18 or 36 pixels");
        }
        for (const json& layer : _root.at("layers")) {
            if (layer.at("type") == "tilelayer") {
                ReadTileLayer(layer);
            } else if (layer.at("type") == "objectgroup") {
                ReadObjects(layer);
            }
        }
        return std::move(_map);
    }

private:
    /// JSON keeps no places, so a thing is blamed on the next line after the last one's that has its name.
    Location Locate(const std::string& name) {
        _cursor = std::min(_text.find(json(name).dump(), _cursor + 1), _text.size());
        const auto lineBreaks = std::count(_text.begin(), _text.begin() + static_cast<std::ptrdiff_t>(_cursor), '\n');
        return {_file, _cursor < _text.size() ? static_cast<int>(lineBreaks) + 1 : 0};
    }

    const TileSet& TileSetOf(std::uint32_t id, const Location& where) const {
        const auto owner = std::find_if(_tileSets.rbegin(), _tileSets.rend(),
                                        [id](const TileSet& tileSet) { return tileSet.firstId <= id; });
        if ((id & kFlipBits) != 0 || owner == _tileSets.rend()) {
            throw ContentError(where, "a tile is flipped, turned or in no tile set");
        }
        return *owner;
    }

    void ReadTileLayer(const json& source) {
        TiledLayer layer{.name = source.at("name")};
        const Location where = Locate(layer.name);
        const json& data = source.at("data");
        if (!data.is_array() || std::ssize(data) != _map.columns * _map.rows) {
            throw ContentError(where, "a layer must cover the map, and be saved in the CSV layer format");
        }
        const bool drawn = layer.name != "collision" && layer.name != "attributes";
        for (const std::uint32_t id : data) {
            if (id == 0) {
                layer.tiles.push_back(TiledLayer::kEmpty);
                continue;
            }
            const TileSet& tileSet = TileSetOf(id, where);
            layer.tiles.push_back(static_cast<int>(id - tileSet.firstId));
            if (drawn && _map.tileSetImage != tileSet.image &&
                !std::exchange(_map.tileSetImage, tileSet.image).empty()) {
                throw ContentError(where, "all drawn layers must use one tile set");
            }
        }
        if (drawn) {
            _map.drawnLayers.push_back(std::move(layer));
        } else {
            (layer.name == "collision" ? _map.collision : _map.attributes) = std::move(layer.tiles);
        }
    }

    void ReadObjects(const json& layer) {
        for (const json& object : layer.at("objects")) {
            const auto pixels = [&](const char* key) { return static_cast<int>(std::lround(object.value(key, 0.0))); };
            const std::string name = object.value("name", "");
            _map.objects.push_back({.name = name,
                                    .type = object.value("type", object.value("class", "")),
                                    .x = pixels("x"),
                                    .y = pixels("y"),
                                    .width = pixels("width"),
                                    .height = pixels("height"),
                                    .properties = ReadProperties(object, Locate(name))});
        }
    }

    std::string _file;
    std::string _text;
    json _root;
    std::size_t _cursor = 0;
    std::vector<TileSet> _tileSets;
    TiledMap _map;
};

}  // namespace

std::string TiledProperties::Text(std::string_view name, std::string_view fallback) const {
    const auto found = values.find(name);
    return found != values.end() ? found->second : std::string(fallback);
}

int TiledProperties::Int(std::string_view name, int fallback) const {
    if (!Has(name)) {
        return fallback;
    }
    const std::string text = Text(name);
    return text == "true" ? 1 : text == "false" ? 0 : ParseInt(text, where);
}

std::vector<int> TiledProperties::Ints(std::string_view name, std::size_t count) const {
    std::vector<int> numbers;
    for (const std::string& word : SourceLine{Text(name), where}.Words()) {
        numbers.push_back(ParseInt(word, where));
    }
    if (Has(name) && numbers.size() != count) {
        throw ContentError(where, fmt::format("'{}' needs {} numbers", name, count));
    }
    return numbers;
}

TiledMap ReadTiledMap(Job& job, const std::string& file) {
    return MapReader(job, file).Read();
}

}  // namespace content
