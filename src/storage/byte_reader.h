#pragma once

#include "storage/bytes.h"

namespace ember {

/// Reads little-endian values from bytes in memory. Reading past their end is a DataError.
class ByteReader {
public:
    /// Looks at bytes that must outlive the reader.
    explicit ByteReader(ByteView bytes) : _bytes(bytes) {}
    /// Keeps the bytes.
    explicit ByteReader(Bytes&& bytes) : _owned(std::move(bytes)), _bytes(_owned) {}
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    std::uint8_t ReadByte() { return ReadBytes(1)[0]; }
    std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadUInt16()); }
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt() { return static_cast<std::int32_t>(ReadUInt()); }
    std::uint32_t ReadUInt();
    float ReadFloat();
    /// The next `count` bytes, valid as long as the reader's own.
    ByteView ReadBytes(std::int64_t count);

    /// Returns a count that came from the file, after checking that so many items of at least `itemSize` bytes can
    /// still follow. Use it before sizing anything by that count.
    int CheckCount(std::int64_t count, int itemSize) const;
    /// Reads a 32-bit count and checks it so.
    int ReadCount(int itemSize) { return CheckCount(ReadInt(), itemSize); }

    /// Nothing for a count of 0 or less.
    void SkipBytes(std::int64_t count);
    /// A position beyond the end is allowed, but nothing can be read there.
    void SeekTo(std::int64_t position);
    /// Moves forward to the next multiple of `boundary`.
    void Align(int boundary);

    std::int64_t GetPosition() const { return _position; }
    std::int64_t GetLength() const { return std::ssize(_bytes); }
    std::int64_t Remaining() const { return _position < GetLength() ? GetLength() - _position : 0; }

private:
    Bytes _owned;
    ByteView _bytes;
    std::int64_t _position = 0;
};

}  // namespace ember
