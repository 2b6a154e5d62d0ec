#pragma once

#include "engine/platform/bytes.h"
#include "render/images/palette.h"

namespace ember {

/// What a BMP or GIF file holds. Colours that the file does not give are clear, and so is entry 0.
struct IndexedPicture {
    /// Sets the size and zeroes the pixels. A size that no texture could have is a DataError.
    void Allocate(int newWidth, int newHeight);

    int width = 0;
    int height = 0;
    engine::Bytes pixels;  ///< One index each, top row first.
    FullPalette palette{};
    int transparentIndex = -1;  ///< A GIF's further clear entry.
    int frameDelay = 0;         ///< A GIF's, in hundredths of a second.
};

/// An uncompressed BMP of 1, 4 or 8 bits a pixel. Anything else is a DataError.
IndexedPicture ReadBmp(engine::ByteView file);

/// The last image of a GIF, its rows in the order they are stored. A malformed file is a DataError.
IndexedPicture ReadGif(engine::ByteView file);

}  // namespace ember
