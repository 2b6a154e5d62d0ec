#pragma once

#include <cstdint>

/// Where things lie in a BMP file with the 40-byte info header, shared by its reader and the content builder.
namespace ember::bmp_file {

inline constexpr int kFileSizeAt = 2;
inline constexpr int kPixelOffsetAt = 10;
inline constexpr int kInfoSizeAt = 14;
inline constexpr int kWidthAt = 18;
inline constexpr int kHeightAt = 22;
inline constexpr int kPlanesAt = 26;
inline constexpr int kBitsAt = 28;
inline constexpr int kCompressionAt = 30;
inline constexpr int kColorTableAt = 54;

/// Blue, green, red and a spare byte.
inline constexpr int kColorSize = 4;

/// Rows are stored bottom first, each padded to a multiple of four bytes.
constexpr std::int64_t RowSize(std::int64_t width, int bits) {
    return (width * bits + 31) / 32 * 4;
}

}  // namespace ember::bmp_file
