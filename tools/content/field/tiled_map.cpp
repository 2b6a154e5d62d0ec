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
    int columns = 0;    ///< As the tile set declares them; 0 where it does not.
    int tileCount = 0;  ///< Likewise.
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
    return {.firstId = entry.at("firstgid"),
            .image = (owner.parent_path() / tileSet.at("image").get<std::string>()).lexically_normal(),
            .columns = tileSet.value("columns", 0),
            .tileCount = tileSet.value("tilecount", 0)};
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

    /// The drawn layers' tile sets are laid one under the other in the order that the map first uses them, so a
    /// tile's number counts from the top of the first. Sets laid so must be equally wide and say how many tiles
    /// they hold.
    int FirstTileOf(const TileSet& tileSet, const Location& where) {
        const auto used = std::ranges::find(_map.tileSetImages, tileSet.image);
        if (used != _map.tileSetImages.end()) {
            return _drawnFirstTiles[static_cast<std::size_t>(used - _map.tileSetImages.begin())];
        }
        int first = 0;
        if (!_drawnSets.empty()) {
            for (const TileSet& earlier : _drawnSets) {
                if (earlier.columns <= 0 || earlier.tileCount <= 0 || earlier.columns != tileSet.columns) {
                    throw ContentError(where,
                                       "the drawn layers' tile sets must give their columns and tile count, and be "
                                       "equally wide");
                }
                first += earlier.tileCount;
            }
        }
        _map.tileSetImages.push_back(tileSet.image);
        _drawnSets.push_back(tileSet);
        _drawnFirstTiles.push_back(first);
        return first;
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
            const int first = drawn ? FirstTileOf(tileSet, where) : 0;
            layer.tiles.push_back(first + static_cast<int>(id - tileSet.firstId));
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
    std::vector<TileSet> _drawnSets;    ///< In the order of _map.tileSetImages.
    std::vector<int> _drawnFirstTiles;  ///< The number of each drawn set's first tile.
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
