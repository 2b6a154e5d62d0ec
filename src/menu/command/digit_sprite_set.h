#pragma once

#include <array>
#include <memory>

#include "engine/graphics/texture.h"
#include "engine/math/color.h"

namespace ember {

class Sprite2D;

/// Numbers drawn one picture a digit from a pool of forty sprites, as the drawing layer draws: every frame starts with
/// `BeginFrame`, and each digit takes the next sprite of the pool until it runs out. A number laid against a maximum
/// runs orange below half of it and red at nothing. Positions are in a design space 240 units high, scaled to the
/// screen's height and centred across it.
class DigitSpriteSet {
public:
    static constexpr int kTextureCount = 32;
    static constexpr int kSpriteCount = 40;
    static constexpr int kDesignHeight = 240;

    static void Load();
    static void Unload();
    static void BeginFrame() { _spritesUsed = 0; }
    static void SetColor(float r, float g, float b) { _color = {r, g, b, 1}; }
    /// `value` right-aligned in a field of `width` digits, coloured by how it stands against `max`.
    static void DrawValue(int value, int max, int width, int x, int y);
    /// Without leading zeros; a value longer than the field shows its lowest digits, a negative one nothing.
    static void DrawDigits(int value, int width, int x, int y);
    static void DrawDigit(int digit, int x, int y);
    /// 1 for 0, none for a negative value.
    static int CountDigits(int value);
    /// The `n`th decimal digit from the right.
    static int GetDigit(int value, int n);

    static int GetSpritesUsed() { return _spritesUsed; }
    static engine::Color GetColor() { return _color; }
    static const Sprite2D* GetSprite(int index);
    static const engine::TextureHandle& GetTexture(int index);

private:
    static std::array<engine::TextureHandle, kTextureCount> _textures;
    static std::array<std::unique_ptr<Sprite2D>, kSpriteCount> _sprites;
    static inline int _spritesUsed = 0;
    static inline engine::Color _color{0, 0, 0, 0};
};

}  // namespace ember
