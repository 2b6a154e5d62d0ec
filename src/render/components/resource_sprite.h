#pragma once

#include <optional>
#include <string_view>

#include "render/sprite_2d.h"

namespace ember {

/// One picture, drawn 128 pixels square at scale 1 whatever its own size. Without its picture it draws nothing.
class ResourceSprite {
public:
    /// From the pack, by its name without the extension.
    void Load(std::string_view name);
    /// From the named resources; an extension is ignored.
    void LoadFromResources(std::string_view path);
    void Release();

    /// Around a point of the virtual screen, or around the last such point.
    void Draw(int x, int y);
    void Draw() { Draw(_point.x, _point.y); }
    /// Around a world point, at the scale of the last `Draw`.
    void DrawCentered(float x, float y);

    void SetColor(engine::Color color);
    void SetScale(float x, float y) { _scale = {x, y}; }
    void SetDrawn(bool drawn) { _drawn = drawn; }

private:
    void Show(const engine::TextureHandle& texture);

    std::optional<Sprite2D> _sprite;
    glm::ivec2 _point{};
    engine::Vec2 _scale{1, 1};
    bool _drawn = true;
};

}  // namespace ember
