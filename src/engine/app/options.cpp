/*
 * Turns the command line into `AppOptions`, or into an exit code when the run should end at once.
 * The options are bound to the fields of the caller's struct, so parsing writes straight into it
 * and a field whose option is absent keeps its default. Checks on values throw CLI11 errors during
 * the parse, and `ParseCommandLine` turns those into one line on standard error.
 */
#include "engine/app/options.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>

namespace engine {
namespace {

constexpr int kUsageExitCode = 2;
constexpr int kSmallestSide = 64;
constexpr int kLargestSide = 8192;

void ReadWindowSize(const std::string& text, AppOptions& options) {
    std::istringstream stream(text);
    char separator = 0;
    stream >> options.windowWidth >> separator >> options.windowHeight;
    // One test on each covers both sides, so portrait sizes pass too.
    const auto [shorter, longer] = std::minmax(options.windowWidth, options.windowHeight);
    // The second number must run to the end of the text: 1280x720 does, while 1280x720p leaves a
    // letter unread and is refused.
    if (stream.fail() || !stream.eof() || separator != 'x' || shorter < kSmallestSide || longer > kLargestSide) {
        throw CLI::ValidationError("--window", text + " is not a size such as 1280x720");
    }
}

}  // namespace

void AddCommandLineOptions(CLI::App& commandLine, AppOptions& options) {
    commandLine.add_option("--data-dir", options.dataDir, "Where saves and settings are kept")->type_name("FOLDER");
    commandLine.add_option("--cloud-dir", options.cloudDir, "A folder that your sync program mirrors, for cloud saves")
        ->type_name("FOLDER");
    commandLine.add_option("--content-dir", options.contentDir, "Where the game's content lies")->type_name("FOLDER");
    commandLine.add_option("--language", options.language, "Instead of the system's language")
        ->check(CLI::IsMember({"en", "ja"}));
    commandLine
        .add_option_function<std::string>(
            "--window", [&options](const std::string& text) { ReadWindowSize(text, options); }, "The window's size")
        ->type_name("WxH");
    commandLine.add_flag("--fullscreen", options.fullscreen, "Fill the display");
    commandLine.add_flag("--developer", options.developer, "Add the developers' panels over the game");
}

std::optional<int> ParseCommandLine(int argc, const char* const* argv, const std::string& version,
                                    AppOptions& options) {
    CLI::App commandLine(options.title);
    commandLine.set_version_flag("--version", options.title + " " + version);
    AddCommandLineOptions(commandLine, options);
    try {
        // CLI11 reports --help and --version by throwing `CLI::Success`, which derives from
        // `CLI::ParseError` and so must be caught first.
        commandLine.parse(argc, argv);
    } catch (const CLI::Success& finished) {
        return commandLine.exit(finished);
    } catch (const CLI::ParseError& mistake) {
        fmt::print(stderr, "{} (see --help)\n", mistake.what());
        return kUsageExitCode;
    }
    return std::nullopt;
}

}  // namespace engine
