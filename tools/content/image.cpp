/*
 * Converts between encoded picture bytes and RGBA pixels in memory. Decoding and full-colour
 * encoding go through stb; the palette encoder falls back to the full-colour one when a picture
 * has no pixels or too many colours.
 */
#include "content/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <memory>
#include <unordered_map>

#include "engine/graphics/image.h"

namespace content {

Image DecodePng(engine::ByteView bytes, const Location& where) {
    int width = 0;
    int height = 0;
    // Requesting sizeof(Pixel), that is 4, channels makes stb expand grey or RGB input to RGBA, so
    // the buffer matches the pixel vector byte for byte in the copy below.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> decoded(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, nullptr, sizeof(Pixel)),
        &stbi_image_free);
    if (!decoded) {
        throw ContentError(where, "this is not a picture that can be decoded");
    }
    Image image(width, height);
    std::memcpy(static_cast<void*>(image.pixels.data()), decoded.get(), image.pixels.size() * sizeof(Pixel));
    return image;
}

engine::Bytes EncodePng(const Image& image) {
    const auto append = [](void* target, void* data, int size) {
        auto& bytes = *static_cast<engine::Bytes*>(target);
        const auto* first = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), first, first + size);
    };
    // Pixel art packs best unfiltered, and trying every filter takes most of the time.
    [[maybe_unused]] static const int filter = stbi_write_force_png_filter = 0;
    engine::Bytes png;
    stbi_write_png_to_func(append, &png, image.width, image.height, sizeof(Pixel), image.pixels.data(), 0);
    return png;
}

engine::Bytes EncodePngOfFewColours(const Image& image) {
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
    std::vector<engine::Color32> palette;
    std::vector<std::uint8_t> indices;
    indices.reserve(image.pixels.size());
    for (const Pixel& pixel : image.pixels) {
        // Red is the lowest byte: r=1, g=2, b=0, a=255 gives 0xFF000201. Alpha counts too, so two
        // transparent pixels with different hidden colours take two palette entries.
        const std::uint32_t key = std::uint32_t{pixel.r} | std::uint32_t{pixel.g} << 8 | std::uint32_t{pixel.b} << 16 |
                                  std::uint32_t{pixel.a} << 24;
        auto [found, added] = indexOf.try_emplace(key, static_cast<std::uint8_t>(palette.size()));
        if (added) {
            // Checked before the push, so a picture with exactly the limit stays indexed. The
            // index just stored for the surplus colour is dropped with the map.
            if (palette.size() == engine::kMostIndexedColours) {
                return EncodePng(image);
            }
            palette.push_back({pixel.r, pixel.g, pixel.b, pixel.a});
        }
        indices.push_back(found->second);
    }
    if (palette.empty()) {
        return EncodePng(image);
    }
    return engine::EncodeIndexedPng(image.width, image.height, indices, palette);
}

}  // namespace content
