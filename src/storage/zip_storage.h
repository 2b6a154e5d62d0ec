#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "storage/archive_stream.h"
#include "storage/deflate.h"
#include "storage/zip_format.h"

namespace ember {

class ByteStream;

/// A ZIP archive, open for reading or for adding to. Asking for what its access does not allow is a
/// `std::logic_error`; a failure to write is a `DataError`.
class ZipStorage {
public:
    enum class Access { Read, Write, ReadWrite };

    /// Null when there is no such file, or no archive in it.
    static std::unique_ptr<ZipStorage> OpenArchive(const std::filesystem::path& path, Access access = Access::Read);
    static std::unique_ptr<ZipStorage> OpenStream(std::unique_ptr<ArchiveStream> stream, Access access = Access::Read);
    static std::unique_ptr<ZipStorage> CreateArchive(const std::filesystem::path& path, std::string comment = {});
    static std::unique_ptr<ZipStorage> CreateOnStream(std::unique_ptr<ArchiveStream> stream, std::string comment = {});

    /// Rewrites an archive's file without some entries, and reopens it. On failure the old file and archive remain.
    /// Throws `std::logic_error` for an archive that is not in a file or has no directory yet.
    static bool RebuildWithout(std::unique_ptr<ZipStorage>& archive, const std::vector<ZipFileEntry>& unwanted);

    /// An empty archive; the functions above are the way to make one.
    ZipStorage(std::unique_ptr<ArchiveStream> stream, Access access);
    ~ZipStorage();

    /// The entries that it had when it was opened. Throws `DataError` for a directory that is cut short or that
    /// names an entry twice.
    std::vector<ZipFileEntry> ListEntries() const;

    void AddFile(ZipCompression compression, const std::filesystem::path& file, std::string_view name,
                 std::string comment = {});
    void AddFromStream(ZipCompression compression, std::string_view name, ByteStream& source, const ZipTime& modifyTime,
                       std::string comment = {});

    /// False for data that is damaged, encrypted or of an unknown compression, and for an entry that would pass the
    /// limits: at most 200 times its packed size beyond a megabyte, and `MaxExtractedBytes` for all together. The
    /// target may have had some of it by then. An empty target is a `std::logic_error`.
    bool ExtractToStream(const ZipFileEntry& entry, const ByteSink& target) const;
    /// Also refuses an entry whose name would lead out of a folder. An old file is replaced only by a whole new one.
    bool ExtractToFile(const ZipFileEntry& entry, const std::filesystem::path& file) const;

    /// Writes the directory, unless the archive was only read, and lets go of the stream.
    void Close();

    /// Marks the names of all added entries as UTF-8, which they are in any case; names beyond ASCII always are.
    bool Utf8Names = false;
    bool ForceDeflate = false;  ///< Keeps deflated data even when it is the larger.
    /// What all the extractions from this archive may give together, so that a small file cannot fill the disk.
    std::uint64_t MaxExtractedBytes = std::uint64_t{1} << 30;

private:
    ArchiveStream& Stream() const;
    void Append(ByteView bytes);
    void CopyData(ZipFileEntry& entry, ByteStream& source);
    void Unpack(const ZipFileEntry& entry, const ByteSink& target) const;
    std::optional<Bytes> Extract(const ZipFileEntry& entry) const;
    bool IsWithinLimits(const ZipFileEntry& entry) const;
    /// The listed entries and those added since, but the unwanted ones.
    bool CopyEntriesTo(ZipStorage& target, std::vector<ZipFileEntry> entries,
                       const std::vector<ZipFileEntry>& unwanted) const;

    std::unique_ptr<ArchiveStream> _stream;
    Access _access;
    std::filesystem::path _fileName;
    std::string _archiveComment;
    std::optional<Bytes> _centralDirectoryImage;  ///< As it was read. New entries are written over its old place.
    int _existingCount = 0;
    std::vector<ZipFileEntry> _entries;  ///< Those added since.
    std::uint32_t _position = 0;
    std::uint32_t _prefix = 0;  ///< Bytes before the first entry, which the offsets of the directory leave out.
    mutable std::uint64_t _extracted = 0;
};

}  // namespace ember
