/*
 * Reads little-endian values from a block of bytes through a moving position. The typed reads go
 * through ReadBytes, which throws before it would pass the end. SeekTo and Align move the position
 * without looking at the end.
 */
#include "storage/byte_reader.h"

#include <bit>
#include <string>

#include "core/util/data_error.h"

namespace ember {

ByteView ByteReader::ReadBytes(std::int64_t count) {
    if (count < 0 || count > Remaining()) {
        throw DataError("the data ends early: " + std::to_string(count) + " bytes wanted at " +
                        std::to_string(_position) + " of " + std::to_string(GetLength()));
    }
    if (count == 0) {
        return {};
    }
    // The result is a view into the data, not a copy, so it is valid no longer than the data.
    const ByteView bytes = _bytes.subspan(static_cast<std::size_t>(_position), static_cast<std::size_t>(count));
    _position += count;
    return bytes;
}

std::uint16_t ByteReader::ReadUInt16() {
    const ByteView bytes = ReadBytes(2);
    // The low byte comes first: 34 12 gives 0x1234.
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8U));
}

std::uint32_t ByteReader::ReadUInt() {
    // Two statements fix the order of the reads; within one expression it would be left open.
    const std::uint32_t low = ReadUInt16();
    const std::uint32_t high = ReadUInt16();
    return low | (high << 16U);
}

float ByteReader::ReadFloat() {
    return std::bit_cast<float>(ReadUInt());
}

int ByteReader::CheckCount(std::int64_t count, int itemSize) const {
    // Dividing avoids the overflow that count * itemSize could have. With 10 bytes left and items
    // of 4, at most 2 pass. The item size must not be zero.
    if (count < 0 || count > Remaining() / itemSize) {
        throw DataError("the data cannot hold the " + std::to_string(count) + " items that it announces");
    }
    return static_cast<int>(count);
}

void ByteReader::SkipBytes(std::int64_t count) {
    // A negative count is ignored, so this cannot move backwards.
    if (count > 0) {
        ReadBytes(count);
    }
}

void ByteReader::SeekTo(std::int64_t position) {
    if (position < 0) {
        throw DataError("the data points to the negative offset " + std::to_string(position));
    }
    _position = position;
}

void ByteReader::Align(int boundary) {
    // Counted from the start of the data: with a boundary of 4, position 5 moves to 8, and 8
    // stays.
    const std::int64_t over = _position % boundary;
    if (over != 0) {
        _position += boundary - over;
    }
}

}  // namespace ember
