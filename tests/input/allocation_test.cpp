/*
 * Checks that a frame of InputManager's update and queries allocates nothing, even with a button
 * name too long for a string to hold in place.
 */
#include "input/input_test.h"
#include "support/allocation_counter.h"

namespace ember {
namespace {

using InputCost = test::InputTest;

TEST_F(InputCost, AFrameOfUpdatesAndQueriesAllocatesNothing) {
    constexpr std::string_view kName = "a name too long to be stored inside a string";
    InputManager::AddButton(0, 0, 100, 100, kName, true, true, 0);
    Device::SetKey("Left", true);
    Device::BeginTouch(50, 50);
    // Whatever the first frames of the touch allocate falls before the count starts.
    Step(2);

    const int before = test::AllocationCount();
    InputManager::Update();
    InputManager::GetTouchedButtonName(0);
    InputManager::GetInputCode();
    InputManager::IsAnyTouchBegan();
    const bool found = InputManager::GetButtonNameByFinger(0) == kName && InputManager::IsFingerInButton(kName, 0);
    EXPECT_EQ(test::AllocationCount(), before);
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace ember
