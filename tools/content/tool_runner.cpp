/*
 * Runs outside programs for the build and keeps their results, so that a run with the same
 * command, inputs and output name is answered from the cache. RunTool hashes the run, looks for a
 * file of that name, and otherwise writes the inputs to a temporary folder, spawns the program
 * there and stores what it left. WriteIfChanged puts both inputs and results on disk.
 */
#include "content/tool_runner.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "engine/platform/files.h"

namespace content {
namespace fs = std::filesystem;
namespace {

constexpr const char* kLogName = "tool.log";

// Each hash seeds the next, so the order of the words counts. The inputs come from a sorted map,
// so the order in which they were added does not.
std::uint64_t HashRun(const ToolRun& run) {
    std::uint64_t hash = HashBytes(engine::AsBytes(run.output));
    for (const std::string& word : run.command) {
        hash = HashBytes(engine::AsBytes(word), hash);
    }
    for (const auto& [name, bytes] : run.inputs) {
        hash = HashBytes(bytes, HashBytes(engine::AsBytes(name), hash));
    }
    return hash;
}

// Takes the words by value because the argument list needs pointers to writable characters, which
// must live until the spawn.
bool Spawn(std::vector<std::string> command, const fs::path& folder) {
    std::vector<char*> arguments;
    for (std::string& word : command) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order: the folder changes first so that the log's relative name
    // lands in it, and the output is opened before the errors are joined to it.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, kLogName, O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int error = posix_spawnp(&child, arguments.front(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    int status = 0;
    // A failed spawn must not reach waitpid, where a child of 0 would mean any child of the
    // process group. A program ended by a signal counts as failed.
    return error == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

engine::Bytes RunTool(const ToolRun& run, const fs::path& cache) {
    const fs::path cached = cache / fmt::format("{:016x}", HashRun(run));
    if (auto bytes = engine::ReadFile(cached)) {
        return std::move(*bytes);
    }

    const engine::TemporaryFolder folder;
    for (const auto& [name, bytes] : run.inputs) {
        WriteIfChanged(folder.Path() / name, bytes);
    }
    const bool succeeded = Spawn(run.command, folder.Path());
    auto output = engine::ReadFile(folder.Path() / run.output);
    // A clean exit without the output file is a failure too. Throwing before the cache is written
    // means that a failed run is tried again next time.
    if (!succeeded || !output) {
        const engine::Bytes log = engine::ReadFile(folder.Path() / kLogName).value_or(engine::Bytes{});
        throw std::runtime_error(fmt::format("{} failed\n{}", run.command.front(), engine::AsText(log)));
    }
    WriteIfChanged(cached, *output);
    return std::move(*output);
}

std::uint64_t HashBytes(engine::ByteView bytes, std::uint64_t seed) {
    constexpr std::uint64_t kMixer = 0x9E3779B97F4A7C15;
    // With seed 0 the second term vanishes and the plain hash is left.
    return std::hash<std::string_view>{}(engine::AsText(bytes)) + (seed ^ (seed >> 29)) * kMixer;
}

void WriteIfChanged(const fs::path& path, engine::ByteView bytes) {
    if (const auto old = engine::ReadFile(path); old && std::ranges::equal(*old, bytes)) {
        return;
    }
    // Several builds may share a folder, so each thread has a temporary file of its own.
    fs::create_directories(path.parent_path());
    const fs::path temporary = fmt::format("{}.{}", path.string(), gettid());
    std::ofstream file(temporary, std::ios::binary);
    file << engine::AsText(bytes);
    // Closing flushes what is still buffered, so the check below also sees late errors such as a
    // full disk.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
    // The temporary file lies in the same folder, so the rename swaps it in whole and readers
    // never meet a half-written file.
    fs::rename(temporary, path);
}

}  // namespace content
