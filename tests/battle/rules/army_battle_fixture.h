#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "battle/rules/battle_state.h"
#include "support/game_test.h"

namespace ember::test {

/// A booted game with army tables of the test's own: the sequences, the side value descriptors and a battle script
/// assembled from a source, and a battle state over them.
class ArmyBattleTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Installs tables whose script is this source; a label's script position is then `Label(name)`.
    void InstallScript(std::string_view source);
    int Label(const std::string& name) const { return _labels.at(name); }
    /// A stored script address of the label, as troop patterns and battle records hold them.
    int Address(const std::string& name) const;

    /// Gives a side `groups` groups of one entry each, with `perGroup` present combatants in every group.
    void Populate(RuleSide side, int groups, int perGroup);

    BattleState& Battle() { return *_battle; }

private:
    std::unique_ptr<BattleTableData> _tables;
    std::map<std::string, int> _labels;
    std::unique_ptr<BattleState> _battle;
};

}  // namespace ember::test
