#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace engine {

/// A picture in main memory, top row first. Any thread may use it.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    /// Throws std::out_of_range outside the picture.
    Color32 At(int x, int y) const;

    void FlipRows();
};

/// Decodes a PNG or JPEG file; empty when the bytes are neither.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> file);

/// Which squares of a picture have every pixel opaque, on a grid of squares of one side from its top-left corner.
/// The squares that the right or bottom edge cuts are left out.
struct OpaqueBlocks {
    int side = 0;  ///< 0 where nothing was looked at.
    int columns = 0;
    int rows = 0;
    std::vector<bool> opaque;  ///< Row after row, from the top.

    /// Whether every pixel of a rectangle, given in pixels from the picture's top-left, is opaque; empty where the
    /// rectangle is not made of whole squares of the grid.
    std::optional<bool> Covers(int left, int top, int width, int height) const;
};

/// A picture decoded as a texture stores it: four bytes a pixel, the bottom row first. A texture takes these bytes as
/// they are, so a picture decoded on a pool thread reaches its texture with no copy on the main thread.
struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
    /// Found where it was decoded, if it was asked for, and kept by its texture.
    OpaqueBlocks opaqueBlocks;
    /// The colours of a picture kept as indices, at most 256: `bytes` then holds one index into them a pixel, in the
    /// same order. Empty for four bytes a pixel.
    std::vector<Color32> palette;
};

/// The most colours that a picture kept as indices holds.
inline constexpr std::size_t kMostIndexedColours = 256;

/// The same as DecodeImage, laid out for a texture. With a side over 0 it also finds which squares of that side are
/// opaque; with `indexColours`, a picture of few enough colours is kept as indices (see IndexColours), and a PNG that
/// holds indices already (EncodeIndexedPng) is read straight into them.
std::optional<TextureImage> DecodeTextureImage(std::span<const std::uint8_t> file, int opaqueBlockSide = 0,
                                               bool indexColours = false);

/// Keeps a picture of four bytes a pixel as one index a pixel and its colours, a quarter of the room, when it has no
/// more than kMostIndexedColours of them; otherwise, or when it is kept so already, leaves it as it is. Whether it is
/// kept as indices now.
bool IndexColours(TextureImage& image);

/// Looks at every pixel of four-byte pixels stored bottom row first, as a texture keeps them.
OpaqueBlocks FindOpaqueBlocks(std::span<const std::uint8_t> bytes, int width, int height, int side);

/// Packs a picture into a PNG file a row at a time, top row first, and hands the file's bytes on as they are made: it
/// keeps two rows and the packer's state, whatever the picture's size. Throws on a row of another width, one row too
/// many, or a finish before the last row.
class PngWriter {
public:
    PngWriter(int width, int height, std::function<void(std::span<const std::uint8_t>)> output);
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    void AddRow(std::span<const Color32> row);
    void Finish();

private:
    struct Packer;
    void Pack(std::span<const std::uint8_t> input, int flush);

    int _width;
    int _height;
    int _rows = 0;
    std::function<void(std::span<const std::uint8_t>)> _output;
    std::unique_ptr<Packer> _packer;
};

std::vector<std::uint8_t> EncodePng(const Image& image);

/// A PNG of one index a pixel into colours of its own, top row first, which DecodeTextureImage keeps as indices as it
/// reads them, without four bytes a pixel at any time. Throws for indices that do not fill the picture, more than
/// kMostIndexedColours colours, or an index past them.
std::vector<std::uint8_t> EncodeIndexedPng(int width, int height, std::span<const std::uint8_t> indices,
                                           std::span<const Color32> palette);

/// Makes missing folders; throws when the file cannot be written, and then leaves an old file as it was.
void SavePng(const Image& image, const std::string& path);

/// The same for a picture that `readRows` gives `bandRows` rows at a time, top row first, into rows of `width`
/// pixels: only one band is ever in memory, and the file is written as it is packed.
void SavePngByBands(int width, int height, int bandRows,
                    const std::function<void(int firstRow, std::span<Color32> rows)>& readRows,
                    const std::string& path);

}  // namespace engine
