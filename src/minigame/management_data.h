#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "storage/bytes.h"

namespace ember {

inline constexpr const char* kManagementDataFile = "minigame/tables.bin";

template <int Length>
using ByteList = std::array<std::uint8_t, Length>;

// Rows name an entry, a kind, a group or an action by its index plus one, with 0 for none.

/// An opponent in matches.
struct RivalRecord {
    std::uint8_t code = 0;
    std::uint16_t guardedEntry = 0;  ///< The rival goes by this entry's name.
    std::uint8_t param1 = 0;
    std::uint8_t param2 = 0;
    std::uint8_t param3 = 0;
    std::uint8_t param4 = 0;
    std::uint8_t param5 = 0;
    std::uint8_t param6 = 0;
    std::uint8_t param7 = 0;
    ByteList<8> groupList{};
    std::uint8_t targetBase = 0;
    std::uint8_t targetRate = 0;
    std::uint8_t matchCode = 0;
    std::uint8_t param8 = 0;
    ByteList<4> actionList{};
    std::uint8_t setting1 = 0;
    std::uint8_t setting2 = 0;
    std::uint8_t behindLine = 0;
    std::uint8_t aheadLine = 0;

    // For when the rival is behind, level and ahead. Chances are in 256ths.
    ByteList<3> bandActionChance{};
    ByteList<3> bandAction{};
    ByteList<3> rollChance{};
    ByteList<3> rollLowAction{};
    ByteList<3> pledgeChance{};
    ByteList<3> groupChance{};
    std::uint8_t closingByte = 0;
};

/// A line of trade.
struct KindRecord {
    std::uint8_t screenByte = 0;
    std::uint8_t minLevel = 0;
    std::uint8_t startShare = 0;
    std::uint8_t shareSpread = 0;  ///< How far a new game's share may lie from `startShare`.
    ByteList<5> keptA{};
    std::uint8_t iconNumber = 0;
    ByteList<3> keptB{};
    std::uint8_t maxLevel = 0;
    ByteList<18> keptC{};
    ByteList<15> kindCodes{};
};

/// Something that the player can own.
struct EntryRecord {
    std::uint16_t code = 0;
    std::uint64_t basePrice = 0;
    std::uint32_t baseValue = 0;
    std::int32_t auxNumber = 0;
    float valueRate = 0;  ///< The percentage of its value that it earns each turn.
    float valueSpread = 0;
    std::uint8_t incomeRate = 0;  ///< The percentage that it earns in a match.
    float incomeSpread = 0;
    std::uint8_t startStatus = 0;
    std::uint8_t statusStep = 0;
    std::uint8_t unlockRule = 0;
    std::uint8_t unlockGroup = 0;
    std::uint8_t rivalLink = 0;  ///< The rival that guards it.
    ByteList<4> stageFlags{};
    float scoreWeight = 0;
    std::int8_t shareGain = 0;
    std::uint8_t conditionType = 0;
    std::uint8_t conditionValue = 0;
    float growthIdle = 0;
    float growthOwned = 0;
    std::uint8_t groupBonus = 0;
    float groupWeight = 0;
    std::uint8_t displayByte = 0;
    ByteList<3> displayList{};
    std::uint8_t effectCode = 0;
    std::uint8_t spareA = 0;
    std::uint8_t spareB = 0;
    std::uint8_t iconNumber = 0;
    std::uint8_t kind = 0;
    ByteList<4> kindList{};
    std::array<std::int8_t, 4> kindWeights{};
    ByteList<4> extraListA{};
    ByteList<4> extraListB{};
    ByteList<8> linkFlags{};
    ByteList<8> linkCodes{};
};

/// A move in a match.
struct ActionRecord {
    std::uint8_t code = 0;
    std::uint8_t byteA = 0;
    std::uint32_t cost = 0;
    std::uint8_t byteB = 0;
    ByteList<2> pairList{};
    std::uint8_t useCondition = 0;
    std::uint8_t lastingKind = 0;
    bool oncePerMatch = false;
    bool secondFlag = false;
    std::uint8_t byteC = 0;
    std::uint8_t messageValue = 0;
    std::uint8_t byteD = 0;
};

struct KindPairRecord {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
};

/// The actions that have an effect in a match about some entry.
struct CodeListRecord {
    std::uint8_t code = 0;
    ByteList<15> codesA{};
    ByteList<15> codesB{};
    std::uint8_t tailA = 0;
    std::uint8_t tailB = 0;
};

/// Entries that are worth more together.
struct GroupRecord {
    std::uint8_t code = 0;
    ByteList<9> members{};
    std::uint8_t groupByte = 0;
};

using ExtraRecord = ByteList<5>;

/// The mini-game's data file: these ten tables in order, each a 32-bit count and its rows, little-endian and unpadded.
struct ManagementData {
    static constexpr int kMinimumKinds = 32;

    std::vector<RivalRecord> rivals;
    std::vector<KindRecord> kinds;
    std::vector<EntryRecord> entries;
    std::vector<ActionRecord> actions;
    std::vector<KindPairRecord> kindPairs;
    std::vector<CodeListRecord> codeLists;
    std::vector<GroupRecord> groups;
    std::vector<std::uint16_t> extraWords;
    std::vector<ExtraRecord> extraRecords;
    std::vector<std::uint8_t> extraBytes;

    /// Throws `DataError` when the bytes end before the last table does.
    static ManagementData Decode(ByteView bytes);
    Bytes Encode() const;
};

}  // namespace ember
