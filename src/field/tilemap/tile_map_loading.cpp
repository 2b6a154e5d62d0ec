/*
 * Loads a map from its file step by step and lets all of it go again. Load empties the map, opens
 * a reader on the bytes and runs LoadStep to the end, so a caller gets a finished map, false or an
 * error. The steps share _loadState, _loadCounter and _reader, and their order matters: objects
 * are read from the same reader as the chunks, and layers need the pages and sheets. Maps within
 * maps go through Load again by way of LoadNestedMap, one level deeper.
 */
#include <algorithm>
#include <optional>

#include "engine/graphics/texture.h"
#include "engine/platform/errors.h"
#include "field/tilemap/map_files.h"
#include "field/tilemap/tile_map.h"
#include "render/display/display_model.h"
#include "storage/file_util.h"

namespace ember {
namespace {

using namespace map_files;

constexpr int kDeepestNesting = 6;
constexpr int kShiftedModelOffset = -6;
constexpr int kRecordObjectMode = 3;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

/// The name before a marker in a layer's name, if there is one.
std::optional<std::string> NameBefore(std::string_view marker, const std::string& layerName) {
    // The first marker counts, and one at the very start leaves no name to give: for a marker
    // "_m", "gate_m2" yields "gate" and "_m2" yields nothing.
    const std::size_t at = layerName.find(marker);
    return at != std::string::npos && at > 0 ? std::optional(layerName.substr(0, at)) : std::nullopt;
}

}  // namespace

TileMap::TileMap() = default;

TileMap::~TileMap() {
    Dispose();
}

// False means that the file could not be read; the map is then unloaded but keeps its mapName. Bad
// data disposes of the map and is thrown on with the file in front, so an error in a nested map
// reads "outer: inner: reason".
bool TileMap::Load(std::string_view name, int id) {
    std::string ownName(name);  // The view may be of `mapName`.
    Dispose();
    ResetForLoad();
    mapName = std::move(ownName);
    _modelOffsetX = Contains(mapName, kShiftedMarker) ? kShiftedModelOffset : 0;

    const std::string file = MapFile(mapName);
    auto bytes = FileUtil::ReadBytes(file);
    if (!bytes) {
        return false;
    }
    _requestedMapId = id;
    _reader = std::make_unique<ChunkReader>(std::move(*bytes));
    EnterLoadState(LoadState::Grid);
    try {
        FinishLoading();
    } catch (const engine::DataError& error) {
        Dispose();
        throw engine::DataError(fmt::format("{}: {}", file, error.what()));
    }
    return true;
}

bool TileMap::LoadById(int id) {
    flagsLayer.clear();
    mapRecord = GetMapEntry(id);
    const bool found = Load(std::string(kMapFolder) + mapRecord.fileName, id);
    // Load resets mapId to kByName, and its first step, which sets the id again, is not reached
    // when the file is not found. Setting it here gives the map its id in that case too.
    mapId = id;
    return found;
}

bool TileMap::LoadFromFiles(std::string_view name, int id) {
    _plainFiles = true;
    const bool found = Load(name, id);
    _plainFiles = false;
    return found;
}

void TileMap::ResetForLoad() {
    mapId = kByName;
    _markerObjectIndex = -1;
    wrapX = false;
    updateModels = true;
    colour = engine::kWhite;
    tint = engine::kWhite;
    effectCounter = 0;
    dynamicFlags.assign(kMaxCells, 0);
}

// In the Unloaded state LoadStep changes nothing, so without the look at _reader this loop would
// not end for a map that has no load under way.
void TileMap::FinishLoading() {
    while (_reader && !LoadStep()) {
    }
}

// Does the work of a whole state, or of one item in a counted state. A counted state takes one
// call more than it has items: with 3 pages, three calls load pages 0 to 2 and the fourth only
// moves on to the sheets.
bool TileMap::LoadStep() {
    switch (_loadState) {
        case LoadState::Grid:
            if (_requestedMapId != kByName) {
                mapRecord = GetMapEntry(_requestedMapId);
                // The story's changes to the map wait for the objects and layers that they change.
                ReadAttributes(mapName);
                mapId = _requestedMapId;
            }
            EnterLoadState(LoadState::Chunks);
            break;
        case LoadState::Chunks:
            ReadChunks();
            EnterLoadState(LoadState::Objects);
            break;
        case LoadState::Objects:
            LoadNextItem(_objectRecordCount, &TileMap::LoadObjectRecord, LoadState::Pages);
            break;
        case LoadState::Pages:
            // Pictures that are read as plain files are loaded later anyway.
            if (_loadCounter == 0 && !_plainFiles) {
                DecodePagesSoon();
            }
            LoadNextItem(pageCount, &TileMap::LoadPage, LoadState::Sheets);
            break;
        case LoadState::Sheets:
            LoadNextItem(sheetCount, &TileMap::LoadSheet, LoadState::Layers);
            break;
        case LoadState::Layers:
            BuildLayers();
            EnterLoadState(LoadState::ChildMaps);
            break;
        case LoadState::ChildMaps:
            LoadNextItem(_childMapCount, &TileMap::LoadChildMap, LoadState::ChainedMap);
            break;
        case LoadState::ChainedMap:
            CompleteLoad();
            break;
        case LoadState::Unloaded:
        case LoadState::Loaded:
            break;
    }
    return IsLoaded();
}

void TileMap::EnterLoadState(LoadState state) {
    _loadState = state;
    _loadCounter = 0;
}

void TileMap::LoadNextItem(int count, void (TileMap::*load)(int), LoadState next) {
    if (_loadCounter < count) {
        (this->*load)(_loadCounter++);
    } else {
        EnterLoadState(next);
    }
}

std::unique_ptr<TileMap> TileMap::LoadNestedMap(std::string_view name, int baseY) const {
    // The depth is handed from parent to child, so a map that names itself ends in an error and
    // not in endless recursion.
    if (_nesting >= kDeepestNesting) {
        throw engine::DataError("the map contains itself");
    }
    auto map = std::make_unique<TileMap>();
    map->_nesting = _nesting + 1;
    map->depthBaseY = baseY;
    map->Load(name);
    return map;
}

void TileMap::LoadObjectRecord(int index) {
    // The fields lie in the file in this order, and all are read before the early return below;
    // otherwise the next record would start at the wrong place.
    const bool isSwitch = _reader->ReadInt() != 0;
    const int x = _reader->ReadInt();
    const int y = _reader->ReadInt();
    const std::string name = _reader->ReadCString();
    const std::string path = std::string(kObjectFolder) + name;

    std::shared_ptr<MapObject> object;
    if (FindObjectTextureIndex(name) >= 0 || FileUtil::Exists(path + std::string(kPictureExtension))) {
        object = CreatePictureObject(name);
        object->kind = isSwitch ? MapObjectKind::FloorSwitch : MapObjectKind::Picture;
    } else {
        object = std::make_shared<MapObject>(MapObject{.kind = MapObjectKind::ChildMap, .name = name});
        object->childMap = LoadNestedMap(path, y);
        depthBaseY = 0;
        if (!object->childMap->IsLoaded()) {
            // An object with neither a picture nor a map is left out without an error, so an index
            // into mapObjects need not be the record's number.
            return;
        }
        for (TileMapLayer& layer : object->childMap->layers) {
            // Each record's map gets a shift of its own, the earlier the larger: of 3 records, the
            // first shifts by 3, the second by 2 and the last by 1.
            layer.ShiftRenderQueue(_objectRecordCount - index);
        }
    }
    object->x = x;
    object->y = y;
    object->mode = kRecordObjectMode;
    if (Contains(name, kFootprintMarker)) {
        _markerObjectIndex = static_cast<int>(mapObjects.size());
    }
    mapObjects.push_back(std::move(object));
}

// A layer whose name is not in kLayerQueues takes the queue of the layer before it: after one at
// 10, an unlisted layer is at 10 as well. The highest queue so far is kept apart, for the models
// and pictures that layers name; each model raises it, which leaves the queues of later tile
// layers alone.
void TileMap::BuildLayers() {
    int queue = kLayerQueues[0].queue;
    int topQueue = queue;
    for (TileMapLayer& layer : layers) {
        if (const auto* named = std::ranges::find(kLayerQueues, layer.name, &LayerQueue::name);
            named != std::end(kLayerQueues)) {
            queue = named->queue;
        }
        topQueue = std::max(topQueue, queue);
        layer.staticMeshes = layer.name == kSortedLayer;

        const auto model = NameBefore(kModelMarker, layer.name);
        const auto displayModel = NameBefore(kDisplayModelMarker, layer.name);
        const auto picture = NameBefore(kPictureMarker, layer.name);
        if (model || displayModel || picture) {
            // Such a layer only says what to put there and where; kind 0 keeps BuildLayerMesh from
            // making quads for it.
            layer.kind = 0;
        }
        BuildLayerMesh(layer);
        layer.SetRenderQueue(queue);

        if (model) {
            AddLayerModel(*model, topQueue);
        }
        if (displayModel) {
            AddLayerDisplayModel(layer, *displayModel, topQueue);
        }
        if (picture) {
            AddLayerPicture(layer, *picture, topQueue);
        }
    }
}

void TileMap::BuildLayerMesh(TileMapLayer& layer) {
    if (layer.kind != 0) {
        layer.BuildMeshes(*this, _pageTextures, _sheetTextures.front());
        layer.SetDepthWrite(layer.staticMeshes);
    }
}

void TileMap::AddLayerDisplayModel(const TileMapLayer& layer, const std::string& name, int queue) {
    auto model = std::make_shared<DisplayModel>();
    if (!model->LoadByName(fmt::format("{}{}{}", kDisplayModelFolder, name, kDisplayModelMarker), true)) {
        throw engine::DataError(fmt::format("there is no display model '{}'", name));
    }
    model->SetRenderQueue(queue);
    mapObjects.push_back(std::make_shared<MapObject>(MapObject{.kind = MapObjectKind::DisplayModel,
                                                               .name = name,
                                                               .x = layer.x + layer.width / 2,
                                                               .y = layer.y + layer.height / 2,
                                                               .model = std::move(model)}));
}

void TileMap::AddLayerPicture(const TileMapLayer& layer, const std::string& name, int queue) {
    auto object = std::make_shared<MapObject>(
        MapObject{.name = name, .x = layer.x, .y = layer.y, .centred = Contains(name, kCentredMarker)});
    const std::string path = std::string(kLayerFolder) + name;
    if (const std::string file = path + std::string(kPictureExtension); FileUtil::Exists(file)) {
        const engine::TextureHandle texture = FileUtil::LoadTexture(file, _plainFiles);
        object->sprite.emplace().SetTexture(texture, true);
        object->sprite->SetRenderQueue(queue);
        if (object->centred) {
            // The centred marker replaces the layer's position, but only for a picture, whose size
            // is known here; a nested map stays where the layer is.
            object->x = (kScreenWidth - texture->GetWidth()) / 2;
            object->y = (kScreenHeight - texture->GetHeight()) / 2;
        }
    } else {
        object->kind = MapObjectKind::ChildMap;
        object->childMap = LoadNestedMap(path);
    }
    mapObjects.push_back(std::move(object));
}

// Tries the name with 1 and then with 2. An entry is added even if neither loads, so that a place
// in childMaps always matches its index.
void TileMap::LoadChildMap(int index) {
    auto child = LoadNestedMap(ChildMap(mapName, 1, index));
    if (!child->IsLoaded()) {
        child = LoadNestedMap(ChildMap(mapName, 2, index));
    }
    if (!child->IsLoaded()) {
        child->Dispose();
    }
    childMaps.push_back(std::move(child));
}

void TileMap::CompleteLoad() {
    if (const std::string chained = mapName + std::string(kChainedSuffix); FileUtil::Exists(MapFile(chained))) {
        chainedMap = LoadNestedMap(chained);
    }
    _reader.reset();
    EnterLoadState(LoadState::Loaded);
    ApplyScroll(0, 0, 0, 0);
    if (_requestedMapId != kByName) {
        ApplyMapProgressState();
    }
    // The list is emptied before the first command runs, so a command that queues another or
    // disposes of the map does not disturb this loop.
    for (const auto& command : std::exchange(_pendingCommands, {})) {
        command();
    }
}

void TileMap::Dispose() {
    EnterLoadState(LoadState::Unloaded);
    _reader.reset();
    _pendingCommands.clear();
    _layerCount = 0;
    _objectRecordCount = 0;

    chainedMap.reset();
    childMaps.clear();
    _containerMaps = {};
    UnloadPagesAndSheets();
    for (TileMapLayer& layer : layers) {
        layer.Release();
    }
    layers.clear();

    // Objects are shared, so another holder may keep one alive after the list is cleared; what it
    // draws with is released here all the same.
    for (const auto& object : mapObjects) {
        if (object->sprite) {
            object->sprite->Release();
        }
        if (object->model) {
            object->model->Release();
        }
        object->childMap.reset();
    }
    mapObjects.clear();
    UnloadModels();
    std::ranges::for_each(std::exchange(_objectTextures, {}), FileUtil::ReleaseTexture);
    mapName.clear();
}

}  // namespace ember
