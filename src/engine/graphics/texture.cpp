/*
 * Holds a texture's pixels in memory and tracks which rows the device side has yet to learn of.
 * The store decides what can be done: Memory keeps its bytes, MemoryUntilDrawn gives them up in
 * OnUploaded, and Device and Target have none to read. Pixel writers mark rows as changed, and
 * Apply passes the marked range to the DeviceTexture, so writes need an Apply after them. The
 * LoadImage overloads end in the one that takes a TextureImage, which replaces pixels, palette and
 * device side together.
 */
#include "engine/graphics/texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/graphics/image.h"
#include "engine/graphics/renderer/device_texture.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/platform/errors.h"
#include "engine/platform/resources.h"

namespace engine {
namespace {

constexpr int kLargestSide = 16384;
constexpr int kBlankSide = 2;
constexpr std::uint8_t kFull = 255;

int CheckedSide(int side) {
    if (side < 1 || side > kLargestSide) {
        throw std::invalid_argument(fmt::format("a texture cannot be {} pixels across", side));
    }
    return side;
}

// Modes other than Clamp repeat. With a size of 4, -1 gives 0 when clamped and 3 when repeated: -1
// % 4 is -1 in C++, hence the added size.
int Address(int position, int size, WrapMode mode) {
    if (mode == WrapMode::Clamp) {
        return std::clamp(position, 0, size - 1);
    }
    const int wrapped = position % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

std::size_t PixelCount(const Texture& texture) {
    return static_cast<std::size_t>(texture.GetWidth()) * texture.GetHeight();
}

void RequirePixels(const Texture& texture) {
    if (texture.GetPixelStore() == PixelStore::Target) {
        throw std::logic_error("a render texture has no pixels to get or set");
    }
    if (texture.GetPixelStore() == PixelStore::Device) {
        throw std::logic_error("a drawn picture's pixels are on the graphics device only");
    }
}

}  // namespace

TextureHandle Texture::Create(int width, int height, TextureFormat format) {
    return TextureHandle(std::make_shared<Texture>(width, height, format));
}

// Null when there is no such resource; a damaged file still gives a texture, the blank one from
// LoadImage.
TextureHandle Texture::Load(std::string_view resourceName) {
    const std::optional<Bytes> file = ReadResource(ResourceKind::Texture, resourceName);
    if (!file) {
        return nullptr;
    }
    const TextureHandle texture = Create(1, 1);
    // Named before loading, as the error report and the palette's name use it. Without a '/',
    // rfind gives npos, and npos + 1 is 0, so the whole name is kept.
    texture->SetName(std::string(resourceName.substr(resourceName.rfind('/') + 1)));
    texture->LoadImage(*file);
    return texture;
}

Texture::Texture(int width, int height)
    : _width(CheckedSide(width)),
      _height(CheckedSide(height)),
      _format(TextureFormat::Rgba32),
      _store(PixelStore::Target),
      _device(std::make_unique<DeviceTexture>()) {}

Texture::Texture(int width, int height, TextureFormat format) : Texture(width, height) {
    _format = format;
    // This must come before Fill, which refuses the Target store that the other constructor set.
    _store = PixelStore::Memory;
    _bytes.resize(PixelCount(*this) * (format == TextureFormat::Alpha8 ? 1 : sizeof(Color32)));
    // Rgb24 takes four bytes a pixel in memory, with alpha held at 255. The resize left zeros, so
    // the fill is needed to make it opaque.
    if (format == TextureFormat::Rgb24) {
        Fill({});
    }
}

Texture::~Texture() = default;

bool Texture::LoadImage(std::span<const std::uint8_t> file) {
    std::optional<TextureImage> image = DecodeTextureImage(file);
    if (!image) {
        ReportError(fmt::format("the picture \"{}\" is neither PNG nor JPEG, or is damaged", GetName()));
        // The blank picture replaces whatever the texture held, so there is still something to
        // draw after the failure.
        LoadImage(Image{kBlankSide, kBlankSide, std::vector<Color32>(kBlankSide * kBlankSide)});
        return false;
    }
    LoadImage(std::move(*image));
    return true;
}

void Texture::LoadImage(Image image) {
    if (image.pixels.size() != static_cast<std::size_t>(CheckedSide(image.width)) * CheckedSide(image.height)) {
        throw std::invalid_argument("a picture's size does not match its pixels");
    }
    // The rows are turned over as they are copied: a full-screen picture is a few megabytes, and a pass of its own to
    // turn them, or to clear the room first, costs as much as the copy.
    TextureImage stored{.width = image.width, .height = image.height, .bytes = {}};
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * sizeof(Color32);
    stored.bytes.reserve(rowBytes * static_cast<std::size_t>(image.height));
    // A picture of 3 rows is copied as rows 2, 1, 0, so that the bottom row is stored first.
    for (int y = image.height - 1; y >= 0; --y) {
        const auto* row =
            reinterpret_cast<const std::uint8_t*>(image.pixels.data() + static_cast<std::size_t>(y) * image.width);
        stored.bytes.insert(stored.bytes.end(), row, row + rowBytes);
    }
    LoadImage(std::move(stored));
}

void Texture::LoadImage(TextureImage image) {
    if (_store == PixelStore::Target) {
        throw std::logic_error("a render texture takes its pixels from drawing");
    }
    const bool indexed = !image.palette.empty();
    // Checked before any member changes, so a bad image leaves the texture as it was. Indexed
    // pixels take one byte, others four.
    if (image.bytes.size() != static_cast<std::size_t>(CheckedSide(image.width)) * CheckedSide(image.height) *
                                  (indexed ? 1 : sizeof(Color32)) ||
        image.palette.size() > kMostIndexedColours) {
        throw std::invalid_argument("a picture's size does not match its pixels");
    }
    engine::DestroyNow(std::exchange(_palette, nullptr));
    if (indexed) {
        // Entries past the palette's end repeat its last colour: with 3 colours, an index of 7
        // shows the third.
        std::vector<Color32> colors(kMostIndexedColours, image.palette.back());
        std::ranges::copy(image.palette, colors.begin());
        _palette = Create(static_cast<int>(kMostIndexedColours), 1);
        // Neighbouring entries are unrelated colours, so they must not be blended.
        _palette->filterMode = FilterMode::Point;
        _palette->wrapMode = WrapMode::Clamp;
        _palette->SetPixels(colors);
        _palette->Apply();
        _palette->SetName(GetName() + " colours");
    }
    _width = image.width;
    _height = image.height;
    _format = indexed ? TextureFormat::Alpha8 : TextureFormat::Rgba32;
    _store = PixelStore::MemoryUntilDrawn;
    _bytes = std::move(image.bytes);
    _opaqueBlocks = std::move(image.opaqueBlocks);
    // Rows marked in the old picture mean nothing in the new one, so the range is emptied along
    // with the device side.
    _firstChangedRow = _endChangedRow = 0;
    _device = std::make_unique<DeviceTexture>();
}

void Texture::LoadRawData(std::span<const std::uint8_t> data) {
    RequirePixels(*this);
    constexpr std::size_t kRgbSize = 3;
    // Rgb24 data comes packed, three bytes a pixel, so 2 x 2 pixels need 12 bytes though 16 are
    // stored. Surplus bytes are ignored.
    const std::size_t needed = _format == TextureFormat::Rgb24 ? PixelCount(*this) * kRgbSize : _bytes.size();
    if (data.size() < needed) {
        throw DataError(
            fmt::format("a texture of {} x {} needs {} bytes, not {}", _width, _height, needed, data.size()));
    }
    if (_format == TextureFormat::Rgb24) {
        for (std::size_t at = 0; at < needed; at += kRgbSize) {
            WritePixel(at / kRgbSize, {data[at], data[at + 1], data[at + 2]});
        }
    } else {
        std::memcpy(_bytes.data(), data.data(), needed);
    }
    MarkRowsChanged(0, _height);
}

Color32 Texture::GetPixel(int x, int y) const {
    return ReadPixel(PixelIndex(x, y));
}

void Texture::SetPixel(int x, int y, Color32 color) {
    WritePixel(PixelIndex(x, y), color);
    // The written row may differ from `y`: -1 repeated over 4 rows marks row 3.
    const int row = Address(y, _height, wrapMode);
    MarkRowsChanged(row, row + 1);
}

void Texture::SetPixels(std::span<const Color32> colors) {
    RequirePixels(*this);
    if (colors.size() != PixelCount(*this)) {
        throw std::invalid_argument(
            fmt::format("a texture of {} x {} cannot take {} pixels", _width, _height, colors.size()));
    }
    for (std::size_t index = 0; index < colors.size(); ++index) {
        WritePixel(index, colors[index]);
    }
    MarkRowsChanged(0, _height);
}

void Texture::Fill(Color32 color) {
    RequirePixels(*this);
    for (std::size_t index = 0; index < PixelCount(*this); ++index) {
        WritePixel(index, color);
    }
    MarkRowsChanged(0, _height);
}

void Texture::Resize(int width, int height) {
    RequirePixels(*this);
    const int oldWidth = _width;
    const int oldHeight = _height;
    std::vector<std::uint8_t> old = std::exchange(_bytes, {});
    const std::size_t pixelBytes = _format == TextureFormat::Alpha8 ? 1 : sizeof(Color32);
    _width = CheckedSide(width);
    _height = CheckedSide(height);
    _bytes.resize(PixelCount(*this) * pixelBytes);
    // Filled before the old rows are copied, or it would wipe them.
    if (_format == TextureFormat::Rgb24) {
        Fill({});
    }
    const std::size_t keptRow = static_cast<std::size_t>(std::min(oldWidth, _width)) * pixelBytes;
    for (int y = 0; y < std::min(oldHeight, _height); ++y) {
        const auto row = static_cast<std::size_t>(y);
        // Rows go one by one because their offsets shift with the width: from 4 to 8 RGBA pixels
        // across, row 1 moves from byte 16 to byte 32.
        std::memcpy(&_bytes[row * _width * pixelBytes], &old[row * oldWidth * pixelBytes], keptRow);
    }
    MarkRowsChanged(0, _height);
}

void Texture::OnUploaded() {
    // A texture with the Memory store keeps its bytes, so it can be changed and applied again.
    // Assigning an empty Bytes gives the memory back, which clear() would not.
    if (_store == PixelStore::MemoryUntilDrawn) {
        _store = PixelStore::Device;
        _bytes = Bytes();
    }
}

void Texture::Apply() {
    _device->MarkRowsStale(_firstChangedRow, _endChangedRow);
    _firstChangedRow = _endChangedRow = 0;
}

void Texture::Dispose() {
    // With the Device store, later pixel access throws instead of reading the emptied bytes.
    if (_store != PixelStore::Target) {
        _store = PixelStore::Device;
    }
    _bytes = Bytes();
    _opaqueBlocks = {};
    engine::DestroyNow(std::exchange(_palette, nullptr));
    _device = std::make_unique<DeviceTexture>();
    _live.Leave();
}

std::size_t Texture::PixelIndex(int x, int y) const {
    RequirePixels(*this);
    return static_cast<std::size_t>(Address(y, _height, wrapMode)) * _width + Address(x, _width, wrapMode);
}

Color32 Texture::ReadPixel(std::size_t index) const {
    if (_format == TextureFormat::Alpha8) {
        // Alpha8 stores no colour, so reading gives white; WritePixel likewise drops red, green
        // and blue.
        return {kFull, kFull, kFull, _bytes[index]};
    }
    const std::uint8_t* pixel = &_bytes[index * sizeof(Color32)];
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

void Texture::WritePixel(std::size_t index, Color32 color) {
    if (_format == TextureFormat::Alpha8) {
        _bytes[index] = color.a;
        return;
    }
    if (_format == TextureFormat::Rgb24) {
        color.a = kFull;
    }
    std::memcpy(&_bytes[index * sizeof(Color32)], &color, sizeof(Color32));
}

void Texture::MarkRowsChanged(int first, int end) {
    // Any write may make these blocks untrue, so they are dropped.
    _opaqueBlocks = {};
    // The end is excluded, and equal ends mean an empty range. Row 5 and then row 2 give 5 to 6,
    // then 2 to 6, so the rows between are marked too.
    _firstChangedRow = _firstChangedRow == _endChangedRow ? first : std::min(_firstChangedRow, first);
    _endChangedRow = std::max(_endChangedRow, end);
}

RenderTextureHandle RenderTexture::Create(int width, int height, bool withDepth) {
    return RenderTextureHandle(std::make_shared<RenderTexture>(width, height, withDepth));
}

RenderTexture::RenderTexture(int width, int height, bool withDepth) : Texture(width, height) {
    wrapMode = WrapMode::Clamp;
    GetDeviceTexture().wantsDepth = withDepth;
}

// Goes through the renderer so that passes still kept for this texture are drawn before the read.
Image RenderTexture::ReadPixels() {
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr) {
        throw std::logic_error("a render texture cannot be read without an application");
    }
    return renderer->ReadPixels(*this);
}

}  // namespace engine
