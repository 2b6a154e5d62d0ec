// The battle's random draws, side modifiers and levels, screen positions, group walks and the removal of a combatant.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "battle/rules/battle_state.h"

namespace ember {
namespace {

// Builds a bare state without the combat fixture. `BattleTables` keeps its data in statics shared
// by the whole process, so the constructor installs this test's tables and rewinds the random
// index, and the destructor resets them so that nothing carries over into the next test.
class RuleHelpers : public ::testing::Test {
protected:
    RuleHelpers() {
        BattleTables::Install(tables);
        BattleTables::randomIndex = 0;
        state = std::make_unique<BattleState>();
    }
    ~RuleHelpers() override { BattleTables::Reset(); }

    /// The next draw reads this byte.
    void NextByte(int byte) {
        // A draw reads the table at the current index, so the byte is written there, and the
        // tables are installed again to make the change take effect.
        tables.randomTable[static_cast<std::size_t>(BattleTables::randomIndex)] = static_cast<std::uint8_t>(byte);
        BattleTables::Install(tables);
    }

    BattleSide& A() { return state->SideOf(RuleSide::A); }

    /// Group 0 of side A: one formation entry whose run holds records 0 to `count` - 1, all present and acting.
    void OneEntry(int count) {
        BattleSide& a = A();
        a.groupCount = 1;
        a.groups[0].slotCount = 1;
        a.groups[0].slotIndices[0] = 0;
        a.slotCount = 1;
        // The entry's run starts at position 0 of `memberIndex` and has `count` live members. The
        // walks follow this list, not the record order, although here the two coincide.
        a.slots[0] = FormationEntry{0, count};
        for (int i = 0; i < count; ++i) {
            a.memberIndex[static_cast<std::size_t>(i)] = i;
            CombatantRecord& c = a.combatants[static_cast<std::size_t>(i)];
            c = CombatantRecord{};
            c.slot = 0;
            // The members stand at 10, 20, 30 and so on, which gives three of them a mean x of 20.
            c.x = 10 * (i + 1);
        }
        a.liveCount = count;
        a.recordCount = count;
    }

    BattleTableData tables;
    std::unique_ptr<BattleState> state;
};

TEST_F(RuleHelpers, ScaledRollsSaturateAtTheirLimitAndALimitOfOneIsACoin) {
    struct Case {
        int limit;
        int byte;
        int expected;
    };
    // The result is limit times byte over 100, rounded down and capped at the limit: 50 * 99 / 100
    // gives 49, and 13 * 50 / 100 gives 6. A limit of 1 looks at the parity of the byte instead,
    // so even bytes give 1 and odd ones 0.
    for (const Case& c : std::vector<Case>{{1, 0x00, 1},
                                           {1, 0x01, 0},
                                           {1, 0x64, 1},
                                           {50, 99, 49},
                                           {50, 100, 50},
                                           {50, 255, 50},
                                           {50, 0, 0},
                                           {0, 77, 0},
                                           {13, 50, 6}}) {
        NextByte(c.byte);
        const int before = BattleTables::randomIndex;
        state->RollScaled(c.limit);
        EXPECT_EQ(state->rollResult, c.expected) << c.limit << " " << c.byte;
        EXPECT_EQ(BattleTables::randomIndex, (before + 1) & 255) << "every draw moves the index on, a limit of 0 too";
    }
    // The index wraps at 256, so a full round of draws brings it back to where it started.
    BattleTables::randomIndex = 17;
    for (int draw = 0; draw < 256; ++draw) {
        state->RollScaled(100);
    }
    EXPECT_EQ(BattleTables::randomIndex, 17);
    // `ScaleRoll` takes both factors as arguments instead of drawing one: 40 * 250 / 100 = 100.
    state->ScaleRoll(40, 250);
    EXPECT_EQ(state->rollResult, 100);
}

TEST_F(RuleHelpers, ModifiersAreSignMagnitudeAndClampToAByte) {
    A().record.modifierB = 0x0A;
    EXPECT_EQ(state->ApplyModifier1A(250), 255);
    EXPECT_EQ(state->modifierInput, 250);
    EXPECT_EQ(state->modifierValue, 10);
    // Bit 7 is the sign and the rest the size, so 0x85 is -5, and 3 - 5 stops at 0. In two's
    // complement the same byte would be -123.
    A().record.modifierB = 0x85;
    EXPECT_EQ(state->ApplyModifier1A(3), 0);
    EXPECT_EQ(state->modifierValue, -5);
    EXPECT_EQ(state->ApplyModifier1B(3), 3) << "side B has its own modifiers";

    state->modifierInput = 20;
    // `ReapplyModifier` works on the two shared fields: it takes the encoded byte from
    // `modifierValue`, leaves the decoded -3 in its place and returns 20 - 3 = 17.
    state->modifierValue = 0x83;
    EXPECT_EQ(state->ReapplyModifier(), 17);
    EXPECT_EQ(state->modifierValue, -3);

    // A level: modifier 4, plus the side's bias, less its base.
    A().record.modifierE = 0x02;
    A().levelBias = 10;
    A().levelBase = 50;
    // 60 + 2 + 10 - 50 = 22. With 10 as input the sum is -28, which is raised to 0.
    EXPECT_EQ(state->LevelA(60), 22);
    EXPECT_EQ(state->LevelA(10), 0);
    A().record.levelWeight = 7;
    state->SideOf(RuleSide::B).record.levelWeight = 3;
    state->AddLevelBaseA();
    state->AddLevelBiasA();
    state->AddLevelBaseB();
    EXPECT_EQ(A().levelBase, 53) << "side A's base grows by side B's weight";
    EXPECT_EQ(A().levelBias, 17);
    // Side B's base started at 0 and grows by side A's weight of 7.
    EXPECT_EQ(state->SideOf(RuleSide::B).levelBase, 7);
}

TEST_F(RuleHelpers, SmallIntegerHelpers) {
    state->SetBitAddress(0);
    EXPECT_EQ(state->bitByte, 0);
    EXPECT_EQ(state->bitMask, 128);
    // Bits are numbered from the top of each byte: 9 is byte 1, bit 1, hence mask 64, and 15 is
    // the lowest bit of that byte.
    state->SetBitAddress(9);
    EXPECT_EQ(state->bitByte, 1);
    EXPECT_EQ(state->bitMask, 64);
    state->SetBitAddress(15);
    EXPECT_EQ(state->bitMask, 1);

    state->workAmount = 4;
    state->SetMove(100, 90);
    EXPECT_EQ(state->moveDistance, 10);
    // `workAmount` is the number of steps. 10 over 4 steps is 2 each, rounded toward zero, and
    // negative because the move goes down; the distance itself has no sign.
    EXPECT_EQ(state->divQuotient, -2);
    state->workAmount = 0;
    state->SetMove(0, 7);
    EXPECT_EQ(state->divQuotient, 7) << "no steps count as one";

    CombatantRecord& c = A().combatants[3];
    c.gaugeE = 5;
    c.gaugeEMax = 9;
    // The arguments are the amount and then the combatant's index. 5 - 7 stops at 0, and raising
    // by 20 stops at the maximum of 9.
    EXPECT_EQ(state->LowerGaugeEA(7, 3), 0);
    EXPECT_EQ(state->RaiseGaugeEA(20, 3), 9);
}

TEST(ScreenPositions, FieldToScreenAndTheArc) {
    CombatantRecord c;
    EXPECT_FLOAT_EQ(c.ScreenX(), 214.0f);
    EXPECT_FLOAT_EQ(c.ScreenY(), 44.0f);
    c.x = 100;
    c.y = 100;
    // One field unit is 2.2 screen units: 214 + 220 = 434 across and 44 + 220 = 264 down.
    EXPECT_FLOAT_EQ(c.ScreenX(), 434.0f);
    EXPECT_FLOAT_EQ(c.ScreenY(), 264.0f);

    int counter = 0;
    float x = 10;
    float y = 20;
    float drawX = 0;
    float drawY = 0;
    // The first two arguments are the number of steps and the height of the arc. A motion of one
    // step ends in its first call, exactly on the target and with no arc left, and sets the
    // counter back to 0 so that the next motion can use it.
    EXPECT_TRUE(BattleState::StepLinearMotion(1, 30, counter, x, y, drawX, drawY, 10, 20, 50, 60));
    EXPECT_EQ(counter, 0);
    EXPECT_FLOAT_EQ(drawX, 50);
    EXPECT_FLOAT_EQ(drawY, 60);

    x = 0;
    y = 100;
    for (int call = 1; call <= 10; ++call) {
        const bool ended = BattleState::StepLinearMotion(10, 20, counter, x, y, drawX, drawY, 0, 100, 100, 100);
        EXPECT_EQ(ended, call == 10) << call;
        if (call == 5) {
            EXPECT_FLOAT_EQ(drawX, 50);
            EXPECT_FLOAT_EQ(drawY, 100 - 20) << "the highest point, in the middle";
        }
        if (call == 2) {
            // The arc is a parabola. Call 2 lies 3 of 5 steps before the middle, so the lift is 20
            // * (1 - 0.36) = 12.8 and `drawY` is 87.2.
            EXPECT_NEAR(drawY, 100 - 20 * (1 - 0.6f * 0.6f), 1e-4);
        }
    }
    EXPECT_FLOAT_EQ(x, 100);
    EXPECT_FLOAT_EQ(drawY, 100);
}

TEST_F(RuleHelpers, AWalkVisitsLiveCountPresentMembersAndActsOnlyOnTheActing) {
    OneEntry(6);
    BattleSide& a = A();
    // The run holds two removed records before the live ones; the entry counts three present members.
    a.combatants[0].state = combatant_state::kRemoved;
    a.combatants[1].state = combatant_state::kRemoved;
    a.combatants[3].state = combatant_state::kExiting;
    a.slots[0].liveCount = 3;
    state->stanceValue = 2;
    // `walkCount` is the number of groups to mark, starting from the one passed in.
    state->walkCount = 1;
    state->MarkGroupsA(0);
    // Removed records are skipped without using up the count, so the three visits fall on records
    // 2, 3 and 4.
    EXPECT_EQ(a.combatants[2].stance, 2);
    EXPECT_EQ(a.combatants[3].stance, 0) << "a disabled member uses up the count but is not acted on";
    EXPECT_EQ(a.combatants[4].stance, 2);
    EXPECT_EQ(a.combatants[5].stance, 0) << "the fourth present member lies past the count";
    EXPECT_EQ(a.combatants[0].stance, 0);

    state->stanceClearMask = 2;
    state->workFlags = 1;
    state->UnmarkGroupsA(0);
    EXPECT_EQ(a.combatants[2].stance, 0);

    a.slots[0].liveCount = 0;
    state->stanceValue = 1;
    state->MarkGroupsA(0);
    EXPECT_EQ(a.combatants[2].stance, 0) << "an entry with no live members visits none";
}

TEST_F(RuleHelpers, WalkOperationsCountRefillAndDrain) {
    OneEntry(4);
    BattleSide& a = A();
    a.combatants[1].kind = 15;
    a.combatants[2].kind = 7;
    a.combatants[3].kind = 7;
    state->tally = 0;
    state->subTally = 0;
    // The arguments are the number of groups, the first group and the operation. Operation 2 adds
    // to the two counters, which is why they are cleared first.
    state->WalkGroupsA(1, 0, 2);
    EXPECT_EQ(state->tally, 4);
    EXPECT_EQ(state->subTally, 2) << "kinds 0 and 15";

    state->WalkGroupsA(1, 0, 3);
    // The pair matches the two counts just taken, 2 and 4, so it is not a direction and a distance
    // here.
    EXPECT_EQ(a.combatants[2].moveY, (SignedDistance{2, 4}));

    for (CombatantRecord& c : a.combatants) {
        c.gaugeB = 3;
        c.gaugeBMax = 30;
        c.gaugeE = 9;
        c.gaugeEMax = 10;
    }
    // For the refill `tally` is the amount added to `gaugeE`, 9 + 4 capped at 10, whereas `gaugeB`
    // goes straight to its maximum.
    state->tally = 4;
    state->WalkGroupsA(1, 0, 5);
    EXPECT_EQ(a.combatants[0].gaugeB, 30);
    EXPECT_EQ(a.combatants[0].gaugeE, 10) << "the level stops at its maximum";
    state->tally = 40;
    state->WalkGroupsA(1, 0, 6);
    EXPECT_EQ(a.combatants[0].gaugeB, 0);
    state->WalkGroupsA(1, 0, 7);
    // The range covers groups 14 to 18 and so runs over the end of the group table.
    state->WalkGroupsA(5, 14, 0);  // groups past the table are not walked

    a.combatants[2].hp = 1;
    a.combatants[2].hpMax = 50;
    a.combatants[3].state = combatant_state::kPassedFront;
    a.combatants[3].hp = 1;
    a.combatants[3].hpMax = 50;
    // Despite its name, this call restores hit points.
    state->RefillGaugeA(0);
    EXPECT_EQ(a.combatants[2].hp, 50);
    EXPECT_EQ(a.combatants[3].hp, 1) << "a disabled member is passed over";
}

TEST_F(RuleHelpers, AGroupCentreIsTheMeanOfItsActingMembers) {
    OneEntry(3);
    BattleSide& a = A();
    EXPECT_EQ(state->GroupCenterXA(0), 20);
    a.combatants[0].x = 0x8000;
    a.combatants[1].x = -40;
    // (0 + 0 + 30) / 3 = 10: the two unusable positions still count in the divisor.
    EXPECT_EQ(state->GroupCenterXA(0), 10) << "those x count as 0 but still count";
    EXPECT_EQ(state->centerCount, 3);
    for (CombatantRecord& c : a.combatants) {
        c.state = combatant_state::kExiting;
    }
    // With nobody acting the centre is 0 rather than a division by zero. A group sent toward such
    // a group therefore heads for x 0.
    EXPECT_EQ(state->GroupCenterXA(0), 0);
    EXPECT_EQ(state->centerSum, 0);
}

TEST_F(RuleHelpers, ARemovedCombatantKeepsItsOwnStateBitsAndIsCountedOutOnce) {
    OneEntry(3);
    BattleSide& a = A();
    CombatantRecord& c = a.combatants[1];
    c.state = combatant_state::kAttacked | combatant_state::kTerrainMarked;
    c.hp = 20;
    c.effectMarks = 8;
    // The new state must be built from the combatant's own bits. If this shared field were used,
    // the exiting bit would slip into the record.
    state->workValue = combatant_state::kExiting;  // left over from something else
    state->RemoveCombatantA(1);
    // Removal replaces the attacked bit but keeps the terrain mark.
    EXPECT_EQ(c.state, combatant_state::kRemoved | combatant_state::kTerrainMarked);
    EXPECT_EQ(c.hp, 0);
    EXPECT_EQ(c.effectMarks, 0);
    EXPECT_EQ(a.slots[0].liveCount, 2);
    EXPECT_EQ(a.liveCount, 2);
    EXPECT_EQ(a.tally.removed, 1);

    // Without the check for an already removed record, the entry's and the side's live counts
    // would fall to 1, and walks would stop one member too early.
    state->RemoveCombatantA(1);
    EXPECT_EQ(a.liveCount, 2) << "a second removal changes nothing";
    EXPECT_EQ(a.slots[0].liveCount, 2);
    EXPECT_EQ(a.tally.removed, 1);
}

TEST_F(RuleHelpers, TheLeaderIsDownOnlyForItsCodes) {
    A().combatants[0].state = combatant_state::kRemoved;
    EXPECT_TRUE(state->IsLeaderDownA(40));
    EXPECT_TRUE(state->IsLeaderDownA(41));
    EXPECT_TRUE(state->IsLeaderDownA(44));
    EXPECT_FALSE(state->IsLeaderDownA(42));
    // The codes match, but side B's own leader is still standing.
    EXPECT_FALSE(state->IsLeaderDownB(40));
    A().combatants[0].state = combatant_state::kPassedFront;
    EXPECT_TRUE(state->IsLeaderDownA(40));
    // A terrain mark alone does not disable a combatant, so the state cannot simply be tested for
    // being nonzero.
    A().combatants[0].state = combatant_state::kTerrainMarked;
    EXPECT_FALSE(state->IsLeaderDownA(40));
}

TEST(RotateLeft, MovesTheFirstEntriesByOnePlace) {
    std::array<std::string, 4> items{"a", "b", "c", "d"};
    // Only the first three entries take part: the first moves to the third place and "d" stays. A
    // count of 1 changes nothing.
    BattleState::RotateLeft(3, std::span<std::string>(items));
    EXPECT_EQ(items, (std::array<std::string, 4>{"b", "c", "a", "d"}));
    BattleState::RotateLeft(1, std::span<std::string>(items));
    EXPECT_EQ(items, (std::array<std::string, 4>{"b", "c", "a", "d"}));
}

TEST(BattleSides, AreNumberedOppositelyByTheRulesAndByEffects) {
    // Side A is 0 for the rules and 1 for effects, so a plain integer cast between the two enums
    // would swap the sides; the conversion functions must be used.
    EXPECT_EQ(ToEffectSide(RuleSide::A), EffectSide::A);
    EXPECT_EQ(static_cast<int>(EffectSide::A), 1);
    EXPECT_EQ(static_cast<int>(RuleSide::A), 0);
    EXPECT_EQ(ToRuleSide(EffectSide::B), RuleSide::B);
    // An index other than 0 or 1 is accepted too, and 7 gives side B.
    EXPECT_EQ(RuleSideOf(7), RuleSide::B);
    const BattleState state;
    EXPECT_EQ(state.SideOf(RuleSide::A).sign, -1);
    EXPECT_EQ(state.SideOf(RuleSide::B).sign, 1);
    EXPECT_EQ(state.SideOf(RuleSide::B).id, RuleSide::B);
}

}  // namespace
}  // namespace ember
