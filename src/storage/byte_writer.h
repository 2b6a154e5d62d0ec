#pragma once

#include "storage/bytes.h"

namespace ember {

/// Builds little-endian binary data: the counterpart of ByteReader. The narrow writes take a value of either
/// signedness, and refuse one that does not fit with a DataError.
class ByteWriter {
public:
    ByteWriter& WriteByte(int value);
    ByteWriter& WriteInt16(int value);
    ByteWriter& WriteInt(std::int32_t value) { return WriteUInt(static_cast<std::uint32_t>(value)); }
    ByteWriter& WriteUInt(std::uint32_t value);
    ByteWriter& WriteFloat(float value);
    ByteWriter& WriteBytes(ByteView bytes);
    /// Pads with zeros to the next multiple of `boundary`.
    ByteWriter& Align(int boundary);

    /// Overwrites a value that was written before it was known.
    void PatchInt16(std::int64_t position, int value);
    void PatchUInt(std::int64_t position, std::uint32_t value);

    std::int64_t GetPosition() const { return std::ssize(_bytes); }
    const Bytes& GetBytes() const { return _bytes; }
    Bytes TakeBytes() { return std::move(_bytes); }

private:
    ByteWriter& Append(std::uint64_t value, int width);
    void Patch(std::int64_t position, std::uint64_t value, int width);

    Bytes _bytes;
};

}  // namespace ember
