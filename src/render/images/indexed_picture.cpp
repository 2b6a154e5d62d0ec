/*
 * Checks a picture's size before touching any field, so a refused size leaves the picture as it
 * was, and an accepted one has at most 16384 x 16384 pixels, a count that still fits an int.
 */
#include "render/images/indexed_picture.h"

#include <fmt/format.h>

#include "engine/platform/errors.h"

namespace ember {

void IndexedPicture::Allocate(int newWidth, int newHeight) {
    constexpr int kLargestSide = 16384;
    if (newWidth < 1 || newHeight < 1 || newWidth > kLargestSide || newHeight > kLargestSide) {
        throw engine::DataError(fmt::format("a picture cannot be {} x {} pixels", newWidth, newHeight));
    }
    width = newWidth;
    height = newHeight;
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
}

}  // namespace ember
