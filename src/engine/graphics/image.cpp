#include "engine/graphics/image.h"

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "engine/platform/files.h"

namespace engine {
namespace {

constexpr int kChannels = 4;
constexpr int kLargestSide = 16384;

bool IsPngOrJpeg(ByteView file) {
    const std::string_view text = AsText(file);
    return text.starts_with("\x89PNG") || text.starts_with("\xFF\xD8");
}

}  // namespace

Color32 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range(fmt::format("pixel {}, {} is outside a picture of {} x {}", x, y, width, height));
    }
    return pixels[static_cast<std::size_t>(y) * width + x];
}

void Image::FlipRows() {
    const auto row = [this](int y) { return pixels.begin() + static_cast<std::ptrdiff_t>(y) * width; };
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(row(y), row(y + 1), row(height - 1 - y));
    }
}

std::optional<Image> DecodeImage(ByteView file) {
    if (!IsPngOrJpeg(file) || file.size() > INT_MAX) {
        return std::nullopt;
    }
    const int size = static_cast<int>(file.size());
    Image image;
    if (stbi_info_from_memory(file.data(), size, &image.width, &image.height, nullptr) == 0 ||
        std::max(image.width, image.height) > kLargestSide) {
        return std::nullopt;
    }
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> decoded(
        stbi_load_from_memory(file.data(), size, &image.width, &image.height, nullptr, kChannels), stbi_image_free);
    if (!decoded) {
        return std::nullopt;
    }
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    std::memcpy(static_cast<void*>(image.pixels.data()), decoded.get(), image.pixels.size() * kChannels);
    return image;
}

Bytes EncodePng(const Image& image) {
    Bytes file;
    const auto append = [](void* context, void* data, int size) {
        const auto* first = static_cast<const std::uint8_t*>(data);
        Bytes& bytes = *static_cast<Bytes*>(context);
        bytes.insert(bytes.end(), first, first + size);
    };
    stbi_write_png_to_func(append, &file, image.width, image.height, kChannels, image.pixels.data(), 0);
    return file;
}

void SavePng(const Image& image, const std::string& path) {
    if (!ReplaceFile(std::filesystem::absolute(path), EncodePng(image))) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace engine
