#pragma once

#include <cstdint>
#include <vector>

#include "content/source_text.h"
#include "engine/platform/bytes.h"

namespace content {

struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const Pixel&) const = default;
};

/// A picture in memory, top row first.
struct Image {
    Image() = default;
    /// A transparent picture.
    Image(int imageWidth, int imageHeight)
        : width(imageWidth), height(imageHeight), pixels(static_cast<std::size_t>(width) * height) {}

    Pixel& At(int x, int y) { return pixels.at(static_cast<std::size_t>(y) * width + x); }
    const Pixel& At(int x, int y) const { return pixels.at(static_cast<std::size_t>(y) * width + x); }

    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
};

Image DecodePng(engine::ByteView bytes, const Location& where);
engine::Bytes EncodePng(const Image& image);
/// A picture of at most 256 colours as a PNG of indices into them, which the game keeps as indices as it reads it;
/// one of more colours as EncodePng gives it.
engine::Bytes EncodePngOfFewColours(const Image& image);

}  // namespace content
