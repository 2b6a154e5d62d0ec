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
constexpr int kLargestSide = 16384;

bool IsPngOrJpeg(ByteView file) {
    const std::string_view text = AsText(file);
    return text.starts_with("\x89PNG") || text.starts_with("\xFF\xD8");
}

}  // namespace

Color32 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range(fmt::format("pixel {}, {} is outside a picture of {} x {}", x, y, width, height));
    }
    return pixels[static_cast<std::size_t>(y) * width + x];
}

void Image::FlipRows() {
    const auto row = [this](int y) { return pixels.begin() + static_cast<std::ptrdiff_t>(y) * width; };
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(row(y), row(y + 1), row(height - 1 - y));
    }
}

namespace {

using DecodedPixels = std::unique_ptr<stbi_uc, decltype(&stbi_image_free)>;

/// Four bytes a pixel, top row first; empty for bytes that are no picture or one too large.
DecodedPixels DecodePixels(ByteView file, int& width, int& height) {
    DecodedPixels none(nullptr, stbi_image_free);
    if (!IsPngOrJpeg(file) || file.size() > INT_MAX) {
        return none;
    }
    const int size = static_cast<int>(file.size());
    if (stbi_info_from_memory(file.data(), size, &width, &height, nullptr) == 0 ||
        std::max(width, height) > kLargestSide) {
        return none;
    }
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
    std::memcpy(static_cast<void*>(image.pixels.data()), decoded.get(), image.pixels.size() * kChannels);
    return image;
}

std::optional<bool> OpaqueBlocks::Covers(int left, int top, int width, int height) const {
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
    if (side <= 0 || width <= 0 || height <= 0 ||
        bytes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels) {
        return blocks;
    }
    constexpr std::size_t kAlpha = 3;
    blocks.side = side;
    blocks.columns = width / side;
    blocks.rows = height / side;
    blocks.opaque.assign(static_cast<std::size_t>(blocks.columns) * blocks.rows, true);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kChannels;
    for (int y = 0; y < blocks.rows * side; ++y) {
        const std::uint8_t* row = bytes.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        const std::size_t blockRow = static_cast<std::size_t>(y / side) * blocks.columns;
        for (int column = 0; column < blocks.columns; ++column) {
            if (!blocks.opaque[blockRow + column]) {
                continue;
            }
            const std::uint8_t* pixel = row + static_cast<std::size_t>(column) * side * kChannels + kAlpha;
            std::uint8_t all = UINT8_MAX;
            for (int x = 0; x < side; ++x, pixel += kChannels) {
                all &= *pixel;
            }
            blocks.opaque[blockRow + column] = all == UINT8_MAX;
        }
    }
    return blocks;
}

std::optional<TextureImage> DecodeTextureImage(ByteView file, int opaqueBlockSide, bool indexColours) {
    TextureImage image;
    const DecodedPixels decoded = DecodePixels(file, image.width, image.height);
    if (!decoded) {
        return std::nullopt;
    }
    // The rows are turned over as they leave the decoder's buffer.
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * kChannels;
    image.bytes.resize(rowBytes * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(image.bytes.data() + static_cast<std::size_t>(image.height - 1 - y) * rowBytes,
                    decoded.get() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    if (opaqueBlockSide > 0) {
        image.opaqueBlocks = FindOpaqueBlocks(image.bytes, image.width, image.height, opaqueBlockSide);
    }
    if (indexColours) {
        IndexColours(image);
    }
    return image;
}

bool IndexColours(TextureImage& image) {
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (!image.palette.empty() || pixels == 0 || image.bytes.size() != pixels * kChannels) {
        return !image.palette.empty();
    }
    // Open addressing over four times as many slots as colours can be kept, so that a look-up seldom walks far.
    constexpr std::size_t kSlots = kMostIndexedColours * 4;
    constexpr std::uint32_t kHashFactor = 2654435761U;
    constexpr int kHashShift = 22;
    std::array<std::uint32_t, kSlots> keys{};
    std::array<std::int16_t, kSlots> found{};
    found.fill(-1);
    std::vector<Color32> palette;
    std::vector<std::uint8_t> indices(pixels);
    std::uint32_t lastKey = 0;
    int lastIndex = -1;
    for (std::size_t at = 0; at < pixels; ++at) {
        std::uint32_t key = 0;
        std::memcpy(&key, &image.bytes[at * kChannels], sizeof(key));
        if (lastIndex < 0 || key != lastKey) {
            std::size_t slot = (key * kHashFactor) >> kHashShift;
            while (found[slot] >= 0 && keys[slot] != key) {
                slot = (slot + 1) % kSlots;
            }
            if (found[slot] < 0) {
                if (palette.size() == kMostIndexedColours) {
                    return false;
                }
                keys[slot] = key;
                found[slot] = static_cast<std::int16_t>(palette.size());
                const std::uint8_t* pixel = &image.bytes[at * kChannels];
                palette.push_back({pixel[0], pixel[1], pixel[2], pixel[3]});
            }
            lastKey = key;
            lastIndex = found[slot];
        }
        indices[at] = static_cast<std::uint8_t>(lastIndex);
    }
    image.bytes = std::move(indices);
    image.palette = std::move(palette);
    return true;
}

namespace {

/// Compressed picture data goes out in chunks of this size.
constexpr std::size_t kChunkData = 64 * 1024;
/// A chunk's length, type and check around its data.
constexpr std::size_t kChunkFrame = 12;

void AppendBigEndian(Bytes& file, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        file.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void AppendChunk(Bytes& file, std::string_view type, std::span<const std::uint8_t> data) {
    AppendBigEndian(file, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = file.size();
    file.insert(file.end(), type.begin(), type.end());
    file.insert(file.end(), data.begin(), data.end());
    const uLong crc = crc32(0, file.data() + typeAt, static_cast<uInt>(file.size() - typeAt));
    AppendBigEndian(file, static_cast<std::uint32_t>(crc));
}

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
                 std::vector<std::uint8_t>& out) {
    out.resize(row.size() + 1);
    out[0] = static_cast<std::uint8_t>(filter);
    std::uint8_t* const filtered = out.data() + 1;
    const std::size_t size = row.size();
    const auto at = [](std::span<const std::uint8_t> bytes, std::size_t index) -> int {
        return bytes.empty() ? 0 : bytes[index];
    };
    for (std::size_t i = 0; i < size; ++i) {
        const int left = i >= kChannels ? row[i - kChannels] : 0;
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
                prediction = Paeth(left, at(above, i), i >= kChannels ? at(above, i - kChannels) : 0);
                break;
            default:
                break;
        }
        filtered[i] = static_cast<std::uint8_t>(row[i] - prediction);
    }
}

/// The row filtered in the way that leaves the smallest differences, which deflate packs best.
void FilterRow(std::span<const std::uint8_t> row, std::span<const std::uint8_t> above,
               std::vector<std::uint8_t>& candidate, std::vector<std::uint8_t>& best) {
    constexpr std::size_t kFilterTypes = 5;
    long bestCost = -1;
    for (std::size_t filter = 0; filter < kFilterTypes; ++filter) {
        ApplyFilter(filter, row, above, candidate);
        long cost = 0;
        for (std::size_t i = 1; i < candidate.size(); ++i) {
            cost += std::abs(static_cast<int>(static_cast<std::int8_t>(candidate[i])));
        }
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            best.swap(candidate);
        }
    }
}

}  // namespace

struct PngWriter::Packer {
    z_stream stream{};
    Bytes packed = Bytes(kChunkData);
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
    FilterRow(bytes, _packer->above, _packer->candidate, _packer->best);
    Pack(_packer->best, Z_NO_FLUSH);
    _packer->above.assign(bytes.begin(), bytes.end());
    ++_rows;
}

void PngWriter::Finish() {
    if (_rows != _height) {
        throw std::logic_error("a picture is finished before its last row");
    }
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
        if (result == Z_STREAM_ERROR) {
            throw std::runtime_error("cannot compress a picture");
        }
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
    PngWriter writer(width, height, [&](ByteView bytes) { written = file.Write(bytes) && written; });
    std::vector<Color32> band;
    for (int first = 0; first < height; first += bandRows) {
        const int count = std::min(bandRows, height - first);
        band.resize(static_cast<std::size_t>(count) * width);
        readRows(first, band);
        for (int row = 0; row < count; ++row) {
            writer.AddRow(std::span(band).subspan(static_cast<std::size_t>(row) * width, width));
        }
    }
    writer.Finish();
    if (!written || !file.Commit()) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace engine
