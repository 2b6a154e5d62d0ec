// How a figure looks, and its drawing.

#include "core/util/game_util.h"
#include "engine/app/time.h"
#include "engine/graphics/texture.h"
#include "render/images/palette_image.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/character_sprite_renderer.h"
#include "render/sprites/palette_table.h"

namespace ember {
namespace {

using engine::DepthTest;

constexpr int kReflectionQueue = 2580;
constexpr int kAboveMapQueue = 3990;

/// The ripple and the grass are square-pixelled, and placed from the anchor.
constexpr float kDecorationScale = 2.25f;
constexpr glm::ivec2 kMarkerOffset{-8, -8};
constexpr glm::ivec2 kOverlayOffset{-27, -20};
// The two overlay pictures take turns by the engine's frame count: frames 0 to 7 show texture 1,
// frames 8 to 15 texture 0, and so on.
constexpr int kOverlayPeriod = 8;

constexpr int kShortDissolveStart = 50;
constexpr int kDissolveEnd = 96;
constexpr int kDissolveMaskSize = 64;
/// Each pixel that the dissolve has reached goes with a chance of one in this many, in every frame.
constexpr int kDissolveOdds = 8;
/// From the anchor to the mask's bottom-left corner, with y up.
constexpr engine::Vec2 kDissolveMaskOffset{-15, -13};

/// Eats into the mask from its top-left corner, up to a diagonal.
void Crumble(engine::Texture& mask, int reach) {
    // Row plus column stays below `reach`, so the area is a triangle: a reach of 3 tries 3, 2 and
    // 1 pixels. It is gone over again on each step, so with odds of one in eight about a third of
    // the pixels are left after eight passes, which frays the edge.
    for (int row = 0; row < reach; ++row) {
        for (int column = 0; column < reach - row; ++column) {
            if (GameUtil::RandomRange(0, kDissolveOdds) == 0) {
                mask.SetPixel(column, kDissolveMaskSize - row, {});
            }
        }
    }
    mask.Apply();
}

}  // namespace

// Also ends a pose set by `SetPose`, so whichever of the two was called last decides what `Update`
// draws.
void CharacterSprite::SetFacing(int facing) {
    _poseOverride = false;
    _facing = facing;
}

void CharacterSprite::SetPose(int pose) {
    // The mask wraps any number into the range of poses, which holds only while `kPoseCount` is a
    // power of two.
    _pose = pose & (sprite_files::kPoseCount - 1);
    _poseOverride = true;
}

void CharacterSprite::SetRenderQueue(int queue) {
    if (!_renderer) {
        return;
    }
    // `kTopMostQueue` is a request and never reaches the materials: it becomes `kAboveMapQueue`
    // with the depth test off. The way back is recognised by the queue still in the material, so
    // this check has to come before the new queue is written.
    if (queue == kTopMostQueue) {
        SetZTest(DepthTest::Always);
        queue = kAboveMapQueue;
    } else if (GetRenderQueue() == kAboveMapQueue) {
        SetZTest(DepthTest::LessEqual);
    }
    _renderer->_material->renderQueue = queue;
    _renderer->_translucentMaterial->renderQueue = queue;
}

int CharacterSprite::GetRenderQueue() const {
    return _renderer ? _renderer->_material->renderQueue : RenderQueue::kCharacter;
}

// Works from `_baseScale` and not from the present scale, so repeated calls do not add up: a
// factor of 2 set twice is still 2.
void CharacterSprite::SetScale(float factor) {
    _scale = factor;
    _scaleVector = {_baseScale * factor, _scaleVector.z};
}

void CharacterSprite::SetOpacity(float opacity) {
    if (_renderer) {
        _renderer->SetOpacity(opacity);
    }
}

float CharacterSprite::GetOpacity() const {
    return _renderer ? _renderer->_material->depth : 0;
}

void CharacterSprite::SetZTest(DepthTest test) {
    if (_renderer) {
        _renderer->SetZTest(test);
    }
}

void CharacterSprite::SetZWrite(bool write) {
    if (_renderer) {
        _renderer->SetZWrite(write);
    }
}

// Unlike `SetColor`, this leaves the translucent material alone, so see-through feet keep their
// own alpha.
void CharacterSprite::SetAlpha(float alpha) {
    if (_renderer) {
        _renderer->_material->color.a = alpha;
    }
}

float CharacterSprite::GetAlpha() const {
    return _renderer ? _renderer->_material->color.a : 1.0f;
}

void CharacterSprite::Whiten(int frames) {
    _whitenFrames = frames;
    if (!_image) {
        return;
    }
    Palette white = PaletteTable::GetForGraphic(_graphic);
    // Entry 0 keeps its colour, and the others keep their alpha, so the outline of the figure does
    // not change.
    for (std::size_t entry = 1; entry < white.size(); ++entry) {
        white[entry] = engine::Color32(255, 255, 255, white[entry].a);
    }
    _image->UpdatePalette(white);
}

void CharacterSprite::SetColor(engine::Color color) {
    if (_renderer) {
        _renderer->_material->color = color;
        _renderer->_translucentMaterial->color = color;
    }
}

void CharacterSprite::SetMirrorMode(int mode) {
    if (_renderer) {
        _renderer->_mirrorMode = mode;
    }
}

void CharacterSprite::Update() {
    if (!_renderer || _suspended || _drawnByEffect) {
        return;
    }
    // Written again on every update because `CreateMaterials` puts a new material back on the
    // default queue. Zero or less means no override.
    if (_renderQueueOverride > 0) {
        _renderer->_material->renderQueue = _renderQueueOverride;
    }
    // The first form that applies wins: a special graphic, then the marker, then a fixed pose, and
    // walking only if none of them is set.
    if (_specialGraphic) {
        _renderer->DrawSpecial(*this);
    } else if (_markerMode) {
        DrawMarker();
    } else if (_poseOverride) {
        _renderer->DrawPose(*this, _frameSet, _pose, 0);
    } else {
        DrawWalking();
    }
}

void CharacterSprite::DrawWalking() {
    if (_overlay) {
        DrawOverlay();
    }
    // The override is stored one too high so that 0 can mean none: 3 stands for facing 2. A
    // reflection ignores it and turns over the true facing.
    int facing = _facingOverride != 0 ? _facingOverride - 1 : _facing;
    if (_kind == SpriteKind::kReflection) {
        facing = _facing | CharacterSpriteRenderer::kUpsideDown;
        if (_renderQueueOverride <= 0) {
            _renderer->_material->renderQueue = kReflectionQueue;
        }
    }
    _renderer->DrawAnimated(*this, _frameSet, facing, _frameCounter, _fast);
}

// Draws at once and does not store the pose, but the figure stays at the new screen position.
void CharacterSprite::DrawPoseAt(int x, int y, int pose, int rotation) {
    if (_renderer) {
        SetScreenPosition(x, y);
        _renderer->DrawPose(*this, _frameSet, pose, rotation);
    }
}

// Shows the animation even if a pose or the marker is set, and leaves the renderer's offset at the
// given place.
void CharacterSprite::DrawAt(int x, int y) {
    if (_renderer && !_suspended) {
        _renderer->SetOffset(x, y);
        _renderer->DrawAnimated(*this, _frameSet, _facing, _frameCounter, _fast);
    }
}

void CharacterSprite::DrawMarker() const {
    const glm::ivec2 corner = AnchorOnScreen() + kMarkerOffset;
    const engine::TextureHandle& texture = PaletteTable::_markerTextures[_frameCounter % 2 != 0 ? 0 : 1];
    ScreenManager::DrawTextureTinted(corner.x, corner.y, texture, GetRenderQueue(), DrawFlags::kNone, engine::kBlack,
                                     kDecorationScale, GetOpacity());
}

void CharacterSprite::DrawOverlay() const {
    const glm::ivec2 corner = AnchorOnScreen() + kOverlayOffset;
    const bool odd = engine::Time::GetFrameCount() / kOverlayPeriod % 2 != 0;
    ScreenManager::DrawTexture(corner.x, corner.y, PaletteTable::_overlayTextures[odd ? 0 : 1], GetRenderQueue() + 1,
                               DrawFlags::kFlipY, kDecorationScale, GetOpacity());
}

void CharacterSprite::StartDissolve() {
    BeginDissolve(0);
}

void CharacterSprite::StartShortDissolve() {
    BeginDissolve(kShortDissolveStart);
}

// The flag and the counter are set even without a renderer, so such a figure still runs through
// its dissolve and ends suspended. `DissolveStep` counts before it acts: a start at 50 gives a
// first reach of 51 and ends on the 46th step.
void CharacterSprite::BeginDissolve(int counter) {
    _flags |= SpriteFlags::kDissolving;
    _dissolveCounter = counter;
    if (!_renderer) {
        return;
    }
    // The mask belongs to the material, so a figure that goes before its dissolve ends leaves nothing behind.
    const engine::TextureHandle mask = engine::Texture::Create(kDissolveMaskSize, kDissolveMaskSize);
    mask->Fill(engine::ToColor32(engine::kWhite));
    mask->Apply();
    // This replaces the material, so the mask can only be attached afterwards.
    _renderer->CreateMaterials(engine::Shader::PalettedDissolve);
    _renderer->_material->maskTexture = mask;
}

void CharacterSprite::DissolveStep() {
    if (++_dissolveCounter == kDissolveEnd) {
        _suspended = true;
        _flags &= ~SpriteFlags::kDissolving;
    }
    if (!_renderer || !_renderer->_material->maskTexture) {
        return;
    }
    engine::Material& material = *_renderer->_material;
    if (_dissolveCounter == kDissolveEnd) {
        engine::DestroyNow(material.maskTexture);
        return;
    }
    constexpr engine::Vec2 kScreenSize{kScreenWidth, kScreenHeight};
    // Screen positions count y down from the top and the mask's rectangle counts it up from the
    // bottom, as fractions of the screen. Worked out anew on each step, so the mask follows a
    // figure that moves.
    const engine::Vec2 anchor{AnchorOnScreen().x, kScreenHeight - AnchorOnScreen().y};
    material.maskRect = {(anchor + kDissolveMaskOffset) / kScreenSize, engine::Vec2(kDissolveMaskSize) / kScreenSize};
    Crumble(*material.maskTexture, _dissolveCounter);
}

}  // namespace ember
