#include "engine/graphics/renderer/drawn_area.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>

#include "engine/graphics/renderer/device_texture.h"

namespace engine::drawn_area {
namespace {

/// Clip space within this of a whole pixel, or of 1 for w, counts as on it.
constexpr float kNear = 1e-4f;
/// Texels that filtering may reach beyond the ones that a pixel's place names.
constexpr float kFilterTexels = 1;
constexpr std::size_t kQuadIndices = 6;
constexpr std::size_t kQuadCorners = 4;

struct Box {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
};

bool IsEmpty(const PixelRect& rect) {
    return rect.width <= 0 || rect.height <= 0;
}

/// Far beyond any target, and well inside an int: a vertex out there is cut to it.
constexpr float kFarPixels = 1e6f;

float Near(float pixels) {
    return std::isnan(pixels) ? 0.0f : std::clamp(pixels, -kFarPixels, kFarPixels);
}

/// The whole pixels that touch a box, and one more around them for rounding.
PixelRect Outside(const Box& box) {
    const int left = static_cast<int>(std::floor(Near(box.left))) - 1;
    const int bottom = static_cast<int>(std::floor(Near(box.bottom))) - 1;
    return {left, bottom, static_cast<int>(std::ceil(Near(box.right))) + 1 - left,
            static_cast<int>(std::ceil(Near(box.top))) + 1 - bottom};
}

Vec2 PixelOf(const Vec4& clip, const PixelRect& viewport) {
    return {static_cast<float>(viewport.x) + (clip.x / clip.w + 1) / 2 * static_cast<float>(viewport.width),
            static_cast<float>(viewport.y) + (clip.y / clip.w + 1) / 2 * static_cast<float>(viewport.height)};
}

std::span<const std::uint32_t> IndicesOf(const RenderPass& pass, const Batch& batch) {
    if (batch.firstIndex > pass.indices.size() || batch.indexCount > pass.indices.size() - batch.firstIndex) {
        return {};
    }
    return std::span(pass.indices).subspan(batch.firstIndex, batch.indexCount);
}

/// Whether a texel of nothing at all leaves its pixel as it was: it adds nothing whatever the source factor, the
/// destination's factor is then one, and it writes no depth or throws its pixel away first.
bool TransparentLeavesPixels(const BatchState& state) {
    const auto keepsDestination = [](BlendFactor factor) {
        return factor == BlendFactor::One || factor == BlendFactor::OneMinusSrcAlpha ||
               factor == BlendFactor::OneMinusSrcColor;
    };
    const RenderState& blend = state.state;
    const ProgramKey& program = state.program;
    return program.textured && !program.paletted && program.second == SecondLookup::None &&
           (program.effect == Effect::None || program.effect == Effect::Wave) && !state.lines &&
           blend.blendOp == BlendOp::Add && keepsDestination(blend.destinationBlend) &&
           keepsDestination(blend.destinationAlphaBlend.value_or(blend.destinationBlend)) &&
           (!blend.depthWrite || program.discards);
}

/// How far a program's effect moves the place that it reads from, in texture units, across and up.
Vec2 Bending(const BatchState& state) {
    if (state.program.effect == Effect::Wave) {
        return {std::abs(state.effectValues[0].y), std::abs(state.effectValues[1].y)};
    }
    return {0, 0};
}

/// The range of a line on the target where a texture coordinate that runs from `from` at `low` to `to` at `high`
/// lies between `first` and `last`.
std::pair<float, float> WhereBetween(float low, float high, float from, float to, float first, float last) {
    if (from == to) {
        return from >= first && from <= last ? std::pair{low, high} : std::pair{low, low};
    }
    const auto at = [&](float value) { return low + (value - from) / (to - from) * (high - low); };
    const float atFirst = at(first);
    const float atLast = at(last);
    return {std::max(low, std::min(atFirst, atLast)), std::min(high, std::max(atFirst, atLast))};
}

/// Whether a program's effect only moves the place that it reads from, so that it shows nothing but the picture's own
/// texels.
bool MovesOnlyWhereItReads(Effect effect) {
    switch (effect) {
        case Effect::None:
        case Effect::Wave:
        case Effect::Swirl:
        case Effect::Mosaic:
        case Effect::Ripple:
        case Effect::RippleRows:
        case Effect::Slide:
        case Effect::SplitAtColumn:
        case Effect::ShiftBelowRow:
            return true;
        default:
            return false;
    }
}

/// Whether a batch shows only texels of a picture that the device of that serial holds and knows to be opaque, with
/// no change waiting to be sent, untinted in alpha: every pixel it writes has full alpha.
bool ShowsOnlyAnOpaquePicture(const RenderPass& pass, const Batch& batch, int deviceSerial) {
    const BatchState& state = batch.state;
    const ProgramKey& program = state.program;
    const DeviceTexture* device =
        state.mainTexture && !state.mainTexture.IsDangling() ? &state.mainTexture->GetDeviceTexture() : nullptr;
    const bool opaquePicture = device && device->deviceSerial == deviceSerial && device->opaque &&
                               device->firstStaleRow >= device->endStaleRow;
    // A palette of the batch's own says nothing of the picture's opacity, unless it is the picture's own colours.
    const bool ownColours =
        !program.paletted || (device != nullptr && state.paletteTexture == state.mainTexture->GetPalette());
    if (!opaquePicture || !program.textured || !ownColours || program.second == SecondLookup::Mask ||
        !MovesOnlyWhereItReads(program.effect) || state.lines) {
        return false;
    }
    return std::ranges::all_of(IndicesOf(pass, batch), [&](std::uint32_t index) {
        return index < pass.vertices.size() && pass.vertices[index].color.a >= 1;
    });
}

/// The pixels of a viewport whose centres lie inside the upright rectangle that a quad's two triangles make, short
/// of the driver's rounding; nothing when the quad is no such rectangle, or leans back.
std::optional<PixelRect> RectanglePixels(const RenderPass& pass, std::span<const std::uint32_t> indices) {
    // Two triangles of an upright rectangle that each leave out one corner, opposite corners.
    Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const std::uint32_t index : indices) {
        if (index >= pass.vertices.size() || std::abs(pass.vertices[index].position.w - 1) > kNear) {
            return std::nullopt;
        }
        const Vec2 pixel = PixelOf(pass.vertices[index].position, pass.viewport);
        box = {std::min(box.left, pixel.x), std::min(box.bottom, pixel.y), std::max(box.right, pixel.x),
               std::max(box.top, pixel.y)};
    }
    std::array<std::optional<Vec2>, 2> leftOut;
    for (std::size_t triangle = 0; triangle < 2; ++triangle) {
        std::array<bool, kQuadCorners> present{};
        for (std::size_t corner = 0; corner < 3; ++corner) {
            const Vec2 pixel = PixelOf(pass.vertices[indices[triangle * 3 + corner]].position, pass.viewport);
            const bool left = std::abs(pixel.x - box.left) < kNear;
            const bool right = std::abs(pixel.x - box.right) < kNear;
            const bool bottom = std::abs(pixel.y - box.bottom) < kNear;
            const bool top = std::abs(pixel.y - box.top) < kNear;
            if (left == right || bottom == top) {
                return std::nullopt;
            }
            present[(left ? 0 : 1) + (bottom ? 0 : 2)] = true;
        }
        for (std::size_t corner = 0; corner < kQuadCorners; ++corner) {
            if (!present[corner]) {
                leftOut[triangle] = Vec2(corner % 2, corner / 2);
            }
        }
        if (std::ranges::count(present, true) != 3) {
            return std::nullopt;
        }
    }
    if (leftOut[0]->x == leftOut[1]->x || leftOut[0]->y == leftOut[1]->y) {
        return std::nullopt;
    }
    constexpr float kRounding = 1.0f / 64;
    const int left = static_cast<int>(std::ceil(Near(box.left - 0.5f + kRounding)));
    const int bottom = static_cast<int>(std::ceil(Near(box.bottom - 0.5f + kRounding)));
    const int right = static_cast<int>(std::floor(Near(box.right - 0.5f - kRounding))) + 1;
    const int top = static_cast<int>(std::floor(Near(box.top - 0.5f - kRounding))) + 1;
    return Intersection({left, bottom, right - left, top - bottom}, pass.viewport);
}

/// Whether a batch draws nothing but its vertices' colour, of full alpha everywhere: an untextured fill, such as a fade
/// at its end.
bool FillsOpaque(const RenderPass& pass, const Batch& batch) {
    const ProgramKey& program = batch.state.program;
    if (program.textured || program.discards || program.second != SecondLookup::None ||
        program.effect != Effect::None || batch.state.lines) {
        return false;
    }
    const std::span<const std::uint32_t> indices = IndicesOf(pass, batch);
    return !indices.empty() && std::ranges::all_of(indices, [&](std::uint32_t index) {
        return index < pass.vertices.size() && pass.vertices[index].color.a >= 1;
    });
}

/// A batch with more quads than this is not looked at as a painter: the test of what they leave grows with the cube of
/// their count.
constexpr std::size_t kMostPaintingQuads = 8;

/// The upright rectangles that a batch paints surely.
struct Painted {
    std::array<PixelRect, kMostPaintingQuads> rects{};
    std::size_t count = 0;

    std::span<const PixelRect> Rects() const { return {rects.data(), count}; }
};

/// The upright rectangles of its pass's viewport whose pixels a batch surely sets whatever lay there, one for each of
/// its quads that is such a rectangle, when it shows an opaque picture or fills with full alpha; none when it sets no
/// pixel surely.
Painted PaintedPixels(const RenderPass& pass, const Batch& batch, int deviceSerial) {
    const BatchState& state = batch.state;
    const RenderState& blend = state.state;
    const auto takesSource = [](BlendFactor factor) {
        return factor == BlendFactor::SrcAlpha || factor == BlendFactor::One;
    };
    const std::span<const std::uint32_t> indices = IndicesOf(pass, batch);
    if (indices.empty() || indices.size() % kQuadIndices != 0 || indices.size() > kMostPaintingQuads * kQuadIndices ||
        state.program.second != SecondLookup::None || blend.blendOp != BlendOp::Add ||
        !takesSource(blend.sourceBlend) || !takesSource(blend.sourceAlphaBlend.value_or(blend.sourceBlend)) ||
        blend.destinationBlend != BlendFactor::OneMinusSrcAlpha ||
        blend.destinationAlphaBlend.value_or(blend.destinationBlend) != BlendFactor::OneMinusSrcAlpha ||
        (blend.depthTest != DepthTest::Always && blend.depthTest != DepthTest::Disabled) ||
        !(ShowsOnlyAnOpaquePicture(pass, batch, deviceSerial) || FillsOpaque(pass, batch))) {
        return {};
    }
    const PixelRect reach = Intersection(state.scissor.value_or(pass.viewport), pass.viewport);
    Painted painted;
    for (std::size_t first = 0; first < indices.size(); first += kQuadIndices) {
        if (const std::optional<PixelRect> rect = RectanglePixels(pass, indices.subspan(first, kQuadIndices))) {
            if (const PixelRect inside = Intersection(*rect, reach); !IsEmpty(inside)) {
                painted.rects[painted.count++] = inside;
            }
        }
    }
    return painted;
}

int Area(const PixelRect& rect) {
    return IsEmpty(rect) ? 0 : rect.width * rect.height;
}

/// The edges of a part and of the painted rectangles within it, in order, once each; the arrays hold all there can be,
/// as a frame asks for no memory.
struct Edges {
    static constexpr std::size_t kMost = 2 + 2 * kMostPaintingQuads;
    std::array<int, kMost> at{};
    std::size_t count = 0;

    void Add(int edge) { at[count++] = edge; }
    void Settle() {
        std::sort(at.begin(), at.begin() + static_cast<std::ptrdiff_t>(count));
        count = static_cast<std::size_t>(std::unique(at.begin(), at.begin() + static_cast<std::ptrdiff_t>(count)) -
                                         at.begin());
    }
};

/// What is left of `shown` outside all of `painted`, as rectangles that share no pixel: runs of uncovered cells along
/// each band of rows, joined with the run below them where the two span the same columns. When that takes more
/// rectangles than an area holds, the smaller of the rectangle around it and `shown` as it was: either holds all of it.
ShownArea LeftUncovered(const ShownArea& shown, std::span<const PixelRect> painted) {
    ShownArea left;
    bool tooMany = false;
    PixelRect around;
    for (const PixelRect& part : shown.Rects()) {
        // Every edge cuts the part into cells, each of which a rectangle covers wholly or not at all.
        Edges columns;
        Edges rows;
        columns.Add(part.x);
        columns.Add(part.x + part.width);
        rows.Add(part.y);
        rows.Add(part.y + part.height);
        for (const PixelRect& rect : painted) {
            const PixelRect inside = Intersection(rect, part);
            if (!IsEmpty(inside)) {
                columns.Add(inside.x);
                columns.Add(inside.x + inside.width);
                rows.Add(inside.y);
                rows.Add(inside.y + inside.height);
            }
        }
        columns.Settle();
        rows.Settle();
        const auto covered = [&](std::size_t column, std::size_t row) {
            const PixelRect cell{columns.at[column], rows.at[row], columns.at[column + 1] - columns.at[column],
                                 rows.at[row + 1] - rows.at[row]};
            return std::ranges::any_of(painted,
                                       [&](const PixelRect& rect) { return Intersection(rect, cell) == cell; });
        };
        // The rectangles of `left` that end where a band starts.
        std::array<std::size_t, ShownArea::kMostRects> reachingUp{};
        std::size_t reachingUpCount = 0;
        for (std::size_t row = 0; row + 1 < rows.count; ++row) {
            const int height = rows.at[row + 1] - rows.at[row];
            std::array<std::size_t, ShownArea::kMostRects> reaching{};
            std::size_t reachingCount = 0;
            for (std::size_t column = 0; column + 1 < columns.count;) {
                if (covered(column, row)) {
                    ++column;
                    continue;
                }
                std::size_t end = column + 1;
                while (end + 1 < columns.count && !covered(end, row)) {
                    ++end;
                }
                const PixelRect run{columns.at[column], rows.at[row], columns.at[end] - columns.at[column], height};
                around = Union(around, run);
                column = end;
                if (tooMany) {
                    continue;
                }
                const auto reachingEnd = reachingUp.begin() + static_cast<std::ptrdiff_t>(reachingUpCount);
                const auto below = std::find_if(reachingUp.begin(), reachingEnd, [&](std::size_t at) {
                    return left.rects[at].x == run.x && left.rects[at].width == run.width;
                });
                if (below != reachingEnd) {
                    left.rects[*below].height += height;
                    reaching[reachingCount++] = *below;
                } else if (left.count < ShownArea::kMostRects) {
                    left.rects[left.count] = run;
                    reaching[reachingCount++] = left.count++;
                } else {
                    tooMany = true;
                }
            }
            reachingUp = reaching;
            reachingUpCount = reachingCount;
        }
    }
    if (!tooMany) {
        return left;
    }
    int before = 0;
    for (const PixelRect& part : shown.Rects()) {
        before += Area(part);
    }
    if (Area(around) >= before) {
        return shown;
    }
    return {{around}, 1};
}

/// The box of a batch's vertices in pixels; nothing when a vertex lies behind the eye or is no vertex.
std::optional<Box> BoxOf(const RenderPass& pass, const Batch& batch) {
    // The extremes are taken in normalised coordinates and only they are turned into pixels: the turn only scales up
    // and shifts, so it keeps the order of its values, and gives the very pixels that turning every corner would.
    Box normalised{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const std::uint32_t index : IndicesOf(pass, batch)) {
        if (index >= pass.vertices.size() || pass.vertices[index].position.w <= 0) {
            return std::nullopt;
        }
        const Vec4& clip = pass.vertices[index].position;
        const float x = clip.x / clip.w;
        const float y = clip.y / clip.w;
        normalised = {std::min(normalised.left, x), std::min(normalised.bottom, y), std::max(normalised.right, x),
                      std::max(normalised.top, y)};
    }
    if (normalised.left > normalised.right) {
        return normalised;
    }
    const Vec2 bottomLeft = PixelOf({normalised.left, normalised.bottom, 0, 1}, pass.viewport);
    const Vec2 topRight = PixelOf({normalised.right, normalised.top, 0, 1}, pass.viewport);
    return Box{bottomLeft.x, bottomLeft.y, topRight.x, topRight.y};
}

}  // namespace

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x);
    const int bottom = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int top = std::min(a.y + a.height, b.y + b.height);
    return right > left && top > bottom ? PixelRect{left, bottom, right - left, top - bottom} : PixelRect{};
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (IsEmpty(a)) {
        return b;
    }
    if (IsEmpty(b)) {
        return a;
    }
    const int left = std::min(a.x, b.x);
    const int bottom = std::min(a.y, b.y);
    return {left, bottom, std::max(a.x + a.width, b.x + b.width) - left,
            std::max(a.y + a.height, b.y + b.height) - bottom};
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
    return !IsEmpty(Intersection(a, b));
}

PixelRect Covered(const RenderPass& pass, const Batch& batch) {
    const std::optional<Box> box = BoxOf(pass, batch);
    if (!box) {
        return batch.state.scissor.value_or(pass.viewport);
    }
    if (box->left > box->right) {
        return {};
    }
    return Intersection(Outside(*box), batch.state.scissor.value_or(pass.viewport));
}

PixelRect Touched(const RenderPass& pass, const Batch& batch) {
    const std::optional<Box> box = BoxOf(pass, batch);
    if (!box || batch.state.lines) {
        return Covered(pass, batch);
    }
    if (box->left > box->right) {
        return {};
    }
    // A triangle covers the pixels whose centres lie inside it; the driver rounds its corners to a fraction of a
    // pixel first.
    constexpr float kRounding = 1.0f / 64;
    const int left = static_cast<int>(std::ceil(Near(box->left - 0.5f - kRounding)));
    const int bottom = static_cast<int>(std::ceil(Near(box->bottom - 0.5f - kRounding)));
    const int right = static_cast<int>(std::floor(Near(box->right - 0.5f + kRounding))) + 1;
    const int top = static_cast<int>(std::floor(Near(box->top - 0.5f + kRounding))) + 1;
    return Intersection({left, bottom, right - left, top - bottom}, batch.state.scissor.value_or(pass.viewport));
}

ShownArea StillShown(const RenderPass& pass, int deviceSerial, std::vector<ShownArea>& shown) {
    shown.resize(pass.batches.size());
    ShownArea left{{pass.viewport}, IsEmpty(pass.viewport) ? 0U : 1U};
    for (std::size_t index = pass.batches.size(); index > 0; --index) {
        shown[index - 1] = left;
        if (left.count == 0) {
            continue;
        }
        if (const Painted painted = PaintedPixels(pass, pass.batches[index - 1], deviceSerial); painted.count > 0) {
            left = LeftUncovered(left, painted.Rects());
        }
    }
    return left;
}

void OpaquePixels::Begin(const RenderPass& pass, const PixelRect& wholeTarget, bool opaque) {
    _whole = wholeTarget;
    // The clear keeps to the viewport.
    const bool clearsAll = pass.clearColor && pass.viewport == wholeTarget;
    _opaque.assign(static_cast<std::size_t>(std::max(0, wholeTarget.width)) * std::max(0, wholeTarget.height),
                   (clearsAll ? pass.clearColor->a >= 1 : opaque) ? 1 : 0);
    if (pass.clearColor && !clearsAll) {
        Set(pass.viewport, pass.clearColor->a >= 1);
    }
}

void OpaquePixels::Add(const RenderPass& pass, const Batch& batch, const PixelRect& scissor, bool targetHasDepth,
                       int deviceSerial) {
    const RenderState& blend = batch.state.state;
    const auto keepsFullAlpha = [](BlendFactor source, BlendFactor destination) {
        return (source == BlendFactor::One || source == BlendFactor::SrcAlpha) &&
               (destination == BlendFactor::Zero || destination == BlendFactor::OneMinusSrcAlpha);
    };
    const bool writesFullAlpha = ShowsOnlyAnOpaquePicture(pass, batch, deviceSerial) && blend.blendOp == BlendOp::Add &&
                                 keepsFullAlpha(blend.sourceAlphaBlend.value_or(blend.sourceBlend),
                                                blend.destinationAlphaBlend.value_or(blend.destinationBlend));
    if (!writesFullAlpha) {
        Set(Intersection(Covered(pass, batch), scissor), false);
        return;
    }
    // Pixels that it writes stay opaque. It writes all of each rectangle unless a test or its sheet throws some away
    // or the rectangle faces away; without a depth buffer every depth test passes.
    const bool passesDepth =
        !targetHasDepth || blend.depthTest == DepthTest::Always || blend.depthTest == DepthTest::Disabled;
    const bool writesAll =
        batch.state.program.second == SecondLookup::None && blend.cull == CullMode::Off && passesDepth;
    const std::span<const std::uint32_t> indices = IndicesOf(pass, batch);
    if (!writesAll || indices.size() % kQuadIndices != 0) {
        return;
    }
    for (std::size_t first = 0; first < indices.size(); first += kQuadIndices) {
        if (const std::optional<PixelRect> painted = RectanglePixels(pass, indices.subspan(first, kQuadIndices))) {
            Set(Intersection(*painted, scissor), true);
        }
    }
}

bool OpaquePixels::All() const {
    // The library's search for a byte is many times quicker than a loop over half a million of them.
    return !_opaque.empty() && std::memchr(_opaque.data(), 0, _opaque.size()) == nullptr;
}

void OpaquePixels::Set(const PixelRect& rect, bool opaque) {
    const PixelRect inside = Intersection(rect, _whole);
    for (int row = inside.y; row < inside.y + inside.height; ++row) {
        const auto start =
            _opaque.begin() + static_cast<std::ptrdiff_t>(row - _whole.y) * _whole.width + (inside.x - _whole.x);
        std::fill(start, start + inside.width, opaque ? 1 : 0);
    }
}

PixelRect AfterPass(const PixelRect& area, const RenderPass& pass, const PixelRect& wholeTarget) {
    PixelRect grown = area;
    if (pass.clearColor) {
        const bool transparent = *pass.clearColor == kTransparent;
        if (pass.viewport == wholeTarget) {
            grown = transparent ? PixelRect{} : wholeTarget;
        } else if (!transparent) {
            grown = Union(grown, pass.viewport);
        }
    }
    for (const Batch& batch : pass.batches) {
        grown = Union(grown, Covered(pass, batch));
    }
    return Intersection(grown, wholeTarget);
}

std::optional<PixelRect> ReachOfBatch(const RenderPass& pass, const Batch& batch, const PixelRect& area,
                                      const PixelRect& wholeTexture, WrapMode wrap) {
    const std::span<const std::uint32_t> indices = IndicesOf(pass, batch);
    if (!TransparentLeavesPixels(batch.state) || wrap != WrapMode::Clamp || indices.size() != kQuadIndices ||
        IsEmpty(wholeTexture)) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> corners(indices.begin(), indices.end());
    std::ranges::sort(corners);
    corners.erase(std::ranges::unique(corners).begin(), corners.end());
    if (corners.size() != kQuadCorners || corners.back() >= pass.vertices.size()) {
        return std::nullopt;
    }

    // An upright rectangle whose texture coordinates run along its sides, with no perspective.
    Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const std::uint32_t corner : corners) {
        const Vec4& position = pass.vertices[corner].position;
        if (std::abs(position.w - 1) > kNear) {
            return std::nullopt;
        }
        const Vec2 pixel = PixelOf(position, pass.viewport);
        box = {std::min(box.left, pixel.x), std::min(box.bottom, pixel.y), std::max(box.right, pixel.x),
               std::max(box.top, pixel.y)};
    }
    std::optional<float> uLeft, uRight, vBottom, vTop;
    const auto agree = [](std::optional<float>& kept, float value) {
        if (!kept) {
            kept = value;
        }
        return *kept == value;
    };
    for (const std::uint32_t corner : corners) {
        const Vec2 pixel = PixelOf(pass.vertices[corner].position, pass.viewport);
        const Vec2 uv = pass.vertices[corner].uv;
        const bool left = std::abs(pixel.x - box.left) < kNear;
        const bool right = std::abs(pixel.x - box.right) < kNear;
        const bool bottom = std::abs(pixel.y - box.bottom) < kNear;
        const bool top = std::abs(pixel.y - box.top) < kNear;
        if (left == right || bottom == top || !agree(left ? uLeft : uRight, uv.x) ||
            !agree(bottom ? vBottom : vTop, uv.y)) {
            return std::nullopt;
        }
    }
    if (IsEmpty(area)) {
        return PixelRect{};
    }

    // What the texture holds, in its own coordinates, widened by what the effect and the filter may reach.
    const Vec2 size(static_cast<float>(wholeTexture.width), static_cast<float>(wholeTexture.height));
    const Vec2 reach = Bending(batch.state) + Vec2(kFilterTexels) / size;
    const Vec2 low = Vec2(static_cast<float>(area.x), static_cast<float>(area.y)) / size - reach;
    const Vec2 high =
        Vec2(static_cast<float>(area.x + area.width), static_cast<float>(area.y + area.height)) / size + reach;
    const auto [left, right] = WhereBetween(box.left, box.right, *uLeft, *uRight, low.x, high.x);
    const auto [bottom, top] = WhereBetween(box.bottom, box.top, *vBottom, *vTop, low.y, high.y);
    if (right <= left || top <= bottom) {
        return PixelRect{};
    }
    return Intersection(Outside({left, bottom, right, top}), batch.state.scissor.value_or(pass.viewport));
}

}  // namespace engine::drawn_area
