/*
 * Flies the two projectile commands and checks their paths point by point, the cues they queue,
 * and what a miss or a bad argument does. ProjectileA's shot is found among the stage's overlays
 * by enemy index, ProjectileB's in the stage's slots by unit, so Fly is handed a callback that
 * looks the object up. Enemy index 0 is unit 10; the tests make enemy 1 a miss by setting the
 * second entry of the target marks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "render/display/display_object.h"
#include "stage_test.h"

namespace ember::test {
namespace {

class ProjectileTest : public CurrentActionTest {
protected:
    /// Runs the command, noting where the object stands after each pass while it is there; its animation runs a frame
    /// a pass, as the stage's drawing runs it.
    std::vector<engine::Vec2> Fly(const std::string& name, const std::string& argument,
                                  const std::function<DisplayObject*()>& object, int* passes = nullptr) {
        std::vector<engine::Vec2> path;
        const int count = RunAlone(name, argument, [&](int) {
            // The object is looked up afresh on each pass because the command makes it and takes
            // it away again. Passes without an object add no point, so the path can be shorter
            // than the number of passes.
            if (DisplayObject* shown = object(); shown != nullptr) {
                // The position is noted before the animation moves on, so the point belongs to the
                // pass that has just run.
                path.push_back(shown->GetScreenPosition());
                shown->Update();
            }
        });
        if (passes != nullptr) {
            *passes = count;
        }
        return path;
    }

    // The stage keeps ownership; the pointer is null while no shot is in that place, which the
    // tests use to see that a shot is gone.
    DisplayObject* Overlay(int index) { return Stage()._overlays[static_cast<std::size_t>(index)].get(); }

    engine::Vec2 Point(int slot, int offsetY, bool apply) {
        SceneValue place;
        place.slot = slot;
        place.kind = 1;
        place.offsetY = offsetY;
        return Stage().GetPosition(place, apply, false);
    }
};

TEST_F(ProjectileTest, AStraightShotReachesAHitTargetInEightStepsAndFliesOnPastAMissToTwiceTheWay) {
    _scene->_targetMarkA = {false, true};
    const engine::Vec2 from = Point(0, 22, true);
    for (const int enemy : {0, 1}) {
        const engine::Vec2 to = Point(10 + enemy, 50, false);
        int passes = 0;
        const std::vector<engine::Vec2> path = Fly(
            "ProjectileA", std::to_string(enemy), [&] { return Overlay(enemy); }, &passes);
        // The expected point after s steps is from + (to - from) * s / 8. For a hit s is 8, which
        // is the target itself; for a miss s is 16, and 16 / 8 puts it at twice the way.
        const std::size_t steps = enemy == 0 ? 8 : 16;
        ASSERT_GE(path.size(), steps) << enemy;
        EXPECT_NEAR(path[steps - 1].x, from.x + (to.x - from.x) * static_cast<float>(steps) / 8, 1e-3F) << enemy;
        EXPECT_NEAR(path[steps - 1].y, from.y + (to.y - from.y) * static_cast<float>(steps) / 8, 1e-3F) << enemy;
        EXPECT_EQ(path.back(), enemy == 0 ? to : path[steps - 1]) << "a hit stands on its target, a miss where it went";
        EXPECT_GE(passes, static_cast<int>(steps)) << "until its animation has played";
        EXPECT_EQ(Overlay(enemy), nullptr);
    }
    EXPECT_EQ(RunAlone("ProjectileA", "4"), 1) << "no shot at an enemy that is no target";
    EXPECT_EQ(Overlay(4), nullptr);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ProjectileTest, ABowedShotArrivesOnItsLastFrameAndAMissFliesOnToTwiceItsFramesThenSnapsBack) {
    _scene->_targetMarkA = {false, true};
    for (const int unit : {10, 11}) {
        int passes = 0;
        const std::vector<engine::Vec2> path = Fly(
            "ProjectileB", std::to_string(unit) + "_0_10", [&] { return Stage().Slot(unit); }, &passes);
        EXPECT_GE(passes, unit == 10 ? 11 : 21) << unit;
        // The end point is the unit's place plus its anchor, with y turned round because the
        // anchor counts upwards and the screen downwards.
        const engine::Vec2 home = Stage()._slotPositions[static_cast<std::size_t>(unit)];
        const engine::Vec2 part = Stage().GetSlotAnchorOffset(unit, 1, false, false);
        const engine::Vec2 end = home + engine::Vec2(part.x, -part.y);
        ASSERT_GE(path.size(), 20U) << unit;
        if (unit == 10) {
            // The last number of the argument is the length of the flight, so with 10 the tenth
            // point, path[9], is the arrival. A miss flies 20 frames, and path[19] is its far end.
            EXPECT_NEAR(path[9].x, end.x, 1e-3F);
            EXPECT_NEAR(path[9].y, end.y, 1e-3F);
        } else {
            EXPECT_GT(std::abs(path[19].x - path[0].x), std::abs(end.x - path[0].x) * 1.9F) << "on to twice the way";
        }
        EXPECT_EQ(Stage().Slot(unit), nullptr);
    }
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ProjectileTest, ABowedShotCallsItsSoundsAndReactionOnceOnTheirPassesAndHoldsItsFlightAndLandingFrames) {
    // The animation runs a frame a pass, as the stage's drawing runs it. Passes are counted from 1; the cues fall on
    // the passes whose count before the pass is 0, 9 and 12.
    const auto cues = [&](int unit, const std::string& argument, std::vector<int>& frames) {
        Player().Queue().Clear();
        Player().Dispatch("ProjectileB", argument);
        // The start command has queued its own step. It is thrown away here so that the loop's
        // Dispatch is the one thing that moves the shot on, exactly one step a pass.
        Player().Queue().Clear();
        std::vector<std::pair<int, std::string>> queued;
        for (int pass = 1; pass < 40; ++pass) {
            const bool done = Player().Dispatch("ProjectileBStep", argument);
            for (const PendingCommand& command : Player().Queue().Pending()) {
                queued.emplace_back(pass, command.name + ":" + command.argument);
            }
            Player().Queue().Clear();
            // The loop is left before the slot is read, since the shot is gone from its slot once
            // the step reports that it has finished.
            if (done) {
                break;
            }
            // The frame is noted before Update, so entry p - 1 is what pass p showed: passes 3 to
            // 12 are entries 2 to 11, and pass 13 is entry 12.
            frames.push_back(Stage().Slot(unit)->GetFrame());
            Stage().Slot(unit)->Update();
        }
        return queued;
    };
    using Cues = std::vector<std::pair<int, std::string>>;
    std::vector<int> frames;
    EXPECT_EQ(
        cues(10, "10_0_20", frames),
        (Cues{{1, "SePlayAtUnit:14_self"}, {10, "HitSound:11_10"}, {10, "GuardMarks:10"}, {13, "HitReaction:6_0_10"}}));
    ASSERT_GE(frames.size(), 13U);
    for (int pass = 3; pass <= 12; ++pass) {
        EXPECT_EQ(frames[static_cast<std::size_t>(pass - 1)], 2) << "pass " << pass;
    }
    EXPECT_EQ(frames[12], 8) << "the landing frame on pass 13";
    _scene->_targetMarkA = {false, true};
    frames.clear();
    const Cues missed = cues(11, "11_0_20", frames);
    EXPECT_EQ(missed.size(), 4U) << "a miss calls the same cues";
    ASSERT_GE(frames.size(), 13U);
    // The range covers the same ten entries, 2 to 11, that a hit holds on frame 2. A count of 10
    // would mean that the miss was held as well.
    EXPECT_NE(std::count(frames.begin() + 2, frames.begin() + 12, 2), 10) << "a miss keeps its own animation";
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ProjectileTest, ABowedShotAtAMemberFacesLeftAndLandsFifteenAboveItsPlace) {
    const engine::Vec2 end = Stage()._slotPositions[1] - engine::Vec2(0, 15);
    const std::vector<engine::Vec2> path = Fly("ProjectileB", "1_0_10", [&] {
        DisplayObject* shot = Stage().Slot(1);
        if (shot != nullptr) {
            // A negative x scale mirrors the shot. The check sits in the lookup callback, so it is
            // made on each pass in which the shot exists and not just once.
            EXPECT_LT(shot->GetScale().x, 0.0F);
        }
        return shot;
    });
    ASSERT_GE(path.size(), 10U);
    EXPECT_NEAR(path[9].x, end.x, 1e-3F);
    EXPECT_NEAR(path[9].y, end.y, 1e-3F);
    EXPECT_EQ(TakeErrorCount(), 0);
}

TEST_F(ProjectileTest, ABadArgumentIsReportedOnceAndShowsNothing) {
    // The rows cover text in place of a number, an enemy index past either end, a unit outside the
    // stage, a bad middle part and a missing last part.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ProjectileA", "x"},       {"ProjectileA", "10"},      {"ProjectileA", "-1"},
        {"ProjectileB", "20_0_10"}, {"ProjectileB", "10_a_10"}, {"ProjectileB", "10_0"},
    };
    for (const auto& [name, argument] : cases) {
        RunAlone(name, argument);
        // Taking the count also starts it anew, so each row has to add exactly one report of its
        // own.
        EXPECT_EQ(TakeErrorCount(), 1) << name << ":" << argument;
        EXPECT_TRUE(Player().Queue().Empty()) << name << ":" << argument;
        EXPECT_EQ(Stage().Slot(10), nullptr);
        EXPECT_EQ(Overlay(0), nullptr);
    }
}

}  // namespace
}  // namespace ember::test
