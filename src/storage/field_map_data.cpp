/*
 * Keeps a file of map records in memory and parses one record on request. The file opens with a
 * table of 16-bit word offsets that bound the records. Use parses every record as a check before
 * it replaces the loaded bytes; later calls to Parse read those bytes again. Within a record,
 * header bits say which sections are present, and nothing else marks where one starts, so every
 * read or skip must take exactly its section's words.
 */
#include "storage/field_map_data.h"

#include "core/game_main.h"
#include "core/util/checked.h"
#include "engine/platform/errors.h"
#include "render/sprites/palette_table.h"
#include "storage/byte_reader.h"
#include "storage/file_util.h"

namespace ember {
namespace {

// Offsets and skips in the file count 16-bit words, while ByteReader counts bytes.
constexpr int kWordBytes = 2;
/// How long the last record is taken to be when the closing offset has wrapped around.
constexpr int kWrappedRecordWords = 256;

Bytes& LoadedData() {
    static Bytes data;
    return data;
}

/// Reads one map's record. Sections come in a fixed order, which is not that of their bits.
class RecordParser {
public:
    // Only a view is held, so the data must outlive the parser. Parse moves the record out, so a
    // parser serves for one record.
    explicit RecordParser(ByteView data) : _reader(data) {}

    FieldMapData Parse(int map) {
        _reader.SeekTo(std::int64_t{map} * kWordBytes);
        const int start = Unsigned();
        const int next = Unsigned();
        // The closing offset is the next table entry. With a start of 65400 and a next of 100, the
        // end is taken as 65656.
        const int end = next < start ? start + kWrappedRecordWords : next;
        _reader.SeekTo(std::int64_t{start} * kWordBytes);

        ReadHeader();
        ReadObjectsAndSextets();
        SkipMiddleSections();
        ReadValues();
        ReadLastSections();
        ReadTrailingLists(std::int64_t{end} * kWordBytes);
        // ByteReader only stops at the end of the file, so running over into the next record has
        // to be caught here.
        if (_reader.GetPosition() > std::int64_t{end} * kWordBytes) {
            throw engine::DataError("its lists run on into the next record");
        }
        return std::move(_record);
    }

private:
    // The choice matters for large words: 0xFFFF is -1 when read as signed and 65535 as unsigned.
    int Signed() { return _reader.ReadInt16(); }
    int Unsigned() { return _reader.ReadUInt16(); }
    void Skip(int words) { _reader.SkipBytes(std::int64_t{words} * kWordBytes); }
    bool Has(int section) const { return FieldMapData::AnyBits(_record.sections, section); }
    bool HasExtra(int section) const { return FieldMapData::AnyBits(_record.extraSections, section); }

    void SkipIf(bool present, int words) {
        if (present) {
            Skip(words);
        }
    }

    template <typename Group>
    Group ReadGroup() {
        // The group type's length decides how many words are read, so changing it would shift
        // everything that follows.
        Group group{};
        for (int& value : group) {
            value = Signed();
        }
        return group;
    }

    void ReadHeader() {
        _record.value0 = Signed();
        _record.value1 = Signed();
        _record.attributes = Unsigned();
        _record.sections = Unsigned();
        // The second word of section bits exists only when the first announces it. It must be read
        // before any HasExtra test.
        if (Has(MapSection::kExtraSections)) {
            _record.extraSections = Unsigned();
        }
        SkipIf(Has(MapSection::kUnusedWord), 1);
    }

    void ReadObjectsAndSextets() {
        if (Has(MapSection::kObjects)) {
            // Holds the values that objects take over when their own flags do not supply them.
            // ReadObject replaces it whenever an object sets the template.
            MapObjectRecord inherited{.q0 = -1};
            for (int flags = Signed(); flags != FieldMapData::kListEnd; flags = Signed()) {
                _record.objects.push_back(ReadObject(flags, inherited));
            }
        }
        if (Has(MapSection::kSextets)) {
            const int count = Signed();
            Skip(1);
            // Stored as one less than the count: 3 in the file gives 4.
            _record.count2 = Signed() + 1;
            for (int i = 0; i < count; ++i) {
                _record.sextets.push_back(ReadGroup<MapSextet>());
            }
        }
    }

    // Starts from the inherited values and overwrites those that the flags announce. The optional
    // parts lie in the file in the order of these tests, so the tests cannot be rearranged.
    MapObjectRecord ReadObject(int flags, MapObjectRecord& inherited) {
        const auto has = [flags](int flag) { return FieldMapData::AnyBits(flags, flag); };
        MapObjectRecord object = inherited;
        object.flags = flags;
        if (has(MapObjectFlag::kHasCondition)) {
            object.varIndex = Signed();
            object.varLow = Signed();
            // The file's upper bound is inclusive and is made exclusive here: a stored 2 and 5
            // accept 2 to 5, with varHigh at 6.
            object.varHigh = Signed() + 1;
        }
        if (has(MapObjectFlag::kHasPlacement)) {
            ReadPlacement(object);
        }
        if (has(MapObjectFlag::kHasQ1)) {
            object.q1 = Signed();
        }
        if (has(MapObjectFlag::kHasQ0)) {
            object.q0 = Signed();
        }
        if (has(MapObjectFlag::kHasR)) {
            object.r0 = Signed();
            object.r1 = Signed();
            object.r2 = Signed();
        }
        if (has(MapObjectFlag::kSetsTemplate)) {
            // Copied before the visibility step below, so a hidden object does not pass its zeroed
            // r0 and r1 on to later ones.
            inherited = object;
        }
        // The progress value is looked up only for a conditional object while checking is on. Its
        // condition may be an inherited one.
        object.visible = !FieldMapData::CheckProgress || !has(MapObjectFlag::kConditional) || ConditionHolds(object);
        if (!object.visible) {
            object.r0 = 0;
            object.r1 = 0;
        }
        return object;
    }

    void ReadPlacement(MapObjectRecord& object) {
        constexpr int kQuarterTurn = 64;
        object.p0 = Signed();
        object.p1 = Signed();
        const int angle = Signed();
        // Only exact quarter turns become 0 to 3: 64 gives 1 and 192 gives 3, while 100 and 256
        // are kept as they are.
        const bool isQuarter = angle >= 0 && angle < 4 * kQuarterTurn && angle % kQuarterTurn == 0;
        object.direction = isQuarter ? angle / kQuarterTurn : angle;
        object.p2 = Signed();
        const auto [x, y, z] = ReadGroup<std::array<int, 3>>();
        // The third test is the other way round: three zero words give 4, and 1, 0, 0 gives 5.
        object.bits = (x != 0 ? 1 : 0) | (y != 0 ? 2 : 0) | (z == 0 ? 4 : 0);
    }

    static bool ConditionHolds(const MapObjectRecord& object) {
        const int value = GameMain::GetProgressValue(object.varIndex);
        return value >= object.varLow && value < object.varHigh;
    }

    // Nothing here is stored, but the words must be passed over to reach the sections behind them.
    void SkipMiddleSections() {
        SkipIf(Has(MapSection::kUnusedSextet), 6);
        if (Has(MapSection::kUnusedVariableBlock)) {
            constexpr int kLongForm = 0x20;
            // The word just read picks the length, so the block takes 8 words in its long form and
            // 5 otherwise.
            Skip(FieldMapData::AnyBits(Signed(), kLongForm) ? 7 : 4);
        }
        if (Has(MapSection::kUnusedSeptets)) {
            // A count of 0 or less skips nothing, as SkipBytes ignores it.
            Skip(7 * Signed());
        }
        SkipIf(Has(MapSection::kUnusedSecondWord), 1);
    }

    void ReadValues() {
        constexpr int kPairCount = 4;
        if (Has(MapSection::kPackedValue)) {
            const auto [high, low] = ReadGroup<MapPair>();
            // The words 1 and 2 give 258.
            _record.packedValue = high * 256 + low;
        }
        if (Has(MapSection::kValue2)) {
            _record.value2 = Unsigned();
        }
        if (Has(MapSection::kPairs)) {
            for (int i = 0; i < kPairCount; ++i) {
                _record.pairsA.push_back(ReadGroup<MapPair>());
            }
            // A second copy, which ClearLists leaves alone when it empties pairsA.
            _record.pairsB = _record.pairsA;
        }
        // The short form is this one word; the full form adds another skipped word and two values,
        // four words in all.
        SkipIf(Has(MapSection::kExtras), 1);
        if (Has(MapSection::kExtras) && !Has(MapSection::kShortExtras)) {
            Skip(1);
            _record.extra0 = Unsigned();
            _record.extra1 = Unsigned();
        }
    }

    /// A word of flags says which of four lists follow. A list whose count has the top bit of its low byte is empty.
    void SkipTripleLists() {
        constexpr int kEmptyList = 0x80;
        const int lists = Signed();
        // This is the order in which the lists lie in the file, not that of their bits.
        for (const int list : {0x20, 0x40, 0x80, 0x10}) {
            if (FieldMapData::AnyBits(lists, list)) {
                const int count = Signed();
                SkipIf(!FieldMapData::AnyBits(count, kEmptyList), 3 * count);
            }
        }
    }

    void ReadLastSections() {
        if (Has(MapSection::kUnusedTripleLists)) {
            SkipTripleLists();
        }
        if (Has(MapSection::kCounts)) {
            Skip(1);
            _record.count0 = Signed() + 1;
            _record.count1 = Signed() + 1;
        }
        SkipIf(HasExtra(MapExtraSection::kUnusedWord), 1);
        if (HasExtra(MapExtraSection::kBox)) {
            _record.box = ReadGroup<MapBox>();
        }
        SkipIf(Has(MapSection::kUnusedTriple), 3);
        if (HasExtra(MapExtraSection::kUnusedRecords)) {
            constexpr int kRecordsEnd = 254;
            Skip(1);
            // Each record is nine words: the one tested here and eight more. Without the end mark,
            // reading runs on until ByteReader throws.
            while (Signed() != kRecordsEnd) {
                Skip(8);
            }
        }
    }

    void ReadTrailingLists(std::int64_t end) {
        // The end mark is compared with unsigned words here and with signed ones in the object
        // list, so it has to lie between 0 and 32767.
        for (int code = Unsigned(); code != FieldMapData::kListEnd; code = Unsigned()) {
            _record.codePairs.push_back({code, Unsigned()});
        }
        // The quads have no count and no end mark: they fill the record up to its closing offset.
        while (_reader.GetPosition() < end) {
            _record.quads.push_back(ReadGroup<MapQuad>());
        }
    }

    ByteReader _reader;
    FieldMapData _record;
};

/// The table of offsets holds a record for each of its entries, in order and inside the file, and each record reads
/// whole within its bounds: a conditional object names an event value that exists.
void CheckRecords(ByteView data) {
    ByteReader reader(data);
    // The first record begins right after the table, so its offset is also the table's length in
    // words. The last entry only closes the last record: a first offset of 5 means five entries
    // and four records. Data too short for this word makes the reader throw.
    const int first = reader.ReadUInt16();
    const int count = first - 1;
    if (count < 1) {
        throw engine::DataError("it holds no record");
    }
    const std::int64_t words = std::ssize(data) / kWordBytes;
    if (words < first) {
        throw engine::DataError(fmt::format("its table of {} records is cut short", count));
    }
    int start = first;
    for (int map = 0; map < count; ++map) {
        const int next = reader.ReadUInt16();
        const bool last = map == count - 1;
        // Offsets may not go backwards, except at the last record, where that means the closing
        // offset has wrapped.
        if (next < start && !last) {
            throw engine::DataError(
                fmt::format("the record of map {} ends at word {}, before it begins at {}", map, next, start));
        }
        // Uses the same rule for the end as RecordParser::Parse; the two have to change together.
        if ((next >= start ? next : start + kWrappedRecordWords) > words) {
            throw engine::DataError(fmt::format("the record of map {} runs past the end of the file", map));
        }
        start = next;
    }
    for (int map = 0; map < count; ++map) {
        try {
            // The result is dropped; only an exception matters. This comes after the loop above so
            // that the record bounds are already known to be within the file.
            FieldMapData::Parse(data, map);
        } catch (const engine::DataError& error) {
            throw engine::DataError(fmt::format("the record of map {}: {}", map, error.what()));
        }
    }
}

}  // namespace

void FieldMapData::Load() {
    // A resource that yields no bytes becomes empty data, which Use rejects with a DataError.
    Use(FileUtil::ReadBytes(kResourceName).value_or(Bytes()));
}

void FieldMapData::Use(Bytes data) {
    try {
        // Checking comes before storing, so a bad file leaves the data loaded earlier in place.
        CheckRecords(data);
    } catch (const engine::DataError& error) {
        throw engine::DataError(fmt::format("{}: {}", kResourceName, error.what()));
    }
    LoadedData() = std::move(data);
}

int FieldMapData::GetRecordCount() {
    const Bytes& data = LoadedData();
    // Gives 0 while nothing is loaded. Otherwise the first offset less one is the count, as in
    // CheckRecords.
    return std::ssize(data) < kWordBytes ? 0 : ByteReader(data).ReadUInt16() - 1;
}

FieldMapData FieldMapData::Parse(int map) {
    try {
        // The inner Parse knows neither file nor map, so both are added to its message here.
        return Parse(LoadedData(), map);
    } catch (const engine::DataError& error) {
        throw engine::DataError(fmt::format("{}: the record of map {}: {}", kResourceName, map, error.what()));
    }
}

FieldMapData FieldMapData::Parse(ByteView data, int map) {
    // The tables that a record's numbers index throw as any table does; for a file that is damage.
    try {
        return RecordParser(data).Parse(map);
    } catch (const std::out_of_range& error) {
        throw engine::DataError(error.what());
    }
}

// The pointer leads into the list and is valid only until codePairs changes or this record is
// gone. An index outside the list gives null.
const MapCodePair* FieldMapData::GetCodePair(int index) const {
    return HasIndex(codePairs, index) ? &At(codePairs, index) : nullptr;
}

const MapQuad* FieldMapData::GetRecord(int index) const {
    return HasIndex(quads, index) ? &At(quads, index) : nullptr;
}

MapQuad FieldMapData::GetTileEntry(int index) {
    MapQuad entry{};
    for (int i = 0; i < std::ssize(entry); ++i) {
        // The palette table is flat: an entry starts at its index times the length of a quad.
        entry[i] = At(PaletteTable::_destinationTable, index * std::ssize(entry) + i);
    }
    return entry;
}

bool FieldMapData::HasTileEntry(int index) {
    constexpr int kValuesPerEntry = std::tuple_size_v<MapQuad>;
    // The division leaves out an incomplete entry at the table's end, so an accepted index has all
    // its values.
    return index >= 0 && index < std::ssize(PaletteTable::_destinationTable) / kValuesPerEntry;
}

// Empties only these four lists; pairsB, sextets and the single values keep their contents.
void FieldMapData::ClearLists() {
    objects.clear();
    codePairs.clear();
    quads.clear();
    pairsA.clear();
}

}  // namespace ember
