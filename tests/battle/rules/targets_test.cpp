/*
 * Checks which combatants an effect kind picks, for kinds that draw at random, follow group
 * ranges, filter by attribute or read the battle registers. Collect passes the fixture's two lists
 * to CollectEffectTargets; with side flag 1, side A's picks come back in primary and side B's in
 * secondary. The same lists serve several calls within a test, so a call has to replace what the
 * one before it left.
 */
#include "battle/rules/combat_fixture.h"

namespace ember::test {

namespace {

std::vector<int> Items(const BattleState::EffectTargetList& list) {
    return {list.begin(), list.end()};
}

}  // namespace

class EffectTargetsTest : public CombatTest {
protected:
    void Collect(unsigned kind, int sideFlag) { state->CollectEffectTargets(kind, sideFlag, primary, secondary); }

    BattleState::EffectTargetList primary;
    BattleState::EffectTargetList secondary;
};

TEST_F(EffectTargetsTest, RandomPicksDrawForEveryEligibleCombatantAndMarkThePicked) {
    AddGroup(RuleSide::A, {{100, 100}, {110, 100}, {120, 100}});
    AddGroup(RuleSide::B, {{40, 100}, {50, 100}});
    A(1).state = combatant_state::kExiting;
    // Draws of limit 109: byte 70 gives 76, byte 60 gives 65.
    tables.randomTable[0] = 70;
    tables.randomTable[1] = 60;
    tables.randomTable[2] = 70;
    Install();
    // Two are eligible, A(2) and B(1), and the alternating bytes 70, 60, 70 give them different
    // numbers, so one is picked and the other passed over.
    Collect(21, 1);
    // The leader (record 0) and the disabled record take no draw.
    EXPECT_EQ(Items(primary), (std::vector<int>{2}));
    EXPECT_EQ(A(2).effectMarks, 8);
    EXPECT_EQ(Items(secondary), (std::vector<int>{}));
    EXPECT_EQ(BattleTables::randomIndex, 2);
    // The target marks are found again by kind 40.
    B(1).effectMarks = 8;
    Collect(40, 1);
    EXPECT_EQ(Items(primary), (std::vector<int>{2}));
    EXPECT_EQ(Items(secondary), (std::vector<int>{1}));
}

TEST_F(EffectTargetsTest, AllPicksFollowTheirGroupRange) {
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::A, {{110, 100}});
    AddGroup(RuleSide::A, {{120, 100}, {125, 100}});
    AddGroup(RuleSide::B, {{40, 100}});
    A(0).state = combatant_state::kExiting;
    Collect(14, 1);
    EXPECT_EQ(Items(primary), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Items(secondary), (std::vector<int>{0}));
    Collect(45, 1);
    EXPECT_EQ(Items(primary), (std::vector<int>{}));
    // Kind 31 returns group 2 here, whose records are 2 and 3; record 1, in group 1, is left out.
    Collect(31, 1);
    EXPECT_EQ(Items(primary), (std::vector<int>{2, 3}));
    EXPECT_EQ(BattleTables::randomIndex, 0);  // side B's only combatant is its record 0, which random picks pass over
}

TEST_F(EffectTargetsTest, CountsAndNumberedKinds) {
    AddGroup(RuleSide::A, {{100, 100}, {110, 100}, {120, 100}});
    A(2).attributes = 0x20;
    A(1).attributes = 0;
    tables.presentationRows[3].startParams = {0, 0, 0};
    Install();
    state->actionRow = 3;
    Collect(18, 1);  // a count of 0 still takes the first after the leader
    EXPECT_EQ(Items(primary), (std::vector<int>{1}));
    // A(1) has no attribute bits and drops out; A(0) keeps the bits it was set up with and A(2)
    // has 0x20.
    Collect(28, 1);
    EXPECT_EQ(Items(primary), (std::vector<int>{0, 2}));
    // Fifteen indexes, 0 to 14, come back although side A has three combatants and side B none.
    Collect(11, 0);
    EXPECT_EQ(primary.Size(), 15);
    EXPECT_EQ(primary[14], 14);
    Collect(9, 0);
    EXPECT_EQ(Items(primary), (std::vector<int>{0}));
    EXPECT_EQ(Items(secondary), (std::vector<int>{0}));
    Collect(99, 1);
    EXPECT_TRUE(primary.IsEmpty());
    EXPECT_TRUE(secondary.IsEmpty());
}

TEST_F(EffectTargetsTest, TheRegisterKindServesSideAOnly) {
    state->battleRegisters[20] = 1;
    state->battleRegisters[21] = 25;
    Collect(29, 0);
    EXPECT_TRUE(primary.IsEmpty());
    Collect(29, 1);
    // Register 21 holds 25, yet the list ends at 20 entries, indexes 0 to 19.
    EXPECT_EQ(primary.Size(), 20);
    EXPECT_EQ(primary[19], 19);
    state->battleRegisters[20] = 0;
    Collect(29, 1);
    EXPECT_TRUE(primary.IsEmpty());
}

}  // namespace ember::test
