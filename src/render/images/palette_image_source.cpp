/*
 * Holds a picture's bytes until GetImage first needs them, then builds the image from them and
 * keeps both.
 */
#include "render/images/palette_image_source.h"

#include "engine/platform/errors.h"
#include "storage/file_util.h"

namespace ember {

std::unique_ptr<PaletteImageSource> PaletteImageSource::FromFile(std::string_view fileName) {
    auto source = std::make_unique<PaletteImageSource>();
    // A failed read leaves the optional empty, so the error comes from GetImage and not from here.
    source->_bytes = FileUtil::ReadBytes(fileName);
    return source;
}

std::unique_ptr<PaletteImageSource> PaletteImageSource::FromBytes(engine::Bytes bytes) {
    auto source = std::make_unique<PaletteImageSource>();
    source->_bytes = std::move(bytes);
    return source;
}

PaletteImage& PaletteImageSource::GetImage() {
    if (!_image) {
        if (!_bytes) {
            throw engine::DataError("a palette image source has no file to make its image of");
        }
        // If decoding throws, `_image` stays null and the next call tries again.
        _image = std::make_unique<PaletteImage>(*_bytes, kImageName);
    }
    return *_image;
}

}  // namespace ember
