#include "battle/rules/combat_fixture.h"

namespace ember::test {

namespace {

constexpr int kSideAAfter = 1;       // stepFlags of side A's pass after its settlement
constexpr int kSideABefore = 1 | 4;  // before it
constexpr int kSideBAfter = 2;

/// A kind of terrain cell that the tests place.
TerrainKind Kind(int flags, int rule, std::array<std::int16_t, 5> params, int attributeMask = 0xFF) {
    TerrainKind kind;
    kind.flags = static_cast<std::uint16_t>(flags);
    kind.attributeMask = static_cast<std::uint16_t>(attributeMask);
    kind.kind = static_cast<std::int16_t>(rule);
    kind.params = params;
    return kind;
}

struct CellCase {
    int x, y, size, cell;
};

}  // namespace

TEST_F(CombatTest, ACombatantIsLookedUpInTheCellUnderItsFeet) {
    SideA().frontLimit = 200;
    const CellCase cases[] = {
        {0, 0, 0, 0},           // y + 8 held to the grid's top row
        {0, 200, 0, 112},       // and to its bottom row
        {-30, 100, 0, 32},      // a negative x in column 0
        {40, 72, 0, 2},         // y 80 still row 0
        {40, 72, 2, 16 + 2},    // a wide one stands 16 lower: y 96 is row 1
        {255, 90, 0, 16 + 12},  // x held to side A's front limit, for either side
    };
    for (const CellCase& c : cases) {
        CombatantRecord record;
        record.x = c.x;
        record.y = c.y;
        record.size = c.size;
        EXPECT_EQ(state->TerrainCellOf(record), c.cell) << c.x << "," << c.y;
    }
}

TEST_F(CombatTest, AKindActsOnlyOnItsSidesInItsPassAndOnSharedAttributes) {
    tables.terrainKinds[1] = Kind(1, 1, {1, 2, 3, 4, 5});               // side A, after the settlement
    tables.terrainKinds[2] = Kind(1 | 4, 1, {1, 2, 3, 4, 5});           // side A, before it
    tables.terrainKinds[3] = Kind(1 | 0x80, 1, {1, 0, 0, 0, 0}, 0x10);  // marks, but only attribute 0x10
    Install();
    AddGroup(RuleSide::A, {{0, 70}, {16, 70}, {32, 70}});
    A(2).attributes = 0x01;
    state->cellGrid[0] = 1;
    state->cellGrid[1] = 2;
    state->cellGrid[2] = 3;
    state->stepFlags = kSideAAfter;
    state->ApplyTerrain(RuleSide::A);
    EXPECT_EQ(A(0).gaugeD, 3);
    EXPECT_EQ(A(0).gaugeB, 48);
    EXPECT_EQ(A(0).gaugeC, 27);
    EXPECT_EQ(A(0).gaugeE, 96);
    EXPECT_EQ(A(0).hp, 95);
    EXPECT_EQ(A(1).hp, 100);  // its kind waits for the pass before the settlement
    EXPECT_EQ(A(2).gaugeD, 4);
    EXPECT_EQ(A(2).state, 0);  // no shared attribute: not even marked

    A(2).attributes = 0x10;
    state->stepFlags = kSideABefore;
    state->ApplyTerrain(RuleSide::A);
    EXPECT_EQ(A(1).hp, 95);
    EXPECT_EQ(A(0).hp, 95);
    state->stepFlags = kSideAAfter;
    state->ApplyTerrain(RuleSide::A);
    EXPECT_EQ(A(2).state, combatant_state::kTerrainMarked);
    EXPECT_EQ(A(2).gaugeD, 3);
}

TEST_F(CombatTest, ABarrierGivesWayWhenItsCapacityIsUsedUp) {
    tables.terrainKinds[1] = Kind(3, 4, {5, 77, 0x83, 6, 0});
    tables.terrainKinds[2] = Kind(3, 4, {3, 77, 0x83, 6, 0});
    Install();
    AddGroup(RuleSide::A, {{0, 70}, {16, 70}});
    state->cellGrid[0] = 1;
    state->cellGrid[1] = 2;
    state->cellCapacity[0] = 5;
    state->cellCapacity[1] = 5;
    state->stepFlags = kSideAAfter;
    state->ApplyTerrain(RuleSide::A);
    // Capacity 5 drained by 5: plain ground, and the event plays at the end of the pass; nobody is pushed.
    EXPECT_EQ(state->cellGrid[0], 0);
    EXPECT_EQ(state->cellCapacity[0], 0);
    EXPECT_EQ(A(0).x, 0);
    EXPECT_EQ(state->cellEvent, 77);
    // Drained by 3 it keeps 2 and pushes by the sign-magnitude 0x83 (-3) on side A's pass.
    EXPECT_EQ(state->cellGrid[1], 2);
    EXPECT_EQ(state->cellCapacity[1], 2);
    EXPECT_EQ(A(1).x, 13);
    EXPECT_EQ(A(1).gaugeE, 94);
}

TEST_F(CombatTest, APalisadeThatGivesWayEndsThePassAtOnce) {
    tables.terrainKinds[11] = Kind(2, 10, {7, 36, 0, 0x02, 40});
    Install();
    AddGroup(RuleSide::A, {{0, 70}});
    AddGroup(RuleSide::B, {{0, 70}, {0, 70}});
    state->cellGrid[0] = 11;
    state->cellCapacity[0] = 7;
    state->stepFlags = kSideBAfter;
    state->ApplyTerrain(RuleSide::B);
    // The palisade charges side B's record of that index and pushes the passing one, mirrored for side B.
    EXPECT_EQ(B(0).gaugeE, 60);
    EXPECT_EQ(B(0).x, -2);
    EXPECT_EQ(state->cellEvent, 36);
    EXPECT_EQ(state->battleRegisters[24], 1);
    // The second combatant is not looked up in this pass.
    EXPECT_EQ(B(1).gaugeE, 100);
    EXPECT_EQ(B(1).x, 0);
}

TEST_F(CombatTest, TheMireHalvesSpeedRoundingUpAndFirmGroundRestoresIt) {
    tables.terrainKinds[3] = Kind(3, 6, {0, 0x08, 5, 6, 1});
    tables.terrainKinds[4] = Kind(3, 7, {0, 0, 0, 0, 0});
    Install();
    AddGroup(RuleSide::A, {{0, 70}, {16, 70}});
    A(0).gaugeDMax = 7;
    A(1).gaugeD = 1;
    A(1).state = 0x08;
    state->cellGrid[0] = 3;
    state->cellGrid[1] = 4;
    state->stepFlags = kSideAAfter;
    state->ApplyTerrain(RuleSide::A);
    EXPECT_EQ(A(0).gaugeD, 4);
    EXPECT_EQ(A(0).state, 0x08);
    EXPECT_EQ(A(0).gaugeC, 25);
    EXPECT_EQ(A(0).hp, 99);
    EXPECT_EQ(state->battleRegisters[23], 1);
    EXPECT_EQ(A(1).gaugeD, 4);
    EXPECT_EQ(A(1).state, 0);
}

TEST_F(CombatTest, TheWallWearsDownUntilItIsBreached) {
    tables.terrainKinds[8] = Kind(3, 8, {2, 14, 6, 0x01, 10});
    Install();
    AddGroup(RuleSide::A, {{0, 70}, {0, 70}});
    state->cellGrid[0] = 8;
    state->battleRegisters[24] = 0x20;
    state->battleRegisters[25] = 1;  // strength 288
    A(1).stance = 1;                 // holds ground: the wall does nothing to it
    state->stepFlags = kSideAAfter;
    state->ApplyTerrain(RuleSide::A);
    // Gauge E 100 - 10 = 90 is the level; 90 x 2 = 180 off the wall.
    EXPECT_EQ(A(0).gaugeE, 90);
    EXPECT_EQ(A(0).x, 1);
    EXPECT_EQ(state->battleRegisters[24], 108);
    EXPECT_EQ(state->battleRegisters[25], 0);
    EXPECT_EQ(state->battleRegisters[23], 0x81);
    EXPECT_EQ(A(1).gaugeE, 100);
    // Once breached, nothing more.
    state->ApplyTerrain(RuleSide::A);
    EXPECT_EQ(A(0).gaugeE, 90);
}

}  // namespace ember::test
