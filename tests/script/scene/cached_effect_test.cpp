/*
 * Runs each cached effect command alone on a test stage and samples its display object once a
 * pass, then checks the samples by pass index. The objects live in the shared TextStyleTables
 * caches, so a finished effect is recognised by its cache entry being null again. The fixture's
 * Run ties this together: it finds the object, lets the test look at it and then advances its
 * animation. The tests cover a flight's path, a bolt's repeated leaps, the render queue and the
 * facing of two glows, and the reporting of bad arguments or missing targets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/display/display_object.h"
#include "stage_test.h"
#include "text/styles/text_style_tables.h"

namespace ember::test {
namespace {

class CachedEffectTest : public CurrentActionTest {
protected:
    // The pointer is borrowed from the cache, which owns the object, so it must be fetched afresh
    // rather than kept across passes: the entry is null before an effect makes its object and
    // after the object is put away.
    static DisplayObject* First(int index) {
        return TextStyleTables::ModelCacheA[static_cast<std::size_t>(index)].get();
    }
    static DisplayObject* Bolt() { return TextStyleTables::ModelCacheB[152].get(); }

    /// Runs the command, the scene model's animation a frame a pass as the stage runs it; `each` sees every pass.
    int Run(const std::string& name, const std::string& argument, const std::function<DisplayObject*()>& object,
            const std::function<void(int, DisplayObject&)>& each = {}) {
        // The object is looked up again on every pass, and passes without one are skipped. The
        // observer runs before Update, so sample n shows the state before that pass advances the
        // animation; swapping the two would shift what the tests read.
        return RunAlone(name, argument, [&](int pass) {
            if (DisplayObject* shown = object(); shown != nullptr) {
                if (each) {
                    each(pass, *shown);
                }
                shown->Update();
            }
        });
    }
};

TEST_F(CachedEffectTest, AFlightFromTheActorGoesOnToFourTimesTheWayInTwiceItsWindow) {
    SceneValue place;
    place.kind = 1;
    place.slot = 0;
    place.offsetY = 22;
    const engine::Vec2 from = Stage().GetPosition(place, true, false);
    // The same SceneValue is reused for the far end, so the start must be computed first; kind
    // stays 1 for both.
    place.slot = 10;
    place.offsetX = 5;
    place.offsetY = 50;
    const engine::Vec2 to = Stage().GetPosition(place, false, false);
    std::vector<engine::Vec2> path;
    const int passes = Run(
        "CachedEffectA", "0_10_0_0_0_18_target", [] { return First(18); },
        [&](int, DisplayObject& shown) { path.push_back(shown.GetScreenPosition()); });
    // Guards the reads below, since path[19] needs twenty samples.
    ASSERT_GE(path.size(), 20U);
    // The way covered grows evenly with the pass: index 9 is the tenth sample at 10 / 5 = 2 times
    // the way, index 19 the twentieth at 20 / 5 = 4 times.
    EXPECT_NEAR(path[9].x, from.x + (to.x - from.x) * 2, 1e-2F);
    EXPECT_NEAR(path[19].x, from.x + (to.x - from.x) * 4, 1e-2F);
    EXPECT_NEAR(path[19].y, from.y + (to.y - from.y) * 4, 1e-2F);
    EXPECT_GT(passes, 20);
    EXPECT_EQ(First(18), nullptr) << "put away at its end";
    EXPECT_EQ(Run("CachedEffectA", "5_5_0_0_0_18_target", [] { return First(18); }) > 0, true)
        << "a window of no frames stands at its end instead of dividing by it";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CachedEffectTest, ABoltOverTwoTargetsLeapsTwiceAndASecondBoltInTheScriptIsSeenAgain) {
    // The second round runs on the same stage and player, so anything the first bolt left in the
    // cache would show up here; the counters start over with each round.
    for (int bolt = 0; bolt < 2; ++bolt) {
        int seen = 0;
        std::vector<std::string> struck;
        const int passes = Run(
            "CachedEffectB", "", [] { return Bolt(); },
            [&](int, DisplayObject& shown) {
                seen += shown.HasModel() ? 1 : 0;
                for (const PendingCommand& pending : Player().Queue().Pending()) {
                    // The same hold can still be pending on later passes, so only a change of
                    // argument is recorded; struck then lists the order of the hits and not their
                    // duration.
                    if (pending.name == "TargetModelMotionHold" &&
                        (struck.empty() || struck.back() != pending.argument)) {
                        struck.push_back(pending.argument);
                    }
                }
            });
        EXPECT_GT(seen, 10) << bolt;
        EXPECT_EQ(struck, (std::vector<std::string>{"flinch_8_1", "flinch_8_0"}))
            << "the second target, then the first";
        EXPECT_GT(passes, 2 * 11) << "two leaps of its animation, and two passes after";
        EXPECT_EQ(Bolt(), nullptr) << "its object is emptied, so that the next bolt makes it afresh";
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CachedEffectTest, ABoltOverOneTargetEndsWithoutReadingASecond) {
    _scene->_targetSlots = {10};
    _scene->_targetMarkA = {false};
    const int passes = Run("CachedEffectB", "", [] { return Bolt(); });
    EXPECT_GT(passes, 0);
    EXPECT_EQ(Bolt(), nullptr);
    EXPECT_EQ(TakeErrorCount(), 0);
    // With no target slots at all the command must report one error, unlike the single target
    // above, which ends quietly.
    _scene->_targetSlots.clear();
    RunAlone("CachedEffectB", "");
    EXPECT_EQ(TakeErrorCount(), 1) << "and a bolt without a target is reported";
}

TEST_F(CachedEffectTest, TheFlickeringGlowGoesBehindAndBeforeTheFiguresOnItsPasses) {
    std::vector<int> queues;
    Run(
        "CachedEffectC", "", [] { return First(85); },
        [&](int, DisplayObject& shown) { queues.push_back(shown.Model().GetRenderQueue()); });
    ASSERT_GE(queues.size(), 61U);
    // Samples count from 0, so index 4 is the fifth pass. Queue 2650 puts the glow behind the
    // figures and 3000 in front of them.
    EXPECT_EQ(queues[4], 2650) << "the fifth pass sees the switch of counter 4";
    EXPECT_EQ(queues[7], 2650);
    EXPECT_EQ(queues[8], 3000);
    EXPECT_EQ(queues[13], 2650);
    EXPECT_EQ(queues[54], 3000);
    EXPECT_EQ(First(85), nullptr);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CachedEffectTest, TheTurningGlowPlaysTheActorsKindAndFacesAboutOnOddPassesFromTheNinth) {
    _scene->_targetExtras = {23};
    std::vector<float> scales;
    // Starts at -1, so the check for animation 2 fails if the observer never sees pass 1.
    int animation = -1;
    Run(
        "CachedEffectD", "whatever", [] { return First(87); },
        [&](int pass, DisplayObject& shown) {
            scales.push_back(shown.GetScale().x);
            if (pass == 1) {
                animation = shown.GetAnimationIndex();
            }
        });
    EXPECT_EQ(animation, 2);
    ASSERT_GE(scales.size(), 12U);
    // The sign of the x scale is the facing. It flips at 9, holds through the even 10 and flips
    // back at 11.
    EXPECT_GT(scales[8], 0);
    EXPECT_LT(scales[9], 0) << "counter 9 turns it";
    EXPECT_LT(scales[10], 0);
    EXPECT_GT(scales[11], 0);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(CachedEffectTest, ABadArgumentIsReportedOnceAndShowsNothing) {
    // One fault each: the last word is missing, the object index is 121 instead of 18, and the
    // first number is not a number.
    for (const std::string argument : {"0_10_0_0_0_18", "0_10_0_0_0_121_target", "x_10_0_0_0_18_target"}) {
        RunAlone("CachedEffectA", argument);
        EXPECT_EQ(TakeErrorCount(), 1) << argument;
        // An empty queue shows that the rejected start left no follow-up step behind.
        EXPECT_TRUE(Player().Queue().Empty()) << argument;
        EXPECT_EQ(First(18), nullptr) << argument;
    }
}

}  // namespace
}  // namespace ember::test
