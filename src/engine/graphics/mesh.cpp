/*
 * Builds and merges geometry held as parallel vertex arrays plus index lists. Sub-mesh 0 has its
 * own member and later ones sit in a vector, so a mesh has at least one and number n is found at n
 * - 1. Append turns what it merges into triangles in sub-mesh 0, shifting the indices past the
 * vertices already there.
 */
#include "engine/graphics/mesh.h"

#include <array>
#include <glm/common.hpp>

namespace engine {
namespace {

/// Appends one of a mesh's optional arrays so that it stays in step with the vertices.
template <typename T>
void AppendChannel(std::vector<T>& target, const std::vector<T>& source, std::size_t start, std::size_t end, T filler) {
    if (target.empty() && source.empty()) {
        return;
    }
    // Pads to the old vertex count, appends, then pads to the new one. With 4 vertices lacking uv
    // and 3 arriving with it, the array grows from 0 to 4, then 7; an empty source leaves only
    // fillers.
    target.resize(start, filler);
    target.insert(target.end(), source.begin(), source.end());
    target.resize(end, filler);
}

void AppendAsTriangles(std::vector<int>& triangles, const SubMesh& source, int firstVertex) {
    const std::vector<int>& indices = source.indices;
    if (source.topology == Topology::Triangles) {
        for (const int index : indices) {
            triangles.push_back(firstVertex + index);
        }
    } else if (source.topology == Topology::Quads) {
        // Quad 0, 1, 2, 3 with firstVertex 4 becomes 4, 5, 6 and 4, 6, 7. Indices short of a full
        // quad are dropped, and line topologies add nothing.
        for (std::size_t quad = 0; quad + 4 <= indices.size(); quad += 4) {
            for (const std::size_t corner : {0, 1, 2, 0, 2, 3}) {
                triangles.push_back(firstVertex + indices[quad + corner]);
            }
        }
    }
}

}  // namespace

MeshHandle Mesh::Create() {
    return MeshHandle(std::make_shared<Mesh>());
}

MeshHandle Mesh::CreateQuad(float width, float height) {
    const float x = width / 2.0f;
    const float y = height / 2.0f;
    const MeshHandle mesh = Create();
    mesh->vertices = {{-x, -y, 0.0f}, {x, y, 0.0f}, {x, -y, 0.0f}, {-x, y, 0.0f}};
    mesh->uv = {{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    mesh->SetIndices(std::array{0, 1, 2, 1, 0, 3}, Topology::Triangles);
    return mesh;
}

void Mesh::SetIndices(std::span<const int> indices, Topology topology, int subMesh) {
    if (subMesh >= GetSubMeshCount()) {
        // Sub-mesh 2 of a new mesh makes the vector 2 long; number 1 is then an empty triangle
        // list.
        _laterSubMeshes.resize(subMesh);
    }
    SubMesh& target = subMesh == 0 ? _firstSubMesh : _laterSubMeshes.at(subMesh - 1);
    target.indices.assign(indices.begin(), indices.end());
    target.topology = topology;
}

void Mesh::ReserveIndices(std::size_t count, int subMesh) {
    if (subMesh >= GetSubMeshCount()) {
        _laterSubMeshes.resize(subMesh);
    }
    (subMesh == 0 ? _firstSubMesh : _laterSubMeshes.at(subMesh - 1)).indices.reserve(count);
}

const SubMesh& Mesh::GetSubMesh(int index) const {
    return index == 0 ? _firstSubMesh : _laterSubMeshes.at(index - 1);
}

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    uv2.clear();
    colors.clear();
    _firstSubMesh.indices.clear();
    _laterSubMeshes.clear();
    _bounds.reset();
}

void Mesh::Append(const Mesh& other, const Mat4& transform) {
    const std::size_t start = vertices.size();
    for (const Vec3& vertex : other.vertices) {
        vertices.push_back(TransformPoint(transform, vertex));
    }
    AppendChannel(uv, other.uv, start, vertices.size(), Vec2{});
    AppendChannel(uv2, other.uv2, start, vertices.size(), Vec2{});
    AppendChannel(colors, other.colors, start, vertices.size(), ToColor32(kWhite));

    if (_firstSubMesh.topology != Topology::Triangles) {
        // The exchange also resets the topology to triangles. The base is 0 because these indices
        // already count from this mesh's first vertex.
        const SubMesh earlier = std::exchange(_firstSubMesh, {});
        AppendAsTriangles(_firstSubMesh.indices, earlier, 0);
    }
    for (int index = 0; index < other.GetSubMeshCount(); ++index) {
        AppendAsTriangles(_firstSubMesh.indices, other.GetSubMesh(index), static_cast<int>(start));
    }
}

Bounds Mesh::GetBounds() const {
    // Bounds that were set win until Clear; otherwise they are worked out on each call, as the
    // public vertices may have changed.
    if (_bounds || vertices.empty()) {
        return _bounds.value_or(Bounds{});
    }
    Vec3 low = vertices.front();
    Vec3 high = low;
    for (const Vec3& vertex : vertices) {
        low = glm::min(low, vertex);
        high = glm::max(high, vertex);
    }
    return {(low + high) * 0.5f, high - low};
}

void Mesh::Dispose() {
    Clear();
    _live.Leave();
}

}  // namespace engine
