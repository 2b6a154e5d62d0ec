/*
 * Reads and writes the ten tables of ManagementData from one description of their layout. Decode
 * and Encode each hand a coder to CodeTables, which goes through the tables, their rows and their
 * fields by way of the Code overloads. Decoder fills each field from its reader, while Encoder
 * appends each field to its writer. The order of fields in these templates is the file format, so
 * a change there alters both directions at once.
 */
#include "minigame/management_data.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "storage/byte_reader.h"
#include "storage/byte_writer.h"

namespace ember {
namespace {

static_assert(std::endian::native == std::endian::little, "numbers are copied as they lie in memory");

/// Moves numbers from the file into fields. One description of each row serves this and `Encoder`.
struct Decoder {
    ByteReader reader;

    template <typename T>
    void Number(T& field) {
        // Each field is copied alone, so padding in the structs never reaches the file: an entry's
        // code and basePrice take 2 + 8 = 10 bytes there.
        std::memcpy(&field, reader.ReadBytes(sizeof field).data(), sizeof field);
    }
    // Chosen over the template for bool fields. Any byte but 0 becomes true, whereas copying a
    // byte such as 2 straight into a bool would be undefined.
    void Number(bool& field) { field = reader.ReadByte() != 0; }
    std::size_t Count(std::size_t /*held*/) { return static_cast<std::size_t>(reader.ReadCount(1)); }
};

struct Encoder {
    ByteWriter writer;

    template <typename T>
    void Number(T field) {
        writer.WriteBytes(std::bit_cast<ByteList<sizeof field>>(field));
    }
    // Both coders share this call: here the held size is written and returned, while Decoder
    // ignores it and returns the count from the file.
    std::size_t Count(std::size_t held) {
        writer.WriteUInt(static_cast<std::uint32_t>(held));
        return held;
    }
};

template <typename Coder, typename T>
requires std::is_arithmetic_v<T>
void Code(Coder& coder, T& number) {
    coder.Number(number);
}

// A fixed list has no count in the file, since its length is part of the type.
template <typename Coder, typename T, std::size_t Length>
void Code(Coder& coder, std::array<T, Length>& list) {
    for (T& number : list) {
        coder.Number(number);
    }
}

// The comma fold runs from left to right, which fixes the byte order. The overloads for records
// and tables come later in the file and are found through the coder argument, so they must stay in
// the same namespace as the coders.
template <typename Coder, typename... Fields>
void InOrder(Coder& coder, Fields&... fields) {
    (Code(coder, fields), ...);
}

/// Element 0 of every list, then element 1 of every list, and so on.
template <typename Coder, typename First, typename... Others>
void Interleaved(Coder& coder, First& first, Others&... others) {
    // The first list sets the length, so the others must be at least as long.
    for (std::size_t index = 0; index < first.size(); ++index) {
        InOrder(coder, first[index], others[index]...);
    }
}

template <typename Coder>
void Code(Coder& coder, RivalRecord& row) {
    InOrder(coder, row.code, row.guardedEntry, row.param1, row.param2, row.param3, row.param4, row.param5, row.param6,
            row.param7, row.groupList, row.targetBase, row.targetRate, row.matchCode, row.param8, row.actionList,
            row.setting1, row.setting2, row.behindLine, row.aheadLine);
    // Six lists of three make 18 bytes: all six values for a rival that is behind, then six for
    // level and six for ahead.
    Interleaved(coder, row.bandActionChance, row.bandAction, row.rollChance, row.rollLowAction, row.pledgeChance,
                row.groupChance);
    InOrder(coder, row.closingByte);
}

template <typename Coder>
void Code(Coder& coder, KindRecord& row) {
    InOrder(coder, row.screenByte, row.minLevel, row.startShare, row.shareSpread, row.keptA, row.iconNumber, row.keptB,
            row.maxLevel, row.keptC, row.kindCodes);
}

template <typename Coder>
void Code(Coder& coder, EntryRecord& row) {
    InOrder(coder, row.code, row.basePrice, row.baseValue, row.auxNumber, row.valueRate, row.valueSpread,
            row.incomeRate, row.incomeSpread, row.startStatus, row.statusStep, row.unlockRule, row.unlockGroup,
            row.rivalLink, row.stageFlags, row.scoreWeight, row.shareGain, row.conditionType, row.conditionValue,
            row.growthIdle, row.growthOwned, row.groupBonus, row.groupWeight, row.displayByte, row.displayList,
            row.effectCode, row.spareA, row.spareB, row.iconNumber, row.kind);
    Interleaved(coder, row.kindList, row.kindWeights, row.extraListA, row.extraListB);
    // The bytes alternate: flag 0, code 0, flag 1, code 1, up to the eighth pair.
    Interleaved(coder, row.linkFlags, row.linkCodes);
}

template <typename Coder>
void Code(Coder& coder, ActionRecord& row) {
    InOrder(coder, row.code, row.byteA, row.cost, row.byteB, row.pairList, row.useCondition, row.lastingKind,
            row.oncePerMatch, row.secondFlag, row.byteC, row.messageValue, row.byteD);
}

template <typename Coder>
void Code(Coder& coder, KindPairRecord& row) {
    InOrder(coder, row.first, row.second);
}

// A row takes 33 bytes: the code, fifteen pairs of one byte from each list, and the two tail
// bytes.
template <typename Coder>
void Code(Coder& coder, CodeListRecord& row) {
    InOrder(coder, row.code);
    Interleaved(coder, row.codesA, row.codesB);
    InOrder(coder, row.tailA, row.tailB);
}

template <typename Coder>
void Code(Coder& coder, GroupRecord& row) {
    InOrder(coder, row.code, row.members, row.groupByte);
}

/// A table grows only as its rows are read, so a false count cannot claim much memory.
template <typename Coder, typename Row>
void Code(Coder& coder, std::vector<Row>& table) {
    const std::size_t count = coder.Count(table.size());
    for (std::size_t index = 0; index < count; ++index) {
        // Decoding into an empty table adds one row per pass. When encoding, the count equals the
        // table's size, so the existing row is always used and nothing is added.
        Code(coder, index < table.size() ? table[index] : table.emplace_back());
    }
}

template <typename Coder>
void CodeTables(Coder& coder, ManagementData& data) {
    InOrder(coder, data.rivals, data.kinds, data.entries, data.actions, data.kindPairs, data.codeLists, data.groups,
            data.extraWords, data.extraRecords, data.extraBytes);
}

}  // namespace

ManagementData ManagementData::Decode(ByteView bytes) {
    ManagementData data;
    Decoder decoder{ByteReader(bytes)};
    CodeTables(decoder, data);
    return data;
}

Bytes ManagementData::Encode() const {
    // The Code overloads take fields by non-const reference so that Decoder can fill them; a const
    // method therefore has to pass a copy.
    ManagementData data = *this;
    Encoder encoder;
    CodeTables(encoder, data);
    return encoder.writer.TakeBytes();
}

}  // namespace ember
