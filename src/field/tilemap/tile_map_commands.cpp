/*
 * Changes how a map looks while it is in use: its containers, upper layer groups, child layers and
 * tint. Container, group and filter commands that come before the map is loaded are put in
 * _pendingCommands as calls to themselves with the same arguments. A colour filter is turned into
 * a tint, which SetColour hands down to layers, models, objects and nested maps.
 */
#include <algorithm>

#include "core/util/checked.h"
#include "field/models/model_object.h"
#include "field/tilemap/map_files.h"
#include "field/tilemap/tile_map.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

using map_files::kCellSize;

constexpr int kUpperGroupQueue = 2900;
constexpr int kFullChannel = 255;

/// On this map a white filter is a veil over the scenery, since its picture is too bright to brighten.
constexpr int kVeiledMap = 141;

/// Lights keep their colour however the map around them is tinted.
constexpr std::string_view kUntintedObjects[] = {"lamplight", "beaconlight"};

// Gives red, green and blue on a scale where 255 leaves the picture unchanged and more brightens
// it. A chosen channel moves by twice the level: -50 gives 155, 20 gives 295, and -200 stops at 8.
// Channels that are not chosen stay at 255.
std::array<int, 3> FilterChannels(int channels, int level) {
    constexpr int kRed = 0x20;
    constexpr int kAllChannels = 0xE0;
    constexpr int kDarkest = 8;
    if ((channels & kAllChannels) == kAllChannels && level < 0) {
        // Full darkness is a case of its own, since the formula below would give a red of -322. At
        // -64 that formula gives 110, 160 and 224.
        if (level == -kFullChannel) {
            return {0, 0, 0};
        }
        // Night falls blue: red goes first.
        return {level * 145 / 64 + kFullChannel, level * 95 / 64 + kFullChannel, level * 31 / 64 + kFullChannel};
    }
    const auto channel = [&](int bit) {
        return (channels & bit) != 0 ? std::max(level * 2 + kFullChannel, kDarkest) : kFullChannel;
    };
    return {channel(kRed), channel(kRed << 1), channel(kRed << 2)};
}

}  // namespace

MapObject& TileMap::PlaceContainer(int kind, int column, int row, int offsetX) {
    const int x = (column + gridOffsetX) * kCellSize;
    const int y = (row + gridOffsetY) * kCellSize;
    // An object already standing on the spot is reused, so opening a container swaps its picture
    // instead of stacking a second object. The kind then has no effect here, as it only names a
    // new object.
    MapObject* object = FindObjectAtPosition(x, y);
    if (object == nullptr) {
        MapObject fresh{.kind = MapObjectKind::Container, .name = map_files::ContainerName(kind), .x = x, .y = y};
        // The pointer stays good when mapObjects grows, because the vector holds shared pointers
        // and the object itself does not move.
        object = mapObjects.emplace_back(std::make_shared<MapObject>(std::move(fresh))).get();
    }
    object->offsetX = offsetX;
    object->offsetY = -2 * kCellSize;
    // The row is added so that containers further down the map come later in the queue.
    object->renderQueue = RenderQueue::kCharacter + row;
    return *object;
}

void TileMap::SetContainerTiles(int kind, int column, int row, bool open) {
    if (!IsLoaded()) {
        // The arguments are captured by value, since the caller's own are gone by the time the
        // command runs.
        _pendingCommands.emplace_back([=, this] { SetContainerTiles(kind, column, row, open); });
        return;
    }
    // Loaded before the object is placed, so that a failed load does not leave a container without
    // a picture.
    auto picture = LoadNestedMap(map_files::ContainerMap(kind, open));
    PlaceContainer(kind, column, row, 1 - kCellSize).childMap = std::move(picture);
}

void TileMap::SetNumberedContainerTiles(int number, int column, int row, bool open) {
    if (!IsLoaded()) {
        // SetContainerTiles queues itself, so a container asked for this early gets a picture of
        // its own and not one of the shared pair.
        SetContainerTiles(number, column, row, open);
        return;
    }
    // Both states are loaded once and shared by the containers placed below.
    if (!_containerMaps[0]) {
        _containerMaps = {LoadNestedMap(map_files::ContainerMap(number, false)),
                          LoadNestedMap(map_files::ContainerMap(number, true))};
    }
    PlaceContainer(number, column, row, -kCellSize).childMap = _containerMaps[open ? 1 : 0];
}

void TileMap::SetUpperLayerGroup(int selector, bool fade) {
    if (!IsLoaded()) {
        _pendingCommands.emplace_back([=, this] { SetUpperLayerGroup(selector, fade); });
        return;
    }
    // Exactly one group is asked to show: the first for selector 0, the second for any other
    // value.
    SetChildGroupVisible(map_files::UpperGroupText(1), selector == 0, fade, kUpperGroupQueue);
    SetChildGroupVisible(map_files::UpperGroupText(2), selector != 0, fade, kUpperGroupQueue);
}

void TileMap::SetChildGroupVisible(std::string_view text, bool show, bool fade, int queue) {
    const auto found = std::ranges::find_if(
        childMaps, [&](const auto& child) { return child->mapName.find(text) != std::string::npos; });
    if (found == childMaps.end() || (*found)->layers.empty()) {
        return;
    }
    TileMap& child = **found;
    child.layerMask = show ? kAllLayers : 0;
    child.fadeMode = show ? ChildFade::In : ChildFade::Out;
    child.layers.front().SetRenderQueue(queue);
    // The alpha from which a fade starts. Showing with a fade begins at 0 and hiding with one at
    // 1; without a fade the layer gets its final value at once.
    child.layers.front().colour.a = show != fade ? 1.0f : 0.0f;
}

void TileMap::SetChildLayerVisible(int index, int mode, int queue) {
    TileMap& child = *At(childMaps, index);
    child.layerMask = mode != 0 ? kAllLayers : 0;
    // The mode is stored as it is, so it has to be one of ChildFade's values.
    child.fadeMode = static_cast<ChildFade>(mode);
    if (!child.layers.empty()) {
        child.layers.front().SetRenderQueue(queue);
    }
}

void TileMap::SetColourFilter(int channels, int level) {
    if (!IsLoaded()) {
        _pendingCommands.emplace_back([=, this] { SetColourFilter(channels, level); });
        return;
    }
    const auto [red, green, blue] = FilterChannels(channels, level);
    const auto fraction = [](int channel) { return static_cast<float>(channel) / kFullChannel; };
    tint = {fraction(red), fraction(green), fraction(blue)};
    // Only an even brightening becomes a veil. At level 20 on all channels each is 295, or about
    // 1.157, which makes white with an alpha of about 0.078. SetColour is not called then, so the
    // map keeps the colour it had.
    if (mapId == kVeiledMap && red == green && red == blue && red > kFullChannel) {
        tint = {1, 1, 1, (tint.r - 1) * 0.5f};
        ScreenManager::FillScreenColor(RenderQueue::kFlash, engine::ToColor32(tint));
    } else {
        SetColour(tint);
    }
}

void TileMap::SetColour(engine::Color newColour) {
    colour = newColour;
    for (TileMapLayer& layer : layers) {
        layer.colour = colour;
    }
    for (const auto& model : models) {
        model->SetTint(colour.r, colour.g, colour.b, colour.a);
    }
    // The shared pictures are tinted even when no object shows them, so that a container opened
    // later matches the map around it.
    for (const auto& container : _containerMaps) {
        if (container) {
            container->SetColour(colour);
        }
    }
    for (const auto& object : mapObjects) {
        if (std::ranges::count(kUntintedObjects, object->name) > 0) {
            continue;
        }
        if (object->sprite) {
            object->sprite->SetColor(colour);
        }
        if (object->childMap) {
            object->childMap->SetColour(colour);
        }
    }
}

// Leaves the map's own colour alone, so the next SetColour overwrites this alpha.
void TileMap::SetLayersAlpha(float alpha) {
    for (TileMapLayer& layer : layers) {
        layer.colour.a = alpha;
    }
}

}  // namespace ember
