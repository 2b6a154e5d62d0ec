// The developers' viewer of menu prefabs: lists them, and shows the one clicked over the menus' backdrop.

#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include "engine/app/application.h"
#include "engine/scene/scene_object.h"
#include "menu_prefab_viewer.h"

/// With a number of frames the viewer runs that many and ends, leaving a picture when asked to.
int main(int argc, char** argv) {
    engine::AppOptions options{.title = "Emberroad menu prefabs"};
    CLI::App commandLine("Shows the game's menu prefabs one at a time");
    engine::AddCommandLineOptions(commandLine, options);
    int frames = 0;
    std::string screenshot;
    commandLine.add_option("--frames", frames, "Run this many frames, then end");
    commandLine.add_option("--screenshot", screenshot, "Save the last frame here")->type_name("PNG");
    CLI11_PARSE(commandLine, argc, argv);
    try {
        engine::Application application(options);
        engine::SceneObject::Create("Menu prefab viewer")->AddComponent<ember::MenuPrefabViewer>();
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
