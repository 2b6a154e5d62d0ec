#pragma once

#include <memory>
#include <string>

#include "storage/bytes.h"

namespace ember {

enum class SeekOrigin { Begin, Current, End };

/// A readable run of bytes with a position. It is closed by destroying it.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    std::int64_t Length() const { return _length; }
    std::int64_t Position() const { return _position; }
    /// Returns the new position. Nothing can be read at a position outside the stream.
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin = SeekOrigin::Begin);

    /// Fills as much of the buffer as the stream has left, and returns how much that was.
    std::size_t Read(std::span<std::uint8_t> buffer);
    /// -1 at the end.
    int ReadByte();
    Bytes ReadToEnd();

protected:
    explicit ByteStream(std::int64_t length) : _length(length) {}

private:
    /// The buffer never reaches past Length().
    virtual std::size_t ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) = 0;

    std::int64_t _length;
    std::int64_t _position = 0;
};

/// A stream over bytes that it owns.
class MemoryStream final : public ByteStream {
public:
    explicit MemoryStream(Bytes bytes);

private:
    std::size_t ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) override;

    Bytes _bytes;
};

/// A regular file, open for reading. Reads name their own position, so several threads may share it.
class ReadOnlyFile {
public:
    /// Null when there is no such file or it cannot be opened.
    static std::unique_ptr<ReadOnlyFile> Open(const std::string& path);

    /// Takes over an open descriptor.
    ReadOnlyFile(int descriptor, std::int64_t size) : _descriptor(descriptor), _size(size) {}
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    std::int64_t Size() const { return _size; }
    /// Returns the bytes read, which are fewer than asked only at the file's end or after an error.
    std::size_t ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) const;

private:
    int _descriptor;
    std::int64_t _size;
};

/// A stream over a stretch of a file.
class FileStream final : public ByteStream {
public:
    /// The whole file; null when it cannot be opened.
    static std::unique_ptr<FileStream> Open(const std::string& path);

    FileStream(std::shared_ptr<const ReadOnlyFile> file, std::int64_t start, std::int64_t length);

private:
    std::size_t ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) override;

    std::shared_ptr<const ReadOnlyFile> _file;
    std::int64_t _start;
};

}  // namespace ember
