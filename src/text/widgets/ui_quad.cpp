/*
 * Wraps one picture sprite with a position and a visible flag. `Init` hides the quad and moves it
 * to 0, 0, so placing and showing come after it.
 */
#include "text/widgets/ui_quad.h"

#include "render/sprite_2d.h"
#include "text/windows/window_layout.h"

namespace ember {
namespace {

constexpr int kQuadQueue = 8000;

}  // namespace

// Defaulted here, where `Sprite2D` is complete: `unique_ptr` could not delete the merely declared
// class in the header.
UiQuad::UiQuad() = default;
UiQuad::UiQuad(UiQuad&&) noexcept = default;
UiQuad& UiQuad::operator=(UiQuad&&) noexcept = default;
UiQuad::~UiQuad() = default;

void UiQuad::Init(const engine::TextureHandle& texture) {
    _sprite = MakePictureSprite(texture, kHalfSize);
    _sprite->SetRenderQueue(kQuadQueue);
    Show(false, 0.0f, 0.0f);
}

void UiQuad::Destroy() {
    _sprite.reset();
}

void UiQuad::Draw() {
    if (_visible && _sprite) {
        _sprite->Draw(_x, _y);
    }
}

void UiQuad::SetPosition(float x, float y) {
    _x = x;
    _y = y;
}

void UiQuad::Show(bool visible, float x, float y) {
    SetVisible(visible);
    SetPosition(x, y);
}

}  // namespace ember
