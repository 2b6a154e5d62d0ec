#include <gtest/gtest.h>

#include <cmath>

#include "render/motion/random_jitter.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class KnockbackTest : public StageTest {
protected:
    KnockbackTest() { Enter(); }

    /// Frames of the stage's own motion until the slot leaves the point it stood on, or -1.
    int FramesUntilMoved(int slot, int most) {
        const engine::Vec2 start = Stage()._slotPositions[static_cast<std::size_t>(slot)];
        for (int frame = 1; frame <= most; ++frame) {
            Stage().StepMotion();
            if (Stage()._slotPositions[static_cast<std::size_t>(slot)] != start) {
                return frame;
            }
        }
        return -1;
    }
};

TEST_F(KnockbackTest, AHeavyCutHurlsTheFoeOntoTheRoadBouncesItOffTheTopAndItDropsBackHome) {
    constexpr int kHeavyCut = 40;
    constexpr int kHeavyCutScript = 90;
    auto scene = Action(SceneKind::AllySkill, 0, 10, kHeavyCutScript, 30);
    scene->_code = kHeavyCut;
    const engine::Vec2 home = Stage()._slotPositions[10];
    Start({scene});
    bool landed = false;
    float highest = home.y;
    int frame = 0;
    for (; frame < 600 && _lastUpdate != 1; ++frame) {
        StageFrame();
        const engine::Vec2 point = Stage()._slotPositions[10];
        if (std::hypot(point.x - 480, point.y - 405) < 0.5F) {
            if (!landed) {
                Screenshot("heavy_cut_landing");
            }
            landed = true;
        }
        if (point.y < 0 && highest >= 0) {
            Screenshot("heavy_cut_off_the_top");
        }
        highest = std::min(highest, point.y);
    }
    EXPECT_EQ(_lastUpdate, 1) << "the action never ended";
    EXPECT_TRUE(landed) << "the foe never reached the crack in the road";
    // The last bounce ends 405 - 3 * 180 = -135: above the top of the screen.
    EXPECT_NEAR(highest, -135, 0.5F);
    EXPECT_EQ(Stage()._slotPositions[10], home);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(KnockbackTest, CleanHitsFlyInTheirOrderMissesTrembleAndMembersStayPut) {
    auto scene = Action(SceneKind::AllySkill, 0, 11, 0, 5);
    scene->_targetSlots = {11, 10, 1};
    scene->_targetMarkA = {false, false, false};
    scene->_targetMarkB = {false, false, false};
    Stage().SetCurrent(scene.get());
    const engine::Vec2 member = Stage()._slotPositions[1];
    Stage().PrepareTargetReactions();
    EXPECT_FALSE(Stage()._slotTweens[1].IsPlaying()) << "a member is never knocked back";
    // The first target waits 30 frames (a wait lands on its 31st update, and the flight shows its start on its
    // first), the second 10 more.
    EXPECT_EQ(FramesUntilMoved(11, 200), 33);
    EXPECT_EQ(FramesUntilMoved(10, 200), 10);
    EXPECT_EQ(Stage()._slotPositions[1], member);

    // A miss or a marked target trembles where it stands, and nobody flies.
    Stage()._modelTweens = {};
    scene->_targetSlots = {10, 11, 1};
    scene->_targetMarkA = {true, false, true};
    scene->_targetMarkB = {false, true, false};
    Stage().PrepareTargetReactions();
    EXPECT_TRUE(Stage()._modelJitters[0].IsActive());
    EXPECT_TRUE(Stage()._modelJitters[1].IsActive());
    EXPECT_FALSE(Stage()._modelTweens[0].IsPlaying());
    EXPECT_FALSE(Stage()._modelTweens[1].IsPlaying());
    for (int frame = 0; frame < 134; ++frame) {
        Stage().StepMotion();
    }
    EXPECT_FALSE(Stage()._modelJitters[0].IsActive()) << "the tremble ends after 134 frames";
    Stage().SetCurrent(nullptr);
}

}  // namespace
}  // namespace ember::test
