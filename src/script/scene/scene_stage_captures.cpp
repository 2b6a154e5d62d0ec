// The layers that show the struck enemies through the effect camera.

#include <algorithm>

#include "field/models/map_model.h"
#include "render/screen_manager.h"
#include "render/sprite_2d.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

/// Over everything on the stage and under the fades' highest queue.
constexpr int kWaveQueue = 4990;
/// Under the fades.
constexpr int kStreakQueue = 2620;
/// Just under the party's figures.
constexpr int kDarkenQueue = 2652;
/// Just over the enemies' models.
constexpr int kShiftQueue = 2653;

// The camera is rendered before its texture is fetched, so the picture holds the models that
// DrawModels put into it this frame. Each layer that is on calls this for itself.
engine::TextureHandle RenderEffectCamera() {
    ScreenManager::RenderCamera(SceneStage::kEffectCamera);
    return ScreenManager::GetCameraTexture(SceneStage::kEffectCamera);
}

void DrawWave(const CaptureWave& wave) {
    if (wave.on) {
        ScreenManager::DrawTextureEffect(0, 0, RenderEffectCamera(), kWaveQueue, engine::kWhite, wave.vector1,
                                         wave.vector2);
    }
}

}  // namespace

bool SceneStage::IsScreenEffectActive() const {
    const StageCaptures& c = _captures;
    return c.a.on || c.b.on || c.c.on || c.d.on || c.g.on || c.eOn || c.fOn || c.hOn || c.darkenOn || c.rippleOn;
}

// DrawModels asks this for each enemy model, counted from 0 on its own side, and wraps the model's
// draw in the effect camera when it is true. With no effect on, a listed model is drawn straight
// to the stage.
bool SceneStage::RoutesThroughEffectCamera(int model) const {
    const std::vector<int>& models = _captures.darkenedModels;
    return IsScreenEffectActive() && std::find(models.begin(), models.end(), model) != models.end();
}

// Must run after DrawModels, which fills the effect camera. With an empty list no model went into
// that camera, so there is no picture to show and even the effects that are on are passed over.
void SceneStage::DrawScreenEffects() const {
    const StageCaptures& c = _captures;
    if (c.darkenedModels.empty()) {
        return;
    }
    DrawWave(c.c);
    DrawWave(c.b);
    if (c.hOn) {
        ScreenManager::DrawTexturePointEffect(RenderEffectCamera(), kStreakQueue, c.hY, c.hHalfHeight, c.hStrength);
    }
    DrawWave(c.a);
    if (c.darkenOn) {
        ScreenManager::DrawTextureTransformed(0, 0, RenderEffectCamera(), kDarkenQueue, DrawFlags::kNone, c.darkenColor,
                                              1);
    }
    DrawWave(c.d);
    if (c.eOn) {
        // The scene player's widened draws stand 3 pixels in, so that the blocks' overhang covers the left edge.
        constexpr int kBlockInset = 3;
        ScreenManager::DrawTextureWidened(kBlockInset, 0, RenderEffectCamera(), kWaveQueue, DrawFlags::kNone,
                                          engine::kWhite, c.eLevel);
    }
    if (c.fOn) {
        const engine::TextureHandle picture = RenderEffectCamera();
        // The unit indexes the slot positions, so one outside the slots draws nothing.
        if (c.fUnit >= 0 && c.fUnit < kSlotCount) {
            const engine::Vec2 point = _slotPositions[static_cast<std::size_t>(c.fUnit)];
            if (c.fKeyword == StageCaptures::kSplitKeyword) {
                // The split keyword needs only the unit's x; the other form needs a model with an
                // overlay to measure.
                ScreenManager::DrawTextureOffsetEffect(picture, kShiftQueue, point.x, c.fLevel);
            } else if (const MapModel* model = _slotModels[static_cast<std::size_t>(c.fUnit % kSideSlots)].get();
                       model != nullptr && model->GetOverlay() != nullptr) {
                // Models are counted from 0 on their own side, so unit 12 takes model 2. The top
                // edge is the unit's y less the overlay's scaled height.
                const float top = point.y - model->GetOverlay()->GetSize().y * MapModel::kScaleY;
                ScreenManager::DrawTextureOffsetEffectAlt(picture, kShiftQueue, c.fLevel, top);
            }
        }
    }
    DrawWave(c.g);
    if (c.rippleOn) {
        ScreenManager::DrawTextureVariant(0, 0, RenderEffectCamera(), TextureVariant::Ripple, kWaveQueue,
                                          engine::kWhite, c.rippleWave);
    }
}

}  // namespace ember
