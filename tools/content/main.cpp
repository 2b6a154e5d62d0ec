/*
 * Takes five required folders from the command line, plans the formats on a builder and runs the
 * build. The game pack is written from the same folders once the build returns without errors.
 * Problems end up on stderr with a failing exit code, whether the result lists them or an
 * exception brings them.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include "content/builder.h"
#include "content/formats.h"
#include "content/pack_writer.h"
#include "engine/platform/files.h"

int main(int argc, char** argv) {
    content::BuildFolders folders;
    CLI::App app("Builds Emberroad's content from its sources.");
    app.add_option("--source", folders.source, "The sources")->required()->check(CLI::ExistingDirectory);
    app.add_option("--output", folders.output, "Where the game's files go")->required();
    app.add_option("--generated", folders.generated, "Where generated C++ goes")->required();
    app.add_option("--work", folders.work, "Where the builder remembers what it built")->required();
    app.add_option("--tool-cache", folders.toolCache, "Where the results of outside programs are kept")->required();
    CLI11_PARSE(app, argc, argv);

    try {
        // The hash covers the running program's own bytes, so it changes when the tool's code
        // does. If they can't be read, it is the hash of no bytes.
        const auto ownCode = engine::ReadFile("/proc/self/exe").value_or(engine::Bytes{});
        content::Builder builder(folders, content::HashBytes(ownCode));
        content::PlanAllFormats(builder);
        const content::BuildResult result = builder.Build();
        for (const std::string& error : result.errors) {
            fmt::print(stderr, "error: {}\n", error);
        }
        if (!result.errors.empty()) {
            return EXIT_FAILURE;
        }
        content::WriteGamePack(folders);
    } catch (const std::exception& error) {
        fmt::print(stderr, "error: {}\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
