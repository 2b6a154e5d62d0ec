/*
 * Reads an uncompressed, palette-based BMP into an `IndexedPicture`. The header fields are fetched
 * by absolute position and checked first, then the colour table and the pixel rows are read. Each
 * row is unpacked to one index a byte and placed so that the top row comes first.
 */
#include <algorithm>

#include "engine/platform/errors.h"
#include "render/images/bmp_file.h"
#include "render/images/indexed_picture.h"
#include "storage/byte_reader.h"

namespace ember {
namespace {

using namespace bmp_file;

std::int32_t IntAt(ByteReader& reader, int position) {
    reader.SeekTo(position);
    return reader.ReadInt();
}

void ReadColorTable(ByteReader& reader, int count, FullPalette& palette) {
    reader.SeekTo(kColorTableAt);
    for (int index = 0; index < count; ++index) {
        const engine::ByteView entry = reader.ReadBytes(kColorSize);
        palette[index] = {entry[2], entry[1], entry[0]};
    }
    // This must follow the loop, which overwrites whole entries, alpha included.
    palette[0].a = 0;
}

/// The leftmost pixel of a byte lies in its highest bits.
void UnpackRow(engine::ByteView row, int bits, std::span<std::uint8_t> pixels) {
    // With 4 bits there are 2 pixels a byte: the first is shifted by 4, the second by 0. With 1
    // bit, pixel 3 is shifted by 4.
    const std::size_t perByte = 8 / bits;
    for (std::size_t x = 0; x < pixels.size(); ++x) {
        const std::size_t shift = (perByte - 1 - x % perByte) * bits;
        pixels[x] = row[x / perByte] >> shift & ((1 << bits) - 1);
    }
}

}  // namespace

IndexedPicture ReadBmp(engine::ByteView file) {
    ByteReader reader(file);
    const int pixelOffset = IntAt(reader, kPixelOffsetAt);
    const int width = IntAt(reader, kWidthAt);
    const int height = IntAt(reader, kHeightAt);
    reader.SeekTo(kBitsAt);
    const int bits = reader.ReadUInt16();
    // An offset below the colour table's start would make the entry count below negative.
    if ((bits != 1 && bits != 4 && bits != 8) || IntAt(reader, kCompressionAt) != 0 || pixelOffset < kColorTableAt) {
        throw engine::DataError("only uncompressed BMP files of 1, 4 or 8 bits a pixel can be read");
    }

    IndexedPicture picture;
    // The table ends where the pixels begin, even if the depth allows more colours: 8 bits with
    // pixels at 118 gives (118 - 54) / 4 = 16 entries.
    ReadColorTable(reader, std::min(1 << bits, (pixelOffset - kColorTableAt) / kColorSize), picture.palette);
    reader.SeekTo(pixelOffset);
    const std::int64_t rowSize = RowSize(width, bits);
    // Negative sizes are raised to 0 for this read, and `Allocate` then rejects them with a
    // DataError.
    const engine::ByteView rows = reader.ReadBytes(std::max<std::int64_t>(rowSize, 0) * std::max(height, 0));
    picture.Allocate(width, height);
    for (int y = 0; y < height; ++y) {
        // The file's last row is the picture's first. Padding is passed over because the target
        // ends at the width: 10 pixels of 8 bits take 12 bytes, of which 10 are used.
        UnpackRow(rows.subspan((height - 1 - y) * rowSize), bits, std::span(picture.pixels).subspan(y * width, width));
    }
    return picture;
}

}  // namespace ember
