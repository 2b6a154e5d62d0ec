// The field on a large map: three drawn layers, 31 figures walking about and a message window over them.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <map>

#include "content/formats.h"
#include "content/image.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "engine/platform/files.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "render/sprites/character_sprite.h"
#include "storage/field_map_data.h"
#include "storage/file_util.h"
#include "support/content_project.h"
#include "support/game_test.h"
#include "text/panels/text_overlay.h"

namespace ember {
namespace {

constexpr int kCell = 18;
constexpr int kTileKinds = 16;
constexpr int kFigures = 31;
constexpr int kCrowdWidth = 24;  ///< Tiles; the screen shows about 53 by 30.
constexpr int kCrowdHeight = 14;
/// Both maps are wider and taller than the screen, so that the view shows as many tiles on either and the two
/// differ only in what lies beyond it.
constexpr std::array<std::pair<const char*, int>, 2> kMaps{{{"large", 128}, {"small", 60}}};

/// A layer of varied tiles; the upper ones are sparse, as scenery is. The pattern goes by column and row, so that a
/// view shows the same on either map.
std::string Layer(std::string_view name, int side, int every) {
    std::vector<int> tiles;
    for (int cell = 0; cell < side * side; ++cell) {
        const int column = cell % side;
        const int row = cell / side;
        tiles.push_back((column + 2 * row) % every == 0 ? 1 + column * 7 % kTileKinds : 0);
    }
    return fmt::format(R"({{"type": "tilelayer", "name": "{}", "data": [{}]}})", name, fmt::join(tiles, ","));
}

/// The figures stand about the leader, in its view, on either map, so that the two maps differ only in their size.
std::string Figures(int side) {
    std::vector<std::string> figures;
    for (int i = 0; i < kFigures; ++i) {
        const int x = side / 2 - kCrowdWidth / 2 + i * 5 % kCrowdWidth;
        const int y = side / 2 - kCrowdHeight / 2 + i * 3 % kCrowdHeight;
        figures.push_back(
            fmt::format(R"({{"type": "person", "x": {}, "y": {}, "properties": [{{"name": "graphic", "value": {}}}]}})",
                        x * kCell + 9, y * kCell + 9, 48 + i % 12));
    }
    return fmt::format(R"({{"type": "objectgroup", "objects": [{}]}})", fmt::join(figures, ","));
}

/// The files of the two maps, built once.
std::map<std::string, Bytes> BuildMaps() {
    test::ContentProject project;
    content::Image tiles(kTileKinds * kCell, kCell);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kTileKinds * kCell; ++x) {
            const auto shade = static_cast<std::uint8_t>(40 + x / kCell * 12 + (x + y) % 5);
            tiles.At(x, y) = {shade, static_cast<std::uint8_t>(90 + y), 60, 255};
        }
    }
    project.Write("tiles.png", content::EncodePng(tiles));
    std::string list = "id,name,background,place\n";
    for (int id = 0; id < std::ssize(kMaps); ++id) {
        const auto [name, side] = kMaps[static_cast<std::size_t>(id)];
        list += fmt::format("{},{},{},1\n", id, name, name);
        project.Write(fmt::format("maps/{}.json", name),
                      fmt::format(R"({{"orientation": "orthogonal", "width": {0}, "height": {0},
                      "tilewidth": 18, "tileheight": 18, "tilesets": [{{"firstgid": 1, "image": "../tiles.png"}}],
                      "layers": [{1}, {2}, {3}, {4}, {5}]}})",
                                  side, Layer("ground", side, 1), Layer("detail", side, 3), Layer("overhead", side, 7),
                                  Layer("collision", side, side * side + 1), Figures(side)));
    }
    project.Write("maps/maps.csv", list);
    // The list refers to place names, which this project lacks; the maps' files are written all the same.
    project.Build(content::PlanMaps);
    std::map<std::string, Bytes> files;
    const std::filesystem::path entries = project.Folders().PackEntries();
    for (const auto& file : std::filesystem::recursive_directory_iterator(entries)) {
        if (file.is_regular_file()) {
            files[std::filesystem::relative(file.path(), entries).generic_string()] =
                engine::ReadFile(file.path()).value_or(Bytes());
        }
    }
    return files;
}

/// Lends the game the two maps, in place of the shipped list of maps.
void ProvideMaps() {
    static const std::map<std::string, Bytes> files = BuildMaps();
    for (const auto& [name, bytes] : files) {
        FileUtil::ProvideBytes(name, bytes);
    }
}

/// The real game on one of the two maps. Its figures take a step in a new direction whenever they stand still.
struct FieldSetUp : test::GameTest {
    void TestBody() override {}

    explicit FieldSetUp(int map) {
        BootIdle();
        ProvideMaps();
        TileMap::LoadMapList();
        FieldMapData::Load();
        GameMain::SetState(MainState::Field);
        GameMain::Field().ChangeMap(map, -1, 0, 1, true);
        const int middle = kMaps[static_cast<std::size_t>(map)].second / 2;
        GameMain::Field().GetLeader().SetTilePosition(middle, middle + kCrowdHeight / 2 + 1);
        TextOverlay& window = GameMain::TextLayer(0);
        window.SetOrigin(200, 380);
        window.SetSize(560, 120);
        window.AddText("The lamps of the road burn low tonight.", 16, 12);
        window.AddText("Keep to the light, and keep walking.", 16, 44);
        RunFrames(2);
    }

    void StepFigures() {
        FieldManager& field = GameMain::Field();
        for (int i = 1; i < field.GetFieldObjectCount(); ++i) {
            CharacterSprite& figure = *field.GetFieldObject(i);
            if (!figure._moving && figure.IsOnTile()) {
                field.TryStep(figure, (++_turn + i) % 4, false, false);
            }
        }
    }

    void Frame() {
        StepFigures();
        RunFrames(1);
    }

    void SetRasterizing(bool rasterize) { App().SetRasterizing(rasterize); }

    int _turn = 0;
};

void RunField(benchmark::State& state, int map, bool rasterize) {
    GameUtil::Seed(1);
    FieldSetUp setUp(map);
    setUp.SetRasterizing(rasterize);
    for ([[maybe_unused]] auto frame : state) {
        setUp.Frame();
        if (rasterize) {
            glFinish();
        }
    }
    state.counters["figures"] = GameMain::Field().GetFieldObjectCount();
    int quads = 0;
    int rectangles = 0;
    for (const TileMapLayer& layer : GameMain::GetTileMap().layers) {
        quads += layer.GetDrawnQuadCount();
        rectangles += layer.GetDrawnRectangleCount();
    }
    state.counters["tiles"] = quads;
    state.counters["rectangles"] = rectangles;
}

void FieldFrame(benchmark::State& state) {
    RunField(state, 0, true);
}

void FieldUpdate(benchmark::State& state) {
    RunField(state, 0, false);
}

void FieldUpdateSmall(benchmark::State& state) {
    RunField(state, 1, false);
}

BENCHMARK(FieldFrame)->Name("Frame/Field")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FieldUpdate)->Name("Update/Field")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FieldUpdateSmall)->Name("Update/FieldSmall")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ember
