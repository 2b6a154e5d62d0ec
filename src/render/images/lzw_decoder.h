#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/platform/bytes.h"

namespace ember {

class ByteReader;

/// Unpacks the image data of a GIF: LZW codes of growing width, spread over sub-blocks.
class LzwDecoder {
public:
    static constexpr int MaxCodes = 4096;

    /// Reads the minimum code size, which the data begins with.
    explicit LzwDecoder(ByteReader& reader);

    /// Fills as many pixels as the data gives, and leaves the reader behind the last sub-block.
    void Decode(std::span<std::uint8_t> pixels);

    /// A length byte and that many bytes. An empty one ends a run of them.
    static engine::ByteView ReadSubBlock(ByteReader& reader);

private:
    /// A string of pixels: an earlier string and one pixel more.
    struct Entry {
        std::uint16_t prefix = 0;
        std::uint16_t length = 1;
        std::uint8_t first = 0;
        std::uint8_t last = 0;
    };

    std::optional<int> ReadCode();
    void ClearTable();
    void AddEntry(int previous, int code);
    /// Returns the pixels that are left.
    std::span<std::uint8_t> Output(int code, std::span<std::uint8_t> pixels) const;

    ByteReader& _reader;
    engine::ByteView _block;
    bool _ended = false;
    std::uint32_t _bits = 0;
    int _bitCount = 0;

    int _minimumSize;
    int _clearCode = 0;
    int _codeSize = 0;
    int _nextCode = 0;
    std::array<Entry, MaxCodes> _table{};
};

}  // namespace ember
