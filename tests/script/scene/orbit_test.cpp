/*
 * Drives the orbit, swing and circle commands one at a time on a battle stage and checks the way
 * they move the figure in slot 0. A run reports how many passes the command took and calls back
 * during them, so the tests collect the slot's position or its render queue and compare the
 * samples with positions worked out from the argument and the target. The centre and width come
 * from the stage's slots and the scene's target list, which therefore must be set before the
 * command runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "data/battle/game_state.h"
#include "render/sprites/character_sprite.h"
#include "stage_test.h"

namespace ember::test {
namespace {

/// The first member moves about the first enemy.
class OrbitTest : public CurrentActionTest {
protected:
    // Samples slot 0 whatever the command's target is, and hands the pass count back through
    // passes, so one run gives both the track and its length.
    std::vector<engine::Vec2> Path(const std::string& name, const std::string& argument, int& passes) {
        std::vector<engine::Vec2> points;
        passes = RunAlone(name, argument, [&](int) { points.push_back(Stage()._slotPositions[0]); });
        return points;
    }
};

TEST_F(OrbitTest, AnOrbitWithoutRadiiAboutAMemberStaysOnItsCentreAndEndsOnThePollAfterItsFrames) {
    _scene->_targetSlots = {1};
    // The marks run parallel to the targets, one entry each. The later change to slot 10 keeps the
    // list at one entry, so this line still fits it.
    _scene->_targetMarkA = {false};
    const engine::Vec2 centre = Stage()._slotPositions[0];
    int passes = 0;
    const std::vector<engine::Vec2> points = Path("OrbitActor", "here_10_5_-3_0_0", passes);
    EXPECT_EQ(passes, 11);
    // The last sample is left out because it belongs to the pass that finishes the command, after
    // the 10 frames of motion. With both radii 0 the offset of 5 and -3 is all that remains.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        EXPECT_EQ(points[i], centre + engine::Vec2(5, -3)) << i;
    }

    // About an enemy it takes the enemy's size: at least 120 pixels either side.
    _scene->_targetSlots = {10};
    const std::vector<engine::Vec2> around = Path("OrbitActor", "here_14_0_0_0_0", passes);
    float least = 1e9F;
    float most = -1e9F;
    for (const engine::Vec2 point : around) {
        least = std::min(least, point.x);
        most = std::max(most, point.x);
    }
    // The full span would be 240 pixels. Asking for nine tenths, 216, allows for sampled frames
    // that do not fall exactly on the two extremes.
    EXPECT_GE(most - least, 2 * 120 * 0.9F);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(OrbitTest, ASwingCrossesFromOneSideOfItsCentreToTheOther) {
    const engine::Vec2 actor = Stage()._slotPositions[0];
    const float width = std::abs(Stage()._slotPositions[10].x - actor.x);
    int passes = 0;
    const std::vector<engine::Vec2> points = Path("SwingActor", "here_12", passes);
    EXPECT_EQ(passes, 13);
    ASSERT_GE(points.size(), 12U);
    // The half turn is cut into 12 steps of 15 degrees, and the first sample has already taken
    // one. Sample i stands at actor.x - width * cos((i + 1) * 15 degrees), so sample 11 reaches
    // 180 degrees and lands at actor.x + width.
    EXPECT_FLOAT_EQ(points[0].x, actor.x - width * std::cos(std::numbers::pi_v<float> / 12));
    EXPECT_FLOAT_EQ(points[11].x, actor.x + width);
    EXPECT_NEAR(points[11].y, actor.y, 1e-3F);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(OrbitTest, ACircleAboutTheTargetPassesBehindItAndEndsInFront) {
    std::vector<int> queues;
    const int passes =
        RunAlone("CircleTarget", "target_24", [&](int) { queues.push_back(Stage().Sprite(0)->GetRenderQueue()); });
    EXPECT_EQ(passes, 25);
    ASSERT_GE(queues.size(), 25U);
    // The render queue tells the side here, not the position: 2651 puts the figure behind the
    // target and 2660 in front.
    EXPECT_EQ(queues[0], 2651) << "behind on its first frame";
    EXPECT_EQ(queues[3], 2660) << "in front on the seventh";
    EXPECT_EQ(queues.back(), 2660);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(OrbitTest, ACircleAboutALargeFoeStandsFurtherLeftByItsPicturesSizeEvenWhereTheSlotMeasuresItsModel) {
    // In the escorted line's battle slot 10 measures the model it shows (188 x 166), whatever its record's picture.
    GameState::EventCode28 = true;
    Stage().LoadModelSlot(0, 257, 600, 300);
    _scene->_targetSlots = {10};
    _scene->_targetMarkA = {false};
    const auto path = [&](int picture) {
        // Only the record's picture changes between the two runs. The model in the slot stays the
        // same, so a difference between the paths can come only from the picture.
        GameState::EnemyEntries[0].KindId = picture;
        std::vector<engine::Vec2> points;
        RunAlone("CircleTarget", "target_24", [&](int) { points.push_back(Stage()._slotPositions[0]); });
        return points;
    };
    constexpr int kSmallPicture = 0;    // 64 x 56
    constexpr int kLargePicture = 310;  // 136 x 168
    const std::vector<engine::Vec2> small = path(kSmallPicture);
    const std::vector<engine::Vec2> large = path(kLargePicture);
    // The flag is global state. It is put back before the assertions because a failed ASSERT
    // leaves the test at once and would leave the flag set for later tests.
    GameState::EventCode28 = false;
    ASSERT_EQ(small.size(), large.size());
    ASSERT_GE(small.size(), 24U);
    for (std::size_t i = 0; i + 1 < small.size(); ++i) {
        EXPECT_FLOAT_EQ(large[i].x, small[i].x - 10) << i;
        EXPECT_FLOAT_EQ(large[i].y, small[i].y) << i;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(OrbitTest, ABadMotionIsReportedOnceAndMovesNothing) {
    const engine::Vec2 actor = Stage()._slotPositions[0];
    // The cases are a length of zero, a word where a number belongs, a missing length and a length
    // in letters.
    for (const auto& [name, argument] :
         std::vector<std::pair<std::string, std::string>>{{"OrbitActor", "self_0_0_0_0_0"},
                                                          {"OrbitActor", "self_10_0_0_x_0"},
                                                          {"SwingActor", "self"},
                                                          {"CircleTarget", "target_ten"}}) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        EXPECT_EQ(Stage()._slotPositions[0], actor) << name << ":" << argument;
    }
    // The argument is valid this time, so the one error comes from the empty target list: a swing
    // takes its width from the distance to its target.
    _scene->_targetSlots.clear();
    RunAlone("SwingActor", "self_10");
    EXPECT_EQ(TakeErrorCount(), 1) << "a swing needs a target";
}

}  // namespace
}  // namespace ember::test
