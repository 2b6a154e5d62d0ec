#pragma once

#include <memory>
#include <optional>
#include <string>

#include "render/sprite_2d.h"

namespace ember {

class DisplayModel;
class TileMap;

enum class MapObjectKind { Picture = 0, ChildMap = 1, FloorSwitch = 2, DisplayModel = 3, Container = 4 };

enum class MapObjectEffect {
    None = 0,
    Pulse = 1,
    FadeOut = 10,  ///< After `effectDelay` frames.
};

/// A thing that lies on a map without being one of its tiles. It belongs to the scenery: figures are not map objects.
struct MapObject {
    /// A copy with a sprite of its own, and without child map or model.
    std::shared_ptr<MapObject> Clone() const;

    MapObjectKind kind = MapObjectKind::Picture;
    std::string name;
    int x = 0;  ///< In map pixels.
    int y = 0;
    int offsetX = 0;
    int offsetY = 0;
    int renderQueue = 0;    ///< A container's.
    int mode = 0;           ///< Added to a floor switch's render queue.
    int textureIndex = -1;  ///< Among the map's object textures.
    bool visible = true;
    bool centred = false;     ///< Placed on the screen instead of the map.
    bool switchedOn = false;  ///< A floor switch shows only while it is off.
    bool switchLocked = false;
    MapObjectEffect effectMode = MapObjectEffect::None;
    int effectDelay = 0;

    std::optional<Sprite2D> sprite;
    std::shared_ptr<TileMap> childMap;  ///< Containers of one kind share theirs.
    std::shared_ptr<DisplayModel> model;
};

}  // namespace ember
