/*
 * Gives positioned reads over memory and over regular files. Read clips a request to the bytes
 * left, hands the position to the virtual ReadAt and then advances by what that returned, so the
 * derived classes keep no cursor. A file stream adds its start offset and reads through a shared
 * ReadOnlyFile, which lets several streams cover stretches of one open file.
 */
#include "storage/byte_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace ember {

// The result is not clamped: a position below 0 or past the end is kept as it is, and Read then
// returns 0.
std::int64_t ByteStream::Seek(std::int64_t offset, SeekOrigin origin) {
    switch (origin) {
        case SeekOrigin::Begin:
            _position = offset;
            break;
        case SeekOrigin::Current:
            _position += offset;
            break;
        case SeekOrigin::End:
            _position = _length + offset;
            break;
    }
    return _position;
}

std::size_t ByteStream::Read(std::span<std::uint8_t> buffer) {
    if (_position < 0 || _position >= _length) {
        return 0;
    }
    const auto left = static_cast<std::size_t>(_length - _position);
    const std::size_t count = ReadAt(_position, buffer.first(std::min(buffer.size(), left)));
    _position += static_cast<std::int64_t>(count);
    return count;
}

int ByteStream::ReadByte() {
    std::uint8_t byte = 0;
    return Read({&byte, 1}) == 1 ? byte : -1;
}

Bytes ByteStream::ReadToEnd() {
    // A position past the end gives an empty buffer. The resize afterwards cuts off whatever a
    // short read left unfilled.
    Bytes bytes(static_cast<std::size_t>(_length - std::clamp<std::int64_t>(_position, 0, _length)));
    bytes.resize(Read(bytes));
    return bytes;
}

// The base is initialised before the member, so the size is taken before the bytes are moved away.
MemoryStream::MemoryStream(Bytes bytes) : ByteStream(std::ssize(bytes)), _bytes(std::move(bytes)) {}

std::size_t MemoryStream::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) {
    // There is no bounds check here; it relies on Read having clipped the buffer to the length.
    std::copy_n(_bytes.begin() + position, buffer.size(), buffer.begin());
    return buffer.size();
}

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::Open(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat status {};
    // Opening a directory read-only succeeds, so the type has to be checked as well.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    return std::make_unique<ReadOnlyFile>(descriptor, status.st_size);
}

ReadOnlyFile::~ReadOnlyFile() {
    ::close(_descriptor);
}

std::size_t ReadOnlyFile::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) const {
    std::size_t done = 0;
    while (done < buffer.size()) {
        // pread may return less than asked, so the loop goes on from `done`. An interrupted call
        // is tried again; the file's end or another error keeps what was read so far.
        const ssize_t count =
            ::pread(_descriptor, buffer.data() + done, buffer.size() - done, position + static_cast<off_t>(done));
        if (count > 0) {
            done += static_cast<std::size_t>(count);
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    return done;
}

std::unique_ptr<FileStream> FileStream::Open(const std::string& path) {
    const std::shared_ptr<const ReadOnlyFile> file = ReadOnlyFile::Open(path);
    return file ? std::make_unique<FileStream>(file, 0, file->Size()) : nullptr;
}

FileStream::FileStream(std::shared_ptr<const ReadOnlyFile> file, std::int64_t start, std::int64_t length)
    : ByteStream(length), _file(std::move(file)), _start(start) {}

std::size_t FileStream::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) {
    return _file->ReadAt(_start + position, buffer);
}

}  // namespace ember
