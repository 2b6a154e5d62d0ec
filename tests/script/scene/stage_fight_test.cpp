/*
 * Plays whole actions on the battle stage one frame at a time until the update result reads 1.
 * Afterwards the three party slots must be back on their base positions, the player's queue empty
 * and the error count zero. The first test hands four actions to a single Start call; the second
 * starts its actions one after another on the same stage, so a place or a model left turned by one
 * of them is caught before the next begins.
 */
#include <gtest/gtest.h>

#include "effects/popups/number_popup.h"
#include "field/models/map_model.h"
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
    // The limit of 900 frames ends the loop when the fight hangs; finished is then still false and
    // the check after the loop reports it.
    for (int frame = 0; frame < 900 && !finished; ++frame) {
        StageFrame();
        finished = _lastUpdate == 1;
        // Popups may be gone by the time the fight ends, so a sighting on any frame is remembered.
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

TEST_F(StageFightTest, TheSpellsAnItemAndALungePlayFromTheirScenesAndEveryoneEndsAtHome) {
    Enter();
    struct Case {
        const char* name;
        std::shared_ptr<SceneRequest> scene;
        // Counted from 0, so 22 means the picture is taken after the 23rd frame. A scene that ends
        // sooner gets no picture, and the test doesn't notice.
        int shotFrame;
    };
    const std::vector<Case> cases{
        {"stage_spear", Action(SceneKind::AllySkill, 0, 10, 66, 20), 22},
        {"stage_water", Action(SceneKind::AllySkill, 1, 11, 34, 30), 36},
        {"stage_earth", Action(SceneKind::AllySkill, 2, 10, 27, 35), 30},
        {"stage_heal_sparkles", Action(SceneKind::AllySkill, 1, 2, 31, -30), 40},
        {"stage_moon_lost", Action(SceneKind::AllySkill, 1, 11, 49, 30), 44},
        {"stage_item", Action(SceneKind::AllySkill, 0, 1, 251, -20), 26},
        {"stage_thunder", Action(SceneKind::EnemySkill, 11, 2, 13, 25), 19},
    };
    for (const Case& c : cases) {
        Start({c.scene});
        bool finished = false;
        for (int frame = 0; frame < 600 && !finished; ++frame) {
            StageFrame();
            finished = _lastUpdate == 1;
            if (frame == c.shotFrame) {
                Screenshot(c.name);
            }
        }
        EXPECT_TRUE(finished) << c.name;
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(Stage()._slotPositions[slot], engine::Vec2(Stage()._slotBasePositions[slot]))
                << c.name << " " << slot;
        }
        // A missing model stops the test here, because the next line reads through the pointer.
        for (const int slot : {10, 11}) {
            ASSERT_NE(Stage().Model(slot), nullptr);
            EXPECT_EQ(Stage().Model(slot)->GetUserValue(), 0) << c.name << ": the enemy faces the party again";
        }
        EXPECT_TRUE(Player().Queue().Empty()) << c.name;
        EXPECT_EQ(TakeErrorCount(), 0) << c.name;
    }
}

}  // namespace
}  // namespace ember::test
