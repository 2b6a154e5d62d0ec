/*
 * Builds a small set of battle tables and a new battle state for each set-up test. The constructor
 * fills the tables, installs them and gives the static battle inputs known values; the destructor
 * resets what is shared between tests. PutLayout and PutRecord turn readable structs into the byte
 * form of the tables and point an offset at the result. A test that changes the tables afterwards
 * calls Install again before it sets up a battle.
 */
#include "battle/rules/setup_fixture.h"

#include "core/game_main.h"

namespace ember::test {

SetUpTest::SetUpTest() {
    // With 50 in every entry, a roll reads the same value at whatever index it stands.
    tables.randomTable.fill(50);
    for (int t = 0; t < kUnitTypeCount; ++t) {
        // The third value is the one that tests read back as gaugeB: type 20 gives 30 + 20 = 50.
        tables.unitTypes[static_cast<std::size_t>(t)] = {
            1, static_cast<std::int16_t>(t % 30), static_cast<std::int16_t>(30 + t), static_cast<std::int16_t>(40 + t),
            3, static_cast<std::int16_t>(200 - t)};
    }
    for (AppearanceRecord& look : tables.appearances) {
        look = {4, 36};
    }
    tables.defaultLeader.fields = {255, 0, 0, 5, 5, 1, 3, 255, 235, 220};
    // The sixth value is the leader's own graphic, the seventh and eighth are its two troop
    // patterns, with 255 for no second one.
    tables.leaders[0].fields = {4, 10, 10, 10, 14, 30, 0, 1, 235, 220};
    tables.leaders[4].fields = {4, 10, 10, 10, 14, 30, 3, 3, 235, 220};
    tables.leaders[47].fields = {255, 10, 10, 10, 14, 32, 2, 255, 235, 220};
    tables.leaders[48].fields = {255, 11, 12, 13, 14, 15, 3, 255, 236, 221};
    for (int p = 0; p < kTroopPatternCount; ++p) {
        tables.troopPatterns[static_cast<std::size_t>(p)] = {
            static_cast<std::uint16_t>(p % 4), 38553, {12, 6, 2, 4, 5, 255, 255, 255}};
    }
    tables.troopPatterns[3].actions = {3, 9, 2, 255, 255, 255, 255, 255};
    tables.actionParams[4].flags = 16;
    tables.actionParams[12].flags = 240;
    tables.actionParams[23].flags = 32;
    // Every id gets a valid layout first, so a test replaces only those it cares about.
    for (int id = 0; id < kLayoutCount; ++id) {
        PutLayout(id, TestLayout{});
    }
    Install();
    BattleTables::randomIndex = 0;
    BattleTables::battleKind = 5;
    BattleTables::leaderIdA = 0;
    BattleTables::carryCountsA = {};
    BattleTables::carryCountsB = {};
    state = std::make_unique<BattleState>();
}

SetUpTest::~SetUpTest() {
    BattleTables::Reset();
    GameMain::ClearRegistry();
}

void SetUpTest::PutLayout(int id, const TestLayout& layout) {
    std::vector<int> bytes = {30, 80, 30, 80, 40, 80, layout.leader, static_cast<int>(layout.groupMasks.size())};
    for (const int mask : layout.groupMasks) {
        // Masks take two bytes, low byte first.
        bytes.push_back(mask & 0xFF);
        bytes.push_back(mask >> 8);
    }
    bytes.push_back(static_cast<int>(layout.lines.size()));
    for (const auto& line : layout.lines) {
        // Each point packs x into the high four bits and y into the low four: (1, 14) becomes 1 *
        // 16 + 14 = 30. Coordinates must stay within 0 to 15.
        bytes.push_back(line[0] * 16 + line[1]);
        bytes.push_back(line[2] * 16 + line[3]);
    }
    bytes.insert(bytes.end(), layout.weights.begin(), layout.weights.end());
    bytes.insert(bytes.end(), layout.fills.begin(), layout.fills.end());
    if (_layoutEnd + std::ssize(bytes) > kLayoutBytesLength) {
        _layoutEnd = 0;  // the tests' layouts are small; start over rather than run out
    }
    tables.layoutOffsets[static_cast<std::size_t>(id)] = static_cast<std::int16_t>(_layoutEnd);
    for (const int byte : bytes) {
        tables.layoutBytes[static_cast<std::size_t>(_layoutEnd++)] = static_cast<std::uint8_t>(byte);
    }
}

int SetUpTest::PutRecord(int battle, const TestRecord& record) {
    const int offset = _recordEnd;
    std::vector<int> bytes(record.head.begin(), record.head.end());
    // The count follows from sideA, whatever a test left in this head byte.
    bytes[26] = static_cast<int>(record.sideA.size());
    for (const auto& [type, count] : record.sideA) {
        bytes.push_back(type);
        bytes.push_back(count);
    }
    bytes.push_back(record.leaderB);
    bytes.push_back(record.leaderTypeB);
    bytes.push_back(static_cast<int>(record.sideB.size()));
    for (const auto& [type, count] : record.sideB) {
        bytes.push_back(type);
        bytes.push_back(count);
    }
    for (const int byte : bytes) {
        tables.battleRecords[static_cast<std::size_t>(_recordEnd++)] = static_cast<std::uint8_t>(byte);
    }
    tables.battleRecordOffsets[static_cast<std::size_t>(battle)] = static_cast<std::int16_t>(offset);
    return offset;
}

void SetUpTest::Unassigned(BattleSide& side, int count) {
    // All records are cleared first, so those from `count` on are surely removed.
    for (CombatantRecord& c : side.combatants) {
        c = CombatantRecord{};
        c.state = combatant_state::kRemoved;
    }
    for (int i = 0; i < count; ++i) {
        CombatantRecord& c = side.combatants[static_cast<std::size_t>(i)];
        c.state = 0;
        c.gaugeB = 10 + i;
    }
    side.liveCount = count;
    side.recordCount = count;
    side.record.leaderId = kNoLeader;
    side.record.kind = kNoLeader;
}

}  // namespace ember::test
