#include "input/command_code.h"
#include "input/input_test.h"
#include "input/touch_swipe_reader.h"

namespace ember {
namespace {

class SwipeReader : public test::InputTest {
protected:
    static constexpr int kStartX = 400;
    static constexpr int kStartY = 300;

    /// Touches down, keeps the finger down for `heldFrames` frames after the one in which the reader saw it, and lets
    /// go `dx`, `dy` away. Returns what the reader gives in the frame of the release; it gives nothing before.
    int Swipe(int dx, int dy, int heldFrames, int startX = kStartX, int startY = kStartY) {
        Device::BeginTouch(startX, startY);
        StepAndExpectNothing();
        Device::MoveTouch(startX + dx, startY + dy);
        for (int frame = 0; frame < heldFrames; ++frame) {
            StepAndExpectNothing();
        }
        Device::EndTouch(startX + dx, startY + dy);
        Step();
        const int result = _reader.Poll();
        Step();
        EXPECT_EQ(_reader.Poll(), CommandCode::kNone) << "the release is read once";
        return result;
    }

    void StepAndExpectNothing() {
        Step();
        EXPECT_EQ(_reader.Poll(), CommandCode::kNone);
    }

    TouchSwipeReader _reader;
};

TEST_F(SwipeReader, AQuickTouchIsATapOrASwipeByHowFarItWentAndAlongWhichAxis) {
    struct Case {
        int dx;
        int dy;
        int expected;
    };
    const Case cases[] = {
        {0, 0, CommandCode::kConfirm}, {4, 0, CommandCode::kConfirm},
        {3, 4, CommandCode::kDown},  // exactly 5 away is a swipe
        {5, 0, CommandCode::kRight},   {-5, 0, CommandCode::kLeft},
        {0, -30, CommandCode::kUp},    {0, 30, CommandCode::kDown},
        {6, 6, CommandCode::kRight},  // a true diagonal counts along x
        {-6, -6, CommandCode::kLeft},
    };
    for (const Case& swipe : cases) {
        EXPECT_EQ(Swipe(swipe.dx, swipe.dy, 2), swipe.expected) << swipe.dx << ", " << swipe.dy;
    }
}

TEST_F(SwipeReader, ATouchHeldPastItsSixthFrameGivesNothing) {
    EXPECT_EQ(Swipe(20, 0, 5), CommandCode::kRight);
    EXPECT_EQ(Swipe(0, 0, 5), CommandCode::kConfirm);
    EXPECT_EQ(Swipe(20, 0, 6), CommandCode::kNone);
    EXPECT_EQ(Swipe(0, 0, 6), CommandCode::kNone);
}

TEST_F(SwipeReader, ATouchThatBeginsOnAButtonIsLeftToTheButton) {
    InputManager::AddButton(100, 100, 200, 50, "ok", true, true, 0);
    EXPECT_EQ(Swipe(40, 0, 2, 150, 120), CommandCode::kNone);
    EXPECT_EQ(Swipe(40, 0, 2), CommandCode::kRight);
}

}  // namespace
}  // namespace ember
