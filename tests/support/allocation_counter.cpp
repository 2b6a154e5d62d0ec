// Replaces the global allocation functions of the test programs that list this file among their sources, so that a
// test can tell that a piece of code allocates nothing.

#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local int allocations = 0;
thread_local std::size_t largest = 0;

void Count(std::size_t size) {
    ++allocations;
    largest = size > largest ? size : largest;
}

}  // namespace

void* operator new(std::size_t size) {
    Count(size);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count(size);
    return std::malloc(size == 0 ? 1 : size);
}

// Not inlined, or the compiler takes the pair for a mismatch.
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}

namespace ember::test {

int AllocationCount() {
    return allocations;
}

std::size_t TakeLargestAllocation() {
    const std::size_t taken = largest;
    largest = 0;
    return taken;
}

}  // namespace ember::test
