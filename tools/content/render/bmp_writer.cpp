/*
 * Builds the file front to back in memory, leaving the header blank until the sizes and positions
 * it holds are known, then patching them in.
 */
#include "content/render/bmp_writer.h"

#include <algorithm>

#include "render/images/bmp_file.h"
#include "storage/byte_writer.h"

namespace content {

engine::Bytes WriteIndexedBmp(int width, int height, engine::ByteView indices, std::span<const Pixel> palette) {
    using namespace ember::bmp_file;
    constexpr int kBits = 8;
    constexpr std::size_t kColors = 1 << kBits;

    ember::ByteWriter writer;
    writer.WriteBytes(engine::AsBytes("BM")).Align(kColorTableAt);
    for (std::size_t index = 0; index < kColors; ++index) {
        // Entries past the end of the palette become Pixel{}, so a short palette still fills the
        // table.
        const Pixel color = index < palette.size() ? palette[index] : Pixel{};
        writer.WriteByte(color.b).WriteByte(color.g).WriteByte(color.r).WriteByte(0);
    }
    writer.PatchUInt(kPixelOffsetAt, writer.GetPosition());

    engine::Bytes row(RowSize(width, kBits));
    // A BMP with a positive height stores its bottom row first, while `indices` starts at the top.
    for (int y = height - 1; y >= 0; --y) {
        std::ranges::copy(indices.subspan(static_cast<std::size_t>(y) * width, width), row.begin());
        writer.WriteBytes(row);
    }
    writer.PatchUInt(kFileSizeAt, writer.GetPosition());
    writer.PatchUInt(kInfoSizeAt, kColorTableAt - kInfoSizeAt);
    writer.PatchUInt(kWidthAt, width);
    writer.PatchUInt(kHeightAt, height);
    writer.PatchInt16(kPlanesAt, 1);
    writer.PatchInt16(kBitsAt, kBits);
    return writer.TakeBytes();
}

}  // namespace content
