/*
 * Runs the marker sprite commands one at a time and checks what they put into the stage's sprite
 * slots and what they leave there. The tests adjust the targets and marks of the current action,
 * run a command with the stage drawn between its passes, and look at the slots from inside the
 * pass callback, because the sprites are gone again once the command has ended. Taking the error
 * count also resets it, so an expected error has to be taken right after the command that causes
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "render/display/display_object.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class MarkerSpriteTest : public CurrentActionTest {
protected:
    /// Runs the command as the queue would, drawing the stage after each pass so that the sprites play.
    int RunDrawn(const std::string& name, const std::string& argument, const std::function<void(int)>& each = {}) {
        // The callback runs before the draw, so a check on pass 1 sees the sprite as the command
        // placed it, before any animation has moved on. Without the draw the animations would
        // stand still, and the commands that wait for one to finish would not end.
        return RunAlone(name, argument, [&](int pass) {
            if (each) {
                each(pass);
            }
            Frame([&] { Stage().Draw(); });
        });
    }
    DisplayObject* Slot(int slot) { return Stage().Slot(slot); }
    // An object can stay in its slot after its model is gone, so both are tested; a null slot
    // counts as showing nothing.
    bool Shows(int slot) { return Slot(slot) != nullptr && Slot(slot)->HasModel(); }
};

TEST_F(MarkerSpriteTest, AFlourishPlaysItsSlotsAnimationInTheMiddleAndLeavesTheSlotWithoutAModel) {
    int passes = RunDrawn("MarkerSpriteB", "1", [&](int pass) {
        if (pass == 1) {
            // Inside a lambda, ASSERT leaves just that callback and not the test. It keeps the
            // dereferences below it from reaching a null slot.
            ASSERT_TRUE(Shows(1));
            EXPECT_EQ(Slot(1)->GetScreenPosition(), engine::Vec2(480, 270));
            EXPECT_EQ(Slot(1)->Model().GetRenderQueue(), 2749);
            EXPECT_EQ(Slot(1)->GetAnimationIndex(), 1);
            EXPECT_FALSE(Slot(1)->GetLoop());
        }
    });
    EXPECT_GT(passes, 30) << "the step waits for the flourish";
    ASSERT_NE(Slot(1), nullptr) << "the slot keeps its object";
    EXPECT_FALSE(Slot(1)->HasModel());
    RunDrawn("MarkerSpriteB", "7");
    EXPECT_EQ(TakeErrorCount(), 0) << "a slot beyond the animations plays the last one";
}

TEST_F(MarkerSpriteTest, HoveringMarkersStandOverEachTargetForTheirPassesAndThenGo) {
    EXPECT_EQ(RunDrawn("MarkerSpriteC", "0"), 1) << "no passes: gone on the first";
    EXPECT_FALSE(Shows(30));
    // An argument of n gives n + 1 passes: 0 ends on the first, 12 on the thirteenth. Pass 12 is
    // therefore the last on which the markers can be seen. Target i takes slot 30 + i.
    EXPECT_EQ(RunDrawn("MarkerSpriteC", "12",
                       [&](int pass) {
                           if (pass == 12) {
                               for (int i = 0; i < 2; ++i) {
                                   ASSERT_TRUE(Shows(30 + i)) << i;
                                   const glm::ivec2 home = Stage()._slotBasePositions[static_cast<std::size_t>(10 + i)];
                                   EXPECT_EQ(Slot(30 + i)->GetScreenPosition(),
                                             engine::Vec2(home) + engine::Vec2(5, -50));
                                   EXPECT_EQ(Slot(30 + i)->Model().GetRenderQueue(), 3000);
                                   EXPECT_TRUE(Slot(30 + i)->GetLoop());
                               }
                           }
                       }),
              13)
        << "not done on twelve passes, done on the thirteenth";
    EXPECT_FALSE(Shows(30));
    EXPECT_FALSE(Shows(31));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MarkerSpriteTest, AReactionShowsTheMissOrTheHitOfEachTargetAndTheStepEndsWhenAllHavePlayed) {
    // The marks run parallel to the targets: the first target is a miss and plays animation 0, the
    // second is hit and plays animation 1.
    _scene->_targetMarkA = {true, false};
    int played = 0;
    RunDrawn("MarkerSpriteD", "2", [&](int pass) {
        if (pass == 1) {
            ASSERT_TRUE(Shows(0));
            ASSERT_TRUE(Shows(1));
            EXPECT_EQ(Slot(0)->GetAnimationIndex(), 0) << "missed";
            EXPECT_EQ(Slot(1)->GetAnimationIndex(), 1) << "struck";
            EXPECT_EQ(Slot(0)->GetScale().x, 1) << "a plain enemy target faces as drawn";
            EXPECT_EQ(Slot(1)->Model().GetRenderQueue(), 5000);
            SceneValue anchor;
            anchor.slot = 11;
            anchor.kind = 1;
            const engine::Vec2 point = Stage().GetPosition(anchor, false, false);
            EXPECT_EQ(Slot(1)->GetScreenPosition(),
                      point + engine::Vec2(static_cast<float>(Stage().GetSlotDimensionAlt(11, 2)),
                                           -static_cast<float>(Stage().GetSlotDimensionAlt(11, 3))));
        }
        // Counts the passes on which the first reaction is over while the second still plays. The
        // Shows tests come first because the slots can be empty on the closing passes.
        if (Shows(0) && Slot(0)->IsAnimationDone() && Shows(1) && !Slot(1)->IsAnimationDone()) {
            EXPECT_FALSE(Slot(0)->IsVisible()) << "a finished reaction stays hidden while the other plays";
            ++played;
        }
    });
    EXPECT_GT(played, 0) << "the miss is shorter than the hit";
    EXPECT_FALSE(Shows(0));
    EXPECT_FALSE(Shows(1));
    // Targets and marks are replaced together so that both lists keep the same length.
    _scene->_targetSlots = {1};
    _scene->_targetMarkA = {false};
    RunDrawn("MarkerSpriteD", "0", [&](int pass) {
        if (pass == 1) {
            ASSERT_TRUE(Shows(0));
            EXPECT_EQ(Slot(0)->GetScale().x, -1) << "over a member it faces the other way";
            const glm::ivec2 home = Stage()._slotBasePositions[1];
            EXPECT_EQ(Slot(0)->GetScreenPosition(),
                      engine::Vec2(static_cast<float>(home.x - SceneStage::GetCellDimension(1, 2)),
                                   static_cast<float>(home.y - SceneStage::GetCellDimension(1, 1))));
        }
    });
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MarkerSpriteTest, WithoutTargetsTheMarkersMakeNothingAndTheirStepsStillEnd) {
    _scene->_targetSlots.clear();
    _scene->_targetMarkA.clear();
    // The marker count runs even with nobody to mark, so 3 still takes 4 passes, whereas the
    // reaction has nothing to wait for and ends on its first.
    EXPECT_EQ(RunDrawn("MarkerSpriteC", "3"), 4);
    EXPECT_EQ(RunDrawn("MarkerSpriteD", "1"), 1);
    EXPECT_FALSE(Shows(0));
    EXPECT_FALSE(Shows(30));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MarkerSpriteTest, TheFlashStandsAtTheFirstTargetsHomeAndGoesOnceItHasPlayed) {
    const glm::ivec2 home = Stage()._slotBasePositions[10];
    const int passes = RunDrawn("MarkerSpriteE", "", [&](int pass) {
        if (pass == 1) {
            ASSERT_TRUE(Shows(0));
            EXPECT_EQ(Slot(0)->GetScreenPosition(), engine::Vec2(home) + engine::Vec2(-6, -32));
            EXPECT_EQ(Slot(0)->Model().GetRenderQueue(), 5000) << "the model's own order";
        }
    });
    EXPECT_GT(passes, 20);
    EXPECT_FALSE(Shows(0));
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(MarkerSpriteTest, ABadArgumentIsReportedOnceAndPutsNothingOnTheStage) {
    // Covers a word in place of a number, numbers out of range and an empty argument.
    // MarkerSpriteCStep is run directly, so the step has to check its argument too.
    for (const auto& [name, argument] :
         {std::tuple{"MarkerSpriteB", "x"}, std::tuple{"MarkerSpriteB", "100"}, std::tuple{"MarkerSpriteCStep", "soon"},
          std::tuple{"MarkerSpriteD", "3"}, std::tuple{"MarkerSpriteD", "-1"}, std::tuple{"MarkerSpriteD", ""}}) {
        RunDrawn(name, argument);
        EXPECT_EQ(TakeErrorCount(), 1) << name << " " << argument;
    }
    _scene->_targetSlots = {10, 25};
    RunDrawn("MarkerSpriteC", "4");
    EXPECT_EQ(TakeErrorCount(), 1) << "a target outside the stage";
    _scene->_targetSlots.clear();
    RunDrawn("MarkerSpriteE", "");
    EXPECT_EQ(TakeErrorCount(), 1) << "a flash without a first target";
    // Goes through all slots, so a sprite left over from the valid target 10 in the list {10, 25}
    // would be found as well.
    for (int slot = 0; slot < SceneStage::kSpriteSlotCount; ++slot) {
        EXPECT_FALSE(Shows(slot)) << slot;
    }
    EXPECT_TRUE(Player().Queue().Empty());
}

}  // namespace
}  // namespace ember::test
