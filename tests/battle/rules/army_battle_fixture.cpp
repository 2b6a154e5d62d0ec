/*
 * Gives script tests a battle on small hand-filled tables. InstallScript assembles the source,
 * keeps its labels for Address, installs the tables and starts a new BattleState; Populate then
 * fills a side. The installed tables are global, so TearDown resets them.
 */
#include "battle/rules/army_battle_fixture.h"

#include "content/battle_script.h"

namespace ember::test {

void ArmyBattleTest::SetUp() {
    BootIdle();
    InstallScript("end\n");
}

void ArmyBattleTest::TearDown() {
    // The next test reads the game's own tables.
    BattleTables::Reset();
}

void ArmyBattleTest::InstallScript(std::string_view source) {
    _tables = std::make_unique<BattleTableData>();
    BattleTableData& data = *_tables;
    data.choiceSequence = {1, 5, 255};
    data.bank0Sequence = {1, 4, 6, 7, 255};
    data.defaultSequence = {1, 6, 7, 255};
    data.bank1Sequence = {1, 6, 255};
    for (int entry = 0; entry < kSideValueDescriptorCount; ++entry) {
        // Side A's and side B's first group, then all groups; 20 to 23 their last group.
        const int side = entry < 10 || entry == 20 || entry == 21 || entry == 22 ? 0 : 1;
        // Entry 7 becomes side 0, first 0, kind 3, count 0; entry 21 becomes side 0, first 128,
        // kind 3, count 0.
        const int kind = entry < 20 ? (entry % 5 == 4 ? 0 : entry % 5 + 1) : entry == 20 ? 2 : entry == 21 ? 3 : 0;
        const int first = entry < 20 ? 0 : entry < 22 ? 128 : 129;
        const int count = entry < 20 ? ((entry % 10) < 5 ? 1 : 0) : entry < 22 ? 0 : 1;
        data.sideValueDescriptors[static_cast<std::size_t>(entry)] = {side, first, kind, count};
    }
    const content::AssembledBattleScript script =
        content::AssembleBattleScript(content::SplitLines(source, "army/test.script"));
    // The copy checks no bounds, so the assembled script must fit the table's buffer.
    std::ranges::copy(script.bytes, data.battleScript.begin());
    _labels = script.labels;
    BattleTables::Install(data);
    // A new battle starts without the earlier formations, so Populate belongs after InstallScript.
    _battle = std::make_unique<BattleState>();
}

int ArmyBattleTest::Address(const std::string& name) const {
    return Label(name) + kScriptOrigin;
}

// Each group gets one slot, and members are numbered straight through. Two groups of three give
// records 0 to 2 at x 100 and 3 to 5 at x 110, with both counts at 6.
void ArmyBattleTest::Populate(RuleSide sideId, int groups, int perGroup) {
    BattleSide& side = Battle().SideOf(sideId);
    side.groupCount = groups;
    side.slotCount = groups;
    int index = 0;
    for (int g = 0; g < groups; ++g) {
        CombatantGroup& group = side.groups[static_cast<std::size_t>(g)];
        group.slotCount = 1;
        group.slotIndices[0] = g;
        FormationEntry& entry = side.slots[static_cast<std::size_t>(g)];
        entry.first = index;
        entry.liveCount = perGroup;
        for (int m = 0; m < perGroup; ++m, ++index) {
            side.memberIndex[static_cast<std::size_t>(index)] = index;
            CombatantRecord& combatant = side.combatants[static_cast<std::size_t>(index)];
            combatant = CombatantRecord{};
            combatant.slot = g;
            combatant.x = 100 + 10 * g;
        }
    }
    side.liveCount = index;
    side.recordCount = index;
    side.record.leaderId = kNoLeader;
}

}  // namespace ember::test
