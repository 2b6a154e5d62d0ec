#pragma once

#include <cstdint>
#include <string>

/// The names and layouts of the field's graphics files, shared by the game and the content builder.
namespace ember::sprite_files {

/// 256 palettes of 16 colours, four bytes each: red, green, blue, alpha.
inline constexpr const char* kPalettes = "field/palettes.bin";
/// Four bytes for each of the 256 graphics (frame set, two spare, palette), then their 256 file numbers.
inline constexpr const char* kGraphics = "field/graphics.bin";
/// These three are arrays of 16-bit values.
inline constexpr const char* kFrames = "field/frames.bin";
inline constexpr const char* kDestinations = "field/destinations.bin";
inline constexpr const char* kOverlays = "field/overlays.bin";
/// Zero-terminated names, numbered from 0.
inline constexpr const char* kEventNames = "field/event_names.bin";

/// The indexed sheet of a file number.
inline std::string SheetName(int fileNumber) {
    return "figures/" + std::to_string(fileNumber) + ".bmp";
}

inline constexpr int kPaletteCount = 256;
inline constexpr int kPaletteColors = 16;

inline constexpr int kGraphicCount = 256;
inline constexpr int kGraphicRecordSize = 4;
inline constexpr int kFrameSetByte = 0;
inline constexpr int kPaletteByte = 3;
/// The graphic that shows nothing. Those above it do not exist.
inline constexpr int kInvisibleGraphic = 253;

/// A sheet is cut into square cells. A cell value holds the column in its low four bits and the row in the next four.
inline constexpr int kCellSize = 8;
inline constexpr int kSheetColumns = 16;
inline constexpr int kEmptyCell = 254;

inline constexpr int kPoseCount = 128;
/// The animations that every frame set has: 0-3 the walks, 4 standing, 5 and 6 the runs to the left and right.
inline constexpr int kRequiredAnimations = 7;
inline constexpr int kMaxParts = 32;
inline constexpr int kMaxLayoutCells = 64;

/// A part's attribute holds its first layout column and row like a cell value, and these flags.
inline constexpr std::uint16_t kPartBlock = 0x0100;  ///< Four cells by four instead of one.
inline constexpr std::uint16_t kPartFlipX = 0x4000;
inline constexpr std::uint16_t kPartFlipY = 0x8000;

}  // namespace ember::sprite_files
