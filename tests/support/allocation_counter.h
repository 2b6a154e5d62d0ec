#pragma once

#include <cstddef>

namespace ember::test {

/// How many times this thread has called `operator new` so far, in a test program that lists allocation_counter.cpp.
int AllocationCount();

/// The largest block that this thread has asked `operator new` for since the last call, which starts the count again.
std::size_t TakeLargestAllocation();

}  // namespace ember::test
