/*
 * Checks the platform layer through its visible effects: memory given back to the system, files
 * replaced and read, preferences kept on disk, seeded random numbers and the thread pool. The file
 * and preference tests work in a temporary folder of their own. The pool test clears the shared
 * error count before and after itself, so the count that it checks is its own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "engine/platform/errors.h"
#include "engine/platform/files.h"
#include "engine/platform/folders.h"
#include "engine/platform/memory.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"
#include "engine/platform/thread_pool.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// What the process has in memory, in kibibytes.
[[maybe_unused]] long ResidentKiB() {
    long pages = 0;
    long resident = 0;
    if (FILE* file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(file);
    }
    // The second number of statm counts resident pages, and the factor takes a page as 4 KiB. A
    // file that cannot be opened or read gives 0.
    return resident * 4;
}

TEST(Memory, FreedBlocksBetweenKeptOnesGoBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer keeps freed memory of its own";
#else
    // Blocks small enough to come from the heap itself, where a freed one stays between those that are kept.
    constexpr std::size_t kBlock = 32 * 1024;
    constexpr int kBlocks = 1024;
    constexpr int kKeepEvery = 16;
    std::vector<std::unique_ptr<char[]> > blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.push_back(std::make_unique<char[]>(kBlock));
        std::memset(blocks.back().get(), 1, kBlock);
    }
    for (int i = 0; i < kBlocks; ++i) {
        // Keeps blocks 15, 31 and so on up to the very last, 1023. The top of the heap thus stays
        // in use, and the freed memory lies in gaps of 15 blocks.
        if (i % kKeepEvery != kKeepEvery - 1) {
            blocks[static_cast<std::size_t>(i)].reset();
        }
    }
    const long before = ResidentKiB();
    ReturnFreeMemory();
    // 32 KiB x (1024 - 64) = 30720 KiB are freed, and more than half of that, 15360 KiB, must
    // leave the process.
    const long freedKiB = static_cast<long>(kBlock / 1024) * (kBlocks - kBlocks / kKeepEvery);
    EXPECT_GT(before - ResidentKiB(), freedKiB / 2) << "of " << freedKiB << " KiB freed";
#endif
}

TEST(Files, AFailedReplaceKeepsTheOldFile) {
    const TemporaryFolder folder;
    const fs::path file = folder.Path() / "new folder" / "slot";
    // The parent "new folder" does not exist yet, so this also needs the replacement to create it.
    ASSERT_TRUE(ReplaceFile(file, AsBytes("old")));

    // A folder that holds the name slot.tmp keeps a file of that name from being written, which
    // makes the next replacement fail.
    fs::create_directory(file.string() + ".tmp");
    EXPECT_FALSE(ReplaceFile(file, AsBytes("new")));
    EXPECT_EQ(AsText(ReadFile(file).value()), "old");
}

TEST(Files, NamesCannotLeaveTheirFolder) {
    for (const char* name : {"a", "a/b.png", "a..b"}) {
        EXPECT_TRUE(IsContainedName(name)) << name;
    }
    for (const char* name : {"", "/etc/passwd", "..", "a/../../b"}) {
        EXPECT_FALSE(IsContainedName(name)) << name;
    }
}

TEST(Preferences, ArePrivateAndSurviveADamagedFile) {
    const TemporaryFolder folder;
    folders::SetPersistent(folder.Path());
    const fs::path file = folder.Path() / "preferences.json";
    ASSERT_TRUE(ReplaceFile(file, AsBytes("{broken")));
    EXPECT_EQ(preferences::Get("token", "none"), "none");

    preferences::Set("token", "ひみつ");
    EXPECT_EQ(preferences::Get("token"), "ひみつ");
    // Equality, not a mask: any right for the group or for others fails the test.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    preferences::Remove("token");
    EXPECT_FALSE(preferences::Has("token"));
}

TEST(Random, ASeedRepeatsAndARangeExcludesItsEnd) {
    Random first(7);
    Random second(7);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int value = first.Range(-2, 3);
        EXPECT_EQ(value, second.Range(-2, 3));
        seen.insert(value);
    }
    // Holds both ways: 200 draws must reach all five values, and the end, 3, must not turn up.
    EXPECT_EQ(seen, (std::set{-2, -1, 0, 1, 2}));
}

TEST(ThreadPool, ResultsWaitForTheMainThreadAndAThrowingJobIsReported) {
    ClearReportedErrors();
    ThreadPool pool(3);
    int delivered = 0;
    pool.Run([] { throw DataError("expected by this test"); });
    for (int i = 0; i < 50; ++i) {
        // The jobs run on the workers, but the increments wait in the queue for RunPosted on this
        // thread, so a plain int is enough.
        pool.Run([&] { pool.Post([&] { ++delivered; }); });
    }
    // Without this wait some jobs might not have posted yet, and RunPosted could deliver fewer
    // than 50.
    pool.WaitUntilIdle();
    EXPECT_EQ(delivered, 0);

    pool.RunPosted();
    EXPECT_EQ(delivered, 50);
    EXPECT_EQ(ReportedErrorCount(), 1);
    ClearReportedErrors();
}

}  // namespace
}  // namespace engine
