#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace content {
namespace {

using json = nlohmann::json;

constexpr int kCell = 18;
/// The collision tile that stands for a wall.
constexpr int kWall = 31;
/// The coast's sheet repeats the village's rows in salt-white stone from this tile on.
constexpr int kSaltCopy = 32 * 56;

/// A drawn tile of one of the sheets.
struct Tile {
    std::string_view sheet;  ///< The sheet's name: "dusk" or "coast".
    int index;

    bool operator==(const Tile&) const = default;
};

/// A shipped map as its source holds it: the drawn tiles of each layer, its walls and its chests.
struct SourceMap {
    std::string name;
    int columns = 0;
    int rows = 0;
    std::vector<std::pair<std::string, std::vector<Tile>>> layers;
    std::vector<bool> walls;
    std::vector<std::pair<int, int>> chests;  ///< The cell that each chest's point lies in.

    bool IsWall(int x, int y) const {
        return x >= 0 && y >= 0 && x < columns && y < rows && walls[static_cast<std::size_t>(y * columns + x)];
    }
    const std::vector<Tile>* Layer(std::string_view layer) const {
        const auto found = std::ranges::find(layers, layer, &std::pair<std::string, std::vector<Tile>>::first);
        return found == layers.end() ? nullptr : &found->second;
    }
};

std::string SheetOf(const std::string& source) {
    return std::filesystem::path(source).stem().string();
}

SourceMap ReadMap(const std::filesystem::path& file) {
    std::ifstream stream(file);
    const json source = json::parse(stream);
    SourceMap map{.name = file.stem().string(), .columns = source.at("width"), .rows = source.at("height")};
    std::vector<std::pair<int, std::string>> sheets;
    for (const json& sheet : source.at("tilesets")) {
        sheets.emplace_back(sheet.at("firstgid"), SheetOf(sheet.at("source")));
    }
    static constexpr std::array<std::string_view, 4> kSheetNames{"collision", "dusk", "coast", "field_beacons"};
    const auto tileOf = [&](int id) -> Tile {
        if (id == 0) {
            return {"", -1};
        }
        const auto owner =
            std::ranges::find_if(sheets.rbegin(), sheets.rend(), [id](const auto& sheet) { return sheet.first <= id; });
        const auto name = std::ranges::find(kSheetNames, owner->second);
        return {name == kSheetNames.end() ? std::string_view{} : *name, id - owner->first};
    };
    for (const json& layer : source.at("layers")) {
        if (layer.at("type") == "tilelayer") {
            std::vector<Tile> tiles;
            for (const int id : layer.at("data")) {
                tiles.push_back(tileOf(id));
            }
            if (layer.at("name") == "collision") {
                std::ranges::transform(tiles, std::back_inserter(map.walls),
                                       [](const Tile& tile) { return tile.index == kWall; });
            } else {
                map.layers.emplace_back(layer.at("name"), std::move(tiles));
            }
        } else if (layer.at("type") == "objectgroup") {
            for (const json& object : layer.at("objects")) {
                if (object.value("type", object.value("class", "")) == "chest") {
                    map.chests.emplace_back(static_cast<int>(object.at("x").get<double>()) / kCell,
                                            static_cast<int>(object.at("y").get<double>()) / kCell);
                }
            }
        }
    }
    map.walls.resize(static_cast<std::size_t>(map.columns * map.rows), false);
    return map;
}

std::vector<SourceMap> ShippedMaps() {
    std::vector<SourceMap> maps;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(EMBERROAD_CONTENT_SOURCE) / "maps")) {
        if (entry.path().extension() == ".json") {
            maps.push_back(ReadMap(entry.path()));
        }
    }
    std::ranges::sort(maps, {}, &SourceMap::name);
    return maps;
}

/// An upright thing whose foot stands on the ground: the cells of its foot's row, and for a tall thin one the cells
/// just above, which the figures' feet would share with its post.
struct Prop {
    std::string_view name;
    std::vector<Tile> foot;
    bool postAbove;  ///< Whoever stood on the row above the foot would stand inside the post.
};

std::vector<Prop> UprightProps() {
    const auto both = [](int first, int second) {
        return std::vector<Tile>{
            {"dusk", first}, {"dusk", second}, {"coast", kSaltCopy + first}, {"coast", kSaltCopy + second}};
    };
    return {
        {"lit lamp post", both(678, 679), true},
        {"cold lamp post", both(680, 681), true},
        {"barrel", both(516, 517), false},
        {"crate", both(518, 519), false},
        // The signpost's post stands on its right-hand cell; its left one is its board's, read from there.
        {"signpost", {{"dusk", 581}, {"coast", kSaltCopy + 581}}, false},
        {"oil barrels", {{"coast", 717}, {"coast", 718}}, false},
        {"quay crate", {{"coast", 685}, {"coast", 686}, {"coast", 743}}, false},
        {"gull post", {{"coast", 749}}, false},
    };
}

TEST(MapProps, EveryUprightThingBlocksTheCellsOfItsFoot) {
    const std::vector<SourceMap> maps = ShippedMaps();
    ASSERT_FALSE(maps.empty());
    int feet = 0;
    for (const SourceMap& map : maps) {
        const std::vector<Tile>* sorted = map.Layer("sorted");
        if (sorted == nullptr) {
            continue;
        }
        for (int y = 0; y < map.rows; ++y) {
            for (int x = 0; x < map.columns; ++x) {
                const Tile& tile = (*sorted)[static_cast<std::size_t>(y * map.columns + x)];
                // A run of sorted tiles stands where its lowest one does.
                if (y + 1 < map.rows && (*sorted)[static_cast<std::size_t>((y + 1) * map.columns + x)].index >= 0) {
                    continue;
                }
                for (const Prop& prop : UprightProps()) {
                    if (std::ranges::find(prop.foot, tile) == prop.foot.end()) {
                        continue;
                    }
                    ++feet;
                    EXPECT_TRUE(map.IsWall(x, y))
                        << map.name << ": the " << prop.name << "'s foot at " << x << "," << y;
                    if (prop.postAbove) {
                        EXPECT_TRUE(map.IsWall(x, y - 1))
                            << map.name << ": the " << prop.name << "'s post above its foot at " << x << "," << y;
                    }
                }
            }
        }
    }
    EXPECT_GT(feet, 40) << "the maps' lamp posts, barrels and crates are all found";
}

/// A chest's picture is two cells wide, left of and at its point, and three tall up to its point's row.
bool UnderAChest(const SourceMap& map, int x, int y) {
    return std::ranges::any_of(map.chests, [&](const auto& chest) {
        return x >= chest.first - 1 && x <= chest.first && y >= chest.second - 2 && y <= chest.second;
    });
}

TEST(MapProps, AChestOrStrongboxIsDrawnOnlyWhereAChestStands) {
    // Scenery that looks like something to open would be tried and do nothing: such pictures stand only where a
    // chest is, and every chest opens from a cell beside or below the cells that it takes.
    const std::vector<Tile> chestLike{{"dusk", 482}, {"dusk", 483}, {"dusk", 538}, {"dusk", 539},  {"dusk", 484},
                                      {"dusk", 485}, {"dusk", 540}, {"dusk", 541}, {"coast", 707}, {"coast", 708}};
    for (const SourceMap& map : ShippedMaps()) {
        for (const auto& [layer, tiles] : map.layers) {
            for (int y = 0; y < map.rows; ++y) {
                for (int x = 0; x < map.columns; ++x) {
                    const Tile& tile = tiles[static_cast<std::size_t>(y * map.columns + x)];
                    if (std::ranges::find(chestLike, tile) != chestLike.end()) {
                        EXPECT_TRUE(UnderAChest(map, x, y))
                            << map.name << ": a chest's picture in layer " << layer << " at " << x << "," << y;
                    }
                }
            }
        }
        for (const auto& [x, y] : map.chests) {
            // A chest takes its own cell and those around it; the hero opens it from two cells below or beside.
            const bool reachable = !map.IsWall(x, y + 2) || !map.IsWall(x - 2, y) || !map.IsWall(x + 2, y);
            EXPECT_TRUE(reachable) << map.name << ": the chest at " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace content
