/*
 * Builds little-endian data in a growing vector. Appending first widens the vector by the value's
 * size and then stores through Patch, so values written in order and values filled in later are
 * encoded by the same code.
 */
#include "storage/byte_writer.h"

#include <bit>
#include <string>

#include "core/util/checked.h"
#include "core/util/data_error.h"

namespace ember {
namespace {

// Accepts everything from the signed minimum to the unsigned maximum: for 8 bits, -128 to 255. So
// -1 and 255 both end up as the byte 0xFF, because Patch keeps only the low bytes of the
// sign-extended value.
std::uint64_t Narrow(int value, int bits) {
    if (value < -(1 << (bits - 1)) || value >= (1 << bits)) {
        throw DataError(std::to_string(value) + " does not fit in " + std::to_string(bits) + " bits");
    }
    return static_cast<std::uint64_t>(value);
}

}  // namespace

ByteWriter& ByteWriter::WriteByte(int value) {
    return Append(Narrow(value, 8), 1);
}

ByteWriter& ByteWriter::WriteInt16(int value) {
    return Append(Narrow(value, 16), 2);
}

ByteWriter& ByteWriter::WriteUInt(std::uint32_t value) {
    return Append(value, 4);
}

ByteWriter& ByteWriter::WriteFloat(float value) {
    return WriteUInt(std::bit_cast<std::uint32_t>(value));
}

ByteWriter& ByteWriter::WriteBytes(ByteView bytes) {
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter& ByteWriter::Align(int boundary) {
    // At position 6 a boundary of 4 adds two zeros. The boundary must not be 0.
    while (GetPosition() % boundary != 0) {
        _bytes.push_back(0);
    }
    return *this;
}

void ByteWriter::PatchInt16(std::int64_t position, int value) {
    Patch(position, Narrow(value, 16), 2);
}

void ByteWriter::PatchUInt(std::int64_t position, std::uint32_t value) {
    Patch(position, value, 4);
}

ByteWriter& ByteWriter::Append(std::uint64_t value, int width) {
    const std::int64_t position = GetPosition();
    _bytes.resize(static_cast<std::size_t>(position + width));
    Patch(position, value, width);
    return *this;
}

void ByteWriter::Patch(std::int64_t position, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        // The lowest byte goes first: 0x1234 with width 2 is stored as 0x34, 0x12.
        At(_bytes, position + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace ember
