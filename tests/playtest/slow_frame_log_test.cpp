#include "playtest/slow_frame_log.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <array>
#include <string>

namespace playtest {
namespace {

long HeapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long>(heap.uordblks + heap.hblkhd);
}

constexpr std::array<const char*, 4> kScenes = {
    "maps/village, state 5, screen 113",
    "maps/road, state 5, screen 113",
    "battle 3, state 7, screen 113",
    "army battle 1, state 10, screen 40",
};

/// One round of a soak: a few slow frames in each of the scenes that it shows.
void PlayRound(SlowFrameLog& log, std::size_t& frame) {
    for (const char* scene : kScenes) {
        log.Add(frame, scene, {.updateMs = 20, .uploads = 3});
        frame += 1000;
    }
}

// A soak meets the same scenes round after round, and the heap's trend leaves out what the log counts: all that the
// log keeps must be counted, or the tool's own records read as the game's growth.
TEST(SlowFrameLog, EveryByteThatManyRoundsKeepIsCounted) {
    SlowFrameLog log;
    std::size_t frame = 0;
    PlayRound(log, frame);
    const long uncountedAtFirst = HeapInUse() - static_cast<long>(log.HeapBytes());
    constexpr int kRounds = 5000;
    for (int round = 1; round < kRounds; ++round) {
        PlayRound(log, frame);
    }
    ASSERT_EQ(log.Size(), kRounds * kScenes.size());
    const long uncountedAtLast = HeapInUse() - static_cast<long>(log.HeapBytes());
    // Twenty thousand frames kept apart, with their own descriptions, would leave megabytes uncounted; what is left is
    // the allocator's own room about the log's one block.
    EXPECT_LT(uncountedAtLast - uncountedAtFirst, 8 * 1024);
}

TEST(SlowFrameLog, FindsEachFrameWithItsSceneAndWork) {
    SlowFrameLog log;
    log.Add(4, kScenes[0], {.updateMs = 18});
    log.Add(9, kScenes[1], {.updateMs = 30, .batches = 12});
    log.Add(15, kScenes[0], {.waitMs = 25});
    EXPECT_EQ(log.Find(4).scene, kScenes[0]);
    EXPECT_EQ(log.Find(4).work.updateMs, 18);
    EXPECT_EQ(log.Find(9).scene, kScenes[1]);
    EXPECT_EQ(log.Find(9).work.batches, 12);
    EXPECT_EQ(log.Find(15).scene, kScenes[0]);
    EXPECT_EQ(log.Find(15).work.waitMs, 25);
    for (const std::size_t absent : {0, 5, 14, 16}) {
        EXPECT_TRUE(log.Find(absent).scene.empty()) << absent;
    }
}

}  // namespace
}  // namespace playtest
