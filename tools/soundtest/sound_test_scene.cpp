#include "sound_test_scene.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "sound/audio_host.h"
#include "sound/sound_names.h"
#include "sound/sound_test_panel.h"
#include "sound/zoht_components.h"
#include "sound/zoht_controls.h"
#include "sound/zoht_player_panels.h"

namespace ember::soundtest {
namespace {

/// A component's fields must be set before it wakes, so its object is switched on only afterwards.
template <class Player, class Panel, class Configure>
void AddPlayer(const std::string& name, float panelX, Configure configure) {
    const engine::SceneObjectHandle object = engine::SceneObject::Create(name);
    object->SetActive(false);
    configure(*object->AddComponent<Player>());
    object->AddComponent<Panel>(panelX, kPlayersTop);
    object->SetActive(true);
}

}  // namespace

void InstallPlayers() {
    engine::SceneObject::Create("Sound driver")->AddComponent<ZohtSystem>(SoundNames::ConfigurationResource);
    engine::SceneObject::Create("Listener")->AddComponent<ZohtListener>();
    constexpr int kRoadTune = 21;
    const std::string road = SoundNames::Numbered(SoundNames::MusicWord, kRoadTune);
    AddPlayer<ZohtMusic, ZohtMusicPlayerPanel>(kMusicObject, kMusicPanelX, [&](ZohtMusic& music) {
        music.loadMode = ZohtLoadMode::StreamingAssets;
        music.streamingFilePath = SoundNames::StreamedMusicFile(road);
        music.playOnStart = true;
        // Two layers a section, and both sections sound across a change.
        music.streamSplitCount = 4;
    });
    // A flourish of the scenes' effects.
    constexpr int kFlourish = 7;
    AddPlayer<ZohtSoundPlayer, ZohtSoundPlayerPanel>(kEffectObject, kEffectPanelX, [](ZohtSoundPlayer& player) {
        player.zohtSoundFile = SoundNames::SeFullName(SoundNames::Numbered(SoundNames::CategoryWords[0], kFlourish));
    });
    // Its rows stand above the players' panels.
    engine::SceneObject::Create("Mix")->AddComponent<ZohtCategoryList>();
}

void InstallNumberedTest() {
    const engine::SceneObjectHandle object = engine::SceneObject::Create("Sound test by number");
    object->AddComponent<AudioHost>();
    object->AddComponent<SoundTestPanel>();
}

}  // namespace ember::soundtest
