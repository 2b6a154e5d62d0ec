#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"
#include "engine/object/handle.h"

namespace engine {

/// Where a character lies in the font's texture and how it sits on the line. Good for the current frame only.
struct Glyph {
    /// From the pen on the baseline, y up: y is the top edge, and the height is negative.
    Rect rect;

    /// In texels of the font's texture, which grows as glyphs fill it: Shader::Text divides them by its size when
    /// it draws.
    Vec2 uvTopLeft{};
    Vec2 uvBottomLeft{};
    Vec2 uvBottomRight{};
    Vec2 uvTopRight{};

    /// A whole number, one more than the pen should move: text layout takes that pixel off again.
    float advance = 0.0f;
};

/// A typeface at one size, whose glyphs are drawn into a texture as they are asked for.
class Font final : public Object {
public:
    static constexpr int kDefaultSize = 30;

    /// The resource name of the game's typeface, which covers English and Japanese.
    static constexpr std::string_view kDefaultName = "fonts/main";

    /// Empty when there is no such resource.
    static FontHandle Load(std::string_view resourceName = kDefaultName);

    /// Reads the file as glyphs need it, for as long as the font lives. Throws when it is no font file.
    Font(const std::filesystem::path& file, int size);
    ~Font() override;

    /// Pixels to the em.
    int GetSize() const;

    /// For materials of Shader::Text. It stays the same object for the font's life, though its height changes.
    TextureHandle GetTexture() const;

    /// Control characters are blank and take no room; one that the typeface lacks shows its placeholder.
    Glyph GetGlyph(char32_t character);

    /// The glyph's advance alone, for measuring.
    float GetAdvance(char32_t character);

    /// Whether the typeface draws the character itself rather than its placeholder.
    bool HasGlyph(char32_t character) const;

private:
    class Face;

    void Dispose() override;

    std::unique_ptr<Face> _face;
};

}  // namespace engine
