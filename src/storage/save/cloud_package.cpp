#include "storage/save/cloud_package.h"

#include <algorithm>
#include <numeric>

#include "storage/byte_reader.h"
#include "storage/byte_writer.h"

namespace ember {
namespace {

constexpr std::uint32_t kSignature = 0x7C12A6DE;
constexpr int kVersion = 1;
constexpr int kNumberSize = 4;
constexpr int kLengthOffset = 2 * kNumberSize;
constexpr int kHeaderSize = 3 * kNumberSize;

std::uint32_t Checksum(ByteView bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), std::uint32_t{0});
}

}  // namespace

Bytes CloudPackage::Build(std::span<const Bytes> files) {
    ByteWriter writer;
    writer.WriteUInt(kSignature).WriteInt(kVersion).WriteInt(0);
    for (const Bytes& file : files) {
        writer.WriteUInt(static_cast<std::uint32_t>(file.size())).WriteBytes(file);
    }
    writer.PatchUInt(kLengthOffset, static_cast<std::uint32_t>(writer.GetPosition() + kNumberSize));
    writer.WriteUInt(Checksum(writer.GetBytes()));
    return writer.TakeBytes();
}

std::optional<std::vector<ByteView>> CloudPackage::Parse(ByteView package) {
    if (package.size() < kHeaderSize + kNumberSize) {
        return std::nullopt;
    }
    const ByteView contents = package.first(package.size() - kNumberSize);
    ByteReader reader(contents);
    if (reader.ReadUInt() != kSignature || reader.ReadInt() > kVersion || reader.ReadUInt() != package.size() ||
        ByteReader(package.last(kNumberSize)).ReadUInt() != Checksum(contents)) {
        return std::nullopt;
    }

    std::vector<ByteView> files;
    while (files.size() < kFileCount && reader.Remaining() > 0) {
        if (reader.Remaining() < kNumberSize) {
            return std::nullopt;
        }
        const int size = std::max(reader.ReadInt(), 0);
        if (size > reader.Remaining()) {
            return std::nullopt;
        }
        files.push_back(reader.ReadBytes(size));
    }
    return files;
}

}  // namespace ember
