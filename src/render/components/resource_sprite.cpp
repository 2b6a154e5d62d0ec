/*
 * Holds at most one sprite, which both loaders replace by way of the same private method. After a
 * failed load there is none, and drawing or colouring does nothing.
 */
#include "render/components/resource_sprite.h"

#include <filesystem>
#include <string>

#include "engine/graphics/texture.h"
#include "storage/file_util.h"

namespace ember {
namespace {

constexpr float kShownSize = 128;
constexpr float kEdgeInset = 3;
constexpr glm::ivec2 kFirstPoint{155, 106};

}  // namespace

void ResourceSprite::Load(std::string_view name) {
    const std::string file = std::string(name) + ".png";
    Show(FileUtil::Exists(file) ? FileUtil::LoadTexture(file) : nullptr);
}

void ResourceSprite::LoadFromResources(std::string_view path) {
    Show(engine::Texture::Load(std::filesystem::path(path).replace_extension().string()));
}

void ResourceSprite::Show(const engine::TextureHandle& texture) {
    // Comes before the null check, so a picture that is not found still removes the old one.
    Release();
    if (!texture) {
        return;
    }
    texture->wrapMode = engine::WrapMode::Clamp;
    texture->filterMode = engine::FilterMode::Point;
    _sprite.emplace();
    _sprite->SetTexture(texture, true);
    _sprite->SetFlipFlags(DrawFlags::kFlipY);
    _sprite->SetEdgeInset(kEdgeInset);
    // Point and scale start afresh with each picture, but the drawn flag stays as it was.
    _point = kFirstPoint;
    _scale = {1, 1};
}

void ResourceSprite::Release() {
    if (_sprite) {
        _sprite->Release();
        _sprite.reset();
    }
}

void ResourceSprite::Draw(int x, int y) {
    if (!_sprite || !_drawn) {
        return;
    }
    _point = {x, y};
    const engine::Vec2 size = _scale * kShownSize;
    // Divides out the picture's own size. At scale 1, one 64 pixels wide is drawn at 2; around x =
    // 155 its left edge is 155 - 1 - 64 = 90.
    const engine::Vec2 scale = size / _sprite->GetSize();
    const engine::Vec2 corner = engine::Vec2(_point - 1) - size / 2.0f;
    _sprite->SetScaleXY(scale.x, scale.y);
    _sprite->Draw(corner.x, corner.y);
}

void ResourceSprite::DrawCentered(float x, float y) {
    if (_sprite) {
        _sprite->DrawCentered(x, y);
    }
}

void ResourceSprite::SetColor(engine::Color color) {
    if (_sprite) {
        _sprite->SetColor(color);
    }
}

}  // namespace ember
