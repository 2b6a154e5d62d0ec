#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/graphics/renderer/render_pass.h"
#include "engine/graphics/texture.h"

namespace engine {

/// The part of a render texture that holds anything but transparent pixels, kept so that a draw which reads the
/// texture back can leave alone the part of its own target where it would only read transparent pixels. A software
/// driver pays for every pixel that a draw covers, and an effect layer is often a full-screen picture with a little in
/// it. Rectangles are in pixels from the bottom-left, as the driver counts them.
namespace drawn_area {

/// The smallest rectangle that holds both; an empty one adds nothing.
PixelRect Union(const PixelRect& a, const PixelRect& b);

/// The pixels that both hold.
PixelRect Intersection(const PixelRect& a, const PixelRect& b);

/// Whether two rectangles share a pixel.
bool Overlap(const PixelRect& a, const PixelRect& b);

/// The pixels that a batch's vertices span within its scissor, with one more around them for rounding: the batch
/// changes no pixel outside them. The whole scissor, or viewport, when a vertex lies behind the eye.
PixelRect Covered(const RenderPass& pass, const Batch& batch);

/// The pixels that a batch can change, as closely as its triangles tell: those whose centres its vertices' box holds.
/// Lines, and vertices behind the eye, give Covered.
PixelRect Touched(const RenderPass& pass, const Batch& batch);

/// Takes what a pass does to its target: a whole clear to transparent empties the area, and clears and draws add
/// what they cover.
PixelRect AfterPass(const PixelRect& area, const RenderPass& pass, const PixelRect& wholeTarget);

/// Where in its target a batch can change a pixel, when its main texture is a render texture of which only `area`
/// holds anything: empty when nowhere. Nothing when that is not known: the batch is no single upright quad that maps
/// the texture straight onto its target, or a transparent texel could still change a pixel or its depth.
std::optional<PixelRect> ReachOfBatch(const RenderPass& pass, const Batch& batch, const PixelRect& area,
                                      const PixelRect& wholeTexture, WrapMode wrap);

/// Which pixels of a render texture surely have full alpha, followed through a pass as the device draws it, so that
/// the device knows whether the whole picture is opaque: a draw that shows all of an opaque picture then hides what
/// lies under it. A picture that a camera takes of an opaque map is opaque, though the camera clears it transparent.
class OpaquePixels {
public:
    /// Starts a pass over a target that was, or was not, opaque all over.
    void Begin(const RenderPass& pass, const PixelRect& wholeTarget, bool opaque);
    /// Takes a batch that the device draws within the scissor, into a target with or without a depth buffer.
    void Add(const RenderPass& pass, const Batch& batch, const PixelRect& scissor, bool targetHasDepth,
             int deviceSerial);
    /// Whether every pixel of the target is opaque.
    bool All() const;

private:
    void Set(const PixelRect& rect, bool opaque);

    PixelRect _whole;
    std::vector<std::uint8_t> _opaque;  ///< One a pixel, row by row from the bottom; 1 for surely opaque.
};

/// Where a batch of a pass can still show under the batches after it (save for the depth that it writes): a few
/// rectangles that share no pixel, or none where they hide all of it.
struct ShownArea {
    static constexpr std::size_t kMostRects = 4;
    std::array<PixelRect, kMostRects> rects{};
    std::size_t count = 0;

    std::span<const PixelRect> Rects() const { return {rects.data(), count}; }
};

/// Per batch of a pass, where the batches after it leave it to show. A later batch hides what lies under the upright
/// rectangles that it paints with a picture that the device of that serial holds and knows to be opaque, untinted,
/// straight or only moved about within itself by its effect, or with a colour of full alpha. A full-screen picture laid
/// one pixel low leaves a row; two curtains drawn in from the sides, one pixel low, leave the gap between them and the
/// row above them. Fills `shown`, one for each batch, and asks for memory only when it holds too few; gives where all
/// of the pass's batches leave what the target held, or its clear, to show.
ShownArea StillShown(const RenderPass& pass, int deviceSerial, std::vector<ShownArea>& shown);

}  // namespace drawn_area
}  // namespace engine
