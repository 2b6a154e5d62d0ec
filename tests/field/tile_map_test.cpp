#include "field/tilemap/tile_map.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <array>
#include <functional>

#include "content/field/field_data.h"
#include "content/formats.h"
#include "content/render/bmp_writer.h"
#include "core/game_main.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/platform/errors.h"
#include "engine/platform/folders.h"
#include "engine/platform/random.h"
#include "engine/platform/thread_pool.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_object.h"
#include "field/field_manager.h"
#include "field/models/model_object.h"
#include "field/tilemap/map_files.h"
#include "field/tilemap/map_object.h"
#include "field/tilemap/tile_flags.h"
#include "render/screen_manager.h"
#include "render/sprites/palette_table.h"
#include "render/sprites/sprite_files.h"
#include "storage/chunk_writer.h"
#include "storage/field_map_data.h"
#include "storage/file_util.h"
#include "support/content_project.h"
#include "support/engine_test.h"

namespace ember {
namespace {

using engine::Color32;
using test::ColorNear;

constexpr Color32 kGreen{0, 200, 0};
constexpr Color32 kRed{200, 0, 0};
constexpr Color32 kBlue{0, 0, 200};
constexpr int kColumns = 60;
constexpr int kRows = 32;
constexpr int kCell = 18;

struct Placed {
    int column;
    int row;
    int tile;
};

/// A layer of the test map. Tile 1 is green, 2 red, 3 blue on its left half only, and 32 a wall.
std::string Layer(std::string_view name, int fill, const std::vector<Placed>& tiles) {
    std::vector<int> data(kColumns * kRows, fill);
    for (const Placed& placed : tiles) {
        data[placed.row * kColumns + placed.column] = placed.tile;
    }
    return fmt::format(R"({{"type": "tilelayer", "name": "{}", "data": [{}]}})", name, fmt::join(data, ","));
}

std::string Objects(std::string_view objects) {
    return fmt::format(R"({{"type": "objectgroup", "objects": [{}]}})", objects);
}

struct IndexedMap {
    int id;
    const char* name;
};

/// A list of maps as the content builds it, each map with no background and no tune.
engine::Bytes MapIndex(const std::vector<IndexedMap>& maps) {
    ChunkWriter writer;
    writer.BeginChunk(map_files::kMapListTag);
    writer.WriteInt(static_cast<int>(maps.size()));
    for (const IndexedMap& map : maps) {
        writer.WriteInt16(map.id).WriteInt16(0).WriteInt16(0).WriteInt16(0).WriteInt16(0);
        writer.WriteCString(map.name);
        writer.WriteCString("");
    }
    writer.EndChunk();
    return writer.TakeBytes();
}

class TileMapTest : public test::EngineTest {
protected:
    TileMapTest() {
        FileUtil::Initialize();
        content::Image tiles(3 * kCell, kCell);
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                tiles.At(x, y) = {0, 200, 0, 255};
                tiles.At(kCell + x, y) = {200, 0, 0, 255};
                tiles.At(2 * kCell + x / 2, y) = {0, 0, 200, 255};
            }
        }
        _project.Write("tiles.png", content::EncodePng(tiles));
    }

    ~TileMapTest() override {
        _map.Dispose();
        ScreenManager::Shutdown();
        FileUtil::Shutdown();
        engine::folders::SetContent(_shippedContent);
    }

    void WriteMap(const std::string& name, const std::vector<std::string>& layers) {
        _project.Write(name + ".json", fmt::format(R"({{"orientation": "orthogonal", "width": {}, "height": {},
            "tilewidth": 18, "tileheight": 18, "tilesets": [{{"firstgid": 1, "image": "{}"}}],
            "layers": [{}]}})",
                                                   kColumns, kRows,
                                                   name.starts_with("maps/objects") || name.starts_with("maps/special")
                                                       ? "../../tiles.png"
                                                       : "../tiles.png",
                                                   fmt::join(layers, ",\n")));
    }

    /// Builds the test's own content, and has the game read that from now on.
    void Build(const std::function<void(content::Builder&)>& plan = content::PlanMaps) {
        ASSERT_EQ(_project.Build(plan).errors, std::vector<std::string>{});
        engine::folders::SetContent(_project.Folders().output);
        FileUtil::OpenPack();
    }

    void Show(
        int centreX, int centreY, const std::function<void()>& drawMore = [] {}) {
        Frame([&] {
            _map.SetScroll(centreX, centreY);
            _map.Update();
            drawMore();
            ScreenManager::EndFrame();
        });
    }

    const std::filesystem::path _shippedContent = engine::folders::Content();
    test::ContentProject _project;
    TileMap _map;
};

TEST_F(TileMapTest, TilesLandOnTheirPixelsAcrossPagesAndWrapWithoutASeam) {
    // Column 28 and row 28 begin new pages.
    WriteMap("maps/field", {Layer("ground", 1, {{0, 5, 2}, {28, 28, 2}}), Layer("overhead", 0, {{40, 5, 3}})});
    Build();
    ASSERT_TRUE(_map.Load("maps/field"));

    Show(480 + 10, 270 + 20);
    EXPECT_EQ(_map.viewX, 10);
    EXPECT_TRUE(ColorNear(VirtualPixel(28 * kCell - 10, 28 * kCell - 20), kRed));
    EXPECT_TRUE(ColorNear(VirtualPixel(28 * kCell - 11, 28 * kCell - 20), kGreen));
    EXPECT_TRUE(ColorNear(VirtualPixel(28 * kCell - 10, 28 * kCell - 21), kGreen));
    EXPECT_TRUE(ColorNear(VirtualPixel(40 * kCell - 10 + 8, 80), kBlue));
    EXPECT_TRUE(ColorNear(VirtualPixel(40 * kCell - 10 + 9, 80), kGreen));

    _map.wrapX = true;
    Show(kColumns * kCell, 270);
    EXPECT_TRUE(ColorNear(VirtualPixel(479, 100), kGreen));
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 100), kRed));
}

TEST_F(TileMapTest, AViewThatStaysDrawsWhatItDrewAndOneThatMovesOnShowsItsOwnTiles) {
    // The tiles a view collects are kept while it shows the same ones; each frame draws one of two meshes, so the
    // views come twice and in turn, to reach both with a kept and a new collection. Each view's marked tiles lie
    // outside the other's.
    WriteMap("maps/field", {Layer("ground", 1, {{2, 0, 2}, {58, 31, 2}}), Layer("overhead", 0, {{3, 0, 3}})});
    Build();
    ASSERT_TRUE(_map.Load("maps/field"));
    constexpr int kFarX = kColumns * kCell - 480;
    constexpr int kFarY = kRows * kCell - 270;
    const struct {
        int centreX;
        int centreY;
    } views[] = {{480, 270}, {480, 270}, {kFarX, kFarY}, {kFarX, kFarY}, {480, 270}, {kFarX - 7, kFarY}, {480, 270}};
    for (const auto& [centreX, centreY] : views) {
        Show(centreX, centreY);
        const int left = _map.viewX;
        const int top = _map.viewY;
        const auto at = [&](int column, int row, int dx = kCell / 2) {
            return VirtualPixel(column * kCell + dx - left, row * kCell + kCell / 2 - top);
        };
        const std::string where = fmt::format("view at {}, {}", left, top);
        if (left < kCell) {
            EXPECT_TRUE(ColorNear(at(2, 0), kRed)) << where;
            EXPECT_TRUE(ColorNear(at(3, 0, 2), kBlue)) << where;
            EXPECT_TRUE(ColorNear(at(3, 0, kCell - 2), kGreen)) << where;
            EXPECT_TRUE(ColorNear(at(4, 0), kGreen)) << where;
        } else {
            EXPECT_TRUE(ColorNear(at(58, 31), kRed)) << where;
            EXPECT_TRUE(ColorNear(at(59, 31), kGreen)) << where;
            EXPECT_TRUE(ColorNear(at(57, 31), kGreen)) << where;
        }
    }
}

TEST_F(TileMapTest, ALayerKeepsItsQuadsOnceForBothOfTheDrawsThatAFrameMayMakeOfIt) {
    // Tile 3 leaves a gap, so no tile is opaque, and no layer keeps rectangles of opaque tiles besides its quads.
    WriteMap("maps/field", {Layer("overhead", 0, {{3, 0, 3}})});
    WriteMap("maps/field2", {Layer("overhead", 0, {{3, 0, 3}}), Layer("upper", 0, {{40, 30, 3}})});
    Build();
    const int before = engine::GetLiveCounts().meshes;
    ASSERT_TRUE(_map.Load("maps/field"));
    const int oneLayer = engine::GetLiveCounts().meshes - before;
    ASSERT_TRUE(_map.Load("maps/field2"));
    const int twoLayers = engine::GetLiveCounts().meshes - before;
    ASSERT_EQ(_map.layers.size(), 2u);
    EXPECT_EQ(twoLayers - oneLayer, std::ssize(_map.layers[1].materials)) << "one mesh for each page";
    // The second layer's tile shows in a view that moves on, which each frame draws with the other set of indices.
    for (const int centreX : {480, 40 * kCell, 40 * kCell + 1, 40 * kCell + 2}) {
        Show(centreX, 30 * kCell);
        EXPECT_TRUE(ColorNear(VirtualPixel(40 * kCell + 2 - _map.viewX, 30 * kCell + kCell / 2 - _map.viewY), kBlue))
            << centreX;
    }
}

// Each kind of draw keeps room for what it can take from a page, in both sets: every tile drawn through the sheet, only
// the opaque tiles drawn apart, and only the others painting again over an earlier layer's opaque tile.
TEST_F(TileMapTest, ALayerKeepsIndexRoomForWhatEachOfItsDrawsCanTakeAndEveryViewFitsIt) {
    // Green ground, opaque but for a hole at column 14, and edges of half blue tiles over two of its cells and the
    // hole.
    WriteMap("maps/field", {Layer("ground", 1, {{14, 2, 0}}), Layer("edges", 0, {{12, 2, 3}, {13, 2, 3}, {14, 2, 3}})});
    Build();
    ASSERT_TRUE(_map.Load("maps/field"));
    ASSERT_EQ(_map.layers.size(), 2u);
    // Four corners a tile; the lists and the two sets' submeshes each keep room for every tile drawn through the
    // sheet, for the opaque ones drawn apart and for the others that repaint.
    const auto room = [](std::size_t tiles, std::size_t opaque) {
        constexpr std::size_t kCopies = 3;
        return kCopies * 4 * (tiles + opaque + (tiles - opaque));
    };
    const std::size_t groundTiles = kColumns * kRows - 1;
    const TileMapLayer& ground = _map.layers[0];
    const TileMapLayer& edges = _map.layers[1];
    EXPECT_EQ(ground.GetIndexRoom(), room(groundTiles, groundTiles));
    EXPECT_EQ(edges.GetIndexRoom(), room(3, 0));
    // The views draw the ground's tiles apart, and the edges over its cells paint them again.
    Show(480, 270, [] { ScreenManager::FillScreenColor(2500, kRed); });
    EXPECT_EQ(edges.GetRepaintQuadCount(), 2);
    for (const int centreX : {480, 40 * kCell, 14 * kCell}) {
        Show(centreX, 270, [] { ScreenManager::FillScreenColor(2570, kRed); });
        EXPECT_EQ(ground.GetIndexRoom(), room(groundTiles, groundTiles)) << centreX;
        EXPECT_EQ(edges.GetIndexRoom(), room(3, 0)) << centreX;
    }
    EXPECT_EQ(VirtualPixel(14 * kCell - _map.viewX + 4, 2 * kCell - _map.viewY + 9), kBlue);
}

/// A map may draw from several tile sets of one width: the game sees them laid one under the other. Sets that would
/// not line up so are refused.
TEST_F(TileMapTest, AMapDrawsFromTwoTileSetsAndRefusesSetsOfUnequalWidth) {
    // The first set is green, red, green; the second blue, red, red.
    content::Image first(3 * kCell, kCell);
    content::Image sea(3 * kCell, kCell);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < 3 * kCell; ++x) {
            first.At(x, y) = x / kCell == 1 ? content::Pixel{200, 0, 0, 255} : content::Pixel{0, 200, 0, 255};
            sea.At(x, y) = x < kCell ? content::Pixel{0, 0, 200, 255} : content::Pixel{200, 0, 0, 255};
        }
    }
    _project.Write("tiles/first.png", content::EncodePng(first));
    _project.Write("tiles/sea.png", content::EncodePng(sea));
    _project.Write("tiles/narrow.png", content::EncodePng(content::Image(2 * kCell, kCell)));
    const auto writeSet = [&](const std::string& name, int columns) {
        _project.Write(fmt::format("tiles/{}.json", name),
                       fmt::format(R"({{"image": "{}.png", "columns": {}, "tilecount": {}}})", name, columns, columns));
    };
    writeSet("first", 3);
    writeSet("sea", 3);
    writeSet("narrow", 2);
    const auto writeMap = [&](const std::string& second) {
        _project.Write("maps/two_sets.json",
                       fmt::format(R"({{"orientation": "orthogonal", "width": {}, "height": {},
                       "tilewidth": 18, "tileheight": 18, "tilesets": [{{"firstgid": 1, "source": "../tiles/first.json"}},
                       {{"firstgid": 4, "source": "../tiles/{}.json"}}], "layers": [{}]}})",
                                   kColumns, kRows, second, Layer("ground", 1, {{5, 5, 4}, {6, 5, 5}, {7, 5, 2}})));
    };
    writeMap("sea");
    Build();
    ASSERT_TRUE(_map.Load("maps/two_sets"));
    Show(480, 270);
    ASSERT_EQ(_map.viewX, 0);
    EXPECT_TRUE(ColorNear(VirtualPixel(5 * kCell + 9, 5 * kCell + 9), kBlue));
    EXPECT_TRUE(ColorNear(VirtualPixel(6 * kCell + 9, 5 * kCell + 9), kRed));
    EXPECT_TRUE(ColorNear(VirtualPixel(7 * kCell + 9, 5 * kCell + 9), kRed));
    EXPECT_TRUE(ColorNear(VirtualPixel(8 * kCell + 9, 5 * kCell + 9), kGreen));

    writeMap("narrow");
    const std::vector<std::string> errors = _project.Build(content::PlanMaps).errors;
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("equally wide"), std::string::npos) << errors[0];
}

TEST_F(TileMapTest, ARunOfSortedTilesHidesWhoeverStandsNorthOfItsFoot) {
    WriteMap("maps/field", {Layer("ground", 1, {}), Layer("sorted", 0, {{10, 8, 2}, {10, 9, 2}, {10, 10, 2}})});
    Build();
    ASSERT_TRUE(_map.Load("maps/field"));
    const auto figure = ScreenManager::GetSolidTexture("figure", kCell, kCell, engine::ToColor(kBlue));

    for (const auto& [row, seen] : {std::pair{10, kRed}, std::pair{11, kBlue}}) {
        const float depth = 1 - 0.005f * static_cast<float>(row);
        Show(480, 270,
             [&, row = row] { ScreenManager::DrawTexture(10 * kCell, 8 * kCell, figure, 2650 + row, 0, 1, depth); });
        EXPECT_TRUE(ColorNear(VirtualPixel(10 * kCell + 9, 8 * kCell + 9), seen)) << "a figure in row " << row;
    }
}

TEST_F(TileMapTest, ATileUnderAnOpaqueTileOfALaterLayerIsLeftOutUnlessSomethingOfItCouldShow) {
    // Red covers the ground's first tile whole, the half blue the third only in part, and the second has nothing over
    // it. The rest of the page is empty, so that a page read upside down would find no opaque pixel under the red.
    WriteMap("maps/field", {Layer("ground", 0, {{10, 2, 1}, {11, 2, 1}, {12, 2, 1}}),
                            Layer("overhead", 0, {{10, 2, 2}, {12, 2, 3}})});
    Build();
    ASSERT_TRUE(_map.Load("maps/field"));
    const TileMapLayer& ground = _map.layers.front();
    TileMapLayer& overhead = _map.layers.back();
    const auto centreOf = [this](int column) { return VirtualPixel(column * kCell + 9, 2 * kCell + 9); };

    Show(480, 270);
    EXPECT_EQ(ground.GetDrawnQuadCount(), 2);
    EXPECT_TRUE(ColorNear(centreOf(10), kRed));
    EXPECT_TRUE(ColorNear(centreOf(11), kGreen));
    EXPECT_TRUE(ColorNear(VirtualPixel(12 * kCell + 4, 2 * kCell + 9), kBlue));
    EXPECT_TRUE(ColorNear(VirtualPixel(12 * kCell + 14, 2 * kCell + 9), kGreen));

    // Whatever lets the ground show through, or moves the layers apart, brings its tile back.
    const struct {
        const char* change;
        std::function<void()> apply;
        std::function<void()> undo;
    } changes[] = {
        {"faded", [&] { overhead.colour.a = 0.5f; }, [&] { overhead.colour.a = 1; }},
        {"shifted", [&] { overhead.offsetX = kCell; }, [&] { overhead.offsetX = 0; }},
        {"hidden", [&] { overhead.visible = false; }, [&] { overhead.visible = true; }},
    };
    for (const auto& [change, apply, undo] : changes) {
        apply();
        Show(480, 270);
        EXPECT_EQ(ground.GetDrawnQuadCount(), 3) << change;
        undo();
    }
    // Every layer takes its colours from the same pages: under the faded red the ground paints that red too.
    overhead.colour.a = 0.5f;
    Show(480, 270);
    EXPECT_TRUE(ColorNear(centreOf(10), kRed));
}

TEST_F(TileMapTest, AnOpaqueTilePaintsItsCellOverWhateverLayBelowButAFadedOrGappedOneLetsItThrough) {
    // Opaque tiles are drawn apart from the others, without the sheet and without blending.
    WriteMap("maps/field", {Layer("ground", 1, {{12, 2, 3}})});
    Build();
    ASSERT_TRUE(_map.Load("maps/field"));
    TileMapLayer& ground = _map.layers.front();
    const auto showOverRed = [this] { Show(480, 270, [] { ScreenManager::FillScreenColor(2500, kRed); }); };
    showOverRed();
    EXPECT_EQ(VirtualPixel(11 * kCell + 9, 2 * kCell + 9), kGreen);
    // The half blue tile has a gap, through which the red shows.
    EXPECT_EQ(VirtualPixel(12 * kCell + 4, 2 * kCell + 9), kBlue);
    EXPECT_EQ(VirtualPixel(12 * kCell + 14, 2 * kCell + 9), kRed);

    ground.colour.a = 0.5f;
    showOverRed();
    const Color32 mixed = VirtualPixel(11 * kCell + 9, 2 * kCell + 9);
    EXPECT_TRUE(ColorNear(mixed, {100, 100, 0})) << int{mixed.r} << " " << int{mixed.g} << " " << int{mixed.b};
}

TEST_F(TileMapTest, ATileOverAnOpaqueTileOfAnEarlierLayerIsLeftOutUnlessSomethingWasDrawnInBetween) {
    // The ground is green but for a hole at column 14; the edges lay half blue tiles over two green cells and the hole.
    // A page holds the layers laid over each other, so the ground's two cells already show the blue halves.
    WriteMap("maps/field", {Layer("ground", 1, {{14, 2, 0}}), Layer("edges", 0, {{12, 2, 3}, {13, 2, 3}, {14, 2, 3}})});
    Build();
    ASSERT_TRUE(_map.Load("maps/field"));
    TileMapLayer& ground = _map.layers.front();
    TileMapLayer& edges = _map.layers.back();
    const auto leftOut = [] { return engine::Renderer::Current()->GetFrameWork().repaintsLeftOut; };
    const auto expectPicture = [&](Color32 inHole, const std::string& how) {
        for (const int column : {12, 13}) {
            EXPECT_EQ(VirtualPixel(column * kCell + 4, 2 * kCell + 9), kBlue) << how << ", column " << column;
            EXPECT_EQ(VirtualPixel(column * kCell + 14, 2 * kCell + 9), kGreen) << how << ", column " << column;
        }
        EXPECT_EQ(VirtualPixel(14 * kCell + 4, 2 * kCell + 9), kBlue) << how;
        EXPECT_EQ(VirtualPixel(14 * kCell + 14, 2 * kCell + 9), inHole) << how;
    };

    Show(480, 270, [] { ScreenManager::FillScreenColor(2500, kRed); });
    EXPECT_EQ(edges.GetRepaintQuadCount(), 2);
    EXPECT_EQ(leftOut(), 1);
    expectPicture(kRed, "nothing between");

    // A draw between the layers could show where the ground's cells are: the edges paint them again over it, even
    // after their own first draw of the picture has come.
    Show(480, 270, [] { ScreenManager::FillScreenColor(2570, kRed); });
    EXPECT_EQ(leftOut(), 0);
    EXPECT_EQ(VirtualPixel(12 * kCell + 4, 2 * kCell + 9), kBlue);
    EXPECT_EQ(VirtualPixel(12 * kCell + 14, 2 * kCell + 9), kRed);
    EXPECT_EQ(VirtualPixel(14 * kCell + 4, 2 * kCell + 9), kBlue);
    // A smaller draw between has only the tiles over it painted again.
    const auto square = ScreenManager::GetSolidTexture("square", kCell, kCell, engine::ToColor(kRed));
    Show(480, 270, [&] { ScreenManager::DrawTexture(12 * kCell, 2 * kCell, square, 2570, 0, 1, 1); });
    EXPECT_EQ(leftOut(), 0);
    EXPECT_EQ(engine::Renderer::Current()->GetFrameWork().repaintQuadsLeftOut, 1);
    EXPECT_EQ(VirtualPixel(12 * kCell + 4, 2 * kCell + 9), kBlue);
    EXPECT_EQ(VirtualPixel(12 * kCell + 14, 2 * kCell + 9), kRed);
    EXPECT_EQ(VirtualPixel(13 * kCell + 14, 2 * kCell + 9), kGreen);

    // Where the two layers would not give a cell the same colours, the edges' tiles are their own.
    const struct {
        const char* change;
        std::function<void()> apply;
        std::function<void()> undo;
    } changes[] = {
        {"edges tinted",
         [&] {
             edges.colour = {1, 1, 0.5f, 1};
         },
         [&] { edges.colour = engine::kWhite; }},
        {"edges shifted", [&] { edges.offsetX = 1; }, [&] { edges.offsetX = 0; }},
        {"ground faded", [&] { ground.colour.a = 0.5f; }, [&] { ground.colour.a = 1; }},
        {"ground waved", [&] { ground.UseShader(engine::Shader::TileLayerWaved); },
         [&] { ground.UseShader(engine::Shader::TileLayer); }},
    };
    for (const auto& [change, apply, undo] : changes) {
        apply();
        Show(480, 270);
        EXPECT_EQ(edges.GetRepaintQuadCount(), 0) << change;
        EXPECT_EQ(leftOut(), 0) << change;
        undo();
    }
    Show(480, 270, [] { ScreenManager::FillScreenColor(2500, kRed); });
    EXPECT_EQ(leftOut(), 1);
    expectPicture(kRed, "undone");
}

TEST_F(TileMapTest, ASortedTileOverOpaqueGroundMarksDepthOnlyWhereALaterDrawTestsIt) {
    // Half blue sorted tiles: a run of three over green ground, whose foot is row 10, one alone over a hole in it, and
    // one at the screen's right edge.
    // A page holds the layers laid over each other, so the ground's cells already show their blue halves.
    WriteMap("maps/field", {Layer("ground", 1, {{20, 5, 0}}),
                            Layer("sorted", 0, {{10, 8, 3}, {10, 9, 3}, {10, 10, 3}, {20, 5, 3}, {53, 12, 3}})});
    Build();
    ASSERT_TRUE(_map.Load("maps/field"));
    const auto figure = ScreenManager::GetSolidTexture("figure", kCell, kCell, engine::ToColor(kRed));
    const auto leftOut = [] { return engine::Renderer::Current()->GetFrameWork().repaintQuadsLeftOut; };
    const auto showFigureInRow = [&](int row) {
        const float depth = 1 - 0.005f * static_cast<float>(row);
        Show(480, 270, [&] {
            ScreenManager::FillScreenColor(2500, kRed);
            ScreenManager::DrawTexture(10 * kCell, 8 * kCell, figure, 2650 + row, 0, 1, depth);
        });
    };
    const auto expectHalves = [&](int column, int row, Color32 right, const std::string& how) {
        EXPECT_EQ(VirtualPixel(column * kCell + 4, row * kCell + 9), kBlue) << how << ", " << column << " " << row;
        EXPECT_EQ(VirtualPixel(column * kCell + 14, row * kCell + 9), right) << how << ", " << column << " " << row;
    };

    // Only the run's top tile lies under the figure: the depth of the two below it is tested by nothing.
    for (const auto& [row, seen] : {std::pair{10, kBlue}, std::pair{11, kRed}}) {
        const std::string how = "a figure in row " + std::to_string(row);
        showFigureInRow(row);
        EXPECT_EQ(leftOut(), 3) << how;
        EXPECT_EQ(VirtualPixel(10 * kCell + 4, 8 * kCell + 9), seen) << how;
        EXPECT_EQ(VirtualPixel(10 * kCell + 14, 8 * kCell + 9), kRed) << how;
        expectHalves(10, 9, kGreen, how);
        expectHalves(10, 10, kGreen, how);
        expectHalves(20, 5, kRed, how);
    }

    // A later camera that keeps the screen's depth draws against all of it; and a draw between the ground and the
    // sorted tiles has them paint their colours again.
    const engine::SceneObjectHandle later = engine::SceneObject::Create("later camera");
    const engine::CameraHandle camera = later->AddComponent<engine::Camera>();
    camera->clearFlags = engine::ClearFlags::Nothing;
    camera->cullingMask = 1 << 30;
    camera->depth = 10;
    showFigureInRow(10);
    EXPECT_EQ(leftOut(), 0);
    engine::DestroyNow(later);
    Show(480, 270, [] { ScreenManager::FillScreenColor(2601, kRed); });
    EXPECT_EQ(leftOut(), 0);
    expectHalves(10, 9, kRed, "a fill between");
    // Only where it came.
    Show(480, 270, [&] { ScreenManager::DrawTexture(10 * kCell, 9 * kCell, figure, 2601, 0, 1, 1); });
    EXPECT_EQ(leftOut(), 3);
    expectHalves(10, 9, kRed, "a figure between");
    expectHalves(10, 10, kGreen, "a figure between");

    // A view narrower than the screen shows the ground nothing past its edge, where the sorted tile paints alone.
    _map.viewWidth = 960 - 2 * kCell;
    Show(480, 270, [] { ScreenManager::FillScreenColor(2500, kRed); });
    EXPECT_EQ(VirtualPixel(53 * kCell + 2, 12 * kCell + 9), kBlue);
}

TEST_F(TileMapTest, OpaqueTilesSideBySideArePaintedAsRectanglesThatShowEachTexelWhereItsOwnTileWould) {
    // Every texel of the two opaque tiles has a colour of its own, so that a pixel that samples its neighbour shows.
    // The third is opaque on its left half only, and breaks the rectangles where it stands.
    content::Image tiles(3 * kCell, kCell);
    const auto texel = [](int tile, int x, int y) {
        return content::Pixel{static_cast<std::uint8_t>(tile == 1 ? 14 * x : 252 - 14 * x),
                              static_cast<std::uint8_t>(14 * y), static_cast<std::uint8_t>(tile == 1 ? 60 : 200), 255};
    };
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            tiles.At(x, y) = texel(1, x, y);
            tiles.At(kCell + x, y) = texel(2, x, y);
            tiles.At(2 * kCell + x, y) = x < kCell / 2 ? texel(1, x, y) : content::Pixel{};
        }
    }
    _project.Write("texels.png", content::EncodePng(tiles));
    std::vector<int> cells(kColumns * kRows);
    for (int cell = 0; cell < std::ssize(cells); ++cell) {
        const int column = cell % kColumns;
        const int row = cell / kColumns;
        cells[cell] = (column * 5 + row * 3) % 11 == 0 ? 3 : 1 + (column + row) % 2;
    }
    _project.Write("maps/field.json", fmt::format(R"({{"orientation": "orthogonal", "width": {}, "height": {},
                   "tilewidth": 18, "tileheight": 18, "tilesets": [{{"firstgid": 1, "image": "../texels.png"}}],
                   "layers": [{{"type": "tilelayer", "name": "ground", "data": [{}]}}]}})",
                                                  kColumns, kRows, fmt::join(cells, ",")));
    Build();
    ASSERT_TRUE(_map.Load("maps/field"));
    TileMapLayer& ground = _map.layers.front();

    // Column 28 begins the second page; the view is off the tiles' grid both ways.
    Show(480 + 3 * kCell + 5, 270 + 11);
    EXPECT_GT(ground.GetDrawnRectangleCount(), 0);
    EXPECT_LT(ground.GetDrawnRectangleCount(), ground.GetDrawnQuadCount() / 4);
    // The pixels of the view's rows, from the top, that show another texel than their own tile's.
    const auto countWrong = [&](int rows, const std::function<Color32(int, int)>& pixel) {
        int wrong = 0;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < 960; ++x) {
                const int mapX = x + _map.viewX;
                const int mapY = y + _map.viewY;
                const int tile = cells[mapY / kCell * kColumns + mapX / kCell];
                const int texelX = mapX % kCell;
                if (tile == 3 && texelX >= kCell / 2) {
                    continue;
                }
                const content::Pixel expected = texel(tile == 3 ? 1 : tile, texelX, mapY % kCell);
                wrong += pixel(x, y) != Color32{expected.r, expected.g, expected.b} ? 1 : 0;
            }
        }
        return wrong;
    };
    // The main camera stands a pixel high: the last row is off the screen.
    EXPECT_EQ(countWrong(539, [this](int x, int y) { return VirtualPixel(x, y); }), 0);

    // A camera that turns its picture over, as the battles' back layer does, gets the same rectangles: it has set
    // its projection by the frame after its first.
    constexpr int kCamera = 0;
    for (int frame = 0; frame < 2; ++frame) {
        Frame([&] {
            ScreenManager::BeginCamera(kCamera);
            _map.SetScroll(480 + 3 * kCell + 5, 270 + 11);
            _map.Update();
            ScreenManager::RenderCamera(kCamera);
        });
    }
    EXPECT_GT(ground.GetDrawnRectangleCount(), 0);
    const engine::Image picture =
        static_cast<engine::RenderTexture&>(*ScreenManager::GetCameraTexture(kCamera)).ReadPixels();
    // Row 0 of the picture is the top of the view.
    EXPECT_EQ(countWrong(540, [&](int x, int y) { return picture.At(x, y); }), 0);

    // Where a map pixel is no whole pixel of the screen, each tile keeps its own quad.
    const struct {
        const char* change;
        std::function<void()> apply;
        std::function<void()> undo;
    } changes[] = {
        {"half a pixel aside", [&] { ground.floatOffsetX = 0.5f; }, [&] { ground.floatOffsetX = 0; }},
        {"scaled", [&] { ground.scale = 2; }, [&] { ground.scale = 1; }},
        {"zoomed", [] { engine::Camera::Main()->orthographicSize = 135; },
         [] { engine::Camera::Main()->orthographicSize = 270; }},
        {"projected a pixel aside",
         [] {
             const engine::CameraHandle main = engine::Camera::Main();
             main->SetProjectionMatrix(engine::TranslationMatrix({2.0f / 960, 0, 0}) * main->GetProjectionMatrix());
         },
         [] { engine::Camera::Main()->ResetProjectionMatrix(); }},
    };
    for (const auto& [change, apply, undo] : changes) {
        apply();
        Show(480 + 3 * kCell + 5, 270 + 11);
        EXPECT_EQ(ground.GetDrawnRectangleCount(), 0) << change;
        EXPECT_GT(ground.GetDrawnQuadCount(), 0) << change;
        undo();
    }
}

TEST_F(TileMapTest, PagesDecodedAheadReachTheDeviceBeforeTheMapIsBuiltAndTheirDecodeToldWhichTilesAreOpaque) {
    // A screen that asks for a map's pages ahead opens a few frames later; by then the device has them, and their
    // pixels are gone, so only the decode can have told the build which tiles are opaque.
    WriteMap("maps/field", {Layer("ground", 1, {{12, 2, 3}})});
    Build();
    App().SetRasterizing(true);
    Frame();
    TileMap::DecodePagesSoon(std::string_view("maps/field"));
    engine::ThreadPool::Shared().WaitUntilIdle();
    Frames(8);
    EXPECT_EQ(FileUtil::PendingDecodeCount(), 6U);

    ASSERT_TRUE(_map.Load("maps/field"));
    EXPECT_EQ(FileUtil::PendingDecodeCount(), 0U);
    for (int page = 0; page < _map.pageCount; ++page) {
        const engine::TextureHandle texture = ScreenManager::FindTexture(map_files::PageFile("maps/field", page));
        ASSERT_TRUE(texture) << page;
        EXPECT_EQ(texture->GetPixelStore(), engine::PixelStore::Device) << page;
    }
    Show(480, 270, [] { ScreenManager::FillScreenColor(2500, kRed); });
    const TileMapLayer& ground = _map.layers.front();
    EXPECT_GT(ground.GetDrawnRectangleCount(), 0);
    EXPECT_EQ(VirtualPixel(11 * kCell + 9, 2 * kCell + 9), kGreen);
    EXPECT_EQ(VirtualPixel(12 * kCell + 4, 2 * kCell + 9), kBlue);
    EXPECT_EQ(VirtualPixel(12 * kCell + 14, 2 * kCell + 9), kRed);
}

TEST_F(TileMapTest, APageOfFewColoursIsKeptAsIndicesAndShowsTheVeryPixelsThatAPageOfManyShowsFromItsColours) {
    // Tile 1 has 250 colours, tile 2 is red, and tile 3 has 324 of its own. The page that tile 3 fills keeps its
    // colours; the others keep an index a pixel. The view spans four pages, and every pixel of it is the tile's own.
    content::Image tiles(3 * kCell, kCell);
    const auto tileColour = [](int tile, int x, int y) -> Color32 {
        const int shade = (y * kCell + x) % 250;
        switch (tile) {
            case 1:
                return {static_cast<std::uint8_t>(shade), static_cast<std::uint8_t>(255 - shade),
                        static_cast<std::uint8_t>(shade * 37 % 256), 255};
            case 2:
                return kRed;
            default:
                return {static_cast<std::uint8_t>(x * 14), static_cast<std::uint8_t>(y * 14), 99, 255};
        }
    };
    for (int tile = 1; tile <= 3; ++tile) {
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                const Color32 colour = tileColour(tile, x, y);
                tiles.At((tile - 1) * kCell + x, y) = {colour.r, colour.g, colour.b, colour.a};
            }
        }
    }
    _project.Write("tiles.png", content::EncodePng(tiles));
    std::vector<Placed> placed{{5, 3, 2}, {27, 27, 2}};
    for (int row = 0; row < 28; ++row) {
        for (int column = 28; column < 56; ++column) {
            placed.push_back({column, row, 3});
        }
    }
    WriteMap("maps/field", {Layer("ground", 1, placed)});
    Build();
    ASSERT_TRUE(_map.Load("maps/field"));
    const auto page = [](int index) { return ScreenManager::FindTexture(map_files::PageFile("maps/field", index)); };
    for (const int index : {0, 3, 4}) {
        ASSERT_TRUE(page(index)) << index;
        EXPECT_EQ(page(index)->GetFormat(), engine::TextureFormat::Alpha8) << index;
        EXPECT_TRUE(page(index)->GetPalette()) << index;
    }
    ASSERT_TRUE(page(1));
    EXPECT_EQ(page(1)->GetFormat(), engine::TextureFormat::Rgba32);
    EXPECT_FALSE(page(1)->GetPalette());

    constexpr int kLeft = 7;
    constexpr int kTop = 5;
    Show(480 + kLeft, 270 + kTop);
    ASSERT_EQ(_map.viewX, kLeft);
    ASSERT_EQ(_map.viewY, kTop);
    int wrong = 0;
    std::string first;
    // The camera's last row lies off the screen.
    for (int y = 0; y < 539; ++y) {
        for (int x = 0; x < 960; ++x) {
            const int mapX = x + kLeft;
            const int mapY = y + kTop;
            const int column = mapX / kCell;
            const int row = mapY / kCell;
            int tile = 1;
            if (column >= 28 && column < 56 && row < 28) {
                tile = 3;
            } else if ((column == 5 && row == 3) || (column == 27 && row == 27)) {
                tile = 2;
            }
            const Color32 expected = tileColour(tile, mapX % kCell, mapY % kCell);
            if (VirtualPixel(x, y) != expected && wrong++ == 0) {
                first = fmt::format("at {}, {}", x, y);
            }
        }
    }
    EXPECT_EQ(wrong, 0) << first;
}

TEST_F(TileMapTest, TheGridWrapsForQueriesAndIgnoresWritesOutside) {
    WriteMap("maps/field", {Layer("ground", 1, {}), Layer("collision", 0, {{5, 7, 32}}),
                            Layer("attributes", 0, {{3, 0, 9}, {2, 4, 9}, {59, 4, 9}})});
    Build();
    ASSERT_TRUE(_map.Load("maps/field"));
    _map.LoadAttributes("maps/field");

    EXPECT_EQ(_map.GetTileFlags(4, 7), 0U);
    EXPECT_EQ(_map.GetTileFlags(5 - kColumns, 7 + kRows), tile_flags::kWall);
    EXPECT_EQ(_map.GetTileFlags(6, 7), 0U) << "a wall blocks only the cell where it is painted";
    EXPECT_EQ(_map.GetTileAttribute(3, 0), 0) << "row 0 has no attributes";
    EXPECT_EQ(_map.GetEventIndex(-1, 4), 2);

    _map.SetTileEnabled(59, 4, false);
    EXPECT_EQ(_map.GetTileAttribute(-1, 4), 0);
    _map.SetTileEnabled(59, 4, true);
    EXPECT_EQ(_map.GetTileAttribute(-1, 4), 8);

    _map.SetDynamicFlags(kColumns, 3, tile_flags::kOccupied);
    _map.SetDynamicFlags(-1, -1, tile_flags::kOccupied);
    EXPECT_EQ(_map.GetTileFlags(0, 4), 0U);
}

TEST_F(TileMapTest, ASpecialMapLooksAsTheStoryStandsOnceItsGridIsRead) {
    struct Case {
        const char* map;
        int value;  ///< The progress value that the map's case reads.
        int stage;
        std::vector<std::string> hidden;  ///< Of the objects named below, those that end hidden.
        bool modelsMove = true;
        std::pair<int, int> blockedCell{-1, -1};  ///< A cell of the flags layer that becomes a wall.
    };
    const std::vector<std::string> names = {"prop",   "second_prop", "prop1",     "prop2",
                                            "prop13", "prop14",      "prop_east", "gate"};
    const Case cases[] = {
        {"maps/special/shrine_of_dawn", 155, 1, {"prop"}},
        {"maps/special/shrine_of_dawn", 155, 2, {}},
        {"maps/special/shrine_of_embers3", 155, 6, {"prop"}},
        {"maps/special/mill", 151, 2, {}, false},
        {"maps/special/mill", 151, 10, {"prop"}},
        {"maps/special/gallery", 0, 0, {"prop", "prop1", "prop2", "prop13", "prop14", "prop_east"}},
        {"maps/special/belfry", 0, 0, {"prop2", "prop13"}},
        {"maps/special/gatehouse", 0, 0, {"prop", "second_prop"}},
        {"maps/special/mine_head", 206, 7, {"prop"}},
        {"maps/special/mine_head", 206, 6, {}, true, {48, 44}},
        {"maps/special/mine_heart", 206, 10, {"prop"}},
        {"maps/special/mine_heart", 206, 14, {}},
        {"maps/village", 155, 1, {}},
    };
    for (const Case& c : cases) {
        TileMap map;
        map.mapName = c.map;
        map.flagsLayer.assign(map.gridColumns * map.gridRows, 0);
        for (const std::string& name : names) {
            map.mapObjects.push_back(std::make_shared<MapObject>(MapObject{.name = name}));
        }
        GameMain::SetProgressValue(c.value, c.stage);
        map.ApplyMapProgressState();
        for (const auto& object : map.mapObjects) {
            EXPECT_EQ(object->visible, std::ranges::count(c.hidden, object->name) == 0)
                << c.map << " at stage " << c.stage << ": " << object->name;
        }
        EXPECT_EQ(map.updateModels, c.modelsMove) << c.map << " at stage " << c.stage;
        const auto [column, row] = c.blockedCell;
        EXPECT_EQ(std::ranges::count(map.flagsLayer, static_cast<int>(TileType::Wall)), column < 0 ? 0 : 1)
            << c.map << " at stage " << c.stage;
        if (column >= 0) {
            EXPECT_EQ(map.flagsLayer[row * map.gridColumns + column], static_cast<int>(TileType::Wall)) << c.map;
        }
        GameMain::SetProgressValue(c.value, 0);
    }

    // The causeway's railings block every way through them, over whatever the cells' own flags say.
    TileMap causeway;
    causeway.mapName = "maps/special/causeway";
    causeway.dynamicFlags.assign(map_files::kMaxCells, 0);
    causeway.ApplyMapProgressState();
    const int columns = causeway.gridColumns;
    EXPECT_EQ(std::ranges::count(causeway.dynamicFlags, tile_flags::kBlocksAll), 14);
    EXPECT_EQ(causeway.dynamicFlags[40 * columns + 30], tile_flags::kBlocksAll);
    EXPECT_EQ(causeway.dynamicFlags[36 * columns + 35], tile_flags::kBlocksAll);
    EXPECT_EQ(causeway.dynamicFlags[39 * columns + 30], 0U) << "the gap between the railings stays open";

    // The sluice's gate stands switched on from the first.
    TileMap sluice;
    sluice.mapName = "maps/special/sluice";
    sluice.mapObjects.push_back(std::make_shared<MapObject>(MapObject{.name = "prop"}));
    sluice.ApplyMapProgressState();
    EXPECT_TRUE(sluice.mapObjects.front()->switchedOn);
}

TEST_F(TileMapTest, ASpecialMapLoadedByNumberLooksAsTheStoryStandsOnceItsObjectsExist) {
    const engine::Bytes shippedIndex = FileUtil::ReadBytes(map_files::kIndexFile).value();
    WriteMap("maps/special/cellar", {Layer("ground", 1, {}), Layer("collision", 0, {}),
                                     Objects(R"({"type": "switch", "name": "prop", "x": 50, "y": 0},
        {"type": "switch", "name": "lamp", "x": 300, "y": 100})")});
    for (const char* name : {"prop", "lamp"}) {
        content::Image picture(4, 4);
        std::ranges::fill(picture.pixels, content::Pixel{200, 0, 0, 255});
        _project.Write(fmt::format("packed/maps/objects/{}.png", name), content::EncodePng(picture));
    }
    Build([](content::Builder& builder) {
        content::PlanMaps(builder);
        content::PlanPictures(builder);
    });
    constexpr int kCellar = 40;
    TileMap::UseMapIndex(MapIndex({{kCellar, "special/cellar"}}));
    ASSERT_TRUE(_map.LoadById(kCellar));
    ASSERT_EQ(_map.mapObjects.size(), 2U);
    EXPECT_FALSE(_map.FindObjectByName("prop")->visible) << "the cellar's prop is gone";
    EXPECT_TRUE(_map.FindObjectByName("lamp")->visible);
    TileMap::UseMapIndex(shippedIndex);
}

TEST_F(TileMapTest, SwitchesWorkTheirDoorsAndALockedOneStays) {
    WriteMap("maps/field",
             {Layer("ground", 1, {}), Objects(R"({"type": "switch", "name": "switch_red", "x": 50, "y": 0},
        {"type": "switch", "name": "door_red", "x": 300, "y": 100})")});
    for (const char* name : {"switch_red", "door_red"}) {
        content::Image picture(4, 4);
        std::ranges::fill(picture.pixels, content::Pixel{200, 0, 0, 255});
        _project.Write(fmt::format("packed/maps/objects/{}.png", name), content::EncodePng(picture));
    }
    Build([](content::Builder& builder) {
        content::PlanMaps(builder);
        content::PlanPictures(builder);
    });
    ASSERT_TRUE(_map.Load("maps/field"));
    Show(480, 270);
    EXPECT_TRUE(ColorNear(VirtualPixel(302, 102), kRed));

    _map.ToggleSwitchAt(170, 0, SwitchMode::kOn, 0);
    EXPECT_FALSE(_map.GetObject(0).switchedOn) << "120 pixels is out of reach";
    _map.SetSwitch(0, SwitchMode::kOn);
    _map.ToggleSwitchAt(60, 0, SwitchMode::kToggleUnlessLocked, 0);
    Show(480, 270);
    EXPECT_TRUE(ColorNear(VirtualPixel(302, 102), kGreen));
}

TEST_F(TileMapTest, AModelStandsAtTheMapsMiddleAndScriptsMoveFadeAndHideItByName) {
    const std::string cube = "material lamp ff0000\npart post\nbox lamp at 0 0 0 size 1 1 1\n";
    _project.Write("models/field/beacon.3d", cube);
    _project.Write("models/field/beacon_above.3d", cube);
    WriteMap("maps/field", {Layer("ground", 1, {}), Objects(R"({"type": "model", "name": "beacon", "x": 0, "y": 0,
        "properties": [{"name": "after", "type": "string", "value": "ground"}]},
        {"type": "model", "name": "beacon_above", "x": 0, "y": 0})")});
    Build([](content::Builder& builder) {
        content::PlanMaps(builder);
        content::PlanSolidModels(builder);
    });
    ASSERT_TRUE(_map.Load("maps/field"));
    ASSERT_EQ(_map.models.size(), 2U);
    ModelObject* beacon = _map.FindModelByName("beacon");
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(_map.FindModelByName("beacon_above"), _map.models[1].get());
    EXPECT_EQ(_map.FindModelByName("nothing"), nullptr);
    const auto queueOf = [](const ModelObject& model) {
        return model.GetNode(0)->part->GetMaterial(0).material->renderQueue;
    };
    EXPECT_EQ(queueOf(*beacon), 2562) << "two above the layer that it follows";
    EXPECT_EQ(queueOf(*_map.models[1]), 2900);

    // The map is 1080 x 576: scrolled to its middle, the model stands in the screen's. A unit is 36 pixels.
    Show(540, 288);
    EXPECT_EQ(beacon->GetPosition(), engine::Vec3(0, 0, 10));
    const Color32 middle = VirtualPixel(480, 270);
    EXPECT_GT(middle.r, 100);
    EXPECT_LT(middle.g, 40);
    EXPECT_TRUE(ColorNear(VirtualPixel(480 + 24, 270), kGreen));
    _map.updateModels = false;
    Show(540, 288);
    EXPECT_GT(VirtualPixel(480, 270).r, 100) << "a model that stands still is drawn all the same";
    _map.updateModels = true;

    const struct {
        ModelPlacement placement;
        int x, y, parallaxX, parallaxY;
        engine::Vec3 expected;
    } scrolls[] = {
        {ModelPlacement::WithMap, 600, 288, 4, 6, {-60, 0, 10}},
        {ModelPlacement::OnScreen, 540, 288, 0, 0, {-60, 0, 10}},
        {ModelPlacement::Parallax, 540, 288, 4, 6, {-4, -6, 10}},
        {ModelPlacement::ParallaxRaised, 540, 288, 4, 6, {-4, 46, 10}},
        {ModelPlacement::ParallaxRising, 540, 300, 4, 6, {-4, 18, 10}},
    };
    for (const auto& [placement, x, y, parallaxX, parallaxY, expected] : scrolls) {
        beacon->SetPlacement(placement);
        _map.SetScroll(x, y, parallaxX, parallaxY);
        EXPECT_EQ(beacon->GetPosition(), expected) << static_cast<int>(placement);
    }

    beacon->SetPlacement(ModelPlacement::WithMap);
    _map.SetObjectPositionByName("beacon", 10, 20);
    _map.MoveObjectByName("beacon", 5, 7);
    _map.SetScroll(540, 288);
    EXPECT_EQ(beacon->GetPosition(), engine::Vec3(15, -27, 10)) << "y runs up in the world";
    _map.SetObjectValueByName("beacon", false);
    EXPECT_FALSE(beacon->IsActive());
    _map.SetObjectAlphaByName("beacon", 0.5f);
    EXPECT_TRUE(beacon->IsActive());
    EXPECT_EQ(beacon->GetTint().a, 0.5f);
    _map.SetColour({0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(beacon->GetTint(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));

    _map.Dispose();
    EXPECT_TRUE(_map.models.empty());
}

TEST_F(TileMapTest, ALightKeepsItsColourUnderTheMapsTintWhetherAPictureOrAMapShowsIt) {
    TileMap map;
    const auto add = [&map](std::string_view name) {
        auto object = std::make_shared<MapObject>(MapObject{.name = std::string(name)});
        object->childMap = std::make_shared<TileMap>();
        map.mapObjects.push_back(object);
        return object->childMap;
    };
    const std::shared_ptr<TileMap> light = add("lamplight");
    const std::shared_ptr<TileMap> stool = add("stool");
    constexpr engine::Color kDusk{0.4f, 0.5f, 0.8f, 1};
    map.SetColour(kDusk);
    EXPECT_EQ(light->colour, engine::kWhite);
    EXPECT_EQ(stool->colour, kDusk);
}

TEST_F(TileMapTest, ColourFiltersGiveTheirChannels) {
    ASSERT_TRUE(_map.Load("maps/inn"));
    const struct {
        int channels;
        int level;
        engine::Vec3 expected;
    } cases[] = {{0xE0, -64, {110, 160, 224}},
                 {0x20, -200, {8, 255, 255}},
                 {0xE0, -255, {0, 0, 0}},
                 {0xE0, 10, {275, 275, 275}}};
    for (const auto& [channels, level, expected] : cases) {
        _map.SetColourFilter(channels, level);
        const engine::Color colour = _map.layers.back().colour;
        EXPECT_EQ(glm::round(engine::Vec3(colour.r, colour.g, colour.b) * 255.0f), expected) << level;
    }
}

TEST_F(TileMapTest, AnIndexOfMapsThatDoNotHoldTogetherIsRefusedWithItsName) {
    TileMap::LoadMapIndex();
    const int first = TileMap::GetMapEntry(0).id;
    const std::vector<IndexedMap> cases[] = {
        {}, {{4, "a"}, {7, "b"}, {4, "c"}}, {{4, "a"}, {1024, "far"}}, {{-1, "a"}}};
    for (const std::vector<IndexedMap>& maps : cases) {
        try {
            TileMap::UseMapIndex(MapIndex(maps));
            ADD_FAILURE() << maps.size() << " maps are taken";
        } catch (const engine::DataError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with(map_files::kIndexFile)) << error.what();
        }
        EXPECT_EQ(TileMap::GetMapEntry(0).id, first) << "the list before stays";
    }
    engine::Bytes cut = MapIndex({{4, "a"}});
    cut.resize(cut.size() - 3);
    EXPECT_THROW(TileMap::UseMapIndex(cut), engine::DataError);
    TileMap::UseMapIndex(MapIndex({{4, "a"}, {1023, "b"}}));
    EXPECT_TRUE(TileMap::IsKnownMap(1023));
    TileMap::LoadMapIndex();
}

TEST_F(TileMapTest, FieldDataThatDoesNotMatchTheListOfMapsIsRefusedWithItsName) {
    TileMap::LoadMapIndex();
    const engine::Bytes shippedNames = FileUtil::ReadBytes(sprite_files::kEventNames).value();
    PaletteTable::UseEventNames(shippedNames);
    const engine::Bytes shipped = FileUtil::ReadBytes(FieldMapData::kResourceName).value();
    FieldMapData::Use(shipped);
    EXPECT_NO_THROW(TileMap::CheckFieldData());
    const auto word = [](const engine::Bytes& bytes, int at) {
        return bytes.at(static_cast<std::size_t>(at) * 2) | bytes.at(static_cast<std::size_t>(at) * 2 + 1) << 8;
    };
    // The last door of the first map that has one leads nowhere; a door's first word is its map.
    engine::Bytes strayDoor = shipped;
    int map = 0;
    while (FieldMapData::Parse(map).quads.empty()) {
        ++map;
    }
    const int doorAt = word(shipped, map + 1) - 4;
    ASSERT_FALSE(TileMap::IsKnownMap(1000));
    strayDoor.at(static_cast<std::size_t>(doorAt) * 2) = 1000 & 0xFF;
    strayDoor.at(static_cast<std::size_t>(doorAt) * 2 + 1) = 1000 >> 8;
    // One record, where the list has many maps.
    const engine::Bytes oneRecord = {2, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0};
    for (const engine::Bytes& bytes : {strayDoor, oneRecord}) {
        FieldMapData::Use(bytes);
        try {
            TileMap::CheckFieldData();
            ADD_FAILURE() << "a copy of " << bytes.size() << " bytes is taken";
        } catch (const engine::DataError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with(FieldMapData::kResourceName)) << error.what();
        }
    }
    FieldMapData::Load();
    EXPECT_NO_THROW(TileMap::CheckFieldData());
    // The destination map's first warp leads nowhere: a warp's first word is its map.
    const engine::Bytes shippedWarps = FileUtil::ReadBytes(sprite_files::kDestinations).value();
    std::vector<std::uint16_t> warps;
    for (int at = 0; at + 1 < std::ssize(shippedWarps); at += 2) {
        warps.push_back(static_cast<std::uint16_t>(word(shippedWarps, at / 2)));
    }
    ASSERT_FALSE(warps.empty());
    PaletteTable::_destinationTable = warps;
    EXPECT_NO_THROW(TileMap::CheckFieldData());
    PaletteTable::_destinationTable.front() = 1000;
    try {
        TileMap::CheckFieldData();
        ADD_FAILURE() << "a warp to map 1000 is taken";
    } catch (const engine::DataError& error) {
        EXPECT_TRUE(std::string_view(error.what()).starts_with(sprite_files::kDestinations)) << error.what();
    }
    PaletteTable::_destinationTable.clear();
    // Event names cut after event 1: the figures that start a later event start one that the names lack.
    const auto secondEnd = std::ranges::find(shippedNames.begin() + 1, shippedNames.end(), 0);
    ASSERT_NE(secondEnd, shippedNames.end());
    PaletteTable::UseEventNames(engine::Bytes(shippedNames.begin(), secondEnd + 1));
    try {
        TileMap::CheckFieldData();
        ADD_FAILURE() << "figures whose events the names lack are taken";
    } catch (const engine::DataError& error) {
        EXPECT_NE(std::string_view(error.what()).find(sprite_files::kEventNames), std::string_view::npos)
            << error.what();
    }
    PaletteTable::UseEventNames(shippedNames);
    EXPECT_NO_THROW(TileMap::CheckFieldData());
    // The first map of the list is named by a place text that the messages lack.
    ChunkWriter index;
    index.BeginChunk(map_files::kMapListTag);
    const std::vector<std::string> names = TileMap::GetMapFileNames();
    index.WriteInt(static_cast<int>(names.size()));
    for (const std::string& name : names) {
        const MapRecord& map = TileMap::GetMapEntry(TileMap::FindMapIdByName(name));
        index.WriteInt16(map.id).WriteInt16(map.music).WriteInt16(map.backgroundId).WriteInt16(0);
        index.WriteInt16(name == names.front() ? 4000 : map.nameTextId);
        index.WriteCString(name);
        index.WriteCString("");
    }
    index.EndChunk();
    TileMap::UseMapIndex(index.TakeBytes());
    try {
        TileMap::CheckFieldData();
        ADD_FAILURE() << "a map named by a missing text is taken";
    } catch (const engine::DataError& error) {
        EXPECT_TRUE(std::string_view(error.what()).starts_with(map_files::kIndexFile)) << error.what();
    }
    TileMap::LoadMapIndex();
    EXPECT_NO_THROW(TileMap::CheckFieldData());
}

/// A damaged copy whose event cells, exits, action button or chests lead nowhere: the field dropped such a trigger
/// without a word, or stopped in the middle of play when the chest was opened.
TEST_F(TileMapTest, FieldDataWhoseTriggersOrChestsLeadNowhereIsRefusedWithItsName) {
    TileMap::LoadMapIndex();
    PaletteTable::UseEventNames(FileUtil::ReadBytes(sprite_files::kEventNames).value());
    FieldMapData::Load();
    std::vector<FieldMapData> shipped;
    for (int record = 0; record < FieldMapData::GetRecordCount(); ++record) {
        shipped.push_back(FieldMapData::Parse(record));
    }
    const auto first = [&](auto has) {
        const auto found = std::ranges::find_if(shipped, has);
        EXPECT_NE(found, shipped.end());
        return static_cast<std::size_t>(found - shipped.begin());
    };
    const std::size_t cells = first([](const FieldMapData& data) { return !data.codePairs.empty(); });
    const std::size_t exits = first([](const FieldMapData& data) { return !data.pairsA.empty(); });
    const std::size_t chests = first([](const FieldMapData& data) { return !data.sextets.empty(); });
    const int unnamed = TriggerKind::Make(31, 255);
    ASSERT_GT(unnamed, PaletteTable::GetEventNameCount());
    ASSERT_FALSE(FieldMapData::HasTileEntry(255));
    const auto cell = [&](std::vector<FieldMapData>& data) -> MapCodePair& { return data[cells].codePairs[0]; };
    const auto chest = [&](std::vector<FieldMapData>& data) -> MapSextet& { return data[chests].sextets[0]; };
    const struct {
        const char* damage;
        std::function<void(std::vector<FieldMapData>&)> apply;
    } cases[] = {
        {"a cell that starts an event the names lack",
         [&](auto& data) {
             cell(data) = {TriggerKind::Of(unnamed), TriggerKind::ValueOf(unnamed)};
         }},
        {"a door cell to a destination record the map lacks",
         [&](auto& data) {
             cell(data) = {TriggerKind::kDestination, static_cast<int>(data[cells].quads.size())};
         }},
        {"an exit to an entry past the destination table",
         [&](auto& data) {
             data[exits].pairsA[0] = {TriggerKind::kTableEntry, 255};
         }},
        {"an action button that starts an event the names lack", [&](auto& data) { data[0].packedValue = unnamed; }},
        {"a chest that marks itself past the markers", [&](auto& data) { chest(data)[2] = 256; }},
        {"a chest of an item past the items", [&](auto& data) { chest(data)[0] = 0, chest(data)[1] = 256; }},
        {"a chest that starts an event the names lack",
         [&](auto& data) { chest(data)[0] = 8, chest(data)[1] = unnamed; }},
        {"a chest of a style that has no picture", [&](auto& data) { chest(data)[5] = 99; }},
    };
    FieldMapData::Use(content::EncodeFieldData(shipped));
    EXPECT_NO_THROW(TileMap::CheckFieldData()) << "the shipped records, written again";
    for (const auto& [damage, apply] : cases) {
        std::vector<FieldMapData> damaged = shipped;
        apply(damaged);
        FieldMapData::Use(content::EncodeFieldData(damaged));
        try {
            TileMap::CheckFieldData();
            ADD_FAILURE() << damage << " is taken";
        } catch (const engine::DataError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with(FieldMapData::kResourceName))
                << damage << ": " << error.what();
        }
    }
    FieldMapData::Load();
}

TEST_F(TileMapTest, EveryShippedMapLoadsAndLeavesNothingBehind) {
    TileMap::LoadMapList();
    EXPECT_EQ(TileMap::GetMapEntry(999).id, 0) << "the first map stands in for an unknown one";
    const engine::LiveCounts before = engine::GetLiveCounts();
    for (const std::string& name : TileMap::GetMapFileNames()) {
        ASSERT_TRUE(_map.LoadById(TileMap::FindMapIdByName(name))) << name;
        _map.SetNumberedContainerTiles(0, 20, 20, false);
        _map.SetContainerTiles(0, 24, 20, true);
        _map.ReleaseTextures();
        _map.ReloadTextures();
        Show(_map.mapWidth / 2, _map.mapHeight / 2);
        ASSERT_TRUE(_map.Load(TileMap::GetBackgroundName(_map.mapRecord.backgroundId))) << name;
    }
    _map.Dispose();
    Show(0, 0);
    Show(0, 0);
    EXPECT_EQ(engine::GetLiveCounts(), before);
}

TEST_F(TileMapTest, AMapThatContainsItselfIsRefusedByName) {
    WriteMap("maps/objects/ring", {Objects(R"({"type": "picture", "name": "ring"})")});
    Build();
    try {
        _map.Load("maps/objects/ring");
        FAIL() << "it loaded";
    } catch (const engine::DataError& error) {
        EXPECT_TRUE(std::string_view(error.what()).starts_with("maps/objects/ring.map"));
    }
    EXPECT_FALSE(_map.IsLoaded());
}

/// A room's lamplight stops at its walls. Where a glow's edge lay over the dark beside a wall, it showed there as a
/// faint smudge outside the room.
TEST_F(TileMapTest, ARoomsLamplightStaysInsideItsWalls) {
    struct Wall {
        std::string_view map;
        int column;
        int darkFrom;  ///< The wall's cell holds the dark outside from this pixel, eight pixels wide.
        int outside;   ///< The cell beside it that is all dark: -1 left, 1 right.
    };
    constexpr std::array<Wall, 5> walls{{{"maps/inn", 11, 0, -1},
                                         {"maps/counting_house", 11, 0, -1},
                                         {"maps/cottage", 15, 0, -1},
                                         {"maps/lodge", 15, 0, -1},
                                         {"maps/lodge", 38, 10, 1}}};
    constexpr int kFirstRow = 6;
    constexpr int kLastRow = 23;
    for (const Wall& wall : walls) {
        ASSERT_TRUE(_map.Load(std::string(wall.map))) << wall.map;
        // The wall's cell 200 pixels from the left, and the map's own rows as they are.
        const int left = wall.column * kCell - 200;
        Show(left + 480, 270);
        for (int row = kFirstRow; row <= kLastRow; ++row) {
            const int y = row * kCell + kCell / 2;
            const Color32 dark = VirtualPixel(200 + wall.outside * kCell + kCell / 2, y);
            for (int x = wall.darkFrom; x < wall.darkFrom + 8; ++x) {
                EXPECT_TRUE(ColorNear(VirtualPixel(200 + x, y), dark)) << wall.map << " row " << row << " pixel " << x;
            }
        }
        _map.Dispose();
    }
}

TEST_F(TileMapTest, TheBuilderRefusesMapsThatTheGameCouldNotShowWithTheirFile) {
    const std::string fine = Layer("ground", 1, {});
    struct Case {
        const char* story;
        std::string json;  ///< Replaces the text between the braces of a good map's layer list.
        const char* complaint;
    };
    constexpr unsigned kFlippedHorizontally = 0x80000000U;
    const Case cases[] = {
        {"a flipped tile", Layer("ground", 1, {{3, 3, static_cast<int>(kFlippedHorizontally | 2U)}}), "flipped"},
        {"a tile beyond the tile set", Layer("ground", 1, {{3, 3, 40}}), "outside the tile set"},
        {"a layer that does not cover the map", R"({"type": "tilelayer", "name": "ground", "data": [1, 1, 1]})",
         "cover the map"},
        {"a collision value above 255", fine + "," + Layer("collision", 0, {{2, 2, 300}}), "below 256"},
        {"a door outside the map",
         fine + "," + Objects(R"({"type": "door", "x": 2000, "y": 90, "width": 18, "height": 18,
                     "properties": [{"name": "to", "value": "field 3 3 up"}]})"),
         "outside the map"},
    };
    for (const Case& c : cases) {
        _project.Write("maps/bad.json", fmt::format(R"({{"orientation": "orthogonal", "width": {}, "height": {},
                       "tilewidth": 18, "tileheight": 18, "tilesets": [{{"firstgid": 1, "image": "../tiles.png"}}],
                       "layers": [{}]}})",
                                                    kColumns, kRows, c.json));
        const std::vector<std::string> errors = _project.Build(content::PlanMaps).errors;
        ASSERT_EQ(errors.size(), 1U) << c.story;
        EXPECT_NE(errors[0].find("content/maps/bad.json"), std::string::npos) << c.story << ": " << errors[0];
        EXPECT_NE(errors[0].find(c.complaint), std::string::npos) << c.story << ": " << errors[0];
    }
    _project.Write("maps/bad.json",
                   fmt::format(R"({{"orientation": "isometric", "width": 4, "height": 4, "tilewidth": 18,
                   "tileheight": 18, "tilesets": [], "layers": []}})"));
    const std::vector<std::string> errors = _project.Build(content::PlanMaps).errors;
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("orthogonal"), std::string::npos) << errors[0];
}

TEST_F(TileMapTest, MalformedFilesAreRefusedInTheirOwnName) {
    namespace files = map_files;
    // A map of 36 x 36 pixels in 18-pixel tiles, two by two, with so many layers and neither sheets nor pages.
    const auto header = [](ChunkWriter& file, int width, int layers) {
        file.BeginChunk(files::kHeaderTag);
        file.WriteInt(width).WriteInt(36).WriteInt(18).WriteInt(18);
        file.WriteInt(0).WriteInt(0).WriteInt(0).WriteInt(layers).WriteInt(0);
        file.WriteInt(0).WriteInt(0).WriteInt(0);
        file.EndChunk();
    };
    const auto emptyLayer = [](ChunkWriter& file) {
        file.BeginChunk(files::kLayerTag);
        file.WriteInt(0).WriteInt(0).WriteInt(0).WriteInt(36).WriteInt(36);
        file.EndChunk();
    };
    const auto names = [](ChunkWriter& file, int count) {
        file.BeginChunk(files::kLayerNamesTag);
        for (int i = 0; i < count; ++i) {
            file.WriteCString("ground");
        }
        file.EndChunk();
    };
    const auto grid = [](ChunkWriter& file, int columns, int rows) {
        file.BeginChunk(files::kGridTag);
        file.WriteInt16(columns).WriteInt16(rows).WriteInt16(0).WriteInt16(0);
        for (int i = 0; i < 8; ++i) {
            file.WriteInt16(0);
        }
        file.EndChunk();
    };
    const auto cells = [](ChunkWriter& file, std::uint32_t tag, int count, int value) {
        file.BeginChunk(tag);
        for (int i = 0; i < count; ++i) {
            file.WriteInt16(value);
        }
        file.EndChunk();
    };
    struct Case {
        const char* story;
        bool attributes;  ///< The attribute file is the damaged one.
        std::function<void(ChunkWriter&)> write;
        const char* complaint;
    };
    const Case cases[] = {
        {"a layer before the header", false, [&](ChunkWriter& f) { emptyLayer(f), header(f, 36, 1), names(f, 1); },
         "no header announced"},
        {"two headers", false, [&](ChunkWriter& f) { header(f, 36, 0), header(f, 36, 0); }, "two headers"},
        {"a map of no width", false, [&](ChunkWriter& f) { header(f, 0, 0); }, "impossible"},
        {"layers without their names", false, [&](ChunkWriter& f) { header(f, 36, 1), emptyLayer(f); }, "names"},
        {"no header at all", false, [&](ChunkWriter& f) { names(f, 0); }, "header is missing"},
        {"cells before the grid header", true, [&](ChunkWriter& f) { cells(f, files::kFlagsTag, 4, 0), grid(f, 2, 2); },
         "before the grid header"},
        {"a grid of more than 16384 cells", true, [&](ChunkWriter& f) { grid(f, 129, 128); }, "impossible"},
        {"a cell type above 255", true, [&](ChunkWriter& f) { grid(f, 2, 2), cells(f, files::kFlagsTag, 4, 256); },
         "unknown type"},
        {"fewer cells than the grid holds", true,
         [&](ChunkWriter& f) { grid(f, 2, 2), cells(f, files::kFlagsTag, 3, 0); }, ""},
        {"a grid without its cell types (the party walked through walls)", true,
         [&](ChunkWriter& f) { grid(f, 2, 2), cells(f, files::kAttributesTag, 4, 0); }, "lacks a layer"},
    };
    for (const Case& c : cases) {
        ChunkWriter file;
        c.write(file);
        ChunkWriter goodMap;
        header(goodMap, 36, 0);
        names(goodMap, 0);
        ChunkWriter goodGrid;
        grid(goodGrid, 2, 2);
        FileUtil::ProvideBytes("maps/broken.map", c.attributes ? goodMap.TakeBytes() : file.TakeBytes());
        FileUtil::ProvideBytes("maps/broken.grid", c.attributes ? file.TakeBytes() : goodGrid.TakeBytes());
        try {
            _map.Load("maps/broken");
            _map.LoadAttributes("maps/broken");
            ADD_FAILURE() << c.story << ": it loaded";
        } catch (const engine::DataError& error) {
            const std::string_view what = error.what();
            EXPECT_TRUE(what.starts_with(c.attributes ? "maps/broken.grid: " : "maps/broken.map: ")) << what;
            EXPECT_NE(what.find(c.complaint), std::string_view::npos) << c.story << ": " << what;
        }
        _map.Dispose();
    }
}

/// A shipped map whose grid is missing (it had no walls) or has an event cell past its field data's code pairs (that
/// cell started nothing).
TEST_F(TileMapTest, AShippedMapWithoutItsGridOrWithMoreEventCellsThanCodePairsIsRefused) {
    TileMap::LoadMapIndex();
    FieldMapData::Load();
    for (const std::string& name : TileMap::GetMapFileNames()) {
        const int map = TileMap::FindMapIdByName(name);
        ASSERT_TRUE(_map.LoadById(map)) << name;
        EXPECT_NO_THROW(_map.CheckEventCells(FieldMapData::Parse(map).codePairs.size())) << name;
    }
    int id = 0;
    while (FieldMapData::Parse(id).codePairs.empty()) {
        ++id;
    }
    const std::string grid =
        map_files::AttributeFile(std::string(map_files::kMapFolder) + TileMap::GetMapEntry(id).fileName);
    const std::size_t pairs = FieldMapData::Parse(id).codePairs.size();
    ASSERT_TRUE(_map.LoadById(id));
    EXPECT_NO_THROW(_map.CheckEventCells(pairs));
    const auto events =
        std::ranges::count_if(_map.attributeLayer, [](std::uint16_t a) { return (a & CellGrid::kEventCell) != 0; });
    ASSERT_EQ(static_cast<std::size_t>(events), pairs);
    EXPECT_THROW(_map.CheckEventCells(pairs - 1), engine::DataError);

    // The attribute cells follow the grid's header chunk; one more of them is made an event cell.
    constexpr std::size_t kFirstCell = 8 + 24 + 8;
    const engine::Bytes shipped = FileUtil::ReadBytes(grid).value();
    engine::Bytes extraEvent = shipped;
    std::size_t cell = kFirstCell;
    while ((extraEvent.at(cell) & CellGrid::kEventCell) != 0) {
        cell += 2;
    }
    extraEvent.at(cell) |= CellGrid::kEventCell;
    FileUtil::ProvideBytes(grid, extraEvent);
    ASSERT_TRUE(_map.LoadById(id));
    try {
        _map.CheckEventCells(pairs);
        ADD_FAILURE() << "an event cell past the code pairs is taken";
    } catch (const engine::DataError& error) {
        EXPECT_TRUE(std::string_view(error.what()).starts_with(grid)) << error.what();
    }
    FileUtil::ProvideBytes(grid, {});
    EXPECT_THROW(_map.LoadById(id), engine::DataError) << "an empty grid file";
    EXPECT_THROW(_map.LoadAttributes("maps/nowhere"), engine::DataError) << "a missing grid file";
    FileUtil::ProvideBytes(grid, shipped);
    // A sheet cut short, and one whole but smaller than the map's header says.
    const std::string sheet =
        map_files::SheetFile(std::string(map_files::kMapFolder) + TileMap::GetMapEntry(id).fileName, 0);
    const engine::Bytes shippedSheet = FileUtil::ReadBytes(sheet).value();
    const std::vector<std::uint8_t> oneTile(18 * 18, 1);
    const std::vector<content::Pixel> palette{{0, 0, 0, 0}, {200, 0, 0, 255}};
    for (const engine::Bytes& damaged :
         {engine::Bytes(shippedSheet.begin(), shippedSheet.begin() + shippedSheet.size() / 2),
          content::WriteIndexedBmp(18, 18, oneTile, palette)}) {
        FileUtil::ProvideBytes(sheet, damaged);
        try {
            _map.LoadById(id);
            ADD_FAILURE() << "a damaged sheet of " << damaged.size() << " bytes is taken";
        } catch (const engine::DataError& error) {
            EXPECT_NE(std::string_view(error.what()).find(sheet), std::string_view::npos) << error.what();
        }
    }
    FileUtil::ProvideBytes(sheet, shippedSheet);
    FileUtil::ProvideBytes(grid, shipped);
    ASSERT_TRUE(_map.LoadById(id));
    EXPECT_NO_THROW(_map.CheckEventCells(pairs));
}

TEST_F(TileMapTest, MutatedFilesAreRefusedOrDrawSafely) {
    WriteMap("maps/field", {Layer("sorted", 0, {{1, 1, 2}}), Layer("collision", 0, {{5, 7, 32}})});
    Build();
    const auto packed = [&](const char* name) { return _project.Folders().PackEntries() / name; };
    engine::Random random(1);
    int refused = 0;
    for (int round = 0; round < 120; ++round) {
        const char* file = round % 3 == 0 ? "maps/field.grid" : "maps/field.map";
        const auto path = packed(file);
        const engine::Bytes original = engine::ReadFile(path).value();
        engine::Bytes mutated = original;
        mutated[random.Range(0, 90)] = static_cast<std::uint8_t>(random.Range(0, 256));
        mutated.resize(round % 8 == 0 ? random.Range(0, 200) : mutated.size());
        content::WriteIfChanged(path, mutated);
        Build();
        try {
            _map.Load("maps/field");
            _map.LoadAttributes("maps/field");
            Show(100, 100);
            _map.GetTileFlags(-3, 1000);
        } catch (const engine::DataError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with(file)) << error.what();
            ++refused;
        }
        content::WriteIfChanged(path, original);
    }
    EXPECT_GT(refused, 30);
}

}  // namespace
}  // namespace ember
