#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>

#include "engine/app/time.h"
#include "engine/platform/files.h"
#include "playtest/player.h"
#include "playtest/probes.h"
#include "sound/lock_step_sound.h"

#ifdef EMBERROAD_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace playtest {
namespace {

constexpr const char* kFailureScreenshot = "failure.png";

/// The step being played, for a crash to be told with its place and frame: the same seed and script reach it again.
const char* currentPlace = "";

/// Writes "file:line: frame N: the game crashed" with nothing but write(), as a signal handler must.
void TellWhereTheGameStopped() {
    char digits[16];
    int length = 0;
    for (unsigned frame = static_cast<unsigned>(engine::Time::GetFrameCount()); length == 0 || frame > 0; frame /= 10) {
        digits[length++] = static_cast<char>('0' + frame % 10);
    }
    char line[512];
    std::size_t used = 0;
    const auto append = [&](const char* text, std::size_t size = 0) {
        size = std::min(size == 0 ? std::strlen(text) : size, sizeof(line) - used);
        std::memcpy(line + used, text, size);
        used += size;
    };
    append(currentPlace);
    append(": frame ");
    while (length > 0) {
        append(&digits[--length], 1);
    }
    append(": the game crashed\n");
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, used);
}

void OnFatalSignal(int signal) {
    TellWhereTheGameStopped();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void TellWhereTheGameStopsOnACrash() {
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        std::signal(signal, OnFatalSignal);
    }
#ifdef EMBERROAD_SANITIZED
    // The sanitizers end the process on a fault without a signal.
    __sanitizer_set_death_callback(TellWhereTheGameStopped);
#endif
}

int PlayLeg(const Leg& leg, const SessionOptions& options) {
    Session session(options);
    Player player(session);
    for (const Step& step : leg) {
        currentPlace = step.place.c_str();
        try {
            player.Play(step);
        } catch (const std::exception& error) {
            fmt::print(stderr, "{}: frame {}: {}\n", step.place, engine::Time::GetFrameCount(), error.what());
            session.SaveScreenshot(kFailureScreenshot);
            fmt::print(stderr, "The screen is in {}. The game says: {}\n",
                       session.OutputPath(kFailureScreenshot).string(), DescribeGame());
            return EXIT_FAILURE;
        }
    }
    session.WriteReports();
    return EXIT_SUCCESS;
}

/// Nothing of the game is left over from the leg before but what it wrote to its folders.
bool PlayInNewProcess(const Leg& leg, const SessionOptions& options) {
    const pid_t child = fork();
    if (child == 0) {
        TellWhereTheGameStopsOnACrash();
        int result = EXIT_FAILURE;
        try {
            result = PlayLeg(leg, options);
        } catch (const std::exception& error) {
            fmt::print(stderr, "{}\n", error.what());
        }
        std::exit(result);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        throw Failure("cannot start the game's process");
    }
    if (WIFSIGNALED(status)) {
        throw Failure(fmt::format("the game crashed: {}", strsignal(WTERMSIG(status))));
    }
    return WEXITSTATUS(status) == EXIT_SUCCESS;
}

/// The reports of the legs after a restart are "stats.2.json", "stats.3.json" and so on.
std::string ReportName(const std::string& file, std::size_t leg) {
    if (file.empty() || leg == 0) {
        return file;
    }
    std::filesystem::path path(file);
    return path.replace_extension(std::to_string(leg + 1) + path.extension().string());
}

/// Each process records its own leg, into the run's data folder; the legs that were played are then joined into the
/// one file asked for, so that a play that restarts the game is heard whole.
std::string LegRecording(const std::string& dataDir, std::size_t leg) {
    return (std::filesystem::path(dataDir) / fmt::format("mix.leg{}.wav", leg + 1)).string();
}

void JoinRecordings(const std::string& audioFile, const std::string& dataDir, std::size_t legsPlayed) {
    std::vector<std::string> parts;
    for (std::size_t leg = 0; leg < legsPlayed; ++leg) {
        if (std::filesystem::exists(LegRecording(dataDir, leg))) {
            parts.push_back(LegRecording(dataDir, leg));
        }
    }
    ember::LockStepSound::JoinWavs(parts, audioFile);
    for (const std::string& part : parts) {
        std::filesystem::remove(part);
    }
}

bool WritesFiles(const std::vector<Leg>& legs) {
    return std::ranges::any_of(legs, [](const Leg& leg) {
        return std::ranges::any_of(leg,
                                   [](const Step& step) { return step.verb == "screenshot" || step.verb == "state"; });
    });
}

/// Screenshots and state files go where the options say, or else into the run's data folder: never into the folder
/// that the tool was started from. A fresh data folder that received any of them is kept, and named.
bool PlayScript(const std::string& script, const SessionOptions& options) {
    engine::TemporaryFolder dataFolder;
    const std::vector<Leg> legs = ReadScript(script);
    const std::string dataDir = options.app.dataDir.empty() ? dataFolder.Path().string() : options.app.dataDir;
    const std::filesystem::path outputDir =
        options.outputDir.empty() ? std::filesystem::path(dataDir) : options.outputDir;
    std::filesystem::create_directories(outputDir);
    bool passed = true;
    std::size_t played = 0;
    for (; played < legs.size() && passed; ++played) {
        SessionOptions own = options;
        own.app.offscreen = true;
        own.app.dataDir = dataDir;
        own.outputDir = outputDir;
        own.audioFile = options.audioFile.empty() ? "" : LegRecording(dataDir, played);
        own.statsFile = ReportName(options.statsFile, played);
        own.drawCombinationsFile = ReportName(options.drawCombinationsFile, played);
        passed = PlayInNewProcess(legs[played], own);
    }
    if (!options.audioFile.empty()) {
        JoinRecordings(options.audioFile, dataDir, played);
    }
    if (outputDir == dataFolder.Path() && (!passed || WritesFiles(legs))) {
        dataFolder.Keep();
        fmt::print("Screenshots and state files are in {}\n", outputDir.string());
    }
    return passed;
}

}  // namespace
}  // namespace playtest

int main(int argc, char** argv) {
    std::string script;
    playtest::SessionOptions options;
    options.app.language = "en";

    CLI::App commandLine("Plays Emberroad offscreen from a script, as fast as it can.");
    commandLine.add_option("script", script, "The steps to play (see docs/testing.md)")->required();
    engine::AddCommandLineOptions(commandLine, options.app);
    commandLine.add_option("--seed", options.seed, "Seeds the game, its sound and the monkey");
    commandLine.add_flag("--draw-all", options.drawAll, "Rasterise every frame, not only those of screenshots");
    commandLine.add_option("--audio-out", options.audioFile, "Record the mix as a WAVE file");
    commandLine.add_option("--stats", options.statsFile, "Write update times, live objects and peak memory as JSON");
    commandLine.add_option("--draw-combinations", options.drawCombinationsFile,
                           "List the draw combinations that frames met before they were prepared ahead");
    commandLine.add_option("--screenshot-dir", options.outputDir,
                           "Where screenshots and state files go (by default the data folder, which is then kept)");
    commandLine.add_flag("--full-monkey", options.fullMonkey,
                         "Play every monkey step's frames in full, also in a sanitized build");
    commandLine.add_flag("--empty-window", options.emptyWindow,
                         "Open the window without the game, so that --stats gives what the window alone costs");
    CLI11_PARSE(commandLine, argc, argv);

    try {
        return playtest::PlayScript(script, options) ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}: {}\n", script, error.what());
        return EXIT_FAILURE;
    }
}
