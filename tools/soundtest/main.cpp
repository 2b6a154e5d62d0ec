// The developers' sound test (its scene says what it holds). With --numbers it tries the game's effects and tunes by
// number through the audio manager instead, as the game itself plays them.

#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include "engine/app/application.h"
#include "sound/zoht_native.h"
#include "sound_test_scene.h"

/// With a number of frames the test runs that many and ends, leaving a picture of its panels when asked to.
int main(int argc, char** argv) {
    engine::AppOptions options{.title = "Emberroad sound test"};
    CLI::App commandLine("Plays the game's sounds through panels");
    engine::AddCommandLineOptions(commandLine, options);
    int frames = 0;
    std::string screenshot;
    commandLine.add_option("--frames", frames, "Run this many frames, then end");
    commandLine.add_option("--screenshot", screenshot, "Save the last frame here")->type_name("PNG");
    bool byNumber = false;
    commandLine.add_flag("--numbers", byNumber, "Try the game's effects and tunes by number");
    CLI11_PARSE(commandLine, argc, argv);
    try {
        engine::Application application(options);
        if (byNumber) {
            ember::soundtest::InstallNumberedTest();
        } else {
            ember::ZohtNative::UseAudioDevice();
            ember::soundtest::InstallPlayers();
        }
        if (frames <= 0) {
            return application.Run();
        }
        for (int frame = 0; frame < frames && application.Step(); ++frame) {
        }
        if (!screenshot.empty()) {
            application.SaveScreenshot(screenshot);
        }
        return application.GetExitCode();
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
