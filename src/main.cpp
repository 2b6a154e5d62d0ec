/*
 * Runs the engine's application, which installs the game with the developer option through a
 * callback.
 */
#include "core/game_bootstrap.h"
#include "engine/app/application.h"

int main(int argc, char** argv) {
    return engine::RunApplication(argc, argv, EMBERROAD_VERSION,
                                  [](const engine::AppOptions& options) { ember::InstallGame(options.developer); });
}
