#pragma once

#include <array>
#include <optional>

#include "storage/bytes.h"

namespace ember {

class ByteReader;

/// Bits of MapObjectRecord::flags: which groups of values the record carries. It inherits the others.
namespace MapObjectFlag {
constexpr int kSetsTemplate = 0x01;  ///< Later records inherit from this one.
constexpr int kHasR = 0x02;
constexpr int kHasQ0 = 0x04;
constexpr int kHasQ1 = 0x08;
constexpr int kHasPlacement = 0x10;  ///< p0, p1, direction, p2 and bits.
constexpr int kHasCondition = 0x20;  ///< varIndex, varLow and varHigh.
constexpr int kConditional = 0x40;   ///< Visible only while the condition holds.
}  // namespace MapObjectFlag

/// Bits of FieldMapData::sections: the optional sections of a record. The `Unused` ones are stepped over.
namespace MapSection {
constexpr int kExtraSections = 0x0001;
constexpr int kUnusedWord = 0x0002;
constexpr int kUnusedTriple = 0x0004;
constexpr int kCounts = 0x0008;
constexpr int kUnusedTripleLists = 0x0010;
constexpr int kExtras = 0x0020;
constexpr int kPairs = 0x0040;
constexpr int kValue2 = 0x0080;
constexpr int kShortExtras = 0x0100;  ///< The Extras section is a single unused word.
constexpr int kPackedValue = 0x0200;
constexpr int kUnusedSecondWord = 0x0400;
constexpr int kUnusedSeptets = 0x0800;
constexpr int kUnusedVariableBlock = 0x1000;
constexpr int kUnusedSextet = 0x2000;
constexpr int kSextets = 0x4000;
constexpr int kObjects = 0x8000;
}  // namespace MapSection

/// Bits of FieldMapData::extraSections.
namespace MapExtraSection {
constexpr int kUnusedRecords = 0x0800;
constexpr int kBox = 0x1000;
constexpr int kUnusedWord = 0x4000;
}  // namespace MapExtraSection

/// A figure or thing that a map places.
struct MapObjectRecord {
    int flags = 0;
    int p0 = 0;
    int p1 = 0;
    int direction = 0;
    int p2 = 0;
    int bits = 0;
    int q0 = 0;
    int q1 = 0;
    int r0 = 0;
    int r1 = 0;
    int r2 = 0;
    int varIndex = 0;  ///< The event value that a conditional object depends on.
    int varLow = 0;
    int varHigh = 0;  ///< Exclusive.
    bool visible = false;
};

/// Groups of values, in file order. Their meaning is their users'.
using MapCodePair = std::array<int, 2>;
using MapPair = std::array<int, 2>;
using MapQuad = std::array<int, 4>;
using MapBox = std::array<int, 4>;
using MapSextet = std::array<int, 6>;

/// What a field map has beside its tiles: header values, objects and lists of small records. All maps' records lie in
/// one resource of 16-bit words, which begins with the word offset of each record and a closing offset.
struct FieldMapData {
    static constexpr std::string_view kResourceName = "field/map_data.bin";
    /// Ends the objects and the code pairs.
    static constexpr int kListEnd = 255;

    /// Reads the resource, once at start-up. A copy whose records do not hold together is a DataError that names it,
    /// and the records read before stay.
    static void Load();
    static void Use(Bytes data);
    /// One for each map of the index.
    static int GetRecordCount();
    /// The record of a map, with its objects' visibility as the progress stands now. Bad data is a DataError.
    static FieldMapData Parse(int map);
    static FieldMapData Parse(ByteView data, int map);

    /// Null for an index outside the list.
    const MapCodePair* GetCodePair(int index) const;
    const MapQuad* GetRecord(int index) const;
    /// Four values of the palette table's second word table. Throws std::out_of_range beyond it.
    static MapQuad GetTileEntry(int index);
    static bool HasTileEntry(int index);

    /// Bits of `value1`, the record's flags word.
    static constexpr int kMenuLocked = 0x04;
    static constexpr int kWraps = 0x80;
    static constexpr int kKindBits = 0x1E;
    static constexpr int kBeamArrival = 26;  ///< In the kind bits: the party arrives down a beam of light.

    static constexpr bool AnyBits(int value, int mask) { return (value & mask) != 0; }
    static constexpr bool AllBits(int value, int mask) { return (value & mask) == mask; }

    void ClearLists();

    /// Off, every conditional object is visible.
    static inline bool CheckProgress = true;

    int value0 = 0;
    int value1 = 0;
    int attributes = 0;
    int sections = 0;
    int extraSections = 0;
    int extra0 = 0;
    int extra1 = 0;
    int packedValue = 0;
    int value2 = 0;
    std::vector<MapObjectRecord> objects;
    std::vector<MapCodePair> codePairs;
    std::vector<MapQuad> quads;
    std::vector<MapPair> pairsA;  ///< Four pairs, or none.
    std::vector<MapPair> pairsB;  ///< Starts as a copy of pairsA.
    std::vector<MapSextet> sextets;
    std::optional<MapBox> box;
    int count0 = 0;
    int count1 = 0;
    int count2 = 0;
};

}  // namespace ember
