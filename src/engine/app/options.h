#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace engine {

/// What the platform supplies to a run. An empty text stands for the default.
struct AppOptions {
    std::string title = "Emberroad";
    std::string dataDir;
    std::string cloudDir;
    std::string contentDir;
    std::string language;  ///< "en" or "ja".
    int windowWidth = 960;
    int windowHeight = 540;
    bool fullscreen = false;
    /// Adds the developers' panels over the frame.
    bool developer = false;

    /// No window and no real input devices: for tests and tools.
    bool offscreen = false;
};

/// Adds the game's options to a tool's own command line.
void AddCommandLineOptions(CLI::App& commandLine, AppOptions& options);

/// Reads the game's command line. After --help, --version or a mistake it has printed what there is to say and
/// returns the exit code.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, const std::string& version, AppOptions& options);

}  // namespace engine
