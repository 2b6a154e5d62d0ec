#pragma once

#include <span>

#include "content/image.h"
#include "engine/platform/bytes.h"

namespace content {

/// An uncompressed 8-bit BMP, as `PaletteImage` reads it. `indices` holds one byte a pixel, top row first; the game
/// shows index 0 as clear. The palette may have up to 256 colours.
engine::Bytes WriteIndexedBmp(int width, int height, engine::ByteView indices, std::span<const Pixel> palette);

}  // namespace content
