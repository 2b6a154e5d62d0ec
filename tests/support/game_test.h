#pragma once

#include <functional>
#include <string_view>

#include "core/game_main.h"
#include "sound/lock_step_sound.h"
#include "support/engine_test.h"

namespace ember::test {

namespace detail {

/// A base class of its own, so that the sound outlives the application.
struct SilentSound {
    LockStepSound sound;
};

}  // namespace detail

/// Runs the real game offscreen, over the built content and an empty data folder, with a fixed random seed.
///
///     BootIdle();                       // every service is up, and no mode runs
///     GameMain::SetState(MainState::Field);
///     ASSERT_TRUE(RunUntil([] { return GameMain::IsEventRunning(); }));
class GameTest : private detail::SilentSound, public EngineTest {
protected:
    GameTest() : GameTest(engine::AppOptions{}) {}
    explicit GameTest(engine::AppOptions options);

    /// A cold start: installs the game and runs its first frame.
    void Boot();
    /// Boots, lets start-up finish reading the options and the saves, and leaves a new game in MainState::Idle on an
    /// uncovered screen. Unless `withoutTouchScreen`, the controls are the on-screen buttons, as a first launch on a
    /// touch screen shows them; the offscreen display has none, and would show the key guide.
    void BootIdle();
    /// Ends the game and boots it again over the same data folder.
    void Restart();

    /// Runs frames, the sound included, until the condition holds. False when it still does not after `maxFrames`.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600);
    bool RunUntil(MainState state, int maxFrames = 600);
    void RunFrames(int count);
    /// The same, calling `update` in each frame as `EngineTest::Frame` does.
    void RunFrames(int count, const std::function<void()>& update);
    /// Runs one frame with the key down and one with it up again, the sound included. Keys go by SDL's names.
    void PressKey(std::string_view name, const std::function<void()>& update = {});

    /// Runs one frame with the mouse button down at a point of the window, and one with it up again.
    void Click(int x, int y);
    /// Saves the journey into the slot, and runs frames until the store has written it.
    void SaveInto(int slot);

    bool withoutTouchScreen = false;
};

/// Takes every item out of the bag.
void EmptyBag();

}  // namespace ember::test
