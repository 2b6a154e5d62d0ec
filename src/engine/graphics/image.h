#pragma once

#include <cstdint>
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

/// A picture decoded as a texture stores it: four bytes a pixel, the bottom row first. A texture takes these bytes as
/// they are, so a picture decoded on a pool thread reaches its texture with no copy on the main thread.
struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};

/// The same as DecodeImage, laid out for a texture.
std::optional<TextureImage> DecodeTextureImage(std::span<const std::uint8_t> file);

std::vector<std::uint8_t> EncodePng(const Image& image);

/// Makes missing folders; throws when the file cannot be written.
void SavePng(const Image& image, const std::string& path);

}  // namespace engine
