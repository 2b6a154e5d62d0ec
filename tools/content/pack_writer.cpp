/*
 * Joins many named entries into one data file and an index that gives each entry's name checksum,
 * first block and size in bytes. WriteGamePack reads the files under the entries folder into a
 * map, BuildPack lays them out in memory, and PackImage::Save puts the two results on disk.
 */
#include "content/pack_writer.h"

#include <fmt/format.h>

#include "content/job.h"
#include "engine/platform/files.h"
#include "storage/chunk_writer.h"
#include "storage/pack_file.h"

namespace content {
namespace {

namespace fs = std::filesystem;
using ember::PackFile;

// A file that cannot be read compares unequal to any bytes, even to none, so a missing one is
// written.
void SaveIfChanged(const fs::path& path, const engine::Bytes& bytes) {
    if (engine::ReadFile(path) != bytes && !engine::ReplaceFile(path, bytes)) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

void PackImage::Save(const fs::path& path) const {
    SaveIfChanged(path.string().append(PackFile::kDataSuffix), data);
    SaveIfChanged(path.string().append(PackFile::kIndexSuffix), index);
}

PackImage BuildPack(const std::map<std::string, engine::Bytes>& entries, int blockSize) {
    // Being sorted by checksum, this map also sets the order in which index and data are written
    // below.
    std::map<std::uint32_t, std::string> namesByCrc;
    for (const auto& entry : entries) {
        const auto [place, isNew] = namesByCrc.emplace(PackFile::Crc32(entry.first), entry.first);
        if (!isNew) {
            throw std::runtime_error(
                fmt::format("{} and {} have the same checksum in the pack; rename one", place->second, entry.first));
        }
    }

    ember::ChunkWriter index;
    index.BeginChunk(PackFile::kHeaderTag);
    index.WriteInt(static_cast<int>(entries.size())).WriteInt(blockSize);
    index.EndChunk();

    engine::Bytes data;
    // The block size divides below, so it must be above zero.
    const auto blockBytes = static_cast<std::size_t>(blockSize);
    index.BeginChunk(PackFile::kEntriesTag);
    for (const auto& [crc, name] : namesByCrc) {
        const engine::Bytes& bytes = entries.at(name);
        // Rounds up to the next whole block: with blocks of 16 and 20 bytes of data so far, the
        // entry gets block 2, and the resize below pads the data to 32. The exact size goes into
        // the index, as the padding cannot be told from content.
        const std::size_t block = (data.size() + blockBytes - 1) / blockBytes;
        index.WriteUInt(crc).WriteInt(static_cast<int>(block)).WriteInt(static_cast<int>(bytes.size()));
        data.resize(block * blockBytes);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    index.EndChunk();
    return {index.TakeBytes(), std::move(data)};
}

void WriteGamePack(const BuildFolders& folders) {
    const fs::path root = folders.PackEntries();
    // The iterator below throws on a missing folder; an empty one just gives a pack without
    // entries.
    fs::create_directories(root);
    std::map<std::string, engine::Bytes> entries;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(root)) {
        if (!file.is_regular_file()) {
            continue;
        }
        std::optional<engine::Bytes> bytes = engine::ReadFile(file.path());
        if (!bytes) {
            throw std::runtime_error("cannot read " + file.path().string());
        }
        // Names are relative to the root with forward slashes on every platform, which matters
        // because their checksums are taken from this text.
        entries.emplace(file.path().lexically_relative(root).generic_string(), std::move(*bytes));
    }
    BuildPack(entries).Save(folders.output / "streaming" / PackFile::kGamePackName);
}

}  // namespace content
