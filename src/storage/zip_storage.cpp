/*
 * Reads, extends and rewrites ZIP archives through a stream that can be read and written at any
 * position. Opening finds the end record in the file's tail and keeps the directory as raw bytes,
 * which listing later parses and checks against each entry's own header. Adding starts at the old
 * directory's place, so the directory is gone from the stream until closing writes it again behind
 * the new entries. Extraction checks the limits first, then passes the bytes on while it sums
 * their length and CRC. A rebuild unpacks the kept entries into a second file and renames it over
 * the first.
 */
#include "storage/zip_storage.h"

#include <sys/stat.h>
#include <utime.h>
#include <zlib.h>

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <set>

#include "engine/platform/errors.h"
#include "engine/platform/files.h"
#include "storage/byte_reader.h"
#include "storage/byte_stream.h"

namespace ember {
namespace fs = std::filesystem;
using engine::DataError;
namespace {

// Sizes and offsets are 32-bit fields in the plain ZIP form, so this is the largest value that any
// of them can hold.
constexpr std::uint64_t kMaxSize = std::numeric_limits<std::uint32_t>::max();
/// An entry may unpack to at most this many times its packed size, once it is larger than the size below.
constexpr std::uint64_t kMaxRatio = 200;
// Small entries of very repetitive data can pass the ratio honestly, so up to 1,048,576 bytes the
// ratio is not looked at.
constexpr std::uint64_t kRatioFreeSize = 1 << 20;

/// The length and CRC-32 of the bytes that have passed.
struct Tally {
    // Wider than the entry's 32-bit size, so that data unpacking to over 4 GB cannot wrap round to
    // a matching length.
    std::uint64_t size = 0;
    std::uint32_t crc = 0;

    void Add(ByteView bytes) {
        size += bytes.size();
        // An empty view may hold a null pointer, and zlib answers null with its starting value,
        // which would wipe out the sum so far.
        if (!bytes.empty()) {
            crc = static_cast<std::uint32_t>(crc32_z(crc, bytes.data(), bytes.size()));
        }
    }
};

}  // namespace

// The member defaults describe an archive with nothing written: position 0 and no directory image.
// OpenStream fills in the rest afterwards.
ZipStorage::ZipStorage(std::unique_ptr<ArchiveStream> stream, Access access)
    : _stream(std::move(stream)), _access(access) {}

// An exception must not leave a destructor, so a failure to write the directory is merely reported
// here. A caller that has to know of it calls Close first; the second Close then finds no stream
// and does nothing.
ZipStorage::~ZipStorage() {
    try {
        Close();
    } catch (const DataError& error) {
        engine::ReportError(error.what());
    }
}

std::unique_ptr<ZipStorage> ZipStorage::OpenArchive(const fs::path& path, Access access) {
    const auto mode = access == Access::Read ? ArchiveStream::Mode::Read : ArchiveStream::Mode::Update;
    std::unique_ptr<ZipStorage> archive = OpenStream(ArchiveStream::OpenFile(path, mode), access);
    if (archive) {
        // The name is what makes RebuildWithout possible; an archive opened on a bare stream has
        // none and is refused there.
        archive->_fileName = path;
    }
    return archive;
}

std::unique_ptr<ZipStorage> ZipStorage::OpenStream(std::unique_ptr<ArchiveStream> stream, Access access) {
    if (!stream) {
        return nullptr;
    }
    try {
        const std::int64_t length = stream->Length();
        // Only the archive comment can follow the end record, so the record's size plus the
        // longest comment is enough to search. A shorter file is read whole.
        const std::int64_t tailSize = std::min<std::int64_t>(length, zip::kEndRecordSize + zip::kMaxTextSize);
        const Bytes tail = stream->ReadAt(length - tailSize, tailSize);
        const auto end = zip::FindEndRecord(tail);
        if (!end) {
            return nullptr;
        }
        if (zip::IsZip64(tail, *end)) {
            engine::ReportError("the archive is in the zip64 form, which is not read here");
            return nullptr;
        }
        // Bytes before the first entry (a program that unpacks itself, say) move every offset by their length.
        const std::int64_t prefix = length - tailSize + end->position - end->directorySize - end->directoryOffset;
        // The directory ends where the end record begins. With that record at byte 1100, a
        // directory of 100 bytes and a stored offset of 900, the directory really starts at 1000
        // and the prefix is 100. A negative result means that the record claims more bytes than
        // lie before it.
        if (prefix < 0) {
            return nullptr;
        }
        // Append writes at the stored offsets without adding the prefix, so new data would land in
        // the wrong place.
        if (prefix > 0 && access != Access::Read) {
            engine::ReportError("an archive with bytes before its first entry can only be read");
            return nullptr;
        }
        Bytes directory = stream->ReadAt(end->directoryOffset + prefix, end->directorySize);
        // The reads come before this line. From here the archive owns the stream, and destroying
        // it with write access runs Close, which writes.
        auto archive = std::make_unique<ZipStorage>(std::move(stream), access);
        // Kept for the end record that closing writes anew; only a rebuild leaves it out.
        archive->_archiveComment = engine::AsText(ByteView(tail).subspan(end->position + zip::kEndRecordSize));
        archive->_centralDirectoryImage = std::move(directory);
        archive->_existingCount = end->entryCount;
        // The first new entry goes where the old directory began. A writable archive has no
        // prefix, so this offset is also the position in the stream.
        archive->_position = end->directoryOffset;
        archive->_prefix = static_cast<std::uint32_t>(prefix);
        return archive;
    } catch (const DataError&) {
        // A read that fails counts as "no archive", just like a missing end record.
        return nullptr;
    }
}

// Unlike opening, a failure throws instead of giving null, so RebuildWithout can use the result
// unchecked.
std::unique_ptr<ZipStorage> ZipStorage::CreateArchive(const fs::path& path, std::string comment) {
    std::unique_ptr<ArchiveStream> file = ArchiveStream::OpenFile(path, ArchiveStream::Mode::Create);
    if (!file) {
        throw DataError("cannot create " + path.string());
    }
    std::unique_ptr<ZipStorage> archive = CreateOnStream(std::move(file), std::move(comment));
    archive->_fileName = path;
    return archive;
}

std::unique_ptr<ZipStorage> ZipStorage::CreateOnStream(std::unique_ptr<ArchiveStream> stream, std::string comment) {
    // The directory image stays unset, which is how ListEntries and Close tell a new archive from
    // an opened one.
    auto archive = std::make_unique<ZipStorage>(std::move(stream), Access::Write);
    archive->_archiveComment = std::move(comment);
    return archive;
}

// Parses the kept image anew on each call and reads every entry's local header from the stream, so
// the archive must still be open. One bad entry fails the whole listing.
std::vector<ZipFileEntry> ZipStorage::ListEntries() const {
    if (!_centralDirectoryImage) {
        throw std::logic_error("a new archive has no directory yet");
    }
    std::vector<ZipFileEntry> entries;
    std::set<std::string, std::less<>> names;
    ByteReader directory{ByteView(*_centralDirectoryImage)};
    while (std::optional<ZipFileEntry> entry = zip::ReadDirectoryRecord(directory)) {
        const std::string printable = zip::PrintableName(entry->ArchiveName);
        if (zip::IsZip64(*entry)) {
            throw DataError(printable + " is kept in the zip64 form, which is not read here");
        }
        if (!names.insert(zip::PathName(entry->ArchiveName)).second) {
            // Which of the two is meant cannot be told, and each reader would take another; "a" and "./a" are one
            // file once unpacked.
            throw DataError("the archive holds " + printable + " twice");
        }
        // The directory counts from the first entry; from here on the offset is a position in the
        // stream. Offset 50 behind a prefix of 100 becomes 150.
        entry->HeaderOffset += _prefix;
        const Bytes header = Stream().ReadAt(entry->HeaderOffset, zip::kLocalHeaderSize);
        // An offset that is off, or the directory's own, leads elsewhere: the archive would list sound and give
        // nothing.
        if (!zip::IsLocalHeader(header)) {
            throw DataError(fmt::format("the archive's directory places {} where no entry begins", printable));
        }
        // Tools that read the entries one after another go by this name, not the directory's.
        const int nameLength = zip::LocalNameLength(header);
        const std::string localName =
            zip::ReadName(Stream().ReadAt(entry->HeaderOffset + zip::kLocalHeaderSize, nameLength));
        if (localName != entry->ArchiveName) {
            throw DataError(fmt::format("the archive's directory names {}, and its own header {}", printable,
                                        zip::PrintableName(localName)));
        }
        // Measured from the local header, because its extra field may differ in length from the
        // one in the directory.
        entry->DataOffset = entry->HeaderOffset + zip::MeasureLocalHeader(header);
        entries.push_back(std::move(*entry));
    }
    // The loop ends at the first place that yields no record, so a directory that stops early
    // shows up as a count that is too low.
    if (std::ssize(entries) != _existingCount) {
        throw DataError(fmt::format("the archive's end counts {} entries, and its directory holds {}", _existingCount,
                                    entries.size()));
    }
    return entries;
}

void ZipStorage::AddFile(ZipCompression compression, const fs::path& file, std::string_view name, std::string comment) {
    const std::unique_ptr<FileStream> source = FileStream::Open(file);
    struct stat status {};
    if (!source || stat(file.c_str(), &status) != 0) {
        throw DataError("cannot read " + file.string());
    }
    AddFromStream(compression, name, *source, ZipTime::FromSystem(status.st_mtime), std::move(comment));
}

// Writes a provisional header, the data, and then the header again, since the CRC and the sizes
// are known only once the data has passed. The entry joins the list last: if anything throws
// before that, Close does not put it in the directory. The source must be able to seek back.
void ZipStorage::AddFromStream(ZipCompression compression, std::string_view name, ByteStream& source,
                               const ZipTime& modifyTime, std::string comment) {
    if (_access == Access::Read) {
        throw std::logic_error("the archive is open for reading only");
    }
    // The comment's length and the number of entries share one limit. The count is tested with >=
    // because this entry is still to be added to it.
    if (comment.size() > zip::kMaxTextSize || _existingCount + _entries.size() >= zip::kMaxTextSize ||
        static_cast<std::uint64_t>(source.Length()) > kMaxSize) {
        throw DataError("the entry does not fit into a ZIP archive");
    }
    ZipFileEntry entry{.Compression = compression,
                       .ArchiveName = zip::NormaliseName(name),
                       .HeaderOffset = _position,
                       .ModifyTime = modifyTime,
                       .Comment = std::move(comment),
                       .Utf8Names = Utf8Names || zip::NeedsUtf8Flag(name)};
    // Reserves the room for the final header. That one has to come out equally long, as the data
    // starts right behind it.
    Append(zip::WriteLocalHeader(entry));
    entry.DataOffset = _position;
    entry.HeaderSize = entry.DataOffset - entry.HeaderOffset;

    // The source need not stand at its beginning, so a second pass returns to this point and not
    // to 0.
    const std::int64_t sourceStart = source.Position();
    CopyData(entry, source);
    // Data that is already compact can grow: 5 bytes that deflate to 7 are stored as 5 instead.
    // CopyData goes back to the same data offset, and later appends overwrite what the longer
    // attempt left behind.
    if (entry.CompressedSize > entry.UncompressedSize && !ForceDeflate) {
        entry.Compression = ZipCompression::Stored;
        source.Seek(sourceStart);
        CopyData(entry, source);
    }
    // Written in place and not appended, so the position stays at the end of the data, where the
    // next entry begins.
    Stream().WriteAt(entry.HeaderOffset, zip::WriteLocalHeader(entry));
    _entries.push_back(std::move(entry));
}

// The tally sits on the reading side, so the CRC and the unpacked size describe the source's
// bytes, while the packed size is the distance that the writing side has moved.
void ZipStorage::CopyData(ZipFileEntry& entry, ByteStream& source) {
    Tally tally;
    const ByteSource read = [&](std::span<std::uint8_t> buffer) {
        const std::size_t count = source.Read(buffer);
        tally.Add(buffer.first(count));
        return count;
    };
    const ByteSink write = [this](ByteView bytes) { Append(bytes); };

    // Going back to the start of the data is what lets AddFromStream call this twice for one
    // entry.
    _position = entry.DataOffset;
    if (entry.Compression == ZipCompression::Stored) {
        CopyBytes(read, write);
    } else {
        Deflate(read, write);
    }
    entry.Crc = tally.crc;
    entry.UncompressedSize = static_cast<std::uint32_t>(tally.size);
    entry.CompressedSize = _position - entry.DataOffset;
}

void ZipStorage::Unpack(const ZipFileEntry& entry, const ByteSink& target) const {
    std::int64_t position = entry.DataOffset;
    const std::int64_t end = position + entry.CompressedSize;
    const ByteSource read = [&](std::span<std::uint8_t> buffer) {
        // Keeps the reader within this entry's packed bytes. With 10 left and a buffer of 4096, 10
        // are asked for, and after that none, so the next entry's header is never taken for data.
        const Bytes piece = Stream().ReadAt(position, std::min<std::int64_t>(std::ssize(buffer), end - position));
        position += std::ssize(piece);
        std::ranges::copy(piece, buffer.begin());
        return piece.size();
    };

    if (entry.Compression == ZipCompression::Stored) {
        CopyBytes(read, target);
    } else if (entry.Compression == ZipCompression::Deflated) {
        // ZIP holds bare deflate data, without the header and checksum that zlib or gzip put round
        // it.
        Inflate(read, target, DeflateWrapper::None, entry.UncompressedSize);
    } else {
        throw DataError("unknown compression");
    }
}

bool ZipStorage::IsWithinLimits(const ZipFileEntry& entry) const {
    if (entry.Encrypted) {
        engine::ReportError(zip::PrintableName(entry.ArchiveName) + " is encrypted");
        return false;
    }
    const std::uint64_t size = entry.UncompressedSize;
    // For 10,000 packed bytes the bound is 2,000,000, so an entry of 3,000,000 is refused, while
    // 500,000 from 100 bytes pass as being under a megabyte. The product is taken in 64 bits and
    // cannot wrap.
    const bool packedTight = size > kRatioFreeSize && size > std::uint64_t{entry.CompressedSize} * kMaxRatio;
    // With the default of 1,073,741,824 and 1,000,000,000 already given out, an entry of
    // 100,000,000 is refused.
    if (packedTight || _extracted + size > MaxExtractedBytes) {
        engine::ReportError(zip::PrintableName(entry.ArchiveName) + " would unpack to more than this archive may give");
        return false;
    }
    return true;
}

bool ZipStorage::ExtractToStream(const ZipFileEntry& entry, const ByteSink& target) const {
    if (!target) {
        throw std::logic_error("there is nothing to extract into");
    }
    if (!IsWithinLimits(entry)) {
        return false;
    }
    // Charged by the stated size before unpacking and not given back on failure, so repeated tries
    // at a damaged entry use up the allowance too.
    _extracted += entry.UncompressedSize;
    Tally tally;
    try {
        // The entry is handed in by the caller, so its offset is tested again before any data is
        // read from there.
        if (!zip::IsLocalHeader(Stream().ReadAt(entry.HeaderOffset, zip::kLocalHeaderSize))) {
            return false;
        }
        Unpack(entry, [&](ByteView bytes) {
            tally.Add(bytes);
            target(bytes);
        });
    } catch (const DataError&) {
        // A DataError thrown by the target ends up here as well and looks like damaged data; other
        // exceptions pass through to the caller.
        return false;
    }
    return tally.size == entry.UncompressedSize && tally.crc == entry.Crc;
}

// Gathers the whole entry in memory and drops it unless length and CRC match, so callers never see
// partial data.
std::optional<Bytes> ZipStorage::Extract(const ZipFileEntry& entry) const {
    Bytes data;
    if (!ExtractToStream(entry, [&](ByteView bytes) { data.insert(data.end(), bytes.begin(), bytes.end()); })) {
        return std::nullopt;
    }
    return data;
}

// The entry's name is only judged; the data goes to the path exactly as the caller gave it.
bool ZipStorage::ExtractToFile(const ZipFileEntry& entry, const fs::path& file) const {
    if (!engine::IsContainedName(entry.ArchiveName)) {
        return false;
    }
    std::error_code ignored;
    if (zip::NamesFolder(entry.ArchiveName)) {
        // A folder's entry makes its folder. One that holds data too is damaged: no file could take the data.
        if (entry.UncompressedSize != 0) {
            return false;
        }
        fs::create_directories(file, ignored);
        // Creating a folder that already exists reports false, so the outcome is read from the
        // disk instead.
        return fs::is_directory(file, ignored);
    }
    // The parent folders are made before the data is checked and stay behind if the extraction
    // then fails.
    fs::create_directories(file.parent_path(), ignored);
    // A file's data would go nowhere, and the folder's contents must not make way for it.
    if (fs::is_directory(file, ignored)) {
        return false;
    }
    const std::optional<Bytes> data = Extract(entry);
    if (!data || !engine::ReplaceFile(file, *data)) {
        return false;
    }
    const std::time_t time = entry.ModifyTime.ToSystem();
    const utimbuf times{time, time};
    // The result is not looked at: a file whose time cannot be set still counts as extracted.
    utime(file.c_str(), &times);
    return true;
}

void ZipStorage::Close() {
    if (_stream && _access != Access::Read) {
        // Taken before the first Append below, which moves the position.
        const std::uint32_t directoryOffset = _position;
        if (_centralDirectoryImage) {
            // The old entries have not moved, so their records can go back byte for byte, ahead of
            // the new ones.
            Append(*_centralDirectoryImage);
        }
        for (const ZipFileEntry& entry : _entries) {
            Append(zip::WriteDirectoryRecord(entry));
        }
        const int count = _existingCount + static_cast<int>(_entries.size());
        // The size is the distance covered since the directory began. With entries ending at 5000
        // and 300 bytes of records, the end record states offset 5000 and size 300.
        Append(zip::WriteEndRecord({count, _position - directoryOffset, directoryOffset}, _archiveComment));
        _stream->Finish(_position);
    }
    _stream.reset();
}

// Each kept entry is unpacked and packed again, so the extraction limits hold here too, and a
// single entry that cannot be extracted stops the copy.
bool ZipStorage::CopyEntriesTo(ZipStorage& target, std::vector<ZipFileEntry> entries,
                               const std::vector<ZipFileEntry>& unwanted) const {
    entries.insert(entries.end(), _entries.begin(), _entries.end());
    for (const ZipFileEntry& entry : entries) {
        // A folder is implied by the names within it; added again, it would become a file.
        if (std::ranges::count(unwanted, entry) > 0 || entry.ArchiveName.ends_with('/')) {
            continue;
        }
        std::optional<Bytes> data = Extract(entry);
        if (!data) {
            return false;
        }
        MemoryStream source(std::move(*data));
        target.AddFromStream(entry.Compression, entry.ArchiveName, source, entry.ModifyTime, entry.Comment);
    }
    // Closed here and not by the destructor, which would swallow a failure to write; the caller
    // must not put an incomplete file in the old one's place.
    target.Close();
    return true;
}

bool ZipStorage::RebuildWithout(std::unique_ptr<ZipStorage>& archive, const std::vector<ZipFileEntry>& unwanted) {
    const fs::path file = archive->_fileName;
    if (file.empty()) {
        throw std::logic_error("only an archive in a file can be rebuilt");
    }
    // Listed before anything is written, so that an archive without a directory leaves no new file behind.
    std::vector<ZipFileEntry> entries = archive->ListEntries();
    // Beside the old file, so that the rename stays within one file system.
    const fs::path replacement = file.string() + ".tmp";
    std::error_code error;
    try {
        if (archive->CopyEntriesTo(*CreateArchive(replacement), std::move(entries), unwanted)) {
            fs::rename(replacement, file, error);
            if (!error) {
                // Dropped without Close, which for a writable archive would write a directory
                // through the old stream. The old object's destructor then has nothing left to do.
                archive->_stream.reset();
                archive = OpenArchive(file, archive->_access);
                return archive != nullptr;
            }
        }
    } catch (const DataError&) {
        // The old file has not been touched.
    }
    fs::remove(replacement, error);
    return false;
}

ArchiveStream& ZipStorage::Stream() const {
    if (!_stream) {
        throw std::logic_error("the archive is closed");
    }
    return *_stream;
}

void ZipStorage::Append(ByteView bytes) {
    // Tested before writing, so that the 32-bit position cannot wrap: at 4,294,967,290 five more
    // bytes fit and six do not. The directory and the end record pass through here too, so Close
    // can throw for the same reason.
    if (_position + bytes.size() > kMaxSize) {
        throw DataError("the archive would pass 4 GB");
    }
    Stream().WriteAt(_position, bytes);
    _position += static_cast<std::uint32_t>(bytes.size());
}

}  // namespace ember
