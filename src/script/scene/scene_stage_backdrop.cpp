// The moving layers of weather over the battle stage: a pair of looping models, the back one waved through camera 0.

#include <memory>
#include <string_view>

#include "data/battle/game_state.h"
#include "render/display/display_object.h"
#include "render/screen_manager.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

/// Kind 8 wins over the battle's own kind, and waves with the record of kind 0.
constexpr int kOverridingKind = 8;
constexpr int kLayerCamera = 0;
constexpr int kFrontQueue = 2700;
/// How far the waves' phases run on each frame.
constexpr float kPhaseStepA = 0.01F;
constexpr float kPhaseStepB = 0.02F;

struct BackdropModels {
    int kind;
    std::string_view back;
    std::string_view front;
};

constexpr std::array<BackdropModels, 5> kBackdrops{{
    {1, "models/effects/backdrop_mist_back.mdl", "models/effects/backdrop_mist_front.mdl"},
    {2, "models/effects/backdrop_embers_back.mdl", "models/effects/backdrop_embers_front.mdl"},
    {3, "models/effects/backdrop_snow_back.mdl", "models/effects/backdrop_snow_front.mdl"},
    {4, "models/effects/backdrop_rain_back.mdl", "models/effects/backdrop_rain_front.mdl"},
    {kOverridingKind, "models/effects/backdrop_fireflies_back.mdl", "models/effects/backdrop_fireflies_front.mdl"},
}};

const BackdropModels* FindBackdrop(int kind) {
    for (const BackdropModels& models : kBackdrops) {
        if (models.kind == kind) {
            return &models;
        }
    }
    return nullptr;
}

std::unique_ptr<DisplayObject> LoadLoopingLayer(std::string_view name) {
    auto layer = std::make_unique<DisplayObject>();
    layer->CreateModel(name);
    layer->SetLoop(true);
    layer->SetScale(1, 1);
    return layer;
}

}  // namespace

void SceneStage::InitWaveParams() {
    // Frequency and amplitude by kind; a frequency of 0 leaves that wave out.
    constexpr std::array<engine::Vec2, kBackdropKinds> kWavesA{
        {{0.01F, 0.01F}, {20, 0.01F}, {30, 0.003F}, {0, 0}, {20, 0.01F}}};
    constexpr std::array<engine::Vec2, kBackdropKinds> kWavesB{
        {{0, 0.02F}, {0, 0.02F}, {6, 0.003F}, {4, 0.008F}, {0, 0.02F}}};
    for (std::size_t k = 0; k < kBackdropKinds; ++k) {
        _backdropWavesA[k].x = kWavesA[k].x;
        _backdropWavesA[k].y = kWavesA[k].y;
        _backdropWavesB[k].x = kWavesB[k].x;
        _backdropWavesB[k].y = kWavesB[k].y;
    }
}

void SceneStage::DrawBackdrop() {
    const int kind = GameState::StageBackdropOverride == kOverridingKind ? kOverridingKind : GameState::StageBackdrop;
    const BackdropModels* models = FindBackdrop(kind);
    // A kind that names no pair shows nothing, as kind 0 does.
    if (models == nullptr || !_backgroundEffectOn) {
        return;
    }
    if (kind != _backdropKind) {
        ReleaseBackgroundEffect();
        _backgroundBack = LoadLoopingLayer(models->back);
        _backgroundFront = LoadLoopingLayer(models->front);
        _backgroundFront->SetRenderQueue(kFrontQueue);
        _backdropKind = kind;
    }
    _backgroundFront->Update();
    _backgroundFront->Draw();
    ScreenManager::BeginCamera(kLayerCamera);
    _backgroundBack->Update();
    _backgroundBack->Draw();
    ScreenManager::RenderCamera(kLayerCamera);

    const auto wave = static_cast<std::size_t>(kind == kOverridingKind ? 0 : kind);
    _backdropWavesA[wave].z += kPhaseStepA;
    _backdropWavesB[wave].z += kPhaseStepB;
    ScreenManager::DrawTextureEffect(0, 0, ScreenManager::GetCameraTexture(kLayerCamera), kFrontQueue, engine::kWhite,
                                     _backdropWavesA[wave], _backdropWavesB[wave]);
}

}  // namespace ember
