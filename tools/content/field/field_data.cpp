// The field data of the maps: the writer of the game's record format, and what a Tiled map's objects make of it.

#include "content/field/field_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "content/formats.h"
#include "field/field_manager.h"
#include "field/tilemap/map_files.h"
#include "render/sprites/character_sprite.h"
#include "storage/byte_writer.h"

namespace content {
namespace {

using ember::FieldMapData;
using ember::map_files::kCellSize;
namespace Section = ember::MapSection;
namespace ObjectFlag = ember::MapObjectFlag;

// Directions 0 to 3 become the angles 0, 64, 128 and 192.
constexpr int kQuarterTurn = 64;
/// Field data offsets are 16-bit word numbers.
constexpr std::int64_t kMaxWords = std::numeric_limits<std::uint16_t>::max();
constexpr int kEdgeCount = 4;
// `AddExits` adds its pairs in this order, and a pair's position is all that ties it to an edge.
constexpr std::array<std::string_view, kEdgeCount> kExitProperties{"exit_top", "exit_bottom", "exit_left",
                                                                   "exit_right"};

/// An exit of these two words, `destinations` and a link number, opens the destination map.
constexpr std::string_view kDestinationMapWord = "destinations";

/// Content kinds of a chest: 0 an item, 4-7 money in steps of ten.
constexpr int kItemContent = 0;
// Kind 4 counts single units, 5 tens, 6 hundreds and 7 thousands.
constexpr int kFirstMoneyContent = 4;
constexpr int kLastMoneyContent = 7;
// The largest value of a signed 16-bit word.
constexpr int kMaxChestValue = 0x7FFF;

/// The system sound that a floor switch makes when the map names none: the lever.
constexpr int kDefaultSwitchSound = 188;
/// Sound names have three digits.
constexpr int kMaxSoundNumber = 999;

/// A figure of this attribute class starts its trigger when the leader walks into it or it walks into the leader;
/// without it the leader must check the figure with the action button.
constexpr int kTouchedBothWays = 0x40;

void WriteWords(ember::ByteWriter& out, std::initializer_list<int> words) {
    for (const int word : words) {
        out.WriteInt16(word);
    }
}

// Works out the section bits from what the record holds. `WriteRecord` must write exactly the
// parts flagged here, in its fixed order, so a new section needs a change in both. The code pairs
// and quads have no bit, because they are written without a test.
int SectionsOf(const FieldMapData& record) {
    int sections = 0;
    const auto set = [&sections](bool present, int section) { sections |= present ? section : 0; };
    set(!record.objects.empty(), Section::kObjects);
    set(!record.sextets.empty(), Section::kSextets);
    set(record.packedValue != 0, Section::kPackedValue);
    set(!record.pairsA.empty(), Section::kPairs);
    set(record.extra0 != 0 || record.extra1 != 0, Section::kExtras);
    set(record.count0 != 0 || record.count1 != 0, Section::kCounts);
    set(record.box.has_value(), Section::kExtraSections);
    return sections;
}

// Writes one object with its placement, event, graphic and remaining values; just the condition is
// optional. Of `bits`, the third is stored inverted: 0 gives the words 0, 0, 1 and 5 gives 1, 0,
// 0.
void WriteObject(ember::ByteWriter& out, const ember::MapObjectRecord& object) {
    const bool conditional = (object.flags & ObjectFlag::kConditional) != 0;
    const int flags = ObjectFlag::kHasPlacement | ObjectFlag::kHasQ0 | ObjectFlag::kHasQ1 | ObjectFlag::kHasR |
                      (conditional ? ObjectFlag::kHasCondition | ObjectFlag::kConditional : 0);
    out.WriteInt16(flags);
    if (conditional) {
        // In memory `varHigh` is one past the last value, while the file keeps the last value
        // itself. `BuildFigure` adds the 1 that is taken off here, so a range of 3 to 7 is 3 and 8
        // in the record and 3 and 7 in the file.
        WriteWords(out, {object.varIndex, object.varLow, object.varHigh - 1});
    }
    // A value outside 0 to 3 is not a direction to convert and goes out unchanged.
    const int angle =
        object.direction >= 0 && object.direction < 4 ? object.direction * kQuarterTurn : object.direction;
    // The three placement flags are stored as the tests that the reader makes of them.
    WriteWords(out, {object.p0, object.p1, angle, object.p2, object.bits & 1, (object.bits & 2) != 0 ? 1 : 0,
                     (object.bits & 4) != 0 ? 0 : 1});
    // The graphic `q1` comes before the event `q0`, against the order of their names.
    WriteWords(out, {object.q1, object.q0, object.r0, object.r1, object.r2});
}

// Writes four head words, then the sections in a fixed order, then the code pairs and the quads.
// The parts carry no tags of their own, so a part moved or written without its section bit would
// shift the meaning of what follows.
void WriteRecord(ember::ByteWriter& out, const FieldMapData& record) {
    const int sections = SectionsOf(record);
    WriteWords(out, {record.value0, record.value1, record.attributes, sections});
    // The kind of the extra section is announced here, ahead of the objects, but the box's own
    // values follow after the counts.
    if ((sections & Section::kExtraSections) != 0) {
        out.WriteInt16(ember::MapExtraSection::kBox);
    }
    if (!record.objects.empty()) {
        for (const ember::MapObjectRecord& object : record.objects) {
            WriteObject(out, object);
        }
        // The objects are not counted, so this mark ends them. Without objects it is left out
        // together with the section bit.
        out.WriteInt16(FieldMapData::kListEnd);
    }
    if (!record.sextets.empty()) {
        // The chests are counted and need no end mark. Their sound is stored one lower than its
        // number, so 103 goes out as 102.
        WriteWords(out, {static_cast<int>(record.sextets.size()), 0, record.count2 - 1});
        for (const ember::MapSextet& sextet : record.sextets) {
            for (const int value : sextet) {
                out.WriteInt16(value);
            }
        }
    }
    if (record.packedValue != 0) {
        // An event number above 255 needs both words: 300 becomes 1 and 44.
        WriteWords(out, {record.packedValue / 256, record.packedValue % 256});
    }
    // There is no count here: `AddExits` leaves either no pairs or one for each of the four edges.
    for (const ember::MapPair& pair : record.pairsA) {
        WriteWords(out, {pair[0], pair[1]});
    }
    if ((sections & Section::kExtras) != 0) {
        WriteWords(out, {0, 0, record.extra0, record.extra1});
    }
    if ((sections & Section::kCounts) != 0) {
        // Both switch sounds are stored one lower, as the chest sound is: 188 becomes 187.
        WriteWords(out, {0, record.count0 - 1, record.count1 - 1});
    }
    if (record.box) {
        for (const int value : *record.box) {
            out.WriteInt16(value);
        }
    }
    for (const ember::MapCodePair& pair : record.codePairs) {
        WriteWords(out, {pair[0], pair[1]});
    }
    // This mark is written even when there are no code pairs, since no section bit tells that the
    // list is empty.
    out.WriteInt16(FieldMapData::kListEnd);
    // The quads have neither a count nor an end mark. They run to the end of the record, which the
    // next offset in the table of `EncodeFieldData` gives.
    for (const ember::MapQuad& quad : record.quads) {
        for (const int value : quad) {
            out.WriteInt16(value);
        }
    }
}

int CellOf(int pixels) {
    return pixels / kCellSize;
}

/// A point stands on the cell under it; a rectangle or a tile object on the cell under its middle.
std::pair<int, int> CellUnder(const TiledObject& object) {
    return {CellOf(object.x + object.width / 2), CellOf(object.y + object.height / 2)};
}

// The result is the position in `kNames`: up 0, down 1, left 2, right 3. `WriteObject` turns it
// into an angle for figures, while a destination keeps the plain number. Reordering the names
// would change both.
int ParseFacing(const TiledObject& object) {
    const std::string facing = object.properties.Text("facing", "down");
    constexpr std::array<std::string_view, 4> kNames{"up", "down", "left", "right"};
    const auto found = std::ranges::find(kNames, facing);
    if (found == kNames.end()) {
        throw ContentError(object.properties.Where("facing"),
                           fmt::format("'{}' is not up, down, left or right", facing));
    }
    return static_cast<int>(found - kNames.begin());
}

// Reads a map, a column, a row and a facing, and returns them in another order. With "town 12 7
// left" the result is the map id, 2, 12 and 7.
ember::MapQuad Destination(const std::string& text, const MapTargets& targets, const Location& where) {
    const std::vector<std::string> words = SourceLine{text, where}.Words();
    if (words.size() != 4) {
        throw ContentError(where, fmt::format("'{}' should be a map, a column, a row and a facing", text));
    }
    const auto target = targets.find(words[0]);
    if (target == targets.end()) {
        throw ContentError(where, fmt::format("no map in maps.csv is called '{}'", words[0]));
    }
    // A stand-alone object carries the fourth word, so that `ParseFacing` can check it and report
    // an error at the caller's location.
    TiledObject facing{.properties = {.values = {{"facing", words[3]}}, .where = where}};
    return {ember::MapId::Make(target->second.number, target->second.music), ParseFacing(facing),
            ParseInt(words[1], where), ParseInt(words[2], where)};
}

// Returns the position of the new quad, which is how doors and exits refer to it. Equal
// destinations are not merged.
int AddDestination(FieldMapData& record, const ember::MapQuad& destination) {
    record.quads.push_back(destination);
    return static_cast<int>(record.quads.size()) - 1;
}

ember::MapObjectRecord BuildFigure(const TiledObject& object, EventNumbers& events) {
    const auto [column, row] = CellUnder(object);
    // This is just the default; an `attribute` on the object replaces it, for an enemy too.
    const int touchAttribute = object.type == "enemy" ? kTouchedBothWays : 0;
    ember::MapObjectRecord figure{.p0 = column,
                                  .p1 = row,
                                  .direction = ParseFacing(object),
                                  .p2 = object.properties.Int("speed", ember::CharacterSprite::kDefaultSpeed),
                                  .bits = object.properties.Int("flags", 0),
                                  .q0 = ember::ObjectEvent::kNone,
                                  .q1 = object.properties.Int("graphic", -1),
                                  .r0 = object.properties.Int("attribute", touchAttribute),
                                  .r1 = object.properties.Int("kind", 0),
                                  .r2 = object.properties.Int("movement", 0),
                                  .visible = true};
    // A missing graphic reads as -1 and is refused here together with negative numbers.
    if (figure.q1 < 0) {
        throw ContentError(object.properties.where, "a figure needs its 'graphic'");
    }
    if (object.type == "enemy") {
        constexpr int kGroupCount = 256;
        const int group = object.properties.Int("group", 0);
        if (group < 0 || group >= kGroupCount) {
            throw ContentError(object.properties.Where("group"), "an enemy's 'group' is from 0 to 255");
        }
        // Battles are numbered from 1, so battle 1 gives `kFirstBattleArgument` itself. A `battle`
        // wins over the `group`, although the group's range is still checked.
        figure.q0 = object.properties.Has("battle")
                        ? ember::ObjectEvent::kFirstBattleArgument + object.properties.Int("battle") - 1
                        : ember::ObjectEvent::kFirstEncounter + group;
    } else if (object.properties.Has("script")) {
        figure.q0 = events.NumberOf(object.properties.Text("script"), object.properties.Where("script"));
    }
    // The three numbers are a variable, its lowest value and its highest value, both included. The
    // 1 added below makes the upper end exclusive, as the record wants it.
    if (const std::vector<int> shown = object.properties.Ints("shown_while", 3); !shown.empty()) {
        figure.flags = ObjectFlag::kConditional;
        figure.varIndex = shown[0];
        figure.varLow = shown[1];
        figure.varHigh = shown[2] + 1;
    }
    return figure;
}

// Money takes precedence over an item when a chest has both. The six values are content kind,
// value, flag, column, row and style.
ember::MapSextet BuildChest(const TiledObject& object) {
    const auto [column, row] = CellUnder(object);
    int content = kItemContent;
    int value = object.properties.Int("item", 0);
    if (object.properties.Has("money")) {
        // The larger content kinds count in tens, hundreds and thousands.
        const int money = object.properties.Int("money");
        content = kFirstMoneyContent;
        // Divides by ten until the value fits, moving up one content kind each time. 50000 becomes
        // kind 5 with 5000, and 1000000 becomes kind 6 with 10000. An amount that would lose a
        // digit, such as 40005, is refused, and so is one still too large at kind 7.
        for (value = money; value > kMaxChestValue; value /= 10, ++content) {
            if (value % 10 != 0 || content == kLastMoneyContent) {
                throw ContentError(object.properties.where, fmt::format("a chest cannot hold {} in money", money));
            }
        }
    }
    // The default of -1 makes a missing flag fail the range check.
    const int flag = object.properties.Int("flag", -1);
    if (flag < 0 || flag > 255) {
        throw ContentError(object.properties.Where("flag"),
                           "a chest needs a 'flag' from 0 to 255, which remembers it opened");
    }
    return {content, value, flag, column, row, object.properties.Int("style", 0)};
}

/// Every cell of a door leads to the door's one destination.
using DoorDestinations = std::map<const TiledObject*, int>;

// Gives the code pair for one cell of a door or an event. Doors add to the record's quads; events
// get their number from `events`.
ember::MapCodePair EventCellRecord(const TiledObject& object, FieldMapData& record, const MapTargets& targets,
                                   EventNumbers& events, DoorDestinations& doors) {
    if (object.type == "door") {
        // The object's address is the key, so the map's objects must stay in place while `doors`
        // is in use. The first cell of a door adds the quad, and a door of three cells yields
        // three code pairs with the same index.
        auto [door, added] = doors.try_emplace(&object, 0);
        if (added) {
            door->second = AddDestination(
                record, Destination(object.properties.Text("to"), targets, object.properties.Where("to")));
        }
        return {ember::TriggerKind::kDestination, door->second};
    }
    const int event = events.NumberOf(object.properties.Text("script"), object.properties.Where("script"));
    // Number 0 stands for no script, so an event without one would start nothing.
    if (event == 0) {
        throw ContentError(object.properties.where, "an event cell needs the 'script' that it starts");
    }
    return {ember::TriggerKind::Of(event), ember::TriggerKind::ValueOf(event)};
}

void AddExits(const TiledMap& map, FieldMapData& record, const MapTargets& targets) {
    // A map without exits gets no pairs, and `SectionsOf` then leaves the section out.
    if (std::ranges::none_of(kExitProperties, [&](std::string_view name) { return map.properties.Has(name); })) {
        return;
    }
    for (const std::string_view name : kExitProperties) {
        if (!map.properties.Has(name)) {
            // An edge without an exit still needs its pair, or the edges after it would move up
            // one place.
            record.pairsA.push_back({ember::TriggerKind::kUsedUp, 0});
            continue;
        }
        const std::string& text = map.properties.Text(name);
        const Location where = map.properties.Where(name);
        // Exactly two words with this first one are needed. Other text goes on to `Destination`,
        // which demands four words.
        if (const std::vector<std::string> words = SourceLine{text, where}.Words();
            words.size() == 2 && words[0] == kDestinationMapWord) {
            // The destination map opens at that link of its table.
            record.pairsA.push_back({ember::TriggerKind::kOverlay, ParseInt(words[1], where)});
            continue;
        }
        const ember::MapQuad destination = Destination(text, targets, where);
        record.pairsA.push_back({ember::TriggerKind::kDestination, AddDestination(record, destination)});
    }
    // `WriteRecord` writes just `pairsA`; this copy matters to code that uses the record in
    // memory.
    record.pairsB = record.pairsA;
}

/// The sound of a switch over a `tile_flags::kSwitchB` cell, then of one over any other cell.
void AddSwitchSounds(const TiledMap& map, FieldMapData& record) {
    std::vector<int> sounds = map.properties.Ints("switch_sounds", 2);
    // Without the property both sounds are the lever. As they are not 0, `SectionsOf` then
    // includes the counts.
    if (sounds.empty()) {
        sounds = {kDefaultSwitchSound, kDefaultSwitchSound};
    }
    if (std::ranges::any_of(sounds, [](int sound) { return sound < 0 || sound > kMaxSoundNumber; })) {
        throw ContentError(map.properties.Where("switch_sounds"),
                           fmt::format("'switch_sounds' are sound numbers from 0 to {}", kMaxSoundNumber));
    }
    record.count0 = sounds[0];
    record.count1 = sounds[1];
}

}  // namespace

ember::MapQuad ParseDestination(const std::string& text, const MapTargets& targets, const Location& where) {
    return Destination(text, targets, where);
}

// Starts with a table of word offsets, one for each record and a last one for the end, followed by
// the records. Two records of 10 and 6 words give the offsets 3, 13 and 19.
engine::Bytes EncodeFieldData(const std::vector<FieldMapData>& records) {
    std::vector<engine::Bytes> bodies;
    // The bodies are built before the table, because an offset depends on the lengths of the
    // records before it.
    for (const FieldMapData& record : records) {
        ember::ByteWriter body;
        WriteRecord(body, record);
        bodies.push_back(body.TakeBytes());
    }
    ember::ByteWriter out;
    // The first record begins right after the table, which has one word more than there are
    // records.
    std::int64_t offset = std::ssize(records) + 1;
    // The extra round at `bodies.size()` writes the end of the last record.
    for (std::size_t i = 0; i <= bodies.size(); ++i) {
        if (offset > kMaxWords) {
            throw ContentError({}, "the field data of all maps must fit in 128 KB");
        }
        out.WriteInt16(static_cast<int>(offset));
        // Bodies are made of 16-bit words, so half their bytes is their length in words.
        offset += i < bodies.size() ? std::ssize(bodies[i]) / 2 : 0;
    }
    for (const engine::Bytes& body : bodies) {
        out.WriteBytes(body);
    }
    return out.TakeBytes();
}

// A script keeps the number it got when it was first named, which is its position in `_names`.
// That list begins with an empty name, so real events start at 1 and 0 remains free for none.
int EventNumbers::NumberOf(const std::string& script, const Location& where) {
    if (script.empty()) {
        return 0;
    }
    // Recorded before the search, so a repeated script has an entry for each place that names it.
    _uses.emplace_back(script, where);
    const auto found = std::ranges::find(_names, script);
    if (found != _names.end()) {
        return static_cast<int>(found - _names.begin());
    }
    _names.push_back(script);
    return static_cast<int>(_names.size()) - 1;
}

// Names are joined with a zero byte after each one. The empty name 0 is a lone zero at the start.
// Call this after the last `NumberOf`, or later scripts would be left out.
engine::Bytes EventNumbers::Encode() const {
    engine::Bytes bytes;
    for (const std::string& name : _names) {
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(0);
    }
    return bytes;
}

// Spreads doors and events over the cells they cover. The cells point into `map.objects`, so the
// map must outlive the result.
std::vector<EventCell> FindEventCells(const TiledMap& map) {
    std::map<std::pair<int, int>, EventCell> cells;  // By row, then column.
    for (const TiledObject& object : map.objects) {
        if (object.type != "door" && object.type != "event") {
            continue;
        }
        // Rounds the size up to whole cells, and gives a point of size 0 one cell.
        const int width = std::max(1, CellOf(object.width + kCellSize - 1));
        const int height = std::max(1, CellOf(object.height + kCellSize - 1));
        for (int row = CellOf(object.y); row < CellOf(object.y) + height; ++row) {
            for (int column = CellOf(object.x); column < CellOf(object.x) + width; ++column) {
                // A cell has room for one trigger, so an overlap is an error even between two
                // doors.
                if (!cells.try_emplace({row, column}, EventCell{column, row, &object}).second) {
                    throw ContentError(object.properties.where, "two doors or events share a cell");
                }
            }
        }
    }
    std::vector<EventCell> ordered;
    // The map's key puts the cells in order of row and then column, whatever the order of the
    // objects.
    for (const auto& [place, cell] : cells) {
        ordered.push_back(cell);
    }
    return ordered;
}

// Builds the record in memory; `EncodeFieldData` turns it into words. Scripts are numbered as they
// are met: the map's action first, then the figures, then the event cells. Changing that order
// changes the event numbers.
FieldMapData BuildFieldRecord(const TiledMap& map, const MapTargets& targets, EventNumbers& events) {
    FieldMapData record;
    record.value1 = (map.properties.Int("no_menu", 0) != 0 ? FieldMapData::kMenuLocked : 0) |
                    (map.properties.Int("wraps", 0) != 0 ? FieldMapData::kWraps : 0);
    if (map.properties.Has("arrival") && map.properties.Text("arrival") != "beam") {
        throw ContentError(map.properties.Where("arrival"), "the only 'arrival' is 'beam'");
    }
    if (map.properties.Text("arrival") == "beam") {
        // The beam is added to the same word as the flags above, and is refused if one of the kind
        // bits is already set.
        if ((record.value1 & FieldMapData::kKindBits) != 0) {
            throw ContentError(map.properties.where, "a map that the party reaches by a beam keeps its menu");
        }
        record.value1 |= FieldMapData::kBeamArrival;
    }
    // A map without an `action` gets 0, and its section is left out.
    record.packedValue = events.NumberOf(map.properties.Text("action"), map.properties.Where("action"));
    record.count2 = map.properties.Int("chest_sound", 103);
    AddSwitchSounds(map, record);
    for (const TiledObject& object : map.objects) {
        if (object.type == "person" || object.type == "enemy") {
            record.objects.push_back(BuildFigure(object, events));
        } else if (object.type == "chest") {
            record.sextets.push_back(BuildChest(object));
        }
    }
    constexpr std::size_t kMaxFigures = 31;
    if (record.objects.size() > kMaxFigures) {
        throw ContentError(map.properties.where, fmt::format("a map may place {} figures at most", kMaxFigures));
    }
    // Shared by the cells of this one map, so that a wide door adds a single destination.
    DoorDestinations doors;
    // The code pairs must follow the order of `FindEventCells`, because `BuildCellGrid` marks the
    // cells from the same list and a pair does not name its cell.
    for (const EventCell& cell : FindEventCells(map)) {
        record.codePairs.push_back(EventCellRecord(*cell.object, record, targets, events, doors));
    }
    AddExits(map, record, targets);
    return record;
}

}  // namespace content
