/*
 * Exercises the sound driver's foundation and control helpers: fixed-capacity containers and
 * pools, raw memory blocks, a value that moves over time and a queue of delegates. Several tests
 * fill a helper to capacity, provoke a refusal and then read the contents back, so a failed call
 * that altered state would show. Where a helper is reached through static calls instead of an
 * object local to the test, the last lines free or release what was taken. ASSERT guards steps
 * that later ones build on; EXPECT lets the test carry on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sound_driver/control/delegate_manager.h"
#include "sound_driver/control/name_buffer.h"
#include "sound_driver/foundation/action_queue.h"
#include "sound_driver/foundation/containers.h"
#include "sound_driver/foundation/dynamic_value.h"
#include "sound_driver/foundation/hash_table.h"
#include "sound_driver/foundation/memory.h"
#include "sound_driver/foundation/unit_heap.h"

namespace QARN::Sd::test {
namespace {

TEST(UnitHeap, UnitsAreAtLeastEightBytesAndRoundedUpToTheirAlignment) {
    struct Case {
        std::size_t unitSize;
        std::size_t alignment;
        std::size_t expected;
    };
    // A size of 1 is raised to the 8-byte minimum, 56 is already a multiple of 8 and stays, and 60
    // goes up to the next multiple of 16, which is 64.
    for (const Case& c : {Case{1, 4, 8}, Case{56, 8, 56}, Case{60, 16, 64}}) {
        UnitHeap heap;
        ASSERT_EQ(heap.CreateUnitHeap(c.unitSize, 4, MemoryCategory::Driver, c.alignment), ZOHT_OK);
        EXPECT_EQ(heap.UnitSize(), c.expected) << c.unitSize << " aligned to " << c.alignment;
        void* first = heap.Alloc();
        void* second = heap.Alloc();
        // Asking for an alignment of 4 still has to give addresses that are multiples of 8.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % std::max<std::size_t>(c.alignment, 8), 0U);
        // The first two units of a fresh heap are neighbours in ascending order, with no per-unit
        // header between them.
        EXPECT_EQ(static_cast<std::byte*>(second) - static_cast<std::byte*>(first), c.expected);
    }
}

TEST(FixedList, AFreedIndexIsTheNextOneTakenAndJoinsTheEndOfTheWalk) {
    FixedList<int> list;
    ASSERT_EQ(list.Initialize(3), ZOHT_OK);
    for (int expected = 0; expected < 3; ++expected) {
        int index = -1;
        ASSERT_EQ(list.Add(&index, 10 + expected), ZOHT_OK);
        EXPECT_EQ(index, expected);
    }
    // All three places are taken, so the add is refused whatever index pointer it is given.
    EXPECT_EQ(list.Add(nullptr, 13), ZOHT_REFUSED);
    ASSERT_EQ(list.Remove(1), ZOHT_OK);
    int index = -1;
    ASSERT_EQ(list.Add(&index, 21), ZOHT_OK);
    EXPECT_EQ(index, 1);
    // The walk follows the order of adding, not the index: 21 sits at index 1 yet comes after 12,
    // which sits at index 2.
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{10, 12, 21}));

    // Indices out of range or not in use are refused and leave the list as it was.
    ASSERT_EQ(list.Remove(2), ZOHT_OK);
    // Index 2 was freed just above, -1 lies below the range, and 3 is one past the last index of a
    // list of three.
    for (int bad : {2, -1, 3}) {
        EXPECT_EQ(list.Remove(bad), ZOHT_REFUSED) << bad;
    }
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{10, 21}));
    EXPECT_EQ(list.Initialize(0), ZOHT_REFUSED);
}

TEST(FixedQueue, KeepsItsOrderAndRefusesWhatItHasNoRoomFor) {
    FixedQueue<int> queue;
    EXPECT_EQ(queue.Initialize(0), ZOHT_OUT_OF_RANGE);
    ASSERT_EQ(queue.Initialize(3), ZOHT_OK);
    int popped = 0;
    // The second round pushes 11 to 13 into a queue that has been filled and emptied once, so
    // places must become usable again after a pop.
    for (int round = 0; round < 2; ++round) {
        for (int value = 1; value <= 3; ++value) {
            ASSERT_EQ(queue.Push(value + round * 10), ZOHT_OK);
        }
        // The cast lets the result be compared with an unsigned constant whose top bit is set. The
        // pops that follow must not meet the refused 99.
        EXPECT_EQ(static_cast<std::uint32_t>(queue.Push(99)), 0xFF000001U);
        for (int value = 1; value <= 3; ++value) {
            ASSERT_TRUE(queue.Pop(popped));
            EXPECT_EQ(popped, value + round * 10);
        }
        EXPECT_FALSE(queue.Pop(popped));
    }
}

// One key for all instances puts them in the same chain, which makes their order within it
// observable.
struct Hashed : IHashObject {
    int GetHashKey() const override { return 5; }
};

TEST(HashTable, AHitMovesTheObjectToTheFrontAndKeepsTheOthersInOrder) {
    HashTable table;
    table.Initialize();
    Hashed a, b, c;
    // Registering puts an object at the front of its chain, so adding c, b, a gives a, b, c.
    for (Hashed* object : {&c, &b, &a}) {
        ASSERT_EQ(table.RegisterHashTable(object), ZOHT_OK);
    }
    const auto order = [&] {
        std::vector<const IHashObject*> chain;
        // Returning false tells Find to keep looking, so the callback sees the whole chain from
        // front to back.
        table.Find<Hashed>(5, [&](const Hashed& object) {
            chain.push_back(&object);
            return false;
        });
        return chain;
    };
    ASSERT_EQ(order(), (std::vector<const IHashObject*>{&a, &b, &c}));
    table.OnHit(5, &a);
    EXPECT_EQ(order(), (std::vector<const IHashObject*>{&a, &b, &c}));
    table.OnHit(5, &c);
    EXPECT_EQ(order(), (std::vector<const IHashObject*>{&c, &a, &b}));

    EXPECT_EQ(table.UnregisterHashTable(&a), ZOHT_OK);
    // A bucket of -1 marks an object that is in no table; unregistering it again is refused.
    EXPECT_EQ(a.GetHashLink().bucket, -1);
    EXPECT_EQ(table.UnregisterHashTable(&a), ZOHT_REFUSED);
    EXPECT_EQ(table.RegisterHashTable(nullptr), ZOHT_REFUSED);
    EXPECT_EQ(order(), (std::vector<const IHashObject*>{&c, &b}));
}

TEST(DynamicValue, FollowsItsCurveAndTakesAsLongAsItsRateNeeds) {
    DynamicValue value(0.5f);
    // With a duration of zero the target is reached at once, without waiting for an Advance.
    value.SetTarget(2.0f, 0.0f);
    EXPECT_FLOAT_EQ(value.GetValue(), 2.0f);
    EXPECT_TRUE(value.Advance(0.0f));  // still active until advanced once
    EXPECT_FALSE(value.Advance(0.01f));

    value.SetTarget(6.0f, 1.0f, ENVELOPE_CURVE_TYPES::SlowStart);
    value.Advance(0.5f);
    // Half way through one second the slow-start curve has covered 0.5 squared, or 0.25, of the
    // way from 2 to 6, which gives 3.
    EXPECT_FLOAT_EQ(value.GetValue(), 2.0f + 4.0f * 0.25f);

    DynamicValue limited(0.0f);
    limited.LimitRate(2.0f, 4.0f);
    limited.SetTarget(1.0f, 0.1f);
    // Rising by 1 at no more than 2 a second takes 0.5 seconds, so the limit overrides the 0.1
    // asked for.
    EXPECT_FLOAT_EQ(limited.RemainingSeconds(), 0.5f);
    limited.Advance(0.5f);
    limited.SetTarget(0.0f, 0.1f);  // falling, at 4 a second
    EXPECT_FLOAT_EQ(limited.RemainingSeconds(), 0.25f);
}

TEST(Memory, AnAlignedBlockKeepsItsRawBlockBelowItAndTheHeaderAtTheRawStart) {
    void* block = Memory::AlignedMalloc(16, 100, MemoryCategory::Effect);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0U);
    std::byte* raw = nullptr;
    // The pointer-sized slot just below the aligned block holds the address where the raw block
    // starts.
    std::memcpy(&raw, static_cast<std::byte*>(block) - sizeof raw, sizeof raw);
    // The gap must hold 16 bytes of header (marker, category and size) and the 8-byte raw pointer.
    EXPECT_GE(static_cast<std::byte*>(block) - raw, 24);
    std::uint32_t marker = 0;
    std::uint32_t category = 0;
    std::uint64_t size = 0;
    std::memcpy(&marker, raw, 4);
    std::memcpy(&category, raw + 4, 4);
    std::memcpy(&size, raw + 8, 8);
    EXPECT_EQ(marker, 0x7A0E7A0EU);
    EXPECT_EQ(category, 2U);
    // The recorded size covers the whole raw block: 100 bytes asked for, 24 below the block, and
    // 15 to allow for aligning to 16.
    EXPECT_EQ(size, 139U);
    Memory::AlignedFree(block);

    // A grown block keeps what the old one held.
    auto* bytes = static_cast<std::uint8_t*>(Memory::Malloc(4, MemoryCategory::Driver));
    ASSERT_NE(bytes, nullptr);
    std::memcpy(bytes, "abcd", 4);
    auto* grown = static_cast<std::uint8_t*>(Memory::Realloc(bytes, 8, MemoryCategory::Driver));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::memcmp(grown, "abcd", 4), 0);
    Memory::Free(grown);
}

TEST(ActionQueue, RequestsBeyondThePoolWaitUntilEveryPooledOneHasRun) {
    ActionQueue<int> queue;
    ASSERT_EQ(queue.Initialize(2), ZOHT_OK);
    for (int request = 1; request <= 3; ++request) {
        ASSERT_EQ(queue.Push(request), ZOHT_OK);
    }
    std::vector<int> order;
    int request = 0;
    ASSERT_TRUE(queue.Pop(request));
    order.push_back(request);
    // A record given back to the pool carries the next request, which goes before the one allocated singly.
    ASSERT_EQ(queue.Push(4), ZOHT_OK);
    while (queue.Pop(request)) {
        order.push_back(request);
    }
    // Request 3 found both pooled records in use and was allocated singly. Popping 1 freed a
    // record for 4, so 4 overtakes 3: order of arrival holds only among the pooled requests.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 3}));
}

TEST(NameBuffer, ACopyGivenBackIsReusedAndAnAddressItDidNotGiveIsIgnored) {
    const char* first = NameBuffer::PopBuffer("storm");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "storm");
    // Same text at another address: a match by content would wrongly give back the first copy, and
    // "calm" could then overwrite it.
    const char stranger[] = "storm";
    NameBuffer::PushBuffer(stranger);
    const char* second = NameBuffer::PopBuffer("calm");
    EXPECT_NE(second, first);
    EXPECT_STREQ(first, "storm");
    NameBuffer::PushBuffer(first);
    EXPECT_EQ(NameBuffer::PopBuffer("rain"), first);
    // A name of ZOHT_NAME_SIZE characters leaves no room for the terminating zero, so it is
    // refused, not cut short.
    EXPECT_EQ(NameBuffer::PopBuffer(std::string(ZOHT_NAME_SIZE, 'x')), nullptr);
    NameBuffer::Release();
}

/// Notes the order it ran in, and whether it counted as existing while it ran.
struct NotedDelegate : Driver::IDelegate {
    // Not owned, and used by Invoke without a check, so it must be set before the delegate is
    // queued.
    std::vector<int>* ran = nullptr;
    int tag = 0;
    std::uint32_t number = 0;
    bool existedWhileRunning = false;

    void Invoke() override {
        existedWhileRunning = Driver::DelegateManager::IsExist(number);
        ran->push_back(tag);
    }
};

TEST(DelegateManager, RunsRequestsInTheirOrderAndRefusesAFortyNinthThatWaits) {
    using Driver::DelegateManager;
    ASSERT_EQ(DelegateManager::Initialize(false), ZOHT_OK);
    std::vector<int> ran;
    // One delegate more than may wait, the last being kept for the refusal. The manager runs these
    // very objects, not copies, so the vector must not reallocate while any are queued.
    std::vector<NotedDelegate> delegates(DelegateManager::kMaxWaiting + 1);
    std::uint32_t expectedNumber = 0;
    // Twice round, so that the second batch wraps past the end of the ring.
    for (const int batch : {30, DelegateManager::kMaxWaiting}) {
        ran.clear();
        for (int tag = 0; tag < batch; ++tag) {
            NotedDelegate& delegate = delegates[tag];
            // Clears the flag left by the first batch, which could otherwise make the second pass
            // without having run.
            delegate = {};
            delegate.ran = &ran;
            delegate.tag = tag;
            ASSERT_EQ(DelegateManager::AddDelegate(delegate.number, delegate), ZOHT_OK);
            // Numbers start at 1 and carry on across batches, so 0 is free to mean no request.
            EXPECT_EQ(delegate.number, ++expectedNumber);
            EXPECT_TRUE(DelegateManager::IsExist(delegate.number));
        }
        if (batch == DelegateManager::kMaxWaiting) {
            // Starts at a value other than 0 to show that a refusal writes 0 itself.
            std::uint32_t refused = 7;
            EXPECT_EQ(DelegateManager::AddDelegate(refused, delegates.back()), ZOHT_REFUSED);
            EXPECT_EQ(refused, 0U);
        }
        // The delegates run inside this call, so their results can be read as soon as it returns.
        DelegateManager::RunWaiting();
        ASSERT_EQ(ran.size(), static_cast<std::size_t>(batch));
        for (int tag = 0; tag < batch; ++tag) {
            EXPECT_EQ(ran[tag], tag);
            EXPECT_TRUE(delegates[tag].existedWhileRunning) << tag;
            EXPECT_FALSE(DelegateManager::IsExist(delegates[tag].number)) << tag;
        }
    }
    EXPECT_FALSE(DelegateManager::IsExist(0));
    DelegateManager::Release();
}

}  // namespace
}  // namespace QARN::Sd::test
