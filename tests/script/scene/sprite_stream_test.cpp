/*
 * Checks the scene commands SpriteStreamA and SpriteStreamB by the slots, overlays and motion
 * points they leave on the stage. Some tests dispatch a command once and read the layout it lays
 * down; others run it to its end and record what stands on each pass. Tests that dispatch directly
 * clear the player's queue first, so commands left from earlier do not mix in. Each test ends by
 * taking the error count, so an unexpected report fails it even when the positions are right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "render/display/display_object.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class SpriteStreamTest : public CurrentActionTest {
protected:
    // The callback looks at the stage before that pass is drawn. It may be left empty, and then
    // the pass is just drawn.
    int RunDrawn(const std::string& name, const std::string& argument, const std::function<void(int)>& each = {}) {
        return RunAlone(name, argument, [&](int pass) {
            if (each) {
                each(pass);
            }
            Frame([&] { Stage().Draw(); });
        });
    }
    bool Filled(int slot) { return Stage().Slot(slot) != nullptr && Stage().Slot(slot)->HasModel(); }
};

TEST_F(SpriteStreamTest, AWideStreamLaysThreeClosingLinesOfTwentyAndANarrowOneThreeParallelLinesOfTen) {
    // Slots 20 to 79 are sixty sprites, three lines of twenty; slots 20 to 49 are thirty, three
    // lines of ten.
    for (const auto& [argument, first, last, queue] :
         {std::tuple{"1", 20, 79, 5000}, std::tuple{"plain", 20, 49, 2651}}) {
        Player().Queue().Clear();
        Player().Dispatch("SpriteStreamA", argument);
        for (int slot = first; slot <= last; ++slot) {
            // An assertion, not an expectation, because the next line reads the slot's model and
            // must not run on an empty slot.
            ASSERT_TRUE(Filled(slot)) << argument << " " << slot;
            EXPECT_EQ(Stage().Slot(slot)->Model().GetRenderQueue(), queue) << slot;
        }
        EXPECT_FALSE(Filled(last + 1)) << argument;
        // The wide stream fills slots up to 79. Left standing, they would make slot 50 look filled
        // when the narrow case checks that nothing follows its last sprite.
        for (int slot = 20; slot < 100; ++slot) {
            Stage().ReleaseSlot(slot);
        }
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SpriteStreamTest, TheStreamRunsFromTheActorThroughTheTargetToTwoPixelsPastTheEdge) {
    Player().Queue().Clear();
    Player().Dispatch("SpriteStreamA", "plain");
    const engine::Vec2 from = Stage()._slotPositions[0] - engine::Vec2(0, 20);
    const engine::Vec2 last = Stage().Slot(29)->GetScreenPosition();
    const engine::Vec2 second = Stage().Slot(21)->GetScreenPosition();
    const engine::Vec2 step = second - Stage().Slot(20)->GetScreenPosition();
    // Slot 29 is nine steps after slot 20 but ten steps from the actor's point, so the first
    // sprite already stands one step out.
    EXPECT_NEAR(last.x, from.x + step.x * 10, 1e-2F);
    // The enemies stand on the left, so the stream leaves by the left edge, two pixels past it.
    EXPECT_LT(last.x, 0);
    EXPECT_GT(last.x, -2.5F - std::abs(step.x));
    EXPECT_EQ(Stage().Slot(30)->GetScreenPosition().y, Stage().Slot(20)->GetScreenPosition().y - 30)
        << "the second stream stands thirty above the first";
    EXPECT_EQ(Stage().Slot(20)->GetScale().x, 1) << "the common word faces it as drawn";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SpriteStreamTest, TheStreamsShowOneSpriteAStreamEverySecondPassAndPutAwayWhatNeverShows) {
    std::vector<bool> thirdStreamFirst;
    const int passes = RunDrawn("SpriteStreamA", "plain",
                                [&](int) { thirdStreamFirst.push_back(Filled(40) && Stage().Slot(40)->IsVisible()); });
    EXPECT_GT(passes, 20);
    // The list counts from 0, so entry 4 is the fifth pass. With a reveal on passes 1, 3 and 5,
    // that is the third reveal.
    EXPECT_FALSE(thirdStreamFirst[3]);
    EXPECT_TRUE(thirdStreamFirst[4]) << "the third stream joins on the third reveal, at its third sprite";
    for (int slot = 20; slot < 50; ++slot) {
        EXPECT_FALSE(Filled(slot)) << slot;
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SpriteStreamTest, RunnersLeaveEveryThirdPassAndTheStepEndsWithTheLastOne) {
    std::vector<int> live;
    const int passes = RunDrawn("SpriteStreamB", "0_0_0_0_target", [&](int) {
        int count = 0;
        for (int i = 0; i < 10; ++i) {
            count += Stage()._overlays[static_cast<std::size_t>(i)] ? 1 : 0;
        }
        live.push_back(count);
    });
    EXPECT_EQ(live[0], 1);
    EXPECT_EQ(live[2], 1);
    EXPECT_EQ(live[3], 2) << "the second leaves on the fourth pass";
    // Ten runners leaving three passes apart put the last departure 9 * 3 = 27 passes after the
    // first, and its own run adds at least sixteen more.
    EXPECT_GE(passes, 27 + 16);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Stage()._overlays[static_cast<std::size_t>(i)], nullptr) << i;
    }
    const engine::Vec2 start = Player().Motion()._moveFrom;
    SceneValue actor{0, 1, -19, 22, false};
    EXPECT_EQ(start, Stage().GetPosition(actor, true, false)) << "from the actor, offset as a member";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(SpriteStreamTest, AnotherWordKeepsTheRunnersWayAndBadArgumentsAreReportedOnce) {
    // Marker values no run would leave by chance: if the command wrote either end of the way, the
    // comparisons below would show it.
    Player().Motion()._moveFrom = {1, 2};
    Player().Motion()._moveTo = {3, 4};
    Player().Queue().Clear();
    Player().Dispatch("SpriteStreamB", "0_0_0_0_elsewhere");
    EXPECT_EQ(Player().Motion()._moveFrom, engine::Vec2(1, 2));
    EXPECT_EQ(Player().Motion()._moveTo, engine::Vec2(3, 4));
    Player().Queue().Clear();
    for (const auto& [name, argument] :
         {std::tuple{"SpriteStreamB", "0_0_0_target"}, std::tuple{"SpriteStreamB", "0_0_x_0_target"},
          std::tuple{"SpriteStreamA", ""}}) {
        RunAlone(name, argument);
        // The name is a plain character pointer, so one side is made a string to compare text and
        // not addresses. Taking the count also resets it, which is why each bad argument expects 1
        // and not a running total.
        EXPECT_EQ(TakeErrorCount(), name == std::string("SpriteStreamA") ? 0 : 1) << name << " " << argument;
    }
    Player().Queue().Clear();
    _scene->_targetSlots.clear();
    RunAlone("SpriteStreamA", "1");
    RunAlone("SpriteStreamB", "0_0_0_0_self");
    EXPECT_EQ(TakeErrorCount(), 2) << "streams and runners to a target without one";
    _scene->_targetSlots = {0};
    RunAlone("SpriteStreamA", "plain");
    EXPECT_EQ(TakeErrorCount(), 0) << "a stream at the actor itself still has a way";
}

}  // namespace
}  // namespace ember::test
