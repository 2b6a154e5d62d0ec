#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/object/handle.h"
#include "engine/object/live_count.h"

namespace engine {

enum class Topology { Triangles, Quads, Lines, LineStrip };

/// One list of indices, drawn with one material.
struct SubMesh {
    std::vector<int> indices;
    Topology topology = Topology::Triangles;
};

/// Geometry in main memory, cheap enough to make for one draw. It is read when a camera renders it.
///
/// Fill the arrays directly. Those other than `vertices` may be empty; an index outside `vertices` is reported
/// and the draw is left out.
class Mesh final : public Object {
public:
    static MeshHandle Create();

    /// A quad around the origin with v up: bottom-left, top-right, bottom-right, top-left.
    static MeshHandle CreateQuad(float width, float height);

    void SetIndices(std::span<const int> indices, Topology topology, int subMesh = 0);
    /// Makes room in a sub-mesh for so many indices, so that setting no more than that later allocates nothing. A
    /// sub-mesh that the mesh lacks is added, empty.
    void ReserveIndices(std::size_t count, int subMesh = 0);

    /// Empties the mesh and keeps its memory for refilling.
    void Clear();

    /// Adds a transformed copy of another mesh, all of whose sub-meshes join sub-mesh 0 as triangles.
    void Append(const Mesh& other, const Mat4& transform);

    /// The bounds that were set, or else those of the vertices. Nothing is ever culled by them.
    Bounds GetBounds() const;
    void SetBounds(const Bounds& bounds) { _bounds = bounds; }

    int GetSubMeshCount() const { return 1 + static_cast<int>(_laterSubMeshes.size()); }
    const SubMesh& GetSubMesh(int index) const;

    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<Vec2> uv2;
    std::vector<Color32> colors;

private:
    void Dispose() override;

    SubMesh _firstSubMesh;
    std::vector<SubMesh> _laterSubMeshes;
    std::optional<Bounds> _bounds;
    LiveCountEntry _live{&LiveCounts::meshes};
};

}  // namespace engine
