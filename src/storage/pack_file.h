#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/byte_stream.h"
#include "storage/chunk_reader.h"

namespace ember {

struct PackEntry {
    std::uint32_t crc = 0;  ///< Of the entry's name.
    int block = 0;          ///< Where it starts in the data file.
    int size = 0;
};

/// Many resources in two files: a chunked index, sorted by the checksums of their names, and their bytes on a grid of
/// blocks. Once it is open, any thread may read from it.
class PackFile {
public:
    /// The game's own pack, in the streaming folder.
    static constexpr std::string_view kGamePackName = "content";
    static constexpr std::string_view kIndexSuffix = ".index";
    static constexpr std::string_view kDataSuffix = ".data";
    /// "zip:file://ARCHIVE!/PACK" names a pack that is stored, uncompressed, in a ZIP archive.
    static constexpr std::string_view kArchiveScheme = "zip:file://";

    static constexpr std::uint32_t kHeaderTag = ChunkTag("head");   ///< The entry count and the block size.
    static constexpr std::uint32_t kEntriesTag = ChunkTag("ents");  ///< For each: checksum, block and size.

    /// Opens the pack at a path given without suffix. A missing or damaged one is a DataError.
    explicit PackFile(const std::string& path);

    /// The CRC-32 of the low bytes of a name's UTF-16 units.
    static std::uint32_t Crc32(std::string_view name);

    /// -1 for a name that the pack lacks, as with GetSize.
    int FindIndex(std::string_view name) const;
    bool Contains(std::string_view name) const { return FindIndex(name) >= 0; }
    int GetSize(std::string_view name) const;

    Bytes ReadEntry(int index) const;
    std::optional<Bytes> ReadByName(std::string_view name) const;
    /// Reads the entry into the start of the buffer, which must hold it, and gives the buffer; none for a name that
    /// the pack lacks.
    std::optional<std::span<std::uint8_t>> ReadByNameInto(std::string_view name, std::span<std::uint8_t> buffer) const;
    /// Over a copy of the entry's bytes.
    std::unique_ptr<ByteStream> OpenMemoryStream(std::string_view name) const;
    /// Over the entry's stretch of the data file. It may outlive the pack.
    std::unique_ptr<ByteStream> OpenEntryStream(std::string_view name) const;

    /// Opens a pack of its own files again once its index file has been written since it was opened.
    void ReopenIfChanged();

private:
    /// Both open the data file and return the index.
    Bytes OpenPlain(const std::string& path);
    Bytes OpenInArchive(std::string_view address);

    void ReadIndex(ChunkReader& reader);
    void CheckEntries() const;
    std::int64_t OffsetOf(const PackEntry& entry) const;

    std::string _path;
    std::filesystem::file_time_type _indexWriteTime{};  ///< Of a pack of its own files.
    std::vector<PackEntry> _entries;
    int _blockSize = 0;
    std::shared_ptr<const ReadOnlyFile> _data;
    std::int64_t _dataBase = 0;  ///< Where block 0 lies in that file.
};

}  // namespace ember
