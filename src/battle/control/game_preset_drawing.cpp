// GamePreset: what the battle draws besides the stage's scenes.

#include "battle/control/game_preset.h"
#include "core/util/game_util.h"
#include "data/battle/game_state.h"
#include "field/tilemap/tile_map.h"
#include "menu/command/gauge_number_display.h"
#include "render/components/background_layers.h"
#include "render/screen_manager.h"
#include "render/sprite_2d.h"
#include "script/scene/commands/screen_capture_commands.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

/// The camera that the background is drawn into while a layer of the stage reshapes it.
constexpr int kBackgroundCamera = 0;
/// The spotlight's queues: the background as it is, the mask over the screen, the ellipse cut into the mask, and the
/// trembling copy that shows only inside it.
constexpr int kSpotlightBackQueue = 2600;
constexpr int kSpotlightMaskQueue = 2601;
constexpr int kSpotlightShapeQueue = 2602;
constexpr int kSpotlightCopyQueue = 2603;
constexpr int kSpotlightSegments = 32;
constexpr engine::Vec2 kSpotlightCentre{270, 270};
/// How far the copy inside the spotlight trembles, each way, and the depth at which it lies behind the mask.
constexpr int kSpotlightTremble = 5;
constexpr float kSpotlightCopyDepth = 0.98F;
/// The mask reaches past the screen's edges.
constexpr int kMaskMargin = 4;
/// Where the background's middle stands against the screen's.
constexpr int kBackgroundShiftLeft = 6;
constexpr int kBackgroundShiftDown = 1;
/// The background's layers lie just under the enemies' models.
constexpr int kPlainLayerQueue = 2650;
constexpr int kShapedLayerQueue = 2651;

bool AnyBackgroundLayer() {
    return GamePreset::RotateEffect || GamePreset::OverlayA || GamePreset::OverlayB || GamePreset::OverlayC;
}

engine::TextureHandle RenderBackground() {
    ScreenManager::RenderCamera(kBackgroundCamera);
    return ScreenManager::GetCameraTexture(kBackgroundCamera);
}

void DrawSpotlight() {
    const engine::TextureHandle picture = RenderBackground();
    ScreenManager::DrawTexture(0, 0, picture, kSpotlightBackQueue, DrawFlags::kOpaque);
    ScreenManager::FillRect(-kMaskMargin, -kMaskMargin, kSpotlightMaskQueue, kScreenWidth + 2 * kMaskMargin,
                            kScreenHeight + 2 * kMaskMargin, 0);
    if (GamePreset::RotateAngle > 0) {
        ScreenManager::FillShape(kSpotlightSegments, kSpotlightShapeQueue, kSpotlightCentre.x, kSpotlightCentre.y,
                                 GamePreset::RotateAngle, 1, GamePreset::RotateScale / GamePreset::RotateAngle);
    }
    const int dx = GameUtil::RandomRange(-kSpotlightTremble, kSpotlightTremble);
    const int dy = GameUtil::RandomRange(-kSpotlightTremble, kSpotlightTremble);
    ScreenManager::DrawTexture(dx, dy, picture, kSpotlightCopyQueue, DrawFlags::kNone, 1, kSpotlightCopyDepth);
}

/// The layers that the stage's commands switch on, from the background that camera 0 took.
void DrawBackgroundLayers(const SceneScriptPlayer& stage) {
    const ScreenCaptureCommands& captures = stage.ScreenCaptures();
    if (GamePreset::OverlayA) {
        ScreenManager::DrawTextureVariant(0, 0, RenderBackground(), TextureVariant::RippleRows, kPlainLayerQueue,
                                          engine::kWhite, captures.OverlayAmount());
    }
    if (GamePreset::OverlayB) {
        ScreenManager::DrawTextureVariant(0, 0, RenderBackground(), TextureVariant::Zoom, kShapedLayerQueue,
                                          engine::kWhite, captures.CaptureZoom());
    }
    if (GamePreset::OverlayC) {
        const engine::TextureHandle picture = RenderBackground();
        ScreenManager::DrawTexture(0, 0, picture, kPlainLayerQueue, DrawFlags::kOpaque);
        ScreenManager::DrawTextureVariant(0, 0, picture, TextureVariant::Slide, kShapedLayerQueue, engine::kWhite,
                                          captures.SlideOffset());
    }
}

}  // namespace

void GamePreset::PlaceBackground() {
    // The map's middle, a little left of and below the screen's, moved by the screen jolt.
    const int x = _background->mapWidth / 2 + ScreenOffset.x - kBackgroundShiftLeft;
    const int y = _background->mapHeight / 2 + ScreenOffset.y + kBackgroundShiftDown;
    // A map with waves of its own sways instead of shaking, and so does any map while a scene holds the battle.
    if ((!BackgroundParamsFound && !InputLocked) || EffectHold) {
        const glm::ivec2 shaken(_shake.GetOffset());
        _background->SetScroll(shaken.x + x, shaken.y + y);
        _background->Update();
        return;
    }
    _background->SetScroll(x, y);
    WavePhaseA += WaveStepA;
    WavePhaseB += WaveStepB;
    _background->UpdateWithColours({WaveAX, WaveAY, WavePhaseA, WaveAW}, {WaveBX, WaveBY, WavePhaseB, WaveBW});
}

bool GamePreset::DrawStage() {
    if (!_background && !_effectBackground) {
        return false;
    }
    const bool layered = AnyBackgroundLayer();
    if (layered) {
        ScreenManager::BeginCamera(kBackgroundCamera);
    }
    // The two battles of a moving picture have no map to place.
    if (GameState::EventCode21 || GameState::EventCode28) {
        if (_effectBackground) {
            _effectBackground->Update();
        }
    } else if (_background) {
        PlaceBackground();
        if (RotateEffect) {
            DrawSpotlight();
        }
    }
    if (layered) {
        if (_stage) {
            DrawBackgroundLayers(*_stage);
        }
        // Whatever no layer took, the stage draws onto the screen.
        ScreenManager::EndCamera();
    }
    if (!_stage) {
        return false;
    }
    const bool listShown = _stage->Update() == 1;
    if (_gauges) {
        _gauges->TakeShownNumbers(_stage->Stage());
        _gauges->Draw(*_stage);
    }
    return listShown;
}

}  // namespace ember
