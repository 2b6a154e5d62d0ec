/*
 * Drives InputManager with injected keys, pad input, mouse and touch, and checks which command
 * codes come out. A test sets a device, lets Step run InputManager::Update for a frame or more,
 * and then queries the result. FramesGiving does its own stepping and returns the frames that gave
 * a code, which is how repeat timing is compared. Options and bindings are static state shared
 * between tests, so the fixture resets them before and after each one.
 */
#include "core/option_data.h"
#include "engine/gui/gui.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "input/input_test.h"
#include "storage/file_util.h"
#include "text/sources/picture_paths.h"

namespace ember {
namespace {

using namespace CommandCode;
using Commands = test::InputTest;

// A held command fires at once, again 14 frames later and then every 5 frames. The tests watch 27
// frames, which ends before a further hit at 30 could come.
const std::vector<int> kRepeatFrames{1, 15, 20, 25};

TEST_F(Commands, EveryDeviceGivesTheSameCodes) {
    const struct {
        const char* key;
        const char* pad;
        int code;
    } cases[] = {{"Up", "dpup", kUp},
                 {"Down", "dpdown", kDown},
                 {"Left", "dpleft", kLeft},
                 {"Right", "dpright", kRight},
                 {"Return", "a", kConfirm},
                 {"Escape", "b", kCancel},
                 {"C", "x", kThird},
                 {"V", "y", kFourth},
                 {"E", "rightshoulder", kNextPage},
                 {"Tab", "start", kStart},
                 {"Q", "leftshoulder", kPreviousPage}};
    for (const auto& c : cases) {
        // Each input is let go before the next is tried, so a code can come only from the row
        // under test.
        for (const bool down : {true, false}) {
            Device::SetKey(c.key, down);
            Step();
            EXPECT_EQ(InputManager::GetInputCode(), down ? c.code : kNone) << c.key;
        }
        for (const bool down : {true, false}) {
            Device::SetPadButton(c.pad, down);
            Step();
            EXPECT_EQ(InputManager::GetRawInputCode(), down ? c.code : kNone) << c.pad;
        }
    }
}

TEST_F(Commands, ADirectionRepeatsAndConfirmOnlyOnRequest) {
    Device::SetKey("Down", true);
    EXPECT_EQ(FramesGiving(kDown, 27), kRepeatFrames);
    Device::SetKey("Down", false);
    Device::SetKey("Return", true);
    EXPECT_EQ(FramesGiving(kConfirm, 27), std::vector{1});
    EXPECT_TRUE(InputManager::IsButtonPressed(kConfirm));
    EXPECT_FALSE(InputManager::IsButtonNewlyPressed(kConfirm));
    // Return has been held for 27 frames by now, so hit 3 of this window is frame 30 of the hold:
    // the same 1, 15, 20, 25, 30 rhythm that a direction has. The repeat was running all along and
    // the table type only decides whether it is reported.
    EXPECT_EQ(FramesGiving(kConfirm, 5, InputManager::kRepeatConfirmToo), std::vector{3});
}

TEST_F(Commands, OnlyTheSticksStrongerAxisCounts) {
    const struct {
        float right, down;
        // The stronger axis must pass a threshold that 0.69 misses and 0.8 reaches. With both past
        // it the larger one wins, and an exact tie goes to the vertical axis. Positive means right
        // and down.
        int mask;
    } cases[] = {{0.69f, 0, 0}, {0.8f, 0.75f, kRight}, {-0.8f, 0, kLeft}, {0.8f, 0.8f, kDown}, {0.3f, -0.9f, kUp}};
    for (const auto& c : cases) {
        Device::SetPadAxis("leftx", c.right);
        Device::SetPadAxis("lefty", c.down);
        Step();
        EXPECT_EQ(InputManager::GetPressedButtons(), c.mask) << c.right << "," << c.down;
    }
}

TEST_F(Commands, ADragSteersForAsLongAsTheFingerRests) {
    const struct {
        int dx, dy, code;
    } cases[] = {{30, 0, kRight}, {30, 29, kRight}, {29, 30, kDown}, {-30, -29, kLeft}, {-29, -30, kUp}};
    for (const auto& c : cases) {
        Device::BeginTouch(400, 300);
        Step();
        // The finger moves once and then rests, so the hits at 15, 20 and 25 come from its
        // distance to where it began and not from fresh motion. The larger offset picks the
        // direction: 30 across and 29 down is right, 29 across and 30 down is down.
        Device::MoveTouch(400 + c.dx, 300 + c.dy);
        EXPECT_EQ(FramesGiving(c.code, 27), kRepeatFrames) << c.dx << "," << c.dy;
        Device::EndTouch(400 + c.dx, 300 + c.dy);
        Step();
        EXPECT_EQ(InputManager::GetInputCode(), kNone);
    }
}

TEST_F(Commands, OnlyAShortTouchBesideTheButtonsIsATap) {
    InputManager::AddButton(0, 0, 100, 100, "corner", true, true, 0);
    // Five frames down still make a tap and six do not. The press at x 50 is short enough but lies
    // on the corner button, so it gives no code.
    const struct { int x, frames, code; } cases[] = {{400, 5, kConfirm}, {400, 6, kNone}, {50, 1, kNone}};
    for (const auto& c : cases) {
        Device::SetMouseButton(c.x, 50, true);
        Step(c.frames);
        Device::SetMouseButton(c.x, 50, false);
        Step();
        EXPECT_EQ(InputManager::GetRawInputCode(), c.code) << c.frames;
        // With true as first argument the tap reads as 0, where the raw query gives kConfirm.
        EXPECT_EQ(InputManager::GetInputCode(true), c.code == kConfirm ? 0 : kNone);
    }
}

TEST_F(Commands, AFlickIsReadWhenItEnds) {
    const struct {
        int dx, dy, frames, code;
    } cases[] = {{3, 0, 1, kConfirm}, {-8, 0, 6, kLeft}, {2, 9, 1, kDown}, {40, 0, 7, kNone}};
    for (const auto& c : cases) {
        Device::SetMouseButton(400, 300, true);
        for (int frame = 0; frame < c.frames; ++frame) {
            Step();
            EXPECT_EQ(InputManager::ReadFlick(), kNone);
        }
        // The pointer jumps to its end position in the very event that lets go, so the flick has
        // to be measured from the release point. Moving 8 left within 6 frames still counts, while
        // 40 right over 7 frames is too slow.
        Device::SetMouseButton(400 + c.dx, 300 + c.dy, false);
        Step();
        EXPECT_EQ(InputManager::ReadFlick(), c.code) << c.dx;
    }
}

TEST_F(Commands, ADragThatWorksAPanelsControlGivesNoCodeAndCountsAsNewOnceItLetsGo) {
    struct Panel : engine::Behaviour {
        void OnGui() override { value = engine::Gui::Slider({300, 290, 300, 20}, value, 0, 1); }
        float value = 0;
    };
    const engine::Handle<Panel> panel = engine::SceneObject::Create()->AddComponent<Panel>();
    Device::MoveMouse(320, 300);
    Step(2);
    Device::SetMouseButton(320, 300, true);
    Step();
    struct Reading {
        int code;
        bool changed;
    };
    std::vector<Reading> readings;
    // Four moves of 40 pixels change the slider, then the pointer rests so that frames without a
    // change follow.
    for (const int x : {360, 400, 440, 480, 480, 480, 480}) {
        Device::SetMouseButton(x, 300, true);
        Step();
        readings.push_back({InputManager::GetKeyCodeAt(InputManager::kGameSlot), engine::Gui::HasChanged()});
    }
    Device::SetMouseButton(480, 300, false);
    Step();
    EXPECT_GT(panel->value, 0.3f) << "the drag worked the slider";
    bool seenChange = false;
    // A frame in which the slider changed must give no code. The first unchanged frame after that
    // must give kRight, since the pointer is still far right of where it went down. Frames before
    // the first change are not judged, and the loop stops there because later frames fall between
    // repeats.
    for (std::size_t frame = 0; frame < readings.size(); ++frame) {
        const Reading& reading = readings[frame];
        if (reading.changed) {
            seenChange = true;
            EXPECT_EQ(reading.code, kNone) << "frame " << frame;
        } else if (seenChange) {
            EXPECT_EQ(reading.code, kRight) << "frame " << frame << ": the held drag counts as new at once";
            break;
        }
    }
    EXPECT_TRUE(seenChange);
    // Without an unchanged frame at the end, the kRight check above might never have run.
    EXPECT_FALSE(readings.back().changed);
}

TEST_F(Commands, ADialogListensWhileTheGamesSlotIsShut) {
    InputManager::SetSlotDisabled(InputManager::kGameSlot, true);
    InputManager::SetSlotDisabled(2, true);
    Device::SetKey("Escape", true);
    Step();
    EXPECT_EQ(InputManager::GetInputCode(), kNone);
    EXPECT_FALSE(InputManager::IsButtonPressed(kCancel));
    // Shutting a slot silences only queries made through it; the key itself is still read, so the
    // dialog's slot gets the code.
    EXPECT_EQ(InputManager::GetInputCode(false, InputManager::kDialogSlot), kCancel);
}

TEST_F(Commands, RebindingSwapsTwoKeysAndItsPressIsNoCommand) {
    constexpr int kConfirmCommand = 4;
    InputManager::SetPadSuspended(true);
    Device::SetKey("Escape", true);
    Step();
    // Escape is held while it is bound to confirm, and confirm's old key takes over cancel in
    // exchange.
    ControllerMapping::AssignKey(kConfirmCommand, ControllerMapping::FindPressedKey());
    ControllerMapping::Apply();
    InputManager::SetPadSuspended(false);
    Step(2);
    // Escape is still down and now means confirm, yet it must not count until it has been let go
    // and pressed again.
    EXPECT_EQ(InputManager::GetPressedButtons(), 0);
    Device::SetKey("Escape", false);
    Step();

    for (const auto& [key, code] : {std::pair{"Escape", kConfirm}, std::pair{"Return", kCancel}}) {
        Device::SetKey(key, true);
        Step();
        // Escape is still held when Return goes down, so only the newly pressed mask can single
        // out kCancel.
        EXPECT_EQ(InputManager::GetNewlyPressedButtons(), code) << key;
    }
}

TEST_F(Commands, AHeldKeyLetGoByAPageCountsOnlyWhenPressedAgain) {
    Device::SetKey("Right", true);
    Device::SetPadButton("a", true);
    Step();
    ASSERT_EQ(InputManager::GetPressedButtons(), kRight | kConfirm);
    InputManager::ReleaseHeldButtons();
    EXPECT_EQ(InputManager::GetPressedButtons(), 0) << "not even in the frame of the release";
    // Thirty frames cover every point at which a held direction would have repeated.
    EXPECT_EQ(FramesGiving(kRight, 30), std::vector<int>{});
    EXPECT_EQ(InputManager::GetPressedButtons(), 0);
    // Each source is muted by itself: letting go of the pad button frees it while the held key
    // stays ignored.
    Device::SetPadButton("a", false);
    Step();
    Device::SetPadButton("a", true);
    EXPECT_EQ(FramesGiving(kConfirm, 1), std::vector{1}) << "the pad button, pressed anew";
    EXPECT_EQ(InputManager::GetPressedButtons(), kConfirm) << "the key is still held and still not counted";
    Device::SetKey("Right", false);
    Step();
    Device::SetKey("Right", true);
    EXPECT_EQ(FramesGiving(kRight, 27), kRepeatFrames) << "and repeats as any fresh press";
}

TEST_F(Commands, PadButtonsExchangeCommandsAndBadArgumentsChangeNothing) {
    // Each pair has one argument just outside its range or negative, and both assign functions
    // must then leave the options at their defaults.
    for (const auto& [command, input] : {std::pair{-1, 0}, {0, -1}, {12, 0}, {0, 69}}) {
        ControllerMapping::AssignPadCommand(command, input);
        ControllerMapping::AssignKey(command, input);
    }
    EXPECT_EQ(GameMain::Options().keysA, OptionData().keysA);
    EXPECT_EQ(GameMain::Options().keysB, OptionData().keysB);

    ControllerMapping::AssignPadCommand(4, 7);
    Device::SetPadButton("y", true);
    Step();
    EXPECT_EQ(ControllerMapping::FindPressedPadAction(), 7);
    EXPECT_EQ(InputManager::GetInputCode(), kConfirm);
    Device::SetPadButton("a", true);
    Step();
    // Command 4 took over pad action 7, so y now confirms, and a must have received kFourth in
    // return.
    EXPECT_EQ(PadReader::GetHeldMask(), kConfirm | kFourth);
}

TEST_F(Commands, EveryKeyAndPadButtonHasAnIcon) {
    for (int key = 0; key < ControllerMapping::kKeyNameCount; ++key) {
        // The index right after the assignable keys has no name and so no picture to look for; the
        // keys beyond it are checked again.
        const bool isNameless = key == ControllerMapping::kAssignableKeyCount;
        EXPECT_TRUE(isNameless || FileUtil::Exists(MenuPicturePath(ControllerMapping::GetKeyName(key)))) << key;
    }
    for (int button = 0; button < ControllerMapping::kActionCount; ++button) {
        EXPECT_TRUE(FileUtil::Exists(MenuPicturePath(ControllerMapping::GetPadButtonLabel(button)))) << button;
    }
}

}  // namespace
}  // namespace ember
