#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/material.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/object/handle.h"
#include "field/tilemap/map_geometry.h"

namespace ember {

/// One layer of a map's tiles. Its quads are built once, page by page; a frame only chooses which of them to draw.
class TileMapLayer {
public:
    static constexpr std::uint8_t kNoDepthFlags = 255;

    /// Makes the meshes and a material for each page. A tile outside the pages is a DataError.
    void BuildMeshes(const MapGeometry& geometry, std::span<const engine::TextureHandle> pageTextures,
                     const engine::TextureHandle& sheet);
    void SetTextures(std::span<const engine::TextureHandle> pageTextures, const engine::TextureHandle& sheet);
    void Release();

    /// Draws what a view with its top-left corner at a map pixel sees, shifted on the screen by the extra offset.
    /// A tile in a cell where one of the covering layers has an opaque tile is left out: it could not be seen.
    /// With a picture key, every draw is a part of the map's picture, and a tile in a cell where one of the layers
    /// painted before it has an opaque tile only paints that cell's colours again: the screen leaves it out unless
    /// something else was drawn in between. A sorted layer's such tile still marks depth, which the screen keeps
    /// where a later draw tests it.
    void Draw(int viewX, int viewY, int layerIndex, int viewWidth, int viewHeight, int extraX = 0, int extraY = 0,
              std::span<const TileMapLayer* const> coveringLayers = {}, std::uint32_t pictureKey = 0,
              std::span<const TileMapLayer* const> paintedBefore = {});
    /// Draws the whole layer with its bottom-left corner at a world point.
    void DrawAt(float worldX, float worldY);

    /// Whether this layer, drawn after `below`, paints over each of its cells where it has an opaque tile, as the two
    /// stand now: both lie on the same screen pixels, this one is opaque and blends nothing through, and `below` marks
    /// no depth that later draws would test against.
    bool Covers(const TileMapLayer& below) const;
    /// Whether each pixel that this layer draws is its pages' own pixel, unblended and untouched by depth, as it
    /// stands now: its tiles' colours are then the very colours that any other layer like it gives the same cell.
    bool PaintsPagesAsTheyAre() const;
    /// Whether each pixel that this sorted layer draws is its pages' own pixel, unblended, as it stands now; it marks
    /// the pixels' depth for the figures as well.
    bool PaintsPagesMarkingDepth() const;
    /// Whether this layer paints each of its opaque tiles' cells with the pixels that `other` would paint there.
    bool PaintsOpaqueCellsOf(const TileMapLayer& other) const;
    /// Whether both lie on the same screen pixels in the same colour.
    bool PaintsLike(const TileMapLayer& other) const;

    /// The quads that the last Draw handed over: one a tile, or four for a large tile of a sorted layer.
    int GetDrawnQuadCount() const { return _drawnQuads; }
    /// The rectangles that the last Draw painted its opaque tiles with, each over one or more of those tiles.
    int GetDrawnRectangleCount() const { return _drawnRectangles; }
    /// The quads of those that only paint again a cell that an earlier layer painted whole.
    int GetRepaintQuadCount() const { return _repaintQuads; }
    /// How many indices the pages keep room for, in the lists that a frame's draws are gathered in and in their
    /// meshes, which every view fits into.
    std::size_t GetIndexRoom() const;

    void SetDepthWrite(bool write);
    void SetDepthTest(engine::DepthTest test);
    /// Keeps the render queue, and from then on ignores depth.
    void UseShader(engine::Shader shader);
    void SetRenderQueue(int queue);
    void ShiftRenderQueue(int amount);
    void ReplaceRenderQueue(int from, int to);

    std::string name;
    int kind = 0;  ///< 0: the layer has no tiles.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;  ///< A whole number of tiles.
    std::vector<std::int16_t> tileIds;
    std::vector<std::uint8_t> depthFlags;  ///< Which halves of a large tile join the depth of the one below.
    bool staticMeshes = false;             ///< Sorted by depth with the figures, and always drawn whole.

    std::vector<engine::MaterialHandle> materials;  ///< One for each page.
    bool visible = true;
    engine::Color colour = engine::kWhite;
    int offsetX = 0;  ///< Added to the view.
    int offsetY = 0;
    float floatOffsetX = 0;
    float floatOffsetY = 0;
    float scale = 1;
    engine::Quat rotation = engine::kNoRotation;  ///< About the layer's centre.

private:
    /// The columns and rows of the tiles that a view sees some of.
    struct ViewedTiles {
        int firstColumn = 0;
        int lastColumn = -1;
        int firstRow = 0;
        int lastRow = -1;

        bool Holds(int column, int row) const {
            return column >= firstColumn && column <= lastColumn && row >= firstRow && row <= lastRow;
        }
        bool operator==(const ViewedTiles&) const = default;
    };

    struct Page {
        /// The page's quads. A mesh is read when the frame is rendered, so a page that is drawn twice in a frame
        /// takes the indices of each draw from a set of submeshes of its own, the two sets sharing the quads.
        engine::MeshHandle mesh;
        int nextSet = 0;
        std::vector<int> indices;  ///< Those of the draw that is being collected.
        /// Those of its tiles that lie over an opaque tile of a layer drawn before, in a draw of their own.
        std::vector<int> repaintIndices;
        /// Those of its opaque tiles, which a second draw of the mesh paints without looking into the sheet.
        std::vector<int> wholeIndices;
        /// A copy of the page's material for them, made anew for each draw.
        engine::MaterialHandle wholeMaterial;
        /// The opaque tiles of the draw that is being collected, while they are to be painted as rectangles.
        std::vector<int> wholeTiles;
        /// Those rectangles, made anew for each draw: a page's neighbouring tiles are neighbours on the page too, so
        /// one quad over many of them samples what their own quads would. The driver spends far less on a few large
        /// quads than on many small ones.
        std::array<engine::MeshHandle, 2> rectangleMeshes;
        /// The collection that each of the two sets of submeshes (and rectangle meshes) was last given; a set that
        /// holds the present one is drawn as it stands.
        std::array<std::uint64_t, 2> setCollections{};
    };

    /// What decides which tiles a draw collects, and on which list each goes. The tiles' opacity is fixed once the
    /// meshes are built, so a layer is known by the serial of its build.
    struct CollectionKey {
        bool valid = false;
        bool allTiles = false;  ///< The whole layer, not the view's tiles.
        bool apart = false;
        bool joins = false;
        ViewedTiles viewed;
        std::vector<std::uint64_t> covering;
        std::vector<std::uint64_t> paintedBefore;
    };

    /// Tiles side by side in a row, and the rows above them that have the same run.
    struct TileRun {
        int first = 0;
        int last = 0;
        int top = 0;
    };

    /// Where a tile's quad lies; a tile that is not there has no page.
    struct TileQuad {
        int page = -1;
        int firstVertex = 0;
    };

    /// Collects the draw's tiles anew unless the last collection had the same key; the lists of a collection stay
    /// until the next, so a view that shows the same tiles as the last one costs no more than its draws.
    template <typename Collect>
    void CollectUnlessKept(bool allTiles, bool apart, const ViewedTiles& viewed,
                           std::span<const TileMapLayer* const> coveringLayers,
                           std::span<const TileMapLayer* const> paintedBefore, Collect collect);
    void CollectTiles(const ViewedTiles& viewed, std::span<const TileMapLayer* const> coveringLayers,
                      std::span<const TileMapLayer* const> paintedBefore);
    /// Whether the layer could cover another now, whatever that other is.
    bool DrawsOpaque() const;
    bool LiesFlat() const;
    ViewedTiles TilesInView(int left, int top, int viewWidth, int viewHeight) const;
    /// All of them, and with layers painted before, apart those over their opaque tiles that the view showed them.
    void CollectAllTiles(std::span<const TileMapLayer* const> paintedBefore, const ViewedTiles& viewed);
    /// Whether this draw paints the opaque tiles apart: the layer is wholly visible and draws with a tile shader.
    bool DrawsOpaqueTilesApart() const;
    /// Whether a draw at this position paints its opaque tiles as rectangles. Only while a map pixel is a pixel of
    /// the target does every pixel of a rectangle sample the texel that its own tile's quad would give it.
    bool JoinsOpaqueTiles(engine::Vec2 position) const;
    /// Puts a tile's quad on the list that it is drawn with.
    void CollectTile(Page& page, int tile, bool apart);
    void DrawCollected(engine::Vec2 position);
    /// Queues one of the layer's draws, as a part of the map's picture where the draw has a key.
    void Submit(const engine::MeshHandle& mesh, const engine::Mat4& matrix, const engine::MaterialHandle& material,
                int subMesh = 0, bool repaints = false) const;
    void DrawOpaqueTiles(Page& page, const engine::Mat4& matrix, const engine::MaterialHandle& material, bool fresh);
    /// Makes the rectangles of whole tiles that cover the tiles, given in the order of the map, from the corners
    /// of the tiles' quads in `quads`.
    void JoinTiles(std::span<const int> tiles, const engine::Mesh& quads, engine::Mesh& rectangles);

    MapGeometry _geometry;
    std::vector<Page> _pages;
    std::vector<TileQuad> _quads;
    /// For each tile, whether it paints its whole cell opaque: its outline has no gap, and the page has no pixel that
    /// shows through there. Empty while no tile does, or the pages' pixels were not at hand.
    std::vector<bool> _opaqueTiles;
    bool _joinsOpaqueTiles = false;  ///< For the draw that is being collected.
    int _drawnQuads = 0;
    int _drawnRectangles = 0;
    int _repaintQuads = 0;
    std::uint32_t _pictureKey = 0;  ///< For the draw that is being collected.
    // Kept from draw to draw, so that joining tiles asks for no memory.
    std::vector<TileRun> _openRuns;
    std::vector<TileRun> _rowRuns;
    std::vector<int> _rectangleCorners;
    std::uint64_t _buildSerial = 0;  ///< Unique to each build of the meshes, among all layers.
    CollectionKey _collected;
    std::uint64_t _collection = 0;  ///< Counts the collections; the meshes hold 0 until they are given one.
};

}  // namespace ember
