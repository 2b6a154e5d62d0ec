/*
 * Finds, shows, moves and fades the objects that stand on a map, and works its floor switches and
 * the doors tied to them. Calls that change things by name reach every object of that name, and
 * several pass the same change on to the map's models through ForModelsNamed. A switch takes its
 * new state first and then hands it to its doors in UpdateLinkedDoors. Everything works on
 * mapObjects, which owns what the returned pointers point to and whose order decides which of
 * several matches is found first.
 */
#include <algorithm>
#include <vector>

#include "core/game_main.h"
#include "core/game_registry.h"
#include "core/util/checked.h"
#include "engine/graphics/texture.h"
#include "field/field_manager.h"
#include "field/models/model_object.h"
#include "field/tilemap/map_files.h"
#include "field/tilemap/tile_flags.h"
#include "field/tilemap/tile_map.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

using Objects = std::vector<std::shared_ptr<MapObject>>;
using map_files::kCellSize;

/// A switch with this word in its name opens one door as it shuts another.
struct LinkedDoors {
    // Looked for anywhere in the switch's name, while the doors' names must match whole:
    // "switch_red_2" works "door_red" but not "door_red_2".
    std::string_view switchText;
    std::string_view follows;
    std::string_view opposes;
};

constexpr LinkedDoors kLinkedDoors[] = {
    {"switch_red", "door_red", "door_red_reverse"},
    {"switch_green", "door_green", "door_green_reverse"},
    {"switch_blue", "door_blue", "door_blue_reverse"},
};

bool NameHas(const MapObject& object, std::string_view text) {
    return object.name.find(text) != std::string::npos;
}

template <typename Test>
std::vector<MapObject*> Matching(const Objects& objects, Test test) {
    std::vector<MapObject*> matching;
    for (const auto& object : objects) {
        if (test(*object)) {
            matching.push_back(object.get());
        }
    }
    return matching;
}

std::vector<MapObject*> Named(const Objects& objects, std::string_view name) {
    return Matching(objects, [name](const MapObject& object) { return object.name == name; });
}

std::vector<MapObject*> NamedInPart(const Objects& objects, std::string_view text) {
    return Matching(objects, [text](const MapObject& object) { return NameHas(object, text); });
}

template <typename Test>
MapObject* FindFirst(const Objects& objects, Test test) {
    const auto found = std::ranges::find_if(objects, [&](const auto& object) { return test(*object); });
    return found != objects.end() ? found->get() : nullptr;
}

// Returns the last of the objects, where FindObjectByName gives the first, or null if there are
// none.
MapObject* SetAllVisible(const std::vector<MapObject*>& objects, bool visible) {
    for (MapObject* object : objects) {
        object->visible = visible;
    }
    return objects.empty() ? nullptr : objects.back();
}

// Compares squared distances, so no root is needed; 64 bits hold squares that would overflow an
// int. The reach itself is outside: a switch 72 across and 96 down is exactly 120 away and is not
// found. Of two equally near, the first in the map's order wins.
MapObject* FindNearestSwitch(const Objects& objects, int x, int y) {
    constexpr std::int64_t kReach = 120;
    MapObject* nearest = nullptr;
    std::int64_t nearestSquare = kReach * kReach;
    for (const auto& object : objects) {
        const std::int64_t dx = object->x - x;
        const std::int64_t dy = object->y - y;
        if (object->kind == MapObjectKind::FloorSwitch && dx * dx + dy * dy < nearestSquare) {
            nearest = object.get();
            nearestSquare = dx * dx + dy * dy;
        }
    }
    return nearest;
}

}  // namespace

MapObject& TileMap::GetObject(int index) const {
    return *At(mapObjects, index);
}

// Only for an object with a sprite: one that holds a nested map or a display model has none, and
// value() throws. The size is the whole texture's, even where the sprite shows a part of it.
engine::Rect TileMap::GetObjectRect(int index) const {
    const MapObject& object = GetObject(index);
    const engine::TextureHandle& texture = object.sprite.value().GetTexture();
    return {static_cast<float>(object.x), static_cast<float>(object.y), static_cast<float>(texture->GetWidth()),
            static_cast<float>(texture->GetHeight())};
}

MapObject* TileMap::FindObjectByName(std::string_view name) const {
    return FindFirst(mapObjects, [&](const MapObject& object) { return object.name == name; });
}

MapObject* TileMap::FindObjectAtPosition(int x, int y) const {
    return FindFirst(mapObjects, [&](const MapObject& object) { return object.x == x && object.y == y; });
}

// Takes the first match in the map's order, not the nearest. The area is a square without its
// edge: a range of 16 accepts differences from -15 to 15.
MapObject* TileMap::FindObjectNear(int x, int y, std::string_view text, int range) const {
    return FindFirst(mapObjects, [&](const MapObject& object) {
        return std::abs(object.x - x) < range && std::abs(object.y - y) < range && NameHas(object, text);
    });
}

void TileMap::SetObjectValue(int index, bool visible) {
    if (index >= 0) {
        GetObject(index).visible = visible;
    }
}

void TileMap::ToggleObjectVisible(int index) {
    // SetObjectValue ignores a negative index too, but GetObject would be called with it before
    // that.
    if (index >= 0) {
        SetObjectValue(index, !GetObject(index).visible);
    }
}

MapObject* TileMap::SetObjectsVisibleByPart(std::string_view text, bool visible) {
    return SetAllVisible(NamedInPart(mapObjects, text), visible);
}

MapObject* TileMap::SetObjectsVisibleByName(std::string_view name, bool visible) {
    return SetAllVisible(Named(mapObjects, name), visible);
}

void TileMap::SetObjectsVisibleAndQueueByPart(std::string_view text, bool visible, int queue) {
    for (MapObject* object : NamedInPart(mapObjects, text)) {
        object->visible = visible;
        if (object->sprite) {
            object->sprite->SetRenderQueue(queue);
        }
    }
}

void TileMap::SetObjectValueByName(std::string_view name, bool visible) {
    SetObjectsVisibleByName(name, visible);
    ForModelsNamed(name, [&](ModelObject& model) { model.SetActive(visible); });
}

void TileMap::SetObjectPositionByName(std::string_view name, int x, int y) {
    for (MapObject* object : Named(mapObjects, name)) {
        object->x = x;
        object->y = y;
    }
    // Objects count y downwards and a model's base offset counts it upwards, so a y of 50 becomes
    // -50. PlaceModels adds the offset to the map's centre, so the model itself moves when that is
    // next called.
    ForModelsNamed(name,
                   [&](ModelObject& model) { model.SetBaseOffset(static_cast<float>(x), static_cast<float>(-y)); });
}

void TileMap::MoveObjectByName(std::string_view name, int dx, int dy) {
    for (MapObject* object : Named(mapObjects, name)) {
        object->x += dx;
        object->y += dy;
    }
    ForModelsNamed(name, [&](ModelObject& model) {
        model.SetBaseOffset(model.GetBaseOffset().x + static_cast<float>(dx),
                            model.GetBaseOffset().y - static_cast<float>(dy));
    });
}

void TileMap::SetObjectAlphaByName(std::string_view name, float alpha) {
    for (MapObject* object : Named(mapObjects, name)) {
        if (object->sprite) {
            object->sprite->SetColorAlpha(alpha);
        } else if (object->childMap) {
            object->childMap->SetLayersAlpha(alpha);
        }
        // An alpha above 0 also shows a hidden object; an alpha of 0 leaves the flag as it was and
        // does not hide it.
        object->visible |= alpha > 0;
    }
    ForModelsNamed(name, [&](ModelObject& model) {
        const engine::Color& tint = model.GetTint();
        model.SetTint(tint.r, tint.g, tint.b, alpha);
        if (alpha > 0) {
            model.SetActive(true);
        }
    });
}

void TileMap::SetDisplayModelPositions(int x, int y) {
    for (const auto& object : mapObjects) {
        if (object->model) {
            object->x = x;
            object->y = y;
        }
    }
}

// Objects of one name share a single entry in _objectTextures, added for the first of them; the
// map releases the entries in Dispose, not the objects.
std::shared_ptr<MapObject> TileMap::CreatePictureObject(std::string_view name) {
    const int known = FindObjectTextureIndex(name);
    auto object = std::make_shared<MapObject>();
    object->name = name;
    object->textureIndex = known >= 0 ? known : AddObjectTexture(name);
    object->sprite.emplace().SetTexture(_objectTextures[object->textureIndex]);
    object->sprite->SetRenderQueue(kObjectQueue);
    return object;
}

// Takes the nearest switch within reach of a screen position. The sound is for a switch that ends
// up on, and also for a call with no switch in reach; a locked switch that is left alone, or one
// that goes off, returns before it.
void TileMap::ToggleSwitchAt(int screenX, int screenY, int mode, std::uint32_t eventBits) {
    if (MapObject* nearest = FindNearestSwitch(mapObjects, viewX + screenX, viewY + screenY)) {
        if (mode == SwitchMode::kToggleUnlessLocked && nearest->switchLocked) {
            return;
        }
        const bool toggles = mode == SwitchMode::kToggle || mode == SwitchMode::kToggleUnlessLocked;
        nearest->switchedOn = toggles ? !nearest->switchedOn : mode != SwitchMode::kOff;
        UpdateLinkedDoors(*nearest);
        if (!nearest->switchedOn) {
            return;
        }
    }
    // A silent map is one that is being entered: the switch under the arriving party must not click.
    const FieldMapData* data = GameRegistry::Get().field ? GameMain::Field().GetMapData() : nullptr;
    if (data != nullptr && !silent) {
        const int sound = eventBits == tile_flags::kSwitchB ? data->count0 : data->count1;
        AudioManager::PlaySe(AudioManager::MakeSoundName(SoundCategory::System, sound));
    }
}

void TileMap::SetSwitch(int index, int mode) {
    if (!HasIndex(mapObjects, index) || GetObject(index).kind != MapObjectKind::FloorSwitch) {
        return;
    }
    MapObject& floorSwitch = GetObject(index);
    // Every mode but kOff locks the switch, even a toggle that turns it off; from then on
    // ToggleSwitchAt leaves it alone in the mode kToggleUnlessLocked.
    floorSwitch.switchLocked = mode != SwitchMode::kOff;
    floorSwitch.switchedOn = mode == SwitchMode::kToggle ? !floorSwitch.switchedOn : mode != SwitchMode::kOff;
    UpdateLinkedDoors(floorSwitch);
}

// With a red switch on, "door_red" is on and "door_red_reverse" off, and the other way round when
// it goes off. Only the first door of each name is set, and a door that the map lacks is passed
// over.
void TileMap::UpdateLinkedDoors(const MapObject& floorSwitch) {
    const auto setDoor = [this](std::string_view name, bool on) {
        if (MapObject* door = FindObjectByName(name)) {
            door->switchedOn = on;
        }
    };
    for (const LinkedDoors& link : kLinkedDoors) {
        if (NameHas(floorSwitch, link.switchText)) {
            setDoor(link.follows, floorSwitch.switchedOn);
            setDoor(link.opposes, !floorSwitch.switchedOn);
        }
    }
}

void TileMap::AddStepEffect(int column, int row, int direction) {
    constexpr int kLingerFrames = 30;
    constexpr float kFadedAlpha = 0.01f;
    // The picture holds a print for each direction, two by two.
    constexpr std::array<engine::Vec2, 4> kPrintCells = {{{0, 1}, {1, 1}, {0, 0}, {1, 0}}};
    if (_markerObjectIndex < 0) {
        return;
    }
    // The map's own footprint object is only a pattern: it stays hidden, and each print is a copy
    // that fades by itself.
    MapObject& original = GetObject(_markerObjectIndex);
    original.visible = false;

    const std::shared_ptr<MapObject> print = original.Clone();
    print->x = (column + gridOffsetX) * kCellSize;
    print->y = (row + gridOffsetY) * kCellSize;
    print->visible = true;
    print->effectMode = MapObjectEffect::FadeOut;
    print->effectDelay = kLingerFrames;

    Sprite2D& sprite = print->sprite.value();
    // One print is half the picture's width on each side: a picture 64 wide has prints of 32, and
    // direction 1, the cell at 1, 1, starts at pixel 32, 32.
    const int side = sprite.GetTexture()->GetWidth() / 2;
    const engine::Vec2 size(side, side);
    sprite.SetRenderQueue(kObjectQueue);
    sprite.SetSize(size.x, size.y);
    // Any other direction keeps the part of the picture that the pattern shows.
    if (HasIndex(kPrintCells, direction)) {
        sprite.SetSourcePosition(kPrintCells[direction].x * size.x, kPrintCells[direction].y * size.y);
    }
    mapObjects.push_back(print);

    const auto faded = [&](const auto& object) {
        // The effect is tested first, because an object that is not fading may have no sprite to
        // ask.
        return object->effectMode == MapObjectEffect::FadeOut && object->sprite->GetAlpha() < kFadedAlpha;
    };
    // Prints are added at the end, so they lie behind the pattern; starting after it keeps
    // _markerObjectIndex right. Faded prints are cleared only here, so the last ones stay in the
    // list, all but invisible, until the next step.
    mapObjects.erase(std::remove_if(mapObjects.begin() + _markerObjectIndex + 1, mapObjects.end(), faded),
                     mapObjects.end());
}

}  // namespace ember
