/*
 * Unpacks the LZW-compressed pixels of a GIF image. `Decode` pulls codes of growing width out of
 * the sub-blocks, adds a table entry for each code that follows another, and writes the string
 * that the code stands for. Entries are chains: each holds its last pixel and the code of the
 * string before it. The reader, the bit buffer and the table are shared state, so one decoder
 * serves one image.
 */
#include "render/images/lzw_decoder.h"

#include <algorithm>

#include "engine/platform/errors.h"
#include "storage/byte_reader.h"

namespace ember {
namespace {

constexpr int kBitsPerByte = 8;
constexpr int kNoCode = -1;

}  // namespace

LzwDecoder::LzwDecoder(ByteReader& reader) : _reader(reader), _minimumSize(reader.ReadByte()) {
    if (_minimumSize < 1 || _minimumSize > kBitsPerByte) {
        throw engine::DataError("a GIF file has an impossible code size");
    }
    // Codes below the clear code stand for single pixels. With a minimum size of 2 these are 0 to
    // 3, the clear code is 4, the end code 5, and the first free entry 6.
    _clearCode = 1 << _minimumSize;
    for (int code = 0; code < _clearCode; ++code) {
        _table[code].first = code;
        _table[code].last = code;
    }
    ClearTable();
}

engine::ByteView LzwDecoder::ReadSubBlock(ByteReader& reader) {
    const int size = reader.ReadByte();
    return reader.ReadBytes(size);
}

void LzwDecoder::Decode(std::span<std::uint8_t> pixels) {
    const int endCode = _clearCode + 1;
    int previous = kNoCode;
    while (!pixels.empty()) {
        const int code = ReadCode().value_or(endCode);
        // A code may be at most the entry about to be added, and that one only if a previous code
        // exists to build it from. Otherwise decoding stops, and the pixels not yet reached keep
        // their value.
        if (code == endCode || code > _nextCode || (code == _nextCode && previous == kNoCode)) {
            break;
        }
        if (code == _clearCode) {
            ClearTable();
            previous = kNoCode;
            continue;
        }
        // The entry must be added before the output, since the code may refer to it.
        if (previous != kNoCode) {
            AddEntry(previous, code);
        }
        pixels = Output(code, pixels);
        previous = code;
    }
    // The pixels can be full before the data ends. `_ended` keeps this from reading beyond the
    // empty sub-block when `ReadCode` has already met it.
    while (!_ended) {
        _ended = ReadSubBlock(_reader).empty();
    }
}

std::optional<int> LzwDecoder::ReadCode() {
    while (_bitCount < _codeSize) {
        if (_block.empty()) {
            _block = ReadSubBlock(_reader);
        }
        if (_block.empty()) {
            _ended = true;
            return std::nullopt;
        }
        // New bytes go above the bits left over, and codes leave from the low end. At size 3, the
        // byte 0x8C gives 4, then 1, and its last two bits wait for the next byte.
        _bits |= static_cast<std::uint32_t>(_block.front()) << _bitCount;
        _bitCount += kBitsPerByte;
        _block = _block.subspan(1);
    }
    const int code = static_cast<int>(_bits & ((1U << _codeSize) - 1));
    _bits >>= _codeSize;
    _bitCount -= _codeSize;
    return code;
}

// Old entries stay in the table but are out of reach, since `Decode` refuses codes above
// `_nextCode`.
void LzwDecoder::ClearTable() {
    _codeSize = _minimumSize + 1;
    _nextCode = _clearCode + 2;
}

void LzwDecoder::AddEntry(int previous, int code) {
    // A full table stays as it is until the next clear code.
    if (_nextCode == MaxCodes) {
        return;
    }
    // A code may name the very entry that it adds.
    const std::uint8_t next = _table[code == _nextCode ? previous : code].first;
    // The new string is the previous one plus the first pixel of the current one. If 6 is free and
    // follows code 1, it becomes the string 1, 1.
    _table[_nextCode] = {static_cast<std::uint16_t>(previous), static_cast<std::uint16_t>(_table[previous].length + 1),
                         _table[previous].first, next};
    ++_nextCode;
    // The width grows as soon as the next entry's number no longer fits: after entry 7 is added,
    // codes go from 3 to 4 bits.
    if (_nextCode == 1 << _codeSize && _nextCode < MaxCodes) {
        ++_codeSize;
    }
}

std::span<std::uint8_t> LzwDecoder::Output(int code, std::span<std::uint8_t> pixels) const {
    const std::size_t length = _table[code].length;
    // The chain runs from the last pixel to the first, so the string is written backwards. Pixels
    // beyond the end of the picture are dropped, but the walk must still go through them to reach
    // the earlier ones.
    for (std::size_t position = length; position-- > 0; code = _table[code].prefix) {
        if (position < pixels.size()) {
            pixels[position] = _table[code].last;
        }
    }
    return pixels.subspan(std::min(length, pixels.size()));
}

}  // namespace ember
