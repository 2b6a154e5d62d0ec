#pragma once

#include <array>
#include <cstdint>

#include "battle/rules/battle_records.h"
#include "storage/bytes.h"

namespace ember {

// The army battles' static tables: rules, units, leaders, troops, layouts, battle records, the random table and the
// battle script. The content builder writes them into one file from `content/army/`; every battle shares them.

inline constexpr const char* kBattleTablesFile = "army/tables.bin";

inline constexpr int kRandomTableLength = 256;
inline constexpr int kBattleScriptLength = 10948;
inline constexpr int kScriptOrigin = 38290;  ///< Script addresses are stored as position + this.
inline constexpr int kUnitTypeCount = 64;
inline constexpr int kActionCount = 50;  ///< Ids of 50 and above have no rows.
inline constexpr int kPresentationRowCount = 40;
inline constexpr int kLayoutBytesLength = 1024;
inline constexpr int kLayoutCount = 32;
inline constexpr int kTerrainMapCount = 15;
inline constexpr int kTerrainCells = 128;  ///< 8 rows of 16.
inline constexpr int kTerrainKindCount = 20;
inline constexpr int kLeaderCount = 255;
inline constexpr int kTroopPatternCount = 70;
inline constexpr int kBattleRecordsLength = 1792;
inline constexpr int kBattleCount = 30;
inline constexpr int kAppearanceCount = 40;
inline constexpr int kVariantRowCount = 16;
inline constexpr int kCarryEntries = 5;
inline constexpr int kRankCounterCount = 7;
inline constexpr int kRewardListLength = 16;
inline constexpr int kSideValueDescriptorCount = 24;
inline constexpr int kMaxLayoutGroups = 17;
inline constexpr int kMaxLayoutEntries = 15;
inline constexpr int kMaxCombatantsInRecord = 40;
inline constexpr int kAvailabilityFlagCount = 40;  ///< Unit types that a conditional entry may name.
inline constexpr int kPaletteSlotCount = 6;        ///< The palettes of a battle, which an appearance picks from.
/// Where an appearance's `frameBits` keep its palette slot.
inline constexpr int kPaletteSlotShift = 5;
inline constexpr int kPaletteSlotMask = 7;

/// Which combatants a battle script's side value counts or weighs. A first group of 128 or 129 is the side's last
/// group; a group count of 0 means all of them.
struct SideValueDescriptor {
    int side = 0;  ///< 0 side A, 1 side B.
    int firstGroup = 0;
    int kind = 0;  ///< 0 count; 1-5 the weighted kinds.
    int groupCount = 0;

    constexpr SideValueDescriptor() = default;
    constexpr SideValueDescriptor(int side, int firstGroup, int kind, int groupCount)
        : side(side), firstGroup(firstGroup), kind(kind), groupCount(groupCount) {}
    bool operator==(const SideValueDescriptor&) const = default;
};

/// What a combatant of a unit type starts with.
struct UnitType {
    std::int16_t attributes = 0;
    std::int16_t graphic = 0;
    std::int16_t gaugeBBase = 0;
    std::int16_t gaugeCBase = 0;
    std::int16_t gaugeDBase = 0;
    std::int16_t gaugeEBase = 0;
    bool operator==(const UnitType&) const = default;
};

/// Gauge cost and refund of an action.
struct ActionGaugeRow {
    std::int16_t cost = 0;
    std::int16_t refund = 0;
    bool operator==(const ActionGaugeRow&) const = default;
};

/// Column 0 holds flag bits (bits 4-7 the use limit), columns 1-3 the action's parameters.
struct ActionParamRow {
    std::int16_t flags = 0;
    std::int16_t param1 = 0;
    std::int16_t param2 = 0;
    std::int16_t param3 = 0;
    bool operator==(const ActionParamRow&) const = default;
};

/// What the contact attacks charge for an action, by column.
struct ActionCostRow {
    std::array<std::int16_t, 4> columns{};
    bool operator==(const ActionCostRow&) const = default;
};

/// How an action is shown: an effect and field effect to start, the messages, and after `duration` ticks the end part.
struct PresentationRow {
    std::uint16_t startEffect = 0;
    std::uint16_t startFieldEffect = 0;
    std::array<std::uint16_t, 3> startParams{};
    std::uint16_t leadMessage = 0;
    std::uint16_t followMessage = 0;
    std::uint16_t duration = 0;
    std::uint16_t endEffect = 0;
    std::uint16_t endFieldEffect = 0;
    std::array<std::uint16_t, 3> endParams{};
    bool operator==(const PresentationRow&) const = default;
};

/// A kind of terrain cell.
struct TerrainKind {
    std::uint16_t flags = 0;
    std::uint16_t attributeMask = 0;
    std::int16_t kind = 0;
    std::array<std::int16_t, 5> params{};
    bool operator==(const TerrainKind&) const = default;
};

/// A leader's ten values. Fields 1 to 9 become fields 5 to 13 of a side record.
struct LeaderRecord {
    std::array<std::uint16_t, 10> fields{};
    bool operator==(const LeaderRecord&) const = default;
};

/// A troop: its formation layout, its troop script and its eight orders.
struct TroopPattern {
    std::uint16_t layoutId = 0;
    std::uint16_t scriptAddress = 0;                     ///< Based at `kScriptOrigin`.
    std::array<std::uint16_t, kActionPlaces> actions{};  ///< 255 is an empty place.
    bool operator==(const TroopPattern&) const = default;
};

/// The first frame values of a combatant picture.
struct AppearanceRecord {
    std::int16_t frameMode = 0;   ///< The initial `frameCount`.
    std::uint16_t frameBits = 0;  ///< Bits 0-4 the frame period; bits 5-7 the palette slot.
    bool operator==(const AppearanceRecord&) const = default;
};

/// The contents of the tables file, with every member at its fixed length.
struct BattleTableData {
    std::array<std::uint8_t, kRandomTableLength> randomTable{};
    std::array<std::uint16_t, 24> chainActionNumbers{};  ///< Columns 0-2 of actions 34-41.
    std::array<std::uint8_t, 3> choiceSequence{};
    std::array<std::uint8_t, 5> bank0Sequence{};
    std::array<std::uint8_t, 4> defaultSequence{};
    std::array<std::uint8_t, 3> bank1Sequence{};
    std::array<std::uint8_t, 90> battleModes{};     ///< Per battle kind: battle number, variant, side-A leader.
    std::array<std::int16_t, 124> motionScripts{};  ///< Triples dx, dy, parameter; a dx of 255 ends a script.
    std::array<SideValueDescriptor, kSideValueDescriptorCount> sideValueDescriptors{};
    std::array<std::uint8_t, kBattleScriptLength> battleScript{};
    std::array<UnitType, kUnitTypeCount> unitTypes{};
    std::array<std::uint8_t, kActionCount> actionRowMap{};
    std::array<ActionGaugeRow, kActionCount> actionGauge{};
    std::array<ActionParamRow, kActionCount> actionParams{};
    std::array<PresentationRow, kPresentationRowCount> presentationRows{};
    std::array<std::uint8_t, kLayoutBytesLength> layoutBytes{};
    std::array<std::int16_t, kLayoutCount> layoutOffsets{};
    std::array<std::uint8_t, 3> rewardSplits{};
    std::array<std::uint8_t, kRewardListLength> rewardListLow{};
    std::array<std::uint8_t, kRewardListLength> rewardListMid{};
    std::array<std::uint8_t, kRewardListLength> rewardListHigh{};
    std::array<ActionCostRow, kActionCount> actionCosts{};
    std::array<std::uint8_t, kTerrainMapCount * kTerrainCells> terrainMaps{};
    std::array<TerrainKind, kTerrainKindCount> terrainKinds{};
    std::array<std::int32_t, kRankCounterCount> rankBonus{};
    std::array<std::int16_t, kActionCount> actionRankMap{};  ///< Bit 7: raises rank counter (bits 0-6).
    LeaderRecord defaultLeader;                              ///< For a side without a leader.
    std::array<LeaderRecord, kLeaderCount> leaders{};
    std::array<TroopPattern, kTroopPatternCount> troopPatterns{};
    std::array<std::uint8_t, kBattleRecordsLength> battleRecords{};
    std::array<std::int16_t, kBattleCount> battleRecordOffsets{};
    std::array<std::uint16_t, kBattleCount> battleIntroMessages{};  ///< 65535: none.
    std::array<std::int16_t, 6> strikeColumns{};                    ///< Three x pairs.
    std::array<AppearanceRecord, kAppearanceCount> appearances{};
    std::array<std::int16_t, kAppearanceCount> appearanceBases{};
    std::array<std::uint8_t, 3 * kVariantRowCount> variantRows{};
    std::array<std::int16_t, 6> gateBrackets{};  ///< Three threshold, divisor pairs.

    /// Checks every count, every offset and the limits that the rules rely on; throws `DataError` naming the table.
    static BattleTableData Decode(ByteView bytes);
    Bytes Encode() const;

    bool operator==(const BattleTableData&) const = default;
};

/// The shared tables and the values that the battle request sets before a battle.
class BattleTables {
public:
    /// The tables, read from the game's files on first use. Throws `DataError` when the file is missing or broken.
    static const BattleTableData& Data();
    /// Puts tables in place of the file's, for tests and tools.
    static void Install(const BattleTableData& data);
    /// Drops installed tables, so that the next use reads the file again, and sets the running values below back to
    /// their first ones.
    static void Reset();

    // Values of the running game, shared by every battle.
    static inline int randomIndex = 0;
    static inline int battleRequestArg = 0;  ///< Kept from the battle request; no rule reads it.
    static inline int battleKind = 0;
    static inline int leaderIdA = 0;       ///< -1 takes side A's leader from the battle-mode row.
    static inline int soundMuteFlags = 0;  ///< Bit 7: battle sound effects stay silent.
    static inline std::array<int, kCarryEntries> carryCountsA{};  ///< Survivors per entry of the last battle.
    static inline std::array<int, kCarryEntries> carryCountsB{};

    static void AdvanceRandom() { randomIndex = (randomIndex + 1) & 255; }
    /// Little-endian; both positions must lie in the table.
    static int ReadU16(ByteView bytes, int position);
    /// A sign-magnitude byte: bit 7 the sign, bits 0-6 the size.
    static int DecodeSigned(int value) { return (value & 0x80) != 0 ? -(value & 0x7F) : value; }
    static int ScaleBy256(int a, int b);
    static bool IsKind4Or5(int kind) { return (kind >> 1) == 2; }
    /// Whether a member of the current party has this identity.
    static bool IsPartyMember(int id);

    /// A chain action's message number: column 0-2 of actions 34-41. 65535 (no message) outside the table.
    static int GetU16(int column, int actionId);
    /// The presentation row of an action; 0 for ids without a row.
    static int ActionRow(int actionId);
    /// Uses of an action: 0-9, 255 unlimited; 0 for ids without a row.
    static int ActionUseLimit(int actionId);
    /// The action tables' rows of an id; ids of 50 and above read as all-zero rows.
    static ActionParamRow ActionParams(int actionId);
    static ActionGaugeRow ActionGauge(int actionId);
    static ActionCostRow ActionCosts(int actionId);
    static int ActionRankMap(int actionId);
};

}  // namespace ember
