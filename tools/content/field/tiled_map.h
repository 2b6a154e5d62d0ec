#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/job.h"

namespace content {

/// The custom properties of a map or an object, all as text.
struct TiledProperties {
    std::map<std::string, std::string, std::less<>> values;
    Location where;
    std::map<std::string, Location, std::less<>> places;       ///< Where each property is named, where that is known.
    std::map<std::string, Location, std::less<>> valuePlaces;  ///< Where each value begins, where that is known.

    bool Has(std::string_view name) const { return values.contains(name); }
    /// Where the property's value begins, for a mistake in the value; or else where it is named, or its owner is.
    Location Where(std::string_view name) const;
    /// Where the property is named, for a name that the owner does not have; or else where its owner is.
    Location NameWhere(std::string_view name) const;
    std::string Text(std::string_view name, std::string_view fallback = {}) const;
    /// True is 1, and false 0.
    int Int(std::string_view name, int fallback = 0) const;
    /// A property such as "10 4 60 40". Empty when it is absent; any other count than `count` is an error.
    std::vector<int> Ints(std::string_view name, std::size_t count) const;
};

/// A point or rectangle of an object layer, in map pixels.
struct TiledObject {
    std::string name;
    std::string type;  ///< Its class, in the editor.
    Location typeWhere;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    TiledProperties properties;
};

struct TiledLayer {
    static constexpr int kEmpty = -1;

    std::string name;
    std::vector<int> tiles;  ///< Row by row; a drawn layer's count from the top of the map's first tile set.
};

struct TiledMap {
    std::string name;  ///< What the game loads it by: "maps/village".
    int columns = 0;
    int rows = 0;
    int tileSize = 0;
    /// Of the drawn layers, relative to content/, one under the other in this order.
    std::vector<std::string> tileSetImages;
    std::vector<TiledLayer> drawnLayers;
    std::vector<int> collision;        ///< The layer "collision", or empty.
    std::vector<int> attributes;       ///< The layer "attributes", or empty.
    std::vector<TiledObject> objects;  ///< Of all object layers, in order.
    TiledProperties properties;
};

/// Reads an orthogonal map in Tiled's JSON format, with its tile sets embedded or in files of their own. A layer,
/// class or property that the game does not know is refused, as the game would pass over it.
TiledMap ReadTiledMap(Job& job, const std::string& file);

}  // namespace content
