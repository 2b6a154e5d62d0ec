#include "storage/zip_format.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/util/parse.h"
#include "storage/byte_reader.h"
#include "storage/byte_writer.h"

namespace ember {
namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kDirectorySignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr int kZip64LocatorSize = 20;
/// What a count, size or offset holds when its value is kept in a zip64 field instead.
constexpr int kZip64Count = 0xFFFF;
constexpr std::uint32_t kZip64Value = 0xFFFFFFFF;
constexpr int kSignatureSize = 4;
/// 2.0, which brought deflate.
constexpr int kVersion = 20;
constexpr int kUtf8Flag = 0x0800;
constexpr int kEncryptedFlag = 0x0001;
/// Made on a Unix system, so that other tools take the UTF-8 flag and the file mode (a regular file, rw-r--r--) as
/// they stand rather than convert them from another system's.
constexpr int kMadeBy = 3 << 8 | kVersion;
constexpr std::uint32_t kRegularFileAttributes = 0x81A40000;
constexpr int kLocalNameLengthOffset = 26;

constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2107;
constexpr int kSystemFirstYear = 1900;

int Size(std::string_view text) {
    return static_cast<int>(text.size());
}

/// What the local header and the directory's record have in common.
void WriteDescription(ByteWriter& writer, const ZipFileEntry& entry) {
    writer.WriteInt16(kVersion).WriteInt16(entry.Utf8Names ? kUtf8Flag : 0);
    writer.WriteInt16(static_cast<int>(entry.Compression)).WriteUInt(entry.ModifyTime.Encode());
    writer.WriteUInt(entry.Crc).WriteUInt(entry.CompressedSize).WriteUInt(entry.UncompressedSize);
    writer.WriteInt16(Size(entry.ArchiveName)).WriteInt16(0);  // no extra field
}

int Bits(std::uint32_t value, int first, int count) {
    return static_cast<int>((value >> first) & ((1U << count) - 1));
}

}  // namespace

ZipTime ZipTime::FromSystem(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return {
        local.tm_year + kSystemFirstYear, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::time_t ZipTime::ToSystem() const {
    std::tm local{.tm_sec = second,
                  .tm_min = minute,
                  .tm_hour = hour,
                  .tm_mday = day,
                  .tm_mon = month - 1,
                  .tm_year = year - kSystemFirstYear,
                  .tm_isdst = -1};
    return std::mktime(&local);
}

ZipTime ZipTime::Decode(std::uint32_t packed) {
    return {.year = Bits(packed, 25, 7) + kFirstYear,
            .month = Bits(packed, 21, 4),
            .day = Bits(packed, 16, 5),
            .hour = Bits(packed, 11, 5),
            .minute = Bits(packed, 5, 6),
            .second = Bits(packed, 0, 5) * 2};
}

std::uint32_t ZipTime::Encode() const {
    const auto years = static_cast<std::uint32_t>(std::clamp(year, kFirstYear, kLastYear) - kFirstYear);
    return years << 25 | static_cast<std::uint32_t>(month << 21 | day << 16 | hour << 11 | minute << 5 | second / 2);
}

namespace zip {

bool NeedsUtf8Flag(std::string_view name) {
    constexpr unsigned char kLastAscii = 0x7F;
    return std::ranges::any_of(name, [](char c) { return static_cast<unsigned char>(c) > kLastAscii; });
}

std::string NormaliseName(std::string_view name) {
    if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) {
        name.remove_prefix(colon + 1);
    }
    std::string normal(name);
    std::ranges::replace(normal, '\\', '/');
    normal.erase(normal.find_last_not_of('/') + 1);
    normal.erase(0, normal.find_first_not_of('/'));
    return normal;
}

std::string PathName(std::string_view name) {
    std::string path;
    for (const std::string& step : Split(name, '/')) {
        if (!step.empty() && step != ".") {
            path.append(path.empty() ? "" : "/").append(step);
        }
    }
    return path;
}

bool NamesFolder(std::string_view name) {
    const std::string_view last = name.substr(name.find_last_of('/') + 1);
    return last.empty() || last == ".";
}

Bytes WriteLocalHeader(const ZipFileEntry& entry) {
    ByteWriter writer;
    writer.WriteUInt(kLocalSignature);
    WriteDescription(writer, entry);
    writer.WriteBytes(engine::AsBytes(entry.ArchiveName));
    return writer.TakeBytes();
}

Bytes WriteDirectoryRecord(const ZipFileEntry& entry) {
    ByteWriter writer;
    writer.WriteUInt(kDirectorySignature).WriteInt16(kMadeBy);
    WriteDescription(writer, entry);
    writer.WriteInt16(Size(entry.Comment));
    writer.WriteInt16(0).WriteInt16(0);  // the disk, and the internal attributes
    writer.WriteUInt(kRegularFileAttributes).WriteUInt(entry.HeaderOffset);
    writer.WriteBytes(engine::AsBytes(entry.ArchiveName)).WriteBytes(engine::AsBytes(entry.Comment));
    return writer.TakeBytes();
}

Bytes WriteEndRecord(const EndRecord& end, std::string_view comment) {
    ByteWriter writer;
    writer.WriteUInt(kEndSignature).WriteInt16(0).WriteInt16(0);  // on one disk
    writer.WriteInt16(end.entryCount).WriteInt16(end.entryCount);
    writer.WriteUInt(end.directorySize).WriteUInt(end.directoryOffset);
    writer.WriteInt16(Size(comment)).WriteBytes(engine::AsBytes(comment));
    return writer.TakeBytes();
}

bool IsLocalHeader(ByteView header) {
    return ByteReader(header).ReadUInt() == kLocalSignature;
}

std::string PrintableName(std::string_view name) {
    constexpr unsigned char kFirstPrintable = 0x20;
    constexpr unsigned char kDelete = 0x7F;
    std::string printable;
    for (const char letter : name) {
        const auto byte = static_cast<unsigned char>(letter);
        if (byte < kFirstPrintable || byte == kDelete) {
            printable += fmt::format("\\x{:02x}", byte);
        } else if (letter == '\\') {
            printable += "\\\\";
        } else {
            printable += letter;
        }
    }
    return printable;
}

bool IsZip64(ByteView tail, const EndRecord& end) {
    if (end.entryCount == kZip64Count || end.directorySize == kZip64Value || end.directoryOffset == kZip64Value) {
        return true;
    }
    if (end.position < kZip64LocatorSize) {
        return false;
    }
    ByteReader reader(tail);
    reader.SeekTo(end.position - kZip64LocatorSize);
    return reader.ReadUInt() == kZip64LocatorSignature;
}

bool IsZip64(const ZipFileEntry& entry) {
    return entry.CompressedSize == kZip64Value || entry.UncompressedSize == kZip64Value ||
           entry.HeaderOffset == kZip64Value;
}

int LocalNameLength(ByteView header) {
    ByteReader reader(header);
    reader.SeekTo(kLocalNameLengthOffset);
    return reader.ReadUInt16();
}

std::string ReadName(ByteView bytes) {
    std::string name(engine::AsText(bytes));
    std::ranges::replace(name, '\\', '/');
    return name;
}

int MeasureLocalHeader(ByteView header) {
    ByteReader reader(header);
    reader.SeekTo(kLocalNameLengthOffset);
    const int nameLength = reader.ReadUInt16();
    return kLocalHeaderSize + nameLength + reader.ReadUInt16();
}

std::optional<ZipFileEntry> ReadDirectoryRecord(ByteReader& directory) {
    const std::int64_t start = directory.GetPosition();
    if (directory.Remaining() < kSignatureSize || directory.ReadUInt() != kDirectorySignature) {
        return std::nullopt;
    }
    ZipFileEntry entry;
    directory.SkipBytes(4);  // two versions
    const int flags = directory.ReadUInt16();
    entry.Utf8Names = (flags & kUtf8Flag) != 0;
    entry.Encrypted = (flags & kEncryptedFlag) != 0;
    entry.Compression = static_cast<ZipCompression>(directory.ReadUInt16());
    entry.ModifyTime = ZipTime::Decode(directory.ReadUInt());
    entry.Crc = directory.ReadUInt();
    entry.CompressedSize = directory.ReadUInt();
    entry.UncompressedSize = directory.ReadUInt();
    const int nameLength = directory.ReadUInt16();
    const int extraLength = directory.ReadUInt16();
    const int commentLength = directory.ReadUInt16();
    directory.SkipBytes(8);  // the disk and the attributes
    entry.HeaderOffset = directory.ReadUInt();
    entry.ArchiveName = ReadName(directory.ReadBytes(nameLength));
    directory.SkipBytes(extraLength);
    entry.Comment = engine::AsText(directory.ReadBytes(commentLength));
    entry.HeaderSize = static_cast<std::uint32_t>(directory.GetPosition() - start);
    return entry;
}

std::optional<EndRecord> FindEndRecord(ByteView tail) {
    ByteReader reader(tail);
    for (std::int64_t position = std::ssize(tail) - kEndRecordSize; position >= 0; --position) {
        reader.SeekTo(position);
        if (reader.ReadUInt() != kEndSignature) {
            continue;
        }
        reader.SkipBytes(6);  // two disk numbers, and this disk's count
        const EndRecord end{reader.ReadUInt16(), reader.ReadUInt(), reader.ReadUInt()};
        const int commentLength = reader.ReadUInt16();
        return commentLength == reader.Remaining()
                   ? std::optional(EndRecord{end.entryCount, end.directorySize, end.directoryOffset, position})
                   : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace zip
}  // namespace ember
