#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "storage/bytes.h"

namespace ember {

class ByteReader;

enum class ZipCompression : std::uint16_t { Stored = 0, Deflated = 8 };

/// A local date and time, which an archive keeps to two seconds. One that was read need not be a calendar date.
struct ZipTime {
    int year = 1980;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    static ZipTime FromSystem(std::time_t time);
    std::time_t ToSystem() const;
    static ZipTime Decode(std::uint32_t packed);
    std::uint32_t Encode() const;

    bool operator==(const ZipTime&) const = default;
};

struct ZipFileEntry {
    ZipCompression Compression = ZipCompression::Stored;
    std::string ArchiveName;  ///< With '/' between folders.
    std::uint32_t UncompressedSize = 0;
    std::uint32_t CompressedSize = 0;
    std::uint32_t HeaderOffset = 0;
    std::uint32_t DataOffset = 0;
    std::uint32_t HeaderSize = 0;  ///< Of the local header when added, and of the directory's record when listed.
    std::uint32_t Crc = 0;
    ZipTime ModifyTime;
    std::string Comment;
    bool Utf8Names = false;
    bool Encrypted = false;  ///< We cannot read such an entry, and refuse it.

    bool operator==(const ZipFileEntry&) const = default;
};

/// The records of the ZIP format. Short or oversized data throws `DataError`.
namespace zip {

inline constexpr int kLocalHeaderSize = 30;
inline constexpr int kEndRecordSize = 22;
inline constexpr int kMaxTextSize = 0xFFFF;

struct EndRecord {
    int entryCount = 0;
    std::uint32_t directorySize = 0;
    std::uint32_t directoryOffset = 0;
    std::int64_t position = 0;  ///< Where the record was found, in the bytes searched.
};

/// A name as it may be shown in a message: control bytes and backslashes are escaped, so that a name can neither
/// steer a terminal nor pass for another.
std::string PrintableName(std::string_view name);

/// Whether an archive is in the zip64 form, which this reader does not read: a zip64 locator stands before the end
/// record that `tail` holds, or the record marks a count, size or offset as kept in one.
bool IsZip64(ByteView tail, const EndRecord& end);
/// Whether a directory record marks a size or an offset as kept in a zip64 field.
bool IsZip64(const ZipFileEntry& entry);

/// Whether a name needs the UTF-8 flag to be read as it is meant: whether it holds anything beyond ASCII.
bool NeedsUtf8Flag(std::string_view name);

/// Forward slashes, without a drive, and without a slash at either end.
std::string NormaliseName(std::string_view name);

/// The file that a name leads to, as a folder tree reads it: without empty and "." steps, so that "a.txt",
/// "./a.txt" and "a//b" compare with "a.txt", "a.txt" and "a/b".
std::string PathName(std::string_view name);
/// Whether a name stands for a folder: it ends with a slash or with a "." step.
bool NamesFolder(std::string_view name);

Bytes WriteLocalHeader(const ZipFileEntry& entry);
Bytes WriteDirectoryRecord(const ZipFileEntry& entry);
Bytes WriteEndRecord(const EndRecord& end, std::string_view comment);

bool IsLocalHeader(ByteView header);
/// The header with its name and extra field, from its first `kLocalHeaderSize` bytes.
int MeasureLocalHeader(ByteView header);
/// The length of the name in a local header, from its first `kLocalHeaderSize` bytes.
int LocalNameLength(ByteView header);
/// A name as the headers hold it, with the separators that some tools write turned into slashes.
std::string ReadName(ByteView bytes);
/// Everything but `DataOffset`; nothing when no such record comes next. Backslashes in the name are taken as the
/// separators that some tools write.
std::optional<ZipFileEntry> ReadDirectoryRecord(ByteReader& directory);
/// The last end record in an archive's last bytes, provided that its comment ends with them.
std::optional<EndRecord> FindEndRecord(ByteView tail);

}  // namespace zip
}  // namespace ember
