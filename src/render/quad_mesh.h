#pragma once

#include "engine/math/rect.h"
#include "engine/object/handle.h"

namespace ember {

/// A rectangle by its edges, which may be swapped: world units with y up, or texels with v down.
struct QuadEdges {
    /// A rectangle of the virtual screen, in world units.
    static QuadEdges OnScreen(float x, float y, float width, float height);
    /// A rectangle of that size whose top-left corner is the origin.
    static QuadEdges Hanging(float width, float height) { return {0, 0, width, -height}; }
    /// A region of a texture, pulled in by `inset` and mirrored by `DrawFlags`.
    static QuadEdges Texels(const engine::Rect& region, int flags = 0, float inset = 0);

    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

/// Each adds a quad's corners in the drawing layer's order: top-left, bottom-left, bottom-right, top-right.
void AddQuad(engine::Mesh& mesh, const QuadEdges& place);
void AddQuad(engine::Mesh& mesh, const QuadEdges& place, const QuadEdges& texels);

/// Makes every four vertices a quad, and gives the mesh the drawing layer's fixed bounds.
void FinishQuads(engine::Mesh& mesh);

/// A mesh of one quad for this frame.
engine::MeshHandle MakeTrackedQuad(const QuadEdges& place);
engine::MeshHandle MakeTrackedQuad(const QuadEdges& place, const QuadEdges& texels);

}  // namespace ember
