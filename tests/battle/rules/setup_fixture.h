#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "battle/rules/battle_state.h"

namespace ember::test {

/// A formation layout as the tests write it.
struct TestLayout {
    int leader = 0;  ///< Entry in bits 0-3, placement in bits 4-7.
    std::vector<int> groupMasks = {1};
    std::vector<std::array<int, 4>> lines = {{1, 1, 1, 14}};  ///< Grid x0, y0, x1, y1 (0-15).
    std::vector<int> weights = {1};
    std::vector<int> fills = {0};
};

/// A battle record as the tests write it: its head bytes, and each side's unit entries (type, count byte).
struct TestRecord {
    std::array<std::uint8_t, 27> head{};
    std::vector<std::pair<int, int>> sideA;
    int leaderB = 47;
    int leaderTypeB = 0;
    std::vector<std::pair<int, int>> sideB;
};

/// A battle state over tables of the test's own: unit type t has graphic t % 30 and gauges that rise with t, leaders 0
/// (patterns 0 and 1), 4 (the player's), 47 (pattern 2) and 48 (pattern 3, no second one), and the layouts and records
/// that a test puts in.
class SetUpTest : public ::testing::Test {
protected:
    SetUpTest();
    ~SetUpTest() override;

    /// Writes the layout at the end of the layout bytes and points `id` at it.
    void PutLayout(int id, const TestLayout& layout);
    /// Writes the record at the end of the records and points `battle` at it; its offset.
    int PutRecord(int battle, const TestRecord& record);
    /// Makes the tables that the tests changed the battle's.
    void Install() { BattleTables::Install(tables); }

    BattleSide& A() { return state->SideOf(RuleSide::A); }
    BattleSide& B() { return state->SideOf(RuleSide::B); }

    /// Side A with `count` unassigned combatants whose gauges are given, and no leader.
    void Unassigned(BattleSide& side, int count);

    BattleTableData tables;
    std::unique_ptr<BattleState> state;

private:
    int _layoutEnd = 0;
    int _recordEnd = 0;
};

}  // namespace ember::test
