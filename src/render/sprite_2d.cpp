/*
 * Draws a picture on a shared quad by writing two rectangles into a material: where it goes, in
 * world units, and which texels it shows. The picture setters lead to SetTexture, which takes the
 * size from the texture and resets the source; placement setters called after that adjust what the
 * next draw computes. One ownership flag covers both the main and the palette texture.
 */
#include "render/sprite_2d.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/texture.h"
#include "render/images/palette_image.h"
#include "render/materials/material_library.h"
#include "render/screen_manager.h"
#include "storage/file_util.h"

namespace ember {
namespace {

using engine::Shader;

constexpr float kIconSize = 26;

/// A mirrored sprite starts this many texels short of its far edge, so that it never samples its neighbour.
constexpr float kFlipShift = 0.095f;

constexpr std::string_view kDecodedFileMark = ".png";

engine::Vec4 ToVector(const engine::Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

}  // namespace

Sprite2D::Sprite2D(bool paletted) : _shader(paletted ? Shader::SpritePaletted : Shader::Sprite) {
    EnsureMaterial();
}

void Sprite2D::InitWithMaterial(Shader shader) {
    _shader = shader;
    // Without this, EnsureMaterial would keep the old material and the new shader would have no
    // effect. Flip flags, inset, position, offset and the texture handles are left as they were.
    _material = nullptr;
    _matrix = engine::kIdentityMatrix;
    _size = {};
    _source = {};
    _scale = {1, 1};
    EnsureMaterial();
}

void Sprite2D::EnsureMaterial() {
    if (!_material) {
        _material = MaterialLibrary::CreateMaterial(_shader);
        MaterialLibrary::IgnoreDepth(_material);
    }
}

void Sprite2D::Release() {
    engine::DestroyNow(_material);
    _material = nullptr;
    _matrix = engine::kIdentityMatrix;
    _offset = {};
    // Borrowed textures are only forgotten, not released. Clearing the flag keeps a second call
    // from releasing them again.
    if (_ownsTextures) {
        FileUtil::ReleaseTexture(_texture);
        FileUtil::ReleaseTexture(_paletteTexture);
        _ownsTextures = false;
    }
    _texture = nullptr;
    _paletteTexture = nullptr;
}

void Sprite2D::SetTexture(const engine::TextureHandle& texture, bool owns) {
    EnsureMaterial();
    MaterialLibrary::SetMainTexture(_material, texture);
    _texture = texture;
    // The size must be set before SetSourcePosition, which takes the width and height of the
    // source from it.
    _size = _material->mainTextureSize;
    SetSourcePosition(0, 0);
    _ownsTextures = owns;
}

void Sprite2D::SetPaletteTexture(const engine::TextureHandle& texture) {
    MaterialLibrary::SetPaletteTexture(_material, texture);
    _paletteTexture = texture;
}

void Sprite2D::SetPaletteImage(const PaletteImage& image, bool owns) {
    ShowPaletteImage(image, Shader::SpritePaletted, owns);
}

void Sprite2D::SetPaletteImageAlt(const PaletteImage& image, bool owns) {
    ShowPaletteImage(image, Shader::SpritePalettedAlt, owns);
}

void Sprite2D::ShowPaletteImage(const PaletteImage& image, Shader shader, bool owns) {
    Release();
    _shader = shader;
    EnsureMaterial();
    _size = {};
    // An image without an index texture leaves a fresh material, no texture and size 0.
    if (image.GetIndexTexture()) {
        SetTexture(image.GetIndexTexture(), owns);
        SetPaletteTexture(image.GetPaletteTexture());
    }
}

void Sprite2D::SetIndexedPixels(int width, int height, engine::ByteView indices,
                                std::span<const engine::Color32> palette) {
    // Release keeps `_shader`, so the new material has the shader chosen earlier. Both textures
    // are made here, hence owned.
    Release();
    SetTexture(MakeIndexTexture(width, height, indices), true);
    SetPaletteTexture(MakePaletteTexture(palette));
}

void Sprite2D::LoadImage(std::string_view name) {
    if (name.find(kDecodedFileMark) != std::string_view::npos) {
        SetTexture(FileUtil::LoadTexture(name), true);
        // The flip turns the decoded picture upright. It stays set until SetFlipFlags or a region
        // draw replaces it.
        _flipFlags = DrawFlags::kFlipY;
        return;
    }
    const std::optional<Bytes> file = FileUtil::ReadBytes(name);
    SetPaletteImage(file ? PaletteImage(*file, "sprite") : PaletteImage(), true);
}

void Sprite2D::SetCenteringOffset(float scale) {
    // An icon of 26 at scale 2 is 52 wide, so the offset is -26 on both axes.
    _offset = engine::Vec2(scale * kIconSize * -0.5f);
}

void Sprite2D::SetZTest(engine::DepthTest test) {
    MaterialLibrary::SetZTest(_material, test);
}

void Sprite2D::SetZWrite(bool write) {
    MaterialLibrary::SetZWrite(_material, write);
}

void Sprite2D::SetOpacity(float opacity) {
    MaterialLibrary::SetOpacity(_material, engine::Clamp01(opacity));
}

void Sprite2D::SetAdditiveMode() {
    _material->SetShader(Shader::SpriteStencil);
    SetColor(engine::kBlack);
    SetZWrite(true);
    SetZTest(engine::DepthTest::Always);
    MaterialLibrary::SetBlendMode(_material, BlendMode::Additive);
}

void Sprite2D::SwitchShaderKeepQueue() {
    // SetShader resets the render queue, so it is saved and put back.
    const int queue = _material->renderQueue;
    _material->SetShader(Shader::SpritePlain);
    SetRenderQueue(queue);
}

void Sprite2D::Draw(float x, float y) {
    SetPosition(x, y);
    Render();
}

void Sprite2D::DrawRegion(int flags, float x, float y, float sourceX, float sourceY, float width, float height) {
    SetRegion(flags, {sourceX, sourceY, width, height});
    Draw(x, y);
}

void Sprite2D::DrawCopy(float x, float y) {
    SetPosition(x, y);
    // The clone holds this draw's rectangles, so a later draw of the sprite doesn't move this one.
    RenderWith(ScreenManager::CloneMaterial(_material));
}

void Sprite2D::DrawRegionCopy(int flags, float x, float y, float sourceX, float sourceY, float width, float height) {
    SetRegion(flags, {sourceX, sourceY, width, height});
    DrawCopy(x, y);
}

void Sprite2D::Render() {
    RenderWith(_material);
}

void Sprite2D::DrawCentered(float x, float y) {
    const engine::Vec2 size = _size * _scale;
    // World y grows upward, so the top is half a height above the centre: 20 by 10 around (0, 0)
    // starts at (-10, 5).
    _destination = {x - size.x / 2, y + size.y / 2, size.x, size.y};
    const bool mirrored = (_flipFlags & (DrawFlags::kFlipX | DrawFlags::kFlipY)) != 0;
    _material->destinationRect = ToVector(_destination);
    _material->sourceRect =
        mirrored ? engine::Vec4(_source.MaxX(), _source.MaxY(), -_source.width, -_source.height) : ToVector(_source);
    engine::Graphics::DrawMesh(ScreenManager::QuadMesh, _matrix, _material);
}

void Sprite2D::SetRegion(int flags, const engine::Rect& source) {
    _flipFlags = flags;
    _size = {source.width, source.height};
    _source = source;
}

// Mirroring starts at the far edge and goes back with a negative extent. With source x 32, width
// 16 and inset 1, x is 33 and the width 14; flipped, x is 48 - 1 - 0.095 = 46.905 and the width
// -14.
engine::Vec4 Sprite2D::SourceVector() const {
    engine::Rect shown{_source.x + _edgeInset, _source.y + _edgeInset, _source.width - 2 * _edgeInset,
                       _source.height - 2 * _edgeInset};
    if ((_flipFlags & DrawFlags::kFlipX) != 0) {
        shown.x = _source.MaxX() - _edgeInset - kFlipShift;
        shown.width = -shown.width;
    }
    if ((_flipFlags & DrawFlags::kFlipY) != 0) {
        shown.y = _source.MaxY() - _edgeInset;
        shown.height = -shown.height;
    }
    return ToVector(shown);
}

void Sprite2D::RenderWith(const engine::MaterialHandle& material) {
    // The offset is in screen pixels and isn't scaled. The inset doesn't shrink the destination,
    // so fewer texels fill the same area.
    const engine::Vec3 corner = ScreenToWorld(_position.x + _offset.x, _position.y + _offset.y);
    _destination = {corner.x, corner.y, _size.x * _scale.x, _size.y * _scale.y};
    material->destinationRect = ToVector(_destination);
    material->sourceRect = SourceVector();
    ScreenManager::DrawMesh(ScreenManager::QuadMesh, _matrix, material);
}

}  // namespace ember
