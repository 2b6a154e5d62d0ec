/*
 * Checks the arithmetic that turns a side's own moves and the pushes it took into one average
 * shift, first the rounded division alone and then the averages for both sides. The tests write
 * the inputs straight into the battle state and read shiftDelta back, which holds the sum before a
 * call and the average after it.
 */
#include "battle/rules/combat_fixture.h"

namespace ember::test {

TEST_F(CombatTest, TheRoundedDivisionRoundsUpOnlyPastHalf) {
    // A divisor of 0 gives the dividend back, here 5, instead of dividing.
    const std::array<std::array<int, 3>, 5> cases{{{10, 4, 2}, {11, 4, 3}, {8, 3, 3}, {7, 3, 2}, {5, 0, 5}}};
    for (const auto& [dividend, divisor, quotient] : cases) {
        state->divDividend = dividend;
        EXPECT_EQ(state->DivideRounded(divisor), quotient) << dividend << " / " << divisor;
    }
}

TEST_F(CombatTest, TheShiftAveragesTheDifferenceOfPushesAndOwnMoves) {
    // A fall-back whose group 0 moved 25 in all, 10 pushed in one push, 3 combatants rolled.
    SideA().shiftDelta = -25;
    SideA().pushTotal = 10;
    SideA().pushedCount = 1;
    state->tally = 3;
    state->AverageShiftA();
    EXPECT_EQ(SideA().shiftDelta, 9);  // 35 / 4 = 8 remainder 3
    EXPECT_EQ(state->workMagnitude, 0);

    SideA().shiftDelta = 15;
    SideA().pushTotal = 10;
    SideA().pushedCount = 0;
    state->tally = 2;
    state->AverageShiftForwardA();
    EXPECT_EQ(SideA().shiftDelta, -2);  // 5 / 2 = 2 remainder 1
    SideA().shiftDelta = 10;
    state->AverageShiftForwardA();
    EXPECT_EQ(SideA().shiftDelta, 0);

    // Side B takes the operands the other way round.
    SideB().shiftDelta = 20;
    SideB().pushTotal = 6;
    SideB().pushedCount = 1;
    state->tally = 1;
    state->AverageShiftB();
    EXPECT_EQ(SideB().shiftDelta, 7);
    // Own moves of 2 less a push of 6 make -4, against side B's forward direction, so the average
    // is held at 0.
    SideB().shiftDelta = 2;
    state->AverageShiftForwardB();
    EXPECT_EQ(SideB().shiftDelta, 0);
    EXPECT_EQ(state->workMagnitude, 1);
}

}  // namespace ember::test
