#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "engine/platform/errors.h"
#include "engine/platform/files.h"
#include "engine/platform/folders.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"
#include "engine/platform/thread_pool.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(Files, AFailedReplaceKeepsTheOldFile) {
    const TemporaryFolder folder;
    const fs::path file = folder.Path() / "new folder" / "slot";
    ASSERT_TRUE(ReplaceFile(file, AsBytes("old")));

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
    EXPECT_EQ(seen, (std::set{-2, -1, 0, 1, 2}));
}

TEST(ThreadPool, ResultsWaitForTheMainThreadAndAThrowingJobIsReported) {
    ClearReportedErrors();
    ThreadPool pool(3);
    int delivered = 0;
    pool.Run([] { throw DataError("expected by this test"); });
    for (int i = 0; i < 50; ++i) {
        pool.Run([&] { pool.Post([&] { ++delivered; }); });
    }
    pool.WaitUntilIdle();
    EXPECT_EQ(delivered, 0);

    pool.RunPosted();
    EXPECT_EQ(delivered, 50);
    EXPECT_EQ(ReportedErrorCount(), 1);
    ClearReportedErrors();
}

}  // namespace
}  // namespace engine
