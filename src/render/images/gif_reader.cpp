/*
 * Reads a GIF into an `IndexedPicture` by walking its blocks up to the trailer. Extensions supply
 * the delay and the transparent index, and images supply size, colours and pixels, all written
 * into the same picture, so a later image replaces an earlier one. Each block reader must consume
 * its block to the end, since the loop takes the next byte as the start of a new block. Clear
 * entries are marked last.
 */
#include "engine/platform/errors.h"
#include "render/images/indexed_picture.h"
#include "render/images/lzw_decoder.h"
#include "storage/byte_reader.h"

namespace ember {
namespace {

constexpr int kExtensionBlock = 0x21;
constexpr int kImageBlock = 0x2C;
constexpr int kTrailer = 0x3B;
constexpr int kGraphicControlLabel = 0xF9;

constexpr int kHasColorTable = 0x80;
constexpr int kColorTableSizeMask = 7;
constexpr int kHasTransparentIndex = 1;

/// The signature and the screen's size, which come before its flags; the background and aspect, which follow them.
constexpr int kBeforeScreenFlags = 10;
constexpr int kAfterScreenFlags = 2;
// The image's left and top, which are passed over: the picture takes the size of the image, not of
// the screen.
constexpr int kImagePositionSize = 4;

// Without a table the palette stays as it was, so an image without its own colours uses the
// screen's.
void ReadColorTable(ByteReader& reader, int flags, FullPalette& palette) {
    if ((flags & kHasColorTable) == 0) {
        return;
    }
    // The low three bits give the size as a power of two: 0 means 2 entries, 7 means 256.
    for (int index = 0; index < 2 << (flags & kColorTableSizeMask); ++index) {
        const engine::ByteView entry = reader.ReadBytes(3);
        palette[index] = {entry[0], entry[1], entry[2]};
    }
}

void ReadExtension(ByteReader& reader, IndexedPicture& picture) {
    const int label = reader.ReadByte();
    // The first sub-block holds the graphic control fields, so it is kept for parsing before the
    // rest are skipped.
    engine::ByteView block = LzwDecoder::ReadSubBlock(reader);
    if (label == kGraphicControlLabel) {
        ByteReader control(block);
        const int flags = control.ReadByte();
        picture.frameDelay = control.ReadUInt16();
        if ((flags & kHasTransparentIndex) != 0) {
            picture.transparentIndex = control.ReadByte();
        }
    }
    // An empty sub-block ends the extension. If the first one was empty, nothing more may be read.
    while (!block.empty()) {
        block = LzwDecoder::ReadSubBlock(reader);
    }
}

void ReadImage(ByteReader& reader, IndexedPicture& picture) {
    reader.SkipBytes(kImagePositionSize);
    const int width = reader.ReadUInt16();
    const int height = reader.ReadUInt16();
    ReadColorTable(reader, reader.ReadByte(), picture.palette);
    picture.Allocate(width, height);
    // The decoder also reads the sub-block that ends the image, which leaves the reader at the
    // next block.
    LzwDecoder(reader).Decode(picture.pixels);
}

}  // namespace

IndexedPicture ReadGif(engine::ByteView file) {
    ByteReader reader(file);
    IndexedPicture picture;
    reader.SkipBytes(kBeforeScreenFlags);
    const int flags = reader.ReadByte();
    reader.SkipBytes(kAfterScreenFlags);
    ReadColorTable(reader, flags, picture.palette);

    // A byte that starts no known block is skipped by itself.
    for (int block = reader.ReadByte(); block != kTrailer; block = reader.ReadByte()) {
        if (block == kExtensionBlock) {
            ReadExtension(reader, picture);
        } else if (block == kImageBlock) {
            ReadImage(reader, picture);
        }
    }
    if (picture.pixels.empty()) {
        throw engine::DataError("a GIF file holds no image");
    }
    // Colour tables overwrite whole entries, so alpha can be cleared only after the last of them
    // has been read.
    if (picture.transparentIndex >= 0) {
        picture.palette[picture.transparentIndex].a = 0;
    }
    picture.palette[0].a = 0;
    return picture;
}

}  // namespace ember
