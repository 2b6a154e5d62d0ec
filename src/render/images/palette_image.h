#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/object/handle.h"
#include "render/images/indexed_picture.h"

namespace ember {

/// An indexed picture, drawn through a texture of indices and one of 256 colours, so that recolouring it is cheap.
/// Images loaded by name share their index texture, and each has colours of its own. Main thread only.
class PaletteImage {
public:
    enum class Format { Unknown = 0, Bmp = 1, Gif = 2 };

    /// A load flag: a GIF gets no palette texture.
    static constexpr int kSkipPaletteTexture = 1;

    PaletteImage() = default;
    /// Only the size: no pixels and no textures.
    PaletteImage(int width, int height);
    PaletteImage(engine::ByteView file, std::string_view name, int flags = 0) { Load(file, name, flags); }
    PaletteImage(PaletteImage&&) = default;
    PaletteImage& operator=(PaletteImage&&) = default;

    /// Pixels of index 0, clear colours and both textures, to be filled in and shown with `Upload`.
    static PaletteImage CreateBlank(int width, int height);

    /// By the first byte. An empty file is a DataError.
    static Format DetectFormat(engine::ByteView file);
    /// A file of unknown format changes only the name; a malformed one is a DataError.
    void Load(engine::ByteView file, std::string_view name, int flags = 0);
    void LoadBmp(engine::ByteView file);
    void LoadGif(engine::ByteView file, int flags);
    /// Loads an entry of the pack, or shares it with those who have. A missing entry is a DataError.
    void LoadByName(std::string_view name);

    /// Gives the textures back. The index texture of a named image ends with its last user.
    void Release();
    /// Makes `Release` leave the textures to `FlushDeferredReleases`.
    void SetDeferredRelease(bool deferred) { _deferredRelease = deferred; }
    /// Destroys the textures that were replaced or put aside. Called once a frame.
    static void FlushDeferredReleases();

    /// Replaces the first colours, alpha included.
    void UpdatePalette(std::span<const engine::Color32> colors);
    /// The same from three bytes a colour, keeping each entry's alpha.
    void SetPaletteFromRgb(engine::ByteView rgb);
    /// Shows the pixels as they are now, in these 256 colours.
    void Upload(std::span<const engine::Color32> colors);
    /// Both put a previous texture aside until the end of the frame.
    void CreateIndexTexture();
    void CreatePaletteTexture();

    /// A colour kept for the image's user. Its alpha follows `SetKeyColorOpaque`.
    void SetKeyColor(engine::Color32 color);
    void SetKeyColorOpaque(bool opaque);
    engine::Color32 GetKeyColor() const { return _keyColor; }
    bool IsUpdated() const { return _updated; }

    const std::string& GetName() const { return _name; }
    int GetWidth() const { return _picture.width; }
    int GetHeight() const { return _picture.height; }
    const FullPalette& GetPalette() const { return _picture.palette; }
    /// The first 16 colours as they are now.
    Palette GetFigurePalette() const;
    /// Top row first. Empty in an image that shares another's index texture.
    std::span<std::uint8_t> GetPixels() { return _picture.pixels; }
    const engine::TextureHandle& GetIndexTexture() const { return _indexTexture; }
    const engine::TextureHandle& GetPaletteTexture() const { return _paletteTexture; }

private:
    struct CacheEntry;

    void RetireIndexTexture(bool deferred);
    void UploadPalette();

    std::string _name;
    IndexedPicture _picture;
    engine::TextureHandle _indexTexture;
    engine::TextureHandle _paletteTexture;
    std::shared_ptr<const CacheEntry> _cacheEntry;
    engine::Color32 _keyColor;
    bool _keyOpaque = false;
    bool _updated = false;
    bool _deferredRelease = false;
};

/// The two kinds of texture that palette shaders read, both sampled without filtering.
engine::TextureHandle MakeIndexTexture(int width, int height, engine::ByteView indices);
engine::TextureHandle MakePaletteTexture(std::span<const engine::Color32> colors);

}  // namespace ember
