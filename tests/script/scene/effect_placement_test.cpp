// Which side an action plays on, which effect objects belong to it, and where its effects go about the target.

#include <gtest/gtest.h>

#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "script/scene/action_type_helper.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

/// Four enemies of known picture sizes: 64 x 56, 88 x 64, 128 x 136 and 40 x 40.
class EffectPlacementTest : public ::testing::Test {
protected:
    EffectPlacementTest() {
        GameState::EnemyEntries = {{0}, {3}, {92}, {16}};
        GameState::EventCode9Or10 = false;
    }
    ~EffectPlacementTest() override {
        GameState::EnemyEntries.clear();
        GameState::EventCode9Or10 = false;
    }

    static SceneRequest Request(SceneKind kind, int code, int actor, int target) {
        SceneRequest request;
        request._kind = kind;
        request._code = code;
        request._actorSlots = {actor};
        request._targetSlots = {target};
        return request;
    }

    EffectPlacement Build(SceneKind kind, int code, int target, std::string_view key = "") const {
        return EffectPlacementHelper::BuildResult(_stage, Request(kind, code, 0, target), key);
    }

    SceneStage _stage;
};

struct BandCase {
    SceneKind kind;
    int code;
    int target;
    int layout;
    int bandA;
    int bandB;
};

TEST_F(EffectPlacementTest, EachLayoutChoosesItsBandsByTheFirstTargetsSize) {
    const BandCase cases[] = {
        {SceneKind::AllySkill, 44, 10, 0, 0, 0},      // width 64 is still the first band
        {SceneKind::AllySkill, 44, 11, 0, 1, 1},      //
        {SceneKind::AllySkill, 44, 12, 0, 2, 2},      //
        {SceneKind::AllySkill, 44, 2, 0, 0, 0},       // an ally reads no table
        {SceneKind::AllySkill, 55, 13, 1, 0, 0},      // within enemy 71's size
        {SceneKind::AllySkill, 55, 10, 1, 2, 1},      //
        {SceneKind::AllySkill, 55, 12, 1, 4, 2},      // beyond enemy 141's in both directions
        {SceneKind::AllySkill, 49, 10, 3, 1, 1},      //
        {SceneKind::AllySkill, 81, 11, 5, 0, 1},      //
        {SceneKind::AllySkill, 137, 11, 6, 0, 0},     // not 65 high
        {SceneKind::AllySkill, 137, 12, 6, 1, 1},     //
        {SceneKind::Plan, 1, 10, 4, 0, 0},            // 144 pixels wide on the stage
        {SceneKind::Plan, 7, 11, 4, 1, 1},            // 198
        {SceneKind::Plan, 3, 12, 7, 0, -1},           // the second band stays unset
        {SceneKind::Plan, 22, 10, 8, 0, 0},           //
        {SceneKind::Plan, 36, 11, 8, 1, 1},           //
        {SceneKind::Plan, 22, 12, 8, 2, 2},           //
        {SceneKind::AllySkill, 50, 10, -1, -1, -1},   // no rule for the code
        {SceneKind::EnemySkill, 44, 10, -1, -1, -1},  // nor for the enemies' table
    };
    for (const BandCase& c : cases) {
        const EffectPlacement placement = Build(c.kind, c.code, c.target);
        EXPECT_EQ(placement._layout, c.layout) << c.code << " on " << c.target;
        EXPECT_EQ(placement._bandA, c.bandA) << c.code << " on " << c.target;
        EXPECT_EQ(placement._bandB, c.bandB) << c.code << " on " << c.target;
    }
}

TEST_F(EffectPlacementTest, OffsetsAndScaleFollowTheBandAndTheKey) {
    EffectPlacement placement = Build(SceneKind::AllySkill, 44, 11);
    EXPECT_EQ(placement._offsetA, engine::Vec2(160, 15));
    EXPECT_EQ(placement._offsetB, engine::Vec2(-150, -20));
    placement = Build(SceneKind::AllySkill, 49, 3);
    EXPECT_EQ(placement._offsetA, engine::Vec2(118, -3));
    EXPECT_EQ(placement._offsetB, engine::Vec2(-122, -3));
    placement = Build(SceneKind::AllySkill, 81, 12);
    EXPECT_EQ(placement._scale, engine::Vec2(2, 2));
    EXPECT_EQ(placement._offsetA, engine::Vec2(0, 0));

    placement = Build(SceneKind::Plan, 1, 2, EffectPlacementHelper::kFlipKey);
    EXPECT_EQ(placement._offsetA, engine::Vec2(80, -95));
    EXPECT_EQ(placement._offsetB, engine::Vec2(-75, 75));
    placement = Build(SceneKind::Plan, 1, 2, "other");
    EXPECT_EQ(placement._offsetA, engine::Vec2(80, 95));
    EXPECT_EQ(placement._offsetB, engine::Vec2(-75, -75));

    EXPECT_EQ(Build(SceneKind::Plan, 3, 10)._offsetA, engine::Vec2(0, 0));
    placement = Build(SceneKind::Plan, 3, 10, EffectPlacementHelper::kPointKeys[1]);
    EXPECT_EQ(placement._offsetA, engine::Vec2(-133, -77));
    EXPECT_EQ(placement._offsetB, engine::Vec2(-6, 145));
    placement = Build(SceneKind::Plan, 3, 10, EffectPlacementHelper::kPointKeys[2]);
    EXPECT_EQ(placement._offsetA, engine::Vec2(-6, 145));
    EXPECT_EQ(placement._offsetB, engine::Vec2(116, -77));
}

TEST_F(EffectPlacementTest, TheLargeEnemyLayoutPutsWideEnemiesInTheLastBand) {
    GameState::EventCode9Or10 = true;
    EXPECT_EQ(Build(SceneKind::AllySkill, 137, 13)._bandA, 2) << "whatever its size";
    EXPECT_EQ(Build(SceneKind::AllySkill, 137, 1)._bandA, 0);
    EXPECT_EQ(Build(SceneKind::Plan, 1, 10)._bandA, 0) << "a narrow slot stays in the first band";
    EXPECT_EQ(Build(SceneKind::Plan, 1, 11)._bandA, 2);
    EXPECT_EQ(EffectPlacementHelper::ClassifySlotWidth(184.9F), 0);
}

TEST_F(EffectPlacementTest, ARuleThatReadsATargetNeedsOne) {
    SceneRequest request = Request(SceneKind::AllySkill, 44, 0, 10);
    request._targetSlots.clear();
    EXPECT_THROW(EffectPlacementHelper::BuildResult(_stage, request, ""), std::out_of_range);
    request._code = 50;
    EXPECT_EQ(EffectPlacementHelper::BuildResult(_stage, request, "")._layout, -1);
}

TEST(EffectObjectRules, OnlyAMembersListedSkillOnAMemberOwnsItsEffectObject) {
    EXPECT_TRUE(EffectObjectRules::MatchesSkill(94, 5));
    EXPECT_TRUE(EffectObjectRules::MatchesSkill(19, 53));
    EXPECT_FALSE(EffectObjectRules::MatchesSkill(19, 5));
    EXPECT_FALSE(EffectObjectRules::MatchesSkill(24, 55)) << "that pair has its own test only";
    EXPECT_TRUE(EffectObjectRules::IsSkill24Effect55(24, 55));
    const int listed = EffectObjectRules::kListedSkills[1];
    EXPECT_TRUE(EffectObjectRules::MatchesSkill(listed, 1));
    EXPECT_FALSE(EffectObjectRules::MatchesSkill(listed, 2));

    SceneRequest request;
    request._kind = SceneKind::AllySkill;
    request._code = 5;
    request._actorSlots = {1};
    request._targetSlots = {2};
    EXPECT_TRUE(EffectObjectRules::AppliesTo(request, 5));
    request._targetSlots = {10};
    EXPECT_FALSE(EffectObjectRules::AppliesTo(request, 5)) << "aimed at an enemy";
    request._targetSlots = {2};
    request._kind = SceneKind::EnemySkill;
    EXPECT_FALSE(EffectObjectRules::AppliesTo(request, 5));
    request._kind = SceneKind::AllySkill;
    request._actorSlots.clear();
    EXPECT_FALSE(EffectObjectRules::IsAllySkillOnAlly(request)) << "without an actor";
}

TEST(ActionTypeHelper, TheFacingScaleMirrorsForAMember) {
    SceneRequest request;
    request._actorSlots = {9};
    EXPECT_EQ(ActionTypeHelper::GetFacingScale(request), engine::Vec2(-2.25F, 2.25F));
    request._actorSlots = {10};
    EXPECT_EQ(ActionTypeHelper::GetFacingScale(request), engine::Vec2(2.25F, 2.25F));
    request._kind = SceneKind::Plan;
    request._targetSlots = {12};
    EXPECT_FALSE(ActionTypeHelper::MatchesRule(request));
    request._kind = SceneKind::AllySkill;
    request._code = ActionTypeHelper::kSameSideSkills[0];
    EXPECT_FALSE(ActionTypeHelper::MatchesRule(request)) << "a listed skill aimed at an enemy";
    request._targetSlots = {3};
    EXPECT_TRUE(ActionTypeHelper::MatchesRule(request));
}

TEST(FormationOffsets, EachCountHasItsRowAndTheMirrorFlipsX) {
    EXPECT_EQ(FormationOffsets::GetOffset(4, 2, true), engine::Vec2(-72, -16));
    EXPECT_EQ(FormationOffsets::GetOffset(4, 2, false), engine::Vec2(72, -16));
    EXPECT_EQ(FormationOffsets::GetOffset(1, 0, false), engine::Vec2(-72, 0));
    EXPECT_EQ(FormationOffsets::GetOffset(5, 4, false), engine::Vec2(48, 38));
    EXPECT_EQ(FormationOffsets::GetOffset(2, 1, false), engine::Vec2(-48, 38));
    EXPECT_EQ(FormationOffsets::GetOffset(6, 0, false), engine::Vec2(0, 0));
    EXPECT_EQ(FormationOffsets::GetOffset(0, 0, false), engine::Vec2(0, 0));
    EXPECT_THROW(FormationOffsets::GetOffset(3, 3, false), std::out_of_range);
}

}  // namespace
}  // namespace ember
