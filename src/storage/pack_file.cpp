/*
 * Opens a pack from its two files or from inside a ZIP archive, and finds and reads its entries by
 * the checksum of their names. The constructor gets the index bytes from OpenPlain or
 * OpenInArchive, which also set the data file; ReadIndex then fills the entries and CheckEntries
 * tests their order and bounds. Later reads go from name to checksum, to entry, to offset in the
 * data file, without changing the object. ReopenIfChanged replaces that state, so it must not run
 * while another thread reads.
 */
#include "storage/pack_file.h"

#include <zlib.h>

#include <algorithm>

#include "core/util/checked.h"
#include "core/util/data_error.h"
#include "core/util/utf8.h"
#include "storage/zip_storage.h"

namespace ember {
namespace {

// Three four-byte numbers: checksum, block and size.
constexpr int kEntryBytes = 12;
constexpr std::string_view kArchiveSeparator = "!/";

std::shared_ptr<const ReadOnlyFile> OpenFile(const std::string& path) {
    std::shared_ptr<const ReadOnlyFile> file = ReadOnlyFile::Open(path);
    if (!file) {
        throw DataError("cannot open " + path);
    }
    return file;
}

Bytes ReadExactly(const ReadOnlyFile& file, std::int64_t start, std::int64_t size) {
    // Subtracting the start, rather than adding it to the size, keeps large values from
    // overflowing. In a file of 100 bytes, start 90 allows a size of 10 but not 11. The test comes
    // before the allocation, so a damaged size reserves no memory.
    if (start >= 0 && size >= 0 && size <= file.Size() - start) {
        Bytes bytes(static_cast<std::size_t>(size));
        if (file.ReadAt(start, bytes) == bytes.size()) {
            return bytes;
        }
    }
    throw DataError("the pack is cut short or cannot be read");
}

}  // namespace

PackFile::PackFile(const std::string& path) : _path(path) {
    const bool inArchive = path.starts_with(kArchiveScheme);
    ChunkReader reader(inArchive ? OpenInArchive(path) : OpenPlain(path));
    // An archive without the pack holds none of its entries; a file of its own must have an index.
    if (inArchive && reader.Remaining() == 0) {
        // The entries stay empty, so lookups by name report it missing and the block size of 0 is
        // never used.
        return;
    }
    ReadIndex(reader);
    CheckEntries();
}

Bytes PackFile::OpenPlain(const std::string& path) {
    const std::string indexPath = path + std::string(kIndexSuffix);
    const auto index = OpenFile(indexPath);
    std::error_code error;
    // A failure here is not an error: the time is then the smallest possible one, and
    // ReopenIfChanged will reopen the pack once it can read a real time.
    _indexWriteTime = std::filesystem::last_write_time(indexPath, error);
    _data = OpenFile(path + std::string(kDataSuffix));
    return ReadExactly(*index, 0, index->Size());
}

Bytes PackFile::OpenInArchive(std::string_view address) {
    // For an address ending in a.zip!/maps/content, the archive's path ends in a.zip, and the
    // entries sought are maps/content.index and maps/content.data. An address without the
    // separator is refused below.
    const std::size_t split = address.find(kArchiveSeparator);
    const std::string archivePath(address.substr(0, split).substr(kArchiveScheme.size()));
    const std::unique_ptr<ZipStorage> archive = ZipStorage::OpenArchive(archivePath);
    if (!archive || split == std::string_view::npos) {
        throw DataError("cannot open " + std::string(address));
    }
    // The data file is the archive itself, read at the offsets of its entries. That works only for
    // stored entries, whose bytes lie there unchanged.
    _data = OpenFile(archivePath);

    const std::string name(address.substr(split + kArchiveSeparator.size()));
    const std::vector<ZipFileEntry> entries = archive->ListEntries();
    const auto index = std::ranges::find(entries, name + std::string(kIndexSuffix), &ZipFileEntry::ArchiveName);
    const auto data = std::ranges::find(entries, name + std::string(kDataSuffix), &ZipFileEntry::ArchiveName);
    if (index == entries.end() || data == entries.end()) {
        // The empty result tells the constructor that the archive lacks the pack, even when just
        // one of the two entries is absent.
        return {};
    }
    if (index->Compression != ZipCompression::Stored || data->Compression != ZipCompression::Stored) {
        throw DataError(std::string(address) + " must be stored without compression");
    }
    _dataBase = data->DataOffset;
    return ReadExactly(*_data, index->DataOffset, index->CompressedSize);
}

void PackFile::ReadIndex(ChunkReader& reader) {
    // Stays -1 until a head chunk is read, which tells a missing head from a pack of 0 entries.
    // The head has to precede the entries, as their number is taken from it.
    int count = -1;
    while (reader.NextChunk()) {
        if (reader.GetTagCode() == kHeaderTag) {
            count = reader.ReadInt();
            _blockSize = reader.ReadInt();
        } else if (reader.GetTagCode() == kEntriesTag) {
            _entries.resize(static_cast<std::size_t>(reader.CheckCount(count, kEntryBytes)));
            for (PackEntry& entry : _entries) {
                entry.crc = reader.ReadUInt();
                entry.block = reader.ReadInt();
                entry.size = reader.ReadInt();
            }
        }
    }
    // An index whose head is damaged would read as an empty pack, and the game would then name a missing file.
    if (count < 0 || std::ssize(_entries) != count) {
        throw DataError("the pack's index is damaged: its head or its entries are missing");
    }
}

void PackFile::CheckEntries() const {
    const auto liesInData = [this](const PackEntry& entry) {
        // The block size and the entry's fields are tested before the offset is worked out from
        // them. OpenEntryStream relies on this test, as it makes none of its own.
        return _blockSize > 0 && entry.block >= 0 && entry.size >= 0 && OffsetOf(entry) + entry.size <= _data->Size();
    };
    // FindIndex searches by halves, so entries out of checksum order would make it miss names that
    // are there.
    if (!std::ranges::all_of(_entries, liesInData) || !std::ranges::is_sorted(_entries, {}, &PackEntry::crc)) {
        throw DataError("the pack's index is damaged or does not match its data");
    }
}

std::int64_t PackFile::OffsetOf(const PackEntry& entry) const {
    // Widened before the product: block 1,000,000 of 4,096 bytes starts at 4,096,000,000, past the
    // range of a 32-bit int.
    return _dataBase + std::int64_t{entry.block} * _blockSize;
}

std::uint32_t PackFile::Crc32(std::string_view name) {
    const std::u16string units = Utf8::ToUtf16(name);
    Bytes lowBytes(units.size());
    // Dropping the high byte means that U+0041 and U+0141 count as the same character. Upper and
    // lower case stay distinct.
    std::ranges::transform(units, lowBytes.begin(), [](char16_t unit) { return static_cast<std::uint8_t>(unit); });
    return static_cast<std::uint32_t>(crc32_z(0, lowBytes.data(), lowBytes.size()));
}

int PackFile::FindIndex(std::string_view name) const {
    const std::uint32_t crc = Crc32(name);
    const auto found = std::ranges::lower_bound(_entries, crc, {}, &PackEntry::crc);
    // The search stops at the first checksum not below the one sought, which may belong to another
    // name, hence the test for equality.
    return found != _entries.end() && found->crc == crc ? static_cast<int>(found - _entries.begin()) : -1;
}

int PackFile::GetSize(std::string_view name) const {
    const int index = FindIndex(name);
    return index < 0 ? -1 : At(_entries, index).size;
}

Bytes PackFile::ReadEntry(int index) const {
    const PackEntry& entry = At(_entries, index);
    return ReadExactly(*_data, OffsetOf(entry), entry.size);
}

std::optional<Bytes> PackFile::ReadByName(std::string_view name) const {
    const int index = FindIndex(name);
    if (index < 0) {
        // Only an unknown name gives nothing. An entry of size 0 gives empty bytes, and a failed
        // read throws.
        return std::nullopt;
    }
    return ReadEntry(index);
}

std::optional<std::span<std::uint8_t>> PackFile::ReadByNameInto(std::string_view name,
                                                                std::span<std::uint8_t> buffer) const {
    const int index = FindIndex(name);
    if (index < 0) {
        return std::nullopt;
    }
    const PackEntry& entry = At(_entries, index);
    const auto size = static_cast<std::size_t>(entry.size);
    // The size test must come first, since taking the first `size` bytes of a shorter buffer is
    // undefined.
    if (buffer.size() < size || _data->ReadAt(OffsetOf(entry), buffer.first(size)) != size) {
        throw DataError("cannot read " + std::string(name) + " of the pack into a buffer of " +
                        std::to_string(buffer.size()) + " bytes");
    }
    // This is the whole buffer, not cut to the entry; GetSize tells how much of it was filled.
    return buffer;
}

void PackFile::ReopenIfChanged() {
    if (_path.starts_with(kArchiveScheme)) {
        return;
    }
    std::error_code error;
    const auto written = std::filesystem::last_write_time(_path + std::string(kIndexSuffix), error);
    // Any difference counts, so an older index put in place is noticed too. The new pack is built
    // completely before it is assigned, so if opening it throws, the present one stays in use.
    if (!error && written != _indexWriteTime) {
        *this = PackFile(_path);
    }
}

std::unique_ptr<ByteStream> PackFile::OpenMemoryStream(std::string_view name) const {
    std::optional<Bytes> bytes = ReadByName(name);
    return bytes ? std::make_unique<MemoryStream>(std::move(*bytes)) : nullptr;
}

std::unique_ptr<ByteStream> PackFile::OpenEntryStream(std::string_view name) const {
    const int index = FindIndex(name);
    if (index < 0) {
        return nullptr;
    }
    const PackEntry& entry = At(_entries, index);
    // The stream shares ownership of the data file, which therefore stays open for it after
    // ReopenIfChanged has moved the pack to a new one.
    return std::make_unique<FileStream>(_data, OffsetOf(entry), entry.size);
}

}  // namespace ember
