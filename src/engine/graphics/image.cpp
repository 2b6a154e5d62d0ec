/*
 * Turns PNG and JPEG bytes into pixels, and pixels or indices back into PNG files, using stb_image
 * for general decoding and zlib for indexed and written PNGs. A texture is decoded either through
 * stb_image's four-byte pixels or by inflating an indexed PNG row by row. Pictures lie top row
 * first but texture data bottom row first, so the texture routes turn the rows over and the
 * opaque-block searches count back from the last row. Writing filters a row against the one above
 * it, deflates it and frames the result in chunks; a PngWriter needs all its rows, in order,
 * before Finish.
 */
#include "engine/graphics/image.h"

#include <fmt/format.h>
#include <stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/platform/files.h"

namespace engine {
namespace {

constexpr int kChannels = 4;
// Both decoding routes refuse a longer side. At the limit, 16384 x 16384 pixels of four bytes make
// 2^30 bytes, which still fits a signed 32-bit size.
constexpr int kLargestSide = 16384;

// Looks at the leading bytes alone, which keeps the other formats that stb_image can read out of
// DecodePixels. A file that passes may still fail to decode.
bool IsPngOrJpeg(ByteView file) {
    const std::string_view text = AsText(file);
    return text.starts_with("\x89PNG") || text.starts_with("\xFF\xD8");
}

}  // namespace

Color32 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range(fmt::format("pixel {}, {} is outside a picture of {} x {}", x, y, width, height));
    }
    // The row is widened before the multiplication, so the index is computed in std::size_t and
    // not in int.
    return pixels[static_cast<std::size_t>(y) * width + x];
}

void Image::FlipRows() {
    const auto row = [this](int y) { return pixels.begin() + static_cast<std::ptrdiff_t>(y) * width; };
    // Stops at half the height, as going on would swap the rows back. With 5 rows it swaps 0 with
    // 4 and 1 with 3, and the middle row stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(row(y), row(y + 1), row(height - 1 - y));
    }
}

namespace {

using DecodedPixels = std::unique_ptr<stbi_uc, decltype(&stbi_image_free)>;

/// Four bytes a pixel, top row first; empty for bytes that are no picture or one too large.
DecodedPixels DecodePixels(ByteView file, int& width, int& height) {
    DecodedPixels none(nullptr, stbi_image_free);
    // stb_image takes the length as an int, so a larger file has to be refused before the cast
    // below.
    if (!IsPngOrJpeg(file) || file.size() > INT_MAX) {
        return none;
    }
    const int size = static_cast<int>(file.size());
    // Reads just the header first, so that an oversized picture is refused before memory for its
    // pixels is allocated. Width and height may already be set when the result is empty, so
    // callers must test the pointer and not the sides.
    if (stbi_info_from_memory(file.data(), size, &width, &height, nullptr) == 0 ||
        std::max(width, height) > kLargestSide) {
        return none;
    }
    // Asking for kChannels makes stb_image give four bytes a pixel whatever the file holds. A
    // failed load gives a null pointer, which callers see as an empty result.
    return DecodedPixels(stbi_load_from_memory(file.data(), size, &width, &height, nullptr, kChannels),
                         stbi_image_free);
}

}  // namespace

std::optional<Image> DecodeImage(ByteView file) {
    Image image;
    const DecodedPixels decoded = DecodePixels(file, image.width, image.height);
    if (!decoded) {
        return std::nullopt;
    }
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    // Copies the decoder's bytes straight over the colours, which relies on Color32 being four
    // bytes in the order red, green, blue, alpha.
    std::memcpy(static_cast<void*>(image.pixels.data()), decoded.get(), image.pixels.size() * kChannels);
    return image;
}

std::optional<bool> OpaqueBlocks::Covers(int left, int top, int width, int height) const {
    // The test of side comes first because the remainders after it would divide by zero, as with a
    // default OpaqueBlocks. With side 16, a rectangle at 16, 0 of 32 x 16 covers columns 1 and 2
    // of row 0, while a width of 20 gives an empty result. An empty result means unknown, which is
    // different from false.
    if (side <= 0 || left < 0 || top < 0 || width <= 0 || height <= 0 || left % side != 0 || top % side != 0 ||
        width % side != 0 || height % side != 0 || (left + width) / side > columns || (top + height) / side > rows) {
        return std::nullopt;
    }
    for (int row = top / side; row < (top + height) / side; ++row) {
        for (int column = left / side; column < (left + width) / side; ++column) {
            if (!opaque[static_cast<std::size_t>(row) * columns + column]) {
                return false;
            }
        }
    }
    return true;
}

OpaqueBlocks FindOpaqueBlocks(ByteView bytes, int width, int height, int side) {
    OpaqueBlocks blocks;
    // On sides or a byte count that do not fit together the result keeps side 0, for which Covers
    // gives an empty answer.
    if (side <= 0 || width <= 0 || height <= 0 ||
        bytes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels) {
        return blocks;
    }
    constexpr std::size_t kAlpha = 3;
    blocks.side = side;
    // Integer division drops the squares that an edge cuts: a width of 10 with side 4 gives 2
    // columns, and pixels 8 and 9 belong to none.
    blocks.columns = width / side;
    blocks.rows = height / side;
    // Squares start as opaque and can only be cleared, so one row with a transparent pixel settles
    // its square.
    blocks.opaque.assign(static_cast<std::size_t>(blocks.columns) * blocks.rows, true);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kChannels;
    for (int y = 0; y < blocks.rows * side; ++y) {
        // y counts from the top of the picture, but the bytes start with the bottom row, so y = 0
        // reads the last row stored.
        const std::uint8_t* row = bytes.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        const std::size_t blockRow = static_cast<std::size_t>(y / side) * blocks.columns;
        for (int column = 0; column < blocks.columns; ++column) {
            if (!blocks.opaque[blockRow + column]) {
                continue;
            }
            const std::uint8_t* pixel = row + static_cast<std::size_t>(column) * side * kChannels + kAlpha;
            // The alphas are joined with a bitwise and, which stays 255 only if each of them is
            // 255: a single 254 clears the lowest bit for good. This spares a branch for each
            // pixel.
            std::uint8_t all = UINT8_MAX;
            for (int x = 0; x < side; ++x, pixel += kChannels) {
                all &= *pixel;
            }
            blocks.opaque[blockRow + column] = all == UINT8_MAX;
        }
    }
    return blocks;
}

namespace {

/// A picture's one index a pixel and its colours, when four-byte pixels hold no more than kMostIndexedColours of them.
struct IndexedColours {
    std::vector<std::uint8_t> indices;
    std::vector<Color32> palette;
};

// Gives each new colour the next palette index in the order of first appearance, and gives up at
// the first colour past kMostIndexedColours. The caller's pixels are only read, so they are still
// whole after a failure.
std::optional<IndexedColours> FindIndexedColours(ByteView bytes, std::size_t pixels) {
    // Open addressing over four times as many slots as colours can be kept, so that a look-up seldom walks far.
    constexpr std::size_t kSlots = kMostIndexedColours * 4;
    constexpr std::uint32_t kHashFactor = 2654435761U;
    // The product wraps at 32 bits, and shifting it by 22 leaves the top 10 bits: a slot from 0 to
    // 1023, matching the 1024 of kSlots. A change to kMostIndexedColours needs a new shift here.
    constexpr int kHashShift = 22;
    std::array<std::uint32_t, kSlots> keys{};
    // Holds a palette index from 0 to 255, or -1 for a free slot, so one byte would be too small.
    // The free mark cannot be in keys, because zero is a possible colour there.
    std::array<std::int16_t, kSlots> found{};
    found.fill(-1);
    IndexedColours indexed;
    indexed.indices.resize(pixels);
    std::uint32_t lastKey = 0;
    int lastIndex = -1;
    for (std::size_t at = 0; at < pixels; ++at) {
        std::uint32_t key = 0;
        std::memcpy(&key, &bytes[at * kChannels], sizeof(key));
        // Runs of one colour skip the look-up. The test of lastIndex covers the first pixel, whose
        // key could equal the initial lastKey of 0.
        if (lastIndex < 0 || key != lastKey) {
            std::size_t slot = (key * kHashFactor) >> kHashShift;
            // The walk ends because at most 256 of the 1024 slots are ever taken, so it meets
            // either the key or a free slot.
            while (found[slot] >= 0 && keys[slot] != key) {
                slot = (slot + 1) % kSlots;
            }
            if (found[slot] < 0) {
                // Tested before adding, so the 256th colour is still taken, with index 255, and
                // the 257th ends the search.
                if (indexed.palette.size() == kMostIndexedColours) {
                    return std::nullopt;
                }
                keys[slot] = key;
                found[slot] = static_cast<std::int16_t>(indexed.palette.size());
                const std::uint8_t* pixel = &bytes[at * kChannels];
                indexed.palette.push_back({pixel[0], pixel[1], pixel[2], pixel[3]});
            }
            lastKey = key;
            lastIndex = found[slot];
        }
        indexed.indices[at] = static_cast<std::uint8_t>(lastIndex);
    }
    return indexed;
}

}  // namespace

namespace {

// Declared ahead for DecodeTextureImage, as their bodies use the PNG helpers defined further down.
std::optional<TextureImage> ReadIndexedPng(ByteView file);
OpaqueBlocks FindOpaqueBlocksOfIndices(const TextureImage& image, int side);

}  // namespace

std::optional<TextureImage> DecodeTextureImage(ByteView file, int opaqueBlockSide, bool indexColours) {
    if (indexColours) {
        // An empty result is no failure yet: a JPEG, a PNG of another kind or one this reader
        // refuses goes on to the general decoder below.
        if (std::optional<TextureImage> indexed = ReadIndexedPng(file)) {
            if (opaqueBlockSide > 0) {
                indexed->opaqueBlocks = FindOpaqueBlocksOfIndices(*indexed, opaqueBlockSide);
            }
            return indexed;
        }
    }
    TextureImage image;
    const DecodedPixels decoded = DecodePixels(file, image.width, image.height);
    if (!decoded) {
        return std::nullopt;
    }
    // The rows are turned over in the decoder's own buffer, and a picture kept as indices is indexed from there: the
    // four-byte pixels are never held twice.
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * kChannels;
    std::vector<std::uint8_t> spareRow(rowBytes);
    // Swaps rows from both ends towards the middle, which stays in place when the height is odd.
    for (int y = 0; y < image.height / 2; ++y) {
        std::uint8_t* top = decoded.get() + static_cast<std::size_t>(y) * rowBytes;
        std::uint8_t* bottom = decoded.get() + static_cast<std::size_t>(image.height - 1 - y) * rowBytes;
        std::memcpy(spareRow.data(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, spareRow.data(), rowBytes);
    }
    const ByteView pixels(decoded.get(), rowBytes * static_cast<std::size_t>(image.height));
    if (opaqueBlockSide > 0) {
        // Has to come before the indexing result is stored, as this search reads alpha from
        // four-byte pixels; it takes them from the decoder's buffer, already bottom row first.
        image.opaqueBlocks = FindOpaqueBlocks(pixels, image.width, image.height, opaqueBlockSide);
    }
    std::optional<IndexedColours> indexed;
    if (indexColours) {
        indexed = FindIndexedColours(pixels, static_cast<std::size_t>(image.width) * image.height);
    }
    if (indexed) {
        image.bytes = std::move(indexed->indices);
        image.palette = std::move(indexed->palette);
    } else {
        // Reached when indices were not asked for or there are too many colours; the empty palette
        // then tells users of the image that the bytes are four to a pixel.
        image.bytes.assign(pixels.begin(), pixels.end());
    }
    return image;
}

bool IndexColours(TextureImage& image) {
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    // A palette marks a picture as indexed already, which counts as success. An empty picture, or
    // bytes of another size than four a pixel, is left alone and gives false.
    if (!image.palette.empty() || pixels == 0 || image.bytes.size() != pixels * kChannels) {
        return !image.palette.empty();
    }
    std::optional<IndexedColours> indexed = FindIndexedColours(image.bytes, pixels);
    if (!indexed) {
        return false;
    }
    // The bytes are replaced only once the search has finished reading them and has succeeded.
    image.bytes = std::move(indexed->indices);
    image.palette = std::move(indexed->palette);
    return true;
}

namespace {

/// Compressed picture data goes out in chunks of this size.
constexpr std::size_t kChunkData = 64 * 1024;
/// A chunk's length, type and check around its data.
constexpr std::size_t kChunkFrame = 12;

// Writes the highest byte first, as PNG stores its numbers: 0x00010203 is appended as 0, 1, 2, 3.
void AppendBigEndian(Bytes& file, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        file.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void AppendChunk(Bytes& file, std::string_view type, std::span<const std::uint8_t> data) {
    AppendBigEndian(file, static_cast<std::uint32_t>(data.size()));
    // Marks where the type begins, because a chunk's check covers its type and data but not its
    // length.
    const std::size_t typeAt = file.size();
    file.insert(file.end(), type.begin(), type.end());
    file.insert(file.end(), data.begin(), data.end());
    const uLong crc = crc32(0, file.data() + typeAt, static_cast<uInt>(file.size() - typeAt));
    AppendBigEndian(file, static_cast<std::uint32_t>(crc));
}

// Predicts a byte as whichever neighbour is nearest to left + up - upLeft. For 10, 20 and 15 the
// estimate is 15 and the result upLeft. Ties go to left, then up; the order is part of the PNG
// format, and both ApplyFilter and UnfilterRow depend on it.
int Paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return left;
    }
    return toUp <= toUpLeft ? up : upLeft;
}

/// The row as a filter of the given type gives it, with the type in front.
void ApplyFilter(std::size_t filter, std::span<const std::uint8_t> row, std::span<const std::uint8_t> above,
                 std::size_t pixelBytes, std::vector<std::uint8_t>& out) {
    out.resize(row.size() + 1);
    out[0] = static_cast<std::uint8_t>(filter);
    std::uint8_t* const filtered = out.data() + 1;
    const std::size_t size = row.size();
    const auto at = [](std::span<const std::uint8_t> bytes, std::size_t index) -> int {
        // An empty row above stands for zeros, which is how the first row of a picture is
        // filtered.
        return bytes.empty() ? 0 : bytes[index];
    };
    for (std::size_t i = 0; i < size; ++i) {
        // The neighbour is the same channel of the pixel to the left, so the step is pixelBytes: 4
        // for colours and 1 for indices. The first pixel has zeros to its left.
        const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
        int prediction = 0;
        switch (filter) {
            case 1:
                prediction = left;
                break;
            case 2:
                prediction = at(above, i);
                break;
            case 3:
                prediction = (left + at(above, i)) / 2;
                break;
            case 4:
                prediction = Paeth(left, at(above, i), i >= pixelBytes ? at(above, i - pixelBytes) : 0);
                break;
            default:
                break;
        }
        // The difference wraps at 256: a byte of 5 predicted as 10 is stored as 251, and the
        // reader gets 251 + 10 = 261 back as 5. It must use the unfiltered row, so the result goes
        // to a buffer of its own.
        filtered[i] = static_cast<std::uint8_t>(row[i] - prediction);
    }
}

/// The row filtered in the way that leaves the smallest differences, which deflate packs best.
void FilterRow(std::span<const std::uint8_t> row, std::span<const std::uint8_t> above, std::size_t pixelBytes,
               std::vector<std::uint8_t>& candidate, std::vector<std::uint8_t>& best) {
    constexpr std::size_t kFilterTypes = 5;
    long bestCost = -1;
    for (std::size_t filter = 0; filter < kFilterTypes; ++filter) {
        ApplyFilter(filter, row, above, pixelBytes, candidate);
        long cost = 0;
        for (std::size_t i = 1; i < candidate.size(); ++i) {
            // A byte counts as a signed difference, so 251 costs 5 and not 251. The count starts
            // at 1 to leave out the filter's type.
            cost += std::abs(static_cast<int>(static_cast<std::int8_t>(candidate[i])));
        }
        // The negative start lets the first filter in, and on equal costs the lower filter number
        // stays.
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            // Swapping avoids a copy; the next ApplyFilter resizes and overwrites whatever is now
            // in candidate. Both buffers belong to the caller, so their memory is reused from row
            // to row.
            best.swap(candidate);
        }
    }
}

}  // namespace

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";
constexpr std::uint8_t kIndexedColourType = 3;

// Reads four bytes without a length check, so the caller has to make sure they are there.
std::uint32_t ReadBigEndian(ByteView bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

/// Undoes a row's filter in place, one byte a pixel; `above` is the row before as it was unfiltered, empty for the
/// first. False for a filter that PNG does not have.
bool UnfilterRow(std::uint8_t filter, std::span<std::uint8_t> row, std::span<const std::uint8_t> above) {
    const auto up = [&](std::size_t i) -> int { return above.empty() ? 0 : above[i]; };
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Runs from left to right because row[i - 1] must have its final value already. The
        // arithmetic wraps at 256, the reverse of ApplyFilter.
        const int left = i > 0 ? row[i - 1] : 0;
        int prediction = 0;
        switch (filter) {
            case 0:
                return true;
            case 1:
                prediction = left;
                break;
            case 2:
                prediction = up(i);
                break;
            case 3:
                prediction = (left + up(i)) / 2;
                break;
            case 4:
                prediction = Paeth(left, up(i), i > 0 ? up(i - 1) : 0);
                break;
            default:
                return false;
        }
        row[i] = static_cast<std::uint8_t>(row[i] + prediction);
    }
    return true;
}

/// The rows of a picture that inflate gives back, unfiltered into the picture's indices, bottom row first.
class IndexRows {
public:
    IndexRows(TextureImage& image, std::size_t colours)
        : _image(image),
          _colours(colours),
          _row(static_cast<std::size_t>(image.width) + 1),
          _above(static_cast<std::size_t>(image.width)) {
        // The full size is set up front because rows are filled from the end of the bytes towards
        // their start.
        _image.bytes.resize(static_cast<std::size_t>(image.width) * image.height);
    }
    ~IndexRows() {
        if (_started) {
            inflateEnd(&_stream);
        }
    }
    // The zlib state points back to its z_stream, so the object must stay at one address;
    // ReadIndexedPng therefore builds it in place.
    IndexRows(const IndexRows&) = delete;
    IndexRows& operator=(const IndexRows&) = delete;

    /// False for data that is not a deflated stream of whole rows of known colours. Whatever follows the last row is
    /// inflated too, so that a damaged end of the stream or its check is found.
    bool Take(ByteView data) {
        if (!_started) {
            if (inflateInit(&_stream) != Z_OK) {
                return false;
            }
            _started = true;
        }
        // zlib's pointer is not const, though inflate does not write to its input.
        _stream.next_in = const_cast<Bytef*>(data.data());
        _stream.avail_in = static_cast<uInt>(data.size());
        std::array<std::uint8_t, 64> beyond{};
        while (_stream.avail_in > 0 && !_streamEnded) {
            // Once the rows are full, further output goes to a scratch array, so extra data in the
            // stream cannot run past _row.
            const bool rowsLeft = _rows < _image.height;
            _stream.next_out = rowsLeft ? _row.data() + _filled : beyond.data();
            _stream.avail_out = static_cast<uInt>(rowsLeft ? _row.size() - _filled : beyond.size());
            const int result = inflate(&_stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END) {
                return false;
            }
            _streamEnded = result == Z_STREAM_END;
            if (rowsLeft) {
                // A call may stop mid-row when its input runs out, and the next one carries on
                // from there. For a width of 4, _row has 5 bytes; if 3 are filled, the next
                // chunk's output starts at byte 3.
                _filled = _row.size() - _stream.avail_out;
                if (_filled == _row.size() && !FinishRow()) {
                    return false;
                }
            }
        }
        return true;
    }

    /// Every row was read and the stream ended with its check.
    bool Done() const { return _rows == _image.height && _streamEnded; }

private:
    bool FinishRow() {
        const std::span<std::uint8_t> pixels = std::span(_row).subspan(1);
        if (!UnfilterRow(_row[0], pixels, _rows > 0 ? std::span<const std::uint8_t>(_above) : ByteView{})) {
            return false;
        }
        // Refusing indices outside the palette here lets FindOpaqueBlocksOfIndices use them
        // without a check.
        if (std::ranges::any_of(pixels, [&](std::uint8_t index) { return index >= _colours; })) {
            return false;
        }
        // Keeps the unfiltered pixels for the next row's filter, since _row is about to be
        // overwritten.
        std::ranges::copy(pixels, _above.begin());
        const auto width = static_cast<std::size_t>(_image.width);
        // Rows arrive top first and are stored bottom first: with a height of 3, the first one
        // goes to row 2 of the bytes.
        std::ranges::copy(
            pixels, _image.bytes.begin() +
                        static_cast<std::ptrdiff_t>((static_cast<std::size_t>(_image.height - 1 - _rows)) * width));
        ++_rows;
        _filled = 0;
        return true;
    }

    // Refers to the caller's image, which must outlive this object and keep its sides while rows
    // are read.
    TextureImage& _image;
    std::size_t _colours;
    z_stream _stream{};
    bool _started = false;
    bool _streamEnded = false;
    std::vector<std::uint8_t> _row;  ///< The filter's type, then one index a pixel.
    std::vector<std::uint8_t> _above;
    // Counts the bytes of _row filled so far, the filter's type included, and keeps its value
    // between calls of Take.
    std::size_t _filled = 0;
    int _rows = 0;
};

/// A PNG of eight-bit indices into its own colours, without interlacing, read straight into a texture's indices and
/// colours. Empty for any other file, and for one that is damaged or cut short.
std::optional<TextureImage> ReadIndexedPng(ByteView file) {
    constexpr std::size_t kHeaderBytes = 13;
    constexpr std::size_t kChunkHead = 8;
    constexpr std::size_t kChunkCheck = 4;
    constexpr std::size_t kColourBytes = 3;
    if (!AsText(file).starts_with(kPngSignature)) {
        return std::nullopt;
    }
    TextureImage image;
    std::optional<IndexRows> rows;
    bool ended = false;
    // Goes on while a chunk with no data, 12 bytes, still fits. This also keeps the subtraction in
    // the length test below from wrapping round.
    for (std::size_t at = kPngSignature.size(); at + kChunkHead + kChunkCheck <= file.size();) {
        const std::size_t length = ReadBigEndian(file.subspan(at));
        const std::string_view type = AsText(file.subspan(at + 4, 4));
        if (length > file.size() - at - kChunkHead - kChunkCheck) {
            return std::nullopt;
        }
        const ByteView data = file.subspan(at + kChunkHead, length);
        // Moves on before the chunk is looked at, so types not handled below are simply passed
        // over.
        at += kChunkHead + length + kChunkCheck;
        if (type == "IHDR") {
            // Accepts eight bits a sample, palette colours, the standard compression and filter
            // methods, and no interlacing, in that order.
            if (length != kHeaderBytes || data[8] != 8 || data[9] != kIndexedColourType || data[10] != 0 ||
                data[11] != 0 || data[12] != 0) {
                return std::nullopt;
            }
            const std::uint32_t width = ReadBigEndian(data);
            const std::uint32_t height = ReadBigEndian(data.subspan(4));
            // The sides are compared while still unsigned, because a huge value could turn
            // negative as an int.
            if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) {
                return std::nullopt;
            }
            image.width = static_cast<int>(width);
            image.height = static_cast<int>(height);
        } else if (type == "PLTE") {
            // Needs the header first and accepts one palette, of 1 to 256 colours at three bytes
            // each. Alpha starts as opaque until a tRNS chunk changes it.
            if (image.width == 0 || !image.palette.empty() || length == 0 || length % kColourBytes != 0 ||
                length / kColourBytes > kMostIndexedColours) {
                return std::nullopt;
            }
            for (std::size_t colour = 0; colour < length; colour += kColourBytes) {
                image.palette.push_back({data[colour], data[colour + 1], data[colour + 2], UINT8_MAX});
            }
        } else if (type == "tRNS") {
            if (image.palette.empty() || length > image.palette.size()) {
                return std::nullopt;
            }
            // The chunk may be shorter than the palette; the colours past its end stay opaque.
            for (std::size_t colour = 0; colour < length; ++colour) {
                image.palette[colour].a = data[colour];
            }
        } else if (type == "IDAT") {
            if (image.palette.empty()) {
                return std::nullopt;
            }
            // Created at the first data chunk, when the palette's size is known, and kept for
            // later ones, as one deflated stream may be split over several chunks.
            if (!rows) {
                rows.emplace(image, image.palette.size());
            }
            if (!rows->Take(data)) {
                return std::nullopt;
            }
        } else if (type == "IEND") {
            ended = true;
            break;
        }
    }
    // A file that merely runs out is refused too: it takes the end chunk, every row and the end of
    // the stream.
    if (!ended || !rows || !rows->Done()) {
        return std::nullopt;
    }
    return image;
}

// Gives the same grid as FindOpaqueBlocks, but looks up each index instead of reading alpha. It
// divides by side unchecked, so the caller passes only sides over 0.
OpaqueBlocks FindOpaqueBlocksOfIndices(const TextureImage& image, int side) {
    OpaqueBlocks blocks;
    blocks.side = side;
    blocks.columns = image.width / side;
    blocks.rows = image.height / side;
    blocks.opaque.assign(static_cast<std::size_t>(blocks.columns) * blocks.rows, true);
    // One flag for each possible index, worked out once so that the pixel loop needs no look into
    // the palette.
    std::array<bool, kMostIndexedColours> opaqueColour{};
    for (std::size_t index = 0; index < image.palette.size(); ++index) {
        opaqueColour[index] = image.palette[index].a == UINT8_MAX;
    }
    const auto width = static_cast<std::size_t>(image.width);
    for (int y = 0; y < blocks.rows * side; ++y) {
        const std::uint8_t* row = image.bytes.data() + static_cast<std::size_t>(image.height - 1 - y) * width;
        const std::size_t blockRow = static_cast<std::size_t>(y / side) * blocks.columns;
        for (int column = 0; column < blocks.columns; ++column) {
            if (blocks.opaque[blockRow + column]) {
                const std::uint8_t* first = row + static_cast<std::size_t>(column) * side;
                blocks.opaque[blockRow + column] =
                    std::all_of(first, first + side, [&](std::uint8_t index) { return opaqueColour[index]; });
            }
        }
    }
    return blocks;
}

}  // namespace

Bytes EncodeIndexedPng(int width, int height, ByteView indices, std::span<const Color32> palette) {
    if (width <= 0 || height <= 0 || indices.size() != static_cast<std::size_t>(width) * height) {
        throw std::invalid_argument("the indices do not fill the picture");
    }
    if (palette.empty() || palette.size() > kMostIndexedColours ||
        std::ranges::any_of(indices, [&](std::uint8_t index) { return index >= palette.size(); })) {
        throw std::invalid_argument("the colours do not hold every index");
    }
    Bytes file(kPngSignature.begin(), kPngSignature.end());
    Bytes header;
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    constexpr std::array<std::uint8_t, 5> kEightBitIndices{8, kIndexedColourType, 0, 0, 0};
    header.insert(header.end(), kEightBitIndices.begin(), kEightBitIndices.end());
    AppendChunk(file, "IHDR", header);
    Bytes colours;
    Bytes alphas;
    for (const Color32& colour : palette) {
        colours.insert(colours.end(), {colour.r, colour.g, colour.b});
        alphas.push_back(colour.a);
    }
    // Drops opaque alphas from the end, since a reader takes missing ones as 255: 0, 255, 128,
    // 255, 255 becomes 0, 255, 128. A fully opaque palette gets no tRNS chunk at all.
    while (!alphas.empty() && alphas.back() == UINT8_MAX) {
        alphas.pop_back();
    }
    AppendChunk(file, "PLTE", colours);
    if (!alphas.empty()) {
        AppendChunk(file, "tRNS", alphas);
    }
    Bytes filtered;
    std::vector<std::uint8_t> candidate;
    std::vector<std::uint8_t> best;
    const auto rowBytes = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        const ByteView row = indices.subspan(static_cast<std::size_t>(y) * rowBytes, rowBytes);
        // The rows above come from the unfiltered indices, and the pixel size of 1 makes the left
        // neighbour the previous index.
        FilterRow(row, y > 0 ? indices.subspan(static_cast<std::size_t>(y - 1) * rowBytes, rowBytes) : ByteView{}, 1,
                  candidate, best);
        filtered.insert(filtered.end(), best.begin(), best.end());
    }
    // compressBound gives the largest size the result can have, so one call is enough; compress2
    // then sets packedSize to the real size, to which the buffer is cut.
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("cannot compress a picture");
    }
    packed.resize(packedSize);
    AppendChunk(file, "IDAT", packed);
    AppendChunk(file, "IEND", {});
    return file;
}

// Holds the zlib state and the row buffers behind a pointer, which keeps zlib out of the header
// and the z_stream at a fixed address.
struct PngWriter::Packer {
    z_stream stream{};
    Bytes packed = Bytes(kChunkData);
    // The last row before filtering; empty until the first row is added, which FilterRow reads as
    // zeros.
    std::vector<std::uint8_t> above;
    std::vector<std::uint8_t> candidate;
    std::vector<std::uint8_t> best;
};

PngWriter::PngWriter(int width, int height, std::function<void(ByteView)> output)
    : _width(width), _height(height), _output(std::move(output)), _packer(std::make_unique<Packer>()) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a picture has no pixels");
    }
    Bytes start{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    constexpr std::array<std::uint8_t, 5> kEightBitRgba{8, 6, 0, 0, 0};
    header.insert(header.end(), kEightBitRgba.begin(), kEightBitRgba.end());
    AppendChunk(start, "IHDR", header);
    z_stream& stream = _packer->stream;
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw std::runtime_error("cannot start compressing a picture");
    }
    stream.next_out = _packer->packed.data();
    stream.avail_out = static_cast<uInt>(kChunkData);
    // The signature and header reach the output during construction, so whatever the output
    // function refers to must be ready by then.
    _output(start);
}

PngWriter::~PngWriter() {
    deflateEnd(&_packer->stream);
}

void PngWriter::AddRow(std::span<const Color32> row) {
    if (std::ssize(row) != _width || _rows == _height) {
        throw std::invalid_argument("a row that the picture has no room for");
    }
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(row.data()), row.size_bytes());
    // Filters against the previous row first; the current one replaces it only after that.
    FilterRow(bytes, _packer->above, kChannels, _packer->candidate, _packer->best);
    Pack(_packer->best, Z_NO_FLUSH);
    _packer->above.assign(bytes.begin(), bytes.end());
    ++_rows;
}

void PngWriter::Finish() {
    if (_rows != _height) {
        throw std::logic_error("a picture is finished before its last row");
    }
    // Ends the stream, which sends any chunks that fill up on the way; what is left in the buffer
    // goes out as the last IDAT. That chunk is empty if the end of the stream exactly filled the
    // one before.
    Pack({}, Z_FINISH);
    Bytes end;
    AppendChunk(end, "IDAT", std::span(_packer->packed).first(kChunkData - _packer->stream.avail_out));
    AppendChunk(end, "IEND", {});
    _output(end);
}

void PngWriter::Pack(std::span<const std::uint8_t> input, int flush) {
    z_stream& stream = _packer->stream;
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    while (true) {
        const int result = deflate(&stream, flush);
        // Only this result is fatal. Z_BUF_ERROR just means that a call had nothing to do, which
        // happens after a full chunk when no input or output is left.
        if (result == Z_STREAM_ERROR) {
            throw std::runtime_error("cannot compress a picture");
        }
        // A full buffer is sent before asking whether the work is done, because deflate may hold
        // more output even with its input used up. So there is free room whenever Pack returns,
        // and the next call can go on.
        if (stream.avail_out == 0) {
            Bytes chunk;
            chunk.reserve(kChunkData + kChunkFrame);
            AppendChunk(chunk, "IDAT", _packer->packed);
            _output(chunk);
            stream.next_out = _packer->packed.data();
            stream.avail_out = static_cast<uInt>(kChunkData);
        } else if (flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_in == 0) {
            return;
        }
    }
}

Bytes EncodePng(const Image& image) {
    Bytes file;
    PngWriter writer(image.width, image.height,
                     [&file](ByteView bytes) { file.insert(file.end(), bytes.begin(), bytes.end()); });
    for (int y = 0; y < image.height; ++y) {
        writer.AddRow(std::span(image.pixels).subspan(static_cast<std::size_t>(y) * image.width, image.width));
    }
    writer.Finish();
    return file;
}

void SavePng(const Image& image, const std::string& path) {
    // Passes the whole picture as a single band, so both ways of saving share the same writing and
    // replacing of the file.
    SavePngByBands(
        image.width, image.height, image.height,
        [&image](int firstRow, std::span<Color32> rows) {
            std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(firstRow) * image.width, rows.size(),
                        rows.begin());
        },
        path);
}

void SavePngByBands(int width, int height, int bandRows,
                    const std::function<void(int firstRow, std::span<Color32> rows)>& readRows,
                    const std::string& path) {
    FileReplacement file(std::filesystem::absolute(path));
    bool written = true;
    // Write is called first and its result joined with the flag, so one failure is remembered even
    // if later writes succeed. The file and the flag are declared before the writer because its
    // output refers to them.
    PngWriter writer(width, height, [&](ByteView bytes) { written = file.Write(bytes) && written; });
    std::vector<Color32> band;
    for (int first = 0; first < height; first += bandRows) {
        // The last band may be shorter: 10 rows in bands of 4 are read as 4, 4 and 2.
        const int count = std::min(bandRows, height - first);
        band.resize(static_cast<std::size_t>(count) * width);
        readRows(first, band);
        for (int row = 0; row < count; ++row) {
            writer.AddRow(std::span(band).subspan(static_cast<std::size_t>(row) * width, width));
        }
    }
    writer.Finish();
    // Commit comes after Finish has sent the last chunks, and is skipped if any write failed. An
    // exception on the way, from readRows for example, also leaves before it.
    if (!written || !file.Commit()) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace engine
