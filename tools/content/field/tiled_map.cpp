#include "content/field/tiled_map.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <utility>

#include <nlohmann/json.hpp>

#include "field/tilemap/map_files.h"

namespace content {
namespace {

using nlohmann::json;
using Path = std::filesystem::path;

/// Tiled keeps a tile's flips and turns in the highest bits of its number.
constexpr std::uint32_t kFlipBits = 0xF0000000;

/// The tile layers that are no drawing.
constexpr std::array<std::string_view, 2> kGridLayers{"collision", "attributes"};

constexpr std::array<std::string_view, 12> kMapProperties{"exit_top", "exit_bottom", "exit_left",     "exit_right",
                                                          "scroll",   "edges",       "action",        "no_menu",
                                                          "wraps",    "arrival",     "switch_sounds", "chest_sound"};
constexpr std::array<std::string_view, 9> kPersonProperties{"graphic",     "facing", "script",    "movement", "speed",
                                                            "shown_while", "flags",  "attribute", "kind"};
constexpr std::array<std::string_view, 10> kEnemyProperties{"graphic", "facing",      "group", "battle",    "movement",
                                                            "speed",   "shown_while", "flags", "attribute", "kind"};
constexpr std::array<std::string_view, 1> kDoorProperties{"to"};
constexpr std::array<std::string_view, 1> kEventProperties{"script"};
constexpr std::array<std::string_view, 4> kChestProperties{"money", "item", "flag", "style"};
constexpr std::array<std::string_view, 1> kLayerThingProperties{"after"};

/// The classes of object that a map may hold, with the properties that the game reads of each.
struct ObjectClass {
    std::string_view name;
    std::span<const std::string_view> properties;
};
constexpr std::array<ObjectClass, 10> kObjectClasses{{{"person", kPersonProperties},
                                                      {"enemy", kEnemyProperties},
                                                      {"door", kDoorProperties},
                                                      {"event", kEventProperties},
                                                      {"chest", kChestProperties},
                                                      {"picture", {}},
                                                      {"switch", {}},
                                                      {"overlay", kLayerThingProperties},
                                                      {"animation", kLayerThingProperties},
                                                      {"model", kLayerThingProperties}}};

/// The place of a byte of a text: its line, and its column in characters.
Location PlaceOf(const std::string& file, std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t lineStart = before.rfind('\n') + 1;  // 0 on the first line.
    const auto isLead = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; };
    return {file, static_cast<int>(std::ranges::count(before, '\n')) + 1,
            static_cast<int>(std::ranges::count_if(before.substr(lineStart), isLead)) + 1};
}

/// Where the value of the property named at `named` begins: after the "value" key within the property's braces.
std::size_t ValueOffset(std::string_view text, std::size_t named) {
    const std::size_t open = text.rfind('{', named);
    const std::size_t close = text.find('}', named);
    const std::string key = json("value").dump();
    const std::size_t found = text.find(key, open == std::string_view::npos ? 0 : open);
    if (found == std::string_view::npos || found > close) {
        return std::string_view::npos;
    }
    return text.find_first_not_of(" \t\r\n:", found + key.size());
}

/// Where the token whose last character is at `last` begins: a string at its opening quote, a number or a word at
/// its first character; punctuation, and the end of the text, stand where they are.
std::size_t TokenStart(std::string_view text, std::size_t last) {
    if (last >= text.size()) {
        return text.size();
    }
    if (text[last] == '"') {
        // The opening quote is the nearest one before that no odd run of backslashes escapes.
        for (std::size_t quote = last; quote > 0;) {
            quote = text.rfind('"', quote - 1);
            if (quote == std::string_view::npos || quote == 0) {
                return quote == 0 ? 0 : last;
            }
            const std::size_t other = text.find_last_not_of('\\', quote - 1);
            if ((quote - (other == std::string_view::npos ? 0 : other + 1)) % 2 == 0) {
                return quote;
            }
        }
        return last;
    }
    const auto inWord = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
    };
    std::size_t start = last;
    while (inWord(text[start]) && start > 0 && inWord(text[start - 1])) {
        --start;
    }
    return start;
}

/// The reader's own words, less its prefix, and the place of the mistake. A value where the reader expected a
/// separator is blamed on the end of the value before it, where the missing ',' or ':' belongs; any other
/// unexpected token on its first character.
std::pair<std::string, std::size_t> DescribeSyntaxError(std::string_view text, const json::parse_error& error) {
    std::string message = error.what();
    if (const std::size_t cut = message.find(": syntax error"); cut != std::string::npos) {
        message = message.substr(cut + 2);
    }
    // The byte is counted from 1, and is the last one that the reader took.
    const std::size_t last = error.byte > 0 ? error.byte - 1 : 0;
    const std::size_t unexpected = message.find(" - unexpected ");
    if (unexpected == std::string::npos) {
        return {message, std::min(last, text.size())};  // The reader could not make a token of what it read.
    }
    const std::size_t start = TokenStart(text, last);
    constexpr std::array<std::string_view, 7> kValues{
        "string literal", "number literal", "true literal", "false literal", "null literal", "'['", "'{'"};
    const std::size_t expectedAt = message.find("; expected ");
    const std::string token = message.substr(unexpected + 14, expectedAt - std::min(expectedAt, unexpected + 14));
    const std::string expected = expectedAt == std::string::npos ? std::string() : message.substr(expectedAt + 11);
    const bool separator = expected == "'}'" || expected == "']'" || expected == "':'";
    if (!separator || std::ranges::find(kValues, token) == kValues.end()) {
        return {message, start};
    }
    const std::size_t before = text.find_last_not_of(" \t\r\n", start == 0 ? 0 : start - 1);
    const std::string missing = expected == "':'" ? "':'" : fmt::format("',' or {}", expected);
    return {fmt::format("{} - {} belongs here, before the {}", message.substr(0, unexpected), missing, token),
            before == std::string_view::npos || start == 0 ? start : before + 1};
}

/// JSON, or the place of its first mistake.
json ParseJson(const std::string& file, std::string_view text) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& error) {
        const auto [message, offset] = DescribeSyntaxError(text, error);
        throw ContentError(PlaceOf(file, text, offset), message);
    }
}

/// Refuses a name outside the list, which the game would pass over.
void CheckKnown(std::string_view what, std::string_view name, std::span<const std::string_view> known,
                const Location& where) {
    if (std::ranges::find(known, name) == known.end()) {
        throw ContentError(where, fmt::format("'{}' is no {}; it is one of {}", name, what, fmt::join(known, ", ")));
    }
}

void CheckProperties(std::string_view owner, const TiledProperties& properties,
                     std::span<const std::string_view> known) {
    for (const auto& [name, value] : properties.values) {
        if (std::ranges::find(known, name) == known.end()) {
            const std::string list = known.empty() ? std::string("none") : fmt::format("{}", fmt::join(known, ", "));
            throw ContentError(properties.NameWhere(name),
                               fmt::format("{} has no property '{}'; it has {}", owner, name, list));
        }
    }
}

void CheckObject(const TiledObject& object) {
    std::vector<std::string_view> names;
    std::ranges::transform(kObjectClasses, std::back_inserter(names), &ObjectClass::name);
    CheckKnown("class of object", object.type, names, object.typeWhere);
    const auto found = std::ranges::find(kObjectClasses, object.type, &ObjectClass::name);
    CheckProperties(fmt::format("a {}", found->name), object.properties, found->properties);
}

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
        tileSet = ParseJson(owner, job.ReadText(owner));
    }
    return {.firstId = entry.at("firstgid"),
            .image = (owner.parent_path() / tileSet.at("image").get<std::string>()).lexically_normal(),
            .columns = tileSet.value("columns", 0),
            .tileCount = tileSet.value("tilecount", 0)};
}

class MapReader {
public:
    MapReader(Job& job, const std::string& file)
        : _file(file), _text(job.ReadText(file)), _root(ParseJson(file, _text)) {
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
        LocateProperties(_map.properties, false);
        CheckProperties("a map", _map.properties, kMapProperties);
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
        CheckLayersNamed();
        return std::move(_map);
    }

private:
    /// JSON keeps no places, so a thing is blamed on the first text of its name after the last thing found.
    Location Locate(const std::string& name) {
        _cursor = std::min(_text.find(json(name).dump(), _cursor + 1), _text.size());
        return _cursor < _text.size() ? PlaceOf(_file, _text, _cursor) : Location{_file};
    }

    /// An object's properties are named after its name, and before the next object's; the search for that goes
    /// on after them. The map's own stand before its layers, as our maps keep them, or else after them all, as the
    /// editor writes them.
    void LocateProperties(TiledProperties& properties, bool advance) {
        const std::string key = json("properties").dump();
        const std::size_t firstLayer = _text.find(json("layers").dump());
        const std::size_t beforeLayers = _text.rfind(key, firstLayer);
        const std::size_t mapOwn = beforeLayers != std::string::npos ? beforeLayers : _text.rfind(key);
        const std::size_t owner = advance ? _cursor : mapOwn == std::string::npos ? 0 : mapOwn;
        for (const auto& [name, value] : properties.values) {
            const std::size_t found = _text.find(json(name).dump(), owner);
            if (found != std::string::npos) {
                properties.places[name] = PlaceOf(_file, _text, found);
                if (const std::size_t value = ValueOffset(_text, found); value != std::string::npos) {
                    properties.valuePlaces[name] = PlaceOf(_file, _text, value);
                }
                _cursor = advance ? std::max(_cursor, found) : _cursor;
            }
        }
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
        std::vector<std::string_view> known(kGridLayers.begin(), kGridLayers.end());
        std::ranges::transform(ember::map_files::kLayerQueues, std::back_inserter(known),
                               &ember::map_files::LayerQueue::name);
        CheckKnown("tile layer", layer.name, known, where);
        const json& data = source.at("data");
        if (!data.is_array() || std::ssize(data) != _map.columns * _map.rows) {
            throw ContentError(where, "a layer must cover the map, and be saved in the CSV layer format");
        }
        const bool drawn = std::ranges::find(kGridLayers, layer.name) == kGridLayers.end();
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
            const std::string type = object.value("type", object.value("class", ""));
            // The editor may write the class before the name or after it.
            const std::size_t start = _cursor;
            const Location where = Locate(name);
            const std::size_t named = _cursor;
            const std::size_t typeAt = _text.find(json(type).dump(), start);
            TiledObject& read = _map.objects.emplace_back(
                TiledObject{.name = name,
                            .type = type,
                            .typeWhere = typeAt != std::string::npos ? PlaceOf(_file, _text, typeAt) : where,
                            .x = pixels("x"),
                            .y = pixels("y"),
                            .width = pixels("width"),
                            .height = pixels("height"),
                            .properties = ReadProperties(object, where)});
            LocateProperties(read.properties, true);
            CheckObject(read);
            CheckOnTheMap(read, named);
        }
    }

    /// What the party meets must lie on the map's cells: the game would place it where nobody reaches it. A
    /// figure or a chest stands on the cell under its middle, and a door or an event covers its rectangle's cells.
    void CheckOnTheMap(const TiledObject& object, std::size_t named) const {
        const bool covers = object.type == "door" || object.type == "event";
        if (!covers && object.type != "person" && object.type != "enemy" && object.type != "chest") {
            return;
        }
        const int cell = ember::map_files::kCellSize;
        const auto cellOf = [cell](int pixels) { return pixels < 0 ? -1 : pixels / cell; };
        const auto span = [cell](int pixels) { return std::max(1, (pixels + cell - 1) / cell); };
        const int columns = _map.columns * _map.tileSize / cell;
        const int rows = _map.rows * _map.tileSize / cell;
        const int column = covers ? cellOf(object.x) : cellOf(object.x + object.width / 2);
        const int row = covers ? cellOf(object.y) : cellOf(object.y + object.height / 2);
        const int lastColumn = covers ? column + span(object.width) - 1 : column;
        const int lastRow = covers ? row + span(object.height) - 1 : row;
        const bool columnOutside = column < 0 || lastColumn >= columns;
        if (!columnOutside && row >= 0 && lastRow < rows) {
            return;
        }
        // The key of the coordinate that is wrong, which both our maps and the editor write after the name.
        const std::size_t key = _text.find(json(columnOutside ? "x" : "y").dump(), named);
        const Location where = key != std::string::npos ? PlaceOf(_file, _text, key) : object.properties.where;
        throw ContentError(where, fmt::format("the {} '{}' lies outside the map, which is {} x {} cells", object.type,
                                              object.name, columns, rows));
    }

    /// A thing that lies after a layer that the map does not draw would never be drawn.
    void CheckLayersNamed() const {
        std::vector<std::string_view> drawn;
        std::ranges::transform(_map.drawnLayers, std::back_inserter(drawn), &TiledLayer::name);
        for (const TiledObject& object : _map.objects) {
            if (const std::string after = object.properties.Text("after"); !after.empty()) {
                CheckKnown("drawn layer of this map", after, drawn, object.properties.Where("after"));
            }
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

Location TiledProperties::Where(std::string_view name) const {
    const auto found = valuePlaces.find(name);
    return found != valuePlaces.end() ? found->second : NameWhere(name);
}

Location TiledProperties::NameWhere(std::string_view name) const {
    const auto found = places.find(name);
    return found != places.end() ? found->second : where;
}

std::string TiledProperties::Text(std::string_view name, std::string_view fallback) const {
    const auto found = values.find(name);
    return found != values.end() ? found->second : std::string(fallback);
}

int TiledProperties::Int(std::string_view name, int fallback) const {
    if (!Has(name)) {
        return fallback;
    }
    const std::string text = Text(name);
    return text == "true" ? 1 : text == "false" ? 0 : ParseInt(text, Where(name), name);
}

std::vector<int> TiledProperties::Ints(std::string_view name, std::size_t count) const {
    std::vector<int> numbers;
    for (const std::string& word : SourceLine{Text(name), where}.Words()) {
        numbers.push_back(ParseInt(word, Where(name), name));
    }
    if (Has(name) && numbers.size() != count) {
        throw ContentError(Where(name), fmt::format("'{}' needs {} numbers", name, count));
    }
    return numbers;
}

TiledMap ReadTiledMap(Job& job, const std::string& file) {
    try {
        return MapReader(job, file).Read();
    } catch (const json::exception& error) {
        // A key that is missing or of the wrong kind; the map itself is to blame.
        throw ContentError({file}, error.what());
    }
}

}  // namespace content
