#include "engine/graphics/renderer/pass_builder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/drawn_area.h"
#include "engine/graphics/renderer/shader_traits.h"
#include "engine/graphics/texture.h"
#include "engine/platform/errors.h"

namespace engine {
namespace {

/// The picture that Material::maskRect is measured in, centred on the world's origin.
constexpr Vec2 kMaskPicture{960.0f, 540.0f};

/// The matrix's product with a point, summed in the order that glm sums it, so that every result is the same to the
/// bit. Left to itself the compiler calls glm's product for each vertex and passes its result through memory, which
/// costs more than the arithmetic.
[[gnu::always_inline]] inline Vec4 Transform(const Mat4& matrix, const Vec4& point) {
    return (matrix[0] * point.x + matrix[1] * point.y) + (matrix[2] * point.z + matrix[3] * point.w);
}

/// A scale and then an offset.
struct UvTransform {
    Vec2 scale{1.0f};
    Vec2 offset{};

    Vec2 operator()(Vec2 uv) const { return uv * scale + offset; }
};

Vec2 SizeOf(const TextureHandle& texture, Vec2 given = {}) {
    if (given.x != 0.0f && given.y != 0.0f) {
        return given;
    }
    return texture ? Vec2(texture->GetWidth(), texture->GetHeight()) : Vec2(1.0f);
}

UvTransform TexelTransform(const Material& material, Vec2 size) {
    const Shader shader = material.GetShader();
    if (shader == Shader::Zoom && material.effectVector.x > 0.0f) {
        const float shrink = 1.0f / material.effectVector.x;
        return {shrink / size, Vec2((1.0f - shrink) / 2.0f)};
    }
    return {1.0f / size, {}};
}

UvTransform MainUvTransform(const Material& material, UvSource source) {
    const Vec2 size = SizeOf(material.mainTexture, material.mainTextureSize);
    const Vec4& rect = material.sourceRect;
    switch (source) {
        case UvSource::Texels:
            return TexelTransform(material, size);
        case UvSource::TexelsFromTop:
            return {Vec2(1.0f, -1.0f) / size, {0.0f, 1.0f}};
        case UvSource::SourceRect:
            return {Vec2(rect.z, rect.w) / size, Vec2(rect.x, rect.y) / size};
        default:
            return {Vec2(1.0f), material.textureOffset};
    }
}

UvTransform SecondUvTransform(const Material& material, SecondLookup lookup) {
    if (lookup == SecondLookup::Sheet) {
        return {1.0f / SizeOf(material.secondTexture, material.secondTextureSize), {}};
    }
    const Vec4& rect = material.maskRect;
    if (lookup == SecondLookup::None || rect.z == 0.0f || rect.w == 0.0f) {
        return {Vec2(0.0f), {}};
    }
    const Vec2 size(rect.z, rect.w);
    return {1.0f / (kMaskPicture * size), (Vec2(0.5f) - Vec2(rect.x, rect.y)) / size};
}

Color TintOf(const Material& material, const ShaderTraits& traits) {
    Color tint = material.color;
    if (traits.modelAlpha) {
        tint.a *= material.alpha;
    }
    if (material.GetShader() == Shader::Flat) {
        tint.a = std::max(tint.a, material.depth);
    }
    return tint;
}

/// Does a shader's work for each vertex of one draw.
class VertexMaker {
public:
    VertexMaker(const Mesh& mesh, const Material& material, const ShaderTraits& traits, const Mat4& toWorld,
                const Mat4& viewProjection)
        : _mesh(mesh),
          _material(material),
          _traits(traits),
          _toWorld(toWorld),
          _toClip(viewProjection * toWorld),
          _uv(MainUvTransform(material, traits.uv)),
          _secondUv(SecondUvTransform(material, traits.second)),
          _tint(TintOf(material, traits)) {}

    /// Writes the vertex in place: a vertex that is built apart and copied in is read back before its parts have
    /// all been stored, which costs more than the shader's work.
    void Make(int index, PassVertex& out) const {
        Vec4 local(_mesh.vertices[index], 1.0f);
        Vec2 uv = _mesh.uv.empty() ? Vec2(0.0f) : _mesh.uv[index];
        if (_traits.uv == UvSource::SourceRect) {
            const Vec4& place = _material.destinationRect;
            uv = Vec2(local);
            local = {place.x + uv.x * place.z, place.y - uv.y * place.w, 0.0f, 1.0f};
        }
        const bool colored = _traits.vertexColors && !_mesh.colors.empty();
        out.position = ClipPosition(local);
        out.uv = _uv(uv);
        out.secondUv = SecondUv(index, local);
        out.color = colored ? _tint * ToColor(_mesh.colors[index]) : _tint;
    }

private:
    Vec4 ClipPosition(const Vec4& local) const {
        Vec4 clip = Transform(_toClip, local);
        if (_traits.depth != DepthSource::Projected) {
            // One formula for every shader, so that the Equal test is exact between any two of them.
            const float depth = _traits.depth == DepthSource::VertexZ ? local.z : _material.depth;
            clip.z = (Clamp01(depth) * 2.0f - 1.0f) * clip.w;
        }
        return clip;
    }

    Vec2 SecondUv(int index, const Vec4& local) const {
        if (_traits.second == SecondLookup::Mask) {
            return _secondUv(Vec2(Transform(_toWorld, local)));
        }
        return _mesh.uv2.empty() ? Vec2(0.0f) : _secondUv(_mesh.uv2[index]);
    }

    const Mesh& _mesh;
    const Material& _material;
    const ShaderTraits& _traits;
    const Mat4& _toWorld;
    Mat4 _toClip;
    UvTransform _uv;
    UvTransform _secondUv;
    Color _tint;
};

bool IsWellFormed(const Mesh& mesh, int subMesh) {
    const std::size_t count = mesh.vertices.size();
    const auto covers = [count](const auto& channel) { return channel.empty() || channel.size() >= count; };
    const auto isVertex = [count](int index) { return static_cast<std::size_t>(index) < count; };
    return subMesh >= 0 && subMesh < mesh.GetSubMeshCount() && covers(mesh.uv) && covers(mesh.uv2) &&
           covers(mesh.colors) && std::ranges::all_of(mesh.GetSubMesh(subMesh).indices, isVertex);
}

/// Whether a pixel of alpha 0 changes nothing even when it is drawn, which saves the device the test.
bool IgnoresClearPixels(const RenderState& state) {
    const bool keepsTarget =
        state.destinationBlend == BlendFactor::OneMinusSrcAlpha || state.destinationBlend == BlendFactor::One;
    return !state.depthWrite && state.sourceBlend == BlendFactor::SrcAlpha && keepsTarget &&
           state.blendOp != BlendOp::Subtract && !state.sourceAlphaBlend && !state.destinationAlphaBlend;
}

/// Empty when a texture that the draw needs has been destroyed.
std::optional<BatchState> StateOf(const Material& material, const ShaderTraits& traits) {
    BatchState batch{.state = material.state};
    if (traits.depth != DepthSource::Projected) {
        batch.state.cull = CullMode::Off;
    }
    if (traits.uv != UvSource::None) {
        batch.mainTexture = material.mainTexture;
    }
    if (traits.paletted) {
        batch.paletteTexture = material.paletteTexture;
    }
    if (traits.second != SecondLookup::None) {
        batch.secondTexture = traits.second == SecondLookup::Mask ? material.maskTexture : material.secondTexture;
    }
    if (batch.mainTexture.IsDangling() || batch.paletteTexture.IsDangling() || batch.secondTexture.IsDangling()) {
        return std::nullopt;
    }
    batch.program = {.textured = batch.mainTexture != nullptr,
                     .paletted = batch.paletteTexture != nullptr,
                     .discards = !traits.keepsClearPixels && !IgnoresClearPixels(material.state),
                     .second = batch.secondTexture ? traits.second : SecondLookup::None,
                     .effect = traits.effect};
    if (traits.effect != Effect::None) {
        batch.effectValues = GetEffectValues(material, SizeOf(material.mainTexture));
    }
    return batch;
}

/// Makes a vertex for each index, because a mesh often holds far more vertices than one draw uses.
void AppendPrimitives(RenderPass& pass, const SubMesh& source, const VertexMaker& maker) {
    struct Layout {
        std::size_t corners;
        std::size_t stride;
    };
    constexpr std::array<Layout, 4> kLayouts = {{{3, 3}, {4, 4}, {2, 2}, {2, 1}}};  // By Topology.
    constexpr std::array<std::uint32_t, 6> kQuadTriangles{0, 1, 2, 0, 2, 3};
    const auto [corners, stride] = kLayouts[static_cast<std::size_t>(source.topology)];

    // Room for every primitive at once, given back at the end for those that were padding: growing the lists for each
    // one costs more than making its vertices.
    const std::size_t most = source.indices.size() / stride;
    std::size_t end = pass.vertices.size();
    pass.vertices.resize(end + most * corners);
    std::size_t indexEnd = pass.indices.size();
    const std::size_t indicesEach = source.topology == Topology::Quads ? kQuadTriangles.size() : corners;
    pass.indices.resize(indexEnd + most * indicesEach);
    for (std::size_t at = 0; at + corners <= source.indices.size(); at += stride) {
        const std::span<const int> primitive(&source.indices[at], corners);
        // Index lists of a fixed length are padded with one repeated index.
        if (std::ranges::count(primitive, primitive.front()) == std::ssize(primitive)) {
            continue;
        }
        const auto first = static_cast<std::uint32_t>(end);
        for (std::size_t corner = 0; corner < corners; ++corner) {
            maker.Make(primitive[corner], pass.vertices[end++]);
        }
        if (source.topology == Topology::Quads) {
            for (const std::uint32_t corner : kQuadTriangles) {
                pass.indices[indexEnd++] = first + corner;
            }
            continue;
        }
        for (std::uint32_t corner = 0; corner < corners; ++corner) {
            pass.indices[indexEnd++] = first + corner;
        }
    }
    pass.vertices.resize(end);
    pass.indices.resize(indexEnd);
}

bool MayMove(const BatchState& state) {
    return !state.mainTexture || state.mainTexture->GetPixelStore() != PixelStore::Target;
}

}  // namespace

void PassBuilder::GatherBatches() {
    // How far back a batch looks for its like: enough for a crowd, and cheap for a pass of many small batches.
    constexpr std::size_t kMostGroupsPassed = 32;
    constexpr std::size_t kNone = SIZE_MAX;
    struct Group {
        std::size_t first = 0;  ///< The first of its batches, whose state they all share.
        std::size_t last = 0;
        PixelRect reach;
    };
    std::vector<Batch>& batches = _pass.batches;
    if (batches.size() < 3) {
        return;
    }
    // Kept from pass to pass, so that a frame like the last one asks for no memory.
    thread_local std::vector<Group> groups;
    thread_local std::vector<std::size_t> nextInGroup;
    thread_local std::vector<std::uint32_t> indices;
    groups.clear();
    nextInGroup.assign(batches.size(), kNone);
    for (std::size_t index = 0; index < batches.size(); ++index) {
        const PixelRect reach = drawn_area::Touched(_pass, batches[index]);
        std::size_t joined = kNone;
        if (MayMove(batches[index].state)) {
            for (std::size_t look = groups.size(); look > 0 && groups.size() - look < kMostGroupsPassed; --look) {
                const Group& group = groups[look - 1];
                if (batches[group.first].state == batches[index].state) {
                    joined = look - 1;
                    break;
                }
                if (drawn_area::Overlap(group.reach, reach)) {
                    break;
                }
            }
        }
        if (joined == kNone) {
            groups.push_back({index, index, reach});
            continue;
        }
        Group& group = groups[joined];
        nextInGroup[group.last] = index;
        group.last = index;
        group.reach = drawn_area::Union(group.reach, reach);
    }
    if (groups.size() == batches.size()) {
        return;
    }

    indices.clear();
    indices.reserve(_pass.indices.size());
    for (Group& group : groups) {
        const auto firstIndex = static_cast<std::uint32_t>(indices.size());
        for (std::size_t member = group.first; member != kNone; member = nextInGroup[member]) {
            const Batch& batch = batches[member];
            const auto begin = _pass.indices.begin() + batch.firstIndex;
            indices.insert(indices.end(), begin, begin + batch.indexCount);
        }
        Batch& head = batches[group.first];
        head.firstIndex = firstIndex;
        head.indexCount = static_cast<std::uint32_t>(indices.size()) - firstIndex;
    }
    // Each group's first batch stands at or after the group's own place, so moving them forward in order overwrites
    // only batches already read.
    for (std::size_t place = 0; place < groups.size(); ++place) {
        if (groups[place].first != place) {
            batches[place] = std::move(batches[groups[place].first]);
        }
    }
    batches.erase(batches.begin() + static_cast<std::ptrdiff_t>(groups.size()), batches.end());
    std::swap(indices, _pass.indices);
}

void PassBuilder::Add(const Mesh& mesh, int subMesh, const Mat4& matrix, const Material& material) {
    if (!IsWellFormed(mesh, subMesh)) {
        ReportError("the indices or arrays of the mesh \"" + mesh.GetName() + "\" do not fit its vertices");
        return;
    }
    const ShaderTraits traits = GetShaderTraits(material.GetShader());
    std::optional<BatchState> state = StateOf(material, traits);
    if (!state) {
        return;
    }
    const SubMesh& source = mesh.GetSubMesh(subMesh);
    state->lines = source.topology == Topology::Lines || source.topology == Topology::LineStrip;
    if (_pass.batches.empty() || _pass.batches.back().state != *state) {
        _pass.batches.push_back({std::move(*state), static_cast<std::uint32_t>(_pass.indices.size())});
    }
    AppendPrimitives(_pass, source, VertexMaker(mesh, material, traits, matrix, _viewProjection));
    Batch& batch = _pass.batches.back();
    batch.indexCount = static_cast<std::uint32_t>(_pass.indices.size()) - batch.firstIndex;
}

}  // namespace engine
