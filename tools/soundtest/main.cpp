// The developers' sound test: the road's tune streamed from its file, beside an effect from memory, each with a panel
// that plays it and changes its section, mode, volume and pitch while it sounds; the driver's categories and effect
// presets have panels of their own. With --numbers it tries the game's effects and tunes by number through the audio
// manager instead, as the game itself plays them.

#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include "engine/app/application.h"
#include "engine/scene/scene_object.h"
#include "sound/audio_host.h"
#include "sound/sound_names.h"
#include "sound/sound_test_panel.h"
#include "sound/zoht_components.h"
#include "sound/zoht_controls.h"
#include "sound/zoht_native.h"
#include "sound/zoht_player_panels.h"

namespace {

using namespace ember;

/// The categories' rows stand above the players' panels.
constexpr float kPlayersTop = 140.0f;

/// A component's fields must be set before it wakes, so its object is switched on only afterwards.
template <class Player, class Panel, class Configure>
void AddPlayer(const std::string& name, float panelX, Configure configure) {
    const engine::SceneObjectHandle object = engine::SceneObject::Create(name);
    object->SetActive(false);
    configure(*object->AddComponent<Player>());
    object->AddComponent<Panel>(panelX, kPlayersTop);
    object->SetActive(true);
}

void InstallSoundTest() {
    ZohtNative::UseAudioDevice();
    engine::SceneObject::Create("Sound driver")->AddComponent<ZohtSystem>(SoundNames::ConfigurationResource);
    engine::SceneObject::Create("Listener")->AddComponent<ZohtListener>();
    constexpr int kRoadTune = 21;
    const std::string road = SoundNames::Numbered(SoundNames::MusicWord, kRoadTune);
    AddPlayer<ZohtMusic, ZohtMusicPlayerPanel>("Road tune", 0.0f, [&](ZohtMusic& music) {
        music.loadMode = ZohtLoadMode::StreamingAssets;
        music.streamingFilePath = SoundNames::StreamedMusicFile(road);
        music.playOnStart = true;
        // Two layers a section, and both sections sound across a change.
        music.streamSplitCount = 4;
    });
    AddPlayer<ZohtSoundPlayer, ZohtSoundPlayerPanel>("Effect", 480.0f, [](ZohtSoundPlayer& player) {
        player.zohtSoundFile = SoundNames::SeFullName(SoundNames::Numbered(SoundNames::CategoryWords[0], 1));
    });
    engine::SceneObject::Create("Mix")->AddComponent<ZohtCategoryList>();
}

/// The audio manager with its own life cycle, and the panel that plays effects and tunes by number.
void InstallNumberedTest() {
    const engine::SceneObjectHandle object = engine::SceneObject::Create("Sound test by number");
    object->AddComponent<AudioHost>();
    object->AddComponent<SoundTestPanel>();
}

}  // namespace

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
            InstallNumberedTest();
        } else {
            InstallSoundTest();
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
