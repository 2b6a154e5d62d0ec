/*
 * Runs single strike sprite commands, each with its argument string, and checks the path of the
 * object they put on stage against the positions of the units. Fly records that path pass by pass,
 * and the tests pick out the passes on which the object should turn, arrive or have gone. Bad
 * arguments must give one error and leave nothing waiting in the queue. A second fixture plays
 * whole skill scripts and checks that no sprite is left over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "render/display/display_object.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class StrikeSpriteTest : public CurrentActionTest {
protected:
    /// Runs the command, noting where the object stands after each pass while it is there; its animation runs a frame
    /// a pass, as the stage's drawing runs it.
    std::vector<engine::Vec2> Fly(const std::string& name, const std::string& argument,
                                  const std::function<DisplayObject*()>& object, int* passes = nullptr) {
        std::vector<engine::Vec2> path;
        // The object is looked up anew on each pass because it may appear late and go early. The
        // path therefore counts only the passes on which it exists: path[8] is its ninth, not
        // necessarily the command's ninth.
        const int count = RunAlone(name, argument, [&](int) {
            if (DisplayObject* shown = object(); shown != nullptr) {
                path.push_back(shown->GetScreenPosition());
                shown->Update();
            }
        });
        if (passes != nullptr) {
            *passes = count;
        }
        return path;
    }

    engine::Vec2 At(int unit) { return Stage()._slotPositions[static_cast<std::size_t>(unit)]; }
};

// The argument counts enemies from 0, so 3 means slot 13. Slot 15 is a valid number but not among
// the targets, so that command ends after one pass without an error.
TEST_F(StrikeSpriteTest, AStrikeFallsOnTheEnemySlotThatItsNumberNamesAndOnNoOtherSlot) {
    _scene->_targetSlots = {12, 13};
    _scene->_targetMarkA = {false, false};
    int passes = 0;
    const std::vector<engine::Vec2> path = Fly(
        "StrikeSpriteA", "3", [&] { return Stage().Slot(13); }, &passes);
    SceneValue middle;
    middle.slot = 13;
    middle.kind = 1;
    ASSERT_GE(path.size(), 9U);
    EXPECT_EQ(path[8], Stage().GetPosition(middle, false, false));
    EXPECT_GT(passes, 8);
    EXPECT_EQ(Stage().Slot(13), nullptr);
    EXPECT_EQ(RunAlone("StrikeSpriteA", "5"), 1) << "slot 15 is no target";
    EXPECT_EQ(Stage().Slot(15), nullptr);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StrikeSpriteTest, AnAimedShotWaitsForItsDelayAndArrivesOnItsFrameOrFliesOnPastAMiss) {
    for (const bool missed : {false, true}) {
        _scene->_targetMarkA = {missed, false};
        // The numbers are the sprite slot, the delay and the arrival pass: slot 2 is watched, the
        // first two positions are equal, and path[9] is the tenth pass.
        std::vector<engine::Vec2> path = Fly("StrikeSpriteB", "2_2_10", [&] { return Stage().Slot(2); });
        ASSERT_GE(path.size(), 10U) << missed;
        EXPECT_EQ(path[0], path[1]) << "still on its first two passes";
        const engine::Vec2 home = At(10);
        // A miss is still moving on its tenth pass, so its last position must be farther from the
        // start than this. Absolute distances make the direction irrelevant.
        const float reach = std::abs(path[9].x - path[0].x);
        if (!missed) {
            EXPECT_NEAR(path[9].x, home.x, 21) << "on its target, give or take its spread";
        } else {
            EXPECT_GT(path.size(), 10U);
            EXPECT_GT(std::abs(path.back().x - path[0].x), reach) << "on past its target";
        }
        EXPECT_EQ(Stage().Slot(2), nullptr) << missed;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StrikeSpriteTest, AVolleyFliesFifteenPassesToItsRowAndARowWithoutATargetSendsItsArrowsToTheEdge) {
    _scene->_targetSlots = {10};
    _scene->_targetMarkA = {false};
    std::vector<std::vector<engine::Vec2>> rows;
    for (int row = 0; row < 3; ++row) {
        // The argument is the row and the place within it, the same two indices that find the
        // object in the effect grid.
        rows.push_back(Fly("StrikeSpriteC", std::to_string(row) + "_1",
                           [&] { return Stage()._effectGrid[static_cast<std::size_t>(row)][1].get(); }));
        ASSERT_GE(rows.back().size(), 16U) << row;
        EXPECT_EQ(rows.back()[14], rows.back()[15]) << "at its end from the sixteenth pass";
    }
    const std::vector<engine::Vec2> ends{rows[0][15], rows[1][15], rows[2][15]};
    // A row without a target ends exactly on one of these three edge points. With one target for
    // three rows, two must do so.
    const int empty = std::ranges::count(ends, engine::Vec2(240, 0)) + std::ranges::count(ends, engine::Vec2(0, 270)) +
                      std::ranges::count(ends, engine::Vec2(240, 540));
    EXPECT_EQ(empty, 2) << "one target fills one row";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(StrikeSpriteTest, ABoomerangTurnsOnItsEleventhPassAndIsBackInTheHandOnTheTwentySecond) {
    int passes = 0;
    const std::vector<engine::Vec2> path = Fly(
        "StrikeSpriteD", "1", [&] { return Stage()._overlays[1].get(); }, &passes);
    const engine::Vec2 part = Stage().GetSlotAnchorOffset(11, 1, false, false);
    // The anchor offset's y is negated before it is added to the slot's screen position.
    const engine::Vec2 turn = At(11) + engine::Vec2(part.x, -part.y);
    ASSERT_GE(path.size(), 22U);
    // Index 10 is the eleventh pass and index 21 the twenty-second, since the object is there from
    // the first.
    EXPECT_NEAR(path[10].x, turn.x, 1e-3F);
    EXPECT_NEAR(path[10].y, turn.y, 1e-3F);
    EXPECT_NEAR(path[21].x, At(0).x, 1e-3F);
    EXPECT_NEAR(path[21].y, At(0).y, 1e-3F);
    EXPECT_LE(passes, 23);
    EXPECT_EQ(RunAlone("StrikeSpriteD", "2"), 1) << "no third target";
    EXPECT_EQ(TakeErrorCount(), 0);
}

// Covers text in place of a number, numbers out of range, a missing second number and a negative
// one. Row 3, for instance, lies just past the rows 0 to 2.
TEST_F(StrikeSpriteTest, ABadArgumentIsReportedOnceAndShowsNothing) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"StrikeSpriteA", "x"},      {"StrikeSpriteA", "10"},  {"StrikeSpriteB", "11_0_10"},
        {"StrikeSpriteB", "0_a_10"}, {"StrikeSpriteC", "3_0"}, {"StrikeSpriteC", "0_6"},
        {"StrikeSpriteC", "0"},      {"StrikeSpriteD", "10"},  {"StrikeSpriteD", "-1"},
    };
    for (const auto& [name, argument] : cases) {
        RunAlone(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        EXPECT_TRUE(Player().Queue().Empty()) << name << ":" << argument;
    }
    // The argument is well formed this time; it is the empty target list that makes the command
    // report an error.
    _scene->_targetSlots.clear();
    RunAlone("StrikeSpriteB", "0_0_10");
    EXPECT_EQ(TakeErrorCount(), 1) << "an aimed shot without a target";
    EXPECT_EQ(Stage().Slot(0), nullptr);
}

class ShippedShotTest : public StageTest {
protected:
    ShippedShotTest() { Enter(); }
};

// All the scripts play on one stage, so the sprite slots and the effect grid are checked after
// each, and a leftover is blamed on the script that made it.
TEST_F(ShippedShotTest, TheArtsAndSpellsThatShootLeapOrGlowPlayToTheirEndAndLeaveNothingBehind) {
    for (const auto& [script, frame, picture] :
         {std::tuple{116, 10, "shot_boomerang"}, std::tuple{225, 12, "shot_arrow_storm"},
          std::tuple{228, 14, "shot_far_shot"}, std::tuple{224, 5, "shot_double_nock"},
          std::tuple{187, 12, "shot_boar_hunt"}, std::tuple{53, 20, "shot_long_shadow"},
          std::tuple{145, 12, "shot_ember_toss"}, std::tuple{142, 30, "shot_lamp_glow"},
          std::tuple{246, 14, "shot_moth_dance"}}) {
        auto scene = Action(SceneKind::AllySkill, 1, 10, script, 5);
        scene->_targetSlots = {10, 11};
        scene->_targetMarkA = {false, false};
        scene->_targetExtras = {17};
        EXPECT_TRUE(PlayShowing(scene, {{frame, picture}})) << picture;
        for (int slot = 0; slot < SceneStage::kSpriteSlotCount; ++slot) {
            EXPECT_EQ(Stage().Slot(slot), nullptr) << picture << " " << slot;
        }
        for (const auto& row : Stage()._effectGrid) {
            for (const auto& object : row) {
                EXPECT_EQ(object, nullptr) << picture;
            }
        }
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

}  // namespace
}  // namespace ember::test
