/*
 * Draws the picture of a captured camera in one of three ways, each driven by _progress: as two
 * halves sliding apart, widened, or with a wave effect. The last two share a strength that grows
 * with the progress.
 */
#include "render/capture_effect.h"

#include "render/materials/material_library.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

constexpr float kLeastStrength = 50;
constexpr float kMostStrength = 100;
constexpr float kWaveFrequency = 16;

}  // namespace

void CaptureEffect::DrawSplit() const {
    const engine::MaterialHandle material = ScreenManager::CreateMaterial(engine::Shader::Textured);
    // With the depth test always passing, nothing drawn earlier can hide the halves.
    MaterialLibrary::SetZTest(material, engine::DepthTest::Always);
    MaterialLibrary::SetMainTexture(material, ScreenManager::GetCameraTexture(kCamera));
    material->color = _color;

    // At progress 0 the halves meet; at 1 each has moved by its own width.
    const float slide = engine::Lerp(0, kScreenCentreX, _progress);
    // sourceX is both the start of the region and its resting place, which makes the halves join
    // without a shift.
    const auto drawHalf = [&](int sourceX, float shift) {
        const engine::Mat4 matrix = engine::TranslationMatrix(ScreenToWorld(static_cast<float>(sourceX) + shift, 0));
        ScreenManager::DrawMaterialRegion(material, matrix, sourceX, 0, kScreenCentreX, kScreenHeight,
                                          DrawFlags::kNone);
    };
    drawHalf(0, -slide);
    drawHalf(kScreenCentreX, slide);
}

void CaptureEffect::DrawWidened() const {
    ScreenManager::DrawTextureWidened(0, 0, ScreenManager::GetCameraTexture(kCamera), RenderQueue::kTransition,
                                      DrawFlags::kNone, engine::kWhite, Strength());
}

void CaptureEffect::DrawDualEffect() const {
    // The same frequency and strength go to both waves.
    const engine::Vec4 wave{kWaveFrequency, Strength(), 0, 0};
    ScreenManager::DrawTextureEffect(0, 0, ScreenManager::GetCameraTexture(kCamera), RenderQueue::kTransition,
                                     engine::kWhite, wave, wave);
}

float CaptureEffect::Strength() const {
    // Starts at 50 rather than 0, so the effect shows from the first frame; half way it is 75.
    return engine::Lerp(kLeastStrength, kMostStrength, _progress);
}

}  // namespace ember
