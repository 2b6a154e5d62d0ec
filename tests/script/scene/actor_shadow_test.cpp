/*
 * Drives the silhouettes of the stage through the script commands that create, fly and release
 * them, and checks the state these leave in `Stage()._silhouettes`. The order matters:
 * ActorShadowA makes the shadow that ActorShadowB flies, ActorShadowE makes the afterimages,
 * ActorShadowG sets dark copies out from where those ended, and ActorShadowHStep brings the copies
 * back to the actor and lets them go. Positions outlive the pictures, so later commands and checks
 * can still read them. The last two tests play a whole skill instead of single commands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "render/sprites/character_sprite.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class ActorShadowTest : public CurrentActionTest {
protected:
    // Both accessors return references to the live stage state, so a value needed from before a
    // command must be copied first, as `from` and `starts` are below.
    StageSilhouettes& Shadows() { return Stage()._silhouettes; }
    engine::Vec2& At(int unit) { return Stage()._slotPositions[static_cast<std::size_t>(unit)]; }
};

TEST_F(ActorShadowTest, TheShadowFliesToBeforeAnEnemyOnAnArcAndSnapsToItsEndOnThePassAfterTheLast) {
    Player().Dispatch("ActorShadowA", "0");
    ASSERT_TRUE(Shadows().shadowTexture);
    EXPECT_EQ(Shadows().shadowPosition, At(0));
    const engine::Vec2 from = At(0);
    std::vector<engine::Vec2> path;
    // Ten frames take eleven passes, the last one putting the shadow on its end. The 99 is a
    // sideways offset that must have no effect against an enemy, while the 4 still counts in the
    // height.
    EXPECT_EQ(RunAlone("ActorShadowB", "10_99_4", [&](int) { path.push_back(Shadows().shadowPosition); }), 11);
    // Before an enemy the end is worked out from its half width plus a gap of 32, and 16 above its
    // point once the given 4 is added.
    const float half = static_cast<float>(Stage().GetSlotDimensionAlt(10, 2));
    const engine::Vec2 end(At(10).x - half - 32, At(10).y + 4 - 16);
    ASSERT_EQ(path.size(), 11U);
    // The fifth pass is half way: five tenths of the straight line, plus sin(-pi/2) = -1 in
    // height. The arc rises a single pixel here, so a loose tolerance would not tell it from a
    // straight flight.
    EXPECT_NEAR(path[4].x, from.x + (end.x - from.x) / 10 * 5, 1e-3F);
    EXPECT_NEAR(path[4].y, from.y + (end.y - from.y) / 10 * 5 + std::sin(-3.14159265F / 10 * 5), 1e-3F);
    EXPECT_EQ(path[10], end);
    Player().Dispatch("ActorShadowC", "3_-2");
    EXPECT_EQ(At(0), end + engine::Vec2(3, -2)) << "the actor stands where the shadow went";
    Player().Dispatch("ActorShadowA", "1");
    EXPECT_FALSE(Shadows().shadowTexture);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ActorShadowTest, TheActorHopsOnAnArcAndAMemberTargetKeepsTheGivenOffset) {
    // Slot 1 is a member, and for a member the end is simply its position plus both given offsets,
    // with no width or gap taken into account.
    _scene->_targetSlots = {1};
    Player().Dispatch("ActorShadowA", "0");
    RunAlone("ActorShadowB", "4_10_-6");
    EXPECT_EQ(Shadows().shadowPosition, At(1) + engine::Vec2(10, -6));
    const engine::Vec2 from = At(0);
    EXPECT_EQ(RunAlone("ActorShadowD", "6_30_0"), 7);
    EXPECT_EQ(At(0), from + engine::Vec2(30, 0));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ActorShadowTest, AfterimagesComeAndGoWholeAndEachFliesOnItsOwnArc) {
    Player().Dispatch("ActorShadowE", "1");
    for (const auto& texture : Shadows().afterimageTextures) {
        EXPECT_FALSE(texture) << "without afterimages nothing happens";
    }
    Player().Dispatch("ActorShadowE", "0");
    for (const auto& texture : Shadows().afterimageTextures) {
        EXPECT_TRUE(texture);
    }
    // The argument reads frames, x, y and the index of the afterimage, so only number 2 flies, and
    // its 8 frames take 9 passes.
    EXPECT_EQ(RunAlone("ActorShadowEStep", "8_-40_20_2"), 9);
    EXPECT_EQ(Shadows().afterimagePositions[2], At(0) + engine::Vec2(-40, 20));
    EXPECT_EQ(Shadows().afterimagePositions[3], At(0)) << "the others stay";
    Player().Dispatch("ActorShadowE", "1");
    for (const auto& texture : Shadows().afterimageTextures) {
        EXPECT_FALSE(texture);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ActorShadowTest, TheDarkCopiesFlyOutByOneOffsetAndBackIntoTheActorWhereTheyAreLetGo) {
    Player().Dispatch("ActorShadowE", "0");
    // Two afterimages are spread first because the copies start from their ends. Afterimage 0 ends
    // 60 to the left at the actor's height, and its copy is then expected 60 lower, at (-60, 60).
    RunAlone("ActorShadowEStep", "4_-60_0_0");
    RunAlone("ActorShadowEStep", "4_0_-60_5");
    Player().Dispatch("ActorShadowG", "");
    for (std::size_t i = 0; i < 6; ++i) {
        ASSERT_NE(Shadows().darkCopies[i], nullptr) << i;
    }
    EXPECT_EQ(Shadows().darkCopies[0]->GetRenderQueue(), 2666);
    EXPECT_EQ(Shadows().darkCopies[4]->GetRenderQueue(), 2659);
    EXPECT_EQ(Shadows().darkCopyPositions[0], At(0) + engine::Vec2(-60, 60));
    // `auto` makes a copy here, so the starts stay fixed while the step moves the live positions.
    const auto starts = Shadows().darkCopyPositions;
    std::vector<engine::Vec2> shifts;
    RunAlone("ActorShadowGStep", "5_20_-10", [&](int pass) {
        // Sampled in mid-flight, where all six shifts must agree: the copies move as one group and
        // don't each follow a path of their own.
        if (pass == 3) {
            for (std::size_t i = 0; i < 6; ++i) {
                shifts.push_back(Shadows().darkCopyPositions[i] - starts[i]);
            }
        }
    });
    for (const engine::Vec2 shift : shifts) {
        EXPECT_NEAR(shift.x, shifts.front().x, 1e-4F);
        EXPECT_NEAR(shift.y, shifts.front().y, 1e-4F);
    }
    EXPECT_EQ(Shadows().darkCopyPositions[5], starts[5] + engine::Vec2(20, -10));
    std::vector<bool> present;
    // Unlike the flights above, this step takes exactly its 10 frames with no extra pass. The copy
    // is still there on the ninth pass and gone on the tenth, though its position remains readable
    // at the actor.
    EXPECT_EQ(RunAlone("ActorShadowHStep", "10", [&](int) { present.push_back(Shadows().darkCopies[0] != nullptr); }),
              10);
    EXPECT_TRUE(present[8]);
    EXPECT_FALSE(present[9]) << "let go on the tenth pass";
    EXPECT_EQ(Shadows().darkCopyPositions[3], At(0));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ActorShadowTest, ABadArgumentIsReportedOnceAndMovesNothing) {
    // The cases cover words that are not numbers, too few parts, an empty argument, and afterimage
    // indexes just outside 0 to 5, namely 6 and -1.
    const std::vector<std::pair<std::string, std::string>> cases{{"ActorShadowA", "x"},
                                                                 {"ActorShadowB", "4_x_0"},
                                                                 {"ActorShadowBStep", "x"},
                                                                 {"ActorShadowC", "1"},
                                                                 {"ActorShadowD", "4_1"},
                                                                 {"ActorShadowEStep", "4_0_0_6"},
                                                                 {"ActorShadowEStep", "4_0_0_-1"},
                                                                 {"ActorShadowF", "x_0_0_0"},
                                                                 {"ActorShadowGStep", "4_0"},
                                                                 {"ActorShadowI", ""}};
    // A copy of every slot's position, compared once at the end, so a move by any of the failed
    // commands would show.
    const auto positions = Stage()._slotPositions;
    for (const auto& [name, argument] : cases) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
    }
    _scene->_actorSlots = {10};
    RunAlone("ActorShadowG", "");
    EXPECT_EQ(TakeErrorCount(), 1) << "an enemy has no figure to copy";
    // The actor is put back to the member before the targets are cleared, so that the next error
    // can only come from the missing target; its argument is well formed.
    _scene->_actorSlots = {0};
    _scene->_targetSlots.clear();
    RunAlone("ActorShadowB", "4_0_0");
    EXPECT_EQ(TakeErrorCount(), 1) << "no target";
    EXPECT_EQ(Stage()._slotPositions, positions);
    EXPECT_FALSE(Shadows().shadowTexture);
    EXPECT_EQ(Shadows().darkCopies[0], nullptr);
}

}  // namespace
}  // namespace ember::test

namespace ember::test {
namespace {

// Uses the plain stage fixture because the skill is played from its start as an action, which must
// release the shadow and the copies by its own commands.
TEST_F(StageTest, ShadeStepSendsItsShadowAndDarkCopiesOutAndLeavesNoneBehind) {
    Enter();
    EXPECT_TRUE(PlayShowing(Action(SceneKind::AllySkill, 0, 10, 143, 5),
                            {{12, "shadow_shade_step_shadow"}, {36, "shadow_shade_step_copies"}}));
    EXPECT_FALSE(Stage()._silhouettes.shadowTexture);
    EXPECT_EQ(Stage()._silhouettes.darkCopies[0], nullptr);
    EXPECT_EQ(TakeErrorCount(), 0);
}

/// Shade Step's six dark copies stand where its afterimages ended: spread too little, they ran together into one dark
/// mass. Each stands at least a figure's width across or its height down from every other.
TEST_F(StageTest, ShadeStepsDarkCopiesStandApartSoThatEachReadsAsAFigure) {
    constexpr float kFigureWidth = 48;
    constexpr float kFigureHeight = 56;
    Enter();
    Start({Action(SceneKind::AllySkill, 0, 10, 143, 5)});
    const StageSilhouettes& silhouettes = Stage()._silhouettes;
    // Stops at the first frame that has copies, before they are sent further out. The limit of 120
    // keeps a skill that never makes them from looping forever, and the assertion after it then
    // ends the test.
    for (int frame = 0; frame < 120 && !silhouettes.darkCopies[0]; ++frame) {
        StageFrame();
    }
    ASSERT_NE(silhouettes.darkCopies[0], nullptr);
    const auto& at = silhouettes.darkCopyPositions;
    for (std::size_t i = 0; i < at.size(); ++i) {
        // Starting at i + 1 compares each pair once and no copy with itself: 15 pairs for six
        // copies.
        for (std::size_t j = i + 1; j < at.size(); ++j) {
            const engine::Vec2 apart = at[i] - at[j];
            // One direction is enough: copies 48 apart at the same height pass, while 47 across
            // and 55 down fails.
            EXPECT_TRUE(std::abs(apart.x) >= kFigureWidth || std::abs(apart.y) >= kFigureHeight)
                << "copies " << i << " and " << j << " stand " << apart.x << ", " << apart.y << " apart";
        }
    }
}

}  // namespace
}  // namespace ember::test
