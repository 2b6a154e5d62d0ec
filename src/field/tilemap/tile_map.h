#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/rect.h"
#include "engine/platform/bytes.h"
#include "field/tilemap/map_geometry.h"
#include "field/tilemap/map_object.h"
#include "field/tilemap/tile_map_layer.h"
#include "render/virtual_screen.h"

namespace ember {

class ChunkReader;
class ModelObject;

/// A row of the list of all maps.
struct MapRecord {
    int id = 0;
    int backgroundId = 0;  ///< What its battles are fought in front of.
    int nameTextId = 0;    ///< Among the messages of places.
    int music = 0;         ///< The music number of an arrival by its doors and exits; 0 keeps what plays.
    std::string fileName;  ///< Under the map folder.
};

struct BackgroundRecord {
    int id = 0;
    std::string fileName;
};

/// How a numbered child map is shown. Scripts give these by number; any other shows it at the alpha it has.
enum class ChildFade { Hidden = 0, In = 1, Out = 2, Pulse = 3 };

/// The `mode` of the switch operations. Any other value is On.
struct SwitchMode {
    static constexpr int kOff = 0;
    static constexpr int kOn = 1;
    static constexpr int kToggle = -1;
    static constexpr int kToggleUnlessLocked = -2;
};

/// A layered picture made of tiles, with the grid that movement goes by and the things that lie on it. Field maps,
/// battle backgrounds and the small maps inside them are all of this class. Positions are map pixels from the top-left
/// corner unless they are called cells. Each heading below is a source file.
class TileMap : public MapGeometry, public CellGrid {
public:
    static constexpr int kByName = -1;
    static constexpr int kAllLayers = -1;

    TileMap();
    ~TileMap();
    TileMap(const TileMap&) = delete;
    TileMap& operator=(const TileMap&) = delete;

    // ---- Catalogue: the list of all maps, read once at start-up.

    static void LoadMapList();
    static void LoadMapIndex();
    /// Takes the list of maps from the bytes of the index file. Throws `DataError`, naming the file, for a list without
    /// a map, a number that two maps share and one that a saved game cannot hold; the list before stays.
    static void UseMapIndex(engine::Bytes bytes);
    /// Throws `DataError`, naming the field data, when a map of the list has no record there or a door or exit of a
    /// record leads to a map that the list does not have or a figure starts an event that the event names lack; naming
    /// the destination map's warps, when a warp does.
    static void CheckFieldData();
    /// The first map stands in for an unknown number.
    static const MapRecord& GetMapEntry(int id);
    /// Whether the list of maps has one of that number; reads the list the first time.
    static bool IsKnownMap(int id);
    /// The columns and rows of a known map's movement grid, read from its attribute file; the grid's first size when
    /// the map has none. A malformed file is a DataError that names it.
    static std::pair<int, int> ReadGridSize(int id);
    /// Whether the party can stand on a cell of a known map as the map is read: inside its grid and no wall. What the
    /// running game changes in the cells is left aside.
    static bool CanStandAt(int id, int x, int y);
    /// 0 for an unknown name.
    static int FindMapIdByName(std::string_view fileName);
    static std::vector<std::string> GetMapFileNames();
    /// A name for `Load`.
    static std::string GetBackgroundName(int id);
    static std::uint32_t GetSharedTileFlags(int type);
    /// This map's two values in the pair file; zeros when it has none.
    std::pair<int, int> GetMapPair() const;

    // ---- Loading. False means that there is no such map; a malformed one is a DataError that names it. Either
    // leaves this map empty.

    /// With a number, the map's grid is loaded too.
    bool Load(std::string_view name, int id = kByName);
    bool LoadById(int id);
    bool LoadFromFiles(std::string_view name, int id);
    /// One piece of the load. True once the map is loaded.
    bool LoadStep();
    void FinishLoading();
    bool IsLoaded() const { return _loadState == LoadState::Loaded; }
    void Dispose();

    // ---- Reading.

    /// A map of the list needs its attribute file, with both its layers of cells. The story's changes to the map
    /// follow (`ApplyMapProgressState`); a load by number makes them once it has built what they change.
    void LoadAttributes(std::string_view name);
    /// A DataError that names the attribute file, unless the map's field data holds a code pair for each event cell.
    void CheckEventCells(std::size_t codePairCount) const;

    // ---- Textures.

    static engine::TextureHandle GetPageTexture(std::string_view name, bool deferred);
    /// Has the pages of a map that is about to be loaded decoded on pool threads, so that its load only takes them.
    static void DecodePagesSoon(int id);
    /// The same for a map loaded by its name, as Load takes it.
    static void DecodePagesSoon(std::string_view name);
    /// Gives back the memory of the pictures, and takes it again. The map must not be drawn in between.
    void ReleaseTextures();
    void ReloadTextures();
    /// A rectangle of a picture of one byte a pixel. What lies outside the picture is 0.
    static engine::Bytes CopySubImage(engine::ByteView image, int imageWidth, int imageHeight, int x, int y, int width,
                                      int height);

    // ---- Grid, in cells. Queries wrap around the edges; writes outside the grid are ignored.

    /// 0 for a disabled cell, and in row 0.
    int GetTileAttribute(int x, int y) const;
    /// How many event cells come before this cell in reading order.
    int GetEventIndex(int x, int y) const;
    /// Bits of tile_flags.h.
    std::uint32_t GetTileFlags(int x, int y) const;
    void SetTileAttribute(int x, int y, int value);
    void SetTileEnabled(int x, int y, bool enabled);
    /// Gives a cell another TileType.
    void SetLayerTile(int x, int y, int value);
    void SetDynamicFlags(int x, int y, std::uint32_t flags);

    // ---- Update: the view and the frame.

    /// Brings a point, measured from the grid's origin, to the middle of the screen. The parallax moves only the
    /// chained map and some models.
    void SetScroll(int x, int y, int parallaxX = 0, int parallaxY = 0);
    void SetViewScale(float scale);
    /// Advances what moves on the map, and draws it all.
    void Update();
    /// `Update` with the layers and pictures waved. A wave is (frequency, amplitude, phase).
    void UpdateWithColours(engine::Vec4 waveA, engine::Vec4 waveB);
    void UseColourShaders();
    void UseFlatShader();
    void StepModels(int frames);
    void DrawChildMapAt(TileMap& child, int x, int y) const;
    static void DrawChildMapAtScreen(TileMap& child, int worldX, int worldY);

    // ---- Commands. The first four wait for the end of the load.

    void SetContainerTiles(int kind, int column, int row, bool open);
    /// As above, but all such containers of a map share the pictures of the first.
    void SetNumberedContainerTiles(int number, int column, int row, bool open);
    /// Shows the first group of child maps for selector 0, otherwise the second.
    void SetUpperLayerGroup(int selector, bool fade);
    /// Brightens or darkens the channels of bits 0x20 (red), 0x40 and 0x80 (blue).
    void SetColourFilter(int channels, int level);
    void SetChildGroupVisible(std::string_view text, bool show, bool fade, int queue);
    void SetChildLayerVisible(int index, int mode, int queue);
    void SetColour(engine::Color newColour);
    void SetLayersAlpha(float alpha);

    // ---- Progress.

    /// Makes the maps that change with the story match it.
    void ApplyMapProgressState();
    static bool IsProgressInRange(int index, int min, int max);

    // ---- Objects. "ByPart" matches every name that contains the text. A search that fails gives null.

    MapObject& GetObject(int index) const;
    engine::Rect GetObjectRect(int index) const;
    MapObject* FindObjectByName(std::string_view name) const;
    MapObject* FindObjectAtPosition(int x, int y) const;
    MapObject* FindObjectNear(int x, int y, std::string_view text, int range) const;
    ModelObject* FindModelByName(std::string_view name) const;
    /// Every model that its layer gave that name.
    void ForModelsNamed(std::string_view name, const std::function<void(ModelObject&)>& change) const;
    void SetObjectValue(int index, bool visible);
    void ToggleObjectVisible(int index);
    /// These two return the last object that they changed.
    MapObject* SetObjectsVisibleByPart(std::string_view text, bool visible);
    MapObject* SetObjectsVisibleByName(std::string_view name, bool visible);
    void SetObjectsVisibleAndQueueByPart(std::string_view text, bool visible, int queue);
    /// These four reach the 3D models of that name too.
    void SetObjectValueByName(std::string_view name, bool visible);
    void SetObjectPositionByName(std::string_view name, int x, int y);
    void MoveObjectByName(std::string_view name, int dx, int dy);
    void SetObjectAlphaByName(std::string_view name, float alpha);
    void SetDisplayModelPositions(int x, int y);
    /// A picture of the object folder that is not yet among `mapObjects`.
    std::shared_ptr<MapObject> CreatePictureObject(std::string_view name);
    int AddObjectTexture(std::string_view name);
    engine::TextureHandle FindObjectTexture(std::string_view name) const;
    /// Works the floor switch nearest to a point of the screen.
    void ToggleSwitchAt(int screenX, int screenY, int mode, std::uint32_t eventBits);
    void SetSwitch(int index, int mode);
    void UpdateLinkedDoors(const MapObject& floorSwitch);
    /// Leaves a footprint on a cell, if the map has a picture for them.
    void AddStepEffect(int column, int row, int direction);

    std::string mapName;
    int mapId = 0;  ///< kByName when it was loaded so.
    MapRecord mapRecord;

    std::vector<TileMapLayer> layers;
    int layerMask = kAllLayers;
    std::vector<std::shared_ptr<MapObject>> mapObjects;
    std::vector<std::shared_ptr<ModelObject>> models;
    std::vector<std::unique_ptr<TileMap>> childMaps;  ///< One whose file is missing is an empty map.
    std::unique_ptr<TileMap> chainedMap;              ///< A far view that scrolls with this map.
    int chainedMapOffsetY = 0;

    int viewX = 0;
    int viewY = 0;
    int viewWidth = kScreenWidth;
    int viewHeight = kScreenHeight;
    bool wrapX = false;  ///< The map repeats beyond its edges.

    engine::Color colour = engine::kWhite;
    engine::Color tint = engine::kWhite;     ///< What the colour filter last asked for.
    ChildFade fadeMode = ChildFade::Hidden;  ///< As a numbered child map.
    int effectCounter = 0;                   ///< Set to 1, it starts the map's own screen effect.
    bool updateModels = true;
    bool silent = false;  ///< Floor switches make no sound.

private:
    /// In the order in which a load passes through them.
    enum class LoadState { Unloaded, Grid, Chunks, Objects, Pages, Sheets, Layers, ChildMaps, ChainedMap, Loaded };

    static constexpr int kObjectQueue = 2601;

    void ResetForLoad();
    void EnterLoadState(LoadState state);
    void LoadNextItem(int count, void (TileMap::*load)(int), LoadState next);
    std::unique_ptr<TileMap> LoadNestedMap(std::string_view name, int baseY = 0) const;
    void LoadObjectRecord(int index);
    void LoadChildMap(int index);
    void BuildLayers();
    void BuildLayerMesh(TileMapLayer& layer);
    void AddLayerModel(const std::string& name, int& topQueue);
    void PlaceModels(int parallaxX, int parallaxY);
    void UpdateModels();
    void DrawContainerModels(const TileMap& child, int x, int y, int queue) const;
    void UnloadModels();
    void AddLayerDisplayModel(const TileMapLayer& layer, const std::string& name, int queue);
    void AddLayerPicture(const TileMapLayer& layer, const std::string& name, int queue);
    void CompleteLoad();
    /// The attribute file alone, without the story's changes to the map.
    void ReadAttributes(std::string_view name);

    void ReadChunks();
    void ReadHeader();
    void ReadLayer();

    void LoadPage(int index);
    /// Has the pages that are not loaded yet decoded on pool threads, all at once, for LoadPage to take.
    void DecodePagesSoon() const;
    void LoadSheet(int index);
    void UnloadPagesAndSheets();

    void ApplyScroll(int x, int y, int parallaxX, int parallaxY);
    void RunMapEffect();
    void DrawLayers(int x, int y, int extraX, int extraY);
    void DrawWrappedLayers();
    void DrawObject(MapObject& object);
    void DrawPicture(MapObject& object) const;
    void DrawContainer(MapObject& object);
    void DrawFadingChildMap(TileMap& child) const;

    MapObject& PlaceContainer(int kind, int column, int row, int offsetX);
    int FindObjectTextureIndex(std::string_view name) const;

    LoadState _loadState = LoadState::Unloaded;
    int _loadCounter = 0;  ///< The next item of the load state.
    int _requestedMapId = kByName;
    int _nesting = 0;  ///< How many maps this one lies inside.
    int _layerCount = 0;
    int _childMapCount = 0;
    int _objectRecordCount = 0;
    bool _plainFiles = false;
    std::unique_ptr<ChunkReader> _reader;
    std::vector<std::function<void()>> _pendingCommands;

    std::vector<engine::TextureHandle> _pageTextures;
    std::vector<engine::TextureHandle> _sheetTextures;
    /// The layers that paint over the one being drawn, kept with its room from frame to frame.
    std::vector<const TileMapLayer*> _coveringLayers;
    /// The layers of the map's picture painted before it whose opaque tiles it would only paint again, kept likewise.
    std::vector<const TileMapLayer*> _paintedBefore;
    std::vector<engine::TextureHandle> _objectTextures;
    std::array<std::shared_ptr<TileMap>, 2> _containerMaps;  ///< Closed and open.
    int _markerObjectIndex = -1;                             ///< The object from which footprints are copied.
    int _modelOffsetX = 0;
};

}  // namespace ember
