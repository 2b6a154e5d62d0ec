#include <gtest/gtest.h>

#include "effects/popups/number_popup.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class StageFightTest : public StageTest {};

TEST_F(StageFightTest, AnOrdinaryFightPlaysFromItsScenes) {
    Enter();
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(Stage()._slotPositions[slot], engine::Vec2(Stage()._slotBasePositions[slot])) << slot;
    }
    Screenshot("stage_entered");

    const auto sword = Action(SceneKind::AllySkill, 0, 10, 61, 24);
    sword->_skillName = "Cross Cut";
    Start({sword, Action(SceneKind::EnemySkill, 11, 1, 8, 17), Action(SceneKind::AllySkill, 2, 11, 17, 41, true, 2),
           Action(SceneKind::AllySkill, 1, 1, 31, -30)});
    bool sawNumber = false;
    bool finished = false;
    for (int frame = 0; frame < 900 && !finished; ++frame) {
        StageFrame();
        finished = _lastUpdate == 1;
        sawNumber = sawNumber || !NumberPopup::IsEmpty();
        if (frame == 2) {
            Screenshot("stage_caption");
        }
        if (frame == 16) {
            Screenshot("stage_sword_swing");
        }
        if (frame == 100) {
            Screenshot("stage_wolf_claws");
        }
        if (frame == 200) {
            Screenshot("stage_fire");
        }
        if (frame == 290) {
            Screenshot("stage_heal");
        }
    }
    EXPECT_TRUE(finished);
    EXPECT_TRUE(sawNumber);
    Screenshot("stage_after_fight");
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(Stage()._slotPositions[slot], engine::Vec2(Stage()._slotBasePositions[slot])) << slot;
    }
    EXPECT_TRUE(Player().Queue().Empty());
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
