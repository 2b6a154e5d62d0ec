#pragma once

#include "engine/math/matrix.h"
#include "engine/object/handle.h"

namespace engine {

/// Immediate drawing.
class Graphics {
public:
    /// Queues a draw until the frame ends, for one camera or, with none, for every camera that shows the layer.
    ///
    /// Only the matrix is copied: mesh, material and textures are read when a camera renders, and whatever is
    /// destroyed by then draws nothing. Draws are ordered by render queue, then by the matrix's z, far first,
    /// then as they were queued.
    static void DrawMesh(const MeshHandle& mesh, const Mat4& matrix, const MaterialHandle& material, int layer = 0,
                         const CameraHandle& camera = nullptr, int subMesh = 0);

    /// Covers the destination (the screen when empty) with the source at once, through the material if given.
    static void Blit(const TextureHandle& source, const RenderTextureHandle& destination,
                     const MaterialHandle& material = nullptr);

    /// Swaps front and back faces, for a camera whose projection mirrors the picture.
    static void SetInvertCulling(bool invert);
};

}  // namespace engine
