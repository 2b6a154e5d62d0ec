/*
 * Pins down the PNG code by round trips: generated pictures are encoded, read back through
 * DecodeImage or DecodeTextureImage and compared with their source, and the results are loaded
 * into textures to see which bytes those keep. The full-colour decode serves as the yardstick for
 * the indexed one, which has to show the same colours, opaque squares and, on damaged files, the
 * same outcome. Writers are checked for what they refuse and for leaving an existing file alone
 * when they fail. The pictures come from fixed seeds or plain arithmetic, so a run can be repeated
 * exactly. Two tests also measure the largest allocation, so an extra buffer in the decoder can
 * fail them even when its pixels are right.
 */
#include "engine/graphics/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <span>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/graphics/texture.h"
#include "engine/platform/files.h"
#include "support/allocation_counter.h"

namespace engine {
namespace {

/// A picture whose every row differs from its neighbours in its own way, with alpha running from clear to opaque.
Image Patterned(int width, int height, unsigned seed) {
    // The same seed gives the same picture in every run, so a failure can be reproduced from the
    // size and seed alone.
    std::mt19937 random(seed);
    Image image{width, height, std::vector<Color32>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only the low four bits are kept, 0 to 15, so neighbouring pixels stay close and the
            // picture still compresses well; ASmoothPictureIsPackedSmall depends on that.
            const auto noise = static_cast<std::uint8_t>(random() & 0x0F);
            // The colour channels wrap past 255 through the casts. Alpha does not: at width 3 it
            // runs 0, 127, 255. The max avoids a division by zero at width 1, where the single
            // column gets alpha 0.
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
        // One 32-bit draw supplies all four channels, a byte each, alpha included.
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
        // The ASSERT has to come before the optional is dereferenced, as it ends the test when
        // there is no picture.
        ASSERT_TRUE(read) << picture.width << " x " << picture.height;
        EXPECT_EQ(read->width, picture.width);
        EXPECT_EQ(read->height, picture.height);
        // The comparison sits inside EXPECT_TRUE so that a failure reports the picture's size and
        // not the contents of two pixel vectors.
        EXPECT_TRUE(read->pixels == picture.pixels) << picture.width << " x " << picture.height;
    }
}

TEST(Png, APictureWrittenABandAtATimeIsTheFileThatTheWholePictureMakes) {
    const Image picture = Patterned(257, 61, 5);
    const std::vector<std::uint8_t> whole = EncodePng(picture);
    const TemporaryFolder folder;
    // For 61 rows these bands cover one row at a time, a short last band (7 leaves 5 rows, 32
    // leaves 29), an exact fit, and a band taller than the picture.
    for (const int band : {1, 7, 32, 61, 100}) {
        const std::string path = (folder.Path() / fmt::format("band{}.png", band)).string();
        std::vector<int> asked;
        SavePngByBands(
            picture.width, picture.height, band,
            [&](int firstRow, std::span<Color32> rows) {
                asked.push_back(firstRow);
                // An ASSERT in here returns from the lambda only, not from the test, and compiles
                // because the lambda returns nothing.
                ASSERT_EQ(rows.size() % picture.width, 0U);
                ASSERT_LE(rows.size(), static_cast<std::size_t>(band) * picture.width);
                // The length comes from the span and not from the band, since the last band may be
                // shorter: with bands of 7 the ninth begins at row 56 and holds 5 rows.
                std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(firstRow) * picture.width, rows.size(),
                            rows.begin());
            },
            path);
        // Division rounded up: 61 rows in bands of 7 give (61 + 6) / 7 = 9 calls, and bands of 100
        // give 1.
        EXPECT_EQ(asked.size(), static_cast<std::size_t>((picture.height + band - 1) / band)) << band;
        // The files have to match byte for byte, so the band height may not influence how the data
        // is filtered, compressed or cut into chunks.
        EXPECT_TRUE(ReadFile(path).value() == whole) << band;
    }
}

TEST(Png, AWriterRefusesARowOfAnotherWidthOneTooManyAndAnEarlyFinish) {
    std::size_t written = 0;
    // The sink holds a reference to the counter, which is therefore declared first and outlives
    // the writer.
    PngWriter writer(3, 2, [&written](std::span<const std::uint8_t> bytes) { written += bytes.size(); });
    const std::vector<Color32> row(3, Color32{1, 2, 3, 4});
    // A refused row must not count. If it did, the next AddRow would complete the two rows and the
    // early Finish below would not throw.
    EXPECT_THROW(writer.AddRow(std::span(row).first(2)), std::invalid_argument);
    writer.AddRow(row);
    // One row of two is in. The refusal has to leave the writer usable, because the second row and
    // the real Finish follow on the same object.
    EXPECT_THROW(writer.Finish(), std::logic_error);
    writer.AddRow(row);
    EXPECT_THROW(writer.AddRow(row), std::invalid_argument);
    // Finish has to send bytes of its own, whatever the rows have already pushed out; the count
    // before it makes that visible.
    const std::size_t beforeFinish = written;
    writer.Finish();
    EXPECT_GT(written, beforeFinish);
    EXPECT_THROW(PngWriter(0, 2, [](std::span<const std::uint8_t>) {}), std::invalid_argument);
}

TEST(Png, AFailedBandedWriteLeavesTheOldFile) {
    const TemporaryFolder folder;
    const std::filesystem::path path = folder.Path() / "shot.png";
    ASSERT_TRUE(ReplaceFile(path, AsBytes("old")));
    // With 4 rows in bands of 2 the calls start at rows 0 and 2, so the first band goes through
    // and the failure comes in the middle of the write.
    const auto failing = [](int firstRow, std::span<Color32> /*rows*/) {
        if (firstRow > 0) {
            throw std::runtime_error("the screen is gone");
        }
    };
    EXPECT_THROW(SavePngByBands(4, 4, 2, failing, path.string()), std::runtime_error);
    // The old content must survive a write that had already begun, and the exception must still
    // reach the caller.
    EXPECT_EQ(AsText(ReadFile(path).value()), "old");
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST(Png, ASmoothPictureIsPackedSmall) {
    const std::size_t size = EncodePng(Patterned(960, 540, 4)).size();
    // The raw pixels take 2,073,600 bytes, so the file has to stay below 1,036,800.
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
        // The left offset counts bytes and the right one pixels. Picture row 0 is expected at byte
        // 2 * 5 * 4 = 40, the last of the three stored rows. Comparing raw memory relies on
        // Color32 being four bytes in the order of the texture's channels.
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
    // DecodeImage gives the top row first, so this overload has to turn the rows over to arrive at
    // the same stored bytes.
    copied->LoadImage(*DecodeImage(file));
    EXPECT_TRUE(std::ranges::equal(taken->GetStoredBytes(), copied->GetStoredBytes()));
    EXPECT_EQ(taken->GetPixelStore(), copied->GetPixelStore());

    // Bytes that are no picture give an empty result, while a buffer of the wrong size is an error
    // of the caller and throws: 2 x 2 pixels need 16 bytes, not 15.
    EXPECT_FALSE(DecodeTextureImage(std::vector<std::uint8_t>{'n', 'o', 'p', 'e'}));
    EXPECT_THROW(taken->LoadImage(TextureImage{2, 2, std::vector<std::uint8_t>(15)}), std::invalid_argument);
}

TEST(Png, ADecodeFindsTheOpaqueSquaresFromThePicturesTopAndItsTextureKeepsThemUntilAPixelChanges) {
    // Squares of 3 on a picture of 10 x 7: the last column and row are cut off the grid. One pixel of the top
    // middle square is not quite opaque; read from the wrong end, the picture would put it in the bottom row.
    Image picture{10, 7, std::vector<Color32>(70, Color32{10, 20, 30, 255})};
    // Pixel (4, 1) lies in square column 4 / 3 = 1 and row 1 / 3 = 0, which is entry 1 of the list
    // expected below.
    picture.pixels[1 * 10 + 4].a = 254;
    // Pixel (9, 6) is in both the cut-off column and the cut-off row, so even a fully clear pixel
    // there may not spoil a square.
    picture.pixels[6 * 10 + 9].a = 0;
    const std::vector<std::uint8_t> file = EncodePng(picture);
    std::optional<TextureImage> decoded = DecodeTextureImage(file, 3);
    ASSERT_TRUE(decoded);
    const OpaqueBlocks& blocks = decoded->opaqueBlocks;
    EXPECT_EQ(blocks.side, 3);
    EXPECT_EQ(blocks.columns, 3);
    EXPECT_EQ(blocks.rows, 2);
    // Squares are listed row by row from the picture's top, although the pixel bytes are stored
    // bottom row first.
    EXPECT_EQ(blocks.opaque, (std::vector<bool>{true, false, true, true, true, true}));

    // The answer has three states: true when every square in the rectangle is opaque, false when
    // one is not, and nothing when the grid cannot tell. The last covers edges that are off the
    // grid, as at left 1 or width 4, rectangles that reach beyond its 9 x 6 pixels, and an empty
    // one.
    const struct {
        int left, top, width, height;
        std::optional<bool> covered;
    } rectangles[] = {
        {0, 0, 3, 3, true},         {3, 0, 3, 3, false},         {0, 3, 9, 3, true},         {0, 0, 6, 6, false},
        {6, 0, 3, 6, true},         {1, 0, 3, 3, std::nullopt},  {0, 0, 4, 3, std::nullopt}, {6, 3, 6, 3, std::nullopt},
        {0, 6, 3, 3, std::nullopt}, {-3, 0, 3, 3, std::nullopt}, {0, 0, 0, 3, std::nullopt},
    };
    for (const auto& [left, top, width, height, covered] : rectangles) {
        EXPECT_EQ(blocks.Covers(left, top, width, height), covered)
            << left << ", " << top << ", " << width << " x " << height;
    }
    // Without a square size no grid is built, and the question stays unanswered rather than being
    // answered with false.
    EXPECT_EQ(DecodeTextureImage(file)->opaqueBlocks.Covers(0, 0, 3, 3), std::nullopt);

    // A fact of the picture, which outlasts its pixels on the device but not a change to them.
    const TextureHandle texture = Texture::Create(1, 1);
    texture->LoadImage(std::move(*decoded));
    texture->OnUploaded();
    EXPECT_TRUE(texture->GetStoredBytes().empty());
    EXPECT_EQ(texture->GetOpaqueBlocks().Covers(6, 0, 3, 6), true);
    const TextureHandle changed = Texture::Create(1, 1);
    changed->LoadImage(*DecodeTextureImage(file, 3));
    // One changed pixel discards the whole grid, which a side of 0 shows; the squares are not
    // worked out again.
    changed->SetPixel(0, 0, Color32{});
    EXPECT_EQ(changed->GetOpaqueBlocks().side, 0);
}

/// A picture of `colours` colours, each of them more than once and scattered, with alpha running through them.
Image OfColours(int colours) {
    Image image{40, 20, std::vector<Color32>(800)};
    for (std::size_t at = 0; at < image.pixels.size(); ++at) {
        // A step of 7 reaches every colour only if the count is no multiple of 7: with 14 colours
        // just 0 and 7 would appear. Keep that in mind when adding counts to the test below.
        const auto colour = static_cast<int>(at * 7 % static_cast<std::size_t>(colours));
        // Red and green together hold the colour's number, so 1 and 257 remain distinct. Alpha
        // repeats after 200 colours and stays between 56 and 255.
        image.pixels[at] = {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8), 77,
                            static_cast<std::uint8_t>(255 - colour % 200)};
    }
    return image;
}

TEST(Png, APictureOfAtMost256ColoursIsKeptAsIndicesThatGiveBackEveryPixelAndOneOfMoreStaysAsItWas) {
    // The counts close in on 256 from both sides, as that is the most colours a one-byte index can
    // tell apart.
    for (const int colours : {1, 2, 255, 256, 257, 800}) {
        const std::vector<std::uint8_t> file = EncodePng(OfColours(colours));
        const std::optional<TextureImage> whole = DecodeTextureImage(file, 5);
        std::optional<TextureImage> indexed = DecodeTextureImage(file, 5, true);
        ASSERT_TRUE(whole && indexed) << colours;
        EXPECT_EQ(indexed->opaqueBlocks.opaque, whole->opaqueBlocks.opaque) << colours;
        // Above the limit the request for indices is no error: the full-colour bytes come back
        // with an empty palette.
        if (colours > 256) {
            EXPECT_TRUE(indexed->palette.empty()) << colours;
            EXPECT_EQ(indexed->bytes, whole->bytes) << colours;
            continue;
        }
        ASSERT_EQ(indexed->palette.size(), static_cast<std::size_t>(colours));
        ASSERT_EQ(indexed->bytes.size(), 800U);
        int wrong = 0;
        for (std::size_t at = 0; at < indexed->bytes.size(); ++at) {
            // The at() also catches an index beyond the palette. Both decodes store their rows in
            // the same order, so pixel `at` starts at byte at * 4 of the full-colour one.
            const Color32 colour = indexed->palette.at(indexed->bytes[at]);
            wrong += std::memcmp(&colour, &whole->bytes[at * 4], 4) != 0 ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << colours;
        // A second call must report success and leave the bytes alone, not treat the indices as
        // four-byte pixels.
        EXPECT_TRUE(IndexColours(*indexed)) << "kept as indices already";
        EXPECT_EQ(indexed->bytes.size(), 800U);

        // The texture holds one byte a pixel, and its colours padded with the last one to the 256 that a lookup spans.
        const TextureHandle texture = Texture::Create(1, 1);
        texture->LoadImage(std::move(*indexed));
        EXPECT_EQ(texture->GetFormat(), TextureFormat::Alpha8);
        EXPECT_EQ(texture->GetStoredBytes().size(), 800U);
        // This handle is kept past the reload below to show that the palette texture is destroyed
        // then, not just detached.
        const TextureHandle palette = texture->GetPalette();
        ASSERT_TRUE(palette) << colours;
        ASSERT_EQ(palette->GetWidth(), 256);
        EXPECT_EQ(palette->GetPixel(colours - 1, 0), palette->GetPixel(255, 0));
        // Loaded again in full colour, it lets go of its colours.
        texture->LoadImage(*DecodeTextureImage(file));
        EXPECT_FALSE(texture->GetPalette());
        EXPECT_TRUE(palette.IsDangling());
        EXPECT_EQ(texture->GetFormat(), TextureFormat::Rgba32);
    }
    // A palette means one byte a pixel, so 2 x 2 pixels need 4 bytes; 16 would fit only a picture
    // without a palette.
    EXPECT_THROW(Texture::Create(1, 1)->LoadImage(TextureImage{2, 2, std::vector<std::uint8_t>(16), {}, {Color32{}}}),
                 std::invalid_argument);
}

TEST(Png, APictureKeptAsIndicesIsDecodedWithoutASecondCopyOfItsFourBytePixels) {
    constexpr int kSide = 256;
    Image shades{kSide, kSide, std::vector<Color32>(static_cast<std::size_t>(kSide) * kSide)};
    for (std::size_t at = 0; at < shades.pixels.size(); ++at) {
        shades.pixels[at] = {static_cast<std::uint8_t>(at * 7 % 200), 40, 90, 255};
    }
    const std::vector<std::uint8_t> file = EncodePng(shades);
    // The result is dropped on purpose: the call clears the record, so that the blocks used for
    // drawing and encoding the picture do not count.
    ember::test::TakeLargestAllocation();
    const std::optional<TextureImage> indexed = DecodeTextureImage(file, 0, true);
    // Taken straight after the decode, before the assertions can allocate anything of their own.
    const std::size_t largest = ember::test::TakeLargestAllocation();
    ASSERT_TRUE(indexed);
    ASSERT_EQ(indexed->palette.size(), 200U);
    // One byte for each of 65,536 pixels. A full-colour copy would show up as 262,144.
    EXPECT_EQ(largest, shades.pixels.size()) << "the indices are the largest block that the decode asks for";
}

/// Forty colours, a few of them clear or half clear, over rows that repeat, shade across, slide and scatter, so that
/// each of the row filters is the best for some row.
struct IndexedPicture {
    static constexpr int kWidth = 203;
    static constexpr int kHeight = 151;
    std::vector<std::uint8_t> indices = std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight);
    std::vector<Color32> palette;

    IndexedPicture() {
        for (int colour = 0; colour < 40; ++colour) {
            // The first three colours get alpha 0, 120 and 240, and the rest are opaque.
            const auto alpha = static_cast<std::uint8_t>(colour < 3 ? colour * 120 : 255);
            // Red rises by 6 a colour and ends at 234 without wrapping, so no two of the forty are
            // alike.
            palette.push_back({static_cast<std::uint8_t>(colour * 6), static_cast<std::uint8_t>(255 - colour * 5),
                               static_cast<std::uint8_t>(colour * colour % 256), alpha});
        }
        std::mt19937 random(7);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The kind changes every ten rows and comes round again after forty.
                const int kind = y / 10 % 4;
                const int index = kind == 0   ? 5
                                  : kind == 1 ? x * 39 / kWidth
                                  : kind == 2 ? (x + y) % 40
                                              : static_cast<int>(random() % 40);
                // The top left corner, 8 wide and 6 high, takes only the three colours that are
                // not opaque. It covers the whole first square of side 5, so the opaque squares
                // always include a false one.
                indices[static_cast<std::size_t>(y) * kWidth + x] =
                    static_cast<std::uint8_t>(y < 6 && x < 8 ? y % 3 : index);
            }
        }
    }
    std::vector<std::uint8_t> File() const { return EncodeIndexedPng(kWidth, kHeight, indices, palette); }
};

TEST(Png, AnIndexedPictureIsReadStraightIntoItsIndicesAndShowsWhatAFullColourReadShows) {
    const IndexedPicture picture;
    const std::vector<std::uint8_t> file = picture.File();
    const std::optional<Image> seen = DecodeImage(file);
    ASSERT_TRUE(seen);
    int wrong = 0;
    for (std::size_t at = 0; at < picture.indices.size(); ++at) {
        wrong += seen->pixels[at] == picture.palette[picture.indices[at]] ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0) << "another decoder reads the file as the colours of its indices";

    ember::test::TakeLargestAllocation();
    const std::optional<TextureImage> indexed = DecodeTextureImage(file, 5, true);
    const std::size_t largest = ember::test::TakeLargestAllocation();
    ASSERT_TRUE(indexed);
    // The palette keeps the file's order, without which the indices could not be compared directly
    // below.
    EXPECT_EQ(indexed->palette, picture.palette);
    ASSERT_EQ(indexed->bytes.size(), picture.indices.size());
    for (int y = 0; y < IndexedPicture::kHeight; ++y) {
        const auto row = [](int at) { return static_cast<std::ptrdiff_t>(at) * IndexedPicture::kWidth; };
        EXPECT_TRUE(std::equal(picture.indices.begin() + row(y), picture.indices.begin() + row(y + 1),
                               indexed->bytes.begin() + row(IndexedPicture::kHeight - 1 - y)))
            << "row " << y << " is stored bottom row first";
    }
    // That is 203 * 151 = 30,653 bytes, where four-byte pixels would take 122,612.
    EXPECT_EQ(largest, picture.indices.size()) << "no four-byte copy of the picture is ever held";
    const std::optional<TextureImage> whole = DecodeTextureImage(file, 5);
    ASSERT_TRUE(whole);
    EXPECT_EQ(indexed->opaqueBlocks.opaque, whole->opaqueBlocks.opaque);
    EXPECT_NE(std::ranges::count(indexed->opaqueBlocks.opaque, false), 0);
}

TEST(Png, ADamagedIndexedPictureIsLeftToTheFullColourRead) {
    const std::vector<std::uint8_t> file = IndexedPicture().File();
    // The file's chunks: the signature, IHDR at 8, PLTE at 33 and tRNS at 165, then IDAT.
    const auto changed = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> damaged = file;
        // Checksums are not worked out anew, so a byte changed inside a chunk's data also makes
        // that chunk's checksum wrong.
        damaged.at(at) = value;
        return damaged;
    };
    const auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(file.begin(), file.begin() + size); };
    const std::vector<std::vector<std::uint8_t>> damaged = {
        cut(40),
        cut(200),
        cut(file.size() / 2),
        cut(file.size() - 12),
        changed(24, 4),      // a bit depth that is not eight
        changed(36, 200),    // a palette that is no whole number of colours
        changed(200, 0xFF),  // a broken deflate stream
        changed(file.size() - 30, 0x5A),
    };
    // The test does not say which damaged files can be read. It demands that asking for indices
    // ends exactly as a full-colour decode followed by IndexColours does, in failure as in bytes
    // and palette.
    for (std::size_t which = 0; which < damaged.size(); ++which) {
        std::optional<TextureImage> fullColour = DecodeTextureImage(damaged[which], 5);
        if (fullColour) {
            // The result may be ignored, since a picture that cannot be indexed stays in full
            // colour and is compared as such.
            IndexColours(*fullColour);
        }
        const std::optional<TextureImage> read = DecodeTextureImage(damaged[which], 5, true);
        ASSERT_EQ(read.has_value(), fullColour.has_value()) << which;
        if (read) {
            EXPECT_EQ(read->bytes, fullColour->bytes) << which;
            EXPECT_EQ(read->palette, fullColour->palette) << which;
        }
    }
    const std::vector<Color32> two{{1, 2, 3, 255}, {4, 5, 6, 255}};
    // Refused in turn: three indices for four pixels, index 2 with only colours 0 and 1, and an
    // empty palette.
    EXPECT_THROW(EncodeIndexedPng(2, 2, std::vector<std::uint8_t>{0, 1, 0}, two), std::invalid_argument);
    EXPECT_THROW(EncodeIndexedPng(2, 1, std::vector<std::uint8_t>{0, 2}, two), std::invalid_argument);
    EXPECT_THROW(EncodeIndexedPng(1, 1, std::vector<std::uint8_t>{0}, {}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
