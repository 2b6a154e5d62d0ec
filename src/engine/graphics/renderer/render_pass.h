#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/graphics/material.h"

namespace engine {

/// Pixels from the bottom-left corner of a target.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

/// How a program bends its lookup in the main texture. The fragment shader knows these by number.
enum class Effect : std::uint8_t {
    None,
    Wave,
    Swirl,
    Mosaic,
    Streak,
    Ripple,
    RippleRows,
    Slide,
    Whiten,
    SplitAtColumn,
    ShiftBelowRow,
};

/// What the second texture is for.
enum class SecondLookup : std::uint8_t { None, Sheet, Mask };

/// Names one program. Many shaders share each, because what differs between them is worked out for each vertex.
struct ProgramKey {
    bool textured = false;
    bool paletted = false;
    bool discards = false;
    SecondLookup second = SecondLookup::None;
    Effect effect = Effect::None;

    // The comparison that the compiler writes tests its result against a literal 0, which the null check mistakes for
    // a pointer.
    // NOLINTNEXTLINE(modernize-use-nullptr)
    auto operator<=>(const ProgramKey&) const = default;
};

struct PassVertex {
    Vec4 position;  ///< Clip space.
    Vec2 uv;
    Vec2 secondUv;
    Color color;
};

/// Everything that two draws must share to be made in one call.
struct BatchState {
    ProgramKey program;
    RenderState state;
    bool lines = false;
    TextureHandle mainTexture;
    TextureHandle paletteTexture;
    TextureHandle secondTexture;
    std::array<Vec4, 3> effectValues{};
    std::optional<PixelRect> scissor;

    bool operator==(const BatchState&) const = default;
};

struct Batch {
    BatchState state;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// One camera's picture, ready for the device: it no longer depends on any mesh or material.
struct RenderPass {
    /// An empty pass over all of a target, or of the screen for none.
    static RenderPass Covering(const RenderTextureHandle& target);

    /// Whether nothing that the target held before shows through.
    bool ReplacesTarget() const;

    RenderTextureHandle target;
    PixelRect viewport;
    std::optional<Color> clearColor;
    bool clearDepth = false;
    bool invertCulling = false;
    std::vector<PassVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
};

}  // namespace engine
