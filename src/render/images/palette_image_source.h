#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/platform/bytes.h"
#include "render/images/palette_image.h"

namespace ember {

/// Keeps an indexed picture's file and makes its image on first request, once. Every image made so carries the same
/// name, whatever file it came from. Main thread only.
class PaletteImageSource {
public:
    static constexpr std::string_view kImageName = "palette_source";

    /// Without such a file the source holds nothing, and asking it for its image is a DataError.
    static std::unique_ptr<PaletteImageSource> FromFile(std::string_view fileName);
    static std::unique_ptr<PaletteImageSource> FromBytes(engine::Bytes bytes);

    /// The same image on every call. The source never releases it.
    PaletteImage& GetImage();

private:
    std::optional<engine::Bytes> _bytes;
    std::unique_ptr<PaletteImage> _image;
};

}  // namespace ember
