#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/graphics/renderer/render_pass.h"
#include "engine/graphics/texture.h"

namespace engine {

/// How a draw samples one texture, as far as the driver's code for the draw depends on it. Drivers make simpler code
/// for sides that are powers of two.
struct SampledTexture {
    bool alphaOnly = false;
    FilterMode filter = FilterMode::Point;
    WrapMode wrap = WrapMode::Repeat;
    bool powerOfTwoWidth = false;
    bool powerOfTwoHeight = false;

    bool operator==(const SampledTexture&) const = default;
};

/// Everything that a graphics driver may build code for when it first meets a draw: the program, how the draw meets
/// its target, the kind of target and the kinds of texture it samples. Building that code takes longer than a frame
/// lasts, so the game draws each combination that it uses once ahead, while the screen stands still.
struct DrawCombination {
    /// What the device hands the driver for one batch drawn into a target with or without a depth buffer.
    static DrawCombination Of(const BatchState& batch, bool targetHasDepth);

    /// The state as the driver sees it: alpha factors spelled out, no culling, and no depth state where the depth
    /// buffer is not used.
    static RenderState Effective(const RenderState& state, bool targetHasDepth);

    /// Packs the combination into one number, which orders and finds it.
    std::uint64_t Code() const;

    ProgramKey program;
    RenderState state;  ///< As Effective makes it.
    bool lines = false;
    bool targetHasDepth = false;
    std::array<std::optional<SampledTexture>, 3> textures;  ///< By TextureUnit; empty where the program samples none.

    bool operator==(const DrawCombination&) const = default;
};

/// One line of text, the form in which the game lists its combinations:
/// `program blend depth target main palette second`, separated by spaces, where
/// - program is `T`, `P` and `D` for textured, paletted and discarding (`-` for none of them), then `/`, the second
///   lookup's number and `/` the effect's number: `TD/0/1`;
/// - blend is the four factors (colour source and destination, alpha source and destination) and the operation, by
///   number, joined by `/`: `5/10/5/10/0`;
/// - depth is the test's number and `w` when the draw writes depth, or `-`: `4w`, `8`, `-`;
/// - target is `d` for one with a depth buffer or `c` for colour alone, then `l` for lines;
/// - each texture is `-` where none is sampled, or its format (`a` alpha, `c` colour), filter (`p` point, `b`
///   bilinear), wrap (`r` repeat, `c` clamp), and `2` or `n` for each side that is or is not a power of two: `cbr2n`.
std::string FormatDrawCombination(const DrawCombination& combination);

/// Throws DataError when the text is not a combination in the form above.
DrawCombination ParseDrawCombination(std::string_view text);

}  // namespace engine
