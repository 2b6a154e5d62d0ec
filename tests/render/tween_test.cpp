/*
 * Checks animation steps update by update against worked values, then checks the queue that plays
 * such steps in turn. Most of the step tests gather the shown x values through one helper, so the
 * length of its result is also the number of updates the step took. Frame events append to a
 * string captured by reference, and that string then records which events ran and in what order.
 * The queue tests attach their events to the step reference that the tween hands back, and one of
 * them lets an event destroy the tween while it is stepping.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render/motion/tween.h"

namespace ember {
namespace {

/// Updates until the step stops, with the value after each.
std::vector<float> Updates(TweenStep& step, int most = 200) {
    // The cap turns a step that never ends into a result of exactly `most` values instead of a
    // hang. The unknown ease below counts on this with a cap of 50.
    std::vector<float> values;
    while (step.IsRunning() && std::ssize(values) < most) {
        step.Update();
        values.push_back(step.GetX());
    }
    return values;
}

// The first update shows the start itself, so N frames need N + 1 updates: 4 frames take 5. Where
// the summed progress falls short of 1, one more update is needed to land, so 41 frames take 43.
TEST(TweenStep, AStepOfNFramesLandsOnUpdateNPlusOneOrOneLaterWhereTheFloatsFallShort) {
    // One n-th times n is short of 1 in single precision for 41, 47 and 55.
    for (const auto& [frames, updates] :
         {std::pair{1, 2}, {4, 5}, {10, 11}, {40, 41}, {41, 43}, {47, 49}, {55, 57}, {60, 61}}) {
        TweenStep step(0, 0);
        step.SetMoveStraight(frames, TweenEase::Linear, {0, 0}, {100, 0});
        const std::vector<float> values = Updates(step);
        EXPECT_EQ(std::ssize(values), updates) << frames;
        EXPECT_EQ(values.back(), 100) << frames;
    }
}

TEST(TweenStep, EasesFollowTheirCurves) {
    TweenStep straight(0, 0);
    straight.SetMoveStraight(4, TweenEase::Linear, {0, 0}, {8, 0});
    EXPECT_EQ(Updates(straight), (std::vector<float>{0, 2, 4, 6, 8}));

    TweenStep out(0, 0);
    out.SetMoveStraight(2, TweenEase::Out, {0, 0}, {10, 0});
    // Half way, the out curve gives 1 - 0.5 * 0.5 = 0.75, so 7.5 of 10. The in curve gives 0.25,
    // so 2 of 8. The smooth curve t * t * (3 - 2t) gives 0.15625 at a quarter, so 5 of 32.
    EXPECT_EQ(Updates(out), (std::vector<float>{0, 7.5f, 10}));

    TweenStep in(0, 0);
    in.SetMoveStraight(2, TweenEase::In, {0, 0}, {8, 0});
    EXPECT_EQ(Updates(in), (std::vector<float>{0, 2, 8}));

    TweenStep smooth(0, 0);
    smooth.SetMoveStraight(4, TweenEase::Smooth, {0, 0}, {32, 0});
    EXPECT_EQ(Updates(smooth), (std::vector<float>{0, 5, 16, 27, 32}));

    TweenStep stuck(0, 0);
    stuck.SetMoveStraight(2, static_cast<TweenEase>(9), {0, 0}, {8, 0});
    EXPECT_EQ(std::ssize(Updates(stuck, 50)), 50) << "an unknown ease never ends";

    TweenStep instant(3, 4);
    instant.SetWait(0);
    EXPECT_EQ(Updates(instant), (std::vector<float>{3}));
}

TEST(TweenStep, AnEasedStepWhoseFramesOvershootItsEndStillLandsOnIt) {
    // For these counts one n-th times n is 1 - 2^-24, which the out curve leaves short of 1, so the step runs an
    // update past its end, where the curve turns back below 1.
    for (const int frames : {41, 47, 55}) {
        TweenStep step(0, 0);
        step.SetMoveStraight(frames, TweenEase::Out, {0, 0}, {100, 0});
        const std::vector<float> values = Updates(step);
        EXPECT_EQ(std::ssize(values), frames + 2) << frames;
        EXPECT_EQ(values.back(), 100) << frames;
    }
    // A step set past its end lands on its next update on either curve.
    for (const TweenEase ease : {TweenEase::Out, TweenEase::Smooth}) {
        TweenStep step(0, 0);
        step.SetMoveStraight(10, ease, {0, 0}, {100, 0});
        // Taken as it stands, 1.25 would give 0.9375 on the out curve and 0.78125 on the smooth
        // one, so the expected 100 shows that the end value is set on landing and not read off the
        // curve.
        step.SetProgress(1.25f);
        EXPECT_EQ(Updates(step), (std::vector<float>{100})) << static_cast<int>(ease);
    }
}

TEST(TweenStep, FrameEventsRunOnTheirUpdateInTheOrderTheyWereAdded) {
    TweenStep step(0, 0);
    step.SetWait(5);
    std::string order;
    // Raised after each Update, so an event sees the zero-based number of the update it runs in:
    // frame 3 reports 2.
    int updates = 0;
    step.AddFrameEvent(3, [&] { order += "a" + std::to_string(updates); });
    step.AddFrameEvent(1, [&] { order += "b" + std::to_string(updates); });
    step.AddFrameEvent(3, [&] { order += "c" + std::to_string(updates); });
    for (; step.IsRunning(); ++updates) {
        step.Update();
    }
    EXPECT_EQ(order, "b0a2c2");
}

TEST(TweenStep, AStepOfNoFramesEndsOnItsFirstUpdateAndRunsItsFrameZeroEvents) {
    TweenStep step(0, 0);
    step.SetWait(0);
    std::string order;
    step.AddFrameEvent(0, [&] { order += "zero"; });
    step.AddFrameEvent(1, [&] { order += "one"; });
    EXPECT_EQ(std::ssize(Updates(step)), 1);
    EXPECT_EQ(order, "zeroone");

    TweenStep longer(0, 0);
    longer.SetWait(3);
    longer.AddFrameEvent(0, [&] { order += "never"; });
    Updates(longer);
    EXPECT_EQ(order, "zeroone") << "a step with frames has no frame 0";
}

TEST(TweenStep, AStepOfNFramesDeliversItsEventsUpToFrameNPlusOneAndNeverLater) {
    for (const bool move : {false, true}) {
        TweenStep step(0, 0);
        if (move) {
            step.SetMoveStraight(3, TweenEase::Linear, {0, 0}, {9, 0});
        } else {
            step.SetWait(3);
        }
        std::string order;
        for (const int frame : {5, 4, 3, 9}) {
            step.AddFrameEvent(frame, [&order, frame] { order += std::to_string(frame); });
        }
        EXPECT_EQ(std::ssize(Updates(step)), 4) << move;
        EXPECT_EQ(order, "34") << move << ": frame 4 is its landing update, frames 5 and 9 lie beyond it";
    }
}

TEST(Tween, RunsItsStepsInTurnAndSetStepsGoesFirst) {
    Tween tween;
    std::string order;
    // The name is captured by value because the parameter is gone by the time the event runs,
    // while `order` outlives the tween's steps.
    const auto add = [&](TweenStep& step, char name) { step.AddFrameEvent(1, [&order, name] { order += name; }); };
    TweenStep a(0, 0);
    a.SetMoveStraight(2, TweenEase::Linear, {0, 0}, {4, 0});
    add(tween.AddStep(a), 'A');
    TweenStep b(0, 0);
    b.SetWait(1);
    add(tween.AddStep(b), 'B');
    TweenStep first(0, 0);
    first.SetMoveStraight(1, TweenEase::Linear, {-1, 0}, {-2, 0});
    add(tween.SetSteps(first), 'N');
    for (int frame = 0; frame < 20 && tween.IsPlaying(); ++frame) {
        tween.Step();
    }
    EXPECT_EQ(order, "NAB");
    EXPECT_EQ(tween.GetX(), 0) << "a wait shows the value that its step was made with";
    EXPECT_FALSE(tween.IsBusy());
}

TEST(Tween, APausedStepHoldsTheTweenAndAClearKeepsTheValue) {
    Tween tween(5, 6);
    TweenStep move(0, 0);
    move.SetMoveStraight(4, TweenEase::Linear, {0, 0}, {8, 0});
    TweenStep& queued = tween.AddStep(move);
    tween.Step();
    tween.Step();
    queued.Pause();
    tween.Step();
    tween.Step();
    EXPECT_EQ(tween.GetX(), 2);
    EXPECT_TRUE(tween.IsPlaying());
    tween.Clear();
    EXPECT_EQ(tween.GetValue(), glm::vec2(2, 0));
    // The order of these three checks matters: straight after Clear the tween still reports busy,
    // and it stops doing so once IsPlaying has been asked.
    EXPECT_TRUE(tween.IsBusy());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_FALSE(tween.IsBusy());
}

TEST(Tween, AFrameEventMayClearOrDestroyItsOwnTween) {
    auto tween = std::make_unique<Tween>();
    TweenStep step(0, 0);
    step.SetWait(3);
    step.AddFrameEvent(1, [&] { tween->Clear(); });
    tween->AddStep(step);
    tween->Step();
    EXPECT_FALSE(tween->IsPlaying());

    TweenStep last(0, 0);
    last.SetWait(3);
    last.AddFrameEvent(2, [&] { tween.reset(); });
    tween->AddStep(last);
    // The event on frame 2 empties `tween` during the second Step, so the calls go through a plain
    // pointer. It dangles after that Step and must not be used again.
    Tween* running = tween.get();
    running->Step();
    running->Step();
    EXPECT_EQ(tween, nullptr);
}

}  // namespace
}  // namespace ember
