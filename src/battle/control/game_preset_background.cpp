// GamePreset: the background map behind the stage, and the waves that some of them ripple with.

#include <array>
#include <string_view>

#include "battle/control/game_preset.h"
#include "data/battle/game_state.h"
#include "field/tilemap/tile_map.h"

namespace ember {
namespace {

/// The waves of a background, by the file name of its map.
struct BackgroundWaves {
    std::string_view map;
    float waveAX;
    float waveAY;
    float waveStepA;
    float waveBX;
    float waveBY;
    float waveStepB;
};

/// The summit's thin air shimmers slowly; the cave's damp ripples a little faster.
constexpr std::array<BackgroundWaves, 2> kBackgroundWaves{{
    {"summit", 0.0F, 0.0F, 0.0F, 8.0F, 0.015F, 0.03F},
    {"cave", 0.0F, 0.0F, 0.0F, 4.0F, 0.01F, 0.05F},
}};

/// The maps of the two switches of the closing show, and the waves of the first.
constexpr std::string_view kDefaultBackground = "maps/battle/road";
constexpr std::string_view kDefaultBackgroundKey = "road";
constexpr std::string_view kSecondBackground = "maps/battle/summit";

/// The text after the last directory separator.
std::string_view FileNamePart(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

void GamePreset::ApplyBackgroundWaves(std::string_view mapName) {
    const std::string_view key = FileNamePart(mapName);
    for (const BackgroundWaves& row : kBackgroundWaves) {
        if (row.map == key) {
            BackgroundParamsFound = true;
            WaveAX = row.waveAX;
            WaveAY = row.waveAY;
            WaveStepA = row.waveStepA;
            WaveBX = row.waveBX;
            WaveBY = row.waveBY;
            WaveStepB = row.waveStepB;
            return;
        }
    }
    BackgroundParamsFound = false;
    WaveAX = 0.0F;
    WaveAY = 0.0F;
    WavePhaseA = 0.0F;
    WaveStepA = 0.0F;
    WaveBX = 12.0F;
    WaveBY = 0.02F;
    WavePhaseB = 0.0F;
    WaveStepB = 0.02F;
}

void GamePreset::ReloadBackground(std::string_view map, std::string_view wavesOf) {
    ApplyBackgroundWaves(wavesOf);
    if (!_background) {
        return;
    }
    _background->Load(map);
    _background->FinishLoading();
    _background->SetScroll(_background->mapWidth / 2 - 6, _background->mapHeight / 2 + 1);
}

void GamePreset::LoadDefaultBackground() {
    ReloadBackground(kDefaultBackground, kDefaultBackgroundKey);
}

void GamePreset::LookupPresetByName() {
    ReloadBackground(kSecondBackground, GameState::MapName);
}

}  // namespace ember
