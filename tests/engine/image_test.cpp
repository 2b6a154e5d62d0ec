#include "engine/graphics/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>

#include "engine/graphics/texture.h"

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

TEST(Png, APictureDecodedForATextureHasItsBottomRowFirstAndTheTextureKeepsTheseVeryBytes) {
    const Image picture = Patterned(5, 3, 9);
    const std::vector<std::uint8_t> file = EncodePng(picture);
    std::optional<TextureImage> decoded = DecodeTextureImage(file);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, 5);
    ASSERT_EQ(decoded->height, 3);
    ASSERT_EQ(decoded->bytes.size(), 5U * 3U * 4U);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(std::memcmp(decoded->bytes.data() + static_cast<std::size_t>(2 - y) * 5 * 4,
                              picture.pixels.data() + static_cast<std::size_t>(y) * 5, 5 * 4),
                  0)
            << "row " << y;
    }

    // A pool thread decodes; the main thread only hands the buffer over.
    const std::uint8_t* held = decoded->bytes.data();
    const TextureHandle taken = Texture::Create(1, 1);
    taken->LoadImage(std::move(*decoded));
    EXPECT_EQ(taken->GetStoredBytes().data(), held);
    const TextureHandle copied = Texture::Create(1, 1);
    copied->LoadImage(*DecodeImage(file));
    EXPECT_TRUE(std::ranges::equal(taken->GetStoredBytes(), copied->GetStoredBytes()));
    EXPECT_EQ(taken->GetPixelStore(), copied->GetPixelStore());

    EXPECT_FALSE(DecodeTextureImage(std::vector<std::uint8_t>{'n', 'o', 'p', 'e'}));
    EXPECT_THROW(taken->LoadImage(TextureImage{2, 2, std::vector<std::uint8_t>(15)}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
