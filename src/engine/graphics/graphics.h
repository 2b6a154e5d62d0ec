#pragma once

#include <cstdint>

#include "engine/math/matrix.h"
#include "engine/object/handle.h"

namespace engine {

/// Draws that paint parts of one opaque picture onto the same pixels, as a map's layers paint the map's pages: each
/// pixel gets the same colour whichever of them paints it.
struct PicturePart {
    std::uint32_t key = 0;  ///< 0 for a draw of its own.
    /// Whether the draw paints only pixels that a draw of its key has painted before it. It is left out when only
    /// draws of its key have come since the first of them: it would give each pixel its own colour again.
    bool repaints = false;
};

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
    /// As DrawMesh, for a part of a picture that other draws paint too (see PicturePart).
    static void DrawPicturePart(const MeshHandle& mesh, const Mat4& matrix, const MaterialHandle& material, int layer,
                                const CameraHandle& camera, int subMesh, const PicturePart& part);
    /// A key for the parts of one picture, other than 0 and than the keys of this frame's other pictures.
    static std::uint32_t NewPictureKey();

    /// Covers the destination (the screen when empty) with the source at once, through the material if given.
    static void Blit(const TextureHandle& source, const RenderTextureHandle& destination,
                     const MaterialHandle& material = nullptr);

    /// Swaps front and back faces, for a camera whose projection mirrors the picture.
    static void SetInvertCulling(bool invert);
};

}  // namespace engine
