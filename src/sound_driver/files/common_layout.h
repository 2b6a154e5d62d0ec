#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// The driver's files are laid out as these structures are, so readers and writers copy them as they stand. A default
// value is what a writer should write: the newest version, or "nothing".
static_assert(std::endian::native == std::endian::little);

namespace QARN::Sd {

using Tag = std::array<char, 4>;

constexpr Tag MakeTag(const char (&text)[5]) {
    return {text[0], text[1], text[2], text[3]};
}

/// The room that a name takes before a table: its terminator and padding to 16 bytes. It wraps from a length of 240.
constexpr std::size_t PaddedNameSize(std::size_t length) {
    return (length + 16) & 0xF0;
}
inline constexpr std::size_t kMaxPaddedNameLength = 239;

struct CHUNKTABLEELEMENT {
    Tag tag{};
    std::uint32_t reserved4 = 0;
    std::uint32_t chunkOffset = 0;  ///< From the file.
    std::uint32_t reserved12 = 0;
};
static_assert(sizeof(CHUNKTABLEELEMENT) == 16);

/// Begins nearly every chunk. The table holds each record's 32-bit offset from the chunk.
struct CHUNKHEADER {
    std::uint8_t version = 1;
    std::uint8_t reserved = 0;
    std::uint16_t tableOffset = 0;
    std::uint16_t count = 0;
};

/// The kinds of effect. Also the index into the configuration's table of presets.
enum class EFFECT_TYPES : std::uint8_t {
    EmptyEffect = 0,
    SurroundReverb = 1,
    Compressor = 2,
    Filter = 3,
    SideChainInput = 4,
    SimpleFilter = 5,
    Flanger = 6,
    GranularPitchShift = 7,
    HilbertFilter = 8,
    FourierAnalysis = 9,
    BuildReverb = 10,
    OrrinReverb = 11,
};
inline constexpr int kEffectTypeCount = 12;

/// The `kind` of a parameter that follows a new setting no faster than its two rates.
inline constexpr std::uint8_t kRateLimitedKind = 1;

}  // namespace QARN::Sd
