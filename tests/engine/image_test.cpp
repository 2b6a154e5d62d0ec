#include "engine/graphics/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace engine {
namespace {

/// A picture whose every row differs from its neighbours in its own way, with alpha running from clear to opaque.
Image Patterned(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Image image{width, height, std::vector<Color32>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto noise = static_cast<std::uint8_t>(random() & 0x0F);
            image.pixels[static_cast<std::size_t>(y) * width + x] = {
                static_cast<std::uint8_t>(x * 3 + noise), static_cast<std::uint8_t>(y * 5),
                static_cast<std::uint8_t>((x ^ y) + noise),
                static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1))};
        }
    }
    return image;
}

Image Noise(int width, int height) {
    std::mt19937 random(7);
    Image image{width, height, std::vector<Color32>(static_cast<std::size_t>(width) * height)};
    for (Color32& pixel : image.pixels) {
        const std::uint32_t bits = random();
        pixel = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                 static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    }
    return image;
}

TEST(Png, AWrittenPictureReadsBackPixelForPixel) {
    const std::vector<Image> pictures{
        {1, 1, {{200, 10, 30, 255}}}, Patterned(3, 2, 1), Patterned(257, 9, 2),
        Patterned(960, 540, 3),       Noise(300, 300),  // Far over one chunk of compressed data, as noise does not
                                                        // compress.
    };
    for (const Image& picture : pictures) {
        const std::optional<Image> read = DecodeImage(EncodePng(picture));
        ASSERT_TRUE(read) << picture.width << " x " << picture.height;
        EXPECT_EQ(read->width, picture.width);
        EXPECT_EQ(read->height, picture.height);
        EXPECT_TRUE(read->pixels == picture.pixels) << picture.width << " x " << picture.height;
    }
}

TEST(Png, ASmoothPictureIsPackedSmall) {
    const std::size_t size = EncodePng(Patterned(960, 540, 4)).size();
    EXPECT_LT(size, 960U * 540U * 4U / 2U);
}

}  // namespace
}  // namespace engine
