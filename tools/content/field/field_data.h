#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/field/tiled_map.h"
#include "storage/field_map_data.h"

namespace content {

/// The resource of every map's field data, one record a map in the order of the map numbers. The game reads it with
/// `FieldMapData::Parse`; what a record does not hold is left out of its sections.
engine::Bytes EncodeFieldData(const std::vector<ember::FieldMapData>& records);

/// Event numbers for the names of story scripts, given out in the order in which the maps first name them.
class EventNumbers {
public:
    /// 0 for an empty name.
    int NumberOf(const std::string& script, const Location& where);
    /// Where each script was named, so that the build refuses one that does not exist.
    const std::vector<std::pair<std::string, Location>>& Uses() const { return _uses; }
    /// The event name file: entry n is the script of event n.
    engine::Bytes Encode() const;

private:
    std::vector<std::string> _names{""};
    std::vector<std::pair<std::string, Location>> _uses;
};

/// What the map list says of a map that a door or an exit leads to.
struct MapTarget {
    int number = 0;
    int music = 0;  ///< The map id's music number.
};
using MapTargets = std::map<std::string, MapTarget, std::less<>>;

/// The four words of a door's `to`: a map's name, a column, a row and a facing. Map id, facing, x and y.
ember::MapQuad ParseDestination(const std::string& text, const MapTargets& targets, const Location& where);

/// A cell that starts something when the leader steps on it, in the order that the game counts them in: row by row.
struct EventCell {
    int column = 0;
    int row = 0;
    const TiledObject* object = nullptr;
};
std::vector<EventCell> FindEventCells(const TiledMap& map);

/// The figures, chests, doors, event cells and exits of a Tiled map, as its field data record.
ember::FieldMapData BuildFieldRecord(const TiledMap& map, const MapTargets& targets, EventNumbers& events);

}  // namespace content
