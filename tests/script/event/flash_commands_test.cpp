// Flashes of the whole screen, on the real game.

#include <gtest/gtest.h>

#include <vector>

#include "render/screen_manager.h"
#include "script/event/event_test.h"

namespace ember {
namespace {

using test::EventOnTheField;
using test::EventTest;

// Plays screen flashes from scripts and times them by the frame in which the next script line
// runs. A colour flash is two fades in a row, out and then back at twice the length, and the
// script waits for both; the fade counter gains 2 a frame, so lengths 18 and 36 take 9 and 18
// frames. Most checks read ScreenManager's fade state between single frames, while the last test
// also reads a pixel of the drawn field.
TEST_F(EventTest, AColourFlashGoesOutAndBackAtItsSpeed) {
    struct Case {
        std::string_view argument;
        int out;  ///< Fade lengths; the fade counter rises by 2 a frame.
        int back;
    };
    // The speed word is matched by case: "Slow" is not "slow" and gets the same 12 and 24 as no
    // word at all.
    for (const Case& c : {Case{"255,0,0,slow", 18, 36}, Case{"255,0,0,fast", 6, 12}, Case{"0,0,255,Slow", 12, 24},
                          Case{"0,255,0", 12, 24}}) {
        SCOPED_TRACE(c.argument);
        LoadScripts("flash|ColorFlash " + std::string(c.argument) + "\n|SetVar $<elder_answer>$1\n|end\n");
        Start("flash");
        RunFrames(1);
        EXPECT_EQ(ScreenManager::FadeLength, c.out);
        int frames = 1;
        // Stops in the frame that runs the line after the flash, when the length is that of the
        // fade back and that fade is done.
        while (Variable("elder_answer") == 0 && frames < 200) {
            RunFrames(1);
            ++frames;
        }
        EXPECT_EQ(ScreenManager::FadeLength, c.back);
        EXPECT_TRUE(ScreenManager::IsFadeDone());
        ASSERT_TRUE(RunToEnd());
    }
}

TEST_F(EventTest, WhiteFlashesEndAndTheBadColourIsPassedOver) {
    LoadScripts(
        "white|WhiteFlash\n|SetVar $<elder_answer>$1\n|end\n"
        "double|DoubleWhiteFlash\n|SetVar $<elder_answer>$2\n|end\n"
        "bad|ColorFlash 255,0\n|ColorFlash 300,0,0\n|SetVar $<elder_answer>$3\n|end\n");
    Start("white");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 1);
    EXPECT_TRUE(ScreenManager::IsFlashDone());

    Start("double");
    // Stops as soon as the next line has run. Running to the event's end first could let the last
    // fade finish, and the check for a fade still under way would fail.
    ASSERT_TRUE(RunUntil([] { return Variable("elder_answer") == 2; }, 60));
    EXPECT_EQ(ScreenManager::FadeLength, 24);
    EXPECT_FALSE(ScreenManager::IsFadeDone()) << "the last fade back runs on after the line";
    ASSERT_TRUE(RunToEnd());

    Start("bad");
    // Two flashes at the default speed would take 2 x (12 + 24) / 2 = 36 frames, so a limit of 20
    // shows that the two bad lines did not both play.
    ASSERT_TRUE(RunToEnd(20));
    EXPECT_EQ(Variable("elder_answer"), 3);
}

TEST_F(EventTest, RepeatedColourFlashesEachTakeTheirWholeLength) {
    LoadScripts(
        "flashes|ColorFlash 255,0,0,slow\n|SetWork $01$01\n|ColorFlash 255,0,0,slow\n|SetWork $01$02\n"
        "|ColorFlash 255,0,0,slow\n|SetWork $01$03\n|end\n");
    Start("flashes");
    // Slot n counts the frames that end with Work(1) at n. Work(1) changes when a flash is over,
    // so slot 0 holds the first flash and slot 1 the second.
    std::vector<int> frames(4, 0);
    for (int frame = 0; frame < 300 && Engine().IsEventRunning(); ++frame) {
        RunFrames(1);
        ++frames[static_cast<std::size_t>(Work(1))];
    }
    // 18 and 36 counts at two a frame: 9 frames out and 18 back, and the frame that ends each line.
    EXPECT_EQ(frames[0], frames[1]);
    // A flash that started from the counter its predecessor left behind would be shorter, and the
    // counts would differ.
    EXPECT_EQ(frames[1], frames[2]);
    EXPECT_GE(frames[1], 27);
}

TEST_F(EventOnTheField, WhiteRisesOverTheFieldHoldsAndGoesThroughAFadeFromWhite) {
    LoadScripts(
        "glow|PlayScreenEffect\n|PlayScreenEffect\n|SetWork $01$01\n|StopScreenEffect\n|SetWork $01$02\n"
        "|wait 3\n|PlayScreenEffect\n|EndScreenEffect\n|SetWork $01$03\n|end\n");
    EnterVillage();
    const auto white = [this] { return VirtualPixel(480, 200) == engine::Color32{255, 255, 255, 255}; };
    ASSERT_FALSE(white());
    Start("glow");
    // 40 frames at two counts each make 80 of the 150 counts of the rise.
    RunFrames(40);
    EXPECT_EQ(ScreenManager::ScreenEffectKind, ScreenEffectLook::WhiteRise);
    EXPECT_FALSE(white()) << "half way the field still shows through";
    // The 40 frames already run are missing from slot 0 and are added back in the check below: two
    // rises of 75 frames need 150 in all.
    std::vector<int> frames(4, 0);
    for (int frame = 0; frame < 600 && Engine().IsEventRunning(); ++frame) {
        if (Work(1) == 1 && frames[1] == 0) {
            EXPECT_TRUE(white()) << "the white holds once it is full";
        }
        if (Work(1) == 2 && frames[2] == 0) {
            EXPECT_FALSE(white()) << "stopped, it is gone at once";
        }
        RunFrames(1);
        ++frames[static_cast<std::size_t>(Work(1))];
    }
    ASSERT_EQ(Work(1), 3);
    // 150 counts at two a frame, twice: the second line starts again from nothing.
    EXPECT_GE(frames[0] + 40, 150);
    // 75 frames of white rising, then 45 of the fade from white.
    EXPECT_GE(frames[2], 4 + 75 + 45);
    // Ending the effect must remove the white as well as finish the fade, so the pixel is read
    // once more.
    EXPECT_EQ(ScreenManager::ScreenEffectKind, ScreenEffectLook::None);
    EXPECT_TRUE(ScreenManager::IsFadeDone());
    EXPECT_FALSE(white());
}

}  // namespace
}  // namespace ember
