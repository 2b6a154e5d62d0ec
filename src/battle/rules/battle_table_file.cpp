// The tables file: a tag, then every table in declaration order, each as a 32-bit count and its rows, little-endian and
// unpadded. The count of every table is fixed, and the reader refuses any other.

#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "battle/rules/battle_table_checks.h"
#include "battle/rules/battle_tables.h"
#include "engine/platform/errors.h"
#include "storage/byte_reader.h"
#include "storage/byte_writer.h"

namespace ember {
namespace {

// Stored little-endian, the lowest byte 0x41 comes first, so the file opens with the bytes 41 52
// 4D 59, the letters in reading order.
constexpr std::uint32_t kFileTag = 0x594D5241;  // "ARMY"
constexpr std::uint32_t kFileVersion = 1;

// Decoder and Encoder offer the same Number and Count, so one set of Code and Table templates
// serves both directions and the reading order cannot drift from the writing order.
struct Decoder {
    ByteReader reader;

    template <typename T>
    void Number(T& field) {
        // memcpy works at any offset, which matters because the unpadded file does not align its
        // numbers. The bytes keep the machine's order, so they match the file on a little-endian
        // machine.
        std::memcpy(&field, reader.ReadBytes(sizeof field).data(), sizeof field);
    }
    // The held count is the array length fixed at compile time. Throwing before any row is read
    // keeps a wrong count from shifting every later table.
    void Count(std::size_t held, const char* table) {
        const std::uint32_t count = reader.ReadUInt();
        if (count != held) {
            throw engine::DataError(std::string(kBattleTablesFile) + ": " + table + " holds " + std::to_string(count) +
                                    " rows, not " + std::to_string(held));
        }
    }
};

struct Encoder {
    ByteWriter writer;

    template <typename T>
    void Number(T field) {
        writer.WriteBytes(std::bit_cast<std::array<std::uint8_t, sizeof field>>(field));
    }
    void Count(std::size_t held, const char* /*table*/) { writer.WriteUInt(static_cast<std::uint32_t>(held)); }
};

template <typename Coder, typename T>
requires std::is_arithmetic_v<T>
void Code(Coder& coder, T& number) {
    coder.Number(number);
}

// Codes no count of its own, so arrays inside a row, such as startParams, are bare items. The row
// overloads of Code stand further down, yet the call finds them, because argument-dependent lookup
// searches the unnamed namespace that holds the coder types.
template <typename Coder, typename T, std::size_t Length>
void Code(Coder& coder, std::array<T, Length>& list) {
    for (T& item : list) {
        Code(coder, item);
    }
}

// A comma fold runs strictly left to right, so the argument order of a call is the byte order in
// the file.
template <typename Coder, typename... Fields>
void InOrder(Coder& coder, Fields&... fields) {
    (Code(coder, fields), ...);
}

// Four 32-bit fields make 16 bytes a row. Reordering them changes the format in both directions,
// and older files would then decode into the wrong fields without an error from Count.
template <typename Coder>
void Code(Coder& coder, SideValueDescriptor& row) {
    InOrder(coder, row.side, row.firstGroup, row.kind, row.groupCount);
}

template <typename Coder>
void Code(Coder& coder, UnitType& row) {
    InOrder(coder, row.attributes, row.graphic, row.gaugeBBase, row.gaugeCBase, row.gaugeDBase, row.gaugeEBase);
}

template <typename Coder>
void Code(Coder& coder, ActionGaugeRow& row) {
    InOrder(coder, row.cost, row.refund);
}

template <typename Coder>
void Code(Coder& coder, ActionParamRow& row) {
    InOrder(coder, row.flags, row.param1, row.param2, row.param3);
}

template <typename Coder>
void Code(Coder& coder, ActionCostRow& row) {
    InOrder(coder, row.columns);
}

template <typename Coder>
void Code(Coder& coder, PresentationRow& row) {
    InOrder(coder, row.startEffect, row.startFieldEffect, row.startParams, row.leadMessage, row.followMessage,
            row.duration, row.endEffect, row.endFieldEffect, row.endParams);
}

template <typename Coder>
void Code(Coder& coder, TerrainKind& row) {
    InOrder(coder, row.flags, row.attributeMask, row.kind, row.params);
}

template <typename Coder>
void Code(Coder& coder, LeaderRecord& row) {
    InOrder(coder, row.fields);
}

template <typename Coder>
void Code(Coder& coder, TroopPattern& row) {
    InOrder(coder, row.layoutId, row.scriptAddress, row.actions);
}

template <typename Coder>
void Code(Coder& coder, AppearanceRecord& row) {
    InOrder(coder, row.frameMode, row.frameBits);
}

/// One table: its count, then its rows.
template <typename Coder, typename T, std::size_t Length>
void Table(Coder& coder, const char* name, std::array<T, Length>& table) {
    coder.Count(Length, name);
    Code(coder, table);
}

// An array fits this template too, but the overload above is more specialised and wins. Only
// defaultLeader, a lone row, comes here and is stored like a table of one.
template <typename Coder, typename T>
void Table(Coder& coder, const char* name, T& single) {
    coder.Count(1, name);
    Code(coder, single);
}

// The order of these calls is the file format. A member missing here would be neither written nor
// read, and would keep its default value after Decode.
template <typename Coder>
void CodeTables(Coder& coder, BattleTableData& d) {
    Table(coder, "randomTable", d.randomTable);
    Table(coder, "chainActionNumbers", d.chainActionNumbers);
    Table(coder, "choiceSequence", d.choiceSequence);
    Table(coder, "bank0Sequence", d.bank0Sequence);
    Table(coder, "defaultSequence", d.defaultSequence);
    Table(coder, "bank1Sequence", d.bank1Sequence);
    Table(coder, "battleModes", d.battleModes);
    Table(coder, "motionScripts", d.motionScripts);
    Table(coder, "sideValueDescriptors", d.sideValueDescriptors);
    Table(coder, "battleScript", d.battleScript);
    Table(coder, "unitTypes", d.unitTypes);
    Table(coder, "actionRowMap", d.actionRowMap);
    Table(coder, "actionGauge", d.actionGauge);
    Table(coder, "actionParams", d.actionParams);
    Table(coder, "presentationRows", d.presentationRows);
    Table(coder, "layoutBytes", d.layoutBytes);
    Table(coder, "layoutOffsets", d.layoutOffsets);
    Table(coder, "rewardSplits", d.rewardSplits);
    Table(coder, "rewardListLow", d.rewardListLow);
    Table(coder, "rewardListMid", d.rewardListMid);
    Table(coder, "rewardListHigh", d.rewardListHigh);
    Table(coder, "actionCosts", d.actionCosts);
    Table(coder, "terrainMaps", d.terrainMaps);
    Table(coder, "terrainKinds", d.terrainKinds);
    Table(coder, "rankBonus", d.rankBonus);
    Table(coder, "actionRankMap", d.actionRankMap);
    Table(coder, "defaultLeader", d.defaultLeader);
    Table(coder, "leaders", d.leaders);
    Table(coder, "troopPatterns", d.troopPatterns);
    Table(coder, "battleRecords", d.battleRecords);
    Table(coder, "battleRecordOffsets", d.battleRecordOffsets);
    Table(coder, "battleIntroMessages", d.battleIntroMessages);
    Table(coder, "strikeColumns", d.strikeColumns);
    Table(coder, "appearances", d.appearances);
    Table(coder, "appearanceBases", d.appearanceBases);
    Table(coder, "variantRows", d.variantRows);
    Table(coder, "gateBrackets", d.gateBrackets);
}

}  // namespace

BattleTableData BattleTableData::Decode(ByteView bytes) {
    auto data = std::make_unique<BattleTableData>();
    Decoder decoder{ByteReader(bytes)};
    // The version is read only when the tag matches, since || stops at the first true side.
    if (decoder.reader.ReadUInt() != kFileTag || decoder.reader.ReadUInt() != kFileVersion) {
        throw engine::DataError(std::string(kBattleTablesFile) + " is not a tables file of this version");
    }
    CodeTables(decoder, *data);
    if (decoder.reader.Remaining() != 0) {
        throw engine::DataError(std::string(kBattleTablesFile) + " goes on after its last table");
    }
    // Matching counts say nothing about the values, so these are checked once all tables are
    // filled; an empty text means that no problem was found.
    if (const std::string problem = FirstTableProblem(*data); !problem.empty()) {
        throw engine::DataError(std::string(kBattleTablesFile) + ": " + problem);
    }
    return *data;
}

Bytes BattleTableData::Encode() const {
    // CodeTables takes its data by non-const reference because decoding writes to it, so this
    // const method hands over a copy.
    auto data = std::make_unique<BattleTableData>(*this);
    Encoder encoder;
    encoder.writer.WriteUInt(kFileTag);
    encoder.writer.WriteUInt(kFileVersion);
    CodeTables(encoder, *data);
    return encoder.writer.TakeBytes();
}

}  // namespace ember
