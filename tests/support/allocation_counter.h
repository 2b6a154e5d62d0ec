#pragma once

namespace ember::test {

/// How many times this thread has called `operator new` so far, in a test program that lists allocation_counter.cpp.
int AllocationCount();

}  // namespace ember::test
