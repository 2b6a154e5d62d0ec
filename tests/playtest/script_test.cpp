#include "playtest/script.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/files.h"

namespace playtest {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(engine::ReplaceFile(file, engine::AsBytes(text)));
}

// A long run of scripts, each starting with the one before, is read in full: depth alone is no cycle.
TEST(ScriptIncludes, ADeepChainIsReadInOrder) {
    const engine::TemporaryFolder folder;
    constexpr int kFiles = 20;
    Write(folder.Path() / "s0.play", "wait 0\n");
    for (int index = 1; index < kFiles; ++index) {
        Write(folder.Path() / ("s" + std::to_string(index) + ".play"),
              "include s" + std::to_string(index - 1) + ".play\nwait " + std::to_string(index) + "\n");
    }

    const std::vector<Leg> legs = ReadScript(folder.Path() / ("s" + std::to_string(kFiles - 1) + ".play"));
    ASSERT_EQ(legs.size(), 1u);
    ASSERT_EQ(legs[0].size(), static_cast<std::size_t>(kFiles));
    for (int index = 0; index < kFiles; ++index) {
        EXPECT_EQ(legs[0][index].verb, "wait");
        EXPECT_EQ(legs[0][index].Number(0), index);
    }
}

// A file read in one branch may be read again in the next, and in a body that `if` names.
TEST(ScriptIncludes, AFileSharedByTwoBranchesIsReadEachTime) {
    const engine::TemporaryFolder folder;
    Write(folder.Path() / "common.play", "wait 1\n");
    Write(folder.Path() / "left.play", "include common.play\n");
    Write(folder.Path() / "right.play", "include common.play\n");
    Write(folder.Path() / "top.play", "include left.play\ninclude right.play\nif scene battle common.play\n");

    const std::vector<Leg> legs = ReadScript(folder.Path() / "top.play");
    ASSERT_EQ(legs.size(), 1u);
    ASSERT_EQ(legs[0].size(), 3u);
    EXPECT_EQ(legs[0][2].verb, "if");
    EXPECT_EQ(legs[0][2].body.size(), 1u);
}

// A file that stands on the stack of open includes, however its path is spelled, is refused.
TEST(ScriptIncludes, ACycleIsRefused) {
    const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> cases = {
        {"itself", {{"a.play", "include a.play\n"}}},
        {"through another", {{"a.play", "include b.play\n"}, {"b.play", "wait 1\ninclude a.play\n"}}},
        {"spelled otherwise", {{"a.play", "include sub/b.play\n"}, {"sub/b.play", "include ../a.play\n"}}},
        {"through a while body", {{"a.play", "while scene field 10 b.play\n"}, {"b.play", "include a.play\n"}}},
    };
    for (const auto& [name, files] : cases) {
        const engine::TemporaryFolder folder;
        for (const auto& [file, text] : files) {
            Write(folder.Path() / file, text);
        }
        try {
            ReadScript(folder.Path() / "a.play");
            ADD_FAILURE() << name << ": read without complaint";
        } catch (const Failure& failure) {
            EXPECT_NE(std::string(failure.what()).find("includes itself"), std::string::npos)
                << name << ": " << failure.what();
        }
    }
}

}  // namespace
}  // namespace playtest
