/*
 * Checks the move vectors that carry groups into a new formation. The first two tests set
 * `centerSum` by hand and call the vector setters directly; the rest go through `PrepareAction`,
 * which works out the targets from group centres. In a `SignedDistance` along x, direction 0
 * raises x and 1 lowers it. Preparing sets vectors, stances and facings but does not move anyone,
 * so a second action in the same test starts from the same x.
 */
#include "battle/rules/combat_fixture.h"

namespace ember::test {

namespace {

struct VectorCase {
    int x;
    int center;
    SignedDistance place;  ///< The group's place relative to group 0's centre.
    SignedDistance own;    ///< The combatant's offset inside its group.
    SignedDistance expected;
};

}  // namespace

TEST_F(CombatTest, AMoveVectorLeadsToTheCentrePlusThePlaceAndTheOwnOffset) {
    AddGroup(RuleSide::A, {{100, 100}});
    // The vector is centre plus place plus own offset, minus x. For 122: 120 + 5 - 3 = 122, so x
    // 100 needs 22 upward. When the difference is 0, the direction comes from the place, not from
    // the own offset.
    const VectorCase cases[] = {
        {100, 100, {0, 0}, {0, 0}, {0, 0}},  // already there: the place's direction, distance 0
        {100, 100, {1, 0}, {0, 0}, {1, 0}},  {100, 90, {0, 20}, {0, 0}, {0, 10}},  // to 110
        {100, 90, {0, 5}, {0, 0}, {1, 5}},                                         // to 95
        {100, 120, {1, 5}, {0, 0}, {0, 15}},                                       // to 115
        {100, 120, {0, 5}, {1, 3}, {0, 22}},                                       // to 122
        {100, 100, {0, 4}, {1, 4}, {0, 0}},  // the offsets cancel: the direction is kept
        {100, 100, {0, 4}, {1, 6}, {1, 2}},
    };
    for (const VectorCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " to " << c.center);
        A(0).x = c.x;
        A(0).formationOffset = c.own;
        SideA().formation[0] = c.place;
        state->groupCursor = 0;
        state->centerSum = c.center;
        state->SetMoveVectorA(0);
        EXPECT_EQ(A(0).moveX, c.expected);
        EXPECT_EQ(A(0).moveY, (SignedDistance{1, 0}));
    }
}

TEST_F(CombatTest, SideBsEntryVectorIsTheSignedDisplacement) {
    AddGroup(RuleSide::B, {{40, 100}});
    B(0).homeY = 90;
    // For this setter `centerSum` is already the displacement, not a target: -12 becomes direction
    // 1 and distance 12, and x 40 does not enter into it.
    state->centerSum = -12;
    state->SetMoveVectorB(0, 0);
    EXPECT_EQ(B(0).moveX, (SignedDistance{1, 12}));
    EXPECT_EQ(B(0).moveY, (SignedDistance{0, 10}));
}

TEST_F(CombatTest, TheFormationMoveMeasuresGroupZeroOnceAndTurnsThoseWalkingBack) {
    AddGroup(RuleSide::A, {{100, 100}, {120, 100}});  // centre 110
    AddGroup(RuleSide::A, {{200, 100}});
    SideA().formation[0] = SignedDistance{0, 0};
    SideA().formation[1] = SignedDistance{0, 30};
    state->requestedAction = 9;
    state->PrepareAction(9, 0);
    // Group 0's centre is (100 + 120) / 2 = 110, so its members close on it from both sides. Group
    // 1 is measured from the same 110: 110 + 30 = 140, which is 60 below 200.
    EXPECT_EQ(A(0).moveX, (SignedDistance{0, 10}));
    EXPECT_EQ(A(0).facing, 0);
    EXPECT_EQ(A(1).moveX, (SignedDistance{1, 10}));
    EXPECT_EQ(A(1).facing, 1);
    EXPECT_EQ(A(2).moveX, (SignedDistance{1, 60}));
    EXPECT_EQ(A(2).stance, 0);
}

TEST_F(CombatTest, TheRotationSendsGroupZeroBackAndTheSwapExchangesTheFirstTwo) {
    AddGroup(RuleSide::A, {{100, 100}});
    AddGroup(RuleSide::A, {{130, 100}});
    AddGroup(RuleSide::A, {{170, 100}});
    state->requestedAction = 3;
    state->PrepareAction(3, 0);
    // Each group heads for the centre of the one before it, and group 0 for the last: 170 - 100 =
    // 70.
    EXPECT_EQ(A(0).moveX, (SignedDistance{0, 70}));
    EXPECT_EQ(A(0).stance, 1);
    EXPECT_EQ(A(1).moveX, (SignedDistance{1, 30}));
    EXPECT_EQ(A(2).moveX, (SignedDistance{1, 40}));

    state->requestedAction = 11;
    state->PrepareAction(11, 0);
    EXPECT_EQ(A(0).moveX, (SignedDistance{0, 30}));
    EXPECT_EQ(A(1).moveX, (SignedDistance{1, 30}));
    // The third group takes no part in the swap, so the distance of 40 left by the rotation has to
    // be replaced by 0.
    EXPECT_EQ(A(2).moveX, (SignedDistance{0, 0}));
    EXPECT_EQ(A(2).stance, 0);
}

TEST_F(CombatTest, AGroupMovingTowardAnEmptyGroupHeadsForZero) {
    AddGroup(RuleSide::B, {{100, 100}});
    AddGroup(RuleSide::B, {{130, 100}});
    // An exiting combatant is not acting, so group 1 has nobody to average and its centre comes
    // out as 0.
    B(1).state = combatant_state::kExiting;
    state->requestedAction = 3;
    state->PrepareAction(3, 1);
    EXPECT_EQ(B(0).moveX, (SignedDistance{1, 100}));
    // With one group the rotation targets itself.
    state = std::make_unique<BattleState>();
    AddGroup(RuleSide::B, {{100, 100}});
    state->requestedAction = 31;
    state->PrepareAction(31, 1);
    EXPECT_EQ(B(0).moveX, (SignedDistance{0, 0}));
    EXPECT_EQ(B(0).stance, 1);
}

}  // namespace ember::test
