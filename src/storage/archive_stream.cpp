/*
 * Gives archives one way to read and write at a position, over a file or over a buffer in memory.
 * ReadAt checks the range against Length and then has the backing Fill a new buffer, so the
 * backings need no range check of their own. Writes go directly to the backing, and Finish sets
 * the final length.
 */
#include "storage/archive_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "engine/platform/errors.h"

namespace ember {
namespace {

void Require(bool succeeded, const char* problem) {
    if (!succeeded) {
        throw engine::DataError(problem);
    }
}

class ArchiveFile final : public ArchiveStream {
public:
    // Takes ownership of the descriptor. Copies are ruled out because each would close it again.
    explicit ArchiveFile(int descriptor) : _descriptor(descriptor) {}
    ~ArchiveFile() override { close(_descriptor); }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // Moving the file offset does no harm, as reads and writes name their own position. A failed
    // seek gives -1, which makes ReadAt throw for any range.
    std::int64_t Length() const override { return lseek(_descriptor, 0, SEEK_END); }

    void WriteAt(std::int64_t position, ByteView bytes) override {
        // A write that stores fewer bytes than asked counts as a failure, too.
        Require(pwrite(_descriptor, bytes.data(), bytes.size(), position) == std::ssize(bytes),
                "cannot write the archive");
    }

    void Finish(std::int64_t length) override {
        // The length is set first so that the sync covers it.
        Require(ftruncate(_descriptor, length) == 0 && fsync(_descriptor) == 0, "cannot finish the archive");
    }

private:
    void Fill(std::int64_t position, std::span<std::uint8_t> buffer) const override {
        Require(pread(_descriptor, buffer.data(), buffer.size(), position) == std::ssize(buffer),
                "cannot read the archive");
    }

    int _descriptor;
};

class ArchiveBuffer final : public ArchiveStream {
public:
    explicit ArchiveBuffer(Bytes& bytes) : _bytes(bytes) {}

    std::int64_t Length() const override { return std::ssize(_bytes); }

    void WriteAt(std::int64_t position, ByteView bytes) override {
        // The buffer grows but does not shrink: with 10 bytes, writing 4 at 8 makes 12, and
        // writing 4 at 2 leaves 10. Growing may move the buffer, so `bytes` must not point into
        // it.
        _bytes.resize(std::max(_bytes.size(), position + bytes.size()));
        std::ranges::copy(bytes, _bytes.begin() + position);
    }

    void Finish(std::int64_t length) override { _bytes.resize(length); }

private:
    void Fill(std::int64_t position, std::span<std::uint8_t> buffer) const override {
        // Relies on the range check in ReadAt.
        std::copy_n(_bytes.begin() + position, buffer.size(), buffer.begin());
    }

    Bytes& _bytes;
};

}  // namespace

std::unique_ptr<ArchiveStream> ArchiveStream::OpenFile(const std::filesystem::path& path, Mode mode) {
    constexpr mode_t kAnybodyMayUse = 0666;
    // Update needs an existing file, as Create alone asks for one to be made, and Create also
    // empties a file that is there. The process's umask may narrow the permissions.
    const int access = mode == Mode::Read ? O_RDONLY : O_RDWR;
    const int creation = mode == Mode::Create ? O_CREAT | O_TRUNC : 0;
    const int descriptor = open(path.c_str(), access | creation | O_CLOEXEC, kAnybodyMayUse);
    return descriptor < 0 ? nullptr : std::make_unique<ArchiveFile>(descriptor);
}

std::unique_ptr<ArchiveStream> ArchiveStream::OverMemory(Bytes& bytes) {
    return std::make_unique<ArchiveBuffer>(bytes);
}

Bytes ArchiveStream::ReadAt(std::int64_t position, std::int64_t count) const {
    // Checked before the buffer is made, so a wrong count cannot ask for a huge allocation. Of 100
    // bytes, 10 at 90 may be read, but not 11.
    Require(position >= 0 && count >= 0 && position + count <= Length(), "the archive ends early");
    Bytes bytes(count);
    Fill(position, bytes);
    return bytes;
}

}  // namespace ember
