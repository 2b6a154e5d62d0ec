#pragma once

#include <array>
#include <cstdint>

#include "render/sprites/sprite_files.h"

namespace ember {

/// One cell of a frame's layout, or a block of four by four, placed in pixels right of and below the sprite's anchor.
struct SpriteFramePart {
    static constexpr int kBlockSide = 4;

    bool IsBlock() const { return (_attr & sprite_files::kPartBlock) != 0; }
    bool FlipsX() const { return (_attr & sprite_files::kPartFlipX) != 0; }
    bool FlipsY() const { return (_attr & sprite_files::kPartFlipY) != 0; }
    int Side() const { return IsBlock() ? kBlockSide : 1; }
    int FirstColumn() const { return _attr & 0x0F; }
    int FirstRow() const { return _attr >> 4 & 0x0F; }
    /// In a single-image frame, in place of the column and the row.
    int Shape() const { return _attr & 0xFF; }

    std::int16_t _x = 0;
    std::int16_t _y = 0;
    std::uint16_t _attr = 0;
};

/// One pose of a figure: a layout that names cells of its sheet, and the parts that place them.
struct SpriteFrame {
    /// Its one cell value then names a larger region of the sheet.
    bool IsSingleImage() const { return _layoutWidth == 1 && _layoutHeight == 1; }

    int _partCount = 0;
    std::array<SpriteFramePart, sprite_files::kMaxParts> _parts{};
    int _layoutWidth = 0;
    int _layoutHeight = 0;
    std::array<std::uint16_t, sprite_files::kMaxLayoutCells> _cells{};  ///< Row by row.
    int _cellTotal = 0;                                                 ///< How many cells the parts cover.
    int _key = 0;  ///< The frame set in the high 16 bits and the pose in the low ones.
};

}  // namespace ember
