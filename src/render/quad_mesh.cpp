/*
 * Builds quads in two stages: corners are appended to a mesh, then indices and bounds are set over
 * all of them. Mirroring swaps only the texture edges, while the positions stay put. A batch needs
 * `AddQuad` once per quad and `FinishQuads` after the last; `MakeTrackedQuad` does both for a
 * single quad.
 */
#include "render/quad_mesh.h"

#include <utility>
#include <vector>

#include "engine/graphics/mesh.h"
#include "render/screen_manager.h"

namespace ember {

QuadEdges QuadEdges::OnScreen(float x, float y, float width, float height) {
    const engine::Vec3 corner = ScreenToWorld(x, y);
    return {corner.x, corner.y, corner.x + width, corner.y - height};
}

QuadEdges QuadEdges::Texels(const engine::Rect& region, int flags, float inset) {
    // The inset comes before the swap, so it pulls inward when mirrored too: x 10, width 20 and
    // inset 0.5 give 10.5 to 29.5, or flipped 29.5 to 10.5.
    QuadEdges edges{region.x + inset, region.y + inset, region.MaxX() - inset, region.MaxY() - inset};
    if ((flags & DrawFlags::kFlipX) != 0) {
        std::swap(edges.left, edges.right);
    }
    if ((flags & DrawFlags::kFlipY) != 0) {
        std::swap(edges.top, edges.bottom);
    }
    return edges;
}

void AddQuad(engine::Mesh& mesh, const QuadEdges& place) {
    const auto [left, top, right, bottom] = place;
    mesh.vertices.insert(mesh.vertices.end(), {{left, top, 0}, {left, bottom, 0}, {right, bottom, 0}, {right, top, 0}});
}

void AddQuad(engine::Mesh& mesh, const QuadEdges& place, const QuadEdges& texels) {
    // Positions and uv must stay equal in number, so one mesh should not mix the two overloads.
    AddQuad(mesh, place);
    const auto [left, top, right, bottom] = texels;
    mesh.uv.insert(mesh.uv.end(), {{left, top}, {left, bottom}, {right, bottom}, {right, top}});
}

void FinishQuads(engine::Mesh& mesh) {
    // Shared by all calls and only ever grown; each mesh gets a prefix, so eight vertices take 0
    // to 7.
    static std::vector<int> counting;
    while (counting.size() < mesh.vertices.size()) {
        counting.push_back(static_cast<int>(counting.size()));
    }
    mesh.SetIndices(std::span(counting).first(mesh.vertices.size()), engine::Topology::Quads);
    mesh.SetBounds(ScreenManager::MeshBounds);
}

engine::MeshHandle MakeTrackedQuad(const QuadEdges& place) {
    engine::MeshHandle mesh = ScreenManager::CreateTrackedMesh();
    AddQuad(*mesh, place);
    FinishQuads(*mesh);
    return mesh;
}

engine::MeshHandle MakeTrackedQuad(const QuadEdges& place, const QuadEdges& texels) {
    engine::MeshHandle mesh = ScreenManager::CreateTrackedMesh();
    AddQuad(*mesh, place, texels);
    FinishQuads(*mesh);
    return mesh;
}

}  // namespace ember
