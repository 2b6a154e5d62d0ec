#include "sound_driver/foundation/unit_heap.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace QARN::Sd::test {
namespace {

constexpr std::size_t kUnitSize = 48;

TEST(UnitHeap, HandsOutUnitsInAddressOrderAndTheOneFreedLastFirst) {
    UnitHeap heap;
    ASSERT_EQ(heap.CreateUnitHeap(kUnitSize, 4, MemoryCategory::Driver, 16), ZOHT_OK);
    std::vector<void*> units;
    for (int i = 0; i < 3; ++i) {
        units.push_back(heap.Alloc());
        EXPECT_EQ(heap.GetIndex(units.back()), i);
    }
    heap.Free(units[0]);
    heap.Free(units[2]);
    EXPECT_EQ(heap.Alloc(), units[2]);
    EXPECT_EQ(heap.Alloc(), units[0]);
    // The fourth unit, never handed out before, comes once the freed ones are taken again.
    void* fourth = heap.Alloc();
    EXPECT_EQ(heap.GetIndex(fourth), 3);
    EXPECT_EQ(heap.Alloc(), nullptr);
    heap.Free(units[1]);
    EXPECT_EQ(heap.Alloc(), units[1]);
    EXPECT_EQ(heap.Alloc(), nullptr);
}

TEST(UnitHeap, ASecondCreationStartsAgainFromTheFirstUnit) {
    UnitHeap heap;
    ASSERT_EQ(heap.CreateUnitHeap(kUnitSize, 2, MemoryCategory::Driver, 16), ZOHT_OK);
    heap.Alloc();
    heap.Alloc();
    ASSERT_EQ(heap.CreateUnitHeap(kUnitSize, 2, MemoryCategory::Driver, 16), ZOHT_OK);
    EXPECT_EQ(heap.GetIndex(heap.Alloc()), 0);
    EXPECT_EQ(heap.GetIndex(heap.Alloc()), 1);
    EXPECT_EQ(heap.Alloc(), nullptr);
    heap.DestroyUnitHeap();
    EXPECT_EQ(heap.Alloc(), nullptr);
}

/// The pages of the block that hold the units, whole pages only, and how many of them are in memory.
int ResidentPages(const std::byte* first, std::size_t bytes, int& pages) {
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(first) + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(first) + bytes) / pageSize * pageSize;
    pages = static_cast<int>((end - begin) / pageSize);
    std::vector<unsigned char> resident(static_cast<std::size_t>(pages));
    if (mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()) != 0) {
        return -1;
    }
    int count = 0;
    for (const unsigned char page : resident) {
        count += page & 1;
    }
    return count;
}

// The mixer's pools are sized for every voice the driver may ever play, some megabytes, of which a game reaches few.
TEST(UnitHeap, APoolOfLargeUnitsTakesNoMemoryForTheUnitsNotYetHandedOut) {
    // Over the largest block that the C library may carve from its heap, so that it is fresh from the system.
    constexpr std::size_t kLargeUnit = 12 * 1024;
    constexpr int kUnits = 3000;
    UnitHeap heap;
    ASSERT_EQ(heap.CreateUnitHeap(kLargeUnit, kUnits, MemoryCategory::Codec, 16), ZOHT_OK);
    auto* first = static_cast<std::byte*>(heap.Alloc());
    ASSERT_NE(first, nullptr);
    int pages = 0;
    const int resident = ResidentPages(first, kLargeUnit * kUnits, pages);
    ASSERT_GE(resident, 0);
    ASSERT_GT(pages, 8000);
    // The allocator may write a few pages at the block's start; chaining every unit at creation wrote one a unit.
    EXPECT_LT(resident, 8) << "of " << pages << " pages";
}

}  // namespace
}  // namespace QARN::Sd::test
