// The shadows that an action detaches from its actor, drawn behind everything else on the stage.

#include <cmath>

#include "engine/math/matrix.h"
#include "render/materials/material_library.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/virtual_screen.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

constexpr engine::Color kBlack{0, 0, 0, 1};
/// The box under a shadow darkens a figure's cell and marks its depth, so that the figure behind it does not show
/// there.
constexpr int kBoxLeft = 20;
constexpr int kBoxDrop = 18;
constexpr int kBoxWidth = 64;
constexpr int kBoxHeight = 96;
constexpr float kShadowBoxDepth = 0.9F;
/// The figure whose shadow it is stands in front of it.
constexpr int kShadowOwnerQueue = 2662;
constexpr float kShadowOwnerDepth = 1.0F;
constexpr int kAfterimageQueue = 2659;
/// The nearer afterimages' boxes lie over the farther ones.
constexpr std::array<int, StageSilhouettes::kCount> kAfterimageBoxQueues{2666, 2665, 2664, 2663, 2659, 2658};
constexpr std::array<float, StageSilhouettes::kCount> kAfterimageBoxDepths{0.65F, 0.65F, 0.75F, 0.75F, 0.85F, 0.85F};
constexpr std::array<float, StageSilhouettes::kCount> kDarkCopyDepths{0.7F, 0.7F, 0.8F, 0.8F, 0.9F, 0.9F};
constexpr int kDarkCopyPose = 22;

/// The picture in black, its height scaled, centred under the feet of a figure whose point is (x, y).
void DrawBlackStretched(const engine::TextureHandle& texture, int x, int y, int queue, float scaleY) {
    const glm::ivec2 feet = glm::ivec2(x, y) + SceneStage::kFeetFromPoint;
    const int left = feet.x - texture->GetWidth() / 2;
    const int top = feet.y - static_cast<int>(static_cast<float>(texture->GetHeight()) * scaleY / 2);
    const engine::MaterialHandle material = ScreenManager::CreateMaterial(engine::Shader::Textured);
    MaterialLibrary::IgnoreDepth(material);
    MaterialLibrary::SetMainTexture(material, texture);
    material->color = kBlack;
    material->renderQueue = queue;
    const engine::Mat4 placement = engine::TrsMatrix(ScreenToWorld(static_cast<float>(left), static_cast<float>(top)),
                                                     engine::kNoRotation, {1, scaleY, 1});
    ScreenManager::DrawMaterialQuad(material, placement, DrawFlags::kNone);
}

}  // namespace

void SceneStage::DrawSilhouette() {
    const StageSilhouettes& s = _silhouettes;
    if (!s.shadowTexture) {
        return;
    }
    const int x = ToPixel(s.shadowPosition.x);
    const int y = ToPixel(s.shadowPosition.y);
    if (s.shadowUnit >= 0 && s.shadowUnit < kSideSlots) {
        if (CharacterSprite* owner = _characterSprites[static_cast<std::size_t>(s.shadowUnit)].get()) {
            owner->SetRenderQueue(kShadowOwnerQueue);
            owner->SetOpacity(kShadowOwnerDepth);
        }
    }
    DrawBlackStretched(s.shadowTexture, x, y, s.shadowQueue - 2, s.shadowScaleY);
    if (s.imageBackdrop) {
        ScreenManager::FillRect(x - kBoxLeft, y + kBoxDrop, s.shadowQueue - 2, kBoxWidth, kBoxHeight, kShadowBoxDepth);
    }
}

void SceneStage::DrawSilhouetteSet() {
    const StageSilhouettes& s = _silhouettes;
    for (std::size_t i = 0; i < StageSilhouettes::kCount; ++i) {
        if (!s.afterimageTextures[i]) {
            continue;
        }
        const int x = ToPixel(s.afterimagePositions[i].x);
        const int y = ToPixel(s.afterimagePositions[i].y);
        DrawBlackStretched(s.afterimageTextures[i], x, y, kAfterimageQueue, s.afterimageScalesY[i]);
        if (s.slotImageBackdrops) {
            ScreenManager::FillRect(x - kBoxLeft, y + kBoxDrop, kAfterimageBoxQueues[i], kBoxWidth, kBoxHeight,
                                    kAfterimageBoxDepths[i]);
        }
    }
    for (std::size_t i = 0; i < StageSilhouettes::kCount; ++i) {
        if (CharacterSprite* copy = s.darkCopies[i].get()) {
            copy->SetOpacity(kDarkCopyDepths[i]);
            copy->DrawPoseAt(ToPixel(s.darkCopyPositions[i].x), ToPixel(s.darkCopyPositions[i].y), kDarkCopyPose, 0);
        }
    }
}

}  // namespace ember
