#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/math/color.h"
#include "engine/object/handle.h"
#include "engine/object/live_count.h"

namespace engine {

struct DeviceTexture;

/// Alpha8 reads as white with that alpha; index textures and glyphs use it.
enum class TextureFormat { Alpha8, Rgb24, Rgba32 };
enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

/// Where a texture's pixels are kept besides the graphics device.
enum class PixelStore {
    Memory,            ///< In memory too, to be got, set and applied again.
    MemoryUntilDrawn,  ///< A picture from a file, which is only drawn: memory lets go once the device has it.
    Device,            ///< A drawn picture's, and a destroyed texture's: on the device, if anywhere.
    Target,            ///< A render texture's, which drawing makes on the device.
};

/// A picture that materials draw. Row 0 is v = 0.
///
/// Raw data and pixel arrays start at row 0, while a decoded file is stored bottom row first: whoever draws one
/// with v running down flips it. Changes to the pixels show after Apply.
class Texture : public Object {
public:
    /// Transparent (black for Rgb24). Throws std::invalid_argument for a size outside 1..16384.
    static TextureHandle Create(int width, int height, TextureFormat format = TextureFormat::Rgba32);

    /// Decodes the named resource, given without its extension, into a new texture named after the last part
    /// of the name. Empty when there is no such picture.
    static TextureHandle Load(std::string_view resourceName);

    Texture(int width, int height, TextureFormat format);
    ~Texture() override;

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    TextureFormat GetFormat() const { return _format; }

    /// Takes the size and pixels of a PNG or JPEG file and applies them. Bytes that are neither are reported,
    /// leave a small blank texture and give false. Such a picture keeps its pixels in memory only until it is
    /// first drawn, since the device holds a copy of its own: a drawn picture's pixels can no longer be got or set.
    bool LoadImage(std::span<const std::uint8_t> file);

    /// The same for a file that was decoded beforehand.
    void LoadImage(Image image);
    /// Takes the bytes as they are, and the opaque squares if the decode found them. A picture kept as indices becomes
    /// an Alpha8 texture of its indices, with its colours in a texture of their own (GetPalette).
    void LoadImage(TextureImage image);

    /// Takes 1, 3 or 4 bytes a pixel, by the format, and keeps them. Throws when there are too few.
    void LoadRawData(std::span<const std::uint8_t> data);

    /// Pixels are got and set only while they are in memory; otherwise those calls throw std::logic_error.
    PixelStore GetPixelStore() const { return _store; }

    /// A position outside the texture follows the wrap mode.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);

    /// Throws unless there is one colour for each pixel.
    void SetPixels(std::span<const Color32> colors);

    void Fill(Color32 color);

    /// Keeps the pixels that both sizes hold, counted from row 0, and makes the new ones transparent (black for
    /// Rgb24). Only while the pixels are in memory; throws std::invalid_argument for a size outside 1..16384.
    void Resize(int width, int height);

    /// Shows the changes made so far.
    void Apply();

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;

    /// The renderer's side of the texture.
    DeviceTexture& GetDeviceTexture() const { return *_device; }
    std::span<const std::uint8_t> GetStoredBytes() const { return _bytes; }

    /// Which squares of the picture are opaque, as its decode found them: a fact of the picture, kept after it lets go
    /// of its pixels, and forgotten when they change. None looked at (side 0) unless the decode was asked to.
    const OpaqueBlocks& GetOpaqueBlocks() const { return _opaqueBlocks; }

    /// The 256 x 1 colours of a picture that was loaded as indices, which a paletted draw looks them up in; none for
    /// any other. The colours past the picture's own repeat its last one.
    const TextureHandle& GetPalette() const { return _palette; }

    /// The device has every pixel: a picture lets go of its own.
    void OnUploaded();

protected:
    /// A texture whose pixels exist only on the graphics device.
    Texture(int width, int height);

    void Dispose() override;

private:
    std::size_t PixelIndex(int x, int y) const;
    Color32 ReadPixel(std::size_t index) const;
    void WritePixel(std::size_t index, Color32 color);
    void MarkRowsChanged(int first, int end);

    int _width;
    int _height;
    TextureFormat _format;
    PixelStore _store = PixelStore::Memory;
    std::vector<std::uint8_t> _bytes;  ///< One byte a pixel for Alpha8, otherwise four; none when on the device only.
    OpaqueBlocks _opaqueBlocks;
    TextureHandle _palette;
    int _firstChangedRow = 0;
    int _endChangedRow = 0;
    std::unique_ptr<DeviceTexture> _device;
    LiveCountEntry _live{&LiveCounts::textures};
};

/// A texture that a camera draws into. It starts transparent, clamps, and has no pixels to get or set.
class RenderTexture final : public Texture {
public:
    /// Without a depth buffer every depth test passes.
    static RenderTextureHandle Create(int width, int height, bool withDepth = false);

    RenderTexture(int width, int height, bool withDepth);

    /// Fetches the contents from the device, row 0 first. Slow.
    Image ReadPixels();
};

}  // namespace engine
