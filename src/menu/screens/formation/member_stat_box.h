#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/graphics/texture.h"

namespace ember {

/// One texture drawn at a point of the screen for the current frame.
class TexturedQuad {
public:
    void SetTexture(const engine::TextureHandle& texture) { _texture = texture; }
    /// By the top-left corner, in screen pixels; nothing without a texture.
    void Draw(float x, float y, float scale) const;
    void Release() { _texture = {}; }

private:
    engine::TextureHandle _texture;
};

/// Four captions and four numbers beside one character, drawn glyph by glyph: the maximum Health and Life and the
/// two defence figures of what the character wears.
class MemberStatBox {
public:
    static constexpr int kQuadCount = 20;
    static constexpr float kDefaultScale = 0.4f;
    /// The characters that a caption may use, in the order of their glyphs.
    static constexpr std::string_view kGlyphs = "HPLDFM";
    static constexpr int kDigitCount = 10;
    /// A language's four captions, spelled in the glyph set, and the family of pictures that its glyphs come from.
    struct CaptionSet {
        std::array<std::string_view, 4> captions;
        std::string_view glyphPrefix;
    };
    /// `LanguageSetting::kJapanese` or `LanguageSetting::kEnglish`.
    static const CaptionSet& Captions(int language);

    MemberStatBox();

    /// Starts decoding the glyphs and digits that Init takes, in the current language.
    static void DecodeSoon();

    void Init(int character);
    /// Draws at base + offset, in the menu's coordinates (the middle of the screen is 0, 0 and y is up).
    void Draw();
    void Release();

    void SetCharacterId(int character) { _character = character; }
    int GetCharacterId() const { return _character; }
    void SetBase(float x, float y) { _base = {x, y}; }
    void SetOffset(float x, float y) { _offset = {x, y}; }
    std::array<float, 2> GetBase() const { return _base; }
    std::array<float, 2> GetOffset() const { return _offset; }
    void SetScale(float scale) { _scale = scale; }
    /// How many glyphs and digits the last draw placed.
    int GetQuadsUsed() const { return _quadsUsed; }

    void DrawText(std::string_view text, float x, float y);
    void DrawNumber(int value, int digits, float x, float y);
    void DrawGlyph(const engine::TextureHandle& texture, float x, float y);

private:
    /// Those of the language at construction.
    const CaptionSet* _captions;
    std::array<std::string, kGlyphs.size()> _glyphNames;
    int _character = 0;
    std::array<float, 2> _offset{};
    std::array<float, 2> _base{};
    float _scale = kDefaultScale;
    int _quadsUsed = 0;
    std::array<engine::TextureHandle, kGlyphs.size()> _glyphs;
    std::array<engine::TextureHandle, kDigitCount> _digits;
    std::array<TexturedQuad, kQuadCount> _quads;
};

}  // namespace ember
