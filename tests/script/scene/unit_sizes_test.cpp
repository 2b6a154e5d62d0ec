// The sizes of units on the stage, the anchor kinds of effects, and the small offset and scale tables.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "data/battle/game_state.h"
#include "render/display/display_object.h"
#include "script/scene/command_args.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_stage.h"
#include "script/scene/unit_sizes.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

TEST(UnitSizes, PicturesAreScaledToTheStageAndCutToWholePixels) {
    // The first number picks the factor and the side it applies to: 0 and 2 scale the width by
    // 2.25 and 1.125, 1 and 3 the height by 1.95 and 0.975. Fractions are cut, not rounded, so
    // 9.75 must give 9, and 4 gives 0 whatever the sizes are.
    EXPECT_EQ(ScaleDimension(2, 10, 0), 11);  // 11.25
    EXPECT_EQ(ScaleDimension(1, 0, 10), 19);  // 19.5
    EXPECT_EQ(ScaleDimension(0, 10, 10), 22);
    EXPECT_EQ(ScaleDimension(3, 0, 10), 9);  // 9.75
    EXPECT_EQ(ScaleDimension(4, 10, 10), 0);
    // The reference enemy is 40 by 48.
    EXPECT_EQ(GetSizeEntryDimension(71, 0), 90);
    // The width above is 40 * 2.25 = 90; the height is 48 * 1.95 = 93.6, cut to 93.
    EXPECT_EQ(GetSizeEntryDimension(71, 1), 93);  // 93.6
    // An index of 320 or -1 gives a size of 0 instead of throwing, so callers have to expect zero.
    EXPECT_EQ(GetSizeEntryDimension(320, 0), 0);
    EXPECT_EQ(GetSizeEntryDimension(-1, 0), 0);
}

TEST(UnitSizes, AnEffectGrowsWithItsFoeBetweenOneAndTwoAndAHalf) {
    // The two reference enemies, 40 by 48 and 136 by 168, give a mean area of 8256.
    struct Case {
        int enemy;
        int action;
        float value;
    };
    // Action 1 goes by area in steps: 64 * 56 = 3584 is under 8256, 112 * 128 = 14336 lies between
    // it and its double 16512, and 136 * 168 = 22848 is over the double. Action 2 goes by scaled
    // width against the reference's 90: 64 * 2.25 = 144 gives 1.6, while 136 * 2.25 = 306 would
    // give 3.4 and is held to 2.5.
    const Case cases[] = {
        {0, 1, 1.0F},     // 64 by 56: smaller than the mean
        {141, 1, 1.15F},  // 112 by 128: above the mean
        {310, 1, 1.3F},   // 136 by 168: above twice the mean
        {0, 2, 1.6F},     // the greatsword by width: 144 against 90 pixels
        {310, 2, 2.5F},   // 306 against 90, held
        {186, 2, 1.0F},   // no picture: narrower than the reference, so 1
    };
    for (const Case& c : cases) {
        // Slot 10 reads the first entry of this static list, so each case replaces the whole list
        // before it asks for a value.
        GameState::EnemyEntries = {{c.enemy}};
        EXPECT_FLOAT_EQ(GetSlotValue(10, c.action, 0), c.value) << c.enemy << " " << c.action;
        EXPECT_FLOAT_EQ(GetSlotValue(3, c.action, 0), 1.0F) << "a member keeps its size";
    }
    GameState::EnemyEntries = {{186}};
    // With no picture the size of enemy 186 is 0, and so is its exact ratio; the cases above show
    // the same enemy raised to 1 for action 2. Action 3 gives 1 even in exact mode.
    EXPECT_FLOAT_EQ(SlotSizeRatio(10, 1, true), 0.0F) << "exact gives the plain ratio";
    EXPECT_FLOAT_EQ(SlotSizeRatio(10, 3, true), 1.0F);
    EXPECT_EQ(ClassifyInRoleList(2, 0), 2);
    EXPECT_EQ(ClassifyInRoleList(2, 1), 1);
    EXPECT_EQ(ClassifyInRoleList(2, 3), 0);
    // Emptying the list leaves slot 10 without an enemy, which has to throw rather than fall back
    // to 1. It also keeps these entries from reaching later tests in the same process.
    GameState::EnemyEntries.clear();
    EXPECT_THROW(GetSlotValue(10, 1, 0), ScriptError) << "a slot without an enemy";
}

TEST(UnitSizes, TheAnchorKindOfAnEffectFollowsItsTableItsRoleAndTheIdLists) {
    struct Case {
        int kind;
        int role;
        int id;
        int anchor;
    };
    // An id counts only under the role whose list holds it: 190 gives 0 for role 1 but 1 for role
    // 0, and 54 gives 0 for role 2 but 1 for role 1. An unlisted id such as 7 falls back to 1,
    // while a kind or role that has no rule gives 5.
    const Case cases[] = {
        {0, 1, 190, 0}, {0, 1, 151, 0}, {0, 0, 190, 1}, {0, 1, 7, 1},  {0, 2, 7, 5},  {1, 0, 112, 4},
        {1, 0, 8, 4},   {1, 0, 7, 1},   {1, 2, 54, 0},  {1, 2, 7, 1},  {1, 1, 54, 1}, {1, 3, 7, 5},
        {2, 7, 196, 2}, {2, 0, 7, 1},   {3, 0, 1, 5},   {-1, 0, 1, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyId(c.kind, c.role, c.id), c.anchor) << c.kind << " " << c.role << " " << c.id;
    }
}

TEST(UnitSizes, AnActionsGroupIsThatOfTheNextIdAndEachGroupGivesItsOwnVariants) {
    // The group lists hold the next id: the action before a listed id is of that group.
    for (int group = 1; group <= 3; ++group) {
        // The list must not be empty, since front() and back() on an empty span are undefined. If
        // it began with 50, action 49 would belong to the group, because 49 + 1 is listed.
        const std::span<const int> listed = TextStyleTables::IdList(group);
        EXPECT_EQ(ClassifyGroup(listed.front() - 1), group) << group;
        EXPECT_EQ(ClassifyGroup(listed.back()), 0) << group << ": the last listed id is followed by none";
    }
    EXPECT_EQ(ClassifyGroup(7), 0);
    struct Case {
        int kind;
        int one;
        int two;
        int three;
    };
    // Every kind goes through all three functions, so a kind that belongs to one group is also
    // shown to give 0 in the other two. Kinds 1, 8 and 16 give 0 everywhere.
    for (const Case& c : std::vector<Case>{{2, 1, 0, 0},
                                           {4, 2, 0, 0},
                                           {18, 3, 0, 0},
                                           {1, 0, 0, 0},
                                           {8, 0, 0, 0},
                                           {17, 0, 1, 0},
                                           {23, 0, 2, 0},
                                           {16, 0, 0, 0},
                                           {21, 0, 0, 1},
                                           {19, 0, 0, 2}}) {
        EXPECT_EQ(VariantForGroupOne(c.kind), c.one) << c.kind;
        EXPECT_EQ(VariantForGroupTwo(c.kind), c.two) << c.kind;
        EXPECT_EQ(VariantForGroupThree(c.kind), c.three) << c.kind;
    }
    EXPECT_TRUE(IsTwo(2) && !IsTwo(1) && IsOne(1) && !IsOne(2));
    // Enemy slots begin at 10, so 9 and 10 are the two sides of the border.
    EXPECT_TRUE(IsEnemyId(10) && !IsEnemyId(9));
}

TEST(UnitSizes, TheSwirlsPartsPassBehindInTheirOwnFramesAndAFreeSlotIsTheFirstEmptyOne) {
    struct Case {
        bool side;
        int frame;
        bool behind;
    };
    // Both ends of a range count as behind: 28 to 42 for the true side, 12 to 26 for the false
    // one. Frames 43 and 58 appear for both sides with opposite answers, so swapping the sides
    // would fail here.
    for (const Case& c : std::vector<Case>{{true, 27, false},
                                           {true, 28, true},
                                           {true, 42, true},
                                           {true, 43, false},
                                           {true, 58, true},
                                           {true, 71, true},
                                           {true, 72, false},
                                           {false, 11, false},
                                           {false, 12, true},
                                           {false, 26, true},
                                           {false, 27, false},
                                           {false, 43, true},
                                           {false, 57, true},
                                           {false, 58, false}}) {
        EXPECT_EQ(IsInSideRange(c.side, c.frame), c.behind) << c.side << " " << c.frame;
    }
    std::array<std::unique_ptr<int>, 4> slots;
    for (auto& slot : slots) {
        // The slots hold the value 0 on purpose: a slot is taken because its pointer is set,
        // whatever it points to.
        slot = std::make_unique<int>(0);
    }
    // A full array gives 0, the same answer as a free first slot, so the index alone does not tell
    // a caller which of the two it has met.
    EXPECT_EQ(FirstFreeIndex(slots), 0) << "with every slot taken";
    slots[2].reset();
    slots[3].reset();
    EXPECT_EQ(FirstFreeIndex(slots), 2);
}

TEST(UnitSizes, SmallTablesByCode) {
    EXPECT_EQ(GetHitOffset(2), engine::Vec2(-66, -31));
    EXPECT_EQ(GetHitOffset(9), engine::Vec2(20, 20));
    EXPECT_EQ(GetHitOffset(6), engine::Vec2(0, 0));
    EXPECT_EQ(GetHitOffset(7), engine::Vec2(0, 0));
    EXPECT_EQ(GetVolleyScale(3), engine::Vec2(1, 1));
    EXPECT_EQ(GetVolleyScale(4), engine::Vec2(0.7F, 0.7F));
    EXPECT_EQ(GetVolleyScale(9), engine::Vec2(1.5F, 1.5F));
    EXPECT_EQ(OffsetForType(4), engine::Vec2(12, -52));
    EXPECT_EQ(OffsetForType(5), engine::Vec2(0, -24));
    EXPECT_EQ(OffsetForType(6), engine::Vec2(0, 0));
    // The vector runs from the second point to the first and is cut to length 1: (3, 4) has length
    // 5, which gives 3 / 5 and 4 / 5.
    EXPECT_EQ(DirectionTo(3, 4, 0, 0), engine::Vec2(0.6F, 0.8F));
    const engine::Vec2 top = EllipsePoint(1, 2, 10, 5);
    // Step 1 of 2 lies a quarter turn along, where the cosine is only nearly zero in floats.
    // EXPECT_FLOAT_EQ allows a few units in the last place, which is far too strict around 0,
    // hence the fixed tolerance.
    EXPECT_NEAR(top.x, 0, 1e-5F);
    EXPECT_FLOAT_EQ(top.y, 5);
    EXPECT_FLOAT_EQ(EllipsePoint(0, 4, 10, 5).x, 10);
    EXPECT_EQ(ClampToPlayfieldX(100), 120);
    EXPECT_EQ(ClampToPlayfieldX(900), 840);
    EXPECT_EQ(ClampToPlayfieldX(500), 500);
}

TEST(UnitSizes, ARayGoesOnToTheFirstBorderOfThePlayAreaByItsDistanceAlongEachAxis) {
    struct Case {
        engine::Vec2 from;
        engine::Vec2 direction;
        engine::Vec2 edge;
    };
    // The area spans x 120 to 840 and y 0 to 540. On each moving axis the distance to the border
    // ahead is divided by the speed, and the smaller count of steps is used for both axes: from
    // (480, 500) by (1, 1) it is 40 steps down against 360 to the right, so the ray ends at (520,
    // 540). The direction need not have length 1.
    const std::vector<Case> cases{
        {{480, 270}, {1, 0}, {840, 270}},   // no vertical move: the border ahead to the right
        {{480, 270}, {-2, -1}, {120, 90}},  // x reaches 120 after 180 steps, before y reaches 0 after 270
        {{480, 500}, {1, 1}, {520, 540}},   // the bottom comes first
        {{900, 270}, {1, 0}, {960, 270}},   // from outside the area the distance to the border counts as a length
        {{480, 600}, {1, 1}, {540, 660}},   // below the bottom: 60 to it, nearer than 360 to the right border
        {{300, 200}, {0, 0}, {300, 200}},   // a ray that does not move stays
    };
    for (const Case& c : cases) {
        const engine::Vec2 edge = SceneStage::GetPlayAreaEdgePoint(c.from, c.direction);
        EXPECT_FLOAT_EQ(edge.x, c.edge.x)
            << c.from.x << "," << c.from.y << " by " << c.direction.x << "," << c.direction.y;
        EXPECT_FLOAT_EQ(edge.y, c.edge.y)
            << c.from.x << "," << c.from.y << " by " << c.direction.x << "," << c.direction.y;
    }
}

}  // namespace
}  // namespace ember
