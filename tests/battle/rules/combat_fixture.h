#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "battle/rules/battle_state.h"

namespace ember::test {

/// A battle of two small armies, set up by hand: each group is one formation entry whose members follow each other in
/// the member list, record 0 of a side is its first member. The tables are this fixture's own: the rows that the
/// tests read carry the values that the rules are written against, and the random table holds one byte throughout,
/// so that every draw of limit n gives n / 2 (a coin gives 1).
class CombatTest : public ::testing::Test {
protected:
    CombatTest();
    ~CombatTest() override;

    /// Adds a group of combatants at these positions to a side; their indices.
    std::vector<int> AddGroup(RuleSide side, std::initializer_list<std::pair<int, int>> positions);
    /// The side's record 0 becomes its leader.
    void GiveLeader(RuleSide side);
    /// Puts `tables` in place after a test changed them.
    void Install();
    /// Every draw from now on reads this byte.
    void FillRandom(int byte);

    CombatantRecord& A(int index) { return state->SideOf(RuleSide::A).combatants.at(static_cast<std::size_t>(index)); }
    CombatantRecord& B(int index) { return state->SideOf(RuleSide::B).combatants.at(static_cast<std::size_t>(index)); }
    BattleSide& SideA() { return state->SideOf(RuleSide::A); }
    BattleSide& SideB() { return state->SideOf(RuleSide::B); }

    /// Tables with the action rows, presentation rows, terrain kinds and strike tables that the rules read.
    static BattleTableData Tables();

    BattleTableData tables;
    std::unique_ptr<BattleState> state;
};

}  // namespace ember::test
