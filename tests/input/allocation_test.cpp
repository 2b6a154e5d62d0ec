#include <cstdlib>
#include <new>

#include "input/input_test.h"

namespace {

thread_local int allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}

// Not inlined, or the compiler takes the pair for a mismatch.
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}

namespace ember {
namespace {

using InputCost = test::InputTest;

TEST_F(InputCost, AFrameOfUpdatesAndQueriesAllocatesNothing) {
    constexpr std::string_view kName = "a name too long to be stored inside a string";
    InputManager::AddButton(0, 0, 100, 100, kName, true, true, 0);
    Device::SetKey("Left", true);
    Device::BeginTouch(50, 50);
    Step(2);

    const int before = allocations;
    InputManager::Update();
    InputManager::GetTouchedButtonName(0);
    InputManager::GetInputCode();
    InputManager::IsAnyTouchBegan();
    const bool found = InputManager::GetButtonNameByFinger(0) == kName && InputManager::IsFingerInButton(kName, 0);
    EXPECT_EQ(allocations, before);
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace ember
