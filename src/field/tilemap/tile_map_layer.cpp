#include "field/tilemap/tile_map_layer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ranges>

#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/platform/errors.h"
#include "engine/scene/camera.h"
#include "field/tilemap/map_files.h"
#include "render/materials/material_library.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

using engine::Vec2;
using map_files::kCellSize;
using map_files::kNoTile;

constexpr int kLargeTile = 2 * kCellSize;
constexpr int kQuadCorners = 4;
/// Where a set of a page's submeshes keeps the quads of the tiles that are drawn through the sheet.
constexpr int kTilesSubMesh = 0;
/// Those of the opaque tiles that are drawn apart.
constexpr int kOpaqueTilesSubMesh = 1;
/// And those that only paint again what an earlier layer painted.
constexpr int kRepaintSubMesh = 2;
constexpr int kSubMeshesPerSet = 3;

/// The submesh of one of those kinds in one of the two sets of a page's mesh.
int SubMeshOf(int kind, int set) {
    return kind + set * kSubMeshesPerSet;
}
/// The most tiles that a rectangle of opaque tiles spans either way. Each pixel's place between two texels is
/// interpolated over the whole rectangle, and this keeps it well clear of the texels' edges.
constexpr int kMostJoinedTiles = 8;
constexpr float kDepthPerCell = 0.005f;
/// A figure just south of a tile has the tile's depth. This keeps rounding from deciding which is in front.
constexpr float kDepthBias = 0.0001f;

/// The depths of a tile's quarters. All four are equal but in a sorted layer of large tiles.
struct TileDepth {
    std::array<float, 2> bottom;  ///< Left, right.
    std::array<float, 2> top;
};

/// A vertical run of tiles is one thing, which stands where its lowest tile does.
void JoinRuns(const TileMapLayer& layer, int columns, std::vector<TileDepth>& depths) {
    for (int tile = static_cast<int>(depths.size()) - 1; tile >= columns; --tile) {
        if (layer.tileIds[tile] != kNoTile && layer.tileIds[tile - columns] != kNoTile) {
            depths[tile - columns] = depths[tile];
        }
    }
}

/// For each side of a large tile, one flag ends a run at its top and the next at its middle.
void JoinHalves(const TileMapLayer& layer, int columns, std::vector<TileDepth>& depths) {
    constexpr unsigned kTopEnds = 1;
    constexpr unsigned kBottomEnds = 2;
    for (TileDepth& depth : depths) {
        depth.top = {depth.top[0] + kDepthPerCell, depth.top[1] + kDepthPerCell};
    }
    for (int tile = static_cast<int>(layer.depthFlags.size()) - 1; tile >= columns; --tile) {
        const unsigned flags = layer.depthFlags[tile];
        const unsigned flagsAbove = layer.depthFlags[tile - columns];
        for (int side = 0; side < 2 && flags != TileMapLayer::kNoDepthFlags; ++side) {
            const unsigned own = flags >> (2 * side);
            if ((own & (kTopEnds | kBottomEnds)) == 0) {
                depths[tile].top[side] = depths[tile].bottom[side];
            }
            if ((own & kTopEnds) == 0 && (flagsAbove >> (2 * side) & kBottomEnds) == 0) {
                depths[tile - columns].bottom[side] = depths[tile].top[side];
            }
        }
    }
}

std::vector<TileDepth> ComputeDepths(const TileMapLayer& layer, const MapGeometry& map) {
    const bool large = map.tileWidth == kLargeTile;
    const int wholeRows = map.depthBaseY / map.tileHeight;
    const float base = large ? static_cast<float>(map.depthBaseY) / kCellSize : static_cast<float>(wholeRows);

    std::vector<TileDepth> depths;
    for (int row = 0; row < map.rows; ++row) {
        const float z = 1 - kDepthPerCell * (base + static_cast<float>((row + 1) * (large ? 2 : 1))) + kDepthBias;
        depths.insert(depths.end(), map.columns, {{z, z}, {z, z}});
    }
    if (layer.staticMeshes) {
        (large ? JoinHalves : JoinRuns)(layer, map.columns, depths);
    }
    return depths;
}

/// A tile in the three spaces that it is drawn from: its bottom-left corner, and its top-left texels.
struct TilePlace {
    Vec2 corner;
    Vec2 pageTexel;
    Vec2 sheetTexel;
    Vec2 size;
};

/// Adds the part of a tile between two corners, which are given in 0..1 from its bottom-left.
void AddQuad(engine::Mesh& mesh, const TilePlace& tile, Vec2 from, Vec2 to, float depth) {
    for (const Vec2 point : {from, Vec2(from.x, to.y), to, Vec2(to.x, from.y)}) {
        // Half a texel inside the tile, so that no scale shows its neighbour.
        const Vec2 texel = Vec2(0.5f) + Vec2(point.x, 1 - point.y) * (tile.size - Vec2(1));
        mesh.vertices.emplace_back(tile.corner + point * tile.size, depth);
        mesh.uv.push_back(tile.pageTexel + texel);
        mesh.uv2.push_back(tile.sheetTexel + texel);
    }
}

void AddQuarters(engine::Mesh& mesh, const TilePlace& tile, const TileDepth& depth) {
    for (int side = 0; side < 2; ++side) {
        const float left = 0.5f * static_cast<float>(side);
        AddQuad(mesh, tile, {left, 0}, {left + 0.5f, 0.5f}, depth.bottom[side]);
        AddQuad(mesh, tile, {left, 0.5f}, {left + 0.5f, 1}, depth.top[side]);
    }
}

/// Whether every pixel of a tile's part of a page is opaque. A page decoded ahead has the answer from its decode, for
/// every cell. Otherwise its pixels are looked at: a decoded file is stored bottom row first and drawn from its top.
/// Without either, as once a page that was loaded at once has been drawn, nothing is known to be opaque.
bool IsOpaqueOnPage(const engine::Texture& page, Vec2 topLeft, Vec2 size) {
    constexpr std::size_t kPixelBytes = 4;
    constexpr std::size_t kAlpha = 3;
    const int left = static_cast<int>(topLeft.x);
    const int top = static_cast<int>(topLeft.y);
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    if (const std::optional<bool> known = page.GetOpaqueBlocks().Covers(left, top, width, height)) {
        return *known;
    }
    const std::span<const std::uint8_t> bytes = page.GetStoredBytes();
    if (page.GetFormat() != engine::TextureFormat::Rgba32 ||
        bytes.size() != static_cast<std::size_t>(page.GetWidth()) * page.GetHeight() * kPixelBytes || left < 0 ||
        top < 0 || left + width > page.GetWidth() || top + height > page.GetHeight()) {
        return false;
    }
    for (int y = top; y < top + height; ++y) {
        const std::size_t row = static_cast<std::size_t>(page.GetHeight() - 1 - y) * page.GetWidth();
        for (int x = left; x < left + width; ++x) {
            if (bytes[(row + x) * kPixelBytes + kAlpha] != UINT8_MAX) {
                return false;
            }
        }
    }
    return true;
}

/// Whether a tile's outline in the sheet has no gap. The sheet is drawn row for row as it is stored.
bool IsSolidInSheet(const engine::Texture& sheet, Vec2 topLeft, Vec2 size) {
    const std::span<const std::uint8_t> bytes = sheet.GetStoredBytes();
    const int left = static_cast<int>(topLeft.x);
    const int top = static_cast<int>(topLeft.y);
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    if (sheet.GetFormat() != engine::TextureFormat::Alpha8 ||
        bytes.size() != static_cast<std::size_t>(sheet.GetWidth()) * sheet.GetHeight() || left < 0 || top < 0 ||
        left + width > sheet.GetWidth() || top + height > sheet.GetHeight()) {
        return false;
    }
    for (int y = top; y < top + height; ++y) {
        const auto row = bytes.subspan(static_cast<std::size_t>(y) * sheet.GetWidth() + left, width);
        if (std::ranges::find(row, std::uint8_t{0}) != row.end()) {
            return false;
        }
    }
    return true;
}

/// A material that paints what it draws over whatever lies below: alpha blending of an opaque colour, with no depth
/// test that could leave a pixel out.
bool PaintsOver(const engine::Material& material) {
    using engine::BlendFactor;
    const engine::RenderState& state = material.state;
    const auto takesSource = [](BlendFactor factor) {
        return factor == BlendFactor::SrcAlpha || factor == BlendFactor::One;
    };
    const engine::Shader shader = material.GetShader();
    return (shader == engine::Shader::TileLayer || shader == engine::Shader::TileLayerDepth ||
            shader == engine::Shader::TileLayerPlain) &&
           state.blendOp == engine::BlendOp::Add && takesSource(state.sourceBlend) &&
           takesSource(state.sourceAlphaBlend.value_or(state.sourceBlend)) &&
           state.destinationBlend == BlendFactor::OneMinusSrcAlpha &&
           state.destinationAlphaBlend.value_or(state.destinationBlend) == BlendFactor::OneMinusSrcAlpha &&
           (state.depthTest == engine::DepthTest::Always || state.depthTest == engine::DepthTest::Disabled);
}

/// How many tiles a page holds, and how many pages lie side by side.
struct PageGrid {
    PageGrid(const MapGeometry& map, int layerWidth)
        : columns(map.pageColumns), rows(map.pageColumns), across((layerWidth + map.pageWidth - 1) / map.pageWidth) {
        if (layerWidth % map.tileWidth != 0) {
            columns = (map.pageWidth + map.tileWidth - 1) / map.tileWidth;
            rows = map.pageCount == 1 ? columns : rows;
        }
    }

    int columns;
    int rows;
    int across;
};

}  // namespace

void TileMapLayer::BuildMeshes(const MapGeometry& geometry, std::span<const engine::TextureHandle> pageTextures,
                               const engine::TextureHandle& sheet) {
    static std::uint64_t builds = 0;
    _buildSerial = ++builds;
    _collected = {};
    _geometry = geometry;
    _pages.resize(pageTextures.size());
    for (Page& page : _pages) {
        page.mesh = ScreenManager::CreateMesh();
        page.wholeMaterial = MaterialLibrary::CreateMaterial(engine::Shader::TileLayer);
        materials.push_back(MaterialLibrary::CreateMaterial(engine::Shader::TileLayer));
    }
    SetDepthTest(engine::DepthTest::Always);
    SetTextures(pageTextures, sheet);

    const PageGrid grid(geometry, width);
    const std::vector<TileDepth> depths = ComputeDepths(*this, geometry);
    const Vec2 size(geometry.tileWidth, geometry.tileHeight);
    _quads.assign(tileIds.size(), {});
    _opaqueTiles.assign(tileIds.size(), false);
    bool anyOpaque = false;
    std::vector<std::size_t> opaqueOnPage(_pages.size());
    // By the tile's place in the sheet: 0 not yet looked at, 1 solid, 2 with a gap.
    std::vector<std::uint8_t> solidOutlines(static_cast<std::size_t>(geometry.sheetColumns) * geometry.sheetRows);
    const auto pageOf = [&](int tile) {
        return tile % geometry.columns / grid.columns + tile / geometry.columns / grid.rows * grid.across;
    };
    const bool quarters = staticMeshes && geometry.tileWidth == kLargeTile;
    // Each page's room, so that its arrays are filled without moving.
    std::vector<std::size_t> cornersOnPage(_pages.size());
    for (int tile = 0; tile < std::ssize(tileIds); ++tile) {
        if (const int page = pageOf(tile); tileIds[tile] != kNoTile && page < std::ssize(_pages)) {
            cornersOnPage[page] += quarters ? 4 * kQuadCorners : kQuadCorners;
        }
    }
    for (std::size_t page = 0; page < _pages.size(); ++page) {
        engine::Mesh& mesh = *_pages[page].mesh;
        mesh.vertices.reserve(cornersOnPage[page]);
        mesh.uv.reserve(cornersOnPage[page]);
        mesh.uv2.reserve(cornersOnPage[page]);
    }
    for (int tile = 0; tile < std::ssize(tileIds); ++tile) {
        const int id = tileIds[tile];
        if (id == kNoTile) {
            continue;
        }
        const int column = tile % geometry.columns;
        const int row = tile / geometry.columns;
        const int page = pageOf(tile);
        if (page >= std::ssize(_pages)) {
            throw engine::DataError(fmt::format("layer '{}' has a tile outside the map's pages", name));
        }

        engine::Mesh& mesh = *_pages[page].mesh;
        _quads[tile] = {page, static_cast<int>(mesh.vertices.size())};
        const TilePlace place{
            .corner = Vec2(column, geometry.rows - 1 - row) * size,
            .pageTexel = Vec2(column % grid.columns, row % grid.rows) * size,
            .sheetTexel = Vec2(id % geometry.sheetColumns, id / geometry.sheetColumns % geometry.sheetRows) * size,
            .size = size,
        };
        if (quarters) {
            AddQuarters(mesh, place, depths[tile]);
        } else {
            AddQuad(mesh, place, {0, 0}, {1, 1}, depths[tile].bottom[0]);
        }

        const std::size_t outline = static_cast<std::size_t>(
            id % geometry.sheetColumns + id / geometry.sheetColumns % geometry.sheetRows * geometry.sheetColumns);
        if (outline < solidOutlines.size() && solidOutlines[outline] == 0) {
            solidOutlines[outline] = sheet && IsSolidInSheet(*sheet, place.sheetTexel, size) ? 1 : 2;
        }
        if (outline < solidOutlines.size() && solidOutlines[outline] == 1 && pageTextures[page] &&
            IsOpaqueOnPage(*pageTextures[page], place.pageTexel, size)) {
            _opaqueTiles[tile] = true;
            anyOpaque = true;
            ++opaqueOnPage[page];
        }
    }
    if (!anyOpaque) {
        _opaqueTiles.clear();
    } else {
        // Room for every opaque tile of a page as a rectangle of its own, so that whatever part of the layer a view
        // shows, joining its tiles makes nothing new either.
        _openRuns.reserve(grid.columns);
        _rowRuns.reserve(grid.columns);
        _rectangleCorners.reserve(std::ranges::max(opaqueOnPage) * kQuadCorners);
    }
    for (std::size_t index = 0; index < _pages.size(); ++index) {
        Page& page = _pages[index];
        if (anyOpaque) {
            page.wholeTiles.reserve(opaqueOnPage[index]);
            page.rectangleMeshes = {ScreenManager::CreateMesh(), ScreenManager::CreateMesh()};
            for (const engine::MeshHandle& mesh : page.rectangleMeshes) {
                mesh->vertices.reserve(opaqueOnPage[index] * kQuadCorners);
                mesh->uv.reserve(opaqueOnPage[index] * kQuadCorners);
                mesh->ReserveIndices(opaqueOnPage[index] * kQuadCorners);
            }
        }
        // Room for every quad that each kind of draw can take from the page, so that whatever part of it a view
        // shows, drawing it makes nothing new: only the opaque tiles are drawn apart, and only the others repaint.
        const std::size_t corners = page.mesh->vertices.size();
        const std::size_t opaqueCorners = opaqueOnPage[index] * (quarters ? 4 * kQuadCorners : kQuadCorners);
        const std::array<std::size_t, kSubMeshesPerSet> room{corners, opaqueCorners, corners - opaqueCorners};
        page.indices.reserve(room[kTilesSubMesh]);
        page.wholeIndices.reserve(room[kOpaqueTilesSubMesh]);
        page.repaintIndices.reserve(room[kRepaintSubMesh]);
        for (int set = 0; set < 2; ++set) {
            for (const int kind : {kTilesSubMesh, kOpaqueTilesSubMesh, kRepaintSubMesh}) {
                page.mesh->ReserveIndices(room.at(kind), SubMeshOf(kind, set));
            }
        }
    }
}

std::size_t TileMapLayer::GetIndexRoom() const {
    std::size_t room = 0;
    for (const Page& page : _pages) {
        room += page.indices.capacity() + page.wholeIndices.capacity() + page.repaintIndices.capacity();
        for (int subMesh = 0; subMesh < page.mesh->GetSubMeshCount(); ++subMesh) {
            room += page.mesh->GetSubMesh(subMesh).indices.capacity();
        }
    }
    return room;
}

void TileMapLayer::SetTextures(std::span<const engine::TextureHandle> pageTextures,
                               const engine::TextureHandle& sheet) {
    for (std::size_t page = 0; page < materials.size(); ++page) {
        MaterialLibrary::SetMainTexture(materials[page], pageTextures[page]);
        // A page of few colours is kept as indices into its own.
        materials[page]->paletteTexture = pageTextures[page]->GetPalette();
        MaterialLibrary::SetSecondTexture(materials[page], sheet);
    }
}

void TileMapLayer::Release() {
    for (const Page& page : _pages) {
        engine::DestroyNow(page.mesh);
        engine::DestroyNow(page.rectangleMeshes[0]);
        engine::DestroyNow(page.rectangleMeshes[1]);
        engine::DestroyNow(page.wholeMaterial);
    }
    for (const engine::MaterialHandle& material : materials) {
        engine::DestroyNow(material);
    }
    _pages.clear();
    _quads.clear();
    materials.clear();
    _collected = {};
}

void TileMapLayer::Draw(int viewX, int viewY, int layerIndex, int viewWidth, int viewHeight, int extraX, int extraY,
                        std::span<const TileMapLayer* const> coveringLayers, std::uint32_t pictureKey,
                        std::span<const TileMapLayer* const> paintedBefore) {
    _drawnQuads = 0;
    _drawnRectangles = 0;
    _repaintQuads = 0;
    if (!visible || kind == 0 || _pages.empty()) {
        return;
    }
    _pictureKey = pictureKey;
    const float wholeOffsetY = std::floor(floatOffsetY);
    const int left = viewX + offsetX;
    const int top = viewY + static_cast<int>(wholeOffsetY) + offsetY;
    const Vec2 position = Vec2(extraX - viewWidth / 2 - left, top - height + viewHeight / 2 + extraY) +
                          Vec2(floatOffsetX, floatOffsetY - wholeOffsetY);
    _joinsOpaqueTiles = JoinsOpaqueTiles(position);
    const auto painted = pictureKey != 0 ? paintedBefore : decltype(paintedBefore){};
    const ViewedTiles viewed = TilesInView(left, top, viewWidth, viewHeight);
    if (staticMeshes) {
        // The whole layer is drawn; the view only decides which of its tiles paint again.
        CollectUnlessKept(true, DrawsOpaqueTilesApart(), painted.empty() ? ViewedTiles{} : viewed, {}, painted,
                          [&] { CollectAllTiles(painted, viewed); });
    } else {
        CollectUnlessKept(false, DrawsOpaqueTilesApart(), viewed, coveringLayers, painted,
                          [&] { CollectTiles(viewed, coveringLayers, painted); });
    }
    for (const engine::MaterialHandle& material : materials) {
        material->value = static_cast<float>(layerIndex);
    }
    DrawCollected(position);
}

void TileMapLayer::DrawAt(float worldX, float worldY) {
    const Vec2 position(worldX + floatOffsetX, worldY + floatOffsetY);
    _pictureKey = 0;
    _joinsOpaqueTiles = JoinsOpaqueTiles(position);
    CollectUnlessKept(true, DrawsOpaqueTilesApart(), {}, {}, {}, [&] { CollectAllTiles({}, {}); });
    DrawCollected(position);
}

bool TileMapLayer::LiesFlat() const {
    return visible && kind != 0 && !_pages.empty() && scale == 1 && rotation == engine::kNoRotation;
}

bool TileMapLayer::DrawsOpaque() const {
    return LiesFlat() && !_opaqueTiles.empty() && colour.a >= 1 &&
           std::ranges::all_of(
               materials, [](const engine::MaterialHandle& material) { return material && PaintsOver(*material); });
}

bool TileMapLayer::Covers(const TileMapLayer& below) const {
    const bool belowMarksNoDepth =
        !below.staticMeshes && std::ranges::none_of(below.materials, [](const engine::MaterialHandle& material) {
            return material && material->state.depthWrite;
        });
    return DrawsOpaque() && below.LiesFlat() && belowMarksNoDepth && _quads.size() == below._quads.size() &&
           offsetX == below.offsetX && offsetY == below.offsetY && floatOffsetX == below.floatOffsetX &&
           floatOffsetY == below.floatOffsetY && width == below.width && height == below.height;
}

bool TileMapLayer::PaintsPagesAsTheyAre() const {
    const auto paints = [](const engine::MaterialHandle& material) {
        return material && PaintsOver(*material) && !material->state.depthWrite;
    };
    return LiesFlat() && !staticMeshes && colour.a >= 1 && std::ranges::all_of(materials, paints);
}

bool TileMapLayer::PaintsPagesMarkingDepth() const {
    const auto paints = [](const engine::MaterialHandle& material) { return material && PaintsOver(*material); };
    return LiesFlat() && staticMeshes && colour.a >= 1 && std::ranges::all_of(materials, paints);
}

bool TileMapLayer::PaintsOpaqueCellsOf(const TileMapLayer& other) const {
    return DrawsOpaque() && PaintsLike(other);
}

bool TileMapLayer::PaintsLike(const TileMapLayer& other) const {
    return colour == other.colour && _quads.size() == other._quads.size() && offsetX == other.offsetX &&
           offsetY == other.offsetY && floatOffsetX == other.floatOffsetX && floatOffsetY == other.floatOffsetY &&
           width == other.width && height == other.height;
}

bool TileMapLayer::DrawsOpaqueTilesApart() const {
    const auto drawsTiles = [](const engine::MaterialHandle& material) {
        const engine::Shader shader = material ? material->GetShader() : engine::Shader::Flat;
        return shader == engine::Shader::TileLayer || shader == engine::Shader::TileLayerDepth ||
               shader == engine::Shader::TileLayerPlain;
    };
    return !_opaqueTiles.empty() && !staticMeshes && colour.a >= 1 && std::ranges::all_of(materials, drawsTiles);
}

bool TileMapLayer::JoinsOpaqueTiles(Vec2 position) const {
    const auto whole = [](float value) { return std::floor(value) == value; };
    const auto ignoresDepth = [](const engine::MaterialHandle& material) {
        const engine::RenderState& state = material->state;
        return !state.depthWrite &&
               (state.depthTest == engine::DepthTest::Always || state.depthTest == engine::DepthTest::Disabled);
    };
    const engine::CameraHandle camera =
        ScreenManager::CurrentCamera ? ScreenManager::CurrentCamera : engine::Camera::Main();
    return LiesFlat() && whole(position.x) && whole(position.y) && std::ranges::all_of(materials, ignoresDepth) &&
           camera && camera->ShowsUnitsAsPixels();
}

void TileMapLayer::CollectTile(Page& page, int tile, bool apart) {
    const bool whole = apart && _opaqueTiles[tile];
    if (whole && _joinsOpaqueTiles) {
        page.wholeTiles.push_back(tile);
        return;
    }
    std::vector<int>& indices = whole ? page.wholeIndices : page.indices;
    // A copy, since the indices that are written are ints that could otherwise be the quad's own.
    const int firstVertex = _quads[tile].firstVertex;
    for (int corner = 0; corner < kQuadCorners; ++corner) {
        indices.push_back(firstVertex + corner);
    }
}

template <typename Collect>
void TileMapLayer::CollectUnlessKept(bool allTiles, bool apart, const ViewedTiles& viewed,
                                     std::span<const TileMapLayer* const> coveringLayers,
                                     std::span<const TileMapLayer* const> paintedBefore, Collect collect) {
    const auto serialsOf = [](std::span<const TileMapLayer* const> layers) {
        return layers | std::views::transform([](const TileMapLayer* layer) { return layer->_buildSerial; });
    };
    CollectionKey& key = _collected;
    if (key.valid && key.allTiles == allTiles && key.apart == apart && key.joins == _joinsOpaqueTiles &&
        key.viewed == viewed && std::ranges::equal(key.covering, serialsOf(coveringLayers)) &&
        std::ranges::equal(key.paintedBefore, serialsOf(paintedBefore))) {
        return;
    }
    key.valid = true;
    key.allTiles = allTiles;
    key.apart = apart;
    key.joins = _joinsOpaqueTiles;
    key.viewed = viewed;
    const auto keep = [&](std::vector<std::uint64_t>& serials, std::span<const TileMapLayer* const> layers) {
        const auto kept = serialsOf(layers);
        serials.assign(kept.begin(), kept.end());
    };
    keep(key.covering, coveringLayers);
    keep(key.paintedBefore, paintedBefore);
    for (Page& page : _pages) {
        page.indices.clear();
        page.repaintIndices.clear();
        page.wholeIndices.clear();
        page.wholeTiles.clear();
    }
    ++_collection;
    collect();
}

void TileMapLayer::CollectTiles(const ViewedTiles& viewed, std::span<const TileMapLayer* const> coveringLayers,
                                std::span<const TileMapLayer* const> paintedBefore) {
    const bool apart = DrawsOpaqueTilesApart();
    for (int row = viewed.firstRow; row <= viewed.lastRow; ++row) {
        for (int column = viewed.firstColumn; column <= viewed.lastColumn; ++column) {
            const int tile = row * _geometry.columns + column;
            const int page = _quads[tile].page;
            const auto coversTile = [tile](const TileMapLayer* above) { return above->_opaqueTiles[tile]; };
            if (page < 0 || std::ranges::any_of(coveringLayers, coversTile)) {
                continue;
            }
            // An opaque tile of its own stays: the earlier layer's tile under it has been left out for it.
            const bool ownOpaque = !_opaqueTiles.empty() && _opaqueTiles[tile];
            if (!ownOpaque && std::ranges::any_of(paintedBefore, coversTile)) {
                const int firstVertex = _quads[tile].firstVertex;
                for (int corner = 0; corner < kQuadCorners; ++corner) {
                    _pages[page].repaintIndices.push_back(firstVertex + corner);
                }
                continue;
            }
            CollectTile(_pages[page], tile, apart);
        }
    }
}

TileMapLayer::ViewedTiles TileMapLayer::TilesInView(int left, int top, int viewWidth, int viewHeight) const {
    return {.firstColumn = std::max(0, left / _geometry.tileWidth),
            .lastColumn = std::min((left + viewWidth) / _geometry.tileWidth, _geometry.columns - 1),
            .firstRow = std::max(0, top / _geometry.tileHeight),
            .lastRow = std::min((top + viewHeight) / _geometry.tileHeight, _geometry.rows - 1)};
}

void TileMapLayer::CollectAllTiles(std::span<const TileMapLayer* const> paintedBefore, const ViewedTiles& viewed) {
    if (!paintedBefore.empty()) {
        const int corners = staticMeshes && _geometry.tileWidth == kLargeTile ? 4 * kQuadCorners : kQuadCorners;
        for (int tile = 0; tile < std::ssize(_quads); ++tile) {
            const auto [page, firstVertex] = _quads[tile];
            if (page < 0) {
                continue;
            }
            const auto paintsTile = [tile](const TileMapLayer* below) { return below->_opaqueTiles[tile]; };
            // An opaque tile of its own stays: the earlier layer's tile under it has been left out for it. So does
            // one where the view showed the earlier layers nothing.
            const bool repaints = !(!_opaqueTiles.empty() && _opaqueTiles[tile]) &&
                                  viewed.Holds(tile % _geometry.columns, tile / _geometry.columns) &&
                                  std::ranges::any_of(paintedBefore, paintsTile);
            std::vector<int>& indices = repaints ? _pages[page].repaintIndices : _pages[page].indices;
            for (int corner = 0; corner < corners; ++corner) {
                indices.push_back(firstVertex + corner);
            }
        }
        return;
    }
    if (!DrawsOpaqueTilesApart()) {
        for (Page& page : _pages) {
            page.indices.resize(page.mesh->vertices.size());
            std::iota(page.indices.begin(), page.indices.end(), 0);
        }
        return;
    }
    // In the order of the mesh, which is that of the tiles.
    for (int tile = 0; tile < std::ssize(_quads); ++tile) {
        const int page = _quads[tile].page;
        if (page >= 0) {
            CollectTile(_pages[page], tile, true);
        }
    }
}

void TileMapLayer::DrawCollected(Vec2 position) {
    const engine::Vec3 pivot =
        rotation == engine::kNoRotation ? engine::Vec3(0) : engine::Vec3(width / 2, height / 2, 0);
    const engine::Mat4 matrix = engine::TrsMatrix(engine::Vec3(position, 0) + pivot, rotation, {scale, scale, 1}) *
                                engine::TranslationMatrix(-pivot);
    _drawnQuads = 0;
    _drawnRectangles = 0;
    _repaintQuads = 0;
    for (std::size_t index = 0; index < _pages.size(); ++index) {
        Page& page = _pages[index];
        if (page.indices.empty() && page.wholeIndices.empty() && page.wholeTiles.empty() &&
            page.repaintIndices.empty()) {
            continue;
        }
        const int repaints = static_cast<int>(page.repaintIndices.size()) / kQuadCorners;
        _drawnQuads += static_cast<int>(page.indices.size() + page.wholeIndices.size()) / kQuadCorners +
                       static_cast<int>(page.wholeTiles.size()) + repaints;
        _repaintQuads += repaints;
        materials[index]->color = colour;
        // A mesh given this collection before holds its indices still.
        const bool fresh = page.setCollections[page.nextSet] != _collection;
        page.setCollections[page.nextSet] = _collection;
        // Tiles of one layer never overlap, so the draws of a page may come in any order.
        DrawOpaqueTiles(page, matrix, materials[index], fresh);
        const engine::MeshHandle& mesh = page.mesh;
        if (!page.indices.empty()) {
            const int subMesh = SubMeshOf(kTilesSubMesh, page.nextSet);
            if (fresh) {
                mesh->SetIndices(page.indices, engine::Topology::Quads, subMesh);
            }
            Submit(mesh, matrix, materials[index], subMesh);
        }
        if (!page.repaintIndices.empty()) {
            const int subMesh = SubMeshOf(kRepaintSubMesh, page.nextSet);
            if (fresh) {
                mesh->SetIndices(page.repaintIndices, engine::Topology::Quads, subMesh);
            }
            Submit(mesh, matrix, materials[index], subMesh, true);
        }
        page.nextSet = 1 - page.nextSet;
    }
}

void TileMapLayer::Submit(const engine::MeshHandle& mesh, const engine::Mat4& matrix,
                          const engine::MaterialHandle& material, int subMesh, bool repaints) const {
    if (_pictureKey == 0) {
        ScreenManager::DrawMesh(mesh, matrix, material, subMesh);
    } else {
        ScreenManager::DrawPicturePart(mesh, matrix, material, subMesh, {_pictureKey, repaints});
    }
}

void TileMapLayer::DrawOpaqueTiles(Page& page, const engine::Mat4& matrix, const engine::MaterialHandle& material,
                                   bool fresh) {
    if (page.wholeIndices.empty() && page.wholeTiles.empty()) {
        return;
    }
    engine::Material& whole = *page.wholeMaterial;
    static_cast<engine::MaterialProperties&>(whole) = *material;
    whole.SetShader(engine::Shader::TileLayerWhole);
    whole.renderQueue = material->renderQueue;
    if (PaintsOver(*material)) {
        // Every pixel has full alpha, so blending it over what lies below would give the pixel itself.
        whole.state.sourceBlend = engine::BlendFactor::One;
        whole.state.destinationBlend = engine::BlendFactor::Zero;
        whole.state.sourceAlphaBlend = engine::BlendFactor::One;
        whole.state.destinationAlphaBlend = engine::BlendFactor::Zero;
    }
    if (!page.wholeIndices.empty()) {
        const int subMesh = SubMeshOf(kOpaqueTilesSubMesh, page.nextSet);
        if (fresh) {
            page.mesh->SetIndices(page.wholeIndices, engine::Topology::Quads, subMesh);
        }
        Submit(page.mesh, matrix, page.wholeMaterial, subMesh);
    }
    if (!page.wholeTiles.empty()) {
        const engine::MeshHandle& rectangles = page.rectangleMeshes[page.nextSet];
        if (fresh) {
            JoinTiles(page.wholeTiles, *page.mesh, *rectangles);
        } else {
            _drawnRectangles += static_cast<int>(rectangles->vertices.size()) / kQuadCorners;
        }
        Submit(rectangles, matrix, page.wholeMaterial);
    }
}

void TileMapLayer::JoinTiles(std::span<const int> tiles, const engine::Mesh& quads, engine::Mesh& rectangles) {
    const int columns = _geometry.columns;
    rectangles.vertices.clear();
    rectangles.uv.clear();
    // A rectangle's corners are those of its corner tiles' quads: bottom-left, top-left, top-right, bottom-right.
    const auto addRectangle = [&](const TileRun& run, int bottom) {
        const std::array<std::pair<int, int>, kQuadCorners> corners = {
            {{bottom, run.first}, {run.top, run.first}, {run.top, run.last}, {bottom, run.last}}};
        for (int corner = 0; corner < kQuadCorners; ++corner) {
            const auto [row, column] = corners[corner];
            const int vertex = _quads[row * columns + column].firstVertex + corner;
            rectangles.vertices.push_back(quads.vertices[vertex]);
            rectangles.uv.push_back(quads.uv[vertex]);
        }
    };

    // The runs of the row last looked at, each with the rows above it that had the same run.
    std::vector<TileRun>& open = _openRuns;
    std::vector<TileRun>& runs = _rowRuns;
    open.clear();
    int openRow = -1;
    for (std::size_t at = 0; at < tiles.size();) {
        const int row = tiles[at] / columns;
        runs.clear();
        while (at < tiles.size() && tiles[at] / columns == row) {
            const int first = tiles[at] % columns;
            int last = first;
            for (++at; at < tiles.size() && tiles[at] == tiles[at - 1] + 1 && tiles[at] / columns == row &&
                       last - first + 1 < kMostJoinedTiles;
                 ++at) {
                ++last;
            }
            runs.push_back({first, last, row});
        }
        // Both lists go from left to right: a run that the row above had too grows downwards.
        std::size_t above = 0;
        for (TileRun& run : runs) {
            for (; above < open.size() && open[above].first < run.first; ++above) {
                addRectangle(open[above], openRow);
            }
            if (openRow == row - 1 && above < open.size() && open[above].first == run.first &&
                open[above].last == run.last && row - open[above].top < kMostJoinedTiles) {
                run.top = open[above].top;
                ++above;
            }
        }
        for (; above < open.size(); ++above) {
            addRectangle(open[above], openRow);
        }
        std::swap(open, runs);
        openRow = row;
    }
    for (const TileRun& run : open) {
        addRectangle(run, openRow);
    }

    _drawnRectangles += static_cast<int>(rectangles.vertices.size()) / kQuadCorners;
    _rectangleCorners.resize(rectangles.vertices.size());
    std::iota(_rectangleCorners.begin(), _rectangleCorners.end(), 0);
    rectangles.SetIndices(_rectangleCorners, engine::Topology::Quads);
}

void TileMapLayer::SetDepthWrite(bool write) {
    for (const engine::MaterialHandle& material : materials) {
        if (write) {
            material->SetShader(engine::Shader::TileLayerDepth);
        }
        MaterialLibrary::SetZWrite(material, write);
    }
}

void TileMapLayer::SetDepthTest(engine::DepthTest test) {
    for (const engine::MaterialHandle& material : materials) {
        MaterialLibrary::SetZTest(material, test);
    }
}

void TileMapLayer::UseShader(engine::Shader shader) {
    for (const engine::MaterialHandle& material : materials) {
        const int queue = material->renderQueue;
        material->SetShader(shader);
        material->renderQueue = queue;
    }
    SetDepthTest(engine::DepthTest::Always);
    SetDepthWrite(false);
}

void TileMapLayer::SetRenderQueue(int queue) {
    for (const engine::MaterialHandle& material : materials) {
        material->renderQueue = queue;
    }
}

void TileMapLayer::ShiftRenderQueue(int amount) {
    for (const engine::MaterialHandle& material : materials) {
        material->renderQueue += amount;
    }
}

void TileMapLayer::ReplaceRenderQueue(int from, int to) {
    for (const engine::MaterialHandle& material : materials) {
        if (material->renderQueue == from) {
            material->renderQueue = to;
        }
    }
}

}  // namespace ember
