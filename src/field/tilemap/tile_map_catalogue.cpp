/*
 * Holds the process-wide lists of maps, backgrounds and map pairs, fills them from content files
 * and answers lookups by id or file name. An index is parsed into local lists and checked before
 * it replaces the shared ones, so a refused index leaves the earlier lists in place. IsKnownMap
 * and FindMapIdByName load the index themselves when the list is empty, while the other lookups
 * use what is there and need a load first. CheckFieldData then walks the field data against these
 * lists and the event names, and throws at the first trigger, container, figure or way out that
 * leads nowhere.
 */
#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "core/util/checked.h"
#include "data/characters/item_ids.h"
#include "data/progress/progress_record.h"
#include "engine/app/fatal_error.h"
#include "engine/platform/errors.h"
#include "field/field_manager.h"
#include "field/tilemap/map_files.h"
#include "field/tilemap/tile_flags.h"
#include "field/tilemap/tile_map.h"
#include "render/sprites/palette_table.h"
#include "render/sprites/sprite_files.h"
#include "storage/field_map_data.h"
#include "storage/file_util.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

struct Catalogue {
    std::vector<MapRecord> mapRecords;
    std::vector<BackgroundRecord> backgroundRecords;
    // Kept as raw bytes, which GetMapPair decodes at each lookup.
    engine::Bytes mapPairTable;
};

// The static is built on the first call, so it exists whichever caller comes first. It starts
// empty, and an empty map list is what tells IsKnownMap and FindMapIdByName to load the index.
Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

engine::Bytes ReadRequired(std::string_view name) {
    auto bytes = FileUtil::ReadBytes(name);
    if (!bytes) {
        throw engine::FatalError(fmt::format("the content has no {}", name));
    }
    // Dereferencing the optional gives an lvalue, so without the move the whole file would be
    // copied.
    return std::move(*bytes);
}

std::vector<MapRecord> ReadMapRecords(ChunkReader& reader) {
    // Five 16-bit numbers and two strings of at least a closing zero: 10 + 2 = 12 bytes.
    constexpr int kSmallestRecord = 12;
    constexpr int kMusicMask = 0x3F;  ///< The six bits that a map id has for its music.
    std::vector<MapRecord> records(reader.ReadCount(kSmallestRecord));
    for (MapRecord& record : records) {
        record.id = reader.ReadInt16();
        // A stored 0x45 becomes 5. The mask also brings a negative number into 0 to 63.
        record.music = reader.ReadInt16() & kMusicMask;
        record.backgroundId = reader.ReadInt16();
        // The value is dropped but must be read, or each later field of the record would be taken
        // from the wrong place. The same goes for the second name below.
        reader.ReadInt16();  // Spare.
        record.nameTextId = reader.ReadInt16();
        record.fileName = reader.ReadCString();
        reader.ReadCString();  // A second name, which nothing uses.
    }
    return records;
}

std::vector<BackgroundRecord> ReadBackgroundRecords(ChunkReader& reader) {
    // One 16-bit number and the closing zero of an empty name: 2 + 1 = 3 bytes.
    constexpr int kSmallestRecord = 3;
    std::vector<BackgroundRecord> records(reader.ReadCount(kSmallestRecord));
    for (BackgroundRecord& record : records) {
        record.id = reader.ReadInt16();
        record.fileName = reader.ReadCString();
    }
    return records;
}

/// A saved game keeps the map's number in the low bits of its id, beside the music of its arrival.
void CheckMapRecords(const std::vector<MapRecord>& records) {
    const auto refuse = [](const std::string& problem) {
        throw engine::DataError(fmt::format("{}: {}", map_files::kIndexFile, problem));
    };
    // An empty list must not be accepted: lookups would take it for one not yet loaded and read
    // the file again each time, and GetMapEntry needs a first record to fall back on.
    if (records.empty()) {
        refuse("it lists no map");
    }
    std::set<int> numbers;
    for (const MapRecord& record : records) {
        if (record.id < 0 || record.id > MapId::kNumberMask) {
            refuse(fmt::format("map {} has the number {}, which a saved game cannot hold", record.fileName, record.id));
        }
        // The second member is false when the number was there already. Lookups stop at the first
        // record with an id, so a second one could never be reached.
        if (!numbers.insert(record.id).second) {
            refuse(fmt::format("two maps have the number {}", record.id));
        }
    }
}

/// The places of a map that hold a trigger number, each of which reads it its own way (see the field's triggers).
enum class TriggerPlace { Cell, Edge, ActionButton };

/// Why a trigger would do nothing where the field reads it, or empty: a destination record the map lacks, an entry
/// past the shared destination table, or an event that the event names do not name.
std::string TriggerFault(const FieldMapData& data, int trigger, TriggerPlace place) {
    const int kind = TriggerKind::Of(trigger);
    const int value = TriggerKind::ValueOf(trigger);
    // From kFirstEncounter up, the action button's number is not split into kind and value but
    // goes straight to the event check below.
    const bool fieldKind = place != TriggerPlace::ActionButton || trigger < ObjectEvent::kFirstEncounter;
    if (fieldKind) {
        // Only an edge reads this kind as a destination. In the other places it falls through and
        // is checked as an event number.
        const bool keepsLine = kind == TriggerKind::kKeepLine && place == TriggerPlace::Edge;
        if (kind == TriggerKind::kDestination || keepsLine) {
            return data.GetRecord(value) ? "" : fmt::format("destination record {}, of {}", value, data.quads.size());
        }
        if (kind == TriggerKind::kTableEntry) {
            return FieldMapData::HasTileEntry(value) ? "" : fmt::format("entry {} of the destination table", value);
        }
        // Likewise a door kind counts only in a cell. On an edge or the action button the same
        // number has to be a named event.
        const bool opensDoor = kind == TriggerKind::kSwitchDoor && place == TriggerPlace::Cell;
        if (kind == TriggerKind::kOverlay || kind == TriggerKind::kPreviousMap || kind == TriggerKind::kUsedUp ||
            opensDoor) {
            return "";
        }
    }
    if (trigger == ObjectEvent::kBlocks && place == TriggerPlace::Edge) {
        return "";
    }
    // The whole trigger is the event number here, not just its value part. The count is compared
    // first, so that no name is looked up past the end of the table.
    if (trigger >= PaletteTable::GetEventNameCount() || PaletteTable::GetEventName(trigger).empty()) {
        return fmt::format("event {}, which {} does not name", trigger, sprite_files::kEventNames);
    }
    return "";
}

/// Why a container would fail when opened, or empty.
std::string ContainerFault(const MapSextet& container) {
    // Entry 0 gives the kind of content, 1 its value, 2 the marker that records the opening and 5
    // the picture. Entries 3 and 4 are not looked at.
    const int content = ContainerContent::Of(container[0]);
    const int value = container[1];
    if (container[2] < 0 || container[2] >= ProgressRecord::kFieldMarkerCount) {
        return fmt::format("marks itself opened in marker {}, of {}", container[2], ProgressRecord::kFieldMarkerCount);
    }
    if (content == ContainerContent::kItem && (value < 0 || value >= kItemIdCount)) {
        return fmt::format("holds item {}, of {}", value, kItemIdCount);
    }
    if (content == ContainerContent::kScript &&
        (value >= PaletteTable::GetEventNameCount() || PaletteTable::GetEventName(value).empty())) {
        return fmt::format("starts event {}, which {} does not name", value, sprite_files::kEventNames);
    }
    // Both states are checked, since a missing open picture would otherwise come to light only
    // when a player opens the container.
    for (const bool open : {false, true}) {
        if (const std::string picture = map_files::MapFile(map_files::ContainerMap(container[5], open));
            !FileUtil::Exists(picture)) {
            return fmt::format("is drawn by {}, which is missing", picture);
        }
    }
    return "";
}

// Stops at the first fault, in the order of cells, edges, action button and containers. The index
// in the message is the position in the record's own list, counted from 0.
void CheckTriggers(const FieldMapData& data, int record) {
    const auto refuse = [record](std::string_view where, const std::string& fault) {
        // TriggerFault answers with an empty text when all is well, so its result can be passed
        // here unconditionally.
        if (!fault.empty()) {
            throw engine::DataError(
                fmt::format("{}: {} of map {} leads to {}", FieldMapData::kResourceName, where, record, fault));
        }
    };
    for (std::size_t cell = 0; cell < data.codePairs.size(); ++cell) {
        // Cells and edges store kind and value apart. They are packed into one number to give
        // TriggerFault the form that packedValue already has.
        const auto [kind, value] = data.codePairs[cell];
        refuse(fmt::format("event cell {}", cell),
               TriggerFault(data, TriggerKind::Make(kind, value), TriggerPlace::Cell));
    }
    for (std::size_t edge = 0; edge < data.pairsA.size(); ++edge) {
        const auto [kind, value] = data.pairsA[edge];
        refuse(fmt::format("edge {}", edge), TriggerFault(data, TriggerKind::Make(kind, value), TriggerPlace::Edge));
    }
    // Zero means that the map has no trigger on the action button, so it is not checked as an
    // event.
    if (data.packedValue != 0) {
        refuse("the action button", TriggerFault(data, data.packedValue, TriggerPlace::ActionButton));
    }
    for (std::size_t container = 0; container < data.sextets.size(); ++container) {
        // Thrown without the helper above, because a container's fault is a whole predicate, such
        // as "holds item 900, of 400", and would not read well after "leads to".
        if (const std::string fault = ContainerFault(data.sextets[container]); !fault.empty()) {
            throw engine::DataError(
                fmt::format("{}: container {} of map {} {}", FieldMapData::kResourceName, container, record, fault));
        }
    }
}

}  // namespace

// The index goes first, so if it is refused the pair table is left as it was. A pair file without
// the expected chunk also changes nothing, and GetMapPair goes on with the table it had.
void TileMap::LoadMapList() {
    LoadMapIndex();
    ChunkReader reader(ReadRequired(map_files::kPairFile));
    while (reader.NextChunk()) {
        if (reader.GetTagCode() == map_files::kPairTableTag) {
            const engine::ByteView table = reader.ReadBytes(reader.GetChunkSize());
            // The bytes are copied because the catalogue outlives the reader they came from.
            TheCatalogue().mapPairTable.assign(table.begin(), table.end());
        }
    }
}

void TileMap::LoadMapIndex() {
    UseMapIndex(ReadRequired(map_files::kIndexFile));
}

void TileMap::UseMapIndex(engine::Bytes bytes) {
    std::vector<MapRecord> maps;
    std::vector<BackgroundRecord> backgrounds;
    try {
        ChunkReader reader(std::move(bytes));
        // The two lists may come in either order, and chunks with other tags are ignored. A
        // missing map list is refused below as empty, but a missing background list is accepted:
        // every background then gets the default name.
        while (reader.NextChunk()) {
            if (reader.GetTagCode() == map_files::kMapListTag) {
                maps = ReadMapRecords(reader);
            } else if (reader.GetTagCode() == map_files::kBackgroundListTag) {
                backgrounds = ReadBackgroundRecords(reader);
            }
        }
    } catch (const engine::DataError& error) {
        throw engine::DataError(fmt::format("{}: {}", map_files::kIndexFile, error.what()));
    }
    // Stands outside the try because its messages already name the index file, and before the
    // moves so that a bad list never reaches the catalogue.
    CheckMapRecords(maps);
    TheCatalogue().mapRecords = std::move(maps);
    TheCatalogue().backgroundRecords = std::move(backgrounds);
}

// Needs the map list to be loaded already: the first loop reads the catalogue directly and would
// pass over an empty one without a check. The checks run both ways, from the listed maps to their
// records and from the records back to the list.
void TileMap::CheckFieldData() {
    const auto refuse = [](const std::string& problem) {
        throw engine::DataError(fmt::format("{}: {}", FieldMapData::kResourceName, problem));
    };
    const int records = FieldMapData::GetRecordCount();
    for (const MapRecord& map : TheCatalogue().mapRecords) {
        // A map's id is also the index of its record, so with 200 records the ids 0 to 199 pass
        // and 200 is refused.
        if (map.id >= records) {
            refuse(fmt::format("map {} ({}) has no record among its {}", map.id, map.fileName, records));
        }
        if (!MessageTable::Covers(MessageCategory::Place, map.nameTextId)) {
            throw engine::DataError(fmt::format("{}: map {} ({}) is named by place text {}, which the messages lack",
                                                map_files::kIndexFile, map.id, map.fileName, map.nameTextId));
        }
    }
    // The table is walked until the first entry that does not exist, which gives its length.
    for (int warp = 0; FieldMapData::HasTileEntry(warp); ++warp) {
        // The entry's map id can carry more than the number, so it is reduced to the number before
        // the search.
        if (const int map = MapId::Number(FieldMapData::GetTileEntry(warp)[0]); !IsKnownMap(map)) {
            throw engine::DataError(
                fmt::format("{}: warp {} of the destination map leads to map {}, which the list of "
                            "maps does not have",
                            sprite_files::kDestinations, warp, map));
        }
    }
    for (int record = 0; record < records; ++record) {
        const FieldMapData data = FieldMapData::Parse(record);
        const std::vector<MapObjectRecord>& objects = data.objects;
        for (std::size_t object = 0; object < objects.size(); ++object) {
            // Event 0 is the empty name of a figure with nothing to say; encounters and the rest lie above the events.
            const int event = objects[object].q0;
            if (event > 0 && event < ObjectEvent::kFirstEncounter &&
                (event >= PaletteTable::GetEventNameCount() || PaletteTable::GetEventName(event).empty())) {
                refuse(fmt::format("figure {} of map {} starts event {}, which {} does not name", object, record, event,
                                   sprite_files::kEventNames));
            }
        }
        CheckTriggers(data, record);
        for (const MapQuad& destination : data.quads) {
            if (!IsKnownMap(MapId::Number(destination[0]))) {
                refuse(fmt::format("a way out of map {} leads to map {}, which the list of maps does not have", record,
                                   MapId::Number(destination[0])));
            }
        }
    }
}

// An unknown id gets the first record and no error, so callers that must tell the difference
// should ask IsKnownMap. The reference points into the catalogue and is good only until
// UseMapIndex replaces the list.
const MapRecord& TileMap::GetMapEntry(int id) {
    const std::vector<MapRecord>& records = TheCatalogue().mapRecords;
    if (records.empty()) {
        throw engine::DataError("the list of maps is empty");
    }
    const auto found = std::ranges::find(records, id, &MapRecord::id);
    return found != records.end() ? *found : records.front();
}

bool TileMap::IsKnownMap(int id) {
    if (TheCatalogue().mapRecords.empty()) {
        LoadMapIndex();
    }
    return std::ranges::find(TheCatalogue().mapRecords, id, &MapRecord::id) != TheCatalogue().mapRecords.end();
}

// Returns 0 for an unknown name, which is also a valid map number, so the result alone does not
// prove that the name was found.
int TileMap::FindMapIdByName(std::string_view fileName) {
    if (TheCatalogue().mapRecords.empty()) {
        LoadMapIndex();
    }
    const std::vector<MapRecord>& records = TheCatalogue().mapRecords;
    const auto found = std::ranges::find(records, fileName, &MapRecord::fileName);
    return found != records.end() ? found->id : 0;
}

// Keeps the order of the index. Before a load the result is empty, as this does not load the index
// itself.
std::vector<std::string> TileMap::GetMapFileNames() {
    std::vector<std::string> names;
    std::ranges::transform(TheCatalogue().mapRecords, std::back_inserter(names), &MapRecord::fileName);
    return names;
}

std::string TileMap::GetBackgroundName(int id) {
    const std::vector<BackgroundRecord>& records = TheCatalogue().backgroundRecords;
    const auto found = std::ranges::find(records, id, &BackgroundRecord::id);
    // The folder is put before a found name only; the default is returned as it stands.
    return found != records.end() ? std::string(map_files::kMapFolder) + found->fileName
                                  : std::string(map_files::kDefaultBackground);
}

std::uint32_t TileMap::GetSharedTileFlags(int type) {
    return At(TileFlagTable, type);
}

std::pair<int, int> TileMap::GetMapPair() const {
    constexpr std::size_t kRecordSize = 4;
    const engine::Bytes& table = TheCatalogue().mapPairTable;
    // A tail shorter than a record is ignored: 10 bytes give two records.
    for (std::size_t at = 0; at + kRecordSize <= table.size(); at += kRecordSize) {
        // The id has nine bits: byte 0 holds the low eight and bit 0 of byte 1 the ninth. The
        // record 0x2C, 0x01, 5, 9 belongs to map 0x2C + 256 = 300 and gives the pair 5 and 9.
        if ((table[at] | (table[at + 1] & 1) << 8) == mapId) {
            return {table[at + 2], table[at + 3]};
        }
    }
    // The answer for a map without a pair, and also while no table has been loaded.
    return {0, 0};
}

}  // namespace ember
