/*
 * Plays whole rounds between two full formations and checks what must hold over many of them:
 * pushes stay within bounds, a replay from the same random index ends in the same state, and a
 * round allocates no memory. Prepare builds a fresh battle, Round runs both contact passes before
 * either side settles, and Drain empties the queue of pending steps. The random table is fixed,
 * but the index into it is static and outlives a battle, so the tests that bound or compare a
 * battle set it themselves.
 */
#include "battle/rules/combat_fixture.h"
#include "support/allocation_counter.h"

namespace ember::test {

namespace {

/// Two armies of four groups of ten that march at each other with order 12 and fight where they meet.
class SkirmishTest : public CombatTest {
protected:
    SkirmishTest() {
        for (int i = 0; i < kRandomTableLength; ++i) {
            // 37 and 101 share no factor, so 101 entries in a row take the values 0 to 100 once
            // each in scattered order: 0, 37, 74, 10 and so on.
            tables.randomTable[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 37) % 101);
        }
        Install();
        Prepare();
    }

    void Prepare() {
        state = std::make_unique<BattleState>();
        for (RuleSide side : {RuleSide::A, RuleSide::B}) {
            const bool a = side == RuleSide::A;
            BattleSide& s = state->SideOf(side);
            s.exitLine = a ? 8 : 200;
            s.frontLimit = a ? 200 : 8;
            s.frontReset = a ? 192 : 12;
            SideRecord& r = s.record;
            r.attackRollLimit = 30;
            r.holdBonus = 2;
            r.moveRollLimit = 3;
            r.attackFactorLimit = 40;
            r.attackFactorBase = 80;
            r.defenseFactorLimit = 40;
            r.defenseFactorBase = 80;
            r.moveFactorLimit = 20;
            r.moveFactorBase = 90;
            for (int g = 0; g < 4; ++g) {
                // Side A's groups stand at 120, 136, 152 and 168 and side B's at 70, 54, 38 and
                // 22, so the front groups start 50 apart.
                const int x = a ? 120 + 16 * g : 70 - 16 * g;
                AddGroup(
                    side,
                    {{x, 72}, {x, 84}, {x, 96}, {x, 108}, {x, 120}, {x, 132}, {x, 144}, {x, 156}, {x, 168}, {x, 180}});
            }
            for (CombatantRecord& c : s.combatants) {
                c.gaugeD = 3;
            }
            state->requestedAction = 12;
            state->actionFlags = 0x80;
            state->PrepareAction(12, SideIndex(side));
            state->actionFlags = 0;
        }
    }

    /// One round of the rules: both contact passes, then each side's settlement and action.
    void Round() {
        state->ContactPassA();
        state->ContactPassB();
        state->SettleAndApplyA();
        state->SettleAndApplyB();
    }

    /// Runs the pending steps as a frame does.
    void Drain() {
        while (!state->pendingSteps.IsEmpty()) {
            const BattleState::PendingStep step = state->pendingSteps.Front();
            // The step leaves the queue before it runs, so that a step it queues in turn is found
            // by the loop and run in the same drain.
            state->pendingSteps.RemoveAt(0);
            (state.get()->*step)();
        }
    }

    int Removed() const { return state->SideOf(RuleSide::A).tally.removed + state->SideOf(RuleSide::B).tally.removed; }
};

}  // namespace

TEST_F(SkirmishTest, TheLinesMeetPushEachOtherBackAndTheBeatenFall) {
    BattleTables::randomIndex = 17;
    int pushes = 0;
    for (int round = 0; round < 200 && Removed() < 3; ++round) {
        // The round is written out here so that side A's positions can be compared around its
        // settlement alone, before ApplyAction carries out the side's order.
        state->ContactPassA();
        state->ContactPassB();
        std::array<int, kCombatantCapacity> before{};
        for (int i = 0; i < kCombatantCapacity; ++i) {
            before[static_cast<std::size_t>(i)] = A(i).x;
        }
        const int removedBefore = SideA().tally.removed;
        state->SettleDamageA();
        for (int i = 0; i < kCombatantCapacity; ++i) {
            const int moved = A(i).x - before[static_cast<std::size_t>(i)];
            // A settlement that removed a combatant is skipped, so the bounds of 3 to 16 apply to
            // rounds without a removal on side A.
            if (SideA().tally.removed == removedBefore && moved != 0) {
                EXPECT_GE(moved, 3);
                EXPECT_LE(moved, 16);
                ++pushes;
            }
        }
        state->ApplyAction(SideA().action, 0);
        state->SettleAndApplyB();
    }
    EXPECT_GT(pushes, 0);
    EXPECT_GE(Removed(), 3);
    for (int i = 0; i < kCombatantCapacity; ++i) {
        if (A(i).IsRemoved()) {
            EXPECT_EQ(A(i).hp, 0);
        }
    }
}

TEST_F(SkirmishTest, TheSameRandomIndexGivesTheSameBattle) {
    BattleTables::randomIndex = 91;
    for (int round = 0; round < 120; ++round) {
        Round();
    }
    const FormationSnapshot a = SideA().Tables();
    const FormationSnapshot b = SideB().Tables();
    const int index = BattleTables::randomIndex;
    Prepare();
    // Set after Prepare, as in the first run, so that a draw taken while preparing could not shift
    // the replay.
    BattleTables::randomIndex = 91;
    for (int round = 0; round < 120; ++round) {
        Round();
    }
    EXPECT_EQ(SideA().Tables(), a);
    EXPECT_EQ(SideB().Tables(), b);
    EXPECT_EQ(BattleTables::randomIndex, index);
    EXPECT_GT(Removed(), 0);
}

TEST_F(SkirmishTest, ARoundOfTheRulesAllocatesNothing) {
    BattleState::EffectTargetList primary;
    BattleState::EffectTargetList secondary;
    tables.presentationRows[1].startParams = {1, 0xFF, 10};
    Install();
    state->actionRow = 1;
    // The falls and exits ask for their sounds, and the audio manager's requests are not the rules' to account for.
    BattleTables::soundMuteFlags = 0x80;
    // One round and one drain run before the count is taken, so memory acquired on first use is
    // not charged to the rules.
    Round();
    Drain();
    const int before = AllocationCount();
    for (int round = 0; round < 200; ++round) {
        Round();
        state->stepFlags = 1 | 4;
        state->ApplyTerrainA();
        state->stepFlags = 2;
        state->ApplyTerrainB();
        state->CollectEffectTargets(21, round & 1, primary, secondary);
        state->ApplyFieldEffect(4);
        state->actionFlags = 0x80;
        state->requestedAction = 9;
        state->PrepareAction(round % 20 == 0 ? 9 : 12, 1);
        state->actionFlags = 0;
        Drain();
    }
    EXPECT_EQ(AllocationCount(), before);
    // The flags are static and would otherwise stay set for tests that follow in the same process.
    BattleTables::soundMuteFlags = 0;
}

}  // namespace ember::test
