/*
 * Feeds made-up key, pad, mouse and touch events in through InjectedInput, runs frames with the
 * fixture's Frame or Frames, and reads the outcome from ActionPlayer, Input and Gui. Events are
 * injected between frames and show up in the frames run after them, so the order of injecting,
 * running and checking matters. Expected positions rest on a screen area 540 high.
 */
#include "engine/input/input.h"

#include "engine/gui/gui.h"
#include "engine/input/action_player.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"

namespace engine {
namespace {

class Devices : public ember::test::EngineTest {
protected:
    /// A letter a frame: Pressed, held, Released or a dot.
    std::string Watch(std::string_view action, int frames) {
        const ActionPlayer& player = ActionPlayer::Get();
        std::string seen;
        // The callback samples the action once a frame, so the string's length equals the number
        // of frames.
        Frames(frames, [&] {
            const char steady = player.IsHeld(action) ? 'h' : '.';
            // A press outranks a release, and both outrank the steady state, so a frame that is
            // pressed and held shows P.
            seen += player.IsPressed(action) ? 'P' : player.IsReleased(action) ? 'R' : steady;
        });
        return seen;
    }

    bool Gives(std::string_view key, std::string_view action) {
        bool held = false;
        // The || keeps an earlier yes, so it is enough that the action is held in one of the
        // frames that PressKey runs.
        PressKey(key, [&] { held = held || ActionPlayer::Get().IsHeld(action); });
        return held;
    }
};

TEST_F(Devices, NoPressIsLostBetweenFrames) {
    InjectedInput::SetKey("Return", true);
    InjectedInput::SetKey("Return", false);
    // Both events came before the first frame, yet the press and the release each get a frame of
    // their own.
    EXPECT_EQ(Watch("Confirm", 3), "PR.");

    InjectedInput::SetPadButton("a", true);
    EXPECT_EQ(Watch("PadSouth", 2), "Ph");
    // Letting go and pressing again between two frames must not look like holding on: the release
    // shows first, then the new press.
    InjectedInput::SetPadButton("a", false);
    InjectedInput::SetPadButton("a", true);
    EXPECT_EQ(Watch("PadSouth", 3), "RPh");
    EXPECT_THROW(InjectedInput::SetKey("No such key", true), std::invalid_argument);
}

TEST_F(Devices, AFixedKeyGivesWayWhenTheMapAssignsIt) {
    EXPECT_TRUE(Gives("X", "Confirm"));
    EXPECT_TRUE(Gives("Left", "Left"));

    // Entry 4 is the one behind Confirm. Giving it Left takes Confirm away from X and also stops
    // Left from moving left.
    ActionPlayer::Get().keyboardMap[4] = Key::Left;
    EXPECT_TRUE(Gives("Left", "Confirm"));
    EXPECT_FALSE(Gives("Left", "Left"));
    EXPECT_FALSE(Gives("X", "Confirm"));
}

TEST_F(Devices, UpIsPositiveOnTheStick) {
    InjectedInput::SetPadAxis("lefty", -1.0f);
    InjectedInput::SetPadAxis("leftx", 0.5f);
    Frame();
    // The device counts down as positive, so the vertical axis is turned over while the horizontal
    // one keeps its sign.
    EXPECT_EQ(ActionPlayer::Get().GetAxis(kMoveVerticalAxis), 1.0f);
    EXPECT_NEAR(ActionPlayer::Get().GetAxis(kMoveHorizontalAxis), 0.5f, 0.001f);
}

TEST_F(Devices, TheMouseCountsFromTheBottomLeftOfTheScreenArea) {
    InjectedInput::SetMouseButton(100, 40, true, MouseButton::Right);
    Frame();
    EXPECT_TRUE(Input::IsMousePressed(MouseButton::Right));
    // A pointer 40 below the top is 540 - 40 = 500 above the bottom.
    EXPECT_EQ(Input::GetMousePosition(), Vec2(100, 500));
    EXPECT_TRUE(Input::GetTouches().empty());

    // Bars of 90 pixels above and below.
    InjectedInput::ResizeWindow(960, 720);
    // Window row 130 less the bar of 90 is row 40 of the screen area, so the position is the same
    // as before.
    InjectedInput::MoveMouse(100, 130);
    Frame();
    EXPECT_EQ(Input::GetMousePosition(), Vec2(100, 500));
}

TEST_F(Devices, EveryTouchBeginsAndEndsInFramesOfItsOwn) {
    using enum TouchPhase;
    using Seen = std::vector<std::tuple<int, float, TouchPhase>>;
    const auto next = [&] {
        Frame();
        Seen seen;
        for (const Touch& touch : Input::GetTouches()) {
            seen.emplace_back(touch.fingerId, touch.position.x, touch.phase);
        }
        return seen;
    };
    // This touch is over before any frame has run, and still has to be seen as Began in one frame
    // and Ended in the next.
    InjectedInput::BeginTouch(100, 40, 7);
    InjectedInput::EndTouch(100, 40, 7);
    InjectedInput::BeginTouch(300, 40, 8);
    // Finger ids are small numbers handed out from 0, not the device's own 7 and 8.
    EXPECT_EQ(next(), (Seen{{0, 100, Began}, {1, 300, Began}}));
    EXPECT_EQ(Input::GetTouches()[0].position.y, 500);
    EXPECT_FALSE(Input::IsMouseHeld(MouseButton::Left));
    EXPECT_EQ(next(), (Seen{{0, 100, Ended}, {1, 300, Stationary}}));

    InjectedInput::MoveTouch(333, 40, 8);
    InjectedInput::BeginTouch(50, 40, 9);
    // The ended touch is gone and its id 0 passes to the new finger, which is listed after the
    // older touch.
    EXPECT_EQ(next(), (Seen{{1, 333, Moved}, {0, 50, Began}}));
}

TEST_F(Devices, APanelIsDrawnAndItsButtonTakesAClick) {
    struct Panel : Behaviour {
        void OnGui() override {
            Gui::Box({300, 100, 100, 50}, "a box");
            clicks += Gui::Button({100, 100, 80, 30}, "press") ? 1 : 0;
            Gui::BeginPanel({500, 100, 200, 200}, "a panel");
            // The slider is given 0.5 afresh each frame and its result is dropped, so only the
            // button can count a click.
            Gui::Slider("volume", 0.5f, 0, 1);
            Gui::EndPanel();
        }
        int clicks = 0;
    };
    const Handle<Panel> panel = SceneObject::Create()->AddComponent<Panel>();
    // The point lies inside the button, as the GUI counts from the top like the injected events.
    // The pointer rests there for two frames before the press.
    InjectedInput::MoveMouse(120, 110);
    Frames(2);
    // Press and release each get a frame, and together they may count as one click only.
    for (const bool down : {true, false}) {
        InjectedInput::SetMouseButton(120, 110, down);
        Frame();
    }
    EXPECT_EQ(panel->clicks, 1);
    EXPECT_TRUE(Gui::HasChanged());
    Screenshot("engine_panels");
    // All 5,000 pixels of the box have to differ from black, so a box drawn only in part fails.
    EXPECT_EQ(CountPixelsOtherThan({0, 0, 0}, {300, 100, 100, 50}), 100 * 50);
    // A frame without new input has to clear the changed flag.
    Frame();
    EXPECT_FALSE(Gui::HasChanged());
}

}  // namespace
}  // namespace engine
