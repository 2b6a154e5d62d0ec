#pragma once

#include <memory>

#include "engine/object/handle.h"

namespace ember {

class Sprite2D;

/// One picture at half its size, above the text, at a point of the screen. The texture stays the caller's.
class UiQuad {
public:
    UiQuad();
    UiQuad(UiQuad&&) noexcept;
    UiQuad& operator=(UiQuad&&) noexcept;
    ~UiQuad();

    /// The quad starts hidden, in the screen's top-left corner.
    void Init(const engine::TextureHandle& texture);
    void Destroy();
    void Draw();

    void SetPosition(float x, float y);
    void SetPosition(int x, int y) { SetPosition(static_cast<float>(x), static_cast<float>(y)); }
    void SetVisible(bool visible) { _visible = visible; }
    void Show(bool visible, float x, float y);

    bool IsVisible() const { return _visible; }
    float GetX() const { return _x; }
    float GetY() const { return _y; }
    /// Null before `Init` and after `Destroy`.
    Sprite2D* GetSprite() const { return _sprite.get(); }

private:
    std::unique_ptr<Sprite2D> _sprite;
    bool _visible = false;
    float _x = 0.0f;
    float _y = 0.0f;
};

}  // namespace ember
