/*
 * Draws menu pictures through a material that each sprite creates for itself, with a touchable and
 * a scrolling variant on top. A texture arrives through `ApplyTexture`, which records it as the
 * sprite's own and hands it to `Show`, which only changes what the material displays. The button
 * uses that split to swap in its pressed picture and later return to its own. The scrolling sprite
 * leaves the texture alone and moves the material's texture offset from frame to frame in
 * `Update`.
 */
#include "text/widgets/ui_sprite.h"

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/platform/errors.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "input/input_manager.h"
#include "text/sources/picture_paths.h"
#include "text/sources/text_placeholder_expander.h"
#include "text/widgets/menu_resource_cache.h"

namespace ember {
namespace {

constexpr std::string_view kStageBarPicture = "stage_bar";
constexpr std::array kStopOffsets{0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
constexpr int kFramesPerStop = 90;

// Throwing here stops a sprite from being built, or resized, around a missing picture.
engine::Vec2 SizeOf(const engine::TextureHandle& texture) {
    if (!texture) {
        throw engine::DataError("the picture of a sprite widget is missing");
    }
    return {texture->GetWidth(), texture->GetHeight()};
}

std::string NameOr(std::string name, const engine::TextureHandle& texture) {
    if (name.empty() && texture) {
        return texture->GetName();
    }
    return name;
}

}  // namespace

UiSprite::UiSprite(const engine::TextureHandle& texture, std::string objectName, const engine::MeshHandle& mesh)
    : UiSprite(UiWidgetKind::Sprite, texture, std::move(objectName), mesh) {}

UiSprite::UiSprite(std::string_view texturePath, std::string objectName, const engine::MeshHandle& mesh)
    : UiSprite(MenuResourceCache::Load(texturePath), std::move(objectName), mesh) {}

// A source of another kind, or one without a key, leaves the sprite without a texture. The size
// stays that of the prefab's object.
UiSprite::UiSprite(const TextPlaceholderExpander& source, const engine::SceneObjectHandle& object)
    : UiSprite(UiWidgetKind::Sprite, object) {
    if (source.kind == TextSourceKind::Sprite && source.key != kNoValue) {
        ApplyTexture(MenuResourceCache::LoadFromImageFolder(source.text), false);
    }
}

UiSprite::UiSprite(UiWidgetKind kind, const engine::TextureHandle& texture, std::string objectName,
                   const engine::MeshHandle& mesh)
    : UiRectWidget(kind, NameOr(std::move(objectName), texture), SizeOf(texture)) {
    // The order matters: `CreateMaterial` hands its material to the renderer, and `Show`, reached
    // through `ApplyTexture`, ignores a texture while there is no material.
    AddRenderer(mesh);
    CreateMaterial();
    ApplyTexture(texture, false);
}

// Without a renderer no material is made; the colour, alpha and offset setters then do nothing,
// and the offset reads as zero.
UiSprite::UiSprite(UiWidgetKind kind, const engine::SceneObjectHandle& object) : UiRectWidget(object, kind) {
    if (_renderer) {
        CreateMaterial();
    }
}

UiSprite::~UiSprite() {
    // Qualified, because a destructor does not dispatch to derived overrides.
    UiSprite::Release();
}

void UiSprite::Release() {
    engine::DestroyNow(_material);
    _material = nullptr;
    UiRectWidget::Release();
}

void UiSprite::SetVisible(bool visible) {
    // Compares with the old state, so the base class is told of the new one only afterwards.
    if (_renderer && visible != IsVisible()) {
        _renderer->SetEnabled(visible);
    }
    UiRectWidget::SetVisible(visible);
}

// Resizing needs a texture and a renderer; a missing texture throws before anything has changed.
// Without `resize`, an empty handle is accepted.
void UiSprite::ApplyTexture(const engine::TextureHandle& texture, bool resize) {
    if (resize) {
        _baseSize = SizeOf(texture);
        const engine::Vec3 centre = GetLocalPosition();
        // The local position is the middle of the sprite, so the rectangle starts half a size
        // before it: a width of 40 around x = 10 runs from -10 to 30.
        _rect = {centre.x - GetWidth() / 2.0f, centre.y - GetHeight() / 2.0f, GetWidth(), GetHeight()};
        _renderer->mesh = BuildQuadMesh(_baseSize.x, _baseSize.y);
        _object->SetRotation(engine::kNoRotation);
    }
    _texture = texture;
    Show(texture);
}

void UiSprite::SetTextureFromCache(std::string_view path, bool resize) {
    if (const engine::TextureHandle texture = MenuResourceCache::Load(path)) {
        ApplyTexture(texture, resize);
    }
}

void UiSprite::SetColorRgb(float red, float green, float blue) {
    if (_material) {
        _material->color = {red, green, blue, _material->color.a};
    }
}

void UiSprite::SetAlpha(float alpha) {
    if (_material) {
        _material->color.a = alpha;
    }
}

void UiSprite::SetTextureOffset(float x, float y) {
    if (_material) {
        _material->textureOffset = {x, y};
    }
}

engine::Vec2 UiSprite::GetTextureOffset() const {
    return _material ? _material->textureOffset : engine::Vec2{};
}

int UiSprite::GetSortingOrder() const {
    return _renderer->sortingOrder;
}

void UiSprite::SetSortingOrder(int order) {
    _renderer->sortingOrder = order;
}

// Leaves `_texture` untouched, so `GetTexture` still returns the picture to go back to.
void UiSprite::Show(const engine::TextureHandle& texture) {
    if (_material) {
        _material->mainTexture = texture;
    }
}

void UiSprite::CreateMaterial() {
    _material = engine::Material::Create(engine::Shader::Widget);
    // Whatever the field or a window has left in the depth buffer, menus are ordered by their queues alone.
    _material->state.depthTest = engine::DepthTest::Always;
    _material->state.depthWrite = false;
    _renderer->SetMaterial(_material);
}

// The empty name makes the sprite take the texture's name, which `Update` later compares with the
// name of the held button.
UiButtonSprite::UiButtonSprite(const engine::TextureHandle& texture) : UiButtonSprite(texture, {}) {
    RegisterTouchArea(true, 0);
}

UiButtonSprite::UiButtonSprite(std::string_view pictureName)
    : UiButtonSprite(MenuResourceCache::LoadLocalized(pictureName)) {}

UiButtonSprite::UiButtonSprite(const engine::TextureHandle& texture, std::string objectName)
    : UiSprite(UiWidgetKind::ButtonSprite, texture, std::move(objectName), {}) {
    LoadPressedTexture();
}

UiButtonSprite::UiButtonSprite(std::string_view pictureName, std::string objectName)
    : UiButtonSprite(MenuResourceCache::LoadLocalized(pictureName), std::move(objectName)) {}

UiButtonSprite::UiButtonSprite(const TextPlaceholderExpander& source, const engine::SceneObjectHandle& object)
    : UiSprite(UiWidgetKind::ButtonSprite, object) {
    RegisterTouchArea(true, 0);
    // Without a key the button has a touch area but no picture yet.
    if (source.key != kNoValue) {
        SetTextureByName(source.text, false);
    }
}

void UiButtonSprite::Update() {
    // The held button is matched by name, so buttons that share a name show as pressed together.
    // The texture is swapped only when the state changes, and a button without a pressed twin
    // keeps its own picture.
    const std::string_view held = InputManager::GetButtonNameByFinger(0);
    const bool pressed = !held.empty() && held == GetName();
    if (pressed != _pressed) {
        _pressed = pressed;
        Show(pressed && _pressedTexture ? _pressedTexture : GetTexture());
    }
}

void UiButtonSprite::SetVisible(bool visible) {
    UiSprite::SetVisible(visible);
    SetTouchAreaEnabled(visible);
}

void UiButtonSprite::SetPosition(float x, float y) {
    UiSprite::SetPosition(x, y);
    UpdateTouchArea();
}

void UiButtonSprite::SetScale(float x, float y) {
    UiSprite::SetScale(x, y);
    UpdateTouchArea();
}

void UiButtonSprite::SetTexture(const engine::TextureHandle& texture, bool resize) {
    ApplyTexture(texture, resize);
    // Must follow `ApplyTexture`, since the twin's name is derived from the name of the texture
    // now in place.
    LoadPressedTexture();
}

void UiButtonSprite::SetTextureByName(std::string_view pictureName, bool resize) {
    if (const engine::TextureHandle texture = MenuResourceCache::LoadLocalized(pictureName)) {
        SetTexture(texture, resize);
    }
}

void UiButtonSprite::DecodeSoon(std::string_view pictureName) {
    MenuResourceCache::DecodeLocalizedSoon(pictureName);
    // The twin is needed at once too, because `SetTexture` loads it right after the picture
    // itself.
    MenuResourceCache::DecodeLocalizedSoon(PressedPictureName(pictureName));
}

void UiButtonSprite::LoadPressedTexture() {
    _pressedTexture = MenuResourceCache::LoadLocalized(PressedPictureName(GetTexture()->GetName()));
}

UiScrollSprite::UiScrollSprite(const engine::SceneObjectHandle& object) : UiSprite(UiWidgetKind::ScrollSprite, object) {
    ApplyTexture(MenuResourceCache::LoadFromImageFolder(kStageBarPicture), false);
}

void UiScrollSprite::DecodeSoon() {
    MenuResourceCache::DecodeSoon(MenuPicturePath(kStageBarPicture));
}

void UiScrollSprite::Update() {
    if (!_scrolling) {
        return;
    }
    const float target = kStopOffsets.at(_targetStop);
    const int frames = (_targetStop - _currentStop) * kFramesPerStop;
    engine::Vec2 offset = GetTextureOffset();
    // The step is the same for any distance: from stop 1 to 3 it is (0.6 - 0.2) / 180, about
    // 0.0022 a frame. `_currentStop` keeps the starting stop until arrival, or the step would
    // change on the way.
    offset.y += (target - kStopOffsets.at(_currentStop)) / static_cast<float>(frames);
    if (offset.y >= target) {
        // Rounding may carry the sum slightly past the stop, so it is set exactly.
        offset.y = target;
        _currentStop = _targetStop;
        _scrolling = false;
    }
    SetTextureOffset(offset.x, offset.y);
}

void UiScrollSprite::SetStop(int stop) {
    // Runs first, so that a stop outside 0 to 4 throws from `at` before any field changes. The x
    // offset is kept.
    SetTextureOffset(GetTextureOffset().x, kStopOffsets.at(stop));
    _targetStop = stop;
    _currentStop = stop;
    _scrolling = false;
    SetDepth(static_cast<float>(-stop));
}

void UiScrollSprite::ScrollTo(int stop) {
    // Travel only goes forward. This also keeps the frame count in `Update`, by which it divides,
    // above zero.
    if (stop <= _currentStop) {
        return;
    }
    _targetStop = stop;
    _scrolling = true;
    // The depth takes the target's value at the start of the travel, not on arrival: -3 for stop
    // 3.
    SetDepth(static_cast<float>(-stop));
}

}  // namespace ember
