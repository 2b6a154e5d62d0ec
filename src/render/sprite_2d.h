#pragma once

#include <span>
#include <string_view>

#include "engine/graphics/material.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/platform/bytes.h"
#include "render/virtual_screen.h"

namespace ember {

class PaletteImage;

/// A picture that keeps its own material, and draws itself where it is told without making anything.
///
/// A material is read when the frame is rendered, so a sprite that is drawn twice in a frame shows twice at the second
/// place. The `Copy` draws avoid that. After `Release`, give it a picture before anything else.
class Sprite2D {
public:
    explicit Sprite2D(bool paletted = false);
    Sprite2D(Sprite2D&&) = default;
    Sprite2D& operator=(Sprite2D&&) = default;

    /// Starts afresh with a material of that shader.
    void InitWithMaterial(engine::Shader shader);
    void EnsureMaterial();
    /// Destroys the material, and the textures if the sprite owns them.
    void Release();

    // ---- The picture. Each of these makes the size and the source rectangle the whole picture.

    void SetTexture(const engine::TextureHandle& texture, bool owns = false);
    void SetPaletteImage(const PaletteImage& image, bool owns);
    void SetPaletteImageAlt(const PaletteImage& image, bool owns);
    /// One index a pixel, top row first, and 256 colours.
    void SetIndexedPixels(int width, int height, engine::ByteView indices, std::span<const engine::Color32> palette);
    /// A PNG of the pack, upright, or else a BMP or GIF as a palette image. A missing one is blank.
    void LoadImage(std::string_view name);

    void SetPaletteTexture(const engine::TextureHandle& texture);

    // ---- Placement.

    /// `DrawFlags`.
    void SetFlipFlags(int flags) { _flipFlags = flags; }
    void SetSize(float width, float height) { _size = {width, height}; }
    /// Shows as many texels from there as the sprite's size.
    void SetSourcePosition(float x, float y) { _source = {x, y, _size.x, _size.y}; }
    /// Texels to leave out at each side of the source rectangle.
    void SetEdgeInset(float inset) { _edgeInset = inset; }
    void SetScale(float scale) { SetScaleXY(scale, scale); }
    void SetScaleXY(float x, float y) { _scale = {x, y}; }
    void SetPosition(float x, float y) { _position = {x, y}; }
    void SetOffset(float x, float y) { _offset = {x, y}; }
    /// Centres an icon of 26 pixels that is drawn at this scale.
    void SetCenteringOffset(float scale);
    void SetMatrix(const engine::Mat4& matrix) { _matrix = matrix; }

    // ---- The material.

    void SetRenderQueue(int queue) { _material->renderQueue = queue; }
    void SetZTest(engine::DepthTest test);
    void SetZWrite(bool write);
    void SetOpacity(float opacity);
    void SetMaterialFloat(float value) { _material->value = value; }
    void SetColor(engine::Color color) { _material->color = color; }
    void SetColorAlpha(float alpha) { _material->color.a = alpha; }
    void SetAlpha255(int alpha) { SetColorAlpha(static_cast<float>(alpha) / 255.0f); }
    float GetAlpha() const { return _material->color.a; }
    /// Makes the sprite a stencil, which shows nothing and writes its depth. This resets the render queue.
    void SetAdditiveMode();
    void SwitchShaderKeepQueue();

    // ---- Drawing, with the top-left corner at a point of the virtual screen.

    void Draw(float x, float y);
    void DrawRegion(int flags, float x, float y, float sourceX, float sourceY, float width, float height);
    void DrawCopy(float x, float y);
    void DrawRegionCopy(int flags, float x, float y, float sourceX, float sourceY, float width, float height);
    /// Draws at the last position.
    void Render();
    /// Around a world point, always to the screen, without offset and inset. Either flip mirrors both axes here.
    void DrawCentered(float x, float y);

    const engine::MaterialHandle& GetMaterial() const { return _material; }
    const engine::TextureHandle& GetTexture() const { return _texture; }
    const engine::TextureHandle& GetPaletteTexture() const { return _paletteTexture; }
    engine::Vec2 GetSize() const { return _size; }
    engine::Vec2 GetScale() const { return _scale; }
    engine::Vec2 GetPosition() const { return _position; }
    const engine::Rect& GetSourceRect() const { return _source; }
    /// Of the last draw: left, top, width and height in world units.
    const engine::Rect& GetDestinationRect() const { return _destination; }

private:
    void ShowPaletteImage(const PaletteImage& image, engine::Shader shader, bool owns);
    void SetRegion(int flags, const engine::Rect& source);
    engine::Vec4 SourceVector() const;
    void RenderWith(const engine::MaterialHandle& material);

    engine::MaterialHandle _material;
    engine::Shader _shader = engine::Shader::Sprite;
    engine::TextureHandle _texture;
    engine::TextureHandle _paletteTexture;
    bool _ownsTextures = false;
    engine::Vec2 _size{};
    engine::Rect _source;
    engine::Rect _destination;
    int _flipFlags = DrawFlags::kNone;
    float _edgeInset = 0;
    engine::Mat4 _matrix = engine::kIdentityMatrix;
    engine::Vec2 _scale{1, 1};
    engine::Vec2 _position{};
    engine::Vec2 _offset{};
};

}  // namespace ember
