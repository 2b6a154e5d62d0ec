/*
 * Packs save files into one byte document and takes such a document apart again. `Build` fills in
 * the total length last, by patching the header, and closes with a check over all that precedes
 * it. `Parse` works from the outside in, through header, whole check and then file after file, and
 * gives up at the first mismatch. It returns views, so the package's bytes must outlive them.
 */
#include "storage/save/cloud_package.h"

#include <zlib.h>

#include <algorithm>
#include <numeric>

#include "storage/byte_reader.h"
#include "storage/byte_writer.h"

namespace ember {
namespace {

constexpr std::uint32_t kSignature = 0x7C12A6DE;
/// Version 1 and those before it summed the bytes, which misses two of them swapped; version 2 keeps a CRC-32 of
/// each file and of the whole. Both are read.
constexpr int kSummedVersion = 1;
constexpr int kVersion = 2;
constexpr int kNumberSize = 4;
constexpr int kLengthOffset = 2 * kNumberSize;
constexpr int kHeaderSize = 3 * kNumberSize;

std::uint32_t Sum(ByteView bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), std::uint32_t{0});
}

std::uint32_t Crc(ByteView bytes) {
    return static_cast<std::uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

}  // namespace

Bytes CloudPackage::Build(std::span<const Bytes> files) {
    ByteWriter writer;
    writer.WriteUInt(kSignature).WriteInt(kVersion).WriteInt(0);
    for (const Bytes& file : files) {
        writer.WriteUInt(static_cast<std::uint32_t>(file.size())).WriteUInt(Crc(file)).WriteBytes(file);
    }
    // The length counts the closing CRC, not yet written: 16 empty files take 12 + 16 * 8 = 140
    // bytes, and 144 is stored.
    writer.PatchUInt(kLengthOffset, static_cast<std::uint32_t>(writer.GetPosition() + kNumberSize));
    writer.WriteUInt(Crc(writer.GetBytes()));
    return writer.TakeBytes();
}

std::optional<std::vector<ByteView>> CloudPackage::Parse(ByteView package) {
    // The least is a header and the closing check, 16 bytes; the subtraction below relies on it.
    if (package.size() < kHeaderSize + kNumberSize) {
        return std::nullopt;
    }
    const ByteView contents = package.first(package.size() - kNumberSize);
    ByteReader reader(contents);
    const std::uint32_t signature = reader.ReadUInt();
    const int version = reader.ReadInt();
    if (signature != kSignature || (version > kSummedVersion && version != kVersion) ||
        reader.ReadUInt() != package.size()) {
        return std::nullopt;
    }
    const bool checked = version == kVersion;
    const std::uint32_t stored = ByteReader(package.last(kNumberSize)).ReadUInt();
    if (stored != (checked ? Crc(contents) : Sum(contents))) {
        return std::nullopt;
    }

    // Version 1 keeps only the size before a file's bytes, so the head is 4 bytes there and 8 in
    // version 2.
    const int fileHead = checked ? 2 * kNumberSize : kNumberSize;
    std::vector<ByteView> files;
    while (files.size() < kFileCount && reader.Remaining() > 0) {
        if (reader.Remaining() < fileHead) {
            return std::nullopt;
        }
        // A negative size counts as 0, so it cannot slip past the comparison with what remains.
        const int size = std::max(reader.ReadInt(), 0);
        const std::uint32_t fileCrc = checked ? reader.ReadUInt() : 0;
        if (size > reader.Remaining()) {
            return std::nullopt;
        }
        files.push_back(reader.ReadBytes(size));
        if (checked && Crc(files.back()) != fileCrc) {
            return std::nullopt;
        }
    }
    return files;
}

}  // namespace ember
