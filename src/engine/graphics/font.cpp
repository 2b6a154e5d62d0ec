#include "engine/graphics/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

#include "engine/app/time.h"
#include "engine/graphics/texture.h"
#include "engine/platform/errors.h"
#include "engine/platform/folders.h"
#include "engine/platform/resources.h"

namespace engine {
namespace {

/// Glyphs are drawn at twice their size, so that text stays sharp in a large window.
constexpr int kOversampling = 2;
constexpr int kAtlasWidth = 2048;
/// The texture starts as a strip this high, enough for the glyphs of an English play, and doubles its height as its
/// rows fill, up to a square. A glyph added sends the whole texture again, so a small one is also quicker to send.
constexpr int kFirstAtlasHeight = 128;
constexpr int kLargestAtlasHeight = kAtlasWidth;
constexpr int kGap = 2;
constexpr char32_t kFirstPrintable = U' ';
constexpr float kFixedPointOne = 65536.0f;

int RoundDown(int texels) {
    return texels - ((texels % kOversampling) + kOversampling) % kOversampling;
}

int RoundUp(int texels) {
    return -RoundDown(-texels);
}

/// Hands out places in the atlas at its largest, row by row.
class Shelves {
public:
    std::optional<glm::ivec2> Take(int width, int height) {
        if (_next.x + width + kGap > kAtlasWidth) {
            _next = {kGap, _bottom + kGap};
        }
        if (_next.x + width + kGap > kAtlasWidth || _next.y + height + kGap > kLargestAtlasHeight) {
            return std::nullopt;
        }
        const glm::ivec2 place = _next;
        _next.x += width + kGap;
        _bottom = std::max(_bottom, place.y + height);
        return place;
    }

    /// The rows that the places handed out reach down to, with the gap below them.
    int GetUsedHeight() const { return _bottom + kGap; }

    bool IsHalfFull() const { return _bottom > kLargestAtlasHeight / 2; }

private:
    glm::ivec2 _next{kGap, kGap};
    int _bottom = 0;
};

/// A font file that the typeface reads as it needs its parts: a typeface of both languages is megabytes, of which
/// drawing a few hundred characters reads a small part, so the file is never held in memory whole.
class FontFile {
public:
    explicit FontFile(const std::filesystem::path& path) : _file(std::fopen(path.c_str(), "rb"), std::fclose) {
        if (!_file || std::fseek(_file.get(), 0, SEEK_END) != 0) {
            throw DataError("a font file cannot be read");
        }
        const long size = std::ftell(_file.get());
        if (size < 0) {
            throw DataError("a font file cannot be read");
        }
        _stream.size = static_cast<unsigned long>(size);
        _stream.descriptor.pointer = _file.get();
        _stream.read = &Read;
    }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    FT_Stream GetStream() { return &_stream; }

private:
    /// A count of 0 only moves to the offset, and gives 0 when it could.
    static unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
        auto* file = static_cast<std::FILE*>(stream->descriptor.pointer);
        if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
            return count == 0 ? 1 : 0;
        }
        return count == 0 ? 0 : std::fread(buffer, 1, count, file);
    }

    std::unique_ptr<std::FILE, decltype(&std::fclose)> _file;
    FT_StreamRec _stream{};
};

}  // namespace

class Font::Face {
public:
    Face(const std::filesystem::path& file, int size) : _file(file), _size(size) {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) {
            throw std::runtime_error("the font library cannot start");
        }
        _library.reset(library);
        FT_Open_Args open{};
        open.flags = FT_OPEN_STREAM;
        open.stream = _file.GetStream();
        if (FT_Open_Face(library, &open, 0, &_face) != 0 || FT_Set_Pixel_Sizes(_face, 0, size * kOversampling) != 0) {
            throw DataError("a font file is damaged");
        }
        _atlas->wrapMode = WrapMode::Clamp;
    }

    int GetSize() const { return _size; }
    const TextureHandle& GetAtlas() const { return _atlas; }
    bool HasGlyph(char32_t character) const { return FT_Get_Char_Index(_face, character) != 0; }

    float GetAdvance(char32_t character) {
        const auto [entry, isNew] = _advances.try_emplace(character, 0.0f);
        if (isNew && character >= kFirstPrintable) {
            FT_Fixed advance = 0;
            FT_Get_Advance(_face, FT_Get_Char_Index(_face, character), FT_LOAD_NO_HINTING, &advance);
            entry->second = std::round(static_cast<float>(advance) / kFixedPointOne / kOversampling);
        }
        return entry->second + 1.0f;
    }

    Glyph GetGlyph(char32_t character) {
        MakeRoomForFrame();
        if (const auto found = _glyphs.find(character); found != _glyphs.end()) {
            return found->second;
        }
        Glyph glyph = Rasterize(character);
        glyph.advance = GetAdvance(character);
        _glyphs.emplace(character, glyph);
        return glyph;
    }

private:
    /// Glyphs must not move within a frame, so the atlas starts afresh only at a frame's first lookup.
    void MakeRoomForFrame() {
        if (std::exchange(_frame, Time::GetFrameCount()) != Time::GetFrameCount() && _shelves.IsHalfFull()) {
            _shelves = {};
            _glyphs.clear();
            _atlas->Resize(kAtlasWidth, kFirstAtlasHeight);
            _atlas->Fill({});
            _atlas->Apply();
        }
    }

    Glyph Rasterize(char32_t character) {
        if (character < kFirstPrintable || FT_Load_Char(_face, character, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) {
            return {};
        }
        const FT_GlyphSlotRec& slot = *_face->glyph;
        // The box is widened to whole pixels, so that text at its natural size maps exactly onto the screen.
        const int left = RoundDown(slot.bitmap_left);
        const int top = RoundUp(slot.bitmap_top);
        const glm::ivec2 inset{slot.bitmap_left - left, top - slot.bitmap_top};
        const int width = RoundUp(inset.x + static_cast<int>(slot.bitmap.width));
        const int height = RoundUp(inset.y + static_cast<int>(slot.bitmap.rows));
        const std::optional<glm::ivec2> place = _shelves.Take(width, height);
        if (!place) {
            return {};
        }
        GrowToHoldShelves();
        CopyToAtlas(slot.bitmap, *place + inset);

        const Vec2 low(*place);
        const Vec2 high(*place + glm::ivec2(width, height));
        const Vec4 box = Vec4(left, top, width, -height) / float{kOversampling};
        return {.rect = {box.x, box.y, box.z, box.w},
                .uvTopLeft = low,
                .uvBottomLeft = {low.x, high.y},
                .uvBottomRight = high,
                .uvTopRight = {high.x, low.y}};
    }

    /// Glyphs keep their texels as the texture grows, and their UVs count texels, so those laid out earlier in the
    /// frame stay right.
    void GrowToHoldShelves() {
        int height = _atlas->GetHeight();
        while (height < _shelves.GetUsedHeight()) {
            height *= 2;
        }
        if (height != _atlas->GetHeight()) {
            _atlas->Resize(kAtlasWidth, height);
        }
    }

    void CopyToAtlas(const FT_Bitmap& bitmap, glm::ivec2 corner) {
        Texture& atlas = *_atlas;
        for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
            for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
                atlas.SetPixel(corner.x + x, corner.y + y, {0, 0, 0, bitmap.buffer[y * bitmap.pitch + x]});
            }
        }
        atlas.Apply();
    }

    FontFile _file;  ///< Outlives the library, which closes the face that reads it.
    int _size;
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> _library{nullptr, FT_Done_FreeType};
    FT_Face _face = nullptr;  ///< Ends with the library.
    TextureHandle _atlas = Texture::Create(kAtlasWidth, kFirstAtlasHeight, TextureFormat::Alpha8);
    Shelves _shelves;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::unordered_map<char32_t, float> _advances;
    int _frame = 0;
};

FontHandle Font::Load(std::string_view resourceName) {
    if (!HasResource(ResourceKind::Font, resourceName)) {
        return nullptr;
    }
    const FontHandle font(
        std::make_shared<Font>(folders::Content() / ResourcePath(ResourceKind::Font, resourceName), kDefaultSize));
    font->SetName(std::string(resourceName));
    return font;
}

Font::Font(const std::filesystem::path& file, int size) : _face(std::make_unique<Face>(file, size)) {}

Font::~Font() = default;

int Font::GetSize() const {
    return _face->GetSize();
}

TextureHandle Font::GetTexture() const {
    return _face->GetAtlas();
}

Glyph Font::GetGlyph(char32_t character) {
    return _face->GetGlyph(character);
}

float Font::GetAdvance(char32_t character) {
    return _face->GetAdvance(character);
}

bool Font::HasGlyph(char32_t character) const {
    return _face->HasGlyph(character);
}

void Font::Dispose() {
    engine::DestroyNow(_face->GetAtlas());
}

}  // namespace engine
