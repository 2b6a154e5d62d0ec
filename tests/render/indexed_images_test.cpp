/*
 * Checks ReadBmp and ReadGif against files with known pixels. The parameterised tests write a
 * generated picture as PPM, let ImageMagick's convert turn it into the wanted format, and compare
 * what the reader returns with the generator, or cut the file short and expect a DataError. Two
 * further tests build their files byte by byte, for a GIF that goes on after its code table is
 * full and for BMP headers that must be refused. The first group needs the convert command on the
 * machine.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/platform/errors.h"
#include "engine/platform/files.h"
#include "render/images/indexed_picture.h"
#include "storage/byte_writer.h"

namespace ember {
namespace {

using engine::Color32;

/// A picture whose colours come from a short list in a pattern without runs, so that every row differs.
struct SourcePicture {
    int width = 0;
    int height = 0;
    int colourCount = 0;

    Color32 At(int x, int y) const {
        // With 5 colours, the pixel at x = 2, y = 1 gets (14 + 3 + 2) % 5 = 4, which becomes the
        // colour {148, 108, 251}. Blue is 255 - index, so two indices below 256 cannot share a
        // colour. The colour count must not be 0.
        const int index = (x * 7 + y * 3 + x * y) % colourCount;
        return {static_cast<std::uint8_t>(index * 37 % 256), static_cast<std::uint8_t>(index * 91 % 256),
                static_cast<std::uint8_t>(255 - index)};
    }
};

struct ImageMagickCase {
    const char* name;
    SourcePicture source;
    const char* output;  ///< The format and options after the source file.
    // The reader under test, which lets BMP and GIF cases run through the same test bodies.
    IndexedPicture (*read)(engine::ByteView);
};

// GoogleTest finds this function by its argument type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const ImageMagickCase& file, std::ostream* out) {
    *out << file.name;
}

/// Files as ImageMagick writes them, from a picture of our own.
class ImageMagickFiles : public ::testing::TestWithParam<ImageMagickCase> {
protected:
    engine::Bytes Write(const SourcePicture& source, std::string_view output) {
        const std::filesystem::path from = _folder.Path() / "source.ppm";
        const std::filesystem::path to = _folder.Path() / "written";
        std::ofstream ppm(from, std::ios::binary);
        ppm << fmt::format("P6 {} {} 255\n", source.width, source.height);
        for (int y = 0; y < source.height; ++y) {
            for (int x = 0; x < source.width; ++x) {
                const Color32 colour = source.At(x, y);
                // The channels are 8 bit unsigned values, which the stream writes as raw bytes and
                // not as digits, just as the binary P6 format wants them.
                ppm << colour.r << colour.g << colour.b;
            }
        }
        // Closing flushes the picture to disk before the other process opens it.
        ppm.close();
        // The output text ends in a format prefix such as GIF: and is joined directly to the
        // quoted path. The target has no file extension, so that prefix is what selects the
        // format.
        const std::string command = fmt::format("convert '{}' {}'{}'", from.string(), output, to.string());
        // An ASSERT macro cannot be used in a function that returns a value. When the command
        // fails, the test goes on with whatever was written, or with no bytes if the file cannot
        // be read.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return engine::ReadFile(to).value_or(engine::Bytes{});
    }

private:
    engine::TemporaryFolder _folder;
};

TEST_P(ImageMagickFiles, GiveBackEveryPixelInItsColour) {
    const ImageMagickCase& file = GetParam();
    const engine::Bytes bytes = Write(file.source, file.output);
    const IndexedPicture picture = file.read(bytes);
    ASSERT_EQ(picture.width, file.source.width);
    ASSERT_EQ(picture.height, file.source.height);
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Color32 read = picture.palette[picture.pixels[y * picture.width + x]];
            const Color32 written = file.source.At(x, y);
            // Alpha is left out of the comparison because palette entry 0 is clear by design, as
            // checked below, while its colour must still be right.
            wrong += read.r != written.r || read.g != written.g || read.b != written.b ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(picture.palette[0].a, 0) << "entry 0 is clear";
}

TEST_P(ImageMagickFiles, RefuseEveryCutShortCopy) {
    const ImageMagickCase& file = GetParam();
    const engine::Bytes bytes = Write(file.source, file.output);
    // The short lengths end inside the headers or colour table, half the size ends further on, and
    // the last one lacks just two bytes. Even that nearly whole file has to be refused.
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{6}, std::size_t{20}, std::size_t{40}, bytes.size() / 2, bytes.size() - 2}) {
        EXPECT_THROW(file.read(engine::ByteView(bytes).first(length)), engine::DataError) << length;
    }
}

// 1, 4 and 8 bits a pixel, with widths whose rows need padding; a GIF big and varied enough to fill its code table.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageMagickFiles,
    ::testing::Values(ImageMagickCase{"bmp_two_colours", {13, 7, 2}, "-type Palette -compress none BMP3:", ReadBmp},
                      ImageMagickCase{
                          "bmp_sixteen_colours", {15, 9, 16}, "-type Palette -compress none BMP3:", ReadBmp},
                      ImageMagickCase{"bmp_many_colours", {37, 21, 200}, "-type Palette -compress none BMP3:", ReadBmp},
                      ImageMagickCase{"gif_few_colours", {13, 7, 5}, "GIF:", ReadGif},
                      ImageMagickCase{"gif_full_table", {157, 99, 250}, "GIF:", ReadGif}),
    [](const auto& info) { return info.param.name; });

/// A GIF of 256 colours whose codes are all single pixels and that never clears its table, as an encoder may.
engine::Bytes GifWithoutClearCodes(int width, int height, std::vector<std::uint8_t>& pixels) {
    // With 8 bit pixels the codes 0 to 255 are literals, 256 clears the table, 257 ends the image
    // and 258 is the first free entry. Codes therefore start at 9 bits.
    constexpr int kMinimumCodeSize = 8;
    constexpr int kClearCode = 1 << kMinimumCodeSize;
    constexpr int kTableSize = 4096;
    std::vector<std::uint8_t> codes;
    std::uint32_t bits = 0;
    int bitCount = 0;
    int codeSize = kMinimumCodeSize + 1;
    int nextCode = kClearCode + 2;
    const auto emit = [&](int code) {
        // Codes are packed from the lowest bit up. The clear code 256 in 9 bits gives the byte
        // 0x00 and leaves a single 1 bit; the first pixel's code 1 goes in above it, and the next
        // byte is 0x03. At most 7 bits wait between calls, so 12 more fit the 32 bit buffer
        // easily.
        bits |= static_cast<std::uint32_t>(code) << bitCount;
        for (bitCount += codeSize; bitCount >= 8; bitCount -= 8) {
            codes.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
        }
    };
    emit(kClearCode);
    for (int pixel = 0; pixel < width * height; ++pixel) {
        // The values run from 1 to 251, so each is a literal code below 256 and entry 0 is not
        // used.
        pixels.push_back(static_cast<std::uint8_t>(pixel * 7 % 251 + 1));
        emit(pixels.back());
        // The reader adds an entry for every code after the first, and widens its codes when the next one needs it.
        if (pixel > 0 && nextCode < kTableSize && ++nextCode == 1 << codeSize && nextCode < kTableSize) {
            ++codeSize;
        }
    }
    emit(kClearCode + 1);
    // Pads the last few bits with zeros to a whole byte.
    if (bitCount > 0) {
        codes.push_back(static_cast<std::uint8_t>(bits));
    }

    ByteWriter file;
    file.WriteBytes(engine::AsBytes("GIF89a"));
    // In a GIF header 0xF7 announces a global colour table of 256 entries, which the loop below
    // then writes.
    file.WriteInt16(width).WriteInt16(height).WriteByte(0xF7).WriteByte(0).WriteByte(0);
    for (int index = 0; index < 256; ++index) {
        file.WriteByte(index).WriteByte(255 - index).WriteByte(index / 2);
    }
    file.WriteByte(0x2C).WriteInt16(0).WriteInt16(0).WriteInt16(width).WriteInt16(height).WriteByte(0);
    file.WriteByte(kMinimumCodeSize);
    // GIF image data is stored in blocks of at most 255 bytes, each led by its length. A block of
    // length 0 ends the data, and 0x3B ends the file.
    for (std::size_t start = 0; start < codes.size(); start += 255) {
        const std::size_t size = std::min<std::size_t>(255, codes.size() - start);
        file.WriteByte(static_cast<int>(size)).WriteBytes(engine::ByteView(codes).subspan(start, size));
    }
    file.WriteByte(0).WriteByte(0x3B);
    return file.TakeBytes();
}

TEST(GifReader, ReadsOnWithAFullTableUntilTheImageEnds) {
    std::vector<std::uint8_t> written;
    // 100 by 60 makes 6000 pixels, so 2161 codes still follow after the table has filled up at
    // pixel 3838.
    const engine::Bytes file = GifWithoutClearCodes(100, 60, written);
    const IndexedPicture picture = ReadGif(file);
    // The sizes have to agree first, since std::equal takes the length from the written pixels
    // alone.
    ASSERT_EQ(picture.pixels.size(), written.size());
    EXPECT_TRUE(std::equal(written.begin(), written.end(), picture.pixels.begin()));
    EXPECT_EQ(picture.palette[200], (Color32{200, 55, 100, 255}));
}

TEST(BmpReader, RefusesFilesThatItCannotRead) {
    ByteWriter header;
    // The pixel data is declared to start at byte 118, after 54 bytes of headers and 64 bytes of
    // palette, which is 16 entries of 4 bytes.
    header.WriteBytes(engine::AsBytes("BM")).WriteUInt(0).WriteUInt(0).WriteUInt(54 + 64);
    header.WriteUInt(40).WriteInt(4).WriteInt(4).WriteInt16(1);
    const auto withBits = [&](int bits, int compression, int width) {
        ByteWriter file;
        file.WriteBytes(header.GetBytes());
        // The width sits at byte 18, after the 14 byte file header and the 4 byte size of the info
        // header. The shared header ends at byte 28, where the bit count and compression follow.
        file.PatchUInt(18, static_cast<std::uint32_t>(width));
        file.WriteInt16(bits).WriteUInt(static_cast<std::uint32_t>(compression));
        // Pads 34 bytes with the rest of the header, the palette and 16 pixels to 134 bytes,
        // enough for 4 by 4 at 8 bits.
        file.Align(54 + 64 + 16);
        return file.TakeBytes();
    };
    // The unchanged file is accepted, so each refusal below comes from the one value that differs.
    EXPECT_NO_THROW(ReadBmp(withBits(8, 0, 4)));
    EXPECT_THROW(ReadBmp(withBits(24, 0, 4)), engine::DataError) << "no palette";
    EXPECT_THROW(ReadBmp(withBits(8, 1, 4)), engine::DataError) << "compressed";
    // Four rows of 2^30 bytes are 2^32 bytes, a product that wraps to 0 in 32 bits and would then
    // seem to fit.
    EXPECT_THROW(ReadBmp(withBits(8, 0, 1 << 30)), engine::DataError) << "too wide for its bytes";
    EXPECT_THROW(ReadBmp(withBits(8, 0, -4)), engine::DataError);
}

}  // namespace
}  // namespace ember
