/*
 * Decodes BMP and GIF files into an indexed picture and keeps two textures for it, one of indices
 * and one of colours. Loading fills `_picture` first, and the textures are then built from it.
 * Loading by name goes through a cache of weak pointers, so images of one name share an index
 * texture while each builds its own palette texture. Replaced textures are put on one list for the
 * whole program, which has to be flushed regularly or it keeps growing.
 */
#include "render/images/palette_image.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "core/util/checked.h"
#include "engine/graphics/texture.h"
#include "engine/platform/errors.h"
#include "storage/file_util.h"

namespace ember {

using engine::Color32;
using engine::TextureHandle;

/// What the images of one name share. It lasts as long as one of them holds it.
struct PaletteImage::CacheEntry {
    // The palette here is the one from the file, so a later sharer starts with those colours even
    // if the first image has been recoloured since.
    IndexedPicture picture;  ///< As it was loaded, without the pixels.
    TextureHandle indexTexture;
};

namespace {

constexpr const char* kPaletteSuffix = " palette";

std::vector<TextureHandle> deferredReleases;

// Clears the caller's handle either way, so the image can't use a texture that is waiting to be
// destroyed.
void Retire(TextureHandle& texture, bool deferred) {
    if (texture && deferred) {
        deferredReleases.push_back(texture);
    } else {
        FileUtil::ReleaseTexture(texture);
    }
    texture = nullptr;
}

}  // namespace

TextureHandle MakeIndexTexture(int width, int height, engine::ByteView indices) {
    TextureHandle texture = engine::Texture::Create(width, height, engine::TextureFormat::Alpha8);
    texture->filterMode = engine::FilterMode::Point;
    texture->LoadRawData(indices);
    texture->Apply();
    return texture;
}

TextureHandle MakePaletteTexture(std::span<const Color32> colors) {
    TextureHandle texture = engine::Texture::Create(std::tuple_size_v<FullPalette>, 1);
    texture->filterMode = engine::FilterMode::Point;
    texture->wrapMode = engine::WrapMode::Clamp;
    texture->SetPixels(colors);
    texture->Apply();
    return texture;
}

PaletteImage::PaletteImage(int width, int height) {
    _picture.width = width;
    _picture.height = height;
}

PaletteImage PaletteImage::CreateBlank(int width, int height) {
    PaletteImage image;
    image._picture.Allocate(width, height);
    image.CreateIndexTexture();
    image.CreatePaletteTexture();
    return image;
}

PaletteImage::Format PaletteImage::DetectFormat(engine::ByteView file) {
    if (file.empty()) {
        throw engine::DataError("a picture file is empty");
    }
    if (file.front() == 'B') {
        return Format::Bmp;
    }
    return file.front() == 'G' ? Format::Gif : Format::Unknown;
}

// The name is stored first because both Create methods label their textures with it.
void PaletteImage::Load(engine::ByteView file, std::string_view name, int flags) {
    _name = name;
    _updated = true;
    const Format format = DetectFormat(file);
    if (format == Format::Bmp) {
        LoadBmp(file);
    } else if (format == Format::Gif) {
        LoadGif(file, flags);
    }
}

void PaletteImage::LoadBmp(engine::ByteView file) {
    _picture = ReadBmp(file);
    CreateIndexTexture();
    // CreateIndexTexture sets clamping, so repeating has to be set after it.
    _indexTexture->wrapMode = engine::WrapMode::Repeat;
    CreatePaletteTexture();
}

void PaletteImage::LoadGif(engine::ByteView file, int flags) {
    _picture = ReadGif(file);
    CreateIndexTexture();
    // With the flag set, a palette texture from an earlier load stays as it was, with the old
    // colours.
    if ((flags & kSkipPaletteTexture) == 0) {
        CreatePaletteTexture();
    }
}

void PaletteImage::LoadByName(std::string_view name) {
    static std::map<std::string, std::weak_ptr<const CacheEntry>> cache;
    // A map reference stays valid when other names are added, so the slot can still be filled
    // after the load below.
    std::weak_ptr<const CacheEntry>& cached = cache[std::string(name)];

    // The lock holds the entry during the switch. If this image already uses the same entry, the
    // count is then 2, so RetireIndexTexture only lets go of the texture that is about to be
    // assigned again.
    if (const std::shared_ptr<const CacheEntry> entry = cached.lock(); entry && entry->indexTexture) {
        RetireIndexTexture(true);
        _name = name;
        _picture = entry->picture;
        _indexTexture = entry->indexTexture;
        _cacheEntry = entry;
        CreatePaletteTexture();
        return;
    }
    const std::optional<Bytes> file = FileUtil::ReadBytes(name);
    // Checked before Load, so a failure here leaves the image with its old name, picture and
    // textures.
    if (!file || DetectFormat(*file) == Format::Unknown) {
        throw engine::DataError("there is no BMP or GIF picture " + std::string(name));
    }
    Load(*file, name);
    const IndexedPicture outline{.width = GetWidth(), .height = GetHeight(), .palette = GetPalette()};
    // This must follow Load, whose CreateIndexTexture drops any cache entry the image holds.
    _cacheEntry = std::make_shared<CacheEntry>(CacheEntry{outline, _indexTexture});
    cached = _cacheEntry;
}

void PaletteImage::Release() {
    RetireIndexTexture(_deferredRelease);
    Retire(_paletteTexture, _deferredRelease);
}

void PaletteImage::RetireIndexTexture(bool deferred) {
    // The cache's weak pointer doesn't count. With two images of one name, the first to let go
    // sees 2 and only forgets the texture; the second sees 1 and retires it. An image without an
    // entry sees 0 and retires its own.
    const bool othersShareIt = _cacheEntry.use_count() > 1;
    _cacheEntry.reset();
    if (othersShareIt) {
        _indexTexture = nullptr;
    } else {
        Retire(_indexTexture, deferred);
    }
}

void PaletteImage::FlushDeferredReleases() {
    // The list is emptied before the first release, so no handle stays behind to be released
    // twice.
    for (const TextureHandle& texture : std::exchange(deferredReleases, {})) {
        FileUtil::ReleaseTexture(texture);
    }
}

// Colours past the end of the span keep their values. A palette texture must exist, so after a
// load with `kSkipPaletteTexture` call CreatePaletteTexture first.
void PaletteImage::UpdatePalette(std::span<const Color32> colors) {
    for (int index = 0; index < std::ssize(colors); ++index) {
        At(_picture.palette, index) = colors[index];
    }
    UploadPalette();
}

void PaletteImage::SetPaletteFromRgb(engine::ByteView rgb) {
    // Bytes left over after the last full triple are ignored: 8 bytes set two colours.
    for (int index = 0; index < std::ssize(rgb) / 3; ++index) {
        Color32& color = At(_picture.palette, index);
        color = {rgb[3 * index], rgb[3 * index + 1], rgb[3 * index + 2], color.a};
    }
    UploadPalette();
}

void PaletteImage::UploadPalette() {
    _paletteTexture->SetPixels(_picture.palette);
    _paletteTexture->Apply();
}

// The colours go only to the texture. GetPalette still returns the stored ones, and the next
// palette update shows those again.
void PaletteImage::Upload(std::span<const Color32> colors) {
    _indexTexture->LoadRawData(_picture.pixels);
    _indexTexture->Apply();
    _paletteTexture->SetPixels(colors);
    _paletteTexture->Apply();
}

void PaletteImage::CreateIndexTexture() {
    // The new texture is complete before the old one is retired, so an error while making it
    // leaves the image as it was.
    const TextureHandle texture = MakeIndexTexture(_picture.width, _picture.height, _picture.pixels);
    texture->wrapMode = engine::WrapMode::Clamp;
    texture->SetName(_name);
    RetireIndexTexture(true);
    _indexTexture = texture;
}

void PaletteImage::CreatePaletteTexture() {
    Retire(_paletteTexture, true);
    _paletteTexture = MakePaletteTexture(_picture.palette);
    _paletteTexture->SetName(_name + kPaletteSuffix);
}

void PaletteImage::SetKeyColor(Color32 color) {
    _keyColor = color;
    // Replaces the alpha that came with the colour by the one for the current opaque setting.
    SetKeyColorOpaque(_keyOpaque);
}

void PaletteImage::SetKeyColorOpaque(bool opaque) {
    _keyOpaque = opaque;
    _keyColor.a = opaque ? 255 : 0;
    _updated = true;
}

Palette PaletteImage::GetFigurePalette() const {
    Palette colors;
    std::copy_n(_picture.palette.begin(), colors.size(), colors.begin());
    return colors;
}

}  // namespace ember
