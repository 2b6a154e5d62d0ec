/*
 * Tests the engine's frame loop, its frame pacing and its command line. The FrameLoop tests put
 * one Saver into a scene, steer the window through InjectedInput, and read from Saver's fields
 * which callbacks the loop made. The pacing test runs on made-up clock times, and the command-line
 * test parses argument lists into one shared AppOptions.
 */
#include "engine/app/frame_pacer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"

namespace engine {
namespace {

struct Saver : Behaviour {
    void Update() override {
        ++updates;
        // Stops at zero because CanQuit compares with exactly zero; a count below it would hold
        // the run open.
        framesOfSaving = std::max(0, framesOfSaving - 1);
    }
    void OnApplicationPause(bool isPaused) override { paused = isPaused; }
    bool OnCloseRequested() override { return !asksFirst; }
    bool CanQuit() const override { return framesOfSaving == 0; }

    int updates = 0;
    int framesOfSaving = 0;
    bool paused = false;
    bool asksFirst = false;
};

class FrameLoop : public ember::test::EngineTest {
protected:
    Handle<Saver> _saver = SceneObject::Create()->AddComponent<Saver>();
};

TEST_F(FrameLoop, NoFramesRunWhileMinimised) {
    Frame();
    InjectedInput::SetMinimized(true);
    Frames(5);
    EXPECT_TRUE(_saver->paused);
    EXPECT_EQ(_saver->updates, 1);

    InjectedInput::SetMinimized(false);
    Frame();
    EXPECT_FALSE(_saver->paused);
    EXPECT_EQ(Time::GetFrameCount(), 2);
}

TEST_F(FrameLoop, ClosingCanBeRefusedAndWaitsForASaveEvenWhenMinimised) {
    Frame();
    _saver->asksFirst = true;
    InjectedInput::CloseWindow();
    EXPECT_TRUE(App().Step());

    _saver->asksFirst = false;
    _saver->framesOfSaving = 3;
    InjectedInput::SetMinimized(true);
    InjectedInput::CloseWindow();
    EXPECT_EQ(App().Run(), 0);
    // One update from Frame, one from the refused Step, and three while the save counts down from
    // 3 to 0, although the window is minimised.
    EXPECT_EQ(_saver->updates, 5);
}

TEST_F(FrameLoop, AnErrorIsReportedAndOnlyAFatalOneEndsTheRun) {
    Frames(2, [] { throw std::out_of_range("no such row"); });
    EXPECT_EQ(_saver->updates, 2);
    EXPECT_EQ(TakeErrorCount(), 2);

    App().SetFrameCallback([] { throw FatalError("no content"); });
    EXPECT_NE(App().Run(), 0);
    // Taking the count above emptied it, so this 1 is the fatal error alone.
    EXPECT_EQ(TakeErrorCount(), 1);
}

TEST(FramePacing, KeepsSixtyUpdatesASecondOnAnyDisplay) {
    using Clock = FramePacer::Clock;
    for (const int refreshRate : {30, 50, 60, 75, 144}) {
        const Clock::duration refresh = Clock::duration(std::chrono::seconds(1)) / refreshRate;
        const Clock::time_point start(std::chrono::hours(1));
        FramePacer pacer;
        int updates = 0;
        for (Clock::time_point now = start; now < start + std::chrono::seconds(10); ++updates) {
            const FramePacer::Plan plan = pacer.Next(now);
            now = std::max(now, plan.start) + std::chrono::milliseconds(2);
            if (plan.draw) {
                // A drawn update waits for the next refresh: at 50 Hz, one that ends at 2 ms goes
                // on at 20 ms. Drawing every time would give at most 300 updates at 30 Hz, so some
                // plans must leave the draw out.
                now += refresh - (now - start) % refresh;
            }
        }
        EXPECT_NEAR(updates, 600, 3) << refreshRate;
    }
}

TEST(CommandLine, TakesThePlatformsOptionsAndRefusesOthers) {
    AppOptions options;
    const auto parse = [&options](std::vector<const char*> arguments) {
        arguments.insert(arguments.begin(), "emberroad");
        return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), "1.0", options);
    };
    // No value means that the program goes on; a number is the exit code to end with.
    EXPECT_EQ(parse({"--window", "1280x720", "--language", "ja", "--data-dir", "saves", "--fullscreen"}), std::nullopt);
    EXPECT_EQ(std::tie(options.windowWidth, options.windowHeight, options.language, options.dataDir),
              std::tuple(1280, 720, "ja", "saves"));
    EXPECT_EQ(parse({"--version"}), 0);
    for (const char* mistake : {"--cheat", "--language=fr", "--window=1280", "--window=0x0", "--window=640x480p"}) {
        EXPECT_EQ(parse({mistake}), 2) << mistake;
    }
}

}  // namespace
}  // namespace engine
