/*
 * Checks the commands that fly icons along arcs and make actors leap, comparing positions pass by
 * pass with points worked out from the stage. An icon's argument gives its waiting passes, its end
 * pass, an offset, the arc's height, the icon and a final number that decides its slot. Fly()
 * records an icon's path and advances its animation, because the command holds the icon at its end
 * until that has played. In a path recorded from the start, index n belongs to pass n + 1. The
 * last test plays a whole plan and checks that it leaves no sprite behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "render/display/display_object.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class ArcFlightTest : public CurrentActionTest {
protected:
    // At() is where the unit stands now and Home() its base place; the leaps move the first and
    // aim at the second.
    engine::Vec2 At(int unit) { return Stage()._slotPositions[static_cast<std::size_t>(unit)]; }
    engine::Vec2 Home(int unit) { return engine::Vec2(Stage()._slotBasePositions[static_cast<std::size_t>(unit)]); }

    /// Where the object of a sprite slot stands after each pass, while it is there; its animation runs a frame a pass,
    /// as the stage's drawing runs it.
    std::vector<engine::Vec2> Fly(const std::string& name, const std::string& argument, int slot,
                                  int* passes = nullptr) {
        std::vector<engine::Vec2> path;
        // Passes on which the slot is empty add nothing, so the path can be shorter than the
        // count. Index and pass match only while the object is there from the first pass.
        const int count = RunAlone(name, argument, [&](int) {
            if (DisplayObject* object = Stage().Slot(slot); object != nullptr) {
                path.push_back(object->GetScreenPosition());
                object->Update();
            }
        });
        if (passes != nullptr) {
            *passes = count;
        }
        return path;
    }
};

TEST_F(ArcFlightTest, AnIconWaitsForItsFirstPassFliesInEqualStepsAndWaitsAtItsEndForItsAnimation) {
    int passes = 0;
    const engine::Vec2 start = At(0) + engine::Vec2(0, -22);
    // The end adds up the argument's offset (4, -2), the enemy's (5, -50) and the icon's own (13,
    // -13), which makes (22, -65) from the target's point.
    const engine::Vec2 end = At(10) + engine::Vec2(4 + 5 + 13, -2 - 50 - 13);
    const std::vector<engine::Vec2> path = Fly("ArcFlightA", "2_10_4_-2_0_17_0", 0, &passes);
    ASSERT_GE(path.size(), 11U);
    EXPECT_EQ(path[0], start);
    EXPECT_EQ(path[1], start);
    for (std::size_t pass = 2; pass < 10; ++pass) {
        // Two passes of waiting leave eight for the flight. Index 2, the third pass, is 1/8 of the
        // way, and index 9, the tenth, is 8/8.
        const float share = static_cast<float>(pass - 1) / 8;
        EXPECT_NEAR(path[pass].x, start.x + (end.x - start.x) * share, 1e-3F) << pass + 1;
        EXPECT_NEAR(path[pass].y, start.y + (end.y - start.y) * share, 1e-3F) << pass + 1;
    }
    EXPECT_EQ(path[10], end);
    EXPECT_GT(passes, 10) << "it stays at its end until its animation has played";
    EXPECT_EQ(Stage().Slot(0), nullptr) << "and then its slot is empty";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ArcFlightTest, AnEnemysIconIsMirroredRisesFromItsMiddleAndPeaksMidway) {
    _scene->_kind = SceneKind::EnemySkill;
    _scene->_actorSlots = {10};
    _scene->_targetSlots = {1};
    _scene->_targetMarkA = {false};
    std::vector<engine::Vec2> path;
    float scale = 0;
    RunAlone("ArcFlightA", "0_8_0_0_30_17_10", [&](int pass) {
        if (const DisplayObject* object = Stage().Slot(10); object != nullptr) {
            path.push_back(object->GetScreenPosition());
            if (pass == 1) {
                scale = object->GetScale().x;
            }
        }
    });
    EXPECT_LT(scale, 0) << "mirrored";
    // The offsets go by side: an enemy's icon starts at (5, -50) from its unit, and one landing on
    // a member ends 22 up, plus the icon's (13, -13).
    const engine::Vec2 start = At(10) + engine::Vec2(5, -50);
    const engine::Vec2 end = At(1) + engine::Vec2(13, -22 - 13);
    ASSERT_GE(path.size(), 8U);
    // Index 3 is pass 4 of 8, half the way, where the lift is the full 30; it is subtracted
    // because y grows downward.
    EXPECT_NEAR(path[3].y, (start.y + end.y) / 2 - 30, 1e-3F) << "30 above the line on the middle pass";
    EXPECT_EQ(path[7], end);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ArcFlightTest, AWindowOfNoPassesPutsTheIconAtItsEnd) {
    // Start and end pass are both 3, so the flight has no length, and a share computed from it
    // would divide zero by zero. The height of 40 must add nothing either.
    const std::vector<engine::Vec2> path = Fly("ArcFlightA", "3_3_0_0_40_17_0", 0);
    ASSERT_GE(path.size(), 4U);
    const engine::Vec2 end = At(10) + engine::Vec2(5 + 13, -50 - 13);
    EXPECT_EQ(path[3], end);
    for (const engine::Vec2 point : path) {
        EXPECT_FALSE(std::isnan(point.x) || std::isnan(point.y));
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ArcFlightTest, IconsToTheFixedPointsLandLeftOfTheMiddleByEvenAndOddFlight) {
    // The last number selects the slot, 2 giving 62 and 3 giving 63, and whether it is even or odd
    // selects the landing point.
    const std::vector<engine::Vec2> even = Fly("ArcFlightC", "0_4_10_6_20_17_0_2", 62);
    const std::vector<engine::Vec2> odd = Fly("ArcFlightC", "0_4_10_6_20_17_0_3", 63);
    ASSERT_GE(even.size(), 4U);
    ASSERT_GE(odd.size(), 4U);
    // The even flight ends at (263, 263) and the odd one at (383, 263); only the base x, 240 or
    // 360, differs.
    EXPECT_EQ(even[3], engine::Vec2(240 + 10 + 13, 270 + 6 - 13));
    EXPECT_EQ(odd[3], engine::Vec2(360 + 10 + 13, 270 + 6 - 13));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ArcFlightTest, AnActorLeapsHomeAndAnUnknownWordKeepsItsLastEnd) {
    Stage()._slotPositions[0] = Home(0) + engine::Vec2(-300, 0);
    std::vector<engine::Vec2> path;
    // Eight passes on the arc and a ninth to finish make 9.
    EXPECT_EQ(RunAlone("ArcFlightB", "self_8_0_0_20_0", [&](int) { path.push_back(At(0)); }), 9);
    EXPECT_EQ(path[7], Home(0)) << "on the arc up to pass 8";
    EXPECT_EQ(At(0), Home(0));
    Stage()._slotPositions[0] = Home(0) + engine::Vec2(-300, 0);
    // The word matches no known goal, so the end kept from the leap before, Home(0), is used again
    // with the offset of 3. The check therefore depends on the order of these runs.
    RunAlone("ArcFlightB", "elsewhere_4_3_0_20_0");
    EXPECT_EQ(At(0), Home(0) + engine::Vec2(3, 0));
    RunAlone("ArcFlightB", "target_4_0_0_20_0");
    EXPECT_EQ(At(0), Home(10));
    EXPECT_EQ(RunAlone("ArcFlightB", "self_4_0_0_20_2"), 1) << "a unit that does not act does not leap";
    EXPECT_EQ(At(2), Home(2));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ArcFlightTest, ABadArgumentIsReportedOnceAndPutsNothingOnTheStage) {
    // Unit 7 is made an actor on purpose: a unit that does not act is passed over without an
    // error, so its bad number would otherwise go unreported.
    _scene->_actorSlots = {0, 7};
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ArcFlightA", "0_8_0_0_30_121_0"},  {"ArcFlightA", "0_8_0_0_30_17_20"}, {"ArcFlightA", "0_x_0_0_30_17_0"},
        {"ArcFlightA", "0_8_0_0_30_17"},     {"ArcFlightC", "0_4_0_0_0_17_2_0"}, {"ArcFlightC", "0_4_0_0_0_17_1_40"},
        {"ArcFlightC", "0_4_0_0_0_17_0_-1"}, {"ArcFlightB", "self_4_0_0_20_7"},  {"ArcFlightB", "self_4_0_y_20_0"},
    };
    for (const auto& [name, argument] : cases) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        // A refused start must not leave its step in the queue, where it would run without an
        // object.
        EXPECT_TRUE(Player().Queue().Empty()) << name << ":" << argument;
        for (int slot = 0; slot < SceneStage::kSpriteSlotCount; ++slot) {
            EXPECT_EQ(Stage().Slot(slot), nullptr) << name << ":" << argument << " slot " << slot;
        }
    }
    _scene->_targetSlots.clear();
    RunAlone("ArcFlightA", "0_8_0_0_30_17_0");
    RunAlone("ArcFlightB", "target_4_0_0_20_0");
    EXPECT_EQ(TakeErrorCount(), 2) << "no target to fly or leap to";
    EXPECT_EQ(Stage().Slot(0), nullptr);
}

TEST_F(StageTest, TheArrowCurtainPlaysToItsEndAndItsLeaderComesHome) {
    Enter();
    auto plan = Action(SceneKind::Plan, 0, 10, 23, 5);
    plan->_targetSlots = {10, 11};
    // One mark for each target, so the two lists stay the same length.
    plan->_targetMarkA = {false, false};
    plan->_actorSlots = {0, 1, 2};
    plan->_code = 23;
    EXPECT_TRUE(PlayShowing(plan, {{22, "plan_arrow_curtain"}}));
    EXPECT_EQ(Stage()._slotPositions[0], engine::Vec2(Stage()._slotBasePositions[0]));
    for (int slot = 0; slot < SceneStage::kSpriteSlotCount; ++slot) {
        EXPECT_EQ(Stage().Slot(slot), nullptr) << slot;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
