#pragma once

#include <cstdint>

#include "engine/math/vector.h"

namespace engine {

/// A colour of four floats, normally 0..1. `Color{}` is transparent black.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    bool operator==(const Color&) const = default;
};

/// A colour of four bytes, laid out as textures and vertices store it. `Color32{}` is transparent black.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;

    /// Keeps the low byte of each value.
    constexpr Color32(int red, int green, int blue, int alpha = 255)
        : r(static_cast<std::uint8_t>(red)),
          g(static_cast<std::uint8_t>(green)),
          b(static_cast<std::uint8_t>(blue)),
          a(static_cast<std::uint8_t>(alpha)) {}

    /// Red is the low byte and alpha the high one.
    static constexpr Color32 FromPacked(std::uint32_t packed) {
        const int bits = static_cast<int>(packed);
        return {bits, bits >> 8, bits >> 16, bits >> 24};
    }

    constexpr std::uint32_t Packed() const {
        return std::uint32_t{r} | std::uint32_t{g} << 8 | std::uint32_t{b} << 16 | std::uint32_t{a} << 24;
    }

    bool operator==(const Color32&) const = default;
};

inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kTransparent{};

constexpr Color ToColor(Color32 color) {
    return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
}

/// Limits each channel to 0..1 and truncates.
constexpr Color32 ToColor32(Color color) {
    const auto toByte = [](float channel) { return static_cast<int>(Clamp01(channel) * 255.0f); };
    return {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
}

constexpr Color operator*(Color left, Color right) {
    return {left.r * right.r, left.g * right.g, left.b * right.b, left.a * right.a};
}

constexpr Color operator*(Color color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a * factor};
}

constexpr Color operator+(Color left, Color right) {
    return {left.r + right.r, left.g + right.g, left.b + right.b, left.a + right.a};
}

constexpr Color operator-(Color left, Color right) {
    return {left.r - right.r, left.g - right.g, left.b - right.b, left.a - right.a};
}

constexpr Color Lerp(Color from, Color to, float t) {
    return from + (to - from) * Clamp01(t);
}

/// Truncates each channel.
constexpr Color32 Lerp(Color32 from, Color32 to, float t) {
    const auto mix = [t](float start, float end) { return static_cast<int>(Lerp(start, end, t)); };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

}  // namespace engine
